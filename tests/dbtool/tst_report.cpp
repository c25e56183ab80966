// pinvora-db report on real database files: the JSON object against the
// analysis window's figures on the same file, the text lines, the same
// selection as "stats", and the messages of the command line.
#include "ContextFixture.h"
#include "StatsFixture.h"
#include "ToolRun.h"

#include "dbtool/core/DbTool.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "records/core/Context.h"
#include "stats/core/AnalysisFigureTable.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/RateEvidence.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/AnalysisButton.h"
#include "stats/widgets/GameAnalysis.h"
#include "stats/widgets/ScoreCalc.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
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

Run report(const QStringList& args) {
    return runTool(QStringList{QStringLiteral("report")} + args);
}

// A parse failure is only warned about, and the object returned is then empty. The test fails
// later, when num() finds no key and gives -1, so the warning in the log is the place to look for
// the cause.
QJsonObject json(const Run& r) {
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(r.out.toUtf8(), &e);
    if (e.error != QJsonParseError::NoError)
        qWarning("%s", qPrintable(e.errorString()));
    return d.object();
}

// The fallback of -1 can't be mistaken for a count, so a key that is absent or holds no whole
// number fails the comparison instead of passing as 0.
qint64 num(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toInteger(-1);
}

// The window's figures: the statistics window calculated from the year
// given, its 分析 button clicked, the analysis window read.
std::shared_ptr<const stats::AnalysisFigures>
windowFigures(const QString& file, const QString& year, QMap<QString, QString>* shown) {
    // The database, settings and scripted user interface are declared before the window because
    // the window is given references to them. Locals are destroyed in reverse order, so the window
    // goes first.
    auto db = Database::open(file);
    platform::Settings settings(QStringLiteral("test_report"));
    platform::ScriptedUi ui;
    stats::ScoreCalc w(*db, settings, ui);
    w.dateBox(stats::kStartYearBox)->setText(year);
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    std::shared_ptr<const stats::AnalysisFigures> figures;
    // The timer has to be set before the click below. The click opens a modal window and comes
    // back only once that window is closed, so the reading must run from inside the modal event
    // loop. The lambda captures locals by reference, which holds because it runs before this
    // function returns.
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        auto* a = qobject_cast<stats::GameAnalysis*>(m);
        // the window opens at once and shows its figures when the pass ends
        if (a && QTest::qWaitFor([a] { return a->hasFigures(); }, 20000)) {
            // The figures are copied, since the analysis window is closed a moment later and the
            // caller compares them long after. If the window doesn't appear or has no figures
            // within 20 seconds, the pointer stays null and the caller's check on it fails.
            figures = std::make_shared<const stats::AnalysisFigures>(a->figures());
            // Column 0 holds the caption and column 1 the value, so a test can look a line up by
            // its caption whatever its row.
            for (int row = 0; row < a->figuresTable()->rowCount(); ++row)
                shown->insert(a->figuresTable()->item(row, 0)->text(),
                              a->figuresTable()->item(row, 1)->text());
        }
        // Whatever modal window is active gets closed, even one of another type or one without
        // figures. Otherwise the click that opened it would keep waiting and the test would hang.
        if (m)
            m->close();
    });
    QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
    return figures;
}

// Racks as stored: 1 standing, 2 taken by the first ball, 3 by the second.
const QString kStrike = QStringLiteral("2222222222");
// The position in the string is the pin number less one. Nine 2s make a first ball of 9, and the 1
// in the last place is pin 10, still standing after the second ball.
const QString kTenLeft = QStringLiteral("2222222221");   // pin 10 left and missed
// The 3 stands at index 6, which is pin 7. The first ball takes nine pins and the second takes the
// last one, a spare.
const QString kSevenMade = QStringLiteral("2222223222"); // pin 7 left and converted

// Three games whose figures are worked out by hand in the tests, and two
// rows without a GameScore that the analysis skips:
// - 2020/01/01 No 1, 90: every frame 9 and pin 10 missed; converting each
//   would make nine spares of 19 and a tenth frame of 10 (no bonus ball was
//   thrown): 181, a gain of 91.
// - 2020/01/01 No 2, 191: every frame a spare of pin 7, a strike in the
//   bonus rack.
// - 2020/01/02 No 1, 300: twelve strikes.
QString handFile(const QTemporaryDir& dir) {
    const QString path = newFile(dir, QStringLiteral("hand.mdb"));
    auto db = Database::open(path);
    Game missed(QStringLiteral("2020/01/01"), 1, 90, 90);
    Game spares(QStringLiteral("2020/01/01"), 2, 191, 191);
    Game perfect(QStringLiteral("2020/01/02"), 1, 300, 300);
    // Only the ten frames are filled here. The missed game needs no more racks, while the other
    // two get their bonus racks below.
    for (int r = 0; r < 10; ++r) {
        missed.racks[r] = kTenLeft;
        spares.racks[r] = kSevenMade;
    }
    // Index 10 is the eleventh rack, the one bonus ball after a spare in the tenth frame. It makes
    // that frame 20, so the game is 9 * 19 + 20 = 191.
    spares.racks[10] = kStrike;
    // Ten frames and two bonus balls make twelve racks, all of them strikes, so the whole list is
    // replaced.
    perfect.racks = QStringList(12, kStrike);
    addGames(*db, {missed,
                   spares,
                   perfect,
                   {QStringLiteral("2020/01/03"), 1, 0, 0},
                   {QStringLiteral("2020/01/03"), 2, 0, 0}});
    // The games are added with a score of 0, and the NULL is set afterwards by SQL. The date picks
    // out just the two rows of 2020/01/03, which the tests expect to see as "skipped": 2.
    rawSql(*db, QStringLiteral("UPDATE Score SET GameScore = NULL WHERE gamedate = '2020/01/03'"));
    return path;
}

