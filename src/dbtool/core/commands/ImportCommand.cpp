// pinvora-db import FILE IN.csv [--balls IN2.csv] [--history IN4.csv]
// [--replace]: games (and balls, leagues, racks, nights, kept games) from
// CSV files as export writes them, every row checked, all of them in one
// transaction or none.
#include "dbtool/core/ContextCsv.h"
#include "dbtool/core/Csv.h"
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/ImportRows.h"
#include "dbtool/core/Progress.h"
#include "dbtool/core/TwoFiles.h"
#include "league/core/LeagueStore.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/FileLock.h"
#include "platform/core/RawScan.h"
#include "platform/core/StoredValue.h"
#include "records/core/Context.h"
#include "records/core/GameHistory.h"

#include <QSet>
#include <QSqlQuery>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

// Loads one or two CSV files into a database within a single write. importCsv reads the arguments
// and opens the database; importFiles then runs one CsvImport per file, and each row goes as a
// field getter through a check and on to an ImportWriter that both files share. Problems are
// printed as they turn up, but the verdict waits until both files are read, so one run shows the
// faults of both. Refused carries that verdict out of the write to importCsv.
const QString kName = QStringLiteral("import");

constexpr qint64 kListedProblems = 100; // lines printed per file; the rest are counted

struct Request {
    QString file, games, balls, leagues, racks, nights, history;
    bool replace = false;
};

std::optional<QString> readRequest(CommandLine& line, Request& r) {
    return readTwoFiles(
        line,
        [&](const CommandLine::Step& s) {
            if (s.is("balls"))
                r.balls = s.value;
            else if (s.is("leagues"))
                r.leagues = s.value;
            else if (s.is("racks"))
                r.racks = s.value;
            else if (s.is("nights"))
                r.nights = s.value;
            else if (s.is("history"))
                r.history = s.value;
            else
                r.replace = true;
        },
        DbToolMessages::fileAndCsvExpected(), r.file, r.games);
}

// Thrown inside the write when some row was refused: everything is rolled back.
struct Refused {};

// One CSV file read and written row by row; its problems are printed as
// they are found, each with its line.
class CsvImport {
public:
    CsvImport(const QString& path, Console& io) : path_(path), io_(io) {}

    // A record of the file and where the program's fields are in it.
    using RowWriter = std::function<QStringList(const CsvRecord&, const FieldMap&)>;
    using FieldOf = std::function<const records::FieldDef*(QStringView name)>;

    // Returns the number of rows taken; bad() tells whether any was refused.
    qint64 run(const QStringList& expected, const FieldOf& fieldOf, const RowWriter& write) {
        QFile in(path_);
        if (!in.open(QIODevice::ReadOnly)) {
            ++problems_;
            io_.err << DbToolMessages::fileProblem(kName, path_, in.errorString()) << '\n';
            return 0;
        }
        CsvReader csv(in);
        Progress progress(io_.err, DbToolMessages::importing(), 0);
        CsvRecord record;
        // A header that cannot be read is named, never taken for a file without games.
        if (const CsvReader::Result first = csv.next(record); first != CsvReader::Result::Record) {
            report(1, {first == CsvReader::Result::Malformed ? csv.problem()
                                                             : DbToolMessages::csvNoHeader()});
            return 0;
        }
        if (!readHeader(expected, fieldOf, record.texts(), csv))
            return 0;
        kinds_.clear();
        for (const QString& name : header_)
            kinds_.push_back(fieldOf(name));
        qint64 rows = 0;
        for (;;) {
            const CsvReader::Result got = csv.next(record);
            if (got == CsvReader::Result::End)
                break;
            if (got == CsvReader::Result::Malformed) {
                report(csv.line(), {csv.problem()});
                break;
            }
            if (record.size() == 1 && record.field(0).empty())
                continue; // a blank line
            if (record.size() != header_.size()) {
                report(csv.line(), {DbToolMessages::csvFieldCount(header_.size(), record.size())});
                continue;
            }
            if (const QStringList wrong = asWritten(record); !wrong.isEmpty()) {
                report(csv.line(), wrong);
                continue;
            }
            line_ = csv.line();
            report(line_, write(record, map_));
            progress.step(++rows);
        }
        progress.finish(rows);
        return rows;
    }

