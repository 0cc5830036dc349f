/*
 * A link label widget plus process-wide hooks for opening targets and reporting failures. Text and
 * target stand in for each other when empty, and each change refreshes the tooltip and refits the
 * geometry through fit_link_to_text. Hover starts on the first mouse move inside; leaving only
 * marks pointer_left_, and the next hover-timer tick clears hover and repaints the parent under
 * the label. A left press and release inside calls OpenTarget, which uses the installed opener or
 * the desktop, then either marks the label visited and emits Opened, or builds a message from
 * facts about the target for the installed reporter or a warning box.
 */
#include "controls/hyperlink_label.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

namespace controls {
namespace {

// These start as empty functions; while empty, OpenTarget and its failure path use the desktop and
// the warning box.
LinkOpener& opener() {
  static LinkOpener installed;
  return installed;
}

LinkFailureReporter& reporter() {
  static LinkFailureReporter installed;
  return installed;
}

bool open_with_desktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

void report_with_box(QWidget* label, const QString& message) {
  QApplication::beep();
  QMessageBox::warning(label ? label->window() : nullptr, QApplication::applicationDisplayName(), message);
}

LinkTargetFacts facts_of(const QUrl& url) {
  LinkTargetFacts facts;
  facts.local_file = url.isLocalFile();
  if (!facts.local_file) return facts;
  const QFileInfo info(url.toLocalFile());
  facts.exists = info.exists();
  facts.parent_exists = info.dir().exists();
  facts.readable = info.isReadable();
  return facts;
}

}  // namespace

LinkOpener SetLinkOpener(LinkOpener next) {
  // The current function is moved out before the new one goes in, so a caller can later restore it
  // by passing back what it got.
  LinkOpener previous = std::move(opener());
  opener() = std::move(next);
  return previous;
}

LinkFailureReporter SetLinkFailureReporter(LinkFailureReporter next) {
  LinkFailureReporter previous = std::move(reporter());
  reporter() = std::move(next);
  return previous;
}

QUrl LinkTargetUrl(const QString& target) {
  // Relative paths resolve against the process's current folder when the link is opened, not when
  // the label was made.
  return QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
}

CLinkLabel::CLinkLabel(QWidget* parent) : CLinkLabel(QString(), parent) {}

CLinkLabel::CLinkLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  // Both fonts are copied from the widget font here; painting and fitting use only these copies,
  // so a later setFont does not change them.
  normal_font_ = font();
  underlined_font_ = normal_font_;
  underlined_font_.setUnderline(true);
  // Tracking delivers moves with no button held, which hover detection needs.
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  hover_timer_.setInterval(kHoverTimerMs);
  connect(&hover_timer_, &QTimer::timeout, this, &CLinkLabel::OnHoverTick);
  UpdateTip();
  FitToText();
}

CLinkLabel::~CLinkLabel() { hover_timer_.stop(); }

void CLinkLabel::TakeOverStyle(quint32 style) {
  // Only the two low bits choose alignment; 0 and 3 both give left.
  switch (style & kStyleTypeMask) {
    case kStyleCenter:
      align_ = LinkAlign::kCenter;
      break;
    case kStyleRight:
      align_ = LinkAlign::kRight;
      break;
    default:
      align_ = LinkAlign::kLeft;
  }
  centre_vertically_ = (style & kStyleCenterImage) != 0;
  update();
}

void CLinkLabel::SetText(const QString& text) {
  text_ = text;
  UpdateTip();
  FitToText();
  update();
}

void CLinkLabel::SetLinkTarget(const QString& target) {
  target_ = target;
  UpdateTip();
  FitToText();
  update();
}

void CLinkLabel::UpdateTip() { setToolTip(LinkTarget()); }

void CLinkLabel::SetUnderlineMode(int mode) {
  // Values other than -1, 0 and 1 leave the mode unchanged.
  if (mode != kUnderlineHover && mode != kUnderlineNever && mode != kUnderlineAlways) return;
  if (mode == underline_mode_) return;
  underline_mode_ = mode;
  update();
}

