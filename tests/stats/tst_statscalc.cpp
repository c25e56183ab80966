// The statistics calculation over real database files: the date range, the
// query shapes, the totals and what happens to bad or missing values.
#include "StatsFixture.h"

#include "platform/core/DbError.h"
#include "format/core/RecordFields.h"
#include "stats/core/StatsCalc.h"
#include "stats/core/StatsMessages.h"

using namespace pinvora;
using namespace pinvora::stats;
using namespace statsfixture;
using Shape = StatsQuery::Shape;
using Status = StatsOutcome::Status;

// Makes Shape known to Qt's metatype system, through which the shape column of shapes_data hands
// its values to QFETCH.
Q_DECLARE_METATYPE(Shape)

namespace {

// Fills the date boxes from the front, in the order start year, start month, end year, end month,
// start day, end day; boxes past the end of the list keep their default. The list must not be
// longer than dateBoxes, as nothing here checks it.
StatsRequest byDates(const QStringList& boxes) {
    StatsRequest r;
    for (int i = 0; i < boxes.size(); ++i)
        r.dateBoxes[static_cast<std::size_t>(i)] = boxes.at(i);
    return r;
}

// With the end boxes empty the range stays open upwards, so 1997 selects from 1997/00/00 to
// 9999/99/99 and takes in later years too.
StatsRequest fromYear(const QString& year) {
    return byDates({year});
}

} // namespace

// Qt Test finds the private slots by name: initTestCase runs once before the tests, and a slot
// ending in _data fills the table whose rows go one by one to the slot without that ending. The
// column names there must match the QFETCH names.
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
    void storedKindsReadAsThroughQtSql_data();
    void storedKindsReadAsThroughQtSql();
    void badWeightRefusedBeforeAnyQuery_data();
    void badWeightRefusedBeforeAnyQuery();
    void weightsAcceptedAsNumbers_data();
    void weightsAcceptedAsNumbers();
    void overflowIsReported();
    void cancelStopsCleanly();
    void databaseErrorIsThrown();

private:
    // Holds the database files of this run and removes them when the test object goes. Tests that
    // change tables make a file of their own in it, under a name no other test uses.
    QTemporaryDir dir_;
    // Shared by shapes and injectionTextLeavesTablesAlone, which count on its six games as first
    // stored, so no test may change it.
    QString shapesFile_;
    QString totalsFile_;
};

// Builds the two shared files once. A failed check here makes Qt Test skip the tests that follow,
// so none of them runs against a missing file.
void TestStatsCalc::initTestCase() {
    QVERIFY(dir_.isValid());

    shapesFile_ = shapesFile(dir_, Shapes::WithOddBalls);

    totalsFile_ = newFile(dir_, QStringLiteral("totals.mdb"));
    auto db = Database::open(totalsFile_);
    addStormBall(*db);
    addTotalsExample(*db);
}

