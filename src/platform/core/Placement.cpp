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
    r = std::clamp(r, double(std::numeric_limits<int>::min()),
                   double(std::numeric_limits<int>::max()));
    return int(r);
}

} // namespace

int placementPixels(double twips, double lo, double hi) {
    double px = twips / kTwipsPerPixel;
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
    return std::make_pair(leadingNumber(text.left(point)), leadingNumber(text.mid(point + 1)));
}

QString StrBeforeLast(QChar ch, const QString& s) {
    const qsizetype i = s.lastIndexOf(ch);
    return i < 0 ? s : s.left(i);
}

std::pair<int, int> centredPosition(int desktopRight, int desktopBottom, int windowWidth,
                                    int windowHeight) {
    const int top = roundHalfEven32(desktopBottom / 2.0 - windowHeight / 2.0);
    const int left = roundHalfEven32(desktopRight / 2.0 - windowWidth / 2.0);
    return {std::max(0, left), std::max(0, top)};
}

} // namespace pinvora::platform
