// Switching to another bowler against a start-up of the program on the
// same file, whole processes offscreen, in the same rounds (the order
// turned round every other round):
//   startup   startup_sheet with DBPath naming bowler B's file, from its
//             start to the sheet's first paint done;
//   switch    startup_sheet --switch-to B running on bowler A's file: from
//             the moment the switch begins (A's sheet painted) through its
//             own work (B locked and opened as start-up would, DBPath
//             written), the program started again (the real restart:
//             QtUi::restartProgram) and its start-up on B, to the first
//             paint done of B's sheet;
//   bare      startup_bare, the minimal Qt Widgets program, for scale.
// The ends are the children's own CLOCK_MONOTONIC stamps (startup_sheet
// prints them); the start of the start-up is this process's, just before
// the child is started. The counters (medians, ms): wall_ms_startup,
// wall_ms_switch, wall_ms_switch_work (the switch's own work, up to DBPath
// written), wall_ms_bare; cpu_ms_startup and cpu_ms_restarted, the
// start-up's and the restarted run's own CPU; ratio = wall_ms_switch /
// wall_ms_startup (the target: at most 1.5).
//
// Environment: PINVORA_BENCH_DIR keeps the generated files between runs
// (default: a temporary folder); PINVORA_BENCH_SWITCH_GAMES the games of
// each bowler (default 100000).

#include "ProcessRounds.h"
#include "app/AppState.h"
#include "dbtool/core/DbTool.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

QString g_fileA, g_fileB;


QString ensureFile(const QString& dir, qint64 games, int seed) {
    const QString path =
        QDir(dir).filePath(QStringLiteral("bowler-seed%1-%2.mdb").arg(seed).arg(games));
    if (QFile::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    QString out, err;
    QTextStream o(&out), e(&err);
    if (pinvora::dbtool::runDbTool(
            {"generate", part, "--games", QString::number(games), "--seed", QString::number(seed)},
            o, e) != 0) {
        e.flush();
        std::fprintf(stderr, "bench_switch: %s\n", qPrintable(err));
        return {};
    }
    return QFile::rename(part, path) ? path : QString();
}

// The environment of the children: this one's, with `set` put over it.
QStringList childEnv(const QStringList& set) {
    QStringList env;
    for (char** e = environ; *e; ++e) {
        const QString entry = QString::fromLocal8Bit(*e);
        if (std::none_of(set.begin(), set.end(), [&](const QString& s) {
                return entry.startsWith(s.left(s.indexOf(u'=') + 1));
            }))
            env << entry;
    }
    return env + set;
}

// What startup_sheet printed: the stamp of each named line, and the
// painted line's CPU and file.
struct Report {
    qint64 switchNs = 0, storedNs = 0, paintedNs = 0;
    double cpuMs = 0;
    QString paintedFile;
};

Report parse(const QByteArray& out) {
    Report r;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() >= 2 && w[0] == "switch")
            r.switchNs = w[1].toLongLong();
        else if (w.size() >= 2 && w[0] == "stored")
            r.storedNs = w[1].toLongLong();
        else if (w.size() >= 4 && w[0] == "painted") {
            r.paintedNs = w[1].toLongLong();
            r.cpuMs = w[2].toDouble();
            r.paintedFile = QString::fromLocal8Bit(line.mid(w[0].size() + w[1].size() +
                                                            w[2].size() + 3));
        }
    }
    return r;
}

