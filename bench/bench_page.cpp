// The analysis as a web page against the same analysis as JSON on
// 1,000,000 games: `pinvora-db report FILE --html OUT` and `pinvora-db
// report FILE --json` (its output to /dev/null), each a whole process, run in
// turns in the same run, the order swapped every other round. The page adds
// its writing alone to the same pass over the games, so the target is a
// ratio within 1.1. The counters: wall_ms_0 and cpu_ms_0 the page's
// medians, wall_ms_1 and cpu_ms_1 the JSON's, ratio wall_ms_0 / wall_ms_1,
// page_bytes the page's size.
//
// Environment: PINVORA_BENCH_DIR keeps the generated file between runs
// (default: a temporary folder); PINVORA_BENCH_PAGE_GAMES the games
// (default 1000000).

#include "ProcessRounds.h"
#include "dbtool/core/DbTool.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using bench::median;
using Run = bench::ProcessRun;
using bench::runProcess;

QString g_file, g_page;

QString ensureFile(const QString& dir, qint64 games) {
    const QString path = QDir(dir).filePath(QStringLiteral("page-%1.mdb").arg(games));
    if (QFile::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    QString out, err;
    QTextStream o(&out), e(&err);
    if (pinvora::dbtool::runDbTool({"generate", part, "--games", QString::number(games), "--seed",
                                    "1"},
                                   o, e) != 0) {
        e.flush();
        std::fprintf(stderr, "bench_page: %s\n", qPrintable(err));
        return {};
    }
    return QFile::rename(part, path) ? path : QString();
}

void report_html_vs_json(benchmark::State& state) {
    if (g_file.isEmpty()) {
        state.SkipWithError("no game file");
        return;
    }
    const QString exe = QStringLiteral(PINVORA_DB_EXE);
    const QStringList page{"report", g_file, "--html", g_page};
    const QStringList json{"report", g_file, "--json"};
    std::vector<double> wall[2], cpu[2];
    constexpr int kRounds = 5;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round)
            for (int k = 0; k < 2; ++k) {
                const int i = round % 2 ? 1 - k : k;
                const Run r = runProcess(exe, i == 0 ? page : json);
                if (!r.ok) {
                    state.SkipWithError("a run failed");
                    return;
                }
                wall[i].push_back(r.wallMs);
                cpu[i].push_back(r.cpuMs);
            }
        state.SetIterationTime(median(wall[0]) / 1e3);
    }
    for (int i = 0; i < 2; ++i) {
        state.counters["wall_ms_" + std::to_string(i)] = median(wall[i]);
        state.counters["cpu_ms_" + std::to_string(i)] = median(cpu[i]);
    }
    state.counters["ratio"] = median(wall[0]) / median(wall[1]);
    state.counters["page_bytes"] = double(QFileInfo(g_page).size());
}

} // namespace

BENCHMARK(report_html_vs_json)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::unique_ptr<QTemporaryDir> tmp;
    QString dir = qEnvironmentVariable("PINVORA_BENCH_DIR");
    if (dir.isEmpty()) {
        tmp = std::make_unique<QTemporaryDir>();
        dir = tmp->path();
    }
    const qint64 games = qEnvironmentVariableIsSet("PINVORA_BENCH_PAGE_GAMES")
                             ? qEnvironmentVariable("PINVORA_BENCH_PAGE_GAMES").toLongLong()
                             : 1000000;
    g_file = ensureFile(dir, games);
    g_page = QDir(dir).filePath(QStringLiteral("page-%1.html").arg(games));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
