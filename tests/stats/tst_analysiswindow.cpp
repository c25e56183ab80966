// The analysis window: the 分析 button of the statistics window, the window
// opened over the calculation's selection, its place memory, its charts
// rendered offscreen from sample data and saved as PNG files; the analysis
// run ahead of the click on a thread of its own.
#include "ContextFixture.h"
#include "StatsFixture.h"

#include "platform/core/DbError.h"
#include "platform/core/Placement.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/core/Language.h"
#include "stats/core/AnalysisAhead.h"
#include "stats/core/AnalysisContext.h"
#include "stats/core/ChartScale.h"
#include "stats/core/LeaveFrames.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/AnalysisButton.h"
#include "stats/widgets/AnalysisCharts.h"
#include "stats/widgets/GameAnalysis.h"
#include "stats/widgets/ScoreCalc.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>
#include <QValueAxis>

using namespace pinvora;
using namespace pinvora::stats;
using namespace statsfixture;

namespace {

// Games of several shapes, 20 a day from 2024/03/01 on.
std::vector<Game> sampleGames(int count) {
    // Seven shapes, the first with every pin marked 2 and so with nothing left. The other six each
    // have a different set of pins not marked 2, which is why the leaves table is expected to hold
    // 6 rows. Adding or changing a shape changes that number.
    const QStringList shapes{QStringLiteral("2222222222"), QStringLiteral("2222222213"),
                             QStringLiteral("2233222211"), QStringLiteral("1222222223"),
                             QStringLiteral("2222223331"), QStringLiteral("3111111111"),
                             QStringLiteral("2222222221")};
    std::vector<Game> games;
    // Nothing here is random: a game depends on its index g alone, so two files made with
    // different counts agree on the games they share, and the expected counts of the tests can be
    // worked out by hand.
    for (int g = 0; g < count; ++g) {
        const int day = g / 20; // 28 days a month, ten months a year
        // Days stop at 28, so that each date exists in every month, and months run from 3 to 12.
        // Game 559 is day 27, 2024/03/28; game 560 is day 28, 2024/04/01; game 5600 is day 280 and
        // starts the next year at 2025/03/01. A full year therefore holds 280 x 20 = 5600 games.
        const QString date = QStringLiteral("%1/%2/%3")
                                 .arg(2024 + day / 280)
                                 .arg(3 + day / 28 % 10, 2, 10, QLatin1Char('0'))
                                 .arg(1 + day % 28, 2, 10, QLatin1Char('0'));
        // Game numbers run from 1 to 20 within a day. The third value runs from 90 to 289 and the
        // fourth is 30 more; since 37 and 200 share no factor, 200 games in a row take each of the
        // 200 values once. Game 3 gets number 4, 201 and 231. These figures are not worked out
        // from the racks below.
        Game game{date, g % 20 + 1, 90 + (g * 37) % 200, 120 + (g * 37) % 200};
        // Steps of 3 through seven shapes meet each shape once in any seven racks, so every game
        // holds them all. Game 0 takes shapes 0, 3, 6, 2, 5, 1, 4 and then 0 again; the next game
        // begins five shapes further on.
        for (int r = 0; r < 12; ++r)
            game.racks[r] = shapes.at((g * 5 + r * 3) % shapes.size());
        games.push_back(game);
    }
    return games;
}

// Runs work on the analysis window about to open modally, once its figures
// are there, then closes it.
void onAnalysisWindow(std::function<void(GameAnalysis&)> work) {
    // The timer must be set before the click, because the click does not return while the modal
    // window is open; the window's own event loop is what fires it. The work is copied into the
    // timer since this function returns first. What the work captures by reference stays alive, as
    // its caller is still held in the click.
    QTimer::singleShot(0, [work] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* w = qobject_cast<GameAnalysis*>(m)) {
            // The figures come from another thread, so events are handled until they arrive, for
            // at most 20 seconds. A window that closes itself ends the wait early instead of using
            // up that time.
            const bool ready =
                QTest::qWaitFor([w] { return w->hasFigures() || !w->isVisible(); }, 20000);
            Q_UNUSED(ready); // a window closed without figures does no work
            if (w->hasFigures())
                work(*w);
        }
        // The work may have closed the window already, as the click on the button that shows a
        // game on the sheet does. The window is also closed when no figures came, for otherwise
        // the click would never return and the test would hang.
        if (m && m->isVisible())
            m->close();
    });
}

// Every figure the window shows, as text.
QStringList shownFigures(const AnalysisFigures& f) {
    // The texts go into one list in a fixed order, so that two sets of figures can be compared
    // with a single QCOMPARE, which names the first entry that differs. Of a line its caption and
    // value are taken, not its evidence.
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

// Fills in the start year and leaves the other boxes empty. The query is dereferenced unchecked,
// so the year must be one that prepareStats accepts; an empty one is refused.
StatsQuery selectionFrom(const QString& year) {
    StatsRequest r;
    r.dateBoxes[kStartYearBox] = year;
    return *prepareStats(r).query;
}

// The threads of this process.
int threadCount() {
    // Linux keeps one directory for each thread of a process under /proc/self/task. The count
    // includes the main thread and whatever threads Qt has started, so the tests compare it with a
    // count taken earlier and do not expect a fixed number.
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}

// How many different colours a picture holds (on a coarse grid).
int colours(const QImage& image) {
    // A plain background gives 1 and a null image 0, so a count above 8 shows that something was
    // drawn. Reading every fourth pixel of every fourth row costs a sixteenth of the work, and
    // lines and text still leave enough shades to be seen.
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

} // namespace

// The three sample files are made once in initTestCase and shared by the tests, which leave their
// rows as they are; a test that needs other rows makes a file of its own. The settings are shared
// as well, so a window place stored by one test is still there for the next. The messages are not:
// init empties them before each test function and each data row.
class TestAnalysisWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void buttonFollowsTheCalculation();
    void opensOverTheSelection();
    void rendersItsCharts();
    void savesChartsAsPng();
    void savesOnePdf();
    void pinMapColours();
    void chartsTellTheTruth_data();
    void chartsTellTheTruth();
    void gameNumberLabelsFitTheirBars_data();
    void gameNumberLabelsFitTheirBars();
    void tablesShowEveryRow_data();
    void tablesShowEveryRow();
    void countsReadAsWritten();
    void contextTab();
    void fromALeaveToItsFrames();
    void opensAtOnceAndFillsIn();
    void aheadGivesTheDirectFigures();
    void aheadStopsAndWaits();
    void aheadTellsItsErrors();
    void newCalculationTakesOverTheAnalysis();
    void analysisRunsBesideTheCalculation();
    void failedAnalysisToldOnTheClick();
    void closingLeavesNoThread();

private:
    std::shared_ptr<const AnalysisFigures> sampleFigures();

    // Declared first and so destroyed last: the settings, whose file lies in this folder, are gone
    // before the folder is removed.
    QTemporaryDir dir_;
    // 200 games, 20 on each day from 2024/03/01 to 2024/03/10.
    QString file_;
    QString bigFile_;  // 20,000 games, 2024 to 2027
    QString fourFile_; // 4 games of one day
    // A pointer, because the settings may be made only after initTestCase has turned the settings
    // path to the temporary folder.
    std::unique_ptr<platform::Settings> settings_;
    // Takes the place of message boxes: what a window would tell the user is collected in its
    // messages, where the tests read it.
    platform::ScriptedUi ui_;
};

