// The ball register window on real database files: editing, adding and
// deleting balls through the grid, what is written when, what the file
// refuses, the weight's checks and display, the resize rule and the place
// and size the window remembers.
#include "balls/core/BallsMessages.h"
#include "balls/core/BowlModel.h"
#include "balls/widgets/BowlSetting.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <memory>

using namespace pinvora;
using balls::BallsMessages;
using balls::BowlSetting;

namespace {

// The shown order of the columns, which add(), stored() and row() share. The INSERT and SELECT
// lists below repeat this order by hand, so a change here has to be made there too. In
// windowAsDesigned the position in this list is also compared with the header position: BowlPound
// at 2 has to agree with balls::kWeightColumn.
const QStringList kFields{QStringLiteral("BowlID"),    QStringLiteral("BowlName"),
                          QStringLiteral("BowlPound"), QStringLiteral("BowlShell"),
                          QStringLiteral("BowlOpt"),   QStringLiteral("BowlMaker")};

// A row of table Bowl as text, fields in the register's order; null is "-".
using Row = QStringList;

// The ground of one test: a new database file, its connection, settings under a name of their own
// and a scripted user. Windows hold on to these parts, so a test declares its window after the
// fixture and the window is destroyed first.
struct Fixture {
    // The balls go in one by one in the order given, and that insertion order is what stored()
    // later reads back by rowid.
    explicit Fixture(const QList<QVariantList>& balls = {}) {
        const QString path = dir.filePath(QStringLiteral("balls.mdb"));
        platform::Database::create(path);
        db = platform::Database::open(path);
        for (const QVariantList& b : balls)
            add(b);
    }
    // The settings get a name and no place inside dir, so the removal of the temporary directory
    // is not relied on for them. The name is asked for here because the members still live while
    // the destructor body runs.
    ~Fixture() {
        const QString file = settings.fileName();
        QFile::remove(file);
    }
    // Short lists are filled up with nulls to the six fields: {"A1", "Storm", 15} becomes A1,
    // Storm, 15 and three nulls, so a test names just the fields it cares about, from the left.
    void add(const QVariantList& values) {
        QVariantList v = values;
        while (v.size() < kFields.size())
            v << QVariant();
        db->execute(
            QStringLiteral(
                "INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, BowlOpt, BowlMaker) "
                "VALUES (?, ?, ?, ?, ?, ?)"),
            v);
    }
    // Reads what the file holds, past the model, so a test can tell a change that is waiting in
    // the grid from one that was written. Ordering by rowid keeps a ball in its place when its id
    // is edited: after B2 is renamed to C3 it is still the second row.
    QList<Row> stored() const {
        QList<Row> rows;
        platform::Recordset rs =
            db->openRecordset(QStringLiteral("SELECT BowlID, BowlName, BowlPound, BowlShell, "
                                             "BowlOpt, BowlMaker FROM Bowl ORDER BY rowid"));
        while (!rs.Eof()) {
            Row r;
            for (const QString& f : kFields) {
                // Null turns into "-" while an empty text stays "", so the two cannot be mixed up
                // in a comparison. Weights come out in their shortest form: 15.0 reads "15" and
                // 14.5 reads "14.5".
                const QVariant v = rs.field(f);
                r << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            rows << r;
            rs.MoveNext();
        }
        rs.Close();
        return rows;
    }
    // A window that is not exposed gives a warning and not a failure: QVERIFY returns without a
    // value and cannot stand in a function that returns one. The caller owns the window.
    std::unique_ptr<BowlSetting> open() {
        auto w = std::make_unique<BowlSetting>(*db, settings, ui);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("register window not exposed");
        return w;
    }

    // Declared before db so that it is destroyed after it: the connection is closed by the time
    // the directory and the file in it are removed.
    QTemporaryDir dir;
    std::unique_ptr<platform::Database> db;
    // A random name for each fixture keeps a place or size stored by one test from reaching
    // another. windowAsDesigned depends on this, as it expects the place used when nothing is
    // stored.
    platform::Settings settings{QStringLiteral("pinvora-balls-test-") +
                                QUuid::createUuid().toString(QUuid::Id128)};
    // Tests put the replies in answers before the action that asks, and read messages and
    // questions after it. Both lists grow over the life of the fixture, so counts cover earlier
    // closings too.
    platform::ScriptedUi ui;
};

// An expected row with shell, attribute and maker null. Rows that fill one of those three are
// written out in full as Row{...}.
Row row(const QString& id, const QString& name = QStringLiteral("-"),
        const QString& pound = QStringLiteral("-")) {
    return {id, name, pound, QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
}

// The column is looked up by field name because the model keeps the table's own column order,
// which differs from the shown one. A save may refill the model, so build the index again after
// one instead of keeping it.
QModelIndex cell(const BowlSetting& w, int r, const QString& field) {
    return w.model()->index(r, w.model()->fieldIndex(field));
}

// Opens the editor on a cell and types into it, as the user does (the text
// replaces what was there). The editor stays open.
QLineEdit* typeInto(BowlSetting& w, const QModelIndex& at, const QString& text) {
    // Making the cell current is a real move of the cursor: coming from another row with changes
    // waiting, it sets off the save of that row, just as a user's move does.
    w.grid()->setCurrentIndex(at);
    w.grid()->edit(at);
    // Null when the grid opened no editor, for the caller to check. Otherwise the pointer is good
    // while that editor stays open.
    QLineEdit* e = w.grid()->openEditor();
    if (!e)
        return nullptr;
    e->clear();
    // Plain ASCII goes in as key presses, and one character beyond it sends the whole text through
    // insert(). "１，５" takes that second way. An empty text counts as latin and sends no key, which
    // leaves the cleared editor empty; the "empty id" and "empty is no weight" rows need that.
    bool latin = true;
    for (QChar c : text)
        latin = latin && c.unicode() < 0x7f;
    if (latin)
        QTest::keyClicks(e, text);
    else
        e->insert(text); // keyClicks cannot send characters beyond Latin-1
    return e;
}

// Enter in the editor: the grid commits it once events run.
void enter(QLineEdit* e) {
    // Treat e as gone after this call. The grid closes the editor on commit, and after a refused
    // entry a test asks openEditor() again instead of using the old pointer.
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// For a cell whose editor need not be looked at. A failed QVERIFY here leaves this helper and
// marks the test as failed, but the calling test runs on.
void typeAndEnter(BowlSetting& w, const QModelIndex& at, const QString& text) {
    QLineEdit* e = typeInto(w, at, text);
    QVERIFY(e);
    enter(e);
}

// One event can post the next: a commit leads to a save, a save to a refill and a cursor move.
// Several rounds let such a chain run out before a test looks at the result.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Escape is sent to the grid and not to an editor, where it would give up the typing instead of
// closing the window. It is therefore used in tests with no editor open.
enum class CloseBy { Button, CloseBox, Escape };

// Asks the window to close and does not check that it did, since a refused save or entry keeps it
// open. Set ui.answers first when a refusal is expected, and test isVisible() afterwards.
void closeWindow(BowlSetting& w, CloseBy how) {
    switch (how) {
    case CloseBy::Button:
        QTest::mouseClick(w.closeButton(), Qt::LeftButton);
        break;
    case CloseBy::CloseBox:
        w.close();
        break;
    case CloseBy::Escape:
        QTest::keyClick(w.grid(), Qt::Key_Escape);
        break;
    }
    settle();
}

} // namespace

// Lets CloseBy travel through a QVariant, as addColumn and QFETCH require. The macro specialises a
// Qt template and has to stand at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(CloseBy)

class TestBowlSetting : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase before the tests, and a slot ending in _data supplies the rows for
    // the test of the same name. The tests that touch a database each build their own Fixture, so
    // none needs another to have run.
    void initTestCase();

    void windowAsDesigned();
    void resizeRule_data();
    void resizeRule();
    void resizeRuleInWindow();

    void editThenCloseSaves_data();
    void editThenCloseSaves();
    void leavingTheRowSaves();
    void tabIntoNextRowSaves();
    void addBallOnNewLine();
    void insertKeyGoesToNewLine();
    void deleteSelectedRows();
    void deleteKeepsSingleCell();
    void deleteUnsavedBall();
    void refusedRowKeepsWindowOpen_data();
    void refusedRowKeepsWindowOpen();
    void refusedRowOnLeavingIt();
    void refusedRowMendedThenSaved();
    void partlyRefusedSaveWritesNothing();
    void refusedAtCommitStaysWaiting();
    void lockedFileKeepsTheChange();
    void weightRefused_data();
    void weightRefused();
    void weightRefusedOnClose();
    void idRefused_data();
    void idRefused();
    void weightAccepted_data();
    void weightAccepted();
    void tableFromElsewhere();
    void typingLandsInTheCell_data();
    void typingLandsInTheCell();

    void placementRoundTrip();
    void openBallRegisterRunsModally();
    void openBallRegisterWithoutTable();
};

void TestBowlSetting::initTestCase() {
    // Points QStandardPaths at its test locations, so that files found through it stay apart from
    // the user's own. It has to happen before the first Fixture makes its Settings.
    QStandardPaths::setTestModeEnabled(true);
}

// ---------------------------------------------------------------- layout

void TestBowlSetting::windowAsDesigned() {
    // One ball with a weight gives row 0 a cell for the alignment checks and a number for the
    // two-decimal display below.
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm"), 15}});
    auto w = f.open();
    QCOMPARE(w->windowTitle(), BallsMessages::registerTitle());
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    // At 15 twips to the pixel, 8580 / 15 = 572 and 3165 / 15 = 211. This is the client area,
    // without the frame.
    QCOMPARE(w->size(), QSize(572, 211)); // 8580 x 3165 twips
    // 100 / 15 = 6.67, rounded to 7.
    QCOMPARE(w->pos(), QPoint(7, 7));     // no stored place: 100, 100 twips
    QCOMPARE(w->closeButton()->text(), BallsMessages::closeButton());
    // The top follows from the resize rule: 3165 - 530 = 2635 twips for the grid, 150 more for the
    // button, and 2785 / 15 = 185.67 gives 186. The grid's 2635 / 15 = 175.67 gives the 176 of the
    // next check.
    QCOMPARE(w->closeButton()->geometry(), QRect(3, 186, 97, 22));
    QCOMPARE(w->grid()->geometry(), QRect(0, 0, 572, 176));

    // The six columns in their order (the file keeps BowlPound last).
    const QHeaderView* h = w->grid()->horizontalHeader();
    const QStringList captions{BallsMessages::idCaption(),        BallsMessages::nameCaption(),
                               BallsMessages::weightCaption(),    BallsMessages::shellCaption(),
                               BallsMessages::attributeCaption(), BallsMessages::makerCaption()};
    const QList<int> widths{63, 145, 63, 67, 59, 139};
    for (int v = 0; v < 6; ++v) {
        // From the shown position to the model's column. The header moves its sections while the
        // model keeps the order of the table, so comparing v with a model column directly would
        // fail.
        const int c = h->logicalIndex(v);
        QCOMPARE(w->model()->headerData(c, Qt::Horizontal).toString(), captions[v]);
        QCOMPARE(c, w->model()->fieldIndex(kFields[v]));
        QCOMPARE(w->grid()->columnWidth(c), widths[v]);
        QVERIFY(!w->grid()->isColumnHidden(c));
        const auto align =
            Qt::Alignment(w->model()->data(cell(*w, 0, kFields[v]), Qt::TextAlignmentRole).toInt());
        // Compares two bools, so it demands right alignment of the weight and also the lack of it
        // in the other five columns.
        QCOMPARE(bool(align & Qt::AlignRight), v == balls::kWeightColumn);
    }
    QVERIFY(h->isVisible());
    QVERIFY(w->grid()->verticalHeader()->isVisible());
    QCOMPARE(h->sectionResizeMode(0), QHeaderView::Interactive);
    QCOMPARE(w->grid()->verticalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    // One ball and the blank line for a new one.
    QCOMPARE(w->model()->rowCount(), 2);
    // The blank line is an extra last row of the model and not a row of the table, so rowCount()
    // is one more than the number of balls.
    QVERIFY(w->model()->isNewLine(1));
    QCOMPARE(w->model()->data(cell(*w, 0, QStringLiteral("BowlPound"))).toString(),
             QStringLiteral("15.00"));
}

void TestBowlSetting::resizeRule_data() {
    QTest::addColumn<bool>("minimised");
    // False in the rows below. resizeRule itself runs each row a second time as minimised, so no
    // separate rows are needed for that.
    QTest::addColumn<QList<int>>("given");    // width, height, inner width, inner height
    QTest::addColumn<QList<int>>("expected"); // width, height, grid width, grid height, button top

    // The frame takes 8700 - 8580 = 120 twips across and 3600 - 3165 = 435 down. The grid gets the
    // inner height less 530, 3165 - 530 = 2635, and the button stands 150 below it at 2785.
    QTest::newRow("designed size")
        << false << QList<int>{8700, 3600, 8580, 3165} << QList<int>{8700, 3600, 8580, 2635, 2785};
    // The snap goes to 4500 and not to the limit of 4000. The inner width is worked out again from
    // the new outer width less the same frame: 4500 - 120 = 4380.
    QTest::newRow("narrower than 4000 snaps to 4500")
        << false << QList<int>{3999, 3600, 3879, 3165} << QList<int>{4500, 3600, 4380, 2635, 2785};
    // The limit itself is allowed, so the comparison has to be "less than": 3999 snaps and 4000
    // does not.
    QTest::newRow("4000 stays") << false << QList<int>{4000, 3600, 3880, 3165}
                                << QList<int>{4000, 3600, 3880, 2635, 2785};
    // The inner height follows the snapped outer one: 3000 less the frame of 435 is 2565, less 530
    // is 2035, and the button is at 2185.
    QTest::newRow("lower than 3000 snaps to 3000")
        << false << QList<int>{8700, 2999, 8580, 2564} << QList<int>{8700, 3000, 8580, 2035, 2185};
    QTest::newRow("3000 stays") << false << QList<int>{8700, 3000, 8580, 2565}
                                << QList<int>{8700, 3000, 8580, 2035, 2185};
    // Width and height snap independently: 1500 becomes 4500 with 4380 inside, and 900 becomes
    // 3000 with 2565 inside, of which the grid gets 2035.
    QTest::newRow("both snap") << false << QList<int>{1500, 900, 1380, 465}
                               << QList<int>{4500, 3000, 4380, 2035, 2185};
    // 300 - 530 would be -230. The grid height stops at 0, and the button top is counted from that
    // 0, giving 150.
    QTest::newRow("grid never below nothing")
        << false << QList<int>{8700, 3000, 8580, 300} << QList<int>{8700, 3000, 8580, 0, 150};
}

void TestBowlSetting::resizeRule() {
    QFETCH(bool, minimised);
    QFETCH(QList<int>, given);
    QFETCH(QList<int>, expected);
    const balls::RegisterLayout l =
        balls::registerLayout(minimised, given[0], given[1], given[2], given[3]);
    QVERIFY(l.apply);
    // The extra parentheses keep the commas of the braced list from being read as further macro
    // arguments.
    QCOMPARE((QList<int>{l.width, l.height, l.gridWidth, l.gridHeight, l.buttonTop}), expected);

    // The same sizes again, now minimised. Even sizes under the limits come back as they were
    // given, with apply false to tell the window to leave everything alone.
    const balls::RegisterLayout m =
        balls::registerLayout(true, given[0], given[1], given[2], given[3]);
    QVERIFY(!m.apply); // minimised: nothing moves, nothing snaps
    QCOMPARE(m.width, given[0]);
    QCOMPARE(m.height, given[1]);
}

void TestBowlSetting::resizeRuleInWindow() {
    Fixture f;
    auto w = f.open();
    // The rule works on the outer size; the frame adds to the client area.
    const QSize frame = w->frameGeometry().size() - w->size();
    // The window's height turned into twips, less the 530 kept free below the grid, and back into
    // pixels with rounding: for 211 pixels (3165 - 530) / 15 = 175.67, so 176. It reads the height
    // at each call and so follows the resizes below.
    auto gridHeight = [&] { return qRound((w->height() * 15 - 530) / 15.0); };

    // resize() sets the client area, so the frame is taken off to arrive at the wanted outer size.
    w->resize(QSize(200, 150) - frame); // 3000 x 2250 twips outside
    settle();
    QCOMPARE(w->frameGeometry().size(), QSize(300, 200)); // 4500 x 3000
    QCOMPARE(w->grid()->geometry(), QRect(0, 0, w->width(), gridHeight()));
    QCOMPARE(w->closeButton()->y(), qRound((w->height() * 15 - 530 + 150) / 15.0));

    // 400 x 260 pixels are 6000 x 3900 twips, above both limits, so the size has to stay exactly
    // as asked.
    w->resize(QSize(400, 260) - frame);
    settle();
    QCOMPARE(w->frameGeometry().size(), QSize(400, 260));
    QCOMPARE(w->grid()->geometry(), QRect(0, 0, w->width(), gridHeight()));
    QCOMPARE(w->closeButton()->x(), 3);

    w->showMinimized();
    settle();
    const QRect grid = w->grid()->geometry();
    const QPoint button = w->closeButton()->pos();
    // 100 pixels are 1500 twips, far under both limits, so any rule still at work while minimised
    // would move the grid or the button.
    w->resize(100, 100);
    settle();
    QCOMPARE(w->grid()->geometry(), grid);
    QCOMPARE(w->closeButton()->pos(), button);
}

// ---------------------------------------------------------------- saving

void TestBowlSetting::editThenCloseSaves_data() {
    QTest::addColumn<CloseBy>("how");
    // Whether the typed text is still in the editor when the window is told to close. Closing then
    // has to commit the editor first and save the row after that.
    QTest::addColumn<bool>("editorOpen");
    QTest::newRow("close button") << CloseBy::Button << false;
    QTest::newRow("close button, editor still open") << CloseBy::Button << true;
    QTest::newRow("close box") << CloseBy::CloseBox << false;
    QTest::newRow("close box, editor still open") << CloseBy::CloseBox << true;
    QTest::newRow("escape") << CloseBy::Escape << false;
}

void TestBowlSetting::editThenCloseSaves() {
    QFETCH(CloseBy, how);
    QFETCH(bool, editorOpen);
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm"), 15},
               {QStringLiteral("B2"), QStringLiteral("Spark")}});
    auto w = f.open();
    QLineEdit* e = typeInto(*w, cell(*w, 0, QStringLiteral("BowlName")), QStringLiteral("Hammer"));
    QVERIFY(e);
    if (!editorOpen) {
        enter(e);
        QVERIFY(!w->grid()->openEditor());
        // Enter hands the text to the model, no further. The file changes when the cursor leaves
        // the row or the window closes, which is what the rest of the test relies on.
        QCOMPARE(f.stored()[0], row("A1", "Storm", "15")); // not yet: still on the row
    }
    closeWindow(*w, how);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.stored(), (QList<Row>{row("A1", "Hammer", "15"), row("B2", "Spark")}));
    // A save that succeeds is silent: no message, and no question about discarding.
    QVERIFY(f.ui.messages.isEmpty());
    QVERIFY(f.ui.questions.isEmpty());
}

