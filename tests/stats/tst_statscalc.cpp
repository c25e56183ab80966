// The statistics calculation over real database files: the date range, the
// query shapes, the totals and what happens to bad or missing values; and
// "pinvora-db stats".
#include "StatsFixture.h"

#include "platform/core/DbError.h"
#include "stats/core/StatsCalc.h"
#include "stats/core/StatsCommand.h"

#include <QTextStream>

using namespace pinvora;
using namespace pinvora::stats;
using namespace statsfixture;
using Shape = StatsQuery::Shape;
using Status = StatsOutcome::Status;

Q_DECLARE_METATYPE(Shape)

namespace {

StatsRequest byDates(const QStringList& boxes) {
    StatsRequest r;
    for (int i = 0; i < boxes.size(); ++i)
        r.dateBoxes[static_cast<std::size_t>(i)] = boxes.at(i);
    return r;
}

StatsRequest fromYear(const QString& year) {
    return byDates({year});
}

struct Cli {
    int status = -1;
    QString out;
    QString err;
};

Cli runCli(const QStringList& args) {
    Cli c;
    QTextStream out(&c.out);
    QTextStream err(&c.err);
    c.status = runStatsCommand(args, out, err);
    out.flush();
    err.flush();
    return c;
}

} // namespace

class TestStatsCalc : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void dateRange_data();
    void dateRange();

    void shapes_data();
    void shapes();
    void injectionTextLeavesTablesAlone();

    void totals();
    void averageRoundsOnTheDecimal();
    void pinRatesFromStoredGames();
    void nullFieldsAreSkipped();
    void everyRowSkippedIsNoData();
    void badWeightRefusedBeforeAnyQuery_data();
    void badWeightRefusedBeforeAnyQuery();
    void weightsAcceptedAsNumbers_data();
    void weightsAcceptedAsNumbers();
    void overflowIsReported();
    void cancelStopsCleanly();
    void databaseErrorIsThrown();

    void cliPrintsTheFifteenLines();
    void cliOptions_data();
    void cliOptions();
    void cliMessages_data();
    void cliMessages();

private:
    QTemporaryDir dir_;
    QString shapesFile_;
    QString totalsFile_;
};

void TestStatsCalc::initTestCase() {
    QVERIFY(dir_.isValid());

    // Games numbered by bit: the pin total of a selection names its games.
    shapesFile_ = newFile(dir_, QStringLiteral("shapes.mdb"));
    auto db = Database::open(shapesFile_);
    addBall(*db, QStringLiteral("B01"), QStringLiteral("Storm"), QStringLiteral("Urethane"),
            QStringLiteral("Hook"), QStringLiteral("Brunswick"), 14.0);
    addBall(*db, QStringLiteral("B02"), QStringLiteral("Cross"), QStringLiteral("Urethane "),
            QStringLiteral("Hook"), QStringLiteral("Ebonite"), 15.0);
    addBall(*db, QStringLiteral("ABCDEF"), QStringLiteral("Long"), QStringLiteral("Resin"),
            QStringLiteral("Arc"), QStringLiteral("Storm"), 16.0);
    addBall(*db, QStringLiteral("Q'1"), QStringLiteral("Quote"), QStringLiteral("O'Brien \"x\""),
            QStringLiteral("x"), QStringLiteral("'; DROP TABLE Score; --"), 13.5);
    addGames(*db, {
                      {QStringLiteral("1997/09/29"), 1, 1, 1, QStringLiteral("B01"),
                       QStringLiteral("B02"), QStringLiteral("A")},
                      {QStringLiteral("1997/09/30"), 1, 2, 2, QStringLiteral("B01"), QString(),
                       QStringLiteral("A")},
                      {QStringLiteral("1997/09/30"), 2, 4, 4, QStringLiteral("B02"),
                       QStringLiteral("B01"), QStringLiteral("B")},
                      {QStringLiteral("1997/10/01"), 1, 8, 8, QStringLiteral("ABCDE"),
                       QStringLiteral("B01"), QString()},
                      {QStringLiteral("1998/01/01"), 1, 16, 16, QStringLiteral("Q'1"), QString(),
                       QStringLiteral("x'y")},
                      {QStringLiteral("1998/02/01"), 1, 32, 32, QString(), QStringLiteral("B02"),
                       QStringLiteral("A")},
                  });
    db.reset();

    totalsFile_ = newFile(dir_, QStringLiteral("totals.mdb"));
    db = Database::open(totalsFile_);
    addBall(*db, QStringLiteral("B01"), QStringLiteral("Storm"), QStringLiteral("Urethane"),
            QStringLiteral("Hook"), QStringLiteral("Brunswick"), 14.0);
    addTotalsExample(*db);
}

