/*
 * Lists where the body tile repeats: client height 50 and tile 20 give rows 0, 20, 40.
 */
#include "controls/dialog_background_geometry.h"

namespace controls {

std::vector<int> dialog_body_rows(int client_height, int tile_height) {
  std::vector<int> rows;
  if (tile_height <= 0) return rows;
  for (int y = 0; y < client_height; y += tile_height) rows.push_back(y);
  return rows;
}

}  // namespace controls
