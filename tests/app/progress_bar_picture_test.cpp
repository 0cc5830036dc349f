// The progress window's bar drawn from the program's own picture (bitmap 186): its cells meet
// without a seam, so every row of the filled part is one colour up to the rounded front, and every
// row of the empty track is one colour after it.
#include <gtest/gtest.h>

#include <QImage>

#include "app/control_classes.h"
#include "qt_environment.h"

namespace app {
namespace {

// Columns [from, to) of `image` in which some row differs from the same row of column `from`.
std::vector<int> differing_columns(const QImage& image, int from, int to, int top, int bottom) {
  std::vector<int> columns;
  for (int x = from + 1; x < to; ++x)
    for (int y = top; y < bottom; ++y)
      if (image.pixel(x, y) != image.pixel(from, y)) {
        columns.push_back(x);
        break;
      }
  return columns;
}

TEST(ProgressBarPicture, CellsMeetWithoutASeam) {
  app_test::application();
  QWidget parent;
  auto* bar = new BitmapProgressBar(&parent, 100, 186, nullptr);
  bar->setGeometry(0, 0, 338, 16);  // the progress window's bar: 384 - 46 wide, 16 high
  parent.show();
  const int c = bar->CellWidth();
  ASSERT_EQ(c, 10);
  for (int position : {0, 3, 37, 50, 73, 99, 100}) {
    SCOPED_TRACE(testing::Message() << "at " << position << "%");
    bar->SetProgressPos(position);
    const QImage image = bar->grab().toImage();
    const controls::ProgressPixels px = bar->CurrentPixels();
    // Client pixel x is image column x + 1 (a one-pixel edge surrounds the cells).
    const int top = 1, bottom = bar->height() - 1, right = bar->width() - 1;
    EXPECT_EQ(differing_columns(image, 1 + px.start, 1 + px.end + c / 2, top, bottom), std::vector<int>{})
        << "filled part";
    if (px.end + c < right - 1) {
      EXPECT_EQ(differing_columns(image, 1 + px.end + c, right, top, bottom), std::vector<int>{}) << "track";
      // The filled part and the track differ, or there would be nothing to see.
      EXPECT_NE(image.pixel(1 + px.start, bottom / 2), image.pixel(right - 1, bottom / 2));
    }
  }
}

}  // namespace
}  // namespace app
