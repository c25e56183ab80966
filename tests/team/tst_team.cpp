// The bowlers and teams of the settings store, switching bowler (the
// question, the file that cannot be opened, DBPath and the new start), and
// the team games of nights of uneven games, on real files.
#include "DbTestSupport.h"
#include "league/core/LeagueStore.h"
#include "platform/core/Database.h"
#include "platform/core/FileVersion.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "team/core/BowlerSwitch.h"
#include "team/core/Bowlers.h"
#include "team/core/Team.h"
#include "team/core/TeamBook.h"
#include "team/core/TeamMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace pinvora;
using team::TeamMessages;

namespace {

// A settings store of its own, removed afterwards.
struct Store {
    // The random UUID in the settings name keeps the stores apart, so bowlers and teams kept by
    // one test are not there when the next one starts.
    Store()
        : settings(std::make_unique<platform::Settings>(
              QStringLiteral("pinvora-test-") +
              QUuid::createUuid().toString(QUuid::WithoutBraces))) {}
    // The order matters: the file name is read while the settings object still exists, and that
    // object is destroyed before its file is removed, so it cannot write the file again
    // afterwards.
    ~Store() {
        const QString file = settings->fileName();
        settings.reset();
        QFile::remove(file);
    }
    // Held by pointer so the destructor can end it before removing the file. The lists and team
    // stores in the tests are built on a reference to it, so the Store is declared ahead of them.
    std::unique_ptr<platform::Settings> settings;
};

} // namespace

