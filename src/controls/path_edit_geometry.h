// Arithmetic of the path field: where its text and each of its characters start.
#pragma once

#include <vector>

namespace controls {

constexpr int kPathTextX = 3;

// x where each character index 0 … n starts, from the characters' widths: kPathTextX for index 0,
// then kPathTextX plus the widths of the characters before it.
std::vector<int> path_char_positions(const std::vector<int>& char_widths);

// y of the text's top: centred vertically.
int path_text_y(int client_height, int text_height);

}  // namespace controls
