// Backups of the database file: the copies of each database and their
// rotation, the day's copy made in the background before the first write
// (and a failed one that must not stop it), and pinvora-db backup and
// restore, on real files: over a journal left by a killed program, past
// another program holding the file, and refusing a damaged backup.
#include "TestSheet.h"
#include "ToolRun.h"

#include "dbtool/core/DbTool.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Backup.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/FileLock.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/GameStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <sqlite3.h>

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
    return QDir(folder).entryList({QStringLiteral("*.part-*")}, QDir::Files | QDir::Hidden);
}

// SQL run straight on a file, as another program (or a hand) would.
void sql(sqlite3* c, const char* statement) {
    char* error = nullptr;
    if (sqlite3_exec(c, statement, nullptr, nullptr, &error) != SQLITE_OK) {
        const QByteArray text(error ? error : "?");
        sqlite3_free(error);
        QFAIL(text.constData());
    }
}

sqlite3* openRaw(const QString& path) {
    sqlite3* c = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &c, SQLITE_OPEN_READWRITE, nullptr);
    return c;
}

// into: the file at path as a program killed mid-write leaves it, its
// changed pages written and the old ones in a journal beside it. The file
// at path itself is left as it was.
void copyKilledMidWrite(const QString& path, const QString& into) {
    sqlite3* c = openRaw(path);
    sql(c, "PRAGMA cache_size = 10");
    sql(c, "BEGIN IMMEDIATE");
    for (int i = 0; i < 3000; ++i)
        sql(c, qPrintable(QStringLiteral("INSERT INTO Score (gamedate, gameno, F1pin, BowlOption1) "
                                         "VALUES ('2025/01/01', %1, '2222222222', 'x')")
                              .arg(i + 1)));
    // The cache spilled into the file: the journal beside it is hot.
    QVERIFY(QFile::copy(path, into));
    QVERIFY(QFile::copy(path + QStringLiteral("-journal"), into + QStringLiteral("-journal")));
    sql(c, "ROLLBACK");
    sqlite3_close(c);
    QVERIFY(QFileInfo(into + QStringLiteral("-journal")).size() > 0);
}

// Index DateNo of the file at path made to disagree with its table, as by
// hand: it is left with no entry while the table keeps its rows.
void emptyTheIndex(const QString& path) {
    sqlite3* c = openRaw(path);
    sql(c, "CREATE UNIQUE INDEX Spare ON Score (gamedate, gameno) WHERE 0");
    sql(c, "PRAGMA writable_schema = ON");
    const auto rootOf = [c](const char* name) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(c, "SELECT rootpage FROM sqlite_schema WHERE name = ?", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        const int root = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        return root;
    };
    const int index = rootOf("DateNo"), spare = rootOf("Spare");
    QVERIFY(index > 0 && spare > 0);
    sql(c, qPrintable(QStringLiteral("UPDATE sqlite_schema SET rootpage = CASE name WHEN 'DateNo' "
                                     "THEN %1 ELSE %2 END WHERE name IN ('DateNo', 'Spare')")
                          .arg(spare)
                          .arg(index)));
    sqlite3_close(c);
}

// pinvora-db in a process of its own.
test::ToolRun toolProcess(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(PINVORA_DB), args);
    test::ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A file whose games verify finds problems with (exit 1), but no damage.
void addWrongScore(Database& db) {
    db.execute(QStringLiteral("INSERT INTO Score (gamedate, gameno, F1pin, GameScore) "
                              "VALUES ('2024/03/08', 1, '2222222222', 290)"));
}

} // namespace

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

    void copiesBelongToOneDatabase();
    void rotationKeepsEveryCopyOfTheNewestDays();
    void rotationSparesTheNewCopyAndLaterDays_data();
    void rotationSparesTheNewCopyAndLaterDays();
    void toolNamesTheLaterCopiesItKept();
    void onDemandNeverReplacesACopy();
    void dayCopyForEveryDayChangedOn_data();
    void dayCopyForEveryDayChangedOn();
    void notACopyInTheDayCopysPlaceIsSetAside_data();
    void notACopyInTheDayCopysPlaceIsSetAside();
    void leftoversGoAtTheNextStart();
    void dayCopyMadeInTheBackground();
    void dayCopyBegunLater_data();
    void dayCopyBegunLater();
    void closeBeforeTheCopyEndsLeavesNothing();
    void unusableFolderFailsAndLeavesNothing();
    void copyWaitsForAnotherProgramsWrite();
    void registerBacksUpFirstOnce();
    void failedBackupDoesNotBlockRegister();
    void toolBackupAndRestore();
    void restoreOverAKilledWrite();
    void restoreRefusedWhileAnotherProgramHasTheFile();
    void restoreRefusesWhatVerifyCallsDamaged_data();
    void restoreRefusesWhatVerifyCallsDamaged();
    void restoreRefusals_data();
    void restoreRefusals();
};

