// The analysis over made-up games (pinvora-db generate) against the floor of
// a bare scan: platform::RawScan stepping through the same rows of the same
// query and reading every column, with nothing computed. Reports the
// analysis's time as a ratio to that floor, the peak memory after each, and
// the analysis window opened over those figures with all its charts drawn
// (what the 分析 button cost when the analysis ran at the click).
//
// Then the statistics window itself, as the user drives it: 集計開始 over
// every game (the analysis of the selection starts when it ends), a pause
// for the user to reach 分析, and the click, timed until the analysis window
// is shown and painted, and until every chart of it is drawn. The pause is
// 0 (a click at once: all of the pass still to wait for), 0.5 s and 1 s.
// Beside it the calculation alone and what the pass adds to its click
// (stopping the pass under way and starting the next).
//
//   PINVORA_BENCH_GAMES  games to generate (default 100000)
//   PINVORA_BENCH_FILE   use this generated file instead of making one
#include "dbtool/core/DbTool.h"
#include "platform/core/Database.h"
#include "platform/core/RawScan.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "stats/core/AnalysisAhead.h"
#include "stats/core/AnalysisRun.h"
#include "stats/widgets/AnalysisButton.h"
#include "stats/widgets/GameAnalysis.h"
#include "stats/widgets/ScoreCalc.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>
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

// The floor of the analysis' figures counted from 集計開始: one scan of the
// analysis' rows straight through SQLite's C API on a connection of its
// own, opened without SQLite's mutex (as the program's own is), every
// column read once as the analysis reads it, nothing computed.
void BM_CScan(benchmark::State& state) {
    const QByteArray sql = stats::analysisSql(g_query).toUtf8();
    std::vector<QByteArray> params;
    for (const QVariant& p : g_query.params)
        params.push_back(p.toString().toUtf8());
    const QByteArray path = g_db->path().toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        std::int64_t rows = 0, touched = 0;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
            for (std::size_t i = 0; i < params.size(); ++i)
                sqlite3_bind_text(st, int(i + 1), params[i].constData(), -1, SQLITE_STATIC);
            const int columns = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c)
                    if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
                        const int n = sqlite3_column_bytes(st, c);
                        touched += n ? sqlite3_column_text(st, c)[n - 1] : 0;
                    } else {
                        touched += sqlite3_column_int64(st, c);
                    }
                ++rows;
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        benchmark::DoNotOptimize(touched);
        if (rows != g_games)
            state.SkipWithError("wrong row count");
    }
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

// The window over figures already made: built, shown, every tab shown in
// turn and painted with its charts.
void BM_WindowOpen(benchmark::State& state) {
    platform::Settings settings(QStringLiteral("bench_analysis"));
    platform::ScriptedUi ui;
    const auto out = stats::runAnalysis(*g_db, g_query);
    for (auto _ : state) {
        stats::GameAnalysis w(out.figures, settings, ui);
        w.show();
        for (int page = 0; page < w.tabs()->count(); ++page) {
            w.tabs()->setCurrentIndex(page);
            benchmark::DoNotOptimize(w.grab());
        }
        w.close();
    }
}

// The statistics window over every game, as the user opens it.
struct StatsWindow {
    platform::Settings settings{QStringLiteral("bench_analysis")};
    platform::ScriptedUi ui;
    stats::ScoreCalc w{*g_db, settings, ui};
    StatsWindow() { w.dateBox(stats::kStartYearBox)->setText(QStringLiteral("0")); }
};

// 集計開始, the pause, 分析: the time from the click until the window is
// painted (the iteration's time: it opens at once, showing the pass's
// progress) and until its figures are there and its last chart is drawn.
void BM_ClickAfterCalculation(benchmark::State& state) {
    StatsWindow s;
    double chartsMs = 0;
    for (auto _ : state) {
        s.w.startButton()->click();
        QThread::msleep(static_cast<unsigned long>(state.range(0)));
        QElapsedTimer clicked;
        double shownMs = -1, allMs = -1;
        // (the progress dialog of a long wait comes first: try again; the
        // guard drops a try still pending when the iteration ends)
        QObject guard;
        std::function<void()> onWindow = [&] {
            auto* a = qobject_cast<stats::GameAnalysis*>(QApplication::activeModalWidget());
            if (!a) {
                QTimer::singleShot(0, &guard, onWindow);
                return;
            }
            benchmark::DoNotOptimize(a->grab());
            shownMs = static_cast<double>(clicked.nsecsElapsed()) / 1e6;
            // the window shows the pass's progress until its figures come
            while (!a->hasFigures() && a->isVisible())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            benchmark::DoNotOptimize(a->grab());
            for (int page = 1; page < a->tabs()->count(); ++page) {
                a->tabs()->setCurrentIndex(page);
                benchmark::DoNotOptimize(a->grab());
            }
            allMs = static_cast<double>(clicked.nsecsElapsed()) / 1e6;
            a->close();
        };
        QTimer::singleShot(0, &guard, onWindow);
        clicked.start();
        s.w.analysisButton()->click();
        if (shownMs < 0) {
            state.SkipWithError("the analysis window did not open");
            break;
        }
        state.SetIterationTime(shownMs / 1000);
        chartsMs += allMs;
    }
    state.counters["all_charts_ms"] =
        benchmark::Counter(chartsMs, benchmark::Counter::kAvgIterations);
}