// A value of the JSON object by path: "per_pin/6/single_left" (pin 7).
QJsonValue at(const QJsonObject& o, const QString& path) {
    // Each step goes one level down. A step that reads as a number indexes an array, and any other
    // step names a key of an object. For "per_pin/6/single_left" that is the key, the entry at
    // index 6, then the key in it. A wrong step gives an undefined value that the remaining steps
    // pass on, so the caller's default shows up.
    QJsonValue v = o;
    for (const QString& step : path.split(u'/')) {
        bool isIndex = false;
        const int i = step.toInt(&isIndex);
        v = isIndex ? v.toArray().at(i) : v.toObject().value(step);
    }
    return v;
}

} // namespace

// Qt Test runs initTestCase() first and then the other slots in the order declared. A slot with a
// partner ending in _data runs once for each row the partner adds. The three files built at the
// start are shared by the tests, which only read them; a test that needs other contents makes its
// own file in dir_ under a name of its own.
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
    void handFigures_data();
    void handFigures();
    void handLines();
    void linesNameDeclaredCounts();
    void contextByHand();
    void contextOfAFileWithoutRacks();
    void leftHandedFile();
    void contextText();

private:
    // Every database file and the settings live in this directory, which is deleted together with
    // the test object.
    QTemporaryDir dir_;
    QString generated_;
    QString shapes_;
    QString hand_;
};

void TestReportCommand::initTestCase() {
    QVERIFY(dir_.isValid());
    // INI settings of the user scope are sent to the temporary directory, so the test doesn't
    // depend on the settings of the person running it. The path applies only to QSettings objects
    // created later, so this comes before the tool or a window is used.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       dir_.filePath(QStringLiteral("settings")));
    generated_ = dir_.filePath(QStringLiteral("generated.mdb"));
    // The file comes from the tool's own "generate" command. A failure here ends initTestCase(),
    // and Qt Test then skips the remaining tests instead of running them on a file that isn't
    // there.
    QCOMPARE(runTool({QStringLiteral("generate"), generated_, QStringLiteral("--games"),
                      QStringLiteral("400")})
                 .status,
             0);
    shapes_ = shapesFile(dir_, Shapes::WithOddBalls);
    hand_ = handFile(dir_);
}

