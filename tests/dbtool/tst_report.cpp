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

QJsonObject json(const Run& r) {
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(r.out.toUtf8(), &e);
    if (e.error != QJsonParseError::NoError)
        qWarning("%s", qPrintable(e.errorString()));
    return d.object();
}

qint64 num(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toInteger(-1);
}

// The window's figures: the statistics window calculated from the year
// given, its 分析 button clicked, the analysis window read.
std::shared_ptr<const stats::AnalysisFigures>
windowFigures(const QString& file, const QString& year, QMap<QString, QString>* shown) {
    auto db = Database::open(file);
    platform::Settings settings(QStringLiteral("test_report"));
    platform::ScriptedUi ui;
    stats::ScoreCalc w(*db, settings, ui);
    w.dateBox(stats::kStartYearBox)->setText(year);
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    std::shared_ptr<const stats::AnalysisFigures> figures;
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* a = qobject_cast<stats::GameAnalysis*>(m)) {
            figures = std::make_shared<const stats::AnalysisFigures>(a->figures());
            for (int row = 0; row < a->figuresTable()->rowCount(); ++row)
                shown->insert(a->figuresTable()->item(row, 0)->text(),
                              a->figuresTable()->item(row, 1)->text());
        }
        if (m)
            m->close();
    });
    QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
    return figures;
}

} // namespace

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
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       dir_.filePath(QStringLiteral("settings")));
    generated_ = dir_.filePath(QStringLiteral("generated.mdb"));
    QCOMPARE(runTool({QStringLiteral("generate"), generated_, QStringLiteral("--games"),
                      QStringLiteral("400")})
                 .status,
             0);
    shapes_ = shapesFile(dir_, Shapes::WithOddBalls);
}