// An empty message column stands for an expected range, a filled one for a refusal. Dates are
// text, so an empty start month or day becomes 00 and an empty end month or day 99: 1997/00/00
// sorts before 1997/09/30, and 1997/99/99 after it.
void TestStatsCalc::dateRange_data() {
    QTest::addColumn<QStringList>("boxes"); // in the order of DateBox
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");

    const QString noYear = StatsMessages::noStartYear();
    const QString order = StatsMessages::wrongOrder();
    //                                      start Y, M, end Y, M, start D, end D
    QTest::newRow("start year only") << QStringList{"1997"} << "1997/00/00"
                                     << "9999/99/99"
                                     << "";
    QTest::newRow("one whole year") << QStringList{"1997", "", "1997"} << "1997/00/00"
                                    << "1997/99/99"
                                    << "";
    // Start and end may be equal. The two days come last in the list, after both months.
    QTest::newRow("one day") << QStringList{"1997", "9", "1997", "9", "30", "30"} << "1997/09/30"
                             << "1997/09/30"
                             << "";
    // Gives 1997/10/01 to 1997/09/30: the start lies after the end, which is refused with a
    // message and not swapped.
    QTest::newRow("wrong order") << QStringList{"1997", "10", "1997", "09", "01", "30"} << ""
                                 << "" << order;
    // The parts are read as numbers and padded to at least two digits, but neither cut nor held to
    // the calendar: 7 becomes 07 and 0123 becomes 123. A typed 0 is not an empty box, so the end
    // month is 00 while the empty end day is 99.
    QTest::newRow("month 7, month 0, day 0123")
        << QStringList{"1997", "7", "1998", "0", "0123", ""} << "1997/07/123"
        << "1998/00/99"
        << "";
    // No century is added. As text, 97/00/00 still sorts before 9999/99/99, so the order is right.
    QTest::newRow("short year kept as typed") << QStringList{"97"} << "97/00/00"
                                              << "9999/99/99"
                                              << "";
    QTest::newRow("blanks trimmed") << QStringList{" 1997 ", " 3 "} << "1997/03/00"
                                    << "9999/99/99"
                                    << "";
    // A start month and an end year do not make up for the missing start year.
    QTest::newRow("no start year") << QStringList{"", "1", "1998"} << ""
                                   << "" << noYear;
    QTest::newRow("start year of blanks") << QStringList{"   "} << ""
                                          << "" << noYear;
    // only a paste from elsewhere (or the command line) could bring these
    QTest::newRow("month not a number") << QStringList{"1997", "x"} << ""
                                        << "" << StatsMessages::notADigit(kStartMonthBox);
    // The message is built from the box at fault, so this row also shows that the right one of the
    // six boxes is named.
    QTest::newRow("end day not a number") << QStringList{"1997", "", "1998", "", "", "1.5"} << ""
                                          << "" << StatsMessages::notADigit(kEndDayBox);
    QTest::newRow("year not a number") << QStringList{"19x7"} << ""
                                       << "" << StatsMessages::notADigit(kStartYearBox);
}

void TestStatsCalc::dateRange() {
    QFETCH(QStringList, boxes);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    // buildDateRange needs no database: the six boxes go in, and either a range or a message comes
    // out.
    const DateCheck c = buildDateRange(byDates(boxes).dateBoxes);
    if (message.isEmpty()) {
        QVERIFY(c.range);
        QCOMPARE(c.range->start, start);
        QCOMPARE(c.range->end, end);
    } else {
        // A refusal must leave no range behind that a caller could go on to use.
        QVERIFY(!c.range);
        QCOMPARE(c.message.text, message);
        QVERIFY(c.message.beep);
    }
}

