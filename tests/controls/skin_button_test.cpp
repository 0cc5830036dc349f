#include "controls/skin_button.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "widget_test_support.h"

namespace controls {
namespace {

using controls_test::EnsureApplication;
using controls_test::PixelOf;

constexpr int kIn = 157;
constexpr int kOut = 158;
const QColor kInColor(220, 30, 30);
const QColor kOutColor(30, 30, 220);

// A window with one 60 × 24 picture-only button at (20, 20) and a second button after it.
class SkinButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    pictures_.Add(kIn, 16, 16, kInColor);
    pictures_.Add(kOut, 16, 16, kOutColor);
    window_.resize(200, 100);
    button_ = new CSkinButton(&window_);
    button_->setGeometry(20, 20, 60, 24);
    next_ = new CSkinButton(QStringLiteral("Next"), &window_);
    next_->setGeometry(100, 20, 60, 24);
    ASSERT_EQ(button_->SetStateIcons(kIn, kOut), 0);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    QTest::mouseMove(&window_, QPoint(5, 90));
    next_->setFocus();  // a focused button paints with its focus colours
  }

  // The colour at the centre of the button, where a picture-only button puts its picture.
  QColor Shown() { return PixelOf(*button_, 30, 12); }
  QPoint Centre() const { return QPoint(30, 12); }

  controls_test::ApplicationFirst application_;
  controls_test::SolidPictures pictures_;
  controls_test::ScopedPictures scoped_{&pictures_};
  QWidget window_;
  CSkinButton* button_ = nullptr;
  CSkinButton* next_ = nullptr;
};

TEST_F(SkinButtonTest, PushButtonShowsInPictureWhileHoveredOrPressed) {
  QSignalSpy clicks(button_, &QAbstractButton::clicked);
  EXPECT_EQ(Shown(), kOutColor);

  QTest::mouseMove(button_, Centre());
  EXPECT_TRUE(button_->IsMouseOver());
  EXPECT_EQ(Shown(), kInColor);

  QTest::mousePress(button_, Qt::LeftButton, {}, Centre());
  EXPECT_TRUE(button_->isDown());
  EXPECT_EQ(Shown(), kInColor);
  QTest::mouseRelease(button_, Qt::LeftButton, {}, Centre());
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_TRUE(button_->hasFocus());

  QTest::mouseMove(&window_, QPoint(5, 90));
  EXPECT_FALSE(button_->IsMouseOver());
  EXPECT_EQ(Shown(), kOutColor);
}

TEST_F(SkinButtonTest, CheckBoxShowsPictureByCheckWhateverTheMouseDoes) {
  button_->TakeOverStyle(0x3);  // an automatic check box
  ASSERT_TRUE(button_->IsCheckBoxMode());
  QSignalSpy clicks(button_, &QAbstractButton::clicked);
  EXPECT_EQ(button_->GetCheckState(), 0);
  EXPECT_EQ(Shown(), kOutColor);

  QTest::mouseMove(button_, Centre());
  EXPECT_EQ(Shown(), kOutColor) << "an unchecked box keeps its out picture under the mouse";

  QTest::mouseClick(button_, Qt::LeftButton, {}, Centre());
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(button_->GetCheckState(), 1);
  EXPECT_EQ(Shown(), kInColor);

  QTest::mouseMove(&window_, QPoint(5, 90));
  EXPECT_EQ(Shown(), kInColor) << "a checked box keeps its in picture when the mouse leaves";

  button_->SetCheck(0);
  EXPECT_EQ(Shown(), kOutColor);
  button_->SetCheck(7);
  EXPECT_EQ(button_->GetCheckState(), 1);
  button_->SetCheckMessage(2);
  EXPECT_EQ(button_->GetCheckState(), 1);
  button_->SetCheckMessage(5);
  EXPECT_EQ(button_->GetCheckState(), 0);
}

TEST_F(SkinButtonTest, CheckOnPushButtonChangesNothing) {
  button_->SetCheck(1);
  button_->SetCheckMessage(1);
  EXPECT_EQ(button_->GetCheckState(), 0);
  EXPECT_EQ(Shown(), kOutColor);
}

