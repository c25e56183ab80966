#pragma once
// What the program sets up once before its first window: the translations
// of its texts, the fonts the windows name, and the icon.

#include <QString>

class QApplication;

namespace pinvora::app {

// Loads the catalogue <name>_ja_JP.qm (or a less specific one such as
// <name>_ja.qm) from folder and installs it for the whole run, whatever the
// system's locale. False, and nothing installed, when it cannot be loaded.
bool installTranslation(QApplication& app, const QString& name, const QString& folder);

// Qt's own Japanese catalogue (はい / いいえ on the standard buttons), from
// Qt's translations folder. False when it is not installed.
bool installJapaneseQtTranslation(QApplication& app);

// Every translation the program uses, in one place: in Japanese Qt's own
// texts; in English (an English locale, or --lang en on the command line)
// the catalogue of the program's own texts (platform::installLanguage).
void installTranslations(QApplication& app);

// The translations, the installed fonts in place of the ones the windows
// name (platform::installFontSubstitutes) and the program's icon.
void prepareApplication(QApplication& app);

} // namespace pinvora::app
