// The context of the throws as the sheet enters it, without a window: a
// throw keeps the ball of the throw before it of its kind, what a game
// stores is only what differs from its lists, the lanes alternate frame by
// frame and from game to game, and a tag key tags the last first ball.

#include "sheet/core/BallEntry.h"
#include "sheet/core/ThrowContext.h"

#include <QTest>

using namespace pinvora;
using sheet::BallEntry;
using sheet::EntryKey;
using sheet::GameBalls;
using sheet::SheetModel;
using sheet::ThrowContext;

Q_DECLARE_METATYPE(std::optional<int>)

namespace {

const GameBalls kLists{QStringLiteral("B01"), QStringLiteral("B02")};

// The sheet after typing these keys (as BallEntry reads them).
struct Typed {
    SheetModel sheet;
    BallEntry entry;
};
void type(Typed& t, const QString& keys) {
    for (QChar c : keys) {
        const auto key = sheet::entryKeyOf(c.unicode());
        QVERIFY(key);
        QVERIFY(t.entry.press(t.sheet, *key));
    }
}

QList<std::optional<int>> lanesOf(const ThrowContext& c) {
    QList<std::optional<int>> out;
    for (int r = 0; r < 12; ++r)
        out << c.laneOf(r);
    return out;
}

QList<std::optional<int>> alternating(int first, int other) {
    QList<std::optional<int>> out;
    for (int r = 0; r < 12; ++r)
        out << ((std::min(r, 9) % 2 == 0) ? first : other);
    return out;
}

} // namespace

class TestThrowContext : public QObject {
    Q_OBJECT
private slots:
    void aThrowKeepsTheBallBefore();
    void stepsAmongTheRegisteredBalls();
    void lanesAlternate_data();
    void lanesAlternate();
    void nextGameStartsOnTheOtherLane();
    void tagKeyTagsTheLastFirstBall_data();
    void tagKeyTagsTheLastFirstBall();
    void storedGameComesBackAsStored();
    void onlyRacksThrownAtAreStored();
};

// A strike ball from frame 4 on and a spare ball from frame 5: only those
// throws differ from the lists, a strike has no second throw's ball, and
// going back to the list's ball stores nothing again.
void TestThrowContext::aThrowKeepsTheBallBefore() {
    Typed t;
    // Open frames 1, 3, 5, 7, 9; strikes in 2, 4, 6, 8, 10 and two more.
    type(t, QStringLiteral("9 -X9 -X9 -X9 -X9 -XXX"));
    ThrowContext c;
    c.choose(3, 0, QStringLiteral("B03"));
    c.choose(4, 1, QStringLiteral("B04"));
    c.choose(7, 0, QStringLiteral("B01"));
    QCOMPARE(c.ballOf(2, 0, kLists), QStringLiteral("B01"));
    QCOMPARE(c.ballOf(6, 0, kLists), QStringLiteral("B03"));
    QCOMPARE(c.ballOf(9, 1, kLists), QStringLiteral("B04"));
    const records::RackContexts racks = c.racks(t.sheet.game(), kLists);
    for (int r = 0; r < 12; ++r) {
        const bool strikeBall = r >= 3 && r <= 6;
        QCOMPARE(racks[r].ball1, strikeBall ? QStringLiteral("B03") : QString());
        // The open frames' racks from rack 4 on; a strike has no second throw.
        const bool spareBall = r == 4 || r == 6 || r == 8;
        QCOMPARE(racks[r].ball2, spareBall ? QStringLiteral("B04") : QString());
    }
    QVERIFY(c.any());
    // "" chooses the list's ball again.
    c.choose(3, 0, QString());
    c.choose(4, 1, QString());
    QCOMPARE(c.racks(t.sheet.game(), kLists), records::RackContexts{});
}

