// pinvora-db import FILE IN.csv [--balls IN2.csv] [--replace]: games (and
// balls) from CSV files as export writes them, every row checked, all of
// them in one transaction or none.
#include "dbtool/core/Csv.h"
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/ImportRows.h"
#include "dbtool/core/Progress.h"
#include "dbtool/core/TwoFiles.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/StoredValue.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

const QString kName = QStringLiteral("import");

constexpr qint64 kListedProblems = 100; // lines printed per file; the rest are counted

struct Request {
    QString file, games, balls;
    bool replace = false;
};

std::optional<QString> readRequest(CommandLine& line, Request& r) {
    return readTwoFiles(
        line,
        [&](const CommandLine::Step& s) {
            if (s.is("balls"))
                r.balls = s.value;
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

    // Returns the number of rows taken; bad() tells whether any was refused.
    qint64 run(const QStringList& expected, const RowWriter& write) {
        QFile in(path_);
        if (!in.open(QIODevice::ReadOnly)) {
            ++problems_;
            io_.err << DbToolMessages::fileProblem(kName, path_, in.errorString()) << '\n';
            return 0;
        }
        CsvReader csv(in);
        Progress progress(io_.err, DbToolMessages::importing(), 0);
        CsvRecord record;
        if (csv.next(record) != CsvReader::Result::Record ||
            !readHeader(expected, record.texts(), csv))
            return 0;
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
            report(csv.line(), write(record, map_));
            progress.step(++rows);
        }
        progress.finish(rows);
        return rows;
    }

    bool bad() const { return problems_ > 0; }
    void summary() const {
        if (problems_ > kListedProblems)
            io_.err << DbToolMessages::moreProblems(problems_ - kListedProblems) << '\n';
    }

private:
    bool readHeader(const QStringList& expected, const QStringList& fields, const CsvReader& csv) {
        header_ = fields;
        map_ = mapFields(expected, fields);
        QStringList problems;
        if (!map_.missing.isEmpty())
            problems << DbToolMessages::csvMissingFields(map_.missing);
        if (!map_.extra.isEmpty())
            problems << DbToolMessages::csvUnknownFields(map_.extra);
        report(csv.line(), problems);
        return problems.isEmpty();
    }

    void report(qint64 line, const QStringList& problems) {
        for (const QString& p : problems) {
            if (++problems_ <= kListedProblems)
                io_.err << DbToolMessages::csvLineProblem(path_, line, p) << '\n';
        }
    }

    QString path_;
    Console& io_;
    QStringList header_;
    FieldMap map_;
    qint64 problems_ = 0;
};

QStringList problemsOr(const QStringList& problems, const std::optional<QString>& refusal) {
    return refusal ? QStringList{*refusal} : problems;
}

ExitCode importFiles(Database& db, const Request& r, Console& io) {
    CsvImport balls(r.balls, io), games(r.games, io);
    ImportWriter::Counts counts;
    db.write([&] {
        ImportWriter writer(db, r.replace);
        if (!r.balls.isEmpty())
            balls.run(records::bowlFieldNames(), [&](const CsvRecord& record, const FieldMap& map) {
                const QStringList texts = record.texts();
                const CheckedBall c = checkBall(rowFields(map, texts));
                return c.row ? problemsOr({}, writer.addBall(*c.row)) : c.problems;
            });
        // The game check reads the file's bytes where they are.
        games.run(records::scoreFieldNames(), [&](const CsvRecord& record, const FieldMap& map) {
            const CheckedGame c = checkGameRow(CsvGameRow(map, record));
            return c.row ? problemsOr({}, writer.addGame(*c.row)) : c.problems;
        });
        if (balls.bad() || games.bad()) {
            balls.summary();
            games.summary();
            throw Refused{};
        }
        counts = writer.counts();
    });
    io.out << DbToolMessages::importedGames(counts.gamesAdded, counts.gamesReplaced, r.file)
           << '\n';
    if (!r.balls.isEmpty())
        io.out << DbToolMessages::importedBalls(counts.ballsAdded, counts.ballsReplaced, r.file)
               << '\n';
    return ExitCode::Ok;
}

ExitCode importCsv(const Request& r, Console& io) {
    std::unique_ptr<Database> db;
    try {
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
            .usage = QStringLiteral("FILE IN.csv [{balls}] [{replace}]"),
            .summary = DbToolMessages::importSummary(),
            .options = {{.name = QStringLiteral("balls"), .value = QStringLiteral("IN2.csv")},
                        {.name = QStringLiteral("replace")}},
            .help = DbToolMessages::importHelp,
            .read = reader(readRequest, importCsv)};
}

} // namespace pinvora::dbtool
