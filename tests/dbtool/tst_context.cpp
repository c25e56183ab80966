// What a game was bowled in, through pinvora-db: the file's bowler printed
// and set, the racks and nights through CSV and back, every bad value
// refused with its line and nothing changed, an older file read as it is
// and brought up, and verify counting a bad rack or night row.
#include "DbTestSupport.h"
#include "ToolRun.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Database.h"
#include "records/core/Context.h"
#include "records/core/GameStore.h"
#include "records/core/RecordsMessages.h"
#include "team/core/Bowlers.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora;
using dbtool::DbToolMessages;
using records::RecordsMessages;
using test::bytesOf;
using test::tool;

namespace {

// Frame 1 a spare (9 and the 10 pin), frame 2 a strike, the rest gutters:
// rack 1 has a second throw, rack 2 none. Game 2 ends on a spare and a
// bonus ball, whose rack 11 has no second throw.
records::GameRecord knownGame(int no) {
    // Game 1 scores 30: the spare counts 10 plus the strike after it, the strike 10 plus two
    // gutters. Game 2 adds 11 in frame 10, the spare and the one pin of its bonus ball, for 41.
    records::GameRecord g;
    g.key = {QStringLiteral("2024/03/05"), no};
    // The strings hold one digit per pin, pin 1 first: 1 is a pin left standing, 2 one taken by
    // the first ball, 3 one taken by the second. The unplayed bonus racks keep the ones too.
    for (QString& p : g.pins)
        p = QStringLiteral("1111111111");
    g.pins[0] = QStringLiteral("2222222223");
    g.pins[1] = QStringLiteral("2222222222");
    if (no == 2) {
        g.pins[9] = QStringLiteral("2222222223");
        g.pins[10] = QStringLiteral("2111111111");
    }
    // The score is worked out from the pins instead of being written down, so a stored score
    // cannot disagree with its racks when verify expects a good file.
    const scoring::ScoreResult r = scoring::CalcScore(records::engineGame(g));
    // The two scores are equal because fileWithGames stores a handicap of 0.
    g.gameScore = g.hdcpScore = r.score;
    g.ball1Id = QStringLiteral("S1");
    return g;
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    // A short write counts as a failure too. qFatal ends the whole run, where a QVERIFY in this
    // helper would just return to a test that carries on without its input.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray contents(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so an export that was not written shows as a
    // mismatch against the expected text, which has at least a header.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The headers end in CRLF and keep the column order of the export, since the tests compare whole
// files byte for byte.
const QByteArray kRackHeader = "gamedate,gameno,rack,ball1,ball2,lane,tag\r\n";
const QByteArray kNightHeader =
    "gamedate,attribute,venue,lanes,pattern,pattern_length,pinsetter,notes\r\n";

} // namespace

// Tests make their own files in the temporary directory and share nothing but the directory and
// the counter of names, so one can be run alone or fail without upsetting the next. The directory
// is removed with the object.
class TestContext : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int files_ = 0;

    // Gives a path and creates nothing. The counter goes in front, so the first call for games.mdb
    // gives 1games.mdb and a second call with the same name cannot meet the first file.
    QString fresh(const QString& name) { return dir_.filePath(QString::number(++files_) + name); }

