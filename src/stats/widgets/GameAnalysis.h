#pragma once
// The analysis window "分析": the figures and the per-pin rates as tables,
// the charts (score trend, pin maps, score histogram, averages by game
// number and by month), each of which can be saved as a PNG picture, and
// the leaves: how often, what they cost, which to practise; all of it can
// be saved as one PDF file. It draws the figures of AnalysisRun.h and
// nothing else.

#include "stats/core/AnalysisAhead.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/LeaveFrames.h"
#include "stats/widgets/AnalysisOpen.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QChart;
class QChartView;
class QLabel;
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
    // Waiting for its figures: the pass's progress in place of the tabs.
    GameAnalysis(platform::Settings& settings, platform::Ui& ui, QWidget* parent = nullptr);
    ~GameAnalysis() override;

    // The figures arrive: the tabs are made and shown (once).
    void setFigures(std::shared_ptr<const AnalysisFigures> figures);
    bool hasFigures() const { return static_cast<bool>(figures_); }
    void showProgress(std::int64_t rows);
    const AnalysisFigures& figures() const { return *figures_; }
    QTabWidget* tabs() const { return tabs_; }
    QTableWidget* figuresTable() const { return figuresTable_; }
    QTableWidget* leavesTable() const { return leavesTable_; }
    QTableWidget* pinsTable() const { return pinsTable_; }
    QTableWidget* pinsLostTable() const { return pinsLostTable_; }
    QTableWidget* practiceTable() const { return practiceTable_; }
    QTableWidget* splitPracticeTable() const { return splitPracticeTable_; }
    QTableWidget* definitionsTable() const { return definitionsTable_; }
    // The tab of context: by ball, by lane, by pattern, by venue, by
    // pinsetter (contextTables' order), and the carry.
    const std::vector<QTableWidget*>& contextTables() const { return contextTables_; }
    QTableWidget* carryTable() const { return carryTable_; }
    QPushButton* definitionsButton() const { return definitionsButton_; }
    // Opens the definitions dialog (not modal); its OK applies them.
    void editDefinitions();
    class DefinitionsDialog* definitionsDialog() const { return definitionsDialog_; }
    // The selection analysed again by d (links' analyse) and, when it
    // finds games, d kept in the file (links' saveDefinitions) and the
    // figures replaced; a problem, an error or no game left is told to the
    // user and changes nothing. True when the figures were replaced.
    bool applyDefinitions(const AnalysisDefinitions& d);
    // trend, left after the first ball, second-ball conversion, histogram,
    // by game number, by month;
    // each chart is drawn into its view when its tab first shows (or when it
    // is saved), so that the window opens without waiting for them
    const std::vector<QChartView*>& chartViews() const { return views_; }
    const std::vector<QPushButton*>& saveButtons() const { return saveButtons_; }
    QPushButton* closeButton() const { return closeButton_; }
    QPushButton* pdfButton() const { return pdfButton_; }
    QPushButton* htmlButton() const { return htmlButton_; }
    // Opens the comparison with a second selection (not modal).
    class AnalysisCompare* openCompare();
    QPushButton* compareButton() const { return compareButton_; }

    // The file dialog by default; tests give their own.
    void setSavePathAsker(SavePathAsker asker) { askPath_ = std::move(asker); }

    // From a leave to its frames: choosing a row of the leaves, the ledger
    // or the practice list lists where that leave happened; choosing one of
    // those draws its game as a score card; showOnSheet closes the window
    // with that game chosen.
    void setLinks(AnalysisLinks links);
    void showLeave(PinSet leave);
    QTableWidget* framesTable() const { return framesTable_; }
    QTableWidget* cardTable() const { return cardTable_; }
    QPushButton* showOnSheetButton() const { return showOnSheet_; }
    const std::vector<LeaveFrame>& frames() const { return frames_; }
    const std::optional<ChosenGame>& chosenGame() const { return chosen_; }
    // Saves chart number i as a PNG file at the path the asker gives; a
    // failure is told to the user. True when a file was written.
    bool saveChart(std::size_t i);
    // Saves the figures, the lists and every chart as one PDF file at the
    // path the asker gives (PdfPages, A4); a failure is told to the user.
    bool savePdf();
    // Saves the analysis as one web page (AnalysisPage.h) at the path the
    // asker gives; a failure, or a path naming one of the inputs, is told
    // to the user.
    bool saveHtml();
    // Where the save dialog starts: name in the user's pictures folder.
    static QString suggestedPath(const QString& name);

protected:
    void done(int r) override;

private:
    void build();
    void buildTabs();
    void replaceFigures(std::shared_ptr<const AnalysisFigures> figures);
    QWidget* figuresPage();
    QWidget* leavesPage();
    QWidget* contextPage();
    QWidget* framesPanel();
    void connectLeaves(QTableWidget* t, std::vector<PinSet> pins);
    void showFrame(int row);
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
    QWidget* waiting_ = nullptr;
    QLabel* waitingLabel_ = nullptr;
    QTableWidget* figuresTable_ = nullptr;
    QTableWidget* leavesTable_ = nullptr;
    QTableWidget* pinsTable_ = nullptr;
    QTableWidget* pinsLostTable_ = nullptr;
    QTableWidget* practiceTable_ = nullptr;
    QTableWidget* splitPracticeTable_ = nullptr;
    QTableWidget* definitionsTable_ = nullptr;
    std::vector<QTableWidget*> contextTables_;
    QTableWidget* carryTable_ = nullptr;
    QPushButton* definitionsButton_ = nullptr;
    class DefinitionsDialog* definitionsDialog_ = nullptr;
    QTableWidget* framesTable_ = nullptr;
    QTableWidget* cardTable_ = nullptr;
    QLabel* framesTitle_ = nullptr;
    QPushButton* showOnSheet_ = nullptr;
    AnalysisLinks links_;
    std::vector<LeaveFrame> frames_;
    std::optional<ChosenGame> chosen_;
    std::vector<QChartView*> views_;
    std::vector<ChartMaker> makers_; // emptied once the chart is drawn
    std::vector<QString> chartNames_;
    std::vector<QPushButton*> saveButtons_;
    QPushButton* closeButton_ = nullptr;
    QPushButton* pdfButton_ = nullptr;
    QPushButton* htmlButton_ = nullptr;
    QPushButton* compareButton_ = nullptr;
    bool closed_ = false;
};

// Opens the window modally over parent at once: while the pass runs it
// shows its progress, then the figures. An error of the pass or an empty
// selection is told to the user and the window closes (nothing opens when
// it is known at the click); false then, when the pass is of no further
// use. Closing the window before the figures leaves the pass running.
// links: as setLinks; chosen: the game chosen for the score sheet, if any.
// (The program reaches it through openAnalysis, AnalysisOpen.h, which loads
// this window's library.)
bool showAnalysisWindow(QWidget* parent, AnalysisAhead& analysis, platform::Settings& settings,
                        platform::Ui& ui, const AnalysisLinks& links = {},
                        std::optional<ChosenGame>* chosen = nullptr);

} // namespace pinvora::stats
