// CSkinButton: the program's only push button and check box, painted by itself from a pair of
// pictures ("in" for mouse over or pressed, "out" for rest), a bold caption and six state colours,
// flat (a frame only while the mouse is over it) unless told otherwise.
//
//   auto* b = new controls::CSkinButton(tr("Start"), dialog);     // or CSkinButton(dialog)
//   b->setGeometry(x, y, w, h);
//   b->TakeOverStyle(style);             // template style bits: kStyleDefaultPush, kStyleCheckBox
//   b->SetStateIcons(151, 152);          // pictures by number (pictures.h); 0 = none
//   b->SetStateColor(kColorTextNormal, Qt::white);
//   b->SetTipText(tr("Starts converting"), true);
//   connect(b, &QAbstractButton::clicked, ...);   // the click notification
//
// Check boxes: TakeOverStyle with the check-box bit or SetCheckBoxMode(true); a click flips the
// check (before clicked() is emitted); SetCheck / GetCheckState read and write it. A checked box
// shows its "in" picture, an unchecked one its "out" picture, whatever the mouse does.
// Setters return 0 on success, 3 for a colour index above 5, 4 for a placement above 3; SetStateBitmaps
// returns 1 when a requested picture is missing and 2 when its see-through mask cannot be made (the
// button then has no pictures). A missing picture leaves its place empty.
// Subclasses may replace the drawing steps (PaintFace … PaintCaption). User-interface thread only.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QString>

namespace controls {

class CSkinButton : public QAbstractButton {
  Q_OBJECT

 public:
  // Template style bits that TakeOverStyle understands.
  static constexpr quint32 kStyleTypeMask = 0xF;
  static constexpr quint32 kStyleDefaultPush = 0x1;  // the type "default push button"
  static constexpr quint32 kStyleCheckBox = 0x2;     // any type with this bit is a check box

  // Indexes of SetStateColor.
  enum ColorIndex : int {
    kColorFaceActive = 0,   // face when mouse over or pressed
    kColorTextActive = 1,   // caption when mouse over or pressed
    kColorFaceNormal = 2,
    kColorTextNormal = 3,
    kColorFaceFocused = 4,
    kColorTextFocused = 5,
  };

  explicit CSkinButton(QWidget* parent = nullptr);
  CSkinButton(const QString& text, QWidget* parent = nullptr);
  ~CSkinButton() override;

  // Reads a dialog template's button style: the check-box bit turns check-box mode on, the default
  // push type makes it the default button.
  void TakeOverStyle(quint32 style);
  void SetCheckBoxMode(bool on);
  bool IsCheckBoxMode() const { return check_box_; }
  void SetDefault(bool on);
  bool IsDefault() const { return default_; }

  int SetStateIcons(int in_icon, int out_icon);
  int SetStateBitmaps(int in_bitmap, QColor in_transparent, int out_bitmap, QColor out_transparent);
  int SetTransparentFace(bool repaint = true);
  int SetFrameVisible(bool draw, bool repaint = true);
  int SetImagePlacement(int placement, bool repaint = true);
  int SetStateColor(int index, QColor color, bool repaint = true);
  int SetTipText(const QString& text, bool activate = true);
  int SetCheck(int check, bool repaint = true);
  int GetCheckState() const;
  // The platform's set-check message: 1 or 2 check a check box, anything else unchecks it; a push
  // button ignores it.
  void SetCheckMessage(int value);

  void SetFlat(bool flat);
  void SetTrackAlways(bool on) { track_always_ = on; }
  void SetFocusFrameWhenFlat(bool on) { focus_frame_when_flat_ = on; }
  void SetPressedOffset(QPoint offset) { pressed_offset_ = offset; }
  void SetImageOrigin(QPoint origin) { image_origin_ = origin; }
  void SetDisabledBitmap(bool on) { disabled_bitmap_ = on; }

  bool IsMouseOver() const { return mouse_over_; }
  QString TipText() const { return tip_; }
  bool IsTipActive() const { return tip_active_; }

  // The caption's face: Tahoma (or the fallback), bold, a 12-pixel cell.
  static QFont CaptionFont();
  // Where the caption goes at rest: the client rectangle less the room the image takes.
  QRect RestCaptionRect() const;

  QSize sizeHint() const override;

 protected:
  // Drawing steps, called in this order by paintEvent. `r` is the item rectangle (PaintFace may
  // shrink it by its frame); `caption` is where the caption goes, and the image steps take their
  // room out of it.
  virtual void PaintFace(QPainter& p, QRect& r);
  virtual void PaintFrame(QPainter& p, const QRect& r);
  virtual void PaintIcon(QPainter& p, const QRect& r, QRect& caption);
  virtual void PaintBitmap(QPainter& p, const QRect& r, QRect& caption);
  virtual void PaintCaption(QPainter& p, QRect caption);

  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

  // State of the paint in progress.
  bool pressed_ = false;
  bool focused_ = false;
  bool disabled_ = false;

 private:
  enum class ImageKind { kNone, kIcon, kBitmap };

  void ResetColors();
  void ClearImages();
  void TrackMouse(QPoint pos, Qt::MouseButtons buttons);
  void ClearMouseOver();
  void TakeBackgroundCache();
  const QPixmap* ChosenImage() const;
  QRect PlaceImage(const QPixmap& image, const QRect& r, QRect& caption) const;

  bool mouse_over_ = false;
  bool flat_ = true;
  bool track_always_ = true;
  bool draw_frame_ = true;
  int placement_ = 0;
  QPoint pressed_offset_{1, 1};
  QPoint image_origin_{3, 3};
  bool focus_frame_when_flat_ = false;
  bool default_ = false;
  bool check_box_ = false;
  bool transparent_face_ = false;
  bool disabled_bitmap_ = true;
  QColor colors_[6];
  QColor desktop_face_;  // the desktop's button colours when colors_ were last reset
  QColor desktop_text_;
  ImageKind image_kind_ = ImageKind::kNone;
  QPixmap image_in_;
  QPixmap image_out_;
  QPixmap background_cache_;
  QString tip_;
  bool tip_active_ = false;
};

}  // namespace controls
