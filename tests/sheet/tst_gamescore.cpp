// The score sheet window driven through its real controls: pin entry rules,
// the rack commands, Enter, the key filters, clear, the strip layout, the
// ball lists, loading a stored game and reading the sheet back.

#include "balls/widgets/BallCombos.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/TextBoxes.h"
#include "records/core/SheetPort.h"
#include "scoring/core/Engine.h"
#include "sheet/core/SheetLayout.h"
#include "sheet/widgets/GameScore.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace pinvora;
using sheet::GameScore;
using Glyph = scoring::Glyph;

namespace {

// Pin states of one rack as a pin string, pin 1 first.
QString rackText(GameScore& s, int j) {
    QString t;
    for (int p = 0; p < 10; ++p)
        t += QChar(u'0' + s.pin(10 * j + p)->state());
    return t;
}

void setRack(GameScore& s, int j, const QString& pins) {
    for (int p = 0; p < 10; ++p)
        s.pin(10 * j + p)->setState(pins.at(p).digitValue());
}

scoring::Rack rackOf(const char* pins) {
    scoring::Rack r{};
    for (int p = 0; p < 10; ++p)
        r[p] = static_cast<std::int16_t>(pins[p] - '0');
    return r;
}

bool noMarksOrPoints(GameScore& s) {
    for (int i = 0; i < 10; ++i)
        if (s.image1(i)->glyph() != 0)
            return false;
    for (int i = 0; i < 11; ++i)
        if (s.image2(i)->glyph() != 0)
            return false;
    for (int i = 0; i < 12; ++i)
        if (!s.text1(i)->text().isEmpty())
            return false;
    return true;
}

} // namespace

class TestGameScore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowIsFixedWithItsTitle();
    void loadCalculatesNothing();
    void stripLayout_data();
    void stripLayout();
    void everyControlLiesInsideItsBox();
    void legendLabels_data();
    void legendLabels();
    void pinClickRule_data();
    void pinClickRule();
    void foulBoxStandsTheRack();
    void rackCommands_data();
    void rackCommands();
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
    void sheetValuesRoundTrip();
    void buttonsRunTheirCommands_data();
    void buttonsRunTheirCommands();
    void failingCommandIsReported();
    void positionIsRestoredAndStored();
    void savePicture();

private:
    std::unique_ptr<GameScore> makeSheet();
    void addBall(const QString& id, const QString& name);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<platform::Database> db_;
    std::unique_ptr<platform::Settings> settings_;
    platform::ScriptedUi ui_;
};

void TestGameScore::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // As the program does at start: the sheet's font names mapped to installed fonts.
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
}

void TestGameScore::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    const QString path = dir_->filePath(QStringLiteral("pinvora.mdb"));
    platform::Database::create(path);
    db_ = platform::Database::open(path);
    settings_ = std::make_unique<platform::Settings>(QStringLiteral("pinvora-sheet-test"));
    settings_->write(QStringLiteral("FRMSet"), QStringLiteral("GameScore"), QString());
    ui_ = platform::ScriptedUi();
}

void TestGameScore::cleanup() {
    db_.reset();
    settings_.reset();
    dir_.reset();
}

std::unique_ptr<GameScore> TestGameScore::makeSheet() {
    return std::make_unique<GameScore>(*db_, *settings_, ui_);
}

void TestGameScore::addBall(const QString& id, const QString& name) {
    QSqlQuery q(db_->connection());
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName) VALUES (?, ?)")));
    q.addBindValue(id);
    q.addBindValue(name);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

