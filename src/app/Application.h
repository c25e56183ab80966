#pragma once
// The program's application object and how it ends: running out of memory in
// a window's command gives a message instead of an abort, and SIGTERM, SIGINT
// and SIGHUP (a logout) close the program the way closing its windows does.

#include <QApplication>
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace pinvora::platform {
class Ui;
}

namespace pinvora::app {

// Tells the user that a command ran out of memory (AppMessages::outOfMemory);
// when even that cannot be shown, a line on the standard error stream.
void reportOutOfMemory(platform::Ui& ui) noexcept;

// command, with running out of memory in it reported instead of passed on.
std::function<void()> guardedCommand(platform::Ui& ui, std::function<void()> command);

// Every event goes through notify(): a handler that runs out of memory is
// reported, and the program goes on with the next event.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    void setUi(platform::Ui* ui) { ui_ = ui; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    platform::Ui* ui_ = nullptr;
};

// Closes the program as its user would: the innermost modal window first
// (each stores its place and writes what is waiting), then every other
// window, then the program's event loop ends. A window that keeps itself open (a
// change the file refused, the user asked to mend it) keeps the program
// running, as it does for a close by hand. The database chooser is left
// as its own buttons leave it.
void closeEveryWindow(platform::Ui& ui);

// A close of every window was asked for (a signal) since the last
// CloseOnSignals began: what runs after a box of the start-up (which the
// close only shuts) ends the program instead of going on.
bool closeWasAsked();

// While it exists, SIGTERM, SIGINT and SIGHUP run closeEveryWindow() from
// the event loop (the handler itself only writes to a pipe). One at a time.
class CloseOnSignals : public QObject {
public:
    explicit CloseOnSignals(platform::Ui& ui, QObject* parent = nullptr);
    ~CloseOnSignals() override;
    CloseOnSignals(const CloseOnSignals&) = delete;
    CloseOnSignals& operator=(const CloseOnSignals&) = delete;

private:
    void received();

    platform::Ui& ui_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace pinvora::app