    bool bad() const { return problems_ > 0; }
    // The line of the row being written.
    qint64 line() const { return line_; }
    void summary() const {
        if (problems_ > kListedProblems)
            io_.err << DbToolMessages::moreProblems(problems_ - kListedProblems) << '\n';
    }

private:
    // A field that may be null may be left out; the others must be there.
    bool readHeader(const QStringList& expected, const FieldOf& fieldOf, const QStringList& fields,
                    const CsvReader& csv) {
        header_ = fields;
        map_ = mapFields(expected, fields,
                         [&](const QString& name) { return csvMayLack(fieldOf(name)); });
        QStringList problems;
        if (!map_.missing.isEmpty())
            problems << DbToolMessages::csvMissingFields(map_.missing);
        if (!map_.extra.isEmpty())
            problems << DbToolMessages::csvUnknownFields(map_.extra);
        report(csv.line(), problems);
        return problems.isEmpty();
    }

    // The values of a row held to the forms export writes, before the game
    // and ball checks see them: whole numbers as plain digits, texts without
    // a NUL and with the one "'" that export put before a text a spreadsheet
    // would run taken off again.
    QStringList asWritten(CsvRecord& record) const {
        QStringList problems;
        for (qsizetype i = 0; i < record.size() && i < qsizetype(kinds_.size()); ++i) {
            const records::FieldDef* f = kinds_[size_t(i)];
            const std::string_view value = record.field(i);
            if (!f || value.empty())
                continue;
            if (f->kind == records::FieldKind::Text) {
                if (value.find('\0') != std::string_view::npos)
                    problems << DbToolMessages::csvNulInText(f->name);
                record.unquoteText(i);
            } else if (f->kind != records::FieldKind::Real && !plainWholeNumber(value)) {
                problems << DbToolMessages::csvNotAWholeNumber(
                    f->name, QString::fromUtf8(value.data(), qsizetype(value.size())));
            }
        }
        return problems;
    }

    // Digits with at most a leading minus, as export writes a whole number.
    static bool plainWholeNumber(std::string_view v) {
        const std::size_t first = v.front() == '-' ? 1 : 0;
        if (first == v.size())
            return false;
        for (std::size_t k = first; k < v.size(); ++k)
            if (v[k] < '0' || v[k] > '9')
                return false;
        return true;
    }

    void report(qint64 line, const QStringList& problems) {
        for (const QString& p : problems) {
            // The count goes on past the limit because bad() and summary() rest on the full
            // number.
            if (++problems_ <= kListedProblems)
                io_.err << DbToolMessages::csvLineProblem(path_, line, p) << '\n';
        }
    }

    QString path_;
    Console& io_;
    QStringList header_;
    std::vector<const records::FieldDef*> kinds_; // per column of the header; null: none
    FieldMap map_;
    qint64 problems_ = 0;
    qint64 line_ = 0;
};

const records::FieldDef* scoreFieldOf(QStringView name) {
    return records::findScoreField(name);
}
const records::FieldDef* bowlFieldOf(QStringView name) {
    return records::findBowlField(name);
}

const records::FieldDef* leagueFieldOf(QStringView name) {
    return league::findLeagueField(name);
}

// A refusal from the writer takes the place of the list. Without one the list comes back as given,
// which for an accepted row is empty.
QStringList problemsOr(const QStringList& problems, const std::optional<QString>& refusal) {
    return refusal ? QStringList{*refusal} : problems;
}

QStringList listOf(const std::vector<QString>& v) {
    return QStringList(v.begin(), v.end());
}

// The kept games of a history CSV, added to the file's history as they
// are: each row's game checked as a game row is (its texts as given), its
// time, its cause and its child rows by the history's own rules.
class HistoryImport {
public:
    explicit HistoryImport(Database& db) : history_(db) {}

    static const records::FieldDef* fieldOf(QStringView name) {
        if (const records::FieldDef* f = records::findScoreField(name))
            return f;
        return csvField(historyOwnCsvColumns(), name);
    }

