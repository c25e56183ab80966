#pragma once
// The bowler's figures over a selection of games: strike and spare rates,
// open frames, first-ball average, high and low game and series, fouls, the
// leaves with their conversion, splits, single pins and what converting
// them would have added, per-pin rates, the score histogram and the trend;
// doubles and fill balls, the averages by game number and by month, the
// median and spread of the scores, the pins each missed leave cost and the
// leaves most worth practising; the same counts by the ball of each throw,
// by lane, by the night's pattern, venue and pinsetter, and the carry.
// Plain C++: the rows are read elsewhere (AnalysisRun.h) and handed in one
// game at a time; nothing here grows with the number of games.

#include "scoring/core/Engine.h"
#include "stats/core/AnalysisDefinitions.h"
#include "stats/core/AnalysisTrend.h"
#include "stats/core/LeaveRules.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pinvora::stats {

constexpr int kHistogramBins = 31; // 0-9, 10-19, ..., 290-299, 300

struct LeaveTally {
    std::int64_t count = 0;
    std::int64_t converted = 0;
};

struct LeaveEntry {
    PinSet pins = 0;
    std::int64_t count = 0;
    std::int64_t converted = 0;
};

// Missed spare chances of one leave and the pins they cost: each game scored
// again with only that rack converted, minus its score.
struct LeaveLoss {
    std::int64_t missed = 0;
    std::int64_t pinsLost = 0;
};

struct LeaveLossEntry {
    PinSet pins = 0;
    std::int64_t missed = 0;
    std::int64_t pinsLost = 0;
};

// A leave worth practising: its chances and conversions, the pins it cost.
struct PracticeEntry {
    PinSet pins = 0;
    std::int64_t count = 0;
    std::int64_t converted = 0;
    std::int64_t pinsLost = 0;
    double conversion = 0;        // per cent of count
    double lostPerGame = 0;       // pinsLost over the games of the selection
    double averageIfConverted = 0; // the scratch average with every one converted
};

// Games and their scratch pins, by stored game number or by month.
struct GameNumberTally {
    std::int64_t gameNo = 0;
    std::int64_t games = 0;
    std::int64_t pins = 0;
    double average() const;
};

struct MonthTally {
    std::string month; // "YYYY/MM"
    std::int64_t games = 0;
    std::int64_t pins = 0;
    double average() const;
};

struct PinFigures {
    std::int64_t leftAfterFirst = 0;  // standing after a first ball
    std::int64_t firstChances = 0;    // first balls (every pin stands on a fresh rack)
    std::int64_t leftAfterSecond = 0; // still standing after the second ball
    std::int64_t secondChances = 0;   // spare chances whose leave holds the pin
    std::int64_t singleLeft = 0;      // left alone by a first ball, second ball thrown
    std::int64_t singleConverted = 0;
};

// Which leaves a practice list ranks.
enum class PracticeLeaves {
    All,       // every leave but the full rack
    NonSplits, // single pins and other multi-pin leaves: the leaves a bowler can make
    Splits,
};

// The counts of the throws of one ball, one lane or one kind of night.
// A first ball (every first ball at a fresh rack) counts for the ball of its
// first throw, a spare chance for the ball of its second throw; a rack
// counts for its lane; every throw of a game for its night.
struct ContextTally {
    std::int64_t games = 0, pins = 0; // by night only: the games and their scratch pins
    std::int64_t firstBalls = 0, firstBallPins = 0;
    std::int64_t strikes = 0;                         // every strike at a fresh rack
    std::int64_t frameFirstBalls = 0, frameStrikes = 0; // of frames 1-10 alone
    std::int64_t pocketHits = 0;                      // estimated from the leaves (carry)
    std::int64_t spareChances = 0, spares = 0;
    std::int64_t singlePinLeaves = 0, singlePinConverted = 0;

    // The strikes and strike chances by the definitions' strike chances.
    std::int64_t definedStrikes(StrikeChances c) const {
        return c == StrikeChances::Frames ? frameStrikes : strikes;
    }
    std::int64_t strikeChances(StrikeChances c) const {
        return c == StrikeChances::Frames ? frameFirstBalls : firstBalls;
    }
    void add(const ContextTally& t);
};

