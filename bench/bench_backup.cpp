// The day's first 登録 against a later one, on files of 100,000 and
// 1,000,000 games: the window's copy of the day is made before the first
// change, so that write waits for whatever of the copy is left. Each round
// opens the file as the window does (the database, the game store, the
// day's backup hung on the first write, its copy begun half a second
// later), lets the user read for a while (the copy long finished), then
// times a game added through the game store, as 登録 adds it: the first of
// the round, and after a second's pause, three later ones (their median).
// The later write is the floor: the ratio first/later is what the day's
// copy adds to the click. Beside them, the first write of a connection
// with no backup hung on it: what any first write costs (its statements
// prepared, its pages read), the copy aside.
//
//   bench_backup [benchmark options]
//
// Environment:
//   PINVORA_BENCH_DIR        folder that keeps the generated files between runs
//                            (default: a temporary folder of this process)
//   PINVORA_BENCH_WORK_DIR   folder of the file written and its backups
//                            (default: a temporary folder; /dev/shm leaves
//                            the disk's syncs out)
//   PINVORA_BENCH_MAX_GAMES  largest size to run (default 1000000)
//   PINVORA_BENCH_READ_MS    the reading time before the first write (default 5000)
//   PINVORA_BENCH_ROUNDS     rounds of each size (default 9)
//   PINVORA_BENCH_OLD_DAYS   copies of earlier days in the backup folder at
//                            each round's start (default 10, as after ten
//                            days of use: the oldest, a whole copy of the
//                            file, goes at the first write; 0: none)

#include "BenchFiles.h"
#include "dbtool/core/DbTool.h"
#include "platform/core/Backup.h"
#include "platform/core/Database.h"
#include "platform/core/Ui.h"
#include "records/core/GameRecord.h"
#include "records/core/GameStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace pinvora;

namespace {

using bench::benchDir;
using bench::gameFile;
using bench::envInt;

double msOf(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The backup folder as after days of use: copies of the days before today,
// the oldest a whole copy of source (the one the rotation removes), the
// others small database files; synced, so that none of it is left to write.
void holdOlderDays(const QString& folder, const QString& databasePath, const QString& source,
                   const QString& small, int days, QDate today) {
    QDir().mkpath(folder);
    const platform::BackupFolder backups(folder);
    for (int i = 1; i <= days; ++i) {
        const QString name = backups.fileFor(databasePath, today.addDays(-i));
        QFile::copy(i == days ? source : small, name);
        syncFile(name);
    }
    syncFile(folder);
}

// A game of its own key, as the sheet's 登録 adds it.
void addGame(records::GameStore& store, int no) {
    records::GameRecord r;
    r.key = records::GameKey{QStringLiteral("2031/01/01"), no};
    r.pins.fill(QStringLiteral("2222222222"));
    r.gameScore = 90;
    r.hdcpScore = 90;
    store.add(r);
}

void firstWrite(benchmark::State& state) {
    const qint64 games = state.range(0);
    const int maxGames = envInt("PINVORA_BENCH_MAX_GAMES", 1000000);
    if (games > maxGames) {
        state.SkipWithError("left out (PINVORA_BENCH_MAX_GAMES)");
        return;
    }
    const QString source = gameFile(games);
    if (source.isEmpty()) {
        state.SkipWithError("cannot make the game file");
        return;
    }
    const int readMs = envInt("PINVORA_BENCH_READ_MS", 5000);
    const int rounds = std::max(1, envInt("PINVORA_BENCH_ROUNDS", 9));
    const QString workBase = qEnvironmentVariable("PINVORA_BENCH_WORK_DIR");
    std::unique_ptr<QTemporaryDir> work =
        workBase.isEmpty()
            ? std::make_unique<QTemporaryDir>()
            : std::make_unique<QTemporaryDir>(QDir(workBase).filePath(QStringLiteral("bb-XXXXXX")));
    const QString path = work->filePath(QStringLiteral("games.mdb"));
    const QString folder = work->filePath(QStringLiteral("backups"));
    QFile::copy(source, path);
    const int oldDays = envInt("PINVORA_BENCH_OLD_DAYS", 10);
    const QString small = work->filePath(QStringLiteral("small.mdb"));
    platform::Database::create(small);
    std::vector<double> first, later, plainFirst, ratios;
    int no = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            QDir(folder).removeRecursively();
            platform::ScriptedUi ui;
            holdOlderDays(folder, path, source, small, oldDays, ui.now().date());
            auto db = platform::Database::open(path);
            records::GameStore store(*db);
            platform::DailyBackup backup(*db, folder, ui);
            QThread::msleep(500); // the window drawn
            backup.start();
            QThread::msleep(readMs);
            const double f = msOf([&] { addGame(store, ++no); });
            QThread::msleep(1000);
            std::vector<double> l;
            for (int i = 0; i < 3; ++i) {
                l.push_back(msOf([&] { addGame(store, ++no); }));
                QThread::msleep(100);
            }
            if (!ui.messages.isEmpty()) {
                state.SkipWithError("the backup failed");
                return;
            }
            // Any connection's first write, no backup hung on it.
            auto plainDb = platform::Database::open(path);
            records::GameStore plainStore(*plainDb);
            QThread::msleep(100);
            plainFirst.push_back(msOf([&] { addGame(plainStore, ++no); }));
            first.push_back(f);
            later.push_back(median(l));
            ratios.push_back(f / median(l));
        }
        state.SetIterationTime(median(first) / 1000.0);
    }
    state.counters["first_ms"] = median(first);
    state.counters["later_ms"] = median(later);
    state.counters["plain_first_ms"] = median(plainFirst);
    state.counters["ratio"] = median(later) > 0 ? median(first) / median(later) : 0;
    state.counters["ratio_of_rounds"] = median(ratios);
    state.counters["rounds"] = double(rounds);
    state.counters["old_days"] = double(oldDays);
    state.counters["games"] = double(games);
}

} // namespace

BENCHMARK(firstWrite)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
