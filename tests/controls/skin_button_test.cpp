/*
 * Drives a real CSkinButton in a shown window and reads back painted pixels. The tests check which
 * state picture, frame and face colour it draws as the mouse hovers, presses and leaves, as it
 * switches between push button and check box, and as pictures, colours and palettes change. The
 * fixture registers two solid pictures under kIn and kOut, so the colour at the button's centre
 * tells which one is shown. It also parks the pointer outside the button, so each test starts
 * unhovered.
 */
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

// Picture ids registered in SetUp; the distinct solid colours below let a single pixel show which
// picture the button painted.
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
    // Setters in these tests report success with 0.
    ASSERT_EQ(button_->SetStateIcons(kIn, kOut), 0);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    // Moving the pointer off the button first makes the starting state not hovered, whatever the
    // pointer's previous position was.
    QTest::mouseMove(&window_, QPoint(5, 90));
    next_->setFocus();  // a focused button paints with its focus colours
  }

  // The colour at the centre of the button, where a picture-only button puts its picture.
  QColor Shown() { return PixelOf(*button_, 30, 12); }
  // Centre of the 60 × 24 button in its own coordinates; the 16 × 16 picture spans 22..38 × 4..20
  // there.
  QPoint Centre() const { return QPoint(30, 12); }

  // Members are built in declaration order and destroyed in reverse, so window_ and its buttons go
  // before the picture registrations and application_.
  controls_test::ApplicationFirst application_;
  controls_test::SolidPictures pictures_;
  controls_test::ScopedPictures scoped_{&pictures_};
  // window_ is the Qt parent of both buttons and deletes them, so the raw pointers below are never
  // freed by the fixture.
  QWidget window_;
  CSkinButton* button_ = nullptr;
  CSkinButton* next_ = nullptr;
};

// A push button shows the in picture both while hovered and while held down, and clicking it takes
// the focus that SetUp gave to next_.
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

  // One click toggles the automatic check box and emits clicked exactly once.
  QTest::mouseClick(button_, Qt::LeftButton, {}, Centre());
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(button_->GetCheckState(), 1);
  EXPECT_EQ(Shown(), kInColor);

  QTest::mouseMove(&window_, QPoint(5, 90));
  EXPECT_EQ(Shown(), kInColor) << "a checked box keeps its in picture when the mouse leaves";

  // SetCheck treats any non-zero value, such as 7, as checked. The test expects SetCheckMessage
  // with 2 to leave the box checked and with 5 to clear it.
  button_->SetCheck(0);
  EXPECT_EQ(Shown(), kOutColor);
  button_->SetCheck(7);
  EXPECT_EQ(button_->GetCheckState(), 1);
  button_->SetCheckMessage(2);
  EXPECT_EQ(button_->GetCheckState(), 1);
  button_->SetCheckMessage(5);
  EXPECT_EQ(button_->GetCheckState(), 0);
}

// Each TakeOverStyle call replaces the previous kind: 0x1 gives a default push button, 0x2 a check
// box and 0x0 a plain push button.
TEST_F(SkinButtonTest, TemplateStyleChoosesKind) {
  button_->TakeOverStyle(0x1);
  EXPECT_TRUE(button_->IsDefault());
  EXPECT_FALSE(button_->IsCheckBoxMode());
  button_->TakeOverStyle(0x2);
  EXPECT_FALSE(button_->IsDefault());
  EXPECT_TRUE(button_->IsCheckBoxMode());
  button_->TakeOverStyle(0x0);
  EXPECT_FALSE(button_->IsDefault());
  EXPECT_FALSE(button_->IsCheckBoxMode());
}