void TestGameScore::windowIsFixedWithItsTitle() {
    auto s = makeSheet();
    QCOMPARE(s->windowTitle(), QStringLiteral("GameScore"));
    QCOMPARE(s->size(), QSize(530, 416));
    QCOMPARE(s->minimumSize(), s->maximumSize());
    QVERIFY(!(s->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(s->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!s->windowIcon().isNull());
}

void TestGameScore::loadCalculatesNothing() {
    addBall(QStringLiteral("B01"), QStringLiteral("Storm"));
    auto s = makeSheet();
    QVERIFY(noMarksOrPoints(*s));
    for (int k = 0; k < 120; ++k)
        QCOMPARE(s->pin(k)->state(), 1);
    for (int j = 0; j < 12; ++j)
        QVERIFY(!s->check1(j)->isChecked());
}

void TestGameScore::stripLayout_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");
    const int lefts[9] = {2, 46, 90, 134, 178, 222, 266, 310, 354};
    for (int j = 0; j < 9; ++j) {
        const int l = lefts[j];
        QTest::addRow("Shape1(%d)", j)
            << QStringLiteral("shape1:%1").arg(j) << QRect(l, 30, 45, 43);
        QTest::addRow("Image1(%d)", j)
            << QStringLiteral("image1:%1").arg(j) << QRect(l + 2, 31, 20, 20);
        QTest::addRow("Image2(%d)", j)
            << QStringLiteral("image2:%1").arg(j) << QRect(l + 25, 30, 20, 20);
        QTest::addRow("Text1(%d)", j)
            << QStringLiteral("text1:%1").arg(j) << QRect(l + 2, 52, 40, 19);
    }
    QTest::newRow("Shape1(9)") << QStringLiteral("shape1:9") << QRect(398, 30, 70, 43);
    QTest::newRow("Shape1(10)") << QStringLiteral("shape1:10") << QRect(467, 30, 60, 43);
    QTest::newRow("Image1(9)") << QStringLiteral("image1:9") << QRect(403, 31, 20, 20);
    QTest::newRow("Image2(9)") << QStringLiteral("image2:9") << QRect(424, 30, 20, 20);
    QTest::newRow("Image2(10)") << QStringLiteral("image2:10") << QRect(443, 30, 20, 20);
    QTest::newRow("Text1(9)") << QStringLiteral("text1:9") << QRect(400, 52, 40, 19);
    QTest::newRow("Text1(10)") << QStringLiteral("text1:10") << QRect(472, 32, 40, 19);
    QTest::newRow("Text1(11)") << QStringLiteral("text1:11") << QRect(472, 52, 40, 19);
}

void TestGameScore::stripLayout() {
    QFETCH(QString, control);
    QFETCH(QRect, place);
    auto s = makeSheet();
    const QStringList parts = control.split(u':');
    const int i = parts[1].toInt();
    QWidget* w = nullptr;
    if (parts[0] == u"shape1")
        w = s->shape1(i);
    else if (parts[0] == u"image1")
        w = s->image1(i);
    else if (parts[0] == u"image2")
        w = s->image2(i);
    else
        w = s->text1(i);
    QCOMPARE(w->parentWidget(), s.get());
    QCOMPARE(w->geometry(), place);
    // The computed layout and the widgets agree.
    const sheet::StripLayout l = sheet::stripLayout();
    if (parts[0] == u"shape1")
        QCOMPARE(l.shape1[i], place);
}

void TestGameScore::everyControlLiesInsideItsBox() {
    auto s = makeSheet();
    // The whole total box is inside the window, which is widened for it.
    QVERIFY(s->rect().contains(s->shape1(10)->geometry()));
    for (QWidget* w : s->findChildren<QWidget*>()) {
        if (!w->isWindow() && w->parentWidget() && w->parentWidget()->isVisibleTo(s.get()) &&
            !qobject_cast<QComboBox*>(w->parentWidget()))
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
                     qPrintable(QStringLiteral("%1 in %2")
                                    .arg(w->metaObject()->className(),
                                         w->parentWidget()->metaObject()->className())));
    }
    // Pins sit in the box of their frame: racks 9, 10 and 11 side by side in the tenth.
    for (int k = 0; k < 120; ++k)
        QCOMPARE(s->pin(k)->parentWidget(), s->frame1(std::min(k / 10, 9)));
    QCOMPARE(s->pin(0)->geometry(), QRect(26, 104, 18, 32));   // 390, 1560 twips
    QCOMPARE(s->pin(119)->geometry(), QRect(179, 14, 18, 32)); // 2685, 210
    QCOMPARE(s->frame1(9)->geometry(), QRect(216, 268, 209, 139));
    QCOMPARE(s->check1(0)->width(), 23); // 351 twips in frame 1
    QCOMPARE(s->check1(1)->width(), 25);
    QCOMPARE(s->text2()->geometry(), QRect(5, 3, 41, 19));        // 78, 52; 611 x 286
    QCOMPARE(s->command(8)->geometry(), QRect(432, 382, 72, 24)); // 6480, 5730; 1079 x 364
}

void TestGameScore::legendLabels_data() {
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("place");      // twips inside the legend
    QTest::addColumn<QList<int>>("breaks"); // where a line may end inside the caption
    QTest::newRow("Label2(0)") << 0 << "はずしたピン" << QPoint(312, 208) << QList<int>{4};
    QTest::newRow("Label2(1)") << 1 << "一投めで取ったピン" << QPoint(300, 690) << QList<int>{4, 7};
    QTest::newRow("Label2(2)") << 2 << "二投めで取ったピン" << QPoint(286, 1378)
                               << QList<int>{4, 7};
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
    auto* l = qobject_cast<sheet::PhraseLabel*>(s->label2(label));
    QVERIFY(l);
    QCOMPARE(l->parentWidget(), s->frame2());
    QCOMPARE(l->text(), caption);
    QCOMPARE(l->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(l->font().pointSizeF(), 10.5);
    QCOMPARE(l->geometry().topLeft(), QPoint(sheet::px(place.x()), sheet::px(place.y())));
    QVERIFY(l->geometry().right() < s->frame2()->width() - 1); // left of the border line

    const QStringList lines = l->lines();
    QCOMPARE(lines.join(QString()), caption);
    const QFontMetrics fm(l->font());
    QVERIFY2(lines.size() * fm.lineSpacing() <= l->height(), qPrintable(lines.join(u'|')));
    int end = 0;
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(fm.horizontalAdvance(lines[i]) <= l->width(), qPrintable(lines[i]));
        end += int(lines[i].size());
        if (i + 1 < lines.size())
            QVERIFY2(breaks.contains(end), qPrintable(lines.join(u'|')));
    }
}

