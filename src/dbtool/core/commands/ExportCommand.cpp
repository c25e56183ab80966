// pinvora-db export FILE OUT.csv [--balls OUT2.csv]: every game (and every
// ball) as CSV, in index order.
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
#include "platform/core/PlatformMessages.h"
#include "platform/core/RawScan.h"
#include "platform/core/StoredValue.h"
#include "format/core/RecordFields.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <cerrno>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

// Copies tables of a database into CSV files, one file per table. exportFile first checks all the
// output paths, then opens the database, then calls exportTable for the games and for each option
// given. exportTable streams the rows through a CsvOut, which puts the file under its name only at
// commit(). Each table is thus written whole or not at all, but files already finished stay when a
// later one fails. Failures travel as DbError up to exportFile, which picks the message and the
// exit code.
const QString kName = QStringLiteral("export");

// A threshold, not a limit: 1 << 20 is 1,048,576 bytes, and the size is looked at only after a
// whole record, so the buffer can pass it by up to one record.
constexpr qsizetype kFlushBytes = 1 << 20;

// `file` is the database that is read, the others are written. An empty path among the optional
// ones means that its table is not exported.
struct Request {
    QString file, out, balls, leagues, racks, nights, history;
    // Every file the command writes, in the order typed on its line; an
    // option not given is empty.
    QStringList outputs() const { return {out, balls, leagues, racks, nights, history}; }
};

// The chain of conditions yields the member itself, not a copy, so `--racks RACKS.csv` assigns to
// r.racks. Whatever is none of the four named options lands in r.leagues; a further option needs a
// branch of its own here, or its value would overwrite that path.
std::optional<QString> readRequest(CommandLine& line, Request& r) {
    return readTwoFiles(
        line,
        [&](const CommandLine::Step& s) {
            (s.is("balls")     ? r.balls
             : s.is("racks")   ? r.racks
             : s.is("nights")  ? r.nights
             : s.is("history") ? r.history
                               : r.leagues) = s.value;
        },
        DbToolMessages::fileAndCsvExpected(), r.file, r.out);
}

// Collects a CSV file in memory and writes it in large pieces. QSaveFile writes to a temporary
// file and renames it on commit, so when an exception destroys this object before commit(), no
// partial file remains under the requested name. Every failure is thrown as a DbError.
class CsvOut {
public:
    explicit CsvOut(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::WriteOnly))
            throw DbError(platform::dberr::CannotOpenFile, file_.errorString());
    }
    QByteArray& buffer() { return buffer_; }
    void maybeFlush() {
        if (buffer_.size() >= kFlushBytes)
            flush();
    }
    void commit() {
        flush();
        // Cleared so that failure() sees only an error set by this commit, not one left over from
        // an earlier call.
        errno = 0;
        if (!file_.commit())
            throw failure(errno);
        // The rename that put the file in place lasts only with its folder.
        syncFolderOf(file_.fileName());
    }

private:
    // A full disk is named as every command names it. QSaveFile tells it
    // apart only sometimes; the C library's error of the failed call always.
    DbError failure(int error) const {
        // A used-up quota (EDQUOT) and a file grown past the size limit (EFBIG) are reported as a
        // full disk too.
        if (file_.error() == QFileDevice::ResourceError || error == ENOSPC || error == EDQUOT ||
            error == EFBIG)
            return DbError(platform::dberr::DiskFull, platform::PlatformMessages::diskFull());
        return DbError(platform::dberr::IoError, file_.errorString());
    }
    void flush() {
        errno = 0;
        // A short write counts as a failure just as -1 does, since the rest of the buffer would be
        // missing from the file.
        if (file_.write(buffer_) != buffer_.size())
            throw failure(errno);
        // The member is emptied, not replaced, so the reference that exportTable got from buffer()
        // stays valid across flushes.
        buffer_.clear();
    }
    QSaveFile file_;
    QByteArray buffer_;
};

// Where a new file of that name goes: its folder through any links.
QString resolved(const QString& path) {
    const QFileInfo fi(path);
    // Only the folder is resolved, because canonicalFilePath() is empty for a file that does not
    // exist yet. If /tmp/l links to /data, then /tmp/l/a.csv and /data/a.csv both become
    // /data/a.csv. A folder that does not exist gives an empty result as well, and its absolute
    // path is used.
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? fi.absolutePath() : folder) + QLatin1Char('/') + fi.fileName();
}

