/*
 * Drives a CTreeListCtrl in a shown, active window with QTest mouse and key events, and checks
 * rows, selection, ticks, in-place choosers and editors, and the attached scroll bars, partly by
 * reading pixels. The fixture registers solid-colour pictures for the tree icons and scroll
 * tracks, so a sampled pixel identifies which picture was drawn. It fills the skin table before
 * creating the list and deletes the list before releasing the table. Fill adds title roots, each
 * with collapsed chapter children, and keeps the title nodes in titles_. Choosers and editors
 * close by deferred deletion, so tests flush DeferredDelete events before checking the result.
 */
#include "controls/tree_list_ctrl.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <algorithm>
#include <vector>

#include "controls/cell_editors.h"
#include "controls/skin_table.h"
#include "widget_test_support.h"

namespace controls {
namespace {

using controls_test::EnsureApplication;
using controls_test::PixelOf;

const QColor kTitleIcon(200, 40, 200);    // picture 209
const QColor kChapterIcon(40, 200, 200);  // picture 210

// Cell i is shown in list column i + 1, since column 0 holds the name (Text(1, 2) reads cells[1]).
// With choices, cells 1 and 2 become choice cells keyed by the same index. Each popup list begins
// with the cell's current text, so a chooser opens at index 0.
TreeListItem Row(const QString& name, int image, bool with_choices) {
  TreeListItem item;
  item.name = name;
  item.image = image;
  item.cells = {QStringLiteral("00:00:00 <-> 00:10:00"), QStringLiteral("English"), QStringLiteral("Exclude Subtitle")};
  if (with_choices) {
    item.cell_kinds = {{1, kChoiceCellKind}, {2, kChoiceCellKind}};
    item.popup_lists[1] = {QStringLiteral("English"), QStringLiteral("Deutsch"), QStringLiteral("Français")};
    item.popup_lists[2] = {QStringLiteral("Exclude Subtitle"), QStringLiteral("English")};
  }
  return item;
}

class TreeListCtrlTest : public ::testing::Test {
 protected:
  // Pictures are registered before FillSkinTable and before the list is built, so the list's first
  // paint finds them. The window must be active and the list focused for the key tests.
  void SetUp() override {
    EnsureApplication();
    pictures_.Add(picture::kTreeIconExpanded, 16, 16, QColor(10, 10, 10));
    pictures_.Add(picture::kTreeIconCollapsed, 16, 16, kTitleIcon);
    pictures_.Add(picture::kTreeIconLeaf, 16, 16, kChapterIcon);
    pictures_.Add(picture::kHScrollBarTrack, 67, 16, QColor(90, 90, 90));
    pictures_.Add(picture::kVScrollBarTrack, 16, 67, QColor(90, 90, 90));
    FillSkinTable();
    window_.resize(820, 260);
    window_.move(0, 0);
    list_ = new CTreeListCtrl(&window_);
    list_->setGeometry(20, 20, 745, 153);
    // The bars are placed in the list's parent, around the list; the scroll bar test checks their
    // exact geometry.
    list_->AttachScrollBars();
    window_.show();
    window_.activateWindow();
    // If the window never activates, the ASSERT stops the test before any input is sent to an
    // inactive window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    list_->setFocus();
  }
  void TearDown() override {
    // Deleting the list here ensures it is gone before the skin table is released; window_ is
    // destroyed only after TearDown.
    delete list_;
    ReleaseSkinTable();
  }

  // `titles` title rows, each with `chapters` hidden chapter rows.
  void Fill(int titles, int chapters) {
    for (int t = 0; t < titles; ++t) {
      // arg(t + 1, 2, 10, '0') pads to two digits, so t = 0 gives "Title01.01". Titles use image 1
      // and chapters image 2.
      TreeListNode* title = list_->insert_root(Row(QStringLiteral("Title01.%1").arg(t + 1, 2, 10, QLatin1Char('0')), 1, true));
      titles_.push_back(title);
      for (int c = 0; c < chapters; ++c) {
        list_->insert_child(title, Row(QStringLiteral("Chapter %1").arg(c + 1, 2, 10, QLatin1Char('0')), 2, true), false);
      }
    }
  }
  // CellRect is in the list's own coordinates, which QTest clicks on list_ also use.
  QPoint CellCentre(int row, int column) const { return list_->CellRect(row, column).center(); }
  // Pixels of the tick's colour in a row's check box.
  int TickPixels(int row) {
    const QImage image = list_->grab().toImage();
    const QRect box = list_->CheckBoxRect(row);
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      // The loops include right() and bottom(), matching QRect's inclusive edges. Only pixels of
      // exactly this colour count.
      for (int x = box.left(); x <= box.right(); ++x) n += image.pixelColor(x, y) == QColor(33, 161, 33);
    }
    return n;
  }
  // value() returns an empty string for a missing column instead of failing.
  QString Text(int row, int column) const { return list_->Rows().Row(row).texts.value(column); }

