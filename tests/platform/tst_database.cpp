// The database file layer on real SQLite files in temporary folders: the
// table cursor, record sets, writes and their refusals, and opening files
// that are not what they should be.
#include "platform/core/Database.h"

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
#include <csignal>
#include <cstdio>

using namespace pinvora::platform;

namespace {

struct Key {
    const char* date;
    int no;
};
const Key kA{"1997/01/01", 1};
const Key kB{"1997/01/01", 2};
const Key kC{"1997/02/01", 1};
const Key kN{"1997/01/15", 1}; // added by the scripts, between B and C
const Key kX{"1997/01/01", 9}; // never stored

void fillGame(ScoreTable& t, int score) {
    for (int r = 1; r <= 12; ++r) {
        t.setField(QStringLiteral("F%1pin").arg(r), QStringLiteral("2222222222"));
        t.setField(QStringLiteral("F%1Foul").arg(r), 0);
    }
    t.setField(QStringLiteral("GameScore"), score);
    t.setField(QStringLiteral("gameHDCP"), 0);
    t.setField(QStringLiteral("hdcpScore"), score);
    t.setField(QStringLiteral("BowlOption1"), QString());
    t.setField(QStringLiteral("BowlOption2"), QString());
    t.setField(QStringLiteral("OptFlag2"), QString());
}

void addGame(ScoreTable& t, const QString& date, int no, int score = 100) {
    t.AddNew();
    t.setField(QStringLiteral("gamedate"), date);
    t.setField(QStringLiteral("gameno"), no);
    fillGame(t, score);
    t.Update();
}

qint64 rowCount(Database& db, const QString& table = QStringLiteral("Score")) {
    Recordset rs = db.openRecordset(QStringLiteral("SELECT count(*) FROM ") + table);
    return rs.field(0).toLongLong();
}

// A second program on the same file, through a connection of its own.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path) : name_(QStringLiteral("other-%1").arg(++counter_)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (!db.open())
            qFatal("cannot open the second connection");
    }
    ~OtherProgram() {
        QSqlDatabase::database(name_).close();
        QSqlDatabase::removeDatabase(name_);
    }
    bool exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_));
        const bool ok = q.exec(sql);
        if (!ok)
            qWarning() << q.lastError().text();
        return ok;
    }

private:
    QString name_;
    static inline int counter_ = 0;
};

// Keeps a file immutable for as long as it lives (root ignores chmod).
class Immutable {
public:
    explicit Immutable(QString path) : path_(std::move(path)) {
        QProcess p;
        p.start(QStringLiteral("chattr"), {QStringLiteral("+i"), path_});
        on_ =
            p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    ~Immutable() {
        if (on_)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
    }
    bool on() const { return on_; }

private:
    QString path_;
    bool on_ = false;
};

int writerMain(const QString& path);

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    int files_ = 0;

    QString newPath() { return dir_.filePath(QStringLiteral("f%1.db").arg(++files_)); }

    // A new database with games A, B and C (added out of order).
    QString makeGames() {
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        auto t = db->openScoreTable();
        addGame(*t, kC.date, kC.no, 150);
        addGame(*t, kA.date, kA.no, 120);
        addGame(*t, kB.date, kB.no, 130);
        return path;
    }

