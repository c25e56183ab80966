// pinvora-db card FILE [--date YYYY/MM/DD --no N | --all]: a game (or every
// game) as a score card in plain text, marked as the score sheet marks it.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/RawScan.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "records/core/GameRecord.h"
#include "scoring/core/Engine.h"
#include "scoring/core/ScoreText.h"

#include <QTextStream>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

const QString kName = QStringLiteral("card");

struct Request {
    QString file, date, no;
    bool all = false;
    // readRequest guarantees a value whenever all is false, and card() dereferences it on that
    // ground.
    std::optional<int> key; // the number as stored, without --all
};

// Takes the words in any order, then checks that the line asks either for one game by date and
// number or for all games.
std::optional<QString> readRequest(CommandLine& line, Request& r) {
    using Kind = CommandLine::Step::Kind;
    while (!line.atEnd()) {
        const CommandLine::Step s = line.next();
        if (s.kind == Kind::MissingValue)
            return DbToolMessages::needsValue(s.name);
        if (s.is("date"))
            r.date = s.value;
        else if (s.is("no"))
            r.no = s.value;
        else if (s.is("all"))
            r.all = true;
        else if (s.kind != Kind::Plain)
            return DbToolMessages::unknownOption(s.text);
        else if (r.file.isEmpty())
            r.file = s.text;
        else
            return DbToolMessages::oneFileExpected();
    }
    if (r.file.isEmpty())
        return DbToolMessages::fileMissing();
    const bool one = !r.date.isEmpty() || !r.no.isEmpty();
    // Exactly one of the two ways must be chosen, and a single game needs both its parts. "--all"
    // alone passes; "--all" with "--no 3" is refused because both are true, a bare FILE because
    // both are false, and "--date" alone because the number is empty.
    if (r.all == one || (one && (r.date.isEmpty() || r.no.isEmpty())))
        return DbToolMessages::cardWhichGames();
    r.key = records::numberKey(r.no);
    if (!r.all && !r.key)
        return DbToolMessages::cardNotANumber(r.no);
    return std::nullopt;
}

// The one character of a mark picture; a blank for an empty one.
QChar markChar(scoring::Glyph g) {
    // The nine digit glyphs follow one another, so the distance from Digit1 gives the digit:
    // Digit1 + 6 becomes '7'. The upper bound is exclusive.
    if (g >= scoring::Digit1 && g < scoring::Digit1 + 9)
        return QChar(u'1' + (g - scoring::Digit1));
    switch (g) {
    case scoring::Gutter:
        return u'G';
    case scoring::Foul:
        return u'F';
    case scoring::Spare:
        return u'/';
    case scoring::Strike:
        return u'X';
    case scoring::Dash:
        return u'-';
    default:
        return u' ';
    }
}

// Frames 1-9 are five characters wide between their bars, frame 10 seven.
QString marksLine(const scoring::ScoreResult& r) {
    QString line = QStringLiteral("|");
    // Each pass adds a blank, a mark, a blank, a mark and " |". A first mark of 7 followed by a
    // spare gives " 7 / |", and the third mark of frame 10 adds the two characters that make it
    // wider.
    for (int f = 0; f < scoring::kFrames; ++f) {
        line += u' ';
        line += markChar(r.firstBallMark[size_t(f)]);
        line += u' ';
        line += markChar(r.secondBallMark[size_t(f)]);
        if (f == scoring::kFrames - 1) {
            line += u' ';
            line += markChar(r.thirdBallMark);
        }
        line += QStringLiteral(" |");
    }
    return line;
}

QString pointsLine(const scoring::StripTexts& t) {
    QString line = QStringLiteral("|");
    for (int f = 0; f < scoring::kFrames; ++f) {
        // With the blank of " |" these make the five and seven characters of marksLine, which
        // keeps the bars of the two lines under each other. "27" becomes "  27 |", and a perfect
        // game's 300 still fits.
        const int width = f == scoring::kFrames - 1 ? 6 : 4;
        line += QString::fromStdString(t.framePoints[size_t(f)]).trimmed().rightJustified(width);
        line += QStringLiteral(" |");
    }
    return line;
}

// A line of one text per frame (that of the frame's first rack), in the
// frames' widths, and what it shows after it; none when no frame has one.
QString frameLine(const std::function<QString(const records::RackContext&)>& of,
                  const records::RackContexts& racks, const QString& label) {
    QString line = QStringLiteral("|");
    bool any = false;
    for (int f = 0; f < scoring::kFrames; ++f) {
        const QString text = of(racks[size_t(f)]);
        any = any || !text.isEmpty();
        // rightJustified pads but does not cut: a text longer than its width is shown whole and
        // pushes the bars after it to the right.
        line += text.rightJustified(f == scoring::kFrames - 1 ? 6 : 4);
        line += QStringLiteral(" |");
    }
    return any ? line + u' ' + label : QString();
}

