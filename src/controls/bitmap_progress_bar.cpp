/*
 * Draws a progress bar from a skin picture cut into equal cells, inside a one-pixel sunken edge.
 * The setters store the range, position, start and direction, clamping the position each time.
 * Painting turns the current state into pixel extents, keeps an off-screen picture of the bar and,
 * when only the progress moves, redraws just the spans that changed. A 500 ms timer repaints when
 * that picture is stale, so values set without repaint still appear. A change of height re-cuts
 * the cells; any other resize only drops the picture.
 */
#include "controls/bitmap_progress_bar.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>

#include "controls/pictures.h"

namespace controls {

CBitmapProgressBar::CBitmapProgressBar(QWidget* placeholder, int maximum, int bitmap_number)
    : QWidget(placeholder ? placeholder->parentWidget() : nullptr) {
  // The bar becomes the placeholder's sibling and takes its geometry. With a null placeholder it
  // has no parent and keeps the default geometry.
  if (placeholder) setGeometry(placeholder->geometry());
  Init(maximum, bitmap_number);
}

CBitmapProgressBar::CBitmapProgressBar(QWidget* parent, int maximum, int bitmap_number, std::nullptr_t)
    : QWidget(parent) {
  Init(maximum, bitmap_number);
}

void CBitmapProgressBar::Init(int maximum, int bitmap_number) {
  setCursor(Qt::WaitCursor);
  skin_ = LoadPicture(bitmap_number);
  // Integer division drops any remainder. A missing picture gives width 0, so cell_ is 0 and
  // nothing is drawn.
  cell_ = PictureSize(skin_).width() / kProgressCellCount;
  // The range is set before the position so that the clamp uses the new limits.
  SetProgressRange(0, maximum, 1, false);
  SetProgressPos(minimum_, false);
  PrepareCells();
  connect(&refresh_, &QTimer::timeout, this, &CBitmapProgressBar::Refresh);
  refresh_.start(500);
}

// The client area excludes the one-pixel edge on each side and never goes below zero.
QSize CBitmapProgressBar::ClientSize() const { return QSize(std::max(0, width() - 2), std::max(0, height() - 2)); }

void CBitmapProgressBar::PrepareCells() {
  // The old cells are cleared first, so an early return leaves none to draw.
  for (QPixmap& c : cells_) c = QPixmap();
  const int h = ClientSize().height();
  if (skin_.isNull() || cell_ <= 0 || h <= 0) return;
  const qreal dpr = devicePixelRatioF();
  // Stretched to the bar's height, kept at its width, cut into nine cells.
  const QImage scaled = skin_.toImage().convertToFormat(QImage::Format_RGB32).scaled(
      qRound(PictureSize(skin_).width() * dpr), qRound(h * dpr), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPixmap strip = QPixmap::fromImage(scaled);
  // Pure cyan pixels of the picture become transparent through the mask.
  strip.setMask(strip.createMaskFromColor(QColor(0, 255, 255), Qt::MaskInColor));
  // Cell width in device pixels: 10 logical pixels at ratio 1.5 become 15.
  const int cell_px = qRound(cell_ * dpr);
  for (int i = 0; i < kProgressCellCount; ++i) {
    cells_[i] = strip.copy(i * cell_px, 0, cell_px, strip.height());
    cells_[i].setDevicePixelRatio(dpr);
  }
  picture_ = QPixmap();  // the next paint draws the whole bar
}

void CBitmapProgressBar::SetProgressRange(int64_t minimum, int64_t maximum, int64_t step, bool repaint) {
  minimum_ = minimum;
  // A maximum below the minimum is raised to the minimum.
  maximum_ = maximum < minimum ? minimum : maximum;
  step_ = step;
  // The start follows the minimum until SetProgressStart sets it explicitly.
  if (!start_set_) start_ = minimum_;
  position_ = clamp_progress_position(position_, minimum_, maximum_, start_);
  if (repaint) update();
}

int64_t CBitmapProgressBar::SetProgressPos(int64_t value, bool repaint) {
  position_ = clamp_progress_position(value, minimum_, maximum_, start_);
  if (repaint) update();
  return position_;
}

void CBitmapProgressBar::SetProgressStart(int64_t value, bool repaint) {
  start_ = value;
  start_set_ = true;
  position_ = clamp_progress_position(position_, minimum_, maximum_, start_);
  if (repaint) update();
}

void CBitmapProgressBar::SetReversed(bool reversed, bool repaint) {
  reversed_ = reversed;
  if (repaint) update();
}

ProgressPixels CBitmapProgressBar::CurrentPixels() const {
  return progress_pixels(position_, minimum_, maximum_, start_, ClientSize().width(), cell_, reversed_);
}

void CBitmapProgressBar::Refresh() {
  // Repaints only when there is no picture, the size has changed or the pixel extents differ from
  // what was last drawn.
  if (picture_.isNull() || picture_.deviceIndependentSize().toSize() != ClientSize() || CurrentPixels() != drawn_) {
    update();
  }
}

void CBitmapProgressBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Qt also sends resize events of an unchanged size (a hidden widget's render does).
  if (event->size() == event->oldSize()) return;
  // Only a change of height needs new cells, since cells are stretched to the height; a width
  // change just drops the picture.
  if (event->size().height() != event->oldSize().height()) PrepareCells();
  picture_ = QPixmap();
}

void CBitmapProgressBar::DrawCells(QPainter& p, const std::vector<CellDraw>& cells) const {
  for (const CellDraw& d : cells) {
    const QPixmap& c = cells_[d.cell];
    if (!c.isNull()) p.drawPixmap(d.x, 0, c);
  }
}

void CBitmapProgressBar::paintEvent(QPaintEvent*) {
  const QSize client = ClientSize();
  const ProgressPixels now = CurrentPixels();
  if (!client.isEmpty() && cell_ > 0) {
    const std::vector<CellDraw> plan = progress_full_plan(client.width(), cell_, now);
    // A missing or wrongly sized picture is drawn in full; otherwise only the changed spans are
    // redone.
    if (picture_.isNull() || picture_.deviceIndependentSize().toSize() != client) {
      const qreal dpr = devicePixelRatioF();
      picture_ = QPixmap(client * dpr);
      picture_.setDevicePixelRatio(dpr);
      picture_.fill(Qt::transparent);
      QPainter p(&picture_);
      DrawCells(p, plan);
    } else if (now != drawn_) {
      QPainter p(&picture_);
      for (const PixelSpan& span : progress_changed_spans(client.width(), cell_, drawn_, now)) {
        const QRect area(span.left, 0, span.right - span.left, client.height());
        p.setClipRect(area);
        // Source mode writes the transparent fill itself, erasing the old cells in the span before
        // the new ones are drawn over it, clipped to the span.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(area, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        DrawCells(p, cells_in_span(plan, cell_, span));
      }
    }
    // Records what the picture now shows; this is skipped when nothing could be drawn.
    drawn_ = now;
  }

  QPainter p(this);
  if (!picture_.isNull()) p.drawPixmap(1, 1, picture_);
  // Sunken one-pixel edge.
  const QPalette& pal = palette();
  const int w = width(), h = height();
  if (w > 0 && h > 0) {
    // Dark top and left edges with light right and bottom edges make the edge look sunken; the
    // light lines span the full length and so take the corners.
    p.fillRect(0, 0, w - 1, 1, pal.color(QPalette::Dark));
    p.fillRect(0, 0, 1, h - 1, pal.color(QPalette::Dark));
    p.fillRect(w - 1, 0, 1, h, pal.color(QPalette::Light));
    p.fillRect(0, h - 1, w, 1, pal.color(QPalette::Light));
  }
}

}  // namespace controls
