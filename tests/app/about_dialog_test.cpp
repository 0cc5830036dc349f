// The about box as a user meets it: the version and both links, where the links lead with and
// without a support address in the registry store, its painted background, the ways to close it,
// and the main window's two ways to open it (the About button and the window menu).
#include "app/about_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "app/control_classes.h"
#include "app/main_dialog.h"
#include "app/main_dialog_template.h"
#include "controls/hyperlink_label.h"
#include "platform/registry.h"
#include "qt_environment.h"

namespace app {
namespace {

using app_test::Poller;
using app_test::ScopedHome;

// Links open through this instead of the desktop while it lives.
class RecordingOpener {
 public:
  RecordingOpener() {
    previous_ = controls::SetLinkOpener([this](const QUrl& url) {
      opened.push_back(url.toString());
      return true;
    });
  }
  ~RecordingOpener() { controls::SetLinkOpener(std::move(previous_)); }
  std::vector<QString> opened;

 private:
  controls::LinkOpener previous_;
};

controls::CLinkLabel* link(const CAboutDialog& box, int id) { return box.controls().bind<controls::CLinkLabel>(id); }

// Runs the box modally, lets `act` work on it once it is up, and says whether the run ended
// (a box that stays up is closed after two seconds and counts as not ended).
bool closes_after(const std::function<void(CAboutDialog&)>& act) {
  CAboutDialog box(nullptr);
  bool forced = false;
  QTimer::singleShot(0, &box, [&] { act(box); });
  QTimer::singleShot(2000, &box, [&] {
    forced = true;
    box.done(0);
  });
  box.exec();
  return !forced && !box.isVisible();
}

TEST(AboutDialog, ShowsTheVersionAndOpensBothLinks) {
  ScopedHome home;
  ASSERT_TRUE(platform::registry_set_string(kVersionKey, "", "5.01"));
  RecordingOpener opener;
  CAboutDialog box(nullptr);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  EXPECT_EQ(box.controls().bind<SkinLabel>(kAbProduct)->Text(), QStringLiteral("Dorvane 5.01"));
  EXPECT_EQ(box.controls().bind<SkinLabel>(kAbTitle)->Text(), QStringLiteral("About Dorvane"));
  for (int id : {kAbSiteLink, kAbSupportLink}) {
    controls::CLinkLabel* l = link(box, id);
    EXPECT_TRUE(l->isVisible());
    EXPECT_TRUE(l->IsUnderlined());
    EXPECT_FALSE(l->Text().isEmpty());
    // Fitted to its text and inside the box.
    EXPECT_EQ(l->width(), l->fontMetrics().horizontalAdvance(l->Text()));
    EXPECT_TRUE(box.rect().contains(l->geometry())) << id;
    QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(l->IsVisited());
  }
  // Without a support address both links lead to the product's site.
  EXPECT_EQ(opener.opened, (std::vector<QString>{kProductAddress, kProductAddress}));
}

TEST(AboutDialog, SupportLinkTakesTheRegistryAddress) {
  ScopedHome home;
  ASSERT_TRUE(platform::registry_set_string("Software\\Dorvane\\General\\Support", "", "https://example.org/help"));
  RecordingOpener opener;
  CAboutDialog box(nullptr);
  EXPECT_EQ(link(box, kAbSupportLink)->LinkTarget(), QStringLiteral("https://example.org/help"));
  EXPECT_EQ(link(box, kAbSupportLink)->toolTip(), QStringLiteral("https://example.org/help"));
  EXPECT_EQ(link(box, kAbSupportLink)->Text(), QStringLiteral("Support and feedback"));  // keeps its text
  box.show();
  QTest::mouseClick(link(box, kAbSupportLink), Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mouseClick(link(box, kAbSiteLink), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(opener.opened, (std::vector<QString>{"https://example.org/help", kProductAddress}));
}

TEST(AboutDialog, RegistryTextFallsBackAndIsKeptToItsBuffer) {
  ScopedHome home;
  EXPECT_EQ(ReadRegistryText("General", "Support", "fallback"), QStringLiteral("fallback"));
  ASSERT_TRUE(platform::registry_set_string("Software\\Dorvane\\General\\Support", "", std::string(600, 'x')));
  EXPECT_EQ(ReadRegistryText("General", "Support", "fallback"), QString(511, QChar('x')));
  // A cut never leaves half a character: 255 two-byte letters and one more.
  std::string accented;
  for (int i = 0; i < 256; ++i) accented += "\xC3\xA9";
  ASSERT_TRUE(platform::registry_set_string("Software\\Dorvane\\General\\Support", "", accented));
  EXPECT_EQ(ReadRegistryText("General", "Support", ""), QString(255, QChar(0xE9)));
}

TEST(AboutDialog, PaintedAsASmallSkinnedDialog) {
  ScopedHome home;
  CAboutDialog box(nullptr);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  const QImage image = box.grab().toImage();
  EXPECT_EQ(image.pixelColor(0, 60), QColor(179, 179, 179));  // light left edge
  EXPECT_EQ(image.pixelColor(box.width() - 1, 60), QColor(96, 96, 96));  // dark right edge
  // The title strip over the top, the body below it: two different colours.
  EXPECT_NE(image.pixelColor(150, 10), image.pixelColor(150, 80));
  // The OK button shows its picture (not the plain window body) under its caption.
  auto* ok = box.controls().bind<SkinButton>(kAbOk);
  EXPECT_NE(ok->grab().toImage().pixelColor(6, ok->height() / 2), image.pixelColor(150, 80));
}

TEST(AboutDialog, OkEnterAndEscapeCloseIt) {
  ScopedHome home;
  EXPECT_TRUE(closes_after([](CAboutDialog& b) {
    QTest::mouseClick(b.controls().bind<SkinButton>(kAbOk), Qt::LeftButton);
  }));
  EXPECT_TRUE(closes_after([](CAboutDialog& b) { QTest::keyClick(&b, Qt::Key_Escape); }));
  EXPECT_TRUE(closes_after([](CAboutDialog& b) { QTest::keyClick(&b, Qt::Key_Return); }));
  EXPECT_TRUE(closes_after([](CAboutDialog& b) { QTest::keyClick(b.controls().bind<SkinButton>(kAbOk), Qt::Key_Enter); }));
  // Other keys leave it up.
  EXPECT_FALSE(closes_after([](CAboutDialog& b) { QTest::keyClick(&b, Qt::Key_A); }));
}

// Waits for the about box over `window`, notes it and closes it with Escape.
class AboutBoxCloser {
 public:
  AboutBoxCloser()
      : poller_([this] {
          auto* box = qobject_cast<CAboutDialog*>(QApplication::activeModalWidget());
          if (!box || !box->isVisible()) return false;
          owner = box->parentWidget();
          QTest::keyClick(box, Qt::Key_Escape);
          return true;
        }) {}
  bool seen() const { return poller_.done(); }
  QWidget* owner = nullptr;

 private:
  Poller poller_;
};

TEST(AboutDialog, MainWindowOpensItFromTheAboutButton) {
  ScopedHome home;
  MainDialogServices services;
  CMainDialog window(std::move(services));
  window.show();
  AboutBoxCloser closer;
  QTest::mouseClick(window.controls().bind<SkinButton>(kIdAbout), Qt::LeftButton);
  EXPECT_TRUE(closer.seen());
  EXPECT_EQ(closer.owner, &window);
  EXPECT_FALSE(window.ending());  // Escape closed the box, not the window
  EXPECT_TRUE(window.isVisible());
}

TEST(AboutDialog, MainWindowOpensItFromTheWindowMenu) {
  ScopedHome home;
  CMainDialog window;
  window.show();
  AboutBoxCloser closer;
  QStringList items;
  Poller menu_chooser([&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) items << action->text();
    // Chosen as a user does with the keyboard.
    for (QAction* action : menu->actions())
      if (action->text() == QString::fromUtf8(kAboutMenuText)) menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
    return true;
  });
  // A right click below the drag band opens no menu; one in the band does.
  QTest::mouseClick(window.page(), Qt::RightButton, {}, QPoint(400, 200));
  EXPECT_FALSE(menu_chooser.done());
  QTest::mouseClick(window.page(), Qt::RightButton, {}, QPoint(400, 10));
  EXPECT_TRUE(menu_chooser.done());
  EXPECT_EQ(items.last(), QString::fromUtf8(kAboutMenuText));
  EXPECT_TRUE(closer.seen());
  EXPECT_FALSE(window.ending());
}

}  // namespace
}  // namespace app
