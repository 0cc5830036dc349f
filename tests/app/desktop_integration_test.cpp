// What the desktop shows of the program: the icon on its windows and taskbar entry at every size,
// and a DVD folder dragged over the main window (taken as a copy, opened on the drop) or anything
// else (refused).
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <filesystem>

#include "app/about_dialog.h"
#include "app/app_icon.h"
#include "app/control_classes.h"
#include "app/main_dialog.h"
#include "app/main_dialog_template.h"
#include "qt_environment.h"

namespace app {
namespace {

using app_test::ScopedHome;

TEST(DesktopIntegration, IconIsDrawnAtEverySizeAPanelAsksFor) {
  app_test::application();
  const QIcon icon = ApplicationIcon();
  for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(side);
    EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side)));
    // Drawn, not empty: the middle of the picture is opaque.
    const QImage image = icon.pixmap(side, side).toImage();
    EXPECT_EQ(image.size(), QSize(side, side));
    EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255);
  }
  ScopedHome home;
  auto window = app_test::shown_main_window();
  EXPECT_TRUE(window->windowIcon().availableSizes().contains(QSize(256, 256)));
}

struct Dragged {
  bool accepted;
  Qt::DropAction action;
};

// A drag of `path` entering the window, offering copy and move with move proposed, as a file
// manager does within one drive.
Dragged drag_over(CMainDialog& window, const QString& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  enter.setDropAction(Qt::MoveAction);
  enter.ignore();
  QCoreApplication::sendEvent(&window, &enter);
  return {enter.isAccepted(), enter.dropAction()};
}

TEST(DesktopIntegration, DraggedDiscFolderIsTakenAsACopyAndOpenedOnTheDrop) {
  ScopedHome home;
  const QString disc = QString::fromUtf8(DORVANE_TEST_DISCS) + QStringLiteral("/ntsc_4x3");
  ASSERT_TRUE(std::filesystem::exists((disc + QStringLiteral("/VIDEO_TS")).toStdString())) << "no generated test discs";
  auto window = app_test::shown_main_window();
  const Dragged dragged = drag_over(*window, disc);
  EXPECT_TRUE(dragged.accepted);
  EXPECT_EQ(dragged.action, Qt::CopyAction);  // the disc is read, never moved

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(disc)});
  QDropEvent drop(QPointF(400, 300), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window.get(), &drop);
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  EXPECT_GT(window->source_list().tree().shown_row_count(), 0u);
}

TEST(DesktopIntegration, DraggedPlainFileIsRefused) {
  ScopedHome home;
  auto window = app_test::shown_main_window();
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("notes.txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_FALSE(drag_over(*window, file.fileName()).accepted);
}

// The pointer is a hand over the seek slider and the about box's links, a wait cursor over the
// progress bar, and the plain arrow over the buttons.
TEST(DesktopIntegration, PointerShapesWhereTheWindowsSaySo) {
  ScopedHome home;
  auto window = app_test::shown_main_window();
  EXPECT_EQ(window->controls().widget(kIdSeekSlider)->cursor().shape(), Qt::PointingHandCursor);
  for (int id : {kIdOpen, kIdStartConverting, kIdClose, kIdShutdown})
    EXPECT_EQ(window->controls().widget(id)->cursor().shape(), Qt::ArrowCursor) << id;
  CAboutDialog about(window.get());
  for (int id : {kAbSiteLink, kAbSupportLink})
    EXPECT_EQ(about.controls().widget(id)->cursor().shape(), Qt::PointingHandCursor) << id;
  QWidget parent;
  BitmapProgressBar bar(&parent, 100, 186, nullptr);
  EXPECT_EQ(bar.cursor().shape(), Qt::WaitCursor);
}

}  // namespace
}  // namespace app
