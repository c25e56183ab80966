// pinvora-db book FILE --league NAME [--json | --html OUT]: a league's
// nights, series and handicaps by its rule, and the season's figures; with
// --html the book as one web page in OUT.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/ReportJson.h"
#include "league/core/BookPage.h"
#include "league/core/LeagueMessages.h"
#include "league/core/LeagueStore.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/HtmlPage.h"

#include <QTextStream>

namespace pinvora::dbtool {

using league::Book;
using league::League;
using league::Night;
using platform::Database;
using platform::DbError;

namespace {

const QString kName = QStringLiteral("book");

struct Request {
    QString file, league;
    bool json = false;
    QString html; // the web page's file
};

// Fills r in any order of words and returns the first problem. What depends on the whole line,
// such as a missing league or "--json" together with "--html", is judged after the loop.
std::optional<QString> readRequest(CommandLine& line, Request& r) {
    using Kind = CommandLine::Step::Kind;
    // Kept apart from the text, so that "--league" with an empty name counts as given and goes on
    // to the lookup, while leaving the option out is refused here.
    bool named = false;
    while (!line.atEnd()) {
        const CommandLine::Step s = line.next();
        if (s.kind == Kind::MissingValue)
            return DbToolMessages::needsValue(s.name);
        if (s.is("league")) {
            r.league = s.value;
            named = true;
        } else if (s.is("json")) {
            r.json = true;
        } else if (s.is("html")) {
            // An empty html means "no page" in book(), so an empty OUT would silently print the
            // text form instead.
            if (s.value.isEmpty())
                return DbToolMessages::needsValue(s.name);
            r.html = s.value;
        } else if (s.kind != Kind::Plain) {
            return DbToolMessages::unknownOption(s.text);
        } else if (r.file.isEmpty()) {
            r.file = s.text;
        } else {
            return DbToolMessages::oneFileExpected();
        }
    }
    if (r.file.isEmpty())
        return DbToolMessages::fileMissing();
    if (!named)
        return DbToolMessages::bookLeagueMissing();
    if (r.json && !r.html.isEmpty())
        return DbToolMessages::htmlOrJson();
    return std::nullopt;
}

// Written by hand so that the keys keep this order, which a QJsonObject would sort. Averages that
// do not exist come out as null, which a reader can tell from an average of 0. The two marks and
// the pins over average appear only in the text form.
void printJson(const League& l, const Book& b, QTextStream& out) {
    out << "{\"league\": " << jsonString(l.name) << ", \"nights\": [";
    bool first = true;
    for (const Night& n : b.nights) {
        out << (first ? "" : ", ") << "{\"date\": \"" << n.date << "\", \"games\": " << n.games
            << ", \"scratch\": " << n.scratch << ", \"average_before\": " << orNull(n.averageBefore)
            << ", \"handicap\": " << n.handicap << ", \"handicap_series\": " << n.handicapSeries
            << '}';
        // The separator goes before each night but the first, so a book without nights gives an
        // empty list.
        first = false;
    }
    out << "], \"games\": " << b.games << ", \"pins\": " << b.pins
        << ", \"average\": " << orNull(b.average) << ", \"high_game\": " << b.highGame
        << ", \"high_series\": " << b.highSeries
        << ", \"high_handicap_series\": " << b.highHandicapSeries << "}\n";
}

void printText(const League& l, const Book& b, QTextStream& out) {
    const QString open = DbToolMessages::openEnd();
    const QString none = DbToolMessages::bookNoneValue();
    out << DbToolMessages::bookHeading(l.name, l.code, l.from.isEmpty() ? open : l.from,
                                       l.to.isEmpty() ? open : l.to)
        << '\n'
        << DbToolMessages::bookColumns() << '\n';
    // Tests whether there is a value, not what it is: an average of 0 prints as 0. It is generic
    // so that it takes whatever optional type each field has.
    const auto shown = [&](const auto& v) { return v ? QString::number(*v) : none; };
    for (const Night& n : b.nights) {
        // A field width stays in force until it is changed, so it is set back to 0 before each
        // one-character mark and the line end, which would otherwise be padded as well. A handicap
        // of 24 that differs prints as eight blanks, "24" and then '!'. The widths have to agree
        // with the headings of bookColumns.
        out << n.date << ' ' << qSetFieldWidth(5) << n.games << qSetFieldWidth(0)
            << (n.otherGameCount ? '*' : ' ') << qSetFieldWidth(9) << n.scratch
            << qSetFieldWidth(12) << shown(n.averageBefore) << qSetFieldWidth(10) << n.handicap
            << qSetFieldWidth(0) << (n.handicapDiffers ? '!' : ' ') << qSetFieldWidth(12)
            << n.handicapSeries << qSetFieldWidth(10) << shown(n.overAverage) << qSetFieldWidth(0)
            << '\n';
    }
    out << DbToolMessages::bookSeason(b.games, b.pins, shown(b.average), b.highGame, b.highSeries,
                                      b.highHandicapSeries)
        << '\n';
    // The explanation of the marks follows only when a row above carries one, so this condition
    // must cover the same two flags as the rows do.
    bool marked = false;
    for (const Night& n : b.nights)
        marked = marked || n.otherGameCount || n.handicapDiffers;
    if (marked)
        out << DbToolMessages::bookMarks() << '\n';
}

ExitCode book(const Request& r, Console& io) {
    // Checked before anything is opened, so that a page named like the database cannot be written
    // over it.
    if (!r.html.isEmpty() && platform::sameFile(r.html, r.file)) {
        io.err << DbToolMessages::pageNamesInput(kName, r.html) << '\n';
        return ExitCode::Failed;
    }
    // Both live outside the try block because the database is closed at its end, and everything
    // printed below comes from these two. When no league is found, read keeps its empty default.
    std::optional<League> l;
    league::BookRead read;
    try {
        const std::unique_ptr<Database> db = Database::open(r.file);
        l = league::findLeague(*db, r.league);
        if (l)
            read = league::readBook(*db, *l);
    } catch (const DbError& e) {
        // Has to come first in the handler: what it throws leaves this function without being
        // reported as a problem of the file.
        throwIfOutOfMemory(e);
        io.err << DbToolMessages::fileProblem(kName, r.file, errorLine(e)) << '\n';
        return ExitCode::FileUnusable;
    }
    // The file could be read here, so an unknown name ends as Failed and not as FileUnusable.
    if (!l) {
        io.err << DbToolMessages::commandProblem(kName,
                                                 league::LeagueMessages::noSuchLeague(r.league))
               << '\n';
        return ExitCode::Failed;
    }
    // readRequest has refused a line with both "--html" and "--json", so the order of these
    // branches decides nothing.
    if (!r.html.isEmpty()) {
        if (const auto problem =
                writePage(kName, r.html, league::bookPage(*l, read.book, read.skipped), {r.file})) {
            io.err << *problem << '\n';
            return ExitCode::Failed;
        }
    } else if (r.json) {
        printJson(*l, read.book, io.out);
    } else {
        printText(*l, read.book, io.out);
    }
    // Goes to the error stream, which keeps the JSON on the output parseable. Skipped rows do not
    // change the exit code.
    if (read.skipped > 0)
        io.err << DbToolMessages::commandProblem(kName,
                                                 league::LeagueMessages::skipped(read.skipped))
               << '\n';
    return ExitCode::Ok;
}

} // namespace

// The option names listed here are the ones readRequest asks for with Step::is, so a new option
// needs an entry here and a branch there.
Command bookCommand() {
    return {.name = kName,
            .usage = QStringLiteral("FILE {league} [{json} | {html}]"),
            .summary = DbToolMessages::bookSummary(),
            .options = {{.name = QStringLiteral("league"),
                         .value = QStringLiteral("NAME"),
                         .help = DbToolMessages::leagueOption()},
                        {.name = QStringLiteral("json"), .help = DbToolMessages::bookJsonOption()},
                        {.name = QStringLiteral("html"),
                         .value = QStringLiteral("OUT"),
                         .help = DbToolMessages::bookHtmlOption()}},
            .help = DbToolMessages::bookHelp,
            .read = reader(readRequest, book)};
}

} // namespace pinvora::dbtool