void TestReportCommand::jsonAgreesWithTheWindow() {
    // The start year 1900 is given to the tool and to the window alike, so that both select the
    // same games. The check further down for 400 games shows that this is the whole file.
    const Run r = report(
        {generated_, QStringLiteral("--from"), QStringLiteral("1900"), QStringLiteral("--json")});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    const QJsonObject o = json(r);
    QMap<QString, QString> shown;
    const auto f = windowFigures(generated_, QStringLiteral("1900"), &shown);
    QVERIFY(f);

    // Each JSON key is paired with the field of the window's figures it must equal. A new count in
    // the report needs a line here to be compared, and the key serves as the failure message.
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
        {"double_chances", f->doubleChances},
        {"doubles", f->doubles},
        {"fill_balls", f->fillBalls},
        {"fill_pins", f->fillPins},
    };
    for (const auto& [key, value] : counts)
        QVERIFY2(num(o, key) == value, key);
    QCOMPARE(num(o, "games"), 400);
    QVERIFY(num(o, "fouls") > 0 && num(o, "splits") > 0); // the generator makes both
    QCOMPARE(o.value(QStringLiteral("single_pin_gain")).toDouble(), f->singlePinGain());
    // Every leave falls into exactly one of three classes, so the classes add up to the spare
    // chances. A split is therefore not counted among the multi-pin leaves as well.
    QCOMPARE(num(o, "splits") + num(o, "single_pin_leaves") + num(o, "multi_pin_leaves"),
             num(o, "spare_chances"));

    // Strict bounds on both sides keep the rate between 0% and 100%, where a mix-up of the two
    // counts would show. They also keep the division for the doubles line below from dividing by
    // zero.
    QVERIFY(num(o, "doubles") > 0 && num(o, "doubles") < num(o, "double_chances"));
    // Fill balls must exist, because the average further down divides by their number.
    QVERIFY(num(o, "fill_balls") > 0 && num(o, "fill_pins") > 0);
    QCOMPARE(o.value(QStringLiteral("median_score")).toDouble(), f->medianScore);
    QCOMPARE(o.value(QStringLiteral("score_stddev")).toDouble(), f->scoreStddev);

    // The window's lines are made of the same counts.
    QCOMPARE(shown.value(StatsMessages::gamesFigure()), QStringLiteral("400"));
    // The expected text is put together from the JSON counts, while the percentage comes from the
    // window's figures. The line matches only if both sources agree.
    QCOMPARE(shown.value(StatsMessages::strikeRate()),
             StatsMessages::ofChances(num(o, "strikes"), num(o, "strike_chances"),
                                      stats::percentText(f->strikeRate())));
    QCOMPARE(shown.value(StatsMessages::spareRate()),
             StatsMessages::ofChances(num(o, "spares"), num(o, "spare_chances"),
                                      stats::percentText(f->spareRate())));
    // Here the percentage itself is worked out from the two JSON counts, so the window's rate is
    // checked against the report's numbers.
    QCOMPARE(shown.value(StatsMessages::doubles()),
             StatsMessages::ofChances(num(o, "doubles"), num(o, "double_chances"),
                                      stats::percentText(100.0 * num(o, "doubles") /
                                                         num(o, "double_chances"))));
    QCOMPARE(shown.value(StatsMessages::fillBallAverage()),
             StatsMessages::fillBallValue(
                 QString::number(double(num(o, "fill_pins")) / num(o, "fill_balls"), 'f', 2),
                 num(o, "fill_balls")));
    QCOMPARE(shown.value(StatsMessages::medianScore()),
             QString::number(o.value(QStringLiteral("median_score")).toDouble(), 'f', 2));
    QCOMPARE(shown.value(StatsMessages::scoreStddev()),
             QString::number(o.value(QStringLiteral("score_stddev")).toDouble(), 'f', 2));

    // By game number and by month: every game once, in ascending order.
    for (const char* key : {"by_game_number", "by_month"}) {
        // Both arrays split the same games, one by game number and one by month, so the games and
        // pins of their rows must add up to the totals. An entry lacking a key would add -1 and
        // upset the sum.
        const QJsonArray rows = o.value(QLatin1String(key)).toArray();
        qint64 games = 0, pins = 0;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            games += num(row, "games");
            pins += num(row, "pins");
            // Months are compared as text and must strictly rise, which also rules out the same
            // month appearing twice. The first row has no row before it and is left out.
            if (i > 0 && QByteArray(key) == "by_month")
                QVERIFY(row.value(QStringLiteral("month")).toString() >
                        rows.at(i - 1).toObject().value(QStringLiteral("month")).toString());
            if (i > 0 && QByteArray(key) == "by_game_number")
                QVERIFY(num(row, "gameno") > num(rows.at(i - 1).toObject(), "gameno"));
        }
        // With a single row the order checks in the loop would never run, so more than one is
        // required.
        QVERIFY2(rows.size() > 1, key);
        QCOMPARE(games, num(o, "games"));
        QCOMPARE(pins, f->scoreSum);
    }
    const QJsonArray numbers = o.value(QStringLiteral("by_game_number")).toArray();
    // The sizes are compared first. A failing QCOMPARE leaves the test function, so the loop can't
    // index past the end of the window's list.
    QCOMPARE(numbers.size(), static_cast<qsizetype>(f->byGameNumber.size()));
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const stats::GameNumberTally& t = f->byGameNumber[static_cast<std::size_t>(i)];
        QCOMPARE(num(numbers.at(i).toObject(), "gameno"), t.gameNo);
        QCOMPARE(num(numbers.at(i).toObject(), "pins"), t.pins);
    }

    // The pins lost: the window's ledger, ranked, its single pins adding up
    // to the single-pin gain; one entry per missed leave.
    const QJsonArray lost = o.value(QStringLiteral("pins_lost")).toArray();
    // The ledger comes ranked from the window's figures, and the JSON must keep that order,
    // because entries are compared position by position.
    const std::vector<stats::LeaveLossEntry> ledger = f->pinsLostByLeave();
    QCOMPARE(lost.size(), static_cast<qsizetype>(ledger.size()));
    qint64 singles = 0, missed = 0;
    for (qsizetype i = 0; i < lost.size(); ++i) {
        const QJsonObject l = lost.at(i).toObject();
        const stats::LeaveLossEntry& e = ledger[static_cast<std::size_t>(i)];
        QCOMPARE(l.value(QStringLiteral("pins")).toString(),
                 QString::fromStdString(stats::leaveText(e.pins)));
        QCOMPARE(num(l, "missed"), e.missed);
        QCOMPARE(num(l, "pins_lost"), e.pinsLost);
        // Neighbours may be equal but never rising, since two leaves can cost the same number of
        // pins.
        if (i > 0)
            QVERIFY(num(l, "pins_lost") <= num(lost.at(i - 1).toObject(), "pins_lost"));
        // Only leaves of one pin go into this sum, which must equal the total single-pin gain. In
        // the hand-made file that would be the ten missed 10 pins, worth 91 pins together.
        if (stats::pinCount(e.pins) == 1)
            singles += e.pinsLost;
        missed += e.missed;
    }
    QCOMPARE(singles, num(o, "single_pin_gain_total"));
    // Each spare chance is either converted or missed, so the misses over all leaves are the
    // chances less the spares.
    QCOMPARE(missed, num(o, "spare_chances") - num(o, "spares"));

    const QJsonArray leaves = o.value(QStringLiteral("leaves")).toArray();
    const std::vector<stats::LeaveEntry> byCount = f->leavesByCount();
    QCOMPARE(leaves.size(), static_cast<qsizetype>(byCount.size()));
    qint64 leaveTotal = 0;
    for (qsizetype i = 0; i < leaves.size(); ++i) {
        const QJsonObject l = leaves.at(i).toObject();
        QCOMPARE(
            l.value(QStringLiteral("pins")).toString(),
            QString::fromStdString(stats::leaveText(byCount[static_cast<std::size_t>(i)].pins)));
        QCOMPARE(num(l, "count"), byCount[static_cast<std::size_t>(i)].count);
        QCOMPARE(num(l, "converted"), byCount[static_cast<std::size_t>(i)].converted);
        // The most frequent leave comes first, and equal counts may stand side by side.
        if (i > 0)
            QVERIFY(num(l, "count") <= num(leaves.at(i - 1).toObject(), "count"));
        leaveTotal += num(l, "count");
    }
    // Each spare chance is one leave, so the counts of all leaves together give the spare chances.
    // A leave dropped from the list would show here.
    QCOMPARE(leaveTotal, num(o, "spare_chances"));

    const QJsonArray pins = o.value(QStringLiteral("per_pin")).toArray();
    QCOMPARE(pins.size(), 10);
    // Index 0 is pin 1 and index 9 is pin 10.
    for (int p = 0; p < 10; ++p) {
        const QJsonObject pin = pins.at(p).toObject();
        const stats::PinFigures& w = f->perPin[static_cast<std::size_t>(p)];
        QCOMPARE(num(pin, "left_after_first"), w.leftAfterFirst);
        // All ten pins stand for every first ball, so each pin has the same number of first
        // chances. The second chances differ from pin to pin and are compared with the window's
        // own count.
        QCOMPARE(num(pin, "first_chances"), num(o, "first_balls"));
        QCOMPARE(num(pin, "left_after_second"), w.leftAfterSecond);
        QCOMPARE(num(pin, "second_chances"), w.secondChances);
    }
}

