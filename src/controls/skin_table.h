// The skin's shared record: the pictures and colours that the skinned controls take as their
// defaults. One record for the whole program, filled once before any control is constructed
// (controls copy their defaults in their constructors) and released after the last window is gone:
//
//   controls::InstallPictures(&pictures);   // see pictures.h
//   controls::FillSkinTable();
//   ... run the windows ...
//   controls::ReleaseSkinTable();
//
// Each picture is loaded once and shared by every control that uses it (QPixmap shares its data);
// a picture the provider lacks stays null and its users leave its place empty.
// User-interface thread only.
#pragma once

#include <QColor>
#include <QPixmap>

namespace controls {

// Resource numbers of the pictures the skin table holds.
namespace picture {
constexpr int kHScrollBarTrack = 162;   // 67 × 16
constexpr int kHScrollBarLeft = 163;    // 16 × 16
constexpr int kHScrollBarFill = 164;    // 1 × 16
constexpr int kHScrollBarRight = 165;   // 16 × 16
constexpr int kVScrollBarUp = 167;      // 16 × 16
constexpr int kVScrollBarFill = 168;    // 16 × 1
constexpr int kVScrollBarTrack = 169;   // 16 × 67
constexpr int kVScrollBarDown = 170;    // 16 × 16
constexpr int kVScrollBarCorner = 172;  // 16 × 16
constexpr int kDialogTitle = 175;       // 372 × 25, title strip of the small dialogs
constexpr int kDialogBody = 176;        // 372 × 279, body tile of the small dialogs
constexpr int kFieldFace = 177;         // 1 × 18, face of closed drop-down lists and the path field
constexpr int kPathFieldEnd = 178;      // 54 × 12
constexpr int kDropArrow = 179;         // 16 × 16
constexpr int kDropTexture = 180;       // 113 × 13, list and highlight texture of drop-down lists
}  // namespace picture

struct SkinTable {
  // Whether pop-up windows may fade in through the window opacity. It stands for the platform's
  // layered-window support; users must cope when it is false (they show at once).
  bool window_opacity = false;

  // Small dialogs (message box, about dialog).
  QPixmap dialog_title;
  QPixmap dialog_body;

  // Drop-down lists.
  QColor drop_frame_a;          // RGB(200,200,200)
  QColor drop_frame_b;          // RGB(180,180,180)
  QColor drop_highlight_text;   // black
  QColor drop_item_text;        // black
  QPixmap drop_face;            // 177
  QPixmap drop_texture;         // 180
  QPixmap drop_arrow;           // 179
  QPixmap drop_highlight;       // 180

  // Path field.
  QPixmap path_face;            // 177
  QPixmap path_end;             // 178
  QColor path_text;             // black

  // The source list's scroll bars.
  QPixmap hscroll_pictures[4];  // 162, 163, 164, 165
  int hscroll_sizes[7] = {};    // six of 16, one of 75
  int hscroll_flag = 0;         // 1
  QColor hscroll_color;         // RGB(74,82,107)
  QPixmap vscroll_pictures[5];  // 167, 168, 169, 170, 172
  int vscroll_sizes[9] = {};    // eight of 16, one of 75
  int vscroll_flag = 0;         // 1
  int vscroll_extra[2] = {};    // both 0
  QColor vscroll_color;         // RGB(74,82,107)
};

// The program's record; all-empty (null pictures, invalid colours) until FillSkinTable.
const SkinTable& Skin();

// Loads every picture from the installed provider and sets the colours and sizes.
void FillSkinTable();

// Drops the pictures; the record is empty again.
void ReleaseSkinTable();

// Tests and platforms without window opacity switch the fade-in of pop-ups off here.
void SetSkinWindowOpacity(bool supported);

}  // namespace controls