void TestAnalysisWindow::initTestCase() {
    QVERIFY(dir_.isValid());
    // This must come before the first settings object, since QSettings uses the path in force when
    // an object is made. Otherwise the tests would read and write the settings of the user who
    // runs them.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       dir_.filePath(QStringLiteral("settings")));
    settings_ = std::make_unique<platform::Settings>(QStringLiteral("test_analysis_window"));
    file_ = newFile(dir_);
    auto db = Database::open(file_);
    addGames(*db, sampleGames(200));
    fourFile_ = newFile(dir_, QStringLiteral("four.mdb"));
    // The temporary database closes at the end of the statement, so no connection made here stays
    // open on the file when a test locks it or counts connections.
    addGames(*Database::open(fourFile_), sampleGames(4));
    bigFile_ = newFile(dir_, QStringLiteral("big.mdb"));
    // 20,000 games are 1000 days: 5600 games in each of 2024, 2025 and 2026, and the remaining
    // 3200 in 2027. Several tests expect that last number, written as 20000 - 3 * 5600. The size
    // also matters for time, as a pass over this file must still be running when a test stops it.
    addGames(*Database::open(bigFile_), sampleGames(20000));
}

void TestAnalysisWindow::init() {
    // A fresh object drops the messages of the test before, so that a check for no messages, or
    // for an exact list of them, speaks of the present test alone.
    ui_ = platform::ScriptedUi();
}

std::shared_ptr<const AnalysisFigures> TestAnalysisWindow::sampleFigures() {
    auto db = Database::open(file_);
    StatsRequest r;
    r.dateBoxes[kStartYearBox] = QStringLiteral("2024");
    // Runs the analysis in the calling thread, with no pass ahead of it. The figures are shared
    // and hold their own data, so they outlive the database closed on return.
    return runAnalysis(*db, *prepareStats(r).query).figures;
}

void TestAnalysisWindow::buttonFollowsTheCalculation() {
    auto db = Database::open(file_);
    ScoreCalc w(*db, *settings_, ui_);
    // The button belongs to the window and is the same object throughout; each calculation changes
    // its state. It is enabled after a calculation that found games, and disabled before the first
    // one, after one that found none and after one that was refused.
    AnalysisButton* b = w.analysisButton();
    QCOMPARE(b->text(), StatsMessages::analysisButton());
    QCOMPARE(b->geometry(), platform::twipsRect(3825, 3870, 1005, 375));
    QVERIFY(!b->isEnabled());

    w.dateBox(kStartYearBox)->setText(QStringLiteral("2024"));
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QVERIFY(b->isEnabled());
    QVERIFY(b->selection());

    // The sample ends in March 2024, so this selection is accepted but empty.
    w.dateBox(kStartYearBox)->setText(QStringLiteral("2030")); // no game
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QVERIFY(!b->isEnabled());
    // A good calculation comes between the two bad ones to enable the button again. Without it the
    // last check would pass on the state left by the empty selection.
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
    // The window must show the selection that was calculated, not the whole file: its count is
    // compared with the total in the statistics window and with 160, the 8 days left of 10 at 20
    // games each.
    onAnalysisWindow([&](GameAnalysis& a) {
        opened = a.isModal();
        QCOMPARE(QString::number(a.figures().games), w.totalValue(kGamesRow)->text());
        QCOMPARE(a.figuresTable()->item(0, 1)->text(), QStringLiteral("160"));
        // Moved away from where it opened, so that the place stored on closing differs from the
        // default and can be recognised when the window opens again.
        a.move(140, 100);
    });
    QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
    QVERIFY(opened);
    QVERIFY(ui_.messages.isEmpty());
    const QString stored =
        settings_->read(QStringLiteral("FRMSet"), QStringLiteral("GameAnalysis"));
    QVERIFY(!stored.isEmpty());

    QPoint reopenedAt;
    // move() places the corner of the window with its frame, so the frame's corner is read back
    // here; the corner of the inner area could differ by the width of the frame.
    onAnalysisWindow([&](GameAnalysis& a) { reopenedAt = a.frameGeometry().topLeft(); });
    QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
    QCOMPARE(reopenedAt, QPoint(140, 100));
}