  // Members are constructed in declaration order, so the application object exists before window_
  // and is destroyed after it. scoped_ is declared after pictures_, so the address it takes is of
  // an already-built object.
  controls_test::ApplicationFirst application_;
  controls_test::SolidPictures pictures_;
  controls_test::ScopedPictures scoped_{&pictures_};
  QWidget window_;
  CTreeListCtrl* list_ = nullptr;
  std::vector<TreeListNode*> titles_;
};

// Three titles with two chapters each. Expanding the first title shifts the selected second title
// down by its two chapters.
TEST_F(TreeListCtrlTest, PlusBoxShowsChaptersIndentedWithoutChangingTheSelection) {
  Fill(3, 2);
  list_->select_node(titles_[1]);
  ASSERT_EQ(list_->selected_row(), 1);
  // Eight pixels left of the check box is the middle of the 16-wide icon, which for a collapsed
  // title shows kTitleIcon.
  EXPECT_EQ(PixelOf(*list_, list_->CheckBoxRect(0).left() - 8, CellCentre(0, 0).y()), kTitleIcon);

  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->PlusBoxRect(0).center());
  // Title 0's two chapters are inserted at rows 1 and 2, so 3 + 2 = 5 rows.
  ASSERT_EQ(list_->Rows().RowCount(), 5);
  EXPECT_EQ(Text(1, 0), QStringLiteral("Chapter 01"));
  EXPECT_EQ(Text(2, 0), QStringLiteral("Chapter 02"));
  EXPECT_EQ(list_->selected_row(), 3) << "the same title stays selected, now one row lower";
  EXPECT_EQ(list_->row_of(titles_[1]), 3);
  EXPECT_EQ(list_->CheckBoxRect(1).left() - list_->CheckBoxRect(0).left(), 16) << "indented by one icon width";
  // The chapter's icon is drawn one icon width to the right of the title's.
  const int icon_y = CellCentre(1, 0).y();
  EXPECT_EQ(PixelOf(*list_, list_->CheckBoxRect(1).left() - 8, icon_y), kChapterIcon);
  // On the chapter row, the icon column used by titles is not drawn with the chapter's icon.
  EXPECT_NE(PixelOf(*list_, list_->CheckBoxRect(0).left() - 8, icon_y), kChapterIcon);

  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->PlusBoxRect(0).center());
  EXPECT_EQ(list_->Rows().RowCount(), 3);
  // Collapsing removes the chapters again, and the selection follows its title back to row 1.
  EXPECT_EQ(list_->selected_row(), 1);

  // A chapter has no box: a click in its box's place selects the row instead.
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->PlusBoxRect(0).center());
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->PlusBoxRect(1).center());
  EXPECT_EQ(list_->Rows().RowCount(), 5);
  EXPECT_EQ(list_->selected_row(), 1);
}

// The selected row draws its cells' drop buttons; the next row's box must not take their fill.
TEST_F(TreeListCtrlTest, PlusBoxUnderTheSelectedRowStaysWhite) {
  // Samples a point just inside each corner of the plus boxes directly above and below the
  // selected row.
  Fill(3, 2);
  list_->select_node(titles_[1]);
  const QImage image = list_->grab().toImage();
  for (int row : {0, 2}) {
    const QRect box = list_->PlusBoxRect(row);
    EXPECT_EQ(image.pixelColor(box.left() + 1, box.top() + 1), QColor(Qt::white)) << "row " << row;
    EXPECT_EQ(image.pixelColor(box.right() - 2, box.bottom() - 2), QColor(Qt::white)) << "row " << row;
  }
}

