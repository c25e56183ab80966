// A team's night typed in bowling order and registered into each bowler's
// own file: the turn after each frame, taking back across bowlers, the one
// question, what each file holds after, the file that fails (locked,
// read-only, full disk) while the others are stored and the retry that
// writes it once, the files held and copied for the day, and the files that
// cannot join.
#include "DbTestSupport.h"
#include "league/core/LeagueStore.h"
#include "platform/core/Backup.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/FileLock.h"
#include "platform/core/FileVersion.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/Ui.h"
#include "records/core/GameRecord.h"
#include "records/core/GameStore.h"
#include "sheet/core/SheetMessages.h"
#include "team/core/Bowlers.h"
#include "team/core/NightEntry.h"
#include "team/core/Team.h"
#include "team/core/TeamMessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora;
using team::NightEntry;
using team::TeamMessages;

namespace {

const QString kDate = QStringLiteral("2024/03/05");
const QString kLeague = QStringLiteral("Tuesday");

// Types keys as a bowler reads a game ("X", "7/", "9-", "81 ": eight and one
// left... every character one key of the sheet's keyboard entry).
bool type(NightEntry& night, const QString& keys) {
    for (const QChar c : keys) {
        const auto key = sheet::entryKeyOf(c.unicode());
        if (!key || !night.press(*key)) {
            qWarning() << "refused" << c << night.refusalText();
            return false;
        }
    }
    return true;
}

// A stored game's fields as the file holds them, by a connection of its own.
struct Stored {
    int no = 0;
    int score = 0, handicap = 0, total = 0;
    QString attribute;
};
std::vector<Stored> gamesOf(const QString& path, const QString& date) {
    test::OtherProgram other(path);
    QSqlQuery q(QSqlDatabase::database(other.connectionName()));
    q.prepare(QStringLiteral("SELECT gameno, GameScore, gameHDCP, hdcpScore, OptFlag2 FROM Score "
                             "WHERE gamedate = ? ORDER BY gameno"));
    q.addBindValue(date);
    std::vector<Stored> out;
    if (!q.exec())
        return out;
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                       q.value(3).toInt(), q.value(4).toString()});
    return out;
}

} // namespace