    // A file of two known games.
    QString fileWithGames(int version = records::kFileVersion) {
        const QString path = fresh(QStringLiteral("games.mdb"));
        test::makeFileOfVersion(path, version);
        // Written as the older program wrote them (the file stays of its
        // version): rows of Score alone.
        test::OtherProgram other(path);
        // The query is declared after the connection's owner and so is destroyed before it,
        // leaving no query open on a connection that is going away.
        QSqlQuery q(QSqlDatabase::database(other.connectionName()));
        for (int no = 1; no <= 2; ++no) {
            const records::GameRecord g = knownGame(no);
            // Values and column names are built side by side and must stay in step: 2 for the key,
            // 24 for pins and fouls of 12 racks and 4 at the end make 30 of both.
            QVariantList v{g.key.date, g.key.no};
            QStringList names{QStringLiteral("gamedate"), QStringLiteral("gameno")};
            for (int r = 1; r <= 12; ++r) {
                names << records::pinFieldName(r) << records::foulFieldName(r);
                v << g.pins[size_t(r - 1)] << 0;
            }
            names << QStringLiteral("GameScore") << QStringLiteral("gameHDCP")
                  << QStringLiteral("hdcpScore") << QStringLiteral("BowlOption1");
            v << g.gameScore << 0 << g.hdcpScore << g.ball1Id;
            // The placeholders are counted from the values, so a value added without its column
            // name makes the statement fail instead of shifting the row.
            q.prepare(QStringLiteral("INSERT INTO Score (%1) VALUES (%2)")
                          .arg(names.join(u','),
                               QStringList(v.size(), QStringLiteral("?")).join(u',')));
            // Binding is by position, in the order the names were listed.
            for (const QVariant& x : v)
                q.addBindValue(x);
            if (!q.exec())
                qFatal("cannot add the game");
        }
        return path;
    }

private slots:
    // Qt Test runs this before the other slots, and a failure here skips them, so none goes on to
    // write into a directory that does not exist.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void theFilesBowler() {
        const QString path = fileWithGames();
        // Until set: the file's name, the right hand.
        QCOMPARE(team::bowlerName(path), QFileInfo(path).completeBaseName());
        test::ToolRun r = tool({"bowler", path});
        QCOMPARE(r.status, 0);
        // The last argument is false while the file holds no bowler of its own and true once one
        // is set, which tells a default from a stored name that happens to be the same.
        QCOMPARE(r.out, DbToolMessages::bowlerLine(QFileInfo(path).completeBaseName(),
                                                   QStringLiteral("right"), false) +
                            u'\n');
        // The blanks around the name are there on purpose: it must come back trimmed.
        QCOMPARE(tool({"bowler", path, "--name", " Aiko Tanaka ", "--hand", "left"}).status, 0);
        QCOMPARE(tool({"bowler", path}).out,
                 DbToolMessages::bowlerLine(QStringLiteral("Aiko Tanaka"), QStringLiteral("left"),
                                            true) +
                     u'\n');
        // The team's windows and commands read the name here.
        QCOMPARE(team::bowlerName(path), QStringLiteral("Aiko Tanaka"));
        // The same name must come through a connection that is already open, not just through the
        // path.
        auto db = platform::Database::open(path);
        QCOMPARE(team::bowlerName(path, db.get()), QStringLiteral("Aiko Tanaka"));
        // Closed before the tool opens the same file for writing.
        db.reset();
        // The name alone keeps the hand.
        QCOMPARE(tool({"bowler", path, "--name", "Aiko"}).status, 0);
        QCOMPARE(tool({"bowler", path}).out,
                 DbToolMessages::bowlerLine(QStringLiteral("Aiko"), QStringLiteral("left"), true) +
                     u'\n');

