// pinvora-db league add|list|remove FILE [options]: the leagues of a file.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "league/core/League.h"
#include "league/core/LeagueStore.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"

#include <QTextStream>

namespace pinvora::dbtool {

using league::League;
using platform::Database;
using platform::DbError;

namespace {

const QString kName = QStringLiteral("league");

// The options that take a value, as typed after "--".
const char* const kValueOptions[] = {"name",  "code",    "venue",        "from",
                                     "to",    "games-per-series", "basis", "percent",
                                     "max-handicap", "book-average", "book-games"};

struct Request {
    QString sub, file;
    League league;
    bool named = false, coded = false;
};

std::optional<QString> wholeNumber(const CommandLine::Step& s, std::optional<int>& to) {
    bool ok = false;
    const int v = s.value.trimmed().toInt(&ok);
    if (!ok)
        return DbToolMessages::notAWholeNumber(s.name, s.value);
    to = v;
    return std::nullopt;
}

std::optional<QString> setValue(const CommandLine::Step& s, Request& r) {
    League& l = r.league;
    std::optional<int> n;
    const auto number = [&](int& field) -> std::optional<QString> {
        if (auto p = wholeNumber(s, n))
            return p;
        field = *n;
        return std::nullopt;
    };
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

std::optional<QString> readRequest(const QStringList& args, Request& r) {
    using Kind = CommandLine::Step::Kind;
    if (args.isEmpty())
        return DbToolMessages::leagueWhich();
    r.sub = args.first();
    if (r.sub != QLatin1String("add") && r.sub != QLatin1String("list") &&
        r.sub != QLatin1String("remove"))
        return DbToolMessages::leagueWhich();
    QList<QCommandLineOption> options{CommandLine::helpOption()};
    for (const char* o : kValueOptions)
        options << QCommandLineOption(QString::fromLatin1(o), QString(), QStringLiteral("V"));
    CommandLine line(args.mid(1), options, CommandLine::dashWord);
    while (!line.atEnd()) {
        const CommandLine::Step s = line.next();
        if (s.kind == Kind::MissingValue)
            return DbToolMessages::needsValue(s.name);
        if (s.kind == Kind::Unknown)
            return DbToolMessages::unknownOption(s.text);
        if (s.kind == Kind::Plain) {
            if (!r.file.isEmpty())
                return DbToolMessages::oneFileExpected();
            r.file = s.text;
            continue;
        }
        // list takes no option; remove --name alone.
        if (r.sub == QLatin1String("list") || (r.sub == QLatin1String("remove") && !s.is("name")))
            return DbToolMessages::onlyFor(s.name, r.sub);
        if (auto problem = setValue(s, r))
            return problem;
    }
    if (r.file.isEmpty())
        return DbToolMessages::fileMissing();
    if (r.sub != QLatin1String("list") && !r.named)
        return DbToolMessages::leagueNameMissing();
    if (r.sub == QLatin1String("add") && !r.coded)
        return DbToolMessages::leagueCodeMissing();
    return std::nullopt;
}

QString listLine(const League& l) {
    const QString open = DbToolMessages::openEnd();
    const QString book = l.bookAverage && l.bookGames
                             ? DbToolMessages::bookAverageRule(*l.bookAverage, *l.bookGames)
                             : QString();
    const QString max =
        l.maxHandicap ? QString::number(*l.maxHandicap) : DbToolMessages::noMaximum();
    return DbToolMessages::leagueLine(
        l.name, l.code, l.from.isEmpty() ? open : l.from, l.to.isEmpty() ? open : l.to,
        DbToolMessages::leagueRule(l.gamesPerSeries, l.basis, l.percent, max, book));
}

ExitCode league(const QStringList& args, Console& io) {
    if (wantsHelp(args)) {
        io.out << DbToolMessages::leagueHelp();
        return ExitCode::Ok;
    }
    Request r;
    if (const auto problem = readRequest(args, r))
        return usageError(io, kName, *problem, DbToolMessages::leagueHelp());
    std::vector<QString> refused;
    try {
        const std::unique_ptr<Database> db = Database::open(r.file);
        if (r.sub == QLatin1String("list")) {
            const std::vector<League> all = league::readLeagues(*db);
            if (all.empty())
                io.out << DbToolMessages::noLeagues() << '\n';
            for (const League& l : all)
                io.out << listLine(l) << '\n';
            return ExitCode::Ok;
        }
        refused = r.sub == QLatin1String("add") ? league::addLeague(*db, r.league)
                                                : league::removeLeague(*db, r.league.name);
    } catch (const DbError& e) {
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

Command leagueCommand() {
    return {kName, league};
}

} // namespace pinvora::dbtool
