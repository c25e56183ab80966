#include "scoring/core/Engine.h"

#include <string_view>

namespace pinvora::scoring {

Game::Game() {
    for (Rack& rack : pins)
        rack.fill(Standing);
}

namespace {

// The glyph of a digit d (1..9).
constexpr Glyph digitGlyph(int d) {
    return static_cast<Glyph>(Digit1 + d - 1);
}

// One run of the calculation over one game. The counts and marks live in
// the result, which starts empty on every run, so nothing carries over.
// The game's points from the pins each rack counts, and those up to each
// frame into framePoints when it is given.
std::int16_t addFramePoints(const std::array<std::int16_t, kRacks - 1>& F,
                            const std::array<std::int16_t, kRacks - 1>& S, std::int16_t third,
                            std::array<std::int16_t, kFrames>* framePoints) {
    std::int16_t pt = 0;
    for (int i = 0; i < kFrames; ++i) {
        pt = static_cast<std::int16_t>(pt + FrameAdd(F, S, third, i));
        if (framePoints)
            (*framePoints)[static_cast<std::size_t>(i)] = pt;
    }
    return pt;
}

class ScoreCalc {
public:
    ScoreCalc(const Game& game, ScoreResult& result) : game_(game), r_(result) {}

    void run() {
        for (int j = 0; j < kLastFrameRack; ++j) {
            auto [n, s] = count(j);
            r_.firstBallPins[j] = n;
            r_.secondBallPins[j] = s;
            markFrame(j, n, s);
        }
        countLastFrame();
        addPoints();
    }

private:
    struct Counts {
        std::int16_t first = 0;  // pins in state 2
        std::int16_t second = 0; // pins in state 3
    };

    Counts count(int rack) const {
        int n = 0, s = 0;
        for (std::int16_t pin : game_.pins[rack]) {
            n += pin == FirstBall;
            s += pin == SecondBall;
        }
        return {static_cast<std::int16_t>(n), static_cast<std::int16_t>(s)};
    }

    // Frame 10: which of its racks count and the marks of its balls.
    void countLastFrame() {
        const int j = kLastFrameRack;
        auto [n, s] = count(j);
        r_.firstBallPins[j] = n;
        r_.secondBallPins[j] = s;

        if (n == 10) {
            // Strike with the first ball: the fresh rack takes the second ball.
            r_.firstBallMark[j] = Strike;
            auto [a, b] = count(j + 1);
            r_.firstBallPins[j + 1] = a;
            r_.secondBallPins[j + 1] = b;
            if (a == 10) {
                // Second strike: only the first ball on the third rack counts.
                r_.secondBallMark[j] = Strike;
                const std::int16_t t = count(j + 2).first;
                r_.thirdRackPins = t;
                markThirdBall(t);
                if (game_.fouls[j + 2])
                    r_.thirdBallMark = Foul;
            } else {
                markFreshRack(a, b);
            }
            return;
        }

        // A foul on the first ball turns n into 0 here, so ten pins taken
        // by the second ball after a foul are a spare.
        if (markFrame(j, n, s) + s == 10) {
            const std::int16_t c = count(j + 1).first;
            r_.firstBallPins[j + 1] = c;
            markThirdBall(c);
        }
        // An open frame 10: whatever the later racks show is not played,
        // and the racks count 0 as the result starts.
    }

    // The mark of a first ball that was no strike and no foul: G for none,
    // the digit for 1-9. Any other count leaves the mark as it is.
    static void firstBallMark(Glyph& mark, std::int16_t n) {
        if (n == 0)
            mark = Gutter;
        else if (n >= 1 && n <= 9)
            mark = digitGlyph(n);
    }

    // The mark of a later ball that made no spare: a dash for none, the
    // digit for 1-9. Any other count leaves the mark as it is.
    static void laterBallMark(Glyph& mark, std::int16_t n) {
        if (n == 0)
            mark = Dash;
        else if (n >= 1 && n <= 9)
            mark = digitGlyph(n);
    }