void TestBackup::copiesBelongToOneDatabase() {
    // Two files of one name in two folders, and a stranger file.
    QVERIFY(QDir().mkpath(file(QStringLiteral("a"))));
    QVERIFY(QDir().mkpath(file(QStringLiteral("b"))));
    const QString a = file(QStringLiteral("a/scores.mdb"));
    const QString b = file(QStringLiteral("b/scores.mdb"));
    Database::create(a);
    Database::create(b);
    {
        auto db = Database::open(b);
        addGame(*db, 1);
    }
    const BackupFolder backups(folder_);
    const QDate day(2024, 3, 7);
    QVERIFY(backups.fileFor(a, day) != backups.fileFor(b, day));
    for (const QString& path : {a, b}) {
        auto db = Database::open(path);
        platform::ScriptedUi ui;
        ui.clock = QDateTime(day, QTime(10, 0));
        const auto copy = platform::backUpBeforeFirstWrite(*db, folder_, ui);
        addGame(*db, 7);
        QVERIFY(ui.messages.isEmpty());
    }
    // Each its own copy of the day, from before its own change.
    QCOMPARE(backups.filesOf(a), QStringList{backups.fileFor(a, day)});
    QCOMPARE(backups.filesOf(b), QStringList{backups.fileFor(b, day)});
    QCOMPARE(gameCount(backups.fileFor(a, day)), qint64(0));
    QCOMPARE(gameCount(backups.fileFor(b, day)), qint64(1));
    QVERIFY(leftovers(folder_).isEmpty());
}

void TestBackup::rotationKeepsEveryCopyOfTheNewestDays() {
    QDir().mkpath(folder_);
    const BackupFolder backups(folder_);
    const QDate first(2024, 2, 25); // across the end of February into March
    // A text file under a name of a copy, another database's copy, and what
    // a killed copy and a killed restore left.
    const QString textFile = backups.fileFor(dbPath_, first.addDays(-5));
    QFile t(textFile);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("my notes\n");
    t.close();
    Database::create(file(QStringLiteral("other.mdb")));
    auto other = Database::open(file(QStringLiteral("other.mdb")));
    const QString otherCopy = backups.backUp(*other, QDateTime(first.addDays(-9), QTime(9, 0)));
    // A process that has ended: its id names no one.
    QProcess ended;
    ended.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(ended.waitForFinished());
    const QString dead = QString::fromLatin1(ended.readAllStandardOutput()).trimmed();
    const QString killedCopy = backups.temporaryFor(dbPath_).replace(
        QRegularExpression(QStringLiteral("part-\\d+")), QStringLiteral("part-") + dead);
    const QString killedRestore = dbPath_ + QStringLiteral(".part-") + dead;
    const QString liveCopy = backups.temporaryFor(dbPath_); // of this process, still running
    for (const QString& f : {killedCopy, killedRestore, liveCopy}) {
        QFile k(f);
        QVERIFY(k.open(QIODevice::WriteOnly));
    }

    auto db = Database::open(dbPath_);
    QStringList made;
    for (int d = 0; d < 12; ++d) {
        addGame(*db, d + 1);
        made << backups.backUpOncePerDay(*db, first.addDays(d));
        // a second copy on some days, made on demand
        if (d % 3 == 0)
            made << backups.backUp(*db, QDateTime(first.addDays(d), QTime(21, 30, 5)));
    }
    QCOMPARE(made.size(), 16);
    QCOMPARE(QFileInfo(made[0]).fileName(),
             QFileInfo(dbPath_).completeBaseName() + QLatin1Char('-') +
                 QFileInfo(made[0]).fileName().section(QLatin1Char('-'), 1, 1) +
                 QStringLiteral("-2024-02-25.mdb"));
    QVERIFY(made[1].endsWith(QStringLiteral("-2024-02-25-213005.mdb")));
    // The two oldest days went with their copies; every copy of the ten
    // newest stays, each the whole file of its time.
    const QStringList kept = backups.filesOf(dbPath_);
    QCOMPARE(kept, made.mid(3));
    for (const QString& f : kept)
        QVERIFY(gameCount(f) >= 3);
    QVERIFY(QFileInfo::exists(textFile));
    QVERIFY(QFileInfo::exists(otherCopy));
    QVERIFY(!QFileInfo::exists(killedCopy));
    QVERIFY(!QFileInfo::exists(killedRestore));
    QVERIFY(QFileInfo::exists(liveCopy));
}

