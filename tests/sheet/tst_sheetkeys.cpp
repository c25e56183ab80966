// Games typed on the real score sheet (offscreen, keys sent to whatever has
// the focus) against the same games clicked in with the mouse: the stored
// values agree and the keyboard takes at most half the actions. Also the
// current ball as drawn, Esc and the focus, Tab order, the number boxes'
// selection and the crisp marks.

#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/FrameBox.h"
#include "records/core/Context.h"
#include "records/core/GameCommands.h"
#include "records/core/GameStore.h"
#include "records/core/RecordsMessages.h"
#include "resources/Bitmaps.h"
#include "scoring/core/Engine.h"
#include "sheet/core/SheetLayout.h"
#include "sheet/core/SheetMessages.h"
#include "sheet/widgets/ContextDialogs.h"
#include "sheet/widgets/GameScore.h"
#include "sheet/widgets/KeyList.h"
#include "sheet/widgets/RackPins.h"
#include "sheet/widgets/SheetWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <memory>

using namespace pinvora;
using sheet::GameScore;
using sheet::SheetBox;
using sheet::SheetButton;
using Msg = sheet::SheetMessages;

namespace {

const QString kStrike = QStringLiteral("2222222222");
const QString kOpen = QStringLiteral("1111111111");

// A rack with n pins down on the first ball and s on the second, as the
// engine's tests write them.
QString knock(int n, int s) {
    return QString(n, QChar('2')) + QString(s, QChar('3')) + QString(10 - n - s, QChar('1'));
}

QStringList times(int n, const QString& rack) {
    return QStringList(n, rack);
}

// The whole games of the engine's tests and the screenshots' sample game:
// racks as pin strings, the foul boxes, and the keys that type them.
struct SampleGame {
    QStringList racks;
    QList<int> fouls;
    QString keys;
};

QList<std::pair<const char*, SampleGame>> sampleGames() {
    QStringList chain;
    for (int i = 0; i < 9; ++i)
        chain << (i % 2 == 0 ? kStrike : knock(5, 5));
    chain << knock(5, 5) << kStrike;
    const QString fiveSpare = QStringLiteral("67890/");
    return {
        {"perfect game", {times(12, kStrike), {}, QStringLiteral("XXXXXXXXXXXX")}},
        {"strike and spare chain",
         {chain,
          {},
          "X" + fiveSpare + "X" + fiveSpare + "X" + fiveSpare + "X" + fiveSpare + "X" + fiveSpare +
              "X"}},
        {"290", {times(11, kStrike) << kOpen, {}, QStringLiteral("XXXXXXXXXXX-")}},
        {"marks of frames 1-9, spare and strike in frame 10",
         {{kStrike, knock(0, 0), knock(0, 10), knock(7, 3), knock(7, 2), knock(0, 4), knock(0, 10),
           knock(0, 0), knock(9, 0), knock(8, 2), kStrike},
          {5, 6, 7},
          QStringLiteral("X---/890/890 0 F567890 F/F-0-90/X")}},
        {"spares all through",
         {times(10, knock(5, 5)) << knock(4, 0),
          {},
          QStringLiteral("67890/67890/67890/67890/67890/67890/67890/67890/67890/67890/"
                         "567890 ")}},
        {"sample game",
         {{kStrike, knock(7, 3), knock(0, 8), knock(7, 2), knock(9, 0), kStrike, knock(8, 2),
           knock(0, 6), knock(6, 3), kStrike, knock(9, 1)},
          {2},
          QStringLiteral("X890/F90 890 0 0-X90/-7890 7890 0 X0/")}},
    };
}

// Game 1 of 7 March 2024, attribute L.
void startNight(GameScore& s) {
    s.box(SheetBox::Year)->setText(QStringLiteral("2024"));
    s.box(SheetBox::Month)->setText(QStringLiteral("3"));
    s.box(SheetBox::Day)->setText(QStringLiteral("7"));
    s.box(SheetBox::GameNumber)->setText(QStringLiteral("1"));
    s.box(SheetBox::Attribute)->setText(QStringLiteral("L"));
}

QString rackText(const GameScore& s, int j) {
    QString t;
    for (int p = 1; p <= 10; ++p)
        t += QChar(u'0' + s.model().pinState(j, p));
    return t;
}

void compareGame(const GameScore& s, const SampleGame& g) {
    for (int j = 0; j < 12; ++j) {
        QCOMPARE(rackText(s, j), j < g.racks.size() ? g.racks[j] : kOpen);
        QCOMPARE(s.model().foul(j), g.fouls.contains(j));
    }
}

// The mouse, as a new user enters a rack: the foul box, × for a strike, and
// every other pin clicked to its state.
int clickPinByPin(GameScore& s, int j, const QString& rack, bool foul) {
    int clicks = 0;
    // A control, or a pin of the rack (pin > 0) in its middle.
    const auto click = [&](QWidget* w, int pin = 0) {
        QTest::mouseClick(w, Qt::LeftButton, {},
                          pin ? s.rackPins(j)->pinRect(pin).center() : QPoint());
        ++clicks;
    };
    if (foul)
        click(s.foulBox(j));
    if (!foul && rack == kStrike) {
        click(s.strikeButton(j));
        return clicks;
    }
    for (int p = 1; p <= 10; ++p) {
        while (s.rackPins(j)->state(p) != rack.at(p - 1).digitValue())
            click(s.rackPins(j), p);
    }
    return clicks;
}

// The × shortcut: strike first, then the pins clicked back up (under a foul,
// where × takes nothing, the foul box and the pins).
int clickStrikeFirst(GameScore& s, int j, const QString& rack, bool foul) {
    int clicks = 0;
    if (foul) {
        QTest::mouseClick(s.foulBox(j), Qt::LeftButton);
        ++clicks;
    } else if (rack != kOpen) {
        QTest::mouseClick(s.strikeButton(j), Qt::LeftButton);
        ++clicks;
    }
    for (int p = 1; p <= 10; ++p) {
        while (s.rackPins(j)->state(p) != rack.at(p - 1).digitValue()) {
            QTest::mouseClick(s.rackPins(j), Qt::LeftButton, {},
                              s.rackPins(j)->pinRect(p).center());
            ++clicks;
        }
    }
    return clicks;
}

} // namespace

class TestSheetKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gamesTypedAndClicked_data();
    void gamesTypedAndClicked();
    void currentBallIsDrawn();
    void keysInTextBoxesStayThere();
    void refusedKeyBeeps();
    void clickOnTheRacksTakesTheFocus();
    void numberBoxSelectsOnClick();
    void tabFollowsReadingOrder();
    void keyListOverTheRacks();
    void typingStartsOnTheRacks();
    void refusedKeySaysWhyAtTheRack();
    void nightOfThreeGames();
    void nextGameFromATextBox();
    void registerUndoAndCloseByKeys();
    void nightInContext();
    void contextBadInputChangesNothing();
    void nightAndBowlerDialogsStore();
    void contextByMouseAndClear();
    void f1OpensTheKeyList();
    void keyListGoesBesideTheSheet_data();
    void keyListGoesBesideTheSheet();
    void marksAreCrisp_data();
    void marksAreCrisp();

private:
    void makeSheet();
    // Types the characters into whatever has the focus; returns the keys sent.
    int type(const QString& keys);
    int registerGame();
    void addBalls();
    // Ctrl+L, the lanes typed and Enter in the lanes dialog: the keys.
    int typeLanes(const QString& lanes);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<platform::Database> db_;
    std::unique_ptr<platform::Settings> settings_;
    std::unique_ptr<records::GameStore> store_;
    std::unique_ptr<GameScore> sheet_;
    std::unique_ptr<records::GameCommands> commands_;
    platform::ScriptedUi ui_;
};

void TestSheetKeys::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
}

void TestSheetKeys::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    const QString path = dir_->filePath(QStringLiteral("pinvora.mdb"));
    platform::Database::create(path);
    db_ = platform::Database::open(path);
    settings_ = std::make_unique<platform::Settings>(QStringLiteral("pinvora-sheetkeys-test"));
    settings_->write(QStringLiteral("FRMSet"), QStringLiteral("GameScore"), QString());
    ui_ = platform::ScriptedUi();
    makeSheet();
}

void TestSheetKeys::cleanup() {
    commands_.reset();
    sheet_.reset();
    store_.reset();
    db_.reset();
    settings_.reset();
    dir_.reset();
}

void TestSheetKeys::makeSheet() {
    sheet_ = std::make_unique<GameScore>(*db_, *settings_, ui_);
    store_ = std::make_unique<records::GameStore>(*db_);
    commands_ = std::make_unique<records::GameCommands>(*sheet_, *store_, ui_);
    sheet_->setCommands({.registerGame = [this] { commands_->Register(); },
                         .deleteGame = [this] { commands_->Delete(); },
                         .nextGame = [this] { commands_->NextGame(); },
                         .undo = [this] { commands_->Undo(); },
                         .mayClose = [this] { return commands_->mayClose(); }});
    sheet_->show();
    sheet_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(sheet_.get()));
}

int TestSheetKeys::type(const QString& keys) {
    for (QChar c : keys) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : sheet_.get(), c.toLatin1());
    }
    return int(keys.size());
}

// 登録 and its question: two actions.
int TestSheetKeys::registerGame() {
    const qsizetype asked = ui_.questions.size();
    QTest::mouseClick(sheet_->button(SheetButton::Register), Qt::LeftButton);
    return 1 + int(ui_.questions.size() - asked);
}

void TestSheetKeys::gamesTypedAndClicked_data() {
    QTest::addColumn<QStringList>("racks");
    QTest::addColumn<QList<int>>("fouls");
    QTest::addColumn<QString>("keys");
    for (const auto& [name, g] : sampleGames())
        QTest::newRow(name) << g.racks << g.fouls << g.keys;
}

// The keyboard path against both mouse paths, on the real window from a
// fresh sheet, each registered through 登録 (the date and game number are
// the same for all and not counted).
void TestSheetKeys::gamesTypedAndClicked() {
    QFETCH(QStringList, racks);
    QFETCH(QList<int>, fouls);
    QFETCH(QString, keys);
    const SampleGame g{racks, fouls, keys};
    const auto prepare = [this] {
        QTest::mouseClick(sheet_->button(SheetButton::Clear), Qt::LeftButton);
        sheet_->box(SheetBox::GameNumber)->setText(QStringLiteral("1"));
        sheet_->setFocus(); // as Esc or a click on the racks leaves it
    };

    prepare();
    const int typed = type(g.keys) + registerGame();
    compareGame(*sheet_, g);
    QCOMPARE(sheet_->entry().position().complete(), true);
    QCOMPARE(ui_.beeps, 0);
    QVERIFY2(ui_.messages.isEmpty(), qPrintable(ui_.messages.join(u'|')));
    const records::SheetValues typedValues = sheet_->sheetValues();
    QCOMPARE(int(typedValues.score), int(scoring::CalcScore(typedValues.game).score));

    int paths[2] = {0, 0};
    for (int path = 0; path < 2; ++path) {
        prepare();
        for (int j = 0; j < g.racks.size(); ++j) {
            const bool foul = g.fouls.contains(j);
            paths[path] += path == 0 ? clickPinByPin(*sheet_, j, g.racks[j], foul)
                                     : clickStrikeFirst(*sheet_, j, g.racks[j], foul);
        }
        paths[path] += registerGame();
        compareGame(*sheet_, g);
        // Stored identically: the same values go to the record.
        const records::SheetValues v = sheet_->sheetValues();
        QCOMPARE(v.game.pins, typedValues.game.pins);
        QCOMPARE(v.game.fouls, typedValues.game.fouls);
        QCOMPARE(v.score, typedValues.score);
        QCOMPARE(v.total, typedValues.total);
    }
    qInfo("%s: keys %d, mouse pin by pin %d, with the x shortcut %d", QTest::currentDataTag(),
          typed, paths[0], paths[1]);
    // A game of strikes takes one key a ball; any other game at most half
    // the actions of a new user's mouse.
    const int strikes = int(g.racks.count(kStrike));
    if (strikes >= 11)
        QCOMPARE(typed, 12 + 2);
    else
        QVERIFY2(2 * typed <= paths[0], "at most half the actions of the mouse");
}

