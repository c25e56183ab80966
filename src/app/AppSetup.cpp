#include "app/AppSetup.h"

#include "platform/widgets/Fonts.h"
#include "resources/Bitmaps.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pinvora::app {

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
    platform::installFontSubstitutes();
    QApplication::setWindowIcon(resources::programIcon());
}

} // namespace pinvora::app
