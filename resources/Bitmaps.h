#pragma once
// The program's bitmaps: the mark glyphs of the score sheet, the three pin
// pictures and the two icons. Needs a QGuiApplication.

#include <QIcon>
#include <QPixmap>

namespace pinvora::resources {

// Mark glyph 101..114 (digits 1-9, G, F, spare, strike, dash); a null
// pixmap for any other number.
QPixmap markGlyph(int number);

// Pin picture of a pin state: 1 standing, 2 down on the first ball, 3 down
// on the second ball; a null pixmap for any other state.
QPixmap pinPicture(int state);

QIcon programIcon();
QIcon dbFileIcon();

} // namespace pinvora::resources
