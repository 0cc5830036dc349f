#include "controls/skin_table.h"

#include <QGuiApplication>
#include <QString>

#include <memory>

#include "controls/pictures.h"

namespace controls {
namespace {
// Made on first use: a pixmap, even a null one, needs the application object to exist.
// User-interface thread only.
std::unique_ptr<SkinTable> g_skin;

SkinTable& Table() {
  if (!g_skin) g_skin = std::make_unique<SkinTable>();
  return *g_skin;
}
}  // namespace

const SkinTable& Skin() { return Table(); }

void FillSkinTable() {
  SkinTable s;
  // Platforms that draw no real windows have no window opacity (and say so for every step of a
  // fade); on a desktop without a compositor the fade simply shows the finished window.
  const QString platform = QGuiApplication::platformName();
  s.window_opacity = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");

  s.dialog_title = LoadPicture(picture::kDialogTitle);
  s.dialog_body = LoadPicture(picture::kDialogBody);

  s.drop_frame_a = QColor(200, 200, 200);
  s.drop_frame_b = QColor(180, 180, 180);
  s.drop_highlight_text = QColor(0, 0, 0);
  s.drop_item_text = QColor(0, 0, 0);
  s.drop_face = LoadPicture(picture::kFieldFace);
  s.drop_texture = LoadPicture(picture::kDropTexture);
  s.drop_arrow = LoadPicture(picture::kDropArrow);
  s.drop_highlight = s.drop_texture;

  s.path_face = s.drop_face;
  s.path_end = LoadPicture(picture::kPathFieldEnd);
  s.path_text = QColor(0, 0, 0);

  const int hnumbers[4] = {picture::kHScrollBarTrack, picture::kHScrollBarLeft, picture::kHScrollBarFill,
                           picture::kHScrollBarRight};
  for (int i = 0; i < 4; ++i) s.hscroll_pictures[i] = LoadPicture(hnumbers[i]);
  for (int i = 0; i < 6; ++i) s.hscroll_sizes[i] = 16;
  s.hscroll_sizes[6] = 75;
  s.hscroll_flag = 1;
  s.hscroll_color = QColor(74, 82, 107);

  const int vnumbers[5] = {picture::kVScrollBarUp, picture::kVScrollBarFill, picture::kVScrollBarTrack,
                           picture::kVScrollBarDown, picture::kVScrollBarCorner};
  for (int i = 0; i < 5; ++i) s.vscroll_pictures[i] = LoadPicture(vnumbers[i]);
  for (int i = 0; i < 8; ++i) s.vscroll_sizes[i] = 16;
  s.vscroll_sizes[8] = 75;
  s.vscroll_flag = 1;
  s.vscroll_color = QColor(74, 82, 107);

  Table() = s;
}

void ReleaseSkinTable() { g_skin.reset(); }

void SetSkinWindowOpacity(bool supported) { Table().window_opacity = supported; }

}  // namespace controls