void TestSheetKeys::currentBallIsDrawn() {
    GameScore& s = *sheet_;
    s.setFocus();
    const auto current = [&](int frame, int ball) {
        for (int f = 0; f < 10; ++f) {
            for (int b = 0; b < (f == 9 ? 3 : 2); ++b)
                QCOMPARE(s.ballMark(f, b)->highlighted(), f == frame && b == ball);
            auto* box = static_cast<platform::FrameBox*>(s.pinBox(f));
            QCOMPARE(!box->highlight().isEmpty(), f == frame);
        }
    };
    current(0, 0);
    QCOMPARE(s.rackPins(0)->wash(1), sheet::kCurrentBallColour);
    QVERIFY(!s.rackPins(1)->wash(1).isValid());

    type(QStringLiteral("X7"));
    current(1, 0);
    QCOMPARE(s.rackPins(1)->wash(7), sheet::kMarkedPinColour);
    QCOMPARE(s.rackPins(1)->wash(1), sheet::kCurrentBallColour);
    QVERIFY(!s.rackPins(0)->wash(1).isValid());
    // The sheet is calculated after every ball.
    QCOMPARE(s.ballMark(0, 1)->glyph(), int(scoring::Strike));
    type(QStringLiteral(" "));
    current(1, 1);
    QCOMPARE(s.ballMark(1, 0)->glyph(), int(scoring::Digit1) + 8);

    // Frame 10: the rack's column, then the mark boxes of its later balls.
    type(QStringLiteral("/XXXXXXX"));
    current(9, 0);
    const QRect rack9 = static_cast<platform::FrameBox*>(s.pinBox(9))->highlight();
    type(QStringLiteral("X"));
    current(9, 1);
    const QRect rack10 = static_cast<platform::FrameBox*>(s.pinBox(9))->highlight();
    QVERIFY(rack10.left() > rack9.right() - 3);
    QVERIFY(rack10.contains(s.rackPins(10)->place(7).center()));
    type(QStringLiteral("X"));
    current(9, 2);
    type(QStringLiteral("X"));
    current(-1, -1);

    // After a shown game and after クリア: rack 1, first ball.
    records::StoredGame stored;
    stored.pins = s.model().game().pins;
    s.showStoredGame(stored);
    current(0, 0);
    type(QStringLiteral("X"));
    QTest::mouseClick(s.button(SheetButton::Clear), Qt::LeftButton);
    current(0, 0);
}

void TestSheetKeys::keysInTextBoxesStayThere() {
    GameScore& s = *sheet_;
    QLineEdit* attribute = s.box(SheetBox::Attribute);
    attribute->setFocus();
    attribute->clear();
    type(QStringLiteral("x-1 "));
    QCOMPARE(attribute->text(), QStringLiteral("x-1 "));
    QCOMPARE(rackText(s, 0), kOpen);
    // Esc gives the focus back to the racks; the same keys then type balls.
    QTest::keyClick(attribute, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), &s);
    type(QStringLiteral("x-1 "));
    QCOMPARE(attribute->text(), QStringLiteral("x-1 "));
    QCOMPARE(rackText(s, 0), kStrike);
    QCOMPARE(rackText(s, 1), QStringLiteral("1333333333"));
    // Enter still calculates wherever the focus is; ← goes back a ball.
    QTest::keyClick(&s, Qt::Key_Left);
    QCOMPARE(rackText(s, 1), kOpen);
    QTest::keyClick(s.box(SheetBox::Year), Qt::Key_Return);
    QCOMPARE(s.pointsBox(0)->text(), QStringLiteral(" 10"));
    // A focused button or foul box types balls too: Space commits, not clicks.
    s.foulBox(1)->setFocus();
    type(QStringLiteral(" "));
    QVERIFY(!s.foulBox(1)->isChecked());
    QCOMPARE(rackText(s, 1), QStringLiteral("3333333333"));
}

void TestSheetKeys::refusedKeyBeeps() {
    GameScore& s = *sheet_;
    s.setFocus();
    type(QStringLiteral("/"));
    QCOMPARE(ui_.beeps, 1);
    type(QStringLiteral("123 4"));
    QCOMPARE(ui_.beeps, 2);
    QCOMPARE(rackText(s, 0), QStringLiteral("1112222222"));
    QCOMPARE(s.entry().position(), (sheet::BallPosition{0, 1}));
    QVERIFY(!s.entry().marked(4));
}

void TestSheetKeys::clickOnTheRacksTakesTheFocus() {
    GameScore& s = *sheet_;
    s.box(SheetBox::Year)->setFocus();
    QTest::mouseClick(s.rackPins(0), Qt::LeftButton, {}, s.rackPins(0)->pinRect(5).center());
    QCOMPARE(QApplication::focusWidget(), &s);
    type(QStringLiteral("X"));
    QCOMPARE(rackText(s, 0), kStrike);
}