void TestGameScore::pinClickRule_data() {
    QTest::addColumn<int>("pin");
    QTest::addColumn<bool>("foul");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("state");
    for (int pin : {34, 90, 119}) {
        QTest::addRow("pin %d, one click", pin) << pin << false << 1 << 2;
        QTest::addRow("pin %d, two clicks", pin) << pin << false << 2 << 3;
        QTest::addRow("pin %d, three clicks stand it again", pin) << pin << false << 3 << 1;
        QTest::addRow("pin %d, foul, one click: second ball", pin) << pin << true << 1 << 3;
        QTest::addRow("pin %d, foul, two clicks stand it again", pin) << pin << true << 2 << 1;
        QTest::addRow("pin %d, foul, three clicks", pin) << pin << true << 3 << 3;
    }
}

void TestGameScore::pinClickRule() {
    QFETCH(int, pin);
    QFETCH(bool, foul);
    QFETCH(int, clicks);
    QFETCH(int, state);
    auto s = makeSheet();
    s->show();
    if (foul)
        QTest::mouseClick(s->check1(pin / 10), Qt::LeftButton);
    QCOMPARE(s->check1(pin / 10)->isChecked(), foul);
    for (int c = 0; c < clicks; ++c)
        QTest::mouseClick(s->pin(pin), Qt::LeftButton);
    QCOMPARE(s->pin(pin)->state(), state);
    // The neighbours are untouched.
    QCOMPARE(s->pin(pin - 1)->state(), 1);
}

void TestGameScore::foulBoxStandsTheRack() {
    auto s = makeSheet();
    s->show();
    setRack(*s, 4, QStringLiteral("2223331111"));
    setRack(*s, 5, QStringLiteral("2222222222"));
    QTest::mouseClick(s->check1(4), Qt::LeftButton);
    QVERIFY(s->check1(4)->isChecked());
    QCOMPARE(rackText(*s, 4), QStringLiteral("1111111111"));
    QCOMPARE(rackText(*s, 5), QStringLiteral("2222222222"));

    // Clearing the box leaves the pins as they are.
    setRack(*s, 4, QStringLiteral("3311111111"));
    QTest::mouseClick(s->check1(4), Qt::LeftButton);
    QVERIFY(!s->check1(4)->isChecked());
    QCOMPARE(rackText(*s, 4), QStringLiteral("3311111111"));
}

void TestGameScore::rackCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("rack");
    QTest::addColumn<bool>("foul");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("strike on standing pins") << "×" << 0 << false << "1111111111"
                                             << "2222222222";
    QTest::newRow("strike overwrites second-ball pins") << "×" << 3 << false << "3333333333"
                                                        << "2222222222";
    QTest::newRow("strike over a mixed rack") << "×" << 9 << false << "2311111312"
                                              << "2222222222";
    QTest::newRow("strike under a foul does nothing") << "×" << 5 << true << "3311111111"
                                                      << "3311111111";
    QTest::newRow("strike on the last rack") << "×" << 11 << false << "1111111111"
                                             << "2222222222";
    QTest::newRow("spare on no pin down") << "／" << 1 << false << "1111111111"
                                          << "3333333333";
    QTest::newRow("spare keeps first-ball pins") << "／" << 2 << false << "2221111112"
                                                 << "2223333332";
    QTest::newRow("spare on a strike does nothing") << "／" << 8 << false << "2222222222"
                                                    << "2222222222";
    QTest::newRow("spare under a foul") << "／" << 10 << true << "1131111111"
                                        << "3333333333";
}

void TestGameScore::rackCommands() {
    QFETCH(QString, command);
    QFETCH(int, rack);
    QFETCH(bool, foul);
    QFETCH(QString, before);
    QFETCH(QString, after);
    auto s = makeSheet();
    s->show();
    s->check1(rack)->setChecked(foul); // before the pins: ticking stands them
    setRack(*s, rack, before);
    QPushButton* button = command == u"×" ? s->command2(rack) : s->command3(rack);
    QCOMPARE(button->text(), command);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(rackText(*s, rack), after);
    QCOMPARE(s->check1(rack)->isChecked(), foul);
}

void TestGameScore::spareAfterFoulScoresAsSpare() {
    auto s = makeSheet();
    s->show();
    QTest::mouseClick(s->check1(0), Qt::LeftButton);
    QTest::mouseClick(s->command3(0), Qt::LeftButton);
    QTest::mouseClick(s->command(1), Qt::LeftButton);
    QCOMPARE(s->image1(0)->glyph(), int(Glyph::Foul));
    QCOMPARE(s->image2(0)->glyph(), int(Glyph::Spare));
    QCOMPARE(s->text1(0)->text(), QStringLiteral(" 10"));
}

