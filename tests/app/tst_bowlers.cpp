// The bowlers from the running program: the sheet shows whose book it is,
// Ctrl+B and the ボウラー button open the bowlers, a switch stores the
// other file as DBPath and starts the program again, a game on the sheet
// not registered as shown is asked about first (No the default), and the
// league book opens the team's book.
#include "AppTestSupport.h"
#include "DbTestSupport.h"
#include "app/AppState.h"
#include "app/Shell.h"
#include "league/widgets/LeagueBookWindow.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/Ui.h"
#include "sheet/core/SheetMessages.h"
#include "sheet/widgets/GameScore.h"
#include "sheet/widgets/RackPins.h"
#include "team/core/TeamMessages.h"
#include "team/widgets/BowlerWindow.h"
#include "team/widgets/TeamBookWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora;
using team::TeamMessages;

// Each test starts the program in its own folder under dir_, with its own settings, so a path
// stored or a file added by one is not seen by another. Steps for a modal window are scripted
// before the click or key that opens it, because they have to run while that call is still
// waiting.
class TestBowlers : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The shell is declared last and so destroyed first, while the settings and the ui it was
    // started with still exist.
    struct Running {
        apptest::TestSettings settings;
        platform::ScriptedUi ui;
        QString amy, bob;
        std::unique_ptr<app::Shell> shell;
    };

    // The path must be stored before Main runs, so that the program comes up with Amy's file.
    // Running lives on the heap because Main is given references into it, which must hold after
    // the return. Callers check shell before using it.
    std::unique_ptr<Running> start(const QString& folder) {
        auto r = std::make_unique<Running>();
        r->amy = apptest::makeDb(dir_.filePath(folder + QStringLiteral("/Amy.mdb")));
        r->bob = apptest::makeDb(dir_.filePath(folder + QStringLiteral("/Bob.mdb")));
        r->settings.store->write(app::kSetSection, app::kDbPathKey, r->amy);
        r->settings.store->write(app::kSetSection, app::kKeyListShownKey, QStringLiteral("1"));
        r->shell = app::Main(*r->settings.store, r->ui, dir_.path());
        return r;
    }

    // Bob put on the list and chosen in the bowlers' window, then Switch.
    static void switchToBob(team::BowlerWindow* w, const QString& bob) {
        // Stands in for the file dialog: addExisting gets this path at once. The junk test passes
        // its own file through the same steps.
        w->setFileAsker([bob](QWidget*, bool) { return bob; });
        w->addExisting();
        // Row 0 is the file in use, Amy's; the one just added comes after it.
        w->bowlerList()->setCurrentRow(1);
        w->switchButton()->click();
        // A switch that was refused leaves the window open, and the call that opened it would
        // never return.
        if (w->isVisible())
            w->reject();
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void sheetShowsWhoseBookItIs() {
        const auto r = start(QStringLiteral("own"));
        QVERIFY(r->shell);
        QCOMPARE(r->shell->sheet()->bookOwner()->text(),
                 sheet::SheetMessages::whoseBook(QStringLiteral("Amy")));
        // Under the racks and clear of every control of the design.
        const QRect owner = r->shell->sheet()->bookOwner()->geometry();
        const QRect bowler = r->shell->sheet()->button(sheet::SheetButton::Bowler)->geometry();
        // Geometry is relative to the parent, so only the sheet's direct children can be compared
        // with the label and the button. Those two are left out, as each would overlap itself, and
        // so are hidden widgets.
        for (QWidget* w : r->shell->sheet()->findChildren<QWidget*>()) {
            if (w == r->shell->sheet()->bookOwner() ||
                w == r->shell->sheet()->button(sheet::SheetButton::Bowler) || !w->isVisible() ||
                w->parentWidget() != r->shell->sheet())
                continue;
            QVERIFY2(!w->geometry().intersects(owner) && !w->geometry().intersects(bowler),
                     qPrintable(w->metaObject()->className()));
        }
    }

    // In the third row a game is typed and no answer is queued, so the default No holds: no
    // restart, and DBPath stays Amy's. The fourth differs only in the queued Yes, and there the
    // program restarts with Bob's file.
    void switchFromTheSheet_data() {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("pinsTyped"); // a game on the sheet, not registered
        QTest::addColumn<int>("answer");     // -1: Enter (the default)
        QTest::addColumn<bool>("switched");
        QTest::newRow("button") << false << false << -1 << true;
        QTest::newRow("Ctrl+B") << true << false << -1 << true;
        QTest::newRow("unregistered, Enter") << true << true << -1 << false;
        QTest::newRow("unregistered, Yes") << true << true << 1 << true;
    }
    void switchFromTheSheet() {
        QFETCH(bool, byKey);
        QFETCH(bool, pinsTyped);
        QFETCH(int, answer);
        QFETCH(bool, switched);
        // The row's tag names the folder, with underscores for its spaces, so that every row makes
        // fresh files.
        const auto r = start(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        QVERIFY(r->shell);
        sheet::GameScore* sheet = r->shell->sheet();
        if (pinsTyped)
            QTest::keyClicks(sheet, QStringLiteral("12 "));
        // Queued ahead, since the question comes up while the click or key below is still being
        // handled.
        if (answer >= 0)
            r->ui.answers.push_back(answer == 1);
        const QByteArray before = test::bytesOf(r->bob);
        apptest::ModalScript<team::BowlerWindow> script;
        const QString bob = r->bob;
        script.then([bob](team::BowlerWindow* w) { switchToBob(w, bob); });
        if (byKey)
            QTest::keyClick(sheet, Qt::Key_B, Qt::ControlModifier);
        else
            sheet->button(sheet::SheetButton::Bowler)->click();
        // Shows that the window did open. Had it not, the restart count and the stored path would
        // still be as the Enter row expects them.
        QCOMPARE(script.stepsRun(), 1);
        // The scripted ui counts the restart instead of making one, so the checks can go on in the
        // same process.
        QCOMPARE(r->ui.restartCalls, switched ? 1 : 0);
        QCOMPARE(r->settings.dbPath(), switched ? r->bob : r->amy);
        // Compares the whole list: the question comes exactly once with a game typed, whatever the
        // answer, and not at all without one.
        QCOMPARE(r->ui.defaultNoQuestions,
                 pinsTyped ? QStringList{TeamMessages::notRegisteredQuestion()} : QStringList{});
        // The other file is only looked at; the list keeps both.
        QCOMPARE(test::bytesOf(r->bob), before);
        // Read afresh from the settings. Bob's file is on the list even where the switch was
        // refused, because adding it is a step of its own.
        QCOMPARE(team::BowlerList(*r->settings.store, r->amy).files(),
                 (QStringList{r->amy, r->bob}));
    }

    // A file that is no database can be put on the list and chosen, but the switch must stop
    // before DBPath is changed or a restart is asked for.
    void fileThatCannotBeOpenedStays() {
        const auto r = start(QStringLiteral("junk"));
        QVERIFY(r->shell);
        const QString junk = apptest::makeJunk(dir_.filePath(QStringLiteral("junk/Junk.mdb")));
        apptest::ModalScript<team::BowlerWindow> script;
        script.then([junk](team::BowlerWindow* w) { switchToBob(w, junk); });
        r->shell->sheet()->button(sheet::SheetButton::Bowler)->click();
        QCOMPARE(r->ui.restartCalls, 0);
        QCOMPARE(r->settings.dbPath(), r->amy);
        // Checked before the text is read: a failed comparison leaves the test, so messages[0] is
        // not touched when the list is empty.
        QCOMPARE(r->ui.messages.size(), 1);
        QVERIFY2(r->ui.messages[0].contains(junk), qPrintable(r->ui.messages[0]));
        // The sheet carries on with Amy's book.
        QVERIFY(r->shell->state().AppDatabase);
        QCOMPARE(r->shell->state().DbFilePath, r->amy);
    }

    // Two modal windows, one inside the other: the league book's step clicks the teams button, the
    // team window runs its own step and closes, and only then does the click return and the league
    // book close. Both scripts must therefore be ready before the sheet's button is clicked.
    void leagueBookOpensTheTeams() {
        const auto r = start(QStringLiteral("teams"));
        QVERIFY(r->shell);
        apptest::ModalScript<league::LeagueBookWindow> book;
        apptest::ModalScript<team::TeamBookWindow> teams;
        bool shown = false;
        book.then([](league::LeagueBookWindow* w) {
            QVERIFY(w->teamsButton()->isVisible());
            w->teamsButton()->click();
            w->reject();
        });
        teams.then([&](team::TeamBookWindow* w) {
            shown = true;
            // Bob's file lies in the same folder but was never put on the list, so it is not
            // offered.
            QCOMPARE(w->bowlerChoice()->count(), 1); // the file in use
            w->reject();
        });
        r->shell->sheet()->button(sheet::SheetButton::LeagueBook)->click();
        // Without this the test would pass if the team window never opened, as its step and the
        // check in it would simply not run.
        QVERIFY(shown);
    }
};

QTEST_MAIN(TestBowlers)
#include "tst_bowlers.moc"
