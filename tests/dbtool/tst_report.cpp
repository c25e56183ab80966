// pinvora-db report on real database files: the JSON object against the
// analysis window's figures on the same file, the text lines, the same
// selection as "stats", and the messages of the command line.
#include "StatsFixture.h"
#include "ToolRun.h"

#include "dbtool/core/DbTool.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/AnalysisButton.h"
#include "stats/widgets/GameAnalysis.h"
#include "stats/widgets/ScoreCalc.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>

using namespace pinvora;
using namespace statsfixture;
using dbtool::DbToolMessages;
using stats::StatsMessages;

namespace {

using Run = test::ToolRun;

Run runTool(const QStringList& args) {
    return test::tool(args);
}

// Puts the command word in front, so the tests below list only what a user types after "report".
Run report(const QStringList& args) {
    return runTool(QStringList{QStringLiteral("report")} + args);
}

// Parses the tool's standard output. Text that is not JSON only gives a warning here and an empty
// object comes back, so the failure shows later, when num() finds no key and yields -1.
QJsonObject json(const Run& r) {
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(r.out.toUtf8(), &e);
    if (e.error != QJsonParseError::NoError)
        qWarning("%s", qPrintable(e.errorString()));
    return d.object();
}

// The fallback is -1 and not 0, so a key that is missing, or holds something other than a whole
// number, cannot pass for a count of nothing.
qint64 num(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toInteger(-1);
}

// The window's figures: the statistics window calculated from the year
// given, its 分析 button clicked, the analysis window read.
std::shared_ptr<const stats::AnalysisFigures>
windowFigures(const QString& file, const QString& year, QStringList* shown) {
    auto db = Database::open(file);
    platform::Settings settings(QStringLiteral("test_report"));
    platform::ScriptedUi ui;
    stats::ScoreCalc w(*db, settings, ui);
    // Only the start year is filled in, to match a tool run that is given --from and no other
    // selection.
    w.dateBox(stats::kStartYearBox)->setText(year);
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    std::shared_ptr<const stats::AnalysisFigures> figures;
    // The timer has to be set before the click on the analysis button. That click opens a modal
    // window and does not return until it is closed, so the reading is done by this callback from
    // inside the window's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* a = qobject_cast<stats::GameAnalysis*>(m)) {
            // The figures go into an object of their own, because the window they are read from is
            // closed a few lines further down and the caller compares them much later.
            figures = std::make_shared<const stats::AnalysisFigures>(a->figures());
            for (int row = 0; row < a->figuresTable()->rowCount(); ++row)
                *shown << a->figuresTable()->item(row, 1)->text();
        }
        // Whatever modal window is up gets closed, even one of another type. Otherwise the click
        // would never return; figures then stays null and the caller's QVERIFY reports it.
        if (m)
            m->close();
    });
    QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
    return figures;
}

} // namespace

// initTestCase() makes the two database files once and the tests only read them: generated_ for
// the comparison of figures and text, shapes_ for the selections and the messages.
class TestReportCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void jsonAgreesWithTheWindow();
    void textLines();
    void selectsWhatStatsSelects_data();
    void selectsWhatStatsSelects();
    void messages_data();
    void messages();
    void missingFile();

private:
    QTemporaryDir dir_;
    QString generated_;
    QString shapes_;
};

void TestReportCommand::initTestCase() {
    QVERIFY(dir_.isValid());
    // Settings in INI format for the user now land in the temporary folder. This must come before
    // a QSettings object is made, so that the test neither reads nor changes the real settings of
    // whoever runs it.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       dir_.filePath(QStringLiteral("settings")));
    generated_ = dir_.filePath(QStringLiteral("generated.mdb"));
    QCOMPARE(runTool({QStringLiteral("generate"), generated_, QStringLiteral("--games"),
                      QStringLiteral("400")})
                 .status,
             0);
    shapes_ = shapesFile(dir_, Shapes::WithOddBalls);
}