// Qt Test runs the private slots on one object, so dir_ and made_ are shared by the tests; a slot
// ending in _data supplies the rows for the slot of the same name without the ending.
class TestTeam : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Goes up with each file made and is never set back, which is what keeps the names in dir_
    // apart.
    int made_ = 0;

    // Makes a real database file and gives its path. The counter is part of the name, so asking
    // for "b" twice gives two files, such as b-4.mdb and b-5.mdb, and a test can reuse a name
    // without meeting an older file.
    QString file(const QString& name) {
        const QString path = dir_.filePath(QStringLiteral("%1-%2.mdb").arg(name).arg(++made_));
        platform::Database::create(path);
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Three lists are built one after another on the same store. What the second and third show
    // can come only from the settings and the file in use passed to them, not from the memory of
    // the list before.
    void bowlerListStartsWithTheFileInUseAndKeepsFiles() {
        Store store;
        const QString inUse = file("amy"), other = file("bob");
        {
            team::BowlerList list(*store.settings, inUse);
            QCOMPARE(list.files(), QStringList{inUse});
            // No value means the change was made; a refusal comes back as the text to show.
            QCOMPARE(list.add(other), std::nullopt);
            // The same file by another spelling is on the list already.
            const QString spelled =
                QFileInfo(other).path() + QStringLiteral("/./") + QFileInfo(other).fileName();
            // The refusal names the path as it was given, with its extra dot, not the spelling
            // already on the list.
            QCOMPARE(list.add(spelled),
                     std::optional(TeamMessages::bowlerListed(team::bowlerName(spelled), spelled)));
            QCOMPARE(list.remove(inUse),
                     std::optional(TeamMessages::bowlerInUse(team::bowlerName(inUse))));
        }
        const QByteArray before = test::bytesOf(other);
        {
            team::BowlerList again(*store.settings, inUse);
            QCOMPARE(again.files(), (QStringList{inUse, other}));
            QCOMPARE(again.remove(other), std::nullopt);
            QCOMPARE(again.files(), QStringList{inUse});
        }
        // Off the list, the file stays as it was.
        QCOMPARE(test::bytesOf(other), before);
        // Another file in use now: it comes first, the list as stored after it.
        team::BowlerList later(*store.settings, other);
        // The file removed above returns only because it is now the one in use. The former one is
        // still known from the store, though it was never added by hand.
        QCOMPARE(later.files(), (QStringList{other, inUse}));
        // The name is taken from the path alone: folder and extension dropped, and no such file
        // has to exist.
        QCOMPARE(team::bowlerName(QStringLiteral("/x/y/Cleo.mdb")), QStringLiteral("Cleo"));
    }

    void newBowlerFromTheTemplate() {
        Store store;
        QTemporaryDir exe;
        const QString empty = exe.filePath(QStringLiteral("pinvora.mdb"));
        platform::Database::create(empty);
        team::BowlerList list(*store.settings, file("amy"));
        const QString fresh = dir_.filePath(QStringLiteral("fresh.mdb"));
        // The second argument is the folder searched for the template, pinvora.mdb; the new file
        // must be a byte for byte copy of it.
        QCOMPARE(list.addNew(fresh, exe.path()), std::nullopt);
        QCOMPARE(test::bytesOf(fresh), test::bytesOf(empty));
        QVERIFY(list.files().contains(fresh));
        platform::Database::open(fresh); // a file start-up opens
        // Never over a file that is there.
        const QString taken = file("taken");
        const QByteArray before = test::bytesOf(taken);
        QCOMPARE(list.addNew(taken, exe.path()), std::optional(TeamMessages::fileExists(taken)));
        QCOMPARE(test::bytesOf(taken), before);
        QVERIFY(!list.files().contains(taken));
        // Without the template nothing is made.
        const QString none = dir_.filePath(QStringLiteral("none.mdb"));
        QVERIFY(list.addNew(none, dir_.filePath(QStringLiteral("nowhere"))).has_value());
        QVERIFY(!QFileInfo::exists(none));
    }

    // Each row breaks one rule. Seven bowlers is one over the limit of six, and they are seven
    // different files, so the repeat rule does not come into it. The row with one file twice
    // leaves its text empty because the path is known only once the files are made.
    void teamsRefused_data() {
        QTest::addColumn<int>("bowlers");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no bowlers") << 0 << false << "Pins" << TeamMessages::noBowlers();
        QTest::newRow("seven bowlers") << 7 << false << "Pins" << TeamMessages::tooManyBowlers(6);
        QTest::newRow("one file twice") << 2 << true << "Pins" << QString();
        QTest::newRow("no name") << 2 << false << "" << TeamMessages::teamNameMissing();
        QTest::newRow("name taken") << 2 << false << "Kept" << TeamMessages::teamNameTaken("Kept");
    }
    // A team named Kept is stored first, so the row with the taken name has something to collide
    // with. Adding returns a list of problems, empty when the team was stored; the expected one
    // may stand anywhere in it.
    void teamsRefused() {
        QFETCH(int, bowlers);
        QFETCH(bool, twice);
        QFETCH(QString, name);
        QFETCH(QString, problem);
        Store store;
        team::TeamStore teams(*store.settings);
        const team::Team kept{QStringLiteral("Kept"), QStringLiteral("Tue"), {file("k")}};
        QVERIFY(teams.add(kept).empty());
        team::Team t{name, QStringLiteral("Tue"), {}};
        for (int i = 0; i < bowlers; ++i)
            t.bowlers << file(QStringLiteral("b"));
        // For /t/d/b-5.mdb the second entry becomes /t/d/../d/b-5.mdb: another string, the same
        // file. The expected text is then built from this second spelling.
        if (twice) {
            // The second entry the first file by another spelling.
            t.bowlers[1] = QFileInfo(t.bowlers[0]).path() + QStringLiteral("/../") +
                           QFileInfo(QFileInfo(t.bowlers[0]).path()).fileName() + u'/' +
                           QFileInfo(t.bowlers[0]).fileName();
            problem = TeamMessages::bowlerTwice(team::bowlerName(t.bowlers[1]), t.bowlers[1]);
        }
        const std::vector<QString> problems = teams.add(t);
        QVERIFY2(std::find(problems.begin(), problems.end(), problem) != problems.end(),
                 qPrintable(QStringList(problems.begin(), problems.end()).join(u'|')));
        // Nothing stored: the store reads as before.
        QCOMPARE(team::TeamStore(*store.settings).teams(), std::vector<team::Team>{kept});
    }

    void teamsKeptInTheStore() {
        Store store;
        const QStringList files{file("a"), file("b"), file("c")};
        {
            team::TeamStore teams(*store.settings);
            QVERIFY(teams.add({QStringLiteral("Pins"), QStringLiteral("Tue"), files}).empty());
            // The third file is already in the first team; a bowler may belong to more than one.
            QVERIFY(
                teams.add({QStringLiteral("Spares"), QStringLiteral("Wed"), {files[2]}}).empty());
            team::Team moved{
                QStringLiteral("Pins 2"), QStringLiteral("Tue"), {files[2], files[0], files[1]}};
            // The team is found by its old name, and the new one takes its place: it still comes
            // first below, with the bowlers in their new order.
            QVERIFY(teams.update(QStringLiteral("Pins"), moved).empty());
        }
        team::TeamStore teams(*store.settings);
        QCOMPARE(teams.teams().size(), std::size_t(2));
        QCOMPARE(teams.teams()[0].name, QStringLiteral("Pins 2"));
        QCOMPARE(teams.teams()[0].bowlers, (QStringList{files[2], files[0], files[1]}));
        QVERIFY(teams.remove(QStringLiteral("Pins 2")).empty());
        QCOMPARE(team::TeamStore(*store.settings).teams().size(), std::size_t(1));
        // The bowlers' files are untouched by any of it.
        for (const QString& f : files)
            platform::Database::open(f);
    }

    // Switching: the question (default No), a file that cannot be opened,
    // and what is stored for the next start.
    void switchBowler_data() {
        QTest::addColumn<QString>("target");    // ok, missing, newer, locked, same
        QTest::addColumn<bool>("unregistered"); // the sheet's game
        QTest::addColumn<int>("answer");        // -1 none scripted, 0 No, 1 Yes
        QTest::addColumn<bool>("switched");
        QTest::newRow("registered") << "ok" << false << -1 << true;
        QTest::newRow("unregistered, Enter") << "ok" << true << -1 << false;
        QTest::newRow("unregistered, No") << "ok" << true << 0 << false;
        QTest::newRow("unregistered, Yes") << "ok" << true << 1 << true;
        QTest::newRow("missing") << "missing" << false << -1 << false;
        QTest::newRow("newer") << "newer" << false << -1 << false;
        QTest::newRow("locked") << "locked" << false << -1 << false;
        QTest::newRow("the one in use") << "same" << false << -1 << false;
    }
    // The target is prepared first, then the switch runs against scripted answers. A switch that
    // goes through stores the new path and restarts once; one that does not must leave the stored
    // path, the restart count and the target's bytes alone.
    void switchBowler() {
        QFETCH(QString, target);
        QFETCH(bool, unregistered);
        QFETCH(int, answer);
        QFETCH(bool, switched);
        const QString inUse = file("amy");
        QString other = target == QLatin1String("same") ? inUse : file("bob");
        QString reason;
        std::unique_ptr<test::OtherProgram> holder;
        if (target == QLatin1String("missing")) {
            QVERIFY(QFile::remove(other));
            reason = platform::PlatformMessages::fileNotFound(other);
        } else if (target == QLatin1String("newer")) {
            // The temporary connection ends with this statement, so the target is refused for its
            // version number, one above the program's own, and not for being held.
            test::OtherProgram(other).exec(
                QStringLiteral("PRAGMA user_version = %1").arg(platform::kFileVersion + 1));
            reason = platform::PlatformMessages::newerFile(other, platform::kFileVersion + 1,
                                                           platform::kFileVersion);
        } else if (target == QLatin1String("locked")) {
            // An exclusive SQLite transaction lasts as long as its connection, so the holder has
            // to outlive the call to switchBowler.
            holder = std::make_unique<test::OtherProgram>(other);
            QVERIFY(holder->exec(QStringLiteral("BEGIN EXCLUSIVE")));
            reason = platform::PlatformMessages::inUse();
        }
        const QByteArray before = test::bytesOf(other);
        platform::ScriptedUi ui;
        // With -1 nothing is queued and the question falls back to its default, which has to be
        // No: the Enter row expects no switch.
        if (answer >= 0)
            ui.answers.push_back(answer == 1);
        QString stored = inUse;
        // In order: whether the sheet's game is unregistered, how the path is stored (true when
        // kept), and the settings file's name, used in the message when storing fails.
        team::SwitchSteps steps{[&] { return unregistered; },
                                [&](const QString& f) {
                                    stored = f;
                                    return true;
                                },
                                QStringLiteral("settings.ini")};

        QCOMPARE(team::switchBowler(other, inUse, steps, ui), switched);
        QCOMPARE(ui.restartCalls, switched ? 1 : 0);
        QCOMPARE(stored, switched ? other : inUse);
        QCOMPARE(ui.defaultNoQuestions,
                 unregistered ? QStringList{TeamMessages::notRegisteredQuestion()} : QStringList{});
        QCOMPARE(ui.questions, ui.defaultNoQuestions); // no other question
        if (!reason.isEmpty()) {
            QCOMPARE(ui.messages.size(), 1);
            QVERIFY2(ui.messages[0].contains(other) && ui.messages[0].contains(reason),
                     qPrintable(ui.messages[0]));
        }
        if (target == QLatin1String("same"))
            QCOMPARE(ui.messages, QStringList{TeamMessages::inUseNow(team::bowlerName(inUse))});
        holder.reset();
        QCOMPARE(test::bytesOf(other), before);
    }

    // The storing step reports failure here. Restarting would then open the old file again, so
    // there must be no restart, only the message naming the settings file.
    void switchNotStoredStays() {
        const QString inUse = file("amy"), other = file("bob");
        platform::ScriptedUi ui;
        team::SwitchSteps steps{[] { return false; }, [](const QString&) { return false; },
                                QStringLiteral("settings.ini")};
        QVERIFY(!team::switchBowler(other, inUse, steps, ui));
        QCOMPARE(ui.restartCalls, 0);
        QCOMPARE(ui.messages, QStringList{TeamMessages::pathNotStored("settings.ini")});
    }

    // The league put into each file from one bowler's definition: a file
    // that has it stays as it is, one that cannot be opened is named.
    void leagueSpreadToEachFile() {
        league::League l;
        l.name = QStringLiteral("Tue");
        l.code = QStringLiteral("LG");
        l.basis = 200;
        l.maxHandicap = 60;
        const QString has = file("has"), lacks = file("lacks");
        const QString gone = dir_.filePath(QStringLiteral("gone.mdb"));
        league::League other = l;
        other.basis = 210;
        {
            auto db = platform::Database::open(has);
            QVERIFY(league::addLeague(*db, other).empty());
        }
        const QByteArray before = test::bytesOf(has);
        // One file for each outcome: the first has the league with basis 210 instead of 200 and
        // must keep its own, the second gets it and is counted without a note, the third gives a
        // note and is not created.
        const team::LeagueSpread spread = team::addLeagueToFiles(l, {has, lacks, gone});
        QCOMPARE(spread.added, 1);
        QCOMPARE(spread.notes.size(), 2);
        QCOMPARE(spread.notes[0], TeamMessages::leagueKeptIn(team::bowlerName(has)));
        QVERIFY(spread.notes[1].contains(platform::PlatformMessages::fileNotFound(gone)));
        QCOMPARE(test::bytesOf(has), before);
        QVERIFY(!QFileInfo::exists(gone));
        auto db = platform::Database::open(lacks);
        QCOMPARE(league::findLeague(*db, l.name), std::optional(l));
    }

    // Team game k sums the k-th game of each bowler who bowled k; a bowler
    // of four games makes a fourth team game of their own.
    void teamGamesOfUnevenNights() {
        league::League l;
        l.name = QStringLiteral("Tue");
        l.code = QStringLiteral("LG");
        // Numbers the scores from 1 on a single date, so the three bowlers fall into one night.
        const auto games = [](std::initializer_list<int> scores) {
            std::vector<league::LeagueGame> out;
            qint32 no = 0;
            for (int s : scores)
                out.push_back({QStringLiteral("2024/02/06"), ++no, s, 0});
            return out;
        };
        const team::TeamBook t = team::teamBookOf({{"a", "a", l, games({100, 110, 120, 130})},
                                                   {"b", "b", l, games({200})},
                                                   {"c", "c", l, games({150, 160, 170})}});
        QCOMPARE(t.nights.size(), std::size_t(1));
        const team::TeamNight& n = t.nights[0];
        // 100+200+150 is 450, 110+160 is 270, 120+170 is 290, and the last 130 is one bowler
        // alone.
        QCOMPARE(n.teamGames, (std::vector<std::int64_t>{450, 270, 290, 130}));
        QCOMPARE(n.scratch, 100 + 110 + 120 + 130 + 200 + 150 + 160 + 170);
        // The bowlers have 4, 1 and 3 games. The one with the most is marked too, so the mark does
        // not mean fewer games than the longest night.
        QVERIFY(n.bowlers[0].otherGameCount && n.bowlers[1].otherGameCount &&
                !n.bowlers[2].otherGameCount);
        QCOMPARE(t.highTeamGame, 450);
        // The average divides by the four team games, not by the eight games bowled: 1140 / 4 is
        // 285.
        QCOMPARE(t.averageTeamGame, std::optional<int>(1140 / 4));
    }
};

// Runs without a GUI application, which suffices while the questions go to ScriptedUi; a test that
// creates widgets would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestTeam)
#include "tst_team.moc"
