#pragma once
// What the program sets up once before its first window: Qt's own Japanese
// texts for the standard buttons, the fonts the windows name, and the icon.

class QApplication;

namespace pinvora::app {

// Loads Qt's Japanese translation (はい / いいえ on the standard buttons),
// whatever the system's locale. False when it is not installed.
bool installJapaneseQtTranslation(QApplication& app);

// That, the installed fonts in place of the ones the windows name
// (platform::installFontSubstitutes) and the program's icon.
void prepareApplication(QApplication& app);

} // namespace pinvora::app