void TestAnalysisWindow::rendersItsCharts() {
    // The figures are handed over ready made, so the window is filled from the start and the test
    // needs neither a click nor a wait.
    GameAnalysis w(sampleFigures(), *settings_, ui_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.chartViews().size(), std::size_t(6));
    // Every page as it shows, and each chart drawn with more than a background.
    for (int page = 0; page < w.tabs()->count(); ++page) {
        // A page has to be the current one to be shown and laid out, so each is brought forward
        // before its picture is taken.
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
    // The order of the series is fixed, and the checks below rely on it: the scores first, then
    // the handicap total, then the average.
    QCOMPARE(trend.size(), 3);
    for (QAbstractSeries* s : trend)
        QVERIFY(static_cast<QXYSeries*>(s)->count() <= w.width());
    // 200 games are few enough for a dot each, so the series keeps the plain name for scores and
    // not the one for means of several games.
    QCOMPARE(static_cast<QXYSeries*>(trend[0])->count(), 200);
    QCOMPARE(trend[0]->name(), StatsMessages::scoreSeries()); // one game a dot
    // the scores as points beneath the lines, the handicap total apart
    QCOMPARE(trend[0]->type(), QAbstractSeries::SeriesTypeScatter);
    const QPen total = static_cast<QXYSeries*>(trend[1])->pen();
    const QPen average = static_cast<QXYSeries*>(trend[2])->pen();
    // Total and average must differ in line style as well as in colour, so that they can still be
    // told apart in a print without colour.
    QVERIFY(total.color() != average.color() && total.style() != average.style());
    QVERIFY(total.color() != static_cast<QXYSeries*>(trend[0])->color());
    QCOMPARE(w.leavesTable()->rowCount(), 6); // the sample leaves 6 different sets
    // The table follows the order of leavesByCount, so its first row must name the first leave
    // there.
    QCOMPARE(w.leavesTable()->item(0, 0)->text(),
             QString::fromStdString(leaveText(w.figures().leavesByCount()[0].pins)));
    QCOMPARE(w.pinsTable()->rowCount(), 10);
}

void TestAnalysisWindow::savesChartsAsPng() {
    GameAnalysis w(sampleFigures(), *settings_, ui_);
    QString asked;
    QString answer = dir_.filePath(QStringLiteral("histogram.png"));
    // Stands in for the file dialog, which would wait for a user. It notes the suggested path and
    // returns the answer as it is at that moment; being captured by reference, the answer can be
    // changed between saves.
    w.setSavePathAsker([&](QWidget*, const QString& suggested) {
        asked = suggested;
        return answer;
    });
    // the dialog starts in the user's pictures folder, where there is one
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The folder is made here because a test run may have a home without one, and the suggested
    // path is expected to lie in it.
    QVERIFY(QDir().mkpath(pictures));
    // The save buttons follow the order of the charts; the fourth one suggests the name of the
    // histogram.
    QTest::mouseClick(w.saveButtons()[3], Qt::LeftButton);
    QCOMPARE(asked, QDir(pictures).filePath(QStringLiteral("histogram.png")));
    const QImage saved(answer);
    QVERIFY(!saved.isNull());
    QVERIFY(colours(saved) > 8);

    // An empty answer means that the user cancelled. Nothing is saved and nothing is told: the
    // list checked at the end holds just the message of the failed save that follows.
    answer.clear(); // cancelled
    QVERIFY(!w.saveChart(0));
    // The folder does not exist, so the file cannot be written. The user has chosen this path and
    // must hear that the save failed, with the path in the message.
    answer = dir_.filePath(QStringLiteral("no/such/folder/trend.png"));
    QVERIFY(!w.saveChart(0));
    QCOMPARE(ui_.messages, QStringList{StatsMessages::saveFailed(answer)});
}

// One PDF: the figures and lists, then the six charts two a page.
void TestAnalysisWindow::savesOnePdf() {
    GameAnalysis w(sampleFigures(), *settings_, ui_);
    QString asked;
    QString answer = dir_.filePath(QStringLiteral("analysis.pdf"));
    w.setSavePathAsker([&](QWidget*, const QString& suggested) {
        asked = suggested;
        return answer;
    });
    // a document starts in the documents folder, else the home folder
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Where the documents folder is missing, the first click must suggest the home folder. The
    // folder is then made, so that the second click tests the other case. Where it exists already,
    // the first case is passed over.
    if (!QFileInfo(documents).isDir()) { // as in the test's own home
        QTest::mouseClick(w.pdfButton(), Qt::LeftButton);
        QCOMPARE(asked, QDir::home().filePath(QStringLiteral("analysis.pdf")));
        QVERIFY(QDir().mkpath(documents));
    }
    QTest::mouseClick(w.pdfButton(), Qt::LeftButton);
    QCOMPARE(asked, QDir(documents).filePath(QStringLiteral("analysis.pdf")));
    QFile pdf(answer);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    QVERIFY(data.startsWith("%PDF-"));
    // Finds the page objects of the PDF. The look-ahead leaves out /Type /Pages, the node that
    // holds the page tree, which would otherwise be counted as a page too.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    // Latin-1 turns each byte into one character, so the binary parts of the PDF do no harm to the
    // search. Six charts at two a page make 3 pages, and the figures and lists need at least 1
    // more.
    QVERIFY(QString::fromLatin1(data).count(page) >= 4); // figures, then 3 pages of charts
    // every chart was drawn for it
    for (QChartView* v : w.chartViews())
        QVERIFY(!v->chart()->series().isEmpty());
    QVERIFY(ui_.messages.isEmpty());

    answer = dir_.filePath(QStringLiteral("no/such/folder/analysis.pdf"));
    QVERIFY(!w.savePdf());
    QCOMPARE(ui_.messages, QStringList{StatsMessages::saveFailed(answer)});
}

void TestAnalysisWindow::pinMapColours() {
    // Rates are percentages from 0 to 100. A rate of 0 is white, and 100 is the full colour of the
    // map, red for pins left and green for pins converted.
    QCOMPARE(rateColour(0, PinMap::LeftAfterFirst), QColor(255, 255, 255));
    QCOMPARE(rateColour(100, PinMap::LeftAfterFirst), QColor(210, 30, 30));
    QCOMPARE(rateColour(100, PinMap::SecondConverted), QColor(30, 150, 60));
    // pin 1 at the front, 7 at the back on the left, 10 on the right
    QVERIFY(pinPlace(1).y < pinPlace(5).y);
    QVERIFY(pinPlace(7).x < pinPlace(10).x);
    QCOMPARE(pinPlace(7).y, pinPlace(10).y);
}

void TestAnalysisWindow::chartsTellTheTruth_data() {
    QTest::addColumn<bool>("big");
    QTest::newRow("4 games") << false;
    QTest::newRow("20,000 games") << true;
}

void TestAnalysisWindow::gameNumberLabelsFitTheirBars_data() {
    QTest::addColumn<int>("bars");
    QTest::addColumn<int>("width");
    // Each row gives the number of bars and the width of the view in pixels. More bars in the same
    // 440 pixels make each one narrower, while the last row gives 9 bars about twice the room.
    QTest::newRow("5 bars") << 5 << 440;
    QTest::newRow("9 bars") << 9 << 440;
    QTest::newRow("12 bars") << 12 << 440;
    QTest::newRow("20 bars") << 20 << 440;
    QTest::newRow("9 bars, wide") << 9 << 900;
}
// Each bar's label reads whole: across the bar when it is wide enough,
// along it otherwise, never cut to the bar's width ("48.8" for 148.87).
// Run at 1x and (tst_stats_analysis_window_2x) at 2x.
void TestAnalysisWindow::gameNumberLabelsFitTheirBars() {
    QFETCH(int, bars);
    QFETCH(int, width);
    AnalysisFigures f;
    // The averages start at 148.87 and rise by 1.01 a bar, to 168.06 with 20 bars. Each label thus
    // has five digits and a point, the longest form the chart writes, and the first bar is the
    // shortest.
    for (int i = 0; i < bars; ++i)
        f.byGameNumber.push_back({.gameNo = i + 1, .games = 100, .pins = 14887 + 101 * i});
    QChartView view(gameNumberChart(f));
    view.resize(width, 480);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Lets the chart finish its layout after the resize. The plot area read below, and the angle
    // chosen for the labels, depend on its final size.
    QApplication::processEvents();
    auto* series = static_cast<QBarSeries*>(view.chart()->series().value(0));
    QVERIFY(series);
    const QRectF plot = view.chart()->plotArea();
    // The plot is shared equally among the bars, and each fills the part kGameBarWidth of its
    // share. With 20 bars in a plot 400 pixels wide a share is 20 pixels, and the bar is that
    // times kGameBarWidth.
    const double bar = plot.width() / bars * kGameBarWidth;
    const QFontMetricsF fm(series->barSets().value(0)->labelFont());
    double text = 0;
    // Measures the widest label in the chart's own label font, written with five significant
    // digits as the label should read, for example 148.87.
    for (const GameNumberTally& t : f.byGameNumber)
        text = std::max(text, fm.horizontalAdvance(QString::number(t.average(), 'g', 5)));
    // A label across the bar needs its length to fit the width of the bar. Turned by 90 degrees,
    // it is the height of the font that has to fit there, and the length must fit the height of
    // the bar.
    if (series->labelsAngle() == 0) {
        QVERIFY2(text <= bar, qPrintable(QStringLiteral("%1 > %2").arg(text).arg(bar)));
    } else {
        QCOMPARE(series->labelsAngle(), -90.0);
        QVERIFY2(fm.height() <= bar,
                 qPrintable(QStringLiteral("%1 > %2").arg(fm.height()).arg(bar)));
        // the shortest bar (148.87 of an axis to 200) holds the label standing
        QVERIFY(text <= plot.height() * 148.87 / 200);
    }
}

// Every axis's labels unique, each the value at its place (a whole count,
// a score, a date); every point and bar inside the plot.
void TestAnalysisWindow::chartsTellTheTruth() {
    QFETCH(bool, big);
    // The two files are the extremes: four games of a single day, where an axis has hardly any
    // range, and 20,000 games over four years, where dots must be merged and labels could crowd.
    auto db = Database::open(big ? bigFile_ : fourFile_);
    const auto figures = runAnalysis(*db, selectionFrom(QStringLiteral("2024"))).figures;
    QVERIFY(figures);
    GameAnalysis w(figures, *settings_, ui_);
    w.show();
    // Brings each page forward once, so that every chart has been shown and laid out before its
    // axes are read.
    for (int page = 0; page < w.tabs()->count(); ++page)
        w.tabs()->setCurrentIndex(page);
    // The trend's dots are single games, or means of games the legend counts.
    const QAbstractSeries* dots = w.chartViews()[0]->chart()->series().value(0);
    QVERIFY(dots);
    // Worked out from the number of dots drawn: more games than dots means that each dot is the
    // mean of several games. Four games get a dot each, while 20,000 are merged, and the legend
    // must then say how many games a dot stands for.
    const std::int64_t per =
        figures->trend.gamesPerPoint(std::size_t(static_cast<const QXYSeries*>(dots)->count()));
    QCOMPARE(per > 1, big);
    QCOMPARE(dots->name(),
             big ? StatsMessages::scoreMeansSeries(per) : StatsMessages::scoreSeries());
    const std::size_t pinMaps[] = {1, 2}; // no axes shown
    for (std::size_t i = 0; i < w.chartViews().size(); ++i) {
        if (std::find(std::begin(pinMaps), std::end(pinMaps), i) != std::end(pinMaps))
            continue;
        QChart* c = w.chartViews()[i]->chart();
        const QString chart = c->title();
        QList<QAbstractAxis*> axes = c->axes();
        QCOMPARE(axes.size(), 2);
        for (QAbstractAxis* a : axes) {
            if (a->type() == QAbstractAxis::AxisTypeBarCategory)
                continue; // the bins or game numbers under their bars
            auto* cat = qobject_cast<QCategoryAxis*>(a);
            QVERIFY2(cat, qPrintable(chart + u' ' + a->titleText()));
            QCOMPARE(cat->labelsPosition(), QCategoryAxis::AxisLabelsPositionOnValue);
            const QStringList labels = cat->categoriesLabels();
            // A vertical axis needs two labels to give a scale. A horizontal one may have a single
            // label, as the four games are all of one day and so have one date.
            QVERIFY2(labels.size() >= 2 || a->orientation() == Qt::Horizontal, qPrintable(chart));
            // A set drops duplicates, so equal sizes mean that no label appears twice. The lookup
            // below needs this as well, since it finds the place on the axis by the label's text.
            QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
            for (const QString& label : labels) {
                const double at = cat->endValue(label);
                QVERIFY(at >= cat->min() && at <= cat->max());
                if (a->orientation() == Qt::Vertical) { // counts and scores
                    QCOMPARE(at, std::floor(at));
                    // The label must be the very number at its place. A label rounded from 12.5 to
                    // 13 would fail here, and so would one set at a fraction, by the check above.
                    QCOMPARE(label, QString::number(at));
                } else { // dates
                    // The horizontal axis counts days, and dateText turns such a number into a
                    // date. A label may be just the beginning of that date, so it is compared with
                    // as many characters as it has.
                    const QString date = QString::fromStdString(
                        dateText(static_cast<std::int64_t>(at)));
                    QCOMPARE(at, std::floor(at));
                    QCOMPARE(date.left(label.size()), label);
                }
            }
        }
        for (QAbstractSeries* s : c->series()) {
            const QList<QAbstractAxis*> sa = s->attachedAxes();
            // Finds the range of the series' own axis in one direction. QCategoryAxis is a
            // QValueAxis, so the cast accepts the axes checked above; the axis of categories under
            // bars is not one and is passed over.
            const auto range = [&](Qt::Orientation o) {
                for (QAbstractAxis* a : sa)
                    if (a->orientation() == o)
                        if (auto* v = qobject_cast<QValueAxis*>(a))
                            return std::pair(v->min(), v->max());
                // No axis with numbers in this direction: the range is made so wide that the
                // checks below cannot fail for it.
                return std::pair(-1e300, 1e300);
            };
            const auto [x0, x1] = range(Qt::Horizontal);
            const auto [y0, y1] = range(Qt::Vertical);
            if (auto* xy = qobject_cast<QXYSeries*>(s)) {
                QVERIFY(xy->count() > 0);
                // Points must lie strictly between the left and right ends, so that no dot sits on
                // the edge of the plot. Upwards the limits themselves are allowed, as a count of 0
                // lies on the bottom line.
                for (const QPointF& p : xy->points())
                    QVERIFY2(p.x() > x0 && p.x() < x1 && p.y() >= y0 && p.y() <= y1,
                             qPrintable(chart));
            } else if (auto* bars = qobject_cast<QBarSeries*>(s)) {
                // The tallest bar of the series has to pass half the height of the axis. On an
                // axis up to 200 a tallest bar of 90 would fail, though it lies inside the plot.
                double tallest = 0;
                for (QBarSet* set : bars->barSets())
                    for (int k = 0; k < set->count(); ++k) {
                        QVERIFY(set->at(k) >= y0 && set->at(k) <= y1);
                        tallest = std::max(tallest, set->at(k));
                    }
                QVERIFY2(tallest > y1 / 2, qPrintable(chart)); // not lost at the bottom
            }
        }
    }
}

void TestAnalysisWindow::tablesShowEveryRow_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("Japanese") << false;
    QTest::newRow("English") << true;
}

