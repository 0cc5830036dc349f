// The power guard against a real D-Bus session bus (a private one from dbus-run-session), with a
// screen saver service of our own on it: the guard must inhibit with our name on construction and
// hand the same cookie back on destruction.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <cstdlib>

#include "app/power_timeout_guard.h"

namespace {

constexpr uint kCookie = 4711;

// Lives on its own thread, so the guard's blocking calls from the test's thread get answered.
class ScreenSaverService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public:
  QStringList calls() const {
    QMutexLocker lock(&mutex_);
    return calls_;
  }

 public slots:
  uint Inhibit(const QString& application, const QString& reason) {
    record(QStringLiteral("Inhibit %1 / %2").arg(application, reason));
    return kCookie;
  }
  void UnInhibit(uint cookie) { record(QStringLiteral("UnInhibit %1").arg(cookie)); }

 private:
  void record(const QString& call) {
    QMutexLocker lock(&mutex_);
    calls_ << call;
  }
  mutable QMutex mutex_;
  QStringList calls_;
};

TEST(PowerGuardOnASessionBus, InhibitsTheScreenSaverUntilDestroyed) {
  ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run under dbus-run-session";

  QThread service_thread;
  ScreenSaverService service;
  service.moveToThread(&service_thread);
  service_thread.start();
  QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("screen-saver"));
  ASSERT_TRUE(bus.isConnected());
  ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &service,
                                 QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

  {
    app::PowerTimeoutGuard guard(app::DesktopPowerInhibitors());
    EXPECT_EQ(service.calls(), QStringList{QStringLiteral("Inhibit Dorvane / Converting DVD titles")});
  }
  EXPECT_EQ(service.calls(), (QStringList{QStringLiteral("Inhibit Dorvane / Converting DVD titles"),
                                          QStringLiteral("UnInhibit %1").arg(kCookie)}));

  bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
  QDBusConnection::disconnectFromBus(QStringLiteral("screen-saver"));
  service_thread.quit();
  service_thread.wait();
}

// With no screen saver on the bus the guard takes nothing, releases nothing, and does not wait.
TEST(PowerGuardOnASessionBus, WithoutAScreenSaverNothingIsHeld) {
  ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
      QStringLiteral("org.freedesktop.ScreenSaver")));
  QElapsedTimer clock;
  clock.start();
  { app::PowerTimeoutGuard guard(app::DesktopPowerInhibitors()); }
  EXPECT_LT(clock.elapsed(), 1000) << "a missing service must answer at once";
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "power_guard_bus_test.moc"
