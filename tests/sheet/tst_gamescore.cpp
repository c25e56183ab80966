// The score sheet window driven as a user drives it, through clicks and
// keys on its real controls: clicks reach the sheet's rules (whose every
// case is in tst_sheetmodel) and the window draws what they did; Enter, the
// key filters, clear, the strip layout and the legend, the ball lists,
// loading a stored game and reading the sheet back.

#include "balls/widgets/BallCombos.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/TextBoxes.h"
#include "records/core/SheetPort.h"
#include "scoring/core/Engine.h"
#include "sheet/core/SheetLayout.h"
#include "sheet/core/SheetMessages.h"
#include "sheet/widgets/GameScore.h"
#include "sheet/widgets/RackPins.h"
#include "sheet/widgets/SheetWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace pinvora;
using sheet::GameScore;
using sheet::SheetBox;
using sheet::SheetButton;
using Glyph = scoring::Glyph;
using Msg = sheet::SheetMessages;

namespace {

// Pin states of one rack as a pin string, pin 1 first, as the pin buttons
// show them; the model holds the same.
QString rackText(GameScore& s, int j) {
    // A disagreement between the window and the model comes back as both strings, such as
    // "1211111111/1111111111". That cannot equal a ten-digit pin string, so a comparison against
    // one fails and prints both sides.
    QString t, held;
    for (int p = 1; p <= 10; ++p) {
        t += QChar(u'0' + s.rackPins(j)->state(p));
        held += QChar(u'0' + s.model().pinState(j, p));
    }
    return t == held ? t : t + u'/' + held;
}

// A click in the middle of a pin, as the mouse gives it.
void clickPin(GameScore& s, int j, int pin) {
    // mouseClick takes a position inside the target widget, so the pin's rectangle has to come
    // from pinRect, which is relative to the rack. The place() used in the layout test is relative
    // to the frame's box instead and would miss the pin.
    QTest::mouseClick(s.rackPins(j), Qt::LeftButton, {}, s.rackPins(j)->pinRect(pin).center());
}

// Clicks the pins of a rack until each shows its state of the pin string
// (under a ticked foul box a first-ball state cannot be clicked).
void setRack(GameScore& s, int j, const QString& pins) {
    // Works from the present state, so it can start from any rack: a pin on 3 that should be 2
    // gets there by passing through 1. Three clicks at most keep a state that clicks cannot reach
    // from looping forever; the closing comparison then reports it. That comparison leaves this
    // helper alone, and the calling test runs on with the failure recorded. Tick a foul box before
    // calling this, because ticking it stands the whole rack again.
    for (int p = 1; p <= 10; ++p) {
        const int want = pins.at(p - 1).digitValue();
        for (int c = 0; c < 3 && s.rackPins(j)->state(p) != want; ++c)
            clickPin(s, j, p);
    }
    QCOMPARE(rackText(s, j), pins);
}

// Turns a pin string into the engine's rack: character p becomes element p, so pin 1 is element 0,
// and '2' becomes the number 2. Ten characters are read without looking for the end, so the string
// must hold at least ten.
scoring::Rack rackOf(const char* pins) {
    scoring::Rack r{};
    for (int p = 0; p < 10; ++p)
        r[p] = static_cast<std::int16_t>(pins[p] - '0');
    return r;
}

// True while no calculation has left a trace in the window or the model. It looks at 21 marks (two
// for frames 1 to 9, three for frame 10), the ten point boxes, the handicap and total boxes and
// the stored result. A test that puts text into the handicap box gets false here even before it
// calculates.
bool noMarksOrPoints(GameScore& s) {
    for (int f = 0; f < 10; ++f) {
        // Only frame index 9 has a third mark, so asking another frame for ball 2 would go beyond
        // its marks.
        for (int ball = 0; ball < (f == 9 ? 3 : 2); ++ball)
            if (s.ballMark(f, ball)->glyph() != 0)
                return false;
        if (!s.pointsBox(f)->text().isEmpty())
            return false;
    }
    return s.box(SheetBox::Handicap)->text().isEmpty() &&
           s.box(SheetBox::Total)->text().isEmpty() && !s.model().result();
}

// A box of the sheet by a plain name: year, month, day, game number,
// attribute, handicap, total, or "points N" for frame index N.
QLineEdit* boxNamed(GameScore& s, const QString& name) {
    // The prefix with its blank is seven characters long, so "points 9" leaves "9", frame index 9.
    // A tail that is no number would be read as 0 and give the first frame's box.
    if (name.startsWith(u"points "))
        return s.pointsBox(name.mid(7).toInt());
    const std::pair<const char16_t*, SheetBox> boxes[] = {{u"year", SheetBox::Year},
                                                          {u"month", SheetBox::Month},
                                                          {u"day", SheetBox::Day},
                                                          {u"game number", SheetBox::GameNumber},
                                                          {u"attribute", SheetBox::Attribute},
                                                          {u"handicap", SheetBox::Handicap},
                                                          {u"total", SheetBox::Total}};
    for (const auto& [text, box] : boxes) {
        if (name == QStringView(text))
            return s.box(box);
    }
    // A misspelt name in a data row ends here. Of the callers only stripLayout checks for null, so
    // a new name has to be added to the table above before a row uses it.
    return nullptr;
}

} // namespace

// Runs against a database in a temporary folder and a scripted user interface that counts beeps
// and collects messages. Qt Test finds the private slots by name: initTestCase runs once, init and
// cleanup run around every test and every data row, and a slot ending in _data supplies the rows
// of the test of the same name. No row therefore sees the balls, beeps or stored position that
// another one left.
class TestGameScore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowIsFixedWithItsTitle();
    void loadCalculatesNothing();
    void stripFontComesWithTheFirstText();
    void stripLayout_data();
    void stripLayout();
    void everyControlLiesInsideItsBox();
    void legendLabels_data();
    void legendLabels();
    void clicksReachTheRules_data();
    void clicksReachTheRules();
    void spareAfterFoulScoresAsSpare();
    void pinCommandsChangeNoMarkBeforeCalculation();
    void calcButtonCalculates();
    void enterCalculatesAndIsDiscarded_data();
    void enterCalculatesAndIsDiscarded();
    void numKeyFilter_data();
    void numKeyFilter();
    void numberBoxesTakeDigitsOnly_data();
    void numberBoxesTakeDigitsOnly();
    void pointBoxesDropEveryKeySilently_data();
    void pointBoxesDropEveryKeySilently();
    void attributeBoxTakesAnything();
    void pasteIsFiltered_data();
    void pasteIsFiltered();
    void boxLimits();
    void loadedTextIsKeptWhole_data();
    void loadedTextIsKeptWhole();
    void clearCommand();
    void emptyBowlGivesEmptyLists();
    void ballListsFromBowl();
    void unreadableBowlFailsTheLoad();
    void showStoredGame();
    void showStoredGameWithEmptyBallLists();
    void rackContextsGoWithTheGame();
    void sheetValuesRoundTrip();
    void buttonsRunTheirCommands_data();
    void buttonsRunTheirCommands();
    void failingCommandIsReported();
    void positionIsRestoredAndStored();
    void drawsItsReferencePicture();

private:
    // The sheet is given the members below by reference or use, so it has to be gone before
    // cleanup() resets them. Tests keep it in a local pointer, which ends with the test function.
    std::unique_ptr<GameScore> makeSheet();
    void addBall(const QString& id, const QString& name);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<platform::Database> db_;
    std::unique_ptr<platform::Settings> settings_;
    // The sheet's beeps and messages land here, where a test can count them; nothing waits for a
    // user to answer.
    platform::ScriptedUi ui_;
};

void TestGameScore::initTestCase() {
    // Sends the locations that QStandardPaths hands out to test folders instead of the user's own.
    // It has to come before anything asks for such a location.
    QStandardPaths::setTestModeEnabled(true);
    // As the program does at start: the sheet's font names mapped to installed fonts.
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
}

// Builds a fresh database file and settings before each test or data row. A failed check in here
// makes Qt Test skip the test function it was preparing.
void TestGameScore::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    const QString path = dir_->filePath(QStringLiteral("pinvora.mdb"));
    platform::Database::create(path);
    db_ = platform::Database::open(path);
    settings_ = std::make_unique<platform::Settings>(QStringLiteral("pinvora-sheet-test"));
    // Empties the stored window position, so that no position written by an earlier test moves the
    // next sheet. positionIsRestoredAndStored writes its own value after this, before it makes its
    // sheet.
    settings_->write(QStringLiteral("FRMSet"), QStringLiteral("GameScore"), QString());
    // Assigns a new value to the same object, which puts the beep count back to zero and drops
    // collected messages. Tests compare absolute counts, so a leftover beep would fail them.
    ui_ = platform::ScriptedUi();
}

