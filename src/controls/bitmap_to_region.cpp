#include "controls/bitmap_to_region.h"

#include <QRect>

#include <vector>

#include "controls/bitmap_region_geometry.h"

namespace controls {

std::optional<QRegion> BitmapToRegion(const QImage& bitmap, QColor transparent, QColor tolerance) {
  if (bitmap.isNull()) return std::nullopt;
  QImage source = bitmap;
  if (source.devicePixelRatio() != 1.0) {
    source = source.scaled(source.deviceIndependentSize().toSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  // Four bytes per pixel whatever the source format, so every pixel reads the same way.
  const QImage pixels = source.convertToFormat(QImage::Format_RGB32);
  if (pixels.isNull()) return std::nullopt;
  const TransparentRange range = transparent_range(transparent.rgb() & 0xFFFFFF, tolerance.rgb() & 0xFFFFFF);
  const std::vector<PixelRect> runs =
      solid_runs(reinterpret_cast<const uint32_t*>(pixels.constBits()), pixels.width(), pixels.height(),
                 static_cast<int>(pixels.bytesPerLine() / 4), range);

  QRegion result;
  std::vector<QRect> batch;
  batch.reserve(kRegionBatch);
  for (const RunBatch& b : run_batches(static_cast<int>(runs.size()))) {
    batch.clear();
    for (int i = b.first; i < b.end; ++i) {
      const PixelRect& r = runs[static_cast<size_t>(i)];
      batch.emplace_back(r.left, r.top, r.width(), r.height());
    }
    // Runs come row by row, left to right, one pixel high and apart: the banded order setRects wants.
    QRegion part;
    part.setRects(batch.data(), static_cast<int>(batch.size()));
    result = result.isEmpty() ? part : result.united(part);
  }
  return result;
}

std::optional<QRegion> BitmapToRegion(const QPixmap& bitmap, QColor transparent, QColor tolerance) {
  if (bitmap.isNull()) return std::nullopt;
  return BitmapToRegion(bitmap.toImage(), transparent, tolerance);
}

}  // namespace controls
