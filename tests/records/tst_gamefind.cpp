// The search window over the game store: opening on the last row, picking a
// row, closing without a pick, an empty table, read-only list, paging, the
// focus arriving while the current row is out of view.

#include "TestSheet.h"

#include "dbtool/core/DbTool.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/GameListModel.h"
#include "records/core/GameStore.h"
#include "records/core/RecordsMessages.h"
#include "records/widgets/GameFind.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

using namespace pinvora;
using namespace pinvora::records;
using namespace pinvora::records::test;

// Drives the game search window with simulated key, mouse, wheel and focus events over a fresh
// database, then compares the row the window calls current, the key the store calls current and
// what a pick hands to the sheet. init() builds the database, store and commands before a test and
// cleanup() takes them down, users before what they use. Tests that look at the sheet afterwards
// go through openSearch(), which acts on the modal window from inside its event loop. The
// long-list tests build a GameFind directly over makeManyGames(), whose returned keys are the
// expected order. findValues() lives outside the class, so init() clears it.
class TestGameFind : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    // Replaced by init() for each test or data row, so a database left by one test is never seen
    // by the next. settingsDir_ above lives for the whole run instead.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<platform::Database> db_;
    // Built on *db_, so it has to go before db_ is closed or replaced.
    std::unique_ptr<GameStore> table_;
    std::unique_ptr<platform::Settings> settings_;
    // Records messages and beeps instead of showing them, so the tests can compare them. It is
    // reset by assignment, which keeps the object in place for the commands built on it.
    platform::ScriptedUi ui_;
    TestSheet sheet_;
    // Built on sheet_, *table_ and ui_. It must be rebuilt whenever table_ is replaced, as
    // makeManyGames() does.
    std::unique_ptr<GameCommands> cmd_;

    // n games on 2001/05/01 .. with numbers 1 and 2 alternately.
    void addGames(int n) {
        // Two games share a day: i = 0 and 1 are 2001/05/01 numbers 1 and 2, i = 4 is 2001/05/03
        // number 1. Games are therefore added in key order, and game i stands in list row i.
        for (int i = 0; i < n; ++i) {
            QVariantList v{QStringLiteral("2001/05/%1").arg(i / 2 + 1, 2, 10, QLatin1Char('0')),
                           i % 2 + 1};
            // The twelve texts and then twelve zeros must follow the order of scoreFieldNames(),
            // because values and column names are paired by position alone.
            for (int r = 1; r <= 12; ++r)
                v << (r == 1 ? QStringLiteral("2222222222") : QStringLiteral("1111111111"));
            for (int r = 1; r <= 12; ++r)
                v << 0;
            // The first value, 10 + i, is the GameScore that the list shows: row 2 shows 12. The
            // texts B and A with the index let a test tell which game reached the sheet.
            v << 10 + i << i << 10 + 2 * i << QStringLiteral("B%1").arg(i) << QStringLiteral("SP")
              << QStringLiteral("A%1").arg(i);
            // One placeholder and one column name for each value, so the INSERT always has as many
            // columns as bound values.
            QStringList marks, names;
            for (int k = 0; k < v.size(); ++k) {
                marks << QStringLiteral("?");
                names << records::scoreFieldNames().at(k);
            }
            db_->execute(QStringLiteral("INSERT INTO Score (%1) VALUES (%2)")
                             .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                         v);
        }
    }

    // Runs the 検索 button; `inside` acts on the open window.
    void openSearch(const std::function<void(GameFind&)>& inside) {
        // Set from inside the timer callback. A failing QVERIFY there leaves just the lambda, so
        // this flag is what carries a window that never opened out to the test.
        bool ran = false;
        // Queued before the window opens, because openGameSearch() does not return until the
        // window is closed. The zero timer fires once the window's own event loop runs, and the
        // locals caught by reference are still alive then.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<GameFind*>(QApplication::activeModalWidget());
            QVERIFY(w);
            ran = true;
            inside(*w);
            // Without this close, a callback that leaves the window open, or returns early from a
            // failed check, would keep openGameSearch() from returning. A pick has already hidden
            // the window, so there is nothing to close then.
            if (w->isVisible())
                w->close();
        });
        openGameSearch(nullptr, *table_, *settings_, ui_, *cmd_);
        QVERIFY(ran);
    }

    // The row counted over the whole table, not within the visible part: with 3000 games the last
    // is 2999 here, while the grid's own index for it is the window's last row.
    static int currentRow(GameFind& w) { return w.currentRow(); }

    // A table of many games, made by the tool; returns its keys in order.
    std::vector<GameKey> makeManyGames(int n) {
        // Users go before what they use: the commands refer to the store and the store to the
        // database. All three are rebuilt below on the new file, while settings_, sheet_ and ui_
        // stay.
        cmd_.reset();
        table_.reset();
        db_.reset();
        const QString path = dir_->filePath(QStringLiteral("many.db"));
        QString out, err;
        QTextStream o(&out), e(&err);
        // The fixed seed makes the tool write the same games each time, which
        // typingADateGoesThere() relies on and checks. If the tool fails, the result is empty and
        // store, database and commands stay unset.
        if (dbtool::runDbTool({"generate", path, "--games", QString::number(n), "--seed", "5"}, o,
                              e) != 0)
            return {};
        db_ = platform::Database::open(path);
        table_ = std::make_unique<GameStore>(*db_);
        cmd_ = std::make_unique<GameCommands>(sheet_, *table_, ui_);
        std::vector<GameKey> keys;
        // Ordered by date and then number like the list, so that keys[row] is the game expected in
        // that row. The tests use the position in this vector as the row number.
        auto rs = db_->openRecordset(
            QStringLiteral("SELECT gamedate, gameno FROM Score ORDER BY gamedate, gameno"));
        for (; !rs.Eof(); rs.MoveNext())
            keys.push_back({rs.field(0).toString(), rs.field(1).toInt()});
        return keys;
    }