// Also runs after a failed test. The database goes first and the folder last, because the open
// file lies in that folder and some platforms refuse to delete an open file.
void TestGameScore::cleanup() {
    db_.reset();
    settings_.reset();
    dir_.reset();
}

// The constructor already reads the Bowl table into the ball lists and the window position from
// the settings. Whatever a test wants loaded has to be stored before this call, or followed by
// LoadBowlList() in the case of balls.
std::unique_ptr<GameScore> TestGameScore::makeSheet() {
    return std::make_unique<GameScore>(*db_, *settings_, ui_);
}

// Adds a ball with an id and a name and leaves the other columns unset. The values are bound by
// position, so their order has to follow the column list. As in setRack, a failed check ends this
// helper but not the calling test.
void TestGameScore::addBall(const QString& id, const QString& name) {
    QSqlQuery q(db_->connection());
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName) VALUES (?, ?)")));
    q.addBindValue(id);
    q.addBindValue(name);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

void TestGameScore::windowIsFixedWithItsTitle() {
    auto s = makeSheet();
    QCOMPARE(s->windowTitle(), Msg::windowTitle());
    // The designed 416, a row for the league book and one under the racks.
    QCOMPARE(s->size(), QSize(530, 468));
    // Equal smallest and largest sizes are what stop the user from resizing the window; the size
    // compared above would not show that by itself.
    QCOMPARE(s->minimumSize(), s->maximumSize());
    QVERIFY(!(s->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(s->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!s->windowIcon().isNull());
}

void TestGameScore::loadCalculatesNothing() {
    // With a ball in the table the lists get items and a selection while loading, and neither may
    // set off a calculation.
    addBall(QStringLiteral("B01"), QStringLiteral("Storm"));
    auto s = makeSheet();
    QVERIFY(noMarksOrPoints(*s));
    // Twelve racks make up a game: indexes 0 to 8 for frames 1 to 9, and 9, 10 and 11 for the
    // three racks of frame 10.
    for (int j = 0; j < 12; ++j) {
        QCOMPARE(rackText(*s, j), QStringLiteral("1111111111"));
        QVERIFY(!s->foulBox(j)->isChecked());
        QVERIFY(!s->model().foul(j));
    }
}

// The strip's boxes take their bold font only when they first show a
// text or take the focus; an empty sheet looks the same as with the font
// set from the start.
void TestGameScore::stripFontComesWithTheFirstText() {
    const QFont designed = platform::gothicFont(10.5, true);
    // The sheet to compare with has the bold font put on its twelve strip boxes by hand, before
    // any of them has text or focus.
    auto forced = makeSheet();
    std::vector<QLineEdit*> boxes{forced->box(SheetBox::Handicap), forced->box(SheetBox::Total)};
    for (int f = 0; f < 10; ++f)
        boxes.push_back(forced->pointsBox(f));
    for (QLineEdit* e : boxes)
        e->setFont(designed);
    auto s = makeSheet();
    // Both sheets are still empty here. The pictures have to be taken before the steps below give
    // one of them a focus and texts.
    QCOMPARE(s->grab().toImage(), forced->grab().toImage());

    s->show();
    s->activateWindow();
    // A widget takes the keyboard focus only in an active window, so without this wait hasFocus()
    // below could still be false.
    QVERIFY(QTest::qWaitForWindowActive(s.get()));
    QLineEdit* handicap = s->box(SheetBox::Handicap);
    handicap->setFocus();
    QVERIFY(handicap->hasFocus());
    QCOMPARE(handicap->font(), designed);
    // Taking the focus changes one box, not the whole strip. This has to be checked before
    // Calculate, which writes a text into the point boxes and so gives them the font as well.
    QVERIFY(s->pointsBox(0)->font() != designed);
    QTest::mouseClick(s->button(SheetButton::Calculate), Qt::LeftButton);
    for (QLineEdit* e : {s->pointsBox(0), s->pointsBox(9), s->box(SheetBox::Total)})
        QCOMPARE(e->font(), designed);
}

// The control column is a small code that stripLayout() takes apart: "strip:J" for a box of the
// strip, "mark:F:B" for ball B of frame index F, anything else a name for boxNamed(). The places
// are pixels in the window.
void TestGameScore::stripLayout_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");
    // The boxes are 44 pixels apart but 45 wide, so neighbours share one column as a common
    // border: box 0 covers columns 2 to 46 and box 1 starts at 46. The wider boxes carry this on,
    // with box 9 ending at column 467, where the totals box starts.
    const int lefts[9] = {2, 46, 90, 134, 178, 222, 266, 310, 354};
    for (int j = 0; j < 9; ++j) {
        const int l = lefts[j];
        QTest::addRow("strip box %d", j)
            << QStringLiteral("strip:%1").arg(j) << QRect(l, 30, 45, 43);
        QTest::addRow("first-ball mark %d", j)
            << QStringLiteral("mark:%1:0").arg(j) << QRect(l + 2, 31, 20, 20);
        QTest::addRow("second-ball mark %d", j)
            << QStringLiteral("mark:%1:1").arg(j) << QRect(l + 25, 30, 20, 20);
        QTest::addRow("points %d", j)
            << QStringLiteral("points %1").arg(j) << QRect(l + 2, 52, 40, 19);
    }
    QTest::newRow("strip box 9") << QStringLiteral("strip:9") << QRect(398, 30, 70, 43);
    QTest::newRow("totals box") << QStringLiteral("strip:10") << QRect(467, 30, 60, 43);
    QTest::newRow("first-ball mark 9") << QStringLiteral("mark:9:0") << QRect(403, 31, 20, 20);
    QTest::newRow("second-ball mark 9") << QStringLiteral("mark:9:1") << QRect(424, 30, 20, 20);
    QTest::newRow("third-ball mark") << QStringLiteral("mark:9:2") << QRect(443, 30, 20, 20);
    QTest::newRow("points 9") << QStringLiteral("points 9") << QRect(400, 52, 40, 19);
    QTest::newRow("handicap") << QStringLiteral("handicap") << QRect(472, 32, 40, 19);
    QTest::newRow("total") << QStringLiteral("total") << QRect(472, 52, 40, 19);
}

void TestGameScore::stripLayout() {
    QFETCH(QString, control);
    QFETCH(QRect, place);
    auto s = makeSheet();
    // "mark:9:2" splits into "mark", "9" and "2". A plain name such as "points 9" has no colon and
    // stays whole, so it falls through to boxNamed().
    const QStringList parts = control.split(u':');
    QWidget* w = nullptr;
    if (parts[0] == u"strip")
        w = s->stripBox(parts[1].toInt());
    else if (parts[0] == u"mark")
        w = s->ballMark(parts[1].toInt(), parts[2].toInt());
    else
        w = boxNamed(*s, control);
    QVERIFY(w);
    // Marks and point boxes are children of the window and not of the strip box they appear in.
    // geometry() is relative to the parent, so this check is what makes the expected places window
    // coordinates.
    QCOMPARE(w->parentWidget(), s.get());
    QCOMPARE(w->geometry(), place);
    // The computed layout and the widgets agree.
    const sheet::StripLayout l = sheet::stripLayout();
    if (parts[0] == u"strip")
        QCOMPARE(l.boxes[parts[1].toInt()], place);
}

void TestGameScore::everyControlLiesInsideItsBox() {
    auto s = makeSheet();
    // The whole total box is inside the window, which is widened for it.
    QVERIFY(s->rect().contains(s->stripBox(10)->geometry()));
    // Searches the whole widget tree, not just direct children. The window is not shown in this
    // test, so visibility is asked relative to the sheet. The inner widgets of a combo box are
    // passed over, since Qt lays those out itself.
    for (QWidget* w : s->findChildren<QWidget*>()) {
        if (!w->isWindow() && w->parentWidget() && w->parentWidget()->isVisibleTo(s.get()) &&
            !qobject_cast<QComboBox*>(w->parentWidget()))
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
                     qPrintable(QStringLiteral("%1 in %2")
                                    .arg(w->metaObject()->className(),
                                         w->parentWidget()->metaObject()->className())));
    }
    // Pins sit in the box of their frame: racks 9, 10 and 11 side by side in the tenth.
    for (int j = 0; j < 12; ++j) {
        // Racks 0 to 8 map to the box of the same index, and racks 9, 10 and 11 all map to box 9.
        QCOMPARE(s->rackPins(j)->parentWidget(), s->pinBox(std::min(j, 9)));
        for (int p = 1; p <= 10; ++p)
            QVERIFY(s->rackPins(j)->geometry().contains(s->rackPins(j)->place(p)));
    }
    // One pixel is 15 twips: 390 / 15 = 26 and 1560 / 15 = 104.
    QCOMPARE(s->rackPins(0)->place(1), QRect(26, 104, 18, 32));   // 390, 1560 twips
    QCOMPARE(s->rackPins(11)->place(10), QRect(179, 14, 18, 32)); // 2685, 210
    // The racks of frame 10 do not overlap.
    QVERIFY(!s->rackPins(9)->geometry().intersects(s->rackPins(10)->geometry()));
    QVERIFY(!s->rackPins(10)->geometry().intersects(s->rackPins(11)->geometry()));
    QCOMPARE(s->pinBox(9)->geometry(), QRect(216, 268, 209, 139));
    // Uneven twips are rounded to the nearest pixel, here 351 / 15 = 23.4, giving 23.
    QCOMPARE(s->foulBox(0)->width(), 23); // 351 twips in frame 1
    QCOMPARE(s->foulBox(1)->width(), 25);
    // Position and size are rounded separately: 78 / 15 = 5.2 gives 5, 52 / 15 = 3.47 gives 3, 611
    // / 15 = 40.7 gives 41 and 286 / 15 = 19.07 gives 19.
    QCOMPARE(s->box(SheetBox::Year)->geometry(), QRect(5, 3, 41, 19)); // 78, 52; 611 x 286
    QCOMPARE(s->button(SheetButton::Search)->geometry(),
             QRect(432, 382, 72, 24)); // 6480, 5730; 1079 x 364
}

