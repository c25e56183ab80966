// The pin tally, the rate computation and the number texts.
#include "stats/core/PinTally.h"

#include <QTest>

using namespace pinvora::stats;

using Counts = QList<int>;
Q_DECLARE_METATYPE(Counts)

namespace {

// The round brackets matter: Counts(10, n) makes ten entries of n, while braces would make the
// two-entry list 10, n.
Counts all(int n) {
    return Counts(10, n);
}

// pins listed (1-based) get n, the others 0
Counts pins(std::initializer_list<std::pair<int, int>> pinsAndCounts) {
    // Pin numbers must lie in 1 to 10, since pin - 1 is the index: {10, 1} sets c[9] to 1. A pin
    // listed twice would keep the later count.
    Counts c(10, 0);
    for (auto [pin, n] : pinsAndCounts)
        c[pin - 1] = n;
    return c;
}

Counts toCounts(const std::array<std::int64_t, 10>& a) {
    Counts c;
    for (auto n : a)
        c << static_cast<int>(n);
    return c;
}

// Takes a pin index from 0, not a pin number, and hands that pin's three rates to rateLine in the
// order of the printed text.
QString caption(const PinRates& r, int p) {
    return QString::fromStdString(rateLine(r[kFirstRate][static_cast<std::size_t>(p)],
                                           r[kSecondRate][static_cast<std::size_t>(p)],
                                           r[kOverallRate][static_cast<std::size_t>(p)]));
}

// A row streams its values in column order, so a data function calls this at the point where its
// rows give the four counts. wholeGame_data adds its two texts afterwards.
void addCountColumns() {
    QTest::addColumn<int>("firstRacks");
    QTest::addColumn<int>("secondRacks");
    QTest::addColumn<Counts>("firstDown");
    QTest::addColumn<Counts>("secondDown");
}

// Reads the expected values from the current data row, so it works only in a test whose data
// function called addCountColumns. A failed comparison leaves this helper, not the calling test,
// which runs on with the failure recorded.
void checkCounters(const PinTally& t) {
    QFETCH(int, firstRacks);
    QFETCH(int, secondRacks);
    QFETCH(Counts, firstDown);
    QFETCH(Counts, secondDown);
    QCOMPARE(t.counters().firstBallRacks, qint64(firstRacks));
    QCOMPARE(t.counters().secondBallRacks, qint64(secondRacks));
    QCOMPARE(toCounts(t.counters().firstBallDown), firstDown);
    QCOMPARE(toCounts(t.counters().secondBallDown), secondDown);
}

} // namespace

// Each slot ending in _data supplies rows for the slot of the same name without it. In the rack
// texts a 2 marks a pin taken by the first ball and a 3 one taken by the second; other characters
// leave the pin standing. The counting tests store such texts, count them and read the counters,
// while the rate and text tests need no racks.
class TestPinTally : public QObject {
    Q_OBJECT
private slots:
    void oneRack_data();
    void oneRack();
    void tenthFrame_data();
    void tenthFrame();
    void wholeGame_data();
    void wholeGame();
    void countersAddUpOverGames();
    void utf8ReadsAsUtf16_data();
    void utf8ReadsAsUtf16();
    void rates_data();
    void rates();
    void fixed2_data();
    void fixed2();
    void percent2_data();
    void percent2();
};

