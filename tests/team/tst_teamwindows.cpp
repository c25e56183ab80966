// The team's book window on real files: a team added from the form in
// bowling order, its nights drawn, the league spread from one bowler's
// file, and the PDF written (or its failure told); the team night window
// typing, registering, and a file that refuses its game.
#include "DbTestSupport.h"
#include "league/core/LeagueStore.h"
#include "platform/core/Database.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "sheet/widgets/KeyList.h"
#include "sheet/widgets/RackPins.h"
#include "sheet/widgets/SheetWidgets.h"
#include "team/core/NightEntry.h"
#include "team/core/Team.h"
#include "team/core/TeamMessages.h"
#include "team/widgets/NightWindow.h"
#include "team/widgets/TeamBookWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace pinvora;
using team::TeamMessages;

class TestTeamWindows : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString bowler(const QString& name, bool withLeague) {
        const QString path = dir_.filePath(name + QStringLiteral(".mdb"));
        platform::Database::create(path);
        auto db = platform::Database::open(path);
        for (int no = 1; no <= 3; ++no)
            db->execute(QStringLiteral("INSERT INTO Score (gamedate, gameno, GameScore, "
                                       "OptFlag2) VALUES ('2024/02/06', ?, ?, 'LG')"),
                        {no, 140 + 10 * no});
        if (withLeague) {
            league::League l;
            l.name = QStringLiteral("Tue");
            l.code = QStringLiteral("LG");
            if (!league::addLeague(*db, l).empty())
                qFatal("league");
        }
        return path;
    }

    // The night of 2024/02/13 of amy and bob in league Tue.
    std::unique_ptr<team::NightEntry> nightOf(const QString& amy, const QString& bob,
                                              platform::Ui& ui) {
        const team::Team t{QStringLiteral("Pins"), QStringLiteral("Tue"), {amy, bob}};
        return team::NightEntry::open(t, QStringLiteral("2024/02/13"), {},
                                      dir_.filePath(QStringLiteral("backups")), ui);
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void teamFromTheFormThenItsBookAndPdf() {
        platform::Settings settings(QStringLiteral("pinvora-test-") +
                                    QUuid::createUuid().toString(QUuid::WithoutBraces));
        platform::ScriptedUi ui;
        const QStringList files{bowler("amy", true), bowler("bob", false)};
        team::TeamBookWindow w(settings, ui, files, {});
        w.show();
        QTest::keyClicks(w.nameBox(), QStringLiteral("Pins"));
        QTest::keyClicks(w.leagueBox(), QStringLiteral("Tue"));
        // Bob first, then Amy.
        w.bowlerChoice()->setCurrentIndex(1);
        w.addBowlerButton()->click();
        w.bowlerChoice()->setCurrentIndex(0);
        w.addBowlerButton()->click();
        w.addButton()->click();
        QCOMPARE(ui.messages, QStringList{});
        QCOMPARE(w.model().teams().size(), std::size_t(1));
        QCOMPARE(w.model().teams()[0].bowlers, (QStringList{files[1], files[0]}));
        // Bob's file has no league Tue: named, no book.
        QVERIFY(
            w.problemsLabel()->text().contains(TeamMessages::noLeagueIn("bob", files[1], "Tue")));
        QVERIFY(!w.pdfButton()->isEnabled());
        w.spreadButton()->click();
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].startsWith(TeamMessages::leagueAddedTo("Tue", 1)));
        QVERIFY(w.problemsLabel()->text().isEmpty());
        const auto* nights = qobject_cast<QStandardItemModel*>(w.nightsView()->model());
        QCOMPARE(nights->rowCount(), 1);
        QCOMPARE(nights->item(0, 3)->text(),
                 QStringLiteral("960")); // scratch: 150 + 160 + 170 each

        const QString pdf = dir_.filePath(QStringLiteral("pins.pdf"));
        w.setSavePathAsker([&](QWidget*, const QString&) { return pdf; });
        QVERIFY(w.savePdf());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        // A folder that is not there: told, nothing written.
        const QString nowhere = dir_.filePath(QStringLiteral("nowhere/pins.pdf"));
        w.setSavePathAsker([&](QWidget*, const QString&) { return nowhere; });
        QVERIFY(!w.savePdf());
        QCOMPARE(ui.messages.last(), TeamMessages::pdfFailed(nowhere));
        QFile::remove(settings.fileName());
    }

    // The night's window forwards the sheet's keys to the night and draws
    // it: the bowler whose ball it is, their racks, the stored number.
    void teamNightWindowTypesAndRegisters() {
        const QString amy = bowler(QStringLiteral("night-amy"), true);
        const QString bob = bowler(QStringLiteral("night-bob"), true);
        platform::ScriptedUi ui;
        auto night = nightOf(amy, bob, ui);
        QVERIFY(night);
        team::NightWindow w(*night, ui);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.windowTitle().contains(QStringLiteral("Pins")));
        QVERIFY(w.caption(0)->font().bold() && !w.caption(1)->font().bold());

        QTest::keyClicks(&w, QStringLiteral("7"));
        QCOMPARE(w.rack(0)->wash(7), sheet::kMarkedPinColour);
        QTest::keyClick(&w, Qt::Key_Space);
        QCOMPARE(w.rack(0)->state(7), int(scoring::Standing));
        QCOMPARE(w.rack(0)->state(1), int(scoring::FirstBall));
        QTest::keyClick(&w, Qt::Key_Slash);
        QCOMPARE(night->current(), 1); // after the frame, the next bowler
        QVERIFY(w.caption(1)->font().bold() && !w.caption(0)->font().bold());
        QCOMPARE(w.rack(0)->state(1), int(scoring::Standing)); // bob's racks now
        QTest::keyClick(&w, Qt::Key_Backspace);                // amy's spare taken back
        QCOMPARE(night->current(), 0);
        QTest::keyClick(&w, Qt::Key_Slash);

        // The refused key beeps; Ctrl+G keeps the ball with one bowler.
        QTest::keyClick(&w, Qt::Key_Slash);
        QCOMPARE(ui.beeps, 1);
        QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(w.wholeGameBox()->isChecked());
        QTest::keyClicks(&w, QStringLiteral("XXXXXXXXXXXX"));
        QVERIFY(night->bowler(1).complete());
        QCOMPARE(night->current(), 0); // on to the game not complete
        QTest::keyClick(&w, Qt::Key_Tab);
        QCOMPARE(night->current(), 1);
        QTest::keyClick(&w, Qt::Key_Tab);
        QCOMPARE(night->current(), 0);
        QTest::keyClicks(&w, QStringLiteral("9-9-9-9-9-9-9-9-9-"));
        QVERIFY(night->bowler(0).complete());

        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ui.questions.size(), 1);
        QCOMPARE(w.status(0)->text(), TeamMessages::registeredAs(1));
        QCOMPARE(w.status(1)->text(), TeamMessages::registeredAs(1));

        QTest::keyClick(&w, Qt::Key_F1);
        QVERIFY(w.keyList() && w.keyList()->isVisible());
        QVERIFY(w.keyList()->text().contains(TeamMessages::teamNightKeys()));

        QTest::keyClick(&w, Qt::Key_N);
        QVERIFY(w.windowTitle().endsWith(
            TeamMessages::teamNightTitle(QStringLiteral("Pins"), QStringLiteral("2024/02/13"), 2)));
        QCOMPARE(w.status(0)->text(), QString());
    }

    // A file that refuses the night's game: its bowler's row says why and
    // keeps the game drawn; Register again stores it, and only it.
    void failedGameStaysOnTheWindow() {
        const QString amy = bowler(QStringLiteral("fail-amy"), true);
        const QString bob = bowler(QStringLiteral("fail-bob"), true);
        platform::ScriptedUi ui;
        auto night = nightOf(amy, bob, ui);
        QVERIFY(night);
        team::NightWindow w(*night, ui);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
        QTest::keyClicks(&w, QStringLiteral("XXXXXXXXXXXX"));
        QTest::keyClicks(&w, QStringLiteral("1-1-1-1-1-1-1-1-1-1-"));
        QVERIFY(night->bowler(1).complete());

        // Bob's file held by another program, once the day's copy has read it.
        auto holder = std::make_unique<test::OtherProgram>(bob);
        QTRY_VERIFY([&] {
            if (holder->exec(QStringLiteral("BEGIN EXCLUSIVE")))
                return true;
            holder->exec(QStringLiteral("ROLLBACK"));
            return false;
        }());
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.status(0)->text(), TeamMessages::registeredAs(1));
        QVERIFY2(
            w.status(1)->text().startsWith(TeamMessages::notRegistered(night->bowler(1).problem)) &&
                night->bowler(1).problem.contains(platform::PlatformMessages::inUse()),
            qPrintable(w.status(1)->text()));
        QCOMPARE(ui.messages.size(), 1);
        // Bob's game stays on his strip, and the ball is his (amy's is stored).
        QVERIFY(night->bowler(1).complete());
        QCOMPARE(night->current(), 1);
        QVERIFY(w.caption(1)->font().bold());

        holder.reset();
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.status(1)->text(), TeamMessages::registeredAs(1));
        QCOMPARE(w.status(0)->text(), TeamMessages::registeredAs(1));
        QCOMPARE(ui.messages.size(), 1);
        for (const QString& f : {amy, bob})
            QCOMPARE(test::OtherProgram(f)
                         .scalar(QStringLiteral("SELECT count(*) FROM Score WHERE gamedate = "
                                                "'2024/02/13'"))
                         .toInt(),
                     1);
    }
};

QTEST_MAIN(TestTeamWindows)
#include "tst_teamwindows.moc"
