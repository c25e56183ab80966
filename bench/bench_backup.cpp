// The day's first write against a later one, on files of 100,000 and
// 1,000,000 games: the window's copy of the day is made before the first
// change, so that write waits for whatever of the copy is left. The file is
// opened as the window opens it (the copy hook installed at once), the user
// reads for a few seconds, then two writes of one game each are timed: the
// first of the run and a later one. The later write is the floor: the ratio
// first/later is the wait the copy adds.
//
//   bench_backup [benchmark options]
//
// Environment:
//   PINVORA_BENCH_DIR        folder that keeps the generated files between runs
//                            (default: a temporary folder of this process)
//   PINVORA_BENCH_MAX_GAMES  largest size to run (default 1000000)
//   PINVORA_BENCH_READ_MS    the reading time before the first write (default 3000)

#include "dbtool/core/DbTool.h"
#include "platform/core/Backup.h"
#include "platform/core/Database.h"
#include "platform/core/Ui.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <memory>

using namespace pinvora;

namespace {

QString benchDir() {
    static std::unique_ptr<QTemporaryDir> own;
    const QByteArray dir = qgetenv("PINVORA_BENCH_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        return QString::fromLocal8Bit(dir);
    }
    if (!own)
        own = std::make_unique<QTemporaryDir>();
    return own->path();
}

// The generated file of that many games (made once, shared with bench_scale).
QString gameFile(qint64 games) {
    const QString path = QDir(benchDir()).filePath(QStringLiteral("games-%1-seed1.mdb").arg(games));
    if (QFileInfo::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const int rc =
        dbtool::runDbTool({QStringLiteral("generate"), part, QStringLiteral("--games"),
                           QString::number(games), QStringLiteral("--seed"), QStringLiteral("1")},
                          out, err);
    if (rc != 0 || !QFile::rename(part, path)) {
        QFile::remove(part);
        return {};
    }
    return path;
}

double msOf(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

void addGame(platform::Database& db, int no) {
    db.execute(QStringLiteral("INSERT INTO Score (gamedate, gameno, F1pin, F1Foul, GameScore) "
                              "VALUES (?, ?, ?, 0, 9)"),
               {QStringLiteral("2031/01/01"), no, QStringLiteral("2222222222")});
}

void firstWrite(benchmark::State& state) {
    const qint64 games = state.range(0);
    if (games > qgetenv("PINVORA_BENCH_MAX_GAMES").toLongLong() &&
        !qgetenv("PINVORA_BENCH_MAX_GAMES").isEmpty()) {
        state.SkipWithError("left out (PINVORA_BENCH_MAX_GAMES)");
        return;
    }
    const QString source = gameFile(games);
    if (source.isEmpty()) {
        state.SkipWithError("cannot make the game file");
        return;
    }
    const int readMs = qEnvironmentVariableIsSet("PINVORA_BENCH_READ_MS")
                           ? qEnvironmentVariableIntValue("PINVORA_BENCH_READ_MS")
                           : 3000;
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("games.mdb"));
    const QString folder = work.filePath(QStringLiteral("backups"));
    QFile::copy(source, path);
    double first = 0, later = 0;
    int no = 0;
    for (auto _ : state) {
        QDir(folder).removeRecursively();
        platform::ScriptedUi ui;
        auto db = platform::Database::open(path);
        const auto copy = platform::backUpBeforeFirstWrite(*db, folder, ui);
        QThread::msleep(readMs);
        const double f = msOf([&] { addGame(*db, ++no); });
        const double l = msOf([&] { addGame(*db, ++no); });
        if (!ui.messages.isEmpty()) {
            state.SkipWithError("the backup failed");
            return;
        }
        state.SetIterationTime(f / 1000.0);
        first += f;
        later += l;
    }
    const double n = double(state.iterations());
    state.counters["first_ms"] = first / n;
    state.counters["later_ms"] = later / n;
    state.counters["ratio"] = later > 0 ? first / later : 0;
    state.counters["games"] = double(games);
}

} // namespace

BENCHMARK(firstWrite)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
