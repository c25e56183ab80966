// Backups of the database file: the daily files and their rotation, the copy
// made before the first write (and a failed one that must not stop it), and
// pinvora-db backup and restore, on real files.
#include "TestSheet.h"
#include "ToolRun.h"

#include "dbtool/core/DbTool.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Backup.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/GameStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace pinvora;
using platform::BackupFolder;
using platform::Database;

namespace {

// Opens a connection of its own, so it counts what is committed in the file and not what another
// connection still has in an open transaction.
qint64 gameCount(const QString& path) {
    auto db = Database::open(path);
    auto rs = db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM Score"));
    return rs.field(0).toLongLong();
}

// The date is the same in each call, and date and number together are the unique key, so a test
// must give another number for each game it adds to one database. Columns not named here stay
// null.
void addGame(Database& db, int no) {
    db.execute(QStringLiteral("INSERT INTO Score (gamedate, gameno, F1pin) VALUES (?, ?, ?)"),
               {QStringLiteral("2024/03/07"), no, QStringLiteral("2222222222")});
}

using Run = test::ToolRun;
using test::tool;

// Games 1 and 2 of a day registered through the sheet's command, answering Yes.
void registerTwoGames(Database& db, platform::Ui& ui) {
    // The store, sheet and commands live for this one call, while the database and the Ui are the
    // caller's, so messages gathered in the Ui can be read afterwards.
    records::GameStore store(db);
    records::test::TestSheet sheet;
    records::GameCommands commands(sheet, store, ui);
    sheet.v.year = QStringLiteral("2024");
    sheet.v.month = QStringLiteral("3");
    sheet.v.day = QStringLiteral("7");
    // The date stays on the sheet between the rounds; the number and the game are set again before
    // Register takes them from there.
    for (const QString& no : {QStringLiteral("1"), QStringLiteral("2")}) {
        sheet.v.gameNo = no;
        sheet.v.game = records::test::gameOf({"2222222222"});
        commands.Register();
    }
}

// Anything a copy left under a temporary name.
QStringList leftovers(const QString& folder) {
    // Does not look into subfolders, and a folder that is not there gives an empty list too, so a
    // test has to name a folder that exists for the check to mean something.
    return QDir(folder).entryList({QStringLiteral("*.part-*")}, QDir::Files);
}

} // namespace

// Each test works on real files in a temporary folder of its own: init makes an empty database
// there, and the test then reads results back with gameCount. The number of games in a copy tells
// at which moment it was made, so the tests add a game between two copies. Connections opened only
// for preparation are closed by an inner block before the tool runs on the same file.
class TestBackup : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp_;
    QString dbPath_;
    QString folder_;

    QString file(const QString& name) const { return tmp_->filePath(name); }

private slots:
    // Qt Test runs this before each test function and each data row. Assigning tmp_ deletes the
    // folder of the test before, with all its files.
    void init() {
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
        dbPath_ = file(QStringLiteral("games.mdb"));
        // Only a name so far: some tests let the backup make the folder, others put a plain file
        // in its place to make it unusable.
        folder_ = file(QStringLiteral("backups"));
        Database::create(dbPath_);
    }

    void dailyFilesKeepTheNewestTen();
    void sameDayReplacedOnDemandKeptAutomatically();
    void unusableFolderFailsAndLeavesNothing();
    void copyWaitsForAnotherProgramsWrite();
    void registerBacksUpFirstOnce();
    void failedBackupDoesNotBlockRegister();
    void toolBackupAndRestore();
    void restoreRefusals_data();
    void restoreRefusals();
};