TEST_F(TreeListCtrlTest, SpaceAndCheckBoxTick) {
  Fill(2, 1);
  // With no row selected, Space toggles nothing.
  QTest::keyClick(list_, Qt::Key_Space);
  EXPECT_FALSE(titles_[0]->item.checked) << "nothing selected: space does nothing";

  // A click on the name cell selects the row without ticking it; only Space or a click in the
  // check box toggles the tick.
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(1, 0));
  ASSERT_EQ(list_->selected_row(), 1);
  QTest::keyClick(list_, Qt::Key_Space);
  EXPECT_TRUE(titles_[1]->item.checked);
  EXPECT_FALSE(titles_[0]->item.checked) << "ticks are independent";
  QTest::keyClick(list_, Qt::Key_Space);
  EXPECT_FALSE(titles_[1]->item.checked);

  // No pixel of the tick's colour exists before the box is ticked; afterwards, more than five must
  // appear.
  EXPECT_EQ(TickPixels(0), 0);
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->CheckBoxRect(0).center());
  EXPECT_TRUE(titles_[0]->item.checked);
  EXPECT_GT(TickPixels(0), 5) << "the tick is drawn";
}

TEST_F(TreeListCtrlTest, ColumnKeysStopAtTheEndsAndKeypadExpands) {
  Fill(2, 3);
  // Clicking a cell makes its column current. With four columns, Right stops at 3 and Left stops
  // at 0.
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(0, 1));
  EXPECT_EQ(list_->CurrentColumn(), 1);
  QTest::keyClick(list_, Qt::Key_Right);
  QTest::keyClick(list_, Qt::Key_Right);
  EXPECT_EQ(list_->CurrentColumn(), 3);
  QTest::keyClick(list_, Qt::Key_Right);
  EXPECT_EQ(list_->CurrentColumn(), 3) << "Right on the last column stays";
  for (int i = 0; i < 5; ++i) QTest::keyClick(list_, Qt::Key_Left);
  EXPECT_EQ(list_->CurrentColumn(), 0) << "Left on the first column stays";
  // The current cell of the selected row is drawn in dark red.
  EXPECT_EQ(PixelOf(*list_, list_->CellRect(0, 0).right() - 3, CellCentre(0, 0).y()), QColor(192, 0, 0));

  // Plain Key_Plus without KeypadModifier leaves the rows alone.
  QTest::keyClick(list_, Qt::Key_Plus);
  EXPECT_EQ(list_->Rows().RowCount(), 2) << "only the keypad's + expands";
  QTest::keyClick(list_, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(list_->Rows().RowCount(), 5);
  QTest::keyClick(list_, Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(list_->Rows().RowCount(), 2);
  QTest::keyClick(list_, Qt::Key_Asterisk, Qt::KeypadModifier);
  EXPECT_EQ(list_->Rows().RowCount(), 5);
  // Return neither toggles nor moves the selection.
  QTest::keyClick(list_, Qt::Key_Return);
  EXPECT_EQ(list_->Rows().RowCount(), 5);
  EXPECT_EQ(list_->selected_row(), 0);
}

TEST_F(TreeListCtrlTest, DoubleClickTogglesTheSelectedTitle) {
  Fill(2, 3);
  // The single click selects title 0, and each double click then expands or collapses it: 2 + 3 =
  // 5 rows, then 2 again.
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(0, 0));
  QTest::mouseDClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(0, 0));
  EXPECT_EQ(list_->Rows().RowCount(), 5);
  QTest::mouseDClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(0, 0));
  EXPECT_EQ(list_->Rows().RowCount(), 2);
}

TEST_F(TreeListCtrlTest, SelectionKeysStopAtTheEnds) {
  // Twenty titles with no chapters, more than fit in the list's 153-pixel height, so End and
  // PageUp must scroll.
  Fill(20, 0);
  std::vector<int> clicked;
  QObject::connect(list_, &CTreeListCtrl::RowClicked, list_, [&](int row) { clicked.push_back(row); });
  QTest::keyClick(list_, Qt::Key_Up);
  EXPECT_EQ(list_->selected_row(), 0) << "without a selection the keys land on the first row";
  QTest::keyClick(list_, Qt::Key_Up);
  QTest::keyClick(list_, Qt::Key_PageUp);
  EXPECT_EQ(list_->selected_row(), 0);
  QTest::keyClick(list_, Qt::Key_End);
  EXPECT_EQ(list_->selected_row(), 19);
  // After End, the top row is chosen so that row 19 is the last visible one.
  EXPECT_EQ(list_->TopRow() + list_->VisibleRows() - 1, 19) << "the last row is scrolled into view";
  QTest::keyClick(list_, Qt::Key_Down);
  QTest::keyClick(list_, Qt::Key_PageDown);
  EXPECT_EQ(list_->selected_row(), 19);
  QTest::keyClick(list_, Qt::Key_PageUp);
  // PageUp moves by one less than a page, keeping the old top row in view.
  EXPECT_EQ(list_->selected_row(), 19 - (list_->VisibleRows() - 1));
  QTest::keyClick(list_, Qt::Key_Home);
  EXPECT_EQ(list_->selected_row(), 0);
  EXPECT_EQ(list_->TopRow(), 0);
  // Eight keys were sent (Up, Up, PageUp, End, Down, PageDown, PageUp, Home), and each one reports
  // a row, even when the selection could not move.
  EXPECT_EQ(clicked.size(), 8u) << "every handled key reports the row it selected";
}

