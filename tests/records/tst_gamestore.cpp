// The store of games on real SQLite files in temporary folders: the place
// the windows step from (look-ups, both ends, deletes, writes), typed rows
// in and out, refused and failed writes, the search list's pages, and a
// program killed while it writes.
#include "DbTestSupport.h"
#include "TestSheet.h"
#include "platform/core/Database.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/RawScan.h"
#include "records/core/GameStore.h"
#include "records/core/RecordsMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>

using namespace pinvora;
using namespace pinvora::records;
using platform::Database;
using platform::DbError;
using platform::Recordset;
namespace dberr = platform::dberr;

namespace {

// In index order the keys run A, B, X, N, C. A and B share a date, so the number decides between
// them, while C has number 1 again and comes last by its date.
const GameKey kA{QStringLiteral("1997/01/01"), 1};
const GameKey kB{QStringLiteral("1997/01/01"), 2};
const GameKey kC{QStringLiteral("1997/02/01"), 1};
const GameKey kN{QStringLiteral("1997/01/15"), 1}; // added by the scripts, between B and C
const GameKey kX{QStringLiteral("1997/01/01"), 9}; // never stored

// The pins are valid so that the row can be read back, but they need not make the given score: the
// store writes the scores it is handed and does not work them out.
GameRecord rowOf(const GameKey& key, int score = 100) {
    GameRecord r;
    r.key = key;
    r.pins.fill(QStringLiteral("2222222222"));
    r.gameScore = qint16(score);
    r.hdcpScore = qint16(score);
    return r;
}

// Reads a column by plain SQL, so a mistake in GameStore's own reading cannot hide one in its
// writing. A missing row and a null field both come back as a null value, so callers must know
// that the row exists.
QVariant stored(Database& db, const GameKey& key, const QString& field) {
    Recordset rs =
        db.openRecordset(QStringLiteral("SELECT * FROM Score WHERE gamedate = ? AND gameno = ?"),
                         {key.date, key.no});
    return rs.Eof() ? QVariant() : rs.field(field);
}

// Counts in the table itself, apart from GameStore::count, which has its own test in listPages.
qint64 rowCount(Database& db) {
    Recordset rs = db.openRecordset(QStringLiteral("SELECT count(*) FROM Score"));
    return rs.field(0).toLongLong();
}

using pinvora::test::Immutable;
using pinvora::test::makeReadOnly;
using pinvora::test::OtherProgram;

int writerMain(const QString& path);

} // namespace

// Each test makes its own file and drives a GameStore on it, then checks the outcome by plain SQL,
// a second connection or a second program. The store keeps a place among the games in the order of
// date and number, and much of the testing is about where that place stands after a step, a write
// or a refusal.
class TestGameStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Counts the names handed out, so no two tests, nor two rows of one test, share a file.
    int files_ = 0;

    // Returns a name only. The file does not exist until Database::create or one of the helpers
    // makes it.
    QString newPath() { return dir_.filePath(QStringLiteral("f%1.db").arg(++files_)); }

    // A new database with games A, B and C (added out of order).
    QString makeGames() {
        // Adding C, A, B means the order of the rows in the table differs from the order of the
        // keys, so a store that stepped by row id would be caught. B is added last and so has the
        // highest row id, which the test of games registered anew depends on.
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        GameStore s(*db);
        s.add(rowOf(kC, 150));
        s.add(rowOf(kA, 120));
        s.add(rowOf(kB, 130));
        return path;
    }

    // Runs one step of a place script (see placeRules_data); false when
    // the step's check failed.
    void runStep(Database& db, GameStore& s, const QString& step, bool& lastFindFailed);