void TestGameScore::pinCommandsChangeNoMarkBeforeCalculation() {
    auto s = makeSheet();
    s->show();
    QTest::mouseClick(s->command2(0), Qt::LeftButton);
    QTest::mouseClick(s->command3(1), Qt::LeftButton);
    QTest::mouseClick(s->pin(25), Qt::LeftButton);
    QTest::mouseClick(s->check1(3), Qt::LeftButton);
    QTest::mouseClick(s->command2(9), Qt::LeftButton);
    QVERIFY(noMarksOrPoints(*s));

    // After a calculation, further pin commands leave the marks as they are.
    QTest::mouseClick(s->command(1), Qt::LeftButton);
    QCOMPARE(s->image2(0)->glyph(), int(Glyph::Strike));
    QCOMPARE(s->text1(0)->text(), QStringLiteral(" 20"));
    QTest::mouseClick(s->command3(0), Qt::LeftButton);
    QTest::mouseClick(s->command2(1), Qt::LeftButton);
    QTest::mouseClick(s->pin(0), Qt::LeftButton);
    QCOMPARE(s->image2(0)->glyph(), int(Glyph::Strike));
    QCOMPARE(s->image2(1)->glyph(), int(Glyph::Spare));
    QCOMPARE(s->text1(0)->text(), QStringLiteral(" 20"));
}

void TestGameScore::calcButtonCalculates() {
    auto s = makeSheet();
    s->show();
    QCOMPARE(s->command(1)->text(), QStringLiteral("計算"));
    for (int j = 0; j < 12; ++j)
        setRack(*s, j, QStringLiteral("2222222222"));
    s->text1(10)->setText(QStringLiteral("020"));
    QTest::mouseClick(s->command(1), Qt::LeftButton);
    for (int f = 0; f < 10; ++f)
        QCOMPARE(s->text1(f)->text(), QStringLiteral(" %1").arg(30 * (f + 1)));
    QCOMPARE(s->text1(10)->text(), QStringLiteral("20"));
    QCOMPARE(s->text1(11)->text(), QStringLiteral("300"));
    QCOMPARE(s->image1(9)->glyph(), int(Glyph::Strike));
    QCOMPARE(s->image2(9)->glyph(), int(Glyph::Strike));
    QCOMPARE(s->image2(10)->glyph(), int(Glyph::Strike));
    QVERIFY(!s->image2(10)->pixmap().isNull());
}

void TestGameScore::enterCalculatesAndIsDiscarded_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::newRow("attribute box") << "text6" << int(Qt::Key_Return);
    QTest::newRow("year box") << "text2" << int(Qt::Key_Return);
    QTest::newRow("game number box, keypad Enter") << "text5" << int(Qt::Key_Enter);
    QTest::newRow("handicap box") << "text1:10" << int(Qt::Key_Return);
    QTest::newRow("point box") << "text1:3" << int(Qt::Key_Return);
    QTest::newRow("ball list") << "combo1:0" << int(Qt::Key_Return);
    QTest::newRow("button") << "command5" << int(Qt::Key_Return);
    QTest::newRow("window") << "window" << int(Qt::Key_Return);
}

void TestGameScore::enterCalculatesAndIsDiscarded() {
    QFETCH(QString, target);
    QFETCH(int, key);
    int registered = 0;
    auto s = makeSheet();
    s->setCommands({.registerGame = [&] { ++registered; }});
    s->show();
    setRack(*s, 0, QStringLiteral("2222222111"));
    QWidget* w = s.get();
    if (target == u"text6")
        w = s->text6();
    else if (target == u"text2")
        w = s->text2();
    else if (target == u"text5")
        w = s->text5();
    else if (target == u"text1:10")
        w = s->text1(10);
    else if (target == u"text1:3")
        w = s->text1(3);
    else if (target == u"combo1:0")
        w = s->combo1(0);
    else if (target == u"command5")
        w = s->command(5);
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    std::unique_ptr<QSignalSpy> returned;
    if (edit)
        returned = std::make_unique<QSignalSpy>(edit, &QLineEdit::returnPressed);

    QTest::keyClick(w, Qt::Key(key));

    QCOMPARE(s->image1(0)->glyph(), int(Glyph::Digit1) + 6);
    QCOMPARE(s->text1(0)->text(), QStringLiteral(" 7"));
    QCOMPARE(ui_.beeps, 0);
    if (returned)
        QCOMPARE(returned->count(), 0);
    QCOMPARE(registered, 0);
}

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
    QTest::newRow("nul") << 0 << false;
    QTest::newRow("escape") << 27 << false;
    QTest::newRow("full-width digit") << 0xFF11 << false;
}