void TestReportCommand::jsonAgreesWithTheWindow() {
    const Run r = report(
        {generated_, QStringLiteral("--from"), QStringLiteral("1900"), QStringLiteral("--json")});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    const QJsonObject o = json(r);
    QMap<QString, QString> shown;
    const auto f = windowFigures(generated_, QStringLiteral("1900"), &shown);
    QVERIFY(f);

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
    QCOMPARE(num(o, "splits") + num(o, "single_pin_leaves") + num(o, "multi_pin_leaves"),
             num(o, "spare_chances"));

    QVERIFY(num(o, "doubles") > 0 && num(o, "doubles") < num(o, "double_chances"));
    QVERIFY(num(o, "fill_balls") > 0 && num(o, "fill_pins") > 0);
    QCOMPARE(o.value(QStringLiteral("median_score")).toDouble(), f->medianScore);
    QCOMPARE(o.value(QStringLiteral("score_stddev")).toDouble(), f->scoreStddev);

    // The window's lines are made of the same counts.
    QCOMPARE(shown.value(StatsMessages::gamesFigure()), QStringLiteral("400"));
    QCOMPARE(shown.value(StatsMessages::strikeRate()),
             StatsMessages::ofChances(num(o, "strikes"), num(o, "strike_chances"),
                                      stats::percentText(f->strikeRate())));
    QCOMPARE(shown.value(StatsMessages::spareRate()),
             StatsMessages::ofChances(num(o, "spares"), num(o, "spare_chances"),
                                      stats::percentText(f->spareRate())));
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
        const QJsonArray rows = o.value(QLatin1String(key)).toArray();
        qint64 games = 0, pins = 0;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows.at(i).toObject();
            games += num(row, "games");
            pins += num(row, "pins");
            if (i > 0 && QByteArray(key) == "by_month")
                QVERIFY(row.value(QStringLiteral("month")).toString() >
                        rows.at(i - 1).toObject().value(QStringLiteral("month")).toString());
            if (i > 0 && QByteArray(key) == "by_game_number")
                QVERIFY(num(row, "gameno") > num(rows.at(i - 1).toObject(), "gameno"));
        }
        QVERIFY2(rows.size() > 1, key);
        QCOMPARE(games, num(o, "games"));
        QCOMPARE(pins, f->scoreSum);
    }
    const QJsonArray numbers = o.value(QStringLiteral("by_game_number")).toArray();
    QCOMPARE(numbers.size(), static_cast<qsizetype>(f->byGameNumber.size()));
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const stats::GameNumberTally& t = f->byGameNumber[static_cast<std::size_t>(i)];
        QCOMPARE(num(numbers.at(i).toObject(), "gameno"), t.gameNo);
        QCOMPARE(num(numbers.at(i).toObject(), "pins"), t.pins);
    }

    // The pins lost: the window's ledger, ranked, its single pins adding up
    // to the single-pin gain; one entry per missed leave.
    const QJsonArray lost = o.value(QStringLiteral("pins_lost")).toArray();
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
        if (i > 0)
            QVERIFY(num(l, "pins_lost") <= num(lost.at(i - 1).toObject(), "pins_lost"));
        if (stats::pinCount(e.pins) == 1)
            singles += e.pinsLost;
        missed += e.missed;
    }
    QCOMPARE(singles, num(o, "single_pin_gain_total"));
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
        if (i > 0)
            QVERIFY(num(l, "count") <= num(leaves.at(i - 1).toObject(), "count"));
        leaveTotal += num(l, "count");
    }
    QCOMPARE(leaveTotal, num(o, "spare_chances"));

    const QJsonArray pins = o.value(QStringLiteral("per_pin")).toArray();
    QCOMPARE(pins.size(), 10);
    for (int p = 0; p < 10; ++p) {
        const QJsonObject pin = pins.at(p).toObject();
        const stats::PinFigures& w = f->perPin[static_cast<std::size_t>(p)];
        QCOMPARE(num(pin, "left_after_first"), w.leftAfterFirst);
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
    const auto out = stats::runAnalysis(*db, *stats::prepareStats(request).query);
    QStringList expected;
    for (const auto& l : stats::analysisLines(*out.figures))
        expected << l.caption + u' ' + l.value;
    QVERIFY(r.out.startsWith(expected.join(u'\n') + u'\n'));
    QVERIFY(r.out.contains(StatsMessages::singlePinGainRule()));
    for (const auto& l : stats::leaveLines(*out.figures))
        QVERIFY(r.out.contains(u'\n' + l.caption + u' ' + l.value + u'\n'));
    for (const auto& lines :
         {stats::pinLines(*out.figures), stats::gameNumberLines(*out.figures),
          stats::monthLines(*out.figures), stats::practiceLines(*out.figures),
          stats::pinsLostLines(*out.figures)}) {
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
    QTest::newRow("dates") << QStringList{"--from", "1997/9/30", "--to", "1997/09/30"};
    QTest::newRow("ball1") << QStringList{"--from", "1997", "--ball1", "B01"};
    QTest::newRow("attribute") << QStringList{"--from", "1997", "--attr", " A"};
    QTest::newRow("weights") << QStringList{"--from", "1997",         "--min-weight",
                                            "14",     "--max-weight", "15"};
    QTest::newRow("maker") << QStringList{"--from", "1997", "--maker", "'; DROP TABLE Score; --"};
    QTest::newRow("no start") << QStringList{};
    QTest::newRow("no start, an end") << QStringList{"--to", "1997/9/30"};
}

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
    const auto problem = [](const QString& what) {
        return DbToolMessages::reportProblem(what) + u'\n';
    };
    QTest::newRow("no game") << QStringList{"@", "--from", "2030"} << 3
                             << StatsMessages::noData() + u'\n';
    QTest::newRow("empty start year")
        << QStringList{"@", "--from", ""} << 1 << StatsMessages::noStartYear() + u'\n';
    QTest::newRow("unknown option")
        << QStringList{"@", "--from", "1997", "--csv"} << 1
        << problem(DbToolMessages::statsUnknownOption(QStringLiteral("--csv")));
    QTest::newRow("json twice") << QStringList{"@", "--json", "--from", "1997", "--json"} << 1
                                << problem(DbToolMessages::givenTwice(QStringLiteral("--json")));
    QTest::newRow("no file") << QStringList{"--from", "1997"} << 1
                             << problem(DbToolMessages::noFile());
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
    QCOMPARE(missing.status, 2);
    QVERIFY(!missing.err.isEmpty());
}

QTEST_MAIN(TestReportCommand)
#include "tst_report.moc"
