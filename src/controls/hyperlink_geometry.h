// Arithmetic and tables of the hyperlink label (hyperlink_label.h): where the label goes when it
// fits its text, which colour and font it shows, and what it tells the user when a target cannot
// be opened. No widgets here, so that tables of cases can check every rule.
#pragma once

#include <string>

#include "controls/pixel_rect.h"

namespace controls {

enum class LinkAlign { kLeft, kCenter, kRight };

// The label's new rectangle (in its parent's pixels) once it is `text_w` x `text_h`: horizontally
// a centred label keeps its centre, a right-aligned one its right edge, a left-aligned one its
// left edge; vertically a label centred on its line keeps its middle, any other its top. Centres
// are kept with integer halves truncated toward zero.
PixelRect fit_link_to_text(const PixelRect& current, int text_w, int text_h, LinkAlign align, bool centre_vertically);

enum class LinkColour { kLink, kVisited, kHover };
// Hover wins, then visited, then the plain link colour.
LinkColour link_colour(bool over, bool visited);

// Underline modes: -1 while the mouse is over the text, 0 never, 1 always.
inline constexpr int kUnderlineHover = -1;
inline constexpr int kUnderlineNever = 0;
inline constexpr int kUnderlineAlways = 1;
bool link_underlined(int mode, bool over);

// What is known about a target that the desktop could not open.
struct LinkTargetFacts {
  bool local_file = false;     // a path or file: address, not a web address
  bool exists = false;         // the file or folder is there
  bool parent_exists = false;  // the folder that should hold it is there
  bool readable = false;       // this user may read it
};

// The failure as one of the codes of link_error_reason: a missing folder 3, a missing file 2, an
// unreadable one 5; anything else (a web address or a file nothing opens) 31, no application.
int link_failure_code(const LinkTargetFacts& facts);

// The reason shown for a failure code; codes outside the table give "Unknown Error (%d) occurred.".
std::string link_error_reason(int code);
// "Unable to open hyperlink:\n\n" followed by the reason.
std::string link_error_message(int code);

}  // namespace controls
