/*
 * Renders the numbered SVG pictures, taken from the resources or a test folder, into pixmaps at a
 * given device pixel ratio. The singleton caches each result by kind, number and ratio, and
 * image() gives an opaque copy at ratio 1 for masks and regions. A few bitmaps are flattened so
 * that their empty outside becomes pure green. A file-scope adapter serves these pictures to the
 * controls library by a single number, with a flag bit that picks the bitmap. InstallSkin installs
 * that adapter and fills the skin table, and ReleaseSkin undoes both and empties the cache.
 */
#include "app/skin_pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

#include "controls/pictures.h"
#include "controls/skin_font.h"
#include "controls/skin_table.h"

// Kept at file scope outside the namespace, because Q_INIT_RESOURCE cannot be used inside one.
static void register_pictures() { Q_INIT_RESOURCE(pictures); }

namespace app {

bool has_see_through_green(PictureKind kind, int number) {
  return kind == PictureKind::Bitmap && (number == 185 || number == 183 || number == 184);
}

QImage flatten_onto_green(const QImage& source) {
  // Converting to straight ARGB32 un-premultiplies the colours, so an edge pixel of alpha 200
  // stored as (200,0,0) becomes opaque (255,0,0) rather than a darkened red.
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = line[x];
      // Alpha 127 or below becomes key green, and alpha 128 or above keeps its colour at full
      // opacity, so each pixel ends up fully in or fully out.
      line[x] = qAlpha(p) < 128 ? kSeeThroughGreen : qRgb(qRed(p), qGreen(p), qBlue(p));
    }
  }
  return image;
}

SkinPictures& SkinPictures::instance() {
  // Built on the first call, so the constructor registers the resources only once.
  static SkinPictures pictures;
  return pictures;
}

SkinPictures::SkinPictures() { register_pictures(); }

QString SkinPictures::resource_path(PictureKind kind, int number) {
  // For example, Icon 137 gives ":/pictures/icon_137.svg".
  return QStringLiteral(":/pictures/%1_%2.svg").arg(kind == PictureKind::Bitmap ? "bitmap" : "icon").arg(number);
}

QString SkinPictures::path(PictureKind kind, int number) const {
  if (folder_.isEmpty()) return resource_path(kind, number);
  return QStringLiteral("%1/%2_%3.svg").arg(folder_, kind == PictureKind::Bitmap ? "bitmap" : "icon").arg(number);
}

void SkinPictures::set_folder_for_tests(const QString& folder) {
  folder_ = folder;
  // Cached pixmaps came from the old folder, so they must not answer for the new one.
  cache_.clear();
}

QSize SkinPictures::size(PictureKind kind, int number) {
  const QString file = path(kind, number);
  if (!QFile::exists(file)) return {};
  QSvgRenderer renderer(file);
  return renderer.isValid() ? renderer.defaultSize() : QSize();
}

QImage SkinPictures::render(PictureKind kind, int number, qreal ratio) {
  const QString file = path(kind, number);
  if (!QFile::exists(file)) return {};
  QSvgRenderer renderer(file);
  if (!renderer.isValid()) return {};
  const QSize logical = renderer.defaultSize();
  // Rounded device size: a 100x20 SVG at ratio 1.5 renders into 150x30 pixels.
  const QSize device(static_cast<int>(std::lround(logical.width() * ratio)),
                     static_cast<int>(std::lround(logical.height() * ratio)));
  QImage image(device, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined data, so it is cleared first; whatever the SVG does not paint
  // stays transparent.
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    renderer.render(&painter, QRectF(0, 0, device.width(), device.height()));
  }
  if (has_see_through_green(kind, number)) image = flatten_onto_green(image);
  // Reports the logical size again, so 150x30 at 1.5 lays out as 100x20.
  image.setDevicePixelRatio(ratio);
  return image;
}

QPixmap SkinPictures::picture(PictureKind kind, int number, qreal ratio) {
  if (ratio <= 0) ratio = 1.0;
  // The ratio is keyed in hundredths, so 1.249 and 1.251 both map to 125 and share whichever
  // rendering came first.
  const auto key = std::make_tuple(static_cast<int>(kind), number, static_cast<int>(std::lround(ratio * 100)));
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  // A missing picture is cached as a null pixmap as well, so later lookups skip the file check.
  QPixmap pixmap = QPixmap::fromImage(render(kind, number, ratio));
  cache_.emplace(key, pixmap);
  return pixmap;
}

QImage SkinPictures::image(PictureKind kind, int number) {
  QImage image = render(kind, number, 1.0);
  if (image.isNull()) return image;
  image.setDevicePixelRatio(1.0);
  if (!has_see_through_green(kind, number)) {
    // Opaque as a bitmap file would be: whatever the SVG leaves empty reads as white.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
  }
  // Green-keyed pictures are already opaque after flattening, so dropping the alpha channel keeps
  // every pixel as it is.
  return image.convertToFormat(QImage::Format_RGB32);
}

namespace {

class ControlsPictures final : public controls::Pictures {
 public:
  // A number with kBitmapNumberBit set, such as BitmapNumber(137), asks for bitmap 137. A plain
  // 137 tries icon 137 first and falls back to bitmap 137 when no icon exists.
  QPixmap pixmap(int number) const override {
    SkinPictures& pictures = SkinPictures::instance();
    // Before the application object exists, qGuiApp is null and ratio 1 is used.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    if (number & kBitmapNumberBit) return pictures.bitmap(number & ~kBitmapNumberBit, ratio);
    QPixmap icon = pictures.icon(number, ratio);
    return icon.isNull() ? pictures.bitmap(number, ratio) : icon;
  }
};

ControlsPictures controls_pictures;

}  // namespace

void InstallSkin() {
  controls::SkinFontFamily();  // takes fonts-wine's Tahoma when no other is installed
  // The pictures are installed before the skin table is filled.
  controls::InstallPictures(&controls_pictures);
  controls::FillSkinTable();
}

void ReleaseSkin() {
  controls::ReleaseSkinTable();
  controls::InstallPictures(nullptr);
  // The cache is emptied last; per the header, this must happen while the application object still
  // exists.
  SkinPictures::instance().clear();
}

}  // namespace app
