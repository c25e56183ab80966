#pragma once
// The fonts the windows are designed in, and the installed fonts that take
// their place.

#include <QFont>
#include <QString>
#include <QStringList>

namespace pinvora::platform {

inline const QString kGothicFamily = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kFixedFamily = QStringLiteral("Courier New");

// Maps the fonts the windows ask for to installed ones:
// "ＭＳ Ｐゴシック" -> IPAPGothic, "Courier New" -> Liberation Mono.
void installFontSubstitutes();

// The proportional Gothic of the windows at a point size.
QFont gothicFont(double points, bool bold = false);

// A fixed-pitch font, for columns that must line up.
QFont fixedPitchFont(double points);

} // namespace pinvora::platform
