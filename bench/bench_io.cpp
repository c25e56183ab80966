// pinvora-db export and import against their floors, measured in the same
// run on the same games: export against a bare forward scan of the same
// columns in the same order through SQLite's C API (RawScan); import of
// the exported CSV against
//   - a C loop reading the same CSV (stdio, quoted fields unquoted), every
//     field bound through SQLite's C API (integers as integers, texts as
//     UTF-8) to one prepared INSERT, in one transaction;
//   - the sqlite3 shell's ".import --csv --skip 1", as a process of its own;
//   - (for comparison with earlier tables) the same rows read with RawScan
//     and inserted through Qt's SQL layer.
// Every import goes into a new file made by Database::create. The games come
// from "pinvora-db generate" (PINVORA_BENCH_GAMES of them, 100,000 unless set).
// Run with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true
// for the steps and their floors in turns.
#include "dbtool/core/DbTool.h"
#include "platform/core/Database.h"
#include "format/core/RecordFields.h"
#include "platform/core/RawScan.h"
#include "format/core/RecordFields.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

// Times the export and import commands against simpler ways of doing the same work, then prints
// how many times slower each command was. main makes one database and its CSV before the
// benchmarks run, and they find both through the globals below. Each import starts from a new
// file, and the row counts or exit statuses are checked so that a failed run is not reported as a
// fast one. Deleting the output is kept out of the timing. RatioReporter gathers the times by
// benchmark name while they run, and main asks it for the ratios at the end.
extern char** environ;

using pinvora::platform::Database;
using pinvora::platform::RawScan;

