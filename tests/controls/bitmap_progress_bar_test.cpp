/*
 * Tests CBitmapProgressBar against a generated skin registered as picture 186, whose nine 10-pixel
 * cells each have their own solid colour, so the colour of any painted pixel tells which cell was
 * drawn there. Each test builds the bar on a placeholder child of a 300 × 100 dialog; the bar
 * takes the placeholder's parent and geometry. The tests check the clamped positions and the pixel
 * spans, sample colours at client x, compare a bar repainted step by step with a freshly built
 * one, and use a picture number that was never added.
 */
#include "controls/bitmap_progress_bar.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "widget_test_support.h"

namespace controls {
namespace {

// Skin 186: nine 10-pixel cells, each its own solid colour.
QColor CellColor(int cell) { return QColor(20 * cell + 10, 200 - 15 * cell, 100); }

// Cell n of the skin covers x from 10n to 10n + 9, so cell 3 covers x 30 to 39.
class BitmapProgressBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QImage skin(90, 16, QImage::Format_RGB32);
    for (int x = 0; x < 90; ++x)
      for (int y = 0; y < 16; ++y) skin.setPixelColor(x, y, CellColor(x / 10));
    pictures_.AddImage(186, skin);
    dialog_.resize(300, 100);
    placeholder_ = new QWidget(&dialog_);
    // The placeholder is two pixels wider and taller than the client area because the bar draws a
    // one-pixel edge around it.
    placeholder_->setGeometry(20, 40, 202, 18);  // client area 200 × 16
  }

  // Colour at client x (the bar has a one-pixel edge), mid-height.
  static QColor At(CBitmapProgressBar& bar, int x) { return controls_test::PixelOf(bar, x + 1, 8); }

  // Members are built in the order declared: the application comes before any widget, and
  // pictures_ comes before scoped_, which takes its address. They are destroyed in reverse order.
  controls_test::ApplicationFirst application_;
  controls_test::SolidPictures pictures_;
  controls_test::ScopedPictures scoped_{&pictures_};
  QWidget dialog_;
  QWidget* placeholder_ = nullptr;
};

TEST_F(BitmapProgressBarTest, TakesThePlaceholdersPlaceAndClampsPositions) {
  CBitmapProgressBar* bar = new CBitmapProgressBar(placeholder_, 100, 186);
  EXPECT_EQ(bar->parentWidget(), &dialog_);
  EXPECT_EQ(bar->geometry(), QRect(20, 40, 202, 18));
  EXPECT_EQ(bar->Minimum(), 0);
  EXPECT_EQ(bar->Maximum(), 100);
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_EQ(bar->CellWidth(), 10);
  EXPECT_EQ(bar->CurrentPixels(), (ProgressPixels{0, 10}));
  // SetProgressPos returns the position after clamping. The filled span runs to 10 client pixels
  // at 0, 100 at 50 and 190 at 100 of the 200, so the last cell stays for the right end.
  EXPECT_EQ(bar->SetProgressPos(150), 100);
  EXPECT_EQ(bar->CurrentPixels(), (ProgressPixels{0, 190}));
  EXPECT_EQ(bar->SetProgressPos(-3), 0);
  // Once the start is 30, a lower position clamps up to 30.
  bar->SetProgressStart(30);
  EXPECT_EQ(bar->SetProgressPos(20), 30);
  EXPECT_EQ(bar->cursor().shape(), Qt::WaitCursor);
}

TEST_F(BitmapProgressBarTest, PaintsTheCellsWhereTheGeometrySays) {
  CBitmapProgressBar* bar = new CBitmapProgressBar(placeholder_, 100, 186);
  // Each sample x falls inside a different cell's stretch, so the colours tell the cells apart.
  bar->SetProgressPos(50);  // end cap at 100, middle mark at 50
  EXPECT_EQ(At(*bar, 5), CellColor(kCellStartCap));
  EXPECT_EQ(At(*bar, 30), CellColor(kCellFilled));
  EXPECT_EQ(At(*bar, 55), CellColor(kCellMiddle));
  EXPECT_EQ(At(*bar, 105), CellColor(kCellEndCap));
  EXPECT_EQ(At(*bar, 115), CellColor(kCellAfterEnd));
  EXPECT_EQ(At(*bar, 150), CellColor(kCellTrack));
  EXPECT_EQ(At(*bar, 195), CellColor(kCellRightEnd));
}

TEST_F(BitmapProgressBarTest, StepByStepLooksTheSameAsDrawnAtOnce) {
  CBitmapProgressBar* moving = new CBitmapProgressBar(placeholder_, 100, 186);
  dialog_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  moving->grab();  // first paint: the whole bar; later ones redraw only what moved
  for (int pos : {1, 2, 7, 33, 34, 80, 79, 100, 0}) {
    moving->SetProgressPos(pos);
    // A fresh bar with the same geometry on its own parent paints position pos in a single pass.
    // The two images must match pixel for pixel, including the backward moves from 80 to 79 and
    // from 100 to 0.
    QWidget other;
    other.resize(300, 100);
    QWidget* slot = new QWidget(&other);
    slot->setGeometry(20, 40, 202, 18);
    CBitmapProgressBar fresh(slot, 100, 186);
    fresh.SetProgressPos(pos);
    ASSERT_EQ(moving->grab().toImage(), fresh.grab().toImage()) << "at " << pos;
  }
}

TEST_F(BitmapProgressBarTest, MissingSkinLeavesTheBarEmpty) {
  // Picture 999 was never added, so the cell width is 0, yet the position is still clamped and
  // kept, and grabbing the bar still gives an image.
  CBitmapProgressBar* bar = new CBitmapProgressBar(placeholder_, 100, 999);
  EXPECT_EQ(bar->CellWidth(), 0);
  EXPECT_EQ(bar->SetProgressPos(40), 40);
  EXPECT_FALSE(bar->grab().isNull());
}

}  // namespace
}  // namespace controls
