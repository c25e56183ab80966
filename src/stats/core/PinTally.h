#pragma once
// The pin knock-down tally of the statistics and the texts it shows.
// Plain C++ (no Qt): the statistics window and "pinvora-db stats" share it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pinvora::stats {

// Counters summed over the tallied games. Kept in 64 bits so that a huge
// selection is reported as too large instead of wrapping; fitsIn32Bits()
// tells whether they still fit the 32-bit totals the window shows.
struct PinCounters {
    std::int64_t firstBallRacks = 0;
    std::int64_t secondBallRacks = 0;
    std::array<std::int64_t, 10> firstBallDown{}; // index 0 = pin 1
    std::array<std::int64_t, 10> secondBallDown{};

    bool fitsIn32Bits() const;
};

// Rate kinds of PinRates.
enum RateKind { kFirstRate = 0, kSecondRate = 1, kOverallRate = 2 };

// PinRate: [kind][pin index 0..9].
using PinRates = std::array<std::array<double, 10>, 3>;

// The three rates of every pin, in double precision: first = down on the
// first ball / racks; second = (1 - first) × cond, cond = down on the second
// ball / racks in which the pin survived the first; overall = their sum. A
// zero divisor (or no second ball anywhere) gives 0.
PinRates pinRates(const PinCounters& c);

class PinTally {
public:
    // Sets every counter to 0 (the start of a calculation that found games).
    void reset();

    // RackPins(i) = text trimmed of blanks. One char per character of the
    // stored text; only '1', '2' and '3' mean anything.
    void setRack(int i, std::string_view text);
    // The same from UTF-16 text: every non-ASCII unit becomes a character
    // that is none of the pin digits, so positions stay those of the text.
    void setRackUtf16(int i, std::u16string_view text);
    // The same from UTF-8 bytes as SQLite hands them out: one character per
    // UTF-16 unit SQLite would make of them (its own reading of bad bytes
    // included), so a rack reads as it does through setRackUtf16. A rack
    // of ASCII alone (all that the program writes) is read in place: text
    // must then stay valid until the game is counted.
    void setRackUtf8(int i, std::string_view text);
    std::string rack(int i) const { return std::string(view(i)); }

    // GetPinData: the twelve pin strings F1pin .. F12pin of one game.
    void GetPinData(const std::array<std::string_view, 12>& pins);
    // One rack of the frames 1-9 shape (i = 0..9).
    void GetPinCount(int i);
    // The 10th frame from racks 10, 11 and 12.
    void F10GetPin();
    // GetPinCount(0) .. GetPinCount(8), then F10GetPin(): one whole game.
    void countGame();

    const PinCounters& counters() const { return c_; }

    PinRates rates() const { return pinRates(c_); }

private:
    // Character at position pos (0-based) of rack i; '\0' beyond its end.
    char at(int i, int pos) const;
    void countFirstAndSecond(int i);
    // A rack that takes a single ball: its "2"s fell to a first ball.
    void countFirstOnly(int i);
    void allDownOnFirst();

    std::string_view view(int i) const { return views_[static_cast<std::size_t>(i)]; }
    // A rack read into racks_[i], viewed.
    void own(int i) { views_[static_cast<std::size_t>(i)] = racks_[static_cast<std::size_t>(i)]; }

    std::array<std::string, 12> racks_;      // the racks that had to be copied
    std::array<std::string_view, 12> views_; // every rack, in place or in racks_
    PinCounters c_;
};

// "0.00": at least one digit before the point, exactly two after it. The
// value is first written as a decimal of 15 significant digits and that
// decimal is rounded half away from zero, so 56402 / 400 (141.005) gives
// "141.01" although the nearest double lies a little below 141.005.
std::string formatFixed2(double value);

// The number part of the percent patterns: value × 100 (an exact decimal
// shift of the 15-digit form), two decimals, rounded as formatFixed2.
std::string formatPercent2(double value);

// The 23-character rate line of one pin: first rate in a 7-character field
// ending in "%", second and overall in 8-character fields ending in "% ".
std::string rateLine(double first, double second, double overall);

} // namespace pinvora::stats