// A clock behind the newest copies: the copy just made, and every copy of
// a day still to come, stay; the ten newest days up to today are kept.
void TestBackup::rotationSparesTheNewCopyAndLaterDays_data() {
    QTest::addColumn<int>("before"); // days before today with a copy each
    QTest::addColumn<int>("after"); // days after today with a copy each
    QTest::newRow("ten later days, six earlier") << 6 << 10;
    QTest::newRow("twelve earlier days") << 12 << 0;
    QTest::newRow("twelve earlier, three later") << 12 << 3;
}

void TestBackup::rotationSparesTheNewCopyAndLaterDays() {
    QFETCH(int, before);
    QFETCH(int, after);
    QVERIFY(QDir().mkpath(folder_));
    const BackupFolder backups(folder_);
    const QDate today(2024, 3, 7);
    auto db = Database::open(dbPath_);
    const QString model = file(QStringLiteral("model.mdb"));
    platform::copyDatabase(*db, model);
    QStringList earlier, later;
    for (int d = before; d >= 1; --d)
        earlier << backups.fileFor(dbPath_, today.addDays(-d));
    for (int d = 1; d <= after; ++d)
        later << backups.fileFor(dbPath_, today.addDays(d));
    for (const QString& f : earlier + later)
        QVERIFY(QFile::copy(model, f));
    QStringList future;
    const QString made = backups.backUp(*db, QDateTime(today, QTime(12, 0)), &future);
    QVERIFY(QFileInfo::exists(made));
    QCOMPARE(future, later);
    // Today's copy and the nine newest days before it.
    QCOMPARE(backups.filesOf(dbPath_), earlier.mid(std::max(0, before - 9)) + QStringList{made} + later);
}

void TestBackup::toolNamesTheLaterCopiesItKept() {
    QVERIFY(QDir().mkpath(folder_));
    const BackupFolder backups(folder_);
    const QDate today = QDate::currentDate();
    auto db = Database::open(dbPath_);
    QStringList later;
    for (int d = 1; d <= 11; ++d) {
        later << backups.fileFor(dbPath_, today.addDays(d));
        platform::copyDatabase(*db, later.back());
    }
    const Run r = tool({QStringLiteral("backup"), dbPath_, folder_});
    QCOMPARE(r.status, 0);
    const QStringList files = backups.filesOf(dbPath_);
    QCOMPARE(files.size(), 12);
    const QString made = files.first();
    QCOMPARE(r.out.trimmed(), dbtool::DbToolMessages::backedUp(dbPath_, made));
    QStringList told;
    for (const QString& f : later)
        told << dbtool::DbToolMessages::futureBackupKept(QStringLiteral("backup"), f);
    QCOMPARE(r.err.split(u'\n', Qt::SkipEmptyParts), told);
    QCOMPARE(files.mid(1), later);
}

