#pragma once
// The scoring engine: counts the twelve racks of a game, draws the mark of
// every ball and writes the frame points, the handicap and the capped total.
// Qt-free; the score sheet copies a ScoreResult onto its controls.

#include <array>
#include <cstdint>
#include <string>

namespace pinvora::scoring {

constexpr int kRacks = 12; // rack indexes 0..11; 9, 10 and 11 belong to frame 10
constexpr int kPins = 10;

// Pin states as the pin buttons hold them. Any other value counts as standing.
enum PinState : std::int16_t { Standing = 1, FirstBall = 2, SecondBall = 3 };

// Mark glyphs, by resource number. 0 means an empty picture.
enum Glyph : std::int16_t {
    NoGlyph = 0,
    Digit1 = 101, // Digit1 + d - 1 is the digit d (1..9)
    Gutter = 110, // "G"
    Foul = 111,   // "F"
    Spare = 112,
    Strike = 113,
    Dash = 114,
};

using Rack = std::array<std::int16_t, kPins>;

// A game exactly as the score sheet shows it.
struct Game {
    std::array<Rack, kRacks> pins;    // pins[j][p-1] is pin p of rack index j
    std::array<bool, kRacks> fouls{}; // foul box of rack index j ticked
    std::string handicap;             // text of the handicap box Text1(10)

    Game(); // every pin standing, no foul, empty handicap
};

struct ScoreResult {
    std::array<std::int16_t, 11> FirstCount{};
    std::array<std::int16_t, 11> SecondCount{};
    std::int16_t F10ThirdCount = 0;
    std::array<std::int16_t, 10> Image1{}; // Glyph of Image1(0..9)
    std::array<std::int16_t, 11> Image2{}; // Glyph of Image2(0..10)
    // Text1(0..9): frame points with one leading blank; Text1(10): handicap;
    // Text1(11): handicap total, at most "300".
    std::array<std::string, 12> Text1;

    bool operator==(const ScoreResult&) const = default;
};

// Runs the whole calculation; the result depends on nothing but the game.
ScoreResult CalcScore(const Game& game);

// The handicap as the calculation reads it: a whole number in the 16-bit
// range after trimming blanks, else 0 (an empty box is 0 too).
std::int16_t ParseHandicap(const std::string& text);

} // namespace pinvora::scoring
