#pragma once
// The team's book: the league's nights across the bowlers' own files, each
// bowler's games, series, average before and handicap by the league's rule
// from their own book, the team's series and team games, and the season's
// team figures. The rules are the league book's (league/core/LeagueBook.h);
// here they are put side by side.

#include "league/core/League.h"
#include "league/core/LeagueBook.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace pinvora::team {

// One bowler on one night.
struct BowlerNight {
    int games = 0;
    std::int64_t scratch = 0;
    std::optional<int> averageBefore;
    int handicap = 0;            // per game
    bool otherGameCount = false; // bowled, but more or fewer games than the series
    bool absent = false;         // did not bowl that night
};

struct TeamNight {
    QString date;
    std::vector<BowlerNight> bowlers; // in bowling order
    std::int64_t scratch = 0;
    std::int64_t handicapSeries = 0; // scratch + each bowler's handicap x their games
    // Team game k: the sum of the k-th league game of the night of every
    // bowler who bowled at least k, with and without those bowlers' handicaps.
    std::vector<std::int64_t> teamGames;
    std::vector<std::int64_t> teamHandicapGames;
    bool marked() const {
        for (const BowlerNight& b : bowlers)
            if (b.absent || b.otherGameCount)
                return true;
        return false;
    }
};

// A bowler's season in the league, from their own book.
struct BowlerLine {
    QString file; // as given
    QString name;
    std::int64_t games = 0, pins = 0;
    std::optional<int> average;
    int highGame = 0;
    std::int64_t highSeries = 0;
};

struct TeamBook {
    league::League league; // as the first bowler's file holds it
    std::vector<BowlerLine> bowlers;
    std::vector<TeamNight> nights;
    std::int64_t teamGames = 0, teamPins = 0;
    std::optional<int> averageTeamGame; // teamPins / teamGames, truncated
    std::int64_t highTeamGame = 0, highTeamHandicapGame = 0;
    std::int64_t highTeamSeries = 0, highTeamHandicapSeries = 0;
    std::int64_t skipped = 0; // games with no score, left out as the book does
};

// A bowler's games in the league, as read from their file, in date and
// game number order.
struct BowlerGames {
    QString file;
    QString name;
    league::League league; // that file's league of the name
    std::vector<league::LeagueGame> games;
    std::int64_t skipped = 0;
};

// The book of bowlers already read, in bowling order (plain C++).
TeamBook teamBookOf(const std::vector<BowlerGames>& bowlers);

// What keeps one bowler's file out of the team's book.
struct BowlerProblem {
    enum class Kind {
        Refused,  // no league of the name, another rule, or one file twice
        Unusable, // the file cannot be opened or read
    };
    Kind kind = Kind::Refused;
    QString file;
    QString text; // names the file and says why
};

// The differences between two leagues' rules (basis, percentage, maximum,
// season, code), each by its caption; empty when they keep one rule.
QStringList ruleDifferences(const league::League& a, const league::League& b);

struct TeamBookRead {
    std::optional<TeamBook> book;        // when every file could be read
    std::vector<BowlerProblem> problems; // one per file that could not
};

// Opens each file for reading (nothing is written to any of them), finds
// its league of that name and reads its games. Every file is looked at, so
// that every problem is named at once.
TeamBookRead readTeamBook(const QStringList& files, const QString& leagueName);

// The league put into each file that has none of its name (the team
// window's "add to each file", from one bowler's definition); a file that
// has one already is left as it is. One line per file that was not
// changed, naming it and why; file failures are caught and named too.
struct LeagueSpread {
    int added = 0;
    QStringList notes;
};
LeagueSpread addLeagueToFiles(const league::League& l, const QStringList& files);

} // namespace pinvora::team