void CLinkLabel::SetFitToText(bool on) {
  fit_to_text_ = on;
  // Turning fitting on refits at once; turning it off keeps the current geometry.
  FitToText();
}

void CLinkLabel::FitToText() {
  if (!fit_to_text_) return;
  // Measured with the non-underlined font, so hovering does not change the size.
  const QFontMetrics metrics(normal_font_);
  const QRect g = geometry();
  const PixelRect fitted =
      fit_link_to_text({g.left(), g.top(), g.left() + g.width(), g.top() + g.height()},
                       metrics.horizontalAdvance(Text()), metrics.height(), align_, centre_vertically_);
  // A right-aligned label whose text grows from 40 to 60 pixels moves its left edge 20 pixels to
  // the left.
  setGeometry(fitted.left, fitted.top, fitted.width(), fitted.height());
}

void CLinkLabel::SetColours(QColor link, QColor visited, QColor hover) {
  link_colour_ = link;
  visited_colour_ = visited;
  hover_colour_ = hover;
  update();
}

QColor CLinkLabel::TextColour() const {
  switch (link_colour(over_, visited_)) {
    case LinkColour::kHover:
      return hover_colour_;
    case LinkColour::kVisited:
      return visited_colour_;
    case LinkColour::kLink:
      break;
  }
  return link_colour_;
}

void CLinkLabel::paintEvent(QPaintEvent*) {
  // No background: the parent's shows through.
  QPainter p(this);
  p.setFont(current_font());
  p.setPen(TextColour());
  Qt::Alignment flags = centre_vertically_ ? Qt::AlignVCenter : Qt::AlignTop;
  flags |= align_ == LinkAlign::kCenter  ? Qt::AlignHCenter
           : align_ == LinkAlign::kRight ? Qt::AlignRight
                                         : Qt::AlignLeft;
  p.drawText(rect(), static_cast<int>(flags) | Qt::TextSingleLine, Text());
}

void CLinkLabel::mouseMoveEvent(QMouseEvent* event) {
  // Recorded on every move, so a pointer that comes back before the next tick keeps the hover.
  pointer_left_ = !rect().contains(event->position().toPoint());
  // Only the move that enters changes state; later moves inside do nothing.
  if (over_ || pointer_left_) return;
  over_ = true;
  update();
  hover_timer_.start();
}

void CLinkLabel::leaveEvent(QEvent*) { pointer_left_ = true; }

void CLinkLabel::OnHoverTick() {
  // While the pointer is inside, ticks return at once and the timer keeps running.
  if (!pointer_left_) return;
  over_ = false;
  hover_timer_.stop();
  // The underline reaches below the text; the parent repaints under it.
  if (QWidget* parent = parentWidget())
    parent->update(geometry().adjusted(0, 0, 0, 10));
  update();
}

void CLinkLabel::mousePressEvent(QMouseEvent* event) { pressed_ = event->button() == Qt::LeftButton; }

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the label cancels the click, so the user can drag off to back out.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) OpenTarget();
}

bool CLinkLabel::OpenTarget() {
  // Hover is dropped before the attempt, so the repaints below show the link or visited colour.
  over_ = false;
  const QUrl url = LinkTargetUrl(LinkTarget());
  // Invalid or empty addresses fail without calling any opener.
  const bool opened = url.isValid() && !url.isEmpty() && (opener() ? opener()(url) : open_with_desktop(url));
  if (opened) {
    visited_ = true;
    update();
    emit Opened(url);
    return true;
  }
  update();
  // Facts about the target are gathered only after the attempt has failed.
  const QString message = QString::fromStdString(link_error_message(link_failure_code(facts_of(url))));
  if (reporter())
    reporter()(this, message);
  else
    report_with_box(this, message);
  return false;
}

}  // namespace controls
