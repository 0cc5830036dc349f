// CSkinLabel: the program's text label. Keeps its own copy of the text, splits it into lines at
// line feeds and writes them in LabelFont(), black, with no background of its own: the
// parent's background shows through, and a text change repaints the parent under the label.
//
//   auto* l = new controls::CSkinLabel(tr("Output folder"), dialog);   // left aligned
//   l->setGeometry(x, y, w, h);
//   l->TakeOverStyle(style);        // template static style: kStyleCenter / kStyleRight; or SetAlign
//   l->SetText(tr("Line one\nLine two"));
//   QString second = l->GetLabelLine(1);
//
// The text has no length limit. User-interface thread only.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include "controls/skin_label_geometry.h"

namespace controls {

class CSkinLabel : public QWidget {
  Q_OBJECT

 public:
  // Template static style: the low bits choose the alignment.
  static constexpr quint32 kStyleTypeMask = 0x3;
  static constexpr quint32 kStyleCenter = 0x1;
  static constexpr quint32 kStyleRight = 0x2;

  explicit CSkinLabel(QWidget* parent = nullptr);
  CSkinLabel(const QString& text, QWidget* parent = nullptr, LabelAlign align = LabelAlign::kLeft);

  // Every label writes with this face: Tahoma (or the fallback), bold, a 12-pixel cell.
  static QFont LabelFont();

  void TakeOverStyle(quint32 style);
  void SetAlign(LabelAlign align);
  LabelAlign Align() const { return align_; }

  void SetText(const QString& text);
  QString Text() const { return text_; }
  int LineCount() const { return line_count_; }
  // Line `index` (0-based) without line feeds; empty past the last line.
  QString GetLabelLine(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LabelAlign align_ = LabelAlign::kLeft;
  QString text_;
  int line_count_ = 1;
};

}  // namespace controls
