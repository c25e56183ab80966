// Typing a game ball by ball: key sequences and the pin states, foul boxes
// and current ball they leave, for every shape of frame 10, fouls and the
// back key; the keys give what the same clicks give. No window is involved.

#include "scoring/core/Engine.h"
#include "sheet/core/BallEntry.h"
#include "sheet/core/SheetModel.h"

#include <QtTest>

using namespace pinvora;
using sheet::BallEntry;
using sheet::BallPosition;
using sheet::EntryKey;
using sheet::EntryRefusal;
using sheet::SheetModel;

namespace {

const QString kStanding = QStringLiteral("1111111111");
// Leaves the entry at the first ball of rack 9, where frame 10 begins.
const QString kNineStrikes = QStringLiteral("XXXXXXXXX");

// Pins are numbered from 1, so the first character is pin 1 and the last is pin 10. The digits are
// the pin states: 1 standing, 2 down on the first ball, 3 down on the second.
QString rackText(const SheetModel& m, int rack) {
    QString t;
    for (int p = 1; p <= 10; ++p)
        t += QChar(u'0' + m.pinState(rack, p));
    return t;
}

// Types the keys: each character as the sheet reads it, with '>' for the
// right arrow (commit) and '<' for backspace. Returns the keys refused.
int type(BallEntry& entry, SheetModel& m, const QString& keys) {
    // A refused key does not stop the typing: the keys after it are still pressed. A row can so
    // test what the sheet looks like after a refusal.
    int refused = 0;
    for (QChar c : keys) {
        // Backspace goes through entryKeyOf like a typed character, while the arrow has no
        // character of its own and is built as a Commit key.
        std::optional<EntryKey> key =
            c == u'>' ? EntryKey{EntryKey::Commit}
                      : sheet::entryKeyOf(c == u'<' ? U'\b' : char32_t(c.unicode()));
        // A character that means nothing to the sheet is a mistake in the test row, not a refusal,
        // so it ends the run instead of being counted.
        if (!key)
            qFatal("no entry key for %c", c.toLatin1());
        if (!entry.press(m, *key))
            ++refused;
    }
    return refused;
}

// Both numbers count from 0, so 9.1 is the second ball of rack 9. Racks 9 to 11 are all frame 10.
QString positionText(BallPosition at) {
    return at.complete() ? QStringLiteral("done")
                         : QStringLiteral("%1.%2").arg(at.rack).arg(at.ball);
}

} // namespace

class TestBallEntry : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void marksFollowTheTyping();
    void stripBallOfEveryBall_data();
    void stripBallOfEveryBall();
    void keysGiveWhatClicksGive();
    void refusalSaysWhy_data();
    void refusalSaysWhy();
};