// What killed programs left goes at the next start on the folder, before
// any change: the copy a restore to a new name was writing (at the start of
// any command on a file of that folder), and the full-size copy of a killed
// window in the backup folder (at the window's start). A file of such a
// name that is no copy, and a copy of a process still running, stay.
void TestBackup::leftoversGoAtTheNextStart() {
    QDir().mkpath(folder_);
    const BackupFolder backups(folder_);
    QProcess ended;
    ended.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(ended.waitForFinished());
    const QString dead = QString::fromLatin1(ended.readAllStandardOutput()).trimmed();
    const QString killedRestore = file(QStringLiteral("restored.mdb.part-") + dead);
    const QString notOurs = file(QStringLiteral("notes.txt.part-") + dead);
    const QString killedCopy = backups.temporaryFor(dbPath_).replace(
        QRegularExpression(QStringLiteral("part-\\d+")), QStringLiteral("part-") + dead);
    const QString liveCopy = backups.temporaryFor(dbPath_);
    for (const QString& f : {killedRestore, killedCopy, liveCopy})
        QVERIFY(QFile::copy(dbPath_, f));
    QFile t(notOurs);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("my notes\n");
    t.close();

    // Any command on another file of the folder.
    const QString other = file(QStringLiteral("other.mdb"));
    Database::create(other);
    QCOMPARE(test::tool({QStringLiteral("verify"), other}).status, 0);
    QVERIFY(!QFileInfo::exists(killedRestore));
    QVERIFY(QFileInfo::exists(notOurs));
    QVERIFY(QFileInfo::exists(killedCopy));

    // The window's start on the file, before its first change.
    auto db = Database::open(dbPath_);
    platform::ScriptedUi ui;
    {
        platform::DailyBackup backup(*db, folder_, ui);
        QVERIFY(!QFileInfo::exists(killedCopy));
        QVERIFY(QFileInfo::exists(liveCopy));
    }
    QFile::remove(liveCopy);
}

void TestBackup::onDemandNeverReplacesACopy() {
    const QDate day(2024, 3, 7);
    {
        auto db = Database::open(dbPath_);
        platform::ScriptedUi ui;
        ui.clock = QDateTime(day, QTime(9, 0));
        const auto copy = platform::backUpBeforeFirstWrite(*db, folder_, ui);
        addGame(*db, 1); // the window's change of the day
    }
    const BackupFolder backups(folder_);
    const QString dayCopy = backups.fileFor(dbPath_, day);
    QCOMPARE(gameCount(dayCopy), qint64(0));
    auto db = Database::open(dbPath_);
    const QDateTime at(day, QTime(12, 0, 0));
    const QString first = backups.backUp(*db, at);
    addGame(*db, 2);
    const QString second = backups.backUp(*db, at); // the same second
    QVERIFY(first != second);
    QVERIFY(first != dayCopy && second != dayCopy);
    QCOMPARE(gameCount(dayCopy), qint64(0)); // the copy from before the day's changes
    QCOMPARE(gameCount(first), qint64(1));
    QCOMPARE(gameCount(second), qint64(2));
    QCOMPARE(backups.filesOf(dbPath_), (QStringList{dayCopy, first, second}));
    // and the window's copy of the day is not stood in for by these
    QCOMPARE(backups.backUpOncePerDay(*db, day), dayCopy);
    QCOMPARE(gameCount(dayCopy), qint64(0));
}

// The window's day copy begun once the window is up: a change before that
// makes the copy itself; either way the day's copy is the file from before
// the change, and a start after the change makes nothing more.
void TestBackup::dayCopyBegunLater_data() {
    QTest::addColumn<bool>("startFirst");
    QTest::newRow("begun, then the change") << true;
    QTest::newRow("the change before it begins") << false;
}

void TestBackup::dayCopyBegunLater() {
    QFETCH(bool, startFirst);
    {
        auto db = Database::open(dbPath_);
        addGame(*db, 1);
    }
    const BackupFolder backups(folder_);
    platform::ScriptedUi ui;
    const QString dayCopy = backups.fileFor(dbPath_, ui.clock.date());
    {
        auto db = Database::open(dbPath_);
        platform::DailyBackup backup(*db, folder_, ui);
        QVERIFY(leftovers(folder_).isEmpty()); // nothing begun yet
        if (startFirst) {
            backup.start();
            QTRY_VERIFY(!leftovers(folder_).isEmpty());
        }
        addGame(*db, 2);
        QVERIFY(QFileInfo::exists(dayCopy));
        QCOMPARE(gameCount(dayCopy), qint64(1));
        backup.start(); // after the change: nothing more
        addGame(*db, 3);
    }
    QCOMPARE(gameCount(dayCopy), qint64(1));
    QCOMPARE(backups.filesOf(dbPath_), QStringList{dayCopy});
    QVERIFY(leftovers(folder_).isEmpty());
    QCOMPARE(ui.messages, QStringList{});
}

