/*
 * Checks the pure helpers behind a link label. fit_link_to_text resizes a rectangle to its text
 * while keeping the edge or centre that its alignment names. link_colour and link_underlined
 * choose the look from the hover, visited and mode state. link_error_reason and link_error_message
 * turn a failure code into the text shown to the user. link_failure_code derives that code from
 * what is known about a target that could not be opened.
 */
#include "controls/hyperlink_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace controls {
namespace {

struct FitCase {
  const char* name;
  PixelRect current;
  int text_w, text_h;
  LinkAlign align;
  bool centre_vertically;
  PixelRect expected;
};

class FitLink : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitLink, KeepsTheEdgeItsAlignmentNames) {
  const FitCase& c = GetParam();
  // Rectangles are left, top, right, bottom. The bottom always becomes top plus text height.
  EXPECT_EQ(fit_link_to_text(c.current, c.text_w, c.text_h, c.align, c.centre_vertically), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, FitLink,
    ::testing::Values(
        FitCase{"LeftGrows", {10, 20, 60, 36}, 90, 14, LinkAlign::kLeft, false, {10, 20, 100, 34}},
        FitCase{"LeftShrinks", {10, 20, 160, 36}, 40, 14, LinkAlign::kLeft, false, {10, 20, 50, 34}},
        FitCase{"RightKeepsRightEdgeWhenTextGrows", {100, 5, 200, 25}, 150, 15, LinkAlign::kRight, false,
                {50, 5, 200, 20}},
        FitCase{"CentreKeepsCentre", {100, 0, 200, 20}, 60, 14, LinkAlign::kCenter, false, {120, 0, 180, 14}},
        FitCase{"CentreOddHalvesTruncate", {0, 0, 101, 20}, 31, 14, LinkAlign::kCenter, false, {35, 0, 66, 14}},
        FitCase{"CentreImageKeepsMiddle", {0, 10, 80, 40}, 50, 14, LinkAlign::kLeft, true, {0, 18, 50, 32}},
        FitCase{"EmptyText", {7, 8, 50, 30}, 0, 14, LinkAlign::kLeft, false, {7, 8, 7, 22}},
        FitCase{"FromNothingAtOrigin", {0, 0, 0, 0}, 120, 15, LinkAlign::kRight, false, {-120, 0, 0, 15}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(LinkLook, ColourAndUnderlineByState) {
  // Hover wins over visited. The visited colour only shows while the pointer is away.
  EXPECT_EQ(link_colour(false, false), LinkColour::kLink);
  EXPECT_EQ(link_colour(false, true), LinkColour::kVisited);
  EXPECT_EQ(link_colour(true, false), LinkColour::kHover);
  EXPECT_EQ(link_colour(true, true), LinkColour::kHover);
  EXPECT_TRUE(link_underlined(kUnderlineHover, true));
  EXPECT_FALSE(link_underlined(kUnderlineHover, false));
  EXPECT_TRUE(link_underlined(kUnderlineAlways, false));
  EXPECT_FALSE(link_underlined(kUnderlineNever, true));
}

TEST(LinkErrors, ReasonsByCode) {
  // Code 0 means out of memory. An unknown code, negative ones included, is reported with its
  // number in the text.
  EXPECT_EQ(link_error_reason(26), "A sharing violation occurred. ");
  EXPECT_EQ(link_error_reason(2), "The specified file was not found.");
  EXPECT_EQ(link_error_reason(31), "There is no application associated\nwith the given filename extension.");
  EXPECT_EQ(link_error_reason(0), "The operating system is out\nof memory or resources.");
  EXPECT_EQ(link_error_reason(33), "Unknown Error (33) occurred.");
  EXPECT_EQ(link_error_reason(-1), "Unknown Error (-1) occurred.");
  EXPECT_EQ(link_error_message(3), "Unable to open hyperlink:\n\nThe specified path was not found.");
}

TEST(LinkErrors, DesktopFailureMapsOntoCodes) {
  // A web address that nothing opened counts as code 31. For a local file, a missing parent folder
  // gives 3 and a missing file gives 2. A file that exists but cannot be read gives 5, and a
  // readable file that still failed falls back to 31.
  EXPECT_EQ(link_failure_code({.local_file = false}), 31);  // a web address nothing opened
  EXPECT_EQ(link_failure_code({.local_file = true, .exists = false, .parent_exists = false}), 3);
  EXPECT_EQ(link_failure_code({.local_file = true, .exists = false, .parent_exists = true}), 2);
  EXPECT_EQ(link_failure_code({.local_file = true, .exists = true, .parent_exists = true, .readable = false}), 5);
  EXPECT_EQ(link_failure_code({.local_file = true, .exists = true, .parent_exists = true, .readable = true}), 31);
}

}  // namespace
}  // namespace controls
