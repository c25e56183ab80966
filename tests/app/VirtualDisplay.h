#pragma once
// A virtual X display (Xvfb) with a real window manager (openbox) for the
// tests where a window's frame matters. Started before the QApplication and
// stopped when the object goes; when either program is missing, or does not
// come up, reason() says why and the caller skips.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace apptest {

class VirtualDisplay {
public:
    VirtualDisplay() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || openbox.isEmpty()) {
            reason_ = QStringLiteral("Xvfb or openbox is not installed");
            return;
        }
        if (!startServer(xvfb) || !startWindowManager(openbox))
            stop();
    }
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool running() const { return reason_.isEmpty(); }
    const QString& reason() const { return reason_; }
    // ":N", for DISPLAY.
    QByteArray display() const { return display_; }

private:
    static pid_t spawn(const std::vector<QByteArray>& args, int closeFd = -1) {
        std::vector<char*> argv;
        for (const QByteArray& a : args)
            argv.push_back(const_cast<char*>(a.constData()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The servers' chatter stays out of the test's output.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (closeFd >= 0)
            posix_spawn_file_actions_addclose(&actions, closeFd);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    bool startServer(const QString& xvfb) {
        int fds[2];
        if (::pipe(fds) != 0) {
            reason_ = QStringLiteral("no pipe for Xvfb");
            return false;
        }
        // Xvfb picks a free display itself and writes its number to the pipe
        // once it accepts connections.
        server_ = spawn({xvfb.toLocal8Bit(), "-displayfd", QByteArray::number(fds[1]), "-screen",
                         "0", "1280x1024x24", "-nolisten", "tcp"},
                        fds[0]);
        ::close(fds[1]);
        QByteArray number;
        pollfd p{fds[0], POLLIN, 0};
        while (server_ > 0 && ::poll(&p, 1, 10000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (server_ <= 0 || number.isEmpty()) {
            reason_ = QStringLiteral("Xvfb did not start");
            return false;
        }
        display_ = ':' + number;
        return true;
    }

    bool startWindowManager(const QString& openbox) {
        if (!home_.isValid()) {
            reason_ = QStringLiteral("no temporary folder for openbox");
            return false;
        }
        const QString ready = home_.filePath(QStringLiteral("ready"));
        qputenv("DISPLAY", display_);
        // openbox runs its start-up command once it manages the screen.
        wm_ = spawn({openbox.toLocal8Bit(), "--sm-disable", "--startup",
                     "touch " + QFile::encodeName(ready)});
        for (int i = 0; i < 1000 && wm_ > 0 && !QFile::exists(ready); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (wm_ <= 0 || !QFile::exists(ready)) {
            reason_ = QStringLiteral("openbox did not start");
            return false;
        }
        return true;
    }

    void stop() {
        for (pid_t* pid : {&wm_, &server_}) {
            if (*pid <= 0)
                continue;
            ::kill(*pid, SIGTERM);
            ::waitpid(*pid, nullptr, 0);
            *pid = -1;
        }
    }

    QTemporaryDir home_;
    QString reason_;
    QByteArray display_;
    pid_t server_ = -1;
    pid_t wm_ = -1;
};

} // namespace apptest
