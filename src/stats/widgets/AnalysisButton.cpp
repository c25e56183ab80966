#include "stats/widgets/AnalysisButton.h"

#include "stats/core/StatsMessages.h"
#include "stats/widgets/GameAnalysis.h"

namespace pinvora::stats {

AnalysisButton::AnalysisButton(QWidget* window, const QRect& place, platform::Database& db,
                               platform::Settings& settings, platform::Ui& ui)
    : QPushButton(StatsMessages::analysisButton(), window), db_(db), settings_(settings), ui_(ui) {
    setGeometry(place);
    setAutoDefault(false);
    setDefault(false);
    setEnabled(false);
    connect(this, &QPushButton::clicked, this, [this] { open(); });
}

void AnalysisButton::calculated(const StatsOutcome& outcome, const StatsRequest& request) {
    if (outcome.status == StatsOutcome::Status::Cancelled)
        return;
    selection_.reset();
    if (outcome.status == StatsOutcome::Status::Done)
        selection_ = prepareStats(request).query;
    setEnabled(selection_.has_value());
}

void AnalysisButton::calculationFailed() {
    selection_.reset();
    setEnabled(false);
}

void AnalysisButton::open() {
    if (selection_)
        openAnalysis(window(), db_, *selection_, settings_, ui_);
}

} // namespace pinvora::stats