void TestReportCommand::textLines() {
    const Run r = report({generated_, QStringLiteral("--from"), QStringLiteral("1900")});
    QCOMPARE(r.status, 0);
    auto db = Database::open(generated_);
    stats::StatsRequest request;
    request.dateBoxes[stats::kStartYearBox] = QStringLiteral("1900");
    // The same analysis is run directly in the test, without the tool, to get the expected lines.
    // The temporary result of prepareStats() lives until the end of this statement, so its query
    // can be used in the call.
    const auto out = stats::runAnalysis(*db, *stats::prepareStats(request).query);
    QStringList expected;
    for (const auto& l : stats::analysisLines(*out.figures))
        expected << l.caption + u' ' + l.value;
    // The figure lines must open the output, one after another with nothing before or between
    // them. The sections after them are only searched for.
    QVERIFY(r.out.startsWith(expected.join(u'\n') + u'\n'));
    QVERIFY(r.out.contains(StatsMessages::singlePinGainRule()));
    // The line breaks on both sides make this a match of a whole line. Without them "7 ..." would
    // also be found inside a longer line.
    for (const auto& l : stats::leaveLines(*out.figures))
        QVERIFY(r.out.contains(u'\n' + l.caption + u' ' + l.value + u'\n'));
    for (const auto& lines :
         {stats::pinLines(*out.figures), stats::gameNumberLines(*out.figures),
          stats::monthLines(*out.figures), stats::practiceLines(*out.figures),
          stats::pinsLostLines(*out.figures)}) {
        // An empty section would pass the loop below without a single check, so each one must have
        // lines.
        QVERIFY(!lines.empty());
        for (const auto& l : lines)
            QVERIFY2(r.out.contains(u'\n' + l.caption + u' ' + l.value + u'\n'),
                     qPrintable(l.caption + u' ' + l.value));
    }
    QVERIFY(r.out.contains(StatsMessages::practiceHeader()));
    QVERIFY(r.out.contains(StatsMessages::pinsLostRule()));
}

void TestReportCommand::selectsWhatStatsSelects_data() {
    QTest::addColumn<QStringList>("options");
    // The same day is written once without and once with a leading zero, so the range covers
    // exactly that day only if both forms are understood alike.
    QTest::newRow("dates") << QStringList{"--from", "1997/9/30", "--to", "1997/09/30"};
    QTest::newRow("ball1") << QStringList{"--from", "1997", "--ball1", "B01"};
    // The attribute has a leading blank here and none in the last row.
    QTest::newRow("attribute") << QStringList{"--from", "1997", "--attr", " A"};
    QTest::newRow("weights") << QStringList{"--from", "1997",         "--min-weight",
                                            "14",     "--max-weight", "15"};
    // The quote, the semicolon and the SQL words are part of one option value, handed to both
    // commands unchanged.
    QTest::newRow("maker") << QStringList{"--from", "1997", "--maker", "'; DROP TABLE Score; --"};
    // Without --from both commands still have to choose the same games. This differs from an empty
    // --from, which messages_data() expects to be refused.
    QTest::newRow("no start") << QStringList{};
    QTest::newRow("no start, an end") << QStringList{"--to", "1997/9/30"};
    QTest::newRow("ball data with the attribute and the second ball")
        << QStringList{"--from", "1997", "--ball2", "B02", "--attr", "A", "--min-weight", "14"};
}

void TestReportCommand::selectsWhatStatsSelects() {
    QFETCH(QStringList, options);
    // Both commands get the same file and options, and only the report is asked for JSON. What is
    // expected is not a fixed number but agreement, in the exit status and in the games counted.
    const Run s = runTool(QStringList{QStringLiteral("stats"), shapes_} + options);
    const Run r = report(QStringList{shapes_} + options + QStringList{QStringLiteral("--json")});
    QCOMPARE(r.status, s.status);
    // The line break after the number matters: without it a count of 12 would also match a line
    // that says 123.
    const QString gamesLine = StatsMessages::totalCaption(stats::kGamesRow) +
                              QStringLiteral(" %1\n").arg(num(json(r), "games"));
    QVERIFY2(s.out.startsWith(gamesLine), qPrintable(s.out));
}

void TestReportCommand::messages_data() {
    QTest::addColumn<QStringList>("args"); // "@" stands for the shapes file
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    // Mistakes in the command line are reported in a common frame around the specific message, and
    // this adds it along with the closing line break.
    const auto problem = [](const QString& what) {
        return DbToolMessages::reportProblem(what) + u'\n';
    };
    // Status 3 means that the command line was fine but no game matched. Mistakes in the command
    // line give 1, and a file that can't be opened gives 2, as missingFile() checks.
    QTest::newRow("no game") << QStringList{"@", "--from", "2030"} << 3
                             << StatsMessages::noData() + u'\n';
    QTest::newRow("empty start year")
        << QStringList{"@", "--from", ""} << 1 << StatsMessages::noStartYear() + u'\n';
    QTest::newRow("unknown option")
        << QStringList{"@", "--from", "1997", "--csv"} << 1
        << problem(DbToolMessages::statsUnknownOption(QStringLiteral("--csv")));
    // The repeated option is separated by another one, so the tool must remember what it has seen
    // and not just compare neighbours.
    QTest::newRow("json twice") << QStringList{"@", "--json", "--from", "1997", "--json"} << 1
                                << problem(DbToolMessages::givenTwice(QStringLiteral("--json")));
    // The year belongs to --from and must not be taken for the file name.
    QTest::newRow("no file") << QStringList{"--from", "1997"} << 1
                             << problem(DbToolMessages::noFile());
    QTest::newRow("help") << QStringList{"--help"} << 0 << QString();
}

