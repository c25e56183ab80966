#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace pinvora::platform {

void installFontSubstitutes() {
    QFont::insertSubstitution(kGothicFamily, kGothicStandIn);
    QFont::insertSubstitution(kFixedFamily, QStringLiteral("Liberation Mono"));
}

QString gothicFamily() {
    // Looked up once: the font is then asked for by a name that is there,
    // and no fallback list is searched. The names are looked for in the list
    // of installed families: QFontDatabase::hasFamily would have fontconfig
    // match each one as an alias first.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& name : {kGothicFamily, QStringLiteral("MS PGothic")}) {
            if (installed.contains(name, Qt::CaseInsensitive))
                return name;
        }
        return kGothicStandIn;
    }();
    return family;
}

QFont gothicFont(double points, bool bold) {
    QFont f(gothicFamily());
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void installApplicationFont() {
    QApplication::setFont(gothicFont(kWindowPoints));
}

QFont fixedPitchFont(double points) {
    QFont f(kFixedFamily);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(points);
    return f;
}

} // namespace pinvora::platform
