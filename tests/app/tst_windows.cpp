// The chooser and the about window on their own: what they show when they
// open, the enabling of OK, the drive list, joining the path, and the
// centring arithmetic they share.
#include "AppTestSupport.h"

#include "app/AboutForm.h"
#include "app/AppMessages.h"
#include "app/AppSetup.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/WindowPlacement.h"

#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace pinvora;
using app::DBFileSet;

// Builds the chooser and the about window on a small temporary folder tree and drives them as a
// user would, with clicks and keys. Before each test init() makes a new tree, settings store,
// scripted ui and application state; chooser() puts the start values in that state and constructs
// a window on all of these. A test then acts on the window and reads the result back from its
// widgets, the settings, the state and what the ui recorded. The path, version and centring
// functions are checked from data tables without a window.
class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init(): from here on QStandardPaths answers with test locations,
    // so nothing written through it lands among the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    // Qt Test pairs a _data slot with its test by name, so the two have to be renamed together.
    // The test, with init() and cleanup() around it, runs once for each row.
    void joinPath_data();
    void joinPath();
    void folderOfDbPath_data();
    void folderOfDbPath();

    void opensOnFolderOfDbFilePath();
    void missingFolderFallsBackToExecutableFolder();
    void okEnabledByFileClickDisabledByFolderChange();
    void acceptWithoutChosenFileDoesNothing();
    void resetModeAsksBeforeLookingAtTheFile();
    void acceptInStartModeStoresAndCloses();
    void enterOnFileAccepts();
    void driveNotReadyGoesBack();
    void driveChangeShowsItsRoot();
    void chooserHasNoCloseButton();

    void centredPosition_data();
    void centredPosition();
    void aboutShowsNameAndVersion();
    void versionText_data();
    void versionText();
    void japaneseButtonsAndFonts();

private:
    // Overwrites the shared state on each call, so a second chooser in the same test also changes
    // what the first one's state holds. The state, store and ui belong to the test, which is why a
    // test can read them after the window has acted.
    std::unique_ptr<DBFileSet> chooser(const QString& dbFilePath, bool resetMode = false) {
        state.DbFilePath = dbFilePath;
        state.DbResetMode = resetMode;
        return std::make_unique<DBFileSet>(state, *settings->store, ui, exeFolder);
    }

    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<apptest::TestSettings> settings;
    platform::ScriptedUi ui;
    app::AppState state;
    QString exeFolder;
    QString dataFolder;
};

// Also runs before each row of a data table. If the check of the temporary folder fails, Qt Test
// skips the test itself.
void WindowsTest::init() {
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    settings = std::make_unique<apptest::TestSettings>();
    // Assigning a new object empties the recorded messages, questions and end calls, so the counts
    // in a test start at zero.
    ui = platform::ScriptedUi{};
    state = app::AppState{};
    exeFolder = tmp->filePath(QStringLiteral("bin"));
    dataFolder = tmp->filePath(QStringLiteral("data"));
    // The only database beside the executable; the fallback test counts on finding exactly one
    // file here.
    apptest::makeDb(exeFolder + QStringLiteral("/pinvora.mdb"));
    apptest::makeDb(dataFolder + QStringLiteral("/a.mdb"));
    apptest::makeDb(dataFolder + QStringLiteral("/b.mdb"));
    // Must stay out of the file list, which shows *.mdb only.
    apptest::makeJunk(dataFolder + QStringLiteral("/notes.txt"));
    // Stays empty: entering it has to give a file list with no entries.
    QDir().mkpath(dataFolder + QStringLiteral("/old"));
}

void WindowsTest::cleanup() {
    settings.reset();
    tmp.reset();
}

void WindowsTest::joinPath_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    // The root already ends in a slash, so none is added; the other folders get one between folder
    // and file.
    QTest::newRow("root") << "/"
                          << "pinvora.mdb"
                          << "/pinvora.mdb";
    QTest::newRow("folder") << "/data"
                            << "pinvora.mdb"
                            << "/data/pinvora.mdb";
    QTest::newRow("deeper") << "/home/me/bowling"
                            << "games.mdb"
                            << "/home/me/bowling/games.mdb";
}

void WindowsTest::joinPath() {
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QString, path);
    QCOMPARE(app::joinPath(folder, file), path);
}