class TestNightEntry : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int made_ = 0;

    // A bowler's file with the league, whose book average gives the
    // handicap: (220 - average) x 90%.
    QString bowlerFile(const QString& name, int bookAverage) {
        const QString path = dir_.filePath(QStringLiteral("%1-%2.mdb").arg(name).arg(++made_));
        platform::Database::create(path);
        auto db = platform::Database::open(path);
        league::League l;
        l.name = kLeague;
        l.code = QStringLiteral("TU");
        l.bookAverage = bookAverage;
        l.bookGames = 9;
        [&] { QVERIFY(league::addLeague(*db, l).empty()); }();
        return path;
    }
    // Game `no` of the date already in the file.
    void storeGame(const QString& path, int no) {
        auto db = platform::Database::open(path);
        records::GameStore games(*db);
        records::SheetValues v;
        v.year = kDate.left(4);
        v.month = kDate.mid(5, 2);
        v.day = kDate.mid(8, 2);
        v.gameNo = QString::number(no);
        v.game.handicap = "0";
        games.add(records::gameRecord(v));
    }
    team::Team teamOf(const QStringList& files) { return {QStringLiteral("Pins"), kLeague, files}; }
    QString backups() const { return dir_.filePath(QStringLiteral("backups")); }
    std::unique_ptr<NightEntry> open(const QStringList& files, platform::Ui& ui,
                                     const team::LentFile& lent = {}) {
        return NightEntry::open(teamOf(files), kDate, lent, backups(), ui);
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // One frame each in turn; a strike ends a frame at once, and Backspace
    // takes back the night's last ball, whoever bowled it.
    void bowlingOrderFrameByFrame() {
        const QStringList files{bowlerFile("amy", 150), bowlerFile("bob", 180),
                                bowlerFile("cat", 200)};
        platform::ScriptedUi ui;
        auto night = open(files, ui);
        QVERIFY(night);
        QCOMPARE(night->count(), 3);
        QCOMPARE(night->current(), 0);
        QVERIFY(type(*night, "X"));
        QCOMPARE(night->current(), 1);
        QVERIFY(type(*night, "7"));
        QCOMPARE(night->current(), 1); // a leave marked: still bob's first ball
        QVERIFY(type(*night, "/"));    // "7/": both balls, the frame done
        QCOMPARE(night->current(), 2);
        QVERIFY(type(*night, "9 "));
        QCOMPARE(night->current(), 2);
        QVERIFY(type(*night, "-"));
        QCOMPARE(night->current(), 0); // frame 2, the first bowler again
        QCOMPARE(night->bowler(0).frame(), 1);

        // Back: cat's miss, then cat's first ball, then bob's spare.
        QVERIFY(night->press({sheet::EntryKey::Back}));
        QCOMPARE(night->current(), 2);
        QCOMPARE(night->bowler(2).entry.position(), (sheet::BallPosition{0, 1}));
        QVERIFY(night->press({sheet::EntryKey::Back}));
        QVERIFY(night->press({sheet::EntryKey::Back}));
        QCOMPARE(night->current(), 1);
        QCOMPARE(night->bowler(1).entry.position(), (sheet::BallPosition{0, 1}));
        QVERIFY(type(*night, "/"));
        QCOMPARE(night->current(), 2);

        // A key that does not fit is the sheet's refusal, and changes nothing.
        QVERIFY(type(*night, "9 "));
        QVERIFY(!night->press({sheet::EntryKey::Strike}));
        QCOMPARE(night->refusalText(), sheet::SheetMessages::strikeOnSecondBall());
        QCOMPARE(night->current(), 2);

        // One bowler's whole game at once: the turn stays until it is complete.
        QVERIFY(type(*night, "-"));
        night->setWholeGame(true);
        QCOMPARE(night->current(), 0);
        QVERIFY(type(*night, "XXXXXXXXXXX")); // frames 2-10
        QVERIFY(night->bowler(0).complete());
        QCOMPARE(night->bowler(0).sheet.result()->score, 300);
        QCOMPARE(night->current(), 1); // on to the next game that is not complete
        QVERIFY(night->select(0));
        QVERIFY(!night->press({sheet::EntryKey::Strike}));
        QCOMPARE(night->refusal().kind, sheet::EntryRefusal::GameComplete);
    }

    // One question for all; each game in its own file, under the date and
    // one past that file's highest number of the date, with the league's
    // code and that bowler's handicap; the files held and copied for the day
    // before their first change.
    void registerStoresEachGameInItsOwnFile() {
        const QStringList files{bowlerFile("amy", 150), bowlerFile("bob", 180),
                                bowlerFile("cat", 200)};
        storeGame(files[1], 1);
        storeGame(files[1], 4);
        const QByteArray bobBefore = test::bytesOf(files[1]);
        platform::ScriptedUi ui;
        ui.clock = QDateTime(QDate(2024, 3, 5), QTime(19, 0));
        auto night = open(files, ui);
        QVERIFY(night);
        QCOMPARE(night->bowler(0).handicap, 63);
        QCOMPARE(night->bowler(1).handicap, 36);
        QCOMPARE(night->bowler(2).handicap, 18);
        // Held while open: a restore's lock is refused.
        for (const QString& f : files)
            QVERIFY(!platform::FileLock::exclusive(f));

        // Frame by frame: amy all strikes, bob 9 each frame, cat 8 and a spare.
        for (int frame = 0; frame < 9; ++frame) {
            QVERIFY(type(*night, "X"));
            QVERIFY(type(*night, "1-"));
            QVERIFY(type(*night, "37/"));
        }
        QVERIFY(type(*night, "XXX")); // frame 10 is one turn
        QCOMPARE(night->current(), 1);
        QVERIFY(type(*night, "1-"));
        QVERIFY(type(*night, "37/"));
        QCOMPARE(night->current(), 2); // the spare's ball to come
        QVERIFY(type(*night, "12345 "));
        for (int i = 0; i < 3; ++i)
            QVERIFY(night->bowler(i).complete());

        QCOMPARE(night->registerGames(ui), 3);
        QCOMPARE(ui.questions.size(), 1);
        QCOMPARE(ui.questions[0], TeamMessages::registerQuestion(kDate,
                                                                 {team::bowlerName(files[0]),
                                                                  team::bowlerName(files[1]),
                                                                  team::bowlerName(files[2])},
                                                                 {}));
        QCOMPARE(ui.messages, QStringList{});
        const auto amy = gamesOf(files[0], kDate);
        QCOMPARE(amy.size(), std::size_t(1));
        QCOMPARE(amy[0].no, 1);
        QCOMPARE(amy[0].score, 300);
        QCOMPARE(amy[0].handicap, 63);
        QCOMPARE(amy[0].total, 300); // capped
        QCOMPARE(amy[0].attribute, QStringLiteral("TU"));
        const auto bob = gamesOf(files[1], kDate);
        QCOMPARE(bob.size(), std::size_t(3));
        QCOMPARE(bob[2].no, 5); // one past the highest of the date, not the count
        QCOMPARE(bob[2].score, 90);
        QCOMPARE(bob[2].handicap, 36);
        QCOMPARE(bob[2].total, 126);
        const auto cat = gamesOf(files[2], kDate);
        QCOMPARE(cat.size(), std::size_t(1));
        QCOMPARE(cat[0].score, 9 * 18 + 15); // 8/ and 8 each frame; the tenth 8/5
        QCOMPARE(cat[0].total, cat[0].score + 18);
        QCOMPARE(night->bowler(1).registeredAs, std::optional<qint32>(5));

        // Each file's copy of the day is from before the night's game.
        const platform::BackupFolder folder(backups());
        for (const QString& f : files)
            QVERIFY2(folder.holdsDayCopy(f, ui.clock.date()), qPrintable(f));
        QCOMPARE(test::bytesOf(folder.fileFor(files[1], ui.clock.date())), bobBefore);

        // Registering again writes nothing: every game is stored.
        QCOMPARE(night->registerGames(ui), 0);
        QCOMPARE(ui.messages, QStringList{TeamMessages::nothingToRegister()});
        QCOMPARE(gamesOf(files[1], kDate).size(), std::size_t(3));

        // The next game: numbers go on in each file.
        QVERIFY(night->nextGame(ui));
        QCOMPARE(night->gameOfNight(), 2);
        QCOMPARE(ui.defaultNoQuestions, QStringList{}); // nothing unstored was lost
        QCOMPARE(night->current(), 0);
        QCOMPARE(night->bowler(0).sheet.result()->handicap, 63);

        night.reset();
        for (const QString& f : files)
            QVERIFY(platform::FileLock::exclusive(f)); // let go with the window
    }

    // One file that refuses the write: the others are stored, that bowler's
    // game stays with the reason, and the retry writes it once and the
    // others never again.
    void oneFileFailsAndTheRetryWritesOnce_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("locked") << "locked";
        QTest::newRow("read-only") << "read-only";
        QTest::newRow("full disk") << "full disk";
    }
    void oneFileFailsAndTheRetryWritesOnce() {
        QFETCH(QString, fault);
        const QStringList files{bowlerFile("amy", 150), bowlerFile("bob", 180),
                                bowlerFile("cat", 200)};
        std::unique_ptr<test::OtherProgram> holder;
        std::unique_ptr<test::Immutable> immutable;
        QString reason;
        // A read-only file opens, and is named at the registering.
        if (fault == QLatin1String("read-only")) {
            if (!test::makeReadOnly(files[1], immutable))
                QSKIP("cannot make the file read-only here");
            reason = platform::PlatformMessages::readOnly();
        }
        platform::ScriptedUi ui;
        auto night = open(files, ui);
        QVERIFY(night);
        QCOMPARE(ui.questions, QStringList{});
        night->setWholeGame(true);
        QVERIFY(type(*night, "XXXXXXXXXXXX"));
        QVERIFY(type(*night, "9-9-9-9-9-9-9-9-9-9-"));
        QVERIFY(type(*night, "8/8/8/8/8/8/8/8/8/8/8 "));
        if (fault == QLatin1String("locked")) {
            holder = std::make_unique<test::OtherProgram>(files[1]);
            // Once the day's copy, begun in the background, has read the file.
            const auto hold = [&] {
                if (holder->exec(QStringLiteral("BEGIN EXCLUSIVE")))
                    return true;
                holder->exec(QStringLiteral("ROLLBACK"));
                return false;
            };
            QTRY_VERIFY(hold());
            reason = platform::PlatformMessages::inUse();
        }
        if (fault == QLatin1String("full disk")) {
            // The night's own connection to bob's file may not grow the file,
            // and the file's last pages are filled to the brim with short
            // games of the date: the night's game needs a page more. A try
            // after a failure opens the file anew, as after space was freed.
            platform::Database& db = night->bowler(1).held->db();
            QSqlQuery q(db.connection());
            QVERIFY(q.exec(QStringLiteral("PRAGMA page_count")) && q.next());
            QVERIFY(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(q.value(0).toInt())));
            bool full = false;
            for (int no = 100; no < 5000 && !full; ++no) {
                try {
                    db.execute(QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES (?, ?)"),
                               {kDate, no});
                } catch (const platform::DbError& e) {
                    QCOMPARE(e.number(), platform::dberr::DiskFull);
                    full = true;
                }
            }
            QVERIFY(full);
            reason = platform::PlatformMessages::diskFull();
        }
        const std::size_t bobGames = gamesOf(files[1], kDate).size();
        const QByteArray bobBefore = test::bytesOf(files[1]);
        QCOMPARE(night->registerGames(ui), 2);
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY2(ui.messages[0].startsWith(TeamMessages::registerFailed({}).trimmed()) &&
                     ui.messages[0].contains(team::bowlerName(files[1])) &&
                     ui.messages[0].contains(reason),
                 qPrintable(ui.messages[0]));
        QVERIFY(!night->bowler(1).registeredAs);
        QVERIFY2(night->bowler(1).problem.contains(reason), qPrintable(night->bowler(1).problem));
        QVERIFY(night->bowler(1).complete()); // the game stays on the window
        QCOMPARE(gamesOf(files[0], kDate).size(), std::size_t(1));
        QCOMPARE(gamesOf(files[2], kDate).size(), std::size_t(1));
        holder.reset();
        immutable.reset();
        QFile::setPermissions(files[1], QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(test::bytesOf(files[1]), bobBefore);
        // The window may not close without asking while bob's game is unstored.
        ui.answers.push_back(false);
        QVERIFY(!night->mayClose(ui));

        QCOMPARE(night->registerGames(ui), 1);
        QCOMPARE(ui.questions.last(),
                 TeamMessages::registerQuestion(kDate, {team::bowlerName(files[1])}, {}));
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(night->bowler(1).problem.isEmpty());
        QCOMPARE(gamesOf(files[0], kDate).size(), std::size_t(1));
        QCOMPARE(gamesOf(files[2], kDate).size(), std::size_t(1));
        QCOMPARE(gamesOf(files[1], kDate).size(), bobGames + 1);
        QCOMPARE(gamesOf(files[1], kDate).back().score, 90);
        QCOMPARE(gamesOf(files[1], kDate).back().no, *night->bowler(1).registeredAs);
        QVERIFY(night->mayClose(ui));
    }

    // Files that cannot join are named with their reason before the night
    // starts; the night goes on without them when the user says so.
    void unusableFilesAreNamedAndLeftOut_data() {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("left out") << true;
        QTest::newRow("no night") << false;
    }
    void unusableFilesAreNamedAndLeftOut() {
        QFETCH(bool, goOn);
        const QString amy = bowlerFile("amy", 150);
        const QString missing = dir_.filePath(QStringLiteral("gone.mdb"));
        const QString newer = bowlerFile("new", 150);
        test::OtherProgram(newer).exec(
            QStringLiteral("PRAGMA user_version = %1").arg(platform::kFileVersion + 1));
        const QString noLeague = dir_.filePath(QStringLiteral("plain-%1.mdb").arg(++made_));
        platform::Database::create(noLeague);
        const QByteArray newerBefore = test::bytesOf(newer);

        platform::ScriptedUi ui;
        ui.answers.push_back(goOn);
        auto night = open({amy, missing, newer, noLeague}, ui);
        QCOMPARE(bool(night), goOn);
        QCOMPARE(ui.questions.size(), 1);
        const QString& q = ui.questions[0];
        QVERIFY2(q.contains(platform::PlatformMessages::fileNotFound(missing)), qPrintable(q));
        QVERIFY2(q.contains(platform::PlatformMessages::newerFile(newer, platform::kFileVersion + 1,
                                                                  platform::kFileVersion)),
                 qPrintable(q));
        QVERIFY2(
            q.contains(TeamMessages::noLeagueIn(team::bowlerName(noLeague), noLeague, kLeague)),
            qPrintable(q));
        if (night) {
            QCOMPARE(night->count(), 1);
            QCOMPARE(night->bowler(0).file, amy);
        }
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(test::bytesOf(newer), newerBefore);

        // No bowler left: said, and no night.
        platform::ScriptedUi alone;
        QVERIFY(!open({missing}, alone));
        QCOMPARE(alone.questions, QStringList{});
        QVERIFY(alone.messages.value(0).endsWith(TeamMessages::noBowlerLeft()));
    }

    // The sheet's own file is lent: written through the sheet's store, no
    // lock or copy of the night's own; the other files as always.
    void theSheetsFileIsLent() {
        const QString mine = bowlerFile("amy", 150), other = bowlerFile("bob", 180);
        auto db = platform::Database::open(mine);
        records::GameStore games(*db);
        platform::ScriptedUi ui;
        {
            auto night = open({other, mine}, ui, {mine, db.get(), &games});
            QVERIFY(night);
            QVERIFY(night->bowler(1).held->lent());
            QVERIFY(!night->bowler(0).held->lent());
            night->setWholeGame(true);
            QVERIFY(type(*night, "9-9-9-9-9-9-9-9-9-9-"));
            QVERIFY(type(*night, "XXXXXXXXXXXX"));
            QCOMPARE(night->registerGames(ui), 2);
        }
        QVERIFY(games.find({kDate, 1}));
        QCOMPARE(games.currentGame().key.no, 1);
        QCOMPARE(gamesOf(mine, kDate)[0].score, 300);
        QVERIFY(!platform::BackupFolder(backups()).holdsDayCopy(mine, ui.clock.date()));
    }
};

QTEST_GUILESS_MAIN(TestNightEntry)
#include "tst_nightentry.moc"
