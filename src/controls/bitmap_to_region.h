// BitmapToRegion: the shape of a picture as a region, everything but its see-through colour.
//
//   std::optional<QRegion> shape = controls::BitmapToRegion(LoadPicture(185), QColor(0, 255, 0), QColor(0, 0, 0));
//   if (shape) window->setMask(*shape);
//
// A pixel is see-through when each of its red, green and blue lies in [transparent, transparent +
// tolerance] (capped at 255). The region is in device-independent pixels, ready for a widget's
// mask: a picture with a device pixel ratio above 1 (HiDPI) is first reduced to its
// device-independent size, pixel for pixel without blending, so that see-through pixels stay
// exactly see-through. nullopt for a null picture; an all see-through picture gives an empty region.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRegion>

#include <optional>

namespace controls {

std::optional<QRegion> BitmapToRegion(const QImage& bitmap, QColor transparent, QColor tolerance);
std::optional<QRegion> BitmapToRegion(const QPixmap& bitmap, QColor transparent, QColor tolerance);

}  // namespace controls
