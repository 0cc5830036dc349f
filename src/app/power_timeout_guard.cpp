/*
 * Holds the desktop's screen-saver and idle-sleep inhibitors over D-Bus for as long as a
 * PowerTimeoutGuard lives: the guard calls take() when built and release() when destroyed.
 * DBusPowerInhibitors keeps what take() got back, the screen saver's cookie and logind's file
 * descriptor, so that release() can give them up. Each call blocks for at most two seconds, and a
 * failing or missing service leaves that inhibitor unheld.
 */
#include "app/power_timeout_guard.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QVariant>
#include <optional>

namespace app {
namespace {

constexpr int kCallTimeoutMs = 2000;  // a missing service answers at once; a hung bus must not hang start-up

class DBusPowerInhibitors final : public PowerInhibitors {
 public:
  void take() override {
    QDBusConnection session = QDBusConnection::sessionBus();
    // No session bus ends take() before the system-bus call too, so neither inhibitor is held.
    if (!session.isConnected()) return;
    QDBusMessage saver = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Inhibit"));
    saver << QStringLiteral("Dorvane") << QStringLiteral("Converting DVD titles");
    // An error reply, or one without arguments, leaves the cookie empty, and release() then sends
    // no UnInhibit.
    const QDBusMessage reply = session.call(saver, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
      screen_saver_cookie_ = reply.arguments().first().toUInt();

    QDBusConnection system = QDBusConnection::systemBus();
    if (!system.isConnected()) return;
    QDBusMessage logind = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // Arguments in logind's order: what, who, why, mode. "block" holds idle and sleep off until
    // the returned descriptor is closed.
    logind << QStringLiteral("idle:sleep") << QStringLiteral("Dorvane") << QStringLiteral("Converting DVD titles")
           << QStringLiteral("block");
    const QDBusMessage held = system.call(logind, QDBus::Block, kCallTimeoutMs);
    if (held.type() == QDBusMessage::ReplyMessage && !held.arguments().isEmpty())
      sleep_lock_ = qvariant_cast<QDBusUnixFileDescriptor>(held.arguments().first());
  }

  void release() override {
    // An optional, so a cookie of 0 is still sent back; only an absent cookie is skipped.
    if (screen_saver_cookie_) {
      QDBusMessage saver = QDBusMessage::createMethodCall(
          QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
          QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("UnInhibit"));
      saver << *screen_saver_cookie_;
      QDBusConnection::sessionBus().call(saver, QDBus::Block, kCallTimeoutMs);
      // Reset, so a second release() sends nothing.
      screen_saver_cookie_.reset();
    }
    sleep_lock_ = QDBusUnixFileDescriptor();  // closing the descriptor ends logind's inhibitor
  }

 private:
  std::optional<uint> screen_saver_cookie_;
  QDBusUnixFileDescriptor sleep_lock_;
};

}  // namespace

std::unique_ptr<PowerInhibitors> DesktopPowerInhibitors() { return std::make_unique<DBusPowerInhibitors>(); }

PowerTimeoutGuard::PowerTimeoutGuard(std::unique_ptr<PowerInhibitors> inhibitors) : inhibitors_(std::move(inhibitors)) {
  // A null inhibitors object makes the guard do nothing, here and in the destructor.
  if (inhibitors_) inhibitors_->take();
}

PowerTimeoutGuard::~PowerTimeoutGuard() {
  if (inhibitors_) inhibitors_->release();
}

}  // namespace app
