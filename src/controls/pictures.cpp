/*
 * Holds one borrowed provider pointer and forwards each request to it. Without a provider, or for
 * number 0, the answer is a null pixmap.
 */
#include "controls/pictures.h"

namespace controls {
namespace {
const Pictures* g_pictures = nullptr;  // user-interface thread only
}  // namespace

void InstallPictures(const Pictures* pictures) { g_pictures = pictures; }

QPixmap LoadPicture(int number) {
  if (!g_pictures || number == 0) return {};
  return g_pictures->pixmap(number);
}

QSize PictureSize(const QPixmap& pixmap) {
  if (pixmap.isNull()) return {0, 0};
  return pixmap.deviceIndependentSize().toSize();
}

}  // namespace controls
