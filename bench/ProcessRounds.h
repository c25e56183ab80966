#pragma once
// Whole processes timed side by side: each run to its end with its output
// thrown away, wall time and CPU time (user and system, from wait4), and
// rounds of a program and its floors in turns, the order reversed every
// other round. For the benchmarks alone.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

extern char** environ;

namespace bench {

struct ProcessRun {
    double wallMs = 0;
    double cpuMs = 0;
    bool ok = false;
    qint64 startNs = 0; // CLOCK_MONOTONIC just before the child was started
};

inline qint64 monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// env: the child's whole environment; empty for this process's own.
// out: when given, the child's standard output, read until every process
// that holds it has ended (a program that starts itself again passes it
// on), and the run waits for that too.
inline ProcessRun runProcess(const QString& exe, const QStringList& args,
                             const QStringList& env = {}, QByteArray* out = nullptr) {
    std::vector<QByteArray> argBytes{exe.toLocal8Bit()}, envBytes;
    for (const QString& a : args)
        argBytes.push_back(a.toLocal8Bit());
    for (const QString& e : env)
        envBytes.push_back(e.toLocal8Bit());
    std::vector<char*> argv, envp;
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray& e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    if (out && pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    if (out)
        posix_spawn_file_actions_adddup2(&io, pipeFds[1], 1);
    else
        posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    ProcessRun r;
    r.startNs = monotonicNs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(),
                               env.isEmpty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&io);
    if (out) {
        close(pipeFds[1]);
        if (rc == 0) {
            char buf[4096];
            for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) != 0;)
                if (n > 0)
                    out->append(buf, n);
                else if (errno != EINTR)
                    break;
        }
        close(pipeFds[0]);
    }
    if (rc != 0)
        return r;
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    r.wallMs = double(monotonicNs() - r.startNs) / 1e6;
    r.cpuMs = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
              double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// A program built beside the benchmark.
inline QString besideMe(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// One side of the rounds; before (if set) runs untimed before each run,
// to clear what the last run left.
struct Command {
    QString exe;
    QStringList args;
    std::function<void()> before = {};
    QStringList env = {}; // its own whole environment; empty for the rounds'
};

struct RoundTimes {
    std::vector<std::vector<double>> wall, cpu; // per command, per round
    QString failed;                             // the command that failed, if one did
    double wallMs(std::size_t i) const { return median(wall[i]); }
    double cpuMs(std::size_t i) const { return median(cpu[i]); }
};

inline RoundTimes runRounds(const std::vector<Command>& cmds, const QStringList& env, int rounds) {
    RoundTimes t;
    t.wall.resize(cmds.size());
    t.cpu.resize(cmds.size());
    for (int round = 0; round < rounds; ++round)
        for (std::size_t k = 0; k < cmds.size(); ++k) {
            const std::size_t i = round % 2 ? cmds.size() - 1 - k : k;
            if (cmds[i].before)
                cmds[i].before();
            const ProcessRun r =
                runProcess(cmds[i].exe, cmds[i].args, cmds[i].env.isEmpty() ? env : cmds[i].env);
            if (!r.ok) {
                t.failed = cmds[i].exe + QLatin1Char(' ') + cmds[i].args.join(QLatin1Char(' '));
                return t;
            }
            t.wall[i].push_back(r.wallMs);
            t.cpu[i].push_back(r.cpuMs);
        }
    return t;
}

} // namespace bench