// A digit marks a pin left standing, with 0 for pin 10, and a blank or the arrow commits the ball.
// The pins without a mark fall, so a blank with no marks takes down all that still stand.
void TestBallEntry::keys_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("racks"); // racks 0.. as pin strings; the rest stand
    QTest::addColumn<QList<int>>("fouls");
    QTest::addColumn<QString>("position"); // rack.ball of the current ball, or done
    QTest::addColumn<int>("refused");

    const auto strikes = [](int n) { return QStringList(n, QStringLiteral("2222222222")); };
    // Puts nine strikes before the racks of frame 10, to match keys that begin with kNineStrikes.
    const auto after9 = [&](QStringList frame10) { return strikes(9) + frame10; };

    QTest::newRow("nothing typed") << "" << QStringList() << QList<int>() << "0.0" << 0;
    QTest::newRow("blank on a fresh rack: strike")
        << " " << strikes(1) << QList<int>() << "1.0" << 0;
    // The first ball leaves pins 7 and 10 at the end of its commit, and the spare key turns just
    // these two to 3. The other eight keep their 2.
    QTest::newRow("leave 7 10, spare")
        << "70 /" << QStringList{"2222223223"} << QList<int>() << "1.0" << 0;
    QTest::newRow("leave 7 10, blank: spare")
        << "70  " << QStringList{"2222223223"} << QList<int>() << "1.0" << 0;
    // The digit means the same on the second ball: pin 10 is marked as still standing, so only pin
    // 7 falls and becomes 3.
    QTest::newRow("leave 7 10, then 10 stands")
        << "70 0 " << QStringList{"2222223221"} << QList<int>() << "1.0" << 0;
    QTest::newRow("arrow commits")
        << "5>5>" << QStringList{"2222122222"} << QList<int>() << "1.0" << 0;
    // The second 7 takes the mark away, so the blank commits a ball that leaves nothing: a strike.
    QTest::newRow("a digit again unmarks") << "77 " << strikes(1) << QList<int>() << "1.0" << 0;
    QTest::newRow("misses") << "--" << QStringList{kStanding} << QList<int>() << "1.0" << 0;
    // With marks set on a first ball, the miss key does two things: it commits the leave of pins 1
    // and 2, then enters a second ball that hits neither. The entry moves on to rack 1.
    QTest::newRow("leave, then miss in one key")
        << "12-" << QStringList{"1122222222"} << QList<int>() << "1.0" << 0;
    QTest::newRow("leave, then spare in one key")
        << "70/" << QStringList{"2222223223"} << QList<int>() << "1.0" << 0;
    // One key entered two balls, but back still undoes one ball at a time. Pins 7 and 10 stand
    // again and the entry waits for the second ball.
    QTest::newRow("back after leave and spare in one key: the spare only")
        << "70/<" << QStringList{"2222221221"} << QList<int>() << "0.1" << 0;
    QTest::newRow("frame 10: leave and spare, bonus ball")
        << kNineStrikes + "123/X" << after9({"3332222222", "2222222222"}) << QList<int>() << "done"
        << 0;
    // Pin 4 fell on the first ball and cannot be left standing by the second. The key is refused
    // and neither the rack nor the position changes.
    QTest::newRow("a pin already down cannot be marked")
        << "123 4" << QStringList{"1112222222"} << QList<int>() << "0.1" << 1;
    // Both refusals leave the game going: the 5 and the blank between them are taken as a normal
    // first ball that leaves pin 5.
    QTest::newRow("strike key on a second ball, spare key on a first")
        << "/5 X" << QStringList{"2222122222"} << QList<int>() << "0.1" << 2;
    // After F the entry is at the second ball with all ten pins up. Marking 1 and 2 lets the other
    // eight fall, and they get 3, not 2.
    QTest::newRow("foul, eight") << "F12 " << QStringList{"1133333333"} << QList<int>{0} << "1.0"
                                 << 0;
    QTest::newRow("foul, spare") << "F/" << QStringList{"3333333333"} << QList<int>{0} << "1.0"
                                 << 0;
    // A foul followed by a miss leaves the rack as if untouched, so only the ticked box shows that
    // it was bowled.
    QTest::newRow("foul, miss") << "F-" << QStringList{kStanding} << QList<int>{0} << "1.0" << 0;
    QTest::newRow("foul key on a second ball")
        << "9 F" << QStringList{"2222222212"} << QList<int>() << "0.1" << 1;
    QTest::newRow("perfect game") << "XXXXXXXXXXXX" << strikes(12) << QList<int>() << "done" << 0;
    QTest::newRow("stars and small x")
        << "**xx**xx**xx" << strikes(12) << QList<int>() << "done" << 0;
    // The 1, the blank and the X are refused once the game is complete, but back still works. It
    // takes away the twelfth strike and opens rack 11 again.
    QTest::newRow("nothing after the last ball")
        << "XXXXXXXXXXXX1 X<" << strikes(11) << QList<int>() << "11.0" << 3;

    // Frame 10, after nine strikes.
    QTest::newRow("X X X") << kNineStrikes + "XXX" << strikes(12) << QList<int>() << "done" << 0;
    // Rack 11 gets one ball after two strikes, so the game is done although three pins still
    // stand.
    QTest::newRow("X X 7") << kNineStrikes + "XX123 "
                           << after9({"2222222222", "2222222222", "1112222222"}) << QList<int>()
                           << "done" << 0;
    // The foul is the third ball and ends the game. Rack 11 keeps all its pins, so only eleven
    // strikes are expected.
    QTest::newRow("X X foul") << kNineStrikes + "XXF" << strikes(11) << QList<int>{11} << "done"
                              << 0;
    QTest::newRow("X 7 spare") << kNineStrikes + "X123 /" << after9({"2222222222", "3332222222"})
                               << QList<int>() << "done" << 0;
    QTest::newRow("X 7 2") << kNineStrikes + "X123 1 " << after9({"2222222222", "1332222222"})
                           << QList<int>() << "done" << 0;
    // The foul uses up the first ball of rack 10. The second finds ten pins and takes six, which
    // are stored as 3.
    QTest::newRow("X foul 6") << kNineStrikes + "XF1234 " << after9({"2222222222", "1111333333"})
                              << QList<int>{10} << "done" << 0;
    QTest::newRow("7 spare X") << kNineStrikes + "123 /X" << after9({"3332222222", "2222222222"})
                               << QList<int>() << "done" << 0;
    QTest::newRow("7 spare 5") << kNineStrikes + "123 /12345 "
                               << after9({"3332222222", "1111122222"}) << QList<int>() << "done"
                               << 0;
    QTest::newRow("7 spare, miss") << kNineStrikes + "123 /-" << after9({"3332222222", kStanding})
                                   << QList<int>() << "done" << 0;
    // Seven pins and then two make an open frame, so the game is over after rack 9 and the X is
    // refused.
    QTest::newRow("open: no third ball")
        << kNineStrikes + "123 1 X" << after9({"1332222222"}) << QList<int>() << "done" << 1;
    // A foul and then all ten pins count as a spare, so a bonus ball follows on rack 10. Pins 1 to
    // 7 are left, and the three that fall are first-ball pins.
    QTest::newRow("foul, spare, 3")
        << kNineStrikes + "F/1234567 " << after9({"3333333333", "1111111222"}) << QList<int>{9}
        << "done" << 0;
    QTest::newRow("foul, 4: no third ball")
        << kNineStrikes + "F123456 " << after9({"1111113333"}) << QList<int>{9} << "done" << 0;

    // Back one ball, undoing it.
    QTest::newRow("back at the start") << "<" << QStringList() << QList<int>() << "0.0" << 1;
    // The strike is taken off the rack itself: all ten pins stand again and the position returns
    // to the ball that made it.
    QTest::newRow("back over a strike")
        << "X<" << QStringList{kStanding} << QList<int>() << "0.0" << 0;
    QTest::newRow("back over a first ball")
        << "70 <" << QStringList{kStanding} << QList<int>() << "0.0" << 0;
    QTest::newRow("back over a second ball")
        << "70 /<" << QStringList{"2222221221"} << QList<int>() << "0.1" << 0;
    // When back is pressed the second ball has a mark but is not committed. The mark goes, and the
    // ball undone is the first one, so the whole rack stands again.
    QTest::newRow("back drops the marks")
        << "70 0<" << QStringList{kStanding} << QList<int>() << "0.0" << 0;
    // Taking back a foul must also clear the box; the pins alone would look right either way.
    QTest::newRow("back over a foul")
        << "F<" << QStringList{kStanding} << QList<int>() << "0.0" << 0;
    // The first back undoes the spare, the second the first ball of rack 1. The strike on rack 0
    // is not touched.
    QTest::newRow("back from the next frame")
        << "X5 /<<" << QStringList{strikes(1)[0], kStanding} << QList<int>() << "1.0" << 0;
    QTest::newRow("back over the third strike")
        << "XXXXXXXXXXXX<" << strikes(11) << QList<int>() << "11.0" << 0;
    // Back stays on the bonus ball's rack, at 10.0, and leaves the spare on rack 9 alone. One more
    // back would be needed to reach that.
    QTest::newRow("back over the bonus ball")
        << kNineStrikes + "123 /X<" << after9({"3332222222", kStanding}) << QList<int>() << "10.0"
        << 0;
    QTest::newRow("back over a spare in frame 10")
        << kNineStrikes + "123 /<" << after9({"1112222222"}) << QList<int>() << "9.1" << 0;
    // Both balls of rack 10 are undone, and the strike on rack 9 that earned this rack stays.
    QTest::newRow("back twice over a fresh rack")
        << kNineStrikes + "X123 1 <<" << after9({"2222222222", kStanding}) << QList<int>() << "10.0"
        << 0;
    QTest::newRow("back over an open frame 10")
        << kNineStrikes + "123 1 <" << after9({"1112222222"}) << QList<int>() << "9.1" << 0;
    QTest::newRow("retyped after back")
        << "X<5 /" << QStringList{"2222322222"} << QList<int>() << "1.0" << 0;
}

