#pragma once
// The statistics window's "分析" button: enabled once a calculation has
// found games, it opens the analysis window over that calculation's
// selection.

#include "stats/core/StatsCalc.h"

#include <QPushButton>
#include <optional>

namespace pinvora::platform {
class Database;
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::stats {

class AnalysisButton : public QPushButton {
    Q_OBJECT
public:
    AnalysisButton(QWidget* window, const QRect& place, platform::Database& db,
                   platform::Settings& settings, platform::Ui& ui);

    // After a calculation: its request when it found games (Done), nothing
    // when it found none or failed; a cancelled one keeps the last.
    void calculated(const StatsOutcome& outcome, const StatsRequest& request);
    void calculationFailed();

    const std::optional<StatsQuery>& selection() const { return selection_; }

private:
    void open();

    platform::Database& db_;
    platform::Settings& settings_;
    platform::Ui& ui_;
    std::optional<StatsQuery> selection_;
};

} // namespace pinvora::stats