void TestBackup::dailyFilesKeepTheNewestTen() {
    // Another database's backups and a stranger file share the folder.
    QDir().mkpath(folder_);
    // The folder is made first because opening a file for writing does not create the folders
    // above it.
    const QString stranger = QDir(folder_).filePath(QStringLiteral("notes.txt"));
    QFile(stranger).open(QIODevice::WriteOnly);
    Database::create(file(QStringLiteral("other.mdb")));
    auto other = Database::open(file(QStringLiteral("other.mdb")));
    // Dated before all the backups of games.mdb, so a rotation that went by date over the whole
    // folder would delete this one first.
    const QString otherBackup = BackupFolder(folder_).backUp(*other, QDate(2024, 1, 1));

    auto db = Database::open(dbPath_);
    const QDate first(2024, 2, 25); // across the end of February into March
    for (int d = 0; d < 12; ++d) {
        // One more game before each copy: the backup of day d holds d + 1 games, which identifies
        // it later.
        addGame(*db, d + 1);
        const QString written = BackupFolder(folder_).backUp(*db, first.addDays(d));
        QCOMPARE(written, BackupFolder(folder_).fileFor(dbPath_, first.addDays(d)));
        QCOMPARE(QFileInfo(written).fileName(),
                 QStringLiteral("games-%1.mdb").arg(first.addDays(d).toString(Qt::ISODate)));
    }
    const QStringList kept = BackupFolder(folder_).filesOf(dbPath_);
    QCOMPARE(kept.size(), BackupFolder::kKept);
    // Twelve copies less ten kept drops the two oldest, 25 and 26 February. So kept[0] is 27
    // February with 3 games and kept[9] is 7 March with 12. Another kKept needs other offsets
    // here.
    for (int i = 0; i < kept.size(); ++i) {
        QCOMPARE(kept[i], BackupFolder(folder_).fileFor(dbPath_, first.addDays(i + 2)));
        // each a whole database as it stood that day
        QCOMPARE(gameCount(kept[i]), qint64(i + 3));
    }
    QVERIFY(QFileInfo::exists(otherBackup));
    QVERIFY(QFileInfo::exists(stranger));
    QVERIFY(leftovers(folder_).isEmpty());
}

void TestBackup::sameDayReplacedOnDemandKeptAutomatically() {
    auto db = Database::open(dbPath_);
    const QDate day(2024, 3, 7);
    const BackupFolder backups(folder_);
    const QString target = backups.backUpOncePerDay(*db, day);
    // Added after the first copy, so a count of 0 or 1 tells whether the file was left alone or
    // written anew.
    addGame(*db, 1);
    QCOMPARE(backups.backUpOncePerDay(*db, day), target);
    QCOMPARE(gameCount(target), qint64(0)); // the day's first copy stays
    QCOMPARE(backups.backUp(*db, day), target);
    QCOMPARE(gameCount(target), qint64(1)); // on demand: the file as it is now
    QCOMPARE(backups.filesOf(dbPath_).size(), 1);
}

void TestBackup::unusableFolderFailsAndLeavesNothing() {
    // A file where the folder should be.
    QFile blocker(folder_);
    // With a plain file of that name in the way, the folder can neither be used nor be created.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto db = Database::open(dbPath_);
    QVERIFY_THROWS_EXCEPTION(platform::DbError,
                             BackupFolder(folder_).backUp(*db, QDate(2024, 3, 7)));
    // A target in a folder that is not there: nothing left behind either.
    const QString target = file(QStringLiteral("missing/copy.mdb"));
    QVERIFY_THROWS_EXCEPTION(platform::DbError, platform::copyDatabase(*db, target));
    QVERIFY(!QFileInfo::exists(target));
    // Looks in the test folder, since folder_ is a file here and would list nothing.
    QVERIFY(leftovers(tmp_->path()).isEmpty());
}

void TestBackup::copyWaitsForAnotherProgramsWrite() {
    auto db = Database::open(dbPath_);
    addGame(*db, 1);
    auto writer = Database::open(dbPath_);
    const QString target = file(QStringLiteral("copy.mdb"));
    bool threw = false;
    // The copy is tried inside the writer's transaction, before its commit. Its DbError is caught
    // within the lambda, because one that left it would stop the writer's own transaction.
    writer->write([&] {
        addGame(*writer, 2);
        // The other connection holds the write lock: the copy gets the
        // committed state or fails, never a torn file.
        try {
            platform::copyDatabase(*db, target);
        } catch (const platform::DbError&) {
            threw = true;
        }
    });
    // Both outcomes pass. A copy that was made holds game 1 only, as game 2 was not yet committed.
    if (threw)
        QVERIFY(!QFileInfo::exists(target));
    else
        QCOMPARE(gameCount(target), qint64(1));
    QVERIFY(leftovers(tmp_->path()).isEmpty());
}

