/*
 * Implements a skinnable push button on QAbstractButton. Each paint records the pressed, focused
 * and disabled state, then fills the face or a cached copy of the parent's background and draws a
 * 3-D frame. It then places an optional state image through place_button_image and draws the
 * caption in the state colour. Flat buttons also track the mouse for a hover look, which is
 * cleared on leave, focus loss, disabling and deactivation. Setters returning an int give 0 on
 * success and a nonzero code for a rejected argument or picture. Those with a repaint flag call
 * update only when it is set.
 */
#include "controls/skin_button.h"

#include <QApplication>
#include <QBitmap>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#include "controls/pictures.h"
#include "controls/skin_button_geometry.h"
#include "controls/skin_font.h"
#include "controls/tip_text.h"

namespace controls {
namespace {

// QRect's right() and bottom() are inclusive, so one is added to get exclusive edges:
// QRect(0,0,10,5) becomes 0,0 to 10,5.
PixelRect ToPixel(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }
QRect ToQt(const PixelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// A one-pixel 3-D outline: top and left edges in `top_left`, right and bottom in `bottom_right`.
void Draw3dRect(QPainter& p, const QRect& r, const QColor& top_left, const QColor& bottom_right) {
  const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
  if (w <= 0 || h <= 0) return;
  // The top and left edges stop one pixel short, so the far corners take the bottom-right colour.
  p.fillRect(x, y, w - 1, 1, top_left);
  p.fillRect(x, y, 1, h - 1, top_left);
  p.fillRect(x + w - 1, y, 1, h, bottom_right);
  p.fillRect(x, y + h - 1, w, 1, bottom_right);
}

// The bitmap with every pixel of colour `transparent` made see-through.
QPixmap MaskedBitmap(const QPixmap& bitmap, const QColor& transparent) {
  QPixmap out = bitmap;
  // MaskInColor marks the pixels matching the colour as transparent.
  const QBitmap mask = bitmap.createMaskFromColor(transparent, Qt::MaskInColor);
  out.setMask(mask);
  return out;
}

}  // namespace

CSkinButton::CSkinButton(QWidget* parent) : CSkinButton(QString(), parent) {}

CSkinButton::CSkinButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
  setText(text);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setFont(CaptionFont());
  ResetColors();
}

QFont CSkinButton::CaptionFont() { return SkinCellFont(12, true); }

QRect CSkinButton::RestCaptionRect() const {
  QRect caption = rect();
  // Uses the state flags recorded by the last paint; with no image the whole client rect is
  // returned.
  if (const QPixmap* image = ChosenImage(); image && image_kind_ != ImageKind::kNone) PlaceImage(*image, rect(), caption);
  return caption;
}

CSkinButton::~CSkinButton() = default;

void CSkinButton::ResetColors() {
  // The desktop colours are remembered so changeEvent can tell a desktop colour change from other
  // palette changes.
  const QPalette pal = QApplication::palette(this);
  desktop_face_ = pal.color(QPalette::Button);
  desktop_text_ = pal.color(QPalette::ButtonText);
  for (int i : {kColorFaceActive, kColorFaceNormal, kColorFaceFocused}) colors_[i] = desktop_face_;
  for (int i : {kColorTextActive, kColorTextNormal, kColorTextFocused}) colors_[i] = desktop_text_;
}

void CSkinButton::TakeOverStyle(quint32 style) {
  SetCheckBoxMode((style & kStyleCheckBox) != 0);
  // The default look comes only from the type bits equalling the default push type.
  SetDefault((style & kStyleTypeMask) == kStyleDefaultPush);
}

void CSkinButton::SetCheckBoxMode(bool on) {
  check_box_ = on;
  // The platform button keeps the check, so a click flips it before clicked() goes out.
  setCheckable(on);
  // Leaving check box mode unchecks, so GetCheckState and painting report unpressed.
  if (!on) setChecked(false);
  update();
}

void CSkinButton::SetDefault(bool on) {
  default_ = on;
  update();
}

void CSkinButton::ClearImages() {
  image_kind_ = ImageKind::kNone;
  image_in_ = QPixmap();
  image_out_ = QPixmap();
}

int CSkinButton::SetStateIcons(int in_icon, int out_icon) {
  ClearImages();
  // A picture that fails to load stays null, and ChosenImage passes it on as missing; the result
  // is 0 either way.
  image_in_ = LoadPicture(in_icon);
  image_out_ = LoadPicture(out_icon);
  image_kind_ = ImageKind::kIcon;
  update();
  return 0;
}

int CSkinButton::SetStateBitmaps(int in_bitmap, QColor in_transparent, int out_bitmap, QColor out_transparent) {
  ClearImages();
  const QPixmap in = LoadPicture(in_bitmap);
  const QPixmap out = LoadPicture(out_bitmap);
  // Without the size of a requested picture the button cannot place it: it keeps no images.
  if ((in_bitmap != 0 && in.isNull()) || (out_bitmap != 0 && out.isNull())) {
    update();
    return 1;
  }
  if (!in.isNull()) image_in_ = MaskedBitmap(in, in_transparent);
  if (!out.isNull()) image_out_ = MaskedBitmap(out, out_transparent);
  // Code 2 means a loaded picture came out null after masking; all images are then cleared.
  if ((!in.isNull() && image_in_.isNull()) || (!out.isNull() && image_out_.isNull())) {
    ClearImages();
    update();
    return 2;
  }
  image_kind_ = ImageKind::kBitmap;
  update();
  return 0;
}

int CSkinButton::SetTransparentFace(bool repaint) {
  transparent_face_ = true;
  background_cache_ = QPixmap();
  if (repaint) update();
  return 0;
}

int CSkinButton::SetFrameVisible(bool draw, bool repaint) {
  draw_frame_ = draw;
  if (repaint) update();
  return 0;
}

int CSkinButton::SetImagePlacement(int placement, bool repaint) {
  // An out-of-range placement returns 4 and keeps the old one.
  if (placement < 0 || placement > kImageOverlap) return 4;
  placement_ = placement;
  if (repaint) update();
  return 0;
}

int CSkinButton::SetStateColor(int index, QColor color, bool repaint) {
  // An index outside the colour table returns 3 and changes nothing.
  if (index < 0 || index > kColorTextFocused) return 3;
  colors_[index] = color;
  if (repaint) update();
  return 0;
}

int CSkinButton::SetTipText(const QString& text, bool activate) {
  // Empty text keeps the previous tip and its activation.
  if (text.isEmpty()) return 0;
  tip_ = text;
  tip_active_ = activate;
  if (!activate && QToolTip::isVisible()) QToolTip::hideText();
  return 0;
}

int CSkinButton::SetCheck(int check, bool repaint) {
  // Ignored outside check box mode, returning 0; any nonzero value checks.
  if (!check_box_) return 0;
  setChecked(check != 0);
  if (repaint) update();
  return 0;
}

int CSkinButton::GetCheckState() const { return check_box_ && isChecked() ? 1 : 0; }

void CSkinButton::SetCheckMessage(int value) {
  if (!check_box_) return;
  // Values 1 and 2 check the button; every other value unchecks it.
  setChecked(value == 1 || value == 2);
  update();
}

void CSkinButton::SetFlat(bool flat) {
  flat_ = flat;
  // Hover state is only set for flat buttons, so leaving flat mode clears it.
  if (!flat_) mouse_over_ = false;
  update();
}

QSize CSkinButton::sizeHint() const {
  const QFontMetrics fm(font());
  const QSize caption = text().isEmpty() ? QSize(0, 0) : fm.size(Qt::TextShowMnemonic, text());
  const QSize image = PictureSize(image_out_.isNull() ? image_in_ : image_out_);
  // The width adds the image, its horizontal origin on both sides and an 8-pixel margin; the
  // height takes the taller of caption and image plus 8.
  return {caption.width() + image.width() + 2 * image_origin_.x() + 8,
          std::max(caption.height(), image.height()) + 8};
}

// ---- mouse-over tracking (flat buttons only) ----

void CSkinButton::TrackMouse(QPoint pos, Qt::MouseButtons buttons) {
  if (!flat_) return;
  // A drag that started elsewhere does not light the button up.
  if ((buttons & Qt::LeftButton) && !mouse_over_) return;
  // Hover needs the button enabled, the pointer inside, and an active window of the application
  // unless track_always_ is set.
  const bool over = isEnabled() && rect().contains(pos) && (track_always_ || QApplication::activeWindow() != nullptr);
  if (over) {
    if (!mouse_over_) {
      mouse_over_ = true;
      update();
    }
  } else {
    ClearMouseOver();
  }
}

void CSkinButton::ClearMouseOver() {
  if (!mouse_over_) return;
  mouse_over_ = false;
  update();
}

void CSkinButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  // The enter event carries no button state, so the application's current buttons are used.
  TrackMouse(event->position().toPoint(), QApplication::mouseButtons());
}

void CSkinButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  ClearMouseOver();
}

void CSkinButton::mouseMoveEvent(QMouseEvent* event) {
  QAbstractButton::mouseMoveEvent(event);
  TrackMouse(event->position().toPoint(), event->buttons());
}

void CSkinButton::focusOutEvent(QFocusEvent* event) {
  QAbstractButton::focusOutEvent(event);
  ClearMouseOver();
}

void CSkinButton::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  switch (event->type()) {
    case QEvent::EnabledChange:
      // Qt itself moves the focus of a disabled widget on to the next one in the chain.
      if (!isEnabled()) ClearMouseOver();
      break;
    case QEvent::ActivationChange:
      // Losing activation clears the hover look so it does not linger in an inactive window.
      if (!isActiveWindow()) ClearMouseOver();
      break;
    case QEvent::PaletteChange: {
      // Only a change of the desktop's colours resets the state colours; a palette set on the
      // parent window is not one.
      const QPalette desktop = QApplication::palette(this);
      if (desktop.color(QPalette::Button) != desktop_face_ || desktop.color(QPalette::ButtonText) != desktop_text_) {
        ResetColors();
        // The cached background was drawn with the old colours, so it is dropped too.
        background_cache_ = QPixmap();
        update();
      }
      break;
    }
    default:
      break;
  }
}

