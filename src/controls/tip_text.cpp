/*
 * Wraps each line-feed-separated paragraph separately with QTextLayout, then joins every resulting
 * line with line feeds. Existing breaks therefore survive, and new breaks appear wherever word
 * wrap split a paragraph.
 */
#include "controls/tip_text.h"

#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace controls {

QString WrapTipText(const QString& text, const QFont& font, int max_width) {
  QStringList lines;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    bool any = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(max_width);
      // Each line's slice is trimmed, which drops the blank at a wrap point along with any leading
      // or trailing spaces.
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
      any = true;
    }
    layout.endLayout();
    // If a paragraph yields no line, an empty one is still added so that paragraph's place in the
    // output is kept.
    if (!any) lines << QString();
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace controls
