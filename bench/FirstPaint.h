#pragma once
// Ends the process once the first paint of a window is done (after the
// paint event, when the frame has gone to the screen), without tearing the
// program down: the measured time is the start-up alone.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

namespace pinvora::bench {

// With PINVORA_STARTUP_TIMES set, the milliseconds since main() began at
// each named point go to stderr, for seeing where start-up spends its time.
inline void mark(const char* what) {
    static QElapsedTimer* clock = [] {
        auto* t = new QElapsedTimer;
        t->start();
        return t;
    }();
    static const bool on = qEnvironmentVariableIsSet("PINVORA_STARTUP_TIMES");
    if (on)
        std::fprintf(stderr, "%8.2f ms  %s\n", double(clock->nsecsElapsed()) / 1e6, what);
}

// Ends the process at once, the frame shown: what the start-up benchmarks
// do after the first paint.
inline void endNow() {
    mark("first paint done");
    std::fflush(nullptr);
    std::_Exit(0);
}

template <class Window = QWidget> class FirstPaint : public QObject {
public:
    FirstPaint(QObject* parent, std::function<void()> then)
        : QObject(parent), then_(std::move(then)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<Window*>(watched) && !seen_) {
            seen_ = true;
            mark("first paint begins");
            QMetaObject::invokeMethod(QCoreApplication::instance(), then_, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> then_;
    bool seen_ = false;
};

// Watches `on` (a window, or the application for every widget) and runs
// `then` once its first paint is done.
template <class Window = QWidget> void afterFirstPaint(QObject* on, std::function<void()> then) {
    on->installEventFilter(new FirstPaint<Window>(on, std::move(then)));
}

template <class Window = QWidget> void endAfterFirstPaint(QObject* on) {
    afterFirstPaint<Window>(on, endNow);
}

} // namespace pinvora::bench
