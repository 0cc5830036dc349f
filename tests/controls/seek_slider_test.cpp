/*
 * Widget tests for the seek slider. The slider takes the size of its channel pictures and keeps a
 * separate thumb window centred over its handle. The channel shows the left picture up to the
 * thumb's right edge and the right picture after it. The tests check the thumb's frames as the
 * mouse hovers and presses, the tooltip, that the wheel is swallowed, and when Scrolled fires.
 */
#include "controls/seek_slider.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "widget_test_support.h"

namespace controls {
namespace {

const QColor kNormal(200, 0, 0), kHover(0, 200, 0), kPressed(0, 0, 200);
const QColor kRightOfThumb(90, 90, 90), kLeftOfThumb(230, 160, 40);

class SeekSliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QImage thumb(18, 12, QImage::Format_RGB32);
    // One 18×12 picture with three 6-pixel bands, one colour per frame, so the thumb's colour
    // tells which frame it shows.
    for (int x = 0; x < 18; ++x)
      for (int y = 0; y < 12; ++y) thumb.setPixelColor(x, y, x < 6 ? kNormal : x < 12 ? kHover : kPressed);
    pictures_.AddImage(137, thumb);
    pictures_.Add(138, 300, 15, kRightOfThumb);
    pictures_.Add(139, 300, 15, kLeftOfThumb);
    window_.resize(400, 80);
    slider_ = new CSeekSlider(&window_);
    slider_->move(20, 30);
    // A frame size of 6×12 cuts the 18-wide picture into three frames side by side.
    slider_->SetThumbBitmap(137, 6, 12);
    slider_->SetChannelBitmaps(138, 139);
    slider_->setRange(0, 100);
    slider_->setSingleStep(1);
    // The key test relies on these steps: Right adds 1 and PageUp adds 5.
    slider_->setPageStep(5);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  // The point is in the thumb's own coordinates, so mouse events sent to the thumb land on its
  // middle.
  QPoint ThumbCentre() const { return QRect(QPoint(), slider_->Thumb()->size()).center(); }

