#pragma once
// The statistics window "集計": date range, options, totals and pin rates.
// It only copies texts between its controls and the calculation of
// StatsCalc.h.

#include "stats/core/PinTally.h"
#include "stats/core/StatsBoxes.h"
#include "stats/core/StatsCalc.h"
#include "stats/widgets/AnalysisButton.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pinvora::platform {
class Database;
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::stats {

class AnalysisButton;

class ScoreCalc : public QDialog {
    Q_OBJECT
public:
    // The load: lists filled from table Bowl (throws platform::DbError when
    // that fails), place restored under "ScoreCalc", note written.
    ScoreCalc(platform::Database& db, platform::Settings& settings, platform::Ui& ui,
              QWidget* parent = nullptr);
    ~ScoreCalc() override;

    // The boxes, the lists and their captions.
    QLineEdit* dateBox(DateBox b) const { return dateBoxes_[b]; }
    QLabel* dateCaption(DateBox b) const { return dateCaptions_[b]; } // right of the box
    QLineEdit* optionBox(OptionBox b) const { return optionBoxes_[b]; }
    QLabel* optionCaption(OptionBox b) const { return optionCaptions_[b]; }
    QComboBox* firstBallList() const { return ballLists_[0]; }
    QComboBox* secondBallList() const { return ballLists_[1]; }
    QLabel* firstBallCaption() const { return firstBallCaption_; }
    QLabel* secondBallCaption() const { return secondBallCaption_; }
    QCheckBox* useOptionsBox() const { return useOptions_; }
    QLabel* note() const { return note_; }

    // The results.
    QLabel* ratesHeader() const { return ratesHeader_; }
    QLabel* pinCaption(std::size_t pin) const { return pinCaptions_[pin]; } // 0: pin 1
    QLabel* rateLine(std::size_t pin) const { return rateLines_[pin]; }
    QLabel* totalCaption(TotalRow row) const { return totalCaptions_[row]; }
    QLabel* totalValue(TotalRow row) const { return totalValues_[row]; }

    QPushButton* startButton() const { return startButton_; }
    QPushButton* printButton() const { return printButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    AnalysisButton* analysisButton() const { return analysisButton_; } // 分析
    // A game chosen in the analysis closes this window, then goes to showGame.
    void setShowGame(ShowGame showGame);
    QGroupBox* ratesFrame() const { return ratesFrame_; }
    QGroupBox* totalsFrame() const { return totalsFrame_; }
    QGroupBox* optionsFrame() const { return optionsFrame_; }

    // 集計開始: by the options when they are ticked, else by the dates alone.
    void startCalculation();
    // 印刷: asks whether the paper is set up (never reachable by the user:
    // the button stays hidden).
    void askToPrint();

    // Tally state of the last calculation that found games.
    const PinCounters& counters() const { return counters_; }
    const PinRates& pinRate() const { return pinRate_; }

    // The progress dialog appears when a calculation runs longer than this
    // (500 ms unless changed).
    void setProgressDelay(int ms) { progressDelayMs_ = ms; }
    // Whether the last calculation showed the progress dialog.
    bool progressShown() const { return progressShown_; }

protected:
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build();
    void buildDates();
    void buildRates();
    void buildTotals();
    void buildButtons();
    void buildOptions();
    void calculate(bool useOptions);
    StatsRequest request(bool useOptions) const;
    void showOutcome(const StatsOutcome& out);
    void showResult(const StatsResult& r);
    void tell(const StatsMessage& m);

    platform::Database& db_;
    platform::Settings& settings_;
    platform::Ui& ui_;

    std::array<QLineEdit*, kDateBoxes> dateBoxes_{};
    std::array<QLabel*, kDateBoxes> dateCaptions_{};
    std::array<QLineEdit*, kOptionBoxes> optionBoxes_{};
    std::array<QLabel*, kOptionBoxes> optionCaptions_{};
    std::array<QComboBox*, 2> ballLists_{};
    std::array<QLabel*, kPinRows> pinCaptions_{};
    std::array<QLabel*, kPinRows> rateLines_{};
    std::array<QLabel*, kTotalRows> totalCaptions_{};
    std::array<QLabel*, kTotalRows> totalValues_{};
    QLabel* ratesHeader_ = nullptr;
    QLabel* firstBallCaption_ = nullptr;
    QLabel* secondBallCaption_ = nullptr;
    QLabel* note_ = nullptr;
    QCheckBox* useOptions_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    AnalysisButton* analysisButton_ = nullptr;
    QGroupBox* ratesFrame_ = nullptr;
    QGroupBox* totalsFrame_ = nullptr;
    QGroupBox* optionsFrame_ = nullptr;

    PinCounters counters_;
    PinRates pinRate_{};
    bool calculating_ = false;
    bool closed_ = false;
    int progressDelayMs_ = 500;
    bool progressShown_ = false;
};

// Opens a fresh statistics window modally and destroys it when it closes.
// A failure to fill its ball lists is shown as a message and nothing opens.
// showGame: where a game chosen in the analysis goes, once this window has
// closed (none: the analysis offers no such choice).
void openStatistics(QWidget* parent, platform::Database& db, platform::Settings& settings,
                    platform::Ui& ui, ShowGame showGame = {});

} // namespace pinvora::stats
