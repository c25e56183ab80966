#include "stats/core/GameAnalysis.h"

#include "stats/core/ChartScale.h"

#include <algorithm>
#include <bit>
#include <cmath>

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
    unsigned s = 0;
    for (int p = 0; p < scoring::kPins; ++p)
        s |= static_cast<unsigned>(rack[static_cast<std::size_t>(p)] == state) << p;
    return static_cast<PinSet>(s);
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
    // Every first ball at a fresh rack, in the order thrown.
    struct Fresh {
        bool strike = false;
        bool spare = false; // a spare chance converted
        int pins = 0;       // as the first-ball average counts them
    };
    std::array<Fresh, scoring::kRacks> fresh; // the first freshCount set
    int freshCount = 0;
    // Every missed spare chance: its rack, its leave and what still stood.
    struct Missed {
        int rack = 0;
        PinSet leave = 0;
        PinSet standing = 0;
    };
    std::array<Missed, scoring::kRacks> missed; // the first missedCount set
    int missedCount = 0;
    // Every spare chance, when asked for (spareChances).
    std::vector<SpareChance>* chances = nullptr;
    // The context's tallies, when counted (GameAnalyzer::add): the game's
    // context, the analyser's tallies by code and the night's counts of
    // this game.
    const GameContext* context = nullptr;
    GameAnalyzer* analyzer = nullptr;
    bool rackRows = false; // some rack of the game has a row of its own
    ContextTally night;

    RackWalk(AnalysisFigures& figures, const scoring::Game& game) : f(figures), g(game) {
        missedSingle.fill(-1);
    }

    static ContextTally& at(std::vector<ContextTally>& tallies, std::size_t code) {
        if (code >= tallies.size())
            tallies.resize(code + 1);
        return tallies[code];
    }

    // A first ball in its context: for the ball of its first throw (the
    // rack's own, else the game's BowlOption1: throwBall's rule), its
    // rack's lane, the night, and the carry. An estimated pocket hit is a
    // strike or a first ball not fouled whose leave is a pocket leave. A
    // game without rack rows counts its throws for its balls once, at its
    // end (gameBalls).
    void firstInContext(int j, PinSet leave) {
        const bool strike = leave == 0;
        const bool fouled = g.fouls[static_cast<std::size_t>(j)];
        const bool hit = strike || (!fouled && analyzer->pocket_.test(leave));
        const bool ofFrame = j <= kLastFrameRack;
        const int pins = scoring::kPins - pinCount(leave);
        const auto count = [&](ContextTally& t) {
            ++t.firstBalls;
            t.firstBallPins += pins;
            t.strikes += strike;
            t.pocketHits += hit;
            t.frameFirstBalls += ofFrame;
            t.frameStrikes += ofFrame && strike;
        };
        count(night);
        CarryFigures& c = f.carry;
        c.pocketHits += hit;
        c.strikes += strike;
        if (!rackRows)
            return;
        const RackThrows& r = context->racks[static_cast<std::size_t>(j)];
        count(at(analyzer->byBall_, r.ball1 ? r.ball1 : context->ball1));
        if (r.lane > 0)
            count(at(analyzer->byLane_, static_cast<std::size_t>(r.lane)));
        if (r.tag != RackTag::None) {
            ++c.tagged[static_cast<std::size_t>(r.tag)];
            c.pocketStrikes += r.tag == RackTag::Pocket && strike;
        }
    }

    // A spare chance in its context: for the ball of its second throw (the
    // rack's own, else BowlOption2, "" when that is empty), its lane and
    // the night.
    void spareInContext(int j, PinSet leave, bool converted) {
        const bool single = pinCount(leave) == 1;
        const auto count = [&](ContextTally& t) {
            ++t.spareChances;
            t.spares += converted;
            t.singlePinLeaves += single;
            t.singlePinConverted += single && converted;
        };
        count(night);
        if (!rackRows)
            return;
        const RackThrows& r = context->racks[static_cast<std::size_t>(j)];
        count(at(analyzer->byBall_, r.ball2 ? r.ball2 : context->ball2));
        if (r.lane > 0)
            count(at(analyzer->byLane_, static_cast<std::size_t>(r.lane)));
    }

    // Whether any rack of the game has a row of its own (a ball, a lane or
    // a tag).
    static bool anyRackRow(const GameContext& c) {
        unsigned any = 0;
        for (const RackThrows& r : c.racks)
            any |= unsigned(r.ball1) | unsigned(r.ball2) | unsigned(std::uint16_t(r.lane)) |
                   unsigned(r.tag);
        return any != 0;
    }

    // A game without rack rows: its first balls for BowlOption1, its spare
    // chances for BowlOption2, as the night counted them.
    void gameBalls() {
        if (rackRows)
            return;
        ContextTally& first = at(analyzer->byBall_, context->ball1);
        first.firstBalls += night.firstBalls;
        first.firstBallPins += night.firstBallPins;
        first.strikes += night.strikes;
        first.pocketHits += night.pocketHits;
        first.frameFirstBalls += night.frameFirstBalls;
        first.frameStrikes += night.frameStrikes;
        ContextTally& second = at(analyzer->byBall_, context->ball2);
        second.spareChances += night.spareChances;
        second.spares += night.spares;
        second.singlePinLeaves += night.singlePinLeaves;
        second.singlePinConverted += night.singlePinConverted;
    }

    // The game's counts for its night's pattern, venue and pinsetter.
    void nightInContext(int score) {
        night.games = 1;
        night.pins = score;
        at(analyzer->byPattern_, context->pattern).add(night);
        at(analyzer->byVenue_, context->venue).add(night);
        at(analyzer->byPinsetter_, context->pinsetter).add(night);
    }

    // A fresh rack; withSecond: a second ball was thrown at it. Returns
    // whether the first ball was a strike. Only the tallies by pin set are
    // counted here; the rest is made from them once (countsFromTallies).
    bool rack(int j, bool withSecond) {
        const scoring::Rack& r = g.pins[static_cast<std::size_t>(j)];
        const PinSet leave = static_cast<PinSet>(kAllPins & ~pinsIn(r, FirstBall));
        ++f.firstLeaves[leave];
        if (j <= kLastFrameRack) {
            ++f.frameFirstBalls;
            f.frameStrikes += leave == 0;
        }
        f.fouls += g.fouls[static_cast<std::size_t>(j)] ? 1 : 0;
        Fresh& fr = fresh[static_cast<std::size_t>(freshCount++)];
        fr = {leave == 0, false, scoring::kPins - pinCount(leave)};
        if (context)
            firstInContext(j, leave);
        if (leave == 0)
            return true;
        if (withSecond) {
            const PinSet standing = static_cast<PinSet>(leave & pinsIn(r, Standing));
            LeaveTally& t = f.leaves[leave];
            ++t.count;
            t.converted += standing == 0;
            fr.spare = standing == 0;
            if (context)
                spareInContext(j, leave, standing == 0);
            if (chances)
                chances->push_back({j, leave, standing == 0});
            if (standing != 0)
                missed[static_cast<std::size_t>(missedCount++)] = {j, leave, standing};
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

    // Doubles and fill balls from the first balls in the order thrown.
    void countSequences() const {
        for (int i = 0; i + 1 < freshCount; ++i) {
            const Fresh& a = fresh[static_cast<std::size_t>(i)];
            const Fresh& b = fresh[static_cast<std::size_t>(i + 1)];
            if (a.strike) {
                ++f.doubleChances;
                f.doubles += b.strike;
            }
            if (a.spare) {
                ++f.fillBalls;
                f.fillPins += b.pins;
            }
        }
    }

    // The pins each rack counts with rack j converted by its second ball:
    // pins more for it. Frame 10's first rack made a spare earns no bonus
    // ball (none was thrown), so the racks after it count nothing.
    static void convert(scoring::PinCounts& counts, int j, int pins) {
        counts.second[static_cast<std::size_t>(j)] =
            static_cast<std::int16_t>(counts.second[static_cast<std::size_t>(j)] + pins);
        if (j == kLastFrameRack) {
            counts.first[static_cast<std::size_t>(j + 1)] = 0;
            counts.second[static_cast<std::size_t>(j + 1)] = 0;
            counts.third = 0;
        }
    }

    // Each missed spare chance on its own: the game's points again (the
    // engine's own counts and addition) with only that rack converted,
    // minus its score: what the frames reading that rack add, before and
    // after.
    // A rack's second ball is read by its own frame and, after a strike,
    // by the frame before; frame 10's racks by frame 10 (and frame 9).
    void countPinsLost(const scoring::PinCounts& scored) const {
        scoring::PinCounts better = scored; // changed for one rack, then put back
        for (int i = 0; i < missedCount; ++i) {
            const Missed& m = missed[static_cast<std::size_t>(i)];
            const int frame = std::min(m.rack, kLastFrameRack);
            convert(better, m.rack, pinCount(m.standing));
            LeaveLoss& loss = f.pinsLost[m.leave];
            ++loss.missed;
            loss.pinsLost += scoring::FramesAdd(better, frame - 1, frame) -
                             scoring::FramesAdd(scored, frame - 1, frame);
            better = scored;
        }
    }

    // The game's points again with every missed single pin taken by its
    // rack's second ball. The bonus of such a spare is the next ball that
    // was actually thrown.
    int singlePinGain(const scoring::PinCounts& scored) const {
        scoring::PinCounts better = scored;
        bool any = false;
        for (int j = 0; j < scoring::kRacks; ++j) {
            if (missedSingle[static_cast<std::size_t>(j)] < 0)
                continue;
            any = true;
            convert(better, j, 1);
        }
        return any ? scoring::PointsOf(better) - scoring::PointsOf(scored) : 0;
    }
};

namespace {

// Every count that follows from the tallies by pin set, by the figures'
// definitions: which leaves are splits, which first balls strike chances.
void countsFromTallies(AnalysisFigures& f) {
    const AnalysisDefinitions& d = f.definitions;
    for (int s = 0; s < kPinSets; ++s) {
        const std::int64_t first = f.firstLeaves[static_cast<std::size_t>(s)];
        const LeaveTally& t = f.leaves[static_cast<std::size_t>(s)];
        const std::int64_t still = f.secondLeaves[static_cast<std::size_t>(s)];
        f.firstBalls += first;
        f.firstBallPins += first * (scoring::kPins - pinCount(static_cast<PinSet>(s)));
        f.spareChances += t.count;
        f.spares += t.converted;
        const bool single = pinCount(static_cast<PinSet>(s)) == 1;
        if (s != 0 && t.count > 0) {
            const bool split = d.isSplit(static_cast<PinSet>(s));
            std::int64_t& leaves = single  ? f.singlePinLeaves
                                   : split ? f.splits
                                           : f.multiPinLeaves;
            std::int64_t& converted = single  ? f.singlePinConverted
                                      : split ? f.splitsConverted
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
    const bool frames = d.strikeChances == StrikeChances::Frames;
    f.strikes = frames ? f.frameStrikes : f.firstLeaves[0];
    f.strikeChances = frames ? f.frameFirstBalls : f.firstBalls;
    for (PinFigures& pin : f.perPin)
        pin.firstChances = f.firstBalls;
}

} // namespace

void ContextTally::add(const ContextTally& t) {
    games += t.games;
    pins += t.pins;
    firstBalls += t.firstBalls;
    firstBallPins += t.firstBallPins;
    strikes += t.strikes;
    frameFirstBalls += t.frameFirstBalls;
    frameStrikes += t.frameStrikes;
    pocketHits += t.pocketHits;
    spareChances += t.spareChances;
    spares += t.spares;
    singlePinLeaves += t.singlePinLeaves;
    singlePinConverted += t.singlePinConverted;
}

std::optional<RackTag> rackTagOf(std::string_view text) {
    static constexpr std::pair<std::string_view, RackTag> kTags[] = {
        {"pocket", RackTag::Pocket},
        {"high", RackTag::High},
        {"light", RackTag::Light},
        {"brooklyn", RackTag::Brooklyn}};
    for (const auto& [name, tag] : kTags)
        if (text == name)
            return tag;
    return std::nullopt;
}

std::uint16_t ContextNames::code(std::vector<std::string>& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == name)
            return static_cast<std::uint16_t>(i);
    list.emplace_back(name);
    return static_cast<std::uint16_t>(list.size() - 1);
}

namespace {

// The tallies by code as entries of their names, sorted by name; codes of
// one name (none given) taken together.
std::vector<ContextEntry> namedEntries(const std::vector<ContextTally>& tallies,
                                       const std::vector<std::string>& names) {
    std::vector<ContextEntry> out;
    for (std::size_t c = 0; c < tallies.size(); ++c) {
        const ContextTally& t = tallies[c];
        if (t.games == 0 && t.firstBalls == 0 && t.spareChances == 0)
            continue;
        out.push_back({c < names.size() ? names[c] : std::string(), t});
    }
    std::sort(out.begin(), out.end(),
              [](const ContextEntry& a, const ContextEntry& b) { return a.name < b.name; });
    std::vector<ContextEntry> merged;
    for (ContextEntry& e : out) {
        if (!merged.empty() && merged.back().name == e.name)
            merged.back().tally.add(e.tally);
        else
            merged.push_back(std::move(e));
    }
    return merged;
}

} // namespace

GameAnalyzer::GameAnalyzer(AnalysisDefinitions definitions, Hand hand) {
    f_.definitions = std::move(definitions);
    f_.hand = hand;
    for (PinSet s : f_.definitions.pocketLeaves(hand))
        if (s < kPinSets)
            pocket_.set(s);
}

AnalysisFigures GameAnalyzer::figures(const ContextNames& names) const {
    AnalysisFigures f = f_;
    countsFromTallies(f);
    f.byBall = namedEntries(byBall_, names.balls);
    f.byPattern = namedEntries(byPattern_, names.patterns);
    f.byVenue = namedEntries(byVenue_, names.venues);
    f.byPinsetter = namedEntries(byPinsetter_, names.pinsetters);
    for (std::size_t lane = 1; lane < byLane_.size(); ++lane)
        if (byLane_[lane].firstBalls > 0)
            f.byLane.push_back({static_cast<int>(lane), byLane_[lane]});

    // The median from the scores by value, in ascending order.
    std::vector<std::pair<int, std::int64_t>> counts = otherScores_;
    for (int v = 0; v <= 300; ++v)
        if (scoreCounts_[static_cast<std::size_t>(v)] > 0)
            counts.emplace_back(v, scoreCounts_[static_cast<std::size_t>(v)]);
    std::sort(counts.begin(), counts.end());
    const auto nth = [&counts](std::int64_t k) { // 0-based
        for (const auto& [v, n] : counts) {
            if (k < n)
                return v;
            k -= n;
        }
        return counts.empty() ? 0 : counts.back().first;
    };
    if (f.games > 0) {
        f.medianScore = f.games % 2 ? nth(f.games / 2)
                                    : (nth(f.games / 2 - 1) + nth(f.games / 2)) / 2.0;
        const double n = static_cast<double>(f.games);
        const double mean = static_cast<double>(f.scoreSum) / n;
        const double variance = static_cast<double>(scoreSquares_) / n - mean * mean;
        f.scoreStddev = std::sqrt(std::max(variance, 0.0));
    }

    for (const GameNumberTally& t : gameNumbers_)
        if (t.games > 0)
            f.byGameNumber.push_back(t);
    std::sort(f.byGameNumber.begin(), f.byGameNumber.end(),
              [](const GameNumberTally& a, const GameNumberTally& b) { return a.gameNo < b.gameNo; });
    return f;
}

void GameAnalyzer::addScore(const AnalysisGame& g, bool sameDay) {
    f_.scoreSum += g.score;
    scoreSquares_ += static_cast<std::int64_t>(g.score) * g.score;
    if (g.score >= 0 && g.score <= 300) {
        ++scoreCounts_[static_cast<std::size_t>(g.score)];
    } else {
        auto it = std::find_if(otherScores_.begin(), otherScores_.end(),
                               [&g](const auto& e) { return e.first == g.score; });
        if (it == otherScores_.end())
            otherScores_.emplace_back(g.score, 1);
        else
            ++it->second;
    }

    GameNumberTally* t = nullptr;
    if (g.gameNo >= 0 && g.gameNo < static_cast<std::int64_t>(gameNumbers_.size())) {
        t = &gameNumbers_[static_cast<std::size_t>(g.gameNo)];
    } else {
        auto it = std::find_if(f_.byGameNumber.begin(), f_.byGameNumber.end(),
                               [&g](const GameNumberTally& e) { return e.gameNo == g.gameNo; });
        t = it == f_.byGameNumber.end() ? &f_.byGameNumber.emplace_back() : &*it;
    }
    t->gameNo = g.gameNo;
    ++t->games;
    t->pins += g.score;

    // The rows come in date order, so a month is a run of rows.
    if (!sameDay) {
        const std::string_view month = g.date.substr(0, std::min<std::size_t>(g.date.size(), 7));
        if (f_.byMonth.empty() || f_.byMonth.back().month != month)
            f_.byMonth.push_back({std::string(month), 0, 0});
        if (const auto day = dayNumber(g.date))
            day_ = *day;
    }
    ++f_.byMonth.back().games;
    f_.byMonth.back().pins += g.score;
}

void GameAnalyzer::add(const AnalysisGame& g) {
    RackWalk w(f_, g.game);
    w.context = &g.context;
    w.analyzer = this;
    w.rackRows = RackWalk::anyRackRow(g.context);
    w.walk();
    w.gameBalls();
    w.nightInContext(g.score);
    w.countSequences();
    if (w.missedCount > 0) { // only a game with a miss is scored again
        const scoring::PinCounts counts = scoring::CountPins(g.game);
        w.countPinsLost(counts);
        f_.singlePinGainTotal += w.singlePinGain(counts);
    }
    f_.openFrames += w.openFrames;
    f_.cleanGames += w.openFrames == 0;
    // the month and the day of a game of the same date as the last one
    const bool sameDay = f_.games > 0 && g.date == seriesDate_;
    addScore(g, sameDay);

    if (f_.games == 0 || g.score > f_.highGame)
        f_.highGame = g.score;
    if (f_.games == 0 || g.score < f_.lowGame)
        f_.lowGame = g.score;
    ++f_.histogram[static_cast<std::size_t>(histogramBin(g.score))];
    f_.trend.add(g.score, g.total, day_);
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

std::vector<SpareChance> spareChances(const scoring::Game& game) {
    // The walk counts into figures of its own, which are not read: only
    // the list of chances is wanted here.
    static thread_local AnalysisFigures scratch;
    std::vector<SpareChance> out;
    GameAnalyzer::RackWalk w(scratch, game);
    w.chances = &out;
    w.walk();
    return out;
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

double AnalysisFigures::doubleRate() const {
    return percent(doubles, doubleChances);
}
double AnalysisFigures::fillBallAverage() const {
    return ratio(fillPins, fillBalls);
}
double AnalysisFigures::average() const {
    return ratio(scoreSum, games);
}
double GameNumberTally::average() const {
    return ratio(pins, games);
}
double MonthTally::average() const {
    return ratio(pins, games);
}

std::vector<LeaveLossEntry> AnalysisFigures::pinsLostByLeave() const {
    std::vector<LeaveLossEntry> out;
    for (int s = 1; s < kPinSets; ++s) {
        const LeaveLoss& l = pinsLost[static_cast<std::size_t>(s)];
        if (l.missed > 0)
            out.push_back({static_cast<PinSet>(s), l.missed, l.pinsLost});
    }
    std::sort(out.begin(), out.end(), [](const LeaveLossEntry& a, const LeaveLossEntry& b) {
        if (a.pinsLost != b.pinsLost)
            return a.pinsLost > b.pinsLost;
        if (a.missed != b.missed)
            return a.missed > b.missed;
        return leaveText(a.pins) < leaveText(b.pins);
    });
    return out;
}

std::vector<PracticeEntry> AnalysisFigures::practiceList(std::size_t count,
                                                         PracticeLeaves kind) const {
    std::vector<PracticeEntry> out;
    for (const LeaveLossEntry& e : pinsLostByLeave()) {
        if (out.size() == count)
            break;
        if (e.pins == kAllPins)
            continue;
        if (kind != PracticeLeaves::All &&
            definitions.isSplit(e.pins) != (kind == PracticeLeaves::Splits))
            continue;
        const LeaveTally& t = leaves[e.pins];
        out.push_back({e.pins, t.count, t.converted, e.pinsLost, percent(t.converted, t.count),
                       ratio(e.pinsLost, games), ratio(scoreSum + e.pinsLost, games)});
    }
    return out;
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
