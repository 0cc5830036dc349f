/*
 * Tests TreeListModel, which holds a tree of TreeListNode objects and gives row numbers only to
 * the nodes that are shown. The fixture builds three roots whose children are all inserted hidden,
 * so every root starts collapsed. Each test then expands, collapses, inserts, selects, updates or
 * clears. After each step Shown checks that node_at_row, the row stored in each node, and
 * count_row_of all agree. A changed callback set in SetUp counts notifications, so the clear test
 * can check that the view was told.
 */
#include "controls/tree_list_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controls {
namespace {

// Only the name is set; every other field keeps TreeListItem's defaults, so the roots and chapters
// have no cells, kinds or popup lists until a test adds them.
TreeListItem Item(const char* name) {
  TreeListItem item;
  item.name = QString::fromUtf8(name);
  return item;
}

// Three titles: T1 with chapters C11, C12 (C12 with a sub-row S121); T2 without children; T3 with C31.
class TreeListModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback is installed before the inserts, so building the tree already raises changes_.
    // A test that looks at changes_ must first take its own baseline.
    model_.set_changed([this] { ++changes_; });
    t1_ = model_.insert_root(Item("T1"));
    // Passing false inserts the child hidden and leaves T1 collapsed. That is why only the three
    // roots are rows at the start.
    c11_ = model_.insert_child(t1_, Item("C11"), false);
    c12_ = model_.insert_child(t1_, Item("C12"), false);
    // S121 goes under C12, which is itself hidden, giving the tree a third level that only a
    // nested expand can reveal.
    s121_ = model_.insert_child(c12_, Item("S121"), false);
    t2_ = model_.insert_root(Item("T2"));
    t3_ = model_.insert_root(Item("T3"));
    c31_ = model_.insert_child(t3_, Item("C31"), false);
  }

  // The names of the shown rows in order, checking that every shown node carries its row.
  std::string Shown() const {
    std::string out;
    // Walks every shown row from 0 to RowCount()-1. node_at_row, the node's own row field and a
    // count from the first root list must all give the same row, or the check fails at that row.
    for (int r = 0; r < model_.RowCount(); ++r) {
      const TreeListNode* node = model_.node_at_row(r);
      EXPECT_EQ(node->row, r);
      EXPECT_EQ(count_row_of(FirstRoots(), node), r);
      // The names are joined with spaces, so a single string comparison checks both the order and
      // the content, e.g. "T1 T2 T3".
      if (!out.empty()) out += ' ';
      out += node->item.name.toStdString();
    }
    return out;
  }
  // The position's list is dereferenced without a check. These tests call it only while the model
  // still has roots, never after clear.
  const std::vector<std::unique_ptr<TreeListNode>>& FirstRoots() const { return *model_.first_root_position().list; }

  TreeListModel model_;
  int changes_ = 0;
  // These are raw pointers to nodes owned by the model; they stay usable until clear destroys the
  // nodes.
  TreeListNode *t1_, *c11_, *c12_, *s121_, *t2_, *t3_, *c31_;
};

TEST_F(TreeListModelTest, HiddenChildrenLeaveTitlesCollapsed) {
  EXPECT_EQ(Shown(), "T1 T2 T3");
  // node_count counts every node, shown or hidden: three roots plus four descendants.
  EXPECT_EQ(model_.node_count(), 7u);
  EXPECT_TRUE(t1_->collapsed);
  // Each level adds one to indent: C11, one level under a root, has 2; S121, two levels under, has
  // 3.
  EXPECT_EQ(c11_->indent, 2);
  EXPECT_EQ(s121_->indent, 3);
  // A hidden node gets -1 both from the model and from the counting helper.
  EXPECT_EQ(model_.row_of(c11_), -1);
  EXPECT_EQ(count_row_of(FirstRoots(), c11_), -1);
  // T3 is row 2 only because T1's children are hidden.
  EXPECT_EQ(model_.row_of(t3_), 2);
}

