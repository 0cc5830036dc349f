/*
 * Widget-free arithmetic behind the message box: decoding the flags word into icon, title, buttons
 * and answers, and sizing and centring the box from measured text lines.
 */
#include "app/message_box_layout.h"

#include <algorithm>

namespace app {

MessageKind message_kind(unsigned flags) {
  switch (flags & 0xF0u) {
    case 0x10u:
      return {kIconError, "Error"};
    case 0x30u:
      return {kIconWarning, "Warning"};
    case 0x20u:
      return {kIconQuestion, "Question"};
    default:
      return {kIconInformation, "Information"};
  }
}

MessageButtons message_buttons(unsigned flags) {
  switch (flags & 0x0Fu) {
    case 4u:
      return {2, "Yes", "No"};
    case 1u:
      return {2, "OK", "Cancel"};
    default:
      return {1, "OK", nullptr};
  }
}

// Tests bit 2 alone, e.g. flags 0x34 (warning, Yes/No) give 6 and 7.
int first_button_result(unsigned flags) { return (flags & 0x04u) ? 6 : 1; }
int second_button_result(unsigned flags) { return (flags & 0x04u) ? 7 : 2; }

MessageBoxLayout layout_message_box(const std::vector<TextLine>& lines, int button_count, PixelRect area) {
  int w = 0;
  int h = 0;
  for (const TextLine& line : lines) {
    if (line.width > w) w = line.width + 10;
    h += line.height + 1;
  }
  MessageBoxLayout l;
  l.label_w = w + 10;
  l.label_h = h + 2;
  // At least 180 pixels wide whatever the text.
  l.width = std::max(l.label_w + 50, 180);
  l.height = l.label_h + 100;
  l.x = area.x + (area.w - l.width) / 2;
  l.y = area.y + (area.h - l.height) / 2;
  l.icon = {4, (l.height - 32) / 2, 32, 32};
  l.label = {36, (l.height - l.label_h) / 2, l.label_w, l.label_h};
  l.close_button = {l.width - 32, 5, 18, 18};
  l.title = {4, 5, 120, 16};
  const int buttons_y = l.height - 40;
  if (button_count >= 2) {
    l.first_button = {l.width / 2 - 72, buttons_y, 70, 20};
    l.second_button = {l.width / 2 + 2, buttons_y, 70, 20};
  } else {
    l.first_button = {l.width / 2 - 35, buttons_y, 70, 20};
  }
  return l;
}

}  // namespace app