// A ball id, a pattern, a venue or a pinsetter ("" for none) with its counts.
struct ContextEntry {
    std::string name;
    ContextTally tally;
};
struct LaneEntry {
    int lane = 0;
    ContextTally tally;
};

// Where a first ball hit the pins, as its rack's row tags it.
enum class RackTag : std::uint8_t { None, Pocket, High, Light, Brooklyn };
inline constexpr int kRackTags = 5;
// The tag of a stored text ("pocket", ...); nothing for another text.
std::optional<RackTag> rackTagOf(std::string_view text);

// The carry: the estimated pocket hits (a strike, or a first ball not
// fouled whose leave is one of the hand's pocket leaves) and the strikes
// among them (every strike, a lucky one too); and the first balls by their
// tag, with the strikes among the pocket-tagged ones.
struct CarryFigures {
    std::int64_t pocketHits = 0, strikes = 0;
    std::array<std::int64_t, kRackTags> tagged{}; // by RackTag (None unused)
    std::int64_t pocketStrikes = 0;
    std::int64_t pocketTagged() const { return tagged[std::size_t(RackTag::Pocket)]; }
};

struct AnalysisFigures {
    // The definitions the figures were counted by, and the bowler's hand
    // (whose pocket leaves the carry reads).
    AnalysisDefinitions definitions;
    Hand hand = Hand::Right;
    std::int64_t games = 0;
    std::int64_t strikes = 0, strikeChances = 0;
    std::int64_t spares = 0, spareChances = 0;
    std::int64_t openFrames = 0, cleanGames = 0;
    std::int64_t firstBallPins = 0, firstBalls = 0;
    std::int64_t fouls = 0;
    int highGame = 0, lowGame = 0;
    std::int64_t highSeries = 0; // the best sum of the games of one date
    std::int64_t splits = 0, splitsConverted = 0;
    std::int64_t singlePinLeaves = 0, singlePinConverted = 0;
    std::int64_t multiPinLeaves = 0, multiPinConverted = 0;
    std::int64_t singlePinGainTotal = 0;       // pins over all games
    // A strike followed in its game by another first ball at a fresh rack,
    // and those whose next first ball is a strike too.
    std::int64_t doubleChances = 0, doubles = 0;
    // First balls right after a spare (frame 10's bonus ball too), and their
    // pins as the first-ball average counts them.
    std::int64_t fillBalls = 0, fillPins = 0;
    // The first ball of each of frames 1-10 and the strikes among them
    // (the strike chances when only frames count).
    std::int64_t frameFirstBalls = 0, frameStrikes = 0;
    std::int64_t scoreSum = 0; // scratch pins of all games
    double medianScore = 0;    // the middle score; the mean of the two middle ones
    double scoreStddev = 0;    // population standard deviation of the scores
    std::vector<GameNumberTally> byGameNumber; // ascending game number
    std::vector<MonthTally> byMonth;           // ascending month
    std::array<LeaveLoss, kPinSets> pinsLost{};  // by the leave of the missed chance
    std::array<LeaveTally, kPinSets> leaves{}; // spare chances by leave
    // Every first ball by the pins it left (0: a strike), and every spare
    // chance by the pins still standing after its second ball (0: converted).
    // The counts above are made from these and leaves.
    std::array<std::int64_t, kPinSets> firstLeaves{};
    std::array<std::int64_t, kPinSets> secondLeaves{};
    std::array<PinFigures, scoring::kPins> perPin{};
    std::array<std::int64_t, kHistogramBins> histogram{};
    ScoreTrend trend;
    // The throws in their context, each list sorted by its name (code-point
    // order) or lane; a lane only where a rack's row holds one.
    std::vector<ContextEntry> byBall, byPattern, byVenue, byPinsetter;
    std::vector<LaneEntry> byLane;
    CarryFigures carry;

    // Rates in per cent; 0 when there was no chance.
    double strikeRate() const;
    double spareRate() const;
    double splitRate() const; // splits among spare chances
    double splitConversion() const;
    double singlePinConversion() const;
    double multiPinConversion() const;
    double openFramesPerGame() const;
    double foulsPerGame() const;
    double firstBallAverage() const;
    double singlePinGain() const; // per game
    double leftAfterFirstRate(int pin) const;
    double secondConversionRate(int pin) const; // of the racks that left the pin
    double singleConversionRate(int pin) const;
    double doubleRate() const;
    double fillBallAverage() const;
    double average() const; // scratch pins per game