void TestGameScore::legendLabels_data() {
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("place");      // twips inside the legend; left: pixels
    QTest::addColumn<QList<int>>("breaks"); // where a line may end inside the caption
    // A break of 4 allows a line to end after the caption's fourth character. The numbers count
    // from the start of the whole caption, not of the line, so a changed caption text needs its
    // breaks counted again.
    QTest::newRow("pins missed") << 0 << Msg::legendMissedPins().join(QString()) << QPoint(21, 208)
                                 << QList<int>{4};
    QTest::newRow("first ball") << 1 << Msg::legendFirstBallPins().join(QString())
                                << QPoint(21, 690) << QList<int>{4, 7};
    QTest::newRow("second ball") << 2 << Msg::legendSecondBallPins().join(QString())
                                 << QPoint(21, 1378) << QList<int>{4, 7};
}

// The legend's texts wrap between words only, and every line shows in full
// beside its picture, inside the legend.
void TestGameScore::legendLabels() {
    QFETCH(int, label);
    QFETCH(QString, caption);
    QFETCH(QPoint, place);
    QFETCH(QList<int>, breaks);
    auto s = makeSheet();
    s->show();
    // A cast that fails gives null, which the next check catches, so a legend text turned into a
    // plain label is reported instead of crashing at lines().
    auto* l = qobject_cast<sheet::PhraseLabel*>(s->legendText(label));
    QVERIFY(l);
    QCOMPARE(l->parentWidget(), s->legend());
    QCOMPARE(l->text(), caption);
    // Asked for by the family that draws it: no fallback search.
    QCOMPARE(l->font().family(), platform::gothicFamily());
    // font() repeats the family that was asked for, while QFontInfo names the one the system
    // really found. Both have to match, or the text is drawn in a substitute font with other
    // widths.
    QCOMPARE(QFontInfo(l->font()).family(), platform::gothicFamily());
    QCOMPARE(l->font().pointSizeF(), 10.5);
    // Right of the pictures, which the designed places overlap.
    QCOMPARE(l->geometry().topLeft(), QPoint(place.x(), sheet::px(place.y())));
    for (auto* picture : s->legend()->findChildren<sheet::MarkPicture*>())
        QVERIFY(!picture->geometry().intersects(l->geometry()));
    QVERIFY(l->geometry().right() < s->legend()->width() - 1); // left of the border line

    const QStringList lines = l->lines();
    // The wrapped lines put together again have to be the caption, so wrapping may neither lose
    // nor add a character.
    QCOMPARE(lines.join(QString()), caption);
    const QFontMetrics fm(l->font());
    QVERIFY2(lines.size() * fm.lineSpacing() <= l->height(), qPrintable(lines.join(u'|')));
    // Counts the characters up to the end of each line. With breaks at 4 and 7, lines of 4 and 3
    // characters end at 4 and 7 and pass, while a first line of 5 characters fails. The last line
    // is left out, as it ends with the caption and not at a wrap.
    int end = 0;
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(fm.horizontalAdvance(lines[i]) <= l->width(), qPrintable(lines[i]));
        end += int(lines[i].size());
        if (i + 1 < lines.size())
            QVERIFY2(breaks.contains(end), qPrintable(lines.join(u'|')));
    }
}

// Each kind of click reaches the sheet's rule and the window draws the rack
// as the model holds it; every case of the rules is in tst_sheetmodel.
void TestGameScore::clicksReachTheRules_data() {
    QTest::addColumn<int>("rack");
    QTest::addColumn<bool>("foul");      // the foul box clicked first
    QTest::addColumn<QString>("before"); // pins clicked next
    QTest::addColumn<QString>("click");  // "pin N", "×", "／" or "F"
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("foulAfter");

    QTest::newRow("pin click") << 3 << false << "1111111111"
                               << "pin 5"
                               << "1111211111" << false;
    QTest::newRow("pin click, frame 10's third rack") << 11 << false << "1111111112"
                                                      << "pin 10"
                                                      << "1111111113" << false;
    QTest::newRow("pin click under a foul: second ball") << 9 << true << "1111111111"
                                                         << "pin 1"
                                                         << "3111111111" << true;
    QTest::newRow("strike") << 0 << false << "1311111111"
                            << "×"
                            << "2222222222" << false;
    QTest::newRow("strike under a foul does nothing") << 5 << true << "3311111111"
                                                      << "×"
                                                      << "3311111111" << true;
    // A spare gives the standing pins to the second ball and leaves those of the first ball alone:
    // the 2s of 2221111112 stay and the six 1s become 3.
    QTest::newRow("spare") << 2 << false << "2221111112"
                           << "／"
                           << "2223333332" << false;
    // After a foul there are no first-ball pins, so here a spare means ten pins to the second
    // ball.
    QTest::newRow("spare under a foul") << 10 << true << "1131111111"
                                        << "／"
                                        << "3333333333" << true;
    // Ticking the box puts all ten pins up again, whichever ball had them. The next row shows that
    // this does not work backwards: unticking leaves the pins alone.
    QTest::newRow("foul box stands the rack") << 4 << false << "2223331111"
                                              << "F"
                                              << "1111111111" << true;
    QTest::newRow("clearing the foul box leaves the pins") << 4 << true << "3311111111"
                                                           << "F"
                                                           << "3311111111" << false;
}

void TestGameScore::clicksReachTheRules() {
    QFETCH(int, rack);
    QFETCH(bool, foul);
    QFETCH(QString, before);
    QFETCH(QString, click);
    QFETCH(QString, after);
    QFETCH(bool, foulAfter);
    auto s = makeSheet();
    s->show();
    // The neighbour is the next rack, or rack 10 for the last one. It is filled before the clicks
    // under test, so a click that reached the wrong rack would show up in the final comparison.
    setRack(*s, rack + (rack < 11 ? 1 : -1), QStringLiteral("2222222222")); // a neighbour
    // This has to come before the pins are set: ticking the box afterwards would stand the rack
    // again and wipe out the before column.
    if (foul)
        QTest::mouseClick(s->foulBox(rack), Qt::LeftButton);
    QCOMPARE(s->model().foul(rack), foul);
    setRack(*s, rack, before);

    QAbstractButton* target = nullptr;
    if (click.startsWith(u"pin "))
        clickPin(*s, rack, click.mid(4).toInt());
    else if (click == Msg::strike())
        target = s->strikeButton(rack);
    else if (click == Msg::spare())
        target = s->spareButton(rack);
    else
        target = s->foulBox(rack);
    // A pin click has been carried out already and leaves no target. Any unknown text in the click
    // column ends up at the foul box, and the caption check below is what catches such a typing
    // error.
    if (target) {
        QCOMPARE(target->text(), click);
        QTest::mouseClick(target, Qt::LeftButton);
    }

    QCOMPARE(rackText(*s, rack), after);
    QCOMPARE(s->foulBox(rack)->isChecked(), foulAfter);
    QCOMPARE(s->model().foul(rack), foulAfter);
    // The neighbour is untouched.
    QCOMPARE(rackText(*s, rack + (rack < 11 ? 1 : -1)), QStringLiteral("2222222222"));
}