TEST_F(SkinButtonTest, DoubleClickOnCheckBoxFlipsItTwice) {
  button_->SetCheckBoxMode(true);
  QSignalSpy clicks(button_, &QAbstractButton::clicked);
  QSignalSpy toggles(button_, &QAbstractButton::toggled);
  // What the platform delivers for a double click: press, release, double-click, release.
  QTest::mousePress(button_, Qt::LeftButton, {}, Centre());
  QTest::mouseRelease(button_, Qt::LeftButton, {}, Centre());
  QTest::mouseDClick(button_, Qt::LeftButton, {}, Centre());
  QTest::mouseRelease(button_, Qt::LeftButton, {}, Centre());
  EXPECT_EQ(clicks.count(), 2);
  EXPECT_EQ(toggles.count(), 2);
  EXPECT_EQ(button_->GetCheckState(), 0);
}

TEST_F(SkinButtonTest, DragStartedElsewhereDoesNotLightTheButton) {
  QMouseEvent held_move(QEvent::MouseMove, QPointF(Centre()), QPointF(button_->mapToGlobal(Centre())),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(button_, &held_move);
  EXPECT_FALSE(button_->IsMouseOver());
  EXPECT_EQ(Shown(), kOutColor);

  QMouseEvent free_move(QEvent::MouseMove, QPointF(Centre()), QPointF(button_->mapToGlobal(Centre())),
                        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(button_, &free_move);
  EXPECT_TRUE(button_->IsMouseOver());
}

TEST_F(SkinButtonTest, DisablingFocusedButtonMovesFocusOnAndClearsHover) {
  button_->setFocus();
  QTest::mouseMove(button_, Centre());
  ASSERT_TRUE(button_->hasFocus());
  ASSERT_TRUE(button_->IsMouseOver());
  button_->setEnabled(false);
  EXPECT_FALSE(button_->IsMouseOver());
  EXPECT_TRUE(next_->hasFocus());
}

TEST_F(SkinButtonTest, SettersRefuseOutOfRangeValues) {
  EXPECT_EQ(button_->SetImagePlacement(4), 4);
  EXPECT_EQ(button_->SetImagePlacement(-1), 4);
  EXPECT_EQ(button_->SetImagePlacement(3), 0);
  EXPECT_EQ(button_->SetStateColor(6, Qt::red), 3);
  EXPECT_EQ(button_->SetStateColor(2, Qt::green), 0);
  EXPECT_EQ(PixelOf(*button_, 2, 2), QColor(Qt::green)) << "colour 2 is the face at rest";
}

TEST_F(SkinButtonTest, MissingPicturesLeaveThePlaceEmpty) {
  button_->SetStateColor(CSkinButton::kColorFaceNormal, Qt::white);
  EXPECT_EQ(button_->SetStateIcons(999, 0), 0);
  EXPECT_EQ(Shown(), QColor(Qt::white));
  EXPECT_EQ(button_->SetStateBitmaps(kIn, Qt::black, 998, Qt::black), 1);
  EXPECT_EQ(Shown(), QColor(Qt::white));
}

TEST_F(SkinButtonTest, BitmapTransparentColourShowsTheFace) {
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(QColor(0, 255, 0));
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) picture.setPixelColor(x, y, kInColor);
  pictures_.AddImage(160, picture);
  button_->SetStateColor(CSkinButton::kColorFaceNormal, Qt::white);
  ASSERT_EQ(button_->SetStateBitmaps(160, QColor(0, 255, 0), 160, QColor(0, 255, 0)), 0);
  // The picture spans 22..38 × 4..20 in the button; its green border is see-through.
  EXPECT_EQ(PixelOf(*button_, 30, 12), kInColor);
  EXPECT_EQ(PixelOf(*button_, 23, 5), QColor(Qt::white));
}

TEST_F(SkinButtonTest, TransparentFaceShowsParentBackgroundOfFirstPaint) {
  window_.setAutoFillBackground(true);
  QPalette pal = window_.palette();
  pal.setColor(QPalette::Window, QColor(10, 120, 90));
  window_.setPalette(pal);
  button_->SetStateIcons(0, 0);
  button_->SetStateColor(CSkinButton::kColorFaceNormal, Qt::white);
  EXPECT_EQ(PixelOf(*button_, 30, 12), QColor(Qt::white));
  button_->SetTransparentFace();
  EXPECT_EQ(PixelOf(*button_, 30, 12), QColor(10, 120, 90));
}

TEST_F(SkinButtonTest, TipTextNeedsTextAndFollowsActivation) {
  EXPECT_EQ(button_->SetTipText(QString()), 0);
  EXPECT_TRUE(button_->TipText().isEmpty());
  button_->SetTipText(QStringLiteral("Starts converting"), false);
  EXPECT_EQ(button_->TipText(), QStringLiteral("Starts converting"));
  EXPECT_FALSE(button_->IsTipActive());
}

}  // namespace
}  // namespace controls
