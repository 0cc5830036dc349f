// The message box's arithmetic: which icon, title and buttons a flags word asks for, what each
// button answers, and where everything goes for a measured text. Plain ints, no widgets.
#pragma once

#include <vector>

namespace app {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// Icon numbers of the four kinds.
inline constexpr int kIconWarning = 129;
inline constexpr int kIconQuestion = 130;
inline constexpr int kIconError = 131;
inline constexpr int kIconInformation = 132;

struct MessageKind {
  int icon;           // 129..132
  const char* title;  // "Error", "Warning", "Question", "Information"
};
// Bits 4-7 of the flags: 0x10 error, 0x30 warning, 0x20 question, anything else information.
MessageKind message_kind(unsigned flags);

struct MessageButtons {
  int count;  // 1 or 2
  const char* first;
  const char* second;  // null with one button
};
// The low four bits: 4 "Yes"/"No", 1 "OK"/"Cancel", anything else one "OK".
MessageButtons message_buttons(unsigned flags);

// What the first button (also Enter) and the second button (also Escape and the close button)
// answer: 6/7 when bit 2 of the flags is set, else 1/2.
int first_button_result(unsigned flags);
int second_button_result(unsigned flags);

struct TextLine {
  int width;   // pixels, measured with the label's font
  int height;  // pixels
};

struct MessageBoxLayout {
  int label_w = 0, label_h = 0;
  int width = 0, height = 0;
  int x = 0, y = 0;  // the window's top-left corner in screen coordinates
  PixelRect icon, label, close_button, title, first_button, second_button;  // relative to the window
};

// Lays the box out for the measured lines of its message, centred in `area` (the owner's client
// area in screen coordinates, or the whole screen). Divisions truncate toward zero.
MessageBoxLayout layout_message_box(const std::vector<TextLine>& lines, int button_count, PixelRect area);

}  // namespace app
