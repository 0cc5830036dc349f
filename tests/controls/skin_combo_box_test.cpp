/*
 * Exercises CSkinComboBox and its drop list in a shown window: keyboard and mouse selection with
 * wrap-around, SelectionChanged notifications, opening, closing and placing the list, scrolling
 * through CDropListScrollBar, painting and fade-in. Changes made by the user take effect at once
 * but are announced through a posted event, so tests call Deliver before counting notices;
 * SetSelection never notifies. Drop-list and scroll-bar tests send mouse events straight to those
 * widgets instead of moving the real pointer.
 */
#include "controls/skin_combo_box.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <vector>

#include "controls/drop_list_scroll_bar.h"
#include "controls/skin_combo_drop_list.h"
#include "controls/skin_table.h"
#include "widget_test_support.h"

namespace controls {
namespace {

using controls_test::EnsureApplication;

class SkinComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    // Solid pictures for the face, the list texture and the arrow; the arrow colour is what the
    // closed-box painting test looks for.
    pictures_.Add(picture::kFieldFace, 1, 18, QColor(235, 235, 240));
    pictures_.Add(picture::kDropTexture, 113, 13, QColor(250, 250, 250));
    pictures_.Add(picture::kDropArrow, 16, 16, QColor(60, 60, 60));
    FillSkinTable();
    SetSkinWindowOpacity(false);
    window_.resize(300, 200);
    window_.move(0, 0);
    combo_ = new CSkinComboBox(&window_);
    combo_->setGeometry(20, 20, 120, 18);
    combo_->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
    other_ = new QLineEdit(&window_);
    other_->setGeometry(20, 120, 100, 20);
    // Every notification records the index its handler finds in the box.
    QObject::connect(combo_, &CSkinComboBox::SelectionChanged, combo_,
                     [this](int index) { notified_.push_back({index, combo_->currentIndex()}); });
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    combo_->setFocus();
  }
  // The list is closed before the skin table is released, the reverse of the order in which SetUp
  // filled the table and the box opened it.
  void TearDown() override {
    combo_->CloseList();
    ReleaseSkinTable();
  }

  // Runs posted events, so that posted notifications arrive.
  static void Deliver() { QCoreApplication::processEvents(); }

