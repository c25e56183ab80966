// The analysis figures: the split rule as a table of leaves, every rate on
// small hand-made games whose answers are known, the 10th frame's chances,
// fouls, the single-pin gain, the trend's downsampling, and the pass over a
// real file (the same games as the statistics, date order, bad values).
#include "StatsFixture.h"

#include "platform/core/DbError.h"
#include "records/core/GameRecord.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/GameAnalysis.h"
#include "stats/core/LeaveRules.h"
#include "stats/core/RackDecoder.h"
#include "stats/core/StatsCalc.h"
#include "stats/core/StatsMessages.h"

#include <QHash>

using namespace pinvora;
using namespace pinvora::stats;
using namespace statsfixture;

namespace {

const QString kStrike = QStringLiteral("2222222222");
const QString kGutter = QStringLiteral("1111111111");
const QString kNine = QStringLiteral("2222222221");      // pin 10 left and missed
const QString kNineSpare = QStringLiteral("2222222223"); // pin 10 left and converted
// 7 on the only ball of a rack, leaving 6-9-10 (one group)
const QString kSeven = QStringLiteral("2222212211");
const QString kSevenSpare = QStringLiteral("2222232233");
const QString kSevenTwo = QStringLiteral("2222232231");
const QString kFoulSpare = QStringLiteral("3333333333");
const QString kFoulSix = QStringLiteral("3333331111");

// racks: pin strings from rack 1 (the rest stand); fouled: rack numbers 1-12.
scoring::Game game(const QStringList& racks, const QList<int>& fouled = {}) {
    scoring::Game g;
    for (qsizetype r = 0; r < racks.size(); ++r)
        g.pins[static_cast<std::size_t>(r)] = *decodePins(racks.at(r).toStdString());
    for (int r : fouled)
        g.fouls[static_cast<std::size_t>(r - 1)] = true;
    return g;
}

QStringList repeated(const QString& rack, int n) {
    return QStringList(n, rack);
}

// n games of one day, numbered 1..n.
std::vector<Game> oneDay(int n) {
    std::vector<Game> games;
    for (int g = 1; g <= n; ++g)
        games.emplace_back(QStringLiteral("2001/01/01"), g, 100, 100);
    return games;
}

AnalysisFigures analyse(const std::vector<scoring::Game>& games) {
    GameAnalyzer a;
    for (const scoring::Game& g : games)
        a.add({g, scoring::CalcScore(g).score, scoring::CalcScore(g).total, "2024/01/01"});
    return a.figures();
}

// The counts every rate is made of, in one row for a table.
struct Counts {
    qint64 strikes, strikeChances, spares, spareChances, openFrames, cleanGames, firstBallPins,
        fouls, singles, singlesConverted, splits, multi;
};

Counts countsOf(const AnalysisFigures& f) {
    return {f.strikes,         f.strikeChances,      f.spares,        f.spareChances,
            f.openFrames,      f.cleanGames,         f.firstBallPins, f.fouls,
            f.singlePinLeaves, f.singlePinConverted, f.splits,        f.multiPinLeaves};
}

QString describe(const Counts& c) {
    return QStringLiteral("X %1/%2 spare %3/%4 open %5 clean %6 pins %7 fouls %8 single %9/%10 "
                          "split %11 multi %12")
        .arg(c.strikes)
        .arg(c.strikeChances)
        .arg(c.spares)
        .arg(c.spareChances)
        .arg(c.openFrames)
        .arg(c.cleanGames)
        .arg(c.firstBallPins)
        .arg(c.fouls)
        .arg(c.singlesConverted)
        .arg(c.singles)
        .arg(c.splits)
        .arg(c.multi);
}

} // namespace

Q_DECLARE_METATYPE(scoring::Game)

class TestGameAnalysis : public QObject {
    Q_OBJECT
private slots:
    void splitRule_data();
    void splitRule();
    void leaveText();

    void wholeGames_data();
    void wholeGames();
    void perfectGameRates();
    void gutterGamePerPin();
    void tenthFrame_data();
    void tenthFrame();
    void singlePinGain_data();
    void singlePinGain();
    void leavesAndHistogram();

    void decoderAgreesWithRecords_data();
    void decoderAgreesWithRecords();
    void movingAverage_data();
    void movingAverage();
    void trendStaysSmall();

