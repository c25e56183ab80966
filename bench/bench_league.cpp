// The league book on 1,000,000 games: `pinvora-db book` (text and JSON) and
// the league book window (opened, its table and chart drawn), each a whole
// process, against the C API floor reading the same rows in the same order
// (floor_nomutex book), run in turns in the same run. Every game of the file is a
// league game, so the book reads every row. The counters: wall_ms_0 and
// cpu_ms_0 the program's medians, wall_ms_1 and cpu_ms_1 the floor's, ratio
// wall_ms_0 / wall_ms_1.
//
// Environment: PINVORA_BENCH_DIR keeps the generated file between runs
// (default: a temporary folder); PINVORA_BENCH_LEAGUE_GAMES the games
// (default 1000000).

#include "ProcessRounds.h"
#include "dbtool/core/DbTool.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString kLeague = QStringLiteral("Big League");
const QString kCode = QStringLiteral("LEAG");

QString g_file;

int tool(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = pinvora::dbtool::runDbTool(args, o, e);
    e.flush();
    if (rc != 0)
        std::fprintf(stderr, "bench_league: %s\n", qPrintable(err));
    return rc;
}

// A generated file whose every game carries the league's code, and the league.
QString ensureFile(const QString& dir, qint64 games) {
    const QString path = QDir(dir).filePath(QStringLiteral("league-%1.mdb").arg(games));
    if (QFile::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    if (tool({"generate", part, "--games", QString::number(games), "--seed", "1"}) != 0 ||
        tool({"league", "add", part, "--name", kLeague, "--code", kCode, "--max-handicap", "80"}) !=
            0)
        return {};
    // Every game a league game.
    sqlite3* db = nullptr;
    const bool marked = sqlite3_open(QFile::encodeName(part).constData(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, "UPDATE Score SET OptFlag2 = 'LEAG'", nullptr, nullptr,
                                     nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!marked)
        return {};
    return QFile::rename(part, path) ? path : QString();
}

using bench::besideMe;
using bench::median;
using bench::runProcess;

// The program and the floor in turns, the order swapped every other round.
void versusFloor(benchmark::State& state, const QString& exe, const QStringList& args) {
    if (g_file.isEmpty()) {
        state.SkipWithError("no game file");
        return;
    }
    const QString floorExe = besideMe(QStringLiteral("floor_nomutex"));
    const QStringList floorArgs{QStringLiteral("book"), g_file, kCode};
    std::vector<double> wall[2], cpu[2];
    constexpr int kRounds = 5;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round)
            for (int k = 0; k < 2; ++k) {
                const int i = round % 2 ? 1 - k : k;
                const bench::ProcessRun r =
                    i == 0 ? runProcess(exe, args) : runProcess(floorExe, floorArgs);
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
}

void book_text(benchmark::State& state) {
    versusFloor(state, QStringLiteral(PINVORA_DB_EXE), {"book", g_file, "--league", kLeague});
}
void book_json(benchmark::State& state) {
    versusFloor(state, QStringLiteral(PINVORA_DB_EXE),
                {"book", g_file, "--league", kLeague, "--json"});
}
void book_window(benchmark::State& state) {
    versusFloor(state, besideMe(QStringLiteral("league_window")), {g_file, kLeague});
}

} // namespace

BENCHMARK(book_text)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(book_json)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(book_window)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::unique_ptr<QTemporaryDir> tmp;
    QString dir = qEnvironmentVariable("PINVORA_BENCH_DIR");
    if (dir.isEmpty()) {
        tmp = std::make_unique<QTemporaryDir>();
        dir = tmp->path();
    }
    const qint64 games = qEnvironmentVariableIsSet("PINVORA_BENCH_LEAGUE_GAMES")
                             ? qEnvironmentVariable("PINVORA_BENCH_LEAGUE_GAMES").toLongLong()
                             : 1000000;
    g_file = ensureFile(dir, games);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
