// CLinkLabel: a line of text that is a link. It is drawn in link colours (blue, purple once
// opened, red under the mouse), underlined under the mouse or always, sized to its text, shows a
// pointing hand and a tooltip with the target, and opens the target with the desktop's default
// application when clicked. When the desktop cannot open it, the label beeps and says why.
//
//   auto* link = new controls::CLinkLabel(tr("Support"), dialog);  // takes the dialog's font
//   link->move(x, y);
//   link->SetLinkTarget("https://example.org/support");           // fits the size, sets the tooltip
//   link->SetUnderlineMode(controls::kUnderlineAlways);
//
// An empty text shows the target; an empty target opens the text. The label paints no background:
// the parent's shows through. Mouse leaving is noticed on a 100 ms timer, stopped when the label
// goes. User-interface thread only.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "controls/hyperlink_geometry.h"

namespace controls {

// Opens a target; true when the desktop took it. The default is QDesktopServices::openUrl.
using LinkOpener = std::function<bool(const QUrl&)>;
// Installs the opener every link label uses and returns the one it replaces; an empty function
// restores the default. Tests install one that records the address.
LinkOpener SetLinkOpener(LinkOpener opener);

// Tells the user that `label`'s target could not be opened. The default beeps and shows a
// warning box over the label's window; tests install one that records the message.
using LinkFailureReporter = std::function<void(QWidget* label, const QString& message)>;
LinkFailureReporter SetLinkFailureReporter(LinkFailureReporter reporter);

// The address a target text stands for: web addresses as they are ("www.x.org" gets http), and
// paths as local files (relative ones from the current folder).
QUrl LinkTargetUrl(const QString& target);

class CLinkLabel : public QWidget {
  Q_OBJECT

 public:
  // Template static style bits that TakeOverStyle understands.
  static constexpr quint32 kStyleTypeMask = 0x3;
  static constexpr quint32 kStyleCenter = 0x1;
  static constexpr quint32 kStyleRight = 0x2;
  static constexpr quint32 kStyleCenterImage = 0x200;  // keeps its vertical middle when it fits

  static inline const QColor kDefaultLinkColour{0, 0, 238};
  static inline const QColor kDefaultVisitedColour{85, 26, 139};
  static inline const QColor kDefaultHoverColour{255, 0, 0};
  static constexpr int kHoverTimerMs = 100;

  explicit CLinkLabel(QWidget* parent = nullptr);
  CLinkLabel(const QString& text, QWidget* parent = nullptr);
  ~CLinkLabel() override;

  void TakeOverStyle(quint32 style);
  LinkAlign Align() const { return align_; }

  // The text shown (the target when empty); fits the size.
  void SetText(const QString& text);
  QString Text() const { return text_.isEmpty() ? target_ : text_; }
  // Stores the target (the text when empty), fits the size and shows it as the tooltip.
  void SetLinkTarget(const QString& target);
  QString LinkTarget() const { return target_.isEmpty() ? text_ : target_; }
  // -1 underline under the mouse, 0 never, 1 always; any other value is ignored.
  void SetUnderlineMode(int mode);
  int UnderlineMode() const { return underline_mode_; }
  void SetFitToText(bool on);
  // Resizes the label to its text (when fitting is on), keeping the edge its alignment names.
  void FitToText();
  void SetColours(QColor link, QColor visited, QColor hover);

  bool IsOver() const { return over_; }
  bool IsVisited() const { return visited_; }
  bool IsUnderlined() const { return current_font().underline(); }
  bool IsHoverTimerActive() const { return hover_timer_.isActive(); }
  QColor TextColour() const;

  // What a click does: opens the target; on success the label turns visited, on failure the user
  // is told why. True when it opened.
  bool OpenTarget();

 signals:
  void Opened(const QUrl& url);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  const QFont& current_font() const { return link_underlined(underline_mode_, over_) ? underlined_font_ : normal_font_; }
  void OnHoverTick();
  void UpdateTip();

  QString text_;
  QString target_;
  QFont normal_font_;
  QFont underlined_font_;
  QColor link_colour_ = kDefaultLinkColour;
  QColor visited_colour_ = kDefaultVisitedColour;
  QColor hover_colour_ = kDefaultHoverColour;
  LinkAlign align_ = LinkAlign::kLeft;
  bool centre_vertically_ = false;
  bool over_ = false;
  bool visited_ = false;
  bool pointer_left_ = true;  // the last mouse event said the pointer is outside
  bool pressed_ = false;
  int underline_mode_ = kUnderlineHover;
  bool fit_to_text_ = true;
  QTimer hover_timer_;
};

}  // namespace controls
