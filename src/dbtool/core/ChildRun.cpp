#include "dbtool/core/ChildRun.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pinvora::dbtool {

namespace {

// The status of a child whose work threw: nothing was sent for the rest.
constexpr int kThrew = 70;

void writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t w = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            ::_exit(kThrew); // the caller has gone
        done += w;
    }
}

} // namespace

ChildOutcome runInChild(const std::function<void(const ChildSend& send)>& work, int quietMs) {
    ChildOutcome o;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        o.detail = errno;
        return o;
    }
    // Nothing buffered is written twice, by the child too.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        o.detail = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return o;
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        const int out = pipeFds[1];
        // A crash is told by the signal that ended the child, whatever
        // handlers the caller has.
        for (const int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP})
            std::signal(s, SIG_DFL);
        try {
            work([out](const QByteArray& bytes) { writeAll(out, bytes); });
        } catch (...) {
            ::_exit(kThrew);
        }
        // Neither the caller's buffers nor its exit handlers: they are its own.
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    const int in = pipeFds[0];
    bool hung = false;
    char buffer[1 << 16];
    for (;;) {
        pollfd p{in, POLLIN, 0};
        const int ready = ::poll(&p, 1, quietMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            hung = true;
            ::kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        o.sent.append(buffer, n);
    }
    ::close(in);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (hung)
        o.end = ChildOutcome::End::Hung;
    else if (WIFSIGNALED(status)) {
        o.end = ChildOutcome::End::Crashed;
        o.detail = WTERMSIG(status);
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        o.end = ChildOutcome::End::Finished;
    } else {
        o.end = ChildOutcome::End::Exited;
        o.detail = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return o;
}

} // namespace pinvora::dbtool
