#pragma once
// The league's rules: its games night by night, the average going into
// each night, the night's handicap and series, and the season's figures.
// Plain C++ over games already read (LeagueStore.h reads them).

#include "league/core/League.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace pinvora::league {

// One league game as stored: its key, GameScore and gameHDCP.
struct LeagueGame {
    QString date; // "YYYY/MM/DD"
    qint32 no = 0;
    int score = 0;                     // GameScore
    std::optional<int> storedHandicap; // gameHDCP; nothing when it cannot be read
};

// truncate((basis - average) x percentage / 100), never below 0, at most the
// maximum when set; 0 without an average.
int handicapFor(const League& l, std::optional<int> average);

// The average going into a night after `earlierGames` games of `earlierPins`
// scratch pins in the league's earlier nights.
std::optional<int> averageBefore(const League& l, std::int64_t earlierGames,
                                 std::int64_t earlierPins);

struct Night {
    QString date;
    int games = 0;
    std::int64_t scratch = 0;
    std::optional<int> averageBefore;
    int handicap = 0; // per game
    std::int64_t handicapSeries = 0;
    std::optional<std::int64_t> overAverage; // where there is an average
    int highGame = 0;
    bool otherGameCount = false;  // more or fewer games than the series has
    bool handicapDiffers = false; // a stored handicap is not the rule's
};

struct Book {
    std::vector<Night> nights;
    std::int64_t games = 0;
    std::int64_t pins = 0;
    std::optional<int> average; // pins / games, truncated
    int highGame = 0;
    std::int64_t highSeries = 0;
    std::int64_t highHandicapSeries = 0;
    // The average after the last night: what the next night goes in with.
    std::optional<int> averageNext;
};

// Builds the book night by night as the games come, in date and game
// number order. add() takes the league's games in that order.
class BookBuilder {
public:
    explicit BookBuilder(const League& l) : league_(l) {}
    void add(const LeagueGame& g);
    Book finish();

private:
    void closeNight();

    League league_;
    Book book_;
    std::optional<Night> night_;
    std::int64_t earlierGames_ = 0, earlierPins_ = 0;
};

// The book of games in date and game number order (a test's or the window's).
Book bookOf(const League& l, const std::vector<LeagueGame>& games);

// The handicap of a night on `date` by the league's rule, from the games of
// the earlier nights (games on or after the date are left out).
int nightHandicap(const League& l, const std::vector<LeagueGame>& games, const QString& date);

} // namespace pinvora::league
