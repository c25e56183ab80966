// The game as the score sheet holds it and every rule of entering it: pin
// clicks with and without a foul, the strike and spare commands, the foul
// box, clearing, the order a stored game is put on the sheet, and the last
// calculation. No window is involved.

#include "scoring/core/Engine.h"
#include "sheet/core/SheetModel.h"

#include <QtTest>

using namespace pinvora;
using scoring::Glyph;
using sheet::SheetModel;

namespace {

// Pin states of one rack as a pin string, pin 1 first.
QString rackText(const SheetModel& m, int rack) {
    // Each state becomes one digit, so a whole rack compares as one string and a failure shows all
    // ten pins at once.
    QString t;
    for (int p = 1; p <= 10; ++p)
        t += QChar(u'0' + m.pinState(rack, p));
    return t;
}

// Goes through setPinState() pin by pin and leaves the foul box alone. The string needs ten
// digits. Set the foul box before calling this, since ticking it afterwards would stand the pins
// again.
void setRack(SheetModel& m, int rack, const QString& pins) {
    for (int p = 1; p <= 10; ++p)
        m.setPinState(rack, p, pins.at(p - 1).digitValue());
}

// Builds a rack as it is stored, with pin 1 at index 0, while the model's own calls count pins
// from 1. The digits are not checked, so a test can put states such as 0 or 7 into a game, which
// setPinState() would not let through.
scoring::Rack rackOf(const char* pins) {
    scoring::Rack r{};
    for (int p = 0; p < 10; ++p)
        r[p] = static_cast<std::int16_t>(pins[p] - '0');
    return r;
}

} // namespace

// Each test starts from a new SheetModel, so the order of the slots does not matter. A slot ending
// in _data supplies the rows for the slot it is named after.
class TestSheetModel : public QObject {
    Q_OBJECT
private slots:
    void freshSheet();
    void pinClick_data();
    void pinClick();
    void outOfRangeStateStands();
    void rackCommands_data();
    void rackCommands();
    void foulBox_data();
    void foulBox();
    void spareAfterFoulScoresAsSpare();
    void calculationIsKeptUntilTheNext();
    void handicapIsRewrittenAsRead_data();
    void handicapIsRewrittenAsRead();
    void clear();
    void loadPutsFoulsBeforePins();
};

void TestSheetModel::freshSheet() {
    const SheetModel m;
    for (int j = 0; j < 12; ++j) {
        QCOMPARE(rackText(m, j), QStringLiteral("1111111111"));
        QVERIFY(!m.foul(j));
    }
    // The handicap starts as empty text, not "0"; the first calculation is what turns it into a
    // number.
    QCOMPARE(m.handicap(), std::string());
    QVERIFY(!m.result());
}

// Without a foul a pin goes 1, 2, 3 and back to 1. Under a foul the first ball takes no pins, so
// state 2 is skipped and the pin alternates between 1 and 3: one click gives 3, two give 1, three
// give 3 again.
void TestSheetModel::pinClick_data() {
    QTest::addColumn<int>("rack");
    QTest::addColumn<int>("pin");
    QTest::addColumn<bool>("foul");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("state");
    // A rack of frames 1-9 and the first and last racks of frame 10.
    for (const auto& [rack, pin] : {std::pair{3, 5}, std::pair{9, 1}, std::pair{11, 10}}) {
        QTest::addRow("rack %d pin %d, one click", rack, pin) << rack << pin << false << 1 << 2;
        QTest::addRow("rack %d pin %d, two clicks", rack, pin) << rack << pin << false << 2 << 3;
        QTest::addRow("rack %d pin %d, three clicks stand it again", rack, pin)
            << rack << pin << false << 3 << 1;
        QTest::addRow("rack %d pin %d, foul, one click: second ball", rack, pin)
            << rack << pin << true << 1 << 3;
        QTest::addRow("rack %d pin %d, foul, two clicks stand it again", rack, pin)
            << rack << pin << true << 2 << 1;
        QTest::addRow("rack %d pin %d, foul, three clicks", rack, pin)
            << rack << pin << true << 3 << 3;
    }
}

