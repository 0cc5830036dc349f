/*
 * Builds the running x of each character start in the path field and centres its text vertically.
 */
#include "controls/path_edit_geometry.h"

namespace controls {

std::vector<int> path_char_positions(const std::vector<int>& char_widths) {
  std::vector<int> positions;
  positions.reserve(char_widths.size() + 1);
  int x = kPathTextX;
  positions.push_back(x);
  for (int w : char_widths) {
    x += w;
    positions.push_back(x);
  }
  return positions;
}

// Height 21 and text 14 give 3; integer division drops the half pixel.
int path_text_y(int client_height, int text_height) { return (client_height - text_height) / 2; }

}  // namespace controls