TEST_F(TreeListModelTest, ExpandCollapseAndRenumber) {
  struct Step {
    const char* what;
    TreeListNode* node;
    int expand_result;  // for expands; ignored for collapses
    const char* shown;
  };
  // The steps run in order, and each one starts from the state the previous one left. expand_node
  // returns the row of the last newly shown node, or -1 when nothing changes. Expanding T3 at row
  // 2 shows C31 at row 3. Expanding T1 at row 0 shows C11 and C12, so it returns 2. Expanding C12
  // at row 2 shows S121 at row 3.
  const std::vector<Step> steps = {
      {"expand T3: last child row", t3_, 3, "T1 T2 T3 C31"},
      {"expand T1 renumbers the rows after it", t1_, 2, "T1 C11 C12 T2 T3 C31"},
      {"expand C12 below an expanded title", c12_, 3, "T1 C11 C12 S121 T2 T3 C31"},
      {"expand an expanded node does nothing", t1_, -1, "T1 C11 C12 S121 T2 T3 C31"},
      {"expand a node without children does nothing", t2_, -1, "T1 C11 C12 S121 T2 T3 C31"},
  };
  for (const Step& s : steps) {
    // The step name is streamed into the message so a failure says which step broke.
    EXPECT_EQ(model_.expand_node(s.node), s.expand_result) << s.what;
    EXPECT_EQ(Shown(), s.shown) << s.what;
  }
  // Once everything is expanded, T3 has moved from row 2 to row 5.
  EXPECT_EQ(model_.row_of(t3_), 5);

  // Collapsing T1 collapses C12 too: expanding T1 again shows C12 closed.
  model_.collapse_node(t1_);
  EXPECT_EQ(Shown(), "T1 T2 T3 C31");
  // Collapsing a node also collapses every expanded descendant, so its hidden nodes lose their
  // rows as well.
  EXPECT_TRUE(c12_->collapsed);
  EXPECT_EQ(s121_->row, -1);
  EXPECT_EQ(c11_->row, -1) << "hidden rows carry no row number";
  // A plain expand opens one level only. C12 stays closed, so the last newly shown node is C12 at
  // row 2.
  EXPECT_EQ(model_.expand_node(t1_), 2);
  EXPECT_EQ(Shown(), "T1 C11 C12 T2 T3 C31");

  model_.collapse_node(t2_);  // no children: nothing
  EXPECT_EQ(Shown(), "T1 C11 C12 T2 T3 C31");

  // expand_all opens T1 and every node below it, which brings S121 back.
  model_.expand_all(t1_);
  EXPECT_EQ(Shown(), "T1 C11 C12 S121 T2 T3 C31");
}

TEST_F(TreeListModelTest, InsertChildShownAndHidden) {
  model_.expand_node(t1_);
  // Shown under an expanded title: its row comes right after the last sibling, later rows move down.
  TreeListNode* c13 = model_.insert_child(t1_, Item("C13"), true);
  EXPECT_EQ(Shown(), "T1 C11 C12 C13 T2 T3");
  EXPECT_EQ(model_.row_of(c13), 3);
  // Shown requested under a collapsed title: no row.
  TreeListNode* c32 = model_.insert_child(t3_, Item("C32"), true);
  EXPECT_EQ(model_.row_of(c32), -1);
  // Hidden: the parent collapses.
  model_.insert_child(t1_, Item("C14"), false);
  EXPECT_EQ(Shown(), "T1 T2 T3");
  // Seven fixture nodes plus C13, C32 and C14 make 10; node_count includes hidden nodes.
  EXPECT_EQ(model_.node_count(), 10u);
}

TEST_F(TreeListModelTest, SelectionFollowsRowsAndCollapsing) {
  // select_node has no effect on a node without a row.
  model_.select_node(c11_);
  EXPECT_EQ(model_.selected_row(), -1) << "a hidden node cannot be selected";
  model_.select_node(t3_);
  EXPECT_EQ(model_.selected_row(), 2);
  model_.expand_node(t1_);
  // Showing C11 and C12 moves T3 from row 2 to row 4. selected_row follows the node rather than
  // keeping the old row number.
  EXPECT_EQ(model_.selected_row(), 4) << "the selection keeps its node when rows move";
  model_.select_node(c12_);
  model_.collapse_node(t1_);
  // Collapsing T1 hides C12, and the selection is dropped instead of moving to another row.
  EXPECT_EQ(model_.selected_row(), -1) << "a collapsed-away row is no longer selected";
}

