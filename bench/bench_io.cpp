// pinvora-db export and import against their floors, measured in the same
// run on the same games: export against a bare forward scan of the same
// columns in the same order through SQLite's C API (RawScan), import
// against a bare scan of the same rows inserted with bound values through
// a prepared statement in one transaction. The games come from
// "pinvora-db generate" (PINVORA_BENCH_GAMES of them, 100,000 unless set).
#include "dbtool/core/DbTool.h"
#include "platform/core/Database.h"
#include "records/core/RecordFields.h"
#include "platform/core/RawScan.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <map>

using pinvora::platform::Database;
using pinvora::platform::RawScan;

namespace {

qint64 g_games = 100000;
QTemporaryDir* g_dir = nullptr;
QString g_source; // the generated database
QString g_csv;    // its export, the input of every import
int g_serial = 0;

QString freshPath(const char* stem) {
    return g_dir->filePath(QStringLiteral("%1-%2").arg(QLatin1String(stem)).arg(++g_serial));
}

void removeFile(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

int tool(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = pinvora::dbtool::runDbTool(args, o, e);
    e.flush();
    if (status != 0)
        std::fprintf(stderr, "%s\n", qPrintable(err));
    return status;
}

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
    auto db = Database::open(g_source);
    for (auto _ : state) {
        RawScan scan(*db, scanSql());
        std::size_t bytes = 0;
        qint64 rows = 0;
        const int columns = scan.columnCount();
        while (scan.next()) {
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
        removeFile(out);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * g_games);
}

// The same rows read and inserted again, every value bound, in one write.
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
            RawScan scan(*source, scanSql());
            while (scan.next()) {
                for (int c = 0; c < fields; ++c) {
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
        db.reset();
        removeFile(out);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * g_games);
}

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

BENCHMARK(BM_ExportFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void ratio(const char* what, const char* step, const char* floor) const {
        const auto s = times.find(step);
        const auto f = times.find(floor);
        if (s != times.end() && f != times.end() && f->second > 0)
            std::printf("%s of %lld games: %.2f x the floor (target: at most 3.00)\n", what,
                        static_cast<long long>(g_games), s->second / f->second);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (const char* n = std::getenv("PINVORA_BENCH_GAMES"))
        g_games = std::atoll(n);

    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    g_dir = &dir;
    g_source = dir.filePath(QStringLiteral("games.db"));
    g_csv = dir.filePath(QStringLiteral("games.csv"));
    if (tool({QStringLiteral("generate"), g_source, QStringLiteral("--games"),
              QString::number(g_games)}) != 0 ||
        tool({QStringLiteral("export"), g_source, g_csv}) != 0)
        qFatal("cannot make the games");

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("export", "BM_Export/real_time", "BM_ExportFloor/real_time");
    reporter.ratio("import", "BM_Import/real_time", "BM_ImportFloor/real_time");
    benchmark::Shutdown();
    return 0;
}
