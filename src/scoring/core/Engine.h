#pragma once
// The scoring engine: counts the twelve racks of a game, picks the mark of
// every ball and adds up the frame points, the handicap and the capped total.
// Qt-free and allocation-free; the result is numbers only (ScoreText.h turns
// them into the texts the score sheet shows).

#include <array>
#include <cstdint>
#include <string>

namespace pinvora::scoring {

constexpr int kRacks = 12; // rack indexes 0..11; 9, 10 and 11 belong to frame 10
constexpr int kPins = 10;
constexpr int kFrames = 10;
constexpr int kLastFrameRack = 9; // the first rack of frame 10
constexpr int kMaxTotal = 300;    // the handicap total never shows more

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
    std::string handicap;             // text of the handicap box

    Game(); // every pin standing, no foul, empty handicap
};

// One calculation of a game.
struct ScoreResult {
    // Pins each rack 0..10 counts for the points: those taken by its first
    // ball and by its second ball. A rack of frame 10 that was not played
    // counts 0. The foul rule decides the marks and the spare test, not these.
    std::array<std::int16_t, kRacks - 1> firstBallPins{};
    std::array<std::int16_t, kRacks - 1> secondBallPins{};
    // Rack 11, played after two strikes in frame 10: only its first ball counts.
    std::int16_t thirdRackPins = 0;

    // The marks of the balls: every frame's first and second ball (frame 10:
    // its first and second ball, whichever rack they fell on), and frame 10's
    // third ball.
    std::array<Glyph, kFrames> firstBallMark{};
    std::array<Glyph, kFrames> secondBallMark{};
    Glyph thirdBallMark = NoGlyph;

    // Points up to and including each frame, summed in 16 bits.
    std::array<std::int16_t, kFrames> framePoints{};
    std::int16_t score = 0;    // the game's points: framePoints of frame 10
    std::int16_t handicap = 0; // the handicap as read (ParseHandicap)
    // handicap + score, summed in 32 bits and capped at kMaxTotal; at least
    // -32768, so it fits 16 bits.
    std::int16_t total = 0;

    bool operator==(const ScoreResult&) const = default;
};

// Runs the whole calculation; the result depends on nothing but the game.
ScoreResult CalcScore(const Game& game);

// The pins each rack counts for the points, exactly as CalcScore counts them
// (its firstBallPins, secondBallPins and thirdRackPins), without the marks.
struct PinCounts {
    std::array<std::int16_t, kRacks - 1> first{};
    std::array<std::int16_t, kRacks - 1> second{};
    std::int16_t third = 0;
};
PinCounts CountPins(const Game& game);

// The game's points as CalcScore adds them up from counts: what the game
// would score with other counts, without scoring it again.
std::int16_t PointsOf(const PinCounts& counts);

// What frame i (0-9) adds to the points from the pins each rack counts: the
// one rule of the points, which CalcScore and PointsOf add up.
inline int FrameAdd(const std::array<std::int16_t, kRacks - 1>& F,
                    const std::array<std::int16_t, kRacks - 1>& S, std::int16_t third, int i) {
    if (i == kLastFrameRack)
        return F[i] + S[i] + third + F[i + 1] + S[i + 1];
    if (F[i] == 10)
        return F[i + 1] == 10 ? F[i] + F[i + 1] + F[i + 2] : F[i] + F[i + 1] + S[i + 1];
    if (F[i] + S[i] == 10)
        return F[i] + S[i] + F[i + 1];
    return F[i] + S[i];
}

// What frames from..to add to those points. Frame i reads the counts of
// racks i to i+2 only, so a change to one rack's counts changes the points
// by what it changes here for the frames that read it.
inline int FramesAdd(const PinCounts& counts, int from, int to) {
    int sum = 0;
    for (int i = from < 0 ? 0 : from; i <= to && i < kFrames; ++i)
        sum += FrameAdd(counts.first, counts.second, counts.third, i);
    return sum;
}

// The handicap as the calculation reads it: a whole number in the 16-bit
// range after trimming blanks, else 0 (an empty box is 0 too).
std::int16_t ParseHandicap(const std::string& text);

} // namespace pinvora::scoring