void TestAnalysisWindow::tablesShowEveryRow() {
    QFETCH(bool, english);
    if (english)
        QVERIFY(platform::installLanguage(*QCoreApplication::instance(),
                                          platform::Language::English));
    // Runs on every way out, also when a check fails and returns early, so that the next tests
    // read Japanese again. It is declared before the window and so runs after the window is gone.
    // The translators are found as children of the application; in the Japanese row none has been
    // added.
    const auto removeEnglish = qScopeGuard([] {
        const auto installed = QCoreApplication::instance()->findChildren<QTranslator*>();
        for (QTranslator* t : installed)
            QCoreApplication::removeTranslator(t);
        // Removing a translator does not delete it, and the next installation would add another
        // one to the application, so those found are deleted here.
        qDeleteAll(installed);
    });
    GameAnalysis w(sampleFigures(), *settings_, ui_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The page is looked up through a table that lies on it, so the test does not depend on the
    // position of the tab.
    const int leavesTab = w.tabs()->indexOf(w.practiceTable()->parentWidget());
    for (int tab : {0, leavesTab}) {
        w.tabs()->setCurrentIndex(tab);
        // The tables of a page get their final size when the page is laid out, so the events of
        // the change are handled before anything is measured.
        QCoreApplication::processEvents();
        for (QTableWidget* t : {w.figuresTable(), w.pinsTable(), w.practiceTable()}) {
            // Tables of the page that is not in front are passed over here; their turn comes when
            // their own page is shown.
            if (!t->isVisible())
                continue;
            const QString name = t->horizontalHeaderItem(0)->text();
            QVERIFY2(t->rowCount() > 0, qPrintable(name));
            // No scroll bar is not enough, as a table could be cut without showing one. The lower
            // edge of the last row must also lie within the visible area, and then the table
            // within the window.
            QVERIFY2(!t->verticalScrollBar()->isVisible(), qPrintable(name));
            const int last = t->rowCount() - 1;
            QVERIFY2(t->rowViewportPosition(last) + t->rowHeight(last) <= t->viewport()->height(),
                     qPrintable(name));
            // and the whole table inside the window
            const QRect r(t->mapTo(&w, QPoint(0, 0)), t->size());
            QVERIFY2(w.rect().contains(r), qPrintable(name));
        }
    }
}

// The tab of context: a table each by ball, lane, pattern, venue and
// pinsetter, every rate with its chances and its interval in the next
// column, grey where the evidence is little; then the carry.
void TestAnalysisWindow::contextTab() {
    // A folder of its own for the file of the hand-counted night: the sample games have no balls,
    // lanes or venue set for them.
    QTemporaryDir dir;
    auto db = Database::open(contextfixture::nightFile(dir));
    const auto figures = runAnalysis(*db, selectionFrom(QStringLiteral("2024"))).figures;
    QVERIFY(figures);
    GameAnalysis w(figures, *settings_, ui_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int tab = w.tabs()->count() - 1;
    QCOMPARE(w.tabs()->tabText(tab), StatsMessages::contextTab());
    w.tabs()->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    QCOMPARE(w.contextTables().size(), std::size_t(5));
    const std::vector<ContextTable> expected = contextTables(*figures);
    // The tables stand in the order ball, lane, pattern, venue, pinsetter, both in the window and
    // in contextTables, so the two are compared by index.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTableWidget* t = w.contextTables()[i];
        const ContextTable& e = expected[i];
        QCOMPARE(t->rowCount(), static_cast<int>(e.rows.size()));
        QCOMPARE(t->columnCount(), static_cast<int>(e.headers.size()));
        QVERIFY(t->isVisible());
        QVERIFY(!t->verticalScrollBar()->isVisible());
        // every column within the table: a wide one scrolls the page, none is cut
        const QHeaderView* header = t->horizontalHeader();
        // The right edge of the last column must lie within the visible part of the table; the
        // columns to its left are then within it too.
        QVERIFY2(header->sectionViewportPosition(t->columnCount() - 1) +
                         header->sectionSize(t->columnCount() - 1) <=
                     t->viewport()->width(),
                 qPrintable(e.title));
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c) {
                const ContextCell& cell = e.rows[std::size_t(r)][std::size_t(c)];
                QCOMPARE(t->item(r, c)->text(), cell.text);
                // Compared as two truths, so the check works both ways: a cell with little
                // evidence must be grey, and a cell with enough must not be.
                QCOMPARE(t->item(r, c)->foreground().color() == QColor(128, 128, 128),
                         cell.little);
            }
    }
    // S1's strikes, 14 of 32: its chances, its interval beside it, in grey
    QTableWidget* balls = w.contextTables()[0];
    // The column is found by its header, and the interval always follows its rate, so strike + 1
    // is the interval. Row 1 is S1, as the balls are sorted by name and P1 comes first.
    const int strike = static_cast<int>(expected[0].headers.indexOf(StatsMessages::strikeRate()));
    QCOMPARE(balls->item(1, 0)->text(), QStringLiteral("S1"));
    QCOMPARE(balls->item(1, strike)->text(), StatsMessages::ofChances(14, 32, rateText(14, 32)));
    QCOMPARE(balls->item(1, strike + 1)->text(), evidenceCell(14, 32));
    QCOMPARE(balls->item(1, strike)->foreground().color(), QColor(128, 128, 128));
    QCOMPARE(w.contextTables()[1]->item(0, 0)->text(), QStringLiteral("13"));
    QCOMPARE(w.contextTables()[2]->item(0, 0)->text(), QStringLiteral("Shark"));
    QCOMPARE(w.carryTable()->rowCount(), static_cast<int>(carryLines(*figures).size()));
    // Row 1 of the carry is the estimate read from the leaves: 14 strikes of 26 pocket hits in the
    // three games.
    QCOMPARE(w.carryTable()->item(1, 1)->text(), StatsMessages::ofChances(14, 26, rateText(14, 26)));
    QCOMPARE(w.carryTable()->item(1, 2)->text(), evidenceText(14, 26));
}