        // A bad value changes nothing.
        const QByteArray before = bytesOf(path);
        r = tool({"bowler", path, "--hand", "both"});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(RecordsMessages::unknownHand(QStringLiteral("both"))),
                 qPrintable(r.err));
        // 51 characters, one more than the longest name allowed.
        r = tool({"bowler", path, "--name", QString(51, u'x')});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(RecordsMessages::bowlerNameTooLong(50)));
        // One comparison covers both refusals, since the bytes were taken before the first of
        // them.
        QCOMPARE(bytesOf(path), before);
    }

    // Racks and nights out to CSV and into another file, the same rows; the
    // card shows them; a second import is refused until --replace.
    void racksAndNightsTravelThroughCsv() {
        const QString path = fileWithGames();
        const QString racks = fresh(QStringLiteral("racks.csv"));
        const QString nights = fresh(QStringLiteral("nights.csv"));
        const QString games = fresh(QStringLiteral("games.csv"));
        // The rows follow the games' throws: rack 1 of game 1 is a spare and may name a second
        // ball, rack 2 is a strike and leaves it blank, and rack 11 of game 2 has a tag alone, so
        // blank fields are tried as well.
        writeFile(racks, kRackHeader + "2024/03/05,1,1,S1,SP,13,pocket\r\n"
                                       "2024/03/05,1,2,S2,,14,\r\n"
                                       "2024/03/05,2,11,,,,brooklyn\r\n");
        // The comma in the notes forces quotes, which the import has to take off and the export
        // has to put back.
        writeFile(nights, kNightHeader + "2024/03/05,,Star Lanes,13-14,Broadway,41,string,"
                                         "\"a long, good night\"\r\n");
        QCOMPARE(tool({"export", path, games}).status, 0);
        const QString copy = fresh(QStringLiteral("copy.mdb"));
        platform::Database::create(copy);
        // The copy is empty at this point, so the racks can find their games just because
        // games.csv comes in with the same run.
        const test::ToolRun in = tool({"import", copy, games, "--racks", racks, "--nights", nights});
        QVERIFY2(in.status == 0, qPrintable(in.err));
        // The first count is of new racks, the second of replaced ones; the import with --replace
        // below turns 3 and 0 into 0 and 3.
        QVERIFY(in.out.contains(DbToolMessages::importedRacks(3, 0, copy)));

        const QString racksOut = fresh(QStringLiteral("racks-out.csv"));
        const QString nightsOut = fresh(QStringLiteral("nights-out.csv"));
        QCOMPARE(tool({"export", copy, fresh(QStringLiteral("g.csv")), "--racks", racksOut,
                       "--nights", nightsOut})
                     .status,
                 0);
        // Equal bytes are a fair demand because the input was written in the export's own form:
        // same order, line ends and quoting.
        QCOMPARE(contents(racksOut), contents(racks));
        QCOMPARE(contents(nightsOut), contents(nights));
        QCOMPARE(tool({"verify", copy}).status, 0);
        const QString card = tool({"card", copy, "--date", "2024/03/05", "--no", "1"}).out;
        // Three cells side by side: the first balls of racks 1 and 2, then rack 3, which has no
        // row and stays blank.
        QVERIFY2(card.contains(QStringLiteral("|  S1 |  S2 |     |")),
                 qPrintable(card));
        QVERIFY2(card.contains(QStringLiteral("|  13 |  14 |")), qPrintable(card));

        // Read back by the store with their game.
        {
            // The scope closes the store and then the database before the bytes are taken and the
            // tool opens the file again.
            auto db = platform::Database::open(copy);
            records::GameStore store(*db);
            QVERIFY(store.find({QStringLiteral("2024/03/05"), 1}));
            // Racks are numbered from 1 but indexed from 0, so got[0] is rack 1 and got[2] is rack
            // 3, which was given no row.
            const records::RackContexts got = records::rackContexts(store.currentGame());
            QCOMPARE(got[0], (records::RackContext{QStringLiteral("S1"), QStringLiteral("SP"), 13,
                                                   QStringLiteral("pocket")}));
            QCOMPARE(got[1].lane, std::optional<int>(14));
            QVERIFY(got[2].empty());
            // A night is found by date and attribute together; this one was written with a blank
            // attribute.
            const std::optional<records::Night> n =
                records::findNight(*db, QStringLiteral("2024/03/05"), QString());
            QVERIFY(n);
            QCOMPARE(n->patternLength, std::optional<int>(41));
            QCOMPARE(n->notes, QStringLiteral("a long, good night"));
        }

        // Again, with no games (those of the file take the racks).
        const QByteArray before = bytesOf(copy);
        const QByteArray csv = contents(games);
        // Cuts the games down to their header line, line end included, so that racks and nights
        // are the only rows this import can object to.
        writeFile(games, csv.left(csv.indexOf('\n') + 1));
        const test::ToolRun stored =
            tool({"import", copy, games, "--racks", racks, "--nights", nights});
        QCOMPARE(stored.status, 1);
        QVERIFY(stored.err.contains(DbToolMessages::csvLineProblem(racks, 2,
                                                                   DbToolMessages::rackStored())));
        // Both files are told in one run: a refused rack does not keep the nights from being
        // checked.
        QVERIFY(stored.err.contains(DbToolMessages::csvLineProblem(
            nights, 2, DbToolMessages::nightStored())));
        QCOMPARE(bytesOf(copy), before);
        const test::ToolRun replaced =
            tool({"import", copy, games, "--racks", racks, "--nights", nights, "--replace"});
        QVERIFY2(replaced.status == 0, qPrintable(replaced.err));
        QVERIFY(replaced.out.contains(DbToolMessages::importedRacks(0, 3, copy)));
    }

    // Each bad value is refused with its line, and the file is as it was.
    void badRowsAreRefused_data() {
        QTest::addColumn<QByteArray>("racks");
        QTest::addColumn<QByteArray>("nights");
        QTest::addColumn<QString>("problem");
        // Rows fill either racks or nights and leave the other empty; the test picks its option by
        // that.
        const QByteArray noNight;
        QTest::newRow("ball id too long")
            << QByteArray("2024/03/05,1,1,LONGER,,,\r\n") << noNight
            << RecordsMessages::ballIdTooLong(1, QStringLiteral("LONGER"));
        QTest::newRow("lane 0") << QByteArray("2024/03/05,1,1,,,0,\r\n") << noNight
                                << RecordsMessages::laneOutOfRange(1, QStringLiteral("0"));
        QTest::newRow("lane 1000") << QByteArray("2024/03/05,1,1,,,1000,\r\n") << noNight
                                   << RecordsMessages::laneOutOfRange(1, QStringLiteral("1000"));
        // Tags are matched by case: the same word in small letters is accepted in the test above.
        QTest::newRow("unknown tag") << QByteArray("2024/03/05,1,1,,,,Pocket\r\n") << noNight
                                     << RecordsMessages::unknownTag(1, QStringLiteral("Pocket"));
        QTest::newRow("rack 0") << QByteArray("2024/03/05,1,0,S1,,,\r\n") << noNight
                                << RecordsMessages::rackOutOfRange(QStringLiteral("0"));
        QTest::newRow("rack 13") << QByteArray("2024/03/05,1,13,S1,,,\r\n") << noNight
                                 << RecordsMessages::rackOutOfRange(QStringLiteral("13"));
        // Rack 2 of game 1 is a strike, so nothing was left for a second ball to be thrown at.
        QTest::newRow("second ball after a strike")
            << QByteArray("2024/03/05,1,2,,SP,,\r\n") << noNight
            << RecordsMessages::noSecondThrow(2, QStringLiteral("SP"));
        QTest::newRow("second ball on rack 12")
            << QByteArray("2024/03/05,1,12,,SP,,\r\n") << noNight
            << RecordsMessages::noSecondThrow(12, QStringLiteral("SP"));
        // Needs game 2, whose spare in frame 10 earns a single bonus ball on rack 11.
        QTest::newRow("second ball on the bonus rack after a spare")
            << QByteArray("2024/03/05,2,11,,SP,,\r\n") << noNight
            << RecordsMessages::noSecondThrow(11, QStringLiteral("SP"));
        // The known games are of 2024/03/05; the day after has none for the rack to belong to.
        QTest::newRow("no such game") << QByteArray("2024/03/06,1,1,S1,,,\r\n") << noNight
                                      << DbToolMessages::noGameForRack(
                                             QStringLiteral("2024/03/06"), QStringLiteral("1"));
        // The two rows name different balls, but the key of date, game and rack is the same, and
        // that is enough to refuse them.
        QTest::newRow("a rack twice")
            << QByteArray("2024/03/05,1,1,S1,,,\r\n2024/03/05,1,1,S2,,,\r\n") << noNight
            << DbToolMessages::keyRepeated();
        QTest::newRow("pattern length 19")
            << QByteArray() << QByteArray("2024/03/05,,,,,19,,\r\n")
            << RecordsMessages::patternLengthOutOfRange(19);
        QTest::newRow("pattern length 61")
            << QByteArray() << QByteArray("2024/03/05,,,,,61,,\r\n")
            << RecordsMessages::patternLengthOutOfRange(61);
        QTest::newRow("lanes of neither form")
            << QByteArray() << QByteArray("2024/03/05,,,13-,,,,\r\n")
            << RecordsMessages::lanesNotOfForm(QStringLiteral("13-"));
        // The form is right, but a pair needs two different lanes.
        QTest::newRow("a pair of one lane")
            << QByteArray() << QByteArray("2024/03/05,,,13-13,,,,\r\n")
            << RecordsMessages::lanesNotOfForm(QStringLiteral("13-13"));
        QTest::newRow("unknown pinsetter")
            << QByteArray() << QByteArray("2024/03/05,,,,,,belt,\r\n")
            << RecordsMessages::unknownPinsetter(QStringLiteral("belt"));
        // 31 characters against a limit of 30.
        QTest::newRow("venue too long")
            << QByteArray() << QByteArray("2024/03/05,," + QByteArray(31, 'v') + ",,,,,\r\n")
            << RecordsMessages::venueTooLong(30);
    }
    void badRowsAreRefused() {
        QFETCH(QByteArray, racks);
        QFETCH(QByteArray, nights);
        QFETCH(QString, problem);
        // The games exported from here are good and new to the copy, so the one bad row is the
        // sole reason for the import to fail.
        const QString path = fileWithGames();
        const QString games = fresh(QStringLiteral("games.csv"));
        QCOMPARE(tool({"export", path, games}).status, 0);
        const QString copy = fresh(QStringLiteral("copy.mdb"));
        platform::Database::create(copy);
        // Taken after the empty copy is created, so the comparison at the end also shows that the
        // good games were not kept.
        const QByteArray before = bytesOf(copy);
        QStringList args{QStringLiteral("import"), copy, games};
        const QString in = fresh(QStringLiteral("in.csv"));
        if (!racks.isEmpty()) {
            writeFile(in, kRackHeader + racks);
            args << QStringLiteral("--racks") << in;
        } else {
            writeFile(in, kNightHeader + nights);
            args << QStringLiteral("--nights") << in;
        }
        const test::ToolRun r = tool(args);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(problem), qPrintable(r.err));
        QVERIFY2(r.err.contains(DbToolMessages::nothingImported(QStringLiteral("import"), copy)),
                 qPrintable(r.err));
        QCOMPARE(bytesOf(copy), before);
    }

    // A version-2 file reads as one without racks, nights or bowler; its
    // first write of them brings it up, and its games stay as they were.
    void anOlderFileIsReadAndBroughtUp() {
        const QString path = fileWithGames(2);
        const QByteArray before = bytesOf(path);
        const QString racks = fresh(QStringLiteral("racks.csv"));
        QCOMPARE(tool({"export", path, fresh(QStringLiteral("g.csv")), "--racks", racks}).status,
                 0);
        // With no racks to give, the export still writes its header.
        QCOMPARE(contents(racks), kRackHeader);
        QCOMPARE(tool({"bowler", path}).status, 0);
        QCOMPARE(tool({"card", path, "--date", "2024/03/05", "--no", "1"}).status, 0);
        QCOMPARE(tool({"verify", path}).status, 0);
        // Export, bowler, card and verify have all run by now; unchanged bytes show that reading
        // alone does not bring a file up.
        QCOMPARE(bytesOf(path), before);
        {
            auto db = platform::Database::open(path);
            // Opening the file leaves its version alone too.
            QCOMPARE(db->fileVersion(), 2);
            QVERIFY(!records::readBowler(*db));
            QVERIFY(records::readNights(*db).empty());
            records::GameStore store(*db);
            QVERIFY(store.find({QStringLiteral("2024/03/05"), 1}));
            QVERIFY(store.currentGame().children.empty());
            QVERIFY(store.currentGame().lanes.isEmpty());
        }
        // The earlier scope has closed its connection, and this is the first write, the one that
        // brings the file up.
        QCOMPARE(tool({"bowler", path, "--name", "Ken"}).status, 0);
        auto db = platform::Database::open(path);
        QCOMPARE(db->fileVersion(), records::kFileVersion);
        QCOMPARE(records::readBowler(*db)->name, QStringLiteral("Ken"));
        records::GameStore store(*db);
        QVERIFY(store.find({QStringLiteral("2024/03/05"), 2}));
        // The strike in frame 2 serves as a sample that the pins came through the change of
        // version.
        QCOMPARE(store.currentGame().pins[1], QStringLiteral("2222222222"));
        db.reset();
        QCOMPARE(tool({"verify", path}).status, 0);
    }

    // A row another program wrote past the rules is a problem of verify.
    void verifyCountsBadRows() {
        const QString path = fileWithGames();
        QCOMPARE(tool({"verify", path}).status, 0);
        {
            test::OtherProgram other(path);
            // SQLite would refuse these rows by the tables' CHECK constraints; this setting turns
            // them off for this connection, which stands for a program that does not keep the
            // rules.
            QVERIFY(other.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON")));
            // Faults differ by row: the first has a lane out of range, the second no lane and an
            // unknown tag.
            QVERIFY(other.exec(QStringLiteral(
                "INSERT INTO Rack (gamedate, gameno, Rack, Lane, Tag) VALUES "
                "('2024/03/05', 1, 1, 1000, 'high'), ('2024/03/05', 1, 3, NULL, 'thin')")));
            // Two faults in one row, the lanes and the pattern length; both must be told.
            QVERIFY(other.exec(QStringLiteral(
                "INSERT INTO Night (gamedate, Lanes, PatternLength) VALUES ('2024/03/05', '7-', 70)")));
            QVERIFY(other.exec(
                QStringLiteral("UPDATE Score SET Lanes = '1-2-3' WHERE gameno = 2")));
        }
        const test::ToolRun r = tool({"verify", path});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.out.contains(DbToolMessages::tableRowLabel(QStringLiteral("Rack"), 1) +
                                RecordsMessages::laneOutOfRange(1, QStringLiteral("1000"))),
                 qPrintable(r.out));
        // The label counts rows of the table and the message names the rack, so the second row is
        // told with rack 3.
        QVERIFY(r.out.contains(DbToolMessages::tableRowLabel(QStringLiteral("Rack"), 2) +
                               RecordsMessages::unknownTag(3, QStringLiteral("thin"))));
        QVERIFY(r.out.contains(RecordsMessages::lanesNotOfForm(QStringLiteral("7-"))));
        QVERIFY(r.out.contains(RecordsMessages::patternLengthOutOfRange(70)));
        QVERIFY(r.out.contains(RecordsMessages::lanesNotOfForm(QStringLiteral("1-2-3"))));
        QVERIFY2(r.out.contains(DbToolMessages::problemsElsewhere(4)), qPrintable(r.out));
    }
};

// No window is opened here, so the main function without a GUI is enough and the test runs where
// there is no display.
QTEST_GUILESS_MAIN(TestContext)
#include "tst_context.moc"
