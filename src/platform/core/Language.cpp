/*
 * Picks Japanese or English from the locale, lets a command-line option override that, and
 * installs the English catalogue when it is needed. The caller passes the chosen language on to
 * installLanguage(), and rest holds the arguments left over for other parsing.
 */
#include "platform/core/Language.h"

#include <QCoreApplication>
#include <QTranslator>

// The catalogues are compiled into the program (translations/).
static void initCatalogues() {
    // Stays outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
    Q_INIT_RESOURCE(pinvora_translations);
}

namespace pinvora::platform {

namespace {

const QString kOption = QStringLiteral("--lang");

std::optional<Language> named(const QString& code) {
    if (code == QLatin1String("ja"))
        return Language::Japanese;
    if (code == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

} // namespace

Language languageOf(const QLocale& locale) {
    for (const QString& tag : locale.uiLanguages()) {
        // The part before the first hyphen decides, so "en-GB" gives "en".
        const QString code = tag.section(QLatin1Char('-'), 0, 0).toLower();
        if (const auto language = named(code))
            return *language;
    }
    return Language::Japanese;
}

LanguageChoice chooseLanguage(const QStringList& args, const QLocale& locale) {
    LanguageChoice c;
    c.language = languageOf(locale);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString value;
        if (a == kOption) {
            // Steps over the value too, so it does not land in rest.
            value = i + 1 < args.size() ? args[++i] : QString();
        } else if (a.startsWith(kOption + QLatin1Char('='))) {
            value = a.mid(kOption.size() + 1);
        } else {
            c.rest << a;
            continue;
        }
        if (const auto language = named(value)) {
            c.language = *language;
        } else {
            // A later valid option does not set ok back to true.
            c.ok = false;
            c.value = value;
        }
    }
    return c;
}

bool installLanguage(QCoreApplication& app, Language language) {
    if (language == Language::Japanese)
        return true;
    initCatalogues();
    // The application owns the translator, which must live as long as its texts are shown.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/i18n/pinvora_en.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace pinvora::platform