void TestGameScore::numKeyFilter() {
    QFETCH(int, key);
    QFETCH(bool, passes);
    platform::ScriptedUi ui;
    const quint16 result = platform::NumKeyFilter(static_cast<quint16>(key), [&] { ui.beep(); });
    QCOMPARE(result, passes ? quint16(key) : quint16(0));
    QCOMPARE(ui.beeps, passes ? 0 : 1);
}

void TestGameScore::numberBoxesTakeDigitsOnly_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("year") << "text2";
    QTest::newRow("month") << "text3";
    QTest::newRow("day") << "text4";
    QTest::newRow("game number") << "text5";
    QTest::newRow("handicap") << "text1:10";
}

void TestGameScore::numberBoxesTakeDigitsOnly() {
    QFETCH(QString, box);
    auto s = makeSheet();
    s->show();
    QLineEdit* e = box == u"text2"   ? s->text2()
                   : box == u"text3" ? s->text3()
                   : box == u"text4" ? s->text4()
                   : box == u"text5" ? s->text5()
                                     : s->text1(10);
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("1a"));
    QCOMPARE(e->text(), QStringLiteral("1"));
    QCOMPARE(ui_.beeps, 1);
    QTest::keyClicks(e, QStringLiteral(" -"));
    QCOMPARE(e->text(), QStringLiteral("1"));
    QCOMPARE(ui_.beeps, 3);
    QTest::keyClick(e, Qt::Key_2);
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClick(e, Qt::Key_Delete);
    QCOMPARE(e->text(), QString());
    QCOMPARE(ui_.beeps, 3);
}

void TestGameScore::pointBoxesDropEveryKeySilently_data() {
    QTest::addColumn<int>("box");
    QTest::newRow("frame 1") << 0;
    QTest::newRow("frame 10") << 9;
    QTest::newRow("total") << 11;
}

void TestGameScore::pointBoxesDropEveryKeySilently() {
    QFETCH(int, box);
    auto s = makeSheet();
    s->show();
    QTest::mouseClick(s->command(1), Qt::LeftButton);
    QLineEdit* e = s->text1(box);
    const QString before = e->text();
    QCOMPARE(before, box == 11 ? QStringLiteral("0") : QStringLiteral(" 0"));
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("5a"));
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClick(e, Qt::Key_Delete);
    QApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(e->text(), before);
    QCOMPARE(ui_.beeps, 0);
}

void TestGameScore::attributeBoxTakesAnything() {
    auto s = makeSheet();
    s->show();
    QTest::keyClicks(s->text6(), QStringLiteral("A b-1xyz"));
    QCOMPARE(s->text6()->text(), QStringLiteral("A b-1"));
    QCOMPARE(ui_.beeps, 0);
}

void TestGameScore::pasteIsFiltered_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("shortcut");
    QTest::addColumn<QString>("after");
    QTest::newRow("handicap, 12a refused") << "text1:10"
                                           << "12a" << false << "5";
    QTest::newRow("handicap, 12 accepted") << "text1:10"
                                           << "12" << false << "512";
    QTest::newRow("handicap, Ctrl+V of 12a refused") << "text1:10"
                                                     << "12a" << true << "5";
    QTest::newRow("handicap, Ctrl+V of 12") << "text1:10"
                                            << "12" << true << "512";
    QTest::newRow("handicap, blank refused") << "text1:10"
                                             << " 1" << false << "5";
    QTest::newRow("handicap, too long refused whole") << "text1:10"
                                                      << "123" << false << "5";
    QTest::newRow("month, fits") << "text3"
                                 << "9" << false << "59";
    QTest::newRow("year, 20x4 refused") << "text2"
                                        << "20x4" << false << "5";
    QTest::newRow("game number, 34") << "text5"
                                     << "34" << true << "534";
    QTest::newRow("game number, minus refused") << "text5"
                                                << "-3" << false << "5";
    QTest::newRow("attribute, anything") << "text6"
                                         << "a-b" << false << "5a-b";
}

void TestGameScore::pasteIsFiltered() {
    QFETCH(QString, box);
    QFETCH(QString, clipboard);
    QFETCH(bool, shortcut);
    QFETCH(QString, after);
    auto s = makeSheet();
    s->show();
    QLineEdit* e = box == u"text2"   ? s->text2()
                   : box == u"text3" ? s->text3()
                   : box == u"text5" ? s->text5()
                   : box == u"text6" ? s->text6()
                                     : s->text1(10);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_5);
    QApplication::clipboard()->setText(clipboard);
    if (shortcut)
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    else
        e->paste();
    QCOMPARE(e->text(), after);
    QCOMPARE(ui_.beeps, 0);
}