    QStringList row(const CsvRecord& record, const FieldMap& map) {
        // The game's fields where the header put them, for the game check.
        if (!scoreMap_) {
            const QStringList& names = records::scoreFieldNames();
            FieldMap m;
            for (const QString& n : names)
                m.column.push_back(map.byName.value(n, -1));
            scoreMap_ = std::move(m);
        }
        const CheckedGame c = checkGameRow(CsvGameRow(*scoreMap_, record), GivenTexts::AsGiven);
        const QStringList texts = record.texts();
        const records::FieldGetter field = rowFields(map, texts);
        const records::HistoryTable& h = records::historyTable();
        records::HistoryEntry e;
        e.replacedAt = field(h.replacedAt).toString();
        e.by = field(h.by).toString();
        e.children = field(h.children);
        std::optional<scoring::Game> game;
        if (c.row)
            game = records::engineGame(*c.row);
        QStringList problems = c.problems;
        for (const QString& p :
             records::keptRowProblems(e.replacedAt, e.by, e.children, game ? &*game : nullptr))
            problems << p;
        if (!problems.isEmpty())
            return problems;
        // Each value bound as an imported game's is: a missing one as null.
        using Kind = records::BoundValue::Kind;
        for (const records::ScoreField& f : records::scoreFields()) {
            const records::BoundValue b = records::boundValue(*c.row, f);
            e.values << (b.kind == Kind::Integer ? QVariant(b.integer)
                         : b.kind == Kind::Real  ? QVariant(b.real)
                         : b.kind == Kind::Text  ? QVariant(*b.text)
                                                 : QVariant());
        }
        history_.add(e);
        ++added;
        return {};
    }

    qint64 added = 0;

private:
    records::GameHistory history_;
    std::optional<FieldMap> scoreMap_;
};

// The racks and the nights of their CSV files, written row by row in the
// import's transaction, after the games (a rack's game may come with them).
class ContextImport {
public:
    ContextImport(Database& db, bool replace) : db_(db), replace_(replace) {}

