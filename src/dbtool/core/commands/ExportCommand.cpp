// pinvora-db export FILE OUT.csv [--balls OUT2.csv]: every game (and every
// ball) as CSV, in index order.
#include "dbtool/core/Csv.h"
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/ImportRows.h"
#include "dbtool/core/Progress.h"
#include "dbtool/core/TwoFiles.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/RawScan.h"
#include "platform/core/StoredValue.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

const QString kName = QStringLiteral("export");

constexpr qsizetype kFlushBytes = 1 << 20;

struct Request {
    QString file, out, balls;
};

std::optional<QString> readRequest(CommandLine& line, Request& r) {
    return readTwoFiles(
        line, [&](const CommandLine::Step& s) { r.balls = s.value; },
        DbToolMessages::fileAndCsvExpected(), r.file, r.out);
}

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
        if (!file_.commit())
            throw DbError(platform::dberr::IoError, file_.errorString());
    }

private:
    void flush() {
        if (file_.write(buffer_) != buffer_.size())
            throw DbError(platform::dberr::IoError, file_.errorString());
        buffer_.clear();
    }
    QSaveFile file_;
    QByteArray buffer_;
};

qint64 count(Database& db, const QString& table) {
    platform::RawScan scan(db, QStringLiteral("SELECT count(*) FROM ") + table);
    return scan.next() ? scan.integer(0) : 0;
}

// One table to one file: the header line, then every row as stored.
qint64 exportTable(Database& db, const QString& table, const QStringList& names,
                   const QString& order, const QString& path, Console& io) {
    CsvOut out(path);
    QByteArray& buf = out.buffer();
    for (int c = 0; c < names.size(); ++c)
        appendCsvField(buf, names[c].toStdString(), c == 0);
    endCsvRecord(buf);
    Progress progress(io.err, DbToolMessages::exporting(), count(db, table));
    QStringList quoted;
    for (const QString& n : names)
        quoted << QLatin1Char('"') + n + QLatin1Char('"');
    platform::RawScan scan(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                   .arg(quoted.join(QLatin1Char(',')), table, order));
    const int columns = int(names.size());
    qint64 rows = 0;
    while (scan.next()) {
        for (int c = 0; c < columns; ++c)
            appendCsvField(buf, scan.text(c), c == 0);
        endCsvRecord(buf);
        out.maybeFlush();
        progress.step(++rows);
    }
    progress.finish(rows);
    out.commit();
    return rows;
}

ExitCode exportFile(const Request& r, Console& io) {
    for (const QString& out : {r.out, r.balls}) {
        if (!out.isEmpty() && QFileInfo::exists(out)) {
            io.err << DbToolMessages::alreadyExists(kName, out) << '\n';
            return ExitCode::Failed;
        }
    }
    std::unique_ptr<Database> db;
    try {
        db = Database::open(r.file);
    } catch (const DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, r.file, errorLine(e)) << '\n';
        return ExitCode::FileUnusable;
    }
    QString current = r.out;
    try {
        const qint64 games = exportTable(*db, QStringLiteral("Score"), records::scoreFieldNames(),
                                         QStringLiteral("gamedate, gameno"), r.out, io);
        io.out << DbToolMessages::exported(DbToolMessages::gameCount(games), r.out) << '\n';
        if (!r.balls.isEmpty()) {
            current = r.balls;
            const qint64 balls = exportTable(*db, QStringLiteral("Bowl"), records::bowlFieldNames(),
                                             QStringLiteral("BowlID"), r.balls, io);
            io.out << DbToolMessages::exported(DbToolMessages::ballCount(balls), r.balls) << '\n';
        }
    } catch (const DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, current, errorLine(e)) << '\n';
        return ExitCode::Failed;
    }
    return ExitCode::Ok;
}

} // namespace

Command exportCommand() {
    return {.name = kName,
            .usage = QStringLiteral("FILE OUT.csv [{balls}]"),
            .summary = DbToolMessages::exportSummary(),
            .options = {{.name = QStringLiteral("balls"), .value = QStringLiteral("OUT2.csv")}},
            .help = DbToolMessages::exportHelp,
            .read = reader(readRequest, exportFile)};
}

} // namespace pinvora::dbtool
