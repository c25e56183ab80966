#pragma once
// The comparison window of the analysis: the rates of the calculated
// selection (A) beside those of a second selection (B) given in the
// statistics window's fields (dates, game attribute, balls, ball data),
// with the difference A - B and its 95% interval (AnalysisCompare.h of the
// core). It starts from A's fields; "比較" analyses B through the window's
// link and draws the rows; a refused selection, one without games or an
// error of the file is told to the user and leaves the rows as they were.

#include "stats/core/AnalysisCompare.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pinvora::platform {
class Ui;
}

namespace pinvora::stats {

class AnalysisCompare : public QDialog {
    Q_OBJECT
public:
    using Analyse = std::function<AnalysisOutcome(const StatsRequest&)>;

    // a: the figures of the calculated selection; start: its fields;
    // ballItems: the ball lists' items.
    AnalysisCompare(std::shared_ptr<const AnalysisFigures> a, const StatsRequest& start,
                    const QStringList& ballItems, Analyse analyse, platform::Ui& ui,
                    QWidget* parent = nullptr);

    // The fields as they stand.
    StatsRequest request() const;
    // B analysed and the rows drawn; false (told to the user) when not.
    bool compare();
    // B's figures, once compared.
    const std::shared_ptr<const AnalysisFigures>& second() const { return b_; }

    QLineEdit* dateBox(DateBox box) const { return dates_[box]; }
    QLineEdit* optionBox(OptionBox box) const { return options_[box]; }
    QCheckBox* useOptionsBox() const { return useOptions_; }
    QComboBox* ballList(int i) const { return balls_[static_cast<std::size_t>(i)]; }
    QPushButton* compareButton() const { return compareButton_; }
    QTableWidget* table() const { return table_; }
    QLabel* sideA() const { return sideA_; }
    QLabel* sideB() const { return sideB_; }

private:
    void setRequest(const StatsRequest& r, const QStringList& ballItems);
    void draw();

    std::shared_ptr<const AnalysisFigures> a_, b_;
    Analyse analyse_;
    platform::Ui& ui_;
    std::array<QLineEdit*, kDateBoxes> dates_{};
    std::array<QLineEdit*, kOptionBoxes> options_{};
    QCheckBox* useOptions_ = nullptr;
    std::array<QComboBox*, 2> balls_{};
    QPushButton* compareButton_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* sideA_ = nullptr;
    QLabel* sideB_ = nullptr;
};

} // namespace pinvora::stats