// Runs the tool and the window on the same file from the same year, then compares them figure by
// figure. The window serves as the reference; the sums further down check the JSON against itself.
void TestReportCommand::jsonAgreesWithTheWindow() {
    const Run r = report(
        {generated_, QStringLiteral("--from"), QStringLiteral("1900"), QStringLiteral("--json")});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    const QJsonObject o = json(r);
    QStringList shown;
    const auto f = windowFigures(generated_, QStringLiteral("1900"), &shown);
    QVERIFY(f);

    // Each JSON key is paired with the window's figure. The key is also the failure message, so a
    // mismatch names the count that differs.
    const std::pair<const char*, qint64> counts[] = {
        {"games", f->games},
        {"strikes", f->strikes},
        {"strike_chances", f->strikeChances},
        {"spares", f->spares},
        {"spare_chances", f->spareChances},
        {"open_frames", f->openFrames},
        {"clean_games", f->cleanGames},
        {"first_ball_pins", f->firstBallPins},
        {"first_balls", f->firstBalls},
        {"fouls", f->fouls},
        {"high_game", f->highGame},
        {"low_game", f->lowGame},
        {"high_series", f->highSeries},
        {"splits", f->splits},
        {"splits_converted", f->splitsConverted},
        {"single_pin_leaves", f->singlePinLeaves},
        {"single_pin_converted", f->singlePinConverted},
        {"multi_pin_leaves", f->multiPinLeaves},
        {"multi_pin_converted", f->multiPinConverted},
    };
    for (const auto& [key, value] : counts)
        QVERIFY2(num(o, key) == value, key);
    // The file was generated with 400 games, so this shows that a start year of 1900 leaves none
    // of them out.
    QCOMPARE(num(o, "games"), 400);
    // Without fouls and splits in the file, the comparisons of those counts would only compare
    // zero with zero.
    QVERIFY(num(o, "fouls") > 0 && num(o, "splits") > 0); // the generator makes both
    QCOMPARE(o.value(QStringLiteral("single_pin_gain")).toDouble(), f->singlePinGain());
    // The three kinds of leave divide the spare chances between them, with no overlap and no
    // remainder.
    QCOMPARE(num(o, "splits") + num(o, "single_pin_leaves") + num(o, "multi_pin_leaves"),
             num(o, "spare_chances"));

    // The window's lines are made of the same counts.
    QCOMPARE(shown.at(0), QStringLiteral("400"));
    // The counts in the expected text come from the JSON and the percentage from the window's
    // figures, so the line fails if either side disagrees with what was shown.
    QCOMPARE(shown.at(1), StatsMessages::ofChances(num(o, "strikes"), num(o, "strike_chances"),
                                                   stats::percentText(f->strikeRate())));
    QCOMPARE(shown.at(2), StatsMessages::ofChances(num(o, "spares"), num(o, "spare_chances"),
                                                   stats::percentText(f->spareRate())));

    const QJsonArray leaves = o.value(QStringLiteral("leaves")).toArray();
    const std::vector<stats::LeaveEntry> byCount = f->leavesByCount();
    // The lists are compared entry by entry, so the order of the leaves is part of the test and
    // not just their content.
    QCOMPARE(leaves.size(), static_cast<qsizetype>(byCount.size()));
    qint64 leaveTotal = 0;
    for (qsizetype i = 0; i < leaves.size(); ++i) {
        const QJsonObject l = leaves.at(i).toObject();
        QCOMPARE(
            l.value(QStringLiteral("pins")).toString(),
            QString::fromStdString(stats::leaveText(byCount[static_cast<std::size_t>(i)].pins)));
        QCOMPARE(num(l, "count"), byCount[static_cast<std::size_t>(i)].count);
        QCOMPARE(num(l, "converted"), byCount[static_cast<std::size_t>(i)].converted);
        // Counts may repeat but never rise from one leave to the next.
        if (i > 0)
            QVERIFY(num(l, "count") <= num(leaves.at(i - 1).toObject(), "count"));
        leaveTotal += num(l, "count");
    }
    // Each spare chance belongs to exactly one leave, so the counts of the leaves add up to the
    // chances.
    QCOMPARE(leaveTotal, num(o, "spare_chances"));

    const QJsonArray pins = o.value(QStringLiteral("per_pin")).toArray();
    QCOMPARE(pins.size(), 10);
    // Index p counts from 0 in both the JSON array and perPin.
    for (int p = 0; p < 10; ++p) {
        const QJsonObject pin = pins.at(p).toObject();
        const stats::PinFigures& w = f->perPin[static_cast<std::size_t>(p)];
        QCOMPARE(num(pin, "left_after_first"), w.leftAfterFirst);
        // For the first ball each pin has the same number of chances, namely the number of first
        // balls. Chances on the second ball differ by pin and so are compared with the pin's own
        // figure.
        QCOMPARE(num(pin, "first_chances"), num(o, "first_balls"));
        QCOMPARE(num(pin, "left_after_second"), w.leftAfterSecond);
        QCOMPARE(num(pin, "second_chances"), w.secondChances);
    }
}

