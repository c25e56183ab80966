// pinvora-db import-mdb IN.mdb OUT [--skip-bad]: the games and balls of a
// Jet file of the program's older engine, every row checked, into a new
// database file.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/ImportRows.h"
#include "dbtool/core/JetReader.h"
#include "dbtool/core/TwoFiles.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/StoredValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUuid>

#include <algorithm>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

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

JetTable readTable(JetReader& jet, const QString& table, const QStringList& expected,
                   const JetReader::FieldOf& fieldOf) {
    JetTable t;
    const QStringList names = jet.readTable(
        table, fieldOf, [&](const QVariantList& values) { t.rows.push_back(values); });
    // The older program's files hold every field of version 0; a field that
    // came later is not there, and is imported as null.
    t.map = mapFields(expected, names, [&](const QString& name) {
        const records::FieldDef* f = fieldOf(name);
        return f && f->since > 0;
    });
    if (!t.map.missing.isEmpty())
        throw JetError(DbToolMessages::jetMissingFields(table, t.map.missing));
    return t;
}

// In key order, as the index of the older file declared them (its pages
// hold no keys, so the rows come in the file's order).
void sortByKey(JetTable& t) {
    const int date = t.map.byName.value(QStringLiteral("gamedate"));
    const int no = t.map.byName.value(QStringLiteral("gameno"));
    std::stable_sort(t.rows.begin(), t.rows.end(),
                     [&](const QVariantList& a, const QVariantList& b) {
                         const int byDate = a[date].toString().compare(b[date].toString());
                         if (byDate != 0)
                             return byDate < 0;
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
        ++o.bad;
        for (const QString& w : why)
            io.err << DbToolMessages::jetRowProblem(table, key, w) << '\n';
    };
    if (balls) {
        for (const QVariantList& values : balls->rows) {
            const records::FieldGetter field = rowFields(balls->map, values);
            const CheckedBall c = checkBall(field);
            const auto refused = c.row ? writer.addBall(*c.row) : std::nullopt;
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

struct Refused {};

// The new file, built under a temporary name beside OUT.
void buildFile(const QString& tmp, JetReader& jet, const Request& r, Console& io, Outcome& o) {
    std::optional<JetTable> balls;
    if (const QString bowl = jet.tableName(QStringLiteral("Bowl")); !bowl.isEmpty())
        balls = readTable(jet, bowl, records::bowlFieldNames(), [](QStringView n) {
            return static_cast<const records::FieldDef*>(records::findBowlField(n));
        });
    const QString score = jet.tableName(QStringLiteral("Score"));
    if (score.isEmpty())
        throw JetError(DbToolMessages::jetNoTable(QStringLiteral("Score")));
    JetTable games = readTable(jet, score, records::scoreFieldNames(), [](QStringView n) {
        return static_cast<const records::FieldDef*>(records::findScoreField(n));
    });
    sortByKey(games);

    Database::create(tmp);
    const std::unique_ptr<Database> db = Database::open(tmp);
    db->write([&] {
        importRows(*db, balls ? &*balls : nullptr, games, io, o);
        if (o.bad > 0 && !r.skipBad)
            throw Refused{};
    });
}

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
        JetReader jet(r.in);
        buildFile(tmp, jet, r, io, o);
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
