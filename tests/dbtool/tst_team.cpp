// pinvora-db team-book and compare on real files: a team of three bowlers'
// files worked out by hand night by night, each bowler's file that cannot
// be used named with its reason while every file stays as it was, files
// refused for their league, and compare's figures against report's own.
#include "DbTestSupport.h"
#include "ToolRun.h"
#include "dbtool/core/DbToolMessages.h"
#include "league/core/LeagueMessages.h"
#include "platform/core/Database.h"
#include "platform/core/FileVersion.h"
#include "platform/core/PlatformMessages.h"
#include "team/core/TeamMessages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora;
using platform::PlatformMessages;
using team::TeamMessages;
using test::bytesOf;
using test::tool;

namespace {

// One row of table Score as the tests write it. The pointers are to string literals, so a Game may
// be passed on freely, and code goes into OptFlag2, the field that a league's --code is matched
// with.
struct Game {
    const char* date;
    int no, score;
    const char* code;
};

// The rows go in by SQL and in the order given, not through import, so a game needs no pins and
// its numbers may come out of order. gameHDCP is stored as 0: the handicaps team-book prints are
// worked out from averages, not taken from this column.
void addGames(const QString& path, std::initializer_list<Game> games) {
    auto db = platform::Database::open(path);
    for (const Game& g : games)
        db->execute(QStringLiteral("INSERT INTO Score (gamedate, gameno, GameScore, gameHDCP, "
                                   "OptFlag2) VALUES (?, ?, ?, 0, ?)"),
                    {QString::fromLatin1(g.date), g.no, g.score, QString::fromLatin1(g.code)});
}

// The team worked out by hand (league Tue: code LG, basis 220, 90%, series 3):
//  02/06  amy 150 160 170 (no average, H 0)   bob 180 190 200 (H 0)   cat absent
//         (book average 160 for 3 games: H 54)
//         team games 330 350 370; scratch 1050; handicap series 1050
//  02/13  amy 200 180 (two games: marked; average 160, H 54)   bob absent (190, H 27)
//         cat 100 110 120 (book 160, H 54); team games 300 290 120; scratch 710;
//         handicap series 710 + 54 x 2 + 54 x 3 = 980
//  02/20  amy absent (860 / 5 = 172, H 43)   bob 210 220 230 (190, H 27)
//         cat absent (330 / 3 = 110, H 99); team games 210 220 230; scratch 660;
//         handicap series 741
// High team game 370; high handicap game 300 + 54 + 54 = 408; high series 1050 (both).
const char* const kExpected =
    R"({"league": "Tue", "bowlers": [)"
    R"({"file": "%1", "name": "amy", "games": 5, "pins": 860, "average": 172, "high_game": 200, "high_series": 480}, )"
    R"({"file": "%2", "name": "bob", "games": 6, "pins": 1230, "average": 205, "high_game": 230, "high_series": 660}, )"
    R"({"file": "%3", "name": "cat", "games": 3, "pins": 330, "average": 110, "high_game": 120, "high_series": 330}], )"
    R"("nights": [)"
    R"({"date": "2024/02/06", "bowlers": [)"
    R"({"games": 3, "scratch": 480, "average_before": null, "handicap": 0, "marks": []}, )"
    R"({"games": 3, "scratch": 570, "average_before": null, "handicap": 0, "marks": []}, )"
    R"({"games": 0, "scratch": 0, "average_before": 160, "handicap": 54, "marks": ["absent"]}], )"
    R"("scratch": 1050, "handicap_series": 1050, "team_games": [330, 350, 370]}, )"
    R"({"date": "2024/02/13", "bowlers": [)"
    R"({"games": 2, "scratch": 380, "average_before": 160, "handicap": 54, "marks": ["games"]}, )"
    R"({"games": 0, "scratch": 0, "average_before": 190, "handicap": 27, "marks": ["absent"]}, )"
    R"({"games": 3, "scratch": 330, "average_before": 160, "handicap": 54, "marks": []}], )"
    R"("scratch": 710, "handicap_series": 980, "team_games": [300, 290, 120]}, )"
    R"({"date": "2024/02/20", "bowlers": [)"
    R"({"games": 0, "scratch": 0, "average_before": 172, "handicap": 43, "marks": ["absent"]}, )"
    R"({"games": 3, "scratch": 660, "average_before": 190, "handicap": 27, "marks": []}, )"
    R"({"games": 0, "scratch": 0, "average_before": 110, "handicap": 99, "marks": ["absent"]}], )"
    R"("scratch": 660, "handicap_series": 741, "team_games": [210, 220, 230]}], )"
    R"("high_team_game": 370, "high_team_handicap_game": 408, "high_team_series": 1050, )"
    R"("high_team_handicap_series": 1050})"
    "\n";

} // namespace