void TestBowlSetting::leavingTheRowSaves() {
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm")},
               {QStringLiteral("B2"), QStringLiteral("Spark")}});
    auto w = f.open();
    typeAndEnter(*w, cell(*w, 0, QStringLiteral("BowlName")), QStringLiteral("Hammer"));
    typeAndEnter(*w, cell(*w, 0, QStringLiteral("BowlShell")), QStringLiteral("Urethane"));
    // Moving between cells of one row is not leaving it, so after two edits the file still holds
    // the old row.
    QCOMPARE(f.stored()[0], row("A1", "Storm"));

    QTest::keyClick(w->grid(), Qt::Key_Down);
    settle();
    // Both edits arrive with the one save; the fields not touched stay null and do not turn into
    // empty texts.
    QCOMPARE(f.stored()[0], (Row{"A1", "Hammer", "-", "Urethane", "-", "-"}));
    // The grid stays where the user went.
    QCOMPARE(w->grid()->currentIndex(), cell(*w, 1, QStringLiteral("BowlShell")));
    QVERIFY(w->isVisible());
    QVERIFY(!w->model()->hasPendingChanges());
    // Refilled after the save, the grid keeps its columns.
    QCOMPARE(w->grid()->horizontalHeader()->logicalIndex(balls::kWeightColumn),
             w->model()->fieldIndex(QStringLiteral("BowlPound")));
    // A refill could put the header back to default widths, so the width set at opening is checked
    // again after the save.
    QCOMPARE(w->grid()->columnWidth(w->model()->fieldIndex(QStringLiteral("BowlName"))), 145);
}