void TestStatsCalc::dateRange_data() {
    QTest::addColumn<QStringList>("boxes"); // Text2(0) .. Text2(5)
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");

    const QString noYear = kMsgNoStartYear;
    const QString order = kMsgWrongOrder;
    //                                      start Y, M, end Y, M, start D, end D
    QTest::newRow("start year only") << QStringList{"1997"} << "1997/00/00"
                                     << "9999/99/99"
                                     << "";
    QTest::newRow("one whole year") << QStringList{"1997", "", "1997"} << "1997/00/00"
                                    << "1997/99/99"
                                    << "";
    QTest::newRow("one day") << QStringList{"1997", "9", "1997", "9", "30", "30"} << "1997/09/30"
                             << "1997/09/30"
                             << "";
    QTest::newRow("wrong order") << QStringList{"1997", "10", "1997", "09", "01", "30"} << ""
                                 << "" << order;
    QTest::newRow("month 7, month 0, day 0123")
        << QStringList{"1997", "7", "1998", "0", "0123", ""} << "1997/07/123"
        << "1998/00/99"
        << "";
    QTest::newRow("short year kept as typed") << QStringList{"97"} << "97/00/00"
                                              << "9999/99/99"
                                              << "";
    QTest::newRow("blanks trimmed") << QStringList{" 1997 ", " 3 "} << "1997/03/00"
                                    << "9999/99/99"
                                    << "";
    QTest::newRow("no start year") << QStringList{"", "1", "1998"} << ""
                                   << "" << noYear;
    QTest::newRow("start year of blanks") << QStringList{"   "} << ""
                                          << "" << noYear;
    // only a paste from elsewhere (or the command line) could bring these
    QTest::newRow("month not a number") << QStringList{"1997", "x"} << ""
                                        << ""
                                        << "開始月には数字を入力してください。";
    QTest::newRow("end day not a number") << QStringList{"1997", "", "1998", "", "", "1.5"} << ""
                                          << ""
                                          << "終了日には数字を入力してください。";
    QTest::newRow("year not a number") << QStringList{"19x7"} << ""
                                       << ""
                                       << "開始年には数字を入力してください。";
}

void TestStatsCalc::dateRange() {
    QFETCH(QStringList, boxes);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    const DateCheck c = buildDateRange(byDates(boxes).dateBoxes);
    if (message.isEmpty()) {
        QVERIFY(c.range);
        QCOMPARE(c.range->start, start);
        QCOMPARE(c.range->end, end);
    } else {
        QVERIFY(!c.range);
        QCOMPARE(c.message.text, message);
        QVERIFY(c.message.beep);
    }
}

