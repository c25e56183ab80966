// Files that say which shape they have: an older file read as it is and
// brought up at its first write, a newer one refused and never changed, and
// a read-only older one that fails only when written.
#include "DbTestSupport.h"
#include "platform/core/Database.h"
#include "platform/core/FileVersion.h"
#include "platform/core/PlatformMessages.h"

#include <QCryptographicHash>
#include <QFile>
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
        const QString path = olderFile();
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
