#pragma once
// The statistics window "集計": date range, options, totals and pin rates.
// It only copies texts between its controls and the calculation of
// StatsCalc.h.

#include "stats/core/PinTally.h"
#include "stats/core/StatsCalc.h"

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

class ScoreCalc : public QDialog {
    Q_OBJECT
public:
    // The load: lists filled from table Bowl (throws platform::DbError when
    // that fails), place restored under "ScoreCalc", note written.
    ScoreCalc(platform::Database& db, platform::Settings& settings, platform::Ui& ui,
              QWidget* parent = nullptr);
    ~ScoreCalc() override;

    // Controls, indexed as the window's control arrays.
    QLineEdit* text2(int i) const { return text2_[static_cast<std::size_t>(i)]; }   // 0..5
    QLineEdit* text6(int i) const { return text6_[static_cast<std::size_t>(i)]; }   // 0..5
    QComboBox* combo1(int i) const { return combo1_[static_cast<std::size_t>(i)]; } // 0..1
    QLabel* label1(int i) const { return label1_[static_cast<std::size_t>(i)]; }    // 0..5
    QLabel* label2(int i) const { return label2_[static_cast<std::size_t>(i)]; }    // 0..24
    QLabel* label4(int k) const { return label4_[static_cast<std::size_t>(k)]; }    // 0..4
    QLabel* label7(int i) const { return label7_[static_cast<std::size_t>(i)]; }    // 0..5
    QLabel* label3() const { return label3_; }
    QLabel* label5() const { return label5_; } // Label5(1) "使用ボール２"
    QLabel* label6() const { return label6_; } // Label6(0) "使用ボール１"
    QLabel* label8() const { return label8_; }
    QCheckBox* check1() const { return check1_; }
    QPushButton* command1() const { return command1_; }
    QPushButton* command2() const { return command2_; }
    QPushButton* command3() const { return command3_; }
    QGroupBox* frame1() const { return frame1_; }
    QGroupBox* frame2() const { return frame2_; }
    QGroupBox* frame3() const { return frame3_; }

    // 集計開始: CalcByOption when Check1 is ticked, else CalcByDate.
    void Command1_Click();
    void CalcByDate();
    void CalcByOption();
    // 印刷 (never reachable by the user: the button stays hidden).
    void Command2_Click();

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
    void calculate(bool useOptions);
    StatsRequest request(bool useOptions) const;
    void showResult(const StatsResult& r);
    void tell(const StatsMessage& m);

    platform::Database& db_;
    platform::Settings& settings_;
    platform::Ui& ui_;

    std::array<QLineEdit*, 6> text2_{};
    std::array<QLineEdit*, 6> text6_{};
    std::array<QComboBox*, 2> combo1_{};
    std::array<QLabel*, 6> label1_{};
    std::array<QLabel*, 25> label2_{};
    std::array<QLabel*, 5> label4_{};
    std::array<QLabel*, 6> label7_{};
    QLabel* label3_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label8_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QGroupBox* frame3_ = nullptr;

    PinCounters counters_;
    PinRates pinRate_{};
    bool calculating_ = false;
    bool closed_ = false;
    int progressDelayMs_ = 500;
    bool progressShown_ = false;
};

// Opens a fresh statistics window modally and destroys it when it closes.
// A failure to fill its ball lists is shown as a message and nothing opens.
void openStatistics(QWidget* parent, platform::Database& db, platform::Settings& settings,
                    platform::Ui& ui);

} // namespace pinvora::stats