    QStringList rack(const records::FieldGetter& field) {
        const QString date = field(QStringLiteral("gamedate")).toString();
        const QString no = field(QStringLiteral("gameno")).toString();
        const QVariantList row{field(QStringLiteral("rack")), field(QStringLiteral("ball1")),
                               field(QStringLiteral("ball2")), field(QStringLiteral("lane")),
                               field(QStringLiteral("tag"))};
        const std::optional<scoring::Game> game = gameOf(date, no);
        if (!game)
            return {DbToolMessages::noGameForRack(date, no)};
        const std::vector<QString> problems = records::rackRowProblems(row, &*game);
        if (!problems.empty())
            return listOf(problems);
        const QString key = date + u'|' + no + u'|' + row[0].toString();
        if (seen_.contains(key))
            return {DbToolMessages::keyRepeated()};
        seen_.insert(key);
        const QVariantList rackKey{date, no.toLongLong(), row[0].toInt()};
        const QString table = records::childTables()[records::rackTableIndex()].name;
        const bool stored = platform::RawScan(db_,
                                              QStringLiteral("SELECT 1 FROM \"%1\" WHERE gamedate "
                                                             "= ? AND gameno = ? AND Rack = ?")
                                                  .arg(table),
                                              rackKey)
                                .next();
        if (stored && !replace_)
            return {DbToolMessages::rackStored()};
        if (stored) {
            QSqlQuery del = db_.prepare(
                QStringLiteral("DELETE FROM \"%1\" WHERE gamedate = ? AND gameno = ? AND Rack = ?")
                    .arg(table));
            for (const QVariant& v : rackKey)
                del.addBindValue(v);
            db_.runOnRow(del, table);
        }
        QSqlQuery q = db_.prepare(QStringLiteral("INSERT INTO \"%1\" (gamedate, gameno, Rack, Ball1, "
                                                 "Ball2, Lane, Tag) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                      .arg(table));
        for (const QVariant& v : rackKey)
            q.addBindValue(v);
        q.addBindValue(row[1]);
        q.addBindValue(row[2]);
        q.addBindValue(row[3].isNull() ? QVariant() : QVariant(row[3].toInt()));
        q.addBindValue(row[4]);
        db_.runOnRow(q, table);
        ++(stored ? racksReplaced : racksAdded);
        return {};
    }

    QStringList night(const records::FieldGetter& field) {
        records::Night n;
        const auto text = [&](const char* name) {
            const QVariant v = field(QLatin1String(name));
            return v.isNull() ? QString() : v.toString();
        };
        n.date = text("gamedate");
        n.attribute = text("attribute").trimmed();
        n.venue = text("venue");
        n.lanes = text("lanes");
        n.pattern = text("pattern");
        if (const QVariant len = field(QStringLiteral("pattern_length")); !len.isNull())
            n.patternLength = len.toInt();
        n.pinsetter = text("pinsetter");
        n.notes = text("notes");
        std::vector<QString> problems = records::nightProblems(n);
        if (!problems.empty())
            return listOf(problems);
        const QString key = n.date + u'|' + n.attribute;
        if (seen_.contains(QStringLiteral("N") + key))
            return {DbToolMessages::keyRepeated()};
        seen_.insert(QStringLiteral("N") + key);
        const bool stored = records::findNight(db_, n.date, n.attribute).has_value();
        if (stored && !replace_)
            return {DbToolMessages::nightStored()};
        problems = records::putNight(db_, n);
        if (!problems.empty())
            return listOf(problems);
        ++(stored ? nightsReplaced : nightsAdded);
        return {};
    }

    qint64 racksAdded = 0, racksReplaced = 0, nightsAdded = 0, nightsReplaced = 0;

private:
    // The pins and fouls of a stored game, for the rule of the second throw.
    std::optional<scoring::Game> gameOf(const QString& date, const QString& no) {
        bool ok = false;
        const qlonglong n = no.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        static const records::ScoreColumns columns(records::pinAndFoulFieldNames());
        platform::RawScan s(
            db_, QStringLiteral("SELECT %1 FROM Score WHERE gamedate = ? AND gameno = ?")
                     .arg(columns.selectList()),
            {date, n});
        if (!s.next())
            return std::nullopt;
        records::GameRecord g;
        for (int r = 1; r <= scoring::kRacks; ++r) {
            const std::string_view pins = s.text(columns.pin(r));
            g.pins[size_t(r - 1)] = QString::fromUtf8(pins.data(), qsizetype(pins.size()));
            g.fouls[size_t(r - 1)] = s.integer(columns.foul(r)) != 0;
        }
        return records::engineGame(g);
    }

    Database& db_;
    bool replace_;
    QSet<QString> seen_;
};

ExitCode importFiles(Database& db, const Request& r, Console& io) {
    CsvImport balls(r.balls, io), games(r.games, io), leagues(r.leagues, io), racks(r.racks, io),
        nights(r.nights, io), kept(r.history, io);
    ImportWriter::Counts counts;
    qint64 leaguesAdded = 0, leaguesReplaced = 0;
    ContextImport context(db, r.replace);
    HistoryImport history(db);
    db.write([&] {
        ImportWriter writer(db, r.replace);
        if (!r.balls.isEmpty())
            balls.run(records::bowlFieldNames(), bowlFieldOf,
                      [&](const CsvRecord& record, const FieldMap& map) {
                          const QStringList texts = record.texts();
                          const CheckedBall c = checkBall(rowFields(map, texts));
                          return c.row ? problemsOr({}, writer.addBall(*c.row)) : c.problems;
                      });
        // The game check reads the file's bytes where they are; the texts go
        // in as export wrote them, so that a file exported again is the same.
        games.run(records::scoreFieldNames(), scoreFieldOf,
                  [&](const CsvRecord& record, const FieldMap& map) {
            CheckedGame c = checkGameRow(CsvGameRow(map, record), GivenTexts::AsGiven);
            return c.row ? problemsOr({}, writer.addGame(std::move(*c.row))) : c.problems;
        });
        // The games replaced, before the racks that may belong to them.
        if (!games.bad())
            writer.finishGames();
        // The line on which each league of the file was first given: a
        // second row of the name is refused, never taken in place of the first.
        QHash<QString, qint64> leagueLines;
        if (!r.leagues.isEmpty())
            // A league's values are held to the forms export writes, then
            // read and checked by the league's own rules.
            leagues.run(league::leagueFieldNames(), leagueFieldOf,
                        [&](const CsvRecord& record, const FieldMap& map) {
                const QStringList texts = record.texts();
                const league::LeagueFields f = league::leagueFromFields(rowFields(map, texts));
                std::vector<QString> problems = f.problems;
                bool replaced = false;
                if (f.league) {
                    const auto first = leagueLines.constFind(f.league->name);
                    if (first != leagueLines.cend())
                        return QStringList{DbToolMessages::csvLeagueTwice(f.league->name, *first)};
                    leagueLines.insert(f.league->name, leagues.line());
                    problems = league::putLeague(db, *f.league, r.replace, &replaced);
                }
                if (problems.empty())
                    ++(replaced ? leaguesReplaced : leaguesAdded);
                return QStringList(problems.begin(), problems.end());
            });
        const auto csvFieldOf = [](const std::vector<CsvColumn>& columns) {
            return [&columns](QStringView name) { return csvField(columns, name); };
        };
        if (!r.racks.isEmpty())
            racks.run(csvNames(rackCsvColumns()), csvFieldOf(rackCsvColumns()),
                      [&](const CsvRecord& record, const FieldMap& map) {
                          const QStringList texts = record.texts();
                          return context.rack(rowFields(map, texts));
                      });
        if (!r.nights.isEmpty())
            nights.run(csvNames(nightCsvColumns()), csvFieldOf(nightCsvColumns()),
                       [&](const CsvRecord& record, const FieldMap& map) {
                           const QStringList texts = record.texts();
                           return context.night(rowFields(map, texts));
                       });
        if (!r.history.isEmpty())
            kept.run(historyCsvNames(), HistoryImport::fieldOf,
                     [&](const CsvRecord& record, const FieldMap& map) {
                         return history.row(record, map);
                     });
        if (balls.bad() || games.bad() || leagues.bad() || racks.bad() || nights.bad() ||
            kept.bad()) {
            balls.summary();
            games.summary();
            leagues.summary();
            racks.summary();
            nights.summary();
            kept.summary();
            throw Refused{};
        }
        counts = writer.counts();
    });
    io.out << DbToolMessages::importedGames(counts.gamesAdded, counts.gamesReplaced, r.file)
           << '\n';
    if (!r.balls.isEmpty())
        io.out << DbToolMessages::importedBalls(counts.ballsAdded, counts.ballsReplaced, r.file)
               << '\n';
    if (!r.leagues.isEmpty())
        io.out << DbToolMessages::importedLeagues(leaguesAdded, leaguesReplaced, r.file) << '\n';
    if (!r.racks.isEmpty())
        io.out << DbToolMessages::importedRacks(context.racksAdded, context.racksReplaced, r.file)
               << '\n';
    if (!r.nights.isEmpty())
        io.out << DbToolMessages::importedNights(context.nightsAdded, context.nightsReplaced,
                                                 r.file)
               << '\n';
    if (!r.history.isEmpty())
        io.out << DbToolMessages::importedKept(history.added, r.file) << '\n';
    return ExitCode::Ok;
}

ExitCode importCsv(const Request& r, Console& io) {
    // Held while the file is open, so that a restore leaves it alone.
    std::unique_ptr<platform::FileLock> lock;
    std::unique_ptr<Database> db;
    try {
        lock = platform::FileLock::shared(r.file);
        db = Database::open(r.file);
    } catch (const DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, r.file, errorLine(e)) << '\n';
        return ExitCode::FileUnusable;
    }
    try {
        return importFiles(*db, r, io);
    } catch (const Refused&) {
        io.err << DbToolMessages::nothingImported(kName, r.file) << '\n';
    } catch (const DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, r.file, errorLine(e)) << '\n';
        io.err << DbToolMessages::nothingImported(kName, r.file) << '\n';
    }
    return ExitCode::Failed;
}

} // namespace

Command importCommand() {
    return {.name = kName,
            .usage = QStringLiteral(
                "FILE IN.csv [{balls}] [{leagues}] [{racks}] [{nights}] [{history}] [{replace}]"),
            .summary = DbToolMessages::importSummary(),
            .options = {{.name = QStringLiteral("balls"), .value = QStringLiteral("IN2.csv")},
                        {.name = QStringLiteral("leagues"), .value = QStringLiteral("IN3.csv")},
                        {.name = QStringLiteral("racks"), .value = QStringLiteral("RACKS.csv")},
                        {.name = QStringLiteral("nights"), .value = QStringLiteral("NIGHTS.csv")},
                        {.name = QStringLiteral("history"), .value = QStringLiteral("IN4.csv")},
                        {.name = QStringLiteral("replace")}},
            .help = DbToolMessages::importHelp,
            .read = reader(readRequest, importCsv)};
}

} // namespace pinvora::dbtool