// Runs the tool on bowlers' files made afresh for each test. team() builds the three files of the
// table above through bowler(), so a test may lock, remove or damage one without spoiling the next
// test's. The order is fixed and the tests rely on it, as kExpected does: files.at(0) is amy,
// at(1) is bob, at(2) is cat.
class TestTeamCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Counts up through the whole run and is not set back between tests; a folder number used
    // twice would put two files of one name on the same path.
    int made_ = 0;

    // Makes one bowler's file and enters the league in it. The file's base name is what the tool
    // prints as the bowler's name, so it has to be the same in each test, and the numbered folder
    // keeps the files apart: 1/amy.mdb in the first team, 4/amy.mdb in the second. extra holds
    // options of league add that one bowler alone needs.
    QString bowler(const QString& name, std::initializer_list<Game> games,
                   const QStringList& extra = {}) {
        const QString folder = dir_.filePath(QString::number(++made_));
        QDir().mkpath(folder);
        const QString path = folder + u'/' + name + QStringLiteral(".mdb");
        platform::Database::create(path);
        addGames(path, games);
        // Basis, percentage and series length are not given, so the figures worked out above rest
        // on the tool's defaults: 90% of 220 - 160 is 54, and 90% of 220 - 172 is 43.2, printed as
        // 43.
        const test::ToolRun r =
            tool(QStringList{"league", "add", path, "--name", "Tue", "--code", "LG"} + extra);
        // QVERIFY returns without a value and so cannot stand in a function that returns a
        // QString. qFatal ends the run with the tool's own message.
        if (r.status != 0)
            qFatal("league add: %s", qPrintable(r.err));
        return path;
    }

    // cat's games are No 5 to 7 while amy's are 1 and 2: a team game joins the bowlers' first
    // games of the night, then their second, whatever the numbers, hence 200 + 100 = 300. The book
    // average 160 serves on 02/13, but on 02/20 the average is 330 / 3 = 110; book and games
    // together would give 810 / 6 = 135.
    QStringList team() {
        // The 299 has code XX and must stay out: counted, it would make amy's pins 1159 and her
        // high game 299. Her games of 02/13 are stored No 2 first, so taking them as stored would
        // give team games of 280 and 310 in place of 300 and 290.
        return {bowler("amy", {{"2024/02/06", 1, 150, "LG"},
                               {"2024/02/06", 2, 160, "LG"},
                               {"2024/02/06", 3, 170, "LG"},
                               {"2024/02/06", 4, 299, "XX"},
                               {"2024/02/13", 2, 180, "LG"},
                               {"2024/02/13", 1, 200, "LG"}}),
                bowler("bob", {{"2024/02/06", 1, 180, "LG"},
                               {"2024/02/06", 2, 190, "LG"},
                               {"2024/02/06", 3, 200, "LG"},
                               {"2024/02/20", 1, 210, "LG"},
                               {"2024/02/20", 2, 220, "LG"},
                               {"2024/02/20", 3, 230, "LG"}}),
                bowler("cat",
                       {{"2024/02/13", 5, 100, "LG"},
                        {"2024/02/13", 6, 110, "LG"},
                        {"2024/02/13", 7, 120, "LG"}},
                       {"--book-average", "160", "--book-games", "3"})};
    }

    // One arg() call with three values fills the marks in a single pass, so a path that itself
    // holds "%2" is not filled again. The paths go into the JSON as they stand, which needs them
    // free of quotes and backslashes.
    static QString expected(const QStringList& files) {
        return QString::fromLatin1(kExpected).arg(files.at(0), files.at(1), files.at(2));
    }