void TestGameScore::boxLimits() {
    auto s = makeSheet();
    s->show();
    const std::pair<QLineEdit*, QString> typed[] = {
        {s->text2(), QStringLiteral("1234")},  {s->text3(), QStringLiteral("12")},
        {s->text4(), QStringLiteral("12")},    {s->text5(), QStringLiteral("1234567890123")},
        {s->text6(), QStringLiteral("12345")}, {s->text1(10), QStringLiteral("123")},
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
    QTest::newRow("attribute longer than its limit") << "text6"
                                                     << "ABCDEFG"
                                                     << ""
                                                     << "ABCDEFG";
    QTest::newRow("attribute, backspace") << "text6"
                                          << "ABCDEFG"
                                          << "\b"
                                          << "ABCDEF";
    QTest::newRow("attribute, no room to type") << "text6"
                                                << "ABCDEFG"
                                                << "x"
                                                << "ABCDEFG";
    QTest::newRow("attribute, no room to paste") << "text6"
                                                 << "ABCDEFG"
                                                 << "paste:x"
                                                 << "ABCDEFG";
    QTest::newRow("attribute, paste cut to the room left") << "text6"
                                                           << "AB"
                                                           << "paste:xyzw"
                                                           << "ABxyz";
    QTest::newRow("handicap longer than its limit") << "text1:10"
                                                    << "1234"
                                                    << ""
                                                    << "1234";
    QTest::newRow("handicap, backspace") << "text1:10"
                                         << "1234"
                                         << "\b"
                                         << "123";
    QTest::newRow("handicap, no room to type") << "text1:10"
                                               << "1234"
                                               << "5"
                                               << "1234";
    QTest::newRow("negative handicap, backspace") << "text1:10"
                                                  << "-5"
                                                  << "\b"
                                                  << "-";
    QTest::newRow("negative handicap, letters pasted") << "text1:10"
                                                       << "-5"
                                                       << "paste:a"
                                                       << "-5";
    QTest::newRow("negative handicap, digit typed") << "text1:10"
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
    g.handicap = box == u"text6" ? QStringLiteral("0") : loaded;
    g.attribute = box == u"text6" ? loaded : QString();
    s->showStoredGame(g);

    QLineEdit* e = box == u"text6" ? s->text6() : s->text1(10);
    QCOMPARE(e->text(), loaded);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_End);
    if (edit == u"\b") {
        QTest::keyClick(e, Qt::Key_Backspace);
    } else if (edit.startsWith(u"paste:")) {
        QApplication::clipboard()->setText(edit.mid(6));
        e->paste();
    } else {
        QTest::keyClicks(e, edit);
    }
    QCOMPARE(e->text(), after);
    QCOMPARE(ui_.beeps, 0);
    if (box == u"text6")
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
    s->check1(2)->setChecked(true);
    s->check1(11)->setChecked(true);
    s->text1(10)->setText(QStringLiteral("5"));
    s->text2()->setText(QStringLiteral("1997"));
    s->text3()->setText(QStringLiteral("9"));
    s->text4()->setText(QStringLiteral("30"));
    s->text5()->setText(QStringLiteral("2"));
    s->text6()->setText(QStringLiteral("AB"));
    s->combo1(0)->setCurrentIndex(1);
    s->combo1(1)->setCurrentIndex(0);
    QTest::mouseClick(s->command(1), Qt::LeftButton);

    QCOMPARE(s->command(11)->text(), QStringLiteral("クリア"));
    QTest::mouseClick(s->command(11), Qt::LeftButton);

    for (int k = 0; k < 120; ++k)
        QCOMPARE(s->pin(k)->state(), 1);
    for (int j = 0; j < 12; ++j)
        QVERIFY(!s->check1(j)->isChecked());
    for (int f = 0; f < 10; ++f) {
        QCOMPARE(s->image1(f)->glyph(), int(Glyph::Gutter));
        QCOMPARE(s->image2(f)->glyph(), int(Glyph::Dash));
        QCOMPARE(s->text1(f)->text(), QStringLiteral(" 0"));
    }
    QCOMPARE(s->image2(10)->glyph(), 0);
    QVERIFY(s->image2(10)->pixmap().isNull());
    QCOMPARE(s->text1(10)->text(), QStringLiteral("5"));
    QCOMPARE(s->text1(11)->text(), QStringLiteral("5"));
    QCOMPARE(s->text2()->text(), QStringLiteral("2024"));
    QCOMPARE(s->text3()->text(), QStringLiteral("03"));
    QCOMPARE(s->text4()->text(), QStringLiteral("07"));
    QCOMPARE(s->text5()->text(), QString());
    QCOMPARE(s->text6()->text(), QStringLiteral("AB"));
    QCOMPARE(s->combo1(0)->currentIndex(), 1);
    QCOMPARE(s->combo1(1)->currentIndex(), 0);
}

void TestGameScore::emptyBowlGivesEmptyLists() {
    auto s = makeSheet();
    QCOMPARE(s->combo1(0)->count(), 0);
    QCOMPARE(s->combo1(1)->count(), 0);
    const records::SheetValues v = s->sheetValues();
    QCOMPARE(v.ball1Id, QString());
    QCOMPARE(v.ball2Id, QString());
}