void TestSheetKeys::numberBoxSelectsOnClick() {
    GameScore& s = *sheet_;
    QTest::mouseClick(s.button(SheetButton::Calculate), Qt::LeftButton);
    QLineEdit* handicap = s.box(SheetBox::Handicap);
    QCOMPARE(handicap->text(), QStringLiteral("0"));
    QTest::mouseClick(handicap, Qt::LeftButton);
    QCOMPARE(handicap->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(handicap, QStringLiteral("25"));
    QCOMPARE(handicap->text(), QStringLiteral("25"));
    // A second click in a box that has the focus places the cursor as usual.
    QTest::mouseClick(handicap, Qt::LeftButton);
    QVERIFY(handicap->selectedText().isEmpty());
}

void TestSheetKeys::tabFollowsReadingOrder() {
    GameScore& s = *sheet_;
    const QList<QWidget*> order{s.box(SheetBox::Year),
                                s.box(SheetBox::Month),
                                s.box(SheetBox::Day),
                                s.box(SheetBox::GameNumber),
                                s.box(SheetBox::Attribute),
                                s.box(SheetBox::Handicap),
                                s.ballList(0),
                                s.ballList(1),
                                s.spareButton(0),
                                s.foulBox(0),
                                s.strikeButton(0),
                                s.spareButton(1)};
    order.first()->setFocus();
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    // Tab selects a number box's text.
    s.box(SheetBox::Month)->setText(QStringLiteral("03"));
    s.box(SheetBox::Year)->setFocus();
    QTest::keyClick(s.box(SheetBox::Year), Qt::Key_Tab);
    QCOMPARE(s.box(SheetBox::Month)->selectedText(), QStringLiteral("03"));
}

void TestSheetKeys::keyListOverTheRacks() {
    for (int f = 0; f < 10; ++f)
        QCOMPARE(sheet_->pinBox(f)->toolTip(), Msg::entryKeys());
}

// A fresh sheet, クリア and a game shown all leave the keys on the racks:
// X is rack 1's strike at once, never a character in the year box.
void TestSheetKeys::typingStartsOnTheRacks() {
    GameScore& s = *sheet_;
    QCOMPARE(QApplication::focusWidget(), &s);
    type(QStringLiteral("X"));
    QCOMPARE(rackText(s, 0), kStrike);
    QVERIFY(s.box(SheetBox::Year)->text().isEmpty());

    s.box(SheetBox::Year)->setFocus();
    QTest::mouseClick(s.button(SheetButton::Clear), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), &s);
    type(QStringLiteral("9"));
    QVERIFY(s.entry().marked(9));

    s.box(SheetBox::Attribute)->setFocus();
    records::StoredGame stored;
    stored.year = QStringLiteral("2019");
    stored.month = QStringLiteral("05");
    stored.day = QStringLiteral("12");
    stored.gameNo = QStringLiteral("1");
    for (auto& rack : stored.pins)
        rack.fill(scoring::Standing);
    s.showStoredGame(stored);
    QCOMPARE(QApplication::focusWidget(), &s);
    // Tab still reaches the date first.
    QTest::keyClick(&s, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), s.box(SheetBox::Year));
}

// A count typed where a leave is wanted: the beep, and the reason as a tip
// at the rack.
void TestSheetKeys::refusedKeySaysWhyAtTheRack() {
    GameScore& s = *sheet_;
    type(QStringLiteral("X7 "));
    QCOMPARE(ui_.beeps, 0);
    type(QStringLiteral("1"));
    QCOMPARE(ui_.beeps, 1);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), Msg::pinAlreadyDown(1));
    // A key that fits takes the tip away.
    type(QStringLiteral("/"));
    QTRY_VERIFY(!QToolTip::isVisible());
    QCOMPARE(rackText(s, 1), QStringLiteral("2222223222"));
}

// Three games of one night, from the fresh sheet as start-up leaves it to
// the third 登録: the keys of each game, 登録 with its question, and N
// between games; nothing else. The games are stored as 1, 2 and 3 of the
// date, balls and attribute kept.
void TestSheetKeys::nightOfThreeGames() {
    GameScore& s = *sheet_;
    startNight(s);
    const QStringList games{QStringLiteral("X890/F90 890 0 0-X90/-7890 7890 0 X0/"),
                            QStringLiteral("XXXXXXXXXXX-"),
                            QStringLiteral("67890/67890/67890/67890/67890/67890/67890/67890/"
                                           "67890/67890/567890 ")};
    int actions = 0;
    for (int g = 0; g < games.size(); ++g) {
        if (g > 0)
            actions += type(QStringLiteral("n"));
        QCOMPARE(s.box(SheetBox::GameNumber)->text(), QString::number(g + 1));
        actions += type(games[g]);
        QVERIFY(s.entry().position().complete());
        actions += registerGame();
    }
    QCOMPARE(ui_.beeps, 0);
    QVERIFY2(ui_.messages.isEmpty(), qPrintable(ui_.messages.join(u'|')));
    // Only 登録 asks: each game registered is the game N leaves.
    QCOMPARE(ui_.questions.size(), 3);
    for (int no = 1; no <= 3; ++no) {
        QVERIFY(store_->find(records::GameKey{QStringLiteral("2024/03/07"), no}));
        QCOMPARE(store_->currentGame().attribute, QStringLiteral("L"));
        // A night without any context: no lanes, no rack rows, nothing shown.
        QVERIFY(store_->currentGame().lanes.isEmpty());
        QCOMPARE(records::rackContexts(store_->currentGame()), records::RackContexts{});
    }
    QVERIFY(s.contextLine()->isHidden());
    for (int f = 0; f < 10; ++f)
        QVERIFY(!s.frameContext(f) || s.frameContext(f)->isHidden());
    qInfo("a night of three games: %d actions (keys %lld, 登録 and its question 2 each, N 2)",
          actions, games.join(QString()).size());
    QCOMPARE(actions, int(games.join(QString()).size()) + 3 * 2 + 2);
}