void TestGameScore::spareAfterFoulScoresAsSpare() {
    auto s = makeSheet();
    s->show();
    QTest::mouseClick(s->foulBox(0), Qt::LeftButton);
    QTest::mouseClick(s->spareButton(0), Qt::LeftButton);
    QTest::mouseClick(s->button(SheetButton::Calculate), Qt::LeftButton);
    QCOMPARE(s->ballMark(0, 0)->glyph(), int(Glyph::Foul));
    QCOMPARE(s->ballMark(0, 1)->glyph(), int(Glyph::Spare));
    // The foul counts 0 and the second ball takes all ten pins. The spare adds the next ball,
    // which is 0 on the untouched second frame, so 10 + 0 = 10. The point boxes put a blank before
    // the number; the total box does not.
    QCOMPARE(s->pointsBox(0)->text(), QStringLiteral(" 10"));
}

// Pin, strike, spare and foul clicks change the racks only. Marks and points are written by a
// calculation and stay as they were until the next one, even when the pins no longer match them.
void TestGameScore::pinCommandsChangeNoMarkBeforeCalculation() {
    auto s = makeSheet();
    s->show();
    QTest::mouseClick(s->strikeButton(0), Qt::LeftButton);
    QTest::mouseClick(s->spareButton(1), Qt::LeftButton);
    clickPin(*s, 2, 6);
    QTest::mouseClick(s->foulBox(3), Qt::LeftButton);
    QTest::mouseClick(s->strikeButton(9), Qt::LeftButton);
    QVERIFY(noMarksOrPoints(*s));

    // After a calculation, further pin commands leave the marks as they are.
    QTest::mouseClick(s->button(SheetButton::Calculate), Qt::LeftButton);
    // In frames 1 to 9 a strike is shown in the second mark place. In frame 10 each ball has its
    // own place, so there a first-ball strike is at index 0.
    QCOMPARE(s->ballMark(0, 1)->glyph(), int(Glyph::Strike));
    // The strike adds the next two balls, which are the 0 and 10 of the spare in frame 2: 10 + 0 +
    // 10 = 20.
    QCOMPARE(s->pointsBox(0)->text(), QStringLiteral(" 20"));
    QTest::mouseClick(s->spareButton(0), Qt::LeftButton);
    QTest::mouseClick(s->strikeButton(1), Qt::LeftButton);
    // Puts the first frame's pins out of step with its strike mark. The comparisons below then
    // show that the marks were not drawn again from the pins.
    clickPin(*s, 0, 1);
    QCOMPARE(s->ballMark(0, 1)->glyph(), int(Glyph::Strike));
    QCOMPARE(s->ballMark(1, 1)->glyph(), int(Glyph::Spare));
    QCOMPARE(s->pointsBox(0)->text(), QStringLiteral(" 20"));
}
void TestGameScore::calcButtonCalculates() {
    auto s = makeSheet();
    s->show();
    QCOMPARE(s->button(SheetButton::Calculate)->text(), Msg::calculate());
    for (int j = 0; j < 12; ++j)
        setRack(*s, j, QStringLiteral("2222222222"));
    // The calculation writes the handicap back as a number, so "020" is expected to read "20"
    // afterwards.
    s->box(SheetBox::Handicap)->setText(QStringLiteral("020"));
    QTest::mouseClick(s->button(SheetButton::Calculate), Qt::LeftButton);
    // Twelve strikes give 30 points a frame, so the boxes run from 30 to 300 as a running sum.
    for (int f = 0; f < 10; ++f)
        QCOMPARE(s->pointsBox(f)->text(), QStringLiteral(" %1").arg(30 * (f + 1)));
    QCOMPARE(s->box(SheetBox::Handicap)->text(), QStringLiteral("20"));
    // 300 and a handicap of 20 would make 320, but the total is expected to stop at 300.
    QCOMPARE(s->box(SheetBox::Total)->text(), QStringLiteral("300"));
    QCOMPARE(s->ballMark(9, 0)->glyph(), int(Glyph::Strike));
    QCOMPARE(s->ballMark(9, 1)->glyph(), int(Glyph::Strike));
    QCOMPARE(s->ballMark(9, 2)->glyph(), int(Glyph::Strike));
    QVERIFY(!s->ballMark(9, 2)->pixmap().isNull());
}

// Return and the keypad's Enter are two different key codes in Qt, so both appear among the rows.
// The targets cover the kinds of widget that could otherwise use the key for themselves: text
// boxes, a ball list, a button and the window.
void TestGameScore::enterCalculatesAndIsDiscarded_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::newRow("attribute box") << "attribute" << int(Qt::Key_Return);
    QTest::newRow("year box") << "year" << int(Qt::Key_Return);
    QTest::newRow("game number box, keypad Enter") << "game number" << int(Qt::Key_Enter);
    QTest::newRow("handicap box") << "handicap" << int(Qt::Key_Return);
    QTest::newRow("point box") << "points 3" << int(Qt::Key_Return);
    QTest::newRow("ball list") << "ball list" << int(Qt::Key_Return);
    QTest::newRow("button") << "register button" << int(Qt::Key_Return);
    QTest::newRow("window") << "window" << int(Qt::Key_Return);
}

void TestGameScore::enterCalculatesAndIsDiscarded() {
    QFETCH(QString, target);
    QFETCH(int, key);
    // Declared before the sheet, whose command refers to it, so the counter outlives the command.
    int registered = 0;
    auto s = makeSheet();
    // Only the register command is set; the members not named stay empty. The count shows whether
    // Enter on the focused control also pressed the register button.
    s->setCommands({.registerGame = [&] { ++registered; }});
    s->show();
    setRack(*s, 0, QStringLiteral("2222222111"));
    QWidget* w = s.get();
    if (target == u"ball list")
        w = s->ballList(0);
    else if (target == u"register button")
        w = s->button(SheetButton::Register);
    else if (target != u"window")
        w = boxNamed(*s, target);
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    std::unique_ptr<QSignalSpy> returned;
    // A line edit that handles Enter itself emits returnPressed. The spy is made only for targets
    // that are line edits, and a count of zero later shows that the key was used up before the box
    // acted on it.
    if (edit)
        returned = std::make_unique<QSignalSpy>(edit, &QLineEdit::returnPressed);

    QTest::keyClick(w, Qt::Key(key));

    // The digit glyphs follow one another, so Digit1 + 6 is the 7 of the seven first-ball pins in
    // 2222222111.
    QCOMPARE(s->ballMark(0, 0)->glyph(), int(Glyph::Digit1) + 6);
    QCOMPARE(s->pointsBox(0)->text(), QStringLiteral(" 7"));
    QVERIFY(s->model().result());
    QCOMPARE(int(s->model().result()->framePoints[0]), 7);
    QCOMPARE(ui_.beeps, 0);
    if (returned)
        QCOMPARE(returned->count(), 0);
    QCOMPARE(registered, 0);
}

// The filter works on character codes, not on Qt key numbers. Besides the digits it lets through
// 8, 9, 10 and 13. The codes just outside '0' to '9' are there to catch a range that is off by
// one, and the full-width digit shows that only the ASCII digits count.
void TestGameScore::numKeyFilter_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("passes");
    for (int d = '0'; d <= '9'; ++d)
        QTest::addRow("digit %c", d) << d << true;
    QTest::newRow("backspace") << 8 << true;
    QTest::newRow("tab") << 9 << true;
    QTest::newRow("line feed") << 10 << true;
    QTest::newRow("enter") << 13 << true;
    QTest::newRow("slash, below 0") << int('/') << false;
    QTest::newRow("colon, above 9") << int(':') << false;
    QTest::newRow("letter") << int('a') << false;
    QTest::newRow("blank") << int(' ') << false;
    QTest::newRow("minus") << int('-') << false;
    // A refused key also gives 0, so for this row the beep is the only sign that the key was
    // refused.
    QTest::newRow("nul") << 0 << false;
    QTest::newRow("escape") << 27 << false;
    QTest::newRow("full-width digit") << 0xFF11 << false;
}