void WindowsTest::folderOfDbPath_data() {
    QTest::addColumn<QString>("dbPath");
    QTest::addColumn<QString>("folder");
    QTest::newRow("in a folder") << "/data/pinvora.mdb"
                                 << "/data";
    // The root keeps its slash. Cutting everything from the last slash on would leave an empty
    // folder here.
    QTest::newRow("in the root") << "/pinvora.mdb"
                                 << "/";
    // The dot in b.c belongs to a folder name and must not be taken for the start of a file's
    // extension.
    QTest::newRow("last slash decides") << "/a/b.c/d.mdb"
                                        << "/a/b.c";
}

void WindowsTest::folderOfDbPath() {
    QFETCH(QString, dbPath);
    QFETCH(QString, folder);
    QCOMPARE(app::folderOfDbPath(dbPath), folder);
}

// Checks the window before it is shown, so all of this has to be in place when the constructor
// returns.
void WindowsTest::opensOnFolderOfDbFilePath() {
    const auto d = chooser(dataFolder + QStringLiteral("/b.mdb"));
    QCOMPARE(d->windowTitle(), app::AppMessages::chooserTitle());
    QCOMPARE(d->okButton()->text(), app::AppMessages::okButton());
    QCOMPARE(d->cancelButton()->text(), app::AppMessages::cancelButton());
    QCOMPARE(d->quitButton()->text(), app::AppMessages::quitButton());
    QCOMPARE(d->size(), QSize(263, 266));
    QCOMPARE(d->folderList()->path(), dataFolder);
    QCOMPARE(d->fileList()->folder(), dataFolder);
    QCOMPARE(d->fileList()->pattern(), QStringLiteral("*.mdb"));
    QStringList files;
    for (int i = 0; i < d->fileList()->count(); ++i)
        files << d->fileList()->item(i)->text();
    // Compares the order as well as the names: a.mdb before b.mdb, with notes.txt left out.
    QCOMPARE(files, (QStringList{QStringLiteral("a.mdb"), QStringLiteral("b.mdb")}));
    // The stored path names b.mdb, yet only its folder is used: no file counts as chosen until the
    // user picks one.
    QCOMPARE(d->fileList()->fileName(), QString());
    // Despite its name this holds the whole folder after opening, while the drive list shows the
    // root which that folder lies on.
    QCOMPARE(d->lastDrive(), dataFolder);
    // Computed rather than written out, since the mounted drives differ from machine to machine.
    QCOMPARE(d->driveList()->drive(), app::driveOf(dataFolder, app::mountedDriveRoots()));
    // The root is the first entry; driveChangeShowsItsRoot() selects it by this index.
    QCOMPARE(d->driveList()->itemText(0), QStringLiteral("/"));
    // The subfolder is listed below the folder, the folder below its parent.
    QVERIFY(d->folderList()->rowOf(dataFolder + QStringLiteral("/old")) >
            d->folderList()->rowOf(dataFolder));
    // Only its presence is checked, as the row depends on how deep the system's temporary folder
    // lies.
    QVERIFY(d->folderList()->rowOf(tmp->path()) >= 0);
    QCOMPARE(d->folderList()->rowOf(QStringLiteral("/")), 0);
    // The place of the buttons, in pixels of their twips.
    QCOMPARE(d->okButton()->geometry(), QRect(196, 9, 65, 33));
    QCOMPARE(d->cancelButton()->geometry(), QRect(196, 45, 65, 33));
    QCOMPARE(d->quitButton()->geometry(), QRect(196, 229, 65, 33));
    QVERIFY(!d->isVisible());
    QCOMPARE(ui.messages, QStringList{});
}

// The folder "gone" is never created. The chooser then opens on the executable's folder and does
// so silently, without a message.
void WindowsTest::missingFolderFallsBackToExecutableFolder() {
    const auto d = chooser(tmp->filePath(QStringLiteral("gone/pinvora.mdb")));
    QCOMPARE(d->folderList()->path(), exeFolder);
    QCOMPARE(d->fileList()->folder(), exeFolder);
    QCOMPARE(d->fileList()->count(), 1);
    QCOMPARE(d->fileList()->item(0)->text(), QStringLiteral("pinvora.mdb"));
    QCOMPARE(ui.messages, QStringList{});
}

