// The database file layer on real SQLite files in temporary folders:
// record sets, the write transaction and its refusals, and opening files
// that are not what they should be. (The store of games, on top of it, is
// tested in tests/records/tst_gamestore.cpp.)
#include "DbTestSupport.h"
#include "platform/core/Database.h"
#include "platform/core/PlatformMessages.h"
#include "format/core/RecordFields.h"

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
#include <stdexcept>

using namespace pinvora::platform;

namespace {

// A count query gives one row even on an empty table, so field 0 can be read without asking Eof
// first. The table name is joined into the SQL text as it stands, since a name cannot be bound as
// a value; callers pass plain identifiers.
qint64 rowCount(Database& db, const QString& table = QStringLiteral("Score")) {
    Recordset rs = db.openRecordset(QStringLiteral("SELECT count(*) FROM ") + table);
    return rs.field(0).toLongLong();
}

using pinvora::test::Immutable;
using pinvora::test::makeReadOnly;
using pinvora::test::OtherProgram;

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot once for each row
// of its _data partner. The helpers stand under the plain private section so that they are not
// taken for tests. Tests share only the folder and the file counter: each works on files of its
// own, made through newPath, makeGames or makeRaw, so one test's rows cannot disturb another's
// counts.
class TestDatabase : public QObject {
    Q_OBJECT

private:
    // Owns the folder of the test files and removes it, with what is in it, when the test object
    // goes at the end of main.
    QTemporaryDir dir_;
    // Goes up for the whole run and is not reset between tests, which keeps file names unique in
    // the shared folder. copyFixture in badFiles draws from it too.
    int files_ = 0;

    // Gives a name only, f1.db and then f2.db, and creates nothing. Database::create needs that,
    // as it refuses a path that exists, and so does the missing file case of badFiles.
    QString newPath() { return dir_.filePath(QStringLiteral("f%1.db").arg(++files_)); }

    // A new database with three games.
    QString makeGames() {
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        // Other tests lean on these keys. Game number 1 occurs on two dates and number 2 on one,
        // which gives writeOnOneRow its two-row and one-row cases; 1997/01/01 game 1 is the
        // duplicate key of writeIsAllOrNothing; and the total of 3 is the base of the later row
        // counts.
        db->executeBatch(
            QStringLiteral("INSERT INTO Score (gamedate, gameno, GameScore) VALUES (?, ?, ?)"),
            {{QStringLiteral("1997/02/01"), 1, 150},
             {QStringLiteral("1997/01/01"), 1, 120},
             {QStringLiteral("1997/01/01"), 2, 130}});
        // The database object ends with this function, so the caller gets a path and opens the
        // file itself.
        return path;
    }

    // A file made by hand with the given schema statements.
    QString makeRaw(const QStringList& statements) {
        // Goes through Qt's SQLite driver and not through Database::create, so the file holds
        // exactly the given statements, including schemas that Database::open must refuse.
        const QString path = newPath();
        {
            // The connection name is fixed, which works because it is removed again before the
            // function returns. The inner block makes the QSqlDatabase and the query end before
            // removeDatabase; Qt warns of a connection still in use otherwise, and queries on it
            // stop working.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(path);
            // The checks here are qFatal, which aborts the whole run, because QVERIFY returns
            // without a value and so cannot stand in a function that returns a QString.
            if (!db.open())
                qFatal("cannot make a raw file");
            QSqlQuery q(db);
            // Run in list order, so a table must come before the indexes, triggers and views that
            // name it.
            for (const QString& s : statements)
                if (!q.exec(s))
                    qFatal("raw statement failed: %s", qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        return path;
    }

    // The smallest make-up that Database::open accepts: no field Lanes, no table League and no
    // version set. Callers edit the list by position (0 is Score, 1 is Bowl, 2 is the index
    // DateNo) and by replacing text such as "OptFlag2 TEXT)" and "BowlPound REAL)". Those endings
    // must stay as they are, or the replacements find nothing and the cases test an unchanged,
    // good schema.
    QStringList validSchema() const {
        return {QStringLiteral(
                    "CREATE TABLE Score (gamedate TEXT, gameno INTEGER, %1, %2, GameScore INTEGER, "
                    "gameHDCP INTEGER, hdcpScore INTEGER, BowlOption1 TEXT, BowlOption2 TEXT, "
                    "OptFlag2 TEXT)")
                    .arg(pinColumns(), foulColumns()),
                QStringLiteral(
                    "CREATE TABLE Bowl (BowlID TEXT, BowlName TEXT, BowlShell TEXT, BowlOpt TEXT, "
                    "BowlMaker TEXT, BowlPound REAL)"),
                QStringLiteral("CREATE UNIQUE INDEX DateNo ON Score (gamedate, gameno)")};
    }
    // Twelve columns, from "F1pin TEXT" to "F12pin TEXT", with commas between them and none at the
    // ends, as the text goes into the middle of a column list.
    static QString pinColumns() {
        QStringList c;
        for (int r = 1; r <= 12; ++r)
            c << QStringLiteral("F%1pin TEXT").arg(r);
        return c.join(QStringLiteral(", "));
    }
    // The same shape as pinColumns for "F1Foul INTEGER" to "F12Foul INTEGER". With both, Score
    // comes to 2 + 12 + 12 + 6 = 32 columns.
    static QString foulColumns() {
        QStringList c;
        for (int r = 1; r <= 12; ++r)
            c << QStringLiteral("F%1Foul INTEGER").arg(r);
        return c.join(QStringLiteral(", "));
    }

private slots:
    // When initTestCase fails, Qt Test runs none of the test functions, so the others can take the
    // folder for granted.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // ---------------------------------------------------------- record sets

    void recordsets() {
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        {
            // A set without rows is at its end from the start, and a step from there is an error
            // with a number, not a silent no-op.
            Recordset rs = db->openRecordset(QStringLiteral("SELECT BowlID,BowlName FROM Bowl"));
            QCOMPARE(rs.RecordCount(), 0);
            QVERIFY(rs.Eof());
            // The pattern of the refusal tests below: the call that must throw, then QFAIL, which
            // is reached only if it did not, then the check of the error's number in the catch.
            try {
                rs.MoveNext();
                QFAIL("moved past the end");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), dberr::NoCurrentRecord);
            }
        }
        db->execute(
            QStringLiteral("INSERT INTO Bowl (BowlID, BowlName, BowlPound) VALUES (?, ?, ?)"),
            {QStringLiteral("B01"), QStringLiteral("Storm"), 15.5});
        // The quote in the id would break SQL put together from text, so it shows that values are
        // bound. The empty QVariant is stored as NULL, and BowlPound, not named here, is NULL as
        // well.
        db->execute(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName) VALUES (?, ?)"),
                    {QStringLiteral("B'2"), QVariant()});
        Recordset rs = db->openRecordset(
            QStringLiteral(
                "SELECT BowlID,BowlName,BowlPound FROM Bowl WHERE BowlID <> ? ORDER BY BowlID"),
            {QStringLiteral("zzz")});
        // Two rows match, yet the count is 1 just after opening. RecordCount is therefore no total
        // of the rows, and a loop must go by Eof, as the one below does.
        QCOMPARE(rs.RecordCount(), 1);
        QStringList ids;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Asked for in another case than the query wrote it: field names are found without
            // regard to case.
            ids << rs.field(QStringLiteral("bowlid")).toString();
            if (ids.last() == QLatin1String("B'2")) {
                QVERIFY(rs.field(QStringLiteral("BOWLNAME")).isNull());
                QVERIFY(rs.field(QStringLiteral("BowlPound")).isNull());
            } else {
                QCOMPARE(rs.field(QStringLiteral("BowlPound")).toDouble(), 15.5);
            }
        }
        // The quote character sorts before the digit 0, so B'2 comes first although it was
        // inserted last.
        QCOMPARE(ids, QStringList({"B'2", "B01"}));
        // Ends the read before the writes that follow on the same connection.
        rs.Close();