bool CSkinButton::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip: {
      auto* help = static_cast<QHelpEvent*>(event);
      if (tip_active_ && !tip_.isEmpty()) {
        QToolTip::showText(help->globalPos(), WrapTipText(tip_, QToolTip::font()), this, rect());
      } else {
        QToolTip::hideText();
      }
      // Returning true keeps QAbstractButton from showing a tooltip of its own. An inactive or
      // empty tip hides any tooltip already shown.
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      // Two quick clicks are two clicks: the second press counts as a press.
      auto* mouse = static_cast<QMouseEvent*>(event);
      QMouseEvent press(QEvent::MouseButtonPress, mouse->position(), mouse->scenePosition(), mouse->globalPosition(),
                        mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
      // The release that follows completes a second click; returning true keeps the base class
      // from handling the double click.
      mousePressEvent(&press);
      return true;
    }
    default:
      return QAbstractButton::event(event);
  }
}

// ---- painting ----

void CSkinButton::TakeBackgroundCache() {
  QWidget* parent = parentWidget();
  if (!parent || size().isEmpty()) return;
  const qreal dpr = devicePixelRatioF();
  // The cache is sized in device pixels so the copy stays sharp on scaled screens.
  QPixmap cache(size() * dpr);
  cache.setDevicePixelRatio(dpr);
  cache.fill(Qt::transparent);
  // The parent alone, without its children, as it looks now under the button.
  parent->render(&cache, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
  // The cache is kept until SetTransparentFace or a desktop colour change drops it, so later
  // changes to the parent's background do not show.
  background_cache_ = cache;
}

void CSkinButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // These flags are recorded for this paint and read by the painting helpers, ChosenImage and
  // RestCaptionRect; a checked check box paints as pressed.
  pressed_ = isDown() || (check_box_ && isChecked());
  focused_ = hasFocus();
  disabled_ = !isEnabled();

  QRect r = rect();
  if (transparent_face_) {
    if (background_cache_.isNull()) TakeBackgroundCache();
    if (!background_cache_.isNull()) p.drawPixmap(0, 0, background_cache_);
  } else {
    // PaintFace may shrink r by its black outline; the frame, images and caption then use the
    // smaller rect.
    PaintFace(p, r);
  }
  PaintFrame(p, r);

  QRect caption = r;
  if (image_kind_ == ImageKind::kIcon) PaintIcon(p, r, caption);
  if (image_kind_ == ImageKind::kBitmap) PaintBitmap(p, r, caption);
  if (!text().isEmpty()) PaintCaption(p, caption);

  // The focus rectangle, inset 3 pixels, is drawn for focused non-flat buttons, and for flat ones
  // only when focus_frame_when_flat_ is set.
  if ((!flat_ || focus_frame_when_flat_) && focused_) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = r.adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
  }
}

void CSkinButton::PaintFace(QPainter& p, QRect& r) {
  // A focused or default non-flat button gets a black one-pixel outline, and the face and
  // everything after it is drawn one pixel inside.
  if (!flat_ && (focused_ || default_)) {
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
  }
  // Hover or press wins over focus, which wins over the normal colour.
  const QColor& face = (mouse_over_ || pressed_) ? colors_[kColorFaceActive]
                       : focused_                ? colors_[kColorFaceFocused]
                                                 : colors_[kColorFaceNormal];
  p.fillRect(r, face);
}

