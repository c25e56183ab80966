#include "app/AppSetup.h"

#include "resources/Bitmaps.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pinvora::app {

void installFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

bool installJapaneseQtTranslation(QApplication& app) {
    auto* translator = new QTranslator(&app);
    const bool loaded =
        translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

void prepareApplication(QApplication& app) {
    installJapaneseQtTranslation(app);
    installFontSubstitutes();
    QApplication::setWindowIcon(resources::programIcon());
}

} // namespace pinvora::app