void TestGameScore::numKeyFilter() {
    QFETCH(int, key);
    QFETCH(bool, passes);
    platform::ScriptedUi ui;
    // The filter returns the key it was given, or 0 when it refuses it, and calls the function
    // passed in to beep. A ScriptedUi of its own counts that beep, without any sheet.
    const quint16 result = platform::NumKeyFilter(static_cast<quint16>(key), [&] { ui.beep(); });
    QCOMPARE(result, passes ? quint16(key) : quint16(0));
    QCOMPARE(ui.beeps, passes ? 0 : 1);
}

void TestGameScore::numberBoxesTakeDigitsOnly_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("year") << "year";
    QTest::newRow("month") << "month";
    QTest::newRow("day") << "day";
    QTest::newRow("game number") << "game number";
    QTest::newRow("handicap") << "handicap";
}

void TestGameScore::numberBoxesTakeDigitsOnly() {
    QFETCH(QString, box);
    auto s = makeSheet();
    s->show();
    QLineEdit* e = boxNamed(*s, box);
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("1a"));
    QCOMPARE(e->text(), QStringLiteral("1"));
    QCOMPARE(ui_.beeps, 1);
    // The blank and the minus are refused one by one, so the count goes from 1 to 3.
    QTest::keyClicks(e, QStringLiteral(" -"));
    QCOMPARE(e->text(), QStringLiteral("1"));
    QCOMPARE(ui_.beeps, 3);
    // The box goes from "1" to "12", back to "1" with Backspace, and to empty with Home and
    // Delete. The beep count stays at 3, so keys for editing and moving pass the digit filter.
    QTest::keyClick(e, Qt::Key_2);
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClick(e, Qt::Key_Delete);
    QCOMPARE(e->text(), QString());
    QCOMPARE(ui_.beeps, 3);
}

void TestGameScore::pointBoxesDropEveryKeySilently_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("frame 1") << "points 0";
    QTest::newRow("frame 10") << "points 9";
    QTest::newRow("total") << "total";
}

void TestGameScore::pointBoxesDropEveryKeySilently() {
    QFETCH(QString, box);
    auto s = makeSheet();
    s->show();
    // Calculates first so that there is a text to lose. An untouched sheet scores nothing, which
    // gives " 0" in a point box and "0" in the total.
    QTest::mouseClick(s->button(SheetButton::Calculate), Qt::LeftButton);
    QLineEdit* e = boxNamed(*s, box);
    const QString before = e->text();
    QCOMPARE(before, box == u"total" ? QStringLiteral("0") : QStringLiteral(" 0"));
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("5a"));
    // The cursor is moved so that each deleting key would have a character to remove: End before
    // Backspace, Home before Delete.
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClick(e, Qt::Key_Delete);
    QApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    // With the whole text selected, a cut that got through would empty the box.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(e->text(), before);
    // Unlike the number boxes, which beep at a wrong key, these boxes drop keys without a sound.
    QCOMPARE(ui_.beeps, 0);
}

void TestGameScore::attributeBoxTakesAnything() {
    auto s = makeSheet();
    s->show();
    // Eight characters are typed and five are kept, so "xyz" is dropped at the limit without a
    // beep.
    QTest::keyClicks(s->box(SheetBox::Attribute), QStringLiteral("A b-1xyz"));
    QCOMPARE(s->box(SheetBox::Attribute)->text(), QStringLiteral("A b-1"));
    QCOMPARE(ui_.beeps, 0);
}

// Each row starts from a "5" typed by the test, which is why it leads every expected text. The
// shortcut column chooses between Ctrl+V and a direct call of paste(), two ways in that have to
// obey the same check.
void TestGameScore::pasteIsFiltered_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("shortcut");
    QTest::addColumn<QString>("after");
    QTest::newRow("handicap, 12a refused") << "handicap"
                                           << "12a" << false << "5";
    QTest::newRow("handicap, 12 accepted") << "handicap"
                                           << "12" << false << "512";
    QTest::newRow("handicap, Ctrl+V of 12a refused") << "handicap"
                                                     << "12a" << true << "5";
    QTest::newRow("handicap, Ctrl+V of 12") << "handicap"
                                            << "12" << true << "512";
    QTest::newRow("handicap, blank refused") << "handicap"
                                             << " 1" << false << "5";
    // Three characters fit: "5" and "12" make "512", but "5" and "123" would make four. A number
    // box then refuses the whole paste, while the attribute box cuts a paste to the room left, as
    // the rows of loadedTextIsKeptWhole show.
    QTest::newRow("handicap, too long refused whole") << "handicap"
                                                      << "123" << false << "5";
    QTest::newRow("month, fits") << "month"
                                 << "9" << false << "59";
    QTest::newRow("year, 20x4 refused") << "year"
                                        << "20x4" << false << "5";
    QTest::newRow("game number, 34") << "game number"
                                     << "34" << true << "534";
    QTest::newRow("game number, minus refused") << "game number"
                                                << "-3" << false << "5";
    QTest::newRow("attribute, anything") << "attribute"
                                         << "a-b" << false << "5a-b";
}

void TestGameScore::pasteIsFiltered() {
    QFETCH(QString, box);
    QFETCH(QString, clipboard);
    QFETCH(bool, shortcut);
    QFETCH(QString, after);
    auto s = makeSheet();
    s->show();
    QLineEdit* e = boxNamed(*s, box);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_5);
    QApplication::clipboard()->setText(clipboard);
    if (shortcut)
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    else
        e->paste();
    QCOMPARE(e->text(), after);
    // A refused paste is silent, unlike a refused key.
    QCOMPARE(ui_.beeps, 0);
}

void TestGameScore::boxLimits() {
    auto s = makeSheet();
    s->show();
    // Every box is given the same thirteen digits, and the second value is what should be left: 4
    // for the year, 2 for month and day, 5 for the attribute and 3 for the handicap. The game
    // number keeps all thirteen, so its row shows room for that many and not where its limit lies.
    const std::pair<QLineEdit*, QString> typed[] = {
        {s->box(SheetBox::Year), QStringLiteral("1234")},
        {s->box(SheetBox::Month), QStringLiteral("12")},
        {s->box(SheetBox::Day), QStringLiteral("12")},
        {s->box(SheetBox::GameNumber), QStringLiteral("1234567890123")},
        {s->box(SheetBox::Attribute), QStringLiteral("12345")},
        {s->box(SheetBox::Handicap), QStringLiteral("123")},
    };
    for (const auto& [box, kept] : typed) {
        QTest::keyClicks(box, QStringLiteral("1234567890123"));
        QCOMPARE(box->text(), kept);
    }
    QCOMPARE(ui_.beeps, 0);
}

void TestGameScore::loadedTextIsKeptWhole_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("edit"); // at the end of the text: typed keys, "\b", or "paste:" text
    QTest::addColumn<QString>("after");
    QTest::newRow("attribute longer than its limit") << "attribute"
                                                     << "ABCDEFG"
                                                     << ""
                                                     << "ABCDEFG";
    QTest::newRow("attribute, backspace") << "attribute"
                                          << "ABCDEFG"
                                          << "\b"
                                          << "ABCDEF";
    QTest::newRow("attribute, no room to type") << "attribute"
                                                << "ABCDEFG"
                                                << "x"
                                                << "ABCDEFG";
    QTest::newRow("attribute, no room to paste") << "attribute"
                                                 << "ABCDEFG"
                                                 << "paste:x"
                                                 << "ABCDEFG";
    QTest::newRow("attribute, paste cut to the room left") << "attribute"
                                                           << "AB"
                                                           << "paste:xyzw"
                                                           << "ABxyz";
    // The limit counts characters: one outside the basic plane is one.
    const QString bowl = QStringLiteral("\U0001F3B3");
    QTest::newRow("attribute, wide characters pasted") << "attribute"
                                                       << ""
                                                       << "paste:" + bowl.repeated(6)
                                                       << bowl.repeated(5);
    QTest::newRow("attribute, wide characters cut to the room left") << "attribute"
                                                                     << "AB"
                                                                     << "paste:" + bowl.repeated(4)
                                                                     << "AB" + bowl.repeated(3);
    QTest::newRow("handicap longer than its limit") << "handicap"
                                                    << "1234"
                                                    << ""
                                                    << "1234";
    QTest::newRow("handicap, backspace") << "handicap"
                                         << "1234"
                                         << "\b"
                                         << "123";
    QTest::newRow("handicap, no room to type") << "handicap"
                                               << "1234"
                                               << "5"
                                               << "1234";
    // A minus cannot be typed into the handicap box, but a loaded one has to survive editing: "-5"
    // shortens to "-" and grows to "-51", which just fills the three characters.
    QTest::newRow("negative handicap, backspace") << "handicap"
                                                  << "-5"
                                                  << "\b"
                                                  << "-";
    QTest::newRow("negative handicap, letters pasted") << "handicap"
                                                       << "-5"
                                                       << "paste:a"
                                                       << "-5";
    QTest::newRow("negative handicap, digit typed") << "handicap"
                                                    << "-5"
                                                    << "1"
                                                    << "-51";
}