    void passOverAFile();
    void badValueNamesTheGame();
};

void TestGameAnalysis::splitRule_data() {
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("groups");
    const auto row = [](const char* leave, bool split, int groups) {
        QTest::newRow(leave) << QString::fromLatin1(leave) << split << groups;
    };
    row("7-10", true, 2);
    row("4-6-7-10", true, 2);
    row("2-7", true, 2);
    row("3-10", true, 2);
    row("5-7", true, 2);
    row("2-3", true, 2);
    row("4-6", true, 2);
    row("7-9", true, 2);
    row("8-10", true, 2);
    row("4-5", true, 2);  // side by side
    row("9-10", true, 2); // side by side
    row("4-7-10", true, 2);
    row("2-4-6-7-10", true, 2);
    row("4-6-7-8-10", true, 2);
    row("7-8-10", true, 3);
    row("2-8", false, 1); // one behind the other
    row("3-9", false, 1);
    row("2-4-5-8", false, 1);
    row("5-8", false, 1);
    row("3-6-10", false, 1);
    row("1-2-10", false, 2); // head pin standing: never a split
    row("1-7-10", false, 3);
    row("1-2-3-4-5-6-7-8-9-10", false, 1);
    row("7", false, 1);
    row("10", false, 1);
    row("5", false, 1);
}

void TestGameAnalysis::splitRule() {
    QFETCH(QString, leave);
    QFETCH(bool, split);
    QFETCH(int, groups);
    const PinSet pins = leaveFromText(leave.toStdString());
    QVERIFY(pins != 0);
    QCOMPARE(isSplit(pins), split);
    QCOMPARE(pinGroups(pins), groups);
}

void TestGameAnalysis::leaveText() {
    QCOMPARE(stats::leaveText(pinBit(7) | pinBit(10)), std::string("7-10"));
    QCOMPARE(stats::leaveText(kAllPins), std::string("1-2-3-4-5-6-7-8-9-10"));
    QCOMPARE(leaveFromText("7-10"), PinSet(pinBit(7) | pinBit(10)));
    for (const char* bad : {"", "0", "11", "7-7", "7-", "-7", "7,10", "x"})
        QCOMPARE(leaveFromText(bad), PinSet(0));
}

void TestGameAnalysis::wholeGames_data() {
    QTest::addColumn<scoring::Game>("g");
    QTest::addColumn<QString>("expected");
    const auto expect = [](Counts c) { return describe(c); };
    // strikes, chances, spares, spare chances, open, clean, first-ball pins,
    // fouls, single leaves, singles converted, splits, multi-pin leaves
    QTest::newRow("perfect") << game(repeated(kStrike, 12))
                             << expect({12, 12, 0, 0, 0, 1, 120, 0, 0, 0, 0, 0});
    QTest::newRow("all gutters") << game({}) << expect({0, 10, 0, 10, 10, 0, 0, 0, 0, 0, 0, 10});
    QTest::newRow("single-pin spares") << game(repeated(kNineSpare, 10) << kNine)
                                       << expect({0, 11, 10, 10, 0, 1, 99, 0, 10, 10, 0, 0});
    // One open frame (the 10th, pin 10 missed) is not a clean game.
    QTest::newRow("one open frame") << game(repeated(kStrike, 9) << kNine)
                                    << expect({9, 10, 0, 1, 1, 0, 99, 0, 1, 0, 0, 0});
    QTest::newRow("single pins missed")
        << game(repeated(kNine, 10)) << expect({0, 10, 0, 10, 10, 0, 90, 0, 10, 0, 0, 0});
    // 7-10 left in every frame and the 7 converted.
    QTest::newRow("splits") << game(repeated(QStringLiteral("2222223221"), 10))
                            << expect({0, 10, 0, 10, 10, 0, 80, 0, 0, 0, 10, 0});
    // Fouls in frames 1, 2 and 10 (all ten then taken by the second ball in
    // frame 1, six in frame 2, a spare in 10); a foul box ticked on the
    // unplayed rack 12 is not counted.
    QTest::newRow("fouls") << game(QStringList{kFoulSpare, kFoulSix} << repeated(kGutter, 7)
                                                                     << kFoulSpare << kSeven,
                                   {1, 2, 10, 12})
                           << expect({0, 11, 2, 10, 8, 0, 7, 3, 0, 0, 0, 10});
}