void TestSheetModel::pinClick() {
    QFETCH(int, rack);
    QFETCH(int, pin);
    QFETCH(bool, foul);
    QFETCH(int, clicks);
    QFETCH(int, state);
    SheetModel m;
    // The foul comes before the clicks because ticking the box stands the rack and would undo
    // them.
    m.setFoul(rack, foul);
    QCOMPARE(m.foul(rack), foul);
    for (int c = 0; c < clicks; ++c)
        m.clickPin(rack, pin);
    QCOMPARE(int(m.pinState(rack, pin)), state);
    // The neighbours are untouched.
    QCOMPARE(int(m.pinState(rack, pin == 1 ? 2 : pin - 1)), 1);
    // Rack 11 is the last one, so there the rack before it is checked instead of the one after.
    QCOMPARE(rackText(m, rack == 11 ? 10 : rack + 1), QStringLiteral("1111111111"));
    // Clicking changes the game only; no result exists until calculate() is called.
    QVERIFY(!m.result());
}

void TestSheetModel::outOfRangeStateStands() {
    SheetModel m;
    // The pin is moved off 1 first, so that the 1 read back shows that 0 was turned into standing
    // and not just ignored.
    m.setPinState(0, 1, 3);
    m.setPinState(0, 1, 0);
    QCOMPARE(int(m.pinState(0, 1)), 1);
    m.setPinState(0, 2, 7);
    QCOMPARE(int(m.pinState(0, 2)), 1);
    m.setPinState(0, 3, 2);
    QCOMPARE(int(m.pinState(0, 3)), 2);
    // A bad state is replaced by 1, but a bad position throws: racks run from 0 to 11 and pins
    // from 1 to 10.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, m.setPinState(12, 1, 2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, m.clickPin(0, 11));
}

// Each row gives a rack before and after one command. Strike sets all ten pins to 2 unless the
// rack has a foul; spare turns the pins still at 1 into 3 and leaves the rest.
void TestSheetModel::rackCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("rack");
    QTest::addColumn<bool>("foul");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("strike on standing pins") << "strike" << 0 << false << "1111111111"
                                             << "2222222222";
    QTest::newRow("strike overwrites second-ball pins") << "strike" << 3 << false << "3333333333"
                                                        << "2222222222";
    QTest::newRow("strike over a mixed rack") << "strike" << 9 << false << "2311111312"
                                              << "2222222222";
    // Under a foul the first ball cannot have taken pins, so the pins already given to the second
    // ball must survive.
    QTest::newRow("strike under a foul does nothing") << "strike" << 5 << true << "3311111111"
                                                      << "3311111111";
    QTest::newRow("strike on the last rack") << "strike" << 11 << false << "1111111111"
                                             << "2222222222";
    QTest::newRow("spare on no pin down") << "spare" << 1 << false << "1111111111"
                                          << "3333333333";
    // The four pins at 2 stay with the first ball and the six at 1 go to the second.
    QTest::newRow("spare keeps first-ball pins") << "spare" << 2 << false << "2221111112"
                                                 << "2223333332";
    // No pin is left standing, so the second ball has nothing to take.
    QTest::newRow("spare on a strike does nothing") << "spare" << 8 << false << "2222222222"
                                                    << "2222222222";
    QTest::newRow("spare under a foul") << "spare" << 10 << true << "1131111111"
                                        << "3333333333";
}

void TestSheetModel::rackCommands() {
    QFETCH(QString, command);
    QFETCH(int, rack);
    QFETCH(bool, foul);
    QFETCH(QString, before);
    QFETCH(QString, after);
    SheetModel m;
    m.setFoul(rack, foul); // before the pins: ticking stands them
    setRack(m, rack, before);
    // Any command other than "strike" runs as a spare, so a new command in the rows needs its own
    // branch here.
    if (command == u"strike")
        m.strike(rack);
    else
        m.spare(rack);
    QCOMPARE(rackText(m, rack), after);
    // Neither command touches the foul box.
    QCOMPARE(m.foul(rack), foul);
}

// Only the change from clear to ticked stands the rack. The other three combinations leave the
// pins, which is why the two flags are tried in all four pairings.
void TestSheetModel::foulBox_data() {
    QTest::addColumn<bool>("tickedBefore");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("after"); // rack 4 was 2223331111 before the box was set

    QTest::newRow("ticking stands the rack") << false << true << "1111111111";
    QTest::newRow("clearing leaves the pins") << true << false << "2223331111";
    QTest::newRow("ticking a ticked box leaves the pins") << true << true << "2223331111";
    QTest::newRow("clearing a clear box leaves the pins") << false << false << "2223331111";
}

void TestSheetModel::foulBox() {
    QFETCH(bool, tickedBefore);
    QFETCH(bool, ticked);
    QFETCH(QString, after);
    SheetModel m;
    // The earlier state of the box is set before the pins, or ticking it would wipe them.
    m.setFoul(4, tickedBefore);
    setRack(m, 4, QStringLiteral("2223331111"));
    // Rack 5 has its pins down so that a tick on rack 4 that spilled over to its neighbour would
    // show.
    setRack(m, 5, QStringLiteral("2222222222"));
    m.setFoul(4, ticked);
    QCOMPARE(m.foul(4), ticked);
    QCOMPARE(rackText(m, 4), after);
    QCOMPARE(rackText(m, 5), QStringLiteral("2222222222"));
    QVERIFY(!m.foul(5));
}

