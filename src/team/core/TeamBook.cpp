/*
 * Reads one league from each bowler's file and lays the separate books side by side as one team
 * book. readTeamBook gathers games and problems file by file and, when there are no problems,
 * passes the games to teamBookOf, which walks the sorted dates of all the books and lets
 * addNightOf move a cursor through each bowler's nights. addLeagueToFiles is the part that writes:
 * it puts a league definition into files that lack it.
 */
#include "team/core/TeamBook.h"

#include "league/core/LeagueMessages.h"
#include "league/core/LeagueStore.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/FileLock.h"
#include "team/core/Bowlers.h"
#include "team/core/Team.h"
#include "team/core/TeamMessages.h"

#include <algorithm>

namespace pinvora::team {

using league::League;

namespace {

// Where one bowler's book stands as the nights go by.
struct Cursor {
    // night indexes the bowler's book, game their flat list of games, where the nights follow one
    // another without a break.
    std::size_t night = 0, game = 0;
    // Totals before the current date, needed to work out the average for a night the bowler
    // missed.
    std::int64_t earlierGames = 0, earlierPins = 0;
};

// Adds one bowler's part of the night n.date. Dates must come in rising order with the same cursor
// per bowler: the cursor moves when the date matches its next night, so leaving out a date would
// make that bowler absent from then on.
void addNightOf(const BowlerGames& b, const league::Book& book, Cursor& c, TeamNight& n) {
    BowlerNight bn;
    if (c.night < book.nights.size() && book.nights[c.night].date == n.date) {
        const league::Night& ln = book.nights[c.night];
        bn.games = ln.games;
        bn.scratch = ln.scratch;
        bn.averageBefore = ln.averageBefore;
        bn.handicap = ln.handicap;
        bn.otherGameCount = ln.otherGameCount;
        // The lists grow to the longest night among the bowlers. With one at 3 games and one at 2,
        // the third team game holds the first bowler's score alone.
        if (n.teamGames.size() < std::size_t(ln.games)) {
            n.teamGames.resize(std::size_t(ln.games), 0);
            n.teamHandicapGames.resize(std::size_t(ln.games), 0);
        }
        // The night's games come in game number order.
        for (int k = 0; k < ln.games; ++k) {
            const int score = b.games[c.game + std::size_t(k)].score;
            n.teamGames[std::size_t(k)] += score;
            n.teamHandicapGames[std::size_t(k)] += score + ln.handicap;
        }
        // Steps past this night's games. The game counts of the nights must add up along b.games,
        // or later scores would come from the wrong night.
        c.game += std::size_t(ln.games);
        c.earlierGames += ln.games;
        c.earlierPins += ln.scratch;
        ++c.night;
    } else {
        // What a night on this date would have gone in with.
        bn.absent = true;
        bn.averageBefore = league::averageBefore(b.league, c.earlierGames, c.earlierPins);
        bn.handicap = league::handicapFor(b.league, bn.averageBefore);
    }
    n.scratch += bn.scratch;
    // Handicap is per game: 540 scratch with 20 over 3 games gives 600. An absent bowler has 0
    // games and 0 scratch and so adds nothing.
    n.handicapSeries += bn.scratch + std::int64_t(bn.handicap) * bn.games;
    n.bowlers.push_back(bn);
}

} // namespace

TeamBook teamBookOf(const std::vector<BowlerGames>& bowlers) {
    TeamBook t;
    if (!bowlers.empty())
        t.league = bowlers.front().league;
    std::vector<league::Book> books;
    books.reserve(bowlers.size());
    std::vector<QString> dates;
    for (const BowlerGames& b : bowlers) {
        books.push_back(league::bookOf(b.league, b.games));
        const league::Book& book = books.back();
        t.bowlers.push_back({.file = b.file,
                             .name = b.name,
                             .games = book.games,
                             .pins = book.pins,
                             .average = book.average,
                             .highGame = book.highGame,
                             .highSeries = book.highSeries});
        t.skipped += b.skipped;
        for (const league::Night& n : book.nights)
            dates.push_back(n.date);
    }
    // unique drops equal neighbours, so the sort has to come first. The text order of the dates
    // must also be the order of each book's nights, as the cursors go forward.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());

    std::vector<Cursor> cursors(bowlers.size());
    for (const QString& date : dates) {
        TeamNight n;
        n.date = date;
        for (std::size_t i = 0; i < bowlers.size(); ++i)
            addNightOf(bowlers[i], books[i], cursors[i], n);
        t.teamGames += std::int64_t(n.teamGames.size());
        t.teamPins += n.scratch;
        for (std::int64_t g : n.teamGames)
            t.highTeamGame = std::max(t.highTeamGame, g);
        for (std::int64_t g : n.teamHandicapGames)
            t.highTeamHandicapGame = std::max(t.highTeamHandicapGame, g);
        t.highTeamSeries = std::max(t.highTeamSeries, n.scratch);
        t.highTeamHandicapSeries = std::max(t.highTeamHandicapSeries, n.handicapSeries);
        t.nights.push_back(std::move(n));
    }
    // Without a team game the average stays empty and nothing is divided by zero. 1645 pins in 3
    // team games give 548.
    if (t.teamGames > 0)
        t.averageTeamGame = int(t.teamPins / t.teamGames);
    return t;
}

// The leagues' names are not compared, and the captions come back without the differing values.
QStringList ruleDifferences(const League& a, const League& b) {
    using M = league::LeagueMessages;
    QStringList out;
    if (a.basis != b.basis)
        out << M::basisCaption();
    if (a.percent != b.percent)
        out << M::percentCaption();
    if (a.maxHandicap != b.maxHandicap)
        out << M::maxHandicapCaption();
    if (a.from != b.from)
        out << M::seasonFromCaption();
    if (a.to != b.to)
        out << M::seasonToCaption();
    if (a.code != b.code)
        out << M::codeCaption();
    return out;
}

TeamBookRead readTeamBook(const QStringList& files, const QString& leagueName) {
    TeamBookRead r;
    // A bad line-up ends the reading with a single problem that carries no file, before any file
    // is opened.
    if (const auto p = lineUpProblem(files)) {
        r.problems.push_back({BowlerProblem::Kind::Refused, {}, *p});
        return r;
    }
    std::vector<BowlerGames> read;
    std::optional<League> first;
    for (const QString& file : files) {
        BowlerGames b;
        b.file = file;
        try {
            const std::unique_ptr<platform::Database> db = platform::Database::open(file);
            b.name = bowlerName(file, db.get());
            const std::optional<League> l = league::findLeague(*db, leagueName);
            if (!l) {
                r.problems.push_back({BowlerProblem::Kind::Refused, file,
                                      TeamMessages::noLeagueIn(b.name, file, leagueName)});
                continue;
            }
            // The first file found to have the league sets the rule for those after it, even if
            // reading its games then fails.
            if (first) {
                const QStringList differs = ruleDifferences(*first, *l);
                if (!differs.isEmpty()) {
                    r.problems.push_back(
                        {BowlerProblem::Kind::Refused, file,
                         TeamMessages::otherRule(b.name, file, leagueName, differs)});
                    continue;
                }
            } else {
                first = l;
            }
            b.league = *l;
            b.skipped = league::scanLeagueGames(
                *db, *l, {}, [&b](const league::LeagueGame& g) { b.games.push_back(g); });
        } catch (const platform::DbError& e) {
            // b.name may still be empty if the open failed, so the name is asked for again without
            // a database.
            r.problems.push_back({BowlerProblem::Kind::Unusable, file,
                                  TeamMessages::fileUnusable(bowlerName(file), file, e.text())});
            continue;
        }
        read.push_back(std::move(b));
    }
    // One problem holds back the whole book, so a book that is returned has every bowler, in the
    // order of `files`.
    if (r.problems.empty())
        r.book = teamBookOf(read);
    return r;
}

LeagueSpread addLeagueToFiles(const League& l, const QStringList& files) {
    LeagueSpread out;
    for (const QString& file : files) {
        const QString name = bowlerName(file);
        try {
            // Held while writing, as every program that writes the file holds it.
            const auto lock = platform::FileLock::shared(file);
            const std::unique_ptr<platform::Database> db = platform::Database::open(file);
            if (league::findLeague(*db, l.name)) {
                out.notes << TeamMessages::leagueKeptIn(name);
                continue;
            }
            const std::vector<QString> problems = league::addLeague(*db, l);
            // The first problem stands for the rest, which keeps this to one note per file.
            if (!problems.empty()) {
                out.notes << TeamMessages::ofBowler(name, problems.front());
                continue;
            }
            ++out.added;
        } catch (const platform::DbError& e) {
            out.notes << TeamMessages::fileUnusable(name, file, e.text());
        }
    }
    return out;
}

} // namespace pinvora::team