private slots:
    // Without the temporary folder no test could make its file, and a failure here keeps the
    // others from running.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Every field of a record lands in its own column and comes back: a
    // record whose values all differ, written by the store, then read by
    // name through the select lists the long passes use.
    void fieldsLandWhereTheTableSays() {
        GameRecord r;
        r.key = {QStringLiteral("2004/05/06"), 7};
        // Gives each rack a text of its own: ten 1s with one digit changed at place k % 10. Rack 1
        // gets a 2 at place 1 and rack 11 a 3 at the same place, so two swapped pin columns cannot
        // go unnoticed.
        for (int k = 0; k < scoring::kRacks; ++k) {
            QString pins(scoring::kPins, u'1');
            pins[k % scoring::kPins] = QChar(u'2' + (k / scoring::kPins));
            r.pins[size_t(k)] = pins;
            r.fouls[size_t(k)] = k % 3 == 1;
        }
        // The three numbers differ, so a swap between their columns shows. They also add up: 123 +
        // 45 = 168.
        r.gameScore = 123;
        r.handicap = 45;
        r.hdcpScore = 168;
        r.ball1Id = QStringLiteral("B1");
        r.ball2Id = QStringLiteral("B22");
        r.attribute = QStringLiteral("L");
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        // A store made for this one write, so the store below starts afresh and takes its values
        // from the database.
        GameStore(*db).add(r);

        // Read back by the store, as the sheet reads it.
        GameStore s(*db);
        QVERIFY(s.find(r.key));
        // The expected record is the written one with both scores set to 0, as currentGame leaves
        // those two fields at their default.
        QCOMPARE(s.currentGame(), [&] {
            GameRecord shown = r;
            shown.gameScore = shown.hdcpScore = 0; // not read for showing
            return shown;
        }());

        // Read by place in a select list of the fields in another order.
        QStringList names = scoreFieldNames();
        std::reverse(names.begin(), names.end());
        // The 1 is the place of the first field in the select list, because rowid takes place 0.
        // The two must change together, or every field would be read from its neighbour's column.
        const ScoreColumns columns(names, 1);
        platform::RawScan scan(*db, QStringLiteral("SELECT rowid, ") + columns.selectList() +
                                        QStringLiteral(" FROM Score"));
        QVERIFY(scan.next());
        for (const ScoreField& f : scoreFields()) {
            const int c = columns.at(f.name);
            // The expected value comes from storedValue and the found one from the raw text of the
            // column, so they are compared as text. For a foul that means -1 or 0.
            const QVariant want = storedValue(r, f);
            const QString got = QString::fromUtf8(scan.text(c));
            QVERIFY2(got == want.toString(), qPrintable(f.name + u' ' + got));
        }
        // The numbered look-ups must give the same places as the look-ups by name. Rack numbers
        // start at 1 here, as they do in the field names.
        for (int k = 1; k <= scoring::kRacks; ++k) {
            QCOMPARE(columns.pin(k), columns.at(pinFieldName(k)));
            QCOMPARE(columns.foul(k), columns.at(foulFieldName(k)));
        }
    }

    void placeRules_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("script");
        // Each step is op=expected. Ops: init, first, last, next, prev,
        // findA/B/C/X (X is never stored), del (remove), read (the current
        // game), edit (update with another score), add (N). Expected: a key
        // A/B/C/N current; eof, bof, both (none current and the ends);
        // none (none current, neither end); nomatch (none current after a
        // failed find); E (NoCurrentRecord raised).
        QTest::newRow("opens on the first game") << false << "init=A";
        QTest::newRow("find hits") << false << "findB=B findC=C findA=A";
        // After a failed find there is no game to step from or act on, so each of these calls
        // raises NoCurrentRecord. first or last gives the store a place again, as the next two
        // rows show.
        QTest::newRow("failed find: no current game")
            << false << "findX=nomatch next=E prev=E read=E edit=E del=E";
        QTest::newRow("failed find, then first") << false << "findX=nomatch first=A";
        QTest::newRow("failed find, then last") << false << "findX=nomatch last=C";
        // One step past the last game is allowed and leads to the end. Another step from there is
        // an error, and last leads back.
        QTest::newRow("next past the last")
            << false << "first=A next=B next=C next=eof next=E last=C";
        QTest::newRow("previous past the first")
            << false << "last=C prev=B prev=A prev=bof prev=E first=A";
        QTest::newRow("at the end a previous fails too")
            << false << "last=C next=eof prev=E read=E";
        // A removed game leaves a gap that remembers its position: next goes to C and previous to
        // A, as if B still stood between them.
        QTest::newRow("remove middle, next") << false << "findB=B del=none next=C";
        QTest::newRow("remove middle, previous") << false << "findB=B del=none prev=A";
        QTest::newRow("remove first, previous") << false << "first=A del=none prev=bof";
        QTest::newRow("remove first, next") << false << "first=A del=none next=B";
        QTest::newRow("remove last, next") << false << "last=C del=none next=eof last=B";
        QTest::newRow("remove last, previous") << false << "last=C del=none prev=B";
        QTest::newRow("after a remove nothing is current")
            << false << "findB=B del=none read=E edit=E del=E next=C";
        // The last remove leaves no rows, yet its gap still has a forward side, so next reaches
        // the end. first on the empty table then reports both ends at once.
        QTest::newRow("remove every game")
            << false << "first=A del=none next=B del=none next=C del=none next=eof first=both";
        // The new game does not become current, so next still fails. Stepping from the start then
        // meets N between B and C, where its date puts it.
        QTest::newRow("add after a failed find keeps no current game")
            << false << "findX=nomatch add=nomatch next=E first=A next=B next=N next=C";
        // The place stays on B, and the step after it finds the game added a moment ago, so the
        // neighbour is looked up when the step is made.
        QTest::newRow("add keeps the current game") << false << "findB=B add=B next=N";
        QTest::newRow("update keeps the game current") << false << "findB=B edit=B next=C prev=B";
        // An empty table is at both ends from the start. Adding a game does not move the place,
        // and first is needed to reach it.
        QTest::newRow("empty table") << true
                                     << "init=both first=both last=both next=E prev=E read=E "
                                        "findA=nomatch add=nomatch first=N next=eof";
    }

    void placeRules() {
        QFETCH(bool, empty);
        QFETCH(QString, script);
        QString path = newPath();
        if (empty)
            Database::create(path);
        else
            path = makeGames();
        auto db = Database::open(path);
        // A new store stands on the first game by itself, which the step init=A checks, or at both
        // ends when there is none.
        GameStore s(*db);
        // Lives across the steps of one script, because a later step such as add=nomatch still
        // asks whether the last find failed.
        bool lastFindFailed = false;
        for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            runStep(*db, s, step, lastFindFailed);
            // A failed check inside runStep returns from runStep alone, so the loop must ask.
            // Going on would run the remaining steps from an unknown place and report further
            // failures that mean nothing.
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The order is the text order of the dates, character by character, and
    // then the number, not the order of adding.
    void orderFollowsTheIndex() {
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        GameStore s(*db);
        // The dates compare as text, so 0097 comes before 1997. The numbers compare as numbers, so
        // 2 comes before 10, which text order would turn round.
        s.add(rowOf({QStringLiteral("1997/10/01"), 1}));
        s.add(rowOf({QStringLiteral("1997/09/30"), 10}));
        s.add(rowOf({QStringLiteral("1997/09/30"), 2}));
        s.add(rowOf({QStringLiteral("0097/12/31"), 1}));
        QStringList seen;
        // Steps until the end is reached. currentKey can be read without a check inside the loop
        // because there are games and the store is not past them.
        for (s.first(); !s.atEnd(); s.next())
            seen << s.currentKey()->date + QLatin1Char('#') + QString::number(s.currentKey()->no);
        QCOMPARE(seen,
                 QStringList({"0097/12/31#1", "1997/09/30#2", "1997/09/30#10", "1997/10/01#1"}));
    }

    // A typed row goes in and comes back as the sheet loads it; the fields
    // hold what the program's own readers and other programs expect.
    void rowRoundTrip() {
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        GameStore s(*db);
        GameRecord r = rowOf({QStringLiteral("1997/09/30"), 2}, 300);
        // The last pin of each rack runs through 1, 2 and 3. Rack index 10 gives 10 % 3 = 1 and so
        // a 2, and index 11 gives a 3, which are the two racks compared below.
        for (int i = 0; i < 12; ++i)
            r.pins[size_t(i)] = QString(9, QLatin1Char('2')) + QChar(u'1' + i % 3);
        r.fouls[3] = true;
        // A handicap may be negative: 300 - 5 = 295.
        r.handicap = -5;
        r.hdcpScore = 295;
        r.ball1Id = QStringLiteral("B01");
        r.attribute = QStringLiteral("リーグ戦");
        s.add(r);

        // A second connection reads the row, so it must have reached the file and cannot come from
        // anything the first connection holds.
        auto again = Database::open(path);
        GameStore t(*again);
        QVERIFY(t.find(r.key));
        const StoredGame g = sheetGame(t.currentGame());
        // The date keeps its zeros when it is split, giving 1997, 09 and 30, and the number comes
        // back as plain 2.
        QCOMPARE(g.year + g.month + g.day + QLatin1Char('#') + g.gameNo,
                 QStringLiteral("19970930#2"));
        QVERIFY(g.fouls[3] && !g.fouls[4]);
        QCOMPARE(g.pins[10], (scoring::Rack{2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
        QCOMPARE(g.pins[11], (scoring::Rack{2, 2, 2, 2, 2, 2, 2, 2, 2, 3}));
        QCOMPARE(g.handicap, QStringLiteral("-5"));
        QCOMPARE(g.ball1Id, QStringLiteral("B01"));
        QCOMPARE(g.ball2Id, QString());
        QCOMPARE(g.attribute, QStringLiteral("リーグ戦"));
        // As stored: the foul flag -1 and 0, no second ball as null.
        QCOMPARE(stored(*again, r.key, QStringLiteral("F4Foul")).toInt(), -1);
        QCOMPARE(stored(*again, r.key, QStringLiteral("F5Foul")).toInt(), 0);
        QCOMPARE(stored(*again, r.key, QStringLiteral("GameScore")).toInt(), 300);
        QCOMPARE(stored(*again, r.key, QStringLiteral("hdcpScore")).toInt(), 295);
        QVERIFY(stored(*again, r.key, QStringLiteral("BowlOption2")).isNull());
    }

    // A stored value that cannot be what its field holds is reported as the
    // sheet's loading reports it, naming the field and the value.
    void faultyStoredValues_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("says");
        QTest::newRow("pin letters") << "UPDATE Score SET F3pin = '12a4567890'"
                                     << dberr::TypeMismatch << "F3pin の値 \"12a4567890\"";
        QTest::newRow("null foul")
            << "UPDATE Score SET F2Foul = NULL" << dberr::InvalidUseOfNull << "F2Foul";
        QTest::newRow("foul flag 1")
            << "UPDATE Score SET F2Foul = 1" << dberr::TypeMismatch << "F2Foul の値 \"1\"";
    }

    void faultyStoredValues() {
        QFETCH(QString, sql);
        QFETCH(int, number);
        QFETCH(QString, says);
        auto db = Database::open(makeGames());
        // The statement has no WHERE, so every game becomes faulty, including the first one, where
        // the store opens.
        db->execute(sql);
        GameStore s(*db);
        // Making the store and finding its place does not read the faulty fields, so the error
        // appears when the game is asked for and not before.
        QVERIFY(s.hasCurrent());
        try {
            (void)s.currentGame();
            QFAIL("a faulty game was read");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().contains(says), qPrintable(e.description()));
        }
        // The place is kept: the next game can be stepped to.
        s.next();
        QCOMPARE(s.currentKey(), std::optional(kB));
    }

    // Texts longer than their field are refused before anything is written;
    // the limits of the number fields fit.
    void refusedTexts_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("pin text too long") << "F1pin"
                                           << "22222222221";
        QTest::newRow("attribute too long") << "OptFlag2"
                                            << "ABCDEF";
        // This text is only five characters and would fit. The test adds one more before it stores
        // it, which makes six.
        QTest::newRow("ball id too long") << "BowlOption1"
                                          << "B0123";
    }

    void refusedTexts() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        GameStore s(*db);
        GameRecord r = rowOf({QStringLiteral("1997/09/30"), 1});
        // Each branch fills the member that is written to the named field, so the message can be
        // checked for that name.
        if (field == QLatin1String("F1pin"))
            r.pins[0] = text;
        else if (field == QLatin1String("OptFlag2"))
            r.attribute = text;
        else
            r.ball1Id = text + QStringLiteral("4");
        try {
            s.add(r);
            QFAIL("the text was taken");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::FieldTooSmall);
            QVERIFY(e.description().contains(field));
        }
        // Nothing may be left behind by the refused add, not even a row without the long text.
        QCOMPARE(rowCount(*db), 0);

        // 2147483647 and 32767 are the largest signed 32-bit and 16-bit values, and -32768 below
        // is the smallest 16-bit one. They must be stored as they are.
        GameRecord limits = rowOf({QStringLiteral("1997/09/30"), 2147483647}, 32767);
        s.add(limits);
        QVERIFY(s.find(limits.key));
        QCOMPARE(stored(*db, limits.key, QStringLiteral("GameScore")).toInt(), 32767);
        limits.gameScore = -32768;
        s.update(limits);
        QCOMPARE(stored(*db, limits.key, QStringLiteral("GameScore")).toInt(), -32768);
    }

    // A refused write changes nothing, the place included; the same write
    // with the fault put right goes through.
    void duplicateKeyCanBeRetried() {
        auto db = Database::open(makeGames());
        GameStore s(*db);
        // The failed find gives the store a known place without a current game, so the check after
        // the refused add can tell whether that place was kept.
        QVERIFY(!s.find(kX));
        GameRecord r = rowOf(kA, 99);
        try {
            s.add(r);
            QFAIL("a second game with the same key was added");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::DuplicateKey);
            // The message opens with the program's own words and also holds the database's text,
            // so both parts are checked.
            QVERIFY(e.description().startsWith(platform::PlatformMessages::duplicateKey()));
            QVERIFY(e.description().contains(QLatin1String("UNIQUE constraint failed")));
        }
        QVERIFY(!s.hasCurrent());
        QCOMPARE(rowCount(*db), 3);
        // Number 7 is free on that date. The same record object is used again, which shows that
        // the refused add did not stop the store from working.
        r.key.no = 7;
        s.add(r);
        QCOMPARE(rowCount(*db), 4);
        QCOMPARE(stored(*db, r.key, QStringLiteral("GameScore")).toInt(), 99);
    }

    // A game another program removed after it was found: the update and
    // the remove change no row, so they fail and write nothing.
    void writesOnAGameRemovedElsewhere() {
        const QString path = makeGames();
        auto db = Database::open(path);
        GameStore s(*db);
        QVERIFY(s.find(kB));
        {
            OtherProgram other(path);
            // In makeGames only B has number 2, so exactly that game goes and two are left.
            QVERIFY(other.exec(QStringLiteral("DELETE FROM Score WHERE gameno = 2")));
        }
        // Both writes are tried on the same store, one after the other. The first failure must
        // leave the place as it was, or the remove would fail for another reason than the missing
        // row.
        for (int op = 0; op < 2; ++op) {
            try {
                if (op == 0)
                    s.update(rowOf(kB, 250));
                else
                    s.remove();
                QFAIL("a write on a removed game went through");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), dberr::RecordDeleted);
                QCOMPARE(e.description(), RecordsMessages::gameRemovedElsewhere(kB.date, kB.no));
            }
            // The store still names B as current although the row is gone. The failed write does
            // not move the place.
            QCOMPARE(s.currentKey(), std::optional(kB));
        }
        QCOMPARE(rowCount(*db), 2);
    }

    // Ball ids come from the first five characters of a pick list item; a
    // character outside the basic plane is one character. Every text goes
    // into the file as valid UTF-8 and reads back as it was; a text that
    // has no UTF-8 form is refused before anything is written.
    void textsAreWholeCharacters_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("id");
        // The last character takes two QChars, so the id is five characters but six QChars long. A
        // cut after five QChars would split it in half.
        QTest::newRow("last of five outside the basic plane")
            << QStringLiteral("ABCD\U00020BB7 : Rare") << QStringLiteral("ABCD\U00020BB7");
        // The first five characters are three balls and two blanks, and the blanks are trimmed off
        // after the cut, which leaves three.
        QTest::newRow("three bowling balls")
            << QStringLiteral("\U0001F3B3\U0001F3B3\U0001F3B3   : X")
            << QStringLiteral("\U0001F3B3\U0001F3B3\U0001F3B3");
        QTest::newRow("six cut to five")
            << QStringLiteral("\U0001F3B3\U0001F3B3\U0001F3B3\U0001F3B3\U0001F3B3\U0001F3B3: X")
            << QStringLiteral("\U0001F3B3\U0001F3B3\U0001F3B3\U0001F3B3\U0001F3B3");
    }

    void textsAreWholeCharacters() {
        QFETCH(QString, item);
        QFETCH(QString, id);
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        GameStore s(*db);
        SheetValues v;
        v.year = QStringLiteral("2001");
        v.month = v.day = v.gameNo = QStringLiteral("1");
        v.game = records::test::gameOf({"2222222222"}, "0");
        v.ball1Id = item;
        v.ball2Id = item;
        const GameRecord row = gameRecord(v);
        QCOMPARE(row.ball1Id, id);
        s.add(row);
        // hex() shows the bytes that are really in the file, so the encoding is checked without Qt
        // decoding it again. The second column lets SQLite itself compare the stored text with the
        // id.
        Recordset rs = db->openRecordset(
            QStringLiteral("SELECT hex(BowlOption1), BowlOption2 = ? FROM Score"), {id});
        QCOMPARE(rs.field(0).toString(), QString::fromLatin1(id.toUtf8().toHex().toUpper()));
        QVERIFY(rs.field(1).toBool()); // the statistics find the game by its ball
        rs.Close();
        QVERIFY(s.find(row.key));
        QCOMPARE(s.currentGame().ball1Id, id);

        // Every id in the table ends in a character of two QChars, so dropping the last QChar
        // leaves half of one in each row of the test.
        GameRecord broken = row;
        broken.key.no = 2;
        broken.ball2Id = id.left(id.size() - 1); // ends in half a surrogate pair
        try {
            s.add(broken);
            QFAIL("a text without a UTF-8 form was written");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::TypeMismatch);
            QVERIFY(e.description().contains(QLatin1String("BowlOption2")));
        }
        // The first row is still the only one, so the refused record left nothing in the table.
        QCOMPARE(rowCount(*db), 1);
    }

    // A game another program changed after it was found, or removed and
    // registered anew (the new one takes the freed row id): the update and
    // the remove act on the game as it was found only, so they write
    // nothing and keep the other program's game. After a fresh look-up the
    // same write goes through.
    void writesOnAGameChangedElsewhere_data() {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QStringList>("other");
        const QStringList changed{
            QStringLiteral("UPDATE Score SET GameScore = 77 WHERE gameno = 2")};
        // SQLite gives a new row the highest row id plus one. B had the highest, 3, so once it is
        // deleted the new game gets 3 again and looks like the same row by its id.
        const QStringList replaced{
            QStringLiteral("DELETE FROM Score WHERE gameno = 2"),
            QStringLiteral(
                "INSERT INTO Score (gamedate, gameno, GameScore) VALUES ('1997/01/01', 2, "
                "77)")};
        QTest::newRow("update of a changed game") << false << changed;
        QTest::newRow("update of a game registered anew") << false << replaced;
        QTest::newRow("remove of a changed game") << true << changed;
        QTest::newRow("remove of a game registered anew") << true << replaced;
    }

    void writesOnAGameChangedElsewhere() {
        QFETCH(bool, remove);
        QFETCH(QStringList, other);
        const QString path = makeGames();
        auto db = Database::open(path);
        GameStore s(*db);
        QVERIFY(s.find(kB));
        // Taken before the other program writes, to prove below that the row id did not change.
        // Without that proof the test might pass merely because the row could not be found.
        const QVariant rowid = db->openRecordset(QStringLiteral("SELECT rowid FROM Score WHERE "
                                                                "gameno = 2"))
                                   .field(0);
        {
            OtherProgram program(path);
            for (const QString& sql : other)
                QVERIFY(program.exec(sql));
        }
        QCOMPARE(
            db->openRecordset(QStringLiteral("SELECT rowid FROM Score WHERE gameno = 2")).field(0),
            rowid); // the same row id: only the fields tell the games apart
        // The same write runs twice: first on the game as it was found earlier, where it must
        // fail, and then after a fresh find, where it must succeed.
        auto write = [&] {
            if (remove)
                s.remove();
            else
                s.update(rowOf(kB, 250));
        };
        try {
            write();
            QFAIL("a write on a game changed elsewhere went through");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::ChangedByOther);
            QCOMPARE(e.description(), RecordsMessages::gameChangedElsewhere(kB.date, kB.no));
        }
        QCOMPARE(rowCount(*db), 3);
        // 77 is the other program's score. The refused update would have left 250 here and the
        // refused remove no row at all.
        QCOMPARE(stored(*db, kB, QStringLiteral("GameScore")).toInt(), 77);

        // Finding the game again makes the store take the other program's values as the ones it
        // expects, so the second write goes through.
        QVERIFY(s.find(kB));
        write();
        QCOMPARE(rowCount(*db), remove ? 2 : 3);
        if (!remove)
            QCOMPARE(stored(*db, kB, QStringLiteral("GameScore")).toInt(), 250);
    }

    // Games without a date or a number (files made elsewhere) sort first
    // in the index; stepping visits every game in the index's order both
    // ways, however many nulls it meets.
    void steppingOverNullKeys() {
        const QString path = newPath();
        pinvora::test::makeFileAllowingNullKeys(path);
        auto db = Database::open(path);
        const QString d1 = QStringLiteral("2001/01/01"), d2 = QStringLiteral("2001/01/02");
        const QVariant none;
        // The rows are mixed in order and hold some pairs twice, such as two with neither date nor
        // number. Stepping that looked for a strictly greater key would skip the second of such a
        // pair, and an ordinary comparison with null would match nothing.
        std::vector<QVariantList> rows{{d2, 1},
                                       {none, none},
                                       {d1, 3},
                                       {none, 5},
                                       {d1, none},
                                       {none, 2},
                                       {d2, none},
                                       {none, none},
                                       {d1, 1},
                                       {d1, none},
                                       {QStringLiteral("2001/01/03"), 1}};
        db->executeBatch(QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES (?, ?)"),
                         rows);
        // The expected order is taken from SQLite itself. Row id settles the order of equal keys,
        // and INDEXED BY makes the statement use the same index by name or fail.
        QList<std::pair<QString, int>> order;
        Recordset rs =
            db->openRecordset(QStringLiteral("SELECT gamedate, gameno FROM Score INDEXED BY DateNo "
                                             "ORDER BY gamedate, gameno, rowid"));
        // A null date reads as an empty text and a null number as 0, here and in the store's keys,
        // so the lists can be compared. No row has a real 0 or an empty date that could be
        // mistaken for a null.
        for (; !rs.Eof(); rs.MoveNext())
            order.push_back({rs.field(0).toString(), rs.field(1).toInt()});
        rs.Close();
        GameStore s(*db);
        QList<std::pair<QString, int>> forward, back;
        for (s.first(); s.hasCurrent(); s.next())
            forward.push_back({s.currentKey()->date, s.currentKey()->no});
        QVERIFY(s.atEnd());
        // Walks from the last game to the first and puts each one in front, so the result has the
        // same order as the forward walk.
        for (s.last(); s.hasCurrent(); s.previous())
            back.push_front({s.currentKey()->date, s.currentKey()->no});
        QVERIFY(s.atStart());
        QCOMPARE(forward, order);
        QCOMPARE(back, order);
    }

    void listPages() {
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        GameStore s(*db);
        // On an empty table the count is 0 and the pages are empty. Neither is an error.
        QCOMPARE(s.count(), 0);
        QVERIFY(s.rowsAfter(std::nullopt, 5).empty());
        QVERIFY(s.rowsAt(0, 5).empty());
        std::vector<QVariantList> rows;
        // Game i has number i and score 10 * i, and two games share each day: (i + 1) / 2 gives
        // day 1 for games 1 and 2, day 2 for 3 and 4, and day 15 for 30. The number therefore
        // tells the position at once.
        for (int i = 1; i <= 30; ++i)
            rows.push_back({QStringLiteral("1998/01/%1").arg((i + 1) / 2, 2, 10, QLatin1Char('0')),
                            i, i * 10});
        db->executeBatch(
            QStringLiteral("INSERT INTO Score (gamedate, gameno, GameScore) VALUES (?, ?, ?)"),
            rows);
        QCOMPARE(s.count(), 30);

        // Without a key the page starts at the first game. Game 4 is its last row and has a score
        // of 40.
        auto first = s.rowsAfter(std::nullopt, 4);
        QCOMPARE(int(first.size()), 4);
        QCOMPARE(first[0].key, (GameKey{QStringLiteral("1998/01/01"), 1}));
        QCOMPARE(first[3].gameScore.toInt(), 40);
        // The page begins after the given key and leaves that game out, so it starts at game 5.
        // Asking for 100 returns the 26 that are left.
        auto next = s.rowsAfter(first.back().key, 100);
        QCOMPARE(int(next.size()), 26);
        QCOMPARE(next.front().key.no, 5);
        // Pages before a key run backwards, nearest game first: 30, 29, 28 from the end, and 2, 1
        // before game 3.
        auto last = s.rowsBefore(std::nullopt, 3);
        QCOMPARE(last[0].key.no, 30);
        QCOMPARE(last[2].key.no, 28);
        auto before = s.rowsBefore(GameKey{QStringLiteral("1998/01/02"), 3}, 10);
        QCOMPARE(int(before.size()), 2);
        QCOMPARE(before[0].key.no, 2);
        // Offsets start at 0, so offset 10 is game 11. A page that runs past the end is short, and
        // one that starts there is empty.
        auto mid = s.rowsAt(10, 3);
        QCOMPARE(mid[0].key.no, 11);
        QCOMPARE(int(s.rowsAt(29, 3).size()), 1);
        QVERIFY(s.rowsAt(30, 3).empty());
        // The offset is the number of games that come before the key, so game 11 has 10. The key
        // need not be stored: one before all games gives 0 and one after them gives 30.
        QCOMPARE(s.offsetOf(GameKey{QStringLiteral("1998/01/06"), 11}), 10);
        QCOMPARE(s.offsetOf(GameKey{QStringLiteral("0000/00/00"), 0}), 0);
        QCOMPARE(s.offsetOf(GameKey{QStringLiteral("1998/01/14"), 28}),
                 27); // counted from the end
        QCOMPARE(s.offsetOf(GameKey{QStringLiteral("1998/01/15"), 30}), 29);
        QCOMPARE(s.offsetOf(GameKey{QStringLiteral("9999/99/99"), 1}), 30);
        // This text is no date, but it still has a place in text order. Letters come after digits,
        // so it falls behind all games.
        QCOMPARE(s.offsetOf(GameKey{QStringLiteral("odd"), 1}), 30);
        QCOMPARE(s.rowsAt(25, 2)[0].key.no, 26); // skipped from the end
        // Offsets 14 and 15 lie on either side of the middle of 30 rows, so a page must be right
        // whichever end it is counted from.
        QCOMPARE(s.rowsAt(14, 1)[0].key.no, 15);
        QCOMPARE(s.rowsAt(15, 1)[0].key.no, 16);

        // The middle row of the page is game 12. After moveTo the store steps from there, so the
        // next game is 13.
        s.moveTo(mid[1].key);
        QCOMPARE(s.currentKey()->no, 12);
        s.next();
        QCOMPARE(s.currentKey()->no, 13);
        // Unlike find, which returns false, moveTo throws when no game has the key. The place it
        // had on game 13 is given up, as the check below shows.
        try {
            s.moveTo(GameKey{QStringLiteral("1998/01/01"), 99});
            QFAIL("moved to a key no game has");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::NoCurrentRecord);
            QVERIFY(e.description().contains(QLatin1String("1998/01/01")));
        }
        QVERIFY(!s.hasCurrent());

        // The count follows this store's and other programs' changes.
        s.moveTo(mid[2].key);
        s.remove();
        QCOMPARE(s.count(), 29);
        {
            OtherProgram other(path);
            // Takes away games 21 to 30, so 29 becomes 19. The statement after it goes through the
            // store's own connection but not through the store, and the count must follow that
            // too.
            QVERIFY(other.exec(QStringLiteral("DELETE FROM Score WHERE gameno > 20")));
        }
        QCOMPARE(s.count(), 19);
        db->execute(QStringLiteral("DELETE FROM Score WHERE gameno = ?"), {1});
        QCOMPARE(s.count(), 18);
    }

    // Field and index names of another program's file in other case.
    void namesWithoutRegardToCase() {
        const QString path = newPath();
        {
            // The file is made through a Qt connection of its own, because Database::create would
            // give the tables the usual spelling of the names.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "raw");
            raw.setDatabaseName(path);
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            QStringList cols{QStringLiteral("GameDate TEXT"), QStringLiteral("GAMENO INTEGER")};
            for (int r = 1; r <= 12; ++r)
                cols << QStringLiteral("f%1PIN TEXT").arg(r);
            for (int r = 1; r <= 12; ++r)
                cols << QStringLiteral("F%1FOUL INTEGER").arg(r);
            cols << QStringLiteral("gamescore INTEGER") << QStringLiteral("GAMEHDCP INTEGER")
                 << QStringLiteral("HdcpScore INTEGER") << QStringLiteral("bowloption1 TEXT")
                 << QStringLiteral("BOWLOPTION2 TEXT") << QStringLiteral("optflag2 TEXT");
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE SCORE (%1)").arg(cols.join(", "))));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE BOWL (BowlID TEXT, BowlName TEXT, "
                                          "BowlShell TEXT, BowlOpt TEXT, BowlMaker TEXT, "
                                          "BowlPound REAL)")));
            QVERIFY(
                q.exec(QStringLiteral("CREATE UNIQUE INDEX DATENO ON SCORE (GameDate, GAMENO)")));
            raw.close();
        }
        // Must come after the block above has ended: Qt expects no QSqlDatabase or QSqlQuery
        // object to be using a connection when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        auto db = Database::open(path);
        GameStore s(*db);
        // Adding, reading, updating and the index are all exercised, since each of them depends on
        // finding the columns by name.
        s.add(rowOf({QStringLiteral("1999/01/01"), 3}, 77));
        s.first();
        QCOMPARE(s.currentKey(), std::optional(GameKey{QStringLiteral("1999/01/01"), 3}));
        QCOMPARE(s.currentGame().key.no, 3);
        s.update(rowOf({QStringLiteral("1999/01/01"), 3}, 88));
        QCOMPARE(stored(*db, *s.currentKey(), QStringLiteral("GameScore")).toInt(), 88);
    }

    // ---------------------------------------------------------- refused writes

    void readOnlyFile() {
        const QString path = makeGames();
        // Keeps the file locked while it exists, so it is declared outside the block that has the
        // database open and is released after that block.
        std::unique_ptr<Immutable> lock;
        if (!makeReadOnly(path, lock))
            QSKIP("cannot make the file read-only here (chattr +i failed); the refusal is not "
                  "exercised");
        {
            auto db = Database::open(path);
            GameStore s(*db);
            QCOMPARE(s.currentKey(), std::optional(kA)); // reading works
            QVERIFY(!s.find(kX));
            try {
                s.add(rowOf(kX));
                QFAIL("a read-only file took a write");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), dberr::ReadOnly);
                QVERIFY2(e.description().startsWith(platform::PlatformMessages::readOnly()),
                         qPrintable(e.description()));
                QVERIFY2(
                    e.description().contains(QLatin1String("attempt to write a readonly database")),
                    qPrintable(e.description()));
            }
            QVERIFY(!s.hasCurrent()); // the place of the failed find, for a retry
            // The place is put on A, so the remove fails because of the file and not for want of a
            // current game.
            s.first();
            try {
                s.remove();
                QFAIL("a read-only file took a delete");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), dberr::ReadOnly);
            }
            QCOMPARE(s.currentKey(), std::optional(kA));
            QCOMPARE(rowCount(*db), 3);
        }
        // The order matters: while the file is marked immutable its permissions cannot be changed,
        // and the temporary folder could not be removed at the end either.
        lock.reset();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    void lockedByAnotherProgram() {
        const QString path = makeGames();
        auto db = Database::open(path);
        GameStore s(*db);
        OtherProgram other(path);
        // BEGIN IMMEDIATE takes the write lock at once and holds it until the transaction ends.
        // Other connections can still read but cannot write.
        QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(other.exec(
            QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES ('2000/01/01', 1)")));

        QVERIFY(!s.find(kX));
        QElapsedTimer clock;
        clock.start();
        try {
            s.add(rowOf(kX));
            QFAIL("wrote while another program held the file");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::InUse);
            QVERIFY2(e.description().startsWith(platform::PlatformMessages::inUse()),
                     qPrintable(e.description()));
        }
        const qint64 waited = clock.elapsed();
        // The store waits some time for the lock before it gives up. The lower bound shows that it
        // did wait and the upper one that the user is not kept waiting for long.
        QVERIFY2(waited >= 1500 && waited < 6000, qPrintable(QString::number(waited)));
        // The other program has a row waiting in its open transaction. It is not counted, because
        // it has not been committed.
        QCOMPARE(rowCount(*db), 3); // reading still works; nothing of ours was written
        try {
            // first still works while the lock is held, as it just reads, and it gives the remove
            // a game to act on.
            s.first();
            s.remove();
            QFAIL("deleted while another program held the file");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::InUse);
        }
        QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
        QCOMPARE(rowCount(*db), 3);

        // Once the other program lets go, the same row can be saved.
        QVERIFY(!s.find(kX));
        // This time the other program takes the lock without adding a row, so after its commit the
        // count grows by our game alone, from 3 to 4.
        QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
        try {
            s.add(rowOf(kX));
            QFAIL("wrote while another program held the file");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::InUse);
        }
        QVERIFY(other.exec(QStringLiteral("COMMIT")));
        // The same store repeats the add without another find, so a write refused because of the
        // lock leaves nothing that stands in the way of a retry.
        s.add(rowOf(kX));
        QCOMPARE(rowCount(*db), 4);
    }

    void damagedPages() {
        const QString path = newPath();
        QVERIFY(pinvora::test::makeDamagedFile(path));
        // The damage may be met on opening, when the store takes its first place, or on a later
        // step, so all three stand in the try block. 0 remains if no error came, and that fails
        // the comparison.
        int got = 0;
        try {
            auto db = Database::open(path);
            GameStore s(*db);
            for (s.first(); !s.atEnd(); s.next())
                (void)s.currentKey();
        } catch (const DbError& e) {
            got = e.number();
            QVERIFY(!e.description().isEmpty());
        }
        QCOMPARE(got, dberr::Corrupt);
    }

    // A program killed while it writes loses at most the write under way;
    // the file stays sound and every write that had returned is there.
    void killedWhileWriting() {
        const QString path = newPath();
        Database::create(path);
        // The rounds share one file, so the second and third writers open what a killed writer
        // left behind.
        for (int round = 0; round < 3; ++round) {
            QProcess writer;
            writer.setProcessChannelMode(QProcess::SeparateChannels);
            // Starts this same test program again. main sees --writer and runs writerMain instead
            // of the tests.
            writer.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--writer"), path});
            QVERIFY(writer.waitForStarted());
            QByteArray out;
            QElapsedTimer clock;
            clock.start();
            // The rounds wait for 20, 57 and 94 reported writes, so each kill comes at another
            // point of the work. The limit of 30 seconds keeps a writer that has stopped from
            // hanging the test.
            const int wanted = 20 + round * 37;
            while (out.count('\n') < wanted && clock.elapsed() < 30000) {
                writer.waitForReadyRead(100);
                out += writer.readAllStandardOutput();
            }
            // Waits 0, 1 or 2 milliseconds more, so the kill does not fall right after a reported
            // write each time.
            QThread::usleep(1000u * round);
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());
            // Collects what the writer printed between the last read and its end. Without these
            // lines the number of finished writes would be taken too low and the check below could
            // fail for no reason.
            out += writer.readAllStandardOutput();
            qint64 done = 0;
            // The highest number printed is the number of games whose add had returned. A line cut
            // short by the kill does no harm, as the first digits of a number are never more than
            // the number itself.
            for (const QByteArray& l : out.split('\n'))
                if (!l.isEmpty())
                    done = std::max(done, l.toLongLong());
            QVERIFY(done >= wanted);

            auto db = Database::open(path);
            // SQLite looks through the whole file and answers with the single row ok when it finds
            // nothing wrong.
            Recordset check = db->openRecordset(QStringLiteral("PRAGMA integrity_check"));
            QCOMPARE(check.field(0).toString(), QStringLiteral("ok"));
            check.Close();
            // Each round writes under a date of its own, round 0 under 2000/01/01, so the games of
            // earlier rounds are not counted here.
            Recordset n = db->openRecordset(
                QStringLiteral("SELECT count(*) FROM Score WHERE gamedate = ?"),
                {QStringLiteral("2000/01/%1").arg(round + 1, 2, 10, QLatin1Char('0'))});
            const qint64 stored = n.field(0).toLongLong();
            // The writer prints after its write has returned, so a game may be in the file without
            // having been reported. One more than reported is therefore right, while fewer would
            // mean a lost write.
            QVERIFY2(stored >= done && stored <= done + 1,
                     qPrintable(QStringLiteral("%1 stored, %2 reported").arg(stored).arg(done)));
        }
    }
};

