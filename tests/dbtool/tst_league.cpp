// pinvora-db league and book on real files: adding, listing and removing
// leagues, bad input refused with the file unchanged, the book as text and
// JSON, verify on a bad league row, and leagues through export and import.
#include "DbTestSupport.h"
#include "ToolRun.h"
#include "dbtool/core/DbToolMessages.h"
#include "league/core/LeagueMessages.h"
#include "platform/core/Database.h"
#include "platform/core/FileLock.h"
#include "platform/core/PlatformMessages.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora;
using dbtool::DbToolMessages;
using league::LeagueMessages;
using test::tool;

namespace {

using pinvora::test::bytesOf;

// Games of two nights on code LG (and one on another code): night 1 three
// games 150, 160, 170 with handicap 0; night 2 two games 200, 180 with a
// stored handicap 50 where the rule gives 54.
void addGames(const QString& path) {
    auto db = platform::Database::open(path);
    // The second code ends in a blank and still counts as LG, so night 1 has three games with 480
    // pins. The 299 on code XX would show up as the high game if the book took in games of other
    // codes.
    const struct {
        const char* date;
        int no, score, handicap;
        const char* code;
    } games[] = {{"2024/02/06", 1, 150, 0, "LG"},  {"2024/02/06", 2, 160, 0, "LG "},
                 {"2024/02/06", 3, 170, 0, "LG"},  {"2024/02/06", 4, 299, 0, "XX"},
                 {"2024/02/13", 1, 200, 50, "LG"}, {"2024/02/13", 2, 180, 50, "LG"}};
    // The rows are written with plain SQL and have scores but no pins. That is enough for the
    // book; tests that need verify or a games import to accept the file use generatedWithLeague.
    for (const auto& g : games)
        db->execute(
            QStringLiteral("INSERT INTO Score (gamedate, gameno, GameScore, gameHDCP, "
                           "OptFlag2) VALUES (?, ?, ?, ?, ?)"),
            {QString::fromLatin1(g.date), g.no, g.score, g.handicap, QString::fromLatin1(g.code)});
}

} // namespace

