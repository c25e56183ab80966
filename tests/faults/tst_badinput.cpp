// Text that a box does not accept, typed or pasted into every text box of
// the score sheet, the statistics window and the ball register's grid:
// letters, blanks only, a lone point, "1.2.3", 20 digits, 40000 in a box of
// three digits. Each must be refused (a dropped key, a refused paste) or
// answered with a message, and no record may change but to exactly what the
// boxes then show. Texts with quotes, percent signs, semicolons and
// "'; DROP TABLE Score; --" are stored, read back and matched as plain text.

#include "OpScenario.h"

#include "balls/core/BowlModel.h"
#include "balls/widgets/BallCombos.h"
#include "balls/widgets/BowlSetting.h"
#include "sheet/widgets/GameScore.h"
#include "stats/core/StatsCalc.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/ScoreCalc.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace faults;
using namespace pinvora;

namespace {

const QString kInjection = QStringLiteral("'; DROP TABLE Score; --");

struct BadText {
    const char* name;
    QString text;
};

const QList<BadText>& badTexts() {
    static const QList<BadText> texts = {
        {"letters", QStringLiteral("abc")},
        {"blanks only", QStringLiteral("   ")},
        {"a lone point", QStringLiteral(".")},
        {"1.2.3", QStringLiteral("1.2.3")},
        {"20 digits", QStringLiteral("12345678901234567890")},
        {"40000", QStringLiteral("40000")},
        {"a sign", QStringLiteral("-5")},
        {"full-width digits", QStringLiteral("１２")},
        {"SQL", kInjection},
    };
    return texts;
}

enum class Entry { Typed, Pasted };

void addEntryRows(const QList<std::pair<int, QString>>& boxes) {
    for (const auto& [box, boxName] : boxes)
        for (const BadText& t : badTexts())
            for (Entry e : {Entry::Typed, Entry::Pasted})
                QTest::addRow("%s, %s, %s", qPrintable(boxName), t.name,
                              e == Entry::Typed ? "typed" : "pasted")
                    << box << t.text << int(e);
}

// Types a text key by key; characters beyond ASCII come as the input
// method delivers them, a key event with the text and no key code.
void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces what the box holds with the text, as the user would: all of it
// selected, then typed key by key or pasted from the clipboard.
void enter(QLineEdit* box, const QString& text, Entry how) {
    box->setFocus();
    box->selectAll();
    if (how == Entry::Typed) {
        typeText(box, text);
    } else {
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(box, QKeySequence::Paste);
    }
}

bool digitsOnly(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A database file in a temporary folder with two balls, and the program's
// objects on it.
struct Env {
    Env() {
        path = dir.filePath(QStringLiteral("games.mdb"));
        platform::Database::create(path);
        db = platform::Database::open(path);
        db->execute(QStringLiteral(
            "INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, BowlOpt, BowlMaker) "
            "VALUES ('B01', 'Storm', 15, 'U', 'A', 'M')"));
        db->execute(QStringLiteral(
            "INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, BowlOpt, BowlMaker) "
            "VALUES ('B02', 'Hammer', 14, 'P', 'B', 'N')"));
        table = std::make_unique<records::GameStore>(*db);
    }
    FileState state() const {
        QString error;
        return readFileState(path, &error);
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<platform::Database> db;
    std::unique_ptr<records::GameStore> table;
    platform::ScriptedUi ui;
    ScratchSettings settings;
};

// The score sheet with its register command.
struct SheetEnv : Env {
    SheetEnv() : sheet(*db, settings.store, ui), commands(sheet, *table, ui) {
        sheet::SheetCommands c;
        c.registerGame = [this] { commands.Register(); };
        c.deleteGame = [this] { commands.Delete(); };
        c.next = [this] { commands.Next(); };
        c.previous = [this] { commands.Previous(); };
        sheet.setCommands(c);
    }
    sheet::GameScore sheet;
    records::GameCommands commands;
};

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void sheetBoxes_data();
    void sheetBoxes();
    void statisticsBoxes_data();
    void statisticsBoxes();
    void ballGridCells_data();
    void ballGridCells();
    void quotesAndSqlArePlainText();
};

// ---------------------------------------------------------------- score sheet

namespace {
enum SheetBox {
    Year = 2,
    Month = 3,
    Day = 4,
    GameNo = 5,
    Attribute = 6,
    Handicap = 10,
    Points1 = 100,
    Total = 111
};
}

void BadInputTest::sheetBoxes_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entry");
    addEntryRows({{Year, "year"},
                  {Month, "month"},
                  {Day, "day"},
                  {GameNo, "game number"},
                  {Handicap, "handicap"},
                  {Attribute, "attribute"},
                  {Points1, "points of frame 1"},
                  {Total, "total"}});
}

void BadInputTest::sheetBoxes() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(int, entry);
    SheetEnv env;
    sheet::GameScore& s = env.sheet;
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));

    // A stored game on the sheet.
    s.box(sheet::SheetBox::Year)->setText(QStringLiteral("2024"));
    s.box(sheet::SheetBox::Month)->setText(QStringLiteral("3"));
    s.box(sheet::SheetBox::Day)->setText(QStringLiteral("7"));
    s.box(sheet::SheetBox::GameNumber)->setText(QStringLiteral("1"));
    s.box(sheet::SheetBox::Handicap)->setText(QStringLiteral("12"));
    s.box(sheet::SheetBox::Attribute)->setText(QStringLiteral("L"));
    QTest::mouseClick(s.strikeButton(0), Qt::LeftButton); // a strike in frame 1
    QTest::mouseClick(s.button(sheet::SheetButton::Register), Qt::LeftButton); // 登録
    QVERIFY2(env.ui.messages.isEmpty(), qPrintable(env.ui.messages.join(QLatin1Char('|'))));
    const FileState before = env.state();
    QCOMPARE(before.score.size(), 1);

    QLineEdit* e = nullptr;
    int maxDigits = 0; // number boxes
    switch (box) {
    case Year:
        e = s.box(sheet::SheetBox::Year);
        maxDigits = 4;
        break;
    case Month:
        e = s.box(sheet::SheetBox::Month);
        maxDigits = 2;
        break;
    case Day:
        e = s.box(sheet::SheetBox::Day);
        maxDigits = 2;
        break;
    case GameNo:
        e = s.box(sheet::SheetBox::GameNumber);
        maxDigits = 1000;
        break;
    case Handicap:
        e = s.box(sheet::SheetBox::Handicap);
        maxDigits = 3;
        break;
    case Attribute:
        e = s.box(sheet::SheetBox::Attribute);
        break;
    case Points1:
        e = s.pointsBox(0);
        break;
    case Total:
        e = s.box(sheet::SheetBox::Total);
        break;
    }
    QVERIFY(e);
    const QString old = e->text();
    const int beeps = env.ui.beeps;
    enter(e, text, Entry(entry));
    const QString now = e->text();

    const bool fits = digitsOnly(text) && text.size() <= maxDigits;
    if (box == Points1 || box == Total) {
        QCOMPARE(now, old); // the calculation's boxes take nothing
    } else if (box == Attribute) {
        QCOMPARE(now, text.left(5));
    } else {
        QVERIFY2(digitsOnly(now) && now.size() <= maxDigits, qPrintable(now));
        if (Entry(entry) == Entry::Pasted && !fits)
            QCOMPARE(now, old); // the whole paste is refused
        if (Entry(entry) == Entry::Typed && !digitsOnly(text))
            QVERIFY2(env.ui.beeps > beeps, "a refused key sounds the beep");
    }
    // Typing writes nothing.
    QVERIFY(env.state() == before);

    // 登録 with what the boxes now show.
    const qsizetype messages = env.ui.messages.size();
    QTest::mouseClick(s.button(sheet::SheetButton::Register), Qt::LeftButton);
    const FileState after = env.state();
    if (env.ui.messages.size() > messages) {
        QVERIFY2(after == before, qPrintable(describe(after, before)));
    } else {
        // Stored exactly as shown: no value made up, no silent 0.
        FileState want = before;
        const QStringList row = expectedRow(s.sheetValues());
        want.score.insert(keyOf(row[0], row[1]), row);
        QVERIFY2(after == want, qPrintable(describe(after, want)));
    }
    // A game number beyond 32 bits cannot be a key: a message, nothing stored.
    if (box == GameNo && now.size() >= 11)
        QVERIFY(env.ui.messages.size() > messages);
}

