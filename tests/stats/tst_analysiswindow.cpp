// The analysis window: the 分析 button of the statistics window, the window
// opened over the calculation's selection, its place memory, its charts
// rendered offscreen from sample data and saved as PNG files.
#include "StatsFixture.h"

#include "platform/core/Placement.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/AnalysisButton.h"
#include "stats/widgets/AnalysisCharts.h"
#include "stats/widgets/GameAnalysis.h"
#include "stats/widgets/ScoreCalc.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

using namespace pinvora;
using namespace pinvora::stats;
using namespace statsfixture;

namespace {

// Games of several shapes over a few days.
std::vector<Game> sampleGames(int count) {
    const QStringList shapes{QStringLiteral("2222222222"), QStringLiteral("2222222213"),
                             QStringLiteral("2233222211"), QStringLiteral("1222222223"),
                             QStringLiteral("2222223331"), QStringLiteral("3111111111"),
                             QStringLiteral("2222222221")};
    std::vector<Game> games;
    for (int g = 0; g < count; ++g) {
        Game game{QStringLiteral("2024/03/%1").arg(1 + g / 20, 2, 10, QLatin1Char('0')), g % 20 + 1,
                  90 + (g * 37) % 200, 120 + (g * 37) % 200};
        for (int r = 0; r < 12; ++r)
            game.racks[r] = shapes.at((g * 5 + r * 3) % shapes.size());
        games.push_back(game);
    }
    return games;
}

// Runs work on the analysis window about to open modally, then closes it.
void onAnalysisWindow(std::function<void(GameAnalysis&)> work) {
    QTimer::singleShot(0, [work] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* w = qobject_cast<GameAnalysis*>(m))
            work(*w);
        if (m && m->isVisible())
            m->close();
    });
}

// How many different colours a picture holds (on a coarse grid).
int colours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

} // namespace

class TestAnalysisWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void buttonFollowsTheCalculation();
    void opensOverTheSelection();
    void rendersItsCharts();
    void savesChartsAsPng();
    void pinMapColours();

private:
    std::shared_ptr<const AnalysisFigures> sampleFigures();

    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<platform::Settings> settings_;
    platform::ScriptedUi ui_;
};

void TestAnalysisWindow::initTestCase() {
    QVERIFY(dir_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       dir_.filePath(QStringLiteral("settings")));
    settings_ = std::make_unique<platform::Settings>(QStringLiteral("test_analysis_window"));
    file_ = newFile(dir_);
    auto db = Database::open(file_);
    addGames(*db, sampleGames(200));
}

void TestAnalysisWindow::init() {
    ui_ = platform::ScriptedUi();
}

std::shared_ptr<const AnalysisFigures> TestAnalysisWindow::sampleFigures() {
    auto db = Database::open(file_);
    StatsRequest r;
    r.dateBoxes[kStartYearBox] = QStringLiteral("2024");
    return runAnalysis(*db, *prepareStats(r).query).figures;
}

void TestAnalysisWindow::buttonFollowsTheCalculation() {
    auto db = Database::open(file_);
    ScoreCalc w(*db, *settings_, ui_);
    AnalysisButton* b = w.analysisButton();
    QCOMPARE(b->text(), StatsMessages::analysisButton());
    QCOMPARE(b->geometry(), platform::twipsRect(3825, 3870, 1005, 375));
    QVERIFY(!b->isEnabled());

    w.dateBox(kStartYearBox)->setText(QStringLiteral("2024"));
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QVERIFY(b->isEnabled());
    QVERIFY(b->selection());

    w.dateBox(kStartYearBox)->setText(QStringLiteral("2030")); // no game
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QVERIFY(!b->isEnabled());
    w.dateBox(kStartYearBox)->setText(QStringLiteral("2024"));
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    w.dateBox(kStartYearBox)->setText(QString()); // refused
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QVERIFY(!b->isEnabled());
}