namespace {

// Serves three ends: the size of the generated database, the row count the floors must reach, and
// the items per iteration in the reported rates. main sets it before anything runs.
qint64 g_games = 100000;
// Points at a local of main, which owns the folder; valid only while main runs.
QTemporaryDir* g_dir = nullptr;
QString g_source; // the generated database
QString g_csv;    // its export, the input of every import
int g_serial = 0;

// The serial goes up on every call, whatever the stem, so no two iterations share a file:
// "export.csv" may give export.csv-1 and the next call for "import.db" import.db-2.
QString freshPath(const char* stem) {
    return g_dir->filePath(QStringLiteral("%1-%2").arg(QLatin1String(stem)).arg(++g_serial));
}

// SQLite may leave a rollback journal beside a database. A file that is not there is no error
// here, so this serves for the CSV files too.
void removeFile(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Runs the command inside this process, so its time holds no process start. What it prints
// normally is dropped; its error text is shown only when the status is not 0.
int tool(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = pinvora::dbtool::runDbTool(args, o, e);
    e.flush();
    if (status != 0)
        std::fprintf(stderr, "%s\n", qPrintable(err));
    return status;
}

// The SELECT and the INSERTs both use this list, so column c of a scan or of the CSV belongs to
// placeholder c of an INSERT. Names a and b give "a","b".
QString columnList() {
    QStringList quoted;
    for (const QString& n : pinvora::records::scoreFieldNames())
        quoted << QLatin1Char('"') + n + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

const QString& scanSql() {
    static const QString sql =
        QStringLiteral("SELECT %1 FROM Score ORDER BY gamedate, gameno").arg(columnList());
    return sql;
}

void BM_ExportFloor(benchmark::State& state) {
    // The connection is opened once, outside the timing; the scan is set up anew in each iteration
    // and so is timed.
    auto db = Database::open(g_source);
    for (auto _ : state) {
        RawScan scan(*db, scanSql());
        std::size_t bytes = 0;
        qint64 rows = 0;
        const int columns = scan.columnCount();
        while (scan.next()) {
            // Adding up the sizes makes the loop fetch every field, and DoNotOptimize below keeps
            // the compiler from dropping the sum.
            for (int c = 0; c < columns; ++c)
                bytes += scan.text(c).size();
            ++rows;
        }
        benchmark::DoNotOptimize(bytes);
        if (rows != g_games)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * g_games);
}

void BM_Export(benchmark::State& state) {
    for (auto _ : state) {
        const QString out = freshPath("export.csv");
        if (tool({QStringLiteral("export"), g_source, out}) != 0)
            state.SkipWithError("export failed");
        state.PauseTiming();
        // Deleting a large file takes time that is no part of an export.
        removeFile(out);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * g_games);
}

// Reads the CSV's records one at a time, RFC 4180 quoting undone; the
// fields are views into a buffer valid until the next record.
class CFloorCsv {
public:
    // Opened as binary, so the line ends arrive as they stand in the file and next() deals with
    // them. A failed open leaves null: check ok() before calling next().
    explicit CFloorCsv(const char* path) : f_(std::fopen(path, "rb")) {}
    ~CFloorCsv() {
        if (f_)
            std::fclose(f_);
    }
    bool ok() const { return f_ != nullptr; }
    // False at the end of the file.
    bool next(std::vector<std::string_view>& fields) {
        fields.clear();
        text_.clear();
        ends_.clear();
        // Only an end of file met here, before any character of a record, returns false. A last
        // record without a newline is still returned, since an end of file further on just ends
        // that record.
        int c = std::getc(f_);
        if (c == EOF)
            return false;
        bool quoted = false;
        for (;; c = std::getc(f_)) {
            // Inside quotes, commas and line ends are plain data, so one record may span several
            // lines.
            if (quoted) {
                if (c == EOF)
                    break;
                if (c == '"') {
                    // A quote inside quotes needs the next character to be understood. A second
                    // quote stands for one quote, so "a""b" gives a"b. Anything else means the
                    // field's quoting is over, and the character is put back for the loop to read
                    // as a separator. Putting back EOF does nothing, and the next read gives EOF
                    // again.
                    c = std::getc(f_);
                    if (c != '"') {
                        quoted = false;
                        std::ungetc(c, f_);
                        continue;
                    }
                }
                text_.push_back(char(c));
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                // Offsets are kept, not views, because text_ may move in memory as it grows. The
                // separators are not stored.
                ends_.push_back(text_.size());
            } else if (c == '\n' || c == EOF) {
                // A carriage return outside quotes is dropped in the next branch, so CRLF and LF
                // end a record alike.
                break;
            } else if (c != '\r') {
                text_.push_back(char(c));
            }
        }
        ends_.push_back(text_.size());
        // The views are cut only now that text_ has its final size. The record ab,,c leaves the
        // text abc and the ends 2, 2, 3, which give "ab", "" and "c".
        std::size_t from = 0;
        for (std::size_t end : ends_) {
            fields.emplace_back(text_.data() + from, end - from);
            from = end;
        }
        return true;
    }

private:
    std::FILE* f_;
    std::string text_;
    std::vector<std::size_t> ends_;
};

// The least an import does: the CSV read, one prepared INSERT, every field
// bound as its column's kind, one transaction.
void BM_ImportFloorC(benchmark::State& state) {
    const auto& fields = pinvora::records::scoreFields();
    // Worked out once, before the timing, and indexed by column like the CSV's fields.
    std::vector<bool> isText;
    for (const auto& f : fields)
        isText.push_back(f.kind == pinvora::records::FieldKind::Text);
    // One question mark for each field: three fields would give ?,?,?.
    const QByteArray insert =
        QStringLiteral("INSERT INTO Score (%1) VALUES (%2)")
            .arg(columnList(), QStringList(qsizetype(fields.size()), QStringLiteral("?")).join(','))
            .toUtf8();
    const QByteArray csvPath = g_csv.toLocal8Bit();
    for (auto _ : state) {
        const QString out = freshPath("floorc.db");
        // Making the empty database is inside the timing here and in the other imports, so both
        // sides of a ratio pay for it.
        Database::create(out);
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        qint64 rows = 0;
        // Each step runs only if the ones before it succeeded. After a failure st may still be
        // null, which sqlite3_finalize accepts. The connection stays on this thread, so it can do
        // without SQLite's mutexes.
        bool ok = sqlite3_open_v2(out.toUtf8().constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                  nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_prepare_v2(db, insert.constData(), int(insert.size()), &st, nullptr) ==
                      SQLITE_OK;
        CFloorCsv csv(csvPath.constData());
        std::vector<std::string_view> values;
        ok = ok && csv.ok() && csv.next(values); // the header
        while (ok && csv.next(values)) {
            // A record of another length would leave placeholders unbound or holding the previous
            // row's values, so it ends the import as failed.
            if (values.size() != fields.size()) {
                ok = false;
                break;
            }
            // Texts are bound as SQLITE_STATIC, without a copy. That holds because the views stay
            // valid until the next csv.next(), which comes after the step and the reset.
            for (int c = 0; c < int(values.size()); ++c) {
                // A view has no terminating null, and the next field follows it directly in the
                // buffer. Without the std::string made for strtoll, a field 180 followed by 20
                // would be read as 18020.
                const std::string_view v = values[std::size_t(c)];
                // An empty field, quoted or not, goes in as NULL.
                if (v.empty())
                    sqlite3_bind_null(st, c + 1);
                else if (isText[std::size_t(c)])
                    sqlite3_bind_text(st, c + 1, v.data(), int(v.size()), SQLITE_STATIC);
                else
                    sqlite3_bind_int64(st, c + 1, std::strtoll(std::string(v).c_str(), nullptr, 10));
            }
            ok = sqlite3_step(st) == SQLITE_DONE;
            // The reset readies the statement for another step but keeps its bindings; each row
            // binds every placeholder again.
            sqlite3_reset(st);
            ++rows;
        }
        // The statement has to go first, since sqlite3_close refuses a connection that still has
        // one. If COMMIT was not reached, closing rolls the rows back.
        sqlite3_finalize(st);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!ok || rows != g_games)
            state.SkipWithError("C floor failed");
        state.PauseTiming();
        removeFile(out);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * g_games);
}

// The sqlite3 shell's own CSV import into the same new file, a process of its own.
void BM_ImportFloorShell(benchmark::State& state) {
    // The full path is needed because posix_spawn, unlike posix_spawnp, does not search PATH.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        state.SkipWithError("no sqlite3 shell");
        return;
    }
    const QByteArray exe = shell.toLocal8Bit();
    // A single argument, which the shell parses itself; hence the quotes around the path. Score
    // already exists in the new file, so without the skip the header would be imported as a row.
    const QByteArray command = (QStringLiteral(".import --csv --skip 1 '") + g_csv +
                                QStringLiteral("' Score"))
                                   .toLocal8Bit();
    for (auto _ : state) {
        const QString out = freshPath("floorshell.db");
        Database::create(out);
        QByteArray file = out.toLocal8Bit();
        char* argv[] = {const_cast<char*>(exe.constData()), file.data(),
                        const_cast<char*>(command.constData()), nullptr};
        pid_t pid = 0;
        // Starts as a failure. A wait status of 0 means that the child exited by itself with code
        // 0.
        int status = 1;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || status != 0)
            state.SkipWithError("the sqlite3 shell failed");
        state.PauseTiming();
        {
            // The exit status does not tell how many rows arrived, so they are counted, outside
            // the timing. The block closes the query and the connection before the file is
            // removed.
            auto db = Database::open(out);
            QSqlQuery q = db->prepare(QStringLiteral("SELECT count(*) FROM Score"));
            if (!q.exec() || !q.next() || q.value(0).toLongLong() != g_games)
                state.SkipWithError("the sqlite3 shell imported other rows");
        }
        removeFile(out);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * g_games);
}

// The same rows read and inserted again through Qt's SQL layer, every value
// bound, in one write.
void BM_ImportFloor(benchmark::State& state) {
    auto source = Database::open(g_source);
    const int fields = int(pinvora::records::scoreFieldNames().size());
    const QString insert =
        QStringLiteral("INSERT INTO Score (%1) VALUES (%2)")
            .arg(columnList(), QStringList(fields, QStringLiteral("?")).join(','));
    for (auto _ : state) {
        const QString out = freshPath("floor.db");
        Database::create(out);
        auto db = Database::open(out);
        qint64 rows = 0;
        db->write([&] {
            QSqlQuery q = db->prepare(insert);
            // The source connection is shared by all iterations, but each one scans from the first
            // row again.
            RawScan scan(*source, scanSql());
            while (scan.next()) {
                for (int c = 0; c < fields; ++c) {
                    // The positions are written out here: 0, 2 to 13 and 29 onwards are texts, 1
                    // and 14 to 28 integers. They must follow the order of scoreFieldNames(),
                    // while BM_ImportFloorC takes the kinds from scoreFields().
                    if (scan.isNull(c))
                        q.bindValue(c, QVariant());
                    else if (c == 0 || (c >= 2 && c < 14) || c >= 29) // the texts
                        q.bindValue(c, QString::fromUtf8(scan.text(c).data(),
                                                         qsizetype(scan.text(c).size())));
                    else
                        q.bindValue(c, qint64(scan.integer(c)));
                }
                if (db->run(q) != 1)
                    state.SkipWithError("insert failed");
                ++rows;
            }
        });
        if (rows != g_games)
            state.SkipWithError("wrong row count");
        state.PauseTiming();
        // Closes the connection before its file is deleted.
        db.reset();
        removeFile(out);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * g_games);
}

// The command runs in this process through tool(), while the shell it is compared with also pays
// for starting a process.
void BM_Import(benchmark::State& state) {
    for (auto _ : state) {
        const QString out = freshPath("import.db");
        Database::create(out);
        if (tool({QStringLiteral("import"), out, g_csv}) != 0)
            state.SkipWithError("import failed");
        state.PauseTiming();
        removeFile(out);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * g_games);
}

// pinvora-db import as a process: this build's (next to this program's
// folder) or, for a before and after in the same run, another build's
// (PINVORA_BENCH_IMPORT_BEFORE names its pinvora-db).
void importProcess(benchmark::State& state, const QByteArray& exe) {
    for (auto _ : state) {
        const QString out = freshPath("importp.db");
        Database::create(out);
        // argv holds bare pointers into these arrays, so they must live until the child has been
        // started.
        QByteArray file = out.toLocal8Bit(), csv = g_csv.toLocal8Bit();
        char import[] = "import";
        char* argv[] = {const_cast<char*>(exe.constData()), import, file.data(), csv.data(),
                        nullptr};
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        // The child's output and errors are thrown away, so they do not mix with the benchmark
        // table. This process keeps its own streams.
        posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int status = 1;
        if (posix_spawn(&pid, argv[0], &io, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || status != 0)
            state.SkipWithError("pinvora-db import failed");
        posix_spawn_file_actions_destroy(&io);
        state.PauseTiming();
        removeFile(out);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * g_games);
}

// Wall time is what counts, since the work of a child process is not in this process's CPU time.
// UseRealTime also adds "/real_time" to the benchmark's name, and the look-ups in main depend on
// that suffix.
BENCHMARK(BM_ExportFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportFloorC)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportFloorShell)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the usual console table and remembers one time for each benchmark, for the ratios printed
// after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The median of the repetitions when there are several, else the one run.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Without a median the latest run's time stands. Once a median is known, a later
            // single run may not replace it. run_name leaves out the "_median" ending, so both
            // kinds of run share one key.
            if (r.run_type == Run::RT_Iteration && !medians.count(r.run_name.str()))
                times[r.run_name.str()] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                times[r.run_name.str()] = r.GetAdjustedRealTime();
                medians.insert(r.run_name.str());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints nothing if either benchmark has no time, as when a filter left it out or it was not
    // registered. 900 ms against 600 ms prints as 1.50 x. The target is only shown, not enforced.
    void ratio(const char* what, const char* step, const char* floor, double target) const {
        const auto s = times.find(step);
        const auto f = times.find(floor);
        if (s != times.end() && f != times.end() && f->second > 0)
            std::printf("%s of %lld games: %.0f ms against %.0f ms, %.2f x (target: at most "
                        "%.2f)\n",
                        what, static_cast<long long>(g_games), s->second, f->second,
                        s->second / f->second, target);
    }
    std::set<std::string> medians;
    // Milliseconds, because every benchmark here is set to that unit; ratio() prints them as such.
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (const char* n = std::getenv("PINVORA_BENCH_GAMES"))
        g_games = std::atoll(n);

