#pragma once
// Realistic made-up games for filling a database: the games of a
// right-handed league bowler of a chosen average (strikes, spares, the
// leaves and splits such a bowler leaves, fouls, every shape of the 10th
// frame), with handicaps, made-up balls and attributes, dated over several
// years with game numbers 1..k per day. The same seed and average always
// give the same games, on every machine.

#include "scoring/core/Engine.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace pinvora::records {

// A small generator of our own, so that a seed gives the same games
// whatever the standard library.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    int below(int n);      // 0 .. n-1 (n >= 1)
    double unit();         // [0, 1)
    bool chance(double p); // true with probability p

private:
    std::uint64_t state_;
};

struct GeneratedBall {
    QString id, name, shell, opt, maker;
    double pound = 0;
};

// The balls every generated database holds (table Bowl).
const std::vector<GeneratedBall>& generatedBalls();

// The averages a generated bowler can have, and the one without a choice.
constexpr int kMinAverage = 100, kMaxAverage = 250, kDefaultAverage = 155;

struct GeneratorOptions {
    // The average of the bowler's games over a file of some hundred games
    // or more (kMinAverage .. kMaxAverage).
    double average = kDefaultAverage;
};

struct GeneratedGame {
    QString date;  // gamedate
    qint32 no = 0; // gameno
    scoring::Game game;
    qint16 score = 0, handicap = 0, total = 0; // as the engine computes them
    QString ball1, ball2, attribute;
};

class GameGenerator {
public:
    // total: how many games will be drawn in all (spreads the dates).
    GameGenerator(std::uint64_t seed, qint64 total, GeneratorOptions options = {});
    ~GameGenerator();
    GameGenerator(const GameGenerator&) = delete;
    GameGenerator& operator=(const GameGenerator&) = delete;
    // The next game, in key order (date, then number).
    GeneratedGame next();

    struct Bowler; // the bowler of the day: the chances of every ball

private:
    void startDay();
    scoring::Game drawGame();

    SplitMix64 rng_;
    qint64 total_;
    double level_; // the bowler's level of play, for the average asked for
    std::unique_ptr<Bowler> bowler_;
    int gamesPerDayMean_;
    int gapMax_;
    QDate day_;
    QString dayText_;  // day_ as gamedate
    int dayGames_ = 0; // games on the current day
    int dayNo_ = 0;    // numbers used on it
    qint16 dayHandicap_ = 0; // the day's handicap
};

// The games of a GameGenerator drawn on a thread of their own, a few
// batches ahead of the caller, so that drawing and scoring them runs beside
// what the caller does with them (storing them). The same games in the same
// order as GameGenerator gives them.
class GameFeed {
public:
    GameFeed(std::uint64_t seed, qint64 total, GeneratorOptions options = {});
    // Stops the drawing thread and waits for it.
    ~GameFeed();
    GameFeed(const GameFeed&) = delete;
    GameFeed& operator=(const GameFeed&) = delete;

    // The next game; valid until the next call. Asking for more than total
    // games is a fault of the program (std::logic_error).
    const GeneratedGame& next();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace pinvora::records