void TestBowlSetting::tabIntoNextRowSaves() {
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm")},
               {QStringLiteral("B2"), QStringLiteral("Spark")}});
    auto w = f.open();
    // Tab in the last column goes on to the next row's first cell, editing.
    QLineEdit* e =
        typeInto(*w, cell(*w, 0, QStringLiteral("BowlMaker")), QStringLiteral("Brunswick"));
    QVERIFY(e);
    // One key does three things in a row: it commits the text, moves to the next row, which saves
    // the row left behind, and opens an editor there.
    QTest::keyClick(e, Qt::Key_Tab);
    settle();
    QCOMPARE(f.stored()[0], (Row{"A1", "Storm", "-", "-", "-", "Brunswick"}));
    QCOMPARE(w->grid()->currentIndex(), cell(*w, 1, QStringLiteral("BowlID")));
    // Fetched anew, because the old pointer belonged to the editor in row 0. The save refills the
    // model while this new editor is open, and the editor has to survive that.
    e = w->grid()->openEditor();
    QVERIFY(e); // still editing there after the save
    QCOMPARE(e->text(), QStringLiteral("B2"));
}

void TestBowlSetting::addBallOnNewLine() {
    Fixture f;
    auto w = f.open();
    QCOMPARE(w->model()->rowCount(), 1);
    QVERIFY(w->model()->isNewLine(0));

    typeAndEnter(*w, cell(*w, 0, QStringLiteral("BowlID")), QStringLiteral("N1"));
    // Typing into the blank line makes it a ball; a new blank line follows.
    QCOMPARE(w->model()->rowCount(), 2);
    QVERIFY(w->model()->isNewLine(1));
    // Row 0 is waiting as a new ball. The fresh blank line at row 1 is not listed, or each save
    // would try to write an empty ball.
    QCOMPARE(w->model()->pendingRows(), QList<int>{0});
    typeAndEnter(*w, cell(*w, 0, QStringLiteral("BowlName")), QStringLiteral("Nova"));
    typeAndEnter(*w, cell(*w, 0, QStringLiteral("BowlPound")), QStringLiteral("15"));
    typeAndEnter(*w, cell(*w, 0, QStringLiteral("BowlMaker")), QStringLiteral("Storm Inc"));
    // Four cells are filled, yet the cursor is still on the ball's row, so nothing has been
    // inserted.
    QVERIFY(f.stored().isEmpty());

    // Onto the blank line: the new ball is written, the blank line writes nothing.
    w->grid()->setCurrentIndex(cell(*w, 1, QStringLiteral("BowlID")));
    settle();
    QCOMPARE(f.stored(), (QList<Row>{Row{"N1", "Nova", "15", "-", "-", "Storm Inc"}}));
    QCOMPARE(w->model()->rowCount(), 2);
    QVERIFY(w->model()->isNewLine(1));

    // The second ball is saved by closing the window, where the first was saved by leaving its
    // row, so both ways of adding are covered.
    typeAndEnter(*w, cell(*w, 1, QStringLiteral("BowlID")), QStringLiteral("N2"));
    closeWindow(*w, CloseBy::Button);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.stored(), (QList<Row>{Row{"N1", "Nova", "15", "-", "-", "Storm Inc"}, row("N2")}));
    QVERIFY(f.ui.messages.isEmpty());
}