void TestReportCommand::messages() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, err);
    // The file's path is known only at run time, so the rows hold "@" in its place. Every "@" in
    // every argument is replaced, so a row can't use that character for anything else.
    args.replaceInStrings(QStringLiteral("@"), shapes_);
    const Run r = report(args);
    // The message is compared before the status, so a failure shows what the tool said rather than
    // only a number.
    QCOMPARE(r.err, err);
    QCOMPARE(r.status, status);
    if (args.contains(QStringLiteral("--help")))
        QCOMPARE(r.out, DbToolMessages::reportHelp());
}

void TestReportCommand::missingFile() {
    const Run missing = report({dir_.filePath(QStringLiteral("none.mdb")), QStringLiteral("--from"),
                                QStringLiteral("1997")});
    QCOMPARE(missing.status, 2);
    // The wording isn't fixed here; it is enough that something is said on the error output.
    QVERIFY(!missing.err.isEmpty());
}

void TestReportCommand::handFigures_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("expected");
    const std::pair<const char*, qint64> counts[] = {
        {"games", 3},
        {"skipped", 2},
        {"strikes", 13},        // the bonus rack, twelve in the 300
        {"strike_chances", 33}, // 10 + 11 + 12 fresh racks
        {"first_balls", 33},
        {"first_ball_pins", 310}, // 10 * 9, 10 * 9 + 10, 12 * 10
        {"spares", 10},
        {"spare_chances", 20},
        {"open_frames", 10},
        {"clean_games", 2},
        {"fouls", 0},
        {"high_game", 300},
        {"low_game", 90},
        {"high_series", 300}, // 90 + 191 on the first day
        {"splits", 0},
        {"single_pin_leaves", 20},
        {"single_pin_converted", 10},
        {"multi_pin_leaves", 0},
        {"single_pin_gain_total", 91},
        // pin 7 (index 6) and pin 10 (index 9)
        {"per_pin/6/left_after_first", 10},
        {"per_pin/6/second_chances", 10},
        {"per_pin/6/left_after_second", 0},
        {"per_pin/6/single_left", 10},
        {"per_pin/6/single_converted", 10},
        {"per_pin/9/left_after_first", 10},
        {"per_pin/9/left_after_second", 10},
        {"per_pin/9/single_left", 10},
        {"per_pin/9/single_converted", 0},
        {"per_pin/0/left_after_first", 0},
        {"per_pin/0/first_chances", 33},
    };
    for (const auto& [path, expected] : counts)
        QTest::newRow(path) << QString::fromLatin1(path) << expected;
    // one game each in 90-99, 190-199 and 300
    for (int bin = 0; bin < stats::kHistogramBins; ++bin) {
        // A bin holds ten points, so its index is the score divided by ten: 90 goes to 9, 191 to
        // 19 and 300 to 30. Every other bin must be 0, which shows that no game is counted twice
        // or put in a neighbouring bin.
        const QByteArray path = "histogram/" + QByteArray::number(bin);
        // Qt Test copies the row's name, so the local byte array may go away at the end of each
        // round.
        QTest::newRow(path.constData())
            << QString::fromLatin1(path) << qint64(bin == 9 || bin == 19 || bin == 30);
    }
}

void TestReportCommand::handFigures() {
    QFETCH(QString, path);
    QFETCH(qint64, expected);
    const Run r =
        report({hand_, QStringLiteral("--from"), QStringLiteral("2020"), QStringLiteral("--json")});
    QCOMPARE(r.status, 0);
    // The default of -1 is never among the expected values, so a row that expects 0 still fails
    // when its key is absent.
    QCOMPARE(at(json(r), path).toInteger(-1), expected);
}

