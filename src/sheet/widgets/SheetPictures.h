#pragma once
// The score sheet's captions, frames, buttons and labels drawn from the
// pictures kept in the user's cache folder (platform::StillPictures): at a
// later start they cost one picture each instead of their text.

#include <QByteArray>

namespace pinvora::platform {
class StillPictures;
}

namespace pinvora::sheet {

class GameScore;

// Adds every control of the sheet whose look its own state describes (plain
// buttons, tick boxes, labels, frame boxes); stamp names the program's build.
// The pictures belong to the sheet.
platform::StillPictures* keepSheetPictures(GameScore& sheet, const QByteArray& stamp);

} // namespace pinvora::sheet
