/*
 * Maps template style bits to a StaticTextFormat. Vertical centring, ellipsis or the no-wrap type
 * all switch word wrap off.
 */
#include "controls/transparent_static_geometry.h"

namespace controls {

StaticTextFormat static_text_format(uint32_t style) {
  StaticTextFormat f;
  // The type field is five bits wide. Only values 1 and 2 change the alignment, and every other
  // type stays left.
  switch (style & static_style::kTypeMask) {
    case static_style::kCenter:
      f.horizontal = StaticTextFormat::Horizontal::kCenter;
      break;
    case static_style::kRight:
      f.horizontal = StaticTextFormat::Horizontal::kRight;
      break;
    default:
      break;
  }
  const bool no_wrap = (style & static_style::kTypeMask) == static_style::kLeftNoWordWrap;
  f.vertical_centre = (style & static_style::kCenterImage) != 0;
  f.prefix = (style & static_style::kNoPrefix) == 0;
  f.ellipsis = (style & static_style::kEllipsisMask) != 0;
  // For example, style 0x4001 is centred with an ellipsis, so word_wrap comes out false.
  f.word_wrap = !(no_wrap || f.vertical_centre || f.ellipsis);
  return f;
}

}  // namespace controls