void TestSheetModel::spareAfterFoulScoresAsSpare() {
    SheetModel m;
    m.setFoul(0, true);
    m.spare(0);
    const scoring::ScoreResult& r = m.calculate();
    QCOMPARE(r.firstBallMark[0], Glyph::Foul);
    QCOMPARE(r.secondBallMark[0], Glyph::Spare);
    // The foul counts 0 and the second ball 10. The spare's bonus is the next rack's first ball,
    // which took nothing, so the frame stays at 10.
    QCOMPARE(int(r.framePoints[0]), 10);
}

void TestSheetModel::calculationIsKeptUntilTheNext() {
    SheetModel m;
    m.strike(0);
    m.spare(1);
    QVERIFY(!m.result());
    m.calculate();
    QVERIFY(m.result());
    QCOMPARE(m.result()->secondBallMark[0], Glyph::Strike);
    // Points run on from frame to frame. The strike earns 10 plus the next two balls, 0 and 10,
    // which makes 20; the spare adds 10 plus a first ball of 0, which makes 30.
    QCOMPARE(int(m.result()->framePoints[0]), 20);
    QCOMPARE(int(m.result()->score), 30);

    // Pin entry after it changes the game, not the result.
    m.spare(0);
    // Strike replaces the spare's second-ball pins, whereas the spare command on rack 0 just above
    // finds a strike there and changes nothing.
    m.strike(1);
    m.clickPin(2, 1);
    m.setFoul(3, true);
    QCOMPARE(m.result()->secondBallMark[1], Glyph::Spare);
    // With the pins as they are now, frame 1 would be worth 10 + 10 + 1 = 21. The 20 shows that
    // the old result is still held.
    QCOMPARE(int(m.result()->framePoints[0]), 20);
    QCOMPARE(rackText(m, 1), QStringLiteral("2222222222"));

    m.calculate();
    QCOMPARE(m.result()->secondBallMark[1], Glyph::Strike);
    QCOMPARE(m.result()->firstBallMark[3], Glyph::Foul);
    // The model keeps just what the engine returns for its game, with nothing added of its own.
    QVERIFY(*m.result() == scoring::CalcScore(m.game()));
}

// A perfect game makes the limit visible: 300 + 20 still gives a total of 300, while a handicap of
// -5 brings it down to 295. Text that is not wholly a number in the 16-bit range counts as 0, so
// "1x" is not read as 1.
void TestSheetModel::handicapIsRewrittenAsRead_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("total"); // with a perfect game
    QTest::newRow("leading zero") << "020"
                                  << "20" << 300;
    QTest::newRow("empty") << ""
                           << "0" << 300;
    QTest::newRow("not a number") << "1x"
                                  << "0" << 300;
    QTest::newRow("negative") << "-5"
                              << "-5" << 295;
    QTest::newRow("beyond 16 bits") << "40000"
                                    << "0" << 300;
}

void TestSheetModel::handicapIsRewrittenAsRead() {
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, total);
    SheetModel m;
    // All twelve racks are needed for 300: nine for frames 1-9 and three for frame 10.
    for (int j = 0; j < 12; ++j)
        m.strike(j);
    m.setHandicap(typed.toStdString());
    // The typed text is kept as it is until calculate() runs, which then rewrites it both in the
    // model and in the game it hands out.
    QCOMPARE(QString::fromStdString(m.handicap()), typed);
    m.calculate();
    QCOMPARE(QString::fromStdString(m.handicap()), after);
    QCOMPARE(QString::fromStdString(m.game().handicap), after);
    QCOMPARE(int(m.result()->total), total);
}