TEST_F(TreeListCtrlTest, CellChoiceStoresTheTextAndEscapeKeepsTheOld) {
  Fill(2, 0);
  std::vector<QString> stored;
  QObject::connect(list_, &CTreeListCtrl::CellTextStored, list_,
                   [&](int, int, const QString& text) { stored.push_back(text); });

  // A click on row 1, column 2 (cells[1]) opens a chooser over the cell with its list dropped, its
  // current text selected and focus in its edit.
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(1, 2));
  CCstmComboBox* combo = list_->Chooser();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->geometry().topLeft(), list_->CellRect(1, 2).topLeft()) << "over the cell";
  EXPECT_TRUE(combo->IsDroppedDown());
  EXPECT_EQ(combo->EditPart()->text(), QStringLiteral("English"));
  EXPECT_EQ(combo->EditPart()->selectedText(), QStringLiteral("English")) << "the current text selected";
  EXPECT_EQ(combo->ChosenIndex(), 0);
  EXPECT_TRUE(combo->EditPart()->hasFocus());
  // Lets the drop-down's pending events run; the chooser must still be the same object afterwards.
  QTest::qWait(30);
  ASSERT_EQ(list_->Chooser(), combo) << "showing the drop-down list does not end the choice";

  QTest::keyClick(combo->EditPart(), Qt::Key_Down);
  EXPECT_EQ(combo->EditPart()->text(), QStringLiteral("Deutsch"));
  QTest::keyClick(combo->EditPart(), Qt::Key_Escape);
  // The chooser removes itself with a deferred delete; flushing those events makes Chooser() null
  // before the checks.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(list_->Chooser(), nullptr) << "the chooser closes itself";
  EXPECT_EQ(Text(1, 2), QStringLiteral("English")) << "Escape keeps the old text";
  EXPECT_TRUE(stored.empty());
  // After Escape, activation and focus must return to the list, or later key tests would send keys
  // nowhere.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_)) << "the list's window takes the activation back";
  EXPECT_TRUE(list_->hasFocus());

  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(1, 2));
  combo = list_->Chooser();
  ASSERT_NE(combo, nullptr);
  QTest::keyClick(combo->EditPart(), Qt::Key_Down);
  QTest::keyClick(combo->EditPart(), Qt::Key_Down);
  // Two Down presses move from index 0 to index 2, "Français"; Return stores it in both the shown
  // text and the row's record, and emits CellTextStored once.
  QTest::keyClick(combo->EditPart(), Qt::Key_Return);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(list_->Chooser(), nullptr);
  EXPECT_EQ(Text(1, 2), QStringLiteral("Français"));
  EXPECT_EQ(titles_[1]->item.cells[1], QStringLiteral("Français")) << "stored in the row's record";
  EXPECT_EQ(Text(0, 2), QStringLiteral("English")) << "other rows keep theirs";
  EXPECT_EQ(stored, (std::vector<QString>{QStringLiteral("Français")}));

  // A click on an entry of the dropped list chooses it.
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(0, 3));
  combo = list_->Chooser();
  ASSERT_NE(combo, nullptr);
  CPopupListCtrl* popup = combo->PopupList();
  // Popup entries take their clicks on the viewport, so the click goes there; entry 1 of column
  // 3's list is "English".
  QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, popup->visualItemRect(popup->item(1)).center());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(list_->Chooser(), nullptr);
  EXPECT_EQ(Text(0, 3), QStringLiteral("English"));
}

