#include "stats/core/GameAnalysis.h"

#include <algorithm>
#include <bit>

namespace pinvora::stats {

using scoring::FirstBall;
using scoring::kLastFrameRack;
using scoring::SecondBall;
using scoring::Standing;

namespace {

double percent(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

double ratio(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// The pins of a rack in one state.
PinSet pinsIn(const scoring::Rack& rack, std::int16_t state) {
    PinSet s = 0;
    for (int p = 0; p < scoring::kPins; ++p)
        if (rack[static_cast<std::size_t>(p)] == state)
            s = static_cast<PinSet>(s | (1u << p));
    return s;
}

} // namespace

// The chances of a game, rack by rack, as stored:
// - A strike chance is every first ball at a fresh rack: frames 1-9, the
//   first rack of frame 10, its fresh rack after a strike (rack 11) and
//   after two strikes (rack 12), and the bonus rack after a spare (rack 11).
//   A strike there is a chance taken; these first balls are also the first
//   balls of the first-ball average.
// - The leave of a first ball is every pin it did not take (state 1 or 3). A
//   fouled first ball is read the same way: the sheet stands its rack up
//   again, so it leaves all ten, and its foul is counted.
// - A spare chance is a rack whose first ball left pins and whose second
//   ball was thrown: frames 1-9, the first rack of frame 10, and its fresh
//   rack after one strike. It is converted when no pin stands after the
//   second ball (state 1). The bonus rack after a spare and the third rack
//   after two strikes take one ball only: they are strike chances, their
//   pins count for the per-pin first-ball rates, but they are no leave.
// - Every spare chance's leave is exactly one of a split, a single pin or
//   another multi-pin leave, so the three add up to the spare chances.
// - An open frame is a frame of 1-9 that is neither strike nor spare, or a
//   frame 10 whose first rack is neither (a 10th frame that began with a
//   strike is never open). Frame 10 earns its bonus rack by the scoring's
//   own test (after a foul the first ball counts 0).
struct GameAnalyzer::RackWalk {
    AnalysisFigures& f;
    const scoring::Game& g;
    int openFrames = 0;
    // The racks whose single pin was left and missed: pin index, or -1.
    std::array<int, scoring::kRacks> missedSingle{};

    RackWalk(AnalysisFigures& figures, const scoring::Game& game) : f(figures), g(game) {
        missedSingle.fill(-1);
    }

    // A fresh rack; withSecond: a second ball was thrown at it. Returns
    // whether the first ball was a strike. Only the tallies by pin set are
    // counted here; the rest is made from them once (countsFromTallies).
    bool rack(int j, bool withSecond) {
        const scoring::Rack& r = g.pins[static_cast<std::size_t>(j)];
        const PinSet leave = static_cast<PinSet>(kAllPins & ~pinsIn(r, FirstBall));
        ++f.firstLeaves[leave];
        f.fouls += g.fouls[static_cast<std::size_t>(j)] ? 1 : 0;
        if (leave == 0)
            return true;
        if (withSecond) {
            const PinSet standing = static_cast<PinSet>(leave & pinsIn(r, Standing));
            LeaveTally& t = f.leaves[leave];
            ++t.count;
            t.converted += standing == 0;
            ++f.secondLeaves[standing];
            if (standing != 0 && pinCount(leave) == 1)
                missedSingle[static_cast<std::size_t>(j)] =
                    std::countr_zero(static_cast<unsigned>(leave));
        }
        return false;
    }

    bool openFrame(int j) {
        const scoring::Rack& r = g.pins[static_cast<std::size_t>(j)];
        return pinsIn(r, Standing) != 0;
    }

    void walk() {
        for (int j = 0; j < kLastFrameRack; ++j)
            if (!rack(j, true) && openFrame(j))
                ++openFrames;
        const int j = kLastFrameRack;
        if (rack(j, true)) {
            if (rack(j + 1, true))
                rack(j + 2, false);
        } else if (earnsBonusRack()) {
            rack(j + 1, false);
        } else {
            ++openFrames;
        }
    }

    // The scoring's spare test of frame 10's first rack.
    bool earnsBonusRack() const {
        const scoring::Rack& r = g.pins[kLastFrameRack];
        const int first = g.fouls[kLastFrameRack] ? 0 : pinCount(pinsIn(r, FirstBall));
        return first + pinCount(pinsIn(r, SecondBall)) == scoring::kPins;
    }

    // The game scored again with every missed single pin taken by its
    // rack's second ball. The bonus of such a spare is the next ball that
    // was actually thrown; frame 10's first rack made a spare earns no bonus
    // ball (none was thrown), so the racks after it are stood up.
    int singlePinGain() const {
        scoring::Game better = g;
        bool any = false;
        for (int j = 0; j < scoring::kRacks; ++j) {
            const int p = missedSingle[static_cast<std::size_t>(j)];
            if (p < 0)
                continue;
            any = true;
            better.pins[static_cast<std::size_t>(j)][static_cast<std::size_t>(p)] = SecondBall;
            if (j == kLastFrameRack)
                for (int k = j + 1; k < scoring::kRacks; ++k) {
                    better.pins[static_cast<std::size_t>(k)].fill(Standing);
                    better.fouls[static_cast<std::size_t>(k)] = false;
                }
        }
        if (!any)
            return 0;
        return scoring::CalcScore(better).score - scoring::CalcScore(g).score;
    }
};

namespace {

// Every count that follows from the tallies by pin set.
void countsFromTallies(AnalysisFigures& f) {
    for (int s = 0; s < kPinSets; ++s) {
        const std::int64_t first = f.firstLeaves[static_cast<std::size_t>(s)];
        const LeaveTally& t = f.leaves[static_cast<std::size_t>(s)];
        const std::int64_t still = f.secondLeaves[static_cast<std::size_t>(s)];
        f.strikeChances += first;
        f.firstBallPins += first * (scoring::kPins - pinCount(static_cast<PinSet>(s)));
        f.spareChances += t.count;
        f.spares += t.converted;
        const bool single = pinCount(static_cast<PinSet>(s)) == 1;
        if (s != 0 && t.count > 0) {
            std::int64_t& leaves = single                            ? f.singlePinLeaves
                                   : isSplit(static_cast<PinSet>(s)) ? f.splits
                                                                     : f.multiPinLeaves;
            std::int64_t& converted = single                            ? f.singlePinConverted
                                      : isSplit(static_cast<PinSet>(s)) ? f.splitsConverted
                                                                        : f.multiPinConverted;
            leaves += t.count;
            converted += t.converted;
        }
        for (int p = 0; p < scoring::kPins; ++p) {
            if (!(s & (1 << p)))
                continue;
            PinFigures& pin = f.perPin[static_cast<std::size_t>(p)];
            pin.leftAfterFirst += first;
            pin.secondChances += t.count;
            pin.leftAfterSecond += still;
            if (single) {
                pin.singleLeft += t.count;
                pin.singleConverted += t.converted;
            }
        }
    }
    f.strikes = f.firstLeaves[0];
    f.firstBalls = f.strikeChances;
    for (PinFigures& pin : f.perPin)
        pin.firstChances = f.strikeChances;
}

} // namespace

AnalysisFigures GameAnalyzer::figures() const {
    AnalysisFigures f = f_;
    countsFromTallies(f);
    return f;
}

void GameAnalyzer::add(const AnalysisGame& g) {
    RackWalk w(f_, g.game);
    w.walk();
    f_.openFrames += w.openFrames;
    f_.cleanGames += w.openFrames == 0;
    f_.singlePinGainTotal += w.singlePinGain();

    if (f_.games == 0 || g.score > f_.highGame)
        f_.highGame = g.score;
    if (f_.games == 0 || g.score < f_.lowGame)
        f_.lowGame = g.score;
    ++f_.histogram[static_cast<std::size_t>(histogramBin(g.score))];
    f_.trend.add(g.score, g.total);
    addSeries(g.date, g.score);
    ++f_.games;
}

// The rows come in date order: a series is the run of games of one date.
void GameAnalyzer::addSeries(std::string_view date, int score) {
    if (f_.games == 0 || date != seriesDate_) {
        seriesDate_.assign(date);
        seriesSum_ = 0;
    }
    seriesSum_ += score;
    if (f_.games == 0 || seriesSum_ > f_.highSeries)
        f_.highSeries = seriesSum_;
}

int histogramBin(int score) {
    return score < 0 ? 0 : std::min(score / 10, kHistogramBins - 1);
}

double AnalysisFigures::strikeRate() const {
    return percent(strikes, strikeChances);
}
double AnalysisFigures::spareRate() const {
    return percent(spares, spareChances);
}
double AnalysisFigures::splitRate() const {
    return percent(splits, spareChances);
}
double AnalysisFigures::splitConversion() const {
    return percent(splitsConverted, splits);
}
double AnalysisFigures::singlePinConversion() const {
    return percent(singlePinConverted, singlePinLeaves);
}
double AnalysisFigures::multiPinConversion() const {
    return percent(multiPinConverted, multiPinLeaves);
}
double AnalysisFigures::openFramesPerGame() const {
    return ratio(openFrames, games);
}
double AnalysisFigures::foulsPerGame() const {
    return ratio(fouls, games);
}
double AnalysisFigures::firstBallAverage() const {
    return ratio(firstBallPins, firstBalls);
}
double AnalysisFigures::singlePinGain() const {
    return ratio(singlePinGainTotal, games);
}
double AnalysisFigures::leftAfterFirstRate(int pin) const {
    const PinFigures& p = perPin[static_cast<std::size_t>(pin - 1)];
    return percent(p.leftAfterFirst, p.firstChances);
}
double AnalysisFigures::secondConversionRate(int pin) const {
    const PinFigures& p = perPin[static_cast<std::size_t>(pin - 1)];
    return percent(p.secondChances - p.leftAfterSecond, p.secondChances);
}
double AnalysisFigures::singleConversionRate(int pin) const {
    const PinFigures& p = perPin[static_cast<std::size_t>(pin - 1)];
    return percent(p.singleConverted, p.singleLeft);
}

std::vector<LeaveEntry> AnalysisFigures::leavesByCount() const {
    std::vector<LeaveEntry> out;
    for (int s = 1; s < kPinSets; ++s)
        if (leaves[static_cast<std::size_t>(s)].count > 0)
            out.push_back({static_cast<PinSet>(s), leaves[static_cast<std::size_t>(s)].count,
                           leaves[static_cast<std::size_t>(s)].converted});
    std::sort(out.begin(), out.end(), [](const LeaveEntry& a, const LeaveEntry& b) {
        if (a.count != b.count)
            return a.count > b.count;
        if (pinCount(a.pins) != pinCount(b.pins))
            return pinCount(a.pins) < pinCount(b.pins);
        return leaveText(a.pins) < leaveText(b.pins);
    });
    return out;
}

} // namespace pinvora::stats