void TestSheetModel::clear() {
    SheetModel m;
    for (int j = 0; j < 12; ++j)
        setRack(m, j, QStringLiteral("2232221113"));
    // The fouls come after the pins here, so racks 2 and 11 are already standing again and clear()
    // has only their boxes left to untick.
    m.setFoul(2, true);
    m.setFoul(11, true);
    m.setHandicap("5");
    // Leaves a result of a different game behind, so that the blank marks checked below can only
    // come from a new calculation made by clear().
    m.calculate();

    m.clear();
    for (int j = 0; j < 12; ++j) {
        QCOMPARE(rackText(m, j), QStringLiteral("1111111111"));
        QVERIFY(!m.foul(j));
    }
    QVERIFY(m.result());
    for (int f = 0; f < 10; ++f) {
        QCOMPARE(m.result()->firstBallMark[f], Glyph::Gutter);
        QCOMPARE(m.result()->secondBallMark[f], Glyph::Dash);
        QCOMPARE(int(m.result()->framePoints[f]), 0);
    }
    // An open frame 10 has no third ball, so its mark stays empty and is not a gutter or a dash.
    QCOMPARE(m.result()->thirdBallMark, Glyph::NoGlyph);
    // The handicap is the one entry that survives clearing, which makes the total 0 + 5.
    QCOMPARE(m.handicap(), std::string("5"));
    QCOMPARE(int(m.result()->total), 5);
}

// A stored game: foul boxes first (ticking stands the rack), the handicap,
// pins last, so the stored pins of a fouled rack win; then calculated.
void TestSheetModel::loadPutsFoulsBeforePins() {
    SheetModel m;
    setRack(m, 2, QStringLiteral("2222222222")); // what the sheet showed before does not matter
    // Must be replaced by the stored 12, not kept or added to it.
    m.setHandicap("99");

    scoring::Game g;
    g.fouls[2] = true;
    g.fouls[9] = true;
    g.handicap = "12";
    g.pins[0] = rackOf("2222222222");
    g.pins[2] = rackOf("3333311111"); // under the foul: five pins to the second ball
    g.pins[9] = rackOf("3333333333"); // foul, then all ten: a spare
    g.pins[10] = rackOf("2222222111");
    g.pins[11] = rackOf("0711111111"); // states outside 1-3 stand
    m.load(g);

    QVERIFY(m.foul(2));
    QVERIFY(m.foul(9));
    QVERIFY(!m.foul(0));
    // Rack 2 had a clear box before the load. Had the pins gone on before the foul, ticking the
    // box would have left 1111111111 here.
    QCOMPARE(rackText(m, 2), QStringLiteral("3333311111"));
    QCOMPARE(rackText(m, 9), QStringLiteral("3333333333"));
    QCOMPARE(rackText(m, 10), QStringLiteral("2222222111"));
    QCOMPARE(rackText(m, 11), QStringLiteral("1111111111"));
    QCOMPARE(m.handicap(), std::string("12"));

    // Calculated: 10 + 0, then opens of 0 and a fouled 5, frame 10 foul-spare + 7.
    QVERIFY(m.result());
    const scoring::ScoreResult& r = *m.result();
    QCOMPARE(r.secondBallMark[0], Glyph::Strike);
    QCOMPARE(r.firstBallMark[2], Glyph::Foul);
    // The digit glyphs follow one another from Digit1, so a count of n pins is Digit1 + n - 1:
    // five pins are Digit1 + 4.
    QCOMPARE(int(r.secondBallMark[2]), int(Glyph::Digit1) + 4);
    QCOMPARE(r.firstBallMark[9], Glyph::Foul);
    QCOMPARE(r.secondBallMark[9], Glyph::Spare);
    // After the spare in rack 9 the third ball is read from rack 10, where seven pins are at 2.
    // Rack 11 plays no part in the score.
    QCOMPARE(int(r.thirdBallMark), int(Glyph::Digit1) + 6);
    QCOMPARE(int(r.framePoints[0]), 10);
    QCOMPARE(int(r.framePoints[2]), 15);
    // The running score is 10 after frame 1, still 10 after the empty frame 2, 15 after frame 3
    // and unchanged through frame 9. Frame 10 adds 0 + 10 + 7, which makes 32, and the handicap of
    // 12 brings the total to 44.
    QCOMPARE(int(r.score), 32);
    QCOMPARE(int(r.handicap), 12);
    QCOMPARE(int(r.total), 44);

    // A second game with the same foul box ticked keeps its stored pins too.
    g.pins[2] = rackOf("1313131313");
    // Rack 2's box is still ticked from the first load, so this time setting it does not stand the
    // rack.
    m.load(g);
    QCOMPARE(rackText(m, 2), QStringLiteral("1313131313"));
    // A stored game whose box is clear: unticking leaves the stored pins.
    g.fouls[2] = false;
    g.pins[2] = rackOf("2221111111");
    m.load(g);
    QVERIFY(!m.foul(2));
    QCOMPARE(rackText(m, 2), QStringLiteral("2221111111"));
}

// The model needs no event loop or window, so this main creates no application object.
QTEST_APPLESS_MAIN(TestSheetModel)
#include "tst_sheetmodel.moc"