void TestStatsCalc::shapes_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("useOptions");
    QTest::addColumn<QStringList>("options"); // Text6(0) .. Text6(5)
    QTest::addColumn<QString>("ball1");
    QTest::addColumn<QString>("ball2");
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<int>("games"); // the pin total: one bit per game, 0 for none

    const QString b01 = QStringLiteral("B01   : Storm");
    const QString b02 = QStringLiteral("B02   : Cross");
    const QString longId = QStringLiteral("ABCDEF: Long");
    const QString noUse = QStringLiteral("      :NoUse");
    const QStringList none(6, QString());
    auto opt = [](int box, const QString& text) {
        QStringList o(6, QString());
        o[box] = text;
        return o;
    };

    QTest::newRow("by date, all") << "1997"
                                  << "" << false << none << ""
                                  << "" << Shape::ByDate << 63;
    QTest::newRow("by date, options ignored when not ticked")
        << "1997"
        << "" << false << opt(1, "Urethane") << b01 << b02 << Shape::ByDate << 63;
    QTest::newRow("by date, 1997") << "1997"
                                   << "1997" << false << none << ""
                                   << "" << Shape::ByDate << 15;
    QTest::newRow("options ticked, all empty") << "1997"
                                               << "" << true << none << ""
                                               << "" << Shape::ScoreAlone << 63;
    QTest::newRow("NoUse in both lists")
        << "1997"
        << "" << true << none << noUse << noUse << Shape::ScoreAlone << 63;
    QTest::newRow("first ball") << "1997"
                                << "" << true << none << b01 << "" << Shape::ScoreAlone << 3;
    QTest::newRow("second ball") << "1997"
                                 << "" << true << none << "" << b01 << Shape::ScoreAlone << 12;
    QTest::newRow("both balls") << "1997"
                                << "" << true << none << b01 << b02 << Shape::ScoreAlone << 1;
    QTest::newRow("id cut to five characters")
        << "1997"
        << "" << true << none << longId << "" << Shape::ScoreAlone << 8;
    QTest::newRow("attribute trimmed") << "1997"
                                       << "" << true << opt(0, "  A ") << ""
                                       << "" << Shape::ScoreAlone << 35;
    QTest::newRow("attribute with a quote") << "1997"
                                            << "" << true << opt(0, "x'y") << ""
                                            << "" << Shape::ScoreAlone << 16;
    QTest::newRow("attribute and first ball")
        << "1997"
        << "" << true << opt(0, "A") << b01 << "" << Shape::ScoreAlone << 3;
    QTest::newRow("attribute in range") << "1998"
                                        << "" << true << opt(0, "A") << ""
                                        << "" << Shape::ScoreAlone << 32;

    QTest::newRow("shell, first-ball choice ignored")
        << "1997"
        << "" << true << opt(1, "Urethane") << b02 << b02 << Shape::JoinBowl << 3;
    QTest::newRow("shell with a trailing blank") << "1997"
                                                 << "" << true << opt(1, "Urethane ") << ""
                                                 << "" << Shape::JoinBowl << 4;
    QTest::newRow("shell with quotes") << "1997"
                                       << "" << true << opt(1, "O'Brien \"x\"") << ""
                                       << "" << Shape::JoinBowl << 16;
    QTest::newRow("ball attribute") << "1997"
                                    << "" << true << opt(2, "Hook") << ""
                                    << "" << Shape::JoinBowl << 7;
    QTest::newRow("game attribute ignored with ball data")
        << "1997"
        << "" << true << QStringList{"B", "Urethane", "", "", "", ""} << ""
        << "" << Shape::JoinBowl << 3;
    QTest::newRow("maker as plain text") << "1997"
                                         << "" << true << opt(3, "'; DROP TABLE Score; --") << ""
                                         << "" << Shape::JoinBowl << 16;
    QTest::newRow("maker with different case") << "1997"
                                               << "" << true << opt(3, "brunswick") << ""
                                               << "" << Shape::JoinBowl << 0;
    // the join takes the whole id: ABCDEF is not the stored ABCDE
    QTest::newRow("join on the whole id") << "1997"
                                          << "" << true << opt(1, "Resin") << ""
                                          << "" << Shape::JoinBowl << 0;
    QTest::newRow("lowest weight 14") << "1997"
                                      << "" << true << opt(4, "14") << ""
                                      << "" << Shape::JoinBowl << 7;
    QTest::newRow("highest weight 15") << "1997"
                                       << "" << true << opt(5, "15") << ""
                                       << "" << Shape::JoinBowl << 23;
    QTest::newRow("weights 14 to 14") << "1997"
                                      << "" << true << QStringList{"", "", "", "", "14", "14"} << ""
                                      << "" << Shape::JoinBowl << 3;
    QTest::newRow("weights 15 to 15.0")
        << "1997"
        << "" << true << QStringList{"", "", "", "", "15", "15.0"} << ""
        << "" << Shape::JoinBowl << 4;
    QTest::newRow("weights 13.5 to 14")
        << "1997"
        << "" << true << QStringList{"", "", "", "", "13.5", "14"} << ""
        << "" << Shape::JoinBowl << 19;
    QTest::newRow("lower above upper selects nothing")
        << "1997"
        << "" << true << QStringList{"", "", "", "", "15", "14"} << ""
        << "" << Shape::JoinBowl << 0;
    QTest::newRow("empty first ball never joins") << "1998/2"
                                                  << "" << true << opt(4, "0") << ""
                                                  << "" << Shape::JoinBowl << 0;
    QTest::newRow("shell of blanks is empty")
        << "1997"
        << "" << true << opt(1, "   ") << b01 << "" << Shape::ScoreAlone << 3;
}

