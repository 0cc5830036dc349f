// Dialog templates as tables: each control of a window is one row (number, kind, text, style,
// rectangle in client pixels), hidden controls included. A dialog builds its controls from its
// table and binds its members by number (DialogControls::bind).
#pragma once

#include <QRect>
#include <QWidget>
#include <map>
#include <span>

namespace app {

enum class ControlKind {
  PushButton,     // skinned push button
  CheckBox,       // skinned push button in check-box mode
  Label,          // skinned label
  TransparentText,
  DropList,       // skinned drop-down list
  PathField,      // the output folder's display
  NumberEdit,     // plain edit, digits only
  PictureFrame,   // plain static (the preview pane)
  FadeIn,
  SeekBar,
  TwoThumbSlider,
  SourceList,
  Separator,      // a one-pixel etched line
  IconPicture,    // the message box's 32 x 32 icon
  Link,           // a text that opens its address (hyperlink label)
};

enum ControlStyle : unsigned {
  kStyleNone = 0,
  kStyleHidden = 1u << 0,    // created but not shown
  kStyleDisabled = 1u << 1,
  kStyleCentre = 1u << 2,    // text centred
  kStyleRight = 1u << 3,     // text right-aligned
};

struct DialogControl {
  int id;
  ControlKind kind;
  const char* text;
  unsigned style;
  QRect rect;
};

// The controls of one dialog, made from its table.
class DialogControls {
 public:
  // Creates one widget per row as a child of `parent`, at the row's rectangle, hidden or disabled
  // as its style says.
  void build(std::span<const DialogControl> table, QWidget* parent);

  QWidget* widget(int id) const;
  // The control of number `id` as the class its kind makes; null when there is none or the class
  // differs.
  template <class T>
  T* bind(int id) const {
    return qobject_cast<T*>(widget(id));
  }
  const std::map<int, QWidget*>& all() const { return widgets_; }

 private:
  std::map<int, QWidget*> widgets_;  // owned by the parent widget
};

// The widget a row makes (the control classes live in control_classes.h).
QWidget* CreateControl(const DialogControl& row, QWidget* parent);

}  // namespace app