// Pixel (0, 5) lies on the left border and (59, 5) on the right one, so these two pixels show
// which frame is painted.
TEST_F(SkinButtonTest, FramesOfFlatAndClassicButtons) {
  const QPalette pal = button_->palette();
  EXPECT_EQ(PixelOf(*button_, 0, 5).rgb(), pal.color(QPalette::Button).rgb()) << "a flat button at rest has no frame";
  QTest::mouseMove(button_, Centre());
  EXPECT_EQ(PixelOf(*button_, 0, 5).rgb(), pal.color(QPalette::Light).rgb()) << "raised while the mouse is over it";
  button_->SetFrameVisible(false);
  EXPECT_EQ(PixelOf(*button_, 0, 5).rgb(), pal.color(QPalette::Button).rgb());
  QTest::mouseMove(&window_, QPoint(5, 90));

  button_->SetFlat(false);
  EXPECT_EQ(PixelOf(*button_, 0, 5).rgb(), pal.color(QPalette::Light).rgb()) << "classic raised border";
  EXPECT_EQ(PixelOf(*button_, 59, 5).rgb(), pal.color(QPalette::Shadow).rgb());
  button_->SetDefault(true);
  EXPECT_EQ(PixelOf(*button_, 0, 5).rgb(), QColor(Qt::black).rgb()) << "the default button has a black outline";
  EXPECT_EQ(PixelOf(*button_, 1, 5).rgb(), pal.color(QPalette::Light).rgb());
  button_->SetDefault(false);
  // Pressing moves focus onto the button, so the black outline now marks focus rather than the
  // default state.
  QTest::mousePress(button_, Qt::LeftButton, {}, Centre());
  EXPECT_EQ(PixelOf(*button_, 0, 5).rgb(), QColor(Qt::black).rgb()) << "pressed, it has the focus";
  EXPECT_EQ(PixelOf(*button_, 1, 5).rgb(), pal.color(QPalette::Dark).rgb()) << "and a flat shadow frame";
  QTest::mouseRelease(button_, Qt::LeftButton, {}, Centre());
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

// A move that arrives with the left button already held, as in a drag started outside the button,
// must not set hover; the same move with no button held does.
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

// Disabling drops the hover state and passes the focus on to the next button in the window.
TEST_F(SkinButtonTest, DisablingFocusedButtonMovesFocusOnAndClearsHover) {
  button_->setFocus();
  QTest::mouseMove(button_, Centre());
  ASSERT_TRUE(button_->hasFocus());
  ASSERT_TRUE(button_->IsMouseOver());
  button_->setEnabled(false);
  EXPECT_FALSE(button_->IsMouseOver());
  EXPECT_TRUE(next_->hasFocus());
}

// The test expects SetImagePlacement to reject 4 and -1 by returning 4 and to accept 3 with 0, and
// SetStateColor to reject index 6 by returning 3. The accepted colour 2 then paints the resting
// face at (2, 2).
TEST_F(SkinButtonTest, SettersRefuseOutOfRangeValues) {
  EXPECT_EQ(button_->SetImagePlacement(4), 4);
  EXPECT_EQ(button_->SetImagePlacement(-1), 4);
  EXPECT_EQ(button_->SetImagePlacement(3), 0);
  EXPECT_EQ(button_->SetStateColor(6, Qt::red), 3);
  EXPECT_EQ(button_->SetStateColor(2, Qt::green), 0);
  EXPECT_EQ(PixelOf(*button_, 2, 2), QColor(Qt::green)) << "colour 2 is the face at rest";
}

// An unregistered picture id leaves the picture area showing the face colour. SetStateIcons still
// returns 0 for it, while SetStateBitmaps returns 1.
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

// SetTransparentFace copies the parent's background at the next paint and keeps that copy until it
// is called again.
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

  // Later changes of the parent do not reach a face taken at the first paint.
  pal.setColor(QPalette::Window, QColor(200, 20, 20));
  window_.setPalette(pal);
  // Processing events delivers the palette change before the pixel is read, so the unchanged face
  // proves the copy was kept.
  QCoreApplication::processEvents();
  EXPECT_EQ(PixelOf(*button_, 30, 12), QColor(10, 120, 90));
  button_->SetTransparentFace();  // takes the background again
  EXPECT_EQ(PixelOf(*button_, 30, 12), QColor(200, 20, 20));
}

// A palette set on the parent window leaves the state colours alone, while an application-wide
// change replaces them with its button colour. The old application palette is restored before the
// assertion, so a failure does not leak into later tests.
TEST_F(SkinButtonTest, OnlyDesktopColourChangesResetTheStateColours) {
  button_->SetStateIcons(0, 0);
  button_->SetStateColor(CSkinButton::kColorFaceNormal, Qt::white);
  QPalette pal = window_.palette();
  pal.setColor(QPalette::Window, QColor(1, 2, 3));
  window_.setPalette(pal);
  QCoreApplication::processEvents();
  EXPECT_EQ(PixelOf(*button_, 30, 12), QColor(Qt::white)) << "a window's own palette keeps the colours";

  const QPalette before = QApplication::palette();
  QPalette desktop = before;
  desktop.setColor(QPalette::Button, QColor(90, 91, 92));
  QApplication::setPalette(desktop);
  QCoreApplication::processEvents();  // widgets hear of a new desktop palette through posted events
  const QColor after_change = PixelOf(*button_, 30, 12);
  QApplication::setPalette(before);
  QCoreApplication::processEvents();
  EXPECT_EQ(after_change, QColor(90, 91, 92)) << "the desktop's colours replace the state colours";
}

TEST_F(SkinButtonTest, TipTextNeedsTextAndFollowsActivation) {
  // An empty tip text is accepted with 0 and leaves no tip; passing false stores the text without
  // activating the tip.
  EXPECT_EQ(button_->SetTipText(QString()), 0);
  EXPECT_TRUE(button_->TipText().isEmpty());
  button_->SetTipText(QStringLiteral("Starts converting"), false);
  EXPECT_EQ(button_->TipText(), QStringLiteral("Starts converting"));
  EXPECT_FALSE(button_->IsTipActive());
}

}  // namespace
}  // namespace controls