void TestBowlSetting::insertKeyGoesToNewLine() {
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm")}});
    auto w = f.open();
    w->grid()->setFocus();
    QTest::keyClick(w->grid(), Qt::Key_Insert);
    // The editor is expected right after the key, without letting events run: Insert jumps to the
    // blank line's first shown cell and opens it at once.
    QLineEdit* e = w->grid()->openEditor();
    QVERIFY(e);
    QCOMPARE(w->grid()->currentIndex(), cell(*w, 1, QStringLiteral("BowlID")));
    QTest::keyClicks(e, QStringLiteral("N1"));
    enter(e);
    closeWindow(*w, CloseBy::CloseBox);
    QCOMPARE(f.stored(), (QList<Row>{row("A1", "Storm"), row("N1")}));
}

void TestBowlSetting::deleteSelectedRows() {
    Fixture f({{QStringLiteral("A1")},
               {QStringLiteral("B2")},
               {QStringLiteral("C3")},
               {QStringLiteral("D4")}});
    auto w = f.open();
    // The whole row has to be selected. With just a cell current, Delete leaves the ball alone,
    // see deleteKeepsSingleCell.
    w->grid()->selectRow(1);
    QTest::keyClick(w->grid(), Qt::Key_Delete);
    settle();
    // Gone at once, without a question.
    QCOMPARE(f.stored(), (QList<Row>{row("A1"), row("C3"), row("D4")}));
    QVERIFY(f.ui.questions.isEmpty());
    // Three balls are left, plus the blank line.
    QCOMPARE(w->model()->rowCount(), 4);
    QCOMPARE(w->grid()->currentIndex().row(), 1);

    // Several rows picked at the record selectors.
    w->grid()->selectRow(0);
    // Adds row 2 to the selection without dropping row 0, so the rows are not adjacent: A1 and D4
    // go, and C3 between them stays. Taking rows out one at a time moves the later ones up, a slip
    // this choice would show.
    w->grid()->selectionModel()->select(w->model()->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(w->grid(), Qt::Key_Delete);
    settle();
    QCOMPARE(f.stored(), (QList<Row>{row("C3")}));
    closeWindow(*w, CloseBy::Button);
    QCOMPARE(f.stored(), (QList<Row>{row("C3")}));
}

void TestBowlSetting::deleteKeepsSingleCell() {
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm")}});
    auto w = f.open();
    w->grid()->setCurrentIndex(cell(*w, 0, QStringLiteral("BowlName")));
    QTest::keyClick(w->grid(), Qt::Key_Delete);
    settle();
    // Delete on one cell neither removes the ball nor empties the cell.
    QCOMPARE(f.stored(), (QList<Row>{row("A1", "Storm")}));
    QCOMPARE(w->model()->data(cell(*w, 0, QStringLiteral("BowlName"))).toString(),
             QStringLiteral("Storm"));
}

void TestBowlSetting::deleteUnsavedBall() {
    Fixture f({{QStringLiteral("A1")}});
    auto w = f.open();
    typeAndEnter(*w, cell(*w, 1, QStringLiteral("BowlID")), QStringLiteral("N1"));
    // The stored ball, the new one that waits, and the blank line after it.
    QCOMPARE(w->model()->rowCount(), 3);
    w->grid()->selectRow(1);
    QTest::keyClick(w->grid(), Qt::Key_Delete);
    settle();
    QCOMPARE(w->model()->rowCount(), 2);
    QVERIFY(w->model()->isNewLine(1));
    // A ball that was not yet written leaves no trace when deleted: there is nothing in the file
    // to remove, so no change may be left waiting for the next save.
    QVERIFY(!w->model()->hasPendingChanges());
    closeWindow(*w, CloseBy::Button);
    QCOMPARE(f.stored(), (QList<Row>{row("A1")}));
}

void TestBowlSetting::refusedRowKeepsWindowOpen_data() {
    QTest::addColumn<int>("editRow");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // The error number that the shown message has to end with.
    QTest::addColumn<int>("number");
    QTest::newRow("duplicate id") << 1 << "BowlID"
                                  << "A1" << platform::dberr::DuplicateKey;
    // An emptied id is refused as a missing one: the empty text counts as null.
    QTest::newRow("empty id") << 0 << "BowlID"
                              << "" << platform::dberr::NullNotAllowed;
    // Row 2 is the blank line after two balls. Typing a name there starts a ball, and the missing
    // id is noticed at the save, not at the entry.
    QTest::newRow("new ball without id") << 2 << "BowlName"
                                         << "Foo" << platform::dberr::NullNotAllowed;
    QTest::newRow("id longer than its field") << 0 << "BowlID"
                                              << "ABCDEFGHIJK" << platform::dberr::FieldTooSmall;
}

void TestBowlSetting::refusedRowKeepsWindowOpen() {
    QFETCH(int, editRow);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, number);
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm")},
               {QStringLiteral("B2"), QStringLiteral("Spark")}});
    const QList<Row> before = f.stored();
    auto w = f.open();
    typeAndEnter(*w, cell(*w, editRow, field), typed);

    f.ui.answers = {false}; // keep the change, to mend it
    // The closing tries to save, reports the failure and then asks about discarding. The answer
    // false keeps both the window and the change.
    closeWindow(*w, CloseBy::Button);
    QVERIFY(w->isVisible());
    QCOMPARE(f.ui.messages.size(), 1);
    QVERIFY2(f.ui.messages[0].startsWith(BallsMessages::saveFailed() + QLatin1Char('\n')),
             qPrintable(f.ui.messages[0]));
    QVERIFY2(f.ui.messages[0].endsWith(QLatin1Char(' ') + QString::number(number)),
             qPrintable(f.ui.messages[0]));
    QCOMPARE(f.ui.questions, QStringList{BallsMessages::discardQuestion()});
    QCOMPARE(f.stored(), before);
    // On the refused row, the change still there.
    QCOMPARE(w->grid()->currentIndex().row(), editRow);
    QCOMPARE(w->model()->editText(cell(*w, editRow, field)), typed);
    QCOMPARE(w->model()->pendingRows(), QList<int>{editRow});

    // Closing again and discarding (not the default): the window goes, nothing written.
    f.ui.answers = {true};
    // The change is still waiting, so this closing tries the save again and fails again. That is
    // why the counts below are 2 and not 1.
    closeWindow(*w, CloseBy::CloseBox);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.ui.messages.size(), 2);
    QCOMPARE(f.ui.questions.size(), 2);
    QCOMPARE(f.stored(), before);
}

