#include "scoring/core/ScoreText.h"

#include <charconv>

namespace pinvora::scoring {

namespace {

// Writes n as decimal digits, with one leading blank when withBlank is set
// and n is not negative. The texts are a few characters long and fit the
// string's own buffer, so nothing is allocated.
void setNumberText(std::string& box, int n, bool withBlank) {
    char buf[16];
    char* first = buf + 1;
    char* const end = std::to_chars(first, buf + sizeof buf, n).ptr;
    if (withBlank && n >= 0)
        *--first = ' ';
    box.assign(first, end);
}

std::string numberText(int n, bool withBlank) {
    std::string s;
    setNumberText(s, n, withBlank);
    return s;
}

} // namespace

std::string framePointsText(int points) {
    return numberText(points, true);
}

std::string handicapText(int handicap) {
    return numberText(handicap, false);
}

std::string totalText(int total) {
    return numberText(total, false);
}

StripTexts stripTexts(const ScoreResult& result) {
    StripTexts t;
    for (int f = 0; f < kFrames; ++f)
        setNumberText(t.framePoints[f], result.framePoints[f], true);
    setNumberText(t.handicap, result.handicap, false);
    setNumberText(t.total, result.total, false);
    return t;
}

} // namespace pinvora::scoring