void TestStatsCalc::shapes() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, useOptions);
    QFETCH(QStringList, options);
    QFETCH(QString, ball1);
    QFETCH(QString, ball2);
    QFETCH(Shape, shape);
    QFETCH(int, games);

    StatsRequest r;
    const QStringList f = from.split(u'/');
    r.dateBoxes[0] = f.value(0);
    r.dateBoxes[1] = f.value(1);
    r.dateBoxes[2] = to;
    r.useOptions = useOptions;
    for (int i = 0; i < 6; ++i)
        r.optionBoxes[static_cast<std::size_t>(i)] = options.at(i);
    r.ball1Text = ball1;
    r.ball2Text = ball2;

    const PreparedStats p = prepareStats(r);
    QVERIFY(p.query);
    QCOMPARE(p.query->shape, shape);
    // every value travels as a parameter, never inside the statement
    QVERIFY(!p.query->sql.contains(u'\''));
    QCOMPARE(p.query->sql.count(u'?'), p.query->params.size());

    auto db = Database::open(shapesFile_);
    const StatsOutcome out = runStats(*db, *p.query);
    if (games == 0) {
        QCOMPARE(out.status, Status::NoData);
        QCOMPARE(out.message.text, kMsgNoData);
        QVERIFY(!out.message.beep);
        return;
    }
    QCOMPARE(out.status, Status::Done);
    QCOMPARE(out.result->pins, games);
    QCOMPARE(out.result->games, qPopulationCount(quint32(games)));
}

void TestStatsCalc::injectionTextLeavesTablesAlone() {
    StatsRequest r = fromYear(QStringLiteral("1997"));
    r.useOptions = true;
    r.optionBoxes[3] = QStringLiteral("'; DROP TABLE Score; --");
    r.optionBoxes[0] = QStringLiteral("'; DROP TABLE Bowl; --");
    auto db = Database::open(shapesFile_);
    QCOMPARE(calculateStats(*db, r).status, Status::Done);
    r.optionBoxes[3].clear();
    QCOMPARE(calculateStats(*db, r).status, Status::NoData);
    QCOMPARE(calculateStats(*db, fromYear(QStringLiteral("1997"))).result->games, 6);
}