void TestGameScore::ballListsFromBowl() {
    addBall(QStringLiteral("B01"), QStringLiteral("Storm"));
    auto s = makeSheet();
    for (int c = 0; c < 2; ++c) {
        QComboBox* list = s->combo1(c);
        QVERIFY(!list->isEditable());
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QStringLiteral("      :NoData"));
        QCOMPARE(list->itemText(1), QStringLiteral("B01   : Storm"));
    }
    s->combo1(0)->setCurrentIndex(1);
    s->combo1(1)->setCurrentIndex(0);
    records::SheetValues v = s->sheetValues();
    QCOMPARE(v.ball1Id, QStringLiteral("B01"));
    QCOMPARE(v.ball2Id, QString());

    // Refilled after the ball register has changed the table.
    addBall(QStringLiteral("B02"), QStringLiteral("Hammer"));
    s->LoadBowlList();
    QCOMPARE(s->combo1(0)->count(), 3);
    QCOMPARE(s->combo1(1)->count(), 3);
    QCOMPARE(s->combo1(1)->itemText(2), QStringLiteral("B02   : Hammer"));
}

void TestGameScore::unreadableBowlFailsTheLoad() {
    {
        QSqlQuery q(db_->connection());
        QVERIFY2(q.exec(QStringLiteral("DROP TABLE Bowl")), qPrintable(q.lastError().text()));
    }
    QVERIFY_THROWS_EXCEPTION(platform::DbError, makeSheet());
}

