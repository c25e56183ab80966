// The analysis figures: the split rule as a table of leaves, every rate on
// small hand-made games whose answers are known, the 10th frame's chances,
// fouls, the single-pin gain, the trend's downsampling, and the pass over a
// real file (the same games as the statistics, date order, bad values).
#include "StatsFixture.h"

#include "platform/core/DbError.h"
#include "records/core/GameRecord.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/ChartScale.h"
#include "stats/core/GameAnalysis.h"
#include "stats/core/LeaveRules.h"
#include "stats/core/RackDecoder.h"
#include "stats/core/StatsCalc.h"
#include "stats/core/StatsMessages.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <cmath>

using namespace pinvora;
using namespace pinvora::stats;
using namespace statsfixture;

namespace {

// Each character stands for one pin, pin 1 first: 2 fell to the first ball, 3 to the second, and 1
// was still up when the rack ended. A strike is therefore ten 2s, and a rack on which nothing fell
// is ten 1s.
const QString kStrike = QStringLiteral("2222222222");
const QString kGutter = QStringLiteral("1111111111");
const QString kNine = QStringLiteral("2222222221");      // pin 10 left and missed
const QString kNineSpare = QStringLiteral("2222222223"); // pin 10 left and converted
// 7 on the only ball of a rack, leaving 6-9-10 (one group)
const QString kSeven = QStringLiteral("2222212211");
// The same first ball as kSeven, but pins 6, 9 and 10 carry a 3, so the second ball cleared the
// leave: 7 and 3.
const QString kSevenSpare = QStringLiteral("2222232233");
// Pins 6 and 9 fall to the second ball and pin 10 stays: 7 and 2. The leave is still 6-9-10, so
// this is a miss of a three-pin leave, not of a single pin.
const QString kSevenTwo = QStringLiteral("2222232231");
// On a fouled first ball no pin counts as down, so the foul racks hold no 2. Ten 3s are a spare
// taken by the second ball. The foul flag itself is not in the string and has to be passed to
// game() as well.
const QString kFoulSpare = QStringLiteral("3333333333");
const QString kFoulSix = QStringLiteral("3333331111");

// racks: pin strings from rack 1 (the rest stand); fouled: rack numbers 1-12.
scoring::Game game(const QStringList& racks, const QList<int>& fouled = {}) {
    scoring::Game g;
    // The decoded optional is dereferenced unchecked, so each string must be one decodePins
    // accepts. Racks left out keep the default, which the tests use as a rack with all pins up:
    // game({}) is a whole gutter game.
    for (qsizetype r = 0; r < racks.size(); ++r)
        g.pins[static_cast<std::size_t>(r)] = *decodePins(racks.at(r).toStdString());
    // Callers number racks from 1 and the array starts at 0, so rack 10 goes to index 9. Racks 11
    // and 12 are the fresh racks of the 10th frame.
    for (int r : fouled)
        g.fouls[static_cast<std::size_t>(r - 1)] = true;
    return g;
}

// The result is a temporary that callers extend with <<, as in repeated(kNineSpare, 10) << kNine,
// where the eleventh string is the bonus ball of frame 10.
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

// Scores each game with the engine and feeds all of them to one analyzer. They share one date, so
// games passed together also count as one day's series.
AnalysisFigures analyse(const std::vector<scoring::Game>& games) {
    GameAnalyzer a;
    for (const scoring::Game& g : games)
        a.add({g, scoring::CalcScore(g).score, scoring::CalcScore(g).total, "2024/01/01"});
    return a.figures();
}

// The counts every rate is made of, in one row for a table.
struct Counts {
    // Filled by position in countsOf and in the expected rows below, so a change to this order
    // must be made in all of those places. The singles come as left first, then converted.
    qint64 strikes, strikeChances, spares, spareChances, openFrames, cleanGames, firstBallPins,
        fouls, singles, singlesConverted, splits, multi;
};

// Braces match values to fields by place and all of them are qint64, so two swapped entries would
// compile and only show as wrong figures.
Counts countsOf(const AnalysisFigures& f) {
    return {f.strikes,         f.strikeChances,      f.spares,        f.spareChances,
            f.openFrames,      f.cleanGames,         f.firstBallPins, f.fouls,
            f.singlePinLeaves, f.singlePinConverted, f.splits,        f.multiPinLeaves};
}

// Turns the counts into one line of text, so a failed comparison prints the whole row at once
// instead of a single number. Singles read as converted/left, the reverse of the field order.
QString describe(const Counts& c) {
    // Each arg() fills the lowest-numbered marker still open, so the calls have to follow the
    // marker numbers; %10 to %12 are read as two-digit markers, not as %1 and a digit.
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

// Lets addColumn and QFETCH carry these types in the data tables. The macro has to stand outside
// the anonymous namespace, at global scope.
Q_DECLARE_METATYPE(scoring::Game)
Q_DECLARE_METATYPE(QList<scoring::Game>)

class TestGameAnalysis : public QObject {
    Q_OBJECT
private slots:
    // QtTest pairs a test with its table by name: splitRule_data runs first, then splitRule runs
    // once for each row. Renaming one without the other would leave the test with no rows to
    // fetch.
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

    void doublesAndFillBalls_data();
    void doublesAndFillBalls();
    void medianAndSpread();
    void byGameNumberAndMonth();
    void pinsLostByLeave_data();
    void pinsLostByLeave();
    void pinsLostRankingAndPractice();
    void singlePinsOfTheLedgerMakeTheGain();
    void linesOfNoChance();
    void axisRule_data();
    void axisRule();
    void chartScales();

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
    // The leave's text doubles as the row's name, so a failure names the pins at once.
    const auto row = [](const char* leave, bool split, int groups) {
        QTest::newRow(leave) << QString::fromLatin1(leave) << split << groups;
    };
    // A row is a split when the head pin is down and the standing pins fall into two or more
    // groups. Pins join a group when one stands behind the other, straight or diagonally: 4-6-7-10
    // makes 4-7 and 6-10, two groups, hence a split.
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
    // 4 and 7 touch and form one group, 10 stands alone: two groups. In 7-8-10 further down no
    // pair touches, which gives three.
    row("4-7-10", true, 2);
    row("2-4-6-7-10", true, 2);
    row("4-6-7-8-10", true, 2);
    row("7-8-10", true, 3);
    row("2-8", false, 1); // one behind the other
    row("3-9", false, 1);
    row("2-4-5-8", false, 1);
    row("5-8", false, 1);
    row("3-6-10", false, 1);
    // 1-2 is one group and 10 another, so the group count alone would call this a split; the
    // standing head pin overrules it. The group count is still reported as 2.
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
    // An unreadable text gives the empty set, so a typing error in a row fails here instead of
    // testing a rack with no pins.
    QVERIFY(pins != 0);
    QCOMPARE(isSplit(pins), split);
    QCOMPARE(pinGroups(pins), groups);
}

void TestGameAnalysis::leaveText() {
    // The stats:: prefix is needed because this slot has the same name and hides the free function
    // inside the class.
    QCOMPARE(stats::leaveText(pinBit(7) | pinBit(10)), std::string("7-10"));
    QCOMPARE(stats::leaveText(kAllPins), std::string("1-2-3-4-5-6-7-8-9-10"));
    QCOMPARE(leaveFromText("7-10"), PinSet(pinBit(7) | pinBit(10)));
    // Pins outside 1-10, a pin named twice, a hyphen without a pin on both sides and any other
    // separator make the whole text unreadable; no part of it is kept.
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
    // A gutter ball leaves the full rack, which counts as a spare chance and as a multi-pin leave.
    // The ten frames therefore give 10 of each, and all ten are open.
    QTest::newRow("all gutters") << game({}) << expect({0, 10, 0, 10, 10, 0, 0, 0, 0, 0, 0, 10});
    // Eleven first balls: ten frames and the bonus ball, each taking 9, so 99 pins. The bonus
    // ball's pin 10 gets no second ball, so the single leaves stay at 10.
    QTest::newRow("single-pin spares") << game(repeated(kNineSpare, 10) << kNine)
                                       << expect({0, 11, 10, 10, 0, 1, 99, 0, 10, 10, 0, 0});
    // One open frame (the 10th, pin 10 missed) is not a clean game.
    QTest::newRow("one open frame") << game(repeated(kStrike, 9) << kNine)
                                    << expect({9, 10, 0, 1, 1, 0, 99, 0, 1, 0, 0, 0});
    // Nine pins in ten frames make 90 first-ball pins; each frame offers one single-pin leave and
    // ends open.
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
    // Every first ball at a full rack is a strike chance, so the two counters have to move
    // together, in the 10th frame as well.
    QCOMPARE(f.firstBalls, f.strikeChances);
    // Each leave belongs to exactly one of the three kinds, and each leave is one spare chance. A
    // leave counted twice or dropped breaks this sum even where the row's own counts look
    // plausible.
    QCOMPARE(f.splits + f.singlePinLeaves + f.multiPinLeaves, f.spareChances);
}

void TestGameAnalysis::perfectGameRates() {
    // Two games of different length: the perfect one has 12 first balls, the gutter one 10. The
    // rates must divide by the 22 chances thrown, not by 20 frames.
    const AnalysisFigures f = analyse({game(repeated(kStrike, 12)), game({})});
    QCOMPARE(f.games, 2);
    QCOMPARE(f.strikeRate(), 100.0 * 12 / 22);
    // The only spare chances are the gutter game's ten, none of them converted, so this is a true
    // zero with chances behind it.
    QCOMPARE(f.spareRate(), 0.0);
    // Ten open frames, all in the gutter game, spread over both games.
    QCOMPARE(f.openFramesPerGame(), 5.0);
    QCOMPARE(f.firstBallAverage(), 120.0 / 22);
    QCOMPARE(f.highGame, 300);
    QCOMPARE(f.lowGame, 0);
    // Both games carry the same date, so the series is 300 + 0.
    QCOMPARE(f.highSeries, 300);
    QCOMPARE(f.singlePinGain(), 0.0);
}

void TestGameAnalysis::gutterGamePerPin() {
    const AnalysisFigures f = analyse({game({})});
    // The leave table is indexed by the pin set itself, so the full rack's entry is found at
    // kAllPins.
    QCOMPARE(f.leaves[kAllPins].count, 10);
    for (int pin = 1; pin <= 10; ++pin) {
        // Pins are numbered from 1 and the array from 0; leaving out the - 1 would read past pin
        // 10.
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
    // Adds what nine gutter frames bring: nine strike chances, nine missed spare chances, nine
    // open frames and nine full-rack leaves. First-ball pins need no addition, since gutters take
    // none.
    const auto add = [](Counts c) {
        c.strikeChances += 9;
        c.spareChances += 9;
        c.openFrames += 9;
        c.multi += 9;
        return describe(c);
    };
    // All three balls meet a full rack, so frame 10 adds three strike chances and 30 pins, and no
    // spare chance.
    QTest::newRow("X X X") << QStringList{kStrike, kStrike, kStrike} << QList<int>{}
                           << add({3, 3, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0});
    QTest::newRow("X X 7: the last ball is no leave")
        << QStringList{kStrike, kStrike, kSeven} << QList<int>{}
        << add({2, 3, 0, 0, 0, 0, 27, 0, 0, 0, 0, 0});
    // The strike brings a fresh rack, so the 7 is a second strike chance: 10 + 7 = 17 first-ball
    // pins. Its leave is cleared with the last ball, one spare of one chance.
    QTest::newRow("X 7/") << QStringList{kStrike, kSevenSpare} << QList<int>{}
                          << add({1, 2, 1, 1, 0, 0, 17, 0, 0, 0, 0, 1});
    // The leave on the fresh rack is missed and counts as a lost spare chance, but the strike
    // before it keeps the frame from being open.
    QTest::newRow("X 7-2: not an open frame") << QStringList{kStrike, kSevenTwo} << QList<int>{}
                                              << add({1, 2, 0, 1, 0, 0, 17, 0, 0, 0, 0, 1});
    QTest::newRow("7/ X") << QStringList{kSevenSpare, kStrike} << QList<int>{}
                          << add({1, 2, 1, 1, 0, 0, 17, 0, 0, 0, 0, 1});
    // The pin left at first is converted; the 7 on the bonus ball is a first ball without a
    // second, so it adds 7 pins and a strike chance but no leave.
    QTest::newRow("9/ 7") << QStringList{kNineSpare, kSeven} << QList<int>{}
                          << add({0, 2, 1, 1, 0, 0, 16, 0, 1, 1, 0, 0});
    // 7 and 2 end the game in frame 10. The strikes stored on racks 11 and 12 and the foul on 11
    // were not played and must not reach any count.
    QTest::newRow("7-2 with stray pins on unplayed racks")
        << QStringList{kSevenTwo, kStrike, kStrike} << QList<int>{11}
        << add({0, 1, 0, 1, 1, 0, 7, 0, 0, 0, 0, 1});
    // The foul takes the first ball's pins but not the chance at the spare: ten pins by the second
    // ball earn the bonus ball, and its 7 is the whole first-ball sum.
    QTest::newRow("F/ 7") << QStringList{kFoulSpare, kSeven} << QList<int>{10}
                          << add({0, 2, 1, 1, 0, 0, 7, 1, 0, 0, 0, 1});
    QTest::newRow("F 6") << QStringList{kFoulSix} << QList<int>{10}
                         << add({0, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1});
    // The foul belongs to rack 11, so the strike on rack 10 keeps its 10 pins and the fresh rack
    // adds 0.
    QTest::newRow("X F/: the fresh rack's foul")
        << QStringList{kStrike, kFoulSpare} << QList<int>{11}
        << add({1, 2, 1, 1, 0, 0, 10, 1, 0, 0, 0, 1});
}

void TestGameAnalysis::tenthFrame() {
    QFETCH(QStringList, tenth);
    QFETCH(QList<int>, fouled);
    QFETCH(QString, expected);
    // Nine gutter frames come first so that the first string of tenth is rack 10; the foul numbers
    // in the table count racks of the whole game, not of this frame.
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
    // The perfect game leaves no pin and adds no gain; it only doubles the number of games, so the
    // total and the figure per game cannot be mistaken for each other.
    const AnalysisFigures f = analyse({g, game(repeated(kStrike, 12))});
    QCOMPARE(f.singlePinGainTotal, gain);
    QCOMPARE(f.singlePinGain(), gain / 2.0);
}

void TestGameAnalysis::leavesAndHistogram() {
    const AnalysisFigures f =
        analyse({game(repeated(QStringLiteral("2222223221"), 10)), game(repeated(kNine, 10)),
                 game(repeated(kNineSpare, 10) << kNine), game(repeated(kStrike, 12))});
    // Most frequent first, with leaves that did not occur left out. The pin 10 on the last bonus
    // ball is no leave, which keeps the count at 20.
    const std::vector<LeaveEntry> leaves = f.leavesByCount();
    QCOMPARE(leaves.size(), std::size_t(2));
    QCOMPARE(leaves[0].pins, pinBit(10)); // 20 times, 10 converted
    QCOMPARE(leaves[0].count, 20);
    QCOMPARE(leaves[0].converted, 10);
    QCOMPARE(leaves[1].pins, PinSet(pinBit(7) | pinBit(10)));
    QCOMPARE(leaves[1].count, 10);
    QCOMPARE(leaves[1].converted, 0);
    // Only pin 10 standing alone counts here; the ten 7-10 leaves also have it up but are not
    // single-pin leaves.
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

void TestGameAnalysis::doublesAndFillBalls_data() {
    QTest::addColumn<QList<scoring::Game>>("games");
    // double chances, doubles, fill balls, fill pins
    QTest::addColumn<QList<qint64>>("expected");
    using L = QList<qint64>;
    const auto one = [](const scoring::Game& g) { return QList<scoring::Game>{g}; };
    // A double chance is a strike with a ball after it in the same game: twelve strikes give
    // eleven chances, all taken.
    QTest::newRow("perfect: the twelfth ball has no next") << one(game(repeated(kStrike, 12)))
                                                          << L{11, 11, 0, 0};
    QTest::newRow("a double does not run into the next game")
        << QList<scoring::Game>{game(repeated(kStrike, 12)), game(repeated(kStrike, 12))}
        << L{22, 22, 0, 0};
    QTest::newRow("gutters") << one(game({})) << L{0, 0, 0, 0};
    // ten spares, each followed by a 9 (the last one frame 10's bonus ball)
    QTest::newRow("spares and their fill balls")
        << one(game(repeated(kNineSpare, 10) << kNine)) << L{0, 0, 10, 90};
    // One strike followed by a ball that takes nothing: a chance, but no double.
    QTest::newRow("X in frame 9, gutter after")
        << one(game(repeated(kGutter, 8) << kStrike << kGutter)) << L{1, 0, 0, 0};
    QTest::newRow("10th X 7/: no ball after the spare")
        << one(game(repeated(kGutter, 9) << kStrike << kSevenSpare)) << L{1, 0, 0, 0};
    // A fill ball is the one thrown after a spare, here the bonus ball with 10 pins. That strike
    // is the game's last ball, so it opens no double chance.
    QTest::newRow("10th 7/ X: the bonus strike is a fill ball")
        << one(game(repeated(kGutter, 9) << kSevenSpare << kStrike)) << L{0, 0, 1, 10};
    // The first strike is followed by another, a double; the second is followed by a 7, a chance
    // missed.
    QTest::newRow("10th X X 7") << one(game(repeated(kGutter, 9) << kStrike << kStrike << kSeven))
                                << L{2, 1, 0, 0};
    // a fouled fill ball leaves all ten: 0 pins, as the first-ball average
    QTest::newRow("fouled fill ball")
        << one(game(QStringList{kNineSpare, kFoulSix} << repeated(kGutter, 8), {2}))
        << L{0, 0, 1, 0};
    QTest::newRow("after a foul spare")
        << one(game(QStringList{kFoulSpare, kSeven} << repeated(kGutter, 8), {1}))
        << L{0, 0, 1, 7};
}

void TestGameAnalysis::doublesAndFillBalls() {
    QFETCH(QList<scoring::Game>, games);
    QFETCH(QList<qint64>, expected);
    const AnalysisFigures f = analyse(std::vector<scoring::Game>(games.begin(), games.end()));
    // The outer parentheses keep the commas inside the braces from being read by the preprocessor
    // as further macro arguments.
    QCOMPARE((QList<qint64>{f.doubleChances, f.doubles, f.fillBalls, f.fillPins}), expected);
}

void TestGameAnalysis::medianAndSpread() {
    // The scores are handed in beside an empty game, so the analyzer has to work from the stored
    // score; it must not derive one from the pins, which would give 0 each time.
    const auto of = [](const QList<int>& scores) {
        GameAnalyzer a;
        for (int s : scores)
            a.add({game({}), s, s, "2024/01/01"});
        return a.figures();
    };
    AnalysisFigures f = of({100, 200, 150, 151});
    QCOMPARE(f.medianScore, 150.5); // the mean of the two middle ones
    // The squared distances from the mean 150.25 add up to 5000.75; divided by all four games, not
    // by three, that is 1250.1875.
    QCOMPARE(f.scoreStddev, std::sqrt(1250.1875));
    QCOMPARE(f.average(), 150.25);
    // Given out of order on purpose: the middle of the sorted scores is 100, the middle of the
    // input is 7.
    f = of({300, 7, 100});
    QCOMPARE(f.medianScore, 100.0);
    // scores out of 0-300 as stored count too
    f = of({-5, 400, 400});
    QCOMPARE(f.medianScore, 400.0);
    f = of({120});
    QCOMPARE(f.medianScore, 120.0);
    QCOMPARE(f.scoreStddev, 0.0);
}

void TestGameAnalysis::byGameNumberAndMonth() {
    GameAnalyzer a;
    // Game 2 comes before game 1 and a number as high as 70 is included, so the tallies have to
    // sort the numbers and cope with gaps.
    const struct {
        const char* date;
        int no, score;
    } rows[] = {{"2024/01/05", 2, 150}, {"2024/01/05", 1, 100}, {"2024/01/31", 70, 50},
                {"2024/02/01", 1, 200}, {"2025/02/01", 2, 10}};
    for (const auto& r : rows)
        a.add({game({}), r.score, r.score, r.date, r.no});
    const AnalysisFigures f = a.figures();
    QStringList numbers, months;
    for (const GameNumberTally& t : f.byGameNumber)
        numbers << QStringLiteral("%1:%2:%3").arg(t.gameNo).arg(t.games).arg(t.pins);
    for (const MonthTally& t : f.byMonth)
        months << QStringLiteral("%1:%2:%3")
                      .arg(QString::fromStdString(t.month))
                      .arg(t.games)
                      .arg(t.pins);
    // Game 1 was played on two days: 100 + 200 = 300 pins. Numbers that did not occur, such as 3
    // to 69, get no entry.
    QCOMPARE(numbers, (QStringList{"1:2:300", "2:2:160", "70:1:50"}));
    // A month is kept with its year, so February 2024 and February 2025 stay apart.
    QCOMPARE(months, (QStringList{"2024/01:3:300", "2024/02:1:200", "2025/02:1:10"}));
    QCOMPARE(f.byGameNumber[0].average(), 150.0);
}

void TestGameAnalysis::pinsLostByLeave_data() {
    QTest::addColumn<scoring::Game>("g");
    QTest::addColumn<QString>("ledger"); // "leave missed lost" by rank
    // nine frames: 1 pin and the 9 of the next frame as bonus; frame 10: 1
    QTest::newRow("every frame 9 and a miss") << game(repeated(kNine, 10)) << "10 10 91";
    // Only pin 10 is missing, so a frame loses 1 pin and, as a spare, the 8 of the next first
    // ball: nine times 9 and 1 in the 10th make 82. The loss is booked on the leave 7-10, not on
    // the pin that stayed.
    QTest::newRow("7-10 every frame, the 7 taken")
        << game(repeated(QStringLiteral("2222223221"), 10)) << "7-10 10 82";
    // a gutter leaves the full rack: 10 pins, no bonus (gutters follow)
    QTest::newRow("gutter game") << game({}) << "1-2-3-4-5-6-7-8-9-10 10 100";
    // frame 9's strike earns the converted pin too; frame 8's spare would
    // have had the strike as its bonus
    QTest::newRow("after a strike") << game(repeated(kGutter, 8) << kStrike << kNine)
                                    << "1-2-3-4-5-6-7-8-9-10 8 90|10 1 2";
    // 6-9-10 left, 10 missed in frame 1 (bonus 9 of frame 2); 10 missed in
    // frame 2 (bonus: the gutter of frame 3)
    QTest::newRow("two leaves")
        << game(QStringList{kSevenTwo, kNine} << repeated(kGutter, 8))
        << "1-2-3-4-5-6-7-8-9-10 8 80|6-9-10 1 10|10 1 1";
    // Leaves that were converted each time cost nothing and get no entry, so the text is empty.
    QTest::newRow("converted already") << game(repeated(kNineSpare, 10) << kNine) << "";
}

void TestGameAnalysis::pinsLostByLeave() {
    QFETCH(scoring::Game, g);
    QFETCH(QString, ledger);
    // The added perfect game has no leaves, so the ledger must come out the same as for the first
    // game alone.
    const AnalysisFigures f = analyse({g, game(repeated(kStrike, 12))});
    QStringList got;
    for (const LeaveLossEntry& e : f.pinsLostByLeave())
        got << QStringLiteral("%1 %2 %3")
                   .arg(QString::fromStdString(stats::leaveText(e.pins)))
                   .arg(e.missed)
                   .arg(e.pinsLost);
    QCOMPARE(got.join(u'|'), ledger);
}

void TestGameAnalysis::pinsLostRankingAndPractice() {
    AnalysisFigures f;
    // Figures are filled in by hand to produce ties that real games would rarely give. 600 pins in
    // 4 games set the average at 150 for the practice figures below.
    f.games = 4;
    f.scoreSum = 600;
    // Takes the misses and stores the converted count as the rest: 10 times left and 5 missed
    // gives 5 converted. The same pin set indexes both tables, so they stay in step.
    const auto set = [&f](const char* pins, qint64 count, qint64 missed, qint64 lost) {
        const PinSet s = leaveFromText(pins);
        f.leaves[s] = {count, count - missed};
        f.pinsLost[s] = {missed, lost};
    };
    set("1-2-3-4-5-6-7-8-9-10", 12, 10, 100); // the most, but no leave to practise
    set("4-6", 2, 1, 30);
    set("10", 10, 5, 20);
    set("7-10", 3, 3, 20);
    set("7", 8, 2, 20);
    set("2-4-5", 4, 2, 20);
    set("3-6", 6, 2, 20);
    set("2-8", 1, 1, 5);
    QStringList ranked;
    for (const LeaveLossEntry& e : f.pinsLostByLeave())
        ranked << QString::fromStdString(stats::leaveText(e.pins));
    // lost, then missed, then the pins as text
    QCOMPARE(ranked, (QStringList{"1-2-3-4-5-6-7-8-9-10", "4-6", "10", "7-10", "2-4-5", "3-6",
                                  "7", "2-8"}));
    // The ranking without the full rack, cut off after five entries, so 7 and 2-8 drop out.
    const std::vector<PracticeEntry> practice = f.practiceList();
    QCOMPARE(practice.size(), std::size_t(5));
    QCOMPARE(QString::fromStdString(stats::leaveText(practice[0].pins)), QStringLiteral("4-6"));
    QCOMPARE(QString::fromStdString(stats::leaveText(practice[4].pins)), QStringLiteral("3-6"));
    const PracticeEntry& ten = practice[1];
    QCOMPARE(ten.count, 10);
    QCOMPARE(ten.converted, 5);
    QCOMPARE(ten.conversion, 50.0);
    // 20 lost pins over 4 games are 5 a game, and converting each one would lift the average from
    // 150 to 155.
    QCOMPARE(ten.lostPerGame, 5.0);
    QCOMPARE(ten.averageIfConverted, 155.0);
}

// Random games of real racks: the single-pin leaves of the ledger add up
// exactly to the single-pin gain, and the ledger holds every miss.
void TestGameAnalysis::singlePinsOfTheLedgerMakeTheGain() {
    const QStringList racks{kStrike,    kGutter,     kNine,      kNineSpare,
                            kSeven,     kSevenSpare, kSevenTwo,  kFoulSpare,
                            kFoulSix,   QStringLiteral("2222223221"), QStringLiteral("2222223231"),
                            QStringLiteral("2122222223"), QStringLiteral("2122222221")};
    // A fixed seed gives the same 3000 games on each run, so a failure can be repeated. The
    // unsigned product wraps at 32 bits, which is defined behaviour.
    quint32 seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper half of the number, because the low bits of such a generator repeat
        // after short cycles.
        return static_cast<int>((seed >> 16) % static_cast<quint32>(n));
    };
    std::vector<scoring::Game> games;
    for (int n = 0; n < 3000; ++n) {
        QStringList g;
        QList<int> fouled;
        // All twelve racks are filled even when the 10th frame does not reach the last ones, so
        // stray pins and fouls on unplayed racks are part of the test.
        for (int r = 0; r < 12; ++r) {
            const QString& rack = racks.at(next(static_cast<int>(racks.size())));
            g << rack;
            // The two foul racks need their flag, as their strings alone do not say that the first
            // ball was a foul.
            if (rack == kFoulSpare || rack == kFoulSix)
                fouled << r + 1;
        }
        games.push_back(game(g, fouled));
    }
    const AnalysisFigures f = analyse(games);
    qint64 singles = 0, missed = 0;
    for (const LeaveLossEntry& e : f.pinsLostByLeave()) {
        // Sums the loss of the ten possible single-pin leaves; the other leaves only take part in
        // the count of misses.
        if (pinCount(e.pins) == 1)
            singles += e.pinsLost;
        missed += e.missed;
        // A missed leave costs at least the pin that stayed up, so an entry with no loss would
        // mean a miss booked wrongly.
        QVERIFY(e.pinsLost > 0);
    }
    // Makes sure the random games really held missed single pins; otherwise the comparison below
    // could pass with 0 on both sides.
    QVERIFY(f.singlePinGainTotal > 1000);
    QCOMPARE(singles, f.singlePinGainTotal);
    // Every spare chance that was not converted has to be in the ledger exactly once.
    QCOMPARE(missed, f.spareChances - f.spares);
}

// A rate with no chance reads "–"; counts read "1 回", "2 回".
void TestGameAnalysis::linesOfNoChance() {
    // Twelve strikes leave no pin up, so everything that depends on a leave has no chance at all,
    // while the strike rate has twelve.
    const AnalysisFigures f = analyse({game(repeated(kStrike, 12))});
    QMap<QString, QString> shown;
    for (const AnalysisLine& l : analysisLines(f))
        shown.insert(l.caption, l.value);
    const QString dash = StatsMessages::noRate();
    QCOMPARE(dash, QStringLiteral("–"));
    QCOMPARE(shown.value(StatsMessages::spareRate()), StatsMessages::ofChances(0, 0, dash));
    QCOMPARE(shown.value(StatsMessages::splitConversion()), StatsMessages::ofChances(0, 0, dash));
    QCOMPARE(shown.value(StatsMessages::strikeRate()),
             StatsMessages::ofChances(12, 12, QStringLiteral("100.00%")));
    QCOMPARE(shown.value(StatsMessages::fillBallAverage()), StatsMessages::fillBallValue(dash, 0));
    // For each pin the rate after the first ball is a real 0.00%, from twelve balls; the
    // second-ball and single-pin rates had no chance and show the dash.
    for (const AnalysisLine& l : pinLines(f))
        QCOMPARE(l.value, StatsMessages::pinLine(QStringLiteral("0.00%"), dash, dash));
    // Nothing made out of three chances is a zero, not a dash.
    QCOMPARE(rateText(0, 3), QStringLiteral("0.00%"));

    const AnalysisFigures once = analyse({game(QStringList{kNine} << repeated(kStrike, 11))});
    QCOMPARE(leaveLines(once).at(0).value, StatsMessages::leaveLine(1, 0, QStringLiteral("0.00%")));
    QVERIFY(leaveLines(once).at(0).value.startsWith(QStringLiteral("1 回")));
}

void TestGameAnalysis::axisRule_data() {
    QTest::addColumn<double>("span");
    QTest::addColumn<int>("maxTicks");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<double>("step");
    // The step is the smallest of 1, 2, 2.5 or 5 times a power of ten that divides the span into
    // at most maxTicks parts. 1189 / 100 is nearly 12 and too many; 1189 / 200 is just under 6.
    QTest::newRow("1,190 nights") << 1189.0 << 8 << true << 200.0;
    QTest::newRow("41 nights") << 40.0 << 8 << true << 5.0;
    QTest::newRow("a ten") << 10.0 << 5 << true << 2.0;
    QTest::newRow("2.5 on whole numbers from 25") << 120.0 << 5 << true << 25.0;
    // 12 / 2.5 would fit into five parts, but the labels would not be whole numbers, so the step
    // goes up to 5.
    QTest::newRow("no 2.5 below 25 on whole numbers") << 12.0 << 5 << true << 5.0;
    QTest::newRow("whole numbers step 1 at least") << 0.5 << 5 << true << 1.0;
    QTest::newRow("fractions") << 1.0 << 4 << false << 0.25;
    // 500 / 100 is exactly 5 and still allowed; a rounding slip here would push the step up to
    // 200.
    QTest::newRow("exact fit") << 500.0 << 5 << false << 100.0;
}
// One step rule for every chart's axis, and labels at its multiples.
void TestGameAnalysis::axisRule() {
    QFETCH(double, span);
    QFETCH(int, maxTicks);
    QFETCH(bool, whole);
    QFETCH(double, step);
    QCOMPARE(axisStep(span, maxTicks, whole), step);
    // The range starts at 1, not 0, so labels have to be placed at multiples of the step and not
    // counted from the left edge.
    const std::vector<AxisTick> ticks = ticksWithin(1, 1 + span, step);
    // Both ends may carry a label, hence one more than the number of parts: 1 to 2 at steps of
    // 0.25 has five labels.
    QVERIFY(!ticks.empty() && int(ticks.size()) <= maxTicks + 1);
    for (const AxisTick& t : ticks) {
        QCOMPARE(std::remainder(t.value, step), 0.0);
        QCOMPARE(QString::fromStdString(t.label).toDouble(), t.value);
    }
    // The count axis takes the same step.
    const AxisScale counts = countScale(130);
    QCOMPARE(counts.ticks[1].value, 25.0);
}

void TestGameAnalysis::chartScales() {
    // Count axes: whole numbers at round steps, the top the first step at
    // or above the tallest bar.
    const struct {
        // With no games at all the axis still runs from 0 to 1, so it has a height. For 7 the step
        // is 2 and the top 8; for 2723 the step is 500 and the top 3000, seven labels in all.
        qint64 most;
        double max;
        double step;
    } counts[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 1}, {7, 8, 2}, {2723, 3000, 500}, {681, 800, 200}};
    for (const auto& c : counts) {
        const AxisScale s = countScale(c.most);
        QCOMPARE(s.min, 0.0);
        QCOMPARE(s.max, c.max);
        QVERIFY(s.ticks.size() >= 2 && s.ticks.size() <= 7);
        for (std::size_t i = 0; i < s.ticks.size(); ++i) {
            QCOMPARE(s.ticks[i].value, c.step * static_cast<double>(i));
            QCOMPARE(QString::fromStdString(s.ticks[i].label), QString::number(s.ticks[i].value));
        }
        // The axis ends on a label, so the tallest bar is never drawn above the last number.
        QCOMPARE(s.ticks.back().value, s.max);
    }
    // Dates: every label says the date at its place, and they differ.
    QCOMPARE(dateText(*dayNumber("2024/02/29")), std::string("2024/02/29"));
    // Days are counted from this date, which is day 0.
    QCOMPARE(*dayNumber("1970/01/01"), 0);
    // A day missing from the calendar, a month or day without its leading zero and an empty text
    // give no number.
    QVERIFY(!dayNumber("2023/02/29") && !dayNumber("2024/1/5") && !dayNumber(""));
    const struct {
        const char* first;
        const char* last;
        int labelLength; // 10 days, 7 months, 4 years
    } spans[] = {{"2024/03/01", "2024/03/01", 10}, {"2024/03/01", "2024/03/04", 10},
                 {"2024/03/01", "2024/09/30", 7},  {"2024/03/01", "2025/02/20", 7},
                 {"2024/03/01", "2027/12/20", 7},  {"1990/01/01", "2026/12/31", 4},
                 {"2019/05/05", "2027/01/02", 4}};
    for (const auto& sp : spans) {
        const std::int64_t a = *dayNumber(sp.first), b = *dayNumber(sp.last);
        const AxisScale s = dateScale(a, b);
        // The axis reaches past both days, so the outer points do not sit on its edge and a span
        // of a single day still has a width.
        QVERIFY2(s.min < static_cast<double>(a) && s.max > static_cast<double>(b), sp.last);
        QVERIFY2(!s.ticks.empty() && s.ticks.size() <= 8, sp.last);
        QSet<QString> seen;
        for (const AxisTick& t : s.ticks) {
            const QString label = QString::fromStdString(t.label);
            QCOMPARE(label.size(), sp.labelLength);
            QVERIFY(t.value >= s.min && t.value <= s.max);
            // Labels sit on whole days; a fraction would put the text beside the date it names.
            QCOMPARE(t.value, std::floor(t.value));
            const QString date = QString::fromStdString(dateText(static_cast<std::int64_t>(t.value)));
            // The label is the front part of the date at its place, so a shortened label cannot
            // name a different month or year.
            QCOMPARE(date.left(label.size()), label);
            // A label without a day stands at the first of its month, and one without a month at
            // the first of January below; the position is then what the text says.
            if (sp.labelLength == 7)
                QVERIFY(date.endsWith(QStringLiteral("/01")));
            if (sp.labelLength == 4)
                QVERIFY(date.endsWith(QStringLiteral("/01/01")));
            QVERIFY(!seen.contains(label));
            seen.insert(label);
        }
    }
    // Dates never get more labels than their limit, whatever the span: the
    // labels are counted as they fall (2020/01/01-2021/12/15 once got 9).
    {
        const std::int64_t a = *dayNumber("2020/01/01"), b = *dayNumber("2021/12/15");
        QVERIFY(dateScale(a, b).ticks.size() <= 8);
        const std::int64_t from = *dayNumber("2018/11/17");
        // The starts run through more than a year, 13 days apart, and the lengths from a single
        // day to over 32 years, so the switches between days, months and years fall at many
        // different places.
        for (std::int64_t start = from; start < from + 400; start += 13)
            for (std::int64_t length = 0; length < 12000; length += 11) {
                const AxisScale s = dateScale(start, start + length);
                QVERIFY2(!s.ticks.empty() && s.ticks.size() <= 8,
                         qPrintable(QString::fromStdString(dateText(start) + " - " +
                                                           dateText(start + length))));
            }
    }
    // Scores: whole fifties.
    const AxisScale sc = scoreScale(-3, 301);
    // Both ends move outward to the next fifty: -3 down to -50 and 301 up to 350. Scores outside
    // 0-300 thus stay on the chart.
    QCOMPARE(sc.min, -50.0);
    QCOMPARE(sc.max, 350.0);
    for (const AxisTick& t : sc.ticks)
        QCOMPARE(std::fmod(t.value, 50.0), 0.0);
}

void TestGameAnalysis::decoderAgreesWithRecords_data() {
    QTest::addColumn<QString>("pins");
    // The foul column is a QVariant because the file may hold a number or a text, and both have to
    // lead to the same decision.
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
        // Only rack 3 carries the tested values and the others are valid strikes, so a refusal can
        // come only from them.
        fields[records::pinFieldName(r)] = r == 3 ? pins : kStrike;
        fields[records::foulFieldName(r)] = r == 3 ? foul : QVariant(0);
    }
    // Stays empty when the record reader throws, which is how a refused game is told apart from
    // one that was read.
    std::optional<scoring::Game> fromRecords;
    try {
        fromRecords = records::engineGame(records::readGame(
            records::VariantRow([&](const QString& name) { return fields.value(name); })));
    } catch (const platform::DbError&) {
    }
    const auto rack = decodePins(pins.toStdString());
    // The fast decoder has one entry for numbers and one for texts; the type of the tested value
    // picks the same one the stored value would need.
    const auto flag = foul.typeId() == QMetaType::Int
                          ? decodeFoul(foul.toInt())
                          : decodeFoulText(foul.toString().toStdString());
    // Both ways must accept or refuse the same input. The game counts as accepted only if pins and
    // foul are both readable, since the record reader refuses it for either.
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
        t.add(10 * g, 0, g);
    // With fewer games than buckets each game keeps its own point, so index at - 1 is the wanted
    // game.
    const std::vector<TrendPoint> p = t.points(kTrendBuckets);
    QCOMPARE(p.size(), std::size_t(games));
    const TrendPoint& point = p[static_cast<std::size_t>(at - 1)];
    QCOMPARE(point.game, double(at));
    QCOMPARE(point.score, 10.0 * at);
    // The average covers the game itself and up to nine before it, not later ones; game 10 of 12
    // still has 55.
    QCOMPARE(point.average, average);
}

void TestGameAnalysis::trendStaysSmall() {
    ScoreTrend t;
    for (int g = 0; g < 5; ++g)
        t.add(100 + 10 * g, 200, 1000 + g);
    std::vector<TrendPoint> p = t.points(100);
    QCOMPARE(p.size(), std::size_t(5));
    QCOMPARE(p[4].game, 5.0);
    QCOMPARE(p[4].day, 1004.0);
    QCOMPARE(p[4].score, 140.0);
    QCOMPARE(p[4].average, 120.0); // fewer than ten games: all of them
    // Scores alternate between 100 and 200 with twenty games a day, so a bucket of an even number
    // of games and any window of ten average 150 exactly.
    for (int g = 5; g < 100000; ++g)
        t.add(g % 2 ? 200 : 100, 250, 1004 + g / 20);
    QCOMPARE(t.games(), 100000);
    p = t.points(kTrendBuckets);
    QVERIFY(p.size() <= kTrendBuckets);
    // Merging must not go too far either: a quarter of the limit has to remain, or the curve would
    // lose its shape.
    QVERIFY(p.size() > kTrendBuckets / 4);
    QCOMPARE(p.back().score, 150.0);
    QCOMPARE(p.back().average, 150.0);
    QCOMPARE(p.back().total, 250.0);
    p = t.points(300);
    QVERIFY(p.size() <= 300);
    // A merged point stands at the mean number of its games, so the last one may lie a little
    // before game 100000.
    QVERIFY(p.back().game <= 100000.0 && p.back().game > 99000.0);
    // a bucket sits at the mean day of its games, inside the days seen
    QVERIFY(p.back().day <= 1004.0 + 99999 / 20 && p.back().day > 1004.0 + 99000 / 20);
    QCOMPARE(t.firstDay(), 1000);
    QCOMPARE(t.lastDay(), 1004 + 99999 / 20);
}

void TestGameAnalysis::passOverAFile() {
    // Declared before db, so it is destroyed after it: the directory is removed only once the
    // database object is gone.
    QTemporaryDir dir;
    auto db = Database::open(newFile(dir));
    // The games go in out of date order, and one lies in the year before the chosen range.
    std::vector<Game> games{{QStringLiteral("2024/01/02"), 1, 90, 100},
                            {QStringLiteral("2024/01/01"), 2, 300, 310},
                            {QStringLiteral("2024/01/01"), 1, 150, 160},
                            {QStringLiteral("2024/01/02"), 2, 200, 210},
                            {QStringLiteral("2023/12/31"), 1, 10, 20}};
    games[1].racks = repeated(kStrike, 12);
    // Nine and a miss in ten frames scores the stored 90 and is the source of the 91 pins of gain;
    // racks 11 and 12 were not played.
    games[0].racks = repeated(kNine, 10) << kGutter << kGutter;
    addGames(*db, games);
    // A missing pin text makes a game one to skip and count, not an error; a bad text, tested
    // further down, stops the pass.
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
    // 150 + 300 on the first of January. The series adds the scores, not the totals with handicap,
    // which would give 470.
    QCOMPARE(out.figures->highSeries, 450);
    QCOMPARE(out.figures->singlePinGainTotal, 91);
    // Date order: 150, 300 on the first, then 90.
    const std::vector<TrendPoint> trend = out.figures->trend.points(10);
    QCOMPARE(trend.size(), std::size_t(3));
    QCOMPARE(trend[0].score, 150.0);
    QCOMPARE(trend[2].score, 90.0);
    // (150 + 300 + 90) / 3 = 180.
    QCOMPARE(trend[2].average, 180.0);
    QCOMPARE(trend[2].total, 100.0);

    request.dateBoxes[kStartYearBox] = QStringLiteral("2030");
    const AnalysisOutcome none = runAnalysis(*db, *prepareStats(request).query);
    QCOMPARE(none.status, AnalysisOutcome::Status::NoData);
    QVERIFY(!none.figures);

    int calls = 0;
    addGames(*db, oneDay(600));
    request.dateBoxes[kStartYearBox] = QStringLiteral("2000");
    // The callback returns false on its second call, which has to end the pass: the status says so
    // and no third call follows. 600 games are enough for the pass to report more than once.
    const AnalysisOutcome stopped = runAnalysis(*db, *prepareStats(request).query,
                                                [&calls](std::int64_t) { return ++calls < 2; });
    QCOMPARE(stopped.status, AnalysisOutcome::Status::Cancelled);
    QCOMPARE(calls, 2);
}

void TestGameAnalysis::badValueNamesTheGame() {
    QTemporaryDir dir;
    auto db = Database::open(newFile(dir));
    // A single game with number 7, so the number in the message is clearly the game's own and not
    // a row or rack number.
    addGames(*db, {{QStringLiteral("2024/01/01"), 7, 0, 0}});
    StatsRequest request;
    request.dateBoxes[kStartYearBox] = QStringLiteral("2024");
    const StatsQuery query = *prepareStats(request).query;
    const QString date = QStringLiteral("2024/01/01");
    // The statements run one after the other on the same row, so each has to put right what the
    // one before it spoiled; the second, for example, resets F4pin before breaking F2Foul.
    const struct {
        const char* sql;
        QString field, value;
    } cases[] = {
        {"UPDATE Score SET F4pin = '1111141111'", QStringLiteral("F4pin"),
         QStringLiteral("1111141111")},
        {"UPDATE Score SET F4pin = '1111111111', F2Foul = 5", QStringLiteral("F2Foul"),
         QStringLiteral("5")},
        {"UPDATE Score SET F2Foul = NULL", QStringLiteral("F2Foul"), QString()},
        // a row's pins come before its fouls, though a pin text of ten
        // characters is read later
        {"UPDATE Score SET F2Foul = 0, F1Foul = 5, F4pin = '1111141111'", QStringLiteral("F4pin"),
         QStringLiteral("1111141111")},
    };
    for (const auto& c : cases) {
        rawSql(*db, QString::fromLatin1(c.sql));
        try {
            runAnalysis(*db, query);
            // Reached only when the pass did not throw; the statement then names the case.
            QFAIL(c.sql);
        } catch (const platform::DbError& e) {
            QCOMPARE(e.description(), StatsMessages::analysisBadValue(c.field, date, 7, c.value));
        }
    }
    // A later game's bad foul, read first, does not hide an earlier game's
    // bad pins, read on the analysing thread.
    rawSql(*db, QStringLiteral("UPDATE Score SET F1Foul = 0"));
    addGames(*db, {{QStringLiteral("2024/01/02"), 1, 0, 0}});
    rawSql(*db, QStringLiteral("UPDATE Score SET F3Foul = 9 WHERE gamedate = '2024/01/02'"));
    try {
        runAnalysis(*db, query);
        QFAIL("the earlier game's pins");
    } catch (const platform::DbError& e) {
        QCOMPARE(e.description(), StatsMessages::analysisBadValue(QStringLiteral("F4pin"), date, 7,
                                                                  QStringLiteral("1111141111")));
    }
    rawSql(*db, QStringLiteral("DELETE FROM Score WHERE gamedate = '2024/01/02'"));
    rawSql(*db, QStringLiteral("UPDATE Score SET F4pin = '1111111111'"));

    // Numbers stored as text count like numbers: the score becomes 150 and the foul text -1 is one
    // foul.
    rawSql(*db, QStringLiteral("UPDATE Score SET GameScore = '150', F2Foul = '-1'"));
    const AnalysisOutcome out = runAnalysis(*db, query);
    QCOMPARE(out.figures->highGame, 150);
    QCOMPARE(out.figures->fouls, 1);
}

// Runs the slots with a QCoreApplication only, so no display is needed. The .moc file has to be
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestGameAnalysis)
#include "tst_gameanalysis.moc"