// A window left open over midnight: each day the file is changed on gets
// its copy, from before that day's first change, and only one.
void TestBackup::dayCopyForEveryDayChangedOn_data() {
    QTest::addColumn<bool>("begun"); // the first day's copy begun in the background
    QTest::newRow("begun in the background") << true;
    QTest::newRow("made by the first change") << false;
}

void TestBackup::dayCopyForEveryDayChangedOn() {
    QFETCH(bool, begun);
    const BackupFolder backups(folder_);
    const QDate first(2024, 2, 28);
    platform::ScriptedUi ui;
    ui.clock = QDateTime(first, QTime(23, 50));
    {
        auto db = Database::open(dbPath_);
        platform::DailyBackup backup(*db, folder_, ui);
        if (begun)
            backup.start();
        addGame(*db, 1);
        ui.clock = QDateTime(first.addDays(1), QTime(0, 10)); // past midnight
        addGame(*db, 2);
        addGame(*db, 3);
        ui.clock = QDateTime(first.addDays(3), QTime(9, 0)); // a day left out
        addGame(*db, 4);
        backup.start(); // after the first change: nothing more
    }
    const QStringList days{backups.fileFor(dbPath_, first),
                           backups.fileFor(dbPath_, first.addDays(1)),
                           backups.fileFor(dbPath_, first.addDays(3))};
    QCOMPARE(backups.filesOf(dbPath_), days);
    QCOMPARE(gameCount(days[0]), qint64(0));
    QCOMPARE(gameCount(days[1]), qint64(1));
    QCOMPARE(gameCount(days[2]), qint64(3));
    QCOMPARE(ui.messages, QStringList{});
    QVERIFY(leftovers(folder_).isEmpty());
}

// What stands under the day's copy's name and is no whole copy is never
// taken for it: it is set aside under a name told to the user, and the
// day's copy is made under its own name.
void TestBackup::notACopyInTheDayCopysPlaceIsSetAside_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("begun");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString whole = dir.filePath(QStringLiteral("whole.mdb"));
    Database::create(whole);
    {
        auto db = Database::open(whole);
        for (int i = 1; i <= 300; ++i)
            addGame(*db, i);
    }
    QFile f(whole);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray copy = f.readAll();
    QVERIFY(copy.size() > 4 * 4096);
    QTest::newRow("an empty file") << QByteArray() << false;
    QTest::newRow("an empty file, the copy begun") << QByteArray() << true;
    QTest::newRow("a text") << QByteArray("my notes\n") << true;
    QTest::newRow("a copy cut short") << copy.left(copy.size() / 2) << false;
    QTest::newRow("a copy cut short, the copy begun") << copy.left(copy.size() / 2) << true;
}

void TestBackup::notACopyInTheDayCopysPlaceIsSetAside() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, begun);
    QVERIFY(QDir().mkpath(folder_));
    const BackupFolder backups(folder_);
    platform::ScriptedUi ui;
    const QString target = backups.fileFor(dbPath_, ui.clock.date());
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }
    QVERIFY(!backups.holdsDayCopy(dbPath_, ui.clock.date()));
    {
        auto db = Database::open(dbPath_);
        platform::DailyBackup backup(*db, folder_, ui);
        if (begun) {
            backup.start();
            QTRY_VERIFY(!leftovers(folder_).isEmpty());
        }
        addGame(*db, 1);
        addGame(*db, 2);
    }
    const QString aside = target + QStringLiteral(".set-aside");
    QCOMPARE(ui.messages, QStringList{platform::PlatformMessages::dayCopySetAside(target, aside)});
    QFile kept(aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);
    QCOMPARE(backups.filesOf(dbPath_), QStringList{target});
    QCOMPARE(gameCount(target), qint64(0));
    QVERIFY(leftovers(folder_).isEmpty());
}

