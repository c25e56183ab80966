/*
 * Serves as the callback of a long calculation. Calls made before the delay has passed just return
 * true; the first one after it opens the dialog, and from then on the row count is updated and
 * events are processed at most every 40 ms. A cancel comes back to the calculation as false.
 */
#include "stats/widgets/CalcProgress.h"

#include "stats/core/StatsMessages.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace pinvora::stats {

namespace {
constexpr int kPumpEveryMs = 40; // least time between two repaints of the dialog
}

CalcProgress::CalcProgress(QWidget* window, int delayMs) : window_(window), delayMs_(delayMs) {
    running_.start();
}

CalcProgress::~CalcProgress() = default;

bool CalcProgress::operator()(std::int64_t rows) {
    if (!dialog_) {
        if (running_.elapsed() < delayMs_)
            return true;
        open();
    }
    if (!sincePump_.isValid() || sincePump_.elapsed() >= kPumpEveryMs) {
        dialog_->setLabelText(StatsMessages::calculatingGames(rows));
        QCoreApplication::processEvents();
        sincePump_.start();
    }
    return !dialog_->wasCanceled();
}

void CalcProgress::close() {
    dialog_.reset();
}

void CalcProgress::open() {
    // The range 0 to 0 gives a busy bar without a percentage.
    dialog_ = std::make_unique<QProgressDialog>(StatsMessages::calculating(),
                                                StatsMessages::cancel(), 0, 0, window_);
    dialog_->setWindowTitle(window_->windowTitle());
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(delayMs_);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
    // Stays true after close(), so it can still be asked once the dialog is gone.
    shown_ = true;
}

} // namespace pinvora::stats
