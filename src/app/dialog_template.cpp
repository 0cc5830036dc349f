/*
 * Turns dialog table rows into widgets. CreateControl picks the class from the row's kind and
 * applies its text and alignment bits. DialogControls::build then places each widget, hides or
 * disables it as its style says, and files it by number for widget() and bind().
 */
#include "app/dialog_template.h"

#include <QFrame>
#include <QIntValidator>
#include <QLineEdit>

#include "app/control_classes.h"
#include "app/icon_picture.h"
#include "controls/skin_font.h"
#include "controls/hyperlink_label.h"

namespace app {

QWidget* CreateControl(const DialogControl& row, QWidget* parent) {
  // A null text becomes an empty string, so rows without text are allowed.
  const QString text = QString::fromUtf8(row.text ? row.text : "");
  switch (row.kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox: {
      auto* button = new SkinButton(parent);
      button->SetCheckBoxMode(row.kind == ControlKind::CheckBox);
      button->setText(text);
      return button;
    }
    case ControlKind::Label: {
      auto* label = new SkinLabel(parent);
      // Centre wins when both alignment bits are set; with neither, the text is left-aligned.
      label->SetAlign((row.style & kStyleCentre)  ? controls::LabelAlign::kCenter
                      : (row.style & kStyleRight) ? controls::LabelAlign::kRight
                                                  : controls::LabelAlign::kLeft);
      label->SetText(text);
      return label;
    }
    case ControlKind::TransparentText: {
      return new TransparentStatic(text, parent,
                                   (row.style & kStyleCentre) ? controls::static_style::kCenter | controls::static_style::kCenterImage
                                                              : 0u);
    }
    case ControlKind::DropList:
      return new SkinComboBox(parent);
    case ControlKind::PathField:
      return new PathEdit(parent);
    case ControlKind::NumberEdit: {
      auto* edit = new QLineEdit(parent);
      // The validator is parented to the edit, so it goes with it; only 0 to 999999 can be typed.
      edit->setValidator(new QIntValidator(0, 999999, edit));
      edit->setFont(controls::SkinFont(11, false));
      return edit;
    }
    case ControlKind::PictureFrame:
      return new PreviewPane(parent);
    case ControlKind::FadeIn:
      return new FadeInPicture(parent);
    case ControlKind::SeekBar:
      return new SeekSlider(parent);
    case ControlKind::TwoThumbSlider:
      return new RangeSlider(parent);
    case ControlKind::SourceList:
      return new SourceListCtrl(parent);
    case ControlKind::Separator: {
      auto* line = new QFrame(parent);
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      return line;
    }
    case ControlKind::IconPicture:
      return new CIconPicture(parent);
    case ControlKind::Link: {
      auto* link = new controls::CLinkLabel(text, parent);
      // The same precedence as labels: centre, then right, otherwise the default style.
      link->TakeOverStyle((row.style & kStyleCentre)  ? controls::CLinkLabel::kStyleCenter
                          : (row.style & kStyleRight) ? controls::CLinkLabel::kStyleRight
                                                      : 0u);
      return link;
    }
  }
  // A kind outside the switch still gets a plain empty widget, so build never receives null.
  return new QWidget(parent);
}

void DialogControls::build(std::span<const DialogControl> table, QWidget* parent) {
  for (const DialogControl& row : table) {
    QWidget* widget = CreateControl(row, parent);
    // The object name is "control_" plus the number, e.g. control_1099.
    widget->setObjectName(QStringLiteral("control_%1").arg(row.id));
    widget->setGeometry(row.rect);
    // A shown child of a still hidden parent appears when the parent is shown.
    widget->setVisible(!(row.style & kStyleHidden));
    if (row.style & kStyleDisabled) widget->setEnabled(false);
    // Rows sharing a number, such as the separators numbered -1, overwrite one map entry. Only the
    // last such widget can be found by number; the earlier ones stay children of `parent`.
    widgets_[row.id] = widget;
  }
}

QWidget* DialogControls::widget(int id) const {
  auto it = widgets_.find(id);
  // Numbers that were never built give null.
  return it == widgets_.end() ? nullptr : it->second;
}

}  // namespace app