void TestBackup::dayCopyMadeInTheBackground() {
    {
        auto db = Database::open(dbPath_);
        addGame(*db, 1);
    }
    const BackupFolder backups(folder_);
    platform::ScriptedUi ui;
    const QString dayCopy = backups.fileFor(dbPath_, ui.clock.date());
    {
        // A run that changes nothing leaves no copy and nothing else.
        auto db = Database::open(dbPath_);
        const auto copy = platform::backUpBeforeFirstWrite(*db, folder_, ui);
        QTRY_VERIFY(!leftovers(folder_).isEmpty()); // the copy, under way or done
        QCOMPARE(gameCount(dbPath_), qint64(1));
    }
    QVERIFY(!QFileInfo::exists(dayCopy));
    QVERIFY(leftovers(folder_).isEmpty());
    QVERIFY(backups.filesOf(dbPath_).isEmpty());
    {
        auto db = Database::open(dbPath_);
        platform::DailyCopy copy(dbPath_, folder_);
        copy.wait();
        QVERIFY(copy.done());
        // Not a copy of the day until it is put in place.
        QVERIFY(backups.filesOf(dbPath_).isEmpty());
        addGame(*db, 2);
        // It holds the file as it was when it was made.
        QCOMPARE(copy.finish(ui.clock.date()), dayCopy);
        QCOMPARE(gameCount(dayCopy), qint64(1));
    }
    QVERIFY(leftovers(folder_).isEmpty());
}

void TestBackup::closeBeforeTheCopyEndsLeavesNothing() {
    {
        auto db = Database::open(dbPath_);
        std::vector<QVariantList> rows;
        for (int i = 0; i < 20000; ++i)
            rows.push_back({QStringLiteral("2024/03/07"), i + 1, QStringLiteral("2222222222")});
        db->executeBatch(
            QStringLiteral("INSERT INTO Score (gamedate, gameno, F1pin) VALUES (?, ?, ?)"), rows);
    }
    for (int i = 0; i < 5; ++i) {
        platform::DailyCopy copy(dbPath_, folder_);
    }
    QVERIFY(leftovers(folder_).isEmpty());
    QVERIFY(BackupFolder(folder_).filesOf(dbPath_).isEmpty());
}

void TestBackup::unusableFolderFailsAndLeavesNothing() {
    // A file where the folder should be.
    QFile blocker(folder_);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto db = Database::open(dbPath_);
    QVERIFY_THROWS_EXCEPTION(
        platform::DbError,
        BackupFolder(folder_).backUp(*db, QDateTime(QDate(2024, 3, 7), QTime(9, 0))));
    // A target in a folder that is not there: nothing left behind either.
    const QString target = file(QStringLiteral("missing/copy.mdb"));
    QVERIFY_THROWS_EXCEPTION(platform::DbError, platform::copyDatabase(*db, target));
    QVERIFY(!QFileInfo::exists(target));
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
    const auto copy = platform::backUpBeforeFirstWrite(*db, folder_, ui);
    registerTwoGames(*db, ui);
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messages.join(QLatin1Char('|'))));
    QCOMPARE(gameCount(dbPath_), qint64(2));
    // One copy, dated by the program's clock, from before the first game.
    const QStringList files = BackupFolder(folder_).filesOf(dbPath_);
    QCOMPARE(files, QStringList{BackupFolder(folder_).fileFor(dbPath_, ui.clock.date())});
    QCOMPARE(gameCount(files.first()), qint64(0));
}

void TestBackup::failedBackupDoesNotBlockRegister() {
    QFile blocker(folder_);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto db = Database::open(dbPath_);
    platform::ScriptedUi ui;
    const auto copy = platform::backUpBeforeFirstWrite(*db, folder_, ui);
    registerTwoGames(*db, ui);
    // Told once, and both games stored all the same.
    QCOMPARE(ui.messages.size(), 1);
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
    const QStringList files = BackupFolder(folder_).filesOf(dbPath_);
    QCOMPARE(files.size(), 1);
    const QString backup = files.first();
    QCOMPARE(b.out.trimmed(), dbtool::DbToolMessages::backedUp(dbPath_, backup));
    QCOMPARE(gameCount(backup), qint64(2));

    // Into a new file, then over the changed original with --force.
    const QString fresh = file(QStringLiteral("fresh.mdb"));
    Run r = tool({QStringLiteral("restore"), backup, fresh});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out.trimmed(), dbtool::DbToolMessages::restored(backup, fresh));
    QCOMPARE(gameCount(fresh), qint64(2));
    {
        auto db = Database::open(dbPath_);
        addGame(*db, 3);
    }
    r = tool({QStringLiteral("restore"), QStringLiteral("--force"), backup, dbPath_});
    QCOMPARE(r.status, 0);
    QCOMPARE(gameCount(dbPath_), qint64(2));
    QVERIFY(leftovers(tmp_->path()).isEmpty());
}