void TestBowlSetting::refusedRowOnLeavingIt() {
    Fixture f({{QStringLiteral("A1")}, {QStringLiteral("B2")}, {QStringLiteral("C3")}});
    auto w = f.open();
    typeAndEnter(*w, cell(*w, 1, QStringLiteral("BowlID")), QStringLiteral("A1"));
    // The cursor does move to row 2 first; the refused save then brings it back to row 1.
    w->grid()->setCurrentIndex(cell(*w, 2, QStringLiteral("BowlName")));
    settle();
    QCOMPARE(f.ui.messages.size(), 1);
    QVERIFY(f.ui.messages[0].endsWith(QLatin1Char(' ') +
                                      QString::number(platform::dberr::DuplicateKey)));
    // The question about discarding belongs to closing. Leaving a row reports the refusal and
    // keeps the change without asking.
    QVERIFY(f.ui.questions.isEmpty());
    QCOMPARE(w->grid()->currentIndex().row(), 1); // back on the refused row
    QCOMPARE(f.stored(), (QList<Row>{row("A1"), row("B2"), row("C3")}));
}

void TestBowlSetting::refusedRowMendedThenSaved() {
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm")},
               {QStringLiteral("B2"), QStringLiteral("Spark")}});
    auto w = f.open();
    typeAndEnter(*w, cell(*w, 1, QStringLiteral("BowlID")), QStringLiteral("A1"));
    typeAndEnter(*w, cell(*w, 1, QStringLiteral("BowlName")), QStringLiteral("Spark II"));
    f.ui.answers = {false};
    closeWindow(*w, CloseBy::Button);
    QVERIFY(w->isVisible());

    // Both changes of the row survived the refusal; mend the id and close.
    QCOMPARE(w->model()->editText(cell(*w, 1, QStringLiteral("BowlName"))),
             QStringLiteral("Spark II"));
    typeAndEnter(*w, cell(*w, 1, QStringLiteral("BowlID")), QStringLiteral("C3"));
    closeWindow(*w, CloseBy::Button);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.stored(), (QList<Row>{row("A1", "Storm"), row("C3", "Spark II")}));
    // The one message is from the first closing; the mended save adds none.
    QCOMPARE(f.ui.messages.size(), 1);
}

void TestBowlSetting::partlyRefusedSaveWritesNothing() {
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm")},
               {QStringLiteral("B2")},
               {QStringLiteral("C3")}});
    auto w = f.open();
    // Two rows changed before either was written: the first is fine, the
    // second a duplicate. Neither may reach the file.
    QVERIFY(w->model()->setData(cell(*w, 0, QStringLiteral("BowlName")), QStringLiteral("Hammer")));
    // Set on the model directly, because through the grid the move from row 0 to row 2 would have
    // saved the first change before the second was made.
    QVERIFY(w->model()->setData(cell(*w, 2, QStringLiteral("BowlID")), QStringLiteral("B2")));
    f.ui.answers = {false};
    closeWindow(*w, CloseBy::Button);
    QVERIFY(w->isVisible());
    QCOMPARE(f.ui.messages.size(), 1);
    // The file's own reason, not a stand-in.
    QVERIFY(f.ui.messages[0].startsWith(BallsMessages::saveFailed()));
    QVERIFY(f.ui.messages[0].endsWith(QStringLiteral(" 3022")));
    // Row 0 could have been written alone, but A1 still reads "Storm": the save is one whole, and
    // the refusal of row 2 takes the write of row 0 back as well.
    QCOMPARE(f.stored(), (QList<Row>{row("A1", "Storm"), row("B2"), row("C3")}));
    // Both rows are waiting again, also the one that had no fault of its own, so the next save
    // after mending row 2 writes the two together.
    QCOMPARE(w->model()->pendingRows(), (QList<int>{0, 2}));
    QCOMPARE(w->model()->editText(cell(*w, 0, QStringLiteral("BowlName"))),
             QStringLiteral("Hammer"));
    QCOMPARE(w->grid()->currentIndex().row(), 2); // the refused one

    typeAndEnter(*w, cell(*w, 2, QStringLiteral("BowlID")), QStringLiteral("D4"));
    closeWindow(*w, CloseBy::Button);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.stored(), (QList<Row>{row("A1", "Hammer"), row("B2"), row("D4")}));
}