void TestGameScore::showStoredGame() {
    addBall(QStringLiteral("B01"), QStringLiteral("Storm"));
    // Only five characters of an id count: both of these read back as B0200.
    addBall(QStringLiteral("B0200"), QStringLiteral("Hammer"));
    addBall(QStringLiteral("B02001"), QStringLiteral("Hammer 2"));
    auto s = makeSheet();
    s->show();
    int lastMatch = -1, matches = 0;
    for (int i = 1; i < s->combo1(0)->count(); ++i) {
        if (s->combo1(0)->itemText(i).startsWith(u"B0200")) {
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

    QVERIFY(s->check1(2)->isChecked());
    QVERIFY(s->check1(9)->isChecked());
    QVERIFY(!s->check1(0)->isChecked());
    QCOMPARE(rackText(*s, 2), QStringLiteral("3333311111"));
    QCOMPARE(rackText(*s, 9), QStringLiteral("3333333333"));
    QCOMPARE(rackText(*s, 10), QStringLiteral("2222222111"));
    QCOMPARE(s->text2()->text(), QStringLiteral("0097"));
    QCOMPARE(s->text3()->text(), QStringLiteral("09"));
    QCOMPARE(s->text4()->text(), QStringLiteral("30"));
    QCOMPARE(s->text5()->text(), QStringLiteral("2"));
    QCOMPARE(s->combo1(0)->currentIndex(), lastMatch);
    QCOMPARE(s->combo1(1)->currentIndex(), 0); // unknown id: the no-ball item
    QCOMPARE(s->text6()->text(), QStringLiteral(" L1 "));

    // Calculated: 10 + 0, then opens of 0 and a fouled 5, frame 10 foul-spare + 7.
    QCOMPARE(s->image2(0)->glyph(), int(Glyph::Strike));
    QCOMPARE(s->image1(2)->glyph(), int(Glyph::Foul));
    QCOMPARE(s->image2(2)->glyph(), int(Glyph::Digit1) + 4);
    QCOMPARE(s->image1(9)->glyph(), int(Glyph::Foul));
    QCOMPARE(s->image2(9)->glyph(), int(Glyph::Spare));
    QCOMPARE(s->image2(10)->glyph(), int(Glyph::Digit1) + 6);
    QCOMPARE(s->text1(0)->text(), QStringLiteral(" 10"));
    QCOMPARE(s->text1(2)->text(), QStringLiteral(" 15"));
    QCOMPARE(s->text1(9)->text(), QStringLiteral(" 32"));
    QCOMPARE(s->text1(10)->text(), QStringLiteral("12"));
    QCOMPARE(s->text1(11)->text(), QStringLiteral("44"));

    // A second game with the same foul box ticked keeps its stored pins too.
    g.pins[2] = rackOf("1313131313");
    g.ball1Id = QString();
    s->showStoredGame(g);
    QCOMPARE(rackText(*s, 2), QStringLiteral("1313131313"));
    QCOMPARE(s->combo1(0)->currentIndex(), 0);
}

void TestGameScore::showStoredGameWithEmptyBallLists() {
    auto s = makeSheet();
    records::StoredGame g;
    for (auto& r : g.pins)
        r = rackOf("2222222222");
    g.handicap = QStringLiteral("0");
    g.ball1Id = QStringLiteral("B01");
    s->showStoredGame(g);
    QCOMPARE(s->combo1(0)->count(), 0);
    QCOMPARE(s->combo1(0)->currentIndex(), -1);
    QCOMPARE(s->text1(9)->text(), QStringLiteral(" 300"));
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
    g.pins[4] = rackOf("3311111111");
    g.handicap = QStringLiteral("7");
    g.year = QStringLiteral("2023");
    g.month = QStringLiteral("12");
    g.day = QStringLiteral("01");
    g.gameNo = QStringLiteral("14");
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

    scoring::Game expected;
    expected.pins = g.pins;
    expected.fouls = g.fouls;
    expected.handicap = "7";
    const scoring::ScoreResult r = scoring::CalcScore(expected);
    QCOMPARE(v.score, QString::fromStdString(r.Text1[9]));
    QCOMPARE(v.total, QString::fromStdString(r.Text1[11]));
}

void TestGameScore::buttonsRunTheirCommands_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("command");
    QTest::newRow("登録") << 5 << "登録"
                          << "registerGame";
    QTest::newRow("削除") << 4 << "削除"
                          << "deleteGame";
    QTest::newRow(">>") << 7 << ">>"
                        << "next";
    QTest::newRow("<<") << 6 << "<<"
                        << "previous";
    QTest::newRow("検索") << 8 << "検索"
                          << "search";
    QTest::newRow("集計") << 9 << "集計"
                          << "stats";
    QTest::newRow("?") << 12 << "?"
                       << "about";
    QTest::newRow("DB Set") << 10 << "DB Set"
                            << "dbSet";
    QTest::newRow("ボール 登録") << 13 << " ボール     登録"
                                 << "ballRegister";
}

void TestGameScore::buttonsRunTheirCommands() {
    QFETCH(int, button);
    QFETCH(QString, caption);
    QFETCH(QString, command);
    auto s = makeSheet();
    s->show();
    QCOMPARE(s->command(button)->text(), caption);

    // Without a command the button does nothing.
    QTest::mouseClick(s->command(button), Qt::LeftButton);

    QStringList ran;
    auto note = [&ran](const char* name) {
        return [&ran, name] { ran << QString::fromLatin1(name); };
    };
    s->setCommands({note("registerGame"), note("deleteGame"), note("next"), note("previous"),
                    note("search"), note("stats"), note("about"), note("dbSet"),
                    note("ballRegister")});
    QTest::mouseClick(s->command(button), Qt::LeftButton);
    QCOMPARE(ran, QStringList{command});
    QVERIFY(noMarksOrPoints(*s));
}

void TestGameScore::failingCommandIsReported() {
    auto s = makeSheet();
    s->show();
    s->setCommands({.ballRegister = [&] {
        QSqlQuery q(db_->connection());
        QVERIFY(q.exec(QStringLiteral("DROP TABLE Bowl")));
        s->LoadBowlList();
    }});
    QTest::mouseClick(s->command(13), Qt::LeftButton);
    QCOMPARE(ui_.messages.size(), 1);
}

void TestGameScore::positionIsRestoredAndStored() {
    settings_->write(QStringLiteral("FRMSet"), QStringLiteral("GameScore"),
                     QStringLiteral(" 1500. 3000"));
    auto s = makeSheet();
    QCOMPARE(s->frameGeometry().topLeft(), QPoint(200, 100));
    s->move(300, 150);
    s->close();
    QCOMPARE(settings_->read(QStringLiteral("FRMSet"), QStringLiteral("GameScore")),
             QStringLiteral(" 2250. 4500"));
}

// Set PINVORA_SHEET_PNG to a file name to get a picture of a filled sheet.
void TestGameScore::savePicture() {
    const QString file = qEnvironmentVariable("PINVORA_SHEET_PNG");
    if (file.isEmpty())
        QSKIP("PINVORA_SHEET_PNG not set");
    addBall(QStringLiteral("B01"), QStringLiteral("Storm"));
    auto s = makeSheet();
    s->show();
    records::StoredGame g;
    const char* racks[12] = {"2222222222", "2222222113", "3333311111", "2222222222",
                             "2222222222", "2222223333", "2212222233", "2222222222",
                             "2222222111", "2222222222", "2222222222", "2222222311"};
    for (int j = 0; j < 12; ++j)
        g.pins[j] = rackOf(racks[j]);
    g.fouls[2] = true;
    g.handicap = QStringLiteral("15");
    g.year = QStringLiteral("2024");
    g.month = QStringLiteral("03");
    g.day = QStringLiteral("07");
    g.gameNo = QStringLiteral("1");
    g.ball1Id = QStringLiteral("B01");
    g.attribute = QStringLiteral("L1");
    s->showStoredGame(g);
    QVERIFY(s->grab().save(file));
}

QTEST_MAIN(TestGameScore)
#include "tst_gamescore.moc"