// The game goes through the scoring engine afresh. The marks are drawn from its result, while the
// points and totals come from the strip texts made of that result. The rack contexts must already
// be set in g, which printGames does.
void printCard(const records::GameRecord& g, QTextStream& out) {
    const scoring::ScoreResult r = scoring::CalcScore(records::engineGame(g));
    const scoring::StripTexts t = scoring::stripTexts(r);
    out << DbToolMessages::cardHeading(g.key.date, QString::number(g.key.no), g.ball1Id, g.ball2Id,
                                       g.attribute)
        << '\n'
        << marksLine(r) << '\n'
        << pointsLine(t) << '\n';
    // The balls and lanes of the frames where the game records them.
    const records::RackContexts racks = records::rackContexts(g);
    // frameLine gives an empty text when no frame has a value, and such a line is dropped, so a
    // game without balls or lanes goes straight from the points to the totals.
    for (const QString& line :
         {frameLine([](const records::RackContext& c) { return c.ball1; }, racks,
                    DbToolMessages::cardFirstBalls()),
          frameLine([](const records::RackContext& c) { return c.ball2; }, racks,
                    DbToolMessages::cardSecondBalls()),
          frameLine([](const records::RackContext& c) {
              return c.lane ? QString::number(*c.lane) : QString();
          }, racks, DbToolMessages::cardLanes())})
        if (!line.isEmpty())
            out << line << '\n';
    out
        << DbToolMessages::cardTotals(QString::fromStdString(t.handicap),
                                      QString::fromStdString(t.total))
        << '\n';
}

// The game's rack rows as the file holds them.
records::RackContexts rackRows(Database& db, const records::GameKey& key) {
    records::RackContexts racks;
    // An older file returns empty contexts without the query being run, so its games still print,
    // just without these lines.
    if (db.fileVersion() < records::kContextVersion)
        return racks;
    // A table name cannot be a bound parameter, so it is put into the text from the program's own
    // table list; the date and number are bound.
    platform::RawScan s(db, QStringLiteral("SELECT Rack, Ball1, Ball2, Lane, Tag FROM \"%1\" "
                                           "WHERE gamedate = ? AND gameno = ?")
                                .arg(records::childTables()[records::rackTableIndex()].name),
                        {key.date, key.no});
    const auto text = [&](int c) {
        const std::string_view t = s.text(c);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    };
    while (s.next()) {
        const qint64 rack = s.integer(0);
        // Racks count from 1 in the file and from 0 in the array, so rack 1 goes to index 0. A
        // number outside the range is passed over, as it would index beyond the array.
        if (rack < 1 || rack > scoring::kRacks)
            continue;
        records::RackContext& c = racks[size_t(rack - 1)];
        c.ball1 = text(1);
        c.ball2 = text(2);
        // A null lane stays without a value, which the card shows as a blank and not as lane 0.
        if (!s.isNull(3))
            c.lane = int(s.integer(3));
        c.tag = text(4);
    }
    return racks;
}

// Every game the query gives, a blank line between two cards. Returns
// whether any was printed; a game that cannot be read is reported.
bool printGames(Database& db, const QString& sql, const QVariantList& params, Console& io,
                bool& faults) {
    platform::Recordset rs = db.openRecordset(sql, params);
    bool any = false;
    // Asks rs for the field at the time of the call, so this one object serves every pass of the
    // loop and reads the row rs stands on.
    const records::VariantRow row([&](const QString& name) { return rs.field(name); });
    for (; !rs.Eof(); rs.MoveNext()) {
        // Read outside the try block, so that the message for a game that fails can still name it.
        const QString date = records::NullToStr(rs.field(QStringLiteral("gamedate")));
        const QString no = records::NullToStr(rs.field(QStringLiteral("gameno")));
        // Caught game by game: one that cannot be read sets faults, and the loop goes on to the
        // next.
        try {
            records::GameRecord g = records::readGame(row);
            records::setRackContexts(g, rackRows(db, g.key));
            // any turns true only after a card is printed, so a failed first game leaves no blank
            // line at the top.
            if (any)
                io.out << '\n';
            printCard(g, io.out);
            any = true;
        } catch (const DbError& e) {
            io.err << DbToolMessages::commandProblem(kName, DbToolMessages::gameLabel(date, no) +
                                                                errorLine(e))
                   << '\n';
            faults = true;
        }
    }
    return any;
}

// Builds one query for both uses, with a WHERE clause only for a single game, and turns what
// printGames reports into the exit code.
ExitCode card(const Request& r, Console& io) {
    const auto& no = r.key;
    QVariantList params;
    bool faults = false;
    bool any = false;
    try {
        const std::unique_ptr<Database> db = Database::open(r.file);
        // A field the file's version does not hold reads as null.
        QString sql = QStringLiteral("SELECT ") +
                      records::ScoreColumns(records::scoreFieldNames())
                          .selectList(db->fileVersion()) +
                      QStringLiteral(" FROM Score");
        if (!r.all) {
            sql += QStringLiteral(" WHERE gamedate = ? AND gameno = ?");
            params << r.date << *no;
        }
        sql += QStringLiteral(" ORDER BY gamedate, gameno");
        any = printGames(*db, sql, params, io, faults);
    } catch (const DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, r.file, errorLine(e)) << '\n';
        return ExitCode::FileUnusable;
    }
    // Comes before the test for no game: a single game that exists but cannot be read also leaves
    // any false, and must not be reported as missing. With "--all", a file without games prints
    // nothing and ends as Ok.
    if (faults)
        return ExitCode::Failed;
    if (!any && !r.all) {
        io.err << DbToolMessages::commandProblem(kName, DbToolMessages::noSuchGame(r.date, r.no))
               << '\n';
        return ExitCode::NoData;
    }
    return ExitCode::Ok;
}

} // namespace

Command cardCommand() {
    return {.name = kName,
            .usage = QStringLiteral("FILE [{date} {no} | {all}]"),
            .summary = DbToolMessages::cardSummary(),
            .options = {{.name = QStringLiteral("date"), .value = QStringLiteral("YYYY/MM/DD")},
                        {.name = QStringLiteral("no"), .value = QStringLiteral("N")},
                        {.name = QStringLiteral("all")}},
            .help = DbToolMessages::cardHelp,
            .read = reader(readRequest, card)};
}

} // namespace pinvora::dbtool