// A stored game loads its attribute and handicap in full, whatever the
// boxes' limits for typing; such a text can still be shortened, and the
// boxes' checks hold for every edit after it.
void TestGameScore::loadedTextIsKeptWhole() {
    QFETCH(QString, box);
    QFETCH(QString, loaded);
    QFETCH(QString, edit);
    QFETCH(QString, after);
    auto s = makeSheet();
    s->show();
    records::StoredGame g;
    for (auto& r : g.pins)
        r = rackOf("1111111111");
    // The loaded text goes to the box under test, and the other of the two gets a plain value.
    g.handicap = box == u"attribute" ? QStringLiteral("0") : loaded;
    g.attribute = box == u"attribute" ? loaded : QString();
    s->showStoredGame(g);

    QLineEdit* e = boxNamed(*s, box);
    QCOMPARE(e->text(), loaded);
    e->setFocus();
    // The edits are meant for the end of the text, and loading need not leave the cursor there.
    QTest::keyClick(e, Qt::Key_End);
    if (edit == u"\b") {
        QTest::keyClick(e, Qt::Key_Backspace);
    } else if (edit.startsWith(u"paste:")) {
        QApplication::clipboard()->setText(edit.mid(6));
        e->paste();
    } else {
        // With an empty edit this types nothing, so such a row checks the loaded text alone.
        QTest::keyClicks(e, edit);
    }
    QCOMPARE(e->text(), after);
    QCOMPARE(ui_.beeps, 0);
    // What is read back has to be the full text in the box, even when it is longer than the box
    // lets a user type. Otherwise storing a loaded game again would shorten it.
    if (box == u"attribute")
        QCOMPARE(s->sheetValues().attribute, after);
    else
        QCOMPARE(QString::fromStdString(s->sheetValues().game.handicap), after);
}

void TestGameScore::clearCommand() {
    addBall(QStringLiteral("B01"), QStringLiteral("Storm"));
    auto s = makeSheet();
    s->show();
    for (int j = 0; j < 12; ++j)
        setRack(*s, j, QStringLiteral("2232221113"));
    // Ticking the foul boxes stands racks 2 and 11 again, so the sheet holds a mixture of fallen
    // pins, fouls and full racks before it is cleared.
    QTest::mouseClick(s->foulBox(2), Qt::LeftButton);
    QTest::mouseClick(s->foulBox(11), Qt::LeftButton);
    s->box(SheetBox::Handicap)->setText(QStringLiteral("5"));
    s->box(SheetBox::Year)->setText(QStringLiteral("1997"));
    s->box(SheetBox::Month)->setText(QStringLiteral("9"));
    s->box(SheetBox::Day)->setText(QStringLiteral("30"));
    s->box(SheetBox::GameNumber)->setText(QStringLiteral("2"));
    s->box(SheetBox::Attribute)->setText(QStringLiteral("AB"));
    s->ballList(0)->setCurrentIndex(1);
    s->ballList(1)->setCurrentIndex(0);
    QTest::mouseClick(s->button(SheetButton::Calculate), Qt::LeftButton);

    QCOMPARE(s->button(SheetButton::Clear)->text(), Msg::clear());
    QTest::mouseClick(s->button(SheetButton::Clear), Qt::LeftButton);

    for (int j = 0; j < 12; ++j) {
        QCOMPARE(rackText(*s, j), QStringLiteral("1111111111"));
        QVERIFY(!s->foulBox(j)->isChecked());
    }
    for (int f = 0; f < 10; ++f) {
        // Clearing also calculates: the standing racks give a gutter and a dash in every frame and
        // 0 points, where a new sheet shows no marks at all.
        QCOMPARE(s->ballMark(f, 0)->glyph(), int(Glyph::Gutter));
        QCOMPARE(s->ballMark(f, 1)->glyph(), int(Glyph::Dash));
        QCOMPARE(s->pointsBox(f)->text(), QStringLiteral(" 0"));
    }
    // Frame 10 is open after a clear, so it has no third ball and its place stays without a
    // picture.
    QCOMPARE(s->ballMark(9, 2)->glyph(), 0);
    QVERIFY(s->ballMark(9, 2)->pixmap().isNull());
    // The handicap survives a clear and enters the new calculation, so the total is 0 + 5. The
    // attribute and the chosen balls stay too, while the game number is emptied.
    QCOMPARE(s->box(SheetBox::Handicap)->text(), QStringLiteral("5"));
    QCOMPARE(s->box(SheetBox::Total)->text(), QStringLiteral("5"));
    QCOMPARE(s->box(SheetBox::Year)->text(), QStringLiteral("2024"));
    QCOMPARE(s->box(SheetBox::Month)->text(), QStringLiteral("03"));
    QCOMPARE(s->box(SheetBox::Day)->text(), QStringLiteral("07"));
    QCOMPARE(s->box(SheetBox::GameNumber)->text(), QString());
    QCOMPARE(s->box(SheetBox::Attribute)->text(), QStringLiteral("AB"));
    QCOMPARE(s->ballList(0)->currentIndex(), 1);
    QCOMPARE(s->ballList(1)->currentIndex(), 0);
}

void TestGameScore::emptyBowlGivesEmptyLists() {
    auto s = makeSheet();
    // Without a ball in the table the lists do not even get the no-ball item that comes first
    // otherwise, and the ids have to be read back as empty with nothing selected.
    QCOMPARE(s->ballList(0)->count(), 0);
    QCOMPARE(s->ballList(1)->count(), 0);
    const records::SheetValues v = s->sheetValues();
    QCOMPARE(v.ball1Id, QString());
    QCOMPARE(v.ball2Id, QString());
}

void TestGameScore::ballListsFromBowl() {
    addBall(QStringLiteral("B01"), QStringLiteral("Storm"));
    auto s = makeSheet();
    for (int c = 0; c < 2; ++c) {
        QComboBox* list = s->ballList(c);
        QVERIFY(!list->isEditable());
        QCOMPARE(list->count(), 2);
        // The id is filled up with blanks to six characters before the colon. The no-ball item has
        // six blanks in its place, so it is read back as an empty id.
        QCOMPARE(list->itemText(0), QStringLiteral("      :NoData"));
        QCOMPARE(list->itemText(1), QStringLiteral("B01   : Storm"));
    }
    // The two lists get different choices, so a mix-up between the first and the second ball would
    // show in the values.
    s->ballList(0)->setCurrentIndex(1);
    s->ballList(1)->setCurrentIndex(0);
    records::SheetValues v = s->sheetValues();
    QCOMPARE(v.ball1Id, QStringLiteral("B01"));
    QCOMPARE(v.ball2Id, QString());

    // Refilled after the ball register has changed the table.
    addBall(QStringLiteral("B02"), QStringLiteral("Hammer"));
    s->LoadBowlList();
    QCOMPARE(s->ballList(0)->count(), 3);
    QCOMPARE(s->ballList(1)->count(), 3);
    QCOMPARE(s->ballList(1)->itemText(2), QStringLiteral("B02   : Hammer"));
}

void TestGameScore::unreadableBowlFailsTheLoad() {
    {
        QSqlQuery q(db_->connection());
        QVERIFY2(q.exec(QStringLiteral("DROP TABLE Bowl")), qPrintable(q.lastError().text()));
    }
    // A missing table has to stop the sheet from being made. Empty lists would look just like a
    // register without balls.
    QVERIFY_THROWS_EXCEPTION(platform::DbError, makeSheet());
}