void TestBackup::restoreOverAKilledWrite() {
    const QString backup = file(QStringLiteral("backup.mdb"));
    Database::create(backup);
    {
        auto db = Database::open(backup);
        addGame(*db, 1);
        addGame(*db, 2);
    }
    {
        auto db = Database::open(dbPath_);
        for (int i = 0; i < 50; ++i)
            addGame(*db, 100 + i);
    }
    const QString killed = file(QStringLiteral("killed.mdb"));
    copyKilledMidWrite(dbPath_, killed);
    const Run r = tool({QStringLiteral("restore"), QStringLiteral("--force"), backup, killed});
    QCOMPARE(r.status, 0);
    // The journal was rolled back into the old file before the backup went
    // in; the next open has nothing to play into the copy.
    QVERIFY(!QFileInfo::exists(killed + QStringLiteral("-journal")));
    // verify finds what it finds in the backup itself (its games are bare), no damage.
    QCOMPARE(tool({QStringLiteral("verify"), killed}).status,
             tool({QStringLiteral("verify"), backup}).status);
    QCOMPARE(gameCount(killed), qint64(2));
    QVERIFY(leftovers(tmp_->path()).isEmpty());
}

void TestBackup::restoreRefusedWhileAnotherProgramHasTheFile() {
    const QString backup = file(QStringLiteral("backup.mdb"));
    Database::create(backup);
    {
        auto db = Database::open(dbPath_);
        addGame(*db, 1);
    }
    const QStringList args{QStringLiteral("restore"), QStringLiteral("--force"), backup, dbPath_};
    {
        // The file open as the window and a writing command hold it.
        const auto lock = platform::FileLock::shared(dbPath_);
        QVERIFY(lock);
        auto db = Database::open(dbPath_);
        const Run r = toolProcess(args);
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err.trimmed(), dbtool::DbToolMessages::targetInUse(dbPath_));
        QCOMPARE(gameCount(dbPath_), qint64(1));
        // and a restore under way keeps the window out
        db.reset();
    }
    {
        const auto restoring = platform::FileLock::exclusive(dbPath_);
        QVERIFY(restoring);
        QVERIFY_THROWS_EXCEPTION(platform::DbError, platform::FileLock::shared(dbPath_));
        QVERIFY(!platform::FileLock::exclusive(dbPath_));
    }
    const Run r = toolProcess(args);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(gameCount(dbPath_), qint64(0));
}

void TestBackup::restoreRefusesWhatVerifyCallsDamaged_data() {
    QTest::addColumn<bool>("indexEmptied");
    QTest::addColumn<int>("verifyStatus");
    QTest::addColumn<int>("status");
    QTest::newRow("index disagrees with its table") << true << 2 << 2;
    QTest::newRow("games with problems, no damage") << false << 1 << 0;
}

void TestBackup::restoreRefusesWhatVerifyCallsDamaged() {
    QFETCH(bool, indexEmptied);
    QFETCH(int, verifyStatus);
    QFETCH(int, status);
    const QString backup = file(QStringLiteral("backup.mdb"));
    Database::create(backup);
    {
        auto db = Database::open(backup);
        addGame(*db, 1);
        addWrongScore(*db);
    }
    if (indexEmptied)
        emptyTheIndex(backup);
    QCOMPARE(tool({QStringLiteral("verify"), backup}).status, verifyStatus);
    const Run r = tool({QStringLiteral("restore"), QStringLiteral("--force"), backup, dbPath_});
    QCOMPARE(r.status, status);
    if (status == 0) {
        QCOMPARE(gameCount(dbPath_), qint64(2));
    } else {
        QVERIFY2(r.err.startsWith(dbtool::DbToolMessages::backupDamaged(backup, {})),
                 qPrintable(r.err));
        QCOMPARE(gameCount(dbPath_), qint64(0)); // untouched
    }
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