// "1 回", "2 回"; in English "1 time", "2 times".
void TestAnalysisWindow::countsReadAsWritten() {
    // The rate is passed in as finished text, so the lines below test the wording and the counts,
    // not the calculation of a percentage.
    const QString rate = QStringLiteral("50.00%");
    QCOMPARE(StatsMessages::leaveLine(1, 1, rate), QStringLiteral("1 回　カバー 1（50.00%）"));
    QCOMPARE(StatsMessages::leaveLine(2, 1, rate), QStringLiteral("2 回　カバー 1（50.00%）"));
    QVERIFY(platform::installLanguage(*QCoreApplication::instance(), platform::Language::English));
    // English was switched on in the middle of the test, so it has to be taken off again on every
    // way out; the tests that follow expect the Japanese texts.
    const auto removeEnglish = qScopeGuard([] {
        const auto installed = QCoreApplication::instance()->findChildren<QTranslator*>();
        for (QTranslator* t : installed)
            QCoreApplication::removeTranslator(t);
        qDeleteAll(installed);
    });
    // In English the count decides between "time" and "times", which the Japanese text does not
    // need. Both forms are checked, since a missing plural form would show up with just one of
    // them.
    QCOMPARE(StatsMessages::leaveLine(1, 1, rate), QStringLiteral("1 time  converted 1 (50.00%)"));
    QCOMPARE(StatsMessages::leaveLine(2, 1, rate), QStringLiteral("2 times  converted 1 (50.00%)"));
    QCOMPARE(StatsMessages::pinsLostLine(1, 9), QStringLiteral("missed 1 time  9 pins lost"));
    QCOMPARE(StatsMessages::averageLine(2, QStringLiteral("150.00")),
             QStringLiteral("2 games  average 150.00"));
}