    // A file made by hand with the given schema statements.
    QString makeRaw(const QStringList& statements) {
        const QString path = newPath();
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(path);
            if (!db.open())
                qFatal("cannot make a raw file");
            QSqlQuery q(db);
            for (const QString& s : statements)
                if (!q.exec(s))
                    qFatal("raw statement failed: %s", qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        return path;
    }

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
    static QString pinColumns() {
        QStringList c;
        for (int r = 1; r <= 12; ++r)
            c << QStringLiteral("F%1pin TEXT").arg(r);
        return c.join(QStringLiteral(", "));
    }
    static QString foulColumns() {
        QStringList c;
        for (int r = 1; r <= 12; ++r)
            c << QStringLiteral("F%1Foul INTEGER").arg(r);
        return c.join(QStringLiteral(", "));
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // ---------------------------------------------------------- the cursor

    void cursorCases_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("script");
        // Each step is op=expected. Ops: init, first, last, next, prev,
        // seekA/B/C/X (X is never stored), del, read, edit (Edit, a field,
        // Update), add (AddNew of N, Update). Expected: a key A/B/C/N
        // current; eof, bof, both (no current record and the flags);
        // none (no current record, neither flag); nomatch (no current
        // record, NoMatch); E (NoCurrentRecord raised).
        QTest::newRow("opens on the first record") << false << "init=A";
        QTest::newRow("seek hits") << false << "seekB=B seekC=C seekA=A";
        QTest::newRow("failed seek: no current record")
            << false << "seekX=nomatch next=E prev=E read=E edit=E del=E";
        QTest::newRow("failed seek, then first") << false << "seekX=nomatch first=A";
        QTest::newRow("failed seek, then last") << false << "seekX=nomatch last=C";
        QTest::newRow("next past the last")
            << false << "first=A next=B next=C next=eof next=E last=C";
        QTest::newRow("previous past the first")
            << false << "last=C prev=B prev=A prev=bof prev=E first=A";
        QTest::newRow("at eof a previous fails too") << false << "last=C next=eof prev=E read=E";
        QTest::newRow("delete middle, next") << false << "seekB=B del=none next=C";
        QTest::newRow("delete middle, previous") << false << "seekB=B del=none prev=A";
        QTest::newRow("delete first, previous") << false << "first=A del=none prev=bof";
        QTest::newRow("delete first, next") << false << "first=A del=none next=B";
        QTest::newRow("delete last, next") << false << "last=C del=none next=eof last=B";
        QTest::newRow("delete last, previous") << false << "last=C del=none prev=B";
        QTest::newRow("after delete nothing is current")
            << false << "seekB=B del=none read=E edit=E del=E next=C";
        QTest::newRow("delete every record")
            << false << "first=A del=none next=B del=none next=C del=none next=eof first=both";
        QTest::newRow("add after a failed seek keeps no current record")
            << false << "seekX=nomatch add=nomatch next=E first=A next=B next=N next=C";
        QTest::newRow("add keeps the current record") << false << "seekB=B add=B next=N";
        QTest::newRow("edit keeps the record current") << false << "seekB=B edit=B next=C prev=B";
        QTest::newRow("empty table") << true
                                     << "init=both first=both last=both next=E prev=E read=E "
                                        "seekA=nomatch add=nomatch first=N next=eof";
    }

    void cursorCases() {
        QFETCH(bool, empty);
        QFETCH(QString, script);
        QString path = newPath();
        if (empty)
            Database::create(path);
        else
            path = makeGames();
        auto db = Database::open(path);
        auto t = db->openScoreTable();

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

        for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString op = step.section(QLatin1Char('='), 0, 0);
            const QString want = step.section(QLatin1Char('='), 1);
            int error = 0;
            try {
                if (op == QLatin1String("first"))
                    t->MoveFirst();
                else if (op == QLatin1String("last"))
                    t->MoveLast();
                else if (op == QLatin1String("next"))
                    t->MoveNext();
                else if (op == QLatin1String("prev"))
                    t->MovePrevious();
                else if (op.startsWith(QLatin1String("seek"))) {
                    const Key k = keyOf(op.at(4));
                    t->Seek(QStringLiteral("="), QString::fromLatin1(k.date), k.no);
                } else if (op == QLatin1String("del"))
                    t->Delete();
                else if (op == QLatin1String("read"))
                    (void)t->field(QStringLiteral("GameScore"));
                else if (op == QLatin1String("edit")) {
                    t->Edit();
                    t->setField(QStringLiteral("GameScore"), 250);
                    t->Update();
                    QCOMPARE(t->field(QStringLiteral("GameScore")).toInt(), 250);
                } else if (op == QLatin1String("add")) {
                    addGame(*t, QString::fromLatin1(kN.date), kN.no);
                } else {
                    QCOMPARE(op, QStringLiteral("init"));
                }
            } catch (const DbError& e) {
                error = e.number();
                QVERIFY2(!e.description().isEmpty(), qPrintable(step));
            }

            const QByteArray where = step.toUtf8();
            if (want == QLatin1String("E")) {
                QVERIFY2(error == dberr::NoCurrentRecord, where.constData());
                continue;
            }
            QVERIFY2(error == 0, qPrintable(QStringLiteral("%1: error %2").arg(step).arg(error)));
            if (want.size() == 1) {
                const Key k = keyOf(want.at(0));
                QVERIFY2(t->hasCurrent(), where.constData());
                QCOMPARE(t->currentKey()->date, QString::fromLatin1(k.date));
                QCOMPARE(t->currentKey()->no, k.no);
                QCOMPARE(t->field(QStringLiteral("gamedate")).toString(),
                         QString::fromLatin1(k.date));
                QVERIFY2(!t->Bof() && !t->Eof(), where.constData());
                continue;
            }
            QVERIFY2(!t->hasCurrent(), where.constData());
            QVERIFY2(!t->currentKey(), where.constData());
            if (want == QLatin1String("eof"))
                QVERIFY2(t->Eof() && !t->Bof(), where.constData());
            else if (want == QLatin1String("bof"))
                QVERIFY2(t->Bof() && !t->Eof(), where.constData());
            else if (want == QLatin1String("both"))
                QVERIFY2(t->Bof() && t->Eof(), where.constData());
            else if (want == QLatin1String("none"))
                QVERIFY2(!t->Bof() && !t->Eof(), where.constData());
            else if (want == QLatin1String("nomatch"))
                QVERIFY2(t->NoMatch(), where.constData());
            else
                QFAIL(qPrintable(QStringLiteral("bad expectation in ") + step));
        }
    }