// Builds the expected lines by running the analysis directly on the file, without a window, and
// looks for them in the tool's text.
void TestReportCommand::textLines() {
    const Run r = report({generated_, QStringLiteral("--from"), QStringLiteral("1900")});
    QCOMPARE(r.status, 0);
    auto db = Database::open(generated_);
    stats::StatsRequest request;
    request.dateBoxes[stats::kStartYearBox] = QStringLiteral("1900");
    const auto out = stats::runAnalysis(*db, *stats::prepareStats(request).query);
    QStringList expected;
    for (const auto& l : stats::analysisLines(*out.figures))
        expected << l.caption + u' ' + l.value;
    // The analysis lines must open the output, in this order and with nothing between them; the
    // rule, the leaves and the pins are only looked for somewhere in the text.
    QVERIFY(r.out.startsWith(expected.join(u'\n') + u'\n'));
    QVERIFY(r.out.contains(StatsMessages::singlePinGainRule()));
    // The line breaks on both sides make this a match of a whole line. Without them, a line ending
    // in 1 would also be found inside one ending in 12.
    for (const auto& l : stats::leaveLines(*out.figures))
        QVERIFY(r.out.contains(u'\n' + l.caption + u' ' + l.value + u'\n'));
    for (const auto& l : stats::pinLines(*out.figures))
        QVERIFY(r.out.contains(u'\n' + l.caption + u' ' + l.value + u'\n'));
}

void TestReportCommand::selectsWhatStatsSelects_data() {
    QTest::addColumn<QStringList>("options");
    // The same day is written with and without a leading zero in the month, and both forms have to
    // mean the same date.
    QTest::newRow("dates") << QStringList{"--from", "1997/9/30", "--to", "1997/09/30"};
    QTest::newRow("ball1") << QStringList{"--from", "1997", "--ball1", "B01"};
    QTest::newRow("attribute") << QStringList{"--from", "1997", "--attr", " A"};
    QTest::newRow("weights") << QStringList{"--from", "1997",         "--min-weight",
                                            "14",     "--max-weight", "15"};
    // The quote and the SQL in this text must stay part of a maker's name to compare with, and
    // must not change the query.
    QTest::newRow("maker") << QStringList{"--from", "1997", "--maker", "'; DROP TABLE Score; --"};
}

// Runs "stats" and "report" with the same options and compares the exit status and the number of
// games. If the report printed no JSON, num() gives -1 and the line looked for cannot match.
void TestReportCommand::selectsWhatStatsSelects() {
    QFETCH(QStringList, options);
    const Run s = runTool(QStringList{QStringLiteral("stats"), shapes_} + options);
    const Run r = report(QStringList{shapes_} + options + QStringList{QStringLiteral("--json")});
    QCOMPARE(r.status, s.status);
    const QString gamesLine = StatsMessages::totalCaption(stats::kGamesRow) +
                              QStringLiteral(" %1\n").arg(num(json(r), "games"));
    QVERIFY2(s.out.startsWith(gamesLine), qPrintable(s.out));
}

void TestReportCommand::messages_data() {
    QTest::addColumn<QStringList>("args"); // "@" stands for the shapes file
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    // Mistakes on the command line are wrapped in the report's own problem text, while messages of
    // the calculation, such as a missing start year, are expected bare.
    const auto problem = [](const QString& what) {
        return DbToolMessages::reportProblem(what) + u'\n';
    };
    // Status 3 means the request was valid but matched no game; status 1 means the request itself
    // was refused.
    QTest::newRow("no game") << QStringList{"@", "--from", "2030"} << 3
                             << StatsMessages::noData() + u'\n';
    QTest::newRow("no start year") << QStringList{"@"} << 1 << StatsMessages::noStartYear() + u'\n';
    QTest::newRow("unknown option")
        << QStringList{"@", "--from", "1997", "--csv"} << 1
        << problem(DbToolMessages::statsUnknownOption(QStringLiteral("--csv")));
    QTest::newRow("json twice") << QStringList{"@", "--json", "--from", "1997", "--json"} << 1
                                << problem(DbToolMessages::givenTwice(QStringLiteral("--json")));
    QTest::newRow("no file") << QStringList{"--from", "1997"} << 1
                             << problem(DbToolMessages::noFile());
    // Help that was asked for is no error: the status is 0, the error output stays empty and the
    // text goes to standard output.
    QTest::newRow("help") << QStringList{"--help"} << 0 << QString();
}

void TestReportCommand::messages() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, err);
    args.replaceInStrings(QStringLiteral("@"), shapes_);
    const Run r = report(args);
    QCOMPARE(r.err, err);
    QCOMPARE(r.status, status);
    if (args.contains(QStringLiteral("--help")))
        QCOMPARE(r.out, DbToolMessages::reportHelp());
}

void TestReportCommand::missingFile() {
    const Run missing = report({dir_.filePath(QStringLiteral("none.mdb")), QStringLiteral("--from"),
                                QStringLiteral("1997")});
    // A file that is not there has a status of its own, 2. The wording is left open and only has
    // to be present.
    QCOMPARE(missing.status, 2);
    QVERIFY(!missing.err.isEmpty());
}

// The analysis window is made of widgets and needs a full QApplication, which the main without a
// GUI would not create.
QTEST_MAIN(TestReportCommand)
#include "tst_report.moc"
