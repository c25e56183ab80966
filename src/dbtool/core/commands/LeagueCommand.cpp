// pinvora-db league add|list|remove FILE [options]: the leagues of a file.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "league/core/League.h"
#include "league/core/LeagueStore.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/FileLock.h"

#include <QTextStream>

namespace pinvora::dbtool {

using league::League;
using platform::Database;
using platform::DbError;

namespace {

// Adds, lists or removes the leagues kept in one database file. The command line is read step by
// step into a Request, which is checked for missing parts once the line has ended; none of this
// touches the file. The runner then opens the database, under a shared file lock when it is going
// to change something, and leaves the work to the league store, whose refusals come back as texts.
// Results go to the output stream and problems to the error stream, and the exit code tells a
// refused change from a file that could not be used.
const QString kName = QStringLiteral("league");

struct Request {
    QString sub, file;
    League league;
    // These record that --name and --code were given at all, so an empty value still counts as
    // given and goes on to the store.
    bool named = false, coded = false;
};

// Writes to the target only when the whole text is a number that fits an int; on failure the
// target keeps what it had. Spaces around it are trimmed: " 12 " gives 12, while "12.5" and an
// empty text are refused. No range is checked, so "-3" passes here.
std::optional<QString> wholeNumber(const CommandLine::Step& s, std::optional<int>& to) {
    bool ok = false;
    const int v = s.value.trimmed().toInt(&ok);
    if (!ok)
        return DbToolMessages::notAWholeNumber(s.name, s.value);
    to = v;
    return std::nullopt;
}

// Puts one option's value into the request and returns a problem text, or nothing when it was
// taken. An option given twice keeps the later value. A name that matches no branch falls through
// without a problem, so an option added in leagueCommand needs a branch here too.
std::optional<QString> setValue(const CommandLine::Step& s, Request& r) {
    League& l = r.league;
    std::optional<int> n;
    // These fields are plain ints while wholeNumber fills an optional, so the value goes by way of
    // n and the field is set only after the text proved to be a number.
    const auto number = [&](int& field) -> std::optional<QString> {
        if (auto p = wholeNumber(s, n))
            return p;
        field = *n;
        return std::nullopt;
    };
    // Here the field is itself optional, so wholeNumber can write straight into it.
    const auto optionalNumber = [&](std::optional<int>& field) -> std::optional<QString> {
        return wholeNumber(s, field);
    };
    if (s.is("name")) {
        l.name = s.value;
        r.named = true;
    } else if (s.is("code")) {
        l.code = s.value;
        r.coded = true;
    } else if (s.is("venue")) {
        l.venue = s.value;
    } else if (s.is("from") || s.is("to")) {
        // A text that reads as an empty day is refused like one that is no day, because listLine
        // shows an empty day as an open end and that is not to be asked for through --from or
        // --to.
        const std::optional<QString> day = league::seasonDay(s.value);
        if (!day || day->isEmpty())
            return DbToolMessages::notADay(s.name, s.value);
        (s.is("from") ? l.from : l.to) = *day;
    } else if (s.is("games-per-series")) {
        return number(l.gamesPerSeries);
    } else if (s.is("basis")) {
        return number(l.basis);
    } else if (s.is("percent")) {
        return number(l.percent);
    } else if (s.is("max-handicap")) {
        return optionalNumber(l.maxHandicap);
    } else if (s.is("book-average")) {
        return optionalNumber(l.bookAverage);
    } else if (s.is("book-games")) {
        return optionalNumber(l.bookGames);
    }
    return std::nullopt;
}

// Works from left to right and stops at the first problem. The subcommand has to come before any
// option, since it decides which options are allowed: "--name A add FILE" is refused at --name,
// while "add --name A FILE" is read.
std::optional<QString> readRequest(CommandLine& line, Request& r) {
    using Kind = CommandLine::Step::Kind;
    while (!line.atEnd()) {
        const CommandLine::Step s = line.next();
        if (s.kind == Kind::MissingValue)
            return DbToolMessages::needsValue(s.name);
        if (s.kind == Kind::Unknown)
            return DbToolMessages::unknownOption(s.text);
        if (s.kind == Kind::Plain) {
            // The first plain word is the subcommand, the second the file, and a third is refused.
            // Options may stand between them.
            if (r.sub.isEmpty()) {
                r.sub = s.text;
                // An unknown word is refused at once, so the code after this can treat a
                // subcommand that is neither list nor add as remove.
                if (r.sub != QLatin1String("add") && r.sub != QLatin1String("list") &&
                    r.sub != QLatin1String("remove"))
                    return DbToolMessages::leagueWhich();
            } else if (r.file.isEmpty()) {
                r.file = s.text;
            } else {
                return DbToolMessages::oneFileExpected();
            }
            continue;
        }
        if (r.sub.isEmpty())
            return DbToolMessages::leagueWhich();
        // list takes no option; remove --name alone.
        if (r.sub == QLatin1String("list") || (r.sub == QLatin1String("remove") && !s.is("name")))
            return DbToolMessages::onlyFor(s.name, r.sub);
        if (auto problem = setValue(s, r))
            return problem;
    }
    // Reached with an empty subcommand when the line held no words, as the loop then had nothing
    // to refuse.
    if (r.sub.isEmpty())
        return DbToolMessages::leagueWhich();
    if (r.file.isEmpty())
        return DbToolMessages::fileMissing();
    // Both add and remove need the name; only add needs the code as well, which is tested after
    // it.
    if (r.sub != QLatin1String("list") && !r.named)
        return DbToolMessages::leagueNameMissing();
    if (r.sub == QLatin1String("add") && !r.coded)
        return DbToolMessages::leagueCodeMissing();
    return std::nullopt;
}

QString listLine(const League& l) {
    const QString open = DbToolMessages::openEnd();
    // The book rule is shown only when both the average and the number of games are set; with one
    // of them alone the text stays empty. The test also guards the two dereferences.
    const QString book = l.bookAverage && l.bookGames
                             ? DbToolMessages::bookAverageRule(*l.bookAverage, *l.bookGames)
                             : QString();
    return DbToolMessages::leagueLine(
        l.name, l.code, l.from.isEmpty() ? open : l.from, l.to.isEmpty() ? open : l.to,
        DbToolMessages::leagueRule(l.gamesPerSeries, l.basis, l.percent, l.maxHandicap, book));
}

// Every league that can be read, by name; a row that cannot is named with
// its reasons, never left out without a word.
ExitCode list(Database& db, Console& io) {
    // The stored leagues are read in two ways: this list holds the ones to print, and the loop
    // below goes over the stored rows to report those that gave no league.
    const std::vector<League> all = league::readLeagues(db);
    qint64 unreadable = 0;
    for (const league::StoredLeague& row : league::readStoredLeagues(db)) {
        if (row.league)
            continue;
        // Counted once a row, however many reasons it has: a row with three problems prints three
        // lines and adds one.
        ++unreadable;
        for (const QString& p : row.problems)
            io.err << DbToolMessages::commandProblem(
                          kName,
                          DbToolMessages::tableRowLabel(QStringLiteral("League"), row.row) + p)
                   << '\n';
    }
    // With nothing to list, the message tells a table without leagues from one whose rows could
    // not be read.
    if (all.empty())
        io.out << (unreadable > 0 ? DbToolMessages::noReadableLeagues(unreadable)
                                  : DbToolMessages::noLeagues())
               << '\n';
    for (const League& l : all)
        io.out << listLine(l) << '\n';
    // One unreadable row is enough for Failed, even when other leagues were listed.
    return unreadable > 0 ? ExitCode::Failed : ExitCode::Ok;
}

// Runs a request that readRequest has accepted and turns each outcome into an exit code:
// FileUnusable for a database error, Failed for a refused change or an unreadable row.
ExitCode league(const Request& r, Console& io) {
    // Declared outside the try block because the refusals are printed after the database is closed
    // and the lock is given up.
    std::vector<QString> refused;
    try {
        // A change holds the file as the window and import do, so that a
        // restore leaves it alone meanwhile (and one under way keeps it out).
        std::unique_ptr<platform::FileLock> lock;
        // The lock is declared before the database, so it is destroyed after it and still held
        // while the database closes. A list changes nothing and takes no lock.
        if (r.sub != QLatin1String("list"))
            lock = platform::FileLock::shared(r.file);
        const std::unique_ptr<Database> db = Database::open(r.file);
        // Listing happens inside the try block, so a database error while the rows are read is
        // reported like one from opening the file.
        if (r.sub == QLatin1String("list"))
            return list(*db, io);
        // The store answers with the reasons for a refusal; an empty list means the change was
        // made.
        refused = r.sub == QLatin1String("add") ? league::addLeague(*db, r.league)
                                                : league::removeLeague(*db, r.league.name);
    } catch (const DbError& e) {
        // Comes before the message, so an error that it throws on is passed up and not reported as
        // a problem of the file.
        throwIfOutOfMemory(e);
        io.err << DbToolMessages::fileProblem(kName, r.file, errorLine(e)) << '\n';
        return ExitCode::FileUnusable;
    }
    for (const QString& p : refused)
        io.err << DbToolMessages::commandProblem(kName, p) << '\n';
    if (!refused.empty())
        return ExitCode::Failed;
    io.out << (r.sub == QLatin1String("add") ? DbToolMessages::leagueAdded(r.league.name)
                                             : DbToolMessages::leagueRemoved(r.league.name))
           << '\n';
    return ExitCode::Ok;
}

} // namespace

// Ties the parts together: the option names listed here are the ones setValue tests for, and the
// reader pairs readRequest with the function that runs its result.
Command leagueCommand() {
    using M = DbToolMessages;
    // Builds an option that takes a value, which holds for each option of this command. The names
    // and placeholders are read as Latin-1, so keep them to plain ASCII.
    const auto value = [](const char* name, const char* value, QString help) {
        return Option{.name = QString::fromLatin1(name),
                      .value = QString::fromLatin1(value),
                      .help = std::move(help)};
    };
    return {
        .name = kName,
        .usage = QStringLiteral("add|list|remove FILE [options]"),
        .summary = M::leagueSummary(),
        .options = {value("name", "NAME", M::nameOption()), value("code", "CODE", M::codeOption()),
                    value("venue", "TEXT", M::venueOption()),
                    value("from", "Y/M/D", M::fromOption()), value("to", "Y/M/D", M::toOption()),
                    value("games-per-series", "N", M::seriesOption()),
                    value("basis", "N", M::basisOption()),
                    value("percent", "N", M::percentOption()),
                    value("max-handicap", "N", M::maxHandicapOption()),
                    value("book-average", "N", M::bookAverageOption()),
                    value("book-games", "N", M::bookGamesOption())},
        .help = M::leagueHelp,
        .read = reader(readRequest, league)};
}

} // namespace pinvora::dbtool
