// How a transparent static control lays out its text, from its template style bits.
#pragma once

#include <cstdint>

namespace controls {

// Template static style bits that matter to the text layout.
namespace static_style {
constexpr uint32_t kTypeMask = 0x1F;
constexpr uint32_t kCenter = 0x1;
constexpr uint32_t kRight = 0x2;
constexpr uint32_t kLeftNoWordWrap = 0xC;
constexpr uint32_t kCenterImage = 0x200;
constexpr uint32_t kNoPrefix = 0x80;
constexpr uint32_t kEllipsisMask = 0xC000;  // end, path or word ellipsis
}  // namespace static_style

struct StaticTextFormat {
  enum class Horizontal { kLeft, kCenter, kRight } horizontal = Horizontal::kLeft;
  bool vertical_centre = false;  // one line, centred vertically
  bool prefix = true;            // "&x" underlines x
  bool word_wrap = true;
  bool ellipsis = false;
};

StaticTextFormat static_text_format(uint32_t style);

}  // namespace controls