// The leaves and the gain per game of the same games, their text, and the
// skipped rows said.
void TestReportCommand::handLines() {
    using M = StatsMessages;
    const QJsonObject o = json(report(
        {hand_, QStringLiteral("--from"), QStringLiteral("2020"), QStringLiteral("--json")}));
    // Going through a map drops the order, which is right here: both leaves occur ten times, and
    // neither has to come first.
    QMap<QString, std::pair<qint64, qint64>> leaves;
    for (const QJsonValue& l : o.value(QStringLiteral("leaves")).toArray())
        leaves.insert(
            l[QStringLiteral("pins")].toString(),
            {l[QStringLiteral("count")].toInteger(), l[QStringLiteral("converted")].toInteger()});
    const QMap<QString, std::pair<qint64, qint64>> expected{{QStringLiteral("7"), {10, 10}},
                                                            {QStringLiteral("10"), {10, 0}}};
    QCOMPARE(leaves, expected);
    // Only the game of 90 has missed single pins. Its gain of 91 is spread over all three games,
    // giving 30.33 each.
    QCOMPARE(o.value(QStringLiteral("single_pin_gain")).toDouble(), 91.0 / 3);

    const Run r = report({hand_, QStringLiteral("--from"), QStringLiteral("2020")});
    QCOMPARE(r.status, 0);
    // Skipped rows are mentioned on the error output while the status stays 0, so the report
    // itself is still complete and usable by a script.
    QCOMPARE(r.err, M::skipped(2) + u'\n');
    // The average is 581 / 3 = 193.67. The deviations from it are -103.67, -2.67 and 106.33; their
    // squares sum to about 22060.67, and dividing by 3 before taking the root gives 85.75.
    // Dividing by 2, as for a sample, would give about 105.03. The first-ball average is 310 / 33
    // = 9.39, and the fill balls give (9 * 9 + 10) / 10 = 9.10.
    const QStringList lines{
        M::gamesFigure() + QStringLiteral(" 3"),
        M::averageFigure() + QStringLiteral(" 193.67"), // 90, 191, 300
        M::medianScore() + QStringLiteral(" 191.00"),
        M::scoreStddev() + QStringLiteral(" 85.75"),
        M::strikeRate() + u' ' + M::ofChances(13, 33, QStringLiteral("39.39%")),
        // the 300's eleven; the bonus strike after a spare has no next ball
        M::doubles() + u' ' + M::ofChances(11, 11, QStringLiteral("100.00%")),
        M::spareRate() + u' ' + M::ofChances(10, 20, QStringLiteral("50.00%")),
        M::openFrames() + u' ' + M::perGame(QStringLiteral("3.33"), 10),
        M::cleanGames() + u' ' + M::ofChances(2, 3, QStringLiteral("66.67%")),
        M::firstBallAverage() + QStringLiteral(" 9.39"),
        // nine 9s and the bonus strike after the ten spares
        M::fillBallAverage() + u' ' + M::fillBallValue(QStringLiteral("9.10"), 10),
        M::fouls() + u' ' + M::perGame(QStringLiteral("0.00"), 0),
        M::highGame() + QStringLiteral(" 300"),
        M::lowGame() + QStringLiteral(" 90"),
        M::highSeries() + QStringLiteral(" 300"),
        M::splits() + u' ' + M::ofChances(0, 20, QStringLiteral("0.00%")),
        M::splitConversion() + u' ' + M::ofChances(0, 0, M::noRate()), // no chance
        M::singlePinConversion() + u' ' + M::ofChances(10, 20, QStringLiteral("50.00%")),
        M::multiPinConversion() + u' ' + M::ofChances(0, 0, M::noRate()),
        M::singlePinGain() + QStringLiteral(" +30.33"),
    };
    // Everything before the rule must match exactly, so an extra or reordered line fails. If the
    // rule weren't printed, indexOf() would give -1 and left() the whole output, which fails as
    // well.
    QCOMPARE(r.out.left(r.out.indexOf(M::singlePinGainRule())), lines.join(u'\n') + u'\n');
    // Pin 7 is left by 10 of the 33 first balls, which is 30.30%, and all ten are converted. Pin
    // 10 below is left just as often and never converted.
    QVERIFY(r.out.contains(
        u'\n' + M::pinNumber(7) + u' ' +
        M::pinLine(QStringLiteral("30.30%"), QStringLiteral("100.00%"), QStringLiteral("100.00%")) +
        u'\n'));
    QVERIFY(r.out.contains(
        u'\n' + M::pinNumber(10) + u' ' +
        M::pinLine(QStringLiteral("30.30%"), QStringLiteral("0.00%"), QStringLiteral("0.00%")) +
        u'\n'));
}

// Every line is made of counts (or values) that have their keys, and every
// count and value is shown by some line.
void TestReportCommand::linesNameDeclaredCounts() {
    QSet<QString> keys, values, shown;
    for (const stats::FigureCount& c : stats::figureCounts())
        keys.insert(QLatin1String(c.key));
    for (const stats::FigureValue& v : stats::figureValues())
        values.insert(QLatin1String(v.key));
    // A line names up to two keys, and a null pointer means that the place is not used.
    for (const stats::FigureLine& l : stats::figureLines())
        for (const char* k : {l.part, l.whole})
            if (k) {
                // The kind of line decides where its keys must be declared: a line showing a value
                // looks among the values, any other line among the counts. A key declared in the
                // wrong table is therefore an error too.
                const bool value = l.shown == stats::FigureLine::Shown::Value;
                QVERIFY2((value ? values : keys).contains(QLatin1String(k)), k);
                shown.insert(QLatin1String(k));
            }
    // Equality works in both directions. The loop has already refused undeclared keys, so a
    // failure here points to a count or value that no line shows.
    QCOMPARE(shown, keys + values);
}

namespace {

// The sort makes the order certain, since callers compare the result with a list written in
// alphabetical order. A value that isn't an object gives an empty list.
QStringList keysOf(const QJsonValue& v) {
    QStringList k = v.toObject().keys();
    k.sort();
    return k;
}

// An entry of the JSON as "key value" pairs in key order.
QString entryText(const QJsonValue& v) {
    QStringList parts;
    const QJsonObject o = v.toObject();
    for (const QString& k : keysOf(o)) {
        const QJsonValue x = o.value(k);
        // Anything that isn't text is printed as a whole number, and a fraction would come out as
        // 0. This suits the entries compared here, which hold only names and counts, but not the
        // intervals under "rates".
        parts << k + u'=' + (x.isString() ? x.toString() : QString::number(x.toInteger()));
    }
    return parts.join(u' ');
}

QJsonObject nightJson(const QString& file) {
    const Run r = report({file, QStringLiteral("--from"), QStringLiteral("2000"),
                          QStringLiteral("--json")});
    // A failed run is only logged. The caller goes on with an object that lacks the expected keys,
    // and its own comparisons fail.
    if (r.status != 0)
        qWarning("%s", qPrintable(r.err));
    return json(r);
}

} // namespace