void TestGameAnalysis::wholeGames() {
    QFETCH(scoring::Game, g);
    QFETCH(QString, expected);
    const AnalysisFigures f = analyse({g});
    QCOMPARE(describe(countsOf(f)), expected);
    QCOMPARE(f.firstBalls, f.strikeChances);
    QCOMPARE(f.splits + f.singlePinLeaves + f.multiPinLeaves, f.spareChances);
}

void TestGameAnalysis::perfectGameRates() {
    const AnalysisFigures f = analyse({game(repeated(kStrike, 12)), game({})});
    QCOMPARE(f.games, 2);
    QCOMPARE(f.strikeRate(), 100.0 * 12 / 22);
    QCOMPARE(f.spareRate(), 0.0);
    QCOMPARE(f.openFramesPerGame(), 5.0);
    QCOMPARE(f.firstBallAverage(), 120.0 / 22);
    QCOMPARE(f.highGame, 300);
    QCOMPARE(f.lowGame, 0);
    QCOMPARE(f.highSeries, 300);
    QCOMPARE(f.singlePinGain(), 0.0);
}

void TestGameAnalysis::gutterGamePerPin() {
    const AnalysisFigures f = analyse({game({})});
    QCOMPARE(f.leaves[kAllPins].count, 10);
    for (int pin = 1; pin <= 10; ++pin) {
        const PinFigures& p = f.perPin[static_cast<std::size_t>(pin - 1)];
        QCOMPARE(p.leftAfterFirst, 10);
        QCOMPARE(p.firstChances, 10);
        QCOMPARE(p.leftAfterSecond, 10);
        QCOMPARE(p.secondChances, 10);
        QCOMPARE(f.leftAfterFirstRate(pin), 100.0);
        QCOMPARE(f.secondConversionRate(pin), 0.0);
    }
}

void TestGameAnalysis::tenthFrame_data() {
    QTest::addColumn<QStringList>("tenth"); // racks 10, 11, 12
    QTest::addColumn<QList<int>>("fouled");
    // What frame 10 adds to nine gutter frames.
    QTest::addColumn<QString>("expected");
    const auto add = [](Counts c) {
        c.strikeChances += 9;
        c.spareChances += 9;
        c.openFrames += 9;
        c.multi += 9;
        return describe(c);
    };
    QTest::newRow("X X X") << QStringList{kStrike, kStrike, kStrike} << QList<int>{}
                           << add({3, 3, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0});
    QTest::newRow("X X 7: the last ball is no leave")
        << QStringList{kStrike, kStrike, kSeven} << QList<int>{}
        << add({2, 3, 0, 0, 0, 0, 27, 0, 0, 0, 0, 0});
    QTest::newRow("X 7/") << QStringList{kStrike, kSevenSpare} << QList<int>{}
                          << add({1, 2, 1, 1, 0, 0, 17, 0, 0, 0, 0, 1});
    QTest::newRow("X 7-2: not an open frame") << QStringList{kStrike, kSevenTwo} << QList<int>{}
                                              << add({1, 2, 0, 1, 0, 0, 17, 0, 0, 0, 0, 1});
    QTest::newRow("7/ X") << QStringList{kSevenSpare, kStrike} << QList<int>{}
                          << add({1, 2, 1, 1, 0, 0, 17, 0, 0, 0, 0, 1});
    QTest::newRow("9/ 7") << QStringList{kNineSpare, kSeven} << QList<int>{}
                          << add({0, 2, 1, 1, 0, 0, 16, 0, 1, 1, 0, 0});
    QTest::newRow("7-2 with stray pins on unplayed racks")
        << QStringList{kSevenTwo, kStrike, kStrike} << QList<int>{11}
        << add({0, 1, 0, 1, 1, 0, 7, 0, 0, 0, 0, 1});
    QTest::newRow("F/ 7") << QStringList{kFoulSpare, kSeven} << QList<int>{10}
                          << add({0, 2, 1, 1, 0, 0, 7, 1, 0, 0, 0, 1});
    QTest::newRow("F 6") << QStringList{kFoulSix} << QList<int>{10}
                         << add({0, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1});
    QTest::newRow("X F/: the fresh rack's foul")
        << QStringList{kStrike, kFoulSpare} << QList<int>{11}
        << add({1, 2, 1, 1, 0, 0, 10, 1, 0, 0, 0, 1});
}

