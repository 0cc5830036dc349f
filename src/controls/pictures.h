// Where the controls get their pictures from. The application owns the pictures (it draws them)
// and installs one provider before it fills the skin table or creates any control; every control
// then asks for a picture by its resource number:
//
//   class AppPictures final : public controls::Pictures {
//     QPixmap pixmap(int number) const override;   // null pixmap for a number it does not know
//   };
//   static AppPictures pictures;
//   controls::InstallPictures(&pictures);
//   controls::FillSkinTable();
//   ...                                             // create windows and controls
//   controls::ReleaseSkinTable();
//   controls::InstallPictures(nullptr);
//
// A number without a picture gives a null pixmap and the control leaves that place empty; nothing
// fails harder than that. Pixmaps may carry a device pixel ratio above 1 (HiDPI screens): controls
// lay pictures out by their device-independent size (PictureSize), never by their pixel count.
// User-interface thread only.
#pragma once

#include <QPixmap>
#include <QSize>

namespace controls {

class Pictures {
 public:
  virtual ~Pictures() = default;
  // The picture with this resource number, or a null pixmap when there is none.
  virtual QPixmap pixmap(int number) const = 0;
};

// Borrowed: the provider must outlive every control that may still load a picture. nullptr removes it.
void InstallPictures(const Pictures* pictures);

// The picture with this number from the installed provider; null without a provider or picture.
QPixmap LoadPicture(int number);

// Size in device-independent pixels (what layouts use); 0 × 0 for a null pixmap.
QSize PictureSize(const QPixmap& pixmap);

}  // namespace controls