// ---------------------------------------------------------------- statistics

void BadInputTest::statisticsBoxes_data() {
    QTest::addColumn<int>("box"); // 0-5 Text2, 10-15 Text6
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entry");
    addEntryRows({{0, "start year"},
                  {1, "start month"},
                  {4, "start day"},
                  {2, "end year"},
                  {3, "end month"},
                  {5, "end day"},
                  {10, "attribute"},
                  {11, "shell"},
                  {12, "ball attribute"},
                  {13, "maker"},
                  {14, "lowest weight"},
                  {15, "highest weight"}});
}

void BadInputTest::statisticsBoxes() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(int, entry);
    Env env;
    {
        FaultSheet sheet;
        records::GameCommands cmd(sheet, *env.table, env.ui);
        QRandomGenerator rng(3);
        fillSheet(sheet, rng, 7, 1);
        sheet.v.ball1Id = QStringLiteral("B01");
        cmd.Register();
    }
    const QByteArray hash = fileHash(env.path);
    stats::ScoreCalc calc(*env.db, env.settings.store, env.ui);
    calc.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calc));
    const QStringList range{QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("2024"),
                            QStringLiteral("12"),   QStringLiteral("1"), QStringLiteral("31")};
    for (std::size_t i = 0; i < stats::kDateBoxes; ++i)
        calc.dateBox(stats::DateBox(i))->setText(range[int(i)]);
    calc.useOptionsBox()->setChecked(true);

    QLineEdit* e =
        box < 10 ? calc.dateBox(stats::DateBox(box)) : calc.optionBox(stats::OptionBox(box - 10));
    const QString old = e->text();
    enter(e, text, Entry(entry));
    const QString now = e->text();
    if (box < 10) {
        QVERIFY2(digitsOnly(now) && now.size() <= 4, qPrintable(now));
        if (Entry(entry) == Entry::Pasted && !digitsOnly(text))
            QCOMPARE(now, old);
    } else if (box >= 14) {
        bool numberChars = true;
        for (QChar c : now)
            numberChars = numberChars && ((c >= u'0' && c <= u'9') || c == u'.');
        QVERIFY2(numberChars && now.size() <= 5, qPrintable(now));
    } else {
        const int limits[4] = {5, 20, 20, 30};
        QCOMPARE(now, text.left(limits[box - 10]));
    }

    const qsizetype messages = env.ui.messages.size();
    QTest::mouseClick(calc.startButton(), Qt::LeftButton); // 集計開始
    const QStringList said = env.ui.messages.mid(messages);
    QCOMPARE(fileHash(env.path), hash); // the statistics never write
    if (said.isEmpty()) {
        // A result, as numbers.
        bool ok = false;
        calc.totalValue(stats::kGamesRow)->text().trimmed().toInt(&ok);
        QVERIFY2(ok, qPrintable(calc.totalValue(stats::kGamesRow)->text()));
    } else {
        QCOMPARE(said.size(), 1);
    }
    // A weight that is no number is named, never read as 0.
    if (box >= 14 && !now.trimmed().isEmpty()) {
        bool number = false;
        now.trimmed().toDouble(&number);
        if (!number || now.trimmed() == QLatin1String("."))
            QCOMPARE(said, QStringList{box == 14 ? stats::StatsMessages::lowWeightNotANumber()
                                                 : stats::StatsMessages::highWeightNotANumber()});
    }
}