// Follows OK through a whole round: off after loading, on after a click on a file, off after each
// change of folder.
void WindowsTest::okEnabledByFileClickDisabledByFolderChange() {
    const auto d = chooser(dataFolder + QStringLiteral("/a.mdb"));
    d->show();
    QVERIFY(!d->okButton()->isEnabled()); // loading changed the folder
    apptest::clickFile(d.get(), QStringLiteral("b.mdb"));
    QVERIFY(d->okButton()->isEnabled());
    QCOMPARE(d->fileList()->fileName(), QStringLiteral("b.mdb"));

    // Into the subfolder by a double-click: no file there, OK off again.
    apptest::clickLine(d->folderList(), d->folderList()->rowOf(dataFolder + QStringLiteral("/old")),
                       /*twice=*/true);
    QCOMPARE(d->folderList()->path(), dataFolder + QStringLiteral("/old"));
    QCOMPARE(d->fileList()->count(), 0);
    QVERIFY(!d->okButton()->isEnabled());

    // Back up with Enter on the parent's line.
    d->folderList()->setCurrentRow(d->folderList()->rowOf(dataFolder));
    QTest::keyClick(d->folderList(), Qt::Key_Return);
    QCOMPARE(d->folderList()->path(), dataFolder);
    QCOMPARE(d->fileList()->count(), 2);
    // The earlier choice of b.mdb does not come back with its folder; the user has to pick a file
    // again.
    QVERIFY(!d->okButton()->isEnabled());
}

// Tries both ways of accepting, the button and Enter in the file list. With no file chosen each
// must leave the window open, the settings and state untouched, and ask nothing.
void WindowsTest::acceptWithoutChosenFileDoesNothing() {
    const auto d = chooser(dataFolder + QStringLiteral("/a.mdb"));
    d->show();
    d->okButton()->setEnabled(true); // the handler does not rely on the button
    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    QTest::keyClick(d->fileList(), Qt::Key_Return);
    QVERIFY(d->isVisible());
    QCOMPARE(settings->dbPath(), QString());
    QVERIFY(!state.DbPathSet);
    QCOMPARE(ui.questions, QStringList{});
    QCOMPARE(ui.endCalls, 0);
}

// The counterpart of the test above: with reset mode on, the same Enter without a file brings up
// the question first. Nothing is stored and the window stays open.
void WindowsTest::resetModeAsksBeforeLookingAtTheFile() {
    const auto d = chooser(dataFolder + QStringLiteral("/a.mdb"), /*resetMode=*/true);
    d->show();
    QTest::keyClick(d->fileList(), Qt::Key_Return); // no file chosen
    QCOMPARE(ui.questions.size(), 1);
    QCOMPARE(ui.questionIcons.value(0), platform::Ui::Icon::Question);
    QCOMPARE(ui.messages, QStringList{});
    QCOMPARE(ui.endCalls, 0);
    QCOMPARE(settings->dbPath(), QString());
    QVERIFY(d->isVisible());
}

// A double-click on a file is enough to accept it, without OK and without a question.
void WindowsTest::acceptInStartModeStoresAndCloses() {
    const auto d = chooser(dataFolder + QStringLiteral("/a.mdb"));
    d->show();
    apptest::clickFile(d.get(), QStringLiteral("a.mdb"), /*twice=*/true);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(!d->isVisible());
    // The full path goes to two places, the settings and the running program's state, and
    // DbPathSet tells that it was set.
    QCOMPARE(settings->dbPath(), dataFolder + QStringLiteral("/a.mdb"));
    QCOMPARE(state.DbFilePath, dataFolder + QStringLiteral("/a.mdb"));
    QVERIFY(state.DbPathSet);
    QCOMPARE(ui.messages, QStringList{});
    QCOMPARE(ui.endCalls, 0);
}

// Opens with a.mdb in the state but picks b.mdb, so the stored path shows that the clicked file
// wins. Key_Enter is the keypad's key; the other tests press Key_Return.
void WindowsTest::enterOnFileAccepts() {
    const auto d = chooser(dataFolder + QStringLiteral("/a.mdb"));
    d->show();
    apptest::clickFile(d.get(), QStringLiteral("b.mdb"));
    QTest::keyClick(d->fileList(), Qt::Key_Enter);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(settings->dbPath(), dataFolder + QStringLiteral("/b.mdb"));
}