void TestBowlSetting::refusedAtCommitStaysWaiting() {
    // A rule checked only when the transaction commits (a deferred
    // reference, in a file from elsewhere): the model has been refilled by
    // then, and the change must still come back as waiting.
    Fixture f;
    // SQLite checks foreign keys per connection and this setting has no effect inside a
    // transaction. It is therefore made here, outside one, on the connection the window will use.
    QSqlQuery pragma(f.db->connection());
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON")));
    f.db->execute(QStringLiteral("DROP TABLE Bowl"));
    f.db->execute(QStringLiteral("CREATE TABLE Maker (name TEXT PRIMARY KEY)"));
    f.db->execute(QStringLiteral("INSERT INTO Maker (name) VALUES ('Storm'), ('Brunswick')"));
    // The deferred reference lets the UPDATE itself pass and fails the COMMIT instead. With an
    // immediate one the row would be refused at its own write, and this test would repeat the
    // earlier ones.
    f.db->execute(
        QStringLiteral("CREATE TABLE Bowl (BowlID TEXT PRIMARY KEY, BowlName TEXT, BowlPound REAL, "
                       "BowlShell TEXT, BowlOpt TEXT, BowlMaker TEXT REFERENCES Maker (name) "
                       "DEFERRABLE INITIALLY DEFERRED)"));
    f.add({QStringLiteral("A1"), QStringLiteral("Storm"), QVariant(), QVariant(), QVariant(),
           QStringLiteral("Storm")});
    const QList<Row> before = f.stored();
    auto w = f.open();
    typeAndEnter(*w, cell(*w, 0, QStringLiteral("BowlMaker")), QStringLiteral("Nobody"));
    f.ui.answers = {false};
    closeWindow(*w, CloseBy::Button);
    QVERIFY(w->isVisible());
    QCOMPARE(f.ui.messages.size(), 1);
    QVERIFY(f.ui.messages[0].startsWith(BallsMessages::saveFailed()));
    QCOMPARE(f.stored(), before);
    QCOMPARE(w->model()->refusedRow(), -1); // refused by the commit, not by a row
    QCOMPARE(w->model()->pendingRows(), QList<int>{0});
    QCOMPARE(w->model()->editText(cell(*w, 0, QStringLiteral("BowlMaker"))),
             QStringLiteral("Nobody"));

    // "Brunswick" is in table Maker, so the commit now finds its reference and the waiting change
    // goes through.
    typeAndEnter(*w, cell(*w, 0, QStringLiteral("BowlMaker")), QStringLiteral("Brunswick"));
    closeWindow(*w, CloseBy::Button);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.stored(), (QList<Row>{Row{"A1", "Storm", "-", "-", "-", "Brunswick"}}));
}

void TestBowlSetting::lockedFileKeepsTheChange() {
    // Another program holds the file: the write fails, and so would any
    // read. What was typed stays in the grid, waiting, and goes once the
    // file is free again.
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm")}});
    auto w = f.open();
    typeAndEnter(*w, cell(*w, 0, QStringLiteral("BowlName")), QStringLiteral("Hammer"));
    const QString other = QStringLiteral("other-program");
    {
        // A connection name of its own is needed: adding one under a name in use would replace
        // that connection, and the lock has to come from a connection other than the fixture's.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        holder.setDatabaseName(f.dir.filePath(QStringLiteral("balls.mdb")));
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        // EXCLUSIVE takes the lock at once and not at the first write. stored() is not called
        // until the rollback, as it would have to read the locked file.
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        f.ui.answers = {false}; // keep the change
        closeWindow(*w, CloseBy::Button);
        QVERIFY(w->isVisible());
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.ui.messages[0].startsWith(BallsMessages::saveFailed()));
        // The ball and the blank line are still there: a model that had cleared itself for a new
        // read, which fails here, would come up short.
        QCOMPARE(w->model()->rowCount(), 2);
        QCOMPARE(w->model()->pendingRows(), QList<int>{0});
        QCOMPARE(w->model()->editText(cell(*w, 0, QStringLiteral("BowlName"))),
                 QStringLiteral("Hammer"));
        QCOMPARE(w->model()->editText(cell(*w, 0, QStringLiteral("BowlID"))), QStringLiteral("A1"));

        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        holder.close();
    }
    // Done after the inner block, once holder and lock are destroyed. Qt warns about a connection
    // still in use if one of them is alive at this point.
    QSqlDatabase::removeDatabase(other);
    closeWindow(*w, CloseBy::Button);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.stored(), (QList<Row>{row("A1", "Hammer")}));
}

// ---------------------------------------------------------------- weight

void TestBowlSetting::weightRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("comma") << "1,5";
    QTest::newRow("letters") << "abc";
    QTest::newRow("unit") << "12kg";
    QTest::newRow("two points") << "1.2.3";
    // Full-width digits are accepted as a weight, see weightAccepted_data, so it is the comma that
    // gets this one refused.
    QTest::newRow("full-width comma") << QStringLiteral("１，５");
    // Many number parsers read 1e3 as 1000, so the check has to be stricter than a plain
    // conversion to double.
    QTest::newRow("exponent") << "1e3";
}

void TestBowlSetting::weightRefused() {
    QFETCH(QString, typed);
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm"), 15}});
    auto w = f.open();
    const QModelIndex pound = cell(*w, 0, QStringLiteral("BowlPound"));
    typeAndEnter(*w, pound, typed);
    settle();
    // The text is refused at the entry, before any save, so this is the whole list of messages and
    // no error number is involved.
    QCOMPARE(f.ui.messages, QStringList{BallsMessages::weightNotNumber()});
    // The editor is back with what was typed, the stored weight untouched.
    QLineEdit* e = w->grid()->openEditor();
    QVERIFY(e);
    QCOMPARE(w->grid()->currentIndex(), pound);
    QCOMPARE(e->text(), typed);
    QCOMPARE(w->model()->data(pound).toString(), QStringLiteral("15.00"));
    QVERIFY(!w->model()->hasPendingChanges());

    // Sent to the editor, so it drops the typed text and leaves the window open. With "abc" or the
    // like still in the editor the closing below would be refused, as weightRefusedOnClose shows.
    QTest::keyClick(e, Qt::Key_Escape); // gives up the typing
    QVERIFY(!w->grid()->openEditor());
    closeWindow(*w, CloseBy::Button);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.stored(), (QList<Row>{row("A1", "Storm", "15")}));
}

