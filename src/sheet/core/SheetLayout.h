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
    std::array<QRect, 11> shape1; // Shape1(0..10)
    std::array<QRect, 10> image1; // Image1(0..9)
    std::array<QRect, 11> image2; // Image2(0..10)
    std::array<QRect, 12> text1;  // Text1(0..11)
};

// Each Left follows from the Left and Width the previous box has just been
// given. The boxes of frame 10 and of the totals keep their designed widths
// (900 and 897 twips); frame 10's is widened by ten pixels.
StripLayout stripLayout();

} // namespace pinvora::sheet