private slots:
    // QtTest runs this before the tests and skips them if it fails.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void teamBookByHand() {
        const QStringList files = team();
        const test::ToolRun r =
            tool(QStringList{"team-book", "--league", "Tue"} + files + QStringList{"--json"});
        // Standard error is compared first, so that a failing tool shows its message in the report
        // and not just a status.
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        // Compared as text, not as parsed JSON: key order, spacing and the final newline count
        // too.
        QCOMPARE(r.out, expected(files));
        // The text shows the same nights, the absent bowlers marked.
        const test::ToolRun text = tool(QStringList{"team-book", "--league", "Tue"} + files);
        QCOMPARE(text.status, 0);
        // The four are cat on 02/06, bob on 02/13, and amy and cat on 02/20.
        QCOMPARE(text.out.count(dbtool::DbToolMessages::absentMark()), 4);
        // Nine team games on three nights hold 1050 + 710 + 660 = 2420 pins; 2420 / 9 is 268.8,
        // shown as 268 with the fraction cut off.
        QVERIFY(text.out.contains(dbtool::DbToolMessages::teamBookSeason(3, QStringLiteral("268"),
                                                                         370, 408, 1050, 1050)));
    }

    // One of the three files cannot be used (or only read): it is named with
    // its reason, and no file changes, the others included.
    void oneFileUnusable_data() {
        // team-book only reads, so a file without write access still gives the full result and
        // status 0. A file it cannot use ends with 2, unlike the 1 that refused() expects for a
        // wrong request.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::newRow("locked") << "locked" << 2;
        QTest::newRow("read-only") << "read-only" << 0;
        QTest::newRow("newer") << "newer" << 2;
        QTest::newRow("missing") << "missing" << 2;
        QTest::newRow("damaged") << "damaged" << 2;
    }
    void oneFileUnusable() {
        QFETCH(QString, fault);
        QFETCH(int, status);
        const QStringList files = team();
        // The bad file is the middle one, so there is a usable file both before and after it that
        // the message must not name.
        const QString bad = files.at(1);
        QString reason;
        // Both are declared outside the branches because the lock and the read-only state have to
        // last while the tool runs.
        std::unique_ptr<test::OtherProgram> other;
        std::unique_ptr<test::Immutable> immutable;
        if (fault == QLatin1String("locked")) {
            other = std::make_unique<test::OtherProgram>(bad);
            QVERIFY(other->exec(QStringLiteral("BEGIN EXCLUSIVE")));
            reason = PlatformMessages::inUse();
        } else if (fault == QLatin1String("read-only")) {
            QVERIFY(test::makeReadOnly(bad, immutable));
        } else if (fault == QLatin1String("newer")) {
            {
                // The inner block ends this second program before the tool starts, so the tool
                // meets the raised version and no open file.
                test::OtherProgram o(bad);
                QVERIFY(o.exec(
                    QStringLiteral("PRAGMA user_version = %1").arg(platform::kFileVersion + 1)));
            }
            reason = PlatformMessages::newerFile(bad, platform::kFileVersion + 1,
                                                 platform::kFileVersion);
        } else if (fault == QLatin1String("missing")) {
            QVERIFY(QFile::remove(bad));
            reason = PlatformMessages::fileNotFound(bad);
        } else {
            QVERIFY(QFile::remove(bad));
            QVERIFY(test::makeDamagedFile(bad));
        }
        // Taken after the fault is in place, so the change the test itself made is not counted
        // against the tool.
        QList<QByteArray> before;
        for (const QString& f : files)
            before << bytesOf(f);

        const test::ToolRun r =
            tool(QStringList{"team-book", "--league", "Tue"} + files + QStringList{"--json"});
        QCOMPARE(r.status, status);
        if (status == 0) {
            QCOMPARE(r.out, expected(files));
        } else {
            QCOMPARE(r.out, QString());
            QVERIFY2(r.err.contains(bad) && r.err.contains(QStringLiteral("bob")),
                     qPrintable(r.err));
            QVERIFY2(r.err.contains(reason), qPrintable(r.err));
            // The one file alone is named.
            QCOMPARE(r.err.count(u'\n'), 1);
            QVERIFY(!r.err.contains(files.at(0)) && !r.err.contains(files.at(2)));
        }
        // Ends the exclusive transaction before the bytes are read again. The read-only state is
        // lifted only after that comparison.
        other.reset();
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(bytesOf(files.at(i)), before.at(i));
        immutable.reset();
    }

    void refused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no league") << "no league";
        QTest::newRow("other basis") << "other basis";
        QTest::newRow("other season") << "other season";
        QTest::newRow("one file twice") << "twice";
    }
    void refused() {
        // The three league cases change cat's file and the fourth repeats amy's path. The reason
        // must be named with status 1, without any partial result.
        QFETCH(QString, kind);
        QStringList files = team();
        QString message;
        if (kind == QLatin1String("no league")) {
            QCOMPARE(tool({"league", "remove", files.at(2), "--name", "Tue"}).status, 0);
            message = TeamMessages::noLeagueIn("cat", files.at(2), "Tue");
        } else if (kind == QLatin1String("twice")) {
            files << files.at(0);
            message = TeamMessages::bowlerTwice("amy", files.at(0));
        } else {
            // cat's league is entered again under the same name with one rule changed. Its book
            // average is not given again, yet the message is to name the basis or the season's
            // start alone: teamBookByHand shows that a book average may differ between bowlers.
            const bool basis = kind == QLatin1String("other basis");
            QCOMPARE(tool({"league", "remove", files.at(2), "--name", "Tue"}).status, 0);
            QCOMPARE(
                tool(QStringList{"league", "add", files.at(2), "--name", "Tue", "--code", "LG"} +
                     (basis ? QStringList{"--basis", "200"} : QStringList{"--from", "2024/1/1"}))
                    .status,
                0);
            message = team::TeamMessages::otherRule(
                "cat", files.at(2), "Tue",
                {basis ? league::LeagueMessages::basisCaption()
                       : league::LeagueMessages::seasonFromCaption()});
        }
        // Taken after the league was removed or entered again, so only what team-book does is
        // measured.
        const QByteArray before = bytesOf(files.at(2));
        const test::ToolRun r = tool(QStringList{"team-book", "--league", "Tue"} + files);
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(bytesOf(files.at(2)), before);
    }

    // Each bowler's figures are exactly what report gives for that file.
    void compareIsReport() {
        QStringList files;
        for (int seed = 1; seed <= 3; ++seed) {
            files << dir_.filePath(QStringLiteral("c%1.mdb").arg(seed));
            QCOMPARE(
                tool({"generate", files.last(), "--games", "200", "--seed", QString::number(seed)})
                    .status,
                0);
        }
        // One list goes to compare and to report, so both work on the same span of games.
        const QStringList range{"--from", "1996/3", "--to", "1997/6/30"};
        const test::ToolRun r =
            tool(QStringList{"compare"} + files + range + QStringList{"--json"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        const QJsonArray bowlers =
            QJsonDocument::fromJson(r.out.toUtf8()).object().value("bowlers").toArray();
        QCOMPARE(bowlers.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject b = bowlers.at(i).toObject();
            QCOMPARE(b.value("file").toString(), files.at(i));
            QCOMPARE(b.value("name").toString(), QStringLiteral("c%1").arg(i + 1));
            const test::ToolRun report =
                tool(QStringList{"report", files.at(i)} + range + QStringList{"--json"});
            QCOMPARE(report.status, 0);
            // Parsed objects are compared, so the spacing and order of keys may differ between the
            // two commands while names and values may not.
            QCOMPARE(b.value("figures").toObject(),
                     QJsonDocument::fromJson(report.out.toUtf8()).object());
        }
        // The seeds give different bowlers: the columns differ.
        QVERIFY(bowlers.at(0).toObject().value("figures") !=
                bowlers.at(1).toObject().value("figures"));
    }

    void compareRefuses_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("status");
        // One and seven lie just outside the allowed two to six.
        QTest::newRow("one file") << 1 << 1;
        QTest::newRow("seven files") << 7 << 1;
    }
    void compareRefuses() {
        QFETCH(int, count);
        QFETCH(int, status);
        QStringList files;
        // These files do not exist. Status 1 with the message about the count shows that the
        // number of files is checked before the first is opened; a missing file would give 2.
        for (int i = 0; i < count; ++i)
            files << dir_.filePath(QStringLiteral("none%1.mdb").arg(i));
        const test::ToolRun r = tool(QStringList{"compare"} + files);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(TeamMessages::compareCount(2, 6, count)), qPrintable(r.err));
    }

    // One readable file does not earn half a comparison: the output stays empty, and the message
    // names the missing file and not the good one.
    void compareNamesTheFileItCannotRead() {
        const QString good = dir_.filePath(QStringLiteral("good.mdb"));
        QCOMPARE(tool({"generate", good, "--games", "50"}).status, 0);
        const QString gone = dir_.filePath(QStringLiteral("gone.mdb"));
        const test::ToolRun r = tool({"compare", good, gone, "--json"});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out, QString());
        QVERIFY(r.err.contains(PlatformMessages::fileNotFound(gone)));
        QVERIFY(!r.err.contains(good));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTeamCommands)
#include "tst_team.moc"