qint64 count(Database& db, const QString& table) {
    // The table's name is put into the SQL text because SQLite can't bind an identifier as a
    // parameter.
    platform::RawScan scan(db, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
    return scan.next() ? scan.integer(0) : 0;
}

// The history shares the fields of the games, so both look there. The result can be null, as for
// the history's own columns, and callers must test it.
const records::FieldDef* fieldOf(const QString& table, QStringView name) {
    if (table == QLatin1String("Score") || table == records::historyTable().name)
        return records::findScoreField(name);
    if (table == QLatin1String("Bowl"))
        return records::findBowlField(name);
    return league::findLeagueField(name);
}

// One table to one file: the header line, then every row as stored. A
// table the file does not have yet gives the header line alone.
// `header`: the CSV's names of the columns, when they are not the table's.
qint64 exportTable(Database& db, const QString& table, const QStringList& names,
                   const QString& order, const QString& path, Console& io, bool there = true,
                   const std::vector<CsvColumn>* header = nullptr) {
    CsvOut out(path);
    QByteArray& buf = out.buffer();
    // Runs parallel to `names`: entry c is what the CSV calls the table's column c.
    const QStringList headerNames = header ? csvNames(*header) : names;
    for (int c = 0; c < headerNames.size(); ++c)
        appendCsvField(buf, headerNames[c].toStdString(), c == 0);
    endCsvRecord(buf);
    // Must come before count() and the scan, which would both query a table that is not there.
    if (!there) {
        out.commit();
        return 0;
    }
    Progress progress(io.err, DbToolMessages::exporting(), count(db, table));
    const auto columnField = [&](const QString& n) {
        // With a header given, the field is looked up by its CSV name, found at the same position
        // as the column's name.
        return header ? csvField(*header, headerNames.at(names.indexOf(n))) : fieldOf(table, n);
    };
    // A field that the file's version does not hold goes out empty.
    QStringList quoted;
    for (const QString& n : names) {
        const records::FieldDef* f = columnField(n);
        const QString name = QLatin1Char('"') + n + QLatin1Char('"');
        // NULL stands in for the missing column so that the positions stay the same. For columns a
        // and b, of which the version lacks b, the query reads SELECT "a",NULL AS "b", and index 1
        // is still b.
        quoted << (f && !header && !records::heldIn(*f, db.fileVersion())
                       ? QStringLiteral("NULL AS ") + name
                       : name);
    }
    // `order` goes into the statement as SQL, unquoted, so callers must pass a valid list of
    // columns.
    platform::RawScan scan(db, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3")
                                   .arg(quoted.join(QLatin1Char(',')), table, order));
    const int columns = int(names.size());
    // Texts go out so that no spreadsheet runs one as a formula.
    std::vector<bool> text;
    // Worked out once per column, so that the row loop only has to look up a flag.
    for (const QString& n : names) {
        const records::FieldDef* f = columnField(n);
        // The history's own columns are texts too.
        text.push_back(f ? f->kind == records::FieldKind::Text : table != QLatin1String("League"));
    }
    // Counts the rows really written; this is the number returned and shown to the user, while
    // count() above only feeds the progress display.
    qint64 rows = 0;
    while (scan.next()) {
        for (int c = 0; c < columns; ++c)
            (text[size_t(c)] ? appendCsvText : appendCsvField)(buf, scan.text(c), c == 0);
        endCsvRecord(buf);
        out.maybeFlush();
        progress.step(++rows);
    }
    progress.finish(rows);
    out.commit();
    return rows;
}

ExitCode exportFile(const Request& r, Console& io) {
    QStringList outputs = r.outputs();
    // Options not given drop out, so the checks below see only paths that will be written.
    outputs.removeAll(QString());
    for (const QString& out : outputs) {
        const QFileInfo fi(out);
        // exists() follows links and is false for a link whose target is gone; isSymLink() catches
        // that case.
        if (fi.exists() || fi.isSymLink()) {
            io.err << DbToolMessages::alreadyExists(kName, out) << '\n';
            return ExitCode::Failed;
        }
    }
    // Each pair is compared once, at most 15 for six outputs. Two outputs in one place would have
    // the later commit replace the earlier file.
    for (qsizetype i = 0; i < outputs.size(); ++i)
        for (qsizetype j = i + 1; j < outputs.size(); ++j)
            if (resolved(outputs[i]) == resolved(outputs[j])) {
                io.err << DbToolMessages::sameOutput(kName, outputs[i], outputs[j]) << '\n';
                return ExitCode::Failed;
            }
    std::unique_ptr<Database> db;
    try {
        db = Database::open(r.file);
    } catch (const DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, r.file, errorLine(e)) << '\n';
        // A database that can't be opened has its own exit code; any DbError after this point
        // gives Failed.
        return ExitCode::FileUnusable;
    }
    // The output being worked on, for the message in the catch below. It must be set before each
    // exportTable call, or a failure would be blamed on the previous file.
    QString current = r.out;
    try {
        const qint64 games = exportTable(*db, QStringLiteral("Score"), records::scoreFieldNames(),
                                         QStringLiteral("gamedate, gameno"), r.out, io);
        // Printed after exportTable has committed, so each such line stands for a finished file.
        io.out << DbToolMessages::exported(DbToolMessages::gameCount(games), r.out) << '\n';
        if (!r.balls.isEmpty()) {
            current = r.balls;
            const qint64 balls = exportTable(*db, QStringLiteral("Bowl"), records::bowlFieldNames(),
                                             QStringLiteral("BowlID"), r.balls, io);
            io.out << DbToolMessages::exported(DbToolMessages::ballCount(balls), r.balls) << '\n';
        }
        if (!r.leagues.isEmpty()) {
            current = r.leagues;
            const qint64 leagues =
                exportTable(*db, QStringLiteral("League"), league::leagueFieldNames(),
                            QStringLiteral("rowid"), r.leagues, io, league::hasLeagueTable(*db));
            io.out << DbToolMessages::exported(DbToolMessages::leagueCount(leagues), r.leagues)
                   << '\n';
        }
        // The racks and the nights: the header line alone before the version that
        // brought them.
        const bool context = db->fileVersion() >= records::kContextVersion;
        // The same column list is passed again as the header, which keeps the table's names and
        // the CSV's names in step.
        const auto columnsOf = [](const std::vector<CsvColumn>& cs) {
            QStringList names;
            for (const CsvColumn& c : cs)
                names << c.column;
            return names;
        };
        if (!r.racks.isEmpty()) {
            current = r.racks;
            const qint64 racks = exportTable(
                *db, records::childTables()[records::rackTableIndex()].name,
                columnsOf(rackCsvColumns()), QStringLiteral("gamedate, gameno, Rack"), r.racks, io,
                context, &rackCsvColumns());
            io.out << DbToolMessages::exported(DbToolMessages::rackCount(racks), r.racks) << '\n';
        }
        if (!r.nights.isEmpty()) {
            current = r.nights;
            const qint64 nights =
                exportTable(*db, QStringLiteral("Night"), columnsOf(nightCsvColumns()),
                            QStringLiteral("gamedate, Attribute"), r.nights, io, context,
                            &nightCsvColumns());
            io.out << DbToolMessages::exported(DbToolMessages::nightCount(nights), r.nights)
                   << '\n';
        }
        if (!r.history.isEmpty()) {
            current = r.history;
            const records::HistoryTable& h = records::historyTable();
            // No header is passed: these names serve both as the columns of the query and as the
            // CSV's header line.
            const qint64 kept = exportTable(
                *db, h.name, historyCsvNames(),
                QStringLiteral("\"%1\", \"%2\"").arg(h.replacedAt, h.id), r.history, io,
                db->fileVersion() >= h.since);
            io.out << DbToolMessages::exported(DbToolMessages::keptCount(kept), r.history)
                   << '\n';
        }
    } catch (const DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, current, errorLine(e)) << '\n';
        return ExitCode::Failed;
    }
    return ExitCode::Ok;
}

} // namespace

Command exportCommand() {
    // The option names here must match the words tested in readRequest.
    return {.name = kName,
            .usage = QStringLiteral(
                "FILE OUT.csv [{balls}] [{leagues}] [{racks}] [{nights}] [{history}]"),
            .summary = DbToolMessages::exportSummary(),
            .options = {{.name = QStringLiteral("balls"), .value = QStringLiteral("OUT2.csv")},
                        {.name = QStringLiteral("leagues"), .value = QStringLiteral("OUT3.csv")},
                        {.name = QStringLiteral("racks"), .value = QStringLiteral("RACKS.csv")},
                        {.name = QStringLiteral("nights"), .value = QStringLiteral("NIGHTS.csv")},
                        {.name = QStringLiteral("history"), .value = QStringLiteral("OUT4.csv")}},
            .help = DbToolMessages::exportHelp,
            .read = reader(readRequest, exportFile)};
}

} // namespace pinvora::dbtool