// The night of ContextFixture.h against its counts by hand, under exactly
// the keys the command documents, sorted as it says.
void TestReportCommand::contextByHand() {
    const QJsonObject o = nightJson(contextfixture::nightFile(dir_));
    const QJsonArray balls = o.value(u"by_ball").toArray();
    QCOMPARE(balls.size(), 2);
    QCOMPARE(keysOf(balls[0]),
             (QStringList{"ball", "first_ball_pins", "first_balls", "pocket_hits",
                          "single_pin_converted", "single_pin_leaves", "spare_chances", "spares",
                          "strikes"}));
    // The two balls share out the totals of the night: 1 + 32 = 33 first balls, 9 + 239 = 248 pins
    // and 1 + 25 = 26 pocket hits. All 19 spare chances belong to P1, although it threw just one
    // first ball, so a ball's first balls and its spare chances are counted independently.
    QCOMPARE(entryText(balls[0]),
             QStringLiteral("ball=P1 first_ball_pins=9 first_balls=1 pocket_hits=1 "
                            "single_pin_converted=11 single_pin_leaves=12 spare_chances=19 "
                            "spares=11 strikes=0"));
    QCOMPARE(entryText(balls[1]),
             QStringLiteral("ball=S1 first_ball_pins=239 first_balls=32 pocket_hits=25 "
                            "single_pin_converted=0 single_pin_leaves=0 spare_chances=0 spares=0 "
                            "strikes=14"));
    const QJsonArray lanes = o.value(u"by_lane").toArray();
    QCOMPARE(lanes.size(), 2);
    // The two lanes have 12 + 10 = 22 of the night's 33 first balls, so the lane entries needn't
    // add up to the totals the way the ball entries do.
    QCOMPARE(entryText(lanes[0]),
             QStringLiteral("first_ball_pins=89 first_balls=12 lane=13 pocket_hits=9 "
                            "spare_chances=4 spares=0 strikes=8"));
    QCOMPARE(entryText(lanes[1]),
             QStringLiteral("first_ball_pins=59 first_balls=10 lane=14 pocket_hits=6 "
                            "spare_chances=5 spares=1 strikes=5"));
    QCOMPARE(o.value(u"by_pattern").toArray().size(), 1);
    QCOMPARE(entryText(at(o, QStringLiteral("by_pattern/0"))),
             QStringLiteral("first_balls=33 games=3 pattern=Shark pins=539 spare_chances=19 "
                            "spares=11 strikes=14"));
    QCOMPARE(entryText(at(o, QStringLiteral("by_venue/0"))),
             QStringLiteral("first_balls=33 games=3 pins=539 spare_chances=19 spares=11 "
                            "strikes=14 venue=Star Lanes"));
    QCOMPARE(entryText(at(o, QStringLiteral("by_pinsetter/0"))),
             QStringLiteral("first_balls=33 games=3 pins=539 pinsetter=string spare_chances=19 "
                            "spares=11 strikes=14"));

    const QJsonObject carry = o.value(u"carry").toObject();
    QCOMPARE(keysOf(carry), (QStringList{"hand", "pocket_hits", "pocket_leaves", "strikes", "tagged"}));
    QCOMPARE(carry.value(u"hand").toString(), QStringLiteral("right"));
    // The order of the leaves is part of what is checked. leftHandedFile() expects the same list
    // mirrored, entry by entry.
    QCOMPARE(carry.value(u"pocket_leaves").toVariant().toStringList(),
             (QStringList{"10", "7", "4", "9", "8", "5", "4-7", "8-10"}));
    QCOMPARE(num(carry, "pocket_hits"), 26);
    QCOMPARE(num(carry, "strikes"), 14);
    // The tagged counts are kept apart from the estimate above them: 7 strikes in 8 tagged pocket
    // hits, against 14 in 26 estimated from the leaves.
    QCOMPARE(entryText(carry.value(u"tagged")),
             QStringLiteral("brooklyn=1 high=1 light=1 pocket=8 pocket_strikes=7"));

    const QJsonObject rate = at(o, QStringLiteral("rates/carry")).toObject();
    QCOMPARE(keysOf(rate), (QStringList{"chances", "high", "hits", "low", "tier"}));
    QCOMPARE(num(rate, "hits"), 14);
    QCOMPARE(num(rate, "chances"), 26);
    // The bounds are computed with the library's own function, so this checks that the report
    // feeds it 14 of 26 and passes the result on unrounded enough to compare equal. It doesn't
    // check the formula.
    const stats::RateInterval w = stats::rateInterval(14, 26);
    QCOMPARE(rate.value(u"low").toDouble(), *w.low);
    QCOMPARE(rate.value(u"high").toDouble(), *w.high);
    QCOMPARE(rate.value(u"tier").toString(), QStringLiteral("little"));

    // With strike chances of frames: the strikes of each entry leave out the
    // 10th frame's fill racks (game 2's racks 11 and 12, game 3's bonus
    // rack), as the figures' do; the carry counts every strike.
    const Run frames = report({contextfixture::nightFile(dir_, QStringLiteral("frames.mdb")),
                               QStringLiteral("--json"), QStringLiteral("--strike-chances"),
                               QStringLiteral("frames")});
    const QJsonObject f = json(frames);
    // Three of the 14 strikes fall on fill racks, leaving 11. Lane 13 goes from 8 to 6, so two of
    // those three were thrown there. The first balls stay at 32, because only the strikes are
    // limited to frames.
    QCOMPARE(num(f, "strikes"), 11);
    QCOMPARE(at(f, QStringLiteral("by_ball/1/strikes")).toInteger(), 11);
    QCOMPARE(at(f, QStringLiteral("by_ball/1/first_balls")).toInteger(), 32);
    QCOMPARE(at(f, QStringLiteral("by_lane/0/strikes")).toInteger(), 6);
    QCOMPARE(at(f, QStringLiteral("by_pattern/0/strikes")).toInteger(), 11);
    QCOMPARE(at(f, QStringLiteral("carry/strikes")).toInteger(), 14);
    QCOMPARE(at(f, QStringLiteral("rates/carry/hits")).toInteger(), 14);
}

