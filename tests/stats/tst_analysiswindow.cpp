// The analysis window: the 分析 button of the statistics window, the window
// opened over the calculation's selection, its place memory, its charts
// rendered offscreen from sample data and saved as PNG files; the analysis
// run ahead of the click on a thread of its own.
#include "StatsFixture.h"

#include "platform/core/DbError.h"
#include "platform/core/Placement.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "stats/core/AnalysisAhead.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/AnalysisButton.h"
#include "stats/widgets/AnalysisCharts.h"
#include "stats/widgets/GameAnalysis.h"
#include "stats/widgets/ScoreCalc.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDir>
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

// Games of several shapes, 20 a day from 2024/03/01 on.
std::vector<Game> sampleGames(int count) {
    // Character n tells the fate of pin n: 1 still stands, 2 fell to the first ball, 3 fell to the
    // second. The first shape is a strike; the other six each leave a different set after the
    // first ball, which rendersItsCharts counts on.
    const QStringList shapes{QStringLiteral("2222222222"), QStringLiteral("2222222213"),
                             QStringLiteral("2233222211"), QStringLiteral("1222222223"),
                             QStringLiteral("2222223331"), QStringLiteral("3111111111"),
                             QStringLiteral("2222222221")};
    std::vector<Game> games;
    for (int g = 0; g < count; ++g) {
        // Twenty games a day over 280 days make 5,600 games a year. Game 5,600 is on day 280 and
        // so dated 2025/03/01; 20,000 games reach into 2027, which holds the last 3,200.
        const int day = g / 20; // 28 days a month, ten months a year
        const QString date = QStringLiteral("%1/%2/%3")
                                 .arg(2024 + day / 280)
                                 .arg(3 + day / 28 % 10, 2, 10, QLatin1Char('0'))
                                 .arg(1 + day % 28, 2, 10, QLatin1Char('0'));
        // The score lies between 90 and 289 and the total is 30 higher. Neither is worked out from
        // the racks filled in below.
        Game game{date, g % 20 + 1, 90 + (g * 37) % 200, 120 + (g * 37) % 200};
        // Steps of 3 through seven shapes meet each shape once in any seven racks running, so a
        // single game already holds all of them.
        for (int r = 0; r < 12; ++r)
            game.racks[r] = shapes.at((g * 5 + r * 3) % shapes.size());
        games.push_back(game);
    }
    return games;
}

// Runs work on the analysis window about to open modally, then closes it.
void onAnalysisWindow(std::function<void(GameAnalysis&)> work) {
    // The zero timer is set before the click and fires inside the event loop of the modal window
    // which that click opens. One call serves one opening, so a second click needs a second call.
    QTimer::singleShot(0, [work] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* w = qobject_cast<GameAnalysis*>(m))
            work(*w);
        // Whatever is modal gets closed, even if it is not a GameAnalysis, or the click that
        // opened it would never return. The visibility check covers work that has closed the
        // window itself.
        if (m && m->isVisible())
            m->close();
    });
}

// Every figure the window shows, as text.
QStringList shownFigures(const AnalysisFigures& f) {
    // Two sets of figures are compared through this list, so a difference shows up as the caption
    // and value that differ.
    QStringList out;
    for (const auto& lines : {analysisLines(f), leaveLines(f, kPinSets), pinLines(f)})
        for (const AnalysisLine& l : lines)
            out << l.caption + u'=' + l.value;
    for (std::int64_t n : f.histogram)
        out << QString::number(n);
    for (const TrendPoint& p : f.trend.points(kTrendBuckets))
        out << QStringLiteral("%1 %2 %3 %4").arg(p.game).arg(p.score).arg(p.average).arg(p.total);
    return out;
}

// Only the start year is filled in, so the selection runs from that year to the last game. The
// query is taken without a check, so the year must be one that prepareStats accepts.
StatsQuery selectionFrom(const QString& year) {
    StatsRequest r;
    r.dateBoxes[kStartYearBox] = year;
    return *prepareStats(r).query;
}

// The threads of this process.
int threadCount() {
    // Linux keeps one directory per thread here. Without such a folder the list is empty and the
    // count 0.
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}

// How many different colours a picture holds (on a coarse grid).
int colours(const QImage& image) {
    // Every fourth pixel both ways is enough to tell a drawn chart from a plain background. An
    // image that failed to load has no size and gives 0.
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

} // namespace