void TestThrowContext::stepsAmongTheRegisteredBalls() {
    const QStringList registered{QStringLiteral("B01"), QStringLiteral("B02"),
                                 QStringLiteral("B03")};
    ThrowContext c;
    QCOMPARE(c.step(0, 0, registered, 1, kLists), std::optional<QString>(QStringLiteral("B02")));
    QCOMPARE(c.step(0, 0, registered, 1, kLists), std::optional<QString>(QStringLiteral("B03")));
    QCOMPARE(c.step(0, 0, registered, 1, kLists), std::optional<QString>(QStringLiteral("B01")));
    QCOMPARE(c.step(0, 0, registered, -1, kLists), std::optional<QString>(QStringLiteral("B03")));
    // A list's ball that is not registered (any more): the first or the last.
    const GameBalls old{QStringLiteral("OLD"), QString()};
    ThrowContext d;
    QCOMPARE(d.step(2, 1, registered, 1, old), std::optional<QString>(QStringLiteral("B01")));
    QCOMPARE(d.step(5, 0, registered, -1, old), std::optional<QString>(QStringLiteral("B03")));
    QCOMPARE(d.step(0, 0, {}, 1, old), std::nullopt);
    QCOMPARE(d.ballOf(0, 0, old), QStringLiteral("OLD"));
}

void TestThrowContext::lanesAlternate_data() {
    QTest::addColumn<QString>("lanes");
    QTest::addColumn<std::optional<int>>("first");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QList<std::optional<int>>>("expected");
    const auto none = QList<std::optional<int>>(12, std::nullopt);
    QTest::newRow("pair, from its left") << "13-14" << std::optional<int>() << 0
                                         << alternating(13, 14);
    QTest::newRow("pair, from its right") << " 13-14 " << std::optional<int>(14) << 0
                                          << alternating(14, 13);
    QTest::newRow("one lane") << "7" << std::optional<int>() << 0 << alternating(7, 7);
    QTest::newRow("lane 1000") << "999-1000" << std::optional<int>() << 1 << none;
    QTest::newRow("lane 0") << "0" << std::optional<int>() << 1 << none;
    QTest::newRow("twice the same") << "13-13" << std::optional<int>() << 1 << none;
    QTest::newRow("not lanes") << "13,14" << std::optional<int>() << 1 << none;
    QTest::newRow("first off the pair") << "13-14" << std::optional<int>(15) << 2 << none;
}

// Frame by frame on a pair, the 10th frame's racks on its lane; a bad
// lanes text or first lane changes nothing.
void TestThrowContext::lanesAlternate() {
    QFETCH(QString, lanes);
    QFETCH(std::optional<int>, first);
    QFETCH(int, problem);
    QFETCH(QList<std::optional<int>>, expected);
    ThrowContext c;
    QCOMPARE(int(c.setLanes(lanes, first)), problem);
    QCOMPARE(lanesOf(c), expected);
    if (problem) {
        QVERIFY(c.lanes().isEmpty());
        QVERIFY(!c.any());
        QVERIFY(c.setLanes(QStringLiteral("3-4")) == ThrowContext::NoProblem);
        QCOMPARE(int(c.setLanes(lanes, first)), problem);
        QCOMPARE(c.lanes(), QStringLiteral("3-4"));
        QCOMPARE(lanesOf(c), alternating(3, 4));
    }
}

// Game 1 on the pair's left lane, each next game on the other lane than
// the one before started on, also after the user moved a game's start.
void TestThrowContext::nextGameStartsOnTheOtherLane() {
    ThrowContext c;
    QVERIFY(c.setLanes(QStringLiteral("13-14")) == ThrowContext::NoProblem);
    c.toggleTag(0, QStringLiteral("pocket"));
    c.choose(0, 0, QStringLiteral("B03"));
    c.nextGame();
    QCOMPARE(c.lanes(), QStringLiteral("13-14"));
    QCOMPARE(lanesOf(c), alternating(14, 13));
    QVERIFY(c.tag(0).isEmpty());
    QCOMPARE(c.ballOf(0, 0, kLists), QStringLiteral("B01"));
    c.nextGame();
    QCOMPARE(lanesOf(c), alternating(13, 14));
    QVERIFY(c.setLanes(QStringLiteral("21-22"), 22) == ThrowContext::NoProblem);
    c.nextGame();
    QCOMPARE(lanesOf(c), alternating(21, 22));
    QVERIFY(c.setLanes(QStringLiteral("5")) == ThrowContext::NoProblem);
    c.nextGame();
    QCOMPARE(lanesOf(c), alternating(5, 5));
    c.clear();
    QVERIFY(!c.any());
    c.nextGame();
    QVERIFY(!c.any());
}

