#include "scoring/core/Engine.h"

#include <charconv>
#include <string_view>

namespace pinvora::scoring {

Game::Game() {
    for (Rack& rack : pins)
        rack.fill(Standing);
}

namespace {

// The glyph of a digit d (1..9).
constexpr std::int16_t digitGlyph(int d) {
    return static_cast<std::int16_t>(100 + d);
}

// Writes n as decimal digits, with one leading blank when withBlank is set
// and n is not negative. The texts are a few characters long, so they stay
// in the string's own buffer and the calculation allocates nothing.
void setNumberText(std::string& box, long n, bool withBlank) {
    char buf[24];
    char* const end = buf + sizeof buf;
    char* const first = std::to_chars(buf, end, n).ptr;
    box.clear();
    if (withBlank && n >= 0)
        box.push_back(' ');
    for (const char* c = buf; c != first; ++c)
        box.push_back(*c);
}

// One run of the calculation over one game. The counts and pictures live in
// the result, which starts empty on every run, so nothing carries over.
class ScoreCalc {
public:
    ScoreCalc(const Game& game, ScoreResult& result) : game_(game), r_(result) {}

    void CalcScore() {
        r_.F10ThirdCount = 0;

        for (int j = 0; j <= 8; ++j) {
            auto [n, s] = count(j);
            r_.Image1[j] = NoGlyph;
            r_.Image2[j] = NoGlyph;
            r_.FirstCount[j] = n;
            r_.SecondCount[j] = s;
            GrpSetFst(j, n, s);
        }

        auto [n, s] = count(9);
        r_.FirstCount[9] = n;
        r_.SecondCount[9] = s;

        if (n == 10) {
            // Strike with the first ball: the fresh rack takes the second ball.
            r_.Image1[9] = Strike;
            auto [a, b] = count(10);
            r_.FirstCount[10] = a;
            r_.SecondCount[10] = b;
            if (a == 10) {
                // Second strike: only the first ball on the third rack counts.
                r_.Image2[9] = Strike;
                std::int16_t t = count(11).first;
                r_.F10ThirdCount = t;
                GrpSetA1(t);
                if (game_.fouls[11])
                    r_.Image2[10] = Foul;
            } else {
                GrpSetb1(a, b);
            }
        } else {
            r_.Image2[10] = NoGlyph;
            // A foul on the first ball turns n into 0 here, so ten pins taken
            // by the second ball after a foul are a spare.
            GrpSetFst(9, n, s);
            if (n + s == 10) {
                std::int16_t c = count(10).first;
                r_.FirstCount[10] = c;
                GrpSetA1(c);
                r_.SecondCount[10] = 0;
            } else {
                // Open frame 10: whatever the later racks show is not played.
                r_.FirstCount[10] = 0;
                r_.SecondCount[10] = 0;
                r_.F10ThirdCount = 0;
            }
        }

        CalcPoint10Frame();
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

    // The mark of a first ball that was no strike and no foul: G for none,
    // the digit for 1-9. Any other count leaves the picture as it is.
    static void firstBallMark(std::int16_t& picture, std::int16_t n) {
        if (n == 0)
            picture = Gutter;
        else if (n >= 1 && n <= 9)
            picture = digitGlyph(n);
    }

    // The mark of a later ball that made no spare: a dash for none, the
    // digit for 1-9. Any other count leaves the picture as it is.
    static void laterBallMark(std::int16_t& picture, std::int16_t n) {
        if (n == 0)
            picture = Dash;
        else if (n >= 1 && n <= 9)
            picture = digitGlyph(n);
    }

    // Marks of frames 1-9 and of the first rack of frame 10.
    void GrpSetFst(int jyu, std::int16_t& fst, std::int16_t snd) {
        if (game_.fouls[jyu]) {
            r_.Image1[jyu] = Foul;
            fst = 0;
        } else if (fst == 10) {
            r_.Image2[jyu] = Strike;
            return;
        } else {
            firstBallMark(r_.Image1[jyu], fst);
        }

        if (fst + snd == 10)
            r_.Image2[jyu] = Spare;
        else
            laterBallMark(r_.Image2[jyu], snd);
    }

    // Marks of the fresh rack of frame 10 after a strike, when its first ball
    // (the frame's second) was not a strike.
    void GrpSetb1(std::int16_t& fst, std::int16_t snd) {
        if (game_.fouls[10]) {
            r_.Image2[9] = Foul;
            fst = 0;
        } else {
            firstBallMark(r_.Image2[9], fst);
        }

        if (fst + snd == 10)
            r_.Image2[10] = Spare;
        else
            laterBallMark(r_.Image2[10], snd);
    }

    // Mark of the last ball of frame 10; a ball that took nothing is a dash.
    void GrpSetA1(std::int16_t i) {
        if (i == 10)
            r_.Image2[10] = Strike;
        else
            laterBallMark(r_.Image2[10], i);
    }

    void CalcPoint10Frame() {
        const auto& F = r_.FirstCount;
        const auto& S = r_.SecondCount;
        std::int16_t pt = 0;

        for (int i = 0; i <= 8; ++i) {
            int add;
            if (F[i] == 10) {
                if (F[i + 1] == 10)
                    add = F[i] + F[i + 1] + F[i + 2];
                else
                    add = F[i] + F[i + 1] + S[i + 1];
            } else if (F[i] + S[i] == 10) {
                add = F[i] + S[i] + F[i + 1];
            } else {
                add = F[i] + S[i];
            }
            pt = static_cast<std::int16_t>(pt + add);
            setNumberText(r_.Text1[i], pt, true);
        }

        pt = static_cast<std::int16_t>(pt + F[9] + S[9] + r_.F10ThirdCount + F[10] + S[10]);
        setNumberText(r_.Text1[9], pt, true);

        const std::int16_t h = ParseHandicap(game_.handicap);
        setNumberText(r_.Text1[10], h, false);

        // Summed in 32 bits: a large pasted handicap must not wrap round to a
        // negative total.
        const std::int32_t total = std::int32_t{h} + pt;
        if (total > 300)
            r_.Text1[11].assign("300");
        else
            setNumberText(r_.Text1[11], total, false);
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

ScoreResult CalcScore(const Game& game) {
    ScoreResult result;
    ScoreCalc(game, result).CalcScore();
    return result;
}

} // namespace pinvora::scoring