// The scores in the shapes file are distinct powers of two, so a pin total names the games
// selected: 35 is 32 + 2 + 1, three games, and 63 is all six. A wrong condition thus shows which
// game was gained or lost, not merely that the count is off.
void TestStatsCalc::shapes_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("useOptions");
    QTest::addColumn<QStringList>("options"); // in the order of OptionBox
    QTest::addColumn<QString>("ball1");
    QTest::addColumn<QString>("ball2");
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<int>("games"); // the pin total: one bit per game, 0 for none

    const QString b01 = QStringLiteral("B01   : Storm");
    const QString b02 = QStringLiteral("B02   : Cross");
    // The id is the text before the colon, cut to five characters, so this choice looks for ABCDE.
    const QString longId = QStringLiteral("ABCDEF: Long");
    // An id of blanks sets no condition, the same as an empty choice.
    const QString noUse = QStringLiteral("      :NoUse");
    const QStringList none(6, QString());
    // Returns a full list of option boxes with one filled in. The full length matters, because
    // shapes() reads kOptionBoxes entries from it.
    auto opt = [](OptionBox box, const QString& text) {
        QStringList o(kOptionBoxes, QString());
        o[box] = text;
        return o;
    };

    QTest::newRow("by date, all") << "1997"
                                  << "" << false << none << ""
                                  << "" << Shape::ByDate << 63;
    // Without the tick neither the shell nor the two balls may count, so shape and games equal
    // those of the row before.
    QTest::newRow("by date, options ignored when not ticked")
        << "1997"
        << "" << false << opt(kShellBox, "Urethane") << b01 << b02 << Shape::ByDate << 63;
    // The end year cuts off games 16 and 32, leaving 1 + 2 + 4 + 8 = 15.
    QTest::newRow("by date, 1997") << "1997"
                                   << "1997" << false << none << ""
                                   << "" << Shape::ByDate << 15;
    // The tick alone changes the shape from ByDate to ScoreAlone, while the games selected stay
    // the same.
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
    // The two balls are joined by AND: B01 as first ball gives games 1 and 2, and B02 as second
    // ball keeps just game 1 of them.
    QTest::newRow("both balls") << "1997"
                                << "" << true << none << b01 << b02 << Shape::ScoreAlone << 1;
    QTest::newRow("id cut to five characters")
        << "1997"
        << "" << true << none << longId << "" << Shape::ScoreAlone << 8;
    QTest::newRow("attribute trimmed") << "1997"
                                       << "" << true << opt(kGameAttributeBox, "  A ") << ""
                                       << "" << Shape::ScoreAlone << 35;
    QTest::newRow("attribute with a quote") << "1997"
                                            << "" << true << opt(kGameAttributeBox, "x'y") << ""
                                            << "" << Shape::ScoreAlone << 16;
    QTest::newRow("attribute and first ball")
        << "1997"
        << "" << true << opt(kGameAttributeBox, "A") << b01 << "" << Shape::ScoreAlone << 3;
    // Dates and options apply together: A alone gives 35, and starting in 1998 drops games 1 and 2
    // and leaves 32.
    QTest::newRow("attribute in range") << "1998"
                                        << "" << true << opt(kGameAttributeBox, "A") << ""
                                        << "" << Shape::ScoreAlone << 32;

    // With ball data the first-ball choice gives way; the second ball and
    // the game attribute stay conditions.
    QTest::newRow("shell, first-ball choice ignored")
        << "1997"
        << "" << true << opt(kShellBox, "Urethane") << b02 << "" << Shape::JoinBowl << 3;
    // The first-ball choice B02 is dropped, so the shell gives 1 + 2 = 3, from which the second
    // ball keeps 1.
    QTest::newRow("shell and the second ball")
        << "1997"
        << "" << true << opt(kShellBox, "Urethane") << b02 << b02 << Shape::JoinBowl << 1;
    // Unlike the game attribute, the shell is compared with its blanks: this finds game 4, whereas
    // the same word without the trailing blank finds games 1 and 2.
    QTest::newRow("shell with a trailing blank") << "1997"
                                                 << "" << true << opt(kShellBox, "Urethane ") << ""
                                                 << "" << Shape::JoinBowl << 4;
    QTest::newRow("shell with quotes") << "1997"
                                       << "" << true << opt(kShellBox, "O'Brien \"x\"") << ""
                                       << "" << Shape::JoinBowl << 16;
    QTest::newRow("ball attribute") << "1997"
                                    << "" << true << opt(kBallAttributeBox, "Hook") << ""
                                    << "" << Shape::JoinBowl << 7;
    // A lower weight of 14 gives 7 (1 + 2 + 4) and attribute A gives 35 (1 + 2 + 32); both hold
    // for games 1 and 2, hence 3.
    QTest::newRow("game attribute kept with ball data")
        << "1997"
        << "" << true << QStringList{"A", "", "", "", "14", ""} << ""
        << "" << Shape::JoinBowl << 3;
    // The text is the stored maker of a ball, so it must find game 16. Escaping or dropping its
    // quote would make the row fail.
    QTest::newRow("maker as plain text")
        << "1997"
        << "" << true << opt(kMakerBox, "'; DROP TABLE Score; --") << ""
        << "" << Shape::JoinBowl << 16;
    // Makers are compared with regard to case, so a different spelling finds nothing.
    QTest::newRow("maker with different case") << "1997"
                                               << "" << true << opt(kMakerBox, "brunswick") << ""
                                               << "" << Shape::JoinBowl << 0;
    // the join takes the whole id: ABCDEF is not the stored ABCDE
    QTest::newRow("join on the whole id") << "1997"
                                          << "" << true << opt(kShellBox, "Resin") << ""
                                          << "" << Shape::JoinBowl << 0;
    // One weight box is enough to bring in the ball data; the empty upper box then counts as
    // 99.99.
    QTest::newRow("lowest weight 14") << "1997"
                                      << "" << true << opt(kLowWeightBox, "14") << ""
                                      << "" << Shape::JoinBowl << 7;
    QTest::newRow("highest weight 15") << "1997"
                                       << "" << true << opt(kHighWeightBox, "15") << ""
                                       << "" << Shape::JoinBowl << 23;
    // Both bounds are inclusive, otherwise equal bounds would select nothing.
    QTest::newRow("weights 14 to 14") << "1997"
                                      << "" << true << QStringList{"", "", "", "", "14", "14"} << ""
                                      << "" << Shape::JoinBowl << 3;
    // The bounds are compared as numbers: 15 and 15.0 mean the same weight, though they differ as
    // text.
    QTest::newRow("weights 15 to 15.0")
        << "1997"
        << "" << true << QStringList{"", "", "", "", "15", "15.0"} << ""
        << "" << Shape::JoinBowl << 4;
    // Adds game 16 to the 3 of the 14 to 14 row, giving 19: its ball weighs at least 13.5 but less
    // than 14.
    QTest::newRow("weights 13.5 to 14")
        << "1997"
        << "" << true << QStringList{"", "", "", "", "13.5", "14"} << ""
        << "" << Shape::JoinBowl << 19;
    // Unlike a date range in the wrong order, crossed weights are not refused; the query runs and
    // finds no data.
    QTest::newRow("lower above upper selects nothing")
        << "1997"
        << "" << true << QStringList{"", "", "", "", "15", "14"} << ""
        << "" << Shape::JoinBowl << 0;
    // Even a lower weight of 0, the least the box takes, finds nothing, because a game without a
    // first ball has no ball row to join.
    QTest::newRow("empty first ball never joins") << "1998/2"
                                                  << "" << true << opt(kLowWeightBox, "0") << ""
                                                  << "" << Shape::JoinBowl << 0;
    // Blanks alone count as no shell. The shape therefore falls back to ScoreAlone, and the
    // first-ball choice applies again and gives games 1 and 2.
    QTest::newRow("shell of blanks is empty")
        << "1997"
        << "" << true << opt(kShellBox, "   ") << b01 << "" << Shape::ScoreAlone << 3;
}