// A leave of the ledger lists where it was left, the latest chosen and
// drawn as its card; showing it on the sheet closes both windows and hands
// over its game.
void TestAnalysisWindow::fromALeaveToItsFrames() {
    auto db = Database::open(file_);
    ScoreCalc w(*db, *settings_, ui_);
    QString shownDate;
    qint64 shownNo = -1;
    // Stands in for the score sheet and notes which game it is asked to show. A failed check in
    // here returns from the lambda alone; shownNo then stays -1 and the comparison at the end
    // fails as well.
    w.setShowGame([&](const QString& date, qint64 no) {
        QVERIFY(!w.isVisible()); // the windows above the sheet closed first
        shownDate = date;
        shownNo = no;
    });
    // The window has to be shown first. Otherwise it would be invisible all along, and the checks
    // that it was closed would prove nothing.
    w.show();
    w.dateBox(kStartYearBox)->setText(QStringLiteral("2024"));
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    ChosenGame expected;
    onAnalysisWindow([&](GameAnalysis& a) {
        a.tabs()->setCurrentWidget(a.pinsLostTable()->parentWidget());
        const std::vector<LeaveLossEntry> ledger = a.figures().pinsLostByLeave();
        QVERIFY(ledger.size() >= 2);
        // Row 1 is chosen before row 0, so that each step really changes the current row; choosing
        // the row that is already current sends no signal. The checks after the loop then speak of
        // row 0, the first leave of the ledger.
        for (std::size_t row : {std::size_t(1), std::size_t(0)}) {
            a.pinsLostTable()->setCurrentCell(static_cast<int>(row), 0);
            const LeaveLossEntry& e = ledger[row];
            const std::int64_t chances = a.figures().leaves[e.pins].count;
            // The list is cut at kLeaveFramesShown, so a leave that occurred more often shows that
            // many frames and no more.
            QCOMPARE(static_cast<std::int64_t>(a.frames().size()),
                     std::min<std::int64_t>(chances, kLeaveFramesShown));
            QCOMPARE(a.framesTable()->rowCount(), static_cast<int>(a.frames().size()));
            std::int64_t missed = 0;
            for (const LeaveFrame& f : a.frames()) {
                missed += !f.converted;
                bool found = false;
                // Each listed frame is checked against its own game: the spare chances are worked
                // out again, and one must have the same leave, frame and result. Racks count from
                // 0, so rack 4 is frame 5; the racks after the tenth belong to frame 10, which is
                // why rack 11 gives min(12, 10) = 10.
                for (const SpareChance& c : spareChances(f.game))
                    found = found || (c.leave == e.pins && std::min(c.rack + 1, 10) == f.frame &&
                                      c.converted == f.converted);
                QVERIFY(found);
            }
            // The misses can be compared with the ledger only if the list was not cut, for a
            // shortened list leaves out some of them.
            if (chances <= static_cast<std::int64_t>(kLeaveFramesShown))
                QCOMPARE(missed, e.missed);
        }
        // the latest frame chosen, its game drawn as a card
        const int last = a.framesTable()->rowCount() - 1;
        QCOMPARE(a.framesTable()->currentRow(), last);
        const LeaveFrame& f = a.frames().back();
        QCOMPARE(a.framesTable()->item(last, 0)->text(), f.date);
        // Row 1 of the card holds the running score, so its tenth column is the score of the whole
        // game, worked out here from the racks and not taken from the stored score.
        QCOMPARE(a.cardTable()->item(1, 9)->text(),
                 QString::number(scoring::CalcScore(f.game).score));
        QVERIFY(!a.cardTable()->item(0, f.frame - 1)->text().isEmpty());
        // Kept for after the click: the window that owns these frames is closed by then.
        expected = {f.date, f.gameNo};
        QVERIFY(a.showOnSheetButton()->isEnabled());
        QTest::mouseClick(a.showOnSheetButton(), Qt::LeftButton);
    });
    QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
    QCOMPARE(shownDate, expected.date);
    QCOMPARE(shownNo, expected.no);
    QVERIFY(!w.isVisible());

    // without a sheet to show it on, the choice is not offered
    GameAnalysis alone(sampleFigures(), *settings_, ui_);
    // The first link gives the frames of a leave, read from the file with the same selection as
    // the figures. The second says whether there is a sheet to show a game on; with false the
    // frames are still listed but the button stays disabled.
    alone.setLinks({[&db](PinSet leave) {
                        return leaveFrames(*db, selectionFrom(QStringLiteral("2024")), leave);
                    },
                    false});
    alone.showLeave(alone.figures().pinsLostByLeave()[0].pins);
    QVERIFY(!alone.frames().empty());
    QVERIFY(!alone.showOnSheetButton()->isEnabled());
}

