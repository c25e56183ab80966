// pinvora-db import-mdb IN.mdb OUT [--skip-bad]: the games and balls of a
// Jet file of the program's older engine, every row checked, into a new
// database file.
#include "dbtool/core/ChildRun.h"
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/ImportRows.h"
#include "dbtool/core/JetReader.h"
#include "dbtool/core/TwoFiles.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/StoredValue.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUuid>

#include <algorithm>
#include <cstring>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

// Converts a Jet file into a new database that appears under its final name only when complete.
// importMdb checks the output name, calls buildFile and cleans up after a failure; buildFile loads
// the tables into memory, then creates a temporary database and fills it in one write. Outcome is
// passed by reference, so the number of bad rows survives the exception that rolls the write back.
// A JetError is reported against the input file and a DbError against the output.
const QString kName = QStringLiteral("import-mdb");

struct Request {
    QString in, out;
    bool skipBad = false;
};

std::optional<QString> readRequest(CommandLine& line, Request& r) {
    return readTwoFiles(
        line, [&](const CommandLine::Step&) { r.skipBad = true; },
        DbToolMessages::mdbAndFileExpected(), r.in, r.out);
}

// The rows of one table of the Jet file, mapped onto the program's fields.
struct JetTable {
    FieldMap map;
    std::vector<QVariantList> rows;
};

// How long the reader may go without a row or a table before it is taken
// as caught in a damaged file for good.
constexpr int kReaderQuietMs = 60000;
// Rows sent from the reader at once.
constexpr size_t kRowsAtOnce = 256;

// What the reader's process sends, each item a tag and its values.
enum Tag : qint32 {
    TagProblem = 1, // the text of a JetError
    TagAbsent = 2,  // the file has no table Bowl
    TagRows = 3,    // rows of the table being read
    TagTable = 4,   // its end: the table's name as the file spells it, its field names
    TagDone = 5,
};

template <typename... Values>
QByteArray item(Tag tag, const Values&... values) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << qint32(tag);
    ((out << values), ...);
    return bytes;
}

// In the reader's process: tables Bowl (when there is one) and Score of
// the file at path, read by libmdb and sent as they come.
void readJetFile(const QString& path, const ChildSend& send) {
    try {
        JetReader jet(path);
        for (const bool balls : {true, false}) {
            const QString table = jet.tableName(balls ? QStringLiteral("Bowl") : QStringLiteral("Score"));
            if (table.isEmpty()) {
                if (!balls)
                    throw JetError(DbToolMessages::jetNoTable(QStringLiteral("Score")));
                send(item(TagAbsent));
                continue;
            }
            QList<QVariantList> rows;
            const QStringList names = jet.readTable(
                table,
                [balls](QStringView n) {
                    return balls ? static_cast<const records::FieldDef*>(records::findBowlField(n))
                                 : static_cast<const records::FieldDef*>(records::findScoreField(n));
                },
                [&](const QVariantList& values) {
                    rows << values;
                    if (size_t(rows.size()) >= kRowsAtOnce) {
                        send(item(TagRows, rows));
                        rows.clear();
                    }
                });
            if (!rows.isEmpty())
                send(item(TagRows, rows));
            send(item(TagTable, table, names));
        }
        send(item(TagDone));
    } catch (const JetError& e) {
        send(item(TagProblem, e.text()));
    }
}

// The reader's process ended without the file read to its end.
struct ReaderEnded {
    QString why;
};

struct JetTables {
    std::optional<JetTable> balls;
    JetTable games;
};