void TestBallEntry::keys() {
    QFETCH(QString, keys);
    QFETCH(QStringList, racks);
    QFETCH(QList<int>, fouls);
    QFETCH(QString, position);
    QFETCH(int, refused);

    SheetModel m;
    BallEntry entry;
    QCOMPARE(type(entry, m, keys), refused);
    // Every rack is compared, also those the row does not list, so a key that changes a rack it
    // should not reach fails the test.
    for (int j = 0; j < SheetModel::kRacks; ++j) {
        QCOMPARE(rackText(m, j), j < racks.size() ? racks[j] : kStanding);
        QCOMPARE(m.foul(j), fouls.contains(j));
    }
    QCOMPARE(positionText(entry.position()), position);
    // Every committed ball is calculated at once.
    if (refused < keys.size())
        QVERIFY(m.result() && *m.result() == scoring::CalcScore(m.game()));
}

// Marks belong to the entry and pins to the sheet. The test follows a mark as it is set, removed
// by a second press, cleared by the commit, and dropped by restart.
void TestBallEntry::marksFollowTheTyping() {
    SheetModel m;
    BallEntry entry;
    type(entry, m, QStringLiteral("70"));
    for (int p = 1; p <= 10; ++p)
        QCOMPARE(entry.marked(p), p == 7 || p == 10);
    type(entry, m, QStringLiteral("7"));
    QVERIFY(!entry.marked(7));
    // This commits the ball with only pin 10 marked, as the 7 was removed just before. All marks
    // must be gone afterwards, or they would carry over to the second ball.
    type(entry, m, QStringLiteral(" "));
    for (int p = 1; p <= 10; ++p)
        QVERIFY(!entry.marked(p));
    // Nothing reaches the sheet before the ball is committed.
    type(entry, m, QStringLiteral("0"));
    // The string is what the first ball left: nine pins down and pin 10 up. If the new mark had
    // already committed a ball, the entry would have moved on.
    QCOMPARE(rackText(m, 0), QStringLiteral("2222222221"));
    // Pin 10 is still marked here, so the checks below show that restart drops an uncommitted mark
    // as well as the position.
    entry.restart();
    QCOMPARE(entry.position(), BallPosition());
    QVERIFY(!entry.marked(10));
}