// The balls, lanes and tags of a stored game stay with it on the sheet
// and come back in its values; クリア clears them, the next game of a
// series keeps the lanes alone, from the other lane of the pair.
void TestGameScore::rackContextsGoWithTheGame() {
    auto s = makeSheet();
    records::StoredGame g;
    g.year = QStringLiteral("2024");
    g.month = QStringLiteral("03");
    g.day = QStringLiteral("05");
    g.gameNo = QStringLiteral("1");
    g.handicap = QStringLiteral("0");
    for (auto& r : g.pins)
        r = rackOf("1111111111");
    // A strike on lane 13 and a nine-pin spare on lane 14. The second rack has a second throw, so
    // its ball for that throw belongs to the game at first.
    g.pins[0] = rackOf("2222222222");
    g.pins[1] = rackOf("2222222223");
    g.lanes = QStringLiteral("13-14");
    g.racks[0] = {QStringLiteral("S1"), {}, 13, QStringLiteral("pocket")};
    g.racks[1] = {{}, QStringLiteral("SP"), 14, {}};
    s->showStoredGame(g);
    records::SheetValues v = s->sheetValues();
    QCOMPARE(v.racks, g.racks);
    QCOMPARE(v.lanes, QStringLiteral("13-14"));

    // A second-throw ball on a rack that became a strike is no part of the game.
    setRack(*s, 1, QStringLiteral("2222222222"));
    v = s->sheetValues();
    QVERIFY(v.racks[1].ball2.isEmpty());
    QCOMPARE(v.racks[1].lane, std::optional<int>(14));

    // The next game keeps the lanes and starts on the other one, 14.
    s->startNextGame(QStringLiteral("2"));
    v = s->sheetValues();
    // Balls and tags are gone, and the lanes alternate by frame: 14 for even indexes and 13 for
    // odd ones. Racks 10 and 11 get no entry of their own, as they belong to the tenth frame.
    records::RackContexts next;
    for (int r = 0; r < 10; ++r)
        next[size_t(r)].lane = r % 2 == 0 ? 14 : 13;
    QCOMPARE(v.racks, next);
    QCOMPARE(v.lanes, QStringLiteral("13-14"));
    s->button(SheetButton::Clear)->click();
    QVERIFY(s->sheetValues().lanes.isEmpty());
}

void TestGameScore::showStoredGame() {
    addBall(QStringLiteral("B01"), QStringLiteral("Storm"));
    // Only five characters of an id count: both of these read back as B0200.
    addBall(QStringLiteral("B0200"), QStringLiteral("Hammer"));
    addBall(QStringLiteral("B02001"), QStringLiteral("Hammer 2"));
    auto s = makeSheet();
    s->show();
    // The position of the last matching item is taken from the list itself, so the test does not
    // depend on how the list is sorted. The search starts at 1 to pass over the no-ball item.
    int lastMatch = -1, matches = 0;
    for (int i = 1; i < s->ballList(0)->count(); ++i) {
        if (s->ballList(0)->itemText(i).startsWith(u"B0200")) {
            lastMatch = i;
            ++matches;
        }
    }
    QCOMPARE(matches, 2);

    records::StoredGame g;
    g.fouls[2] = true;
    g.fouls[9] = true;
    g.handicap = QStringLiteral("12");
    g.year = QStringLiteral("0097");
    g.month = QStringLiteral("09");
    g.day = QStringLiteral("30");
    g.gameNo = QStringLiteral("2");
    for (auto& r : g.pins)
        r = rackOf("1111111111");
    g.pins[0] = rackOf("2222222222");
    g.pins[2] = rackOf("3333311111"); // under the foul: five pins to the second ball
    g.pins[9] = rackOf("3333333333"); // foul, then all ten: a spare
    g.pins[10] = rackOf("2222222111");
    g.ball1Id = QStringLiteral("B0200"); // two items carry it: the last one wins
    g.ball2Id = QStringLiteral("GONE");
    g.attribute = QStringLiteral(" L1 ");

    // Pins of the sheet before the load do not matter.
    setRack(*s, 2, QStringLiteral("2222222222"));
    s->showStoredGame(g);

    QVERIFY(s->foulBox(2)->isChecked());
    QVERIFY(s->foulBox(9)->isChecked());
    QVERIFY(!s->foulBox(0)->isChecked());
    QCOMPARE(rackText(*s, 2), QStringLiteral("3333311111"));
    QCOMPARE(rackText(*s, 9), QStringLiteral("3333333333"));
    QCOMPARE(rackText(*s, 10), QStringLiteral("2222222111"));
    QCOMPARE(s->box(SheetBox::Year)->text(), QStringLiteral("0097"));
    QCOMPARE(s->box(SheetBox::Month)->text(), QStringLiteral("09"));
    QCOMPARE(s->box(SheetBox::Day)->text(), QStringLiteral("30"));
    QCOMPARE(s->box(SheetBox::GameNumber)->text(), QStringLiteral("2"));
    QCOMPARE(s->ballList(0)->currentIndex(), lastMatch);
    // An id that no ball carries is no error here; the list falls back to its first item.
    QCOMPARE(s->ballList(1)->currentIndex(), 0); // unknown id: the no-ball item
    QCOMPARE(s->box(SheetBox::Attribute)->text(), QStringLiteral(" L1 "));

    // Calculated: 10 + 0, then opens of 0 and a fouled 5, frame 10 foul-spare + 7.
    QCOMPARE(s->ballMark(0, 1)->glyph(), int(Glyph::Strike));
    QCOMPARE(s->ballMark(2, 0)->glyph(), int(Glyph::Foul));
    // Digit1 + 4 is the 5 for the five pins that fell after the foul.
    QCOMPARE(s->ballMark(2, 1)->glyph(), int(Glyph::Digit1) + 4);
    QCOMPARE(s->ballMark(9, 0)->glyph(), int(Glyph::Foul));
    QCOMPARE(s->ballMark(9, 1)->glyph(), int(Glyph::Spare));
    QCOMPARE(s->ballMark(9, 2)->glyph(), int(Glyph::Digit1) + 6);
    QCOMPARE(s->pointsBox(0)->text(), QStringLiteral(" 10"));
    QCOMPARE(s->pointsBox(2)->text(), QStringLiteral(" 15"));
    // Frames 4 to 9 add nothing to the 15. Frame 10 gives 0 for the foul, 10 for the spare and 7
    // for the last ball, so 15 + 17 = 32, and the handicap of 12 makes the total 44.
    QCOMPARE(s->pointsBox(9)->text(), QStringLiteral(" 32"));
    QCOMPARE(s->box(SheetBox::Handicap)->text(), QStringLiteral("12"));
    QCOMPARE(s->box(SheetBox::Total)->text(), QStringLiteral("44"));

    // A second game with the same foul box ticked keeps its stored pins too.
    g.pins[2] = rackOf("1313131313");
    g.ball1Id = QString();
    s->showStoredGame(g);
    QCOMPARE(rackText(*s, 2), QStringLiteral("1313131313"));
    QCOMPARE(s->ballList(0)->currentIndex(), 0);
}

void TestGameScore::showStoredGameWithEmptyBallLists() {
    auto s = makeSheet();
    records::StoredGame g;
    for (auto& r : g.pins)
        r = rackOf("2222222222");
    g.handicap = QStringLiteral("0");
    g.ball1Id = QStringLiteral("B01");
    s->showStoredGame(g);
    QCOMPARE(s->ballList(0)->count(), 0);
    // An empty combo box has no current item, which Qt reports as -1, so falling back to item 0 is
    // not possible here. The game's ball id is passed over without a message and the game is still
    // calculated.
    QCOMPARE(s->ballList(0)->currentIndex(), -1);
    QCOMPARE(s->pointsBox(9)->text(), QStringLiteral(" 300"));
    QVERIFY(ui_.messages.isEmpty());
}

void TestGameScore::sheetValuesRoundTrip() {
    addBall(QStringLiteral("B01"), QStringLiteral("Storm"));
    addBall(QStringLiteral("LONGID"), QStringLiteral("Long"));
    auto s = makeSheet();
    records::StoredGame g;
    g.fouls[4] = true;
    g.fouls[11] = true;
    for (int j = 0; j < 12; ++j)
        g.pins[j] = rackOf(j % 2 ? "2222222113" : "3322222111");
    // Rack 4 carries a foul, so it gets a pin string without first-ball pins.
    g.pins[4] = rackOf("3311111111");
    g.handicap = QStringLiteral("7");
    g.year = QStringLiteral("2023");
    g.month = QStringLiteral("12");
    g.day = QStringLiteral("01");
    g.gameNo = QStringLiteral("14");
    // The first five characters of LONGID, which is all of an id that is read back from a list.
    g.ball1Id = QStringLiteral("LONGI");
    g.ball2Id = QStringLiteral("B01");
    g.attribute = QStringLiteral("X 1");
    s->showStoredGame(g);

    const records::SheetValues v = s->sheetValues();
    QCOMPARE(v.year, g.year);
    QCOMPARE(v.month, g.month);
    QCOMPARE(v.day, g.day);
    QCOMPARE(v.gameNo, g.gameNo);
    QCOMPARE(v.ball1Id, g.ball1Id);
    QCOMPARE(v.ball2Id, g.ball2Id);
    QCOMPARE(v.attribute, g.attribute);
    QVERIFY(v.game.pins == g.pins);
    QVERIFY(v.game.fouls == g.fouls);
    QCOMPARE(QString::fromStdString(v.game.handicap), g.handicap);

    // The expected score comes from the engine and not from a number written here. The test is
    // about the sheet handing over the pins, fouls and handicap unchanged, while the scoring rules
    // are taken as given.
    scoring::Game expected;
    expected.pins = g.pins;
    expected.fouls = g.fouls;
    expected.handicap = "7";
    const scoring::ScoreResult r = scoring::CalcScore(expected);
    QCOMPARE(v.score, r.score);
    QCOMPARE(v.total, r.total);
    // The last point box holds the score without the handicap; the total box includes it.
    QCOMPARE(s->pointsBox(9)->text(), QStringLiteral(" %1").arg(r.score));
    QCOMPARE(s->box(SheetBox::Total)->text(), QString::number(r.total));
}