void TestBowlSetting::weightRefusedOnClose() {
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm"), 15}});
    auto w = f.open();
    // No Enter here: the text is still in the editor, and it is the closing that has to commit and
    // check it.
    QVERIFY(typeInto(*w, cell(*w, 0, QStringLiteral("BowlPound")), QStringLiteral("abc")));
    closeWindow(*w, CloseBy::CloseBox);
    QVERIFY(w->isVisible());
    QCOMPARE(f.ui.messages, QStringList{BallsMessages::weightNotNumber()});
    QVERIFY(w->grid()->openEditor());
    QCOMPARE(w->grid()->openEditor()->text(), QStringLiteral("abc"));
    QCOMPARE(f.stored(), (QList<Row>{row("A1", "Storm", "15")}));

    // Mended in the reopened editor, the window closes and writes it.
    QLineEdit* e = w->grid()->openEditor();
    e->clear();
    QTest::keyClicks(e, QStringLiteral("14.5"));
    closeWindow(*w, CloseBy::CloseBox);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.stored(), (QList<Row>{row("A1", "Storm", "14.5")}));
}

// ---------------------------------------------------------------- id

void TestBowlSetting::idRefused_data() {
    // Both lines are tried because the blank line has more to lose: a refused id there must not
    // have turned it into a ball.
    QTest::addColumn<int>("line"); // 0: the stored ball, 1: the blank line
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("blanks only") << 0 << "   " << BallsMessages::idBlanksOnly();
    QTest::newRow("leading blank") << 0 << " B1" << BallsMessages::idBlanksAround();
    QTest::newRow("trailing blank") << 0 << "B1 " << BallsMessages::idBlanksAround();
    QTest::newRow("blanks only, new ball") << 1 << " " << BallsMessages::idBlanksOnly();
}

// A ball known by a blank id would read as "no ball" in every list, and one
// with blanks around its id would never match the games that use it.
void TestBowlSetting::idRefused() {
    QFETCH(int, line);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm"), 15}});
    auto w = f.open();
    const QModelIndex id = cell(*w, line, QStringLiteral("BowlID"));
    typeAndEnter(*w, id, typed);
    settle();
    QCOMPARE(f.ui.messages, QStringList{message});
    QLineEdit* e = w->grid()->openEditor();
    QVERIFY(e);
    QCOMPARE(w->grid()->currentIndex(), id);
    QCOMPARE(e->text(), typed);
    QVERIFY(!w->model()->hasPendingChanges());
    // Two rows in either case: the stored ball and the blank line. A ball started by the refused
    // id would make it three.
    QCOMPARE(w->model()->rowCount(), 2); // no new ball started

    QTest::keyClick(e, Qt::Key_Escape);
    closeWindow(*w, CloseBy::Button);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.stored(), (QList<Row>{row("A1", "Storm", "15")}));
}

void TestBowlSetting::weightAccepted_data() {
    QTest::addColumn<QString>("typed");
    // The stored text as stored() gives it, with "-" for null; the next column is what the grid
    // shows, with two decimals.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole number") << "15"
                                  << "15"
                                  << "15.00";
    // Blanks around a weight are dropped, unlike those around an id, which are refused.
    QTest::newRow("blanks around") << " 15.5 "
                                   << "15.5"
                                   << "15.50";
    // Full-width digits and the full-width point are turned into plain ones before the number is
    // read.
    QTest::newRow("full-width") << QStringLiteral("１６．２５") << "16.25"
                                << "16.25";
    QTest::newRow("leading point") << ".5"
                                   << "0.5"
                                   << "0.50";
    // Two decimals are a matter of display: the file keeps 14.126 while the grid shows 14.13.
    QTest::newRow("three decimals") << "14.126"
                                    << "14.126"
                                    << "14.13";
    // The double nearest 14.995 lies a little below it; the shown weight
    // rounds the decimal, as every two-decimal text of the program does.
    QTest::newRow("half up on the decimal") << "14.995"
                                            << "14.995"
                                            << "15.00";
    // The double nearest 1.005 lies just under it, so rounding the binary value would show 1.00.
    QTest::newRow("1.005") << "1.005"
                           << "1.005"
                           << "1.01";
    // Clearing the cell takes the weight away: null goes to the file, not 0, and the cell shows
    // nothing.
    QTest::newRow("empty is no weight") << ""
                                        << "-"
                                        << "";
}

void TestBowlSetting::weightAccepted() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm"), 12}});
    auto w = f.open();
    typeAndEnter(*w, cell(*w, 0, QStringLiteral("BowlPound")), typed);
    QVERIFY(f.ui.messages.isEmpty());
    // Checked before the save, so the waiting value is already shown with its two decimals.
    QCOMPARE(w->model()->data(cell(*w, 0, QStringLiteral("BowlPound"))).toString(), shown);
    closeWindow(*w, CloseBy::Button);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.stored(), (QList<Row>{row("A1", "Storm", stored)}));

    // Shown the same way when the register opens again; an editor starts
    // from the number as stored.
    auto again = f.open();
    const QModelIndex pound = cell(*again, 0, QStringLiteral("BowlPound"));
    QCOMPARE(again->model()->data(pound).toString(), shown);
    // The editor gets the full number, 14.126 and not 14.13. Starting from the shown text would
    // let an Enter without any typing cut the stored weight to two decimals.
    QCOMPARE(again->model()->editText(pound), stored == QLatin1String("-") ? QString() : stored);
    again->close();
}

void TestBowlSetting::tableFromElsewhere() {
    // No key and duplicate ids: an edit changes only the row it was made on.
    Fixture f;
    f.db->execute(QStringLiteral("DROP TABLE Bowl"));
    // The column order differs from the shown one, with BowlMaker first, and Note is a field the
    // register does not know.
    f.db->execute(QStringLiteral(
        "CREATE TABLE Bowl (BowlMaker TEXT, BowlID TEXT, BowlName TEXT, BowlPound REAL, "
        "BowlShell TEXT, BowlOpt TEXT, Note TEXT)"));
    f.add({QStringLiteral("D1"), QStringLiteral("One")});
    // The same id but another name, so the edited row can still be told from its twin by its other
    // values. Two rows alike in every field are refused instead, see twinRowsAreNotBothChanged.
    f.add({QStringLiteral("D1"), QStringLiteral("Two")});
    auto w = f.open();
    QCOMPARE(w->grid()->horizontalHeader()->logicalIndex(0),
             w->model()->fieldIndex(QStringLiteral("BowlID")));
    // The unknown field stays in the model but is hidden, so it shifts none of the shown columns.
    QVERIFY(w->grid()->isColumnHidden(w->model()->fieldIndex(QStringLiteral("Note"))));
    typeAndEnter(*w, cell(*w, 1, QStringLiteral("BowlName")), QStringLiteral("Deux"));
    closeWindow(*w, CloseBy::Button);
    QCOMPARE(f.stored(), (QList<Row>{row("D1", "One"), row("D1", "Deux")}));
}