void TestBackup::registerBacksUpFirstOnce() {
    auto db = Database::open(dbPath_);
    platform::ScriptedUi ui;
    // Has to come before the registering, or the copy could not show the state without games.
    platform::backUpBeforeFirstWrite(*db, folder_, ui);
    registerTwoGames(*db, ui);
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messages.join(QLatin1Char('|'))));
    QCOMPARE(gameCount(dbPath_), qint64(2));
    // One copy, dated by the program's clock, from before the first game.
    const QStringList files = BackupFolder(folder_).filesOf(dbPath_);
    // The scripted clock gives the date, so the expected name does not depend on the day the test
    // runs.
    QCOMPARE(files, QStringList{BackupFolder(folder_).fileFor(dbPath_, ui.clock.date())});
    QCOMPARE(gameCount(files.first()), qint64(0));
}

void TestBackup::failedBackupDoesNotBlockRegister() {
    QFile blocker(folder_);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto db = Database::open(dbPath_);
    platform::ScriptedUi ui;
    platform::backUpBeforeFirstWrite(*db, folder_, ui);
    registerTwoGames(*db, ui);
    // Told once, and both games stored all the same.
    QCOMPARE(ui.messages.size(), 1);
    // With an empty detail the message gives just its opening; the reason is looked for separately
    // below.
    QVERIFY(ui.messages.first().startsWith(platform::PlatformMessages::backupFailed({})));
    QVERIFY(
        ui.messages.first().contains(platform::PlatformMessages::backupFolderUnusable(folder_)));
    QCOMPARE(gameCount(dbPath_), qint64(2));
}

void TestBackup::toolBackupAndRestore() {
    {
        auto db = Database::open(dbPath_);
        addGame(*db, 1);
        addGame(*db, 2);
    }
    const Run b = tool({QStringLiteral("backup"), dbPath_, folder_});
    QCOMPARE(b.status, 0);
    // The tool runs on the system's date, unlike the scripted Ui, so the name is built from that.
    const QString backup = BackupFolder(folder_).fileFor(dbPath_, QDate::currentDate());
    QCOMPARE(b.out.trimmed(), dbtool::DbToolMessages::backedUp(dbPath_, backup));
    QCOMPARE(gameCount(backup), qint64(2));

    // Into a new file, then over the changed original with --force.
    const QString fresh = file(QStringLiteral("fresh.mdb"));
    // No --force is needed as long as the target does not exist.
    Run r = tool({QStringLiteral("restore"), backup, fresh});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out.trimmed(), dbtool::DbToolMessages::restored(backup, fresh));
    QCOMPARE(gameCount(fresh), qint64(2));
    {
        auto db = Database::open(dbPath_);
        // Makes the original differ from its backup: it goes from 3 games back to 2 only if the
        // restore really replaced it.
        addGame(*db, 3);
    }
    r = tool({QStringLiteral("restore"), QStringLiteral("--force"), backup, dbPath_});
    QCOMPARE(r.status, 0);
    QCOMPARE(gameCount(dbPath_), qint64(2));
    QVERIFY(leftovers(tmp_->path()).isEmpty());
}

// Status 1 stands for the refusal to overwrite, 2 for a backup that cannot be used.
void TestBackup::restoreRefusals_data() {
    QTest::addColumn<QString>("backup"); // a file name in the test folder
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<int>("status");
    QTest::newRow("target exists, no --force") << "good.mdb" << true << 1;
    QTest::newRow("backup is no database") << "junk.mdb" << false << 2;
    QTest::newRow("backup is missing") << "nowhere.mdb" << false << 2;
}

void TestBackup::restoreRefusals() {
    QFETCH(QString, backup);
    QFETCH(bool, targetExists);
    QFETCH(int, status);
    // A good backup, so that the first row can fail on nothing but its existing target.
    Database::create(file(QStringLiteral("good.mdb")));
    QFile junk(file(QStringLiteral("junk.mdb")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, but long enough to look like one might be");
    junk.close();
    const QString target = targetExists ? dbPath_ : file(QStringLiteral("new.mdb"));
    {
        auto db = Database::open(dbPath_);
        addGame(*db, 1);
    }
    const Run r = tool({QStringLiteral("restore"), file(backup), target});
    QCOMPARE(r.status, status);
    QVERIFY(!r.err.isEmpty());
    if (targetExists) {
        QCOMPARE(r.err.trimmed(), dbtool::DbToolMessages::wouldOverwrite(target));
        // The one game was added after init, so a target replaced by the empty good.mdb would
        // count 0.
        QCOMPARE(gameCount(target), qint64(1)); // untouched
    } else {
        QVERIFY(!QFileInfo::exists(target));
    }
    QVERIFY(leftovers(tmp_->path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
