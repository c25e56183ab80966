// Register, update, delete, stepping and loading of games, on a real
// database file and a small sheet scored by the real engine.

#include "DbTestSupport.h"
#include "TestSheet.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/GameStore.h"
#include "records/core/RecordsMessages.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

using namespace pinvora;
using namespace pinvora::records;
using namespace pinvora::records::test;
namespace dberr = pinvora::platform::dberr;

namespace {

// Answers from the script; while the next question is open, another
// program may do its part.
class AskingUi : public platform::ScriptedUi {
public:
    // Runs inside the next question, between a command's look-up of the game and its write, which
    // is the moment a test needs to let a second program change the same game.
    std::function<void()> whileAsking;
    bool ask(const QString& text, Icon icon = Icon::None) override {
        // The exchange empties the member before the act runs, so it happens at one question and
        // not at the later ones. With nothing set the function is null and the question goes
        // straight to the script.
        if (auto act = std::exchange(whileAsking, nullptr))
            act();
        // The scripted answer is given after the act is over, so the command goes on to write with
        // what it looked up before the change.
        return ScriptedUi::ask(text, icon);
    }
};

} // namespace

// Each test, and each data row of a test, gets a new database file, store, script and sheet from
// init(). Tests type into the sheet's values, script the answers, run a command and then compare
// three things: the questions and messages shown, the sheet, and the rows read back with SQL past
// the store.
class TestGameCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Kept beside the open database because some tests open the same file a second time, as
    // another program would.
    QString path_;
    std::unique_ptr<platform::Database> db_;
    // The members are declared in the order they build on one another, so even without cleanup()
    // they would be destroyed in the reverse order, the folder last.
    std::unique_ptr<GameStore> table_;
    // Answers are scripted just before a command runs. Questions and messages pile up until a test
    // clears them, so checks on their number count from the last clearing.
    AskingUi ui_;
    TestSheet sheet_;
    std::unique_ptr<GameCommands> cmd_;

    // Sets the four key boxes to text as a user may type it, unpadded or unusable. The rest of the
    // sheet stays as the step before left it, which several tests rely on.
    void setKey(const QString& y, const QString& m, const QString& d, const QString& no) {
        sheet_.v.year = y;
        sheet_.v.month = m;
        sheet_.v.day = d;
        sheet_.v.gameNo = no;
    }

    // A record exactly as given, straight into the table.
    void insertRaw(const QVariantMap& overrides) {
        // Starts from a complete, loadable game of twelve strikes (300), so that a test names just
        // the columns it wants different. This goes past the commands and the store, and can
        // therefore write values they would refuse.
        QVariantMap f;
        f[QStringLiteral("gamedate")] = QStringLiteral("1997/09/30");
        f[QStringLiteral("gameno")] = 1;
        for (int r = 1; r <= 12; ++r) {
            f[QStringLiteral("F%1pin").arg(r)] = QStringLiteral("2222222222");
            f[QStringLiteral("F%1Foul").arg(r)] = 0;
        }
        f[QStringLiteral("GameScore")] = 300;
        f[QStringLiteral("gameHDCP")] = 0;
        f[QStringLiteral("hdcpScore")] = 300;
        f[QStringLiteral("BowlOption1")] = QStringLiteral("B01");
        f[QStringLiteral("BowlOption2")] = QString();
        f[QStringLiteral("OptFlag2")] = QStringLiteral("P");
        // An override with an empty QVariant keeps its column in the map and is bound as NULL;
        // that is how a test stores a null field, rather than by leaving the column out.
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            f[it.key()] = it.value();
        QStringList names, marks;
        QVariantList values;
        // Names, marks and values are gathered in one pass over the map, so the nth question mark
        // belongs to the nth column.
        for (auto it = f.begin(); it != f.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        db_->execute(QStringLiteral("INSERT INTO Score (%1) VALUES (%2)")
                         .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values);
    }

    // Reads one column straight from the table. The date must be in its stored form, as in
    // 1997/09/30, since it is compared as text.
    QVariant stored(const QString& date, int no, const QString& field) {
        auto rs = db_->openRecordset(
            QStringLiteral("SELECT * FROM Score WHERE gamedate = ? AND gameno = ?"), {date, no});
        // A missing game gives an invalid QVariant, which reads as 0 or as empty text. A check
        // that expects one of those needs exists() or count() beside it.
        if (rs.Eof())
            return QVariant();
        return rs.field(field);
    }

    // Tells a missing game from one whose field is null or 0, which stored() cannot.
    bool exists(const QString& date, int no) {
        auto rs = db_->openRecordset(
            QStringLiteral("SELECT gameno FROM Score WHERE gamedate = ? AND gameno = ?"),
            {date, no});
        return !rs.Eof();
    }

    // COUNT(*) gives one row for an empty table too, so there is no end of records to test for
    // first.
    int count() {
        auto rs = db_->openRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM Score"));
        return rs.field(QStringLiteral("n")).toInt();
    }

    // Registers the sheet as a new game, answering Yes.
    void registerGame(const QString& y, const QString& m, const QString& d, const QString& no,
                      const scoring::Game& g = gameOf({"2222222222"})) {
        // Goes through the real Register command, so the key is padded and the score worked out as
        // for a user. Afterwards the sheet still holds this game, while the store has no current
        // record, because its look-up found nothing.
        setKey(y, m, d, no);
        sheet_.v.game = g;
        ui_.answers = {true};
        cmd_->Register();
        // A failed check here records the failure but returns from this helper alone; the calling
        // test runs on.
        QVERIFY2(ui_.messages.isEmpty(), qPrintable(ui_.messages.join(QLatin1Char('|'))));
    }

    // Makes one game a day from 2001/05/01 on, each with number 1, so the day alone tells them
    // apart. The sheet is left on the last one.
    void registerGames(int n) {
        for (int i = 1; i <= n; ++i)
            registerGame(QStringLiteral("2001"), QStringLiteral("5"), QString::number(i),
                         QStringLiteral("1"));
        // Drops the questions asked while preparing, so that a test sees its own.
        ui_.questions.clear();
    }

    // Days are typed without a leading zero but loaded with one: "03" rather than "3" shows that
    // the sheet was filled from the store and not left as typed.
    QString shownDay() const { return sheet_.v.day; }

private slots:
    // The order matters: the file must exist before it is opened, the store needs the open
    // database, and the commands need the sheet, the store and the script.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        path_ = dir_->filePath(QStringLiteral("games.db"));
        platform::Database::create(path_);
        db_ = platform::Database::open(path_);
        table_ = std::make_unique<GameStore>(*db_);
        // Assigned in place, which drops answers, messages, counters and a leftover act from the
        // test before.
        ui_ = AskingUi();
        sheet_ = TestSheet();
        cmd_ = std::make_unique<GameCommands>(sheet_, *table_, ui_);
    }

    // Taken down in the reverse order of init(): the commands and the store go before the database
    // they work on, and the file is closed before its folder is removed.
    void cleanup() {
        cmd_.reset();
        table_.reset();
        db_.reset();
        dir_.reset();
    }

    // Follows the typed boxes into the stored row: 97, 9, 30 and 007 become the key 0097/09/30
    // with number 7. The year is padded with zeros and not taken for 1997.
    void registerNewStoresPaddedKeyAndFields() {
        setKey(QStringLiteral("97"), QStringLiteral("9"), QStringLiteral("30"),
               QStringLiteral("007"));
        // Rack 2 leaves 7 and 10, the second ball takes 7; rack 4 is a foul.
        sheet_.v.game = gameOf({"2222222222", "2222223221", "2222222222", "1131111311"}, "12");
        // Fouls and pins count from 0 in the sheet and from 1 in the columns, so index 3 here is
        // F4Foul below.
        sheet_.v.game.fouls[3] = true;
        sheet_.v.ball1Id = QStringLiteral("B01");
        sheet_.v.ball2Id = QString();
        // The blanks around the attribute are trimmed before it is stored, as the check for a bare
        // P shows.
        sheet_.v.attribute = QStringLiteral("  P  ");
        ui_.answers = {true};
        cmd_->Register();

        QCOMPARE(ui_.questions, QStringList{RecordsMessages::askAddNew()});
        QVERIFY(ui_.messages.isEmpty());
        QCOMPARE(sheet_.calcRuns, 1);
        QCOMPARE(count(), 1);
        const QString date = QStringLiteral("0097/09/30");
        QVERIFY(exists(date, 7));
        QCOMPARE(stored(date, 7, QStringLiteral("F2pin")).toString(), QStringLiteral("2222223221"));
        QCOMPARE(stored(date, 7, QStringLiteral("F4pin")).toString(), QStringLiteral("1131111311"));
        // Racks the game does not name are stored with all ten pins standing, not left null.
        QCOMPARE(stored(date, 7, QStringLiteral("F12pin")).toString(),
                 QStringLiteral("1111111111"));
        // A foul is stored as -1 and no foul as 0. The loop also shows that the flag of rack 4
        // does not spill into its neighbours.
        for (int r = 1; r <= 12; ++r)
            QCOMPARE(stored(date, 7, QStringLiteral("F%1Foul").arg(r)).toInt(), r == 4 ? -1 : 0);
        QCOMPARE(stored(date, 7, QStringLiteral("GameScore")).toInt(), int(sheet_.v.score));
        // Without this, a score of 0 on the sheet would match a column that was not filled, since
        // a null reads as 0 too.
        QVERIFY(sheet_.v.score > 0);
        QCOMPARE(stored(date, 7, QStringLiteral("gameHDCP")).toInt(), 12);
        QCOMPARE(stored(date, 7, QStringLiteral("hdcpScore")).toInt(), int(sheet_.v.total));
        QCOMPARE(stored(date, 7, QStringLiteral("BowlOption1")).toString(), QStringLiteral("B01"));
        QCOMPARE(stored(date, 7, QStringLiteral("BowlOption2")).toString(), QString());
        QCOMPARE(stored(date, 7, QStringLiteral("OptFlag2")).toString(), QStringLiteral("P"));

        // The same sheet again asks to update, not to add.
        ui_.answers = {false};
        // The boxes still read 97, 9, 30 and 007. They must be padded the same way for the look-up
        // as for the write, or this would ask to add the game a second time.
        cmd_->Register();
        QCOMPARE(ui_.questions.last(), RecordsMessages::askUpdate());
    }

    void registerAnsweredNoWritesNothing() {
        setKey(QStringLiteral("1997"), QStringLiteral("09"), QStringLiteral("30"),
               QStringLiteral("1"));
        sheet_.v.game = gameOf({"2222222222", "2222222222"});
        ui_.answers = {false};
        cmd_->Register();
        QCOMPARE(ui_.questions.size(), 1);
        QCOMPARE(count(), 0);
        // The score is worked out before the question is asked, so answering No does not prevent
        // it.
        QCOMPARE(sheet_.calcRuns, 1);
        // Two strikes and then nothing: 10 + 10 + 0 for the first rack and 10 + 0 + 0 for the
        // second make 30.
        QCOMPARE(int(sheet_.v.score), 30); // recalculated all the same
        QCOMPARE(sheet_.v.game.handicap, std::string("0"));
    }

    // An update finds its game by the padded key and must leave one row, with the other columns
    // replaced.
    void updateKeepsKeyAndChangesTheRest() {
        registerGame(QStringLiteral("1997"), QStringLiteral("09"), QStringLiteral("30"),
                     QStringLiteral("2"));
        // Month typed as 9 finds the game stored under 09.
        setKey(QStringLiteral("1997"), QStringLiteral("9"), QStringLiteral("30"),
               QStringLiteral("02"));
        // Rack 1 is a spare: eight pins fall to the first ball, 9 and 10 to the second. Rack 2
        // leaves pin 10 standing.
        sheet_.v.game = gameOf({"2222222233", "2222222221"}, "5");
        // Rack 12 is not named above and has all its pins standing; its foul flag is stored all
        // the same.
        sheet_.v.game.fouls[11] = true;
        sheet_.v.ball1Id = QStringLiteral("SP1");
        sheet_.v.ball2Id = QStringLiteral("B02");
        sheet_.v.attribute = QStringLiteral("L");
        ui_.answers = {true};
        cmd_->Register();
        QCOMPARE(ui_.questions.last(), RecordsMessages::askUpdate());
        QVERIFY(ui_.messages.isEmpty());
        // Still one row: 9 and 02 were matched to the stored 09 and 2 instead of making a second
        // game.
        QCOMPARE(count(), 1);
        const QString date = QStringLiteral("1997/09/30");
        QCOMPARE(stored(date, 2, QStringLiteral("F1pin")).toString(), QStringLiteral("2222222233"));
        QCOMPARE(stored(date, 2, QStringLiteral("F12Foul")).toInt(), -1);
        QCOMPARE(stored(date, 2, QStringLiteral("GameScore")).toInt(), int(sheet_.v.score));
        QCOMPARE(stored(date, 2, QStringLiteral("gameHDCP")).toInt(), 5);
        QCOMPARE(stored(date, 2, QStringLiteral("BowlOption1")).toString(), QStringLiteral("SP1"));
        QCOMPARE(stored(date, 2, QStringLiteral("BowlOption2")).toString(), QStringLiteral("B02"));
        QCOMPARE(stored(date, 2, QStringLiteral("OptFlag2")).toString(), QStringLiteral("L"));
        // The updated record stays current.
        QCOMPARE(table_->currentKey(), std::optional(GameKey{date, 2}));
    }

    // Each row spoils one box and keeps the other three usable, so the message can come from that
    // box alone.
    void unusableKeyBoxes_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("no");
        QTest::newRow("empty year") << ""
                                    << "9"
                                    << "30"
                                    << "1";
        QTest::newRow("empty month") << "1997"
                                     << ""
                                     << "30"
                                     << "1";
        QTest::newRow("empty day") << "1997"
                                   << "9"
                                   << ""
                                   << "1";
        QTest::newRow("empty number") << "1997"
                                      << "9"
                                      << "30"
                                      << "";
        QTest::newRow("blank day") << "1997"
                                   << "9"
                                   << "  "
                                   << "1";
        // The whole text has to be a number; the leading 1 is not taken by itself.
        QTest::newRow("number not a number") << "1997"
                                             << "9"
                                             << "30"
                                             << "1a";
        // This is 2^31, one more than a signed 32-bit number can hold. It must be refused and not
        // wrap round to a negative number.
        QTest::newRow("number beyond 32 bits") << "1997"
                                               << "9"
                                               << "30"
                                               << "2147483648";
        // The stored date has four digits for the year, so a fifth makes the box unusable.
        QTest::newRow("year of five digits") << "19970"
                                             << "9"
                                             << "30"
                                             << "1";
    }

    void unusableKeyBoxes() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QString, no);
        // Pass 0 registers and pass 1 deletes: both must check the key boxes in the same way and
        // with the same message.
        for (int command = 0; command < 2; ++command) {
            setKey(year, month, day, no);
            ui_.messages.clear();
            if (command == 0)
                cmd_->Register();
            else
                cmd_->Delete();
            QCOMPARE(ui_.messages, QStringList{RecordsMessages::enterDateAndNumber()});
            // No question, no recalculation and no row: the key is checked before Register does
            // anything else.
            QVERIFY(ui_.questions.isEmpty());
            QCOMPARE(sheet_.calcRuns, 0);
            QCOMPARE(count(), 0);
        }
    }

    // Delete takes its game from the key boxes and leaves the sheet as it was, so a game deleted
    // by mistake can be registered again at once.
    void deleteAsksAndRemoves() {
        registerGame(QStringLiteral("1997"), QStringLiteral("9"), QStringLiteral("30"),
                     QStringLiteral("1"), gameOf({"2222222222", "2222222222"}));
        const SheetValues before = sheet_.v;
        const int calcs = sheet_.calcRuns;
        ui_.answers = {true};
        cmd_->Delete();
        // The question names the game by its stored key, with the month padded to 09, and not by
        // the text in the boxes.
        QCOMPARE(ui_.questions.last(), RecordsMessages::askDelete(QStringLiteral("1997/09/30"), 1));
        QVERIFY(ui_.messages.isEmpty());
        QCOMPARE(count(), 0);
        QVERIFY(sameSheet(sheet_.v, before)); // the sheet still shows the game
        QCOMPARE(sheet_.calcRuns, calcs);     // and is not recalculated

        // Registered again, it is a new game.
        ui_.answers = {true};
        // The sheet was not touched by the delete, so this puts the same game back. It must count
        // as new, which shows that the deleted row is no longer found.
        cmd_->Register();
        QCOMPARE(ui_.questions.last(), RecordsMessages::askAddNew());
        QCOMPARE(count(), 1);
    }

    void deleteAnsweredNoKeepsTheGame() {
        registerGame(QStringLiteral("1997"), QStringLiteral("9"), QStringLiteral("30"),
                     QStringLiteral("1"));
        ui_.answers = {false};
        cmd_->Delete();
        QCOMPARE(count(), 1);
    }

    void deleteOfAMissingGame() {
        registerGame(QStringLiteral("1997"), QStringLiteral("9"), QStringLiteral("30"),
                     QStringLiteral("1"));
        // The number 007 is read as 7, and the message names it that way. Game 1 on the same date
        // must not be taken in its place.
        setKey(QStringLiteral("1997"), QStringLiteral("9"), QStringLiteral("30"),
               QStringLiteral("007"));
        cmd_->Delete();
        QCOMPARE(ui_.messages,
                 QStringList{RecordsMessages::noSuchGame(QStringLiteral("1997/09/30"), 7)});
        QCOMPARE(count(), 1);
    }

    void steppingAtBothEnds() {
        registerGames(3); // 2001/05/01 .. 2001/05/03
        // Registering leaves no current record, so the store is put on a game before stepping
        // starts.
        table_->last();
        cmd_->ShowGameRecord();
        QCOMPARE(shownDay(), QStringLiteral("03"));
        cmd_->Next();
        // At the last game another step forward stays there: no wrap to the first, no message. The
        // same holds below for a step back at the first.
        QCOMPARE(shownDay(), QStringLiteral("03"));
        cmd_->Previous();
        QCOMPARE(shownDay(), QStringLiteral("02"));
        cmd_->Previous();
        QCOMPARE(shownDay(), QStringLiteral("01"));
        cmd_->Previous();
        QCOMPARE(shownDay(), QStringLiteral("01"));
        cmd_->Next();
        QCOMPARE(shownDay(), QStringLiteral("02"));
        QVERIFY(ui_.messages.isEmpty());
    }

    // A removed game leaves a gap that the store steps out of in either direction. Each delete
    // below sets the key boxes first, because Delete goes by them and not by the game shown.
    void steppingAfterDelete() {
        registerGames(4);
        // The middle game 2001/05/02 goes; ">>" shows the one after it.
        setKey(QStringLiteral("2001"), QStringLiteral("5"), QStringLiteral("2"),
               QStringLiteral("1"));
        ui_.answers = {true};
        cmd_->Delete();
        cmd_->Next();
        QCOMPARE(shownDay(), QStringLiteral("03"));
        // From 03 back to 01: the removed 02 between them must not turn up again.
        cmd_->Previous();
        QCOMPARE(shownDay(), QStringLiteral("01"));

        // The last game goes; ">>" shows the new last one.
        setKey(QStringLiteral("2001"), QStringLiteral("5"), QStringLiteral("4"),
               QStringLiteral("1"));
        ui_.answers = {true};
        cmd_->Delete();
        // Nothing comes after the removed 04, so the step forward falls back to the last game
        // left, 03.
        cmd_->Next();
        QCOMPARE(shownDay(), QStringLiteral("03"));

        // "<<" after deleting the middle of the rest shows the one before.
        setKey(QStringLiteral("2001"), QStringLiteral("5"), QStringLiteral("3"),
               QStringLiteral("1"));
        ui_.answers = {true};
        cmd_->Delete();
        // Games 01 and 03 were left, and 03 has just gone; the one before the gap is 01.
        cmd_->Previous();
        QCOMPARE(shownDay(), QStringLiteral("01"));
        QVERIFY(ui_.messages.isEmpty());
    }

    // Two ways to lose the current record, each tried with a step in both directions.
    void steppingAfterAFailedLookUpStartsAtTheFirstGame_data() {
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("forward");
        QTest::newRow("delete not found, >>") << false << true;
        QTest::newRow("delete not found, <<") << false << false;
        // An add leaves the store where its look-up failed, not on the new game.
        QTest::newRow("new game added, >>") << true << true;
        QTest::newRow("new game added, <<") << true << false;
    }

    void steppingAfterAFailedLookUpStartsAtTheFirstGame() {
        QFETCH(bool, add);
        QFETCH(bool, forward);
        registerGames(3);
        if (add) {
            // 2001/05/02 game 2 goes between the second and the third game.
            registerGame(QStringLiteral("2001"), QStringLiteral("5"), QStringLiteral("2"),
                         QStringLiteral("2"));
            // The new game must really be in the table, or the steps below would start at the
            // first game for another reason.
            QCOMPARE(count(), 4);
        } else {
            setKey(QStringLiteral("2001"), QStringLiteral("5"), QStringLiteral("9"),
                   QStringLiteral("1"));
            cmd_->Delete(); // not found: no current record afterwards
            QCOMPARE(ui_.messages.size(), 1);
        }
        // The starting point of the test: both ways above must have left the store without a
        // current record.
        QVERIFY(!table_->hasCurrent());
        const qsizetype messages = ui_.messages.size();
        // Emptied so that a day found below can have come from the store alone.
        sheet_.v.day.clear();
        if (forward)
            cmd_->Next();
        else
            cmd_->Previous();
        // Both directions land on the first game: with no current record there is no place to step
        // from.
        QCOMPARE(shownDay(), QStringLiteral("01"));
        // In the rows that add a game the box held 2 until now, so this too shows a loaded game.
        QCOMPARE(sheet_.v.gameNo, QStringLiteral("1"));
        QCOMPARE(ui_.messages.size(), messages); // the move's failure shows nothing
    }

    void steppingOnAnEmptyTable() {
        const SheetValues before = sheet_.v;
        cmd_->Next();
        cmd_->Previous();
        // Each of the two steps gives its own message, and the sheet is not even redrawn.
        QCOMPARE(ui_.messages, (QStringList{RecordsMessages::noData(), RecordsMessages::noData()}));
        QCOMPARE(sheet_.shows, 0);
        QVERIFY(sameSheet(sheet_.v, before));
    }

    // Loads a row written past the commands, with nulls and with first-ball and foul data of a
    // kind Register may not produce, to see how each column reaches its box.
    void loadingAGame() {
        insertRaw({{QStringLiteral("gamedate"), QStringLiteral("0097/09/30")},
                   {QStringLiteral("gameno"), 2},
                   {QStringLiteral("F3pin"), QStringLiteral("1111111111")},
                   {QStringLiteral("F3Foul"), -1},
                   {QStringLiteral("F4pin"), QStringLiteral("3331111111")},
                   {QStringLiteral("F4Foul"), -1},
                   {QStringLiteral("gameHDCP"), 15},
                   {QStringLiteral("BowlOption1"), QStringLiteral("GONE")},
                   {QStringLiteral("BowlOption2"), QVariant()},
                   {QStringLiteral("OptFlag2"), QVariant()}});
        // The row was inserted with plain SQL, which does not move the store, so the store has to
        // be put on it.
        table_->first();
        cmd_->ShowGameRecord();
        QVERIFY(ui_.messages.isEmpty());
        QCOMPARE(sheet_.shows, 1);
        QCOMPARE(sheet_.v.year, QStringLiteral("0097"));
        QCOMPARE(sheet_.v.month, QStringLiteral("09"));
        QCOMPARE(sheet_.v.day, QStringLiteral("30"));
        QCOMPARE(sheet_.v.gameNo, QStringLiteral("2"));
        QCOMPARE(sheet_.v.game.handicap, std::string("15"));
        // F4Foul lands at index 3. Index 4 is rack 5, which has no foul in the row.
        QVERIFY(sheet_.v.game.fouls[3]);
        QVERIFY(!sheet_.v.game.fouls[4]);
        // The foul rack keeps its stored pins, not all standing.
        QCOMPARE(sheet_.v.game.pins[3], rackOf("3331111111"));
        // The ball's ID is handed over as stored, whatever it is, while a null one below becomes
        // an empty box.
        QCOMPARE(sheet_.v.ball1Id, QStringLiteral("GONE"));
        QCOMPARE(sheet_.v.ball2Id, QString());
        QCOMPARE(sheet_.v.attribute, QString());            // null attribute: empty box
        // The row still says 300 for both the score and the total. Had those been taken over, the
        // total would not be the score plus 15.
        QCOMPARE(int(sheet_.v.total), sheet_.v.score + 15); // recalculated
    }

    // Each row puts one faulty value into an otherwise good game. The expected message names the
    // column and ends with a number: 94 where the value is null, 13 where it is there but cannot
    // be used.
    void faultyRecordLeavesTheSheetAlone_data() {
        using M = RecordsMessages;
        QTest::addColumn<QString>("field");
        // A QVariant column lets the rows hold text, a number or a null.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        auto f = [](const char* name) { return QString::fromLatin1(name); };
        QTest::newRow("pin string with a letter")
            << "F3pin" << QVariant(QStringLiteral("12a4567890"))
            << M::notPins(f("F3pin"), f("12a4567890")) + " 13";
        QTest::newRow("short pin string") << "F12pin" << QVariant(QStringLiteral("222"))
                                          << M::notPins(f("F12pin"), f("222")) + " 13";
        // The right length with digits alone is not enough: a pin's state runs from 1 to 3.
        QTest::newRow("pin state 4") << "F1pin" << QVariant(QStringLiteral("2222222224"))
                                     << M::notPins(f("F1pin"), f("2222222224")) + " 13";
        QTest::newRow("null pin string") << "F5pin" << QVariant() << M::noValue(f("F5pin")) + " 94";
        QTest::newRow("null foul") << "F2Foul" << QVariant() << M::noValue(f("F2Foul")) + " 94";
        // The foul flag is held to 0 and -1; another number is refused and not taken as true.
        QTest::newRow("foul flag 1")
            << "F2Foul" << QVariant(1) << M::notAFoulFlag(f("F2Foul"), f("1")) + " 13";
        QTest::newRow("null handicap")
            << "gameHDCP" << QVariant() << M::noValue(f("gameHDCP")) + " 94";
        QTest::newRow("date with dashes") << "gamedate" << QVariant(QStringLiteral("1997-09-30"))
                                          << M::notADate(f("1997-09-30")) + " 13";
    }

    void faultyRecordLeavesTheSheetAlone() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        insertRaw({{field, value}});
        // The sheet is given a game that differs from the faulty one in key, pins and attribute,
        // so a single box filled too early would show.
        setKey(QStringLiteral("2020"), QStringLiteral("01"), QStringLiteral("02"),
               QStringLiteral("3"));
        sheet_.v.game = gameOf({"2222222233"});
        sheet_.v.attribute = QStringLiteral("X");
        const SheetValues before = sheet_.v;
        table_->first();
        // The whole record must be read and checked before the first box changes, or the sheet
        // would end up with parts of two games.
        cmd_->ShowGameRecord();
        // One message for the one faulty field, even though every other column is good.
        QCOMPARE(ui_.messages, QStringList{message});
        QCOMPARE(sheet_.shows, 0);
        QVERIFY(sameSheet(sheet_.v, before));
    }

    void showingWithoutACurrentRecord() {
        registerGames(1);
        setKey(QStringLiteral("2001"), QStringLiteral("5"), QStringLiteral("9"),
               QStringLiteral("1"));
        // No game has this key, and the failed look-up takes away the current record.
        cmd_->Delete(); // failed look-up
        // Drops the message about the missing game, so that the one counted below comes from
        // showing.
        ui_.messages.clear();
        cmd_->ShowGameRecord();
        QCOMPARE(ui_.messages.size(), 1);
        QVERIFY(ui_.messages.first().endsWith(QStringLiteral(" 3021")));
        QCOMPARE(sheet_.shows, 0);
    }

    // The next game of a series: the highest number stored for the sheet's
    // date plus one, whatever number the sheet shows and whatever other
    // dates hold; 1 on a date without games.
    void nextGameNumbers_data() {
        QTest::addColumn<QList<int>>("storedOnTheDate");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none stored") << QList<int>{} << QStringLiteral("1") << QStringLiteral("1");
        QTest::newRow("after the first")
            << QList<int>{1} << QStringLiteral("1") << QStringLiteral("2");
        // The highest stored number is 9, so the next is 10. Counting the games would give 4, and
        // going on from the number shown would give 3.
        QTest::newRow("highest, not the one shown")
            << QList<int>{1, 2, 9} << QStringLiteral("2") << QStringLiteral("10");
        // 2147483647 is the largest signed 32-bit number and is still given out; nextGameGuards()
        // covers the step after it.
        QTest::newRow("past 2^31 - 2")
            << QList<int>{2147483646} << QStringLiteral("1") << QStringLiteral("2147483647");
    }
    // Looks up the next number for the sheet's date and hands the sheet an empty game under it,
    // without a question and without writing.
    void nextGameNumbers() {
        QFETCH(QList<int>, storedOnTheDate);
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        // Other dates on both sides, with higher numbers.
        registerGame(QStringLiteral("2019"), QStringLiteral("5"), QStringLiteral("11"),
                     QStringLiteral("40"));
        registerGame(QStringLiteral("2019"), QStringLiteral("5"), QStringLiteral("13"),
                     QStringLiteral("50"));
        for (int no : storedOnTheDate)
            registerGame(QStringLiteral("2019"), QStringLiteral("5"), QStringLiteral("12"),
                         QString::number(no));
        const auto gamesBefore = count();
        setKey(QStringLiteral("2019"), QStringLiteral("05"), QStringLiteral("12"), shown);
        // An empty game has nothing to lose, so no question is due. The handicap is set further
        // down because this line would wipe it.
        sheet_.v.game = scoring::Game{};
        sheet_.v.ball1Id = QStringLiteral("B01");
        sheet_.v.attribute = QStringLiteral("L");
        sheet_.v.game.handicap = "12";
        ui_.questions.clear();
        cmd_->NextGame();
        QVERIFY2(ui_.messages.isEmpty(), qPrintable(ui_.messages.join(QLatin1Char('|'))));
        // The ball, attribute and handicap differ from what was registered, yet by themselves they
        // do not count as an unregistered game.
        QVERIFY(ui_.questions.isEmpty());
        QCOMPARE(sheet_.nextGames, 1);
        QCOMPARE(sheet_.v.gameNo, expected);
        // The date, balls, attribute and handicap stay; nothing is written.
        QCOMPARE(sheet_.v.day, QStringLiteral("12"));
        QCOMPARE(sheet_.v.ball1Id, QStringLiteral("B01"));
        QCOMPARE(sheet_.v.attribute, QStringLiteral("L"));
        QCOMPARE(sheet_.v.game.handicap, std::string("12"));
        QCOMPARE(sheet_.v.game.pins[0], rackOf("1111111111"));
        // The new number is not reserved in the file; it is taken when the game is registered.
        QCOMPARE(count(), gamesBefore);
    }

    // A game typed but not stored as shown is lost by the next game only
    // when the user says so; no usable date or no number left: a message.
    void nextGameGuards() {
        registerGame(QStringLiteral("2019"), QStringLiteral("5"), QStringLiteral("12"),
                     QStringLiteral("1"));
        // Changed after 登録: asked, and No keeps the sheet.
        sheet_.v.game.pins[1] = rackOf("2222211111");
        ui_.questions.clear();
        ui_.answers = {false};
        cmd_->NextGame();
        QCOMPARE(ui_.questions, QStringList{RecordsMessages::askLeaveUnregistered()});
        QCOMPARE(sheet_.nextGames, 0);
        QCOMPARE(sheet_.v.game.pins[1], rackOf("2222211111"));
        // Yes goes on.
        ui_.answers = {true};
        cmd_->NextGame();
        QCOMPARE(sheet_.nextGames, 1);
        // The highest stored number is 1, so the next game is 2; the changed rack was given up
        // with the Yes.
        QCOMPARE(sheet_.v.gameNo, QStringLiteral("2"));
        // A game never registered is asked about too.
        sheet_.v.game = gameOf({"2222222222"});
        // Scores the game as typing it would. Number 2 has no row yet, so there is nothing stored
        // to compare it with.
        sheet_.CalcScore();
        ui_.questions.clear();
        ui_.answers = {false};
        cmd_->NextGame();
        QCOMPARE(ui_.questions.size(), 1);
        QCOMPARE(sheet_.nextGames, 1);

        // A date is enough for this command, so the message asks for a date and not, as in
        // unusableKeyBoxes(), for a number as well.
        setKey(QStringLiteral("2019"), QStringLiteral("13"), QString(), QStringLiteral("1"));
        cmd_->NextGame();
        QCOMPARE(ui_.messages, QStringList{RecordsMessages::enterDate()});
        QCOMPARE(sheet_.nextGames, 1);

        insertRaw({{QStringLiteral("gamedate"), QStringLiteral("2020/01/01")},
                   {QStringLiteral("gameno"), 2147483647}});
        setKey(QStringLiteral("2020"), QStringLiteral("1"), QStringLiteral("1"),
               QStringLiteral("1"));
        // Emptied so that the question about an unregistered game does not come before the check
        // of the number.
        sheet_.v.game = scoring::Game{};
        ui_.messages.clear();
        cmd_->NextGame();
        // One more than 2147483647 would overflow, so the command says that no number is left for
        // the date.
        QCOMPARE(ui_.messages, QStringList{RecordsMessages::noNumberAfter(
                                   QStringLiteral("2020/01/01"), 2147483647)});
        QCOMPARE(sheet_.nextGames, 1);
    }

    // Tries an add, an update and a delete against a locked file. Each must fail with one message
    // and leave both the file and the sheet as they were.
    void refusedWritesLoseNothing() {
        registerGame(QStringLiteral("1997"), QStringLiteral("9"), QStringLiteral("30"),
                     QStringLiteral("1"), gameOf({"2222222222"}));
        // Rack 2 as it was registered, with all pins standing; the refused update below would have
        // made it 2222222233.
        const QString origPins =
            stored(QStringLiteral("1997/09/30"), 1, QStringLiteral("F2pin")).toString();

        // Another program holds the file's write lock.
        {
            // A second connection under its own name, which SQLite treats like another program.
            // The block around it makes both Qt objects go away before removeDatabase(), which
            // must not find the connection still in use.
            QSqlDatabase other =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(path_);
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // BEGIN IMMEDIATE takes the write lock at once but still lets others read. The
            // look-ups therefore succeed and the failure comes at the write, after the user has
            // said Yes.
            QVERIFY2(lock.exec(QStringLiteral("BEGIN IMMEDIATE")),
                     qPrintable(lock.lastError().text()));

            // A new game.
            setKey(QStringLiteral("1997"), QStringLiteral("9"), QStringLiteral("30"),
                   QStringLiteral("2"));
            sheet_.v.game = gameOf({"2222222222", "2222222222"});
            ui_.answers = {true};
            cmd_->Register();
            // Copied now because the steps below change the sheet; it is compared once the lock is
            // gone.
            const SheetValues afterFailedAdd = sheet_.v;
            QCOMPARE(ui_.messages.size(), 1);
            QVERIFY2(ui_.messages.last().endsWith(QStringLiteral(" 3218")),
                     qPrintable(ui_.messages.last()));
            QVERIFY(!table_->hasCurrent()); // where the look-up left it, for the retry

            // An update of the stored game.
            setKey(QStringLiteral("1997"), QStringLiteral("9"), QStringLiteral("30"),
                   QStringLiteral("1"));
            sheet_.v.game = gameOf({"2222222222", "2222222233"});
            ui_.answers = {true};
            cmd_->Register();
            QCOMPARE(ui_.messages.size(), 2);
            QVERIFY(ui_.messages.last().endsWith(QStringLiteral(" 3218")));

            // A delete.
            ui_.answers = {true};
            cmd_->Delete();
            QCOMPARE(ui_.messages.size(), 3);
            QVERIFY(ui_.messages.last().endsWith(QStringLiteral(" 3218")));

            // Gives up the lock without having written anything, so what is checked below is due
            // to the refused commands alone.
            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
            QCOMPARE(afterFailedAdd.gameNo, QStringLiteral("2")); // the sheet kept its game
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));

        QCOMPARE(count(), 1);
        QVERIFY(!exists(QStringLiteral("1997/09/30"), 2));
        QCOMPARE(stored(QStringLiteral("1997/09/30"), 1, QStringLiteral("F2pin")).toString(),
                 origPins);

        // Once the other program lets go, the same register goes through.
        setKey(QStringLiteral("1997"), QStringLiteral("9"), QStringLiteral("30"),
               QStringLiteral("2"));
        ui_.answers = {true};
        cmd_->Register();
        // Still the three messages from the locked file: the retry added none.
        QCOMPARE(ui_.messages.size(), 3);
        QVERIFY(exists(QStringLiteral("1997/09/30"), 2));
    }

    // Another program changes the game while the question is open: the
    // answer Yes writes nothing, says so naming the game, and keeps the
    // other program's game; the sheet keeps its game, so registering (or
    // deleting) again goes through, on the game as it now is.
    void anotherProgramChangesTheGameWhileAsking_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("other");
        QTest::addColumn<int>("number");
        // The key stays and the content changes. The sheet's two games score 10 and 30, so 77 can
        // have come from the other program alone.
        const QStringList changed{
            QStringLiteral("UPDATE Score SET GameScore = 77 WHERE gamedate = '1997/09/30'")};
        // Removed and registered anew: SQLite gives the new game the freed row id.
        const QStringList replaced{
            QStringLiteral("DELETE FROM Score"),
            QStringLiteral("INSERT INTO Score (gamedate, gameno, GameScore) VALUES ('1997/09/30', "
                           "1, 77)")};
        // The same statement that opens the list above, here without the insert; the test tells
        // the two cases apart by comparing the whole list.
        const QStringList removed{QStringLiteral("DELETE FROM Score")};
        const QStringList added{
            QStringLiteral("INSERT INTO Score (gamedate, gameno, GameScore) VALUES ('1997/09/30', "
                           "2, 77)")};
        QTest::newRow("update, game changed") << "update" << changed << dberr::ChangedByOther;
        QTest::newRow("update, game registered anew")
            << "update" << replaced << dberr::ChangedByOther;
        QTest::newRow("update, game removed") << "update" << removed << dberr::RecordDeleted;
        QTest::newRow("delete, game changed") << "delete" << changed << dberr::ChangedByOther;
        QTest::newRow("delete, game registered anew")
            << "delete" << replaced << dberr::ChangedByOther;
        QTest::newRow("delete, game removed") << "delete" << removed << dberr::RecordDeleted;
        // Here the look-up found nothing and the key is taken by the time of the write, so the new
        // row must be refused and not replace the other one.
        QTest::newRow("new game, registered there too") << "add" << added << dberr::DuplicateKey;
    }

    void anotherProgramChangesTheGameWhileAsking() {
        QFETCH(QString, command);
        QFETCH(QStringList, other);
        QFETCH(int, number);
        registerGame(QStringLiteral("1997"), QStringLiteral("9"), QStringLiteral("30"),
                     QStringLiteral("1"));
        // An add uses number 2, which is free when the look-up runs; the other commands aim at the
        // registered game 1.
        const int no = command == QLatin1String("add") ? 2 : 1;
        setKey(QStringLiteral("1997"), QStringLiteral("9"), QStringLiteral("30"),
               QString::number(no));
        sheet_.v.game = gameOf({"2222222222", "2222222233"});
        const SheetValues sheet = sheet_.v;
        // Captures by reference, which holds because the act runs within the command below, while
        // these locals are alive. The other program's object is gone again before the answer is
        // given.
        ui_.whileAsking = [&] {
            pinvora::test::OtherProgram program(path_);
            for (const QString& sql : other)
                QVERIFY(program.exec(sql));
        };
        ui_.answers = {true};
        const QString date = QStringLiteral("1997/09/30");
        if (command == QLatin1String("delete"))
            cmd_->Delete();
        else
            cmd_->Register();

        using M = RecordsMessages;
        using platform::DbError;
        // The number picks the sentence, and each sentence names the game by its stored date and
        // number.
        const QString says = number == dberr::RecordDeleted    ? M::gameRemovedElsewhere(date, no)
                             : number == dberr::ChangedByOther ? M::gameChangedElsewhere(date, no)
                                                               : M::gameAddedElsewhere(date, no);
        QCOMPARE(ui_.messages, QStringList{DbError(number, says).text()});
        // Just the list with the lone DELETE leaves the game missing. The one that deletes and
        // inserts again has two statements and does not match.
        const bool otherHasIt = other != QStringList{QStringLiteral("DELETE FROM Score")};
        QCOMPARE(exists(date, no), otherHasIt);
        // The other program's score is still there, so the Yes did not overwrite it.
        if (otherHasIt)
            QCOMPARE(stored(date, no, QStringLiteral("GameScore")).toInt(), 77);
        QCOMPARE(sheet_.v.gameNo, sheet.gameNo); // the sheet still holds its game
        QCOMPARE(sheet_.v.game.pins, sheet.game.pins);

        // The act was used up by the first question, so this second run is undisturbed and works
        // on the game as it now is.
        ui_.messages.clear();
        ui_.answers = {true};
        if (command == QLatin1String("delete"))
            cmd_->Delete();
        else
            cmd_->Register();
        // The game to delete is already gone: the second try finds nothing and says so, which ends
        // this case.
        if (command == QLatin1String("delete") && !otherHasIt) {
            QCOMPARE(ui_.messages, QStringList{M::noSuchGame(date, no)});
            return;
        }
        QVERIFY2(ui_.messages.isEmpty(), qPrintable(ui_.messages.join(QLatin1Char('|'))));
        if (command == QLatin1String("delete")) {
            QVERIFY(!exists(date, no));
        } else {
            // The sheet's rack 2 is stored in the end, whichever command the retry became: an
            // update whose game was removed now adds it, and an add whose number was taken now
            // updates it.
            QCOMPARE(stored(date, no, QStringLiteral("F2pin")).toString(),
                     QStringLiteral("2222222233"));
        }
    }

    // A write that fails at the file system and not at a lock must also give one message and allow
    // a retry.
    void writeToAnImmutableFolder() {
        registerGame(QStringLiteral("1997"), QStringLiteral("9"), QStringLiteral("30"),
                     QStringLiteral("1"));
        // Without a journal the engine cannot write: the folder refuses new files.
        const QString folder = dir_->path();
        // The result is not 0 when chattr refuses and also when it cannot be started; in both
        // cases the test is skipped, not failed.
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) != 0)
            QSKIP("chattr +i is not available here (needs root and a file system with the "
                  "immutable flag)");
        // Takes the flag off however the test ends, since a failed check returns early. With the
        // flag still on, the temporary folder could not be removed.
        struct Undo {
            QString folder;
            ~Undo() { QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder}); }
        } undo{folder};

        setKey(QStringLiteral("1997"), QStringLiteral("9"), QStringLiteral("30"),
               QStringLiteral("2"));
        sheet_.v.game = gameOf({"2222222222", "2222222222"});
        ui_.answers = {true};
        cmd_->Register();
        QCOMPARE(ui_.messages.size(), 1);
        const QString text = ui_.messages.first();
        // The error number depends on what the system reports, so just the form is checked: some
        // text, a blank, and a number at the end.
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
        bool isNumber = false;
        text.mid(blank + 1).toInt(&isNumber);
        QVERIFY2(blank > 0 && isNumber, qPrintable(text));
        QVERIFY(!table_->hasCurrent()); // where the look-up left it, for the retry

        // Taken off here already so that the retry can write. Doing it once more when the test
        // ends changes nothing.
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
        ui_.answers = {true};
        cmd_->Register();
        QCOMPARE(ui_.messages.size(), 1);
        // The first game and the retried one: the refused attempt left no row behind.
        QCOMPARE(count(), 2);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestGameCommands)
#include "tst_gamecommands.moc"
