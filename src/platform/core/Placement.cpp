/*
 * Converts window places between stored texts, twips and pixels, and finds a spot where a window
 * can still be grasped. A stored text goes through splitPlacement() and leadingNumber() to two
 * numbers, which placementPixels() turns into bounded pixels. The functions share no state and can
 * be called in any order.
 */
#include "platform/core/Placement.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace pinvora::platform {

namespace {

// Half to even, with the result kept inside the range of a 32-bit integer.
int roundHalfEven32(double x) {
    const double f = std::floor(x);
    const double diff = x - f;
    double r;
    if (diff < 0.5)
        r = f;
    else if (diff > 0.5)
        r = f + 1;
    else
        r = std::fmod(f, 2.0) == 0 ? f : f + 1;
    // Clamped before the cast, since converting a double outside int's range is undefined.
    r = std::clamp(r, double(std::numeric_limits<int>::min()),
                   double(std::numeric_limits<int>::max()));
    return int(r);
}

// How far apart two rectangles are (0 when they overlap), as the sum of the
// horizontal and vertical gaps.
long long gapBetween(const QRect& a, const QRect& b) {
    // An overlap makes both differences zero or less, so 0 wins; spans 0..99 and 150..199 give 150
    // - 99 = 51.
    auto gap = [](long long lo1, long long hi1, long long lo2, long long hi2) {
        return std::max({0LL, lo2 - hi1, lo1 - hi2});
    };
    return gap(a.left(), a.right(), b.left(), b.right()) +
           gap(a.top(), a.bottom(), b.top(), b.bottom());
}

bool titleReachable(const QRect& title, const QRect& screen) {
    const QRect on = title.intersected(screen);
    // A title smaller than the grip counts when all of it is visible.
    return !on.isEmpty() && on.width() >= std::min(kTitleGrip, title.width()) &&
           on.height() >= std::min(kTitleGripHeight, title.height());
}

} // namespace

QPoint reachablePlace(const QRect& frame, int titleHeight, const QList<QRect>& screens) {
    // At least one pixel high, as an empty rectangle would intersect no screen.
    const QRect title(frame.left(), frame.top(), frame.width(), std::max(1, titleHeight));
    if (screens.isEmpty() || std::any_of(screens.begin(), screens.end(),
                                         [&](const QRect& s) { return titleReachable(title, s); }))
        return frame.topLeft();
    const QRect s =
        *std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
            return gapBetween(title, a) < gapBetween(title, b);
        });
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A window 800 wide on a screen 0..1919 may start at 1120 at most; one wider than
    // the screen starts at its left edge.
    const int left =
        std::clamp(frame.left(), s.left(), std::max(s.left(), s.right() + 1 - frame.width()));
    const int top =
        std::clamp(frame.top(), s.top(), std::max(s.top(), s.bottom() + 1 - frame.height()));
    return {left, top};
}

int placementPixels(double twips, double lo, double hi) {
    double px = twips / kTwipsPerPixel;
    // Comes before the clamp, which would let a NaN through.
    if (std::isnan(px))
        px = 0;
    px = std::clamp(px, lo, hi);
    return int(std::lround(px));
}

QString displayNumber(long long n) {
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

QString placementText(long long first, long long second) {
    return displayNumber(first) + QLatin1Char('.') + displayNumber(second);
}

double leadingNumber(const QString& s) {
    int i = 0;
    const int n = int(s.size());
    while (i < n && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    std::string text;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-'))
            text += '-';
        ++i;
    }
    // No exponent is read, so "1e5" gives 1; a sign or point without a digit gives 0.
    bool point = false, digits = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            text += char(c.unicode());
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            text += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    double v = std::strtod(text.c_str(), nullptr);
    if (std::isinf(v))
        v = v > 0 ? DBL_MAX : -DBL_MAX;
    return v;
}

std::optional<std::pair<double, double>> splitPlacement(const QString& text) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return std::nullopt;
    // " 1200.-150" gives 1200 and -150; a second point belongs to the second number.
    return std::make_pair(leadingNumber(text.left(point)), leadingNumber(text.mid(point + 1)));
}

QString StrBeforeLast(QChar ch, const QString& s) {
    const qsizetype i = s.lastIndexOf(ch);
    return i < 0 ? s : s.left(i);
}

std::pair<int, int> centredPosition(int desktopRight, int desktopBottom, int windowWidth,
                                    int windowHeight) {
    // 1079 and 600 give 539.5 - 300 = 239.5, which rounds to the even 240.
    const int top = roundHalfEven32(desktopBottom / 2.0 - windowHeight / 2.0);
    const int left = roundHalfEven32(desktopRight / 2.0 - windowWidth / 2.0);
    return {std::max(0, left), std::max(0, top)};
}

} // namespace pinvora::platform
