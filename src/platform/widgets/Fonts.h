#pragma once
// The fonts the windows are designed in, and the installed fonts that take
// their place.

#include <QFont>
#include <QString>
#include <QStringList>

namespace pinvora::platform {

inline const QString kGothicFamily = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kFixedFamily = QStringLiteral("Courier New");
// The installed Gothic that stands in for it.
inline const QString kGothicStandIn = QStringLiteral("IPAPGothic");
// The point size of the windows' own texts.
constexpr double kWindowPoints = 9;

// Maps the fonts the windows ask for to installed ones:
// "ＭＳ Ｐゴシック" -> IPAPGothic, "Courier New" -> Liberation Mono.
void installFontSubstitutes();

// The family the windows' Gothic is drawn in: the designed one where it is
// installed (by either of its names), else its stand-in.
QString gothicFamily();

// The proportional Gothic of the windows at a point size, asked for by
// gothicFamily().
QFont gothicFont(double points, bool bold = false);

// Every window and message box writes in the Gothic unless it asks for
// another font. Needs the QApplication.
void installApplicationFont();

// A fixed-pitch font, for columns that must line up.
QFont fixedPitchFont(double points);

} // namespace pinvora::platform