void TestStatsCalc::totals() {
    auto db = Database::open(totalsFile_);
    const StatsOutcome out = calculateStats(*db, fromYear(QStringLiteral("1997")));
    QCOMPARE(out.status, Status::Done);
    const StatsResult& r = *out.result;
    QCOMPARE(r.games, 3);
    QCOMPARE(r.pins, 501);
    QCOMPARE(r.hdcpPins, 591);
    QCOMPARE(r.gamesText, QStringLiteral("3"));
    QCOMPARE(r.pinsText, QStringLiteral("501"));
    QCOMPARE(r.averageText, QStringLiteral("167.00"));
    QCOMPARE(r.hdcpText, QStringLiteral("591"));
    QCOMPARE(r.hdcpAverageText, QStringLiteral("197.00"));
    QCOMPARE(out.skipped, qint64(0));
    QVERIFY(out.skippedMessage().isEmpty());
    // every rack open: ten racks of each game with first and second balls
    QCOMPARE(r.counters.firstBallRacks, qint64(30));
    QCOMPARE(r.counters.secondBallRacks, qint64(30));
    QCOMPARE(r.rateLines[9], QStringLiteral("  0.00%  0.00%   0.00% "));
}

void TestStatsCalc::averageRoundsOnTheDecimal() {
    const QString path = newFile(dir_, QStringLiteral("average.mdb"));
    auto db = Database::open(path);
    // 398 × 141 + 2 × 142 = 56402 pins over 400 games: 141.005
    std::vector<Game> games;
    for (int i = 0; i < 400; ++i)
        games.push_back(
            {QStringLiteral("2001/01/01"), i + 1, i < 398 ? 141 : 142, i < 398 ? 141 : 142});
    addGames(*db, games);
    const StatsOutcome out = calculateStats(*db, fromYear(QStringLiteral("2001")));
    QCOMPARE(out.result->pins, 56402);
    QCOMPARE(out.result->averageText, QStringLiteral("141.01"));
    QCOMPARE(out.result->hdcpAverageText, QStringLiteral("141.01"));
}

void TestStatsCalc::pinRatesFromStoredGames() {
    const QString path = newFile(dir_, QStringLiteral("rates.mdb"));
    auto db = Database::open(path);
    Game perfect{QStringLiteral("2002/05/05"), 1, 300, 300};
    perfect.racks = QStringList(12, QStringLiteral("2222222222"));
    Game spareOfTen{QStringLiteral("2002/05/05"), 2, 100, 100};
    spareOfTen.racks = QStringList(12, QStringLiteral("2222222223"));
    spareOfTen.racks[10] = QStringLiteral("1111111111"); // bonus ball: nothing down
    addGames(*db, {perfect, spareOfTen});
    const StatsOutcome out = calculateStats(*db, fromYear(QStringLiteral("2002")));
    QCOMPARE(out.status, Status::Done);
    // 12 + 11 first-ball racks, 10 second-ball racks; pin 10 fell on 12 first balls
    QCOMPARE(out.result->counters.firstBallRacks, qint64(23));
    QCOMPARE(out.result->counters.secondBallRacks, qint64(10));
    QCOMPARE(out.result->counters.firstBallDown[9], qint64(12));
    QCOMPARE(out.result->counters.secondBallDown[9], qint64(10));
    QCOMPARE(out.result->rateLines[0], QStringLiteral(" 95.65%  0.00%  95.65% "));
    QCOMPARE(out.result->rateLines[9], QStringLiteral(" 52.17% 43.48%  95.65% "));
}

void TestStatsCalc::nullFieldsAreSkipped() {
    const QString path = newFile(dir_, QStringLiteral("nulls.mdb"));
    auto db = Database::open(path);
    addTotalsExample(*db);
    addGames(*db, {{QStringLiteral("1997/11/01"), 1, 200, 200},
                   {QStringLiteral("1997/11/02"), 1, 210, 210}});
    rawSql(*db, QStringLiteral("UPDATE Score SET F5pin = NULL WHERE gamedate = ?"),
           {QStringLiteral("1997/11/01")});
    rawSql(*db, QStringLiteral("UPDATE Score SET hdcpScore = NULL WHERE gamedate = ?"),
           {QStringLiteral("1997/11/02")});
    const StatsOutcome out = calculateStats(*db, fromYear(QStringLiteral("1997")));
    QCOMPARE(out.status, Status::Done);
    QCOMPARE(out.result->pinsText, QStringLiteral("501"));
    QCOMPARE(out.result->gamesText, QStringLiteral("3"));
    QCOMPARE(out.skipped, qint64(2));
    QCOMPARE(out.skippedMessage(), QStringLiteral("値の欠けたゲーム 2 件を集計から除きました。"));
}

