/*
 * Widget tests for the range slider. Each picture is a solid colour and the dialog is filled with
 * another, so a sampled pixel tells which part drew it. QSignalSpy records the RangeChanged
 * emissions, which are compared as lists of (part, ended) pairs, so the number, order and content
 * of the notifications are checked along with the values.
 */
#include "controls/range_slider.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "widget_test_support.h"

namespace controls {
namespace {

// All five colours differ, so any pixel equal to kParent is one the slider left unpainted.
const QColor kParent(40, 60, 80);
const QColor kChannel(200, 0, 0);
const QColor kLeftThumb(0, 200, 0);
const QColor kRightThumb(0, 0, 200);
const QColor kBar(220, 220, 0);

// A 126-pixel slider (pixel length 100) over 0 … 10 in a dialog of a flat colour.
class RangeSliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The channel picture is 6 wide but is found at x 5 and at x 120, so it is stretched across
    // the slider's width.
    pictures_.Add(kRangeChannelPicture, 6, 11, kChannel);
    pictures_.Add(kRangeLeftThumbPicture, 13, 17, kLeftThumb);
    pictures_.Add(kRangeRightThumbPicture, 13, 17, kRightThumb);
    pictures_.Add(kRangeBarPicture, 3, 7, kBar);
    dialog_.resize(200, 60);
    QPalette palette = dialog_.palette();
    palette.setColor(QPalette::Window, kParent);
    dialog_.setPalette(palette);
    // Without auto-fill the dialog would not paint kParent, and the pixels the slider leaves empty
    // could not be told apart.
    dialog_.setAutoFillBackground(true);
  }

  CRangeSlider* MakeSlider() {
    auto* slider = new CRangeSlider(&dialog_);
    slider->setGeometry(20, 20, 126, 17);
    slider->SetLimits(0, 10);
    slider->SetThumbs(2, 6);  // left thumb 20…32, right thumb 73…85, bar 32…73
    return slider;
  }

  void Show() {
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  }

  static void ExpectThumbs(const CRangeSlider& slider, double left, double right) {
    // Starting at −1 makes the check fail if GetThumbs writes nothing.
    double l = -1, r = -1;
    slider.GetThumbs(l, r);
    EXPECT_NEAR(l, left, 1e-9);
    EXPECT_NEAR(r, right, 1e-9);
  }

  controls_test::ApplicationFirst application_;
  controls_test::SolidPictures pictures_;
  controls_test::ScopedPictures scoped_{&pictures_};
  QWidget dialog_;
};

using Notes = QList<QList<QVariant>>;
// QSignalSpy stores each emission as a list of its arguments, here the part and then the ended
// flag.
QList<QVariant> Note(int part, bool ended) { return {part, ended}; }

TEST_F(RangeSliderTest, SettingThumbsOutsideTheLimitsNotifiesBeforeReturning) {
  CRangeSlider slider;
  QSignalSpy spy(&slider, &CRangeSlider::RangeChanged);
  // This slider has no parent and is never shown. Setting the limits alone emits nothing, and the
  // thumbs read 0 and 1 afterwards.
  slider.SetLimits(10, 0);  // the smaller becomes min
  EXPECT_EQ(slider.Values(), (RangeValues{0, 10, 0, 1}));
  EXPECT_EQ(spy.count(), 0);
  // Left −3 is below the minimum, so it is pulled to 0, and note 0 is already in the spy when
  // SetThumbs returns.
  slider.SetThumbs(-3, 4);
  EXPECT_EQ(Notes(spy), (Notes{Note(0, false)}));
  ExpectThumbs(slider, 0, 4);
  spy.clear();
  slider.SetLimits(0, 3);  // right thumb 4 > 3
  EXPECT_EQ(Notes(spy), (Notes{Note(1, false)}));
  ExpectThumbs(slider, 0, 3);
}

TEST_F(RangeSliderTest, PaintsPicturesOverTheParentsBackground) {
  CRangeSlider* slider = MakeSlider();
  Show();
  const QImage image = slider->grab().toImage();
  EXPECT_EQ(image.pixelColor(5, 1), kParent);       // above the channel: the parent shows through
  EXPECT_EQ(image.pixelColor(5, 8), kChannel);      // the channel, left of the thumbs
  EXPECT_EQ(image.pixelColor(120, 8), kChannel);    // and right of them, stretched over the width
  EXPECT_EQ(image.pixelColor(5, 15), kParent);      // below it
  EXPECT_EQ(image.pixelColor(25, 1), kLeftThumb);   // thumbs are full height
  EXPECT_EQ(image.pixelColor(80, 16), kRightThumb);
  // The bar is sampled at y 8, inside its rows 5…12, and at y 4 the channel shows above it.
  EXPECT_EQ(image.pixelColor(50, 8), kBar);         // the bar between the thumbs
  EXPECT_EQ(image.pixelColor(50, 4), kChannel);     // the channel above the bar
  slider->SetThumbs(5, 6);                           // the left thumb moves to pixel 50
  EXPECT_EQ(controls_test::PixelOf(*slider, 55, 1), kLeftThumb);
  EXPECT_EQ(controls_test::PixelOf(*slider, 25, 1), kParent);
}

