// CSourceListCtrl: the source list of the main window. It shows the SourceTree (titles with their
// chapters) in a CTreeListCtrl, and passes the user's clicks and keys back to that tree: ticks,
// expanding and collapsing, the selection and the texts chosen in the "Audio Track" and
// "Subtitle" cells. The tree tells it what changed through TreeView.
//
//   auto* list = new app::CSourceListCtrl(dialog);
//   list->setGeometry(34, 350, 745, 153);
//   list->AttachScrollBars();       // siblings in `dialog`, placed by the list
//   list->Attach(&source_list.tree());
//
// The tree outlives the control or is detached (Attach(nullptr)) first. User-interface thread only.
#pragma once

#include <QString>
#include <QStringList>

#include "controls/tree_list_ctrl.h"
#include "controls/tree_list_rows.h"
#include "dvd/source_tree.h"

namespace app {

class CSourceListCtrl : public controls::CTreeListCtrl, public TreeView, private controls::TreeListRows {
  Q_OBJECT

 public:
  explicit CSourceListCtrl(QWidget* parent = nullptr);
  ~CSourceListCtrl() override;

  // Shows `tree` (nullptr: nothing) and becomes its view.
  void Attach(SourceTree* tree);
  SourceTree* Tree() const { return tree_; }

  // TreeView.
  void rows_changed() override;
  void row_updated(const TreeNode& node) override;
  void selection_changed(int row) override;

 private:
  // TreeListRows over the SourceTree.
  int RowCount() const override;
  controls::TreeListRow Row(int row) const override;
  int SelectedRow() const override;
  void SelectRow(int row) override;
  void SetChecked(int row, bool checked) override;
  int Expand(int row) override;
  void Collapse(int row) override;
  void ExpandAll(int row) override;
  QStringList Choices(int row, int column) const override;
  void StoreCellText(int row, int column, const QString& text) override;

  TreeNode* NodeAt(int row) const { return tree_ ? tree_->node_at_row(row) : nullptr; }
  void ExpandBelow(TreeNode* node);

  SourceTree* tree_ = nullptr;
};

}  // namespace app