  controls_test::ApplicationFirst application_;
  controls_test::SolidPictures pictures_;
  controls_test::ScopedPictures scoped_{&pictures_};
  QWidget window_;
  CSeekSlider* slider_ = nullptr;
};

TEST_F(SeekSliderTest, TakesTheChannelsSizeAndCentresTheThumbOnTheHandle) {
  EXPECT_EQ(slider_->size(), QSize(300, 15));
  CSliderThumb* thumb = slider_->Thumb();
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->size(), QSize(6, 12));
  EXPECT_EQ(thumb->Frame(), kThumbNormal);
  for (int value : {0, 37, 100}) {
    slider_->setValue(value);
    const QRect handle = slider_->HandleRect();
    // The thumb is 12 high in a 15-high slider and sits at y 3; centring rounds down, so its
    // centre may be one pixel off the handle's.
    EXPECT_EQ(thumb->geometry().top(), 3);
    EXPECT_LE(std::abs(thumb->geometry().center().x() - handle.center().x()), 1) << value;
  }
  EXPECT_EQ(slider_->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(thumb->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(SeekSliderTest, PaintsLeftPictureUpToTheThumbAndRightPictureAfterIt) {
  slider_->setValue(0);
  QImage image = slider_->grab().toImage();
  const int edge = slider_->Thumb()->geometry().right() + 1;
  // At 0 the thumb sits at the left with its right edge under 20, and the channel switches
  // pictures exactly at that edge.
  EXPECT_LT(edge, 20);
  EXPECT_EQ(image.pixelColor(edge - 1, 1), kLeftOfThumb);
  EXPECT_EQ(image.pixelColor(edge, 1), kRightOfThumb);
  EXPECT_EQ(image.pixelColor(299, 14), kRightOfThumb);

  slider_->setValue(100);
  image = slider_->grab().toImage();
  EXPECT_EQ(image.pixelColor(0, 1), kLeftOfThumb);
  EXPECT_EQ(image.pixelColor(280, 1), kLeftOfThumb);  // almost everything shows the left picture
  // The thumb window shows its first frame over the handle.
  EXPECT_EQ(controls_test::PixelOf(*slider_->Thumb(), 3, 6), kNormal);
}

TEST_F(SeekSliderTest, TooltipShowsThePercentAfterAMouseMove) {
  slider_->setValue(50);
  QTest::mouseMove(slider_, QPoint(5, 7));
  EXPECT_EQ(slider_->toolTip(), "50%");
  EXPECT_EQ(slider_->Thumb()->toolTip(), "50%");
  slider_->setRange(0, 40);
  slider_->setValue(7);
  QTest::mouseMove(slider_, QPoint(6, 7));
  EXPECT_EQ(slider_->toolTip(), "17%");
}

TEST_F(SeekSliderTest, TheWheelNeverMovesIt) {
  slider_->setValue(40);
  QSignalSpy spy(slider_, &CSeekSlider::Scrolled);
  const QPointF at(150, 7);
  for (int delta : {120, -120, 480}) {
    QWheelEvent wheel(at, slider_->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Each wheel event is accepted, so it does not pass on to the parent, yet the value and
    // Scrolled stay unchanged.
    QApplication::sendEvent(slider_, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
  }
  EXPECT_EQ(slider_->value(), 40);
  EXPECT_EQ(spy.count(), 0);
}

TEST_F(SeekSliderTest, DraggingTheThumbMovesTheSliderAndShowsThePressedFrame) {
  slider_->setValue(10);
  QSignalSpy spy(slider_, &CSeekSlider::Scrolled);
  CSliderThumb* thumb = slider_->Thumb();
  QTest::mouseMove(thumb, ThumbCentre());
  EXPECT_EQ(thumb->Frame(), kThumbHover);
  QTest::mousePress(thumb, Qt::LeftButton, {}, ThumbCentre());
  EXPECT_EQ(thumb->Frame(), kThumbPressed);
  // Dragging 100 pixels from value 10, on a 0…100 range spread over about 300 pixels, lands
  // between 40 and 60.
  QTest::mouseMove(thumb, ThumbCentre() + QPoint(100, 0));
  const int dragged = slider_->value();
  EXPECT_GT(dragged, 40);
  EXPECT_LT(dragged, 60);
  // The thumb window followed the handle, so the mouse is over it again.
  EXPECT_LE(std::abs(thumb->geometry().center().x() - slider_->HandleRect().center().x()), 1);
  // The thumb moved with the handle, so ThumbCentre is over it again and the release returns it to
  // the hover frame.
  QTest::mouseRelease(thumb, Qt::LeftButton, {}, ThumbCentre());
  EXPECT_EQ(thumb->Frame(), kThumbHover);
  EXPECT_EQ(slider_->value(), dragged);
  ASSERT_GE(spy.count(), 2);
  EXPECT_EQ(spy.first().at(0).toInt(), dragged);  // the value has changed when the signal comes
  EXPECT_EQ(spy.last().at(0).toInt(), dragged);   // and once more at the end of the drag
  EXPECT_EQ(slider_->toolTip(), QString("%1%").arg(dragged));
}

TEST_F(SeekSliderTest, KeysScrollWithTheNewValueAndSetValueDoesNot) {
  slider_->setValue(20);
  slider_->setFocus();
  QSignalSpy spy(slider_, &CSeekSlider::Scrolled);
  QTest::keyClick(slider_, Qt::Key_Right);
  QTest::keyClick(slider_, Qt::Key_PageUp);
  // setValue moves to 70 without a signal. End then emits 100 both times, even though the second
  // press changes nothing.
  slider_->setValue(70);
  QTest::keyClick(slider_, Qt::Key_End);
  QTest::keyClick(slider_, Qt::Key_End);  // already there: still a notification
  ASSERT_EQ(spy.count(), 4);
  // Right from 20 gives 21, and PageUp adds 5 to make 26.
  EXPECT_EQ(spy.at(0).at(0).toInt(), 21);
  EXPECT_EQ(spy.at(1).at(0).toInt(), 26);
  EXPECT_EQ(spy.at(2).at(0).toInt(), 100);
  EXPECT_EQ(spy.at(3).at(0).toInt(), 100);
}

}  // namespace
}  // namespace controls
