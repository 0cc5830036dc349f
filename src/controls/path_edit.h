// CPathEdit: shows the output folder as one line of text on the skin's field face. A display
// only: the window disables it once and writes each new path with SetPathText; it paints the same
// whether enabled or not, and a path wider than the field is cut at the field's edge.
//
//   auto* path = new controls::CPathEdit(dialog);
//   path->setGeometry(x, y, w, h);
//   path->setEnabled(false);
//   path->SetPathText(QStringLiteral("/home/me/dorvane/"));
//   QString shown = path->GetPathText();
//
// The text has no length limit. User-interface thread only.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <vector>

namespace controls {

class CPathEdit : public QWidget {
  Q_OBJECT

 public:
  explicit CPathEdit(QWidget* parent = nullptr);

  void SetPathText(const QString& text);
  QString GetPathText() const { return text_; }
  // Copies the text into `destination` only when it is shorter than `capacity` characters (room
  // for a terminating zero in a fixed buffer); false and `destination` untouched otherwise.
  bool GetPathText(QString& destination, int capacity) const;

  // x where character `index` (0 … length) starts.
  int CharacterPosition(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Measure();

  QString text_;
  std::vector<int> positions_;
  QPixmap face_;
  QColor text_color_;
};

}  // namespace controls