    void seekComparisons() {
        auto db = Database::open(makeGames());
        auto t = db->openScoreTable();
        t->Seek(QStringLiteral(">="), QString::fromLatin1(kX.date), kX.no);
        QCOMPARE(t->currentKey()->date, QString::fromLatin1(kC.date));
        t->Seek(QStringLiteral("<="), QString::fromLatin1(kX.date), kX.no);
        QCOMPARE(t->currentKey()->no, kB.no);
        t->Seek(QStringLiteral(">"), QString::fromLatin1(kC.date), kC.no);
        QVERIFY(t->NoMatch() && !t->hasCurrent());
        t->Seek(QStringLiteral("<"), QString::fromLatin1(kA.date), kA.no);
        QVERIFY(t->NoMatch());
        try {
            t->Seek(QStringLiteral("~"), QString::fromLatin1(kA.date), kA.no);
            QFAIL("a bad comparison was taken");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::InvalidArgument);
        }
        t->setIndex(QStringLiteral("dateno")); // names match without regard to case
        QCOMPARE(t->index(), QStringLiteral("DateNo"));
        try {
            t->setIndex(QStringLiteral("PrimaryKey"));
            QFAIL("an unknown index was taken");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::IndexNotFound);
        }
    }

    // The order is the text order of the dates, character by character, and
    // then the number, not the order of adding.
    void orderFollowsTheIndex() {
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        auto t = db->openScoreTable();
        addGame(*t, QStringLiteral("1997/10/01"), 1);
        addGame(*t, QStringLiteral("1997/09/30"), 10);
        addGame(*t, QStringLiteral("1997/09/30"), 2);
        addGame(*t, QStringLiteral("0097/12/31"), 1);
        QStringList seen;
        for (t->MoveFirst(); !t->Eof(); t->MoveNext())
            seen << t->field(QStringLiteral("gamedate")).toString() + QLatin1Char('#') +
                        t->field(QStringLiteral("gameno")).toString();
        QCOMPARE(seen,
                 QStringList({"0097/12/31#1", "1997/09/30#2", "1997/09/30#10", "1997/10/01#1"}));
    }

    void recordRoundTrip() {
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        auto t = db->openScoreTable();
        t->AddNew();
        t->setField(QStringLiteral("GAMEDATE"), QStringLiteral("1997/09/30"));
        t->setField(QStringLiteral("gameNo"), QStringLiteral(" 2 "));
        for (int r = 1; r <= 12; ++r) {
            t->setField(QStringLiteral("F%1pin").arg(r),
                        QStringLiteral("2222222%1").arg(r, 3, 10, QLatin1Char('1')));
            t->setField(QStringLiteral("F%1Foul").arg(r), r == 4 ? -1 : 0);
        }
        t->setField(QStringLiteral("GameScore"), 300);
        t->setField(QStringLiteral("gameHDCP"), QStringLiteral("-5"));
        t->setField(QStringLiteral("hdcpScore"), 295);
        t->setField(QStringLiteral("BowlOption1"), QStringLiteral("B01"));
        t->setField(QStringLiteral("BowlOption2"), QString()); // null
        t->setField(QStringLiteral("OptFlag2"), QStringLiteral("リーグ戦"));
        QCOMPARE(t->field(QStringLiteral("gamedate")).toString(),
                 QStringLiteral("1997/09/30")); // the buffer
        t->Update();

        auto again = Database::open(path);
        auto u = again->openScoreTable();
        u->Seek(QStringLiteral("="), QStringLiteral("1997/09/30"), 2);
        QVERIFY(!u->NoMatch());
        QCOMPARE(u->field(QStringLiteral("gameno")).toInt(), 2);
        QCOMPARE(u->field(QStringLiteral("f4foul")).toInt(), -1);
        QCOMPARE(u->field(QStringLiteral("F5Foul")).toInt(), 0);
        QCOMPARE(u->field(QStringLiteral("F12pin")).toString(), QStringLiteral("2222222112"));
        QCOMPARE(u->field(QStringLiteral("f1PIN")).toString(), QStringLiteral("2222222111"));
        QCOMPARE(u->field(QStringLiteral("gamehdcp")).toInt(), -5);
        QCOMPARE(u->field(QStringLiteral("OptFlag2")).toString(), QStringLiteral("リーグ戦"));
        QVERIFY(u->field(QStringLiteral("BowlOption2")).isNull());
        QVERIFY(!u->field(QStringLiteral("BowlOption1")).isNull());
        try {
            (void)u->field(QStringLiteral("NoSuchField"));
            QFAIL("an unknown field was read");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::ItemNotFound);
        }
    }

    // Values that do not fit are refused before anything is written.
    void refusedValues_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("number");
        QTest::newRow("16-bit too big") << "GameScore" << QVariant(40000) << dberr::Overflow;
        QTest::newRow("16-bit too small") << "gameHDCP" << QVariant(-32769) << dberr::Overflow;
        QTest::newRow("16-bit as text")
            << "hdcpScore" << QVariant(QStringLiteral("40000")) << dberr::Overflow;
        QTest::newRow("32-bit too big")
            << "gameno" << QVariant(qint64(2147483648LL)) << dberr::Overflow;
        QTest::newRow("letters for a number")
            << "GameScore" << QVariant(QStringLiteral("abc")) << dberr::TypeMismatch;
        QTest::newRow("empty text for a number")
            << "F1Foul" << QVariant(QStringLiteral(" ")) << dberr::TypeMismatch;
        QTest::newRow("pin text too long")
            << "F1pin" << QVariant(QStringLiteral("22222222221")) << dberr::FieldTooSmall;
        QTest::newRow("attribute too long")
            << "OptFlag2" << QVariant(QStringLiteral("ABCDEF")) << dberr::FieldTooSmall;
    }

    void refusedValues() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, number);
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        auto t = db->openScoreTable();
        t->AddNew();
        t->setField(QStringLiteral("gamedate"), QStringLiteral("1997/09/30"));
        t->setField(QStringLiteral("gameno"), 1);
        try {
            t->setField(field, value);
            QFAIL("the value was taken");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), number);
            QVERIFY(e.description().contains(field));
        }
        t->CancelUpdate();
        QCOMPARE(rowCount(*db), 0);

        // The limits themselves fit.
        addGame(*t, QStringLiteral("1997/09/30"), 2147483647, 32767);
        t->Seek(QStringLiteral("="), QStringLiteral("1997/09/30"), 2147483647);
        QCOMPARE(t->field(QStringLiteral("GameScore")).toInt(), 32767);
        t->Edit();
        t->setField(QStringLiteral("GameScore"), -32768);
        t->Update();
        QCOMPARE(t->field(QStringLiteral("GameScore")).toInt(), -32768);
    }

    void duplicateKeyKeepsTheBuffer() {
        auto db = Database::open(makeGames());
        auto t = db->openScoreTable();
        t->Seek(QStringLiteral("="), QString::fromLatin1(kX.date), kX.no);
        t->AddNew();
        t->setField(QStringLiteral("gamedate"), QString::fromLatin1(kA.date));
        t->setField(QStringLiteral("gameno"), kA.no);
        fillGame(*t, 99);
        try {
            t->Update();
            QFAIL("a second record with the same key was added");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::DuplicateKey);
            QVERIFY(e.description().contains(QLatin1String("UNIQUE constraint failed")));
        }
        QVERIFY(t->editing());
        QCOMPARE(rowCount(*db), 3);
        // The caller can put it right and save again.
        t->setField(QStringLiteral("gameno"), 7);
        t->Update();
        QVERIFY(!t->editing());
        QCOMPARE(rowCount(*db), 4);
        t->Seek(QStringLiteral("="), QString::fromLatin1(kA.date), 7);
        QCOMPARE(t->field(QStringLiteral("GameScore")).toInt(), 99);

        // Update and field writes need AddNew or Edit.
        try {
            t->Update();
            QFAIL("Update without AddNew or Edit");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::NotEditing);
        }
    }

    void listHelpers() {
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        auto t = db->openScoreTable();
        QCOMPARE(t->count(), 0);
        QVERIFY(t->rowsFrom(std::nullopt, 5).empty());
        QVERIFY(t->rowsAtOffset(0, 5).empty());
        std::vector<QVariantList> rows;
        for (int i = 1; i <= 30; ++i)
            rows.push_back({QStringLiteral("1998/01/%1").arg((i + 1) / 2, 2, 10, QLatin1Char('0')),
                            i, i * 10});
        db->executeBatch(
            QStringLiteral("INSERT INTO Score (gamedate, gameno, GameScore) VALUES (?, ?, ?)"),
            rows);
        QCOMPARE(t->count(), 30);

        auto first = t->rowsFrom(std::nullopt, 4);
        QCOMPARE(int(first.size()), 4);
        QCOMPARE(first[0].key, (ScoreKey{QStringLiteral("1998/01/01"), 1}));
        QCOMPARE(first[3].gameScore.toInt(), 40);
        auto next = t->rowsFrom(first.back().key, 100);
        QCOMPARE(int(next.size()), 26);
        QCOMPARE(next.front().key.no, 5);
        auto last = t->rowsBefore(std::nullopt, 3);
        QCOMPARE(last[0].key.no, 30);
        QCOMPARE(last[2].key.no, 28);
        auto before = t->rowsBefore(ScoreKey{QStringLiteral("1998/01/02"), 3}, 10);
        QCOMPARE(int(before.size()), 2);
        QCOMPARE(before[0].key.no, 2);
        auto mid = t->rowsAtOffset(10, 3);
        QCOMPARE(mid[0].key.no, 11);
        QCOMPARE(int(t->rowsAtOffset(29, 3).size()), 1);
        QVERIFY(t->rowsAtOffset(30, 3).empty());
        QCOMPARE(t->offsetOf(ScoreKey{QStringLiteral("1998/01/06"), 11}), 10);
        QCOMPARE(t->offsetOf(ScoreKey{QStringLiteral("0000/00/00"), 0}), 0);
        QCOMPARE(t->offsetOf(ScoreKey{QStringLiteral("1998/01/14"), 28}),
                 27); // counted from the end
        QCOMPARE(t->offsetOf(ScoreKey{QStringLiteral("1998/01/15"), 30}), 29);
        QCOMPARE(t->offsetOf(ScoreKey{QStringLiteral("9999/99/99"), 1}), 30);
        QCOMPARE(t->offsetOf(ScoreKey{QStringLiteral("odd"), 1}), 30);
        QCOMPARE(t->rowsAtOffset(25, 2)[0].key.no, 26); // skipped from the end
        QCOMPARE(t->rowsAtOffset(14, 1)[0].key.no, 15);
        QCOMPARE(t->rowsAtOffset(15, 1)[0].key.no, 16);

        t->Seek(QStringLiteral("="), QStringLiteral("1998/01/01"), 99);
        QVERIFY(t->NoMatch());
        t->setCurrent(mid[1].key);
        QVERIFY(t->NoMatch()); // left alone
        QCOMPARE(t->currentKey()->no, 12);
        t->MoveNext();
        QCOMPARE(t->currentKey()->no, 13);

        // The count follows this cursor's and other programs' changes.
        t->Delete();
        QCOMPARE(t->count(), 29);
        {
            OtherProgram other(path);
            QVERIFY(other.exec(QStringLiteral("DELETE FROM Score WHERE gameno > 20")));
        }
        QCOMPARE(t->count(), 19);
        db->execute(QStringLiteral("DELETE FROM Score WHERE gameno = ?"), {1});
        QCOMPARE(t->count(), 18);
    }

    // ---------------------------------------------------------- record sets

    void recordsets() {
        const QString path = newPath();
        Database::create(path);
        auto db = Database::open(path);
        {
            Recordset rs = db->openRecordset(QStringLiteral("SELECT BowlID,BowlName FROM Bowl"));
            QCOMPARE(rs.RecordCount(), 0);
            QVERIFY(rs.Eof());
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
        db->execute(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName) VALUES (?, ?)"),
                    {QStringLiteral("B'2"), QVariant()});
        Recordset rs = db->openRecordset(
            QStringLiteral(
                "SELECT BowlID,BowlName,BowlPound FROM Bowl WHERE BowlID <> ? ORDER BY BowlID"),
            {QStringLiteral("zzz")});
        QCOMPARE(rs.RecordCount(), 1);
        QStringList ids;
        for (; !rs.Eof(); rs.MoveNext()) {
            ids << rs.field(QStringLiteral("bowlid")).toString();
            if (ids.last() == QLatin1String("B'2")) {
                QVERIFY(rs.field(QStringLiteral("BOWLNAME")).isNull());
                QVERIFY(rs.field(QStringLiteral("BowlPound")).isNull());
            } else {
                QCOMPARE(rs.field(QStringLiteral("BowlPound")).toDouble(), 15.5);
            }
        }
        QCOMPARE(ids, QStringList({"B'2", "B01"}));
        rs.Close();

        // A record set never writes.
        try {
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
        QTest::newRow("no id") << QVariant() << QVariant(14) << dberr::NullNotAllowed;
        QTest::newRow("id too long")
            << QVariant(QStringLiteral("B0123456789")) << QVariant(14) << dberr::FieldTooSmall;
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
        int got = 0;
        try {
            db->execute(QStringLiteral("INSERT INTO Bowl (BowlID, BowlPound) VALUES (?, ?)"),
                        {id, pound});
        } catch (const DbError& e) {
            got = e.number();
        }
        QCOMPARE(got, number);
        QCOMPARE(rowCount(*db, QStringLiteral("Bowl")), number ? 1 : 2);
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
        QCOMPARE(QDir(dir_.path())
                     .entryList({QStringLiteral(".*tmp*")}, QDir::Hidden | QDir::Files)
                     .size(),
                 0);
        auto db = Database::open(path);
        QCOMPARE(rowCount(*db), 0);
        QCOMPARE(scoreFieldNames().size(), 32);
        QCOMPARE(scoreFieldNames().first(), QStringLiteral("gamedate"));
        QCOMPARE(scoreFieldNames().last(), QStringLiteral("OptFlag2"));
        for (const QString& f : scoreFieldNames())
            QVERIFY(QSqlDatabase(db->connection()).record(QStringLiteral("Score")).contains(f));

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

        try {
            Database::create(dir_.filePath(QStringLiteral("no-such-folder/x.db")));
            QFAIL("created in a missing folder");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::CannotOpenFile);
        }
    }

    void badFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing file") << "missing" << dberr::FileNotFound << "Could not find file";
        QTest::newRow("a folder") << "folder" << dberr::CannotOpenFile << "folder";
        QTest::newRow("empty file") << "empty" << dberr::NotADatabase << "empty";
        QTest::newRow("garbage") << "garbage" << dberr::NotADatabase << "not a database";
        QTest::newRow("garbage after a good header")
            << "badbody" << dberr::NotADatabase << "not a database";
        QTest::newRow("header cut off") << "shortheader" << dberr::Corrupt << "damaged";
        QTest::newRow("truncated") << "truncated" << dberr::Corrupt << "damaged";
        QTest::newRow("Jet 3 file")
            << "jet3" << dberr::NotADatabase << "Microsoft Access (Jet) database";
        QTest::newRow("Jet 4 file")
            << "jet4" << dberr::NotADatabase << "Microsoft Access (Jet) database";
        QTest::newRow("ACE file") << "ace" << dberr::NotADatabase
                                  << "Microsoft Access (Jet) database";
        QTest::newRow("no table Score") << "noscore" << dberr::TableNotFound << "'Score'";
        QTest::newRow("no table Bowl") << "nobowl" << dberr::TableNotFound << "'Bowl'";
        QTest::newRow("no index DateNo") << "noindex" << dberr::IndexNotFound << "'DateNo'";
        QTest::newRow("DateNo on other fields")
            << "wrongindex" << dberr::IndexNotFound << "'DateNo'";
        QTest::newRow("a field missing") << "nofield" << dberr::ItemNotFound << "'OptFlag2'";
    }

    void badFiles() {
        QFETCH(QString, kind);
        QFETCH(int, number);
        QFETCH(QString, says);
        QString path = newPath();
        auto write = [&](const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        auto copyFixture = [&](const char* name) {
            path = dir_.filePath(QStringLiteral("%1-%2").arg(++files_).arg(QLatin1String(name)));
            QVERIFY(QFile::copy(QStringLiteral(PINVORA_PLATFORM_FIXTURES "/") + QLatin1String(name),
                                path));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        };
        auto goodFileCutTo = [&](qint64 size) {
            const QString good = makeGames();
            auto db = Database::open(good);
            std::vector<QVariantList> rows;
            for (int i = 0; i < 2000; ++i)
                rows.push_back({QStringLiteral("2001/01/01"), i});
            db->executeBatch(QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES (?, ?)"),
                             rows);
            db.reset();
            QFile f(good);
            QVERIFY(f.open(QIODevice::ReadOnly));
            write(f.read(size));
        };

        const QString score =
            QStringLiteral("CREATE TABLE Score (gamedate TEXT, gameno INTEGER, %1, %2, GameScore "
                           "INTEGER, gameHDCP INTEGER, hdcpScore INTEGER, BowlOption1 TEXT, "
                           "BowlOption2 TEXT, OptFlag2 TEXT)")
                .arg(pinColumns(), foulColumns());
        const QString bowl = validSchema()[1];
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
            QVERIFY2(e.description().contains(says, Qt::CaseInsensitive),
                     qPrintable(e.description()));
        }
        if (kind == QLatin1String("missing"))
            QVERIFY(!QFileInfo::exists(path)); // opening never makes a file
    }

    // Field names and index names of another program's file in other case.
    void namesWithoutRegardToCase() {
        QStringList schema = validSchema();
        for (QString& s : schema)
            s = s.replace(QLatin1String("Score"), QLatin1String("SCORE"))
                    .replace(QLatin1String("DateNo"), QLatin1String("DATENO"))
                    .replace(QLatin1String("gamedate"), QLatin1String("GameDate"));
        auto db = Database::open(makeRaw(schema));
        auto t = db->openScoreTable();
        addGame(*t, QStringLiteral("1999/01/01"), 3);
        t->MoveFirst();
        QCOMPARE(t->field(QStringLiteral("gamedate")).toString(), QStringLiteral("1999/01/01"));
    }

    // The file is reached through a URI (so that opening never creates it):
    // characters that mean something in a URI must still name the file.
    void unusualPaths() {
        const QString folder = dir_.filePath(QStringLiteral("a b#c?d%20e&f=g データ"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/成績 #1?.mdb");
        Database::create(path);
        {
            auto db = Database::open(path);
            auto t = db->openScoreTable();
            addGame(*t, QStringLiteral("1997/09/30"), 2);
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList({QStringLiteral("成績 #1?.mdb")}));
        auto db = Database::open(path);
        QCOMPARE(rowCount(*db), 1);
        try {
            Database::open(folder + QStringLiteral("/成績 #2?.mdb"));
            QFAIL("a missing file was opened");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::FileNotFound);
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    }

    void twoDatabasesOnOneFile() {
        const QString path = makeGames();
        auto one = Database::open(path);
        auto two = Database::open(path);
        QVERIFY(one->connection().connectionName() != two->connection().connectionName());
        auto t = two->openScoreTable();
        t.reset();
        two.reset();
        QCOMPARE(rowCount(*one), 3);
    }

    // ---------------------------------------------------------- refused writes

    void readOnlyFile() {
        const QString path = makeGames();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        std::unique_ptr<Immutable> lock;
        if (QFile(path).open(QIODevice::ReadWrite)) {
            // Running as root: the permission bits do not stop writes.
            lock = std::make_unique<Immutable>(path);
            if (!lock->on() || QFile(path).open(QIODevice::ReadWrite)) {
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
                QSKIP("cannot make the file read-only here (chattr +i failed); the refusal is not "
                      "exercised");
            }
        }
        {
            auto db = Database::open(path);
            auto t = db->openScoreTable();
            QCOMPARE(t->field(QStringLiteral("GameScore")).toInt(), 120); // reading works
            t->Seek(QStringLiteral("="), QString::fromLatin1(kX.date), kX.no);
            t->AddNew();
            t->setField(QStringLiteral("gamedate"), QString::fromLatin1(kX.date));
            t->setField(QStringLiteral("gameno"), kX.no);
            try {
                t->Update();
                QFAIL("a read-only file took a write");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), dberr::ReadOnly);
                QVERIFY2(e.description().contains(QLatin1String("read-only")),
                         qPrintable(e.description()));
                QVERIFY2(
                    e.description().contains(QLatin1String("attempt to write a readonly database")),
                    qPrintable(e.description()));
            }
            QVERIFY(t->editing()); // kept for a retry or CancelUpdate
            QVERIFY(!t->hasCurrent());
            t->CancelUpdate();
            try {
                db->execute(QStringLiteral("DELETE FROM Score"));
                QFAIL("a read-only file took a delete");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), dberr::ReadOnly);
            }
            QCOMPARE(rowCount(*db), 3);
        }
        lock.reset();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    void lockedByAnotherProgram() {
        const QString path = makeGames();
        auto db = Database::open(path);
        auto t = db->openScoreTable();
        OtherProgram other(path);
        QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(other.exec(
            QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES ('2000/01/01', 1)")));

        t->Seek(QStringLiteral("="), QString::fromLatin1(kX.date), kX.no);
        t->AddNew();
        t->setField(QStringLiteral("gamedate"), QString::fromLatin1(kX.date));
        t->setField(QStringLiteral("gameno"), kX.no);
        QElapsedTimer clock;
        clock.start();
        try {
            t->Update();
            QFAIL("wrote while another program held the file");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::InUse);
            QVERIFY2(e.description().contains(QLatin1String("in use")),
                     qPrintable(e.description()));
        }
        const qint64 waited = clock.elapsed();
        QVERIFY2(waited >= 1500 && waited < 6000, qPrintable(QString::number(waited)));
        QCOMPARE(rowCount(*db), 3); // reading still works; nothing of ours was written
        try {
            t->MoveFirst();
            t->Delete();
            QFAIL("deleted while another program held the file");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::InUse);
        }
        QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
        QCOMPARE(rowCount(*db), 3);

        // Once the other program lets go, the kept record can be saved.
        t->Seek(QStringLiteral("="), QString::fromLatin1(kX.date), kX.no);
        t->AddNew();
        t->setField(QStringLiteral("gamedate"), QString::fromLatin1(kX.date));
        t->setField(QStringLiteral("gameno"), kX.no);
        QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
        try {
            t->Update();
            QFAIL("wrote while another program held the file");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::InUse);
        }
        QVERIFY(other.exec(QStringLiteral("COMMIT")));
        t->Update();
        QCOMPARE(rowCount(*db), 4);
    }

    void diskFull() {
        const QString path = makeGames();
        auto db = Database::open(path);
        auto t = db->openScoreTable();
        {
            QSqlQuery q(db->connection());
            QVERIFY(q.exec(QStringLiteral("PRAGMA page_count")) && q.next());
            const int pages = q.value(0).toInt();
            QVERIFY(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
        }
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
            QVERIFY2(e.description().contains(QLatin1String("full")), qPrintable(e.description()));
        }
        QCOMPARE(rowCount(*db), 3); // all rows or none
        t->MoveFirst();
        QCOMPARE(t->currentKey()->no, kA.no);
    }

    void damagedPages() {
        const QString path = newPath();
        Database::create(path);
        {
            auto db = Database::open(path);
            std::vector<QVariantList> rows;
            for (int i = 0; i < 3000; ++i)
                rows.push_back({QStringLiteral("2003/03/03"), i, QStringLiteral("1231231231")});
            db->executeBatch(
                QStringLiteral("INSERT INTO Score (gamedate, gameno, F1pin) VALUES (?, ?, ?)"),
                rows);
        }
        {
            // Scribble over pages in the middle of the file.
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            QVERIFY(size > 20 * 4096);
            for (qint64 at = 4 * 4096; at < size - 4096; at += 4096) {
                f.seek(at);
                f.write(QByteArray(4096, '\x5A'));
            }
        }
        int got = 0;
        try {
            auto db = Database::open(path);
            auto t = db->openScoreTable();
            for (t->MoveFirst(); !t->Eof(); t->MoveNext())
                (void)t->field(QStringLiteral("F1pin"));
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
        for (int round = 0; round < 3; ++round) {
            QProcess writer;
            writer.setProcessChannelMode(QProcess::SeparateChannels);
            writer.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--writer"), path});
            QVERIFY(writer.waitForStarted());
            QByteArray out;
            QElapsedTimer clock;
            clock.start();
            const int wanted = 20 + round * 37;
            while (out.count('\n') < wanted && clock.elapsed() < 30000) {
                writer.waitForReadyRead(100);
                out += writer.readAllStandardOutput();
            }
            QThread::usleep(1000u * round);
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());
            out += writer.readAllStandardOutput();
            const QList<QByteArray> lines = out.split('\n');
            qint64 done = 0;
            for (const QByteArray& l : lines)
                if (!l.isEmpty())
                    done = std::max(done, l.toLongLong());
            QVERIFY(done >= wanted);

            auto db = Database::open(path);
            Recordset check = db->openRecordset(QStringLiteral("PRAGMA integrity_check"));
            QCOMPARE(check.field(0).toString(), QStringLiteral("ok"));
            check.Close();
            Recordset n = db->openRecordset(
                QStringLiteral("SELECT count(*), max(GameScore) FROM Score WHERE gamedate = ?"),
                {QStringLiteral("2000/01/%1").arg(round + 1, 2, 10, QLatin1Char('0'))});
            const qint64 stored = n.field(0).toLongLong();
            QVERIFY2(stored >= done && stored <= done + 1,
                     qPrintable(QStringLiteral("%1 stored, %2 reported").arg(stored).arg(done)));
        }
    }
};

namespace {

// The child of killedWhileWriting: adds games one by one (and edits one of
// them now and then), printing the count after each write has returned.
int writerMain(const QString& path) {
    try {
        auto db = Database::open(path);
        auto t = db->openScoreTable();
        const qint64 before =
            db->openRecordset(QStringLiteral("SELECT count(DISTINCT gamedate) FROM Score"))
                .field(0)
                .toLongLong();
        const QString date = QStringLiteral("2000/01/%1").arg(before + 1, 2, 10, QLatin1Char('0'));
        for (int i = 1;; ++i) {
            addGame(*t, date, i, i % 300);
            if (i % 5 == 0) {
                t->Seek(QStringLiteral("="), date, 1);
                t->Edit();
                t->setField(QStringLiteral("hdcpScore"), i % 300);
                t->Update();
            }
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--writer") == 0) {
        QCoreApplication app(argc, argv);
        return writerMain(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestDatabase test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_database.moc"