void TestGameScore::buttonsRunTheirCommands_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("command");
    // The name serves as the row's title and as the text the command notes when it runs, so it has
    // to match one of the names in buttonsRunTheirCommands exactly.
    const auto row = [](const char* name, SheetButton b, const QString& caption) {
        QTest::newRow(name) << int(b) << caption << QString::fromLatin1(name);
    };
    row("registerGame", SheetButton::Register, Msg::registerGame());
    row("deleteGame", SheetButton::Delete, Msg::deleteGame());
    row("next", SheetButton::Next, Msg::next());
    row("previous", SheetButton::Previous, Msg::previous());
    row("search", SheetButton::Search, Msg::search());
    row("stats", SheetButton::Stats, Msg::stats());
    row("about", SheetButton::About, Msg::about());
    row("dbSet", SheetButton::DbSet, Msg::dbSet());
    row("ballRegister", SheetButton::BallRegister, Msg::ballRegister());
}

void TestGameScore::buttonsRunTheirCommands() {
    QFETCH(int, button);
    QFETCH(QString, caption);
    QFETCH(QString, command);
    auto s = makeSheet();
    s->show();
    QCOMPARE(s->button(SheetButton(button))->text(), caption);

    // Without a command the button does nothing.
    QTest::mouseClick(s->button(SheetButton(button)), Qt::LeftButton);

    QStringList ran;
    // Makes a command that writes its own name into the list. A button wired to the wrong command
    // shows up as a wrong name, and one that runs twice as a second entry.
    auto note = [&ran](const char* name) {
        return [&ran, name] { ran << QString::fromLatin1(name); };
    };
    // The commands are given by position, so this order has to follow the order of the members in
    // the sheet's command type.
    s->setCommands({note("registerGame"), note("deleteGame"), note("next"), note("previous"),
                    note("search"), note("stats"), note("about"), note("dbSet"),
                    note("ballRegister")});
    QTest::mouseClick(s->button(SheetButton(button)), Qt::LeftButton);
    QCOMPARE(ran, QStringList{command});
    // None of these buttons may calculate as a side effect.
    QVERIFY(noMarksOrPoints(*s));
}

void TestGameScore::failingCommandIsReported() {
    auto s = makeSheet();
    s->show();
    // The command destroys the table and then reads it, so it fails while the click is being
    // handled. The sheet has to turn that into a single message, because an exception must not
    // travel on through Qt's event handling.
    s->setCommands({.ballRegister = [&] {
        QSqlQuery q(db_->connection());
        QVERIFY(q.exec(QStringLiteral("DROP TABLE Bowl")));
        s->LoadBowlList();
    }});
    QTest::mouseClick(s->button(SheetButton::BallRegister), Qt::LeftButton);
    QCOMPARE(ui_.messages.size(), 1);
}

void TestGameScore::positionIsRestoredAndStored() {
    // The text holds the top before the left edge, both in twips: 1500 / 15 = 100 down and 3000 /
    // 15 = 200 across. It is written before the sheet is made, which is when it is read.
    settings_->write(QStringLiteral("FRMSet"), QStringLiteral("GameScore"),
                     QStringLiteral(" 1500. 3000"));
    auto s = makeSheet();
    QCOMPARE(s->frameGeometry().topLeft(), QPoint(200, 100));
    s->move(300, 150);
    // Closing stores the position, turned back into twips with the top first: 150 * 15 = 2250 and
    // 300 * 15 = 4500.
    s->close();
    QCOMPARE(settings_->read(QStringLiteral("FRMSet"), QStringLiteral("GameScore")),
             QStringLiteral(" 2250. 4500"));
}

// The sheet as the screenshot of the program draws it (two balls, game 1 of
// 7 March 2024 with a strike, a spare, a foul and three balls in the 10th),
// pixel for pixel the picture in docs/ (which scripts/screenshots draws; a
// change to the sheet's looks made on purpose draws it anew). When it
// differs, the sheet drawn is left as sheet-drawn.png in the test's build folder.
void TestGameScore::drawsItsReferencePicture() {
    QSqlQuery q(db_->connection());
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, "
                                     "BowlOpt, BowlMaker) VALUES (?, ?, ?, ?, ?, ?)")));
    for (const QVariantList& ball :
         {QVariantList{QStringLiteral("B01"), QStringLiteral("Storm Phaze"), 15.0,
                       QStringLiteral("Solid"), QStringLiteral("Hook"), QStringLiteral("Storm")},
          QVariantList{QStringLiteral("B02"), QStringLiteral("Spare Plastic"), 14.0,
                       QStringLiteral("Polyester"), QStringLiteral("Straight"),
                       QStringLiteral("Brunswick")}}) {
        // Binds the six values in column order. After exec() Qt starts binding at the first place
        // again, so the one prepared query serves both balls.
        for (const QVariant& v : ball)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    // The program's fonts, as at start-up; the tests' own font comes back after.
    const QFont testFont = QApplication::font();
    platform::installFontSubstitutes();
    platform::installApplicationFont();
    // Restores the font on every way out, including a failed check that returns early. It is
    // declared before the sheet, so it runs after the sheet is gone.
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(testFont); });

    auto s = makeSheet();
    s->LoadBowlList();
    records::StoredGame g;
    // By ten-pin rules the frames come to 20, 30, 38, 47, 56, 76, 86, 92, 101 and 121, and the
    // handicap of 20 makes 141. The tenth is a strike, nine pins and the last pin, which uses up
    // its three balls, so the last rack stays standing.
    const char* racks[12] = {"2222222222", "2222222333", "3333333311", "2222222331",
                             "2222222221", "2222222222", "2222222233", "3333331111",
                             "2222223331", "2222222222", "2222222223", "1111111111"};
    for (int j = 0; j < 12; ++j)
        g.pins[j] = rackOf(racks[j]);
    g.fouls[2] = true;
    g.year = QStringLiteral("2024");
    g.month = QStringLiteral("03");
    g.day = QStringLiteral("07");
    g.gameNo = QStringLiteral("1");
    g.handicap = QStringLiteral("20");
    g.ball1Id = QStringLiteral("B01");
    g.ball2Id = QStringLiteral("B02");
    g.attribute = QStringLiteral("LEAG");
    s->showStoredGame(g);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));

    const QString file = QStringLiteral(PINVORA_SOURCE_DIR "/docs/sheet.png");
    // Both pictures are brought to the same format, so that pixel() compares like with like. A
    // file that cannot be read gives a null image, which the next check reports with its path.
    const QImage reference = QImage(file).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!reference.isNull(), qPrintable(file));
    const QImage drawn = s->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    qsizetype different = 0;
    QPoint first(-1, -1);
    // Pixels are compared only when the sizes agree, as pixel() must not be asked outside an
    // image. The count goes up with each difference, and the position is kept for the first one,
    // the leftmost in the topmost row that differs.
    if (drawn.size() == reference.size())
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != reference.pixel(x, y) && different++ == 0)
                    first = QPoint(x, y);
    // The picture has to be saved before the checks below, because a failed check leaves the
    // function at once.
    if (drawn.size() != reference.size() || different > 0)
        drawn.save(QStringLiteral(PINVORA_TEST_OUT_DIR "/sheet-drawn.png"));
    QCOMPARE(drawn.size(), reference.size());
    QVERIFY2(different == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at %2, %3")
                                            .arg(different)
                                            .arg(first.x())
                                            .arg(first.y())));
}

// Supplies a main() that creates the QApplication the widgets need and runs the test's slots. The
// moc file is included after it because the class with Q_OBJECT is declared in a source file and
// not in a header.
QTEST_MAIN(TestGameScore)
#include "tst_gamescore.moc"