void TestAnalysisWindow::opensOverTheSelection() {
    auto db = Database::open(file_);
    ScoreCalc w(*db, *settings_, ui_);
    w.dateBox(kStartYearBox)->setText(QStringLiteral("2024"));
    w.dateBox(kStartMonthBox)->setText(QStringLiteral("3"));
    w.dateBox(kStartDayBox)->setText(QStringLiteral("3")); // from the third day on: 160 games
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    bool opened = false;
    onAnalysisWindow([&](GameAnalysis& a) {
        opened = a.isModal();
        QCOMPARE(QString::number(a.figures().games), w.totalValue(kGamesRow)->text());
        QCOMPARE(a.figuresTable()->item(0, 1)->text(), QStringLiteral("160"));
        a.move(140, 100);
    });
    QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
    QVERIFY(opened);
    QVERIFY(ui_.messages.isEmpty());
    const QString stored =
        settings_->read(QStringLiteral("FRMSet"), QStringLiteral("GameAnalysis"));
    QVERIFY(!stored.isEmpty());

    QPoint reopenedAt;
    onAnalysisWindow([&](GameAnalysis& a) { reopenedAt = a.frameGeometry().topLeft(); });
    QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
    QCOMPARE(reopenedAt, QPoint(140, 100));
}

void TestAnalysisWindow::rendersItsCharts() {
    GameAnalysis w(sampleFigures(), *settings_, ui_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.chartViews().size(), std::size_t(4));
    // Every page as it shows, and each chart drawn with more than a background.
    for (int page = 0; page < w.tabs()->count(); ++page) {
        w.tabs()->setCurrentIndex(page);
        const QImage shot = w.grab().toImage();
        QVERIFY2(colours(shot) > 8, qPrintable(w.tabs()->tabText(page)));
    }
    for (QChartView* v : w.chartViews()) {
        QVERIFY(!v->chart()->series().isEmpty());
        QVERIFY(colours(v->grab().toImage()) > 8);
    }
    // The trend: three series, no more points than the window is wide.
    const QList<QAbstractSeries*> trend = w.chartViews()[0]->chart()->series();
    QCOMPARE(trend.size(), 3);
    for (QAbstractSeries* s : trend)
        QVERIFY(static_cast<QLineSeries*>(s)->count() <= w.width());
    QCOMPARE(static_cast<QLineSeries*>(trend[0])->count(), 200);
    QCOMPARE(w.leavesTable()->rowCount(), 6); // the sample leaves 6 different sets
    QCOMPARE(w.leavesTable()->item(0, 0)->text(),
             QString::fromStdString(leaveText(w.figures().leavesByCount()[0].pins)));
    QCOMPARE(w.pinsTable()->rowCount(), 10);
}

void TestAnalysisWindow::savesChartsAsPng() {
    GameAnalysis w(sampleFigures(), *settings_, ui_);
    QString asked;
    QString answer = dir_.filePath(QStringLiteral("histogram.png"));
    w.setSavePathAsker([&](QWidget*, const QString& suggested) {
        asked = suggested;
        return answer;
    });
    QTest::mouseClick(w.saveButtons()[3], Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("histogram.png"));
    const QImage saved(answer);
    QVERIFY(!saved.isNull());
    QVERIFY(colours(saved) > 8);

    answer.clear(); // cancelled
    QVERIFY(!w.saveChart(0));
    answer = dir_.filePath(QStringLiteral("no/such/folder/trend.png"));
    QVERIFY(!w.saveChart(0));
    QCOMPARE(ui_.messages, QStringList{StatsMessages::saveFailed(answer)});
}

void TestAnalysisWindow::pinMapColours() {
    QCOMPARE(rateColour(0, PinMap::LeftAfterFirst), QColor(255, 255, 255));
    QCOMPARE(rateColour(100, PinMap::LeftAfterFirst), QColor(210, 30, 30));
    QCOMPARE(rateColour(100, PinMap::SecondConverted), QColor(30, 150, 60));
    // pin 1 at the front, 7 at the back on the left, 10 on the right
    QVERIFY(pinPlace(1).y < pinPlace(5).y);
    QVERIFY(pinPlace(7).x < pinPlace(10).x);
    QCOMPARE(pinPlace(7).y, pinPlace(10).y);
}

QTEST_MAIN(TestAnalysisWindow)
#include "tst_analysiswindow.moc"
