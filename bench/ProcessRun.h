/*
 * Spawns a child directly, without a shell, blocks until it ends and returns its times with a
 * success flag. Callers need to check that flag, since a failed run still yields numbers that
 * median would accept.
 */
#pragma once
// One program run as a whole process for the whole-process benchmarks
// (bench_league, bench_page, bench_team): its wall and CPU time, its output
// thrown away, and the median of such times; a program built beside the
// benchmark.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <vector>

namespace pinvora::bench {

struct Run {
    double wallMs = 0, cpuMs = 0;
    bool ok = false;
};

inline Run runProcess(const QString& exe, const QStringList& args) {
    std::vector<QByteArray> bytes{exe.toLocal8Bit()};
    for (const QString& a : args)
        bytes.push_back(a.toLocal8Bit());
    // These pointers borrow the buffers in bytes, which must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    timespec t0{}, t1{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    // No PATH search happens here, so exe has to be a path, such as besideMe gives.
    const int rc = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    Run r;
    if (rc != 0)
        return r;
    int status = 0;
    rusage u{};
    // Reaps the child and fetches its own usage, not a total over earlier children.
    wait4(pid, &status, 0, &u);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    // The nanosecond part may be negative: 1.9 s to 2.1 s gives 1000 - 800 = 200 ms.
    r.wallMs = double(t1.tv_sec - t0.tv_sec) * 1e3 + double(t1.tv_nsec - t0.tv_nsec) / 1e6;
    r.cpuMs = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
              double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // Sorted 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5.
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

inline QString besideMe(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

} // namespace pinvora::bench