void TestBallEntry::stripBallOfEveryBall_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("frame"); // of the current ball, -1: none
    QTest::addColumn<int>("ball");
    QTest::newRow("first ball") << "" << 0 << 0;
    QTest::newRow("second ball") << "5 " << 0 << 1;
    QTest::newRow("after a strike") << "X" << 1 << 0;
    QTest::newRow("frame 10, second ball") << kNineStrikes + "5 " << 9 << 1;
    // The position counts balls within a rack, the strip counts them within the frame. The first
    // ball on rack 10 after a strike is frame 10's second, so it goes to box 1.
    QTest::newRow("fresh rack after a strike") << kNineStrikes + "X" << 9 << 1;
    QTest::newRow("its second ball") << kNineStrikes + "X5 " << 9 << 2;
    QTest::newRow("third rack") << kNineStrikes + "XX" << 9 << 2;
    // The position is 10.0, as after a strike on rack 9, but two balls were already bowled in the
    // frame, so the box is 2.
    QTest::newRow("bonus ball after a spare") << kNineStrikes + "5 /" << 9 << 2;
    QTest::newRow("complete") << kNineStrikes + "5 5 " << -1 << 0;
}

void TestBallEntry::stripBallOfEveryBall() {
    QFETCH(QString, keys);
    QFETCH(int, frame);
    QFETCH(int, ball);
    SheetModel m;
    BallEntry entry;
    type(entry, m, keys);
    // The sheet is passed along with the position because 10.0 alone is not enough: box 1 follows
    // a strike on rack 9, box 2 a spare.
    const auto box = sheet::stripBall(m, entry.position());
    // A frame of -1 in the row means the game is complete and no box is expected. The ball column
    // is not looked at then.
    QCOMPARE(box.has_value(), frame >= 0);
    if (box)
        QCOMPARE(*box, (sheet::StripBall{frame, ball}));
}

