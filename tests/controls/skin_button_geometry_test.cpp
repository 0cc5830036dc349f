/*
 * Table-driven checks of the pure layout helpers for skinned buttons. choose_state_image picks the
 * in, out or no picture from the press, check-box, hover and availability flags.
 * place_button_image puts the image and caption rectangles inside the button for each placement
 * code. button_text_rect and button_caption_rect centre and shift the caption text. Each
 * parameterised row carries its own name, which the lambda turns into the test name.
 */
#include "controls/skin_button_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace controls {
namespace {

// One row of the picture-choice table; in the check-box rows the pressed flag stands for the
// checked state.
struct ImageChoiceCase {
  const char* name;
  bool pressed, check_box, mouse_over, has_in, has_out;
  StateImage expected;
};

class StateImageChoice : public ::testing::TestWithParam<ImageChoiceCase> {};

TEST_P(StateImageChoice, Chooses) {
  const ImageChoiceCase& c = GetParam();
  EXPECT_EQ(choose_state_image(c.pressed, c.check_box, c.mouse_over, c.has_in, c.has_out), c.expected);
}

// For a push button, hover or press shows the in picture, and a missing out picture falls back to
// in. For a check box only the checked state decides, so an unchecked box stays out under the
// mouse and a checked one with no in picture shows none.
INSTANTIATE_TEST_SUITE_P(
    Buttons, StateImageChoice,
    ::testing::Values(
        ImageChoiceCase{"PushAtRest", false, false, false, true, true, StateImage::kOut},
        ImageChoiceCase{"PushHovered", false, false, true, true, true, StateImage::kIn},
        ImageChoiceCase{"PushPressed", true, false, true, true, true, StateImage::kIn},
        ImageChoiceCase{"PushWithoutOutImage", false, false, false, true, false, StateImage::kIn},
        ImageChoiceCase{"NoImagesAtAll", false, false, false, false, false, StateImage::kNone},
        ImageChoiceCase{"CheckBoxUncheckedHovered", false, true, true, true, true, StateImage::kOut},
        ImageChoiceCase{"CheckBoxChecked", true, true, false, true, true, StateImage::kIn},
        ImageChoiceCase{"CheckBoxCheckedHovered", true, true, true, true, true, StateImage::kIn},
        ImageChoiceCase{"CheckedWithoutInImage", true, true, false, false, true, StateImage::kNone}),
    [](const auto& row) { return std::string(row.param.name); });

struct PlacementCase {
  const char* name;
  int placement;
  bool has_caption;
  bool pressed;
  PixelRect image;
  PixelRect caption;
};

class ImagePlacement : public ::testing::TestWithParam<PlacementCase> {};

// A 100 × 30 button with a 16 × 16 image, origin (3, 3), pressed offset (1, 1).
TEST_P(ImagePlacement, PlacesImageAndCaption) {
  const PlacementCase& c = GetParam();
  ButtonImageInput in;
  in.item = {0, 0, 100, 30};
  in.client_width = 100;
  in.image_width = 16;
  in.image_height = 16;
  in.placement = c.placement;
  in.has_caption = c.has_caption;
  in.pressed_offset_applies = c.pressed;
  const ButtonImageLayout out = place_button_image(in);
  EXPECT_EQ(out.image, c.image);
  EXPECT_EQ(out.caption, c.caption);
}

// Worked from the fixture: the image is centred vertically, (30 - 16) / 2 = 7, so it spans 7..23.
// At placement 0 it starts at origin x 3 and the caption begins at its right edge, 19. At
// placement 2 it ends 3 in from the right at 97, so it starts at 81. Alone, or at placement 3, it
// is centred at (100 - 16) / 2 = 42. Pressing moves image and caption by (1, 1).
INSTANTIATE_TEST_SUITE_P(
    Placements, ImagePlacement,
    ::testing::Values(
        PlacementCase{"LeftWithCaption", 0, true, false, {3, 7, 19, 23}, {19, 0, 100, 30}},
        PlacementCase{"LeftAlone", 0, false, false, {42, 7, 58, 23}, {0, 0, 100, 30}},
        PlacementCase{"LeftPressed", 0, true, true, {4, 8, 20, 24}, {20, 1, 101, 31}},
        PlacementCase{"AboveWithCaption", 1, true, false, {42, 3, 58, 19}, {0, 16, 100, 30}},
        PlacementCase{"AboveAlone", 1, false, false, {42, 7, 58, 23}, {0, 0, 100, 30}},
        PlacementCase{"RightWithCaption", 2, true, false, {81, 7, 97, 23}, {3, 0, 81, 30}},
        PlacementCase{"RightAlone", 2, false, false, {42, 7, 58, 23}, {0, 0, 100, 30}},
        PlacementCase{"OverlapWithCaption", 3, true, false, {42, 7, 58, 23}, {0, 0, 100, 30}},
        PlacementCase{"OverlapPressed", 3, true, true, {43, 8, 59, 24}, {1, 1, 101, 31}}),
    [](const auto& row) { return std::string(row.param.name); });

// Centring is signed, so an image larger than the button gets a negative origin: (10 - 20) / 2 =
// -5 on each axis.
TEST(ImagePlacement, ImageLargerThanButtonIsCentredOverIt) {
  ButtonImageInput in;
  in.item = {0, 0, 10, 10};
  in.client_width = 10;
  in.image_width = 20;
  in.image_height = 20;
  in.placement = kImageOverlap;
  EXPECT_EQ(place_button_image(in).image, (PixelRect{-5, -5, 15, 15}));
}

// The caption 19..100 is 81 wide, so a 41 × 14 text centres at 19 + (81 - 41) / 2 = 39 and (30 -
// 14) / 2 = 8. With the last argument false it is lifted to (38, 7); with true it stays at (39,
// 8). The caption rectangle moves by the offset only when its flag is set.
TEST(ButtonText, CentredInCaptionAndLiftedUnlessDisabled) {
  const PixelRect caption{19, 0, 100, 30};
  EXPECT_EQ(button_text_rect(caption, 41, 14, false), (PixelRect{38, 7, 79, 21}));
  EXPECT_EQ(button_text_rect(caption, 41, 14, true), (PixelRect{39, 8, 80, 22}));
  EXPECT_EQ(button_caption_rect({0, 0, 50, 20}, true, {2, 1}), (PixelRect{2, 1, 52, 21}));
  EXPECT_EQ(button_caption_rect({0, 0, 50, 20}, false, {2, 1}), (PixelRect{0, 0, 50, 20}));
}

}  // namespace
}  // namespace controls
