/*
 * Builds the about box from its control table, fills in the version line, the icon and the two
 * link targets, styles the OK button and centres the box over its owner or a screen. Painting and
 * dragging are handed to the shared background helpers, and Return, Enter and Escape all accept
 * the dialog. Beside it live a registry text reader that caps the text without splitting a UTF-8
 * character, and the frameless window's menu, whose About entry opens this box.
 */
#include "app/about_dialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include "app/control_classes.h"
#include "app/icon_picture.h"
#include "app/main_dialog.h"
#include "app/skin_colours.h"
#include "controls/skin_font.h"
#include "controls/dialog_background.h"
#include "controls/hyperlink_label.h"
#include "platform/registry.h"

namespace app {
namespace {

using K = ControlKind;

// Texts of the title strip and the body share one left edge; the links start at the text's edge,
// and each fits its own text once its address is set.
const DialogControl kAboutTemplate[] = {
    {kAbTitle, K::Label, "About Dorvane", kStyleNone, {6, 5, 200, 16}},
    {kAbIcon, K::IconPicture, "", kStyleNone, {20, 42, 32, 32}},
    {kAbProduct, K::Label, "", kStyleNone, {68, 40, 220, 16}},
    {kAbTagline, K::Label, "DVD to iPod video converter", kStyleNone, {68, 58, 220, 16}},
    {kAbSiteLink, K::Link, "dorvane.org", kStyleNone, {70, 88, 210, 16}},
    {kAbSupportLink, K::Link, "Support and feedback", kStyleNone, {70, 108, 210, 16}},
    {-1, K::Separator, "", kStyleNone, {12, 136, kAboutWidth - 24, 2}},
    {kAbOk, K::PushButton, "OK", kStyleNone, {(kAboutWidth - 70) / 2, 148, 70, 24}},
};

}  // namespace

std::span<const DialogControl> AboutDialogTemplate() { return kAboutTemplate; }

QString ReadRegistryText(const QString& section, const QString& key, const QString& default_text) {
  const std::string path = QStringLiteral("Software\\Dorvane\\%1\\%2").arg(section, key).toStdString();
  const auto value = platform::registry_get_string(path, "");
  // When the store has no value, the UTF-8 bytes of `default_text` are used, so the 511-byte cap
  // applies to the fallback as well.
  QByteArray bytes = value ? QByteArray::fromStdString(*value) : default_text.toUtf8();
  if (bytes.size() > 511) {
    bytes.truncate(511);
    // Never end inside a character.
    while (!bytes.isEmpty() && (static_cast<unsigned char>(bytes.back()) & 0xC0) == 0x80) bytes.chop(1);
    // After the cut, trailing continuation bytes (10xxxxxx) go first, then a byte with its high
    // bit set, the character's lead byte. For E2 82 AC with the cut after 82, 82 and then E2 are
    // dropped. If AC itself was byte 511, all three are dropped too. An ASCII last byte stays.
    if (!bytes.isEmpty() && (static_cast<unsigned char>(bytes.back()) & 0x80)) bytes.chop(1);
  }
  return QString::fromUtf8(bytes);
}

CAboutDialog::CAboutDialog(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setFont(controls::SkinFont(12, false));  // the links take the dialog's font
  setWindowTitle(QStringLiteral("About Dorvane"));
  // The controls must exist before the bind calls below, which find them by number and need each
  // row's kind to make the class asked for.
  controls_.build(kAboutTemplate, this);
  setFixedSize(kAboutWidth, kAboutHeight);

  controls_.bind<SkinLabel>(kAbProduct)->SetText(QStringLiteral("Dorvane %1").arg(VersionText()));
  controls_.bind<CIconPicture>(kAbIcon)->SetIcon(128);

  const QString product = QString::fromUtf8(kProductAddress);
  auto* site = controls_.bind<controls::CLinkLabel>(kAbSiteLink);
  site->SetLinkTarget(product);
  site->SetUnderlineMode(controls::kUnderlineAlways);
  auto* support = controls_.bind<controls::CLinkLabel>(kAbSupportLink);
  // Only the support link can be replaced from the store; without a stored value both links open
  // the product address.
  support->SetLinkTarget(ReadRegistryText(QStringLiteral("General"), QStringLiteral("Support"), product));
  support->SetUnderlineMode(controls::kUnderlineAlways);

  auto* ok = controls_.bind<SkinButton>(kAbOk);
  ok->SetStateBitmaps(181, Qt::white, 182, Qt::white);
  ok->SetTransparentFace(false);
  ok->SetFrameVisible(false, false);
  ok->SetImagePlacement(3);  // the caption over the picture
  ok->SetStateColor(SkinButton::kColorTextActive, Qt::white, false);
  ok->SetStateColor(SkinButton::kColorTextNormal, kInk, false);
  ok->SetStateColor(SkinButton::kColorTextFocused, kInk, false);
  // Clicking OK accepts, so exec() returns Accepted.
  connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
  ok->setFocus();

  // Centring takes the owner's rectangle in global coordinates while the owner is visible.
  // Otherwise it takes the owner's screen, or the primary screen when there is no owner. For a
  // 1920 x 1080 area at (0, 0), the 300 x 186 box moves to (810, 447).
  QRect area;
  if (owner && owner->isVisible())
    area = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
  else if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
    area = screen->geometry();
  // With no area found, the rectangle stays invalid and the window system places the box.
  if (area.isValid()) move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void CAboutDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Escape accepts here rather than taking QDialog's default reject, so every way out returns
    // Accepted.
    case Qt::Key_Escape:
      accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void CAboutDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  controls::PaintDialogBackground(*this, painter);
}

// The three mouse handlers let the box be dragged from any point that no child control takes.
void CAboutDialog::mousePressEvent(QMouseEvent* event) { drag_.press(this, event); }
void CAboutDialog::mouseMoveEvent(QMouseEvent* event) { drag_.move(this, event); }
void CAboutDialog::mouseReleaseEvent(QMouseEvent*) { drag_.release(); }

void ShowAboutDialog(QWidget* owner) {
  // The box lives on the stack; exec() runs it modally and returns once it is closed.
  CAboutDialog box(owner);
  box.exec();
}

void ShowWindowMenu(QWidget* window, const QPoint& global_pos) {
  QMenu menu(window);
  QAction* minimise = menu.addAction(QStringLiteral("Mi&nimise"));
  QAction* close = menu.addAction(QStringLiteral("&Close"));
  menu.addSeparator();
  QAction* about = menu.addAction(QString::fromUtf8(kAboutMenuText));
  // Acted on once the menu is gone, so that the about box is not opened from inside it.
  QAction* chosen = menu.exec(global_pos);
  if (chosen == minimise) window->showMinimized();
  if (chosen == close) window->close();
  if (chosen == about) ShowAboutDialog(window);
}

}  // namespace app
