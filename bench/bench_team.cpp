// The team's book of five bowlers of 200,000 games each: `pinvora-db
// team-book` (text and JSON) as a whole process, against the five `book`
// runs of the same files (one process each, their times summed) and the C
// API floor reading each file's league rows (floor_nomutex book, five processes
// summed), in turns in the same run. Every game of each file is a league
// game. The counters: wall_ms_team and cpu_ms_team the team book's medians,
// wall_ms_books the five books' summed medians, wall_ms_floor the floor's;
// ratio_books = wall_ms_team / wall_ms_books (the target: at most 2) and
// ratio_floor = wall_ms_team / wall_ms_floor.
//
// Environment: PINVORA_BENCH_DIR keeps the generated files between runs
// (default: a temporary folder); PINVORA_BENCH_TEAM_GAMES the games of each
// bowler (default 200000).

#include "ProcessRounds.h"
#include "dbtool/core/DbTool.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

using bench::besideMe;
using bench::median;
using Run = bench::ProcessRun;
using bench::runProcess;

namespace {

const QString kLeague = QStringLiteral("Big League");
const QString kCode = QStringLiteral("LEAG");
constexpr int kBowlers = 5;

QStringList g_files;

int tool(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = pinvora::dbtool::runDbTool(args, o, e);
    e.flush();
    if (rc != 0)
        std::fprintf(stderr, "bench_team: %s\n", qPrintable(err));
    return rc;
}

// Bowler k's file: generated games of its own seed, every one a game of the
// league, and the league (one rule in every file).
QString ensureFile(const QString& dir, qint64 games, int k) {
    const QString path = QDir(dir).filePath(QStringLiteral("bowler%1-%2.mdb").arg(k).arg(games));
    if (QFile::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    if (tool({"generate", part, "--games", QString::number(games), "--seed",
              QString::number(k + 1)}) != 0 ||
        tool({"league", "add", part, "--name", kLeague, "--code", kCode, "--max-handicap", "80"}) !=
            0)
        return {};
    sqlite3* db = nullptr;
    const bool marked = sqlite3_open(QFile::encodeName(part).constData(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, "UPDATE Score SET OptFlag2 = 'LEAG'", nullptr, nullptr,
                                     nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!marked)
        return {};
    return QFile::rename(part, path) ? path : QString();
}

// One round: the team book, then the five books, then the five floors (the
// order turned round every other round). False when a run failed.
bool round(int n, const QStringList& teamArgs, bool json, double (&wall)[3], double& cpuTeam) {
    const QString db = QStringLiteral(PINVORA_DB_EXE);
    const QString floorExe = besideMe(QStringLiteral("floor_nomutex"));
    double t[3] = {0, 0, 0};
    const auto team = [&] {
        const Run r = runProcess(db, teamArgs);
        t[0] = r.wallMs;
        cpuTeam = r.cpuMs;
        return r.ok;
    };
    const auto books = [&] {
        for (const QString& f : g_files) {
            QStringList args{"book", f, "--league", kLeague};
            if (json)
                args << "--json";
            const Run r = runProcess(db, args);
            if (!r.ok)
                return false;
            t[1] += r.wallMs;
        }
        return true;
    };
    const auto floors = [&] {
        for (const QString& f : g_files) {
            const Run r = runProcess(floorExe, {QStringLiteral("book"), f, kCode});
            if (!r.ok)
                return false;
            t[2] += r.wallMs;
        }
        return true;
    };
    const bool ok = n % 2 ? floors() && books() && team() : team() && books() && floors();
    for (int i = 0; i < 3; ++i)
        wall[i] = t[i];
    return ok;
}

void teamBook(benchmark::State& state, bool json) {
    if (g_files.size() != kBowlers) {
        state.SkipWithError("no game files");
        return;
    }
    QStringList args = QStringList{"team-book", "--league", kLeague} + g_files;
    if (json)
        args << "--json";
    std::vector<double> wall[3], cpu;
    constexpr int kRounds = 5;
    for (auto _ : state) {
        for (int n = 0; n < kRounds; ++n) {
            double w[3];
            double c = 0;
            if (!round(n, args, json, w, c)) {
                state.SkipWithError("a run failed");
                return;
            }
            for (int i = 0; i < 3; ++i)
                wall[i].push_back(w[i]);
            cpu.push_back(c);
        }
        state.SetIterationTime(median(wall[0]) / 1e3);
    }
    state.counters["wall_ms_team"] = median(wall[0]);
    state.counters["cpu_ms_team"] = median(cpu);
    state.counters["wall_ms_books"] = median(wall[1]);
    state.counters["wall_ms_floor"] = median(wall[2]);
    state.counters["ratio_books"] = median(wall[0]) / median(wall[1]);
    state.counters["ratio_floor"] = median(wall[0]) / median(wall[2]);
}

void team_book_text(benchmark::State& state) {
    teamBook(state, false);
}
void team_book_json(benchmark::State& state) {
    teamBook(state, true);
}

} // namespace

BENCHMARK(team_book_text)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(team_book_json)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::unique_ptr<QTemporaryDir> tmp;
    QString dir = qEnvironmentVariable("PINVORA_BENCH_DIR");
    if (dir.isEmpty()) {
        tmp = std::make_unique<QTemporaryDir>();
        dir = tmp->path();
    }
    const qint64 games = qEnvironmentVariableIsSet("PINVORA_BENCH_TEAM_GAMES")
                             ? qEnvironmentVariable("PINVORA_BENCH_TEAM_GAMES").toLongLong()
                             : 200000;
    for (int k = 0; k < kBowlers; ++k) {
        const QString f = ensureFile(dir, games, k);
        if (f.isEmpty())
            break;
        g_files << f;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
