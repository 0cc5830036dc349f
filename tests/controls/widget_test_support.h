// Shared pieces of the controls' widget tests: one QApplication for the whole binary (created on
// first use, so listing the tests needs no display) and a picture provider of solid squares.
#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <map>

#include "controls/pictures.h"

namespace controls_test {

inline QApplication& EnsureApplication() {
  static int argc = 1;
  static char name[] = "controls_tests";
  static char* argv[] = {name, nullptr};
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = [] {
    // The offscreen platform reports every window mask, opacity and raise it cannot show; the
    // controls use them on purpose, so those notes only bury real messages.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
          if (message.startsWith(QLatin1String("This plugin does not support"))) return;
          if (previous) previous(type, context, message);
        });
    return new QApplication(argc, argv);  // lives until the process ends
  }();
  return *app;
}

// Declare first in a fixture whose members are widgets: they need the application at construction.
struct ApplicationFirst {
  ApplicationFirst() { EnsureApplication(); }
};

// Pictures by number, each a solid colour of a given size, set per test.
class SolidPictures final : public controls::Pictures {
 public:
  void Add(int number, int width, int height, QColor color) {
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    pictures_[number] = pixmap;
  }
  void AddImage(int number, const QImage& image) { pictures_[number] = QPixmap::fromImage(image); }
  QPixmap pixmap(int number) const override {
    const auto it = pictures_.find(number);
    return it == pictures_.end() ? QPixmap() : it->second;
  }

 private:
  std::map<int, QPixmap> pictures_;
};

// Installs a provider for one test and removes it again.
class ScopedPictures {
 public:
  explicit ScopedPictures(const controls::Pictures* pictures) { controls::InstallPictures(pictures); }
  ~ScopedPictures() { controls::InstallPictures(nullptr); }
  ScopedPictures(const ScopedPictures&) = delete;
  ScopedPictures& operator=(const ScopedPictures&) = delete;
};

// Colour of one pixel of what the widget paints now.
inline QColor PixelOf(QWidget& widget, int x, int y) { return widget.grab().toImage().pixelColor(x, y); }

}  // namespace controls_test