// Works in two halves: it runs the operation and notes the number of any DbError, then compares
// the store's state with the expected word. The checks return from this function on failure, and
// placeRules then stops the script.
void TestGameStore::runStep(Database& db, GameStore& s, const QString& step, bool& lastFindFailed) {
    auto keyOf = [](QChar c) {
        switch (c.unicode()) {
        case 'A':
            return kA;
        case 'B':
            return kB;
        case 'C':
            return kC;
        case 'N':
            return kN;
        default:
            return kX;
        }
    };
    const QString op = step.section(QLatin1Char('='), 0, 0);
    const QString want = step.section(QLatin1Char('='), 1);
    // Holds the bytes for as long as the function runs, because the failure messages below take a
    // bare pointer to them.
    const QByteArray where = step.toUtf8();
    int error = 0;
    // Anything that is not a known operation ends in the last branch and must be init, so a
    // misspelt step fails instead of doing nothing.
    try {
        if (op == QLatin1String("first"))
            s.first();
        else if (op == QLatin1String("last"))
            s.last();
        else if (op == QLatin1String("next"))
            s.next();
        else if (op == QLatin1String("prev"))
            s.previous();
        else if (op.startsWith(QLatin1String("find")))
            lastFindFailed = !s.find(keyOf(op.at(4)));
        else if (op == QLatin1String("del"))
            s.remove();
        else if (op == QLatin1String("read"))
            (void)s.currentGame();
        else if (op == QLatin1String("edit")) {
            // With no current game there is no key to use, so X stands in. update then raises
            // NoCurrentRecord, which is what the step expects, and the check of the stored score
            // is not reached.
            const GameKey k = s.currentKey().value_or(kX);
            s.update(rowOf(k, 250));
            QCOMPARE(stored(db, k, QStringLiteral("GameScore")).toInt(), 250);
        } else if (op == QLatin1String("add"))
            s.add(rowOf(kN));
        else
            QCOMPARE(op, QStringLiteral("init"));
    } catch (const DbError& e) {
        error = e.number();
        QVERIFY2(!e.description().isEmpty(), where.constData());
    }
    // An expected error must be NoCurrentRecord and no other. Nothing is said about the place
    // afterwards, so the function ends here.
    if (want == QLatin1String("E")) {
        QVERIFY2(error == dberr::NoCurrentRecord, where.constData());
        return;
    }
    QVERIFY2(error == 0, qPrintable(QStringLiteral("%1: error %2").arg(step).arg(error)));
    // A single letter other than E names the game that must be current. Its key is checked, then
    // the whole game is read and its date compared, so key and fields must belong to the same row.
    if (want.size() == 1) {
        QVERIFY2(s.hasCurrent(), where.constData());
        QCOMPARE(*s.currentKey(), keyOf(want.at(0)));
        const StoredGame g = sheetGame(s.currentGame());
        QCOMPARE(g.year + QLatin1Char('/') + g.month + QLatin1Char('/') + g.day,
                 keyOf(want.at(0)).date);
        QVERIFY2(!s.atStart() && !s.atEnd(), where.constData());
        return;
    }
    // The remaining words all mean that no game is current. They differ in what the two ends
    // report, so eof and bof also require that the other end is not set.
    QVERIFY2(!s.hasCurrent() && !s.currentKey(), where.constData());
    if (want == QLatin1String("eof"))
        QVERIFY2(s.atEnd() && !s.atStart(), where.constData());
    else if (want == QLatin1String("bof"))
        QVERIFY2(s.atStart() && !s.atEnd(), where.constData());
    else if (want == QLatin1String("both"))
        QVERIFY2(s.atStart() && s.atEnd(), where.constData());
    else if (want == QLatin1String("none"))
        QVERIFY2(!s.atStart() && !s.atEnd(), where.constData());
    else if (want == QLatin1String("nomatch"))
        QVERIFY2(lastFindFailed, where.constData());
    else
        QFAIL(qPrintable(QStringLiteral("bad expectation in ") + step));
}