void TestGameAnalysis::tenthFrame() {
    QFETCH(QStringList, tenth);
    QFETCH(QList<int>, fouled);
    QFETCH(QString, expected);
    const AnalysisFigures f = analyse({game(repeated(kGutter, 9) + tenth, fouled)});
    QCOMPARE(describe(countsOf(f)), expected);
    QCOMPARE(f.splits + f.singlePinLeaves + f.multiPinLeaves, f.spareChances);
}

void TestGameAnalysis::singlePinGain_data() {
    QTest::addColumn<scoring::Game>("g");
    QTest::addColumn<int>("gain");
    // 90 becomes nine spares with a 9 each for bonus and a 10th-frame spare
    // without a bonus ball: 171 + 10.
    QTest::newRow("every frame 9 and a miss") << game(repeated(kNine, 10)) << 91;
    QTest::newRow("converted already") << game(repeated(kNineSpare, 10) << kNine) << 0;
    // A missed 10 after a strike in frame 9 also adds to frame 9's bonus.
    QTest::newRow("after a strike") << game(repeated(kGutter, 8) << kStrike << kNine) << 2;
    // Frame 10: strike, then 9 and the miss: only the pin itself.
    QTest::newRow("10th fresh rack") << game(repeated(kGutter, 9) << kStrike << kNine) << 1;
    // The bonus is the next ball actually thrown: 7 in frame 2.
    QTest::newRow("bonus of the next ball")
        << game(QStringList{kNine, kSevenTwo} << repeated(kGutter, 8)) << 8;
    QTest::newRow("splits do not count") << game(repeated(QStringLiteral("2222223221"), 10)) << 0;
}

void TestGameAnalysis::singlePinGain() {
    QFETCH(scoring::Game, g);
    QFETCH(int, gain);
    const AnalysisFigures f = analyse({g, game(repeated(kStrike, 12))});
    QCOMPARE(f.singlePinGainTotal, gain);
    QCOMPARE(f.singlePinGain(), gain / 2.0);
}

void TestGameAnalysis::leavesAndHistogram() {
    const AnalysisFigures f =
        analyse({game(repeated(QStringLiteral("2222223221"), 10)), game(repeated(kNine, 10)),
                 game(repeated(kNineSpare, 10) << kNine), game(repeated(kStrike, 12))});
    const std::vector<LeaveEntry> leaves = f.leavesByCount();
    QCOMPARE(leaves.size(), std::size_t(2));
    QCOMPARE(leaves[0].pins, pinBit(10)); // 20 times, 10 converted
    QCOMPARE(leaves[0].count, 20);
    QCOMPARE(leaves[0].converted, 10);
    QCOMPARE(leaves[1].pins, PinSet(pinBit(7) | pinBit(10)));
    QCOMPARE(leaves[1].count, 10);
    QCOMPARE(leaves[1].converted, 0);
    QCOMPARE(f.perPin[9].singleLeft, 20);
    QCOMPARE(f.singleConversionRate(10), 50.0);
    // 90, 90, 190, 300
    QCOMPARE(f.histogram[9], 2);
    QCOMPARE(f.histogram[19], 1);
    QCOMPARE(f.histogram[30], 1);
    QCOMPARE(histogramBin(-5), 0);
    QCOMPARE(histogramBin(299), 29);
    QCOMPARE(histogramBin(310), 30);
}

void TestGameAnalysis::decoderAgreesWithRecords_data() {
    QTest::addColumn<QString>("pins");
    QTest::addColumn<QVariant>("foul");
    QTest::newRow("strike") << kStrike << QVariant(0);
    QTest::newRow("mixed, foul") << QStringLiteral("1231231231") << QVariant(-1);
    QTest::newRow("foul as text") << kGutter << QVariant(QStringLiteral("-1"));
    QTest::newRow("short") << QStringLiteral("222") << QVariant(0);
    QTest::newRow("a 4") << QStringLiteral("2222422222") << QVariant(0);
    QTest::newRow("blank") << QStringLiteral("222222222 ") << QVariant(0);
    QTest::newRow("foul 1") << kStrike << QVariant(1);
    QTest::newRow("foul word") << kStrike << QVariant(QStringLiteral("yes"));
}