    // Lives until main returns, so the folder outlasts all the benchmarks and is then deleted with
    // what is in it.
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    g_dir = &dir;
    g_source = dir.filePath(QStringLiteral("games.db"));
    g_csv = dir.filePath(QStringLiteral("games.csv"));
    // The CSV comes from the export command itself, so a failure of either step leaves nothing to
    // measure and ends the program.
    if (tool({QStringLiteral("generate"), g_source, QStringLiteral("--games"),
              QString::number(g_games)}) != 0 ||
        tool({QStringLiteral("export"), g_source, g_csv}) != 0)
        qFatal("cannot make the games");

    // Both process benchmarks are registered only when an earlier build is named, and this must
    // happen before RunSpecifiedBenchmarks. The lambdas copy the paths, since they run after this
    // block has ended.
    if (const QByteArray before = qgetenv("PINVORA_BENCH_IMPORT_BEFORE"); !before.isEmpty()) {
        const QByteArray now =
            QFile::encodeName(QCoreApplication::applicationDirPath() + "/../src/app/pinvora-db");
        benchmark::RegisterBenchmark("BM_ImportProcess",
                                     [now](benchmark::State& st) { importProcess(st, now); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_ImportProcessBefore",
                                     [before](benchmark::State& st) { importProcess(st, before); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // Takes the place of the library's own console reporter and must outlive the run, as the
    // ratios are read from it afterwards.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("export", "BM_Export/real_time", "BM_ExportFloor/real_time", 3.0);
    reporter.ratio("import against the C loop", "BM_Import/real_time",
                   "BM_ImportFloorC/real_time", 1.5);
    reporter.ratio("import against the sqlite3 shell", "BM_Import/real_time",
                   "BM_ImportFloorShell/real_time", 1.5);
    // This line and the next appear only if the process benchmarks were registered above.
    reporter.ratio("import (process) against the C loop", "BM_ImportProcess/real_time",
                   "BM_ImportFloorC/real_time", 1.5);
    reporter.ratio("import (process, the earlier build) against the C loop",
                   "BM_ImportProcessBefore/real_time", "BM_ImportFloorC/real_time", 1.5);
    reporter.ratio("import against Qt's SQL layer", "BM_Import/real_time",
                   "BM_ImportFloor/real_time", 3.0);
    benchmark::Shutdown();
    return 0;
}
