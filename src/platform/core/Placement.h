#pragma once
// Window placement arithmetic: positions (and the ball register's size) are
// stored as texts in twips, "top.left" / "height.width", each number in
// display form (one blank before a number that is not negative). Windows
// are placed with these in platform/widgets/WindowPlacement.h.

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <utility>

namespace pinvora::platform {

constexpr int kTwipsPerPixel = 15;

// Design places are in twips; widgets take pixels. Rounded to the nearest
// pixel (15 is odd, so a whole number of twips never falls on a tie).
constexpr int px(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr QRect twipsRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}
constexpr QSize twipsSize(int width, int height) {
    return QSize(px(width), px(height));
}
constexpr int twips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// A stored number of twips as pixels: rounded, clamped to [lo, hi]; a
// value that is not a number gives 0.
int placementPixels(double twips, double lo, double hi);

// Positions outside this range (in pixels) cannot be meant; a hand-edited
// or damaged text is clamped to it instead of moving the window to nowhere.
constexpr double kMaxPlacementPixels = 1000000.0;

// " 1200" / "-150": the display form of a whole number.
QString displayNumber(long long n);

// "first.second", both in display form, as a placement is stored.
QString placementText(long long first, long long second);

// The lenient text-to-number rule: leading blanks skipped, an optional sign,
// digits and one decimal point, reading stops at the first other character;
// no number gives 0. Values beyond the range of a double clamp.
double leadingNumber(const QString& s);

// Splits a stored text at its first point. A text without a point gives
// nothing (the caller keeps its defaults).
std::optional<std::pair<double, double>> splitPlacement(const QString& text);

QString StrBeforeLast(QChar ch, const QString& s);

// Centring on the desktop: half the desktop's right and bottom less half the
// window's outer width and height, real division, rounded half to even;
// negatives become 0. Returns (left, top) in pixels.
std::pair<int, int> centredPosition(int desktopRight, int desktopBottom, int windowWidth,
                                    int windowHeight);

// A window can be taken and moved by its title bar when at least
// kTitleGrip × kTitleGripHeight pixels of it (the top titleHeight pixels of the
// outer rectangle) lie on one screen.
constexpr int kTitleGrip = 40;
constexpr int kTitleGripHeight = 8;

// Where a window whose outer rectangle would be frame goes: unchanged when its
// title bar can be reached on one of the screens (their usable areas);
// otherwise onto the screen nearest to it, as much of the window on it as
// fits, its top left corner first. No screens: unchanged.
QPoint reachablePlace(const QRect& frame, int titleHeight, const QList<QRect>& screens);

} // namespace pinvora::platform