// Qt Test calls initTestCase once and init before each test. The two sample files and the settings
// are shared by the tests, which therefore only read the files; a test that has to spoil its data
// makes a file of its own.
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
    void aheadGivesTheDirectFigures();
    void aheadStopsAndWaits();
    void aheadTellsItsErrors();
    void newCalculationTakesOverTheAnalysis();
    void failedAnalysisToldOnTheClick();
    void closingLeavesNoThread();

private:
    std::shared_ptr<const AnalysisFigures> sampleFigures();

    // Declared first so that it is destroyed last: the folder with the databases and the settings
    // goes only after settings_ is gone.
    QTemporaryDir dir_;
    // Holds 200 games, 20 a day from 2024/03/01 to 2024/03/10.
    QString file_;
    QString bigFile_; // 20,000 games, 2024 to 2027
    // Kept for the whole run, so a window place stored by one test is still there for the next.
    std::unique_ptr<platform::Settings> settings_;
    // Collects the messages the windows would show, which the tests read from its messages list.
    platform::ScriptedUi ui_;
};

void TestAnalysisWindow::initTestCase() {
    QVERIFY(dir_.isValid());
    // The path applies only to QSettings objects made afterwards, so it has to be set before
    // settings_ is built; the test then stays off the user's own settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       dir_.filePath(QStringLiteral("settings")));
    settings_ = std::make_unique<platform::Settings>(QStringLiteral("test_analysis_window"));
    file_ = newFile(dir_);
    auto db = Database::open(file_);
    addGames(*db, sampleGames(200));
    bigFile_ = newFile(dir_, QStringLiteral("big.mdb"));
    addGames(*Database::open(bigFile_), sampleGames(20000));
}

void TestAnalysisWindow::init() {
    // A fresh script empties the message list, so each test counts only its own messages.
    ui_ = platform::ScriptedUi();
}

std::shared_ptr<const AnalysisFigures> TestAnalysisWindow::sampleFigures() {
    // The database closes on return while the figures live on through their shared pointer, so the
    // charts need no open file.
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

    // The small file ends in March 2024, so this calculation finds nothing and must take back the
    // button that the one before had enabled.
    w.dateBox(kStartYearBox)->setText(QStringLiteral("2030")); // no game
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QVERIFY(!b->isEnabled());
    // A calculation with games comes in between, so that the disabled button checked at the end is
    // the work of the refused one and not a leftover from 2030.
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
    // The lambda runs during the click below, so its references are still valid and opened is set
    // when the click returns. A failing QCOMPARE leaves only the lambda, but still marks the test
    // as failed.
    onAnalysisWindow([&](GameAnalysis& a) {
        opened = a.isModal();
        QCOMPARE(QString::number(a.figures().games), w.totalValue(kGamesRow)->text());
        QCOMPARE(a.figuresTable()->item(0, 1)->text(), QStringLiteral("160"));
        // Closing the window stores this place, which the second opening has to bring back.
        a.move(140, 100);
    });
    QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
    QVERIFY(opened);
    QVERIFY(ui_.messages.isEmpty());
    const QString stored =
        settings_->read(QStringLiteral("FRMSet"), QStringLiteral("GameAnalysis"));
    QVERIFY(!stored.isEmpty());

    QPoint reopenedAt;
    // move() places the window with its frame, so the frame's corner is what must match, not that
    // of the contents.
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
        // A page is laid out and painted only as the current one, so each is brought to the front
        // before it is grabbed.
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
    // The cast is unchecked: every series of the trend chart must be a QLineSeries.
    for (QAbstractSeries* s : trend)
        QVERIFY(static_cast<QLineSeries*>(s)->count() <= w.width());
    // 200 games are few enough for each to keep its own point instead of being merged with others.
    QCOMPARE(static_cast<QLineSeries*>(trend[0])->count(), 200);
    // One row for each shape but the strike: 9-10, 3-4-9-10, 1-10, 7-8-9-10, all ten pins, and the
    // 10 alone.
    QCOMPARE(w.leavesTable()->rowCount(), 6); // the sample leaves 6 different sets
    // The table starts with the most frequent leave, in the order of leavesByCount().
    QCOMPARE(w.leavesTable()->item(0, 0)->text(),
             QString::fromStdString(leaveText(w.figures().leavesByCount()[0].pins)));
    QCOMPARE(w.pinsTable()->rowCount(), 10);
}

