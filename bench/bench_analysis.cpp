// The analysis over made-up games (pinvora-db generate) against the floor of
// a bare scan: platform::RawScan stepping through the same rows of the same
// query and reading every column, with nothing computed. Reports the
// analysis's time as a ratio to that floor, the peak memory after each, and
// the analysis window opened over those figures with all its charts drawn
// (the 分析 button's time is the analysis plus the window).
//
//   PINVORA_BENCH_GAMES  games to generate (default 100000)
//   PINVORA_BENCH_FILE   use this generated file instead of making one
#include "dbtool/core/DbTool.h"
#include "platform/core/Database.h"
#include "platform/core/RawScan.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "stats/core/AnalysisRun.h"
#include "stats/widgets/GameAnalysis.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <memory>
#include <sys/resource.h>

using namespace pinvora;

namespace {

std::unique_ptr<platform::Database> g_db;
stats::StatsQuery g_query;
qint64 g_games = 0;

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_BareScan(benchmark::State& state) {
    const QString sql = stats::analysisSql(g_query);
    for (auto _ : state) {
        platform::RawScan scan(*g_db, sql, g_query.params);
        std::int64_t rows = 0, touched = 0;
        while (scan.next()) {
            // each column as the analysis reads it: the pin strings and
            // the date as text, the flags, scores and number as integers
            for (int c = 0; c < scan.columnCount(); ++c) {
                if (c < 12 || c == 26) {
                    const std::string_view t = scan.text(c);
                    touched += t.empty() ? 0 : t.back();
                } else {
                    touched += scan.integer(c);
                }
            }
            ++rows;
        }
        benchmark::DoNotOptimize(touched);
        if (rows != g_games)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * g_games);
}

void BM_Analysis(benchmark::State& state) {
    for (auto _ : state) {
        const auto out = stats::runAnalysis(*g_db, g_query);
        if (!out.figures || out.figures->games != g_games)
            state.SkipWithError("wrong result");
        benchmark::DoNotOptimize(out.figures->strikes);
    }
    state.SetItemsProcessed(state.iterations() * g_games);
}

// The window over figures already made: built, shown, every chart drawn.
void BM_WindowOpen(benchmark::State& state) {
    platform::Settings settings(QStringLiteral("bench_analysis"));
    platform::ScriptedUi ui;
    const auto out = stats::runAnalysis(*g_db, g_query);
    for (auto _ : state) {
        stats::GameAnalysis w(out.figures, settings, ui);
        w.show();
        for (QChartView* v : w.chartViews())
            benchmark::DoNotOptimize(v->grab());
        w.close();
    }
}

BENCHMARK(BM_BareScan)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Analysis)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WindowOpen)->Unit(benchmark::kMillisecond)->MinTime(2);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) {
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
                peaks[r.benchmark_name()] = peakKb();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, long> peaks;
};

QString makeFile(const QTemporaryDir& dir, qint64 games) {
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    QString out, err;
    QTextStream o(&out), e(&err);
    if (dbtool::runDbTool(
            {QStringLiteral("generate"), path, QStringLiteral("--games"), QString::number(games)},
            o, e) != 0)
        qFatal("generate: %s", qPrintable(err));
    return path;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());

    QString path = qEnvironmentVariable("PINVORA_BENCH_FILE");
    if (path.isEmpty()) {
        bool ok = false;
        const qint64 n = qEnvironmentVariable("PINVORA_BENCH_GAMES").toLongLong(&ok);
        path = makeFile(dir, ok && n > 0 ? n : 100000);
    }
    g_db = platform::Database::open(path);
    stats::StatsRequest r;
    r.dateBoxes[stats::kStartYearBox] = QStringLiteral("0");
    g_query = *stats::prepareStats(r).query;
    g_games = stats::runAnalysis(*g_db, g_query).figures->games;
    std::printf("%lld games; peak memory before the runs %ld kB\n", static_cast<long long>(g_games),
                peakKb());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto floor = reporter.times.find("BM_BareScan/min_time:2.000");
    const auto calc = reporter.times.find("BM_Analysis/min_time:2.000");
    if (floor != reporter.times.end() && calc != reporter.times.end() && floor->second > 0)
        std::printf("analysis over %lld games: %.2f x the bare scan (target: at most 2.00)\n",
                    static_cast<long long>(g_games), calc->second / floor->second);
    for (const auto& [name, kb] : reporter.peaks)
        std::printf("peak memory after %s: %ld kB\n", name.c_str(), kb);
    g_db.reset();
    benchmark::Shutdown();
    return 0;
}