        // A record set never writes.
        try {
            // Of the refusal only a number other than 0 is required. That nothing was deleted is
            // shown by the count of 2 after it.
            Recordset w = db->openRecordset(QStringLiteral("DELETE FROM Bowl"));
            QFAIL("a record set wrote");
        } catch (const DbError& e) {
            QVERIFY(e.number() != 0);
        }
        QCOMPARE(rowCount(*db, QStringLiteral("Bowl")), 2);
        // ... and afterwards the connection still writes.
        db->execute(QStringLiteral("DELETE FROM Bowl WHERE BowlID = ?"), {QStringLiteral("B'2")});
        QCOMPARE(rowCount(*db, QStringLiteral("Bowl")), 1);
    }

    // ---------------------------------------------------------- table Bowl rules

    void bowlRules_data() {
        // An expected number of 0 means that the row must be accepted. The id B01 collides because
        // bowlRules inserts a bowl of that id first.
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<QVariant>("pound");
        QTest::addColumn<int>("number");
        QTest::newRow("weight as letters")
            << QVariant(QStringLiteral("B09")) << QVariant(QStringLiteral("abc"))
            << dberr::TypeMismatch;
        QTest::newRow("duplicate id")
            << QVariant(QStringLiteral("B01")) << QVariant(14) << dberr::DuplicateKey;
        QTest::newRow("empty id") << QVariant(QStringLiteral("")) << QVariant(14)
                                  << dberr::ZeroLength;
        // An empty QVariant is NULL and an empty string is not: the two get different error
        // numbers.
        QTest::newRow("no id") << QVariant() << QVariant(14) << dberr::NullNotAllowed;
        QTest::newRow("id too long")
            << QVariant(QStringLiteral("B0123456789")) << QVariant(14) << dberr::FieldTooSmall;
        // Text that reads as a number is taken, while "abc" above is a type mismatch. bowlRules
        // then looks at how the value was stored.
        QTest::newRow("weight as number text")
            << QVariant(QStringLiteral("B10")) << QVariant(QStringLiteral("12.5")) << 0;
        QTest::newRow("no weight") << QVariant(QStringLiteral("B11")) << QVariant() << 0;
    }

    void bowlRules() {
        QFETCH(QVariant, id);
        QFETCH(QVariant, pound);
        QFETCH(int, number);
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        db->execute(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName) VALUES ('B01', 'Storm')"));
        // Stays 0 if nothing is thrown, so that one comparison serves the accepted and the refused
        // rows alike.
        int got = 0;
        try {
            db->execute(QStringLiteral("INSERT INTO Bowl (BowlID, BowlPound) VALUES (?, ?)"),
                        {id, pound});
        } catch (const DbError& e) {
            got = e.number();
        }
        QCOMPARE(got, number);
        // B01 alone is left after a refusal; with an accepted row there are two.
        QCOMPARE(rowCount(*db, QStringLiteral("Bowl")), number ? 1 : 2);
        // SQLite keeps a type with each value, so "12.5" could sit in the column as text and still
        // look right when read. typeof shows that it was stored as a number. The row without a
        // weight is left out, as the type of NULL is "null".
        if (!number && !pound.isNull()) {
            Recordset rs = db->openRecordset(
                QStringLiteral("SELECT typeof(BowlPound) FROM Bowl WHERE BowlID = ?"), {id});
            QCOMPARE(rs.field(0).toString(), QStringLiteral("real"));
        }
    }

    // ---------------------------------------------------------- opening

    void create() {
        const QString path = newPath();
        Database::create(path);
        QVERIFY(QFile::exists(path));
        // No temporary file may be left behind by create. Names that start with a dot are listed
        // only with QDir::Hidden.
        QCOMPARE(QDir(dir_.path())
                     .entryList({QStringLiteral(".*tmp*")}, QDir::Hidden | QDir::Files)
                     .size(),
                 0);
        auto db = Database::open(path);
        QCOMPARE(rowCount(*db), 0);
        // One field more than the 32 of validSchema: OptFlag2 is at index 31 and Lanes follows at
        // 32. A file that create makes has all of them, as the loop below checks.
        QCOMPARE(pinvora::records::scoreFieldNames().size(), 33);
        QCOMPARE(pinvora::records::scoreFieldNames().first(), QStringLiteral("gamedate"));
        QCOMPARE(pinvora::records::scoreFieldNames().at(31), QStringLiteral("OptFlag2"));
        QCOMPARE(pinvora::records::scoreFieldNames().last(), QStringLiteral("Lanes"));
        for (const QString& f : pinvora::records::scoreFieldNames())
            QVERIFY(QSqlDatabase(db->connection()).record(QStringLiteral("Score")).contains(f));

        // The bytes are taken before the refused create and compared after it, so a create that
        // reports AlreadyExists but has touched the file would still fail here.
        const QByteArray before = [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        try {
            Database::create(path);
            QFAIL("an existing file was overwritten");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::AlreadyExists);
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);

        // A missing parent folder is CannotOpenFile and not FileNotFound, and create does not make
        // the folder.
        try {
            Database::create(dir_.filePath(QStringLiteral("no-such-folder/x.db")));
            QFAIL("created in a missing folder");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::CannotOpenFile);
        }
    }

    void badFiles_data() {
        // The kind is a key used in two more places: badFiles makes the file by it and openingSays
        // gives the text by it. A new kind needs a branch in both, because openingSays answers an
        // unknown kind with the text for a missing field.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::newRow("missing file") << "missing" << dberr::FileNotFound;
        QTest::newRow("a folder") << "folder" << dberr::CannotOpenFile;
        QTest::newRow("empty file") << "empty" << dberr::NotADatabase;
        QTest::newRow("garbage") << "garbage" << dberr::NotADatabase;
        QTest::newRow("garbage after a good header") << "badbody" << dberr::NotADatabase;
        // Damage is told apart from a foreign file: a file that starts as SQLite but is too short
        // is Corrupt, while one with a good start and garbage behind it is NotADatabase.
        QTest::newRow("header cut off") << "shortheader" << dberr::Corrupt;
        QTest::newRow("truncated") << "truncated" << dberr::Corrupt;
        QTest::newRow("Jet 3 file") << "jet3" << dberr::NotADatabase;
        QTest::newRow("Jet 4 file") << "jet4" << dberr::NotADatabase;
        QTest::newRow("ACE file") << "ace" << dberr::NotADatabase;
        QTest::newRow("no table Score") << "noscore" << dberr::TableNotFound;
        QTest::newRow("no table Bowl") << "nobowl" << dberr::TableNotFound;
        QTest::newRow("no index DateNo") << "noindex" << dberr::IndexNotFound;
        QTest::newRow("DateNo on other fields") << "wrongindex" << dberr::IndexNotFound;
        QTest::newRow("a field missing") << "nofield" << dberr::ItemNotFound;
    }

    // What opening the file of a kind says (any of them, at its start).
    static QStringList openingSays(const QString& kind, const QString& path) {
        using M = PlatformMessages;
        if (kind == QLatin1String("missing"))
            return {M::fileNotFound(path)};
        if (kind == QLatin1String("folder"))
            return {M::isAFolder(path)};
        if (kind == QLatin1String("empty"))
            return {M::emptyFile(path)};
        if (kind == QLatin1String("garbage"))
            return {M::notSqlite(path)};
        if (kind == QLatin1String("badbody"))
            return {M::notADatabase()};
        if (kind == QLatin1String("shortheader"))
            return {M::headerCutOff(path)};
        // Two texts are allowed here, and badFiles is content if the description starts with
        // either of them.
        if (kind == QLatin1String("truncated"))
            return {M::cutOff(path), M::corrupt()};
        // One message covers jet3, jet4 and ace.
        if (kind.startsWith(QLatin1String("jet")) || kind == QLatin1String("ace"))
            return {M::jetFile(path)};
        if (kind == QLatin1String("noscore"))
            return {M::noTable(path, QStringLiteral("Score"))};
        if (kind == QLatin1String("nobowl"))
            return {M::noTable(path, QStringLiteral("Bowl"))};
        if (kind == QLatin1String("noindex"))
            return {M::noIndex(path)};
        if (kind == QLatin1String("wrongindex"))
            return {M::indexOnOtherFields(path)};
        // Reached by the kind nofield, whose schema lacks just OptFlag2.
        return {M::noField(QStringLiteral("Score"), path, QStringLiteral("OptFlag2"))};
    }

    void badFiles() {
        QFETCH(QString, kind);
        QFETCH(int, number);
        // Not const, because the branches below either write to this path or put another in its
        // place. The kind missing has no branch, so its path names a file that was not made.
        QString path = newPath();
        // The file is closed, and its bytes flushed, when f ends with the lambda, so
        // Database::open below finds it complete.
        auto write = [&](const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        auto copyFixture = [&](const char* name) {
            // Path is set before the copy, with the counter in front of the fixture's name,
            // because QFile::copy does not overwrite a file that exists.
            path = dir_.filePath(QStringLiteral("%1-%2").arg(++files_).arg(QLatin1String(name)));
            QVERIFY(QFile::copy(QStringLiteral(PINVORA_PLATFORM_FIXTURES "/") + QLatin1String(name),
                                path));
            // A copy takes over the permissions of its source. Fixtures may be read-only, and the
            // case is about the format of the file, not about its rights.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        };
        auto goodFileCutTo = [&](qint64 size) {
            const QString good = makeGames();
            auto db = Database::open(good);
            // Enough rows to make the file much longer than the cut: 2000 dates of 10 characters
            // are 20000 bytes by themselves, and the cut is at 3 * 4096 = 12288. The game numbers
            // 0 to 1999 keep the keys unique, and no game of makeGames has this date.
            std::vector<QVariantList> rows;
            for (int i = 0; i < 2000; ++i)
                rows.push_back({QStringLiteral("2001/01/01"), i});
            db->executeBatch(QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES (?, ?)"),
                             rows);
            // The database is closed before its file is read as plain bytes, so the copy is not
            // taken from a file in use.
            db.reset();
            QFile f(good);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The cut copy goes to path; the good file stays whole under its own name.
            write(f.read(size));
        };

        const QString score =
            QStringLiteral("CREATE TABLE Score (gamedate TEXT, gameno INTEGER, %1, %2, GameScore "
                           "INTEGER, gameHDCP INTEGER, hdcpScore INTEGER, BowlOption1 TEXT, "
                           "BowlOption2 TEXT, OptFlag2 TEXT)")
                .arg(pinColumns(), foulColumns());
        // Taken by position from validSchema. Score is written out above because nofield removes
        // ", OptFlag2 TEXT" from it.
        const QString bowl = validSchema()[1];
        // SQLite files start with 16 bytes, the last of them a zero, hence the explicit lengths: a
        // QByteArray made from the bare literal would stop at the first zero. The kind shortheader
        // is 16 + 20 = 36 bytes, less than SQLite's header of 100; badbody is 16 + 8000 bytes,
        // long enough for a header but with nonsense after its first 16 bytes.
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("empty"))
            write({});
        else if (kind == QLatin1String("garbage"))
            write(QByteArray(5000, 'x'));
        else if (kind == QLatin1String("badbody"))
            write(QByteArray("SQLite format 3\0", 16) + QByteArray(8000, '\xA5'));
        else if (kind == QLatin1String("shortheader"))
            write(QByteArray("SQLite format 3\0", 16) + QByteArray(20, '\0'));
        else if (kind == QLatin1String("truncated"))
            goodFileCutTo(3 * 4096);
        else if (kind == QLatin1String("jet3"))
            copyFixture("games-jet3.mdb");
        else if (kind == QLatin1String("jet4"))
            copyFixture("no-score-table-jet4.mdb");
        else if (kind == QLatin1String("ace"))
            write(QByteArray("\x00\x01\x00\x00Standard ACE DB\x00", 20) + QByteArray(4000, '\0'));
        else if (kind == QLatin1String("noscore"))
            path = makeRaw({bowl});
        else if (kind == QLatin1String("nobowl"))
            path = makeRaw(
                {score, QStringLiteral("CREATE UNIQUE INDEX DateNo ON Score (gamedate, gameno)")});
        else if (kind == QLatin1String("noindex"))
            path = makeRaw({score, bowl});
        else if (kind == QLatin1String("wrongindex"))
            path = makeRaw({score, bowl, QStringLiteral("CREATE INDEX DateNo ON Score (gameno)")});
        else if (kind == QLatin1String("nofield"))
            path =
                makeRaw({QString(score).replace(QLatin1String(", OptFlag2 TEXT"), QString()), bowl,
                         QStringLiteral("CREATE UNIQUE INDEX DateNo ON Score (gamedate, gameno)")});

        try {
            auto db = Database::open(path);
            QFAIL("the file was opened");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), number);
            // Asked for after the file was made, since path may have been replaced by then and
            // most of the texts contain it.
            const QStringList says = openingSays(kind, path);
            // Only the start is compared, so a description may go on after the message with more
            // detail. On failure the whole description is printed.
            QVERIFY2(std::any_of(says.begin(), says.end(),
                                 [&](const QString& s) { return e.description().startsWith(s); }),
                     qPrintable(e.description()));
        }
        if (kind == QLatin1String("missing"))
            QVERIFY(!QFileInfo::exists(path)); // opening never makes a file
    }

    // Field names and index names of another program's file in other case.
    void namesWithoutRegardToCase() {
        // The replacement is case-sensitive and works on parts of words too: GameScore becomes
        // GameSCORE and hdcpScore becomes hdcpSCORE, so those fields also differ in case from the
        // names the program uses.
        QStringList schema = validSchema();
        for (QString& s : schema)
            s = s.replace(QLatin1String("Score"), QLatin1String("SCORE"))
                    .replace(QLatin1String("DateNo"), QLatin1String("DATENO"))
                    .replace(QLatin1String("gamedate"), QLatin1String("GameDate"));
        auto db = Database::open(makeRaw(schema));
        // Table and fields are written in yet another case than the file has them; SQL names do
        // not depend on case.
        db->execute(QStringLiteral("INSERT INTO score (gamedate, GAMENO) VALUES (?, ?)"),
                    {QStringLiteral("1999/01/01"), 3});
        // With SELECT * the columns come back as the file spells them, here GameDate and gameno,
        // and field must still find them by other spellings.
        Recordset rs = db->openRecordset(QStringLiteral("SELECT * FROM Score"));
        QCOMPARE(rs.field(QStringLiteral("gamedate")).toString(), QStringLiteral("1999/01/01"));
        QCOMPARE(rs.field(QStringLiteral("GameNo")).toInt(), 3);
    }

    // Files whose make-up would make the program's writes act on other rows
    // than the one meant, or do nothing without a word, are refused at
    // open with the reason.
    void schemasThatChangeWrites_data() {
        QTest::addColumn<QStringList>("schema");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("says");
        const QStringList good = validSchema();
        // The file's path is not known while the rows are being made, so the messages are built
        // around the placeholder %1, and schemasThatChangeWrites puts the real path in with arg.
        const QString path = QStringLiteral("%1");
        using M = PlatformMessages;
        // Adds a column at the end of Score by replacing its closing text. With "rowid" the
        // statement ends in "OptFlag2 TEXT, rowid INTEGER)".
        auto withScoreColumn = [&](const char* column) {
            QStringList s = good;
            s[0].replace(QLatin1String("OptFlag2 TEXT)"),
                         QStringLiteral("OptFlag2 TEXT, %1 INTEGER)").arg(QLatin1String(column)));
            return s;
        };
        // SQLite lets a user's column named rowid, oid or _rowid_ hide its own row id of that
        // name. A write that picks its row by that name would then match the column's values,
        // which may belong to other rows or to several.
        QTest::newRow("Score column rowid")
            << withScoreColumn("rowid") << dberr::NotADatabase
            << M::rowidColumn(path, QStringLiteral("Score"), QStringLiteral("rowid"));
        // The message repeats the name in the file's own spelling, so the check must ignore case
        // but keep the text.
        QTest::newRow("Score column OID")
            << withScoreColumn("OID") << dberr::NotADatabase
            << M::rowidColumn(path, QStringLiteral("Score"), QStringLiteral("OID"));
        QStringList bowlRowid = good;
        bowlRowid[1].replace(QLatin1String("BowlPound REAL)"),
                             QLatin1String("BowlPound REAL, _rowid_ TEXT)"));
        QTest::newRow("Bowl column _rowid_")
            << bowlRowid << dberr::NotADatabase
            << M::rowidColumn(path, QStringLiteral("Bowl"), QStringLiteral("_rowid_"));
        // RAISE(IGNORE) gives up the delete without an error: the program would be told of success
        // while the row stays.
        QTest::newRow("trigger ignoring deletes on Score")
            << (QStringList(good) << QStringLiteral(
                    "CREATE TRIGGER keep BEFORE DELETE ON Score BEGIN SELECT "
                    "RAISE(IGNORE); END"))
            << dberr::NotADatabase
            << M::hasTrigger(path, QStringLiteral("Score"), QStringLiteral("keep"));
        // The trigger's body changes nothing, as its WHERE is 0, so being there is enough to be
        // refused. The file says "bowl" and the message "Bowl": the trigger's table is matched
        // without regard to case.
        QTest::newRow("trigger on Bowl")
            << (QStringList(good) << QStringLiteral(
                    "CREATE TRIGGER stamp AFTER UPDATE ON bowl BEGIN DELETE "
                    "FROM Bowl WHERE 0; END"))
            << dberr::NotADatabase
            << M::hasTrigger(path, QStringLiteral("Bowl"), QStringLiteral("stamp"));
        // The real table is renamed to Games and a view takes the name Score. The view statement
        // takes the place of the one for the index, since SQLite cannot index a view.
        QStringList view = good;
        view[0].replace(QLatin1String("TABLE Score"), QLatin1String("TABLE Games"));
        view[2] = QStringLiteral("CREATE VIEW Score AS SELECT * FROM Games");
        QTest::newRow("a view named Score")
            << view << dberr::NotADatabase << M::notATable(path, QStringLiteral("Score"));
        // Needs an SQLite with the fts5 module; without it makeRaw aborts the run at this
        // statement.
        QStringList virtualBowl = good;
        virtualBowl[1] = QStringLiteral("CREATE VIRTUAL TABLE Bowl USING fts5(BowlID, BowlName, "
                                        "BowlShell, BowlOpt, BowlMaker, BowlPound)");
        QTest::newRow("a virtual table Bowl")
            << virtualBowl << dberr::NotADatabase << M::notATable(path, QStringLiteral("Bowl"));
        // SQLite demands a primary key for a table WITHOUT ROWID, so the key is added along with
        // it.
        QStringList noRowid = good;
        noRowid[0].replace(QLatin1String("OptFlag2 TEXT)"),
                           QLatin1String("OptFlag2 TEXT, PRIMARY KEY (gamedate, gameno)) "
                                         "WITHOUT ROWID"));
        QTest::newRow("Score without row ids")
            << noRowid << dberr::NotADatabase << M::withoutRowid(path, QStringLiteral("Score"));
        // With this clause an insert of a key that exists deletes the old row and succeeds, where
        // the program counts on a DuplicateKey error.
        QStringList replacing = good;
        replacing[0].replace(QLatin1String("OptFlag2 TEXT)"),
                             QLatin1String("OptFlag2 TEXT, UNIQUE (gamedate, gameno) ON CONFLICT "
                                           "REPLACE)"));
        QTest::newRow("a conflict clause that replaces rows")
            << replacing << dberr::NotADatabase << M::conflictClause(path, QStringLiteral("Score"));
        QStringList loose = good;
        loose[2] = QStringLiteral("CREATE INDEX DateNo ON Score (gamedate, gameno)");
        QTest::newRow("DateNo not unique")
            << loose << dberr::NotADatabase << M::indexNotUnique(path);
        // A partial index guards just the rows its WHERE takes in: two games with number 0 on one
        // date would both be accepted. It therefore gets the same message as an index that is not
        // unique.
        QStringList partial = good;
        partial[2] += QStringLiteral(" WHERE gameno > 0");
        QTest::newRow("DateNo on some rows only")
            << partial << dberr::NotADatabase << M::indexNotUnique(path);

        // Table League, of the file's version or of its very shape in a
        // file that lost its version, is held to the same rules; what stands
        // in its place in a file without it is refused as well.
        const QString league = pinvora::test::leagueStatement();
        // Marks the file as one that should have table League. The cases with and without it show
        // that the rules hold by version and also by shape.
        const QString v2 = QStringLiteral("PRAGMA user_version = 2");
        // An insert into League would empty Score, so a harmless-looking write to one table would
        // lose the games of the other.
        const QString emptied = QStringLiteral(
            "CREATE TRIGGER gone AFTER INSERT ON League BEGIN DELETE FROM Score; END");
        QTest::newRow("a trigger on League")
            << (QStringList(good) << league << v2 << emptied) << dberr::NotADatabase
            << M::hasTrigger(path, QStringLiteral("League"), QStringLiteral("gone"));
        QTest::newRow("a trigger on League of a file without its version")
            << (QStringList(good) << league << emptied) << dberr::NotADatabase
            << M::hasTrigger(path, QStringLiteral("League"), QStringLiteral("gone"));
        // No version is set here, so League is not expected at all, and the view is refused merely
        // for standing under that name.
        QTest::newRow("a view named League")
            << (QStringList(good) << QStringLiteral("CREATE VIEW League AS SELECT 1 AS Name"))
            << dberr::NotADatabase << M::notATable(path, QStringLiteral("League"));
        QTest::newRow("a virtual table League")
            << (QStringList(good) << QStringLiteral(
                                         "CREATE VIRTUAL TABLE League USING fts5(Name, Code)")
                                  << v2)
            << dberr::NotADatabase << M::notATable(path, QStringLiteral("League"));
        // The unique constraint is turned into the primary key that a table WITHOUT ROWID must
        // have. The ending is simply appended, so the statement from leagueStatement has to end
        // with its closing bracket.
        QString leagueNoRowid = league;
        leagueNoRowid.replace(QLatin1String("CONSTRAINT League_name UNIQUE"),
                              QLatin1String("PRIMARY KEY"));
        leagueNoRowid += QStringLiteral(" WITHOUT ROWID");
        QTest::newRow("League without row ids")
            << (QStringList(good) << leagueNoRowid << v2) << dberr::NotADatabase
            << M::withoutRowid(path, QStringLiteral("League"));
        // The removed text must match a line of leagueStatement to the letter, spaces and line
        // break included. If that line changes, remove finds nothing and the file opens.
        QTest::newRow("League lacking a field")
            << (QStringList(good) << QString(league).remove(
                                         QStringLiteral("  Venue TEXT NOT NULL DEFAULT '',\n"))
                                  << v2)
            << dberr::ItemNotFound
            << M::noField(QStringLiteral("League"), path, QStringLiteral("Venue"));
        // Of the fields this table lacks, Name is the one that is reported.
        QTest::newRow("a table League of the user's own")
            << (QStringList(good) << QStringLiteral("CREATE TABLE League (Night TEXT)") << v2)
            << dberr::ItemNotFound
            << M::noField(QStringLiteral("League"), path, QStringLiteral("Name"));
        QTest::newRow("League missing from a file of its version")
            << (QStringList(good) << v2) << dberr::TableNotFound
            << M::noTable(path, QStringLiteral("League"));
    }

    void schemasThatChangeWrites() {
        QFETCH(QStringList, schema);
        QFETCH(int, number);
        QFETCH(QString, says);
        // These schemas are valid SQL and makeRaw accepts them; the refusal has to come from
        // Database::open.
        const QString path = makeRaw(schema);
        try {
            auto db = Database::open(path);
            QFAIL("the file was opened");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), number);
            // The whole text must be equal here, whereas badFiles compares only the start.
            QCOMPARE(e.description(), says.arg(path));
        }
    }

    // What a file may add and still be used: columns with defaults, other
    // tables, views, indexes and triggers of their own.
    void additionsThatAreFine() {
        // Each addition comes close to a refused one: rowid_copy is not one of SQLite's row id
        // names, ByScore is not unique but is not DateNo either, and the trigger is on Notes and
        // not on a table the program writes.
        QStringList schema = validSchema();
        schema << QStringLiteral("ALTER TABLE Score ADD COLUMN Note TEXT DEFAULT ''")
               << QStringLiteral("ALTER TABLE Bowl ADD COLUMN Bought TEXT")
               << QStringLiteral("CREATE TABLE Notes (n TEXT, rowid_copy INTEGER)")
               << QStringLiteral("CREATE INDEX ByScore ON Score (GameScore)")
               << QStringLiteral("CREATE VIEW Best AS SELECT * FROM Score WHERE GameScore > 200")
               << QStringLiteral("CREATE TRIGGER noted AFTER INSERT ON Notes BEGIN SELECT 1; END");
        auto db = Database::open(makeRaw(schema));
        // Opening is not enough, a write must work too. The insert names its columns, so Note
        // takes its default.
        db->execute(QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES (?, ?)"),
                    {QStringLiteral("1999/01/01"), 3});
        QCOMPARE(rowCount(*db), 1);
    }

    // Opening a pipe or a device would wait on its first read (a pipe
    // forever): they are refused before anything reads them.
    void notARegularFile() {
        const QString fifo = dir_.filePath(QStringLiteral("pipe.mdb"));
        // Runs the system's mkfifo program; execute returns its exit code, 0 if the pipe was made.
        // Nothing ever writes to the pipe, so if open were to read it, the test would hang rather
        // than fail.
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {fifo}), 0);
        for (const QString& path : {fifo, QStringLiteral("/dev/null")}) {
            try {
                auto db = Database::open(path);
                QFAIL("a file that is no regular file was opened");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), dberr::CannotOpenFile);
                QCOMPARE(e.description(), PlatformMessages::notARegularFile(path));
            }
        }
    }

    // The file is reached through a URI (so that opening never creates it):
    // characters that mean something in a URI must still name the file.
    void unusualPaths() {
        // In a URI # starts the fragment, ? the query, & and = divide its parameters, and %20
        // stands for a space. Here they are plain letters of a name, so %20 must not be decoded.
        // The Japanese letters check the encoding of names beyond ASCII.
        const QString folder = dir_.filePath(QStringLiteral("a b#c?d%20e&f=g データ"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/成績 #1?.mdb");
        Database::create(path);
        {
            auto db = Database::open(path);
            db->execute(QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES (?, ?)"),
                        {QStringLiteral("1997/09/30"), 2});
        }
        // The folder must hold exactly this one name. A path cut off at # or ? would have made or
        // opened a file of another name.
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList({QStringLiteral("成績 #1?.mdb")}));
        auto db = Database::open(path);
        QCOMPARE(rowCount(*db), 1);
        try {
            // Differs from the existing file only after the #. If the path were cut there, both
            // names would come to the same file and this one would not be reported missing.
            Database::open(folder + QStringLiteral("/成績 #2?.mdb"));
            QFAIL("a missing file was opened");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::FileNotFound);
        }
        // Still one file: the failed open did not create the missing one.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    }

    void twoDatabasesOnOneFile() {
        const QString path = makeGames();
        auto one = Database::open(path);
        auto two = Database::open(path);
        // Qt knows connections by name, and adding one under a name in use replaces the older, so
        // two databases need two names even on the same file.
        QVERIFY(one->connection().connectionName() != two->connection().connectionName());
        // Closing one database must leave the other's connection working, which the count after it
        // shows.
        two.reset();
        QCOMPARE(rowCount(*one), 3);
    }

    // ---------------------------------------------------------- refused writes

    void readOnlyFile() {
        const QString path = makeGames();
        // Declared outside the inner block so that it outlives the database, also when a failed
        // check leaves the function early.
        std::unique_ptr<Immutable> lock;
        if (!makeReadOnly(path, lock))
            QSKIP("cannot make the file read-only here (chattr +i failed); the refusal is not "
                  "exercised");
        {
            auto db = Database::open(path);
            QCOMPARE(rowCount(*db), 3); // reading works
            // The description carries both texts: the program's own message first, then what
            // SQLite said.
            try {
                db->execute(QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES (?, ?)"),
                            {QStringLiteral("1997/01/01"), 9});
                QFAIL("a read-only file took a write");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), dberr::ReadOnly);
                QVERIFY2(e.description().startsWith(PlatformMessages::readOnly()),
                         qPrintable(e.description()));
                QVERIFY2(
                    e.description().contains(QLatin1String("attempt to write a readonly database")),
                    qPrintable(e.description()));
            }
            try {
                // A delete has to be refused as well, with the same number; the count after it
                // shows that the three games are still there.
                db->execute(QStringLiteral("DELETE FROM Score"));
                QFAIL("a read-only file took a delete");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), dberr::ReadOnly);
            }
            QCOMPARE(rowCount(*db), 3);
        }
        // Comes after the inner block has closed the database. The file must be an ordinary one
        // again by the end, because an immutable file cannot be deleted with the folder.
        lock.reset();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    void lockedByAnotherProgram() {
        const QString path = makeGames();
        auto db = Database::open(path);
        OtherProgram other(path);
        // BEGIN IMMEDIATE takes SQLite's write lock at once and keeps it until the COMMIT below.
        // Other connections can go on reading meanwhile.
        QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(other.exec(
            QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES ('2000/01/01', 1)")));

        // Its key differs from the other program's row and from the games in the file, so the lock
        // is the one thing that can stop it.
        const QString insert =
            QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES ('1997/01/01', 9)");
        QElapsedTimer clock;
        clock.start();
        try {
            db->execute(insert);
            QFAIL("wrote while another program held the file");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::InUse);
            QVERIFY2(e.description().startsWith(PlatformMessages::inUse()),
                     qPrintable(e.description()));
        }
        // A locked file is waited for before InUse is reported: at least 1.5 seconds, so that a
        // short lock passes unnoticed, and less than 6, so that the user is not left hanging. A
        // change of the waiting time must stay within these bounds.
        const qint64 waited = clock.elapsed();
        QVERIFY2(waited >= 1500 && waited < 6000, qPrintable(QString::number(waited)));
        QCOMPARE(rowCount(*db), 3); // reading still works; nothing of ours was written
        QVERIFY(other.exec(QStringLiteral("COMMIT")));
        db->execute(insert);
        // The 3 games, the other program's row and ours: 5. The same insert works once the lock is
        // gone, so the failed try left the connection usable.
        QCOMPARE(rowCount(*db), 5);
    }

    // One transaction for everything a write does: all of it or nothing,
    // whatever stops it; a write inside a write joins it.
    void writeIsAllOrNothing() {
        auto db = Database::open(makeGames());
        const QString insert = QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES (?, ?)");
        try {
            // The third insert fails after two have worked. The inner write ended well, but it
            // must not commit by itself: if it did, rows would remain and the count below would
            // not be 3.
            db->write([&] {
                db->execute(insert, {QStringLiteral("2001/01/01"), 1});
                db->write([&] { db->execute(insert, {QStringLiteral("2001/01/01"), 2}); });
                db->execute(insert, {QStringLiteral("1997/01/01"), 1}); // a duplicate key
            });
            QFAIL("a duplicate key was written");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::DuplicateKey);
        }
        QCOMPARE(rowCount(*db), 3);
        try {
            // An exception that is not a DbError must roll back too, and must reach the caller as
            // the type it was thrown with.
            db->write([&] {
                db->execute(insert, {QStringLiteral("2001/01/01"), 1});
                throw std::runtime_error("stopped by the caller");
            });
            QFAIL("the caller's failure did not come through");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(rowCount(*db), 3);
        // The same keys as in the failed tries. Had one of those rows stayed, this would end in a
        // duplicate key; now 3 + 2 = 5.
        db->write([&] {
            db->execute(insert, {QStringLiteral("2001/01/01"), 1});
            db->execute(insert, {QStringLiteral("2001/01/01"), 2});
        });
        QCOMPARE(rowCount(*db), 5);
    }

    // Work left for a write's end runs once that write has ended, committed
    // or rolled back, outside its transaction (it may write itself), and
    // only once; outside any write it runs at once.
    void workAfterTheWrite_data() {
        QTest::addColumn<QString>("when"); // hook: handed over by the first write's hook
        QTest::addColumn<bool>("fails");
        QTest::newRow("from the first write's hook") << "hook" << false;
        QTest::newRow("from inside the write") << "work" << false;
        QTest::newRow("from a write that fails") << "work" << true;
        QTest::newRow("from a failing write's hook") << "hook" << true;
        QTest::newRow("with no write under way") << "none" << false;
    }
    void workAfterTheWrite() {
        QFETCH(QString, when);
        QFETCH(bool, fails);
        auto db = Database::open(makeGames());
        const QString insert = QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES (?, ?)");
        // Gets one entry per run of the work, the row count that a second connection saw. Its size
        // therefore tells how often the work ran and its text tells when.
        QStringList seen;
        // The work keeps references to db, insert and seen, so these must live until it has run.
        const auto leave = [&] {
            db->afterWrite([&] {
                // The rows as another connection sees them: the write has ended.
                auto other = Database::open(db->path());
                seen << QString::number(rowCount(*other));
                // Shows that the work may write: the row goes in as a write of its own. It uses
                // the number of entries, 1 on the first run, as its game number, so a wrong second
                // run would add another row and not hit a duplicate key.
                db->execute(insert, {QStringLiteral("2002/02/02"), seen.size()});
            });
        };
        // Without a write under way the work has run by the time leave returns: it saw the 3 games
        // and then added its own row, which makes 4.
        if (when == QLatin1String("none")) {
            leave();
            QCOMPARE(seen, QStringList{QStringLiteral("3")});
            QCOMPARE(rowCount(*db), 4);
            return;
        }
        // The hook is called as part of the first write, so work left there waits for that write's
        // end just like work left inside it; seen must still be empty when leave returns.
        if (when == QLatin1String("hook"))
            db->setBeforeFirstWrite([&] {
                leave();
                QVERIFY(seen.isEmpty());
            });
        try {
            db->write([&] {
                if (when == QLatin1String("work"))
                    leave();
                db->execute(insert, {QStringLiteral("2001/01/01"), 1});
                // The work must not run while the transaction is open, even though it was already
                // handed over.
                QVERIFY(seen.isEmpty());
                if (fails)
                    throw std::runtime_error("stopped by the caller");
            });
            // Write may return normally only in the rows that do not fail; the catch holds the
            // opposite check.
            QVERIFY(!fails);
        } catch (const std::runtime_error&) {
            QVERIFY(fails);
        }
        // After a commit the other connection sees 3 + 1 = 4 rows, after a rollback the old 3.
        // Work runs in both cases.
        QCOMPARE(seen, QStringList{QString::number(fails ? 3 : 4)});
        // One more than the work saw, which is the row the work added itself. It stays even when
        // the write before it was rolled back.
        QCOMPARE(rowCount(*db), fails ? 4 : 5);
        // A later write must not run the work again, nor may the work's own write have done so.
        db->execute(insert, {QStringLiteral("2003/03/03"), 1});
        QCOMPARE(seen.size(), 1);
    }

    // A write that must change one row: none (the row is gone) or more
    // than one is refused, and rolled back.
    void writeOnOneRow_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("number");
        // Rows expected afterwards. In makeGames one game has number 2, none has 9 and two have 1,
        // so a refused delete leaves 3 and the accepted one 2.
        QTest::addColumn<qint64>("left");
        QTest::newRow("one row") << "gameno = 2" << 0 << qint64(2);
        QTest::newRow("no row") << "gameno = 9" << dberr::RecordDeleted << qint64(3);
        QTest::newRow("two rows") << "gameno = 1" << dberr::General << qint64(3);
    }

    void writeOnOneRow() {
        QFETCH(QString, where);
        QFETCH(int, number);
        QFETCH(qint64, left);
        auto db = Database::open(makeGames());
        // Prepared but not yet run: runOnRow executes it and judges it by the number of rows
        // changed.
        QSqlQuery q = db->prepare(QStringLiteral("DELETE FROM Score WHERE ") + where);
        int got = 0;
        try {
            db->runOnRow(q);
        } catch (const DbError& e) {
            got = e.number();
            // Two rows is the other refused case, hence the 2 in the message.
            if (number == dberr::RecordDeleted)
                QCOMPARE(e.description(), PlatformMessages::recordDeleted());
            else
                QCOMPARE(e.description(), PlatformMessages::changedRows(2));
        }
        QCOMPARE(got, number);
        // In the two-row case both rows had matched the delete, so a count of 3 shows that it was
        // rolled back and not just reported.
        QCOMPARE(rowCount(*db), left);
    }

    void diskFull() {
        const QString path = makeGames();
        auto db = Database::open(path);
        {
            // Caps the file at its present size to stand in for a full disk. SQLite keeps
            // max_page_count per connection and not in the file, so it has to be set on the
            // connection that will write. The block ends the query before the inserts start.
            QSqlQuery q(db->connection());
            QVERIFY(q.exec(QStringLiteral("PRAGMA page_count")) && q.next());
            const int pages = q.value(0).toInt();
            QVERIFY(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
        }
        // More than the present pages can take: 500 rows with 20 characters of text each are 10000
        // bytes in Score alone. The first rows may still fit, so the failure comes in the middle
        // of the batch.
        std::vector<QVariantList> rows;
        for (int i = 0; i < 500; ++i)
            rows.push_back({QStringLiteral("2002/02/02"), i, QStringLiteral("1231231231")});
        try {
            db->executeBatch(
                QStringLiteral("INSERT INTO Score (gamedate, gameno, F1pin) VALUES (?, ?, ?)"),
                rows);
            QFAIL("the file grew beyond its limit");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::DiskFull);
            QVERIFY2(e.description().startsWith(PlatformMessages::diskFull()),
                     qPrintable(e.description()));
            // SQLite's own text follows the program's message.
            QVERIFY2(e.description().contains(QLatin1String("full")), qPrintable(e.description()));
        }
        QCOMPARE(rowCount(*db), 3); // all rows or none
        // The earliest game is 1997/01/01 number 1, as makeGames wrote it.
        Recordset rs = db->openRecordset(
            QStringLiteral("SELECT gameno FROM Score ORDER BY gamedate, gameno LIMIT 1"));
        QCOMPARE(rs.field(0).toInt(), 1); // and the file reads as before
    }

    void damagedPages() {
        const QString path = newPath();
        QVERIFY(pinvora::test::makeDamagedFile(path));
        int got = 0;
        // The damage may show at open or only while rows are read; both are accepted, so the calls
        // share one try. The loop reads through the set so that damage further back in the file is
        // met as well.
        try {
            auto db = Database::open(path);
            Recordset rs = db->openRecordset(QStringLiteral("SELECT * FROM Score"));
            for (; !rs.Eof(); rs.MoveNext())
                (void)rs.field(QStringLiteral("F1pin"));
        } catch (const DbError& e) {
            got = e.number();
            QVERIFY(!e.description().isEmpty());
        }
        // If nothing was thrown, got is still 0 and the test fails here.
        QCOMPARE(got, dberr::Corrupt);
    }
};

// A console application object is enough, as no windows are used, but Qt needs one to find its SQL
// driver plugins. It is made before the test object and so outlives it and its folder. The exit
// code is qExec's result, 0 when no test failed.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestDatabase test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_database.moc"