TEST_F(TreeListCtrlTest, ClickElsewhereEndsTheChoiceWithTheSelectedEntry) {
  Fill(2, 0);
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(0, 2));
  CCstmComboBox* combo = list_->Chooser();
  ASSERT_NE(combo, nullptr);
  QTest::keyClick(combo->EditPart(), Qt::Key_Down);
  // A click on another row while the chooser is open commits the entry chosen so far ("Deutsch")
  // and also selects the clicked row.
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(1, 0));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(list_->Chooser(), nullptr);
  EXPECT_EQ(Text(0, 2), QStringLiteral("Deutsch"));
  EXPECT_EQ(list_->selected_row(), 1);
}

TEST_F(TreeListCtrlTest, RowsReplacedWhileAChooserIsOpenCloseItWithoutStoring) {
  Fill(2, 0);
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(1, 2));
  CCstmComboBox* combo = list_->Chooser();
  ASSERT_NE(combo, nullptr);
  // QPointer becomes null once the combo box is deleted, which lets the test see its deletion
  // without touching a dangling pointer.
  QPointer<CCstmComboBox> watch(combo);
  QTest::keyClick(combo->EditPart(), Qt::Key_Down);
  // Another disc: every row goes, new ones come.
  list_->Model().clear();
  Fill(1, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(list_->Chooser(), nullptr);
  EXPECT_EQ(list_->Rows().RowCount(), 1);
  EXPECT_EQ(Text(0, 2), QStringLiteral("English")) << "the old choice lands nowhere";
}

TEST_F(TreeListCtrlTest, EmptyChoiceListGivesAnEmptyChooserThatStoresNothing) {
  TreeListItem item = Row(QStringLiteral("Title01.01"), 1, true);
  item.cells[2] = QStringLiteral("No Subtitle");
  // With an empty choice list, Down has no entry to move to, and Return leaves the cell's text as
  // it was.
  item.popup_lists[2].clear();
  list_->insert_root(item);
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(0, 3));
  CCstmComboBox* combo = list_->Chooser();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->PopupList()->count(), 0);
  QTest::keyClick(combo->EditPart(), Qt::Key_Down);
  QTest::keyClick(combo->EditPart(), Qt::Key_Return);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(list_->Chooser(), nullptr);
  EXPECT_EQ(Text(0, 3), QStringLiteral("No Subtitle"));
}

TEST_F(TreeListCtrlTest, InPlaceEditStoresTypedTextAndWidensToTheListEdge) {
  Fill(1, 0);
  // EditCell opens a CInPlaceEdit as a child of the list, with the cursor at the start.
  list_->EditCell(0, 1);
  auto* edit = list_->findChild<CInPlaceEdit*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->cursorPosition(), 0);
  const int start_width = edit->width();
  edit->selectAll();
  // Sixty wide characters force the edit to grow; its right edge may reach the list's right edge
  // but not go past it.
  QTest::keyClicks(edit, QString(60, QLatin1Char('W')));
  EXPECT_GT(edit->width(), start_width);
  EXPECT_LE(edit->x() + edit->width(), list_->width()) << "never beyond the list's right edge";
  EXPECT_EQ(edit->x() + edit->width(), list_->width()) << "widened up to the list's right edge";
  // Escape discards the typed text, so the range cell keeps its original value.
  QTest::keyClick(edit, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Text(0, 1), QStringLiteral("00:00:00 <-> 00:10:00"));

  list_->EditCell(0, 3);
  edit = list_->findChild<CInPlaceEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("Forced"));
  // Return commits the typed text to column 3.
  QTest::keyClick(edit, Qt::Key_Return);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Text(0, 3), QStringLiteral("Forced"));
}

TEST_F(TreeListCtrlTest, LongNameIsShortenedAndLeftAligned) {
  // A 200-character name and an 80-character range text are both too wide for their columns, so
  // both are shortened.
  TreeListItem item = Row(QString(200, QLatin1Char('M')), 1, false);
  item.cells[0] = QString(80, QLatin1Char('8'));  // a centred column
  list_->insert_root(item);
  const QImage image = list_->grab().toImage();
  // The shortened range text starts at the cell's inset, not centred.
  const QRect cell = list_->CellRect(0, 1);
  bool ink_near_left = false;
  // Looks for ink in a band 6 to 13 pixels from the cell's left edge; shortened text has to start
  // there, not at a centred position.
  for (int x = cell.left() + 6; x < cell.left() + 14; ++x) {
    for (int y = cell.top() + 2; y < cell.bottom() - 2; ++y) {
      if (image.pixelColor(x, y).lightness() < 128) ink_near_left = true;
    }
  }
  EXPECT_TRUE(ink_near_left);
}