// The click opens the window while the pass still waits for the file; its
// progress shows, then the figures as the pass ends. Closed before that,
// the pass goes on for the next click.
void TestAnalysisWindow::opensAtOnceAndFillsIn() {
    auto other = Database::open(bigFile_);
    // The exclusive lock keeps the pass from reading the file, so it cannot end before the window
    // opens. It has to be taken before the pass is made, because the pass starts on its own thread
    // at once.
    rawSql(*other, QStringLiteral("BEGIN EXCLUSIVE"));
    AnalysisAhead ahead(bigFile_, selectionFrom(QStringLiteral("2027")));
    bool waited = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<GameAnalysis*>(QApplication::activeModalWidget());
        QVERIFY(w && w->isVisible());
        // While it waits, the window shows neither tabs nor an active PDF button, as there are no
        // figures yet to show or save.
        waited = !w->hasFigures() && !w->tabs()->isVisible() && !w->pdfButton()->isEnabled();
        w->close();
    });
    QVERIFY(openAnalysis(nullptr, ahead, *settings_, ui_)); // the pass is of use still
    QVERIFY(waited);
    // Closing the window gave up the waiting, not the pass: it is still running and was not told
    // to stop, so the second opening below can use the same one.
    QVERIFY(!ahead.cancelled() && !ahead.ended());

    std::int64_t games = 0;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<GameAnalysis*>(QApplication::activeModalWidget());
        QVERIFY(w && !w->hasFigures());
        // The lock is released while the window is open, which lets the pass read the file. The
        // figures have to reach the open window by themselves, without another click.
        rawSql(*other, QStringLiteral("ROLLBACK"));
        QVERIFY(QTest::qWaitFor([w] { return w->hasFigures(); }, 20000));
        QVERIFY(w->tabs()->isVisible() && w->pdfButton()->isEnabled());
        games = w->figures().games;
        w->close();
    });
    QVERIFY(openAnalysis(nullptr, ahead, *settings_, ui_));
    QCOMPARE(games, 20000 - 3 * 5600);
    QVERIFY(ui_.messages.isEmpty());
}

void TestAnalysisWindow::aheadGivesTheDirectFigures() {
    for (const QString& year : {QStringLiteral("2024"), QStringLiteral("2026")}) {
        const StatsQuery query = selectionFrom(year);
        AnalysisAhead ahead(bigFile_, query);
        // Without a callback, wait blocks until the pass has ended.
        const AnalysisOutcome out = ahead.wait();
        QCOMPARE(out.status, AnalysisOutcome::Status::Done);
        const AnalysisOutcome direct = runAnalysis(*Database::open(bigFile_), query);
        QCOMPARE(out.figures->games, direct.figures->games);
        QCOMPARE(shownFigures(*out.figures), shownFigures(*direct.figures));
        // The same pointer, not just equal figures: a later wait returns the stored result and
        // does not run the pass again.
        QVERIFY(ahead.wait().figures == out.figures); // ended: the same at once
    }
}

void TestAnalysisWindow::aheadStopsAndWaits() {
    AnalysisAhead stopped(bigFile_, selectionFrom(QStringLiteral("2024")));
    // Stopped right after the start, while 20,000 games are far from read. The wait below then
    // returns with the status Cancelled and no figures.
    stopped.cancel();
    QVERIFY(stopped.cancelled());
    QCOMPARE(stopped.wait().status, AnalysisOutcome::Status::Cancelled);

    // Another program holds the file: the pass waits for it. A wait given
    // up leaves the pass going, and the next one has its figures.
    auto other = Database::open(bigFile_);
    rawSql(*other, QStringLiteral("BEGIN EXCLUSIVE"));
    AnalysisAhead ahead(bigFile_, selectionFrom(QStringLiteral("2027")));
    int calls = 0;
    // The callback is asked again and again during the wait, and false ends it. Here it returns
    // true twice and false on the third call, so calls is exactly 3. Cancelled in the outcome
    // speaks of this wait; the pass itself is not cancelled.
    const AnalysisOutcome given = ahead.wait([&calls](std::int64_t) { return ++calls < 3; });
    QCOMPARE(given.status, AnalysisOutcome::Status::Cancelled);
    QCOMPARE(calls, 3);
    QVERIFY(!ahead.cancelled());
    rawSql(*other, QStringLiteral("ROLLBACK"));
    const AnalysisOutcome out = ahead.wait();
    QCOMPARE(out.status, AnalysisOutcome::Status::Done);
    QCOMPARE(out.figures->games, 20000 - 3 * 5600);
}

