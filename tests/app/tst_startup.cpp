// Start-up end to end: real database files, a settings store of the test's
// own, the chooser driven while it is shown modally, and the sheet it opens.
#include "AppTestSupport.h"

#include "app/AboutForm.h"
#include "app/AppMessages.h"
#include "app/Shell.h"
#include "balls/widgets/BowlSetting.h"
#include "platform/core/DbError.h"
#include "platform/core/FileVersion.h"
#include "platform/core/FileLock.h"
#include "platform/core/Ui.h"
#include "platform/widgets/WindowPlacement.h"
#include "records/core/GameListModel.h"
#include "records/widgets/GameFind.h"
#include "sheet/core/SheetMessages.h"
#include "sheet/widgets/GameScore.h"
#include "sheet/widgets/KeyList.h"
#include "stats/widgets/ScoreCalc.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace pinvora;
using app::DBFileSet;
using apptest::ChooserScript;

namespace {

// The message start-up shows for the failure that opening path gives.
QString failureMessage(const QString& path) {
    // The path is really opened, so the expected text comes from the same kind of error that
    // start-up meets. The file must therefore be in the state the start sees: call this after any
    // tampering, and while a missing file is still missing. On success the returned database is
    // dropped at once.
    try {
        platform::Database::open(path);
    } catch (const platform::DbError& e) {
        // Description, one space, then the number: failureShowsMessageThenChooser relies on this
        // shape when it looks for the number between a space and a line break.
        return app::AppMessages::startupFailed(e.description() + QLatin1Char(' ') +
                                               QString::number(e.number()));
    }
    // Returned instead of thrown, so a file that opens by mistake shows up as a readable mismatch
    // in the caller's comparison.
    return QStringLiteral("(opens without error)");
}

// Changes a database file through plain Qt SQL rather than platform::Database, so a test can take
// away an index or a table, or raise the version, before the program first sees the file.
void runSql(const QString& path, const QString& sql) {
    // The connection name is fixed, so two calls must not overlap. It is removed again at the end,
    // which lets the next data row use the same name.
    const QString name = QStringLiteral("tamper");
    {
        // The inner block makes the query and the connection handle go out of scope before
        // removeDatabase. Qt requires that: removing a connection that is still referenced gives a
        // warning and leaves its queries unusable.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// While it lasts, no file of this process can grow beyond a few bytes:
// every write fails as on a full disk, and what is there stays readable.
class DiskFull {
public:
    DiskFull() {
        // Going over the file size limit raises SIGXFSZ, whose default action ends the process.
        // With the signal ignored, the write call returns an error instead, which is what the
        // program under test has to handle. The destructor puts back the limit only, so the signal
        // stays ignored for the rest of the run.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &before_);
        // Starting from a copy of the old limits leaves the hard limit alone. Only the soft one is
        // lowered, and a process without privileges may raise that again up to the hard limit, so
        // the destructor can undo this.
        rlimit tiny = before_;
        // The limit is an offset in the file, not an amount per write. Writing 40 bytes to an
        // empty file stores the first 16, and the next write, starting at offset 16, fails.
        tiny.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    // The limit ends with the object's scope, so the scope decides which writes fail. Keep it
    // around the one click under test, because the limit holds for the whole process, database
    // files included.
    ~DiskFull() { ::setrlimit(RLIMIT_FSIZE, &before_); }
    // A copy would lift the limit as soon as the first of the two objects was destroyed.
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit before_{};
};

} // namespace

// Each test prepares the stored path and the files, queues steps for the windows to come, and only
// then starts the program or clicks a button on the sheet. The order matters because a modal
// window blocks that call: the steps run inside it, while the window is open, and the checks after
// it see the final state. What the user would have been told or asked is read from ui, and what
// was remembered from settings.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // Must come before the first init(), which deletes the program's data folder: in test mode
    // that location is separate from the real user's. Qt Test calls initTestCase once, ahead of
    // the first init().
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void firstRunChoosesFileAndShowsSheet();
    void firstRunKeepsTheUsersFile();
    void firstRunWithUnwritableSettingsSaysSo();
    void notARegularFileRefusedAtOnce_data();
    void notARegularFileRefusedAtOnce();
    void resetModeWithUnwritableSettingsKeepsRunning();
    void storedPathOpensWithoutChooser();
    void firstStartShowsTheKeyListOnce();
    void failureShowsMessageThenChooser_data();
    void failureShowsMessageThenChooser();
    void secondFailureAsksAgain();
    void cancelWithoutStoredPathEnds();
    void cancelDuringRecoveryRetriesStoredPath();
    void cancelDuringRecoveryWhileStoredPathStillFails();
    void quitEndsAtOnce();
    void resetModeAnswerNoKeepsChooserOpen();
    void resetModeOkStoresAndEnds();
    void resetModeDoubleClickStoresAndEndsSilently();
    void resetModeCancelKeepsDatabase();
    void aboutIsCentredEachTime();
    void sheetButtonsReachTheirCommands();

private:
    // Returns null when start-up ended without a database, otherwise the shell with its sheet. The
    // shell is started on this test's store and ui, so the checks read the same objects that the
    // program used.
    std::unique_ptr<app::Shell> runMain() { return app::Main(*settings->store, ui, exeFolder); }
    std::unique_ptr<app::Shell> runningShell(); // stored data/games.mdb, opened

    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<apptest::TestSettings> settings;
    // Stands in for message boxes, questions and the end of the program. Ending is only counted in
    // endCalls, so a test goes on running and can check what happened around it.
    platform::ScriptedUi ui;
    QString exeFolder; // holds the default pinvora.mdb
    QString dataFolder;
    QString userData; // the program's data folder in QStandardPaths' test mode
};

// Runs before every test and every data row, so that no stored path, recorded message or database
// file carries over from one to the next.
void StartupTest::init() {
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    settings = std::make_unique<apptest::TestSettings>();
    // Replaces the records and any queued answers with empty ones. A test that queues no answer
    // gets Yes to its questions: resetModeOkStoresAndEnds depends on it, while
    // resetModeAnswerNoKeepsChooserOpen queues its own No.
    ui = platform::ScriptedUi{};
    exeFolder = tmp->filePath(QStringLiteral("bin"));
    dataFolder = tmp->filePath(QStringLiteral("data"));
    // The first file is the template beside the executable. Of those in the data folder, games.mdb
    // is the usual stored file, other.mdb the one to switch to, and junk.mdb exists but is not a
    // database.
    apptest::makeDb(exeFolder + QStringLiteral("/pinvora.mdb"));
    apptest::makeDb(dataFolder + QStringLiteral("/games.mdb"));
    apptest::makeDb(dataFolder + QStringLiteral("/other.mdb"));
    apptest::makeJunk(dataFolder + QStringLiteral("/junk.mdb"));
    userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Without this, a pinvora.mdb copied by an earlier test would still be there and the next
    // first run would not be one. removeRecursively also returns true when the folder does not
    // exist.
    QVERIFY(QDir(userData).removeRecursively());
}

// Shells are local to the test functions, so they are gone by now. That order is needed: a shell
// is started with a reference to the store that is destroyed here, and its database lies in the
// temporary folder.
void StartupTest::cleanup() {
    settings.reset();
    tmp.reset();
}

// May be called more than once in a test: each call is a new start on the same settings, as
// firstStartShowsTheKeyListOnce uses it.
std::unique_ptr<app::Shell> StartupTest::runningShell() {
    settings->store->write(app::kSetSection, app::kDbPathKey,
                           dataFolder + QStringLiteral("/games.mdb"));
    return runMain();
}

void StartupTest::firstRunChoosesFileAndShowsSheet() {
    ChooserScript script;
    script.then([&](DBFileSet* d) {
        // The chooser starts in the user's data folder, which now holds an
        // empty database copied from the one beside the executable.
        QCOMPARE(d->folderList()->path(), userData);
        QCOMPARE(d->fileList()->folder(), userData);
        // OK is disabled until a file is picked. The folder being preset is not enough, so the
        // click on the file below is a required step.
        QVERIFY(!d->okButton()->isEnabled());
        apptest::clickFile(d, QStringLiteral("pinvora.mdb"));
        QVERIFY(d->okButton()->isEnabled());
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    const auto shell = runMain();

    QVERIFY(shell);
    QCOMPARE(script.stepsRun(), 1);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(ui.messages, QStringList{});
    QCOMPARE(ui.endCalls, 0);
    const QString chosen = userData + QStringLiteral("/pinvora.mdb");
    QCOMPARE(settings->dbPath(), chosen);
    QCOMPARE(shell->state().DbFilePath, chosen);
    QVERIFY(!shell->state().DbResetMode);
    QVERIFY(shell->state().AppDatabase);
    QCOMPARE(shell->state().AppDatabase->path(), chosen);
    QVERIFY(shell->state().Games);

    sheet::GameScore* sheet = shell->sheet();
    QVERIFY(sheet && sheet->isVisible());
    QCOMPARE(sheet->box(sheet::SheetBox::Year)->text(), QStringLiteral("2024"));
    QCOMPARE(sheet->box(sheet::SheetBox::Month)->text(), QStringLiteral("3"));
    QCOMPARE(sheet->box(sheet::SheetBox::Day)->text(), QStringLiteral("7"));
    QCOMPARE(sheet->box(sheet::SheetBox::GameNumber)->text(), QStringLiteral("1"));
    // The copied database holds no games, and the sheet accordingly offers game number 1 above.
    QCOMPARE(shell->state().Games->count(), 0);
    // The template beside the executable is never the user's file.
    QVERIFY(chosen != exeFolder + QStringLiteral("/pinvora.mdb"));
}

// A pinvora.mdb already in the data folder is the user's: never replaced.
void StartupTest::firstRunKeepsTheUsersFile() {
    const QString mine = userData + QStringLiteral("/pinvora.mdb");
    // Junk serves better than a valid database here: if the template were copied over it, the
    // bytes would be sure to differ. The step below presses Quit, so the file is never chosen or
    // opened as a database.
    apptest::makeJunk(mine);
    QFile f(mine);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    ChooserScript script;
    script.then([&](DBFileSet* d) {
        QCOMPARE(d->folderList()->path(), userData);
        QTest::mouseClick(d->quitButton(), Qt::LeftButton);
    });
    QVERIFY(!runMain());
    QCOMPARE(script.stepsRun(), 1);
    // The same QFile is opened a second time, so this reads what is on disk after the start and
    // not the bytes kept in before.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// The settings file cannot be written (the disk is full): the chosen file
// opens for this run, and the user learns why the chooser will be back at
// the next start.
void StartupTest::firstRunWithUnwritableSettingsSaysSo() {
    ChooserScript script;
    script.then([&](DBFileSet* d) {
        QVERIFY(d->folderList()->setPath(dataFolder));
        apptest::clickFile(d, QStringLiteral("games.mdb"));
        // Set up only after the folder and file are chosen, and lifted when the step returns. The
        // failing writes are thus those made by the OK click itself.
        const DiskFull full;
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    const auto shell = runMain();

    QVERIFY(shell);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(ui.messages,
             QStringList{app::AppMessages::pathNotStoredAskAgain(settings->store->fileName())});
    QCOMPARE(shell->state().AppDatabase->path(), dataFolder + QStringLiteral("/games.mdb"));
    QCOMPARE(settings->dbPath(), QString());
    QVERIFY(shell->sheet()->isVisible());
}

void StartupTest::notARegularFileRefusedAtOnce_data() {
    QTest::addColumn<QString>("path"); // "" for a pipe made in the data folder
    // The pipe cannot be named here, since the temporary folder does not exist until init() has
    // run for the row. The empty path is replaced in the test.
    QTest::newRow("pipe") << "";
    QTest::newRow("device") << "/dev/null";
}

// A pipe or a device as the stored file is refused before anything reads
// from it, and the chooser comes. (Reading a pipe would wait for a writer
// for ever; the watch below plays that writer after a while, so a start
// that waits fails the test instead of hanging it.)
void StartupTest::notARegularFileRefusedAtOnce() {
    QFETCH(QString, path);
    if (path.isEmpty()) {
        path = dataFolder + QStringLiteral("/pipe.mdb");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    settings->store->write(app::kSetSection, app::kDbPathKey, path);
    // Both flags are shared between the watching thread and the test's own, hence atomic. done
    // says that start-up got past the stored file, blocked that the watch had to step in.
    std::atomic<bool> done{false};
    std::atomic<bool> blocked{false};
    std::thread watch([&] {
        // 500 rounds of 10 ms give start-up about five seconds. The flag is looked at in each
        // round, so a passing test waits no longer than one more round for the thread.
        for (int i = 0; i < 500 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Only the pipe's name ends in .mdb. For the device row the thread leaves here and blocked
        // stays false, as there is no writer to play.
        if (done || !path.endsWith(QLatin1String(".mdb")))
            return;
        blocked = true;
        // With O_NONBLOCK, opening a pipe for writing fails at once when nobody is reading, so the
        // watch cannot get stuck itself. If a reader is waiting, the open followed by the close
        // gives it an end of file and lets it go on.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    ChooserScript script;
    script.then([&](DBFileSet* d) {
        done = true;
        QVERIFY(d->folderList()->setPath(dataFolder));
        apptest::clickFile(d, QStringLiteral("games.mdb"));
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    const auto shell = runMain();
    // Set again in case no chooser came up. The join has to stand before the checks: a failing
    // QVERIFY returns from the function, and destroying a thread that is still joinable ends the
    // whole process.
    done = true;
    watch.join();

    QVERIFY(!blocked);
    QVERIFY(shell);
    QCOMPARE(script.stepsRun(), 1);
    // Built by hand and not with failureMessage(), because that would open the pipe or device from
    // the test itself.
    const platform::DbError refused(platform::dberr::CannotOpenFile,
                                    app::AppMessages::notARegularFile(path));
    QCOMPARE(ui.messages, QStringList{app::startupErrorText(refused)});
    QCOMPARE(shell->state().AppDatabase->path(), dataFolder + QStringLiteral("/games.mdb"));
}

void StartupTest::storedPathOpensWithoutChooser() {
    ChooserScript script; // no step: a chooser would count as unexpected
    const auto shell = runningShell();
    QVERIFY(shell);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(ui.messages, QStringList{});
    QCOMPARE(shell->state().AppDatabase->path(), dataFolder + QStringLiteral("/games.mdb"));
    QVERIFY(shell->state().DbPathSet);
    QVERIFY(shell->sheet()->isVisible());
    // The open file is held: a restore would be refused, until the file is closed.
    const QString path = dataFolder + QStringLiteral("/games.mdb");
    QVERIFY(!platform::FileLock::exclusive(path));
    shell->closeDatabase();
    QVERIFY(platform::FileLock::exclusive(path));
}

// The sheet comes up with the keys on its racks. The first start opens the
// key list by itself, naming F1; later starts leave it closed.
void StartupTest::firstStartShowsTheKeyListOnce() {
    for (int start = 0; start < 2; ++start) {
        const auto shell = runningShell();
        QVERIFY(shell);
        sheet::GameScore* sheet = shell->sheet();
        sheet->activateWindow();
        // Focus is given only in an active window: QApplication::focusWidget() is null until then,
        // so the comparison below must wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        QCOMPARE(QApplication::focusWidget(), sheet);
        if (start == 0) {
            QVERIFY(sheet->keyList() && sheet->keyList()->isVisible());
            QVERIFY(sheet->keyList()->text().startsWith(sheet::SheetMessages::keyListHint()));
        } else {
            // On later starts the list is not merely hidden: the sheet has none, and the pointer
            // is null.
            QVERIFY(!sheet->keyList());
        }
    }
    QCOMPARE(ui.messages, QStringList{});
}

void StartupTest::failureShowsMessageThenChooser_data() {
    QTest::addColumn<QString>("stored"); // relative to the temporary folder
    QTest::addColumn<QString>("sql");    // run on the stored file first, when given
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("chooserFolder"); // "data", or "" for the user's data folder

    // Rows with SQL begin as a good database and have one thing spoiled, so the number shows which
    // check refused the file. Rows without SQL use the path as it is: missing, or junk made by
    // init().
    QTest::newRow("missing file") << "data/gone.mdb"
                                  << "" << platform::dberr::FileNotFound << "data";
    QTest::newRow("not a database") << "data/junk.mdb"
                                    << "" << platform::dberr::NotADatabase << "data";
    QTest::newRow("no index DateNo")
        << "data/noindex.mdb"
        << "DROP INDEX DateNo" << platform::dberr::IndexNotFound << "data";
    QTest::newRow("no table Score")
        << "data/noscore.mdb"
        << "DROP TABLE Score" << platform::dberr::TableNotFound << "data";
    // One above the current version is the smallest that counts as newer, and it stays so when
    // kFileVersion is raised.
    QTest::newRow("newer file version")
        << "data/newer.mdb"
        << QStringLiteral("PRAGMA user_version = %1").arg(platform::kFileVersion + 1)
        << platform::dberr::NewerFile << "data";
    QTest::newRow("folder does not exist") << "nowhere/games.mdb"
                                           << "" << platform::dberr::FileNotFound << "";
}

void StartupTest::failureShowsMessageThenChooser() {
    QFETCH(QString, stored);
    QFETCH(QString, sql);
    QFETCH(int, number);
    QFETCH(QString, chooserFolder);

    const QString path = tmp->filePath(stored);
    // The file is made only for rows that spoil it. Creating it for the others would turn a
    // missing file into a good one.
    if (!sql.isEmpty()) {
        apptest::makeDb(path);
        runSql(path, sql);
    }
    const QString expected = failureMessage(path);
    // The expected text comes from the program's own code, so comparing it with the shown message
    // would not notice a wrong error number. This check pins the number. The space and line break
    // around it matter: looking for " 12\n" does not match a text that ends its line with 312.
    QVERIFY2(expected.contains(QStringLiteral(" %1\n").arg(number)), qPrintable(expected));
    settings->store->write(app::kSetSection, app::kDbPathKey, path);

    ChooserScript script;
    script.then([&](DBFileSet* d) {
        // The message came before the chooser.
        QCOMPARE(ui.messages, QStringList{expected});
        // A folder that is gone: the user's data folder instead.
        QCOMPARE(d->folderList()->path(),
                 chooserFolder.isEmpty() ? userData : tmp->filePath(chooserFolder));
        // Needed for the row whose chooser opens in the user's data folder. For the others it sets
        // the folder that is already shown.
        QVERIFY(d->folderList()->setPath(dataFolder));
        apptest::clickFile(d, QStringLiteral("games.mdb"));
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    const auto shell = runMain();

    QVERIFY(shell);
    QCOMPARE(script.stepsRun(), 1);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(ui.messages, QStringList{expected});
    QCOMPARE(ui.endCalls, 0);
    QCOMPARE(settings->dbPath(), dataFolder + QStringLiteral("/games.mdb"));
    QCOMPARE(shell->state().AppDatabase->path(), dataFolder + QStringLiteral("/games.mdb"));
    QVERIFY(shell->sheet()->isVisible());
}

void StartupTest::secondFailureAsksAgain() {
    const QString gone = dataFolder + QStringLiteral("/gone.mdb");
    const QString junk = dataFolder + QStringLiteral("/junk.mdb");
    settings->store->write(app::kSetSection, app::kDbPathKey, gone);

    ChooserScript script;
    // One step per chooser: the first picks a file that exists but cannot be opened, the second a
    // good one. No folder has to be set, since gone.mdb is missing but its folder is there.
    script
        .then([&](DBFileSet* d) {
            apptest::clickFile(d, QStringLiteral("junk.mdb"));
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        })
        .then([&](DBFileSet* d) {
            // The file that failed second is the stored one now.
            QCOMPARE(settings->dbPath(), junk);
            // The choice made in the first chooser is not carried over, so a file must be clicked
            // again before OK works.
            QVERIFY(!d->okButton()->isEnabled());
            apptest::clickFile(d, QStringLiteral("games.mdb"));
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
    const auto shell = runMain();

    QVERIFY(shell);
    QCOMPARE(script.stepsRun(), 2);
    QCOMPARE(script.unexpected(), 0);
    // The order counts: first the stored file, then the one picked instead. Neither path is
    // changed during the run, so opening them again here gives the same errors.
    QCOMPARE(ui.messages, (QStringList{failureMessage(gone), failureMessage(junk)}));
    QCOMPARE(shell->state().AppDatabase->path(), dataFolder + QStringLiteral("/games.mdb"));
    QCOMPARE(settings->dbPath(), dataFolder + QStringLiteral("/games.mdb"));
}

void StartupTest::cancelWithoutStoredPathEnds() {
    ChooserScript script;
    script.then([&](DBFileSet* d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); });
    const auto shell = runMain();

    QVERIFY(!shell);
    QCOMPARE(script.stepsRun(), 1);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(ui.messages, QStringList{app::AppMessages::noFileMessage()});
    QCOMPARE(ui.endCalls, 1);
    QCOMPARE(settings->dbPath(), QString());
}

void StartupTest::cancelDuringRecoveryRetriesStoredPath() {
    const QString late = dataFolder + QStringLiteral("/late.mdb");
    settings->store->write(app::kSetSection, app::kDbPathKey, late);

    ChooserScript script;
    script.then([&](DBFileSet* d) {
        // The stored file turns up (a drive mounted late) before Cancel.
        apptest::makeDb(late);
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    });
    const auto shell = runMain();

    QVERIFY(shell);
    QCOMPARE(script.unexpected(), 0);
    // The one message is from the first attempt, when the file was still missing. Cancel then
    // tries the stored path again, and this time it opens.
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.endCalls, 0);
    QCOMPARE(shell->state().AppDatabase->path(), late);
    QCOMPARE(settings->dbPath(), late);
}

void StartupTest::cancelDuringRecoveryWhileStoredPathStillFails() {
    const QString gone = dataFolder + QStringLiteral("/gone.mdb");
    settings->store->write(app::kSetSection, app::kDbPathKey, gone);

    ChooserScript script;
    // Cancel leads to another attempt, another message and another chooser for as long as the file
    // fails. The second step uses Quit, which ends the program.
    script.then([&](DBFileSet* d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); })
        .then([&](DBFileSet* d) { QTest::mouseClick(d->quitButton(), Qt::LeftButton); });
    const auto shell = runMain();

    QVERIFY(!shell);
    QCOMPARE(script.stepsRun(), 2);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(ui.messages, (QStringList{failureMessage(gone), failureMessage(gone)}));
    QCOMPARE(ui.endCalls, 1);
    // Neither Cancel nor Quit clears the stored path, so a file that comes back later can still be
    // opened at the next start.
    QCOMPARE(settings->dbPath(), gone);
}

void StartupTest::quitEndsAtOnce() {
    ChooserScript script;
    script.then([&](DBFileSet* d) {
        // A file is selected first to show that Quit drops the selection: nothing is stored, asked
        // or reported, in contrast to Cancel, which shows a message when no path is stored.
        apptest::clickFile(d, QStringLiteral("pinvora.mdb"));
        QTest::mouseClick(d->quitButton(), Qt::LeftButton);
    });
    const auto shell = runMain();

    QVERIFY(!shell);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(ui.messages, QStringList{});
    QCOMPARE(ui.questions, QStringList{});
    QCOMPARE(ui.endCalls, 1);
    QCOMPARE(settings->dbPath(), QString());
}

void StartupTest::resetModeAnswerNoKeepsChooserOpen() {
    const auto shell = runningShell();
    QVERIFY(shell);
    // Kept to compare addresses at the end. An equal path would not tell whether the database had
    // been closed and opened again; the same object does.
    platform::Database* before = shell->state().AppDatabase.get();

    ui.answers = {false};
    DBFileSet* first = nullptr;
    ChooserScript script;
    // Answering No returns to the chooser that is already open, so the second step runs on the
    // same window and not on a new one.
    script
        .then([&](DBFileSet* d) {
            first = d;
            QCOMPARE(d->folderList()->path(), dataFolder);
            apptest::clickFile(d, QStringLiteral("other.mdb"));
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        })
        .then([&](DBFileSet* d) {
            // Still the same chooser, still open, nothing stored.
            QCOMPARE(d, first);
            QCOMPARE(settings->dbPath(), dataFolder + QStringLiteral("/games.mdb"));
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        });
    QTest::mouseClick(shell->sheet()->button(sheet::SheetButton::DbSet), Qt::LeftButton); // DB Set

    QCOMPARE(script.stepsRun(), 2);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(ui.questions, QStringList{app::AppMessages::resetQuestion()});
    QCOMPARE(ui.questionIcons, QList<platform::Ui::Icon>{platform::Ui::Icon::Question});
    QCOMPARE(ui.messages, QStringList{});
    QCOMPARE(ui.endCalls, 0);
    // The mode stays set after the chooser is cancelled, whereas after a first run it is false.
    QVERIFY(shell->state().DbResetMode);
    QCOMPARE(shell->state().DbFilePath, dataFolder + QStringLiteral("/games.mdb"));
    QCOMPARE(shell->state().AppDatabase.get(), before);
}

void StartupTest::resetModeOkStoresAndEnds() {
    const auto shell = runningShell();
    QVERIFY(shell);
    ChooserScript script;
    script.then([&](DBFileSet* d) {
        apptest::clickFile(d, QStringLiteral("other.mdb"));
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(shell->sheet()->button(sheet::SheetButton::DbSet), Qt::LeftButton);

    QCOMPARE(script.stepsRun(), 1);
    QCOMPARE(ui.questions, QStringList{app::AppMessages::resetQuestion()});
    QCOMPARE(ui.messages, QStringList{app::AppMessages::restartMessage()});
    QCOMPARE(ui.endCalls, 1);
    // The new path is stored for the next start only. Nothing is reopened now, which is why the
    // database checked below is still the old one.
    QCOMPARE(settings->dbPath(), dataFolder + QStringLiteral("/other.mdb"));
    // The running program keeps the database it opened.
    QCOMPARE(shell->state().AppDatabase->path(), dataFolder + QStringLiteral("/games.mdb"));
}

void StartupTest::resetModeDoubleClickStoresAndEndsSilently() {
    const auto shell = runningShell();
    QVERIFY(shell);
    ChooserScript script;
    // A double click picks and confirms in one go. The question is still asked and the end still
    // comes, but the restart message that follows the OK button is left out.
    script.then(
        [&](DBFileSet* d) { apptest::clickFile(d, QStringLiteral("other.mdb"), /*twice=*/true); });
    QTest::mouseClick(shell->sheet()->button(sheet::SheetButton::DbSet), Qt::LeftButton);

    QCOMPARE(script.stepsRun(), 1);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(ui.questions, QStringList{app::AppMessages::resetQuestion()});
    QCOMPARE(ui.messages, QStringList{});
    QCOMPARE(ui.endCalls, 1);
    QCOMPARE(settings->dbPath(), dataFolder + QStringLiteral("/other.mdb"));
}

// DB Set while the settings cannot be written: no word of a restart, the
// chooser stays open for Cancel, and the running program keeps its file.
void StartupTest::resetModeWithUnwritableSettingsKeepsRunning() {
    const auto shell = runningShell();
    QVERIFY(shell);
    ChooserScript script;
    script.then([&](DBFileSet* d) {
        apptest::clickFile(d, QStringLiteral("other.mdb"));
        {
            const DiskFull full;
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        }
        QVERIFY(d->isVisible());
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    });
    QTest::mouseClick(shell->sheet()->button(sheet::SheetButton::DbSet), Qt::LeftButton);

    QCOMPARE(script.stepsRun(), 1);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(ui.messages,
             QStringList{app::AppMessages::newPathNotStored(settings->store->fileName())});
    QVERIFY(!ui.messages.contains(app::AppMessages::restartMessage()));
    QCOMPARE(ui.endCalls, 0);
    QCOMPARE(settings->dbPath(), dataFolder + QStringLiteral("/games.mdb"));
    QCOMPARE(shell->state().DbFilePath, dataFolder + QStringLiteral("/games.mdb"));
    QVERIFY(shell->sheet()->isVisible());
}

void StartupTest::resetModeCancelKeepsDatabase() {
    const auto shell = runningShell();
    QVERIFY(shell);
    ChooserScript script;
    script.then([&](DBFileSet* d) {
        apptest::clickFile(d, QStringLiteral("other.mdb"));
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    });
    QTest::mouseClick(shell->sheet()->button(sheet::SheetButton::DbSet), Qt::LeftButton);

    QCOMPARE(script.stepsRun(), 1);
    // The question belongs to confirming a file. Cancel leaves before it, even with another file
    // selected.
    QCOMPARE(ui.questions, QStringList{});
    QCOMPARE(ui.messages, QStringList{});
    QCOMPARE(ui.endCalls, 0);
    QCOMPARE(settings->dbPath(), dataFolder + QStringLiteral("/games.mdb"));
    QCOMPARE(shell->state().DbFilePath, dataFolder + QStringLiteral("/games.mdb"));
}

void StartupTest::aboutIsCentredEachTime() {
    const auto shell = runningShell();
    QVERIFY(shell);
    QList<QRect> places;
    apptest::ModalScript<app::AboutForm> script;
    const auto look = [&](app::AboutForm* f) {
        // Recorded before the window is moved, so places holds where each opening put it.
        places.append(f->frameGeometry());
        QCOMPARE(f->line(app::AboutForm::kVersionLine)->text(),
                 app::AppMessages::versionLabel() + QStringLiteral(" 1. 0. 0"));
        f->move(3, 4); // moved by the user: the next opening is centred again
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    };
    script.then(look).then(look);
    QTest::mouseClick(shell->sheet()->button(sheet::SheetButton::About), Qt::LeftButton); // ?
    QTest::mouseClick(shell->sheet()->button(sheet::SheetButton::About), Qt::LeftButton);

    QCOMPARE(script.stepsRun(), 2);
    QCOMPARE(script.unexpected(), 0);
    QCOMPARE(places.size(), 2);
    // Centred by its outer size, frame included.
    const QRect desk = QGuiApplication::primaryScreen()->geometry();
    // QRect::right() is left + width - 1, so one is added to get the size: a screen 800 wide
    // starting at 0 has right() 799 and gives 800. The same holds for bottom().
    for (const QRect& outer : places) {
        const auto [left, top] = platform::centredPosition(desk.right() + 1, desk.bottom() + 1,
                                                           outer.width(), outer.height());
        QCOMPARE(outer.topLeft(), QPoint(left, top));
    }
}

void StartupTest::sheetButtonsReachTheirCommands() {
    const auto shell = runningShell();
    QVERIFY(shell);
    sheet::GameScore* sheet = shell->sheet();
    // A reference to the running program's own store, so count() shows the effect of each button
    // without loading anything again.
    records::GameStore& table = *shell->state().Games;

    QTest::mouseClick(sheet->button(sheet::SheetButton::Register),
                      Qt::LeftButton); // 登録: asked, answered Yes
    QCOMPARE(table.count(), 1);

    apptest::ModalScript<records::GameFind> search;
    search.then([&](records::GameFind* w) {
        // The game registered above is found by the search window, which shows that both work on
        // the same database.
        QCOMPARE(w->model()->rowCount(), 1);
        w->reject();
    });
    QTest::mouseClick(sheet->button(sheet::SheetButton::Search), Qt::LeftButton); // 検索
    QCOMPARE(search.stepsRun(), 1);

    apptest::ModalScript<stats::ScoreCalc> statistics;
    statistics.then([&](stats::ScoreCalc* w) { w->close(); });
    QTest::mouseClick(sheet->button(sheet::SheetButton::Stats), Qt::LeftButton); // 集計
    QCOMPARE(statistics.stepsRun(), 1);

    // A ball registered while the register is open shows in both lists
    // once it has closed.
    QCOMPARE(sheet->ballList(0)->count(), 0);
    apptest::ModalScript<balls::BowlSetting> balls;
    balls.then([&](balls::BowlSetting* w) {
        // Written straight to the database, past the window's own controls. The sheet can learn of
        // the ball only by reading the table again once the register has closed.
        shell->state().AppDatabase->execute(
            QStringLiteral("INSERT INTO Bowl (BowlID, BowlName) VALUES (?, ?)"),
            {QStringLiteral("B01"), QStringLiteral("Storm")});
        w->close();
    });
    QTest::mouseClick(sheet->button(sheet::SheetButton::BallRegister),
                      Qt::LeftButton); // ボール 登録
    QCOMPARE(balls.stepsRun(), 1);
    QCOMPARE(sheet->ballList(0)->count(), 2);
    QCOMPARE(sheet->ballList(1)->count(), 2);

    QTest::mouseClick(sheet->button(sheet::SheetButton::Delete),
                      Qt::LeftButton); // 削除: asked, answered Yes
    QCOMPARE(table.count(), 0);
    // Checked last, when all three scripts have seen the whole sequence, so a window nobody
    // expected is noticed whichever button opened it.
    QCOMPARE(search.unexpected() + statistics.unexpected() + balls.unexpected(), 0);
    QCOMPARE(ui.messages, QStringList{});
}

// Supplies main() with an application object and runs the private slots in the order of their
// declaration, with init() and cleanup() around each test and each data row.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