void WindowsTest::driveNotReadyGoesBack() {
    const auto d = chooser(dataFolder + QStringLiteral("/a.mdb"));
    const QString before = d->driveList()->drive();
    // A drive whose root cannot be read (a medium that is gone).
    d->driveList()->addItem(tmp->filePath(QStringLiteral("unplugged")));
    // Selecting the entry is what starts the change of drive; adding it to the end of the list
    // does not.
    d->driveList()->setCurrentIndex(d->driveList()->count() - 1);
    // Exactly one message: putting the list back on the former drive changes its index again, and
    // that must not report anything a second time.
    QCOMPARE(ui.messages, QStringList{app::AppMessages::driveNotReady()});
    QCOMPARE(d->driveList()->drive(), before);
    QCOMPARE(d->folderList()->path(), dataFolder);
    // The failed change leaves no trace here either, so this still names the folder that was shown
    // before.
    QCOMPARE(d->lastDrive(), dataFolder);
}

void WindowsTest::driveChangeShowsItsRoot() {
    const auto d = chooser(dataFolder + QStringLiteral("/a.mdb"));
    apptest::clickFile(d.get(), QStringLiteral("a.mdb"));
    QVERIFY(d->okButton()->isEnabled());
    d->driveList()->addItem(dataFolder); // stands in for a second drive
    d->driveList()->setCurrentIndex(d->driveList()->count() - 1);
    // The folder shown was already dataFolder, so it is the change of drive itself that switches
    // OK off, even when the path stays the same.
    QVERIFY(!d->okButton()->isEnabled());
    QCOMPARE(d->lastDrive(), dataFolder);
    d->driveList()->setCurrentIndex(0); // "/"
    QCOMPARE(d->folderList()->path(), QStringLiteral("/"));
    // A drive that can be read becomes the new value, where the unreadable one in
    // driveNotReadyGoesBack() did not.
    QCOMPARE(d->lastDrive(), QStringLiteral("/"));
    QCOMPARE(ui.messages, QStringList{});
}

void WindowsTest::chooserHasNoCloseButton() {
    const auto d = chooser(dataFolder + QStringLiteral("/a.mdb"));
    const Qt::WindowFlags f = d->windowFlags();
    // With this hint Qt leaves out its default title bar buttons and takes just the hints that are
    // set, so the absence of the close button depends on it.
    QVERIFY(f.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(f.testFlag(Qt::WindowTitleHint));
    QVERIFY(!f.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!f.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!d->windowIcon().isNull());

    // Neither Escape nor the window manager's close leaves it, in either mode:
    // on a first run that would skip Cancel's message and end.
    for (const bool resetMode : {false, true}) {
        const auto c = chooser(dataFolder + QStringLiteral("/a.mdb"), resetMode);
        c->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.get()));
        // Sent to the file list, which has the keyboard in normal use, and then to the dialog
        // itself, since a QDialog by default rejects on Escape.
        QTest::keyClick(c->fileList(), Qt::Key_Escape);
        QTest::keyClick(c.get(), Qt::Key_Escape);
        // close() returns false when the window has refused the close event.
        QVERIFY(!c->close());
        QVERIFY(c->isVisible());
        // A rejected dialog also has the result 0, so it takes the visibility check above to show
        // that the window was not left.
        QCOMPARE(c->result(), 0);
    }
    // Checked after the loop, so these cover both modes together.
    QCOMPARE(ui.messages, QStringList{});
    QCOMPARE(ui.questions, QStringList{});
    QCOMPARE(ui.endCalls, 0);
    QCOMPARE(settings->dbPath(), QString());
}

void WindowsTest::centredPosition_data() {
    QTest::addColumn<int>("deskRight");
    QTest::addColumn<int>("deskBottom");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    // Half of what is left over on each axis: (800 - 280) / 2 = 260 and (600 - 104) / 2 = 248.
    QTest::newRow("about on 800x600") << 800 << 600 << 280 << 104 << 260 << 248;
    // The halves would be -100 and -50; both are held at 0, so that the top left corner stays on
    // the desktop.
    QTest::newRow("larger than the desktop") << 800 << 600 << 1000 << 700 << 0 << 0;
    // (1001 - 500) / 2 is 250.5 and goes to the even 250, while 251.5 in the next row goes to the
    // even 252. Plain rounding up or cutting off would each fail one of the two rows.
    QTest::newRow("half to even, down") << 1001 << 1001 << 500 << 500 << 250 << 250; // 250.5
    QTest::newRow("half to even, up") << 1003 << 1003 << 500 << 500 << 252 << 252;   // 251.5
    // Each axis is limited on its own: the left would be -50 and becomes 0, the top stays at (600
    // - 100) / 2 = 250.
    QTest::newRow("wider only") << 800 << 600 << 900 << 100 << 0 << 250;
}

