#pragma once
// The language of the program's texts. The texts are written in Japanese
// (the windows and messages; pinvora-db's own texts in English), and an
// English catalogue built with the program replaces the Japanese ones. The
// system's locale decides, and "--lang ja|en" on the command line overrides it.

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace pinvora::platform {

enum class Language { Japanese, English };

struct LanguageChoice {
    Language language = Language::Japanese;
    QStringList rest; // the command line without the language option
    bool ok = true;   // false: the option names no language we have
    QString value;    // what the option gave, for the message when !ok
};

// The language of a locale: English for English, Japanese for Japanese and
// for any other (the first of the locale's interface languages that is one
// of the two decides).
Language languageOf(const QLocale& locale);

// "--lang ja|en" or "--lang=ja|en" anywhere in args, the last one given
// winning; without one, locale's language.
LanguageChoice chooseLanguage(const QStringList& args, const QLocale& locale = QLocale::system());

// Installs the catalogue of language for the whole run, in front of any
// installed before (Japanese needs none). False when it cannot be loaded.
bool installLanguage(QCoreApplication& app, Language language);

} // namespace pinvora::platform
