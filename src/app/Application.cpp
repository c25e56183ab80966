#include "app/Application.h"

#include "app/AppMessages.h"
#include "app/DBFileSet.h"
#include "platform/core/Ui.h"

#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <new>
#include <sys/socket.h>
#include <unistd.h>

namespace pinvora::app {

namespace {

constexpr int kClosingSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = int(std::size(kClosingSignals));
// Written by the signal handler, read by the event loop.
int gSignalPipe[2] = {-1, -1};
// What the signals did before, given back when the handling ends.
struct sigaction gBefore[kSignalCount];

void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

// A few rounds at most: a window that closes but stays modal must not
// keep this going.
constexpr int kMaxModalWindows = 32;

bool gCloseAsked = false;

} // namespace

void reportOutOfMemory(platform::Ui& ui) noexcept {
    try {
        ui.message(AppMessages::outOfMemory());
    } catch (...) {
        std::fputs("pinvora: out of memory\n", stderr);
    }
}

std::function<void()> guardedCommand(platform::Ui& ui, std::function<void()> command) {
    return [&ui, command = std::move(command)] {
        try {
            command();
        } catch (const std::bad_alloc&) {
            reportOutOfMemory(ui);
        }
    };
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        if (ui_)
            reportOutOfMemory(*ui_);
        else
            std::fputs("pinvora: out of memory\n", stderr);
        return false;
    }
}

bool closeWasAsked() {
    return gCloseAsked;
}

void closeEveryWindow(platform::Ui& ui) {
    gCloseAsked = true;
    for (int i = 0; i < kMaxModalWindows; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto* chooser = qobject_cast<DBFileSet*>(modal)) {
            chooser->leave();
            if (ui.ended())
                return;
            continue;
        }
        if (!modal->close())
            return;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->close())
            return;
    // The program's own loop ends (as after the last window was closed by
    // hand); without it running there is nothing to end.
    QCoreApplication::quit();
}

CloseOnSignals::CloseOnSignals(platform::Ui& ui, QObject* parent) : QObject(parent), ui_(ui) {
    gCloseAsked = false;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalPipe) != 0)
        return; // no pipe: the signals keep their default, ending at once
    notifier_ = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CloseOnSignals::received);
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kClosingSignals[i], &sa, &gBefore[i]);
}

CloseOnSignals::~CloseOnSignals() {
    if (!notifier_)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kClosingSignals[i], &gBefore[i], nullptr);
    ::close(gSignalPipe[0]);
    ::close(gSignalPipe[1]);
    gSignalPipe[0] = gSignalPipe[1] = -1;
}

void CloseOnSignals::received() {
    char bytes[64];
    while (::read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
    }
    closeEveryWindow(ui_);
}

} // namespace pinvora::app