// Checks a row in three steps: the prepared statement without a database, the totals from
// runStats, and the same conditions run again with another select list.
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
    // A start is written as year or year/month. For a bare year, value(1) gives an empty string,
    // which leaves the month box empty; at(1) would be out of range.
    const QStringList f = from.split(u'/');
    r.dateBoxes[kStartYearBox] = f.value(0);
    r.dateBoxes[kStartMonthBox] = f.value(1);
    r.dateBoxes[kEndYearBox] = to;
    r.useOptions = useOptions;
    for (std::size_t i = 0; i < kOptionBoxes; ++i)
        r.optionBoxes[i] = options.at(static_cast<qsizetype>(i));
    r.ball1Text = ball1;
    r.ball2Text = ball2;

    const PreparedStats p = prepareStats(r);
    QVERIFY(p.query);
    QCOMPARE(p.query->shape, shape);
    // every value travels as a parameter, never inside the statement
    QVERIFY(!p.query->sql.contains(u'\''));
    // One parameter too many or too few would shift the values that follow or make the query fail.
    QCOMPARE(p.query->sql.count(u'?'), p.query->params.size());

    auto db = Database::open(shapesFile_);
    const StatsOutcome out = runStats(*db, *p.query);
    // Finding nothing is a normal outcome with a silent message, unlike a refused entry, which
    // beeps. An empty result ends the row here.
    if (games == 0) {
        QCOMPARE(out.status, Status::NoData);
        QCOMPARE(out.message.text, StatsMessages::noData());
        QVERIFY(!out.message.beep);
        return;
    }
    QCOMPARE(out.status, Status::Done);
    QCOMPARE(out.result->pins, games);
    // As a game is one bit, the number of set bits is the number of games: 35 is binary 100011, so
    // 3.
    QCOMPARE(out.result->games, qPopulationCount(quint32(games)));

    // the same selection with another select list finds the same games
    platform::Recordset rs = db->openRecordset(
        selectionSql(*p.query, {QStringLiteral("GameScore"), QStringLiteral("gameno")}),
        p.query->params);
    int sum = 0;
    for (; !rs.Eof(); rs.MoveNext())
        sum += rs.field(0).toInt();
    QCOMPARE(sum, games);
}

