// Arithmetic of the skinned label: how its text splits into lines and where each line goes.
#pragma once

#include <string_view>

namespace controls {

enum class LabelAlign { kLeft, kCenter, kRight };

// 1 + the number of line feeds: an empty text still has one (empty) line.
int label_line_count(std::u16string_view text);

// The characters of line `index` (0-based) without line feeds; empty past the last line.
std::u16string_view label_line(std::u16string_view text, int index);

// x of a line of `line_width` pixels in a label `client_width` pixels wide.
int label_line_x(LabelAlign align, int client_width, int line_width);

// y of line `index` when every line is `line_height` high: one pixel of space between lines.
int label_line_y(int index, int line_height);

}  // namespace controls
