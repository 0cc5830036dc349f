// The loading notice: it keeps the main window disabled while it is up, Enter and Escape do not
// dismiss it, and the window is usable again once it closes (also when it is destroyed while up).
#include <gtest/gtest.h>

#include <QTest>

#include "app/loading_dialog.h"
#include "qt_environment.h"

namespace app {
namespace {

TEST(LoadingNotice, KeepsTheMainWindowDisabledUntilClosed) {
  QWidget main_window;
  main_window.resize(400, 300);
  main_window.show();
  auto set_enabled = [&](bool enabled) { main_window.setEnabled(enabled); };
  CLoadingDialog notice(&main_window, set_enabled, [&] { main_window.show(); });

  notice.Show();
  ASSERT_NE(notice.window(), nullptr);
  EXPECT_TRUE(notice.shown());
  EXPECT_TRUE(notice.window()->isVisible());
  EXPECT_FALSE(main_window.isEnabled());
  QTest::keyClick(notice.window(), Qt::Key_Escape);
  QTest::keyClick(notice.window(), Qt::Key_Return);
  EXPECT_TRUE(notice.window()->isVisible());
  // Centred over the main window (to a pixel: odd and even sizes halve differently).
  const QPoint offset = notice.window()->geometry().center() - main_window.geometry().center();
  EXPECT_LE(offset.manhattanLength(), 2);

  notice.Close();
  EXPECT_FALSE(notice.shown());
  EXPECT_EQ(notice.window(), nullptr);
  EXPECT_TRUE(main_window.isEnabled());
}

TEST(LoadingNotice, DestroyedWhileUpGivesTheWindowBack) {
  QWidget main_window;
  main_window.show();
  {
    CLoadingDialog notice(&main_window, [&](bool enabled) { main_window.setEnabled(enabled); }, [] {});
    notice.Show();
    EXPECT_FALSE(main_window.isEnabled());
  }
  EXPECT_TRUE(main_window.isEnabled());
}

}  // namespace
}  // namespace app