// 集計開始 over every game until the analysis' figures are there (the
// statistics' own are shown first: their time is the counter stats_ms).
void BM_FiguresFromStart(benchmark::State& state) {
    StatsWindow s;
    double statsMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QThread::msleep(100);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        s.w.startButton()->click();
        statsMs += double(t.nsecsElapsed()) / 1e6;
        stats::AnalysisAhead* a = s.w.analysisButton()->analysis();
        if (!a || !a->wait().figures) {
            state.SkipWithError("no figures");
            break;
        }
    }
    state.counters["stats_ms"] = benchmark::Counter(statsMs, benchmark::Counter::kAvgIterations);
}

// 0.1 s (not timed) between two calculations, as before each stop below.
void BM_Calculation(benchmark::State& state) {
    stats::StatsRequest r;
    r.dateBoxes[stats::kStartYearBox] = QStringLiteral("0");
    for (auto _ : state) {
        state.PauseTiming();
        QThread::msleep(100);
        state.ResumeTiming();
        benchmark::DoNotOptimize(stats::calculateStats(*g_db, r).result);
    }
}

// What a calculation click adds for the pass: stopping the one under way
// (started 0.1 s before, not timed) and starting the next.
void BM_PassStopAndStart(benchmark::State& state) {
    StatsWindow s;
    stats::StatsRequest r;
    r.dateBoxes[stats::kStartYearBox] = QStringLiteral("0");
    const stats::StatsOutcome done = stats::calculateStats(*g_db, r);
    stats::AnalysisButton* b = s.w.analysisButton();
    b->calculated(done, r);
    for (auto _ : state) {
        state.PauseTiming();
        QThread::msleep(100);
        state.ResumeTiming();
        b->calculationStarting(r);
        b->calculated(done, r);
    }
    b->stopAnalysis();
}

BENCHMARK(BM_BareScan)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Analysis)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CScan)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FiguresFromStart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_WindowOpen)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ClickAfterCalculation)
    ->ArgName("pause_ms")
    ->Arg(0)
    ->Arg(500)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculation)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PassStopAndStart)->Unit(benchmark::kMillisecond)->Iterations(20);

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
        std::printf("analysis over %lld games: %.2f x the bare scan (target: at most 1.50)\n",
                    static_cast<long long>(g_games), calc->second / floor->second);
    for (const char* pause : {"0", "500", "1000"}) {
        const auto click = reporter.times.find(std::string("BM_ClickAfterCalculation/pause_ms:") +
                                               pause + "/iterations:5/manual_time");
        if (floor != reporter.times.end() && click != reporter.times.end() && floor->second > 0)
            std::printf("click on the analysis button %s ms after the calculation to the window "
                        "shown: %.0f ms, %.2f x the bare scan (%.0f ms; target: under 200 ms)\n",
                        pause, click->second, click->second / floor->second, floor->second);
    }
    const auto cscan = reporter.times.find("BM_CScan/min_time:2.000");
    const auto fromStart = reporter.times.find("BM_FiguresFromStart/iterations:3/real_time");
    if (cscan != reporter.times.end() && fromStart != reporter.times.end() && cscan->second > 0)
        std::printf("集計開始 to the analysis' figures: %.0f ms, %.2f x one C scan of its rows "
                    "(%.0f ms, no mutex; target: at most 1.30); the analysis itself %.2f x it\n",
                    fromStart->second, fromStart->second / cscan->second, cscan->second,
                    calc != reporter.times.end() ? calc->second / cscan->second : 0.0);
    const auto direct = reporter.times.find("BM_Calculation/min_time:2.000");
    const auto pass = reporter.times.find("BM_PassStopAndStart/iterations:20");
    if (direct != reporter.times.end() && pass != reporter.times.end() && direct->second > 0)
        std::printf("stopping and starting the analysis pass adds %.2f ms to a calculation of "
                    "%.0f ms (%.3f x)\n",
                    pass->second, direct->second, pass->second / direct->second);
    for (const auto& [name, kb] : reporter.peaks)
        std::printf("peak memory after %s: %ld kB\n", name.c_str(), kb);
    g_db.reset();
    benchmark::Shutdown();
    return 0;
}