void TestGameAnalysis::decoderAgreesWithRecords() {
    QFETCH(QString, pins);
    QFETCH(QVariant, foul);
    QHash<QString, QVariant> fields{{QStringLiteral("gameHDCP"), 0},
                                    {QStringLiteral("gamedate"), QStringLiteral("2024/01/01")},
                                    {QStringLiteral("gameno"), 1}};
    for (int r = 1; r <= 12; ++r) {
        fields[records::pinFieldName(r)] = r == 3 ? pins : kStrike;
        fields[records::foulFieldName(r)] = r == 3 ? foul : QVariant(0);
    }
    std::optional<scoring::Game> fromRecords;
    try {
        fromRecords = records::engineGame(records::readGame(
            records::VariantRow([&](const QString& name) { return fields.value(name); })));
    } catch (const platform::DbError&) {
    }
    const auto rack = decodePins(pins.toStdString());
    const auto flag = foul.typeId() == QMetaType::Int
                          ? decodeFoul(foul.toInt())
                          : decodeFoulText(foul.toString().toStdString());
    QCOMPARE(rack.has_value() && flag.has_value(), fromRecords.has_value());
    if (fromRecords) {
        QCOMPARE(*rack, fromRecords->pins[2]);
        QCOMPARE(*flag, fromRecords->fouls[2]);
    }
}

void TestGameAnalysis::movingAverage_data() {
    QTest::addColumn<int>("games"); // scores 10, 20, 30, ... in date order
    QTest::addColumn<int>("at");    // a game's place (1 = first)
    QTest::addColumn<double>("average");
    QTest::newRow("first game") << 3 << 1 << 10.0;
    QTest::newRow("nine games: all of them") << 9 << 9 << 50.0;    // 450 / 9
    QTest::newRow("ten games: all of them") << 10 << 10 << 55.0;   // 550 / 10
    QTest::newRow("eleven: the first drops out") << 11 << 11 << 65.0; // 650 / 10
    QTest::newRow("twelve") << 12 << 12 << 75.0;                   // 30..120: 750 / 10
    QTest::newRow("an earlier game keeps its own") << 12 << 10 << 55.0;
    QTest::newRow("the ring turned twice") << 25 << 25 << 205.0;  // 160..250: 2050 / 10
}

void TestGameAnalysis::movingAverage() {
    QFETCH(int, games);
    QFETCH(int, at);
    QFETCH(double, average);
    ScoreTrend t;
    for (int g = 1; g <= games; ++g)
        t.add(10 * g, 0);
    const std::vector<TrendPoint> p = t.points(kTrendBuckets);
    QCOMPARE(p.size(), std::size_t(games));
    const TrendPoint& point = p[static_cast<std::size_t>(at - 1)];
    QCOMPARE(point.game, double(at));
    QCOMPARE(point.score, 10.0 * at);
    QCOMPARE(point.average, average);
}

void TestGameAnalysis::trendStaysSmall() {
    ScoreTrend t;
    for (int g = 0; g < 5; ++g)
        t.add(100 + 10 * g, 200);
    std::vector<TrendPoint> p = t.points(100);
    QCOMPARE(p.size(), std::size_t(5));
    QCOMPARE(p[4].game, 5.0);
    QCOMPARE(p[4].score, 140.0);
    QCOMPARE(p[4].average, 120.0); // fewer than ten games: all of them
    for (int g = 5; g < 100000; ++g)
        t.add(g % 2 ? 200 : 100, 250);
    QCOMPARE(t.games(), 100000);
    p = t.points(kTrendBuckets);
    QVERIFY(p.size() <= kTrendBuckets);
    QVERIFY(p.size() > kTrendBuckets / 4);
    QCOMPARE(p.back().score, 150.0);
    QCOMPARE(p.back().average, 150.0);
    QCOMPARE(p.back().total, 250.0);
    p = t.points(300);
    QVERIFY(p.size() <= 300);
    QVERIFY(p.back().game <= 100000.0 && p.back().game > 99000.0);
}

