// Files that say which shape they have: an older file read as it is and
// brought up at its first write, a newer one refused and never changed, and
// a read-only older one that fails only when written.
#include "DbTestSupport.h"
#include "platform/core/Database.h"
#include "platform/core/FileVersion.h"
#include "platform/core/PlatformMessages.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora::platform;

namespace {

using pinvora::test::bytesOf;

// user_version as the file itself says it, read by a connection of its own.
int storedVersion(const QString& path) {
    pinvora::test::OtherProgram other(path);
    return other.scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

void setStoredVersion(const QString& path, int version) {
    pinvora::test::OtherProgram other(path);
    if (!other.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)))
        qFatal("cannot set the version");
}

// The tables and their columns of a file of each version, as files of
// that version hold them: a file once written is never made again, so
// these stay as they are when a later version comes.
QStringList scoreV0() {
    QStringList c{QStringLiteral("gamedate"), QStringLiteral("gameno")};
    for (int r = 1; r <= 12; ++r)
        c << QStringLiteral("F%1pin").arg(r);
    for (int r = 1; r <= 12; ++r)
        c << QStringLiteral("F%1Foul").arg(r);
    c << QStringLiteral("GameScore") << QStringLiteral("gameHDCP") << QStringLiteral("hdcpScore")
      << QStringLiteral("BowlOption1") << QStringLiteral("BowlOption2")
      << QStringLiteral("OptFlag2");
    return c;
}
const QStringList kBowlV0{QStringLiteral("BowlID"),  QStringLiteral("BowlName"),
                          QStringLiteral("BowlShell"), QStringLiteral("BowlOpt"),
                          QStringLiteral("BowlMaker"), QStringLiteral("BowlPound")};
const QStringList kLeagueV2{
    QStringLiteral("Name"),       QStringLiteral("Code"),        QStringLiteral("Venue"),
    QStringLiteral("SeasonFrom"), QStringLiteral("SeasonTo"),    QStringLiteral("SeriesGames"),
    QStringLiteral("Basis"),      QStringLiteral("Percent"),     QStringLiteral("MaxHandicap"),
    QStringLiteral("BookAverage"), QStringLiteral("BookGames")};
QStringList scoreV4() {
    return scoreV0() << QStringLiteral("Lanes");
}
QStringList historyV3() {
    return QStringList{QStringLiteral("HistoryId"), QStringLiteral("replaced_at"),
                       QStringLiteral("replaced_by")} +
           scoreV0() + QStringList{QStringLiteral("Children")};
}
// A field of Score that came after the history is added to it by its own
// step, after the history's own columns.
QStringList historyV4() {
    return historyV3() << QStringLiteral("Lanes");
}
const QStringList kRackV4{QStringLiteral("gamedate"), QStringLiteral("gameno"),
                          QStringLiteral("Rack"),     QStringLiteral("Ball1"),
                          QStringLiteral("Ball2"),    QStringLiteral("Lane"),
                          QStringLiteral("Tag")};
const QStringList kBowlerV4{QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Hand")};
const QStringList kNightV4{QStringLiteral("gamedate"),      QStringLiteral("Attribute"),
                           QStringLiteral("Venue"),         QStringLiteral("Lanes"),
                           QStringLiteral("Pattern"),       QStringLiteral("PatternLength"),
                           QStringLiteral("Pinsetter"),     QStringLiteral("Notes")};
const QStringList kDefinitionV5{QStringLiteral("Name"), QStringLiteral("Value")};

// Every table of a file (but SQLite's own) with its columns, and the
// statements that made the file's tables and indexes.
QStringList shapeOf(const QString& path) {
    pinvora::test::OtherProgram other(path);
    QSqlQuery q(QSqlDatabase::database(other.connectionName()));
    QStringList shape;
    q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_schema WHERE name NOT LIKE "
                          "'sqlite%' ORDER BY type, name"));
    while (q.next())
        shape << q.value(0).toString() + u' ' + q.value(1).toString() + u' ' +
                     q.value(2).toString();
    return shape;
}