void TestPinTally::oneRack_data() {
    QTest::addColumn<QString>("rack");
    addCountColumns();
    QTest::newRow("strike") << "2222222222" << 1 << 0 << all(1) << all(0);
    QTest::newRow("strike with blanks around") << "  2222222222 " << 1 << 0 << all(1) << all(0);
    QTest::newRow("nine and a miss")
        << "2222222221" << 1 << 1
        << pins({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}) << all(0);
    QTest::newRow("spare")
        << "2222222223" << 1 << 1
        << pins({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}})
        << pins({{10, 1}});
    QTest::newRow("nothing down") << "1111111111" << 1 << 1 << all(0) << all(0);
    QTest::newRow("short string") << "23" << 1 << 1 << pins({{1, 1}}) << pins({{2, 1}});
    QTest::newRow("empty string") << "" << 1 << 1 << all(0) << all(0);
    // The place in the text decides the pin: the 2s stand at 1, 5, 7, 9 and 10, the 3 at place 3.
    // The blank at place 8 has to stay, or pins 9 and 10 would move to 8 and 9.
    QTest::newRow("odd characters")
        << "2x3?2A2 22" << 1 << 1 << pins({{1, 1}, {5, 1}, {7, 1}, {9, 1}, {10, 1}})
        << pins({{3, 1}});
    QTest::newRow("inner blank is no strike")
        << "2222 22222" << 1 << 1
        << pins({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}})
        << all(0);
    // The strike test looks at the whole text, not at ten pins: all ten count as down on the first
    // ball, yet the extra character makes the rack count for a second ball too.
    QTest::newRow("eleven 2s is no strike") << "22222222222" << 1 << 1 << all(1) << all(0);
}

void TestPinTally::oneRack() {
    QFETCH(QString, rack);
    PinTally t;
    t.reset();
    t.setRack(0, rack.toStdString());
    t.GetPinCount(0);
    checkCounters(t);
}

// The result so far decides how many racks are read. An open rack 10 ends the frame, a spare adds
// rack 11 for one first ball, and a strike leaves two more balls, which reach rack 12 only if rack
// 11 is a strike as well.
void TestPinTally::tenthFrame_data() {
    QTest::addColumn<QString>("rack10");
    QTest::addColumn<QString>("rack11");
    QTest::addColumn<QString>("rack12");
    addCountColumns();
    // rack 11 and 12 hold strikes that must not be read
    QTest::newRow("open: one pin left, like frames 1-9")
        << "2222222221"
        << "2222222222"
        << "2222222222" << 1 << 1
        << pins({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}) << all(0);
    QTest::newRow("spare, bonus ball on rack 11")
        << "2222222233"
        << "2111111111"
        << "2222222222" << 2 << 1
        << pins({{1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}})
        << pins({{9, 1}, {10, 1}});
    QTest::newRow("spare, a 3 on rack 11 is ignored")
        << "2222222223"
        << "3333333333"
        << "1111111111" << 2 << 1
        << pins({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}})
        << pins({{10, 1}});
    // Both balls left after the strike are spent on rack 11. Pins 1 to 5 count 1 + 1 = 2, pins 6
    // to 10 keep the 1 from the strike, and rack 12 stays unread.
    QTest::newRow("strike, then 5 pins and a spare of pin 10")
        << "2222222222"
        << "2222211113"
        << "2222222222" << 2 << 1
        << pins({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}})
        << pins({{10, 1}});
    QTest::newRow("strike, strike, 7 pins (a 3 on rack 12 ignored)")
        << "2222222222"
        << "2222222222"
        << "2222222311" << 3 << 0
        << pins({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 2}, {9, 2}, {10, 2}})
        << all(0);
    QTest::newRow("three strikes") << "2222222222"
                                   << "2222222222"
                                   << "2222222222" << 3 << 0 << all(3) << all(0);
    // missing positions count as down in the spare test only
    QTest::newRow("short rack 10 reads as a spare")
        << "223"
        << "2111111111"
        << "" << 2 << 1 << pins({{1, 2}, {2, 1}}) << pins({{3, 1}});
    QTest::newRow("empty rack 10 reads as a spare") << ""
                                                    << "1111111111"
                                                    << "" << 2 << 1 << all(0) << all(0);
}