void TestStatsCalc::everyRowSkippedIsNoData() {
    const QString path = newFile(dir_, QStringLiteral("allnull.mdb"));
    auto db = Database::open(path);
    addGames(*db, {{QStringLiteral("1997/11/01"), 1, 200, 200}});
    rawSql(*db, QStringLiteral("UPDATE Score SET GameScore = NULL"));
    const StatsOutcome out = calculateStats(*db, fromYear(QStringLiteral("1997")));
    QCOMPARE(out.status, Status::NoData);
    QCOMPARE(out.message.text, kMsgNoData);
    QCOMPARE(out.skipped, qint64(1));
    QVERIFY(!out.result);
}

void TestStatsCalc::badWeightRefusedBeforeAnyQuery_data() {
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("message");
    const QString lowMsg = QStringLiteral("ボール重量（下限）には数値を入力してください。");
    const QString highMsg = QStringLiteral("ボール重量（上限）には数値を入力してください。");
    QTest::newRow("lone point") << "."
                                << "" << lowMsg;
    QTest::newRow("two points") << ""
                                << "1.2.3" << highMsg;
    QTest::newRow("sign") << "-1"
                          << "" << lowMsg;
    QTest::newRow("letters") << "14"
                             << "1e2" << highMsg;
}

void TestStatsCalc::badWeightRefusedBeforeAnyQuery() {
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(QString, message);
    // Without table Bowl any query of this shape fails: a refusal proves
    // that none ran.
    const QString path =
        newFile(dir_, QStringLiteral("nobowl-%1.mdb").arg(QTest::currentDataTag()));
    auto db = Database::open(path);
    rawSql(*db, QStringLiteral("DROP TABLE Bowl"));
    StatsRequest r = fromYear(QStringLiteral("1997"));
    r.useOptions = true;
    r.optionBoxes[4] = low;
    r.optionBoxes[5] = high;
    const StatsOutcome out = calculateStats(*db, r);
    QCOMPARE(out.status, Status::Refused);
    QCOMPARE(out.message.text, message);
    QVERIFY(out.message.beep);
}

void TestStatsCalc::weightsAcceptedAsNumbers_data() {
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<double>("lowValue");
    QTest::addColumn<double>("highValue");
    QTest::newRow("defaults for the upper") << "14"
                                            << "" << 14.0 << 99.99;
    QTest::newRow("defaults for the lower") << ""
                                            << "15" << 0.0 << 15.0;
    QTest::newRow("trailing point, leading point") << " 14. "
                                                   << ".5" << 14.0 << 0.5;
}

void TestStatsCalc::weightsAcceptedAsNumbers() {
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(double, lowValue);
    QFETCH(double, highValue);
    StatsRequest r = fromYear(QStringLiteral("1997"));
    r.useOptions = true;
    r.optionBoxes[4] = low;
    r.optionBoxes[5] = high;
    const PreparedStats p = prepareStats(r);
    QVERIFY(p.query);
    const QVariantList& params = p.query->params;
    QCOMPARE(params.size(), 4);
    QCOMPARE(params.at(0).typeId(), QMetaType::QString);
    QCOMPARE(params.at(2).typeId(), QMetaType::Double);
    QCOMPARE(params.at(2).toDouble(), lowValue);
    QCOMPARE(params.at(3).toDouble(), highValue);
}