// Puts statement text into the option boxes of both query shapes and then shows by further queries
// that the tables still answer.
void TestStatsCalc::injectionTextLeavesTablesAlone() {
    StatsRequest r = fromYear(QStringLiteral("1997"));
    r.useOptions = true;
    r.optionBoxes[kMakerBox] = QStringLiteral("'; DROP TABLE Score; --");
    r.optionBoxes[kGameAttributeBox] = QStringLiteral("x'y");
    auto db = Database::open(shapesFile_);
    // Both odd texts are real stored values of game 16, so the result is Done and not an empty
    // selection.
    QCOMPARE(calculateStats(*db, r).status, Status::Done);
    // With the maker cleared this query has the shape that reads Score alone; the text matches no
    // game attribute.
    r.optionBoxes[kMakerBox].clear();
    r.optionBoxes[kGameAttributeBox] = QStringLiteral("'; DROP TABLE Bowl; --");
    QCOMPARE(calculateStats(*db, r).status, Status::NoData);
    // The maker brings Bowl back into the query, so this run would throw if the text of the run
    // before had dropped that table.
    r.optionBoxes[kMakerBox] = QStringLiteral("'; DROP TABLE Score; --");
    QCOMPARE(calculateStats(*db, r).status, Status::NoData);
    QCOMPARE(calculateStats(*db, fromYear(QStringLiteral("1997"))).result->games, 6);
}

// Checks the figures and their texts on three games: 501 / 3 = 167.00 and 591 / 3 = 197.00.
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
    // Twelve racks are stored for a game, but without a strike or spare in the tenth frame there
    // are no bonus balls, so 3 × 10 racks count.
    QCOMPARE(r.counters.secondBallRacks, qint64(30));
    // Index 9 is pin 10; the three figures are first ball, second ball and both together.
    QCOMPARE(r.rateLines[9], QStringLiteral("  0.00%  0.00%   0.00% "));
}

// The average lies exactly halfway between two cents. The double nearest to 141.005 is slightly
// smaller than it, so formatting that double with two decimals would give 141.00; rounding the
// decimal value gives 141.01.
void TestStatsCalc::averageRoundsOnTheDecimal() {
    const QString path = newFile(dir_, QStringLiteral("average.mdb"));
    auto db = Database::open(path);
    // 398 × 141 + 2 × 142 = 56402 pins over 400 games: 141.005
    std::vector<Game> games;
    // The games share one date, so the running number tells them apart. Handicap scores equal the
    // plain ones, which puts the second average on the same halfway value.
    for (int i = 0; i < 400; ++i)
        games.push_back(
            {QStringLiteral("2001/01/01"), i + 1, i < 398 ? 141 : 142, i < 398 ? 141 : 142});
    addGames(*db, games);
    const StatsOutcome out = calculateStats(*db, fromYear(QStringLiteral("2001")));
    QCOMPARE(out.result->pins, 56402);
    QCOMPARE(out.result->averageText, QStringLiteral("141.01"));
    QCOMPARE(out.result->hdcpAverageText, QStringLiteral("141.01"));
}

// In a rack text, position is the pin, 2 means down on the first ball and 3 down on the second.
// One perfect game and one of ten spares, with pin 10 left each time, make the two kinds of count
// differ.
void TestStatsCalc::pinRatesFromStoredGames() {
    const QString path = newFile(dir_, QStringLiteral("rates.mdb"));
    auto db = Database::open(path);
    Game perfect{QStringLiteral("2002/05/05"), 1, 300, 300};
    perfect.racks = QStringList(12, QStringLiteral("2222222222"));
    Game spareOfTen{QStringLiteral("2002/05/05"), 2, 100, 100};
    spareOfTen.racks = QStringList(12, QStringLiteral("2222222223"));
    // After a spare in the tenth frame there is one bonus ball. The twelfth rack keeps its text
    // but must not count, or there would be 24 first-ball racks instead of 23.
    spareOfTen.racks[10] = QStringLiteral("1111111111"); // bonus ball: nothing down
    addGames(*db, {perfect, spareOfTen});
    const StatsOutcome out = calculateStats(*db, fromYear(QStringLiteral("2002")));
    QCOMPARE(out.status, Status::Done);
    // 12 + 11 first-ball racks, 10 second-ball racks; pin 10 fell on 12 first balls
    QCOMPARE(out.result->counters.firstBallRacks, qint64(23));
    QCOMPARE(out.result->counters.secondBallRacks, qint64(10));
    QCOMPARE(out.result->counters.firstBallDown[9], qint64(12));
    QCOMPARE(out.result->counters.secondBallDown[9], qint64(10));
    // Pin 1 fell on 12 + 10 = 22 of the 23 first balls, which is 95.65%.
    QCOMPARE(out.result->rateLines[0], QStringLiteral(" 95.65%  0.00%  95.65% "));
    // Both rates are shares of the 23 first-ball racks: 12 / 23 = 52.17% and 10 / 23 = 43.48%.
    // Dividing by the 10 second-ball racks would give 100% for the second figure.
    QCOMPARE(out.result->rateLines[9], QStringLiteral(" 52.17% 43.48%  95.65% "));
}