// A game typed and the same game clicked pin by pin, with the strike,
// spare and foul commands, are the same game.
void TestBallEntry::keysGiveWhatClicksGive() {
    SheetModel typed;
    BallEntry entry;
    // The keys make a strike, a spare leaving 7 and 10, a foul with eight, a nine and a miss, five
    // strikes, then a spare and a bonus strike. No key may be refused, or the two games would
    // differ for the wrong reason.
    QCOMPARE(type(entry, typed, QStringLiteral("X70 /F12 9 -XXXXX123 /X")), 0);

    SheetModel clicked;
    clicked.strike(0);
    // Typing names the pins that stay and clicking names those that fall, so the loop covers all
    // but 7 and 10.
    for (int p : {1, 2, 3, 4, 5, 6, 8, 9})
        clicked.clickPin(1, p);
    clicked.spare(1);
    // The box is ticked before the pins are clicked, so that they count for the second ball. The
    // typed game holds a 3 for these pins, and the clicked one has to hold the same.
    clicked.setFoul(2, true);
    for (int p = 3; p <= 10; ++p)
        clicked.clickPin(2, p);
    for (int p = 1; p <= 8; ++p)
        clicked.clickPin(3, p);
    // All pins but 9 are down now. The miss typed after it needs no click, because it changes no
    // pin.
    clicked.clickPin(3, 10);
    for (int j = 4; j <= 8; ++j)
        clicked.strike(j);
    for (int p = 4; p <= 10; ++p)
        clicked.clickPin(9, p);
    clicked.spare(9);
    clicked.strike(10);
    // Pins and foul boxes are compared separately, so a failure tells which of them differs.
    QCOMPARE(typed.game().pins, clicked.game().pins);
    QCOMPARE(typed.game().fouls, clicked.game().fouls);
    QCOMPARE(positionText(entry.position()), QStringLiteral("done"));
}

// The last key of each row is refused; the entry says why, at which rack
// and (a pin already down) which pin. A key that fits afterwards clears it.
void TestBallEntry::refusalSaysWhy_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rack");
    QTest::addColumn<int>("pin");
    // The row is a player who writes 7 for seven pins. Only pins 1 to 3 still stand, so the key
    // names a pin already down and is refused with that pin's number.
    QTest::newRow("pin down on the second ball: 7 written as a count")
        << "123 7" << int(EntryRefusal::PinDown) << 0 << 7;
    // The rack is counted from 0, so frame 5 is reported as 4. Only pin 10 was left there.
    QTest::newRow("pin down in frame 5") << "XXXX0 5" << int(EntryRefusal::PinDown) << 4 << 5;
    QTest::newRow("strike on a second ball")
        << "X9 X" << int(EntryRefusal::StrikeOnSecondBall) << 1 << 0;
    QTest::newRow("spare on a first ball") << "/" << int(EntryRefusal::SpareOnFirstBall) << 0 << 0;
    QTest::newRow("foul on a second ball")
        << "8 F" << int(EntryRefusal::FoulOnSecondBall) << 0 << 0;
    // A complete game has no current ball, and the refusal names the last rack, 11. The pin is 0,
    // as for each kind of refusal that is not about a pin.
    QTest::newRow("after the last ball")
        << "XXXXXXXXXXXX1" << int(EntryRefusal::GameComplete) << 11 << 0;
    QTest::newRow("nothing to take back") << "<" << int(EntryRefusal::NothingToTakeBack) << 0 << 0;
}

void TestBallEntry::refusalSaysWhy() {
    QFETCH(QString, keys);
    QFETCH(int, kind);
    QFETCH(int, rack);
    QFETCH(int, pin);
    SheetModel m;
    BallEntry entry;
    // All keys but the last must be accepted and leave no refusal behind, so the reason read
    // afterwards can only come from the last key.
    QCOMPARE(type(entry, m, keys.chopped(1)), 0);
    QCOMPARE(int(entry.refusal().kind), int(EntryRefusal::None));
    QCOMPARE(type(entry, m, keys.right(1)), 1);
    QCOMPARE(int(entry.refusal().kind), kind);
    QCOMPARE(entry.refusal().rack, rack);
    QCOMPARE(entry.refusal().pin, pin);
    // Back fits wherever a ball was bowled; a strike fits on the fresh sheet.
    QCOMPARE(type(entry, m, keys.size() > 1 ? QStringLiteral("<") : QStringLiteral("X")), 0);
    // The accepted key has to clear the reason, or a message about the old refusal would stay
    // after the entry has moved on.
    QCOMPARE(int(entry.refusal().kind), int(EntryRefusal::None));
}

QTEST_GUILESS_MAIN(TestBallEntry)
#include "tst_ballentry.moc"