void TestStatsCalc::overflowIsReported() {
    // A file written by another program may hold scores beyond 16 bits.
    const QString path = newFile(dir_, QStringLiteral("overflow.mdb"));
    auto db = Database::open(path);
    QStringList cols{QStringLiteral("gamedate TEXT"), QStringLiteral("gameno INTEGER")};
    for (int r = 1; r <= 12; ++r)
        cols << QStringLiteral("F%1pin TEXT").arg(r);
    cols << QStringLiteral("GameScore INTEGER") << QStringLiteral("hdcpScore INTEGER")
         << QStringLiteral("BowlOption1 TEXT") << QStringLiteral("BowlOption2 TEXT")
         << QStringLiteral("OptFlag2 TEXT");
    rawSql(*db, QStringLiteral("DROP TABLE Score"));
    rawSql(*db, QStringLiteral("CREATE TABLE Score (%1)").arg(cols.join(u',')));
    rawSql(*db, QStringLiteral("CREATE UNIQUE INDEX DateNo ON Score (gamedate, gameno)"));
    for (int no = 1; no <= 2; ++no) {
        QVariantList v{QStringLiteral("2000/01/01"), no};
        for (int r = 0; r < 12; ++r)
            v << kOpen;
        v << 2000000000 << 300;
        rawSql(*db,
               QStringLiteral("INSERT INTO Score "
                              "(gamedate,gameno,F1pin,F2pin,F3pin,F4pin,F5pin,F6pin,F7pin,F8pin,"
                              "F9pin,F10pin,F11pin,F12pin,GameScore,hdcpScore) VALUES "
                              "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               v);
    }
    const StatsOutcome out = calculateStats(*db, fromYear(QStringLiteral("2000")));
    QCOMPARE(out.status, Status::Overflow);
    QCOMPARE(out.message.text, kMsgOverflow);
    QVERIFY(!out.result);
    // one game fits
    rawSql(*db, QStringLiteral("DELETE FROM Score WHERE gameno = 2"));
    QCOMPARE(calculateStats(*db, fromYear(QStringLiteral("2000"))).result->pins, 2000000000);
}

void TestStatsCalc::cancelStopsCleanly() {
    const QString path = newFile(dir_, QStringLiteral("cancel.mdb"));
    auto db = Database::open(path);
    std::vector<Game> games;
    for (int i = 0; i < 1000; ++i)
        games.push_back({QStringLiteral("2003/03/03"), i + 1, 100, 100});
    addGames(*db, games);
    std::int64_t lastSeen = 0;
    int calls = 0;
    const StatsOutcome out =
        calculateStats(*db, fromYear(QStringLiteral("2003")), [&](std::int64_t rows) {
            lastSeen = rows;
            return ++calls < 2;
        });
    QCOMPARE(out.status, Status::Cancelled);
    QVERIFY(!out.result);
    QCOMPARE(calls, 2);
    QVERIFY(lastSeen > 0 && lastSeen < 1000);
    // the connection is free again afterwards
    QCOMPARE(
        calculateStats(*db, fromYear(QStringLiteral("2003")), [](std::int64_t) { return true; })
            .result->games,
        1000);
}

void TestStatsCalc::databaseErrorIsThrown() {
    const QString path = newFile(dir_, QStringLiteral("broken.mdb"));
    auto db = Database::open(path);
    rawSql(*db, QStringLiteral("DROP TABLE Bowl"));
    StatsRequest r = fromYear(QStringLiteral("1997"));
    r.useOptions = true;
    r.optionBoxes[1] = QStringLiteral("Urethane");
    QVERIFY_THROWS_EXCEPTION(platform::DbError, calculateStats(*db, r));
}

void TestStatsCalc::cliPrintsTheFifteenLines() {
    const Cli c = runCli({totalsFile_, QStringLiteral("--from"), QStringLiteral("1997")});
    QCOMPARE(c.status, 0);
    QCOMPARE(c.err, QString());
    QStringList expected{QStringLiteral("ゲーム数 3"), QStringLiteral("総ピン数 501"),
                         QStringLiteral("ＡＶＥ． 167.00"), QStringLiteral("ＨＤＣＰ 591"),
                         QStringLiteral("Ｈ-ＡＶＥ． 197.00")};
    for (const QString& pin : kPinCaptions)
        expected << pin + QStringLiteral("   0.00%  0.00%   0.00% ");
    QCOMPARE(c.out, expected.join(u'\n') + u'\n');
}

void TestStatsCalc::cliOptions_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("games"); // pin total of the shapes file; 0: no data
    QTest::newRow("dates") << QStringList{"--from", "1997/9/30", "--to", "1997/09/30"} << 6;
    QTest::newRow("dates with =") << QStringList{"--from=1997/9", "--to=1997/9/29"} << 1;
    QTest::newRow("ball1 as an id") << QStringList{"--from", "1997", "--ball1", "B01"} << 3;
    QTest::newRow("ball1 as a list item")
        << QStringList{"--from", "1997", "--ball1", "B01   : Storm"} << 3;
    QTest::newRow("ball1 cut to five") << QStringList{"--from", "1997", "--ball1", "ABCDEFG"} << 8;
    QTest::newRow("ball2") << QStringList{"--from", "1997", "--ball2", "B01"} << 12;
    QTest::newRow("empty attribute turns options on")
        << QStringList{"--from", "1997", "--attr", ""} << 63;
    QTest::newRow("attribute") << QStringList{"--from", "1997", "--attr", " A"} << 35;
    QTest::newRow("shell exact") << QStringList{"--from", "1997", "--shell", "Urethane "} << 4;
    QTest::newRow("ball attribute") << QStringList{"--from", "1997", "--ball-attr", "Hook"} << 7;
    QTest::newRow("maker") << QStringList{"--from", "1997", "--maker", "'; DROP TABLE Score; --"}
                           << 16;
    QTest::newRow("weights") << QStringList{"--from", "1997",         "--min-weight",
                                            "14",     "--max-weight", "15"}
                             << 7;
}

void TestStatsCalc::cliOptions() {
    QFETCH(QStringList, args);
    QFETCH(int, games);
    const Cli c = runCli(QStringList{shapesFile_} + args);
    QCOMPARE(c.err, QString());
    QCOMPARE(c.status, 0);
    QVERIFY(c.out.contains(QStringLiteral("総ピン数 %1\n").arg(games)));
}

void TestStatsCalc::cliMessages_data() {
    QTest::addColumn<QStringList>("args"); // "@" stands for the shapes file
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::newRow("no start year") << QStringList{"@"} << 1 << kMsgNoStartYear + u'\n';
    QTest::newRow("empty start year")
        << QStringList{"@", "--from", "", "--to", "1998"} << 1 << kMsgNoStartYear + u'\n';
    QTest::newRow("wrong order") << QStringList{"@", "--from", "1998", "--to", "1997"} << 1
                                 << kMsgWrongOrder + u'\n';
    QTest::newRow("month not a number") << QStringList{"@", "--from", "1997/x"} << 1
                                        << QStringLiteral("開始月には数字を入力してください。\n");
    QTest::newRow("bad weight") << QStringList{"@", "--from", "1997", "--min-weight", "."} << 1
                                << QStringLiteral(
                                       "ボール重量（下限）には数値を入力してください。\n");
    QTest::newRow("no data") << QStringList{"@", "--from", "2010"} << 3 << kMsgNoData + u'\n';
    QTest::newRow("no data through options")
        << QStringList{"@", "--from", "1997", "--shell", "Resin"} << 3 << kMsgNoData + u'\n';
}

void TestStatsCalc::cliMessages() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, err);
    args.replaceInStrings(QStringLiteral("@"), shapesFile_);
    const Cli c = runCli(args);
    QCOMPARE(c.err, err);
    QCOMPARE(c.status, status);
    QCOMPARE(c.out, QString());
}

QTEST_GUILESS_MAIN(TestStatsCalc)
#include "tst_statscalc.moc"