void TestGameAnalysis::passOverAFile() {
    QTemporaryDir dir;
    auto db = Database::open(newFile(dir));
    std::vector<Game> games{{QStringLiteral("2024/01/02"), 1, 90, 100},
                            {QStringLiteral("2024/01/01"), 2, 300, 310},
                            {QStringLiteral("2024/01/01"), 1, 150, 160},
                            {QStringLiteral("2024/01/02"), 2, 200, 210},
                            {QStringLiteral("2023/12/31"), 1, 10, 20}};
    games[1].racks = repeated(kStrike, 12);
    games[0].racks = repeated(kNine, 10) << kGutter << kGutter;
    addGames(*db, games);
    rawSql(*db, QStringLiteral("UPDATE Score SET F3pin = NULL WHERE gamedate = '2024/01/02' AND "
                               "gameno = 2"));

    StatsRequest request;
    request.dateBoxes[kStartYearBox] = QStringLiteral("2024");
    const auto query = prepareStats(request).query;
    QVERIFY(query);
    const AnalysisOutcome out = runAnalysis(*db, *query);
    QCOMPARE(out.status, AnalysisOutcome::Status::Done);
    QCOMPARE(out.skipped, 1);
    const StatsOutcome calc = runStats(*db, *query);
    QCOMPARE(out.figures->games, calc.result->games);
    QCOMPARE(out.figures->highGame, 300);
    QCOMPARE(out.figures->lowGame, 90);
    QCOMPARE(out.figures->highSeries, 450);
    QCOMPARE(out.figures->singlePinGainTotal, 91);
    // Date order: 150, 300 on the first, then 90.
    const std::vector<TrendPoint> trend = out.figures->trend.points(10);
    QCOMPARE(trend.size(), std::size_t(3));
    QCOMPARE(trend[0].score, 150.0);
    QCOMPARE(trend[2].score, 90.0);
    QCOMPARE(trend[2].average, 180.0);
    QCOMPARE(trend[2].total, 100.0);

    request.dateBoxes[kStartYearBox] = QStringLiteral("2030");
    const AnalysisOutcome none = runAnalysis(*db, *prepareStats(request).query);
    QCOMPARE(none.status, AnalysisOutcome::Status::NoData);
    QVERIFY(!none.figures);

    int calls = 0;
    addGames(*db, oneDay(600));
    request.dateBoxes[kStartYearBox] = QStringLiteral("2000");
    const AnalysisOutcome stopped = runAnalysis(*db, *prepareStats(request).query,
                                                [&calls](std::int64_t) { return ++calls < 2; });
    QCOMPARE(stopped.status, AnalysisOutcome::Status::Cancelled);
    QCOMPARE(calls, 2);
}

void TestGameAnalysis::badValueNamesTheGame() {
    QTemporaryDir dir;
    auto db = Database::open(newFile(dir));
    addGames(*db, {{QStringLiteral("2024/01/01"), 7, 0, 0}});
    StatsRequest request;
    request.dateBoxes[kStartYearBox] = QStringLiteral("2024");
    const StatsQuery query = *prepareStats(request).query;
    const QString date = QStringLiteral("2024/01/01");
    const struct {
        const char* sql;
        QString field, value;
    } cases[] = {
        {"UPDATE Score SET F4pin = '1111141111'", QStringLiteral("F4pin"),
         QStringLiteral("1111141111")},
        {"UPDATE Score SET F4pin = '1111111111', F2Foul = 5", QStringLiteral("F2Foul"),
         QStringLiteral("5")},
        {"UPDATE Score SET F2Foul = NULL", QStringLiteral("F2Foul"), QString()},
    };
    for (const auto& c : cases) {
        rawSql(*db, QString::fromLatin1(c.sql));
        try {
            runAnalysis(*db, query);
            QFAIL(c.sql);
        } catch (const platform::DbError& e) {
            QCOMPARE(e.description(), StatsMessages::analysisBadValue(c.field, date, 7, c.value));
        }
    }
    rawSql(*db, QStringLiteral("UPDATE Score SET GameScore = '150', F2Foul = '-1'"));
    const AnalysisOutcome out = runAnalysis(*db, query);
    QCOMPARE(out.figures->highGame, 150);
    QCOMPARE(out.figures->fouls, 1);
}

QTEST_GUILESS_MAIN(TestGameAnalysis)
#include "tst_gameanalysis.moc"