// Without rack rows the games count as they always have: every other key
// the same; the balls of the games alone, no lane, no tag.
void TestReportCommand::contextOfAFileWithoutRacks() {
    const QJsonObject with = nightJson(contextfixture::nightFile(dir_, QStringLiteral("r.mdb")));
    const QString plain = newFile(dir_, QStringLiteral("plain-night.mdb"));
    {
        // The inner block closes the database before the tool opens the same file.
        auto db = Database::open(plain);
        addGames(*db, contextfixture::nightGames());
    }
    const QJsonObject without = nightJson(plain);
    QCOMPARE(keysOf(with), keysOf(without));
    // The six sections that draw on rack rows or the night's details are left out, and every other
    // key must be identical. A new section that depends on rack rows has to be added to this list.
    for (const QString& k : keysOf(with))
        if (!QStringList{"by_ball", "by_lane", "by_pattern", "by_venue", "by_pinsetter", "carry"}
                 .contains(k))
            QVERIFY2(with.value(k) == without.value(k), qPrintable(k));
    QCOMPARE(without.value(u"by_lane").toArray().size(), 0);
    // With no rack rows to say that P1 threw one of the first balls, S1 gets them all: 32 + 1 = 33
    // balls, 239 + 9 = 248 pins and 25 + 1 = 26 pocket hits.
    QCOMPARE(entryText(at(without, QStringLiteral("by_ball/1"))),
             QStringLiteral("ball=S1 first_ball_pins=248 first_balls=33 pocket_hits=26 "
                            "single_pin_converted=0 single_pin_leaves=0 spare_chances=0 spares=0 "
                            "strikes=14"));
    // The games are still grouped when no pattern is known. They form one entry with an empty name
    // and the same counts.
    QCOMPARE(entryText(at(without, QStringLiteral("by_pattern/0"))),
             QStringLiteral("first_balls=33 games=3 pattern= pins=539 spare_chances=19 spares=11 "
                            "strikes=14"));
    QCOMPARE(entryText(at(without, QStringLiteral("carry/tagged"))),
             QStringLiteral("brooklyn=0 high=0 light=0 pocket=0 pocket_strikes=0"));
}

// A left-handed bowler's file: the mirrored pocket leaves, in the carry
// and the definitions. A 4 pin left is no pocket hit for the left hand; a
// 6 pin and a 6-10 are.
void TestReportCommand::leftHandedFile() {
    const QString path = newFile(dir_, QStringLiteral("left.mdb"));
    {
        auto db = Database::open(path);
        Game g(QStringLiteral("2024/05/01"), 1, 26, 26, QStringLiteral("L1"));
        // The three racks score 9, 9 and 8, which makes the 26 given above. Each leaves something
        // that the hand decides on: as a pocket leave the 4 pin counts for a right-hander, the 6
        // pin and the 6-10 for a left-hander.
        g.racks[0] = QStringLiteral("2221222222"); // the 4 pin left
        g.racks[1] = QStringLiteral("2222212222"); // the 6 pin left
        g.racks[2] = QStringLiteral("2222212221"); // 6-10 left
        addGames(*db, {g});
        // An empty result means that the bowler was stored. The hand has to be in the file before
        // the report runs, because no option on the command line gives it.
        QVERIFY(records::putBowler(*db, {QStringLiteral("Lefty"), QStringLiteral("left")}).empty());
    }
    const QJsonObject o = nightJson(path);
    // Each pin is swapped with its mirror image: 7 with 10, 4 with 6 and 8 with 9, while 5 stays
    // in the middle. The right-handed list "10", "7", "4" so becomes "7", "10", "6", and "4-7"
    // becomes "6-10".
    const QStringList mirror{"7", "10", "6", "8", "9", "5", "6-10", "7-9"};
    QCOMPARE(at(o, QStringLiteral("carry/hand")).toString(), QStringLiteral("left"));
    QCOMPARE(at(o, QStringLiteral("carry/pocket_leaves")).toVariant().toStringList(), mirror);
    QCOMPARE(at(o, QStringLiteral("definitions/pocket_leaves")).toVariant().toStringList(), mirror);
    QCOMPARE(at(o, QStringLiteral("carry/pocket_hits")).toInteger(), 2);
    // the spare chances of no spare ball first, then L1
    QCOMPARE(at(o, QStringLiteral("by_ball/0/ball")).toString(), QString());
    QCOMPARE(at(o, QStringLiteral("by_ball/1/pocket_hits")).toInteger(), 2);
    // The chances of the carry are the pocket hits, so the rack with the 4 pin left isn't among
    // them.
    QCOMPARE(at(o, QStringLiteral("rates/carry/chances")).toInteger(), 2);
}

// The text: a section by ball, lane, pattern, venue and pinsetter, each
// row with its rates' intervals; the carry and both its rules.
void TestReportCommand::contextText() {
    const Run r = report({contextfixture::nightFile(dir_, QStringLiteral("t.mdb")),
                          QStringLiteral("--from"), QStringLiteral("2000")});
    QCOMPARE(r.status, 0);
    // Splitting into lines makes the header checks match whole lines, so a header's words inside
    // another line don't count.
    const QStringList lines = r.out.split(u'\n');
    for (const QString& header :
         {StatsMessages::byBallHeader(), StatsMessages::byLaneHeader(),
          StatsMessages::byPatternHeader(), StatsMessages::byVenueHeader(),
          StatsMessages::byPinsetterHeader(), StatsMessages::carrySectionHeader()})
        QVERIFY2(lines.contains(header), qPrintable(header));
    // The rows follow the header in the same order as the JSON: P1 is one line below it and S1
    // two.
    const qsizetype byBall = lines.indexOf(StatsMessages::byBallHeader());
    QVERIFY(lines.at(byBall + 2).startsWith(QStringLiteral("S1 ")));
    // S1 struck on 14 of its 32 first balls. Its carry in the next check is out of its 25 pocket
    // hits, while the line for the whole night counts 26, with the one from P1.
    QVERIFY(lines.at(byBall + 2).contains(stats::evidenceCell(14, 32)));
    QVERIFY(lines.at(byBall + 2).contains(stats::evidenceCell(14, 25))); // the carry
    QVERIFY(r.out.contains(StatsMessages::estimatedCarryRule()));
    QVERIFY(r.out.contains(StatsMessages::taggedCarryRule()));
    QVERIFY(r.out.contains(StatsMessages::evidenceLine(14, 26, stats::evidenceText(14, 26))));
}

// The generated main() creates the QApplication that the windows in windowFigures() need. The moc
// output is included below because the class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_MAIN(TestReportCommand)
#include "tst_report.moc"
