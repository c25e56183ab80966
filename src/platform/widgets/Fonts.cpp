#include "platform/widgets/Fonts.h"

namespace pinvora::platform {

void installFontSubstitutes() {
    QFont::insertSubstitution(kGothicFamily, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(kFixedFamily, QStringLiteral("Liberation Mono"));
}

// Asked for by its other names as well, so that a window's captions fit
// their controls even where no substitute is installed.
QFont gothicFont(double points, bool bold) {
    QFont f(kGothicFamily);
    f.setFamilies({kGothicFamily, QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont fixedPitchFont(double points) {
    QFont f(kFixedFamily);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(points);
    return f;
}

} // namespace pinvora::platform