    // Marks of frames 1-9 and of the first rack of frame 10. Under a ticked
    // foul box the first ball took nothing, whatever its pins show. Returns
    // the first ball's pins as the spare test sees them.
    std::int16_t markFrame(int j, std::int16_t first, std::int16_t second) {
        if (game_.fouls[j]) {
            r_.firstBallMark[j] = Foul;
            first = 0;
        } else if (first == 10) {
            r_.secondBallMark[j] = Strike;
            return first;
        } else {
            firstBallMark(r_.firstBallMark[j], first);
        }

        if (first + second == 10)
            r_.secondBallMark[j] = Spare;
        else
            laterBallMark(r_.secondBallMark[j], second);
        return first;
    }

    // Marks of the fresh rack of frame 10 after a strike, when its first ball
    // (the frame's second) was not a strike.
    void markFreshRack(std::int16_t first, std::int16_t second) {
        if (game_.fouls[kLastFrameRack + 1]) {
            r_.secondBallMark[kLastFrameRack] = Foul;
            first = 0;
        } else {
            firstBallMark(r_.secondBallMark[kLastFrameRack], first);
        }

        if (first + second == 10)
            r_.thirdBallMark = Spare;
        else
            laterBallMark(r_.thirdBallMark, second);
    }

    // Mark of the last ball of frame 10; a ball that took nothing is a dash.
    void markThirdBall(std::int16_t pins) {
        if (pins == 10)
            r_.thirdBallMark = Strike;
        else
            laterBallMark(r_.thirdBallMark, pins);
    }

    void addPoints() {
        const std::int16_t pt = addFramePoints(r_.firstBallPins, r_.secondBallPins,
                                               r_.thirdRackPins, &r_.framePoints);
        r_.score = pt;

        const std::int16_t h = ParseHandicap(game_.handicap);
        r_.handicap = h;

        // Summed in 32 bits: a large pasted handicap must not wrap round to a
        // negative total.
        const std::int32_t total = std::int32_t{h} + pt;
        r_.total = static_cast<std::int16_t>(total > kMaxTotal ? kMaxTotal : total);
    }

    const Game& game_;
    ScoreResult& r_;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::int16_t ParseHandicap(const std::string& text) {
    std::string_view v(text);
    while (!v.empty() && isBlank(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && isBlank(v.back()))
        v.remove_suffix(1);

    bool negative = false;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    if (v.empty())
        return 0;

    // Digits only; std::from_chars would also stop early at a stray character.
    std::int32_t value = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
        if (value > 32768)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > 32767)
        return 0;
    return static_cast<std::int16_t>(value);
}

PinCounts CountPins(const Game& game) {
    PinCounts c;
    // the pins of rack j taken by its first and by its second ball
    const auto count = [&game](int j, std::int16_t& first, std::int16_t& second) {
        int n = 0, s = 0;
        for (std::int16_t pin : game.pins[static_cast<std::size_t>(j)]) {
            n += pin == FirstBall;
            s += pin == SecondBall;
        }
        first = static_cast<std::int16_t>(n);
        second = static_cast<std::int16_t>(s);
    };
    for (int j = 0; j <= kLastFrameRack; ++j)
        count(j, c.first[j], c.second[j]);
    const int j = kLastFrameRack;
    std::int16_t unused = 0;
    if (c.first[j] == 10) {
        count(j + 1, c.first[j + 1], c.second[j + 1]);
        if (c.first[j + 1] == 10)
            count(j + 2, c.third, unused);
    } else if ((game.fouls[j] ? 0 : c.first[j]) + c.second[j] == 10) {
        count(j + 1, c.first[j + 1], unused); // the bonus ball after a spare
    }
    return c;
}

std::int16_t PointsOf(const PinCounts& counts) {
    return addFramePoints(counts.first, counts.second, counts.third, nullptr);
}



ScoreResult CalcScore(const Game& game) {
    ScoreResult result;
    ScoreCalc(game, result).run();
    return result;
}

} // namespace pinvora::scoring