void WindowsTest::centredPosition() {
    QFETCH(int, deskRight);
    QFETCH(int, deskBottom);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, left);
    QFETCH(int, top);
    QCOMPARE(platform::centredPosition(deskRight, deskBottom, width, height),
             std::make_pair(left, top));
}

void WindowsTest::aboutShowsNameAndVersion() {
    // The name passed in appears on the executable's line exactly as given, while the product line
    // has its own capitalised text.
    app::AboutForm f(nullptr, QStringLiteral("pinvora"));
    QCOMPARE(f.windowTitle(), app::AppMessages::aboutTitle());
    QCOMPARE(f.size(), QSize(280, 104));
    QCOMPARE(f.line(app::AboutForm::kProductLine)->text(), QStringLiteral("Pinvora"));
    QCOMPARE(f.line(app::AboutForm::kExecutableLine)->text(), QStringLiteral("pinvora"));
    QCOMPARE(f.line(app::AboutForm::kVersionLine)->text(),
             app::AppMessages::versionLabel() + QStringLiteral(" 1. 0. 0"));
    QCOMPARE(f.okButton()->text(), app::AppMessages::okButton());
    QCOMPARE(f.icon()->geometry(), QRect(15, 9, 47, 47));
    QVERIFY(f.icon()->hasScaledContents());
    QVERIFY(!f.icon()->pixmap().isNull());
    QVERIFY(!f.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    // Without a name given it is the running executable's.
    app::AboutForm own;
    // Tied to the name of this test's binary; renaming the build target means changing the text
    // below.
    QCOMPARE(own.line(app::AboutForm::kExecutableLine)->text(),
             QStringLiteral("tst_app_windows"));

    const QRect desk = QGuiApplication::primaryScreen()->geometry();
    // QRect::right() and bottom() give the last pixel inside the rectangle, one less than the edge
    // that centredPosition() expects, hence the + 1.
    const auto [left, top] =
        platform::centredPosition(desk.right() + 1, desk.bottom() + 1, 280, 104);
    // Read before show(), so the window has to be centred by its constructor.
    QCOMPARE(f.frameGeometry().topLeft(), QPoint(left, top));

    f.show();
    QTest::mouseClick(f.okButton(), Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Accepted));
}

void WindowsTest::versionText_data() {
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("numbers"); // after AppMessages::versionLabel()
    // A space stands before each number, the first included, and a dot after all but the last. The
    // label itself comes from AppMessages.
    QTest::newRow("1.0.0") << 1 << 0 << 0 << " 1. 0. 0";
    QTest::newRow("2.1.5") << 2 << 1 << 5 << " 2. 1. 5";
    // Numbers are neither padded nor cut, whatever their number of digits.
    QTest::newRow("two digits") << 10 << 12 << 300 << " 10. 12. 300";
}

void WindowsTest::versionText() {
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, numbers);
    QCOMPARE(app::versionText(major, minor, revision), app::AppMessages::versionLabel() + numbers);
}

void WindowsTest::japaneseButtonsAndFonts() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    QVERIFY(application);
    // A catalogue that is not there is reported and installs nothing.
    const QString yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
    // Tried before the real catalogue is installed, so that the unchanged text below can only come
    // from this failed call.
    QVERIFY(!app::installTranslation(*application, QStringLiteral("pinvora-none"), tmp->path()));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
    QVERIFY(app::installJapaneseQtTranslation(*application));
    // The standard buttons of the message boxes read はい / いいえ.
    QVERIFY(QCoreApplication::translate("QPlatformTheme", "&Yes").contains(QStringLiteral("はい")));
    // Looks for the word within the text, because a translated button may also carry its shortcut
    // letter.
    QVERIFY(
        QCoreApplication::translate("QPlatformTheme", "&No").contains(QStringLiteral("いいえ")));

    // Has to come before the fonts below are looked up, since the substitutes take part in
    // choosing them.
    platform::installFontSubstitutes();
    // The fonts the windows name resolve to the installed ones.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("ＭＳ Ｐゴシック"))).family(),
             QStringLiteral("IPAPGothic"));
    // QFontInfo tells which font is really used, where QFont would only repeat the name asked for.
    // Both checks need the named fonts installed on the machine.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Courier New"))).family(),
             QStringLiteral("Liberation Mono"));
}

// Creates the QApplication that the widgets need and that japaneseButtonsAndFonts() casts to.
QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"