void TestSheetKeys::addBalls() {
    QSqlQuery q(db_->connection());
    for (const auto& [id, name] : {std::pair{"B01", "Storm"}, {"B02", "Spare"}, {"B03", "Hammer"}}) {
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName) VALUES (?, ?)")));
        q.addBindValue(QString::fromLatin1(id));
        q.addBindValue(QString::fromLatin1(name));
        QVERIFY(q.exec());
    }
    sheet_->LoadBowlList();
    sheet_->ballList(0)->setCurrentIndex(1); // B01, the strike ball
    sheet_->ballList(1)->setCurrentIndex(2); // B02, the spare ball
}

int TestSheetKeys::typeLanes(const QString& lanes) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    sheet::LanesDialog* d = sheet_->lanesDialog();
    if (!d)
        return 0;
    d->lanes->selectAll();
    QTest::keyClicks(d->lanes, lanes);
    QTest::keyClick(d->lanes, Qt::Key_Return);
    return 2 + int(lanes.size());
}

// A night of three games with a strike ball and a spare ball in the lists
// and a lane pair: the lanes once (Ctrl+L, 13-14, Enter), nothing more per
// game; a change of ball for the rest of game 1 and three tags are a key
// each. Stored after 登録: each rack's lane, game 1 from 13, game 2 from 14,
// game 3 from 13, the 10th frame's racks on its lane; the changed ball from
// rack 3 on (first throws only); the tags where typed.
void TestSheetKeys::nightInContext() {
    addBalls();
    GameScore& s = *sheet_;
    startNight(s);
    s.setFocus();
    int actions = typeLanes(QStringLiteral("13-14"));
    QVERIFY(!s.lanesDialog() || s.lanesDialog()->isHidden());
    QCOMPARE(s.lanes(), QStringLiteral("13-14"));
    // Game 1: pocket on rack 1, Hammer (↑ from Storm: the last) from rack 3, pocket on rack 4.
    actions += type(QStringLiteral("Xp9 /"));
    QTest::keyClick(&s, Qt::Key_Up);
    ++actions;
    QVERIFY(s.contextLine()->toolTip().contains(Msg::throwBall(0, QStringLiteral("B03"))));
    actions += type(QStringLiteral("XXp7 /XXXXXXX"));
    QVERIFY(s.entry().position().complete());
    QCOMPARE(s.frameContext(0)->toolTip(), QStringLiteral("13 P"));
    QCOMPARE(s.frameContext(3)->toolTip(), QStringLiteral("14 P B03"));
    QVERIFY(s.frameContext(3)->isVisible());
    QCOMPARE(s.frameContext(9)->toolTip(), QStringLiteral("14 B03"));
    actions += registerGame();
    actions += type(QStringLiteral("n"));
    actions += type(QStringLiteral("XXXXXXXXXXXX"));
    actions += registerGame();
    actions += type(QStringLiteral("n"));
    // Game 3: high on rack 5.
    actions += type(QStringLiteral("9 /9 /9 /9 /9 h/9 /9 /9 /9 /9 /X"));
    actions += registerGame();
    QCOMPARE(ui_.beeps, 0);
    QVERIFY2(ui_.messages.isEmpty(), qPrintable(ui_.messages.join(u'|')));

    const int firstLane[3] = {13, 14, 13};
    for (int no = 1; no <= 3; ++no) {
        QVERIFY(store_->find(records::GameKey{QStringLiteral("2024/03/07"), no}));
        const records::GameRecord& g = store_->currentGame();
        QCOMPARE(g.lanes, QStringLiteral("13-14"));
        const records::RackContexts racks = records::rackContexts(g);
        for (int r = 0; r < 12; ++r) {
            const int first = firstLane[no - 1], other = 27 - first;
            const bool inGame = r < 10 || no != 3 || r == 10;
            QCOMPARE(racks[r].lane,
                     inGame ? std::optional<int>(std::min(r, 9) % 2 == 0 ? first : other)
                            : std::nullopt);
            QCOMPARE(racks[r].ball1, no == 1 && r >= 2 ? QStringLiteral("B03") : QString());
            QVERIFY(racks[r].ball2.isEmpty());
            QString tag;
            if (no == 1 && (r == 0 || r == 3))
                tag = QStringLiteral("pocket");
            if (no == 3 && r == 4)
                tag = QStringLiteral("high");
            QCOMPARE(racks[r].tag, tag);
        }
    }
    // The same three games' keys alone, 登録 with its question and N.
    const int plain = int(QStringLiteral("X9 /XX7 /XXXXXXX").size()) + 12 +
                      int(QStringLiteral("9 /").repeated(10).size()) + 1 + 3 * 2 + 2;
    qInfo("a night of three games with two balls and lanes 13-14: %d actions, %d of them for "
          "the lanes, one for a change of ball, three for tags",
          actions, actions - plain - 4);
    QCOMPARE(actions, plain + 7 + 1 + 3);

    // The sheet started again on game 4 (as after a restart): the lanes
    // dialog offers the pair and the other lane than game 3 started on;
    // for another attribute's night, nothing.
    QTest::mouseClick(s.button(SheetButton::Clear), Qt::LeftButton);
    s.box(SheetBox::GameNumber)->setText(QStringLiteral("4"));
    s.box(SheetBox::Attribute)->setText(QStringLiteral("L"));
    s.openLanes();
    QVERIFY(s.lanesDialog());
    QCOMPARE(s.lanesDialog()->lanes->text(), QStringLiteral("13-14"));
    QCOMPARE(s.lanesDialog()->firstLane->text(), QStringLiteral("14"));
    s.lanesDialog()->okButton()->click();
    QCOMPARE(s.rackContexts()[0].lane, std::optional<int>(14));
    QTest::mouseClick(s.button(SheetButton::Clear), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.box(SheetBox::GameNumber)->setText(QStringLiteral("2"));
    s.box(SheetBox::Attribute)->setText(QStringLiteral("P"));
    s.openLanes();
    QVERIFY(s.lanesDialog());
    QVERIFY(s.lanesDialog()->lanes->text().isEmpty());
    QVERIFY(s.lanesDialog()->firstLane->text().isEmpty());
}

// A ball key with no ball registered, a tag before any first ball, lanes
// of neither form or a lane outside 1-999, a first lane off the pair, a
// pattern length outside 20-60: the reason, and nothing changes.
void TestSheetKeys::contextBadInputChangesNothing() {
    GameScore& s = *sheet_;
    QTest::keyClick(&s, Qt::Key_Down);
    QTest::keyClick(&s, 'p');
    QCOMPARE(ui_.beeps, 2);
    QVERIFY(!s.context().any());
    QVERIFY(s.contextLine()->isHidden());

    QTest::keyClick(&s, Qt::Key_L, Qt::ControlModifier);
    sheet::LanesDialog* d = s.lanesDialog();
    QVERIFY(d);
    const struct {
        const char* lanes;
        const char* first;
        QString why;
    } bad[] = {
        {"13-1000", "", Msg::lanesNotOfForm()},
        {"0", "", Msg::lanesNotOfForm()},
        {"13-14", "15", Msg::firstNotOnLanes(QStringLiteral("13-14"))},
        {"13-14", "l3", Msg::laneNotANumber()},
    };
    for (const auto& b : bad) {
        d->lanes->setText(QString::fromLatin1(b.lanes));
        d->firstLane->setText(QString::fromLatin1(b.first));
        d->okButton()->click();
        QCOMPARE(ui_.messages.last(), b.why);
        QVERIFY(d->isVisible());
        QVERIFY(s.lanes().isEmpty());
        QVERIFY(!s.context().any());
    }
    d->reject();

    s.box(SheetBox::Year)->setText(QStringLiteral("2024"));
    s.box(SheetBox::Month)->setText(QStringLiteral("3"));
    s.box(SheetBox::Day)->setText(QStringLiteral("7"));
    QTest::keyClick(&s, Qt::Key_E, Qt::ControlModifier);
    sheet::NightDialog* n = s.nightDialog();
    QVERIFY(n);
    n->pattern->setText(QStringLiteral("Broadway"));
    for (const auto& [feet, why] :
         {std::pair{"61", records::RecordsMessages::patternLengthOutOfRange(61)},
          {"19", records::RecordsMessages::patternLengthOutOfRange(19)},
          {"4o", Msg::patternLengthNotNumber()}}) {
        n->patternLength->setText(QString::fromLatin1(feet));
        n->okButton()->click();
        QVERIFY(ui_.messages.last().contains(why));
        QVERIFY(n->isVisible());
        QCOMPARE(records::findNight(*db_, QStringLiteral("2024/03/07"), QString()), std::nullopt);
    }
    n->reject();
    // A night is of a day: none without the game's date.
    s.box(SheetBox::Day)->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClick(&s, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(ui_.messages.last(), Msg::nightNeedsDate());
    QVERIFY(!s.nightDialog());
}

// The night of the game's day and attribute, with the league's venue
// offered, and the file's bowler: stored as typed, shown again as stored.
void TestSheetKeys::nightAndBowlerDialogsStore() {
    GameScore& s = *sheet_;
    s.setVenueRule([](const QString& attribute, const QString& day) {
        return attribute == u"L" && day == u"2024/03/07" ? QStringLiteral("Lucky Lanes")
                                                         : QString();
    });
    s.box(SheetBox::Year)->setText(QStringLiteral("2024"));
    s.box(SheetBox::Month)->setText(QStringLiteral("3"));
    s.box(SheetBox::Day)->setText(QStringLiteral("7"));
    s.box(SheetBox::Attribute)->setText(QStringLiteral(" L "));
    QVERIFY(s.setLanes(QStringLiteral("13-14")));
    QTest::keyClick(&s, Qt::Key_E, Qt::ControlModifier);
    sheet::NightDialog* n = s.nightDialog();
    QVERIFY(n);
    QCOMPARE(n->venue->text(), QStringLiteral("Lucky Lanes"));
    QCOMPARE(n->lanes->text(), QStringLiteral("13-14"));
    n->pattern->setText(QStringLiteral("Kegel Broadway"));
    n->patternLength->setText(QStringLiteral("42"));
    n->pinsetter->setCurrentIndex(n->pinsetter->findData(QStringLiteral("string")));
    n->notes->setText(QStringLiteral("league night"));
    n->okButton()->click();
    QVERIFY2(ui_.messages.isEmpty(), qPrintable(ui_.messages.join(u'|')));
    QVERIFY(n->isHidden());
    records::Night expected;
    expected.date = QStringLiteral("2024/03/07");
    expected.attribute = QStringLiteral("L");
    expected.venue = QStringLiteral("Lucky Lanes");
    expected.lanes = QStringLiteral("13-14");
    expected.pattern = QStringLiteral("Kegel Broadway");
    expected.patternLength = 42;
    expected.pinsetter = QStringLiteral("string");
    expected.notes = QStringLiteral("league night");
    QCOMPARE(records::findNight(*db_, expected.date, expected.attribute), expected);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Again: as stored, not the league's offer.
    s.setVenueRule([](const QString&, const QString&) { return QStringLiteral("Other"); });
    QTest::keyClick(&s, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(s.nightDialog());
    QCOMPARE(s.nightDialog()->venue->text(), QStringLiteral("Lucky Lanes"));
    QCOMPARE(s.nightDialog()->pinsetter->currentData().toString(), QStringLiteral("string"));
    QCOMPARE(s.nightDialog()->patternLength->text(), QStringLiteral("42"));
    s.nightDialog()->reject();

    QTest::keyClick(&s, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    sheet::FileBowlerDialog* b = s.fileBowlerDialog();
    QVERIFY(b);
    QCOMPARE(b->hand->currentData().toString(), QStringLiteral("right"));
    b->name->setText(QStringLiteral(" Aiko Sato "));
    b->hand->setCurrentIndex(b->hand->findData(QStringLiteral("left")));
    b->okButton()->click();
    QVERIFY2(ui_.messages.isEmpty(), qPrintable(ui_.messages.join(u'|')));
    QCOMPARE(records::readBowler(*db_),
             (records::Bowler{QStringLiteral("Aiko Sato"), QStringLiteral("left")}));
}

// The sheet's menu on a rack tags it and changes its ball; the lanes by
// the menu; クリア clears it all with the racks and the sheet draws none.
void TestSheetKeys::contextByMouseAndClear() {
    addBalls();
    GameScore& s = *sheet_;
    type(QStringLiteral("X9 /XX"));
    // A right click on rack 3's pins: its menu.
    QWidget* pins = s.rackPins(2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, pins->rect().center(),
                            pins->mapToGlobal(pins->rect().center()));
    QApplication::sendEvent(pins, &click);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(popup);
    popup->close();

    std::unique_ptr<QMenu> menu(s.contextMenu(2));
    const auto find = [](QMenu* m, const QString& text) -> QAction* {
        for (QAction* a : m->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    QAction* tags = find(menu.get(), Msg::tagMenu());
    QVERIFY(tags && tags->menu());
    find(tags->menu(), Msg::tagName(QStringLiteral("high")))->trigger();
    QCOMPARE(s.context().tag(2), QStringLiteral("high"));
    QAction* balls = find(menu.get(), Msg::ballMenu(0));
    QVERIFY(balls && balls->menu());
    find(balls->menu(), s.ballList(0)->itemText(3))->trigger();
    QCOMPARE(s.rackContexts()[2].ball1, QStringLiteral("B03"));
    QCOMPARE(s.rackContexts()[3].ball1, QStringLiteral("B03"));
    QCOMPARE(s.rackContexts()[1].ball1, QString());
    QCOMPARE(s.frameContext(2)->toolTip(), QStringLiteral("H B03"));
    find(menu.get(), Msg::lanesMenu())->trigger();
    QVERIFY(s.lanesDialog());
    s.lanesDialog()->lanes->setText(QStringLiteral("7"));
    s.lanesDialog()->okButton()->click();
    QCOMPARE(s.rackContexts()[9].lane, std::optional<int>(7));
    QVERIFY(s.contextLine()->isVisible());

    QTest::mouseClick(s.button(SheetButton::Clear), Qt::LeftButton);
    QVERIFY(!s.context().any());
    QCOMPARE(s.rackContexts(), records::RackContexts{});
    QVERIFY(s.contextLine()->isHidden());
    for (int f = 0; f < 10; ++f)
        QVERIFY(!s.frameContext(f) || s.frameContext(f)->isHidden());
}

// Ctrl+N works from a text box too; a plain N there is the box's own.
void TestSheetKeys::nextGameFromATextBox() {
    GameScore& s = *sheet_;
    s.box(SheetBox::Year)->setText(QStringLiteral("2024"));
    s.box(SheetBox::Month)->setText(QStringLiteral("3"));
    s.box(SheetBox::Day)->setText(QStringLiteral("7"));
    s.box(SheetBox::GameNumber)->setText(QStringLiteral("1"));
    type(QStringLiteral("XXXXXXXXXXXX"));
    registerGame();
    QLineEdit* attribute = s.box(SheetBox::Attribute);
    attribute->setFocus();
    QTest::keyClick(attribute, 'n');
    QCOMPARE(attribute->text(), QStringLiteral("n"));
    QCOMPARE(s.box(SheetBox::GameNumber)->text(), QStringLiteral("1"));
    // The typed n makes the sheet differ from game 1 as stored: asked, Yes
    // (not the default).
    ui_.answers = {true};
    QTest::keyClick(attribute, 'n', Qt::ControlModifier);
    QCOMPARE(ui_.questions.last(), records::RecordsMessages::askLeaveUnregistered());
    QCOMPARE(s.box(SheetBox::GameNumber)->text(), QStringLiteral("2"));
    QCOMPARE(rackText(s, 0), kOpen);
    QCOMPARE(attribute->text(), QStringLiteral("n"));
    QCOMPARE(QApplication::focusWidget(), &s);
}

// F1 opens the list of keys beside the sheet, without taking its keys.
// A keyboard-only night: Ctrl+S registers from anywhere, Ctrl+Z takes it
// back outside the text boxes (which keep their own undo), Delete deletes
// there, and closing with an unregistered game asks, No the default.
void TestSheetKeys::registerUndoAndCloseByKeys() {
    GameScore& s = *sheet_;
    s.box(SheetBox::Year)->setText(QStringLiteral("2024"));
    s.box(SheetBox::Month)->setText(QStringLiteral("3"));
    s.box(SheetBox::Day)->setText(QStringLiteral("7"));
    s.box(SheetBox::GameNumber)->setText(QStringLiteral("1"));
    type(QStringLiteral("XXXXXXXXXXXX"));
    QVERIFY(!s.close()); // not registered: asked, and the default keeps it
    QCOMPARE(ui_.defaultNoQuestions.last(), records::RecordsMessages::askCloseUnregistered());
    QVERIFY(s.isVisible());

    QLineEdit* attribute = s.box(SheetBox::Attribute);
    attribute->setFocus();
    QTest::keyClick(attribute, 's', Qt::ControlModifier);
    QCOMPARE(ui_.questions.last(), records::RecordsMessages::askAddNew());
    QVERIFY(store_->contains(records::GameKey{QStringLiteral("2024/03/07"), 1}));
    // In a text box Ctrl+Z is the box's own.
    const qsizetype asked = ui_.questions.size();
    QTest::keyClick(attribute, 'z', Qt::ControlModifier);
    QCOMPARE(ui_.questions.size(), asked);
    // On the racks it takes the 登録 back, after a question.
    QTest::keyClick(attribute, Qt::Key_Escape);
    ui_.answers = {true};
    QTest::keyClick(&s, 'z', Qt::ControlModifier);
    QVERIFY(!store_->contains(records::GameKey{QStringLiteral("2024/03/07"), 1}));

    QTest::keyClick(&s, 's', Qt::ControlModifier);
    ui_.answers = {true};
    QTest::keyClick(&s, Qt::Key_Delete);
    QCOMPARE(ui_.questions.last(),
             records::RecordsMessages::askDelete(QStringLiteral("2024/03/07"), 1));
    QVERIFY(!store_->contains(records::GameKey{QStringLiteral("2024/03/07"), 1}));
    ui_.answers = {true};
    QVERIFY(s.close());
}

void TestSheetKeys::f1OpensTheKeyList() {
    GameScore& s = *sheet_;
    QVERIFY(!s.keyList());
    QTest::keyClick(&s, Qt::Key_F1);
    QVERIFY(s.keyList() && s.keyList()->isVisible());
    QCOMPARE(s.keyList()->text(), Msg::entryKeys());
    QVERIFY(!s.keyList()->geometry().intersects(s.geometry()));
    QCOMPARE(QApplication::focusWidget(), &s);
    type(QStringLiteral("X"));
    QCOMPARE(rackText(s, 0), kStrike);
    // The first start's hint names F1.
    s.showKeyList(true);
    QVERIFY(s.keyList()->text().startsWith(Msg::keyListHint()));
    QVERIFY(Msg::keyListHint().contains(QStringLiteral("F1")));
}

// The key list beside a sheet of 540 x 440 (outer) on a screen of 1920 x
// 1040: right, left, below, above, and moved into the screen when no side
// has room.
void TestSheetKeys::keyListGoesBesideTheSheet_data() {
    QTest::addColumn<QPoint>("sheetAt");
    QTest::addColumn<QSize>("list");
    QTest::addColumn<QPoint>("expected");
    const QSize small(420, 170);
    QTest::newRow("right") << QPoint(100, 50) << small << QPoint(648, 50);
    QTest::newRow("left, the right edge too near") << QPoint(1300, 50) << small << QPoint(872, 50);
    QTest::newRow("below, both sides too narrow")
        << QPoint(500, 50) << QSize(900, 170) << QPoint(500, 498);
    QTest::newRow("above") << QPoint(500, 590) << QSize(900, 170) << QPoint(500, 412);
    QTest::newRow("no room: on the right, inside the screen")
        << QPoint(500, 300) << QSize(1000, 400) << QPoint(920, 300);
}

void TestSheetKeys::keyListGoesBesideTheSheet() {
    QFETCH(QPoint, sheetAt);
    QFETCH(QSize, list);
    QFETCH(QPoint, expected);
    const QRect screen(0, 0, 1920, 1040);
    const QPoint at = sheet::keyListPlace(QRect(sheetAt, QSize(540, 440)), list, screen);
    QCOMPARE(at, expected);
    QVERIFY(screen.contains(QRect(at, list)));
}

void TestSheetKeys::marksAreCrisp_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("100%") << qreal(1);
    QTest::newRow("200%") << qreal(2);
}

// Every glyph pixel is drawn as a whole square of device pixels, black on
// white, inside the box's border.
void TestSheetKeys::marksAreCrisp() {
    QFETCH(qreal, ratio);
    GameScore& s = *sheet_;
    QTest::mouseClick(s.strikeButton(0), Qt::LeftButton);
    QTest::mouseClick(s.rackPins(1), Qt::LeftButton, {}, s.rackPins(1)->pinRect(1).center());
    QTest::mouseClick(s.spareButton(1), Qt::LeftButton);
    QTest::mouseClick(s.button(SheetButton::Calculate), Qt::LeftButton);
    // The current ball's box (frame 1's first) is not among those below.
    const int n = int(ratio);
    const std::pair<int, int> boxes[] = {{0, 1}, {1, 0}, {1, 1}}; // strike, 1, spare
    for (const auto& [frame, ball] : boxes) {
        sheet::MarkPicture* mark = s.ballMark(frame, ball);
        QImage drawn(mark->size() * n, QImage::Format_RGB32);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::red);
        mark->render(&drawn);
        const QImage glyph = resources::markGlyph(mark->glyph()).toImage();
        const QPoint origin = mark->contentsRect().topLeft();
        const QRect inside = mark->contentsRect();
        for (int y = 0; y < glyph.height(); ++y) {
            for (int x = 0; x < glyph.width(); ++x) {
                if (!inside.contains(origin + QPoint(x, y)))
                    continue;
                for (int d = 0; d < n * n; ++d) {
                    const QPoint at = (origin + QPoint(x, y)) * n + QPoint(d % n, d / n);
                    QCOMPARE(drawn.pixel(at), glyph.pixel(x, y));
                }
            }
        }
    }
}

QTEST_MAIN(TestSheetKeys)
#include "tst_sheetkeys.moc"
