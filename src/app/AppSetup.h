#pragma once
// What the program sets up once before its first window: Qt's own Japanese
// texts for the standard buttons, the fonts the windows name, and the icon.

class QApplication;

namespace pinvora::app {

// Maps the fonts the windows ask for to installed ones:
// "ＭＳ Ｐゴシック" -> IPAPGothic, "Courier New" -> Liberation Mono.
void installFontSubstitutes();

// Loads Qt's Japanese translation (はい / いいえ on the standard buttons),
// whatever the system's locale. False when it is not installed.
bool installJapaneseQtTranslation(QApplication& app);

// All of the above and the program's icon.
void prepareApplication(QApplication& app);

} // namespace pinvora::app
