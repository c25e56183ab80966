#pragma once
// The progress dialog of a statistics calculation.

#include <QElapsedTimer>
#include <cstdint>
#include <memory>

class QProgressDialog;
class QWidget;

namespace pinvora::stats {

// Shown once a calculation has run for the delay, modal, so that while it
// shows events are processed for painting and for its cancel button and
// nothing else takes input.
class CalcProgress {
public:
    CalcProgress(QWidget* window, int delayMs);
    ~CalcProgress();

    // Called with the rows read so far; false: the user cancelled.
    bool operator()(std::int64_t rows);

    void close();
    // Whether the dialog appeared.
    bool shown() const { return shown_; }

private:
    void open();

    QWidget* window_;
    int delayMs_;
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer running_;
    QElapsedTimer sincePump_;
    bool shown_ = false;
};

} // namespace pinvora::stats