namespace {

// The child of killedWhileWriting: adds games one by one (and updates one
// of them now and then), printing the count after each write has returned.
int writerMain(const QString& path) {
    try {
        auto db = Database::open(path);
        GameStore s(*db);
        // The number of dates in the file is the number of rounds done, so the next date follows
        // from it: none gives 2000/01/01, one gives 2000/01/02. The parent works out the same date
        // from its round.
        const qint64 before =
            db->openRecordset(QStringLiteral("SELECT count(DISTINCT gamedate) FROM Score"))
                .field(0)
                .toLongLong();
        const QString date = QStringLiteral("2000/01/%1").arg(before + 1, 2, 10, QLatin1Char('0'));
        // Has no end of its own. The parent kills the process, or a DbError leads to the return of
        // 1 below.
        for (int i = 1;; ++i) {
            s.add(rowOf({date, i}, i % 300));
            // After every fifth add, game 1 is written again, so a kill can fall in an update as
            // well as in an add. update acts on the current game, so the find has to come first.
            if (i % 5 == 0) {
                s.find({date, 1});
                s.update(rowOf({date, 1}, i % 300));
            }
            std::printf("%d\n", i);
            // Output to a pipe is buffered, so without the flush the parent would see the numbers
            // late or, after the kill, not at all.
            std::fflush(stdout);
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must be looked at before the test runner sees the arguments. The parent passes the path as
    // the third argument, and the writer's result becomes the exit code.
    if (argc == 3 && qstrcmp(argv[1], "--writer") == 0) {
        QCoreApplication app(argc, argv);
        return writerMain(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    // The tests run with an application object, as killedWhileWriting asks it for the path of this
    // program to start the writer.
    TestGameStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gamestore.moc"