TEST_F(TreeListCtrlTest, ScrollBarsPlacedAroundTheListAndThumbDragReachesTheLastRow) {
  // With 99 rows the vertical limit is 99 − VisibleRows.
  Fill(99, 0);
  CListScrollBar* v = list_->VerticalBar();
  CListScrollBar* h = list_->HorizontalBar();
  ASSERT_NE(v, nullptr);
  // The vertical bar sits just right of the list (20 + 745 = 765), and it is 16 pixels taller than
  // the list, so it also covers the corner beside the horizontal bar. The horizontal bar sits just
  // below the list (20 + 153 = 173) and is one pixel wider than the list.
  EXPECT_EQ(v->geometry(), QRect(765, 20, 16, 153 + 16));
  EXPECT_EQ(h->geometry(), QRect(20, 173, 745 + 1, 16));
  const int limit = list_->ScrollLimit(Qt::Vertical);
  ASSERT_EQ(limit, 99 - list_->VisibleRows());

  // Presses the middle of the thumb, found from its start plus half its length.
  const QPoint thumb(8, v->ThumbStart() + v->Layout().thumb / 2);
  QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, thumb);
  ASSERT_TRUE(v->IsDragging());
  // The move is built by hand so that it carries the left button as held, then sent straight to
  // the bar, dragging the thumb to the bar's last pixel.
  QMouseEvent move(QEvent::MouseMove, QPointF(8, v->height() - 1), v->mapToGlobal(QPointF(8, v->height() - 1)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(v, &move);
  QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(8, v->height() - 1));
  EXPECT_EQ(list_->TopRow(), limit);
  EXPECT_EQ(list_->TopRow() + list_->VisibleRows() - 1, 98) << "the last row is on show";

  // Page clicks on the track.
  QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(8, 20));
  EXPECT_EQ(list_->TopRow(), limit - list_->VisibleRows());
  // An arrow click scrolls one row.
  QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(8, 4));
  EXPECT_EQ(list_->TopRow(), limit - list_->VisibleRows() - 1);
  // The horizontal bar scrolls pixels.
  list_->resize(400, 153);
  EXPECT_EQ(h->width(), 401);
  QTest::mouseClick(h, Qt::LeftButton, Qt::NoModifier, QPoint(h->width() - 8, 8));
  EXPECT_EQ(list_->ScrollX(), CTreeListCtrl::kHorizontalLine);
}

TEST_F(TreeListCtrlTest, FittingListShowsNoThumbAndHeldArrowRepeats) {
  Fill(3, 0);
  // Three rows fit, so the scroll limit is 0 and a track click leaves the top row at 0.
  EXPECT_EQ(list_->ScrollLimit(Qt::Vertical), 0);
  CListScrollBar* v = list_->VerticalBar();
  QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(8, 60));
  EXPECT_EQ(list_->TopRow(), 0);
  // The thumb's picture is absent from a bar with nothing to scroll.
  const QImage bar = v->grab().toImage();
  for (int y = 0; y < bar.height(); ++y) ASSERT_NE(bar.pixelColor(8, y), QColor(90, 90, 90)) << y;

  list_->Model().clear();
  Fill(40, 0);
  // Pressing the bottom arrow, 4 pixels above the bar's end, does not scroll at once; it starts
  // the repeat timer with the initial delay.
  QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(8, v->Layout().length - 4));
  EXPECT_EQ(v->RepeatTimer().interval(), CListScrollBar::kArrowDelayMs);
  QTest::qWait(150);
  EXPECT_EQ(list_->TopRow(), 0) << "nothing before the first delay";
  QTest::qWait(400);  // 250 ms, then a tick every 50 ms
  const int scrolled = list_->TopRow();
  EXPECT_EQ(v->RepeatTimer().interval(), CListScrollBar::kArrowRepeatMs);
  // The 2..7 range leaves slack for timer jitter in the roughly 550 ms since the press.
  EXPECT_GE(scrolled, 2);
  EXPECT_LE(scrolled, 7);
  QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(8, v->Layout().length - 4));
  // Releasing the button stops the timer and scrolls one more line; the wait after it proves no
  // late tick arrives.
  EXPECT_EQ(list_->TopRow(), scrolled + 1) << "the release on the arrow scrolls one more line";
  EXPECT_FALSE(v->RepeatTimer().isActive());
  QTest::qWait(120);
  EXPECT_EQ(list_->TopRow(), scrolled + 1);
}

}  // namespace
}  // namespace controls
