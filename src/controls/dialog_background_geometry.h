// Where the small dialogs' body tile is repeated. Plain pixels.
#pragma once

#include <vector>

namespace controls {

// Tops of the body tile rows: 0, tile height, 2 × tile height … while below the client height.
// A tile without height draws no rows.
std::vector<int> dialog_body_rows(int client_height, int tile_height);

}  // namespace controls
