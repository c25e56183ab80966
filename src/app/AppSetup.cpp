#include "app/AppSetup.h"

#include "platform/core/Language.h"
#include "platform/widgets/Fonts.h"
#include "resources/Bitmaps.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pinvora::app {

namespace {
// The windows speak Japanese whatever the system's locale is.
QLocale interfaceLocale() {
    return QLocale(QLocale::Japanese, QLocale::Japan);
}
} // namespace

bool installTranslation(QApplication& app, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(interfaceLocale(), name, QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

bool installJapaneseQtTranslation(QApplication& app) {
    return installTranslation(app, QStringLiteral("qtbase"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void installTranslations(QApplication& app) {
    // The system's locale or --lang: English replaces the Japanese texts,
    // and Qt's own buttons are English already.
    const platform::Language language =
        platform::chooseLanguage(QCoreApplication::arguments().mid(1)).language;
    if (language == platform::Language::English) {
        platform::installLanguage(app, language);
        return;
    }
    // Without Qt's catalogue the standard buttons read Yes / No; the program
    // runs on all the same.
    installJapaneseQtTranslation(app);
}

void prepareApplication(QApplication& app) {
    installTranslations(app);
    platform::installFontSubstitutes();
    platform::installApplicationFont();
    QApplication::setWindowIcon(resources::programIcon());
}

} // namespace pinvora::app