// One missing field drops the whole game from all totals. If the first added game still counted
// its score, pins would be 701 and not 501.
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
    QCOMPARE(out.skippedMessage(), StatsMessages::skipped(2));
    QVERIFY(out.skippedMessage().contains(u'2'));
}

// Tells rows found but unusable from an empty selection: the status is NoData in both cases, but
// skipped still says that one row was there.
void TestStatsCalc::everyRowSkippedIsNoData() {
    const QString path = newFile(dir_, QStringLiteral("allnull.mdb"));
    auto db = Database::open(path);
    addGames(*db, {{QStringLiteral("1997/11/01"), 1, 200, 200}});
    rawSql(*db, QStringLiteral("UPDATE Score SET GameScore = NULL"));
    const StatsOutcome out = calculateStats(*db, fromYear(QStringLiteral("1997")));
    QCOMPARE(out.status, Status::NoData);
    QCOMPARE(out.message.text, StatsMessages::noData());
    QCOMPARE(out.skipped, qint64(1));
    QVERIFY(!out.result);
}

// Values another program may have stored in other kinds than text and
// integer: the calculation reads them as Qt SQL hands them to a program
// (the reference below), figure for figure.
void TestStatsCalc::storedKindsReadAsThroughQtSql_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value"); // an SQL expression
    QTest::newRow("rack as integer") << "F3pin"
                                     << "1222222223";
    QTest::newRow("strike as real") << "F4pin"
                                    << "2222222222.0";
    QTest::newRow("rack as real with a fraction") << "F4pin"
                                                  << "2222222.5";
    QTest::newRow("rack as blob") << "F5pin"
                                  << "X'2032323232323232333320'";
    QTest::newRow("rack with a wide space") << "F6pin"
                                            << "'　2222222222'";
    QTest::newRow("rack with bad UTF-8") << "F7pin"
                                         << "CAST(X'32C0B23232' AS TEXT)";
    // Blanks around a number are ignored in the conversion, so this row still yields a score.
    QTest::newRow("score as text") << "GameScore"
                                   << "' 150 '";
    QTest::newRow("score as real") << "GameScore"
                                   << "149.5";
    QTest::newRow("score as blob") << "hdcpScore"
                                   << "X'313830'";
    // Fails the number conversion, so the test takes its error branch.
    QTest::newRow("score not a number") << "GameScore"
                                        << "'15x'";
    // Text with a decimal point is no whole number to toLongLong, even with nothing but a zero
    // after it; this row takes the error branch as well.
    QTest::newRow("handicap score as real text") << "hdcpScore"
                                                 << "'180.0'";
}