    // Every leave missed at least once, most pins lost first (then most
    // missed, then the pins as text).
    std::vector<LeaveLossEntry> pinsLostByLeave() const;
    // The count leaves of a kind (the full rack left out) that cost the
    // most pins, ranked as pinsLostByLeave(); splits by the definitions.
    std::vector<PracticeEntry> practiceList(std::size_t count = 5,
                                            PracticeLeaves kind = PracticeLeaves::All) const;

    // Every leave that occurred, most frequent first (ties: fewer pins, then
    // lower pins first).
    std::vector<LeaveEntry> leavesByCount() const;
};

// A spare chance of a game: its rack (0-11), the leave of its first ball
// and whether the second ball took it, by the rules of GameAnalyzer.
struct SpareChance {
    int rack = 0;
    PinSet leave = 0;
    bool converted = false;
};
std::vector<SpareChance> spareChances(const scoring::Game& game);

// The histogram bin of a score: its tens, below 0 in the first bin, above
// 300 in the last.
int histogramBin(int score);

// The names the context of the games is counted by: ball ids, patterns,
// venues and pinsetters, each list's code 0 the empty text (no ball, no
// night or an empty value). The reader of the games adds to them; the
// analyser reads them only for its figures.
struct ContextNames {
    std::vector<std::string> balls{""}, patterns{""}, venues{""}, pinsetters{""};
    // The code of a name in a list, added when new.
    static std::uint16_t code(std::vector<std::string>& list, std::string_view name);
};

// What one rack's row records: the ball of its first and of its second
// throw (a code of ContextNames::balls; 0: none of its own, the game's),
// its lane (0: none) and its first ball's tag.
struct RackThrows {
    std::uint16_t ball1 = 0, ball2 = 0;
    std::int16_t lane = 0;
    RackTag tag = RackTag::None;
};

// The context of a game: its balls (BowlOption1, BowlOption2: codes of
// ContextNames::balls, 0 for ""), its racks' rows, and its night's pattern,
// venue and pinsetter (codes of their lists; 0 for no night or no value).
struct GameContext {
    std::uint16_t ball1 = 0, ball2 = 0;
    std::array<RackThrows, scoring::kRacks> racks{};
    std::uint16_t pattern = 0, venue = 0, pinsetter = 0;
};

// One game as read from its row: pins and fouls as stored, the stored
// GameScore and hdcpScore, gamedate (for the series, the trend and the
// months) and gameno, and its context.
struct AnalysisGame {
    scoring::Game game;
    int score = 0;
    int total = 0;
    std::string_view date;
    std::int64_t gameNo = 0;
    GameContext context{};
};

class GameAnalyzer {
public:
    explicit GameAnalyzer(AnalysisDefinitions definitions = {}, Hand hand = Hand::Right);
    void add(const AnalysisGame& g);
    // The figures of the games so far, every count made from the tallies;
    // names: the names of the codes the games' contexts hold.
    AnalysisFigures figures(const ContextNames& names = {}) const;

    struct RackWalk; // the walk over one game's racks

private:
    void addSeries(std::string_view date, int score);
    void addScore(const AnalysisGame& g, bool sameDay);

    AnalysisFigures f_;
    std::string seriesDate_; // the date of the running series
    std::int64_t seriesSum_ = 0;
    std::int64_t day_ = 0; // the day of the last game whose date reads
    // Scores by value: 0-300 in place, any other in the list.
    std::array<std::int64_t, 301> scoreCounts_{};
    std::vector<std::pair<int, std::int64_t>> otherScores_;
    std::int64_t scoreSquares_ = 0;
    // Game numbers 0-63 in place, others in byGameNumber until the end.
    std::array<GameNumberTally, 64> gameNumbers_{};
    // The context's tallies by code (lanes by their number), grown as
    // codes come.
    std::vector<ContextTally> byBall_, byPattern_, byVenue_, byPinsetter_, byLane_;
    std::bitset<kPinSets> pocket_; // the hand's pocket leaves
};

} // namespace pinvora::stats
