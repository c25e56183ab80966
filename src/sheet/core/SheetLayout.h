#pragma once
// Places of the score sheet's controls. Design places are in twips
// (15 to a pixel); the score strip is computed in pixels when the sheet loads.

#include "platform/core/Placement.h"

#include <QRect>
#include <array>

namespace pinvora::sheet {

using platform::px;
using platform::twipsRect;

// The score strip: boxes of frames 1-10 and of the handicap/total, the mark
// pictures and the point boxes.
struct StripLayout {
    std::array<QRect, 11> boxes;       // frames 1-10, then the handicap and total
    std::array<QRect, 10> firstMarks;  // first-ball marks of frames 1-10
    std::array<QRect, 11> laterMarks;  // second-ball marks, then frame 10's third
    std::array<QRect, 12> numberBoxes; // frame points, handicap, total
};

// Each Left follows from the Left and Width the previous box has just been
// given. The boxes of frame 10 and of the totals keep their designed widths
// (900 and 897 twips); frame 10's is widened by ten pixels.
StripLayout stripLayout();

// Where the key list's window (outer size `list`) goes beside the sheet
// (outer rectangle `sheet`), `gap` pixels off it and inside the screen's
// usable area: on its right, else its left, else below, else above; when
// none has room, on its right moved into the screen as far as it goes.
QPoint keyListPlace(const QRect& sheet, const QSize& list, const QRect& screen, int gap = 8);

} // namespace pinvora::sheet