// ---------------------------------------------------------------- placement

// Keys typed into the current cell, straight away or right after a click on
// it (the grid opens an editor there), all reach the cell.
void TestBowlSetting::typingLandsInTheCell_data() {
    QTest::addColumn<int>("clicks"); // on the current, already selected cell first
    QTest::newRow("typed into the selected cell") << 0;
    QTest::newRow("typed right after a click on it") << 1;
    QTest::newRow("typed right after a double-click on it") << 2;
}

void TestBowlSetting::typingLandsInTheCell() {
    QFETCH(int, clicks);
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm"), 15}});
    auto w = f.open();
    w->activateWindow();
    // QApplication::focusWidget() below gives null unless the window is active, and the keys would
    // then have nowhere to go.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const QModelIndex name = cell(*w, 0, QStringLiteral("BowlName"));
    w->grid()->setCurrentIndex(name);
    // The clicks have to meet a cell that is already current and selected: that is the case where
    // a click can start an editor after a delay, while the typing is already under way.
    QVERIFY(w->grid()->selectionModel()->isSelected(name));
    const QPoint at = w->grid()->visualRect(name).center();
    if (clicks >= 1)
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, at);
    if (clicks >= 2)
        QTest::mouseDClick(w->grid()->viewport(), Qt::LeftButton, {}, at);
    // The focus widget is asked for again at each key. The first key may open an editor and move
    // the focus into it, and the following ones have to go there: "Z" to the grid, "ed" to the
    // editor.
    for (const QChar c : QStringLiteral("Zed"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    // Whatever the grid still had pending on the click comes and goes.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    // The full text proves that a late editor start neither replaced the open editor nor selected
    // its text, which would have lost the first letters.
    QCOMPARE(w->model()->data(name).toString(), QStringLiteral("Zed"));
    closeWindow(*w, CloseBy::Button);
    QCOMPARE(f.stored(),
             QList<Row>{row(QStringLiteral("A1"), QStringLiteral("Zed"), QStringLiteral("15"))});
}

void TestBowlSetting::placementRoundTrip() {
    Fixture f;
    // The score sheet stays open behind the register.
    QWidget sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    {
        BowlSetting w(*f.db, f.settings, f.ui, &sheet);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QSize frame = w.frameGeometry().size() - w.size();
        // move() places the outer frame while resize() sets the client area, which is why the
        // frame is taken off in the next line alone.
        w.move(120, 90);
        w.resize(QSize(600, 300) - frame);
        settle();
        closeWindow(w, CloseBy::Button);
        QVERIFY(!w.isVisible());
    }
    // top.left and height.width of the outer frame, in twips
    QCOMPARE(f.settings.read(QStringLiteral("FRMSet"), QStringLiteral("BowlMaster")),
             QStringLiteral(" 1350. 1800"));
    // In twips the place is 90 * 15 = 1350 from the top and 120 * 15 = 1800 from the left; the
    // size is 300 * 15 = 4500 high and 600 * 15 = 9000 wide. The vertical value comes first in
    // both entries.
    QCOMPARE(f.settings.read(QStringLiteral("FRMSizeSet"), QStringLiteral("BowlMaster")),
             QStringLiteral(" 4500. 9000"));
    {
        BowlSetting w(*f.db, f.settings, f.ui, &sheet);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A second window on the same settings comes back to the exact pixel, so the way through
        // twips and back loses nothing here.
        QCOMPARE(w.frameGeometry(), QRect(120, 90, 600, 300));
        // Narrower than the minimum: the rule snaps it before it is stored.
        w.resize(QSize(150, 300) - (w.frameGeometry().size() - w.size()));
        settle();
        // Maximised after the snap has settled, so that the normal size to be remembered is the
        // snapped one: 150 pixels are 2250 twips, under 4000, and become 4500.
        w.showMaximized();
        settle();
        closeWindow(w, CloseBy::CloseBox);
        QVERIFY(!w.isVisible());
    }
    // Closed maximised: the normal place and size are what is stored.
    QCOMPARE(f.settings.read(QStringLiteral("FRMSet"), QStringLiteral("BowlMaster")),
             QStringLiteral(" 1350. 1800"));
    // Height 300 * 15 = 4500 as before, and width 4500 from the snap.
    QCOMPARE(f.settings.read(QStringLiteral("FRMSizeSet"), QStringLiteral("BowlMaster")),
             QStringLiteral(" 4500. 4500"));
}

// ---------------------------------------------------------------- entry point

void TestBowlSetting::openBallRegisterRunsModally() {
    Fixture f({{QStringLiteral("A1"), QStringLiteral("Storm")}});
    bool seen = false;
    // openBallRegister does not return while its window is open, so the user's part is queued
    // beforehand and runs inside the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<BowlSetting*>(QApplication::activeModalWidget());
        if (!w)
            return;
        seen = true;
        QLineEdit* e =
            typeInto(*w, cell(*w, 0, QStringLiteral("BowlName")), QStringLiteral("Hammer"));
        // Without an editor the window is rejected all the same, as nothing else would end the
        // modal loop and the test would hang.
        if (e)
            QTest::mouseClick(w->closeButton(), Qt::LeftButton);
        else
            w->reject();
    });
    balls::openBallRegister(nullptr, *f.db, f.settings, f.ui);
    // Set inside the timer, so it proves that a modal register was really found and that the
    // checks below do not pass on an idle run.
    QVERIFY(seen);
    QCOMPARE(f.stored(), (QList<Row>{row("A1", "Hammer")}));
    // This way in stores the window's place too, although the test did not move the window.
    QVERIFY(!f.settings.read(QStringLiteral("FRMSet"), QStringLiteral("BowlMaster")).isEmpty());
}

void TestBowlSetting::openBallRegisterWithoutTable() {
    Fixture f;
    f.db->execute(QStringLiteral("DROP TABLE Bowl"));
    try {
        // The missing table comes out as an exception for the caller to handle; the register
        // itself shows no message, as the last check confirms.
        balls::openBallRegister(nullptr, *f.db, f.settings, f.ui);
        QFAIL("opened without table Bowl");
    } catch (const platform::DbError& e) {
        QCOMPARE(e.number(), platform::dberr::TableNotFound);
    }
    QVERIFY(f.ui.messages.isEmpty());
}

// Unlike the model's test, which is guiless, this one shows real windows and needs the full
// QApplication that this macro sets up.
QTEST_MAIN(TestBowlSetting)
#include "tst_bowlsetting.moc"