void TestPinTally::tenthFrame() {
    QFETCH(QString, rack10);
    QFETCH(QString, rack11);
    QFETCH(QString, rack12);
    PinTally t;
    t.reset();
    t.setRack(9, rack10.toStdString());
    t.setRack(10, rack11.toStdString());
    t.setRack(11, rack12.toStdString());
    t.F10GetPin();
    checkCounters(t);
    // Two rules hold for any of the rows: a second ball needs a rack that had a first one, and a
    // rack can lose each pin just once. Together they keep the overall rate of a pin from passing
    // 100 percent.
    const auto& c = t.counters();
    QVERIFY(c.secondBallRacks <= c.firstBallRacks);
    for (int p = 0; p < 10; ++p)
        QVERIFY(c.firstBallDown[static_cast<std::size_t>(p)] +
                    c.secondBallDown[static_cast<std::size_t>(p)] <=
                c.firstBallRacks);
}

void TestPinTally::wholeGame_data() {
    QTest::addColumn<QStringList>("racks");
    addCountColumns();
    QTest::addColumn<QString>("pin1");
    QTest::addColumn<QString>("pin2");

    QTest::newRow("perfect game") << QStringList(12, "2222222222") << 12 << 0 << all(12) << all(0)
                                  << "100.00%  0.00% 100.00% "
                                  << "100.00%  0.00% 100.00% ";
    // Rack 10 stays open here, so the last two racks are not counted: 10 first balls, against 12
    // in the perfect game.
    QTest::newRow("everything standing") << QStringList(12, "1111111111") << 10 << 10 << all(0)
                                         << all(0) << "  0.00%  0.00%   0.00% "
                                         << "  0.00%  0.00%   0.00% ";
    // pin 1 down on every first ball while the others fall to second balls
    QStringList pin1First(9, "2333333333");
    // The tenth rack is open with only pin 1 down. Pin 1 thus falls to ten first balls, the others
    // to nine second balls in ten racks, which gives the 90.00%.
    pin1First << "2111111111"
              << "1111111111"
              << "1111111111";
    Counts second(10, 9);
    second[0] = 0;
    QTest::newRow("pin 1 always on the first ball")
        << pin1First << 10 << 10 << pins({{1, 10}}) << second << "100.00%  0.00% 100.00% "
        << "  0.00% 90.00%  90.00% ";
}

void TestPinTally::wholeGame() {
    QFETCH(QStringList, racks);
    QFETCH(QString, pin1);
    QFETCH(QString, pin2);
    std::array<std::string, 12> s;
    // The views point into the strings of s, so each string is stored before its view is taken and
    // s stays unchanged while GetPinData reads them.
    std::array<std::string_view, 12> v;
    for (int i = 0; i < 12; ++i) {
        s[static_cast<std::size_t>(i)] = racks.at(i).toStdString();
        v[static_cast<std::size_t>(i)] = s[static_cast<std::size_t>(i)];
    }
    PinTally t;
    t.reset();
    t.GetPinData(v);
    t.countGame();
    checkCounters(t);
    const PinRates r = t.rates();
    QCOMPARE(caption(r, 0), pin1);
    QCOMPARE(caption(r, 1), pin2);
}

void TestPinTally::countersAddUpOverGames() {
    PinTally t;
    t.reset();
    // There is no reset between the games: storing new racks leaves the counters alone, so three
    // perfect games of 12 balls add up to 36.
    for (int game = 0; game < 3; ++game) {
        for (int i = 0; i < 12; ++i)
            t.setRackUtf16(i, u" 2222222222 ");
        t.countGame();
    }
    QCOMPARE(t.counters().firstBallRacks, qint64(36));
    QCOMPARE(t.counters().firstBallDown[9], qint64(36));
    // a non-ASCII character keeps its place and is no pin digit
    t.reset();
    // The escape takes four hex digits, so this is U+3000 followed by ten 2s. The wide space is
    // not trimmed like a blank: it takes the place of pin 1, pins 2 to 10 count as down, and the
    // last 2 lies beyond the tenth pin.
    t.setRackUtf16(0, u"\u30002222222222");
    QCOMPARE(t.rack(0).size(), std::size_t(11));
    t.GetPinCount(0);
    QCOMPARE(t.counters().secondBallRacks, qint64(1));
    QCOMPARE(t.counters().firstBallDown[0], qint64(0));
    QCOMPARE(t.counters().firstBallDown[1], qint64(1));
    QVERIFY(t.counters().fitsIn32Bits());
}