// Tables Bowl and Score of the Jet file at path, read in a process of its
// own: a crash or a hang of libmdb on a damaged file is a ReaderEnded, never
// the end of this one. Throws JetError as the reader does.
JetTables readJetTables(const QString& path) {
    const ChildOutcome run =
        runInChild([&](const ChildSend& send) { readJetFile(path, send); }, kReaderQuietMs);
    switch (run.end) {
    case ChildOutcome::End::Crashed:
        throw ReaderEnded{DbToolMessages::jetReaderCrashed(
            run.detail, QString::fromLocal8Bit(strsignal(run.detail)))};
    case ChildOutcome::End::Hung:
        throw ReaderEnded{DbToolMessages::jetReaderHung(kReaderQuietMs / 1000)};
    case ChildOutcome::End::Exited:
        throw ReaderEnded{DbToolMessages::jetReaderEnded(run.detail)};
    case ChildOutcome::End::Finished:
        break;
    }
    JetTables t;
    JetTable current;
    bool balls = true, done = false;
    QDataStream in(run.sent);
    in.setVersion(QDataStream::Qt_6_4);
    while (!done && !in.atEnd() && in.status() == QDataStream::Ok) {
        qint32 tag = 0;
        in >> tag;
        if (tag == TagProblem) {
            QString text;
            in >> text;
            if (in.status() == QDataStream::Ok)
                throw JetError(text);
        } else if (tag == TagAbsent) {
            balls = false;
        } else if (tag == TagRows) {
            QList<QVariantList> rows;
            in >> rows;
            current.rows.insert(current.rows.end(), rows.begin(), rows.end());
        } else if (tag == TagTable) {
            QString table;
            QStringList names;
            in >> table >> names;
            // The older program's files hold every field of version 0; a
            // field that came later is not there, and is imported as null.
            current.map = mapFields(
                balls ? records::bowlFieldNames() : records::scoreFieldNames(), names,
                [balls](const QString& name) {
                    const records::FieldDef* f =
                        balls ? static_cast<const records::FieldDef*>(records::findBowlField(name))
                              : static_cast<const records::FieldDef*>(records::findScoreField(name));
                    return f && f->since > 0;
                });
            if (!current.map.missing.isEmpty())
                throw JetError(DbToolMessages::jetMissingFields(table, current.map.missing));
            (balls ? t.balls.emplace() : t.games) = std::move(current);
            current = {};
            balls = false;
        } else if (tag == TagDone) {
            done = true;
        } else {
            break;
        }
    }
    if (!done)
        throw ReaderEnded{DbToolMessages::jetReaderEnded(0)};
    return t;
}

// In key order, as the index of the older file declared them (its pages
// hold no keys, so the rows come in the file's order).
void sortByKey(JetTable& t) {
    const int date = t.map.byName.value(QStringLiteral("gamedate"));
    const int no = t.map.byName.value(QStringLiteral("gameno"));
    // A stable sort keeps rows with the same key in file order, so the writer meets such
    // duplicates in the order the file holds them.
    std::stable_sort(t.rows.begin(), t.rows.end(),
                     [&](const QVariantList& a, const QVariantList& b) {
                         // Dates are compared as text, which follows the calendar when the year
                         // comes first and months and days are padded: 1999/12/31 sorts before
                         // 2000/01/02. A null date becomes an empty text and sorts first.
                         const int byDate = a[date].toString().compare(b[date].toString());
                         if (byDate != 0)
                             return byDate < 0;
                         // Compared as numbers, so game 9 comes before game 10; as text, 10 would
                         // come first.
                         return a[no].toLongLong() < b[no].toLongLong();
                     });
}

struct Outcome {
    ImportWriter::Counts counts;
    qint64 bad = 0;
};

// Every row checked and written; the bad ones are listed with their key.
void importRows(Database& db, JetTable* balls, JetTable& games, Console& io, Outcome& o) {
    ImportWriter writer(db, false);
    const auto list = [&](const QString& table, const QString& key, const QStringList& why) {
        // Counted once per row, however many problems it has: a row with three problems prints
        // three lines and adds 1.
        ++o.bad;
        for (const QString& w : why)
            io.err << DbToolMessages::jetRowProblem(table, key, w) << '\n';
    };
    if (balls) {
        for (const QVariantList& values : balls->rows) {
            const records::FieldGetter field = rowFields(balls->map, values);
            const CheckedBall c = checkBall(field);
            const auto refused = c.row ? writer.addBall(*c.row) : std::nullopt;
            // A row fails in one of two ways: the check gives no row, or the writer refuses the
            // one it gave. The key is read from the raw fields because a failed check leaves no
            // row to take it from.
            if (!c.row || refused)
                list(QStringLiteral("Bowl"), records::NullToStr(field(QStringLiteral("BowlID"))),
                     refused ? QStringList{*refused} : c.problems);
        }
    }
    for (const QVariantList& values : games.rows) {
        const records::FieldGetter field = rowFields(games.map, values);
        const CheckedGame c = checkGame(field);
        const auto refused = c.row ? writer.addGame(*c.row) : std::nullopt;
        if (!c.row || refused)
            list(QStringLiteral("Score"), gameKeyText(field),
                 refused ? QStringList{*refused} : c.problems);
    }
    o.counts = writer.counts();
}