TEST_F(RangeSliderTest, MissingPicturesLeaveTheirPlaceEmpty) {
  controls_test::SolidPictures only_thumbs;
  only_thumbs.Add(kRangeLeftThumbPicture, 13, 17, kLeftThumb);
  // This set holds only the left thumb, so the channel, bar and right-thumb areas must show
  // kParent.
  controls::InstallPictures(&only_thumbs);
  CRangeSlider* slider = MakeSlider();
  Show();
  EXPECT_EQ(controls_test::PixelOf(*slider, 5, 8), kParent);
  EXPECT_EQ(controls_test::PixelOf(*slider, 50, 8), kParent);
  EXPECT_EQ(controls_test::PixelOf(*slider, 80, 8), kParent);
  EXPECT_EQ(controls_test::PixelOf(*slider, 25, 8), kLeftThumb);
  controls::InstallPictures(&pictures_);
}

TEST_F(RangeSliderTest, DraggingTheLeftThumbPastTheRightStopsAtIt) {
  CRangeSlider* slider = MakeSlider();
  Show();
  QSignalSpy spy(slider, &CRangeSlider::RangeChanged);
  // The press gives focus and emits nothing; the offset from the centre is kept, so later moves
  // shift the thumb by the mouse's distance.
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(24, 8));  // 2 pixels left of the centre 26
  EXPECT_TRUE(slider->hasFocus());
  QTest::mouseMove(slider, QPoint(54, 8));  // 30 pixels on: 3 seconds on
  ExpectThumbs(*slider, 5, 6);
  // At 120 the left thumb would pass the right one at 6, so it stops there. Each move and the
  // release add one note.
  QTest::mouseMove(slider, QPoint(120, 8));
  ExpectThumbs(*slider, 6, 6);
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(120, 8));
  EXPECT_EQ(Notes(spy), (Notes{Note(0, false), Note(0, false), Note(0, true)}));
}

TEST_F(RangeSliderTest, DraggingTheRangeAgainstTheRightEndKeepsItsWidth) {
  CRangeSlider* slider = MakeSlider();
  Show();
  QSignalSpy spy(slider, &CRangeSlider::RangeChanged);
  // A 10-pixel move is 1.0, giving 3…7; at 125 the range is held against 10 and keeps its width of
  // 4.
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(53, 8));  // the gap's centre
  QTest::mouseMove(slider, QPoint(63, 8));
  ExpectThumbs(*slider, 3, 7);
  QTest::mouseMove(slider, QPoint(125, 8));
  ExpectThumbs(*slider, 6, 10);
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(125, 8));
  EXPECT_EQ(Notes(spy), (Notes{Note(2, false), Note(2, false), Note(2, true)}));
}

TEST_F(RangeSliderTest, DraggingTheRightThumbReportsPartOneWhenItEnds) {
  CRangeSlider* slider = MakeSlider();
  Show();
  QSignalSpy spy(slider, &CRangeSlider::RangeChanged);
  // The right thumb covers 73…86 with its centre at 79; moving 20 pixels on takes it from 6 to 8.
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(79, 8));
  QTest::mouseMove(slider, QPoint(99, 8));
  ExpectThumbs(*slider, 2, 8);
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(99, 8));
  EXPECT_EQ(Notes(spy), (Notes{Note(1, false), Note(1, true)}));
  spy.clear();
  // x 5 hits the channel only and no part, so the whole press, move and release changes neither
  // the values nor the signals.
  QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(5, 8));  // on the channel: nothing tracked
  QTest::mouseMove(slider, QPoint(50, 8));
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(50, 8));
  EXPECT_EQ(spy.count(), 0);
  ExpectThumbs(*slider, 2, 8);
}

TEST_F(RangeSliderTest, ArrowKeysSlideTheRangeOrWithShiftTheRightThumb) {
  CRangeSlider* slider = MakeSlider();
  Show();
  slider->setFocus();
  QSignalSpy spy(slider, &CRangeSlider::RangeChanged);
  QTest::keyClick(slider, Qt::Key_Right);
  ExpectThumbs(*slider, 2.1, 6.1);
  // Shift moves only the right thumb, back from 6.1 to 6.0; its note is part 0, as in
  // range_arrow_key's table.
  QTest::keyClick(slider, Qt::Key_Left, Qt::ShiftModifier);
  ExpectThumbs(*slider, 2.1, 6.0);
  QTest::keyClick(slider, Qt::Key_Right, Qt::ControlModifier);  // Ctrl: not the slider's
  ExpectThumbs(*slider, 2.1, 6.0);
  EXPECT_EQ(Notes(spy), (Notes{Note(2, false), Note(0, false)}));
  spy.clear();
  // Limits of 0…0 pull both thumbs to 0; those notes are cleared so that only the key's effect is
  // counted.
  slider->SetLimits(0, 0);
  spy.clear();
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(spy.count(), 0);
  ExpectThumbs(*slider, 0, 0);
}

}  // namespace
}  // namespace controls
