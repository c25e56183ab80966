#pragma once
// The statistics window's "分析" button: enabled once a calculation has
// found games, it opens the analysis window over that calculation's
// selection. The analysis of that selection starts when the calculation
// ends (AnalysisAhead.h), so that the click only waits for what is left.

#include "stats/core/StatsCalc.h"

#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>

namespace pinvora::platform {
class Database;
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::stats {

class AnalysisAhead;

// Shows the game of gamedate and gameno on the score sheet.
using ShowGame = std::function<void(const QString& date, qint64 no)>;

class AnalysisButton : public QPushButton {
    Q_OBJECT
public:
    AnalysisButton(QWidget* window, const QRect& place, platform::Database& db,
                   platform::Settings& settings, platform::Ui& ui);
    ~AnalysisButton() override;

    // Before a calculation: an analysis still running stops, and the
    // analysis of the request's selection starts beside the calculation
    // (on a thread and a connection of its own), so that its figures come
    // soon after the statistics' own instead of a whole pass later.
    void calculationStarting(const StatsRequest& request);
    // After a calculation: its request when it found games (Done), whose
    // analysis goes on; nothing when it found none or failed; a cancelled
    // one keeps the last, whose analysis goes on.
    void calculated(const StatsOutcome& outcome, const StatsRequest& request);
    void calculationFailed();
    // The statistics window closes: the analysis stops and its thread ends.
    void stopAnalysis();
    // Where a game chosen in the analysis window goes; none: no such choice.
    void setShowGame(ShowGame showGame) { showGame_ = std::move(showGame); }

    const std::optional<StatsQuery>& selection() const { return selection_; }
    // The analysis of the selection, ahead of the click; null when none runs
    // or is kept.
    AnalysisAhead* analysis() const { return ahead_.get(); }

private:
    void open();
    void startAnalysis();

    platform::Database& db_;
    platform::Settings& settings_;
    platform::Ui& ui_;
    std::optional<StatsQuery> selection_;
    StatsRequest request_; // the fields selection_ was made of
    std::unique_ptr<AnalysisAhead> ahead_;
    std::unique_ptr<AnalysisAhead> beside_; // the pass begun with a calculation under way
    ShowGame showGame_;
};

} // namespace pinvora::stats