// Runs one prepared query twice, first by hand through QSqlQuery and PinTally, then through
// runStats, and compares the figures. The expected values come from the first run, so the data
// rows need not state them.
void TestStatsCalc::storedKindsReadAsThroughQtSql() {
    QFETCH(QString, column);
    QFETCH(QString, value);
    // The row's name goes into the file name, so a row starts from a fresh Score table.
    const QString path = newFile(dir_, QStringLiteral("kinds-%1.mdb").arg(QTest::currentDataTag()));
    auto db = Database::open(path);
    addTotalsExample(*db);
    // A table made by another program, with no types and no checks: each
    // value keeps the kind it is written in.
    const QString names = pinvora::records::scoreFieldNames().join(u',');
    rawSql(*db, QStringLiteral("ALTER TABLE Score RENAME TO Typed"));
    rawSql(*db, QStringLiteral("CREATE TABLE Score (%1)").arg(names));
    rawSql(*db, QStringLiteral("INSERT INTO Score SELECT %1 FROM Typed").arg(names));
    // The value is pasted in as SQL, not bound, because a blob literal or a CAST has to be
    // evaluated by the database; bound, it would be stored as plain text.
    rawSql(*db, QStringLiteral("UPDATE Score SET %1 = %2 WHERE gameno = 2").arg(column, value));
    const StatsQuery query = *prepareStats(fromYear(QStringLiteral("1997"))).query;

    // The reference: every row through QSqlQuery, each value as QVariant.
    QSqlQuery q(db->connection());
    q.setForwardOnly(true);
    QVERIFY(q.prepare(query.sql));
    for (const QVariant& p : query.params)
        q.addBindValue(p);
    QVERIFY(q.exec());
    PinTally tally;
    // The tally must start from zero, as the games of the loop add up in it.
    tally.reset();
    qint64 pins = 0, hdcpPins = 0;
    bool allNumbers = true;
    while (q.next()) {
        // The select list puts the twelve racks first, then the score at 12 and the handicap score
        // at 13; this loop and the two reads after it depend on that order.
        for (int i = 0; i < 12; ++i) {
            // The text needs a name of its own, because the tally is handed a pointer into it and
            // its length.
            const QString s = q.value(i).toString();
            tally.setRackUtf16(
                i, {reinterpret_cast<const char16_t*>(s.constData()), std::size_t(s.size())});
        }
        bool ok1 = false, ok2 = false;
        pins += q.value(12).toLongLong(&ok1);
        hdcpPins += q.value(13).toLongLong(&ok2);
        allNumbers = allNumbers && ok1 && ok2;
        // Counts the racks just set, so it has to come after the twelve of them are in place.
        tally.countGame();
    }
    // Releases the statement before runStats uses the same connection.
    q.finish();

    if (!allNumbers) {
        try {
            // Must throw: one unreadable score stops the calculation, whereas a NULL merely skips
            // its game. If it returns, QFAIL ends the test.
            runStats(*db, query);
            QFAIL("no error for a score that is not a number");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.number(), platform::dberr::TypeMismatch);
            // The message names the column at fault, here the one this row has changed.
            QCOMPARE(e.description(), StatsMessages::notANumberIn(column));
        }
        return;
    }
    const StatsOutcome out = runStats(*db, query);
    QCOMPARE(out.status, Status::Done);
    QCOMPARE(qint64(out.result->pins), pins);
    QCOMPARE(qint64(out.result->hdcpPins), hdcpPins);
    QCOMPARE(out.result->counters.firstBallRacks, tally.counters().firstBallRacks);
    QCOMPARE(out.result->counters.secondBallRacks, tally.counters().secondBallRacks);
    for (std::size_t p = 0; p < 10; ++p) {
        QCOMPARE(out.result->counters.firstBallDown[p], tally.counters().firstBallDown[p]);
        QCOMPARE(out.result->counters.secondBallDown[p], tally.counters().secondBallDown[p]);
    }
}

// Weights may hold digits and one decimal point. A sign or an exponent is refused, although a
// general number conversion would take -1 and 1e2.
void TestStatsCalc::badWeightRefusedBeforeAnyQuery_data() {
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("message");
    const QString lowMsg = StatsMessages::lowWeightNotANumber();
    const QString highMsg = StatsMessages::highWeightNotANumber();
    QTest::newRow("lone point") << "."
                                << "" << lowMsg;
    QTest::newRow("two points") << ""
                                << "1.2.3" << highMsg;
    QTest::newRow("sign") << "-1"
                          << "" << lowMsg;
    // The lower weight is valid here, so the message has to be the one for the upper box.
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
    r.optionBoxes[kLowWeightBox] = low;
    r.optionBoxes[kHighWeightBox] = high;
    // The refusal comes back as a status with a beeping message, not as an exception.
    const StatsOutcome out = calculateStats(*db, r);
    QCOMPARE(out.status, Status::Refused);
    QCOMPARE(out.message.text, message);
    QVERIFY(out.message.beep);
}

// An empty box next to a filled one takes its default, 0 for the lower weight and 99.99 for the
// upper.
void TestStatsCalc::weightsAcceptedAsNumbers_data() {
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<double>("lowValue");
    QTest::addColumn<double>("highValue");
    QTest::newRow("defaults for the upper") << "14"
                                            << "" << 14.0 << 99.99;
    QTest::newRow("defaults for the lower") << ""
                                            << "15" << 0.0 << 15.0;
    // Blanks are trimmed, and the point may stand at either end. The upper weight is below the
    // lower here, which the preparation lets pass.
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
    r.optionBoxes[kLowWeightBox] = low;
    r.optionBoxes[kHighWeightBox] = high;
    const PreparedStats p = prepareStats(r);
    QVERIFY(p.query);
    const QVariantList& params = p.query->params;
    // Four parameters: the start and end dates, then the lower and upper weights.
    QCOMPARE(params.size(), 4);
    QCOMPARE(params.at(0).typeId(), QMetaType::QString);
    // A number has to be bound, not the typed text: as text, 9 would sort after 14.
    QCOMPARE(params.at(2).typeId(), QMetaType::Double);
    QCOMPARE(params.at(2).toDouble(), lowValue);
    QCOMPARE(params.at(3).toDouble(), highValue);
}

