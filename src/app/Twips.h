#pragma once
// Design places of the shell's windows are in twips; the widgets take
// pixels at 15 twips to a pixel.

#include "platform/Placement.h"

#include <QRect>
#include <QSize>
#include <cmath>

namespace pinvora::app {

inline int px(int twips) {
    return static_cast<int>(std::lround(twips / double(platform::kTwipsPerPixel)));
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

inline QSize twipsSize(int width, int height) {
    return QSize(px(width), px(height));
}

} // namespace pinvora::app
