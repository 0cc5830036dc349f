// The program's numbered pictures: every bitmap and icon the windows name by number, drawn as SVG
// text in the resources (src/app/pictures) and rendered with QtSvg at the pixel ratio asked for,
// so they stay sharp on a HiDPI screen. Bitmaps and icons are separate number spaces (bitmap 137
// is the seek thumb, icon 137 the Open button). A number without a picture gives a null pixmap,
// which every user treats as "leave the place empty".
//
// User-interface thread only (QPixmap). Rendered pictures are cached per number and ratio.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <map>
#include <tuple>

namespace app {

enum class PictureKind { Bitmap, Icon };

// The see-through marker of the main window's shape and the cancel button's corners.
inline constexpr QRgb kSeeThroughGreen = 0xff00ff00;

class SkinPictures {
 public:
  // The program's pictures (the resources are registered on first use).
  static SkinPictures& instance();

  // The picture at `ratio` device pixels per logical pixel; its logical size is the SVG's size.
  // Null when the number has no picture.
  QPixmap picture(PictureKind kind, int number, qreal ratio = 1.0);
  QPixmap bitmap(int number, qreal ratio = 1.0) { return picture(PictureKind::Bitmap, number, ratio); }
  QPixmap icon(int number, qreal ratio = 1.0) { return picture(PictureKind::Icon, number, ratio); }

  // The picture as an opaque image at one device pixel per logical pixel, as region building and
  // colour-keyed masks read it. Null when missing.
  QImage image(PictureKind kind, int number);

  // The logical size of a picture; empty when missing.
  QSize size(PictureKind kind, int number);

  // Where a picture lives in the resources (":/pictures/bitmap_185.svg").
  static QString resource_path(PictureKind kind, int number);

  // Tests point the provider at another folder of SVG files (same names); "" restores the
  // resources. Clears the cache.
  void set_folder_for_tests(const QString& folder);

  // Drops every rendered picture (before the application object goes).
  void clear() { cache_.clear(); }

 private:
  SkinPictures();
  QImage render(PictureKind kind, int number, qreal ratio);
  QString path(PictureKind kind, int number) const;

  QString folder_;
  std::map<std::tuple<int, int, int>, QPixmap> cache_;  // (kind, number, ratio x 100)
};

// The controls library asks for pictures by one number. Bitmaps 137-139, 189 and 190 share their
// numbers with icons; such a number means the icon, and the bitmap is asked for with this bit.
inline constexpr int kBitmapNumberBit = 0x10000;
constexpr int BitmapNumber(int number) { return number | kBitmapNumberBit; }

// Installs the pictures as the controls' provider and fills their skin table; to be called before
// any control is made. ReleaseSkin undoes both after the last window is gone and drops the
// rendered pictures; it must run while the application object still exists.
void InstallSkin();
void ReleaseSkin();

// Pictures drawn on nothing whose empty pixels become pure green: the main window's background
// (its see-through outside) and the cancel button's faces.
bool has_see_through_green(PictureKind kind, int number);

// Turns every pixel of `image` that is less than half covered into pure green and makes every
// other pixel opaque, so that a colour key of RGB(0,255,0) with no tolerance finds exactly the
// shape's outside, with no green-tinted fringe.
QImage flatten_onto_green(const QImage& image);

}  // namespace app