private slots:
    // Sends the user's INI settings to a temporary directory before the first Settings object is
    // made, so a run neither reads nor changes the real ones.
    void initTestCase() {
        QVERIFY(settingsDir_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    }

    // Runs before each test and before each row of a data-driven test. The database must be
    // created before it is opened, and the store needs it open.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        const QString path = dir_->filePath(QStringLiteral("games.db"));
        platform::Database::create(path);
        db_ = platform::Database::open(path);
        table_ = std::make_unique<GameStore>(*db_);
        settings_ = std::make_unique<platform::Settings>(QStringLiteral("tst_gamefind"));
        // Clears messages, beeps and sheet calls left by the previous test; checks such as shows
        // == 1 count from here.
        ui_ = platform::ScriptedUi();
        sheet_ = TestSheet();
        cmd_ = std::make_unique<GameCommands>(sheet_, *table_, ui_);
        // The find values outlive a window, so a date or pick from an earlier test would otherwise
        // still be there.
        findValues() = FindValues();
    }

    // Goes from user to used: the commands, the store, then the database, and the directory last
    // so that its file is closed before it is removed.
    void cleanup() {
        cmd_.reset();
        table_.reset();
        db_.reset();
        settings_.reset();
        dir_.reset();
    }

    void windowLayout() {
        addGames(3);
        GameFind w(*settings_, ui_, findValues());
        QCOMPARE(w.windowTitle(), RecordsMessages::searchTitle());
        QCOMPARE(w.size(), QSize(226, 290));
        // Equal minimum and maximum mean that the user cannot resize the window.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        // The grid has rows only from here on; the checks on its cells and scroll bar need the
        // store.
        w.bindStore(*table_);
        // Three games fit: no scroll bar (it comes only when needed).
        QVERIFY(w.grid()->scrollBar()->isHidden());
        QHeaderView* h = w.grid()->horizontalHeader();
        QCOMPARE(w.model()->headerData(0, Qt::Horizontal).toString(),
                 RecordsMessages::dateHeader());
        QCOMPARE(w.model()->headerData(1, Qt::Horizontal).toString(), RecordsMessages::noHeader());
        QCOMPARE(w.model()->headerData(2, Qt::Horizontal).toString(),
                 RecordsMessages::scoreHeader());
        // 1065, 555 and 1215 twips; a font too wide for a whole date in 1065
        // twips moves width from Score to Date.
        QVERIFY(h->sectionSize(0) >= 1065 / 15);
        // Strictly wider than the text, so a whole date is not cut off whatever font the machine
        // has.
        QVERIFY(h->sectionSize(0) >
                w.grid()->fontMetrics().horizontalAdvance(QStringLiteral("2001/05/01")));
        // At 15 twips to a pixel this is 37 pixels. Date and Score may trade width, but the sum
        // stays (1065 + 555 + 1215) / 15 = 189.
        QCOMPARE(h->sectionSize(1), 555 / 15);
        QCOMPARE(h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2),
                 (1065 + 555 + 1215) / 15);
        QCOMPARE(h->sectionResizeMode(0), QHeaderView::Fixed);
        QCOMPARE(w.grid()->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        // The window has not been shown, so isVisible() would be false for anything in it.
        // isVisibleTo() asks whether the header would appear once the window does.
        QVERIFY(w.grid()->verticalHeader()->isVisibleTo(&w));
        // The role also carries the vertical alignment; the mask leaves the horizontal part for
        // the comparison.
        QCOMPARE(
            w.model()->data(w.model()->index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignHorizontal_Mask,
            Qt::AlignLeft);
        QCOMPARE(
            w.model()->data(w.model()->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
    }

    void opensOnTheLastRowAndPicksTheThird() {
        addGames(5);
        // A stale pick would make a closed window look like a picked game, so opening must clear
        // it; the first check inside the window proves that.
        findValues().FindPicked = true; // from an earlier opening
        openSearch([&](GameFind& w) {
            QVERIFY(!findValues().FindPicked);
            QCOMPARE(w.model()->rowCount(), 5);
            QCOMPARE(currentRow(w), 4);
            // Opening moves the store too, not just the highlight: row 4 is game i = 4, day 4 / 2
            // + 1 = 3, number 4 % 2 + 1 = 1.
            QCOMPARE(table_->currentKey(), std::optional(GameKey{QStringLiteral("2001/05/03"), 1}));
            QCOMPARE(w.model()->index(4, 1).data().toString(), QStringLiteral("1"));
            // Up twice to the third row, then Enter picks it.
            QTest::keyClick(w.grid(), Qt::Key_Up);
            QTest::keyClick(w.grid(), Qt::Key_Up);
            QCOMPARE(currentRow(w), 2);
            // Enter both picks and closes, so openSearch() finds the window already hidden.
            QTest::keyClick(w.grid(), Qt::Key_Return);
            QVERIFY(!w.isVisible());
        });
        QVERIFY(findValues().FindPicked);
        QCOMPARE(findValues().FindDate, QStringLiteral("2001/05/02"));
        QCOMPARE(findValues().FindGameNo, 1);
        // The pick reaches the sheet exactly once. Row 2 is game i = 2, hence day 02, number 1 and
        // the texts B2 and A2.
        QCOMPARE(sheet_.shows, 1);
        QCOMPARE(sheet_.v.day, QStringLiteral("02"));
        QCOMPARE(sheet_.v.gameNo, QStringLiteral("1"));
        QCOMPARE(sheet_.v.ball1Id, QStringLiteral("B2"));
        QCOMPARE(sheet_.v.attribute, QStringLiteral("A2"));
        QCOMPARE(int(sheet_.v.score), 10); // recalculated, not the stored 12
        QVERIFY(ui_.messages.isEmpty());
    }

    void doubleClickPicks() {
        addGames(4);
        openSearch([&](GameFind& w) {
            // visualRect() needs a laid-out view, so the window must be on screen before the
            // cell's position is taken.
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // The click lands in the Score column, which shows that a pick does not depend on
            // hitting the date. Row 1 is 2001/05/01 number 2.
            const QRect cell = w.grid()->visualRect(w.model()->index(1, 2));
            QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        });
        QVERIFY(findValues().FindPicked);
        QCOMPARE(findValues().FindDate, QStringLiteral("2001/05/01"));
        QCOMPARE(findValues().FindGameNo, 2);
        QCOMPARE(sheet_.v.gameNo, QStringLiteral("2"));
    }

    void closingWithoutAPickLeavesTheMovedToRow() {
        addGames(5);
        openSearch([&](GameFind& w) {
            QTest::keyClick(w.grid(), Qt::Key_Up);
            QTest::keyClick(w.grid(), Qt::Key_Up); // row 2: 2001/05/02 no 1
            w.close();
        });
        QVERIFY(!findValues().FindPicked);
        QCOMPARE(sheet_.shows, 0);
        // Moving in the list moves the store's current game at once, and closing does not put it
        // back. The sheet, however, is not refreshed.
        QCOMPARE(table_->currentKey(), std::optional(GameKey{QStringLiteral("2001/05/02"), 1}));
        // Previous starts from the row the list was left on: from 2001/05/02 number 1 it reaches
        // 2001/05/01 number 2.
        cmd_->Previous();
        QCOMPARE(sheet_.v.day, QStringLiteral("01"));
        QCOMPARE(sheet_.v.gameNo, QStringLiteral("2"));
    }

    void closingAtOnceThenNextShowsTheLastGame() {
        addGames(3);
        // Opening alone has put the store on the last game, 2001/05/02 number 1. Next has nowhere
        // further to go and shows that same game.
        openSearch([&](GameFind& w) { w.reject(); });
        QCOMPARE(sheet_.shows, 0);
        cmd_->Next();
        QCOMPARE(sheet_.v.day, QStringLiteral("02"));
        QCOMPARE(sheet_.v.gameNo, QStringLiteral("1"));
    }

    void emptyTable() {
        openSearch([&](GameFind& w) {
            QCOMPARE(w.model()->rowCount(), 0);
            QVERIFY(!w.grid()->currentIndex().isValid());
            // Enter without a current row must neither pick nor close; openSearch() closes the
            // window afterwards.
            QTest::keyClick(w.grid(), Qt::Key_Return); // nothing to pick
            QVERIFY(w.isVisible());
        });
        QVERIFY(!findValues().FindPicked);
        QVERIFY(ui_.messages.isEmpty());
        QCOMPARE(sheet_.shows, 0);
    }

    void aPickedGameThatIsGoneMeanwhile() {
        addGames(3);
        openSearch([&](GameFind& w) {
            // Deletes the last game, the one the window opened on, behind the list's back. The
            // pick then has to look the game up again and reports that there is no data instead of
            // showing the sheet.
            db_->execute(QStringLiteral("DELETE FROM Score WHERE gamedate = ? AND gameno = ?"),
                         {QStringLiteral("2001/05/02"), 1});
            QTest::keyClick(w.grid(), Qt::Key_Return); // the list still shows it
        });
        QCOMPARE(ui_.messages, QStringList{RecordsMessages::noData()});
        QCOMPARE(sheet_.shows, 0);
    }

    void nothingIsEditable() {
        addGames(3);
        openSearch([&](GameFind& w) {
            // Stays valid through the typing below, since three games fit and the window of rows
            // never shifts.
            const QModelIndex i = w.model()->index(2, 2);
            for (int c = 0; c < 3; ++c)
                QVERIFY(!(w.model()->flags(w.model()->index(1, c)) & Qt::ItemIsEditable));
            QCOMPARE(w.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
            QVERIFY(!w.model()->setData(i, QStringLiteral("999")));
            QTest::keyClick(w.grid(), Qt::Key_F2);
            // Digits in the list are read as a date to go to, so they may move the current row,
            // but must not change a cell.
            QTest::keyClicks(w.grid(), QStringLiteral("999"));
            QTest::keyClick(w.grid(), Qt::Key_Delete);
            // Item views create their editors as children of the viewport, so an empty viewport
            // means that none is open.
            QVERIFY(w.grid()->viewport()->findChildren<QWidget*>().isEmpty()); // no editor opened
            QCOMPARE(w.model()->rowCount(), 3);
            QCOMPARE(i.data().toString(), QStringLiteral("12"));
            w.close();
        });
        // Reads the database itself, so a change that bypassed the model would show as well: three
        // games, scores 10 + 11 + 12 = 33.
        auto rs = db_->openRecordset(QStringLiteral("SELECT COUNT(*), SUM(GameScore) FROM Score"));
        QCOMPARE(rs.field(0).toInt(), 3);
        QCOMPARE(rs.field(1).toInt(), 10 + 11 + 12);
    }

    void reopensWhereItWasClosed() {
        addGames(2);
        QPoint where;
        // The position is read back after the move, because the window system may place the window
        // elsewhere than asked. The second opening is compared with that real position.
        openSearch([&](GameFind& w) {
            w.show();
            w.move(40, 60);
            where = w.pos();
            w.close();
        });
        QVERIFY(!settings_->read(QStringLiteral("FRMSet"), QStringLiteral("GameFind")).isEmpty());
        openSearch([&](GameFind& w) { QCOMPARE(w.pos(), where); });
    }

    // The list pages through the table by key; compare with the table itself.
    void pagesMatchTheTable() {
        const auto keys = makeManyGames(3000);
        QCOMPARE(int(keys.size()), 3000);
        GameListModel m;
        m.setStore(table_.get());
        // The model is used without a grid here, and keyAt() and textAt() take rows of the whole
        // table, independent of any window.
        QCOMPARE(m.totalRows(), 3000);
        // From the end backwards, a jump to the middle, then forwards.
        for (int row : {2999, 2872, 2871, 2000, 1500, 1501, 1499, 0, 127, 128, 255, 256, 1})
            QCOMPARE(*m.keyAt(row), keys[size_t(row)]);
        for (int row = 2999; row >= 0; row -= 7)
            QCOMPARE(*m.keyAt(row), keys[size_t(row)]);
        for (int row = 0; row < 3000; row += 5)
            QCOMPARE(m.textAt(row, GameListModel::DateColumn), keys[size_t(row)].date);
        // After walking the whole table twice, the cache must still be within its limit; pages
        // have to be dropped, not just added.
        QVERIFY(m.cachedPages() <= GameListModel::kMaxPages);
        // Rows count from 0, so 3000 is one past the end and gives no key.
        QVERIFY(!m.keyAt(3000));

        // The view sees only its window, from the offset.
        m.setWindowRows(10);
        m.setOffset(1234);
        QCOMPARE(m.rowCount(), 10);
        // Row 3 of the window is table row 1234 + 3 = 1237.
        QCOMPARE(m.index(3, GameListModel::NoColumn).data().toString(),
                 QString::number(keys[1237].no));
        // An offset beyond the end is pulled back so that the window stays full: 3000 - 10 = 2990.
        m.setOffset(5000);
        QCOMPARE(m.offset(), 2990);
    }

    // The grid holds a window of rows and moves it through the whole table.
    void aLongListMovesItsWindow() {
        const auto keys = makeManyGames(3000);
        GameFind w(*settings_, ui_, findValues());
        w.bindStore(*table_);
        w.moveLast();
        // Depends on the grid's height and font, so it is asked for rather than fixed, and the
        // expected rows below are computed from it.
        const int rows = w.model()->windowRows();
        QVERIFY(rows >= 5);
        QCOMPARE(w.grid()->verticalHeader()->count(), rows); // not one section per game
        QCOMPARE(w.currentRow(), 2999);
        QCOMPARE(w.model()->offset(), 3000 - rows);
        QCOMPARE(w.grid()->scrollBar()->value(), 3000 - rows);
        QVERIFY(!w.grid()->scrollBar()->isHidden());
        QCOMPARE(w.grid()->currentIndex().row(), rows - 1);
        QCOMPARE(table_->currentKey(), std::optional(keys.back()));

        QTest::keyClick(w.grid(), Qt::Key_PageUp);
        // Page Up moves by one whole window: with 10 rows, from 2999 to 2989.
        QCOMPARE(w.currentRow(), 2999 - rows);
        QCOMPARE(table_->currentKey(), std::optional(keys[size_t(2999 - rows)]));
        QTest::keyClick(w.grid(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(w.currentRow(), 0);
        QCOMPARE(w.model()->offset(), 0);
        QCOMPARE(table_->currentKey(), std::optional(keys[0]));

        // The scroll bar moves the window, not the current game.
        w.grid()->scrollBar()->setValue(1500);
        QCOMPARE(w.model()->offset(), 1500);
        QCOMPARE(w.currentRow(), 0);
        // The grid can only have a current index for a row inside its window. Row 0 is outside at
        // offset 1500, so the index is invalid while currentRow() still remembers the game.
        QVERIFY(!w.grid()->currentIndex().isValid());
        QCOMPARE(table_->currentKey(), std::optional(keys[0]));
        QCOMPARE(w.model()->index(0, 0).data().toString(), keys[1500].date);
        // ... and the wheel moves it too.
        QWheelEvent wheel(QPointF(20, 40), QPointF(20, 40), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.grid()->viewport(), &wheel);
        QCOMPARE(w.model()->offset(), 1500 + QApplication::wheelScrollLines());

        // A click in the window makes that game current.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Taken after showing the window, since the clicked cell is numbered within the window and
        // the table row is offset plus that number.
        const int offset = w.model()->offset();
        const QRect cell = w.grid()->visualRect(w.model()->index(2, 0));
        QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(w.currentRow(), offset + 2);
        QCOMPARE(table_->currentKey(), std::optional(keys[size_t(offset + 2)]));
        QTest::keyClick(w.grid(), Qt::Key_Down);
        QCOMPARE(w.currentRow(), offset + 3);
        // Enter on the keypad is a different key code from Return and must pick as well.
        QTest::keyClick(w.grid(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(findValues().FindPicked);
        QCOMPARE(findValues().FindDate, keys[size_t(offset + 3)].date);
        QCOMPARE(findValues().FindGameNo, keys[size_t(offset + 3)].no);

        // Ctrl+End goes back to the last game, the window with it.
        QTest::keyClick(w.grid(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w.currentRow(), 2999);
        QCOMPARE(w.model()->offset(), 3000 - rows);
    }

    // The typed text as the key it seeks: read as the sheet reads its date
    // boxes, a missing month or day before every one (a day 0 can be stored).
    void typedDateKeys_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key"); // "" for none
        QTest::addColumn<int>("refused");
        QTest::newRow("year") << QStringLiteral("2019") << QStringLiteral("2019/00/00") << 0;
        QTest::newRow("month") << QStringLiteral("2019/5") << QStringLiteral("2019/05/00") << 0;
        QTest::newRow("whole") << QStringLiteral("97/9/30") << QStringLiteral("0097/09/30") << 0;
        QTest::newRow("a slash first") << QStringLiteral("/2") << QStringLiteral("0002/00/00") << 1;
        QTest::newRow("a fifth year digit")
            << QStringLiteral("20190") << QStringLiteral("2019/00/00") << 1;
        QTest::newRow("three day digits")
            << QStringLiteral("2019/5/123") << QStringLiteral("2019/05/12") << 1;
    }
    void typedDateKeys() {
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(int, refused);
        TypedDate date;
        // Counts refused characters. type() answers false for one that is not taken, and the text
        // typed so far stays as it was.
        int no = 0;
        for (QChar c : typed)
            no += date.type(c, 0) ? 0 : 1;
        QCOMPARE(no, refused);
        QCOMPARE(date.key().value_or(GameKey{}).date, key);
        // The lowest possible number puts the key before every game of its date, so the seek finds
        // that day's first game. It also proves that a key was given.
        QCOMPARE(date.key().value_or(GameKey{}).no, std::numeric_limits<qint32>::min());
        // A pause starts a new date.
        QVERIFY(date.type(u'1', TypedDate::kPauseMs + 1));
        QCOMPARE(date.text(), QStringLiteral("1"));
    }

    // A date typed in the list goes to the first game on or after it, read
    // as the sheet reads a date; past the last game: the last, and a beep.
    // A character that cannot be part of a date beeps and moves nothing.
    void typingADateGoesThere_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("from"); // the date the typed one stands for
        QTest::addColumn<int>("beeps");
        QTest::newRow("a year") << "1998"
                                << "1998/00/00" << 0;
        QTest::newRow("year and month, unpadded") << "1999/7"
                                                  << "1999/07/00" << 0;
        QTest::newRow("a whole date: its first game") << "1999/07/02"
                                                      << "1999/07/02" << 0;
        QTest::newRow("a date without games: the next") << "1999/7/03"
                                                        << "1999/07/03" << 0;
        QTest::newRow("a trailing slash waits") << "1999/"
                                                << "1999/00/00" << 0;
        QTest::newRow("before every game") << "1"
                                           << "0001/00/00" << 0;
        QTest::newRow("after every game") << "9999"
                                          << "" << 1;
        QTest::newRow("a third slash refused") << "1999/7/2/"
                                               << "1999/07/02" << 1;
        QTest::newRow("a letter refused") << "1999x"
                                          << "1999/00/00" << 1;
    }
    void typingADateGoesThere() {
        QFETCH(QString, typed);
        QFETCH(QString, from);
        QFETCH(int, beeps);
        // Kept across the data rows, while init() gives each row a new database. Making the table
        // again and comparing it shows that the expected row numbers hold for this one too.
        static std::vector<GameKey> keys;
        if (keys.empty())
            keys = makeManyGames(3000);
        else
            QVERIFY(makeManyGames(3000) == keys);
        // The table must reach across the typed years; otherwise the rows meant to land inside it
        // would end at its first or last game.
        QVERIFY(keys.front().date < QStringLiteral("1998") &&
                keys.back().date > QStringLiteral("2000"));
        GameFind w(*settings_, ui_, findValues());
        w.bindStore(*table_);
        w.moveLast();
        // The list seeks after each character. For 9999 the prefixes 9, 99 and 999 stand for years
        // before all games and stay silent, so just the last digit beeps.
        QTest::keyClicks(w.grid(), typed);
        QCOMPARE(ui_.beeps, beeps);
        // Dates are padded to a fixed width, so comparing text gives calendar order, and
        // 1999/00/00 sorts before any day of 1999. Comparing dates alone finds the first game of a
        // day.
        const auto first =
            std::lower_bound(keys.begin(), keys.end(), from,
                             [](const GameKey& k, const QString& date) { return k.date < date; });
        const int expected = from.isEmpty() ? 2999 : int(first - keys.begin());
        QCOMPARE(w.currentRow(), expected);
        QCOMPARE(table_->currentKey(), std::optional(keys[size_t(expected)]));
        // The game found stands in the middle of the window, the games
        // before and after it around it; at the table's ends the window
        // goes no further.
        const int rows = w.model()->windowRows();
        QVERIFY(rows >= 5);
        // With 10 rows, game 1500 gives offset 1500 - 4 = 1496 and stands in window row 4. Game 2
        // would give -2, held at 0, and game 2999 is held at 2990, in window row 9.
        const int offset = std::clamp(expected - (rows - 1) / 2, 0, 3000 - rows);
        QCOMPARE(w.model()->offset(), offset);
        QCOMPARE(w.grid()->scrollBar()->value(), offset);
        QCOMPARE(w.grid()->currentIndex().row(), expected - offset);
        // Home and End alone go to the ends.
        QTest::keyClick(w.grid(), Qt::Key_Home);
        QCOMPARE(w.currentRow(), 0);
        QTest::keyClick(w.grid(), Qt::Key_End);
        QCOMPARE(w.currentRow(), 2999);
        // Resting the mouse on a row names the double click and Enter.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint onRow = w.grid()->visualRect(w.model()->index(1, 0)).center();
        // A made-up help event replaces the wait for a resting mouse. It needs the position both
        // in the viewport and on the screen.
        QHelpEvent help(QEvent::ToolTip, onRow, w.grid()->viewport()->mapToGlobal(onRow));
        QApplication::sendEvent(w.grid()->viewport(), &help);
        // Keeps checking for a while, since the tip need not be visible the moment the event
        // returns.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), RecordsMessages::searchHint());
        QVERIFY(RecordsMessages::searchHint().contains(QStringLiteral("Enter")));
    }

    // Taking the focus with the current row scrolled out of the window moves
    // nothing: neither the list's current row nor the store's game. The next
    // key moves from where the user was.
    void focusKeepsTheCurrentGame_data() {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<int>("current");
        QTest::newRow("tab, current below the window") << Qt::TabFocusReason << 299;
        QTest::newRow("back tab, current above the window") << Qt::BacktabFocusReason << 0;
        QTest::newRow("window activated") << Qt::ActiveWindowFocusReason << 0;
        QTest::newRow("by the program") << Qt::OtherFocusReason << 299;
    }

    void focusKeepsTheCurrentGame() {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(int, current);
        const auto keys = makeManyGames(300);
        GameFind w(*settings_, ui_, findValues());
        w.bindStore(*table_);
        w.moveLast();
        // Goes from the last game to the row under test: 299 stays at the end, 0 goes to the
        // start.
        w.grid()->moveTo(current);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.grid()->scrollBar()->setValue(150); // the current row out of view
        QVERIFY(!w.grid()->currentIndex().isValid());

        // Sent straight to the grid, so the reason is the one under test and does not depend on
        // the window system. Focus out comes first, as in a real change of focus.
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(w.grid(), &out);
        QFocusEvent in(QEvent::FocusIn, reason);
        QApplication::sendEvent(w.grid(), &in);
        QCOMPARE(w.currentRow(), current);
        QCOMPARE(table_->currentKey(), std::optional(keys[size_t(current)]));
        // A Qt item view that gets the focus without a current index makes a visible item current
        // by itself. Here that would move the store to a game the user never chose.
        QVERIFY(!w.grid()->currentIndex().isValid());
        QCOMPARE(w.model()->offset(), 150);

        // Up counts from the remembered row, not from the visible ones: 299 goes to 298, and 0 has
        // nothing above it and stays.
        QTest::keyClick(w.grid(), Qt::Key_Up);
        QCOMPARE(w.currentRow(), current - 1 < 0 ? 0 : current - 1);
        QCOMPARE(table_->currentKey(), std::optional(keys[size_t(w.currentRow())]));
        QVERIFY(ui_.messages.isEmpty());
    }
};

// Makes the QApplication that widgets need and runs the private slots as tests. The moc file is
// included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestGameFind)
#include "tst_gamefind.moc"