// ---------------------------------------------------------------- ball register

void BadInputTest::ballGridCells_data() {
    QTest::addColumn<int>("box"); // register column 0-5
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entry");
    addEntryRows({{0, "ball id"},
                  {1, "ball name"},
                  {2, "weight"},
                  {3, "shell"},
                  {4, "attribute"},
                  {5, "maker"}});
}

void BadInputTest::ballGridCells() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(int, entry);
    Env env;
    const FileState before = env.state();
    balls::BowlSetting w(*env.db, env.settings.store, env.ui);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    balls::BowlModel* m = w.model();
    int row = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, m->shownColumn(0)).data().toString() == QLatin1String("B01"))
            row = r;
    QVERIFY(row >= 0);
    const QModelIndex cell = m->index(row, m->shownColumn(box));
    w.grid()->setCurrentIndex(cell);
    w.grid()->edit(cell);
    QLineEdit* editor = w.grid()->openEditor();
    QVERIFY(editor);
    enter(editor, text, Entry(entry));
    const QString typed = editor->text();
    w.grid()->commitOpenEditor();
    QTest::qWait(20); // a refusal is told once the grid has settled

    env.ui.answers = {true, true, true}; // drop a change the file refuses, if asked
    w.done(QDialog::Accepted);
    QTest::qWait(20);

    // A refused weight stays in its reopened editor; put the cell back as
    // it was, so that the window goes without writing anything more.
    if (QLineEdit* open = w.grid()->openEditor()) {
        open->setText(m->editText(w.grid()->currentIndex()));
        w.grid()->commitOpenEditor();
    }
    const FileState after = env.state();
    const QStringList said = env.ui.messages;
    if (!said.isEmpty()) {
        QVERIFY2(after == before, qPrintable(describe(after, before)));
    } else {
        // Written exactly as typed: the other ball as it was, this one with
        // the new value (an empty cell is no value; the weight as a number).
        QCOMPARE(after.score, before.score);
        QCOMPARE(after.bowl.size(), before.bowl.size());
        QStringList want, got;
        for (const QStringList& r : before.bowl)
            if (r[0] == QLatin1String("B01"))
                want = r;
        want[box] = typed.isEmpty() ? QStringLiteral("<null>") : typed;
        for (const QStringList& r : after.bowl) {
            if (r[0] == QLatin1String("B02"))
                QVERIFY(before.bowl.contains(r));
            else
                got = r;
        }
        QCOMPARE(got.size(), want.size());
        for (int c = 0; c < want.size(); ++c) {
            if (c == 2 && box == 2) {
                const balls::WeightInput weight = balls::parseWeight(typed);
                QVERIFY(weight.valid);
                if (weight.value)
                    QCOMPARE(got[2].toDouble(), *weight.value);
                else
                    QCOMPARE(got[2], QStringLiteral("<null>"));
            } else if (c == 2) {
                QCOMPARE(got[2].toDouble(), want[2].toDouble());
            } else {
                QCOMPARE(got[c], want[c]);
            }
        }
    }
    // A weight that is no number is refused with the register's message.
    if (box == 2 && !balls::parseWeight(typed).valid)
        QVERIFY2(said.contains(balls::BallsMessages::weightNotNumber()),
                 qPrintable(said.join(QLatin1Char('|'))));
    // A ball id of blanks is no id: it would read as "no ball" everywhere.
    if (box == 0 && !typed.isEmpty() && typed.trimmed().isEmpty())
        QVERIFY2(!said.isEmpty(), "a ball id of blanks only was stored without a word");
}