void CSkinButton::PaintFrame(QPainter& p, const QRect& r) {
  const QPalette& pal = palette();
  // Pressed flat buttons show a sunken frame only when draw_frame_ is set; pressed non-flat ones
  // get a single dark ring.
  if (pressed_) {
    if (flat_) {
      if (draw_frame_) Draw3dRect(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    } else {
      Draw3dRect(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Dark));
    }
    return;
  }
  // When not pressed, non-flat buttons get a raised two-ring frame, and flat ones get a single
  // raised ring only while hovered with draw_frame_ set.
  if (!flat_) {
    Draw3dRect(p, r, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
    Draw3dRect(p, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Midlight), pal.color(QPalette::Dark));
  } else if (mouse_over_ && draw_frame_) {
    Draw3dRect(p, r, pal.color(QPalette::Light), pal.color(QPalette::Dark));
  }
}

const QPixmap* CSkinButton::ChosenImage() const {
  switch (choose_state_image(pressed_, check_box_, mouse_over_, !image_in_.isNull(), !image_out_.isNull())) {
    case StateImage::kIn:
      return &image_in_;
    case StateImage::kOut:
      return &image_out_;
    case StateImage::kNone:
      break;
  }
  return nullptr;
}

QRect CSkinButton::PlaceImage(const QPixmap& image, const QRect& r, QRect& caption) const {
  const QSize size = PictureSize(image);
  ButtonImageInput in;
  in.item = ToPixel(r);
  in.client_width = width();
  in.image_width = size.width();
  in.image_height = size.height();
  in.origin = {image_origin_.x(), image_origin_.y()};
  in.placement = placement_;
  in.has_caption = !text().isEmpty();
  // The pressed offset is not applied to check boxes.
  in.pressed_offset_applies = pressed_ && !check_box_;
  in.pressed_offset = {pressed_offset_.x(), pressed_offset_.y()};
  const ButtonImageLayout layout = place_button_image(in);
  caption = ToQt(layout.caption);
  return ToQt(layout.image);
}

void CSkinButton::PaintIcon(QPainter& p, const QRect& r, QRect& caption) {
  const QPixmap* image = ChosenImage();
  if (!image) return;
  const QRect target = PlaceImage(*image, r, caption);
  // Disabled icons always use the style's generated disabled look.
  if (disabled_) {
    QStyleOption option;
    option.initFrom(this);
    p.drawPixmap(target, style()->generatedIconPixmap(QIcon::Disabled, *image, &option));
  } else {
    p.drawPixmap(target, *image);
  }
}

void CSkinButton::PaintBitmap(QPainter& p, const QRect& r, QRect& caption) {
  const QPixmap* image = ChosenImage();
  if (!image) return;
  const QRect target = PlaceImage(*image, r, caption);
  // Disabled bitmaps are greyed only when disabled_bitmap_ is set; otherwise they draw as normal.
  if (disabled_ && disabled_bitmap_) {
    QStyleOption option;
    option.initFrom(this);
    p.drawPixmap(target, style()->generatedIconPixmap(QIcon::Disabled, *image, &option));
  } else {
    p.drawPixmap(target, *image);
  }
}

void CSkinButton::PaintCaption(QPainter& p, QRect caption) {
  // The image steps already moved the caption by the pressed offset when they placed an image.
  if (image_kind_ == ImageKind::kNone || !ChosenImage()) {
    caption = ToQt(button_caption_rect(ToPixel(caption), pressed_ && !check_box_,
                                       {pressed_offset_.x(), pressed_offset_.y()}));
  }
  p.setFont(CaptionFont());
  const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
  const QRect measured = p.fontMetrics().boundingRect(caption, flags, text());
  const QRect at = ToQt(button_text_rect(ToPixel(caption), measured.width(), measured.height(), disabled_));
  // Disabled text is embossed: a light copy one pixel down and right sits under a dark copy.
  if (disabled_) {
    const QPalette& pal = palette();
    p.setPen(pal.color(QPalette::Light));
    p.drawText(at.translated(1, 1), flags, text());
    p.setPen(pal.color(QPalette::Dark));
    p.drawText(at, flags, text());
    return;
  }
  const QColor& color = (mouse_over_ || pressed_) ? colors_[kColorTextActive]
                        : focused_                ? colors_[kColorTextFocused]
                                                  : colors_[kColorTextNormal];
  p.setPen(color);
  p.drawText(at, flags, text());
}

}  // namespace controls