// A rack read from SQLite's UTF-8 bytes is the rack read from the UTF-16
// text SQLite makes of them: one character per UTF-16 unit.
void TestPinTally::utf8ReadsAsUtf16_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("utf16");
    QTest::newRow("ascii with blanks")
        << QByteArray(" 2223111112 ") << QStringLiteral("2223111112");
    // Three bytes become one UTF-16 unit, shown as one question mark. The literal is split because
    // a hex escape takes in all the hex digits after it and would swallow the 2s.
    QTest::newRow("ideographic space first") << QByteArray("\xe3\x80\x80"
                                                           "2222222222")
                                             << QStringLiteral("?2222222222");
    QTest::newRow("two-byte letter inside") << QByteArray("22\xc3\xa9"
                                                          "2222222")
                                            << QStringLiteral("22?2222222");
    // Four bytes make one code point, which UTF-16 writes as a surrogate pair, so pins 1 and 2
    // both lose their digit.
    QTest::newRow("outside the BMP: two units") << QByteArray("\xf0\x9f\x8e\xb3"
                                                              "22222222")
                                                << QStringLiteral("??22222222");
    QTest::newRow("stray continuation byte") << QByteArray("2\x80"
                                                           "22222222")
                                             << QStringLiteral("2?22222222");
    QTest::newRow("cut sequence before a digit") << QByteArray("\xe3\x80"
                                                               "222222222")
                                                 << QStringLiteral("?222222222");
    // Decoded loosely, C0 B2 gives 0x32, the digit 2, and pin 1 would count as down. UTF-8 forbids
    // this longer form, so it has to end up as a character that is no digit.
    QTest::newRow("overlong digit is none") << QByteArray("\xc0\xb2"
                                                          "222222222")
                                            << QStringLiteral("?222222222");
}

void TestPinTally::utf8ReadsAsUtf16() {
    QFETCH(QByteArray, utf8);
    QFETCH(QString, utf16);
    PinTally t;
    t.setRackUtf8(3, std::string_view(utf8.constData(), std::size_t(utf8.size())));
    QCOMPARE(QString::fromStdString(t.rack(3)), utf16);
}

void TestPinTally::rates_data() {
    QTest::addColumn<int>("firstRacks");
    QTest::addColumn<int>("secondRacks");
    QTest::addColumn<int>("firstDown");
    QTest::addColumn<int>("secondDown");
    QTest::addColumn<QString>("line");
    // 28 / 32, 2 / 32 and 30 / 32: the second rate also divides by the first-ball racks, not by
    // the 5 second-ball racks.
    QTest::newRow("worked example") << 32 << 5 << 28 << 2 << " 87.50%  6.25%  93.75% ";
    QTest::newRow("nothing counted") << 0 << 0 << 0 << 0 << "  0.00%  0.00%   0.00% ";
    QTest::newRow("always on the first ball") << 10 << 5 << 10 << 0 << "100.00%  0.00% 100.00% ";
    // Without second-ball racks the second rate is zero, and the 3 pins stay out of the overall
    // rate too: 5 / 10, not 8 / 10.
    QTest::newRow("no second ball anywhere") << 10 << 0 << 5 << 3 << " 50.00%  0.00%  50.00% ";
    // The overall text is rounded from 2 / 3 itself; adding the two rounded parts would give
    // 66.66%.
    QTest::newRow("thirds") << 3 << 3 << 1 << 1 << " 33.33% 33.33%  66.67% ";
    // exact ties round away from zero
    QTest::newRow("tie 3.125 on the first ball") << 32 << 0 << 1 << 0 << "  3.13%  0.00%   3.13% ";
    QTest::newRow("tie 3.125 on the second ball") << 32 << 1 << 0 << 1 << "  0.00%  3.13%   3.13% ";
    QTest::newRow("tie 0.625") << 160 << 0 << 1 << 0 << "  0.63%  0.00%   0.63% ";
}