void TestAnalysisWindow::aheadTellsItsErrors() {
    const QString gone = dir_.filePath(QStringLiteral("gone.mdb"));
    AnalysisAhead missing(gone, selectionFrom(QStringLiteral("2024")));
    // The error arises on the thread of the pass and is thrown to whoever waits. It is kept, so
    // the second wait must throw the same one and not return an empty outcome.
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
    // The first pass may still be running, so the button must already hold the pass of the second
    // selection. Compared are the parameters of the query, which carry the dates.
    QCOMPARE(w.analysisButton()->analysis()->query().params,
             selectionFrom(QStringLiteral("2027")).params);
    std::int64_t shown = 0;
    onAnalysisWindow([&](GameAnalysis& a) { shown = a.figures().games; });
    QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
    QCOMPARE(shown, 20000 - 3 * 5600);
    // Window and statistics must speak of the same selection, so the 3200 games of 2027 are
    // expected in both.
    QCOMPARE(QString::number(shown), w.totalValue(kGamesRow)->text());
    QVERIFY(ui_.messages.isEmpty());
}

// The pass of a selection begins with its calculation; a calculation that
// is cancelled stops it and keeps the last selection; one that is done
// keeps it going.
void TestAnalysisWindow::analysisRunsBesideTheCalculation() {
    auto db = Database::open(bigFile_);
    ScoreCalc w(*db, *settings_, ui_);
    AnalysisButton* b = w.analysisButton();
    // Counted after the window is made, so that threads started with the window are not taken for
    // the pass.
    const int before = threadCount();
    StatsRequest r;
    r.dateBoxes[kStartYearBox] = QStringLiteral("2024");
    b->calculationStarting(r);
    QVERIFY(threadCount() > before); // the pass (and its analysing thread)
    StatsOutcome cancelled;
    cancelled.status = StatsOutcome::Status::Cancelled;
    b->calculated(cancelled, r);
    // An exact count, right after the call: the button must wait for the threads to end, and not
    // merely ask them to.
    QCOMPARE(threadCount(), before);
    QVERIFY(!b->analysis());
    QVERIFY(!b->isEnabled());

    b->calculationStarting(r);
    const StatsOutcome done = calculateStats(*db, r);
    b->calculated(done, r);
    QVERIFY(b->isEnabled());
    // A pass has at most two threads, its own and the one that analyses. A second pass started by
    // the finished calculation would go beyond that.
    QVERIFY(threadCount() <= before + 2); // the same pass, not a second one
    QCOMPARE(b->analysis()->wait().figures->games, std::int64_t(done.result->games));
}

void TestAnalysisWindow::failedAnalysisToldOnTheClick() {
    QTemporaryDir dir;
    const QString path = newFile(dir);
    auto db = Database::open(path);
    // 30 games are 20 on 2024/03/01 and 10 on the day after, so game number 4 occurs on both days.
    // The message is expected to name the first day, where the pass meets the value first.
    addGames(*db, sampleGames(30));
    // A flag the statistics never read, which the analysis refuses.
    rawSql(*db, QStringLiteral("UPDATE Score SET F2Foul = 5 WHERE gameno = 4"));
    ScoreCalc w(*db, *settings_, ui_);
    w.dateBox(kStartYearBox)->setText(QStringLiteral("2024"));
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QVERIFY(w.analysisButton()->isEnabled());
    // Waits until the pass has failed, so that the check for silence below is made after the error
    // and not before it. The events handled next would deliver a message that was already on its
    // way.
    QVERIFY_THROWS_EXCEPTION(platform::DbError, w.analysisButton()->analysis()->wait());
    QCoreApplication::processEvents();
    QVERIFY(ui_.messages.isEmpty()); // nothing told before the click

    bool opened = false;
    const QString told = StatsMessages::analysisBadValue(
        QStringLiteral("F2Foul"), QStringLiteral("2024/03/01"), 4, QStringLiteral("5"));
    // The second click shows that a failure is not remembered as the final answer: the analysis
    // runs again and adds a message of its own, so there are as many messages as clicks.
    for (int click = 1; click <= 2; ++click) {
        onAnalysisWindow([&](GameAnalysis&) { opened = true; });
        QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
        QCOMPARE(ui_.messages.size(), click); // every click runs it again
        QVERIFY(ui_.messages.last().startsWith(told));
    }
    // The work given to onAnalysisWindow runs only on a window with figures, so this says that no
    // window ever came to show any.
    QVERIFY(!opened);
}

void TestAnalysisWindow::closingLeavesNoThread() {
    auto db = Database::open(bigFile_);
    // Taken while db is open, so its connection is in the list; any further name at the end would
    // be a connection that a pass has left behind.
    const QStringList connections = QSqlDatabase::connectionNames();
    {
        ScoreCalc w(*db, *settings_, ui_);
        w.show();
        const int before = threadCount();
        w.dateBox(kStartYearBox)->setText(QStringLiteral("2024"));
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        // The pass runs beside the calculation and may be done by now; the
        // next calculation's pass, just begun, is far from done.
        StatsRequest next;
        next.dateBoxes[kStartYearBox] = QStringLiteral("2024");
        w.analysisButton()->calculationStarting(next);
        QVERIFY(threadCount() > before);
        // Closing has to stop the pass and wait for its threads. The count is compared directly
        // afterwards, with no time given for a thread to end later.
        w.close();
        QVERIFY(!w.analysisButton()->analysis());
        QCOMPARE(threadCount(), before);
    }
    // Compared after the block, when the window is destroyed too. A connection left in the list
    // would keep the file open.
    QCOMPARE(QSqlDatabase::connectionNames(), connections);
}

// The tests show widgets, so they need the full QApplication that QTEST_MAIN makes. The moc file
// is included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestAnalysisWindow)
#include "tst_analysiswindow.moc"
