/*
 * Widget-free rules of the link label: fitting its rectangle to measured text, choosing colour and
 * underline, and turning facts about a target that would not open into a code and a message.
 * link_failure_code only returns codes that link_error_reason knows, and link_error_message puts a
 * fixed heading before that reason.
 */
#include "controls/hyperlink_geometry.h"

namespace controls {

PixelRect fit_link_to_text(const PixelRect& current, int text_w, int text_h, LinkAlign align, bool centre_vertically) {
  PixelRect r;
  switch (align) {
    case LinkAlign::kCenter: {
      const int centre = current.left + current.width() / 2;
      // With current.left 10 and width() 100 the centre is 60; text 41 wide gives left 60 − 20 =
      // 40 and right 81.
      r.left = centre - text_w / 2;
      break;
    }
    case LinkAlign::kRight:
      r.left = current.right - text_w;
      break;
    case LinkAlign::kLeft:
      r.left = current.left;
      break;
  }
  r.right = r.left + text_w;
  // With top 0, height() 25 and text 12 high: 0 + 12 − 6 = 6, bottom 18.
  r.top = centre_vertically ? current.top + current.height() / 2 - text_h / 2 : current.top;
  r.bottom = r.top + text_h;
  return r;
}

LinkColour link_colour(bool over, bool visited) {
  if (over) return LinkColour::kHover;
  return visited ? LinkColour::kVisited : LinkColour::kLink;
}

bool link_underlined(int mode, bool over) { return mode == kUnderlineAlways || (mode == kUnderlineHover && over); }

int link_failure_code(const LinkTargetFacts& facts) {
  // Web addresses skip the file checks and report no associated application.
  if (!facts.local_file) return 31;
  // Checked from folder to file to permission, so a missing folder reports 3 even though the file
  // is missing too.
  if (!facts.parent_exists) return 3;
  if (!facts.exists) return 2;
  if (!facts.readable) return 5;
  // An existing, readable local file that still failed falls back to 31 as well.
  return 31;
}

std::string link_error_reason(int code) {
  switch (code) {
    case 0: return "The operating system is out\nof memory or resources.";
    case 2: return "The specified file was not found.";
    case 3: return "The specified path was not found.";
    case 5: return "The operating system denied\naccess to the specified file.";
    case 8: return "There was not enough memory to complete the operation.";
    case 11: return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case 26: return "A sharing violation occurred. ";
    case 27: return "The filename association is\nincomplete or invalid.";
    case 28: return "The DDE transaction could not\nbe completed because the request timed out.";
    case 29: return "The DDE transaction failed.";
    case 30:
      return "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
    case 31: return "There is no application associated\nwith the given filename extension.";
    case 32: return "The specified dynamic-link library was not found.";
    // For example, 99 gives "Unknown Error (99) occurred.".
    default: return "Unknown Error (" + std::to_string(code) + ") occurred.";
  }
}

std::string link_error_message(int code) { return "Unable to open hyperlink:\n\n" + link_error_reason(code); }

}  // namespace controls