// ---------------------------------------------------------------- quotes and SQL

void BadInputTest::quotesAndSqlArePlainText() {
    SheetEnv env;
    // Balls whose every text is made of SQL's special characters.
    const QString id1 = QStringLiteral("x'%;");
    const QString id2 = QStringLiteral("\";--");
    env.db->execute(
        QStringLiteral(
            "INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, BowlOpt, BowlMaker) "
            "VALUES (?, ?, ?, ?, ?, ?)"),
        {id1, kInjection, 15.5, QStringLiteral("%"), QStringLiteral("'\""), kInjection});
    env.db->execute(
        QStringLiteral(
            "INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, BowlOpt, BowlMaker) "
            "VALUES (?, ?, ?, ?, ?, ?)"),
        {id2, QStringLiteral("\"quoted\" 100%"), 14.0, QStringLiteral("_"), QStringLiteral(";"),
         QStringLiteral("a'b")});
    sheet::GameScore& s = env.sheet;
    s.LoadBowlList();
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));

    auto pick = [&](QComboBox* list, const QString& id) {
        for (int i = 0; i < list->count(); ++i)
            if (balls::ballIdFromItem(list->itemText(i)) == id) {
                list->setCurrentIndex(i);
                return true;
            }
        return false;
    };
    const QString attribute = QStringLiteral("'%;--");
    auto registerGame = [&](const QString& day, const QString& attr, const QString& b1,
                            const QString& b2) {
        s.box(sheet::SheetBox::Year)->setText(QStringLiteral("2024"));
        s.box(sheet::SheetBox::Month)->setText(QStringLiteral("3"));
        s.box(sheet::SheetBox::Day)->setText(day);
        s.box(sheet::SheetBox::GameNumber)->setText(QStringLiteral("1"));
        s.box(sheet::SheetBox::Attribute)->clear();
        typeText(s.box(sheet::SheetBox::Attribute), attr);
        QVERIFY(pick(s.ballList(0), b1));
        QVERIFY(pick(s.ballList(1), b2));
        QTest::mouseClick(s.button(sheet::SheetButton::Register), Qt::LeftButton);
        QVERIFY2(env.ui.messages.isEmpty(), qPrintable(env.ui.messages.join(QLatin1Char('|'))));
    };
    registerGame(QStringLiteral("7"), attribute, id1, id2);
    registerGame(QStringLiteral("8"), QStringLiteral("%"), QStringLiteral("B01"), id1);
    registerGame(QStringLiteral("9"), QStringLiteral("_"), QStringLiteral("B02"), QString());

    // Stored as typed, and both tables are still there.
    const FileState state = env.state();
    QCOMPARE(state.score.size(), 3);
    const QStringList g =
        state.score.value(keyOf(QStringLiteral("2024/03/07"), QStringLiteral("1")));
    QCOMPARE(g.size(), scoreFields().size());
    QCOMPARE(g.mid(g.size() - 3), (QStringList{id1, id2, attribute}));
    QCOMPARE(state.bowl.size(), 4);

    // Read back onto the sheet: the lists find the balls by their ids.
    QVERIFY(env.table->find({QStringLiteral("2024/03/07"), 1}));
    env.commands.ShowGameRecord();
    QCOMPARE(s.box(sheet::SheetBox::Attribute)->text(), attribute);
    QCOMPARE(balls::ballIdFromItem(s.ballList(0)->currentText()), id1);
    QCOMPARE(balls::ballIdFromItem(s.ballList(1)->currentText()), id2);

    // The statistics match them as plain text: "%" and "_" are no wildcards.
    struct Case {
        const char* name;
        QString attribute, ball1, shell, maker;
        int games;
    };
    const QList<Case> cases = {
        {"attribute with quote, percent, semicolon", attribute, {}, {}, {}, 1},
        {"attribute %", QStringLiteral("%"), {}, {}, {}, 1},
        {"attribute _", QStringLiteral("_"), {}, {}, {}, 1},
        {"attribute %%", QStringLiteral("%%"), {}, {}, {}, 0},
        {"first ball with quote", {}, id1, {}, {}, 1},
        {"shell %", {}, {}, QStringLiteral("%"), {}, 1},
        {"maker with SQL", {}, {}, {}, kInjection, 1},
        {"maker with SQL and shell _", {}, {}, QStringLiteral("_"), kInjection, 0},
    };
    for (const Case& c : cases) {
        stats::StatsRequest r;
        r.dateBoxes = {QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("2024"),
                       QStringLiteral("12"),   QStringLiteral("1"), QStringLiteral("31")};
        r.useOptions = true;
        r.optionBoxes[0] = c.attribute;
        r.optionBoxes[1] = c.shell;
        r.optionBoxes[3] = c.maker;
        r.ball1Text = c.ball1.isEmpty() ? balls::BallsMessages::statsNoBall()
                                        : balls::ballItemText(c.ball1, QStringLiteral("x"));
        r.ball2Text = balls::BallsMessages::statsNoBall();
        const stats::StatsOutcome out = stats::calculateStats(*env.db, r);
        if (c.games == 0) {
            QVERIFY2(out.status == stats::StatsOutcome::Status::NoData, c.name);
        } else {
            QVERIFY2(out.status == stats::StatsOutcome::Status::Done && out.result, c.name);
            QVERIFY2(out.result->games == c.games, qPrintable(QStringLiteral("%1: %2 games")
                                                                  .arg(QLatin1String(c.name))
                                                                  .arg(out.result->games)));
        }
    }

    // And through the window, typed into its boxes.
    stats::ScoreCalc calc(*env.db, env.settings.store, env.ui);
    calc.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calc));
    const QStringList range{QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("2024"),
                            QStringLiteral("12"),   QStringLiteral("1"), QStringLiteral("31")};
    for (std::size_t i = 0; i < stats::kDateBoxes; ++i)
        calc.dateBox(stats::DateBox(i))->setText(range[int(i)]);
    calc.useOptionsBox()->setChecked(true);
    typeText(calc.optionBox(stats::kMakerBox), kInjection);
    QTest::mouseClick(calc.startButton(), Qt::LeftButton);
    QVERIFY2(env.ui.messages.isEmpty(), qPrintable(env.ui.messages.join(QLatin1Char('|'))));
    QCOMPARE(calc.totalValue(stats::kGamesRow)->text().trimmed(), QStringLiteral("1"));
    QVERIFY(env.state() == state); // nothing written, nothing dropped
}

QTEST_MAIN(BadInputTest)
#include "tst_badinput.moc"