  // Builds the event in list coordinates and derives the global position from them. Only a press
  // reports the button as held, so moves arrive with no buttons down.
  void SendToList(QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton) {
    QMouseEvent e(type, QPointF(pos), QPointF(combo_->DropList()->mapToGlobal(pos)), button,
                  type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(combo_->DropList(), &e);
  }

  // index is the argument SelectionChanged carried. current is currentIndex() read inside the
  // handler, which shows whether the selection was already in place when the notice ran.
  struct Notice {
    int index;
    int current;
  };

  controls_test::ApplicationFirst application_;
  controls_test::SolidPictures pictures_;
  controls_test::ScopedPictures scoped_{&pictures_};
  QWidget window_;
  CSkinComboBox* combo_ = nullptr;
  QLineEdit* other_ = nullptr;
  std::vector<Notice> notified_;
};

TEST_F(SkinComboBoxTest, ProgrammaticSelectionDoesNotNotify) {
  combo_->SetSelection(2);
  Deliver();
  EXPECT_EQ(combo_->currentIndex(), 2);
  EXPECT_TRUE(notified_.empty());
}

// With three items, Down from 2 wraps to 0. Left from 0 wraps to 2, then Right wraps 2 to 0 and Up
// wraps 0 to 2, giving four notices in total and index 2 at the end.
TEST_F(SkinComboBoxTest, DownOnLastWrapsToFirstWithOneNotificationAfterTheSelection) {
  combo_->SetSelection(2);
  QTest::keyClick(combo_, Qt::Key_Down);
  EXPECT_EQ(combo_->currentIndex(), 0) << "the selection is in place at once";
  EXPECT_TRUE(notified_.empty()) << "the notification is posted, not sent";
  Deliver();
  ASSERT_EQ(notified_.size(), 1u);
  EXPECT_EQ(notified_[0].index, 0);
  EXPECT_EQ(notified_[0].current, 0);

  QTest::keyClick(combo_, Qt::Key_Left);
  Deliver();
  ASSERT_EQ(notified_.size(), 2u);
  EXPECT_EQ(notified_[1].current, 2) << "previous of the first is the last";
  QTest::keyClick(combo_, Qt::Key_Right);
  QTest::keyClick(combo_, Qt::Key_Up);
  Deliver();
  EXPECT_EQ(combo_->currentIndex(), 2);
  EXPECT_EQ(notified_.size(), 4u);
}

// A closed box ignores Escape, letters, End and the wheel. Escape must not reach the window, so
// the box is still visible afterwards.
TEST_F(SkinComboBoxTest, EscapeWheelAndOtherKeysChangeNothing) {
  combo_->SetSelection(1);
  QTest::keyClick(combo_, Qt::Key_Escape);
  QTest::keyClick(combo_, Qt::Key_G);
  QTest::keyClick(combo_, Qt::Key_End);
  QWheelEvent wheel(QPointF(10, 9), QPointF(combo_->mapToGlobal(QPoint(10, 9))), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(combo_, &wheel);
  Deliver();
  EXPECT_EQ(combo_->currentIndex(), 1);
  EXPECT_TRUE(notified_.empty());
  EXPECT_FALSE(combo_->IsListOpen());
  EXPECT_TRUE(combo_->isVisible()) << "Escape must not reach the window";
}

// In a freshly opened list with no highlight, the first Down goes to item 0, so two Downs reach 1;
// two Ups go 1, 0 and then wrap to 2. Return chooses the highlight, closes the list and posts one
// notice.
TEST_F(SkinComboBoxTest, EnterOpensAndKeysDriveTheList) {
  QTest::keyClick(combo_, Qt::Key_Return);
  ASSERT_TRUE(combo_->IsListOpen());
  CSkinComboDropList* list = combo_->DropList();
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->Highlighted(), -1);
  EXPECT_EQ(list->pos(), combo_->mapToGlobal(QPoint(0, 18))) << "the list opens under the box";
  EXPECT_FALSE(list->NeedsScrollBar());

  QTest::keyClick(combo_, Qt::Key_Down);
  QTest::keyClick(combo_, Qt::Key_Down);
  EXPECT_EQ(list->Highlighted(), 1);
  QTest::keyClick(combo_, Qt::Key_Up);
  QTest::keyClick(combo_, Qt::Key_Up);
  EXPECT_EQ(list->Highlighted(), 2) << "up from the first wraps to the last";
  QTest::keyClick(combo_, Qt::Key_Left);
  EXPECT_EQ(list->Highlighted(), 2) << "left does nothing in an open list";
  EXPECT_TRUE(notified_.empty());

  QTest::keyClick(combo_, Qt::Key_Return);
  EXPECT_FALSE(combo_->IsListOpen());
  EXPECT_EQ(combo_->currentIndex(), 2);
  Deliver();
  ASSERT_EQ(notified_.size(), 1u);
  EXPECT_EQ(notified_[0].current, 2);
}

// Escape drops the highlighted item and keeps the earlier selection, without notifying.
TEST_F(SkinComboBoxTest, EscapeClosesOpenListWithoutChoosing) {
  combo_->SetSelection(0);
  combo_->OpenList();
  QTest::keyClick(combo_, Qt::Key_Down);
  QTest::keyClick(combo_, Qt::Key_Escape);
  Deliver();
  EXPECT_FALSE(combo_->IsListOpen());
  EXPECT_EQ(combo_->currentIndex(), 0);
  EXPECT_TRUE(notified_.empty());
}

TEST_F(SkinComboBoxTest, ClickOpensAndClosesAndTakesFocus) {
  other_->setFocus();
  QTest::mouseClick(combo_, Qt::LeftButton, {}, QPoint(30, 9));
  EXPECT_TRUE(combo_->hasFocus());
  EXPECT_TRUE(combo_->IsListOpen());
  QTest::mouseClick(combo_, Qt::LeftButton, {}, QPoint(30, 9));
  EXPECT_FALSE(combo_->IsListOpen());
}

// The list ignores its first three mouse moves after opening; the fourth highlights the item under
// the pointer. A press outside every item leaves the list open, and a press on an item chooses it.
TEST_F(SkinComboBoxTest, FirstThreeMovesAreIgnoredThenMouseHighlightsAndChooses) {
  combo_->OpenList();
  CSkinComboDropList* list = combo_->DropList();
  const QPoint on_second(list->Layout().items[1].left + 10, list->Layout().items[1].top + 5);
  for (int i = 0; i < 3; ++i) {
    SendToList(QEvent::MouseMove, on_second);
    EXPECT_EQ(list->Highlighted(), -1) << "move " << i + 1;
  }
  SendToList(QEvent::MouseMove, on_second);
  EXPECT_EQ(list->Highlighted(), 1);

  SendToList(QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton);
  EXPECT_TRUE(combo_->IsListOpen()) << "a press outside every item does nothing";
  SendToList(QEvent::MouseButtonPress, on_second, Qt::LeftButton);
  EXPECT_FALSE(combo_->IsListOpen());
  EXPECT_EQ(combo_->currentIndex(), 1);
  Deliver();
  ASSERT_EQ(notified_.size(), 1u);
  EXPECT_EQ(notified_[0].current, 1);
}

TEST_F(SkinComboBoxTest, LosingFocusElsewhereClosesTheList) {
  combo_->OpenList();
  ASSERT_TRUE(combo_->IsListOpen());
  other_->setFocus();
  EXPECT_FALSE(combo_->IsListOpen());
}

// The scroll bar counts 100 units per item, so ten items give range 1000 and n visible rows give a
// page of n × 100. Pressing Down n + 1 times highlights item n, one row below the view, which
// scrolls by one item_step and sets the bar to 100. Wrapping to item 9 shows the last n rows at
// offset step × (10 - n).
TEST_F(SkinComboBoxTest, LongListScrollsTheHighlightIntoView) {
  combo_->clear();
  for (int i = 0; i < 10; ++i) combo_->addItem(QStringLiteral("Item %1").arg(i));
  combo_->SetDropHeight(70);
  combo_->OpenList();
  CSkinComboDropList* list = combo_->DropList();
  ASSERT_TRUE(list->NeedsScrollBar());
  ASSERT_NE(list->ScrollBar(), nullptr);
  EXPECT_TRUE(list->ScrollBar()->isVisible());
  const int n = list->VisibleCount();
  const int step = list->Layout().item_step;
  ASSERT_GT(n, 0);
  ASSERT_LT(n, 10);
  EXPECT_EQ(list->ScrollBar()->Range(), 1000);
  EXPECT_EQ(list->ScrollBar()->Page(), n * 100);

  for (int i = 0; i <= n; ++i) QTest::keyClick(combo_, Qt::Key_Down);
  EXPECT_EQ(list->Highlighted(), n);
  EXPECT_EQ(list->ScrollOffset(), step);
  EXPECT_EQ(list->ScrollBar()->Value(), 100);

  QTest::keyClick(combo_, Qt::Key_Up);  // n - 1: visible already
  EXPECT_EQ(list->ScrollOffset(), step);
  for (int i = 0; i < n - 1; ++i) QTest::keyClick(combo_, Qt::Key_Up);
  EXPECT_EQ(list->Highlighted(), 0);
  EXPECT_EQ(list->ScrollOffset(), 0);
  QTest::keyClick(combo_, Qt::Key_Up);  // wraps to the last
  EXPECT_EQ(list->Highlighted(), 9);
  EXPECT_EQ(list->ScrollOffset(), step * (10 - n));

  // The scroll bar moves the list by posting its value.
  list->ScrollBar()->SetValue(0);
  Deliver();
  EXPECT_EQ(list->ScrollOffset(), 0);
  // An oversized value is clamped to range minus page, the last full page.
  list->ScrollBar()->SetValue(100000);
  Deliver();
  EXPECT_EQ(list->ScrollBar()->Value(), 1000 - n * 100);
  EXPECT_EQ(list->ScrollOffset(), step * (10 - n));
}

// At 100 units per item, twelve items give a range of 1200. A click below the thumb moves down one
// page, and the offset follows as step × value / 100. Dragging the thumb far past the end stops at
// range minus page, and a click above the thumb then goes back one page.
TEST_F(SkinComboBoxTest, ScrollBarClicksAndDragsMoveTheList) {
  combo_->clear();
  for (int i = 0; i < 12; ++i) combo_->addItem(QStringLiteral("Item %1").arg(i));
  combo_->SetDropHeight(70);
  combo_->OpenList();
  CSkinComboDropList* list = combo_->DropList();
  CDropListScrollBar* bar = list->ScrollBar();
  ASSERT_TRUE(list->NeedsScrollBar());
  const int page = bar->Page();
  const int step = list->Layout().item_step;
  auto send = [bar](QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), QPointF(bar->mapToGlobal(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(bar, &e);
  };

  send(QEvent::MouseButtonPress, QPoint(5, bar->height() - 2), Qt::LeftButton);  // below the thumb
  send(QEvent::MouseButtonRelease, QPoint(5, bar->height() - 2), Qt::NoButton);
  Deliver();
  EXPECT_EQ(bar->Value(), page);
  EXPECT_EQ(list->ScrollOffset(), step * page / 100);

  // Drag the thumb all the way down: the value stops at range - page.
  const int thumb_y = scroll_thumb_top({bar->Range(), bar->Page(), bar->Value()}, bar->height()) + 5;
  send(QEvent::MouseButtonPress, QPoint(5, thumb_y), Qt::LeftButton);
  EXPECT_TRUE(bar->IsDragging());
  send(QEvent::MouseMove, QPoint(5, thumb_y + 500), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(5, thumb_y + 500), Qt::NoButton);
  Deliver();
  EXPECT_FALSE(bar->IsDragging());
  EXPECT_EQ(bar->Value(), bar->Range() - page);
  EXPECT_EQ(list->ScrollOffset(), step * (bar->Range() - page) / 100);

  send(QEvent::MouseButtonPress, QPoint(5, 1), Qt::LeftButton);  // above the thumb
  send(QEvent::MouseButtonRelease, QPoint(5, 1), Qt::NoButton);
  Deliver();
  EXPECT_EQ(bar->Value(), bar->Range() - 2 * page);
}

// Six Downs from no highlight reach item 5, which lies below the first view, so the list is
// scrolled. Layout() gives item rectangles in unscrolled coordinates, so the painted row is found
// by subtracting ScrollOffset.
TEST_F(SkinComboBoxTest, ListPaintsTheHighlightWhereTheItemIsAfterScrolling) {
  QPixmap texture(113, 13);
  texture.fill(QColor(250, 250, 250));
  QPixmap highlight(113, 13);
  highlight.fill(QColor(90, 160, 230));
  QPixmap face(1, 18);
  face.fill(QColor(235, 235, 240));
  combo_->SetPictures(face, texture, QPixmap(), highlight);
  combo_->clear();
  for (int i = 0; i < 10; ++i) combo_->addItem(QStringLiteral("Item %1").arg(i));
  combo_->SetDropHeight(70);
  combo_->OpenList();
  CSkinComboDropList* list = combo_->DropList();
  for (int i = 0; i < 6; ++i) QTest::keyClick(combo_, Qt::Key_Down);
  ASSERT_EQ(list->Highlighted(), 5);
  ASSERT_GT(list->ScrollOffset(), 0);

  const QImage shot = list->grab().toImage();
  const PixelRect item = list->Layout().items[5];
  const int y = item.top - list->ScrollOffset() + item.height() / 2;
  const int x = item.right - 3;  // right of the text
  EXPECT_EQ(shot.pixelColor(x, y), QColor(90, 160, 230)) << "highlight where item 5 is shown";
  const PixelRect other = list->Layout().items[4];
  EXPECT_EQ(shot.pixelColor(x, other.top - list->ScrollOffset() + other.height() / 2), QColor(250, 250, 250));
}

// With the window 60 pixels above the screen's bottom there is no room below the box, so the list
// opens above it. With the box 18 high, the expected top is box.y() - list height - 2, and the
// list's bottom stays above the box.
TEST_F(SkinComboBoxTest, OpensUpwardNearTheScreensBottom) {
  const QRect screen = combo_->screen()->geometry();
  window_.move(0, screen.bottom() - 60);
  QCoreApplication::processEvents();
  combo_->OpenList();
  CSkinComboDropList* list = combo_->DropList();
  const QPoint box = combo_->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(list->y(), box.y() + 18 - combo_->height() - list->height() - 2);
  EXPECT_LT(list->geometry().bottom(), box.y());
}

// With fading on, the list opens fully transparent and its alpha climbs to 255 within three
// seconds, ending at full window opacity.
TEST_F(SkinComboBoxTest, FadesInWhereWindowOpacityWorks) {
  combo_->SetFadesIn(true);
  combo_->OpenList();
  EXPECT_EQ(combo_->DropList()->Alpha(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return combo_->DropList()->Alpha() == 255; }, 3000));
  EXPECT_DOUBLE_EQ(combo_->DropList()->windowOpacity(), 1.0);
}

// Grabs with no selection and with item 0 selected must differ, since only the second draws text.
// At x = width - 10 the arrow's colour shows, while the last column, width - 1, shows the face.
TEST_F(SkinComboBoxTest, ClosedBoxShowsTheSelectedText) {
  combo_->SetSelection(-1);
  const QImage empty = combo_->grab().toImage();
  combo_->SetSelection(0);
  const QImage with_text = combo_->grab().toImage();
  EXPECT_NE(empty, with_text);
  // The arrow sits at the right, one pixel in.
  EXPECT_EQ(with_text.pixelColor(combo_->width() - 10, 8), QColor(60, 60, 60));
  EXPECT_EQ(with_text.pixelColor(combo_->width() - 1, 8), QColor(235, 235, 240));
}

}  // namespace
}  // namespace controls