using pinvora::test::leagueStatement;

int leagueCount(const QString& path) {
    pinvora::test::OtherProgram other(path);
    return other.scalar(QStringLiteral("SELECT count(*) FROM League")).toInt();
}

void addGame(Database& db, int no) {
    db.execute(QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES (?, ?)"),
               {QStringLiteral("2001/01/01"), no});
}

} // namespace

class TestFileVersion : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int files_ = 0;

    // A file as every Pinvora before versions made it: version 0.
    QString olderFile() {
        const QString path = dir_.filePath(QStringLiteral("v%1.db").arg(++files_));
        pinvora::test::makeVersion0File(path);
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void stepsLeadToTheProgramsVersion() {
        int last = 0;
        for (const Migration& m : migrations()) {
            QVERIFY2(m.version == last + 1, "one step per version, in order");
            last = m.version;
        }
        QCOMPARE(last, kFileVersion);
    }

    // A file made by the steps up to a version holds that version's tables
    // and columns, no more and no fewer.
    void everyVersionHasItsShape_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QStringList>("score");
        QTest::addColumn<QStringList>("bowl");
        QTest::addColumn<QStringList>("league");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QStringList>("rack");
        QTest::addColumn<QStringList>("bowler");
        QTest::addColumn<QStringList>("night");
        QTest::addColumn<QStringList>("definition");
        const QStringList none;
        QTest::newRow("0") << 0 << scoreV0() << kBowlV0 << none << none << none << none << none << none;
        QTest::newRow("1") << 1 << scoreV0() << kBowlV0 << none << none << none << none << none << none;
        QTest::newRow("2") << 2 << scoreV0() << kBowlV0 << kLeagueV2 << none << none << none
                           << none << none;
        QTest::newRow("3") << 3 << scoreV0() << kBowlV0 << kLeagueV2 << historyV3() << none << none
                           << none << none;
        QTest::newRow("4") << 4 << scoreV4() << kBowlV0 << kLeagueV2 << historyV4() << kRackV4
                           << kBowlerV4 << kNightV4 << none;
        QTest::newRow("5") << 5 << scoreV4() << kBowlV0 << kLeagueV2 << historyV4() << kRackV4
                           << kBowlerV4 << kNightV4 << kDefinitionV5;
        QVERIFY2(kFileVersion == 5, "a new version gets its row here");
    }
    void everyVersionHasItsShape() {
        QFETCH(int, version);
        QFETCH(QStringList, score);
        QFETCH(QStringList, bowl);
        QFETCH(QStringList, league);
        QFETCH(QStringList, history);
        QFETCH(QStringList, rack);
        QFETCH(QStringList, bowler);
        QFETCH(QStringList, night);
        QFETCH(QStringList, definition);
        const QString path = dir_.filePath(QStringLiteral("shape-%1.db").arg(version));
        pinvora::test::makeFileOfVersion(path, version);
        QCOMPARE(storedVersion(path), version);
        QCOMPARE(pinvora::test::columnsOf(path, QStringLiteral("Score")), score);
        QCOMPARE(pinvora::test::columnsOf(path, QStringLiteral("Bowl")), bowl);
        QCOMPARE(pinvora::test::columnsOf(path, QStringLiteral("League")), league);
        QCOMPARE(pinvora::test::columnsOf(path, QStringLiteral("ScoreHistory")), history);
        QCOMPARE(pinvora::test::columnsOf(path, QStringLiteral("Rack")), rack);
        QCOMPARE(pinvora::test::columnsOf(path, QStringLiteral("Bowler")), bowler);
        QCOMPARE(pinvora::test::columnsOf(path, QStringLiteral("Night")), night);
        QCOMPARE(pinvora::test::columnsOf(path, QStringLiteral("Definition")), definition);
        // The program opens it as it is.
        QCOMPARE(Database::open(path)->fileVersion(), version);
    }

    // A file of every older version is read as it is, and brought up at
    // its first write to exactly the shape of a new file; the first-write
    // hook (the day's copy) still sees it as it was.
    void everyOlderVersionIsBroughtUp_data() {
        QTest::addColumn<int>("version");
        for (int v = 0; v < kFileVersion; ++v)
            QTest::newRow(qPrintable(QString::number(v))) << v;
    }
    void everyOlderVersionIsBroughtUp() {
        QFETCH(int, version);
        const QString made = dir_.filePath(QStringLiteral("made-%1.db").arg(version));
        Database::create(made);
        const QString path = dir_.filePath(QStringLiteral("older-%1.db").arg(version));
        pinvora::test::makeFileOfVersion(path, version);
        const QByteArray before = bytesOf(path);
        auto db = Database::open(path);
        QCOMPARE(db->fileVersion(), version);
        Recordset rs = db->openRecordset(QStringLiteral("SELECT count(*) FROM Score"));
        QCOMPARE(rs.field(0).toInt(), 0);
        QCOMPARE(bytesOf(path), before);
        int versionSeenByHook = -1;
        db->setBeforeFirstWrite([&] { versionSeenByHook = storedVersion(path); });
        addGame(*db, 1);
        QCOMPARE(versionSeenByHook, version);
        QCOMPARE(db->fileVersion(), kFileVersion);
        QCOMPARE(storedVersion(path), kFileVersion);
        db.reset();
        QCOMPARE(shapeOf(path), shapeOf(made));
    }

    // A file copied without its version (sqlite3 a.mdb .dump | sqlite3
    // b.mdb keeps every table and says 0): each step finds what it would
    // make already there in its very shape, takes it as made, and the
    // first write brings the file up to the shape of a new one, its
    // leagues kept. The step's statement with other line breaks and blanks
    // is the same shape.
    void fileCopiedWithoutItsVersion_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("respaced");
        // Every version before the one that makes League.
        for (int v = 0; v < pinvora::records::table(u"League").since; ++v) {
            QTest::newRow(qPrintable(QStringLiteral("says %1").arg(v))) << v << false;
            QTest::newRow(qPrintable(QStringLiteral("says %1, respaced").arg(v))) << v << true;
        }
    }
    void fileCopiedWithoutItsVersion() {
        QFETCH(int, version);
        QFETCH(bool, respaced);
        const QString made =
            dir_.filePath(QStringLiteral("new-%1-%2.db").arg(version).arg(respaced));
        Database::create(made);
        const QString path =
            dir_.filePath(QStringLiteral("copy-%1-%2.db").arg(version).arg(respaced));
        pinvora::test::makeFileOfVersion(path, version);
        {
            pinvora::test::OtherProgram other(path);
            QString league = leagueStatement();
            if (respaced)
                league = league.simplified().replace(QLatin1String(", "), QLatin1String(",\n\t"));
            QVERIFY(other.exec(league));
            QVERIFY(
                other.exec(QStringLiteral("INSERT INTO League (Name, Code) VALUES ('T', 'T')")));
        }
        auto db = Database::open(path);
        QCOMPARE(db->fileVersion(), version);
        addGame(*db, 1);
        QCOMPARE(db->fileVersion(), kFileVersion);
        QCOMPARE(storedVersion(path), kFileVersion);
        addGame(*db, 2);
        db.reset();
        QCOMPARE(leagueCount(path), 1);
        if (!respaced)
            QCOMPARE(shapeOf(path), shapeOf(made));
    }

    // A file of any version that says 0: every step finds what the file
    // holds, a table too whose statement later steps' columns have grown
    // (the history with the lanes of the games), and the first write brings
    // it up to a new file's shape.
    void everyVersionCopiedWithoutItsVersion_data() {
        QTest::addColumn<int>("version");
        for (int v = 1; v <= kFileVersion; ++v)
            QTest::newRow(qPrintable(QString::number(v))) << v;
    }
    void everyVersionCopiedWithoutItsVersion() {
        QFETCH(int, version);
        const QString made = dir_.filePath(QStringLiteral("new-of-%1.db").arg(version));
        Database::create(made);
        const QString path = dir_.filePath(QStringLiteral("says-0-of-%1.db").arg(version));
        pinvora::test::makeFileOfVersion(path, version);
        setStoredVersion(path, 0);
        auto db = Database::open(path);
        QCOMPARE(db->fileVersion(), 0);
        addGame(*db, 1);
        QCOMPARE(storedVersion(path), kFileVersion);
        db.reset();
        QCOMPARE(shapeOf(path), shapeOf(made));
    }

    // What a step would make, found under its name in another shape, is
    // refused at open with the reason in words, and the file is left as it is.
    void stepFindsAnotherShape_data() {
        using M = PlatformMessages;
        QTest::addColumn<QString>("statement"); // run on a version-0 file
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("step");
        const int leagues = pinvora::records::table(u"League").since;
        const int context = pinvora::records::kContextVersion;
        const QString league = leagueStatement();
        const QString venue = QStringLiteral("  Venue TEXT NOT NULL DEFAULT '',\n");
        QVERIFY(league.contains(venue));
        QTest::newRow("League without Venue")
            << QString(league).remove(venue) << QStringLiteral("League")
            << M::shapeLacksField("Venue") << leagues;
        QTest::newRow("League with a field of its own")
            << QString(league).replace(venue, venue + QStringLiteral("  Notes TEXT,\n"))
            << QStringLiteral("League") << M::shapeOwnField("Notes") << leagues;
        const QString code = QStringLiteral("length(Code) BETWEEN 1 AND 5");
        QVERIFY(league.contains(code));
        QTest::newRow("League with other checks")
            << QString(league).replace(code, QStringLiteral("length(Code) BETWEEN 1 AND 9"))
            << QStringLiteral("League") << M::shapeOtherChecks() << leagues;
        QTest::newRow("a table League of the user's own")
            << QStringLiteral("CREATE TABLE league (Night TEXT, Lane INTEGER)")
            << QStringLiteral("league") << M::shapeLacksField("Name") << leagues;
        QTest::newRow("an index named League")
            << QStringLiteral("CREATE INDEX League ON Score (GameScore)")
            << QStringLiteral("League") << M::shapeNotATable("index") << leagues;
        // The lanes of the games, added by hand in a make of their own.
        QTest::newRow("Score with Lanes of another make")
            << QStringLiteral("ALTER TABLE Score ADD COLUMN Lanes INTEGER")
            << QStringLiteral("Score") << M::shapeOtherColumn(QStringLiteral("Score"),
                                                               QStringLiteral("Lanes"))
            << context;
        QTest::newRow("a table Night of the user's own")
            << QStringLiteral("CREATE TABLE Night (gamedate TEXT, Lane INTEGER)")
            << QStringLiteral("Night") << M::shapeLacksField("Attribute") << context;
    }
    void stepFindsAnotherShape() {
        QFETCH(QString, statement);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QFETCH(int, step);
        const QString path = olderFile();
        QVERIFY(pinvora::test::OtherProgram(path).exec(statement));
        const QByteArray before = bytesOf(path);
        try {
            Database::open(path);
            QFAIL("the file was opened");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::NotADatabase);
            QCOMPARE(e.description(),
                     PlatformMessages::otherShape(path, name, step, reason));
        }
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(storedVersion(path), 0);
    }

    // The steps and the first write are one transaction: when the write
    // fails, the file keeps its version and every byte, and the next write
    // brings it up.
    void failedFirstWriteLeavesTheFileAsItWas() {
        const QString path = olderFile();
        const QByteArray before = bytesOf(path);
        auto db = Database::open(path);
        try {
            db->write([&] {
                addGame(*db, 1);
                throw DbError(dberr::General, QStringLiteral("refused"));
            });
            QFAIL("the write went through");
        } catch (const DbError& e) {
            QCOMPARE(e.description(), QStringLiteral("refused"));
        }
        QCOMPARE(db->fileVersion(), 0);
        QCOMPARE(storedVersion(path), 0);
        QCOMPARE(bytesOf(path), before);
        addGame(*db, 2);
        QCOMPARE(db->fileVersion(), kFileVersion);
        QCOMPARE(storedVersion(path), kFileVersion);
    }

    void newFileHasTheProgramsVersion() {
        const QString path = dir_.filePath(QStringLiteral("new.db"));
        Database::create(path);
        QCOMPARE(storedVersion(path), kFileVersion);
        QCOMPARE(Database::open(path)->fileVersion(), kFileVersion);
    }

    void olderFileIsReadAsItIs() {
        const QString path = olderFile();
        const QByteArray before = bytesOf(path);
        {
            auto db = Database::open(path);
            QCOMPARE(db->fileVersion(), 0);
            Recordset rs = db->openRecordset(QStringLiteral("SELECT count(*) FROM Score"));
            QCOMPARE(rs.field(0).toInt(), 0);
        }
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(storedVersion(path), 0);
    }

    void olderFileIsBroughtUpAtItsFirstWrite() {
        const QString path = olderFile();
        auto db = Database::open(path);
        // The hook (the day's backup) sees the file as it was.
        int versionSeenByHook = -1;
        db->setBeforeFirstWrite([&] { versionSeenByHook = storedVersion(path); });
        addGame(*db, 1);
        QCOMPARE(versionSeenByHook, 0);
        QCOMPARE(db->fileVersion(), kFileVersion);
        QCOMPARE(storedVersion(path), kFileVersion);
        addGame(*db, 2);
        Recordset rs = db->openRecordset(QStringLiteral("SELECT count(*) FROM Score"));
        QCOMPARE(rs.field(0).toInt(), 2);
    }

    void stepTakenByAnotherProgramIsNotTakenAgain() {
        const QString path = olderFile();
        auto mine = Database::open(path);
        auto theirs = Database::open(path);
        addGame(*theirs, 1);
        QCOMPARE(storedVersion(path), kFileVersion);
        addGame(*mine, 2);
        QCOMPARE(mine->fileVersion(), kFileVersion);
    }

    void newerFileIsRefusedAndNeverChanged() {
        // As a later program would leave it: all of this version, and more.
        const QString path = dir_.filePath(QStringLiteral("newer.db"));
        pinvora::test::makeFileOfVersion(path, kFileVersion);
        setStoredVersion(path, kFileVersion + 1);
        const QByteArray before = bytesOf(path);
        try {
            Database::open(path);
            QFAIL("a newer file opened");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::NewerFile);
            QCOMPARE(e.description(),
                     PlatformMessages::newerFile(path, kFileVersion + 1, kFileVersion));
        }
        // Opened for a copy, it reads but refuses every write.
        auto db = Database::open(path, Database::Versions::Any);
        QCOMPARE(db->fileVersion(), kFileVersion + 1);
        try {
            addGame(*db, 1);
            QFAIL("a newer file was written");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::NewerFile);
        }
        db.reset();
        QCOMPARE(bytesOf(path), before);
    }

    void readOnlyOlderFileFailsAtItsFirstWrite() {
        const QString path = olderFile();
        std::unique_ptr<pinvora::test::Immutable> lock;
        if (!pinvora::test::makeReadOnly(path, lock))
            QSKIP("no way to make a file read-only here");
        const QByteArray before = bytesOf(path);
        auto db = Database::open(path);
        QCOMPARE(db->fileVersion(), 0);
        try {
            addGame(*db, 1);
            QFAIL("a read-only file was written");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), dberr::ReadOnly);
        }
        QCOMPARE(db->fileVersion(), 0);
        db.reset();
        QCOMPARE(bytesOf(path), before);
    }
};

QTEST_GUILESS_MAIN(TestFileVersion)
#include "tst_fileversion.moc"