class Rig {
public:
    Rig() {
        QDir(home_.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(home_.filePath(QStringLiteral("run")), QFileDevice::ReadOwner |
                                                                         QFileDevice::WriteOwner |
                                                                         QFileDevice::ExeOwner);
        env_ = childEnv({QStringLiteral("XDG_CONFIG_HOME=") + home_.path(),
                         QStringLiteral("XDG_RUNTIME_DIR=") + home_.filePath(QStringLiteral("run")),
                         QStringLiteral("QT_LOGGING_RULES=qt.qpa.*=false"),
                         QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    }

    QString dbPath() const { return ini().value(key()).toString(); }

    void setDbPath(const QString& file) const {
        QSettings s = ini();
        s.setValue(key(), file);
        // A start after the first: the key list opens by itself only once.
        s.setValue(pinvora::app::kSetSection + u'/' + pinvora::app::kKeyListShownKey,
                   QStringLiteral("1"));
    }

    // A start-up on B: its wall time to the first paint done, and its CPU.
    bool startup(double& wallMs, double& cpuMs) const {
        setDbPath(g_fileB);
        QByteArray out;
        const bench::ProcessRun run =
            bench::runProcess(bench::besideMe(QStringLiteral("startup_sheet")), {}, env_, &out);
        const Report r = parse(out);
        if (!run.ok || r.paintedNs == 0 || r.paintedFile != g_fileB)
            return false;
        wallMs = double(r.paintedNs - run.startNs) / 1e6;
        cpuMs = r.cpuMs;
        return true;
    }

    // The switch from a run on A to B, to B's first paint done; its own
    // work; the restarted run's CPU.
    bool switchAToB(double& wallMs, double& workMs, double& cpuMs) const {
        setDbPath(g_fileA);
        QByteArray out;
        const bench::ProcessRun run = bench::runProcess(
            bench::besideMe(QStringLiteral("startup_sheet")), {QStringLiteral("--switch-to"), g_fileB},
            env_, &out);
        const Report r = parse(out);
        if (!run.ok || r.switchNs == 0 || r.storedNs == 0 || r.paintedNs == 0 ||
            r.paintedFile != g_fileB || dbPath() != g_fileB)
            return false;
        wallMs = double(r.paintedNs - r.switchNs) / 1e6;
        workMs = double(r.storedNs - r.switchNs) / 1e6;
        cpuMs = r.cpuMs;
        return true;
    }

    bool bare(double& wallMs) const {
        const bench::ProcessRun run =
            bench::runProcess(bench::besideMe(QStringLiteral("startup_bare")), {}, env_);
        wallMs = run.wallMs;
        return run.ok;
    }

private:
    static QString key() { return pinvora::app::kSetSection + u'/' + pinvora::app::kDbPathKey; }
    QSettings ini() const {
        return QSettings(home_.filePath(QStringLiteral("Pinvora/startup_sheet.ini")),
                         QSettings::IniFormat);
    }

    QTemporaryDir home_;
    QStringList env_;
};

void bowler_switch(benchmark::State& state) {
    if (g_fileA.isEmpty() || g_fileB.isEmpty()) {
        state.SkipWithError("no game files");
        return;
    }
    const Rig rig;
    double wall = 0, work = 0, cpu = 0;
    // Untimed first runs: each file's day's copy is made by the first
    // start-up of the day on it.
    if (!rig.startup(wall, cpu) || !rig.switchAToB(wall, work, cpu)) {
        state.SkipWithError("a first run failed");
        return;
    }
    constexpr int kRounds = 15;
    std::vector<double> startup, startupCpu, sw, swWork, restartedCpu, bare;
    for (auto _ : state) {
        for (int n = 0; n < kRounds; ++n) {
            double w[3] = {0, 0, 0}, c[2] = {0, 0}, k = 0;
            const auto a = [&] { return rig.startup(w[0], c[0]); };
            const auto b = [&] { return rig.switchAToB(w[1], k, c[1]); };
            const auto f = [&] { return rig.bare(w[2]); };
            if (!(n % 2 ? f() && b() && a() : a() && b() && f())) {
                state.SkipWithError("a run failed");
                return;
            }
            startup.push_back(w[0]);
            sw.push_back(w[1]);
            bare.push_back(w[2]);
            startupCpu.push_back(c[0]);
            restartedCpu.push_back(c[1]);
            swWork.push_back(k);
        }
        state.SetIterationTime(bench::median(sw) / 1e3);
    }
    using bench::median;
    state.counters["wall_ms_startup"] = median(startup);
    state.counters["wall_ms_switch"] = median(sw);
    state.counters["wall_ms_switch_work"] = median(swWork);
    state.counters["wall_ms_bare"] = median(bare);
    state.counters["cpu_ms_startup"] = median(startupCpu);
    state.counters["cpu_ms_restarted"] = median(restartedCpu);
    state.counters["ratio"] = median(sw) / median(startup);
}

} // namespace

BENCHMARK(bowler_switch)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::unique_ptr<QTemporaryDir> tmp;
    QString dir = qEnvironmentVariable("PINVORA_BENCH_DIR");
    if (dir.isEmpty()) {
        tmp = std::make_unique<QTemporaryDir>();
        dir = tmp->path();
    }
    const qint64 games = qEnvironmentVariableIsSet("PINVORA_BENCH_SWITCH_GAMES")
                             ? qEnvironmentVariable("PINVORA_BENCH_SWITCH_GAMES").toLongLong()
                             : 100000;
    g_fileA = ensureFile(dir, games, 1);
    g_fileB = ensureFile(dir, games, 2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