void TestThrowContext::tagKeyTagsTheLastFirstBall_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<std::optional<int>>("rack");
    QTest::newRow("nothing thrown") << "" << std::optional<int>();
    QTest::newRow("at the second ball") << "7 " << std::optional<int>(0);
    QTest::newRow("after a strike") << "X" << std::optional<int>(0);
    QTest::newRow("after a spare") << "X7 /" << std::optional<int>(1);
    QTest::newRow("after a fouled first ball") << "XF" << std::optional<int>(1);
    QTest::newRow("10th frame's fresh rack") << "XXXXXXXXXX" << std::optional<int>(9);
    QTest::newRow("10th frame's bonus ball") << "XXXXXXXXX9 /X" << std::optional<int>(10);
    QTest::newRow("game complete") << "XXXXXXXXXXXX" << std::optional<int>(11);
}

void TestThrowContext::tagKeyTagsTheLastFirstBall() {
    QFETCH(QString, keys);
    QFETCH(std::optional<int>, rack);
    Typed t;
    type(t, keys);
    QCOMPARE(sheet::tagRack(t.sheet, t.entry.position()), rack);
}

// A stored game's rows give the same rows back, whatever the lists say
// after: a stored "" stays the list's ball, a stored ball stays itself.
void TestThrowContext::storedGameComesBackAsStored() {
    Typed t;
    type(t, QStringLiteral("9 -X9 -X9 -X9 -X9 -9 -"));
    records::RackContexts stored;
    stored[1] = {QStringLiteral("B03"), {}, 14, {}};
    stored[2] = {QStringLiteral("B03"), QStringLiteral("B05"), 13, QStringLiteral("high")};
    stored[4] = {{}, {}, 13, QStringLiteral("pocket")};
    stored[5] = {QStringLiteral("B03"), {}, {}, {}};
    ThrowContext c;
    c.load(stored, QStringLiteral("13-14"), t.sheet.game());
    QCOMPARE(c.racks(t.sheet.game(), kLists), stored);
    const GameBalls other{QStringLiteral("B07"), QStringLiteral("B08")};
    const records::RackContexts again = c.racks(t.sheet.game(), other);
    QCOMPARE(again[0].ball1, QString());
    QCOMPARE(again[1].ball1, QStringLiteral("B03"));
    QCOMPARE(again[3].ball1, QString());
    QCOMPARE(again[2].ball2, QStringLiteral("B05"));
    QCOMPARE(again[4].ball2, QString());
    QCOMPARE(again[6].ball2, QString());
}

// A tag or a lane of a rack the game never reached is not stored.
void TestThrowContext::onlyRacksThrownAtAreStored() {
    Typed t;
    type(t, QStringLiteral("XXXXXXXXX9 -"));
    ThrowContext c;
    QVERIFY(c.setLanes(QStringLiteral("13-14")) == ThrowContext::NoProblem);
    c.toggleTag(10, QStringLiteral("pocket"));
    c.toggleTag(9, QStringLiteral("brooklyn"));
    c.toggleTag(9, QStringLiteral("brooklyn"));
    const records::RackContexts racks = c.racks(t.sheet.game(), kLists);
    QVERIFY(racks[10].empty());
    QVERIFY(racks[11].empty());
    QCOMPARE(racks[9], (records::RackContext{{}, {}, 14, {}}));
    QCOMPARE(sheet::frameContextText(c, t.sheet.game(), kLists, 9), QStringLiteral("14"));
    // A spare in the 10th frame: its bonus rack is thrown at, the 12th not.
    Typed spare;
    type(spare, QStringLiteral("XXXXXXXXX9 /7 "));
    const records::RackContexts withBonus = c.racks(spare.sheet.game(), kLists);
    QCOMPARE(withBonus[10], (records::RackContext{{}, {}, 14, QStringLiteral("pocket")}));
    QVERIFY(withBonus[11].empty());
}

QTEST_MAIN(TestThrowContext)
#include "tst_throwcontext.moc"