void TestAnalysisWindow::savesChartsAsPng() {
    GameAnalysis w(sampleFigures(), *settings_, ui_);
    QString asked;
    QString answer = dir_.filePath(QStringLiteral("histogram.png"));
    // Stands in for the file dialog. It holds answer by reference, so changing answer below
    // changes what the next save is told.
    w.setSavePathAsker([&](QWidget*, const QString& suggested) {
        asked = suggested;
        return answer;
    });
    // Buttons follow the order of the charts: 3 is the histogram, 0 the trend used further down.
    QTest::mouseClick(w.saveButtons()[3], Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("histogram.png"));
    const QImage saved(answer);
    QVERIFY(!saved.isNull());
    QVERIFY(colours(saved) > 8);

    answer.clear(); // cancelled
    QVERIFY(!w.saveChart(0));
    answer = dir_.filePath(QStringLiteral("no/such/folder/trend.png"));
    QVERIFY(!w.saveChart(0));
    // Exactly one message: the failed write names its path, while the cancelled save before it
    // said nothing.
    QCOMPARE(ui_.messages, QStringList{StatsMessages::saveFailed(answer)});
}

void TestAnalysisWindow::pinMapColours() {
    // The colour starts from white at 0 and reaches its full tone at 100, red for pins left and
    // green for pins converted.
    QCOMPARE(rateColour(0, PinMap::LeftAfterFirst), QColor(255, 255, 255));
    QCOMPARE(rateColour(100, PinMap::LeftAfterFirst), QColor(210, 30, 30));
    QCOMPARE(rateColour(100, PinMap::SecondConverted), QColor(30, 150, 60));
    // pin 1 at the front, 7 at the back on the left, 10 on the right
    QVERIFY(pinPlace(1).y < pinPlace(5).y);
    // x grows to the right and y towards the back, so 7 and 10, the two ends of the back row,
    // share their y.
    QVERIFY(pinPlace(7).x < pinPlace(10).x);
    QCOMPARE(pinPlace(7).y, pinPlace(10).y);
}

void TestAnalysisWindow::aheadGivesTheDirectFigures() {
    // From 2024 on takes in all 20,000 games; from 2026 on leaves 20,000 - 2 * 5,600 = 8,800.
    for (const QString& year : {QStringLiteral("2024"), QStringLiteral("2026")}) {
        const StatsQuery query = selectionFrom(year);
        // It gets the path and not an open Database, as a Qt SQL connection may only be used on
        // the thread that made it.
        AnalysisAhead ahead(bigFile_, query);
        const AnalysisOutcome out = ahead.wait();
        QCOMPARE(out.status, AnalysisOutcome::Status::Done);
        const AnalysisOutcome direct = runAnalysis(*Database::open(bigFile_), query);
        QCOMPARE(out.figures->games, direct.figures->games);
        QCOMPARE(shownFigures(*out.figures), shownFigures(*direct.figures));
        // Compares pointers: a second wait hands out the same figures object and does not run the
        // pass again.
        QVERIFY(ahead.wait().figures == out.figures); // ended: the same at once
    }
}

void TestAnalysisWindow::aheadStopsAndWaits() {
    AnalysisAhead stopped(bigFile_, selectionFrom(QStringLiteral("2024")));
    stopped.cancel();
    QVERIFY(stopped.cancelled());
    QCOMPARE(stopped.wait().status, AnalysisOutcome::Status::Cancelled);

    // Another program holds the file: the pass waits for it. A wait given
    // up leaves the pass going, and the next one has its figures.
    auto other = Database::open(bigFile_);
    // SQLite's exclusive lock keeps the pass from finishing, so the wait below cannot end with
    // figures and has to ask its callback.
    rawSql(*other, QStringLiteral("BEGIN EXCLUSIVE"));
    AnalysisAhead ahead(bigFile_, selectionFrom(QStringLiteral("2027")));
    int calls = 0;
    // The callback says yes on calls 1 and 2 and no on call 3, which ends the wait at once.
    const AnalysisOutcome given = ahead.wait([&calls](std::int64_t) { return ++calls < 3; });
    QCOMPARE(given.status, AnalysisOutcome::Status::Cancelled);
    QCOMPARE(calls, 3);
    // Cancelled was the result of that wait alone; the pass itself was not told to stop.
    QVERIFY(!ahead.cancelled());
    // The lock has to go first, because the next wait has no callback that could end it.
    rawSql(*other, QStringLiteral("ROLLBACK"));
    const AnalysisOutcome out = ahead.wait();
    QCOMPARE(out.status, AnalysisOutcome::Status::Done);
    // The years 2024 to 2026 hold 5,600 games each, so 3,200 remain from 2027 on.
    QCOMPARE(out.figures->games, 20000 - 3 * 5600);
}

