// The main window's texts fit the rectangles they were laid out for, in the faces they are
// painted with: no label runs under the control beside it and no check box caption wraps.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "app/control_classes.h"
#include "app/main_dialog.h"
#include "app/main_dialog_template.h"
#include "controls/skin_font.h"
#include "qt_environment.h"

namespace app {
namespace {

using app_test::ScopedHome;

// The shown controls of the page other than `self` that share a row with `r` and start inside
// or right of it: the first of them is where a text must stop.
int next_control_left(const CMainDialog& window, const QWidget* self, const QRect& r) {
  int limit = r.right() + 1;
  for (QWidget* w : window.page()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w == self || !w->isVisibleTo(window.page())) continue;
    const QRect g = w->geometry();
    if (g.top() > r.bottom() || g.bottom() < r.top() || g.left() <= r.left()) continue;
    limit = std::min(limit, g.left());
  }
  return limit;
}


TEST(MainWindowTexts, LabelsEndBeforeTheControlBesideThem) {
  ScopedHome home;
  auto window = app_test::shown_main_window();
  int checked = 0;
  for (auto* label : window->page()->findChildren<SkinLabel*>(Qt::FindDirectChildrenOnly)) {
    if (!label->isVisibleTo(window->page()) || label->Text().isEmpty()) continue;
    const QRect g = label->geometry();
    const int limit = next_control_left(*window, label, g);
    const QFontMetrics metrics(SkinLabel::LabelFont());
    const int line_height = controls::SkinCellMetrics(SkinLabel::LabelFont()).height;
    EXPECT_LE(label->LineCount() * (line_height + 1) - 1, g.height()) << label->Text().toStdString();
    for (int i = 0; i < label->LineCount(); ++i) {
      const int advance = metrics.horizontalAdvance(label->GetLabelLine(i));
      const int right = g.left() + controls::label_line_x(label->Align(), g.width(), advance) + advance;
      EXPECT_LE(right, limit) << '"' << label->GetLabelLine(i).toStdString() << "\" ends at " << right;
    }
    ++checked;
  }
  EXPECT_GE(checked, 8);  // the version and the seven setting labels are shown
}

TEST(MainWindowTexts, CaptionsStayOnOneLineInsideTheirButtons) {
  ScopedHome home;
  auto window = app_test::shown_main_window();
  int checked = 0;
  for (auto* button : window->page()->findChildren<SkinButton*>(Qt::FindDirectChildrenOnly)) {
    if (!button->isVisibleTo(window->page()) || button->text().isEmpty()) continue;
    const QRect caption = button->RestCaptionRect();
    const QFontMetrics metrics(SkinButton::CaptionFont());
    const QString text = button->text();
    EXPECT_LE(metrics.horizontalAdvance(text), caption.width()) << text.toStdString();
    EXPECT_LE(metrics.height(), caption.height()) << text.toStdString();
    ++checked;
  }
  EXPECT_GE(checked, 4);  // Open, About, Help and the shut-down check box
}

}  // namespace
}  // namespace app
