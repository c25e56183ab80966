#include "stats/core/PinTally.h"

#include "balls/core/DecimalText.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace pinvora::stats {

namespace {

constexpr std::string_view kStrike = "2222222222";

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::u16string_view trimBlanks(std::u16string_view s) {
    while (!s.empty() && s.front() == u' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == u' ')
        s.remove_suffix(1);
    return s;
}

// Right-aligns a field: the callers put more blanks in front than needed and the surplus is cut
// from the left. Text of n characters or fewer comes back whole.
std::string lastChars(const std::string& s, std::size_t n) {
    return s.size() > n ? s.substr(s.size() - n) : s;
}

} // namespace

bool PinCounters::fitsIn32Bits() const {
    // Only the upper limit is tested, because the tally starts its counters at 0 and only adds to
    // them.
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    if (firstBallRacks > max || secondBallRacks > max)
        return false;
    for (int p = 0; p < 10; ++p)
        if (firstBallDown[static_cast<std::size_t>(p)] > max ||
            secondBallDown[static_cast<std::size_t>(p)] > max)
            return false;
    return true;
}

// Clears the counters only; the racks keep their last text.
void PinTally::reset() {
    c_ = PinCounters{};
}

void PinTally::setRack(int i, std::string_view text) {
    racks_[static_cast<std::size_t>(i)].assign(trimBlanks(text));
    own(i);
}

void PinTally::setRackUtf16(int i, std::u16string_view text) {
    text = trimBlanks(text);
    std::string& r = racks_[static_cast<std::size_t>(i)];
    r.resize(text.size()); // keeps its capacity from game to game
    for (std::size_t k = 0; k < text.size(); ++k)
        r[k] = text[k] < 0x80 ? static_cast<char>(text[k]) : '?';
    own(i);
}

namespace {

// The code point SQLite reads from a lead byte at s[k] and the continuation
// bytes after it (k is moved past them); U+FFFD where SQLite puts it.
std::uint32_t readUtf8Sequence(std::string_view s, std::size_t& k) {
    static constexpr unsigned char kLeadBits[64] = {
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c,
        0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
        0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
        0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x00, 0x01, 0x02, 0x03,
        0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00};
    // The index needs a byte of 0xc0 or more; the caller has already taken the smaller ones.
    std::uint32_t c = kLeadBits[static_cast<unsigned char>(s[k++]) - 0xc0];
    while (k < s.size() && (static_cast<unsigned char>(s[k]) & 0xc0) == 0x80)
        c = (c << 6) + (0x3f & static_cast<unsigned char>(s[k++]));
    // Overlong forms of ASCII, surrogates and U+FFFE/U+FFFF become U+FFFD, which counts as one
    // UTF-16 unit.
    if (c < 0x80 || (c & 0xfffff800) == 0xd800 || (c & 0xfffffffe) == 0xfffe)
        c = 0xfffd;
    return c;
}

} // namespace

void PinTally::setRackUtf8(int i, std::string_view text) {
    // Ten ASCII characters, no blank at either end (every rack the program
    // writes): read where it is, tested in two loads.
    if (text.size() == 10 && text.front() != ' ' && text.back() != ' ') {
        std::uint64_t head = 0;
        std::uint16_t tail = 0;
        std::memcpy(&head, text.data(), 8);
        std::memcpy(&tail, text.data() + 8, 2);
        if (((head | tail) & 0x8080808080808080ull) == 0) {
            views_[static_cast<std::size_t>(i)] = text;
            return;
        }
    }
    text = trimBlanks(text);
    // ASCII alone: read where it is too.
    std::size_t k = 0;
    while (k < text.size() && static_cast<unsigned char>(text[k]) < 0x80)
        ++k;
    if (k == text.size()) {
        views_[static_cast<std::size_t>(i)] = text;
        return;
    }
    // Else copied; the string keeps its capacity from game to game.
    std::string& r = racks_[static_cast<std::size_t>(i)];
    r.assign(text.substr(0, k));
    while (k < text.size()) {
        const auto b = static_cast<unsigned char>(text[k]);
        if (b < 0x80) {
            r += static_cast<char>(b);
            ++k;
        } else if (b < 0xc0) {
            r += '?'; // a stray continuation byte is a character of its own
            ++k;
        } else {
            r.append(readUtf8Sequence(text, k) > 0xffff ? 2 : 1, '?');
        }
    }
    own(i);
}

void PinTally::GetPinData(const std::array<std::string_view, 12>& pins) {
    for (int i = 0; i < 12; ++i)
        setRack(i, pins[static_cast<std::size_t>(i)]);
}

char PinTally::at(int i, int pos) const {
    const std::string_view r = view(i);
    return static_cast<std::size_t>(pos) < r.size() ? r[static_cast<std::size_t>(pos)] : '\0';
}

void PinTally::allDownOnFirst() {
    c_.firstBallRacks += 1;
    for (auto& d : c_.firstBallDown)
        d += 1;
}

void PinTally::countFirstAndSecond(int i) {
    c_.firstBallRacks += 1;
    c_.secondBallRacks += 1;
    const std::string_view r = view(i);
    const std::size_t n = std::min<std::size_t>(r.size(), 10); // past the end: no pin down
    for (std::size_t p = 0; p < n; ++p) {
        c_.firstBallDown[p] += r[p] == '2';
        c_.secondBallDown[p] += r[p] == '3';
    }
}

void PinTally::countFirstOnly(int i) {
    c_.firstBallRacks += 1;
    const std::string_view r = view(i);
    const std::size_t n = std::min<std::size_t>(r.size(), 10);
    for (std::size_t p = 0; p < n; ++p)
        c_.firstBallDown[p] += r[p] == '2';
}

void PinTally::GetPinCount(int i) {
    if (view(i) == kStrike)
        allDownOnFirst();
    else
        countFirstAndSecond(i);
}

void PinTally::F10GetPin() {
    if (view(9) != kStrike) {
        int down = 0;
        for (int p = 0; p < 10; ++p)
            if (at(9, p) != '1')
                ++down;
        // Open or spare, rack 10 counts as any rack of frames 1-9 that is no
        // strike; a spare adds the bonus ball on rack 11, only as a first ball.
        countFirstAndSecond(9);
        if (down == 10)
            countFirstOnly(10);
        return;
    }

    allDownOnFirst();
    if (view(10) != kStrike) {
        countFirstAndSecond(10);
        return;
    }
    allDownOnFirst();
    // Rack 12 takes only the last ball, which is a first ball.
    countFirstOnly(11);
}

// A game adds 10 to 12 first-ball racks: 10 when the last frame is open, 12 when it begins with
// two strikes.
void PinTally::countGame() {
    for (int i = 0; i < 9; ++i)
        GetPinCount(i);
    F10GetPin();
}

PinRates pinRates(const PinCounters& c) {
    PinRates r{};
    for (std::size_t p = 0; p < 10; ++p) {
        const double racks = static_cast<double>(c.firstBallRacks);
        const double first =
            c.firstBallRacks != 0 ? static_cast<double>(c.firstBallDown[p]) / racks : 0.0;
        // Racks that still held this pin after their first ball. With 10 racks, 6 down on the
        // first ball and 2 on the second, standing is 4, cond 0.5, second 0.4 × 0.5 = 0.2 and
        // overall 0.8.
        const std::int64_t standing = c.firstBallRacks - c.firstBallDown[p];
        const double cond =
            (c.secondBallRacks != 0 && standing != 0)
                ? static_cast<double>(c.secondBallDown[p]) / static_cast<double>(standing)
                : 0.0;
        const double second = (1.0 - first) * cond;
        r[kFirstRate][p] = first;
        r[kSecondRate][p] = second;
        r[kOverallRate][p] = first + second;
    }
    return r;
}

std::string formatFixed2(double value) {
    return balls::decimalText(value, 2);
}

std::string formatPercent2(double value) {
    return balls::decimalText(value, 2, 2);
}

std::string rateLine(double first, double second, double overall) {
    // 0.5 gives " 50.00%" here, and 1.0 fills all seven characters with "100.00%".
    return lastChars("     " + formatPercent2(first) + "%", 7) +
           lastChars("     " + formatPercent2(second) + "% ", 8) +
           lastChars("    " + formatPercent2(overall) + "% ", 8);
}

} // namespace pinvora::stats