void TestPinTally::rates() {
    QFETCH(int, firstRacks);
    QFETCH(int, secondRacks);
    QFETCH(int, firstDown);
    QFETCH(int, secondDown);
    QFETCH(QString, line);
    PinCounters c;
    c.firstBallRacks = firstRacks;
    c.secondBallRacks = secondRacks;
    c.firstBallDown[0] = firstDown;
    c.secondBallDown[0] = secondDown;
    const PinRates r = pinRates(c);
    QCOMPARE(caption(r, 0), line);
    QCOMPARE(caption(r, 0).size(), 23);
    // The wrapping makes == compare the texts, not two pointers. The checks inside show that rates
    // are fractions of 1 and become percentages only in the text.
    if (QByteArray(QTest::currentDataTag()) == "worked example") {
        QCOMPARE(r[kFirstRate][0], 0.875);
        QCOMPARE(r[kSecondRate][0], 0.0625);
        QCOMPARE(r[kOverallRate][0], 0.9375);
    }
}

void TestPinTally::fixed2_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // 56402 / 400 is a little below 141.005 as a double; printf("%.2f") says 141.00
    QTest::newRow("141.005") << 56402.0 / 400.0 << "141.01";
    QTest::newRow("167") << 501.0 / 3.0 << "167.00";
    QTest::newRow("zero") << 0.0 << "0.00";
    // As doubles, 1.005 and 2.675 lie slightly below the tie, so rounding the exact binary value
    // would give 1.00 and 2.67. The text has to round as the decimal writing suggests.
    QTest::newRow("1.005") << 1.005 << "1.01";
    QTest::newRow("2.675") << 2.675 << "2.68";
    QTest::newRow("0.125 exact tie") << 0.125 << "0.13";
    QTest::newRow("0.375 exact tie") << 0.375 << "0.38";
    QTest::newRow("0.004") << 0.004 << "0.00";
    QTest::newRow("0.005") << 0.005 << "0.01";
    QTest::newRow("carry to a new digit") << 99.995 << "100.00";
    QTest::newRow("carry 9.999") << 9.999 << "10.00";
    QTest::newRow("one third") << 1.0 / 3.0 << "0.33";
    QTest::newRow("two thirds") << 2.0 / 3.0 << "0.67";
    QTest::newRow("negative tie") << -1.005 << "-1.01";
    // A value that rounds to zero loses its minus sign.
    QTest::newRow("negative to zero") << -0.001 << "0.00";
    QTest::newRow("large") << 123456789.125 << "123456789.13";
    // Far beyond the range of a 64-bit integer, so a result computed through one would not hold
    // these digits.
    QTest::newRow("very large") << 1e20 << "100000000000000000000.00";
}

void TestPinTally::fixed2() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(formatFixed2(value)), text);
}

void TestPinTally::percent2_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("all") << 1.0 << "100.00";
    QTest::newRow("none") << 0.0 << "0.00";
    QTest::newRow("0.875") << 0.875 << "87.50";
    // The input is a fraction: 0.00625 is 0.625 percent, a tie that goes up to 0.63.
    QTest::newRow("tie 0.00625") << 0.00625 << "0.63";
    QTest::newRow("tie 0.00005") << 0.00005 << "0.01";
    QTest::newRow("below half") << 0.000049 << "0.00";
    QTest::newRow("1/7") << 1.0 / 7.0 << "14.29";
}

void TestPinTally::percent2() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(formatPercent2(value)), text);
}

// Nothing in these tests needs an application object or an event loop, so a main without one is
// enough.
QTEST_APPLESS_MAIN(TestPinTally)
#include "tst_pintally.moc"