// Ends the write when rows were bad and --skip-bad was not given; importMdb then takes their
// number from Outcome.
struct Refused {};

// The new file, built under a temporary name beside OUT.
void buildFile(const QString& tmp, JetTables& jet, const Request& r, Console& io, Outcome& o) {
    sortByKey(jet.games);

    Database::create(tmp);
    const std::unique_ptr<Database> db = Database::open(tmp);
    db->write([&] {
        importRows(*db, jet.balls ? &*jet.balls : nullptr, jet.games, io, o);
        if (o.bad > 0 && !r.skipBad)
            throw Refused{};
    });
}

// The name lies in the directory of OUT, so the final rename need not move data between file
// systems, and the fresh UUID keeps two runs apart. For games.db it is .games.db. followed by the
// UUID and .import.
QString temporaryName(const QString& out) {
    const QFileInfo fi(out);
    return fi.absoluteDir().filePath(
        QStringLiteral(".%1.%2.import")
            .arg(fi.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces)));
}

ExitCode importMdb(const Request& r, Console& io) {
    if (QFileInfo::exists(r.out)) {
        io.err << DbToolMessages::alreadyExists(kName, r.out) << '\n';
        return ExitCode::Failed;
    }
    const QString tmp = temporaryName(r.out);
    const auto removeTmp = [&] {
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
    };
    Outcome o;
    try {
        JetTables jet = readJetTables(r.in);
        buildFile(tmp, jet, r, io, o);
    } catch (const ReaderEnded& e) {
        removeTmp();
        io.err << DbToolMessages::fileProblem(kName, r.in, e.why) << '\n';
        return ExitCode::FileUnusable;
    } catch (const JetError& e) {
        removeTmp();
        io.err << DbToolMessages::fileProblem(kName, r.in, e.text()) << '\n';
        return ExitCode::Failed;
    } catch (const Refused&) {
        removeTmp();
        io.err << DbToolMessages::jetNothingWritten(kName, o.bad, r.out) << '\n';
        return ExitCode::Failed;
    } catch (const DbError& e) {
        removeTmp();
        io.err << DbToolMessages::fileProblem(kName, r.out, errorLine(e)) << '\n';
        return ExitCode::Failed;
    }
    if (!QFile::rename(tmp, r.out)) {
        removeTmp();
        io.err << DbToolMessages::alreadyExists(kName, r.out) << '\n';
        return ExitCode::Failed;
    }
    try {
        // The rename lasts only with its folder.
        syncFolderOf(r.out);
    } catch (const DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, r.out, errorLine(e)) << '\n';
        return ExitCode::Failed;
    }
    io.out << DbToolMessages::importedGames(o.counts.gamesAdded, 0, r.out) << '\n'
           << DbToolMessages::importedBalls(o.counts.ballsAdded, 0, r.out) << '\n';
    if (o.bad > 0)
        io.out << DbToolMessages::jetSkipped(o.bad) << '\n';
    return ExitCode::Ok;
}

} // namespace

Command importMdbCommand() {
    return {.name = kName,
            .usage = QStringLiteral("IN.mdb OUT [{skip-bad}]"),
            .summary = DbToolMessages::importMdbSummary(),
            .options = {{.name = QStringLiteral("skip-bad")}},
            .help = DbToolMessages::importMdbHelp,
            .read = reader(readRequest, importMdb)};
}

} // namespace pinvora::dbtool