// expand_all makes C12 a shown row with S121 shown beneath it, so has_children and expanded are
// both true below.
TEST_F(TreeListModelTest, RowsCarryLevelsLinesAndChoices) {
  model_.expand_all(t1_);
  TreeListItem item = Item("C12");
  item.cells = {QStringLiteral("00:00:00 <-> 00:01:00"), QStringLiteral("English")};
  item.cell_kinds = {{1, kChoiceCellKind}, {2, kChoiceCellKind}};
  item.popup_lists[1] = {QStringLiteral("English"), QStringLiteral("Deutsch")};
  item.checked = true;
  // update_row replaces the node's whole item, including its name, cells, kinds and checked state.
  model_.update_row(c12_, item);

  const TreeListRow r = model_.Row(model_.row_of(c12_));
  EXPECT_EQ(r.level, 2);
  EXPECT_TRUE(r.has_children);
  EXPECT_TRUE(r.expanded);
  EXPECT_TRUE(r.checked);
  // Row texts hold the name in column 0 followed by the cells. Cell index i is therefore row
  // column i+1.
  EXPECT_EQ(r.texts, (QStringList{"C12", "00:00:00 <-> 00:01:00", "English"}));
  EXPECT_FALSE(r.is_choice(1));
  // The cell_kinds keys 1 and 2 mark row columns 2 and 3, one column to the right, which is why
  // column 1 is not a choice.
  EXPECT_TRUE(r.is_choice(2));
  EXPECT_TRUE(r.is_choice(3));
  // T1 has following roots, C12 is T1's last child.
  EXPECT_EQ(r.continues, (std::vector<bool>{true, false}));
  EXPECT_EQ(model_.Row(model_.row_of(c11_)).continues, (std::vector<bool>{true, true}));
  EXPECT_EQ(model_.Row(model_.row_of(t3_)).continues, (std::vector<bool>{false}));

  // popup_lists key 1 serves row column 2, with the same one-column shift as cell_kinds.
  EXPECT_EQ(model_.Choices(model_.row_of(c12_), 2), (QStringList{"English", "Deutsch"}));
  // Column 3 is a choice column but has no popup list, so Choices returns an empty list.
  EXPECT_TRUE(model_.Choices(model_.row_of(c12_), 3).isEmpty());
  // Row column 2 is stored into cells[1].
  model_.StoreCellText(model_.row_of(c12_), 2, QStringLiteral("Deutsch"));
  EXPECT_EQ(c12_->item.cells[1], QStringLiteral("Deutsch"));
  // Row column 5 maps to cell index 4, so cells grows to five entries and the new gaps are filled.
  model_.StoreCellText(model_.row_of(c12_), 5, QStringLiteral("far"));
  EXPECT_EQ(c12_->item.cells.size(), 5) << "a cell beyond the texts grows them";
}

TEST_F(TreeListModelTest, WalksAndClear) {
  std::vector<std::string> walked;
  // The position is a cursor. Each next_root call returns the current root and advances, and it
  // returns null after the last root.
  TreeListPosition roots = model_.first_root_position();
  while (TreeListNode* root = TreeListModel::next_root(roots)) {
    walked.push_back(root->item.name.toStdString());
    TreeListPosition children = TreeListModel::first_child_position(root);
    while (TreeListNode* child = TreeListModel::next_child(children)) walked.push_back(child->item.name.toStdString());
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"T1", "C11", "C12", "T2", "T3", "C31"}));
  EXPECT_TRUE(TreeListModel::is_root(t2_));
  EXPECT_EQ(TreeListModel::parent_of(s121_), c12_);

  const int before = changes_;
  model_.clear();
  // A baseline is taken first because building the tree in SetUp has already raised the counter.
  EXPECT_GT(changes_, before) << "the view hears of the clear";
  EXPECT_EQ(model_.node_count(), 0u);
  EXPECT_EQ(model_.RowCount(), 0);
  // A position converts to false when the model has no root list left.
  EXPECT_FALSE(model_.first_root_position());
  EXPECT_EQ(model_.selected_row(), -1);
}

}  // namespace
}  // namespace controls
