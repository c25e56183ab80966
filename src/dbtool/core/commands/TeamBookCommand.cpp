// pinvora-db team-book --league NAME FILE [FILE...] [--json]: a team's
// league nights across its bowlers' files (one file a bowler, in bowling
// order), by the league's rule from each bowler's own book.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/ReportJson.h"
#include "league/core/LeagueMessages.h"
#include "team/core/TeamBook.h"

#include <QTextStream>

namespace pinvora::dbtool {

using team::BowlerNight;
using team::TeamBook;
using team::TeamNight;

namespace {

// Builds one league's book for a team from several database files and prints it as text or as one
// JSON object. The files keep the order of the command line, and that order carries through to the
// bowlers and to their entries under each night. All reading and calculating is done by the team
// book reader, which returns problems along with a book if it could make one. The printers only
// lay out its figures, and optional values appear as null in JSON and as a fixed text otherwise.
const QString kName = QStringLiteral("team-book");

struct Request {
    QStringList files;
    QString league;
    bool json = false;
};

std::optional<QString> readRequest(CommandLine& line, Request& r) {
    using Kind = CommandLine::Step::Kind;
    // Kept apart from the league's text, so that an empty name still counts as given and only a
    // missing option is reported.
    bool named = false;
    while (!line.atEnd()) {
        const CommandLine::Step s = line.next();
        // Has to come before the test for the league option, as a step without its value would
        // otherwise be taken as an empty name.
        if (s.kind == Kind::MissingValue)
            return DbToolMessages::needsValue(s.name);
        if (s.is("league")) {
            r.league = s.value;
            named = true;
        } else if (s.is("json")) {
            r.json = true;
        } else if (s.kind != Kind::Plain) {
            // Known options have been dealt with by now, so whatever is not a plain word is
            // unknown. Plain words are files, in the order given.
            return DbToolMessages::unknownOption(s.text);
        } else {
            r.files << s.text;
        }
    }
    if (r.files.isEmpty())
        return DbToolMessages::filesMissing();
    if (!named)
        return DbToolMessages::bookLeagueMissing();
    return std::nullopt;
}

// Writes the JSON piece by piece. Texts go through jsonString, which supplies the quotes, and
// optional numbers through orNull, so a new field needs the matching helper to keep the output
// valid.
void printJson(const TeamBook& t, QTextStream& out) {
    out << "{\"league\": " << jsonString(t.league.name) << ", \"bowlers\": [";
    for (std::size_t i = 0; i < t.bowlers.size(); ++i) {
        const team::BowlerLine& b = t.bowlers[i];
        // The separator goes in front of each entry but the first, so neither an empty list nor
        // the last entry leaves a stray comma.
        out << (i ? ", " : "") << "{\"file\": " << jsonString(b.file)
            << ", \"name\": " << jsonString(b.name) << ", \"games\": " << b.games
            << ", \"pins\": " << b.pins << ", \"average\": " << orNull(b.average)
            << ", \"high_game\": " << b.highGame << ", \"high_series\": " << b.highSeries << '}';
    }
    out << "], \"nights\": [";
    for (std::size_t k = 0; k < t.nights.size(); ++k) {
        const TeamNight& n = t.nights[k];
        out << (k ? ", " : "") << "{\"date\": " << jsonString(n.date) << ", \"bowlers\": [";
        for (std::size_t i = 0; i < n.bowlers.size(); ++i) {
            const BowlerNight& b = n.bowlers[i];
            // The marks are collected first because none, one or both may apply: with both the
            // list reads "games", "absent". The text form shows only one of them.
            QStringList marks;
            if (b.otherGameCount)
                marks << QStringLiteral("\"games\"");
            if (b.absent)
                marks << QStringLiteral("\"absent\"");
            out << (i ? ", " : "") << "{\"games\": " << b.games << ", \"scratch\": " << b.scratch
                << ", \"average_before\": " << orNull(b.averageBefore)
                << ", \"handicap\": " << b.handicap << ", \"marks\": [" << marks.join(", ") << "]}";
        }
        out << "], \"scratch\": " << n.scratch << ", \"handicap_series\": " << n.handicapSeries
            << ", \"team_games\": [";
        for (std::size_t g = 0; g < n.teamGames.size(); ++g)
            out << (g ? ", " : "") << n.teamGames[g];
        out << "]}";
    }
    out << "], \"high_team_game\": " << t.highTeamGame
        << ", \"high_team_handicap_game\": " << t.highTeamHandicapGame
        << ", \"high_team_series\": " << t.highTeamSeries
        << ", \"high_team_handicap_series\": " << t.highTeamHandicapSeries << "}\n";
}

// Prints the heading and columns, then each night with its bowlers beneath it, and last the season
// lines for the team and for each bowler.
void printText(const TeamBook& t, QTextStream& out) {
    const league::League& l = t.league;
    const QString open = DbToolMessages::openEnd();
    const QString none = DbToolMessages::bookNoneValue();
    // Works for any optional number, whole or not, and gives the fixed text when there is no
    // value.
    const auto shown = [&](const auto& v) { return v ? QString::number(*v) : none; };
    out << DbToolMessages::bookHeading(l.name, l.code, l.from.isEmpty() ? open : l.from,
                                       l.to.isEmpty() ? open : l.to)
        << '\n'
        << DbToolMessages::teamBookColumns() << '\n';
    for (const TeamNight& n : t.nights) {
        QStringList games;
        for (std::int64_t g : n.teamGames)
            games << QString::number(g);
        // A field width stays set on the stream until it is changed, so it goes back to 0 before
        // the games; otherwise they would be padded too. A scratch total of 2450 in a width of 8
        // gets four blanks in front.
        out << n.date << ' ' << qSetFieldWidth(8) << n.scratch << qSetFieldWidth(13)
            << n.handicapSeries << qSetFieldWidth(0) << "  " << games.join(u' ') << '\n';
        for (std::size_t i = 0; i < n.bowlers.size(); ++i) {
            const BowlerNight& b = n.bowlers[i];
            // Absence goes before a differing number of games, since there is room for one mark.
            const QString mark = b.absent           ? DbToolMessages::absentMark()
                                 : b.otherGameCount ? DbToolMessages::gamesMark()
                                                    : QString();
            // The name is looked up by position, so a night's bowlers must stand in the same order
            // as the team's and must not outnumber them.
            out << DbToolMessages::teamBookBowlerLine(t.bowlers[i].name, b.games, b.scratch,
                                                      shown(b.averageBefore), b.handicap, mark)
                << '\n';
        }
    }
    out << DbToolMessages::teamBookSeason(qint64(t.nights.size()), shown(t.averageTeamGame),
                                          t.highTeamGame, t.highTeamHandicapGame, t.highTeamSeries,
                                          t.highTeamHandicapSeries)
        << '\n';
    for (const team::BowlerLine& b : t.bowlers)
        out << DbToolMessages::teamBookBowlerSeason(b.name, b.games, shown(b.average), b.highGame,
                                                    b.highSeries)
            << '\n';
}

// Reports the problems first and then prints the book if there is one, so both can appear in one
// run.
ExitCode teamBook(const Request& r, Console& io) {
    const team::TeamBookRead read = team::readTeamBook(r.files, r.league);
    ExitCode code = ExitCode::Ok;
    for (const team::BowlerProblem& p : read.problems) {
        io.err << DbToolMessages::commandProblem(kName, p.text) << '\n';
        // An unusable file outweighs other problems in whatever order they come: it always sets
        // the code, while Failed replaces only Ok.
        if (p.kind == team::BowlerProblem::Kind::Unusable)
            code = ExitCode::FileUnusable;
        else if (code == ExitCode::Ok)
            code = ExitCode::Failed;
    }
    // The code gathered above is returned only when no book could be made; with a book the command
    // goes on to print it and ends in Ok.
    if (!read.book)
        return code;
    if (r.json)
        printJson(*read.book, io.out);
    else
        printText(*read.book, io.out);
    // Sent to the error stream after the book, so the JSON on the output stream stays a single
    // whole object.
    if (read.book->skipped > 0)
        io.err << DbToolMessages::commandProblem(
                      kName, league::LeagueMessages::skipped(read.book->skipped))
               << '\n';
    return ExitCode::Ok;
}

} // namespace

// The option names here have to match those tested in readRequest. Only the league option has a
// value placeholder; json is a bare switch.
Command teamBookCommand() {
    return {
        .name = kName,
        .usage = QStringLiteral("{league} FILE [FILE...] [{json}]"),
        .summary = DbToolMessages::teamBookSummary(),
        .options = {{.name = QStringLiteral("league"),
                     .value = QStringLiteral("NAME"),
                     .help = DbToolMessages::leagueOption()},
                    {.name = QStringLiteral("json"), .help = DbToolMessages::teamBookJsonOption()}},
        .help = DbToolMessages::teamBookHelp,
        .read = reader(readRequest, teamBook)};
}

} // namespace pinvora::dbtool