// Two games of 2000000000 pins add up to 4000000000, more than the 2147483647 a signed 32-bit
// integer holds, while one game fits. The outcome has to be Overflow, not a wrapped total.
void TestStatsCalc::overflowIsReported() {
    // A file written by another program may hold scores beyond 16 bits.
    const QString path = newFile(dir_, QStringLiteral("overflow.mdb"));
    auto db = Database::open(path);
    // Builds the table by hand with plain column types and no checks, so that such scores can be
    // stored.
    QStringList cols{QStringLiteral("gamedate TEXT"), QStringLiteral("gameno INTEGER")};
    for (int r = 1; r <= 12; ++r)
        cols << QStringLiteral("F%1pin TEXT").arg(r);
    cols << QStringLiteral("GameScore INTEGER") << QStringLiteral("hdcpScore INTEGER")
         << QStringLiteral("BowlOption1 TEXT") << QStringLiteral("BowlOption2 TEXT")
         << QStringLiteral("OptFlag2 TEXT");
    rawSql(*db, QStringLiteral("DROP TABLE Score"));
    rawSql(*db, QStringLiteral("CREATE TABLE Score (%1)").arg(cols.join(u',')));
    // Dropping a table also drops its indexes, so the new one needs DateNo created for it.
    rawSql(*db, QStringLiteral("CREATE UNIQUE INDEX DateNo ON Score (gamedate, gameno)"));
    for (int no = 1; no <= 2; ++no) {
        // The values follow the column list of the INSERT: date, number, twelve racks and two
        // scores, 16 for 16 markers. The option columns stay NULL, which does not make a game
        // skipped.
        QVariantList v{QStringLiteral("2000/01/01"), no};
        for (int r = 0; r < 12; ++r)
            v << kOpen;
        // The handicap total is just 600, so the overflow comes from the pins alone.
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
    QCOMPARE(out.message.text, StatsMessages::overflow());
    // A total that does not fit leaves no partial result.
    QVERIFY(!out.result);
    // one game fits
    rawSql(*db, QStringLiteral("DELETE FROM Score WHERE gameno = 2"));
    QCOMPARE(calculateStats(*db, fromYear(QStringLiteral("2000"))).result->pins, 2000000000);
}

// The callback gets the number of rows read so far and returns false to stop. It agrees on its
// first call and stops on the second.
void TestStatsCalc::cancelStopsCleanly() {
    const QString path = newFile(dir_, QStringLiteral("cancel.mdb"));
    auto db = Database::open(path);
    std::vector<Game> games;
    // Enough games for the callback to be called twice before the last row; with too few, the
    // calculation would finish first.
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
    // Exactly two calls: after the false the callback is not asked again.
    QCOMPARE(calls, 2);
    // Staying below 1000 shows that the stop came in the middle of the reading.
    QVERIFY(lastSeen > 0 && lastSeen < 1000);
    // the connection is free again afterwards
    QCOMPARE(
        calculateStats(*db, fromYear(QStringLiteral("2003")), [](std::int64_t) { return true; })
            .result->games,
        1000);
}

// A shell makes the query join the missing Bowl table. Such a failure reaches the caller as
// DbError, not as a status, so callers have to handle both.
void TestStatsCalc::databaseErrorIsThrown() {
    const QString path = newFile(dir_, QStringLiteral("broken.mdb"));
    auto db = Database::open(path);
    rawSql(*db, QStringLiteral("DROP TABLE Bowl"));
    StatsRequest r = fromYear(QStringLiteral("1997"));
    r.useOptions = true;
    r.optionBoxes[kShellBox] = QStringLiteral("Urethane");
    QVERIFY_THROWS_EXCEPTION(platform::DbError, calculateStats(*db, r));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestStatsCalc)
#include "tst_statscalc.moc"
