#pragma once
// The bowler's figures over a selection of games: strike and spare rates,
// open frames, first-ball average, high and low game and series, fouls, the
// leaves with their conversion, splits, single pins and what converting
// them would have added, per-pin rates, the score histogram and the trend.
// Plain C++: the rows are read elsewhere (AnalysisRun.h) and handed in one
// game at a time; nothing here grows with the number of games.

#include "scoring/core/Engine.h"
#include "stats/core/AnalysisTrend.h"
#include "stats/core/LeaveRules.h"

#include <array>
#include <cstdint>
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

struct PinFigures {
    std::int64_t leftAfterFirst = 0;  // standing after a first ball
    std::int64_t firstChances = 0;    // first balls (every pin stands on a fresh rack)
    std::int64_t leftAfterSecond = 0; // still standing after the second ball
    std::int64_t secondChances = 0;   // spare chances whose leave holds the pin
    std::int64_t singleLeft = 0;      // left alone by a first ball, second ball thrown
    std::int64_t singleConverted = 0;
};

struct AnalysisFigures {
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
    std::array<LeaveTally, kPinSets> leaves{}; // spare chances by leave
    // Every first ball by the pins it left (0: a strike), and every spare
    // chance by the pins still standing after its second ball (0: converted).
    // The counts above are made from these and leaves.
    std::array<std::int64_t, kPinSets> firstLeaves{};
    std::array<std::int64_t, kPinSets> secondLeaves{};
    std::array<PinFigures, scoring::kPins> perPin{};
    std::array<std::int64_t, kHistogramBins> histogram{};
    ScoreTrend trend;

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

    // Every leave that occurred, most frequent first (ties: fewer pins, then
    // lower pins first).
    std::vector<LeaveEntry> leavesByCount() const;
};

// The histogram bin of a score: its tens, below 0 in the first bin, above
// 300 in the last.
int histogramBin(int score);

// One game as read from its row: pins and fouls as stored, the stored
// GameScore and hdcpScore, and gamedate (for the series).
struct AnalysisGame {
    scoring::Game game;
    int score = 0;
    int total = 0;
    std::string_view date;
};

class GameAnalyzer {
public:
    void add(const AnalysisGame& g);
    // The figures of the games so far, every count made from the tallies.
    AnalysisFigures figures() const;

private:
    struct RackWalk;
    void addSeries(std::string_view date, int score);

    AnalysisFigures f_;
    std::string seriesDate_; // the date of the running series
    std::int64_t seriesSum_ = 0;
};

} // namespace pinvora::stats
