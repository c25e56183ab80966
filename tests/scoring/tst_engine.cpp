// The scoring engine over whole games: points, handicap and total, marks,
// and which racks of frame 10 reach the score.

#include "scoring/core/Engine.h"
#include "scoring/core/ScoreText.h"

#include <QStringList>
#include <QtTest>

using namespace pinvora::scoring;

namespace {

// A rack is written as one digit per pin: 1 still standing, 2 down on the first ball, 3 down on
// the second. kOpen is therefore a rack on which both balls miss, worth 0 points.
const QString kOpen = QStringLiteral("1111111111");
const QString kStrike = QStringLiteral("2222222222");

// A rack with n pins down on the first ball and s on the second.
QString knock(int n, int s) {
    // The pins go down from the left, so knock(7, 2) gives 2222222331. n + s must not exceed 10,
    // or the string no longer has the ten digits makeGame needs.
    return QString(n, QChar('2')) + QString(s, QChar('3')) + QString(10 - n - s, QChar('1'));
}

// A game from up to twelve pin strings (missing racks stand), the indexes
// of the ticked foul boxes and the handicap text.
Game makeGame(const QStringList& racks, const QList<int>& fouls = {}, const QString& hdcp = {}) {
    Game g;
    for (int j = 0; j < racks.size(); ++j) {
        const QString& r = racks[j];
        // The loop below reads kPins characters whatever the length, so a shorter string would be
        // read past its end. Q_ASSERT stops that in debug builds only.
        Q_ASSERT(r.size() == kPins);
        for (int p = 0; p < kPins; ++p)
            g.pins[j][p] = static_cast<std::int16_t>(r[p].digitValue());
    }
    // The indexes count racks from 0, not frames: 0 to 8 are frames 1-9, while 9, 10 and 11 all
    // belong to frame 10.
    for (int j : fouls)
        g.fouls[j] = true;
    // The handicap goes in as raw text, because reading it is part of what CalcScore does. The
    // default null string becomes an empty one, which counts as 0.
    g.handicap = hdcp.toStdString();
    return g;
}

// Nine racks of the same pin string.
QStringList nine(const QString& rack) {
    QStringList l;
    for (int i = 0; i < 9; ++i)
        l << rack;
    return l;
}

// framePoints holds running totals, so each text includes the frames before it and the tenth is
// the game's score.
QStringList frameTexts(const ScoreResult& r) {
    QStringList l;
    for (int i = 0; i < 10; ++i)
        l << QString::fromStdString(framePointsText(r.framePoints[i]));
    return l;
}

// Builds the expected side of frameTexts, with the blank that framePointsText puts before a
// number. That blank is left out for negative numbers, so this helper fits points of 0 and up
// only.
QStringList texts(std::initializer_list<int> points) {
    QStringList l;
    for (int p : points)
        l << QStringLiteral(" %1").arg(p);
    return l;
}

// One character per picture: digit, G, F, / spare, X strike, - dash, . empty.
QChar markChar(std::int16_t glyph) {
    switch (glyph) {
    case NoGlyph:
        return '.';
    case Gutter:
        return 'G';
    case Foul:
        return 'F';
    case Spare:
        return '/';
    case Strike:
        return 'X';
    case Dash:
        return '-';
    default:
        // Relies on the nine digit pictures having consecutive values from Digit1 on: Digit1 + 6
        // gives the character 7.
        if (glyph >= Digit1 && glyph <= Digit1 + 8)
            return QChar('1' + (glyph - Digit1));
        // A picture outside the known set still yields one character, so the string keeps its
        // length and the comparison fails at the right frame.
        return '?';
    }
}

// The first-ball marks of frames 1-10.
QString firstMarks(const ScoreResult& r) {
    QString s;
    for (Glyph g : r.firstBallMark)
        s += markChar(g);
    return s;
}

// The second-ball marks of frames 1-10, then frame 10's third ball.
QString laterMarks(const ScoreResult& r) {
    // Gives eleven characters: ten second-ball marks and the third ball of frame 10 at the end.
    QString s;
    for (Glyph g : r.secondBallMark)
        s += markChar(g);
    return s + markChar(r.thirdBallMark);
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first. The test then runs once for each row and reads its columns with QFETCH, so column names
// and types must agree in both.
class TestEngine : public QObject {
    Q_OBJECT

private slots:
    void points_data();
    void points();
    void frame10Counts_data();
    void frame10Counts();
    void marks_data();
    void marks();
    void handicapText_data();
    void handicapText();
    void rerunGivesSameResult_data();
    void rerunGivesSameResult();
};

// The frames column holds running totals, hdcpText the handicap as it is written back, and total
// the score plus handicap after the cap at 300.
void TestEngine::points_data() {
    QTest::addColumn<QStringList>("racks");
    QTest::addColumn<QList<int>>("fouls");
    QTest::addColumn<QString>("hdcp");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QString>("hdcpText");
    QTest::addColumn<QString>("total");

    const QStringList zeros = texts({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const QStringList perfect = texts({30, 60, 90, 120, 150, 180, 210, 240, 270, 300});
    // Twelve racks are needed for a perfect game: nine for frames 1-9, then one for each of the
    // three strikes in frame 10.
    const QStringList twelveStrikes = nine(kStrike) << kStrike << kStrike << kStrike;
    // Only the very last ball misses. Frame 9 still gets 10 + 10 + 10, which makes 270, and frame
    // 10 adds 10 + 10 + 0 for 290.
    const QStringList game290 = nine(kStrike) << kStrike << kStrike << kOpen;
    const QStringList frames290 = texts({30, 60, 90, 120, 150, 180, 210, 240, 270, 290});

    QTest::newRow("fresh sheet") << QStringList() << QList<int>() << "" << zeros << "0"
                                 << "0";
    QTest::newRow("fresh sheet, handicap 0") << QStringList() << QList<int>() << "0" << zeros << "0"
                                             << "0";
    QTest::newRow("perfect game, handicap 20 capped")
        << twelveStrikes << QList<int>() << "20" << perfect << "20"
        << "300";
    // This row and the next two pin the edge of the cap: 300 is reached exactly, 301 is cut to
    // 300, and 299 is left as it is.
    QTest::newRow("290 + 10 = 300") << game290 << QList<int>() << "10" << frames290 << "10"
                                    << "300";
    QTest::newRow("290 + 11 capped") << game290 << QList<int>() << "11" << frames290 << "11"
                                     << "300";
    QTest::newRow("290 + 9 not capped") << game290 << QList<int>() << "9" << frames290 << "9"
                                        << "299";
    // 300 + 32767 is 33067, more than 16 bits can hold. A sum kept in 16 bits would turn negative
    // and slip under the cap, so the addition has to be done in a wider type.
    QTest::newRow("pasted handicap 32767 does not wrap")
        << twelveStrikes << QList<int>() << "32767" << perfect << "32767"
        << "300";
    // Nothing holds the handicap at 0 or above: 7 - 5 gives 2. The one bowled frame also shows
    // that its 7 points are carried through the nine empty frames.
    QTest::newRow("negative handicap") << QStringList{knock(3, 4)} << QList<int>() << "-5"
                                       << texts({7, 7, 7, 7, 7, 7, 7, 7, 7, 7}) << "-5"
                                       << "2";

    // Strike then 5/5 adds 20, 5/5 then strike adds 20; frame 10 5/5 + strike.
    QStringList alternating;
    // Even indexes are strikes, so frame 9 is one too and takes both balls of frame 10's first
    // rack: 10 + 5 + 5 = 20.
    for (int i = 0; i < 9; ++i)
        alternating << (i % 2 == 0 ? kStrike : knock(5, 5));
    alternating << knock(5, 5) << kStrike;
    QTest::newRow("strike and spare chain")
        << alternating << QList<int>() << ""
        << texts({20, 40, 60, 80, 100, 120, 140, 160, 180, 200}) << "0"
        << "200";

    // The strike takes both balls of rack 9, 10 + 3 + 4 = 17, and frame 10 then adds its own 7 for
    // 24.
    QTest::newRow("frame 9 strike, open frame 10")
        << (nine(kOpen).mid(0, 8) << kStrike << knock(3, 4)) << QList<int>() << ""
        << texts({0, 0, 0, 0, 0, 0, 0, 0, 17, 24}) << "0"
        << "24";
    // Frame 9 needs two balls, but rack 9 gives only one. The second comes from rack 10: 10 + 10 +
    // 6 = 26. Frame 10 adds 10 + 6 + 1 for 43.
    QTest::newRow("frame 9 strike, strike on rack 9: bonus reaches rack 10")
        << (nine(kOpen).mid(0, 8) << kStrike << kStrike << knock(6, 1)) << QList<int>() << ""
        << texts({0, 0, 0, 0, 0, 0, 0, 0, 26, 43}) << "0"
        << "43";
    // Frame 8 gets 10 + 10 + 4 = 24, reaching over frame 9 into rack 9. Frame 9 adds 10 + 4 + 2
    // for 40, and frame 10 adds 6.
    QTest::newRow("frames 8 and 9 strikes: frame 8 takes rack 9's first ball")
        << (nine(kOpen).mid(0, 7) << kStrike << kStrike << knock(4, 2)) << QList<int>() << ""
        << texts({0, 0, 0, 0, 0, 0, 0, 24, 40, 46}) << "0"
        << "46";
    // The fouled ball is still the next ball after the spare, so the bonus is 0 and frame 9 stays
    // at 10. The four pins of the second ball are not used in its place.
    QTest::newRow("frame 9 spare, foul on frame 10 first ball")
        << (nine(kOpen).mid(0, 8) << knock(9, 1) << knock(0, 4)) << QList<int>{9} << ""
        << texts({0, 0, 0, 0, 0, 0, 0, 0, 10, 14}) << "0"
        << "14";
    // All ten pins fall on the second ball, so this must not be taken for a strike. Only one bonus
    // ball is added: 10 + 5 = 15, then 5 for frame 2.
    QTest::newRow("foul then ten in frame 1 is a spare")
        << QStringList{knock(0, 10), knock(5, 0)} << QList<int>{0} << ""
        << texts({15, 20, 20, 20, 20, 20, 20, 20, 20, 20}) << "0"
        << "20";

    // Frame 10 on its own.
    const QStringList open9 = nine(kOpen);
    QTest::newRow("X X 7") << (QStringList(open9) << kStrike << kStrike << knock(7, 0))
                           << QList<int>() << "" << texts({0, 0, 0, 0, 0, 0, 0, 0, 0, 27}) << "0"
                           << "27";
    // After two strikes rack 11 takes a single ball, so only its pins with value 2 count: 10 + 10
    // + 7.
    QTest::newRow("X X 7, second-ball pins on rack 11 ignored")
        << (QStringList(open9) << kStrike << kStrike << knock(7, 3)) << QList<int>() << ""
        << texts({0, 0, 0, 0, 0, 0, 0, 0, 0, 27}) << "0"
        << "27";
    // One strike leaves two balls, and both are bowled at rack 10. The strike stored on rack 11
    // must add nothing.
    QTest::newRow("X 7 3, rack 11 ignored")
        << (QStringList(open9) << kStrike << knock(7, 3) << kStrike) << QList<int>() << ""
        << texts({0, 0, 0, 0, 0, 0, 0, 0, 0, 20}) << "0"
        << "20";
    // A spare earns one ball, so only the first-ball pins of rack 10 count: 10 + 6 = 16, not 20.
    QTest::newRow("spare, bonus 6 with 4 more pins on rack 10")
        << (QStringList(open9) << knock(4, 6) << knock(6, 4) << kStrike) << QList<int>() << ""
        << texts({0, 0, 0, 0, 0, 0, 0, 0, 0, 16}) << "0"
        << "16";
    QTest::newRow("open frame 10, later racks ignored")
        << (QStringList(open9) << knock(4, 5) << kStrike << kStrike) << QList<int>() << ""
        << texts({0, 0, 0, 0, 0, 0, 0, 0, 0, 9}) << "0"
        << "9";
    QTest::newRow("foul on rack 9 then ten: spare earns the bonus ball")
        << (QStringList(open9) << knock(0, 10) << knock(5, 0)) << QList<int>{9} << ""
        << texts({0, 0, 0, 0, 0, 0, 0, 0, 0, 15}) << "0"
        << "15";
    // A ticked foul box over first-ball pins (as a stored game may hold them):
    // the pins still count, but the spare test sees a first ball of 0.
    QTest::newRow("foul box over first-ball pins on rack 9: no bonus")
        << (QStringList(open9) << knock(4, 6) << kStrike) << QList<int>{9} << ""
        << texts({0, 0, 0, 0, 0, 0, 0, 0, 0, 10}) << "0"
        << "10";
    // Pins holding 0 or 7 count as standing. Only the three pins with value 2 fall, so frame 1 is
    // worth 3.
    QTest::newRow("pin values outside 1-3 stand")
        << QStringList{QStringLiteral("0777222111")} << QList<int>() << ""
        << texts({3, 3, 3, 3, 3, 3, 3, 3, 3, 3}) << "0"
        << "3";
}

void TestEngine::points() {
    QFETCH(QStringList, racks);
    QFETCH(QList<int>, fouls);
    QFETCH(QString, hdcp);
    QFETCH(QStringList, frames);
    QFETCH(QString, hdcpText);
    QFETCH(QString, total);

    // CalcScore does the whole calculation at once. CountPins and PointsOf below do it in two
    // steps, and both ways must agree in every row.
    const ScoreResult r = CalcScore(makeGame(racks, fouls, hdcp));
    QCOMPARE(frameTexts(r), frames);
    // the counts alone, and the points added up from them
    const PinCounts c = pinvora::scoring::CountPins(makeGame(racks, fouls, hdcp));
    QCOMPARE(c.first, r.firstBallPins);
    QCOMPARE(c.second, r.secondBallPins);
    QCOMPARE(c.third, r.thirdRackPins);
    QCOMPARE(pinvora::scoring::PointsOf(c), r.score);
    // The full name is needed here: inside this class a plain handicapText would find the test
    // slot of that name, not the function.
    QCOMPARE(QString::fromStdString(pinvora::scoring::handicapText(r.handicap)), hdcpText);
    QCOMPARE(QString::fromStdString(totalText(r.total)), total);
    // The numbers behind the texts.
    QCOMPARE(int(r.score), frames.last().trimmed().toInt());
    // The score before handicap is the running total of frame 10. The handicap enters only into
    // total.
    QCOMPARE(int(r.score), int(r.framePoints[9]));
    QCOMPARE(int(r.handicap), hdcpText.toInt());
    QCOMPARE(int(r.total), total.toInt());
}

void TestEngine::frame10Counts_data() {
    QTest::addColumn<QStringList>("frame10"); // racks 9, 10, 11
    QTest::addColumn<QList<int>>("fouls");
    // first- and second-ball pins of racks 9 and 10, then rack 11's pins
    QTest::addColumn<QList<int>>("counts");

    // Rack 11 has one ball, so its count is one number: knock(7, 3) gives 7 and the three later
    // pins are dropped.
    QTest::newRow("strike, strike") << QStringList{kStrike, kStrike, knock(7, 3)} << QList<int>()
                                    << QList<int>{10, 0, 10, 0, 7};
    QTest::newRow("strike, a b") << QStringList{kStrike, knock(7, 2), kStrike} << QList<int>()
                                 << QList<int>{10, 0, 7, 2, 0};
    // The bonus ball is the first ball of rack 10, so its second count must be 0 although four
    // pins are stored as fallen then.
    QTest::newRow("spare, bonus ball") << QStringList{knock(6, 4), knock(6, 4), kStrike}
                                       << QList<int>() << QList<int>{6, 4, 6, 0, 0};
    QTest::newRow("open") << QStringList{knock(6, 3), kStrike, kStrike} << QList<int>()
                          << QList<int>{6, 3, 0, 0, 0};
    // The ten fallen pins are counted as 4 and 6, yet rack 10 stays at 0 and 0: with the box
    // ticked the first ball is taken as 0, and 0 + 6 is no spare.
    QTest::newRow("foul box over first-ball pins")
        << QStringList{knock(4, 6), kStrike, kStrike} << QList<int>{9} << QList<int>{4, 6, 0, 0, 0};
    // Here the foul left no first-ball pins, so 0 + 10 is a real spare. Rack 10 gives its first
    // ball, 8, and the one pin of its second ball is dropped.
    QTest::newRow("foul, ten: spare") << QStringList{knock(0, 10), knock(8, 1), kStrike}
                                      << QList<int>{9} << QList<int>{0, 10, 8, 0, 0};
}

void TestEngine::frame10Counts() {
    QFETCH(QStringList, frame10);
    QFETCH(QList<int>, fouls);
    QFETCH(QList<int>, counts);

    const ScoreResult r = CalcScore(makeGame(nine(kOpen) + frame10, fouls));
    // The order matches the counts column: first and second ball of rack 9, the same for rack 10,
    // then rack 11.
    const QList<int> got{r.firstBallPins[9], r.secondBallPins[9], r.firstBallPins[10],
                         r.secondBallPins[10], r.thirdRackPins};
    QCOMPARE(got, counts);
    const PinCounts c = pinvora::scoring::CountPins(makeGame(nine(kOpen) + frame10, fouls));
    QCOMPARE((QList<int>{c.first[9], c.second[9], c.first[10], c.second[10], c.third}), counts);
    QCOMPARE(pinvora::scoring::PointsOf(c), r.score);
}

void TestEngine::marks_data() {
    QTest::addColumn<QStringList>("racks");
    QTest::addColumn<QList<int>>("fouls");
    // In frames 1-9 a strike leaves the first box empty and puts its X in the second. In frame 10
    // the X stands in the first box, as the other two are needed for the balls that follow.
    QTest::addColumn<QString>("firstBallMarks"); // first balls of frames 1-10
    QTest::addColumn<QString>("laterBallMarks"); // second balls of frames 1-10, frame 10's third

    // An untouched rack reads as two misses: G on the first ball and a dash on the second. The
    // third box stays empty because an open frame 10 has no third ball.
    QTest::newRow("fresh sheet") << QStringList() << QList<int>() << "GGGGGGGGGG"
                                 << "----------.";

    // Frames 1-9: strike, 0 0, 0 10, 7 3, 7 2, then the fouls.
    QTest::newRow("frames 1-9") << QStringList{kStrike,      knock(0, 0), knock(0, 10),
                                               knock(7, 3),  knock(7, 2), knock(0, 4),
                                               knock(0, 10), knock(0, 0), knock(9, 0)}
                                << QList<int>{5, 6, 7} << ".GG77FFF9G"
                                << "X-//24/---.";

    const QStringList open9 = nine(kOpen);
    // m1 is the single first-ball mark of frame 10, m2 its second and third marks. The prefixes
    // are what nine empty frames give, so the strings come to ten and eleven characters.
    auto frame10 = [&](const char* name, const QStringList& racks, const QList<int>& fouls,
                       const char* m1, const char* m2) {
        QTest::newRow(name) << (QStringList(open9) + racks) << fouls << QString("GGGGGGGGG") + m1
                            << QString("---------") + m2;
    };
    frame10("X X 0", {kStrike, kStrike, kOpen}, {}, "X", "X-");
    frame10("X X X", {kStrike, kStrike, kStrike}, {}, "X", "XX");
    frame10("X X 7", {kStrike, kStrike, knock(7, 2)}, {}, "X", "X7");
    // Foul index 11 is the third rack. The three pins stored for a second ball there leave no
    // mark.
    frame10("X X foul", {kStrike, kStrike, knock(0, 3)}, {11}, "X", "XF");
    // On the fresh rack after a strike, ten pins on the second ball make a spare, not another X.
    frame10("X 0 10", {kStrike, knock(0, 10)}, {}, "X", "G/");
    frame10("X 0 0", {kStrike, kOpen}, {}, "X", "G-");
    frame10("X 7 2", {kStrike, knock(7, 2)}, {}, "X", "72");
    frame10("X 7 3", {kStrike, knock(7, 3)}, {}, "X", "7/");
    frame10("X foul 6", {kStrike, knock(0, 6)}, {10}, "X", "F6");
    frame10("X foul 10", {kStrike, knock(0, 10)}, {10}, "X", "F/");
    frame10("spare, strike", {knock(8, 2), kStrike}, {}, "8", "/X");
    frame10("spare, 0", {knock(8, 2), kOpen}, {}, "8", "/-");
    frame10("spare, 4", {knock(0, 10), knock(4, 6)}, {}, "G", "/4");
    // Box 10 shows an F only when rack 10 follows a strike, as in the rows above. After a spare
    // the same ticked box leaves a plain dash.
    frame10("spare, foul on the bonus ball: no F", {knock(8, 2), kOpen}, {10}, "8", "/-");
    frame10("foul, ten: spare and bonus", {knock(0, 10), knock(3, 0)}, {9}, "F", "/3");
    frame10("foul, none", {kOpen, kStrike}, {9}, "F", "-.");
    // The first box shows F although four pins are stored under it. The second shows 6 and not a
    // spare, and the strike on rack 10 leaves no mark.
    frame10("foul box over first-ball pins", {knock(4, 6), kStrike}, {9}, "F", "6.");
    frame10("open, later racks ignored", {knock(6, 3), kStrike, kStrike}, {10, 11}, "6", "3.");
}

void TestEngine::marks() {
    QFETCH(QStringList, racks);
    QFETCH(QList<int>, fouls);
    QFETCH(QString, firstBallMarks);
    QFETCH(QString, laterBallMarks);

    const ScoreResult r = CalcScore(makeGame(racks, fouls));
    QCOMPARE(firstMarks(r), firstBallMarks);
    QCOMPARE(laterMarks(r), laterBallMarks);
}

void TestEngine::handicapText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("empty") << "" << 0;
    QTest::newRow("leading zero") << "05" << 5;
    QTest::newRow("blanks") << " 7 " << 7;
    QTest::newRow("plus sign") << "+12" << 12;
    QTest::newRow("minus sign") << "-12" << -12;
    QTest::newRow("16-bit top") << "32767" << 32767;
    QTest::newRow("16-bit bottom") << "-32768" << -32768;
    // A number that does not fit 16 bits counts as unreadable and becomes 0. It is not cut back to
    // 32767.
    QTest::newRow("above 16 bits") << "32768" << 0;
    QTest::newRow("far above") << "40000" << 0;
    QTest::newRow("many digits") << "99999999999999999999" << 0;
    QTest::newRow("letters") << "abc" << 0;
    // The whole text has to be a number. The 12 in front is not kept, and the blank inside the
    // next row's text spoils it too, though blanks at the ends are allowed.
    QTest::newRow("digits then letters") << "12a" << 0;
    QTest::newRow("inner blank") << "1 2" << 0;
    QTest::newRow("fraction") << "1.5" << 0;
    QTest::newRow("sign alone") << "-" << 0;
    QTest::newRow("blanks only") << "   " << 0;
}

// The handicap box is rewritten as the number read; unreadable text becomes
// 0 so the calculation still completes.
void TestEngine::handicapText() {
    QFETCH(QString, text);
    QFETCH(int, value);

    QCOMPARE(int(ParseHandicap(text.toStdString())), value);

    // One rack of 3 + 4 makes the score 7, so the total tells a handicap that was added from one
    // that was only written back.
    const ScoreResult r = CalcScore(makeGame({knock(3, 4)}, {}, text));
    QCOMPARE(int(r.handicap), value);
    QCOMPARE(QString::fromStdString(pinvora::scoring::handicapText(r.handicap)),
             QString::number(value));
    // The sum is made in int, so 32767 + 7 = 32774 is formed without overflow and then capped.
    // There is no lower limit: -32768 gives -32761.
    const int total = value + 7;
    QCOMPARE(int(r.total), total > 300 ? 300 : total);
    QCOMPARE(QString::fromStdString(totalText(r.total)),
             QString::number(total > 300 ? 300 : total));
}

void TestEngine::rerunGivesSameResult_data() {
    QTest::addColumn<QStringList>("racks");
    QTest::addColumn<QList<int>>("fouls");

    QTest::newRow("fresh") << QStringList() << QList<int>();
    // The foul boxes lie on a full strike in rack 3 and on a rack with second-ball pins only, so
    // both kinds of foul are repeated.
    QTest::newRow("strikes and fouls")
        << (nine(kStrike) << kStrike << knock(0, 6)) << QList<int>{3, 10};
    QTest::newRow("spare frame 10")
        << (nine(knock(5, 5)) << knock(5, 5) << knock(4, 0)) << QList<int>{};
}

// The result depends on the game alone: the same game gives the same
// result, also after another game was calculated in between.
void TestEngine::rerunGivesSameResult() {
    QFETCH(QStringList, racks);
    QFETCH(QList<int>, fouls);

    const Game g = makeGame(racks, fouls, "12");
    const ScoreResult first = CalcScore(g);
    QVERIFY(CalcScore(g) == first);
    // The result is dropped on purpose. This game has its own foul box and handicap, so anything
    // kept from it would show in the comparison below.
    CalcScore(makeGame(nine(kStrike) << kStrike << kStrike << kStrike, {11}, "99"));
    QVERIFY(CalcScore(g) == first);
}

// The tests need no window, so only a core application is created. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