// The tests drive the tool as a user would and compare its output with texts built by the same
// message functions the program uses, so a reworded message needs no change here, while a wrong
// number or name still fails. Bad rows and altered tables are written through OtherProgram,
// because the tool itself refuses them.
class TestLeagueCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Numbers the files made in dir_. A helper raises it, and names built from it afterwards
    // without raising it belong to the last file made.
    int files_ = 0;

    QString fileWithLeague() {
        const QString path = dir_.filePath(QStringLiteral("l%1.db").arg(++files_));
        platform::Database::create(path);
        addGames(path);
        // Basis, percent, games per series and the highest handicap are left to their defaults;
        // addListRemove shows them as 220, 90, 3 and no limit. The book's expected numbers rest on
        // them.
        const test::ToolRun r = tool({"league", "add", path, "--name", "Tuesday", "--code", "LG",
                                      "--from", "2024/1/2", "--venue", "Lanes 1-8"});
        // Without the league no later check means anything, and QVERIFY cannot be used in a
        // function that returns a value, so the run is ended here.
        if (r.status != 0)
            qFatal("league add: %s", qPrintable(r.err));
        return path;
    }

    // A generated file (whole games that verify passes) with a league on
    // one of its attribute codes.
    QString generatedWithLeague() {
        const QString path = dir_.filePath(QStringLiteral("g%1.db").arg(++files_));
        // The fixed seed gives the same games at every run.
        if (tool({"generate", path, "--games", "300", "--seed", "3"}).status != 0 ||
            tool({"league", "add", path, "--name", "Tuesday", "--code", "L"}).status != 0)
            qFatal("cannot make the file");
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void addListRemove() {
        const QString path = fileWithLeague();
        // Gives each option a value different from its default, so that one that is ignored or
        // mixed up with another shows in the listing below.
        test::ToolRun r = tool({"league",    "add",
                                path,        "--name",
                                "Friday",    "--code",
                                "FR",        "--from",
                                "2024/1/1",  "--to",
                                "2024/6/30", "--basis",
                                "200",       "--percent",
                                "80",        "--max-handicap",
                                "60",        "--book-average",
                                "170",       "--book-games",
                                "9",         "--games-per-series",
                                "4"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, DbToolMessages::leagueAdded("Friday") + u'\n');
        r = tool({"league", "list", path});
        QCOMPARE(r.status, 0);
        // Friday was added second but is listed first, and its dates come back with leading zeros.
        // Tuesday, added with few options, shows the defaults and an open end.
        QCOMPARE(r.out.split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{
                     DbToolMessages::leagueLine(
                         "Friday", "FR", "2024/01/01", "2024/06/30",
                         DbToolMessages::leagueRule(4, 200, 80, 60,
                                                    DbToolMessages::bookAverageRule(170, 9))),
                     DbToolMessages::leagueLine(
                         "Tuesday", "LG", "2024/01/02", DbToolMessages::openEnd(),
                         DbToolMessages::leagueRule(3, 220, 90, std::nullopt, {})),
                 }));
        r = tool({"league", "remove", path, "--name", "Friday"});
        QCOMPARE(r.status, 0);
        // The same command a second time: the league is gone, and that is an error with exit
        // status 1, not a silent success.
        r = tool({"league", "remove", path, "--name", "Friday"});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(LeagueMessages::noSuchLeague("Friday")));
        QCOMPARE(tool({"league", "list", path}).out.count(u'\n'), 1);
    }

    void badInputChangesNothing_data() {
        // Every row is a complete request apart from its one fault, so the message expected can
        // have no other cause.
        QTest::addColumn<QStringList>("args"); // after "league add FILE"
        QTest::addColumn<QString>("message");
        using M = LeagueMessages;
        QTest::newRow("duplicate name")
            << QStringList{"--name", "Tuesday", "--code", "ZZ"} << M::nameTaken("Tuesday");
        // A code has at most five characters.
        QTest::newRow("code of 6")
            << QStringList{"--name", "B", "--code", "ABCDEF"} << M::badCode("ABCDEF", 5);
        QTest::newRow("percent 101")
            << QStringList{"--name", "B", "--code", "B", "--percent", "101"}
            << M::outOfRange(M::percentCaption(), 101, 0, 100);
        // The message gives the days with leading zeros although they were typed without.
        QTest::newRow("end before start")
            << QStringList{"--name", "B", "--code", "B", "--from", "2024/5/1", "--to", "2024/4/1"}
            << M::seasonBackwards("2024/05/01", "2024/04/01");
        // The value begins with a dash and must still be read as the number -1, not as another
        // option.
        QTest::newRow("negative basis")
            << QStringList{"--name", "B", "--code", "B", "--basis", "-1"}
            << M::outOfRange(M::basisCaption(), -1, 0, 300);
        // Faults in how a value is written are reported with the option's name; faults in its
        // range, as above, with the field's caption.
        QTest::newRow("not a number") << QStringList{"--name", "B", "--code", "B", "--basis", "2x"}
                                      << DbToolMessages::notAWholeNumber("--basis", "2x");
        // 2024 is a leap year, yet February still ends on the 29th.
        QTest::newRow("not a day") << QStringList{"--name", "B", "--code", "B", "--to", "2024/2/30"}
                                   << DbToolMessages::notADay("--to", "2024/2/30");
        // The average and the number of games it rests on belong together; one without the other
        // is refused.
        QTest::newRow("book games alone")
            << QStringList{"--name", "B", "--code", "B", "--book-games", "9"} << M::bookPair();
        QTest::newRow("no code") << QStringList{"--name", "B"}
                                 << DbToolMessages::leagueCodeMissing();
        // One character outside the basic plane takes two UTF-16 units in a QString. Six of them
        // are over the limit of five however they are counted; wideCharactersCountOnce has the
        // case where the way of counting decides.
        const QString bowl = QStringLiteral("\U0001F3B3");
        QTest::newRow("code of 6 wide characters")
            << QStringList{"--name", "B", "--code", bowl.repeated(6)}
            << M::badCode(bowl.repeated(6), 5);
    }
    void badInputChangesNothing() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const QString path = fileWithLeague();
        const QByteArray before = bytesOf(path);
        const test::ToolRun r = tool(QStringList{"league", "add", path} + args);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // The whole file is compared, so a refused command may not leave even a harmless write
        // behind.
        QCOMPARE(bytesOf(path), before);
    }

    // A restore under way holds the file: a change waits a little, then is
    // refused with the file as it was; a listing still reads it.
    void changesWaitForARestore_data() {
        QTest::addColumn<QStringList>("args"); // after "league"; FILE is added after the first
        QTest::newRow("add") << QStringList{"add", "--name", "Friday", "--code", "FR"};
        QTest::newRow("remove") << QStringList{"remove", "--name", "Tuesday"};
    }
    void changesWaitForARestore() {
        QFETCH(QStringList, args);
        const QString path = fileWithLeague();
        const QByteArray before = bytesOf(path);
        // The file goes in after the subcommand, which gives "league add FILE --name ..." once
        // "league" is put in front.
        args.insert(1, path);
        {
            // The test itself takes the lock a restore would hold. It is released at the end of
            // this block, which is what lets the same command succeed afterwards.
            const auto restoring = platform::FileLock::exclusive(path);
            QVERIFY(restoring);
            const test::ToolRun r = tool(QStringList{"league"} + args);
            // Status 2 says that the file could not be used, as opposed to 1 for a request that is
            // wrong in itself.
            QCOMPARE(r.status, 2);
            QVERIFY2(r.err.contains(platform::PlatformMessages::beingRestored(path)),
                     qPrintable(r.err));
            QVERIFY(r.out.isEmpty());
            QCOMPARE(bytesOf(path), before);
            QCOMPARE(tool({"league", "list", path}).status, 0);
        }
        QCOMPARE(tool(QStringList{"league"} + args).status, 0);
        // Shows that the command did change the file this time, and so that the refusal above was
        // due to the lock and not to the arguments.
        QVERIFY(bytesOf(path) != before);
    }

    // Widths count characters, as the record's do: three characters outside
    // the basic plane are a code of three, and the book finds its games.
    void wideCharactersCountOnce() {
        const QString path = dir_.filePath(QStringLiteral("w%1.db").arg(++files_));
        platform::Database::create(path);
        // Three characters are six UTF-16 units. A check that counted units would refuse this code
        // as longer than five.
        const QString code = QStringLiteral("\U0001F3B3").repeated(3);
        const QString name = QStringLiteral("\U0001F3B3").repeated(30);
        {
            auto db = platform::Database::open(path);
            db->execute(QStringLiteral("INSERT INTO Score (gamedate, gameno, GameScore, gameHDCP, "
                                       "OptFlag2) VALUES ('2024/02/06', 1, 190, 0, ?)"),
                        {code});
        }
        const test::ToolRun r = tool({"league", "add", path, "--name", name, "--code", code});
        // Compared before the status, so that a failure prints what the tool complained about.
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        // The game's score appears only if the code was stored whole and matched with the game's.
        QVERIFY(tool({"book", path, "--league", name}).out.contains(QStringLiteral("190")));
    }

    // A control character of a stored or typed text is printed as its code,
    // so that a name cannot clear the screen or overwrite a line; the tool's
    // own tabs and line feeds stay.
    void controlCharactersAreShownByTheirCodes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("escape") << QStringLiteral("A\x1b[2J") << QStringLiteral("A\\x1B[2J");
        QTest::newRow("carriage return") << QStringLiteral("A\rB") << QStringLiteral("A\\x0DB");
        QTest::newRow("C1 control") << QStringLiteral("A\u009bB") << QStringLiteral("A\\u009BB");
        QTest::newRow("delete") << QStringLiteral("A\x7f") << QStringLiteral("A\\x7F");
        QTest::newRow("letters outside ASCII") << QStringLiteral("Äé\u3042")
                                               << QStringLiteral("Äé\u3042");
    }
    void controlCharactersAreShownByTheirCodes() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        const QString path = dir_.filePath(QStringLiteral("c%1.db").arg(++files_));
        platform::Database::create(path);
        const test::ToolRun added = tool({"league", "add", path, "--name", name, "--code", "C"});
        QCOMPARE(added.status, 0);
        QCOMPARE(added.out, DbToolMessages::leagueAdded(shown) + u'\n');
        // The name is the first field of a listed league, and the fields are separated by tabs,
        // which must be printed as they are.
        QCOMPARE(tool({"league", "list", path}).out.section(u'\t', 0, 0), shown);
        // The code differs, so the name alone is in the way. That it is found to be taken shows
        // that the name was stored as typed and is changed for printing only; the error text shows
        // it by its code too.
        const test::ToolRun twice = tool({"league", "add", path, "--name", name, "--code", "D"});
        QVERIFY2(twice.err.contains(LeagueMessages::nameTaken(shown)), qPrintable(twice.err));
    }

    // league list names every row it cannot read, and never says "no
    // leagues" of a table whose rows are all unreadable.
    void listNamesUnreadableRows() {
        const QString path = fileWithLeague();
        // The table's own check would refuse 150 percent, so it is switched off for this
        // connection, which closes at the end of the call.
        const auto badRow = [&](const char* name, const char* code) {
            test::OtherProgram other(path);
            QVERIFY(other.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON")));
            QVERIFY(other.exec(QStringLiteral("INSERT INTO League (Name, Code, Percent) VALUES "
                                              "('%1', '%2', 150)")
                                   .arg(QLatin1String(name), QLatin1String(code))));
        };
        badRow("Friday", "FR");
        test::ToolRun r = tool({"league", "list", path});
        // The league that can be read is still printed, but the unreadable one makes the command
        // exit with 1.
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out.count(u'\n'), 1); // Tuesday
        const QString friday =
            DbToolMessages::tableRowLabel(QStringLiteral("League"), 2) +
            LeagueMessages::outOfRange(LeagueMessages::percentCaption(), 150, 0, 100);
        QVERIFY2(r.err.contains(friday), qPrintable(r.err));
        {
            // Tuesday is removed and put back with a bad percentage, which leaves two rows of
            // which neither can be read.
            test::OtherProgram other(path);
            QVERIFY(other.exec(QStringLiteral("DELETE FROM League WHERE Name = 'Tuesday'")));
        }
        badRow("Tuesday", "LG");
        r = tool({"league", "list", path});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, DbToolMessages::noReadableLeagues(2) + u'\n');
        // One line for each unreadable row.
        QCOMPARE(r.err.count(u'\n'), 2);
    }

    void bookAsText() {
        const QString path = fileWithLeague();
        const test::ToolRun r = tool({"book", path, "--league", "Tuesday"});
        QCOMPARE(r.status, 0);
        // Night 2: 480 / 3 = 160, (220 - 160) x 90 / 100 = 54; 380 + 2 x 54.
        QCOMPARE(r.out.split(u'\n'),
                 (QStringList{
                     DbToolMessages::bookHeading("Tuesday", "LG", "2024/01/02",
                                                 DbToolMessages::openEnd()),
                     DbToolMessages::bookColumns(),
                     "2024/02/06     3       480           -         0          480         -",
                     "2024/02/13     2*      380         160        54!         488        60",
                     DbToolMessages::bookSeason(5, 860, "172", 200, 480, 488),
                     DbToolMessages::bookMarks(),
                     "",
                 }));
    }

    void bookAsJson() {
        const QString path = fileWithLeague();
        const test::ToolRun r = tool({"book", path, "--league", "Tuesday", "--json"});
        QCOMPARE(r.status, 0);
        // Parsing is checked on its own, since a faulty text would give an empty object and a
        // string of misleading failures.
        QJsonParseError e;
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &e).object();
        QCOMPARE(e.error, QJsonParseError::NoError);
        QCOMPARE(o.value("league").toString(), QStringLiteral("Tuesday"));
        const QJsonArray nights = o.value("nights").toArray();
        QCOMPARE(nights.size(), 2);
        // The first night's average is null and not 0, so that a reader can tell "none yet" from a
        // number.
        QVERIFY(nights[0].toObject().value("average_before").isNull());
        const QJsonObject second = nights[1].toObject();
        // QJsonObject gives its keys sorted. The list is compared whole, so a field added to or
        // dropped from a night fails here and is noticed as a change of the format.
        QCOMPARE(second.keys(), (QStringList{"average_before", "date", "games", "handicap",
                                             "handicap_series", "scratch"}));
        QCOMPARE(second.value("date").toString(), QStringLiteral("2024/02/13"));
        QCOMPARE(second.value("average_before").toInt(), 160);
        QCOMPARE(second.value("handicap").toInt(), 54);
        QCOMPARE(second.value("handicap_series").toInt(), 488);
        QCOMPARE(o.value("games").toInt(), 5);
        QCOMPARE(o.value("pins").toInt(), 860);
        QCOMPARE(o.value("average").toInt(), 172);
        QCOMPARE(o.value("high_game").toInt(), 200);
        QCOMPARE(o.value("high_series").toInt(), 480);
        QCOMPARE(o.value("high_handicap_series").toInt(), 488);

        // A league without games: no average.
        QCOMPARE(tool({"league", "add", path, "--name", "Empty", "--code", "EM"}).status, 0);
        const QJsonObject empty =
            QJsonDocument::fromJson(
                tool({"book", path, "--league", "Empty", "--json"}).out.toUtf8())
                .object();
        // An absent key would be undefined, for which isNull is false; the key must be there with
        // the value null.
        QVERIFY(empty.value("average").isNull());
        QCOMPARE(empty.value("nights").toArray().size(), 0);
        // No such league.
        const test::ToolRun none = tool({"book", path, "--league", "Nobody"});
        // An unknown league is an error, unlike a known one without games, which gives an empty
        // book.
        QCOMPARE(none.status, 1);
        QVERIFY(none.err.contains(LeagueMessages::noSuchLeague("Nobody")));
    }

    void verifyCountsABadLeagueRow() {
        const QString path = generatedWithLeague();
        // The file passes first, so the problems counted below come from the two rows added.
        QCOMPARE(tool({"verify", path}).status, 0);
        {
            // The first row breaks two rules, with a code of seven characters and 150 percent. The
            // second is valid by itself but uses Tuesday's code, and since neither league has
            // season dates, their seasons overlap.
            test::OtherProgram other(path);
            QVERIFY(other.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON")));
            QVERIFY(other.exec(QStringLiteral(
                "INSERT INTO League (Name, Code, Percent) VALUES ('Bad', 'TOOLONG', 150)")));
            QVERIFY(
                other.exec(QStringLiteral("INSERT INTO League (Name, Code) VALUES ('Twin', 'L')")));
        }
        const test::ToolRun r = tool({"verify", path});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.out.contains(DbToolMessages::tableRowLabel("League", 2) +
                                LeagueMessages::badCode("TOOLONG", 5)),
                 qPrintable(r.out));
        QVERIFY(r.out.contains(DbToolMessages::tableRowLabel("League", 3) +
                               LeagueMessages::codeOverlaps("L", "Tuesday")));
        // Two rows but three problems: every fault of a row is counted, not just the first.
        QVERIFY(r.out.contains(DbToolMessages::problemsElsewhere(3)));
    }

    // A file whose table League would change or break the program's writes
    // is refused by every command that opens it: exit 2, the reason named
    // (never SQLite's "no such column"), the file unchanged.
    void leagueTablesThatBreakWrites_data() {
        using M = platform::PlatformMessages;
        QTest::addColumn<QStringList>("statements"); // on a file with league Tuesday
        // The rows are made before any file exists, so the messages are built with the word FILE,
        // which the test replaces by the real path.
        QTest::addColumn<QString>("reason");         // the file named FILE
        const QString path = QStringLiteral("FILE");
        QTest::newRow("a trigger emptying Score")
            << QStringList{QStringLiteral("CREATE TRIGGER gone AFTER INSERT ON League BEGIN "
                                          "DELETE FROM Score; END")}
            << M::hasTrigger(path, QStringLiteral("League"), QStringLiteral("gone"));
        QTest::newRow("League lacking a field")
            << QStringList{QStringLiteral("ALTER TABLE League DROP COLUMN Venue")}
            << M::noField(QStringLiteral("League"), path, QStringLiteral("Venue"));
        // None of the program's fields is there; the message names Name, the first one missed.
        QTest::newRow("a table League of the user's own")
            << QStringList{QStringLiteral("DROP TABLE League"),
                           QStringLiteral("CREATE TABLE League (Night TEXT, Lane INTEGER)")}
            << M::noField(QStringLiteral("League"), path, QStringLiteral("Name"));
        QTest::newRow("a view in place of League")
            << QStringList{QStringLiteral("DROP TABLE League"),
                           QStringLiteral("CREATE VIEW League AS SELECT 'T' AS Name")}
            << M::notATable(path, QStringLiteral("League"));
        // With the version gone, a missing field can no longer be judged against a known version,
        // so the message is another one than for the same change in a file that has its version.
        QTest::newRow("League changed in a file that lost its version")
            << QStringList{QStringLiteral("PRAGMA user_version = 0"),
                           QStringLiteral("ALTER TABLE League DROP COLUMN Venue")}
            << M::otherShape(path, QStringLiteral("League"), 2,
                             M::shapeLacksField(QStringLiteral("Venue")));
    }
    void leagueTablesThatBreakWrites() {
        QFETCH(QStringList, statements);
        QFETCH(QString, reason);
        const QString path = fileWithLeague();
        {
            // The block closes this connection before the tool opens the file.
            test::OtherProgram other(path);
            for (const QString& sql : statements)
                QVERIFY(other.exec(sql));
        }
        const QString csv = dir_.filePath(QStringLiteral("in%1.csv").arg(files_));
        // The CSV comes from an unharmed file, so a refused import can be blamed on table League
        // alone. This call also raises the number, so the name for the output below is a new one.
        QVERIFY(tool({"export", fileWithLeague(), csv}).status == 0);
        const QString out = dir_.filePath(QStringLiteral("out%1.csv").arg(files_));
        reason.replace(QLatin1String("FILE"), path);
        const QByteArray before = bytesOf(path);
        // Reading commands stand beside writing ones, as all of them open the file the same way. A
        // new command that opens a file belongs in this list.
        const QList<QStringList> commands{
            {"verify", path},
            {"export", path, out},
            {"import", path, csv},
            {"league", "list", path},
            {"league", "add", path, "--name", "Friday", "--code", "FR"},
            {"league", "remove", path, "--name", "Tuesday"},
            {"book", path, "--league", "Tuesday"},
            {"stats", path},
            {"report", path},
            {"card", path, "--all"},
            {"team-book", "--league", "Tuesday", path},
        };
        for (const QStringList& args : commands) {
            const test::ToolRun r = tool(args);
            // The failure text includes the arguments; without them a failure in this loop would
            // not tell which command it was.
            QVERIFY2(r.status == 2, qPrintable(args.join(u' ') + u' ' + r.err));
            QVERIFY2(r.err.contains(reason), qPrintable(args.join(u' ') + u' ' + r.err));
        }
        QCOMPARE(bytesOf(path), before);
        // The refused export must not have begun its output file.
        QVERIFY(!QFile::exists(out));
    }

    // A file copied without its version (sqlite3 a.mdb .dump | sqlite3
    // b.mdb) is written again, and brought up; an import refused on an older
    // file leaves it as it was, its version too, as the command says.
    void fileCopiedWithoutItsVersion() {
        const QString path = fileWithLeague();
        // The tables are all as they should be and just the version number is lost. The unnamed
        // connection closes at the end of this statement, before the tool runs.
        QVERIFY(test::OtherProgram(path).exec(QStringLiteral("PRAGMA user_version = 0")));
        test::ToolRun r = tool({"league", "add", path, "--name", "Friday", "--code", "FR"});
        QCOMPARE(r.status, 0);
        // The successful add also gave the file its version back.
        QCOMPARE(platform::Database::open(path)->fileVersion(), platform::kFileVersion);
        QCOMPARE(tool({"league", "list", path}).out.count(u'\n'), 2);

        const QString older = dir_.filePath(QStringLiteral("older-v0-%1.db").arg(++files_));
        test::makeVersion0File(older);
        const QString bad = dir_.filePath(QStringLiteral("bad%1.csv").arg(files_));
        {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A header with one column lacks the others a games file needs, so the import is
            // refused on an older file it would otherwise have brought up to date.
            f.write("gamedate\r\n");
        }
        const QByteArray before = bytesOf(older);
        r = tool({"import", older, bad});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(DbToolMessages::nothingImported("import", older)));
        QCOMPARE(bytesOf(older), before);
        // Opening a file does not raise its version by itself, so this still reads what the
        // refused import left.
        QCOMPARE(platform::Database::open(older)->fileVersion(), 0);
    }

    void leaguesTravelThroughCsv() {
        // The games go through an import here and have to be whole ones, which those of
        // fileWithLeague are not.
        const QString path = generatedWithLeague();
        const QString games = dir_.filePath(QStringLiteral("g%1.csv").arg(files_));
        const QString leagues = dir_.filePath(QStringLiteral("lg%1.csv").arg(files_));
        QCOMPARE(tool({"export", path, games, "--leagues", leagues}).status, 0);
        const QString copy = dir_.filePath(QStringLiteral("copy%1.db").arg(files_));
        platform::Database::create(copy);
        QCOMPARE(tool({"import", copy, games, "--leagues", leagues}).status, 0);
        // The book is worked out from both the league's rule and its games, so equal output shows
        // that both arrived.
        QCOMPARE(tool({"book", copy, "--league", "Tuesday"}).out,
                 tool({"book", path, "--league", "Tuesday"}).out);
        // Again: the name is taken, nothing imported; --replace replaces it.
        const QByteArray before = bytesOf(copy);
        // Without --replace the league that is already there stops the whole import.
        const test::ToolRun again = tool({"import", copy, games, "--leagues", leagues});
        QCOMPARE(again.status, 1);
        QVERIFY(again.err.contains(LeagueMessages::nameTaken("Tuesday")));
        QCOMPARE(bytesOf(copy), before);
        QCOMPARE(tool({"import", copy, games, "--leagues", leagues, "--replace"}).status, 0);

        // An older file without table League exports the header alone.
        const QString older = dir_.filePath(QStringLiteral("older%1.db").arg(files_));
        test::makeVersion0File(older);
        const QString none = dir_.filePath(QStringLiteral("none%1.csv").arg(files_));
        // The name gets a suffix so that the first export's games are not overwritten.
        QCOMPARE(tool({"export", older, games + "2", "--leagues", none}).status, 0);
        QFile f(none);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The header fixes names and order of the columns; the tests that write a leagues file by
        // hand use the same line.
        QCOMPARE(f.readAll(), QByteArray("Name,Code,Venue,SeasonFrom,SeasonTo,SeriesGames,Basis,"
                                         "Percent,MaxHandicap,BookAverage,BookGames\r\n"));
    }

    // A league's texts travel as a game's do: one that a spreadsheet would
    // run is written with its mark and read back as it was.
    void leagueTextsKeepTheFormulaRule() {
        const QString path = dir_.filePath(QStringLiteral("f%1.db").arg(++files_));
        platform::Database::create(path);
        // The three texts begin with three different characters that a spreadsheet takes as the
        // start of a formula.
        QCOMPARE(tool({"league", "add", path, "--name", "=1+1", "--code", "@A", "--venue",
                       "+Lanes", "--from", "2024/1/1"})
                     .status,
                 0);
        const QString games = dir_.filePath(QStringLiteral("g%1.csv").arg(files_));
        const QString leagues = dir_.filePath(QStringLiteral("lg%1.csv").arg(files_));
        QCOMPARE(tool({"export", path, games, "--leagues", leagues}).status, 0);
        QFile written(leagues);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The file is split at line feeds, so the row keeps its carriage return. The empty fields
        // are the end of the season, the highest handicap and the two book values, none of which
        // was given.
        QCOMPARE(written.readAll().split('\n').value(1),
                 QByteArray("'=1+1,'@A,'+Lanes,2024/01/01,,3,220,90,,,\r"));
        const QString copy = dir_.filePath(QStringLiteral("copy%1.db").arg(files_));
        platform::Database::create(copy);
        const test::ToolRun r = tool({"import", copy, games, "--leagues", leagues});
        QCOMPARE(r.err, QString());
        // The listing is the same as the first file's, so the marks were taken off on import and
        // did not become part of the stored texts.
        QCOMPARE(tool({"league", "list", copy}).out, tool({"league", "list", path}).out);
    }

    // What export never writes is refused, whatever --replace says, and the
    // file is left as it was: a NUL in a text, a number with a sign or a
    // blank around it, a league given twice.
    void leagueCsvRefusesWhatExportNeverWrites_data() {
        QTest::addColumn<QByteArray>("rows"); // after the header line
        QTest::addColumn<QString>("message");
        // The length is given because QByteArray would otherwise stop at the NUL and lose the rest
        // of the row. It counts every byte with the line end, so it has to be changed together
        // with the text.
        QTest::newRow("NUL in a name") << QByteArray("Tue\0sday,LG,,,,3,220,90,,,\r\n", 28)
                                       << DbToolMessages::csvNulInText("Name");
        QTest::newRow("NUL in a venue") << QByteArray("Tuesday,LG,a\0,,,3,220,90,,,\r\n", 29)
                                        << DbToolMessages::csvNulInText("Venue");
        // A plain conversion to a number would accept the plus sign, and blanks as in the next
        // rows; a file written by export has neither.
        QTest::newRow("plus sign") << QByteArray("Tuesday,LG,,,,+3,220,90,,,\r\n")
                                   << DbToolMessages::csvNotAWholeNumber("SeriesGames", "+3");
        QTest::newRow("blank before") << QByteArray("Tuesday,LG,,,,3, 220,90,,,\r\n")
                                      << DbToolMessages::csvNotAWholeNumber("Basis", " 220");
        QTest::newRow("blank after") << QByteArray("Tuesday,LG,,,,3,220,90,,,3 \r\n")
                                     << DbToolMessages::csvNotAWholeNumber("BookGames", "3 ");
        QTest::newRow("given twice")
            << QByteArray("Friday,FR,,,,3,220,90,,,\r\nFriday,FX,,,,4,220,90,,,\r\n")
            << DbToolMessages::csvLineProblem("IN3", 3,
                                              DbToolMessages::csvLeagueTwice("Friday", 2));
    }
    void leagueCsvRefusesWhatExportNeverWrites() {
        QFETCH(QByteArray, rows);
        QFETCH(QString, message);
        const QString path = fileWithLeague();
        const QString empty = dir_.filePath(QStringLiteral("e%1.db").arg(files_));
        platform::Database::create(empty);
        const QString games = dir_.filePath(QStringLiteral("g%1.csv").arg(files_));
        // Exported from a file without games, so the games' part of the import has nothing that
        // could be refused and the leagues' part decides.
        QCOMPARE(tool({"export", empty, games}).status, 0);
        const QString leagues = dir_.filePath(QStringLiteral("IN3"));
        QFile f(leagues);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("Name,Code,Venue,SeasonFrom,SeasonTo,SeriesGames,Basis,Percent,MaxHandicap,"
                "BookAverage,BookGames\r\n" +
                rows);
        // Closing writes out what is still buffered, so the tool reads the complete file.
        f.close();
        const QByteArray before = bytesOf(path);
        // With --replace a league that exists already is no obstacle, so the refusal can come from
        // the row's form alone.
        const test::ToolRun r = tool({"import", path, games, "--leagues", leagues, "--replace"});
        QCOMPARE(r.status, 1);
        // A message for a line of the file begins with the program's name and contains the path,
        // so its IN3 is replaced by the real one; the others are looked for as they are.
        QVERIFY2(r.err.contains(message.startsWith(QLatin1String("pinvora-db"))
                                    ? message.replace(QLatin1String("IN3"), leagues)
                                    : message),
                 qPrintable(r.err));
        QCOMPARE(bytesOf(path), before);
    }
};

// No GUI application is started, so the tests run without a display. The moc output is included
// after it because the Q_OBJECT class is declared in this .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestLeagueCommands)
#include "tst_league.moc"
