// Tooltips of the skinned controls are at most 400 pixels wide: longer lines are broken at word
// boundaries before the tip is shown.
#pragma once

#include <QFont>
#include <QString>

namespace controls {

constexpr int kTipMaxWidth = 400;

// `text` with line feeds inserted so that no line is wider than `max_width` pixels in `font`
// (a single word wider than that stays whole). Existing line feeds are kept.
QString WrapTipText(const QString& text, const QFont& font, int max_width = kTipMaxWidth);

}  // namespace controls
