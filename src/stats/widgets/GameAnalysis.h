#pragma once
// The analysis window "分析": the figures, the most frequent leaves and the
// per-pin rates as tables, and the charts (score trend, pin maps, score
// histogram), each of which can be saved as a PNG picture. It draws the
// figures of AnalysisRun.h and nothing else.

#include "stats/core/AnalysisAhead.h"
#include "stats/core/AnalysisRun.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QChart;
class QChartView;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace pinvora::platform {
class Database;
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::stats {

class GameAnalysis : public QDialog {
    Q_OBJECT
public:
    // Asks where to save a chart; "" when the user cancelled.
    using SavePathAsker = std::function<QString(QWidget* parent, const QString& suggested)>;

    // Place restored under "GameAnalysis".
    GameAnalysis(std::shared_ptr<const AnalysisFigures> figures, platform::Settings& settings,
                 platform::Ui& ui, QWidget* parent = nullptr);
    ~GameAnalysis() override;

    const AnalysisFigures& figures() const { return *figures_; }
    QTabWidget* tabs() const { return tabs_; }
    QTableWidget* figuresTable() const { return figuresTable_; }
    QTableWidget* leavesTable() const { return leavesTable_; }
    QTableWidget* pinsTable() const { return pinsTable_; }
    // trend, left after the first ball, second-ball conversion, histogram;
    // each chart is drawn into its view when its tab first shows (or when it
    // is saved), so that the window opens without waiting for them
    const std::vector<QChartView*>& chartViews() const { return views_; }
    const std::vector<QPushButton*>& saveButtons() const { return saveButtons_; }
    QPushButton* closeButton() const { return closeButton_; }

    // The file dialog by default; tests give their own.
    void setSavePathAsker(SavePathAsker asker) { askPath_ = std::move(asker); }
    // Saves chart number i as a PNG file at the path the asker gives; a
    // failure is told to the user. True when a file was written.
    bool saveChart(std::size_t i);

protected:
    void done(int r) override;

private:
    void build();
    QWidget* figuresPage();
    using ChartMaker = std::function<QChart*(const AnalysisFigures&)>;
    QWidget* chartPage(const std::vector<ChartMaker>& charts, const std::vector<QString>& names);
    QTableWidget* lineTable(const std::vector<AnalysisLine>& lines, const QString& header);
    void drawChartsOf(int tab);
    void drawChart(std::size_t i);

    std::shared_ptr<const AnalysisFigures> figures_;
    platform::Settings& settings_;
    platform::Ui& ui_;
    SavePathAsker askPath_;

    QTabWidget* tabs_ = nullptr;
    QTableWidget* figuresTable_ = nullptr;
    QTableWidget* leavesTable_ = nullptr;
    QTableWidget* pinsTable_ = nullptr;
    std::vector<QChartView*> views_;
    std::vector<ChartMaker> makers_; // emptied once the chart is drawn
    std::vector<QString> chartNames_;
    std::vector<QPushButton*> saveButtons_;
    QPushButton* closeButton_ = nullptr;
    bool closed_ = false;
};

} // namespace pinvora::stats