void TestAnalysisWindow::aheadTellsItsErrors() {
    const QString gone = dir_.filePath(QStringLiteral("gone.mdb"));
    AnalysisAhead missing(gone, selectionFrom(QStringLiteral("2024")));
    // The error met on the other thread is kept and thrown by every wait, not just by the first.
    // Building the object does not throw, as that happens outside the try block.
    for (int twice = 0; twice < 2; ++twice) {
        try {
            missing.wait();
            QFAIL("no error");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.number(), platform::dberr::FileNotFound);
            QCOMPARE(e.description(), platform::PlatformMessages::fileNotFound(gone));
        }
    }
}

void TestAnalysisWindow::newCalculationTakesOverTheAnalysis() {
    auto db = Database::open(bigFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.dateBox(kStartYearBox)->setText(QStringLiteral("2024"));
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QVERIFY(w.analysisButton()->analysis());
    // The next calculation, while the first pass runs.
    w.dateBox(kStartYearBox)->setText(QStringLiteral("2027"));
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    // The button already holds the second calculation's analysis, so the click must show 3,200
    // games and not the 20,000 of the first.
    QCOMPARE(w.analysisButton()->analysis()->query().params,
             selectionFrom(QStringLiteral("2027")).params);
    std::int64_t shown = 0;
    onAnalysisWindow([&](GameAnalysis& a) { shown = a.figures().games; });
    QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
    QCOMPARE(shown, 20000 - 3 * 5600);
    QCOMPARE(QString::number(shown), w.totalValue(kGamesRow)->text());
    QVERIFY(ui_.messages.isEmpty());
}

void TestAnalysisWindow::failedAnalysisToldOnTheClick() {
    QTemporaryDir dir;
    const QString path = newFile(dir);
    auto db = Database::open(path);
    // Thirty games fill 2024/03/01 and half of the next day, so the update below hits game 4 on
    // both days; the message names the earlier one.
    addGames(*db, sampleGames(30));
    // A flag the statistics never read, which the analysis refuses.
    rawSql(*db, QStringLiteral("UPDATE Score SET F2Foul = 5 WHERE gameno = 4"));
    ScoreCalc w(*db, *settings_, ui_);
    w.dateBox(kStartYearBox)->setText(QStringLiteral("2024"));
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QVERIFY(w.analysisButton()->isEnabled());
    // Waits for the pass to fail, so that the checks that follow do not run ahead of it.
    QVERIFY_THROWS_EXCEPTION(platform::DbError, w.analysisButton()->analysis()->wait());
    // Delivers whatever the end of the pass may have queued; otherwise the empty message list
    // would prove nothing.
    QCoreApplication::processEvents();
    QVERIFY(ui_.messages.isEmpty()); // nothing told before the click

    bool opened = false;
    const QString told = StatsMessages::analysisBadValue(
        QStringLiteral("F2Foul"), QStringLiteral("2024/03/01"), 4, QStringLiteral("5"));
    for (int click = 1; click <= 2; ++click) {
        onAnalysisWindow([&](GameAnalysis&) { opened = true; });
        QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
        QCOMPARE(ui_.messages.size(), click); // every click runs it again
        // Only the start is compared, which leaves room for more text after the sentence about the
        // bad value.
        QVERIFY(ui_.messages.last().startsWith(told));
    }
    QVERIFY(!opened);
}

void TestAnalysisWindow::closingLeavesNoThread() {
    auto db = Database::open(bigFile_);
    // Taken with the test's own connection open, so that one belongs to both lists.
    const QStringList connections = QSqlDatabase::connectionNames();
    {
        ScoreCalc w(*db, *settings_, ui_);
        w.show();
        // Counted after show(), so that threads started for showing the window are not taken for
        // the pass.
        const int before = threadCount();
        w.dateBox(kStartYearBox)->setText(QStringLiteral("2024"));
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QCOMPARE(threadCount(), before + 1); // the pass, far from done
        w.close();
        QVERIFY(!w.analysisButton()->analysis());
        // close() must have waited for the thread to end, since the count is read straight after
        // it.
        QCOMPARE(threadCount(), before);
    }
    QCOMPARE(QSqlDatabase::connectionNames(), connections);
}

// The windows need a QApplication, which this main function creates.
QTEST_MAIN(TestAnalysisWindow)
#include "tst_analysiswindow.moc"
