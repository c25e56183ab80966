// pinvora-db history, its bring-back and export --history, on real files
// whose history was written by the store's own updates and deletes.

#include "DbTestSupport.h"
#include "ToolRun.h"

#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Database.h"
#include "records/core/GameHistory.h"
#include "records/core/RecordsMessages.h"
#include "records/core/GameStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora;
using namespace pinvora::records;
using pinvora::test::tool;

namespace {

// The clocks below run on this same day, and several tests write it out again as text in CSV rows,
// command arguments and expected output, so another day has to be changed there too.
const QString kDay = QStringLiteral("2024/03/07");

// Builds a record whose stored scores agree with its pins, which import and verify both check.
// Attribute and handicap are free, so the tests use them to tell one version of a game from
// another.
GameRecord game(qint32 no, const QString& attribute, qint16 handicap) {
    GameRecord g;
    g.key = GameKey{kDay, no};
    g.pins.fill(QStringLiteral("1111111111"));
    // The first entry differs from the rest so that ",2222222222," is found at one place in a CSV
    // row; the tests that damage a row rely on that.
    g.pins[0] = QStringLiteral("2222222222");
    g.handicap = handicap;
    g.attribute = attribute;
    // The engine is given the record as filled so far, so pins and handicap have to be set before
    // this call.
    const scoring::ScoreResult r = scoring::CalcScore(engineGame(g));
    g.gameScore = qint16(r.score);
    g.hdcpScore = qint16(r.total);
    return g;
}

} // namespace

// Each test makes its own files in dir_, runs the tool on them and then looks at exit status,
// printed text and the file itself, either through the store classes or byte by byte. The helpers
// come first; most tests start from fileWithHistory, whose seven rows and times are written into
// the expectations, so a change there reaches nearly all of them.
class TestHistoryCommand : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Numbers the files so that no two tests share one. The helpers raise it before use; a test
    // that reads it directly gets the number of the file made last.
    int files_ = 0;

    // A file with game 1 updated 5 times and games 2 and 3 deleted: the
    // history holds 7 rows, a minute apart.
    QString fileWithHistory() {
        const QString path = dir_.filePath(QStringLiteral("h%1.db").arg(++files_));
        platform::Database::create(path);
        auto db = platform::Database::open(path);
        GameStore store(*db);
        QDateTime clock(QDate(2024, 3, 7), QTime(20, 0, 0));
        // The clock is captured by reference, so moving it forward below changes the time the
        // store reads at its next update or delete.
        store.setClock([&clock] { return clock; });
        // Adding a game keeps nothing in the history; the rows come from the two loops that
        // follow.
        for (int no = 1; no <= 3; ++no)
            store.add(game(no, QStringLiteral("L1"), 12));
        // A kept row holds the version being replaced, not the new one. The row of 20:01 therefore
        // has L1 and handicap 12, that of 20:02 has U1 and 1, that of 20:05 has U4 and 4, and the
        // game itself ends as U5 with handicap 5.
        for (int i = 1; i <= 5; ++i) {
            clock = clock.addSecs(60);
            store.moveTo(GameKey{kDay, 1});
            store.update(game(1, QStringLiteral("U%1").arg(i), qint16(i)));
        }
        // The clock goes on from 20:05, so game 2 is kept at 20:06 and game 3 at 20:07, which
        // makes game 3 the newest row.
        for (int no = 2; no <= 3; ++no) {
            clock = clock.addSecs(60);
            // remove takes no key and acts on the current game, so the move has to come first.
            store.moveTo(GameKey{kDay, no});
            store.remove();
        }
        return path;
    }

    // Game 4 on lanes 13-14 with what its first two racks record, then
    // updated: the history keeps its lanes and rack rows too.
    void keepGameWithRacks(const QString& path) {
        auto db = platform::Database::open(path);
        GameStore store(*db);
        // 21:00 is later than every time fileWithHistory uses, so on such a file this row becomes
        // the eighth and newest.
        store.setClock([] { return QDateTime(QDate(2024, 3, 7), QTime(21, 0, 0)); });
        GameRecord g = game(4, QStringLiteral("L2"), 0);
        g.lanes = QStringLiteral("13-14");
        RackContexts racks;
        // The two racks are filled unevenly on purpose: the second has a lane and nothing else, so
        // fields left empty have to survive the journey as well.
        racks[0].ball1 = QStringLiteral("S1");
        racks[0].lane = 13;
        racks[0].tag = QStringLiteral("pocket");
        racks[1].lane = 14;
        setRackContexts(g, racks);
        store.add(g);
        store.moveTo(GameKey{kDay, 4});
        // The new version has neither lanes nor racks. After this they exist in the history alone,
        // and a test that finds them has read them from there.
        store.update(game(4, QStringLiteral("L3"), 0));
    }

    QString newFile() {
        // The tests import into a file that exists already, so an empty database is created here
        // and not just a name.
        const QString path = dir_.filePath(QStringLiteral("n%1.db").arg(++files_));
        platform::Database::create(path);
        return path;
    }
    QString csvPath(const char* what) {
        return dir_.filePath(QStringLiteral("%1%2.csv").arg(QLatin1String(what)).arg(++files_));
    }

    // The file's history exported with its games: the games' CSV and the history's.
    std::pair<QString, QString> exported(const QString& path) {
        const QString games = csvPath("g"), kept = csvPath("k");
        // QVERIFY leaves with a plain return and so cannot stand in a function that returns a
        // value. A failed export is therefore printed as a warning, and the caller fails on the
        // files it then reads.
        const auto r = tool({"export", path, games, "--history", kept});
        if (r.status != 0)
            qWarning() << r.err;
        return {games, kept};
    }

    // Every kept row as stored, each value with its kind (a null apart from
    // an empty text), without the row's id; in the order they were kept.
    static QList<QStringList> keptRows(const QString& path) {
        auto db = platform::Database::open(path);
        QStringList columns;
        // The columns are read from the file itself, so one added later is compared without a
        // change here. In SQL a null joined to a text gives null, hence ifnull: a null becomes
        // "null:", an empty text "text:" and a handicap of 12 "integer:12".
        for (const QString& c : pinvora::test::columnsOf(path, historyTable().name))
            if (c != historyTable().id)
                columns << QStringLiteral("typeof(\"%1\") || ':' || ifnull(\"%1\", '')").arg(c);
        // The id is left out of the values but still decides the order of rows kept at the same
        // time.
        auto rs = db->openRecordset(QStringLiteral("SELECT %1 FROM ScoreHistory ORDER BY "
                                                   "replaced_at, HistoryId")
                                        .arg(columns.join(QStringLiteral(", "))));
        QList<QStringList> rows;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < columns.size(); ++i)
                row << rs.field(i).toString();
            rows << row;
        }
        return rows;
    }

    static void runSql(const QString& path, const QString& sql) {
        auto db = platform::Database::open(path);
        db->write([&] {
            QSqlQuery q = db->prepare(sql);
            // Exactly one row must change; a condition that matched none would otherwise leave the
            // file whole and the test checking nothing. On failure the macro returns from the
            // lambda only, so the calling test runs on, marked as failed.
            QCOMPARE(db->run(q), 1);
        });
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void listsNewestFirstAsJson() {
        const QString path = fileWithHistory();
        const auto r = tool({"history", path, "--json"});
        QCOMPARE(r.status, 0);
        const QJsonArray all = QJsonDocument::fromJson(r.out.toUtf8()).array();
        QCOMPARE(all.size(), 7);
        const QJsonObject newest = all.first().toObject();
        QCOMPARE(newest.value(u"by").toString(), QStringLiteral("delete"));
        QCOMPARE(newest.value(u"gameno").toInt(), 3);
        // Seven minutes after 20:00: five updates and two deletes, one minute each.
        QCOMPARE(newest.value(u"replaced_at").toString(), QStringLiteral("2024-03-07T20:07:00"));
        const QJsonObject oldest = all.last().toObject();
        QCOMPARE(oldest.value(u"by").toString(), QStringLiteral("update"));
        QCOMPARE(oldest.value(u"gamedate").toString(), kDay);
        QCOMPARE(oldest.value(u"OptFlag2").toString(), QStringLiteral("L1"));
        // JSON has a single kind of number, which isDouble reports for whole numbers too; a
        // handicap written as text would fail here.
        QVERIFY(oldest.value(u"gameHDCP").isDouble());
        QCOMPARE(oldest.value(u"gameHDCP").toInt(), 12);
        // The score without handicap depends on the pins alone, so any attribute and handicap will
        // do for the game compared with.
        QCOMPARE(oldest.value(u"GameScore").toInt(), int(game(1, {}, 0).gameScore));
        // An empty text is null.
        QVERIFY(oldest.value(u"BowlOption1").isNull());
        QCOMPARE(oldest.value(u"F1pin").toString(), QStringLiteral("2222222222"));
        // Plain lines, one per kept game.
        const auto plain = tool({"history", path});
        QCOMPARE(plain.status, 0);
        QCOMPARE(plain.out.count(QLatin1Char('\n')), 7);
    }

    // The newest version comes back when no time is given; the one it
    // replaces is kept in turn. A deleted game comes back as it was.
    void bringBackPutsAVersionBack() {
        const QString path = fileWithHistory();
        // Game 1 is live as U5 at this point. The time picks the row of 20:01, which holds L1 and
        // handicap 12.
        auto r = tool({"history", path, "--bring-back", "--date", "2024/03/07", "--no", "1",
                       "--at", "2024-03-07T20:01:00"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // Game 2 was deleted, so bringing it back replaces nothing. The date is given without
        // leading zeros, which the command takes as the same day.
        r = tool({"history", path, "--bring-back", "--date", "2024/3/7", "--no", "2"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        auto db = platform::Database::open(path);
        GameStore store(*db);
        store.moveTo(GameKey{kDay, 1});
        QCOMPARE(store.currentGame().attribute, QStringLiteral("L1"));
        QCOMPARE(store.currentGame().handicap, qint16(12));
        store.moveTo(GameKey{kDay, 2});
        QCOMPARE(store.currentGame().attribute, QStringLiteral("L1"));
        GameHistory history(*db);
        // Seven rows and one more for the U5 that was replaced. Game 2 adds none, and the versions
        // brought back stay in the history.
        QCOMPARE(history.count(), 8);
        const HistoryEntry kept = history.newest(1).front();
        QCOMPARE(kept.by, QStringLiteral("bring-back"));
        QCOMPARE(kept.value(u"OptFlag2").toString(), QStringLiteral("U5"));
    }

    void badRequestsChangeNothing_data() {
        // The arguments are what follows "history FILE". Dashes in the date are refused although
        // the time of --at uses them, and the row "not kept" is well formed but names a day
        // without history.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no key") << QStringList{"--bring-back"} << 1;
        QTest::newRow("bad date") << QStringList{"--bring-back", "--date", "2024-03-07", "--no", "1"} << 1;
        QTest::newRow("bad time") << QStringList{"--bring-back", "--date", "2024/03/07", "--no", "1", "--at", "noon"} << 1;
        QTest::newRow("not kept") << QStringList{"--bring-back", "--date", "2024/03/08", "--no", "1"} << 1;
        QTest::newRow("key alone") << QStringList{"--date", "2024/03/07"} << 1;
    }
    void badRequestsChangeNothing() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const QString path = fileWithHistory();
        // Comparing the whole file catches more than comparing rows would, such as a changed
        // version or a table added on opening.
        const QByteArray before = pinvora::test::bytesOf(path);
        const auto r = tool(QStringList{"history", path} + args);
        QCOMPARE(r.status, status);
        QVERIFY(!r.err.isEmpty());
        QCOMPARE(pinvora::test::bytesOf(path), before);
    }

    void exportWritesTheHistory() {
        const QString path = fileWithHistory();
        // fileWithHistory has just raised the number, so these names belong to this test's file.
        const QString games = dir_.filePath(QStringLiteral("g%1.csv").arg(files_));
        const QString kept = dir_.filePath(QStringLiteral("k%1.csv").arg(files_));
        const auto r = tool({"export", path, games, "--history", kept});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QFile f(kept);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QVERIFY(lines.first().startsWith("replaced_at,replaced_by,gamedate,gameno,"));
        QCOMPARE(lines.size(), 1 + 7 + 1); // header, rows, the empty end
        // The CSV runs from the oldest row to the newest, the reverse of what the history command
        // lists.
        QVERIFY(lines[1].startsWith("2024-03-07T20:01:00,update,2024/03/07,1,"));
    }

    // export --history, then import --history into a new file: the same
    // history, row for row, rack rows and lanes included.
    void importTakesTheHistoryBackAsItWas() {
        const QString path = fileWithHistory();
        keepGameWithRacks(path);
        // The round trip is compared in three ways: the CSV files byte for byte, the JSON listing,
        // and the stored values with their kinds. The last finds what a text file may not show,
        // such as a null that came back as an empty text.
        const auto [games, kept] = exported(path);
        const QString fresh = newFile();
        auto r = tool({"import", fresh, games, "--history", kept});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QLatin1String("8 kept games")), qPrintable(r.out));
        const auto [games2, kept2] = exported(fresh);
        QCOMPARE(pinvora::test::bytesOf(kept2), pinvora::test::bytesOf(kept));
        QCOMPARE(pinvora::test::bytesOf(games2), pinvora::test::bytesOf(games));
        r = tool({"history", fresh, "--json"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, tool({"history", path, "--json"}).out);
        const QList<QStringList> before = keptRows(path), after = keptRows(fresh);
        QCOMPARE(after.size(), 8);
        QCOMPARE(after, before);
        auto db = platform::Database::open(fresh);
        // Game 4 was updated once, so its one kept row is the version before that update, with
        // lanes and racks.
        const auto e = GameHistory(*db).newestOf(GameKey{kDay, 4});
        QVERIFY(e);
        const GameRecord g = GameHistory::gameOf(*e);
        QCOMPARE(g.lanes, QStringLiteral("13-14"));
        QCOMPARE(rackContexts(g)[0].tag, QStringLiteral("pocket"));
        QCOMPARE(rackContexts(g)[1].lane, std::optional<int>(14));
        // Every row kept is also what verify accepts.
        r = tool({"verify", fresh});
        // verify prints the problems it finds to its normal output, so that is what a failure
        // shows.
        QVERIFY2(r.status == 0, qPrintable(r.out));
    }

    // import --replace keeps every game it replaces as the sheet's update
    // keeps one (its values and child rows alike), by "import", in the order
    // of the CSV; a game replaced loses its racks.
    void importReplaceKeepsWhatItReplaces() {
        // Two files reach the same change in two ways. In the first, game 4 is replaced by the
        // store's update; in the second it still has its racks and is replaced by importing the
        // first file's games. The kept rows must then agree.
        const QString updated = newFile();
        {
            auto db = platform::Database::open(updated);
            GameStore store(*db);
            store.add(game(1, QStringLiteral("L1"), 12));
        }
        keepGameWithRacks(updated); // game 4 with its racks, then updated
        const QString imported = newFile();
        {
            auto db = platform::Database::open(imported);
            GameStore store(*db);
            store.add(game(1, QStringLiteral("L1"), 12));
            // These values have to stay the same as those in keepGameWithRacks, because the rows
            // kept from both are compared below.
            GameRecord g = game(4, QStringLiteral("L2"), 0);
            g.lanes = QStringLiteral("13-14");
            RackContexts racks;
            racks[0].ball1 = QStringLiteral("S1");
            racks[0].lane = 13;
            racks[0].tag = QStringLiteral("pocket");
            racks[1].lane = 14;
            setRackContexts(g, racks);
            store.add(g);
        }
        const auto [games, kept] = exported(updated);
        // The history's CSV is not passed on, so whatever the second file's history holds comes
        // from the replacing itself.
        const auto r = tool({"import", imported, games, "--replace"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QLatin1String("(2 replaced)")), qPrintable(r.out));
        auto a = platform::Database::open(updated), b = platform::Database::open(imported);
        const auto byUpdate = GameHistory(*a).newestOf(GameKey{kDay, 4});
        const auto byImport = GameHistory(*b).newestOf(GameKey{kDay, 4});
        QVERIFY(byUpdate && byImport);
        QCOMPARE(byImport->by, QStringLiteral("import"));
        QCOMPARE(byImport->values, byUpdate->values);
        QCOMPARE(byImport->children.toString(), byUpdate->children.toString());
        QVERIFY(byImport->children.toString().contains(QLatin1String("pocket")));
        // Game 1, which had no child rows, is kept as the store keeps such a game.
        const std::vector<HistoryEntry> all = GameHistory(*b).newest(10);
        QCOMPARE(int(all.size()), 2);
        // newest lists the latest first, so the second of two entries is the one kept earlier.
        QCOMPARE(all[1].key(), (GameKey{kDay, 1})); // the CSV's first row, kept first
        QCOMPARE(all[1].children.toString(), QStringLiteral("{}"));
        GameStore store(*b);
        QVERIFY(store.find(GameKey{kDay, 4}));
        QCOMPARE(store.currentGame().attribute, QStringLiteral("L3"));
        QVERIFY(store.currentGame().children.empty());
        QVERIFY(tool({"verify", imported}).status == 0);
    }

    // More games than are replaced at once: each game replaced is kept once,
    // as it was, in the order of the CSV, and every one is rewritten; a key
    // given again after the first games were replaced is still refused, and
    // then nothing is kept or changed.
    void importReplaceOfManyGames() {
        // More than one batch of replacements, as the test needs; the exact number matters only in
        // being used throughout.
        constexpr int kGames = 5000;
        const auto fill = [&](const QString& attribute) {
            const QString path = newFile();
            auto db = platform::Database::open(path);
            GameStore store(*db);
            // One write around all the adds, in place of a separate one for each of the 5000
            // games.
            db->write([&] {
                for (int no = 1; no <= kGames; ++no)
                    store.add(game(no, attribute, 0));
            });
            return path;
        };
        const QString stored = fill(QStringLiteral("L1"));
        const auto [games, kept] = exported(fill(QStringLiteral("L2")));
        // Gives three counts: games that have the new attribute, rows in the history, and rows
        // that hold the old attribute, the cause "import" and no child rows. When the last two are
        // equal, no row was kept in another form.
        const auto counts = [](const QString& path) {
            auto db = platform::Database::open(path);
            platform::Recordset rs = db->openRecordset(QStringLiteral(
                "SELECT (SELECT count(*) FROM Score WHERE OptFlag2 = 'L2'), (SELECT "
                "count(*) FROM ScoreHistory), (SELECT count(*) FROM ScoreHistory WHERE OptFlag2 = "
                "'L1' AND replaced_by = 'import' AND Children = '{}')"));
            return QList<int>{rs.field(0).toInt(), rs.field(1).toInt(), rs.field(2).toInt()};
        };

        // The first game again at the end: refused, after thousands were replaced.
        QFile csv(games);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        csv.close();
        const QString twice = csvPath("twice");
        QFile out(twice);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The split left an empty last element, so the joined text ends in a line feed and the
        // repeated row starts on a line of its own. Element 0 is the header, element 1 game 1.
        out.write(lines.join('\n'));
        out.write(lines[1] + '\n');
        out.close();
        auto r = tool({"import", stored, twice, "--replace"});
        QVERIFY(r.status != 0);
        QVERIFY2(r.err.contains(pinvora::dbtool::DbToolMessages::keyRepeated()), qPrintable(r.err));
        // All three are zero although many games had been replaced by the time the repeated key
        // was met, so the import was undone as a whole.
        QCOMPARE(counts(stored), (QList<int>{0, 0, 0}));

        r = tool({"import", stored, games, "--replace"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(counts(stored), (QList<int>{kGames, kGames, kGames}));
        auto db = platform::Database::open(stored);
        platform::Recordset rs =
            db->openRecordset(QStringLiteral("SELECT gameno FROM ScoreHistory ORDER BY HistoryId"));
        // The count checked above guarantees as many rows as the loop reads.
        for (int no = 1; no <= kGames; ++no, rs.MoveNext())
            QCOMPARE(rs.field(0).toInt(), no);
    }

    // One bad row of the history's CSV: refused with its line and what is
    // wrong, and nothing is imported (the games neither).
    void importRefusesABadKeptRow_data() {
        // One row says which text of the kept game is replaced, by what, and which column name or
        // message the error must contain.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("says");
        const QString at = QStringLiteral("2024-03-07T20:02:00");
        QTest::newRow("time not of the form")
            << at << "2024-03-07 20:02:00" << historyTable().replacedAt;
        // The form is right but February has no 30th day, so a check of the pattern alone would
        // let it pass.
        QTest::newRow("time of no day") << at << "2024-02-30T20:02:00" << historyTable().replacedAt;
        QTest::newRow("no time") << at << "" << historyTable().replacedAt;
        QTest::newRow("unknown cause") << ",update," << ",replace," << historyTable().by;
        QTest::newRow("pins") << ",2222222222," << ",2222222229," << "F1pin";
        // These pins are valid in themselves; what no longer fits is the stored score, which was
        // computed with the first entry as it was.
        QTest::newRow("score not the pins'") << ",2222222222," << ",1111111111," << "GameScore";
        QTest::newRow("child rows not JSON") << ",{}" << ",{" << historyTable().children;
        // The field holds commas and quotes, so CSV needs it quoted with each inner quote doubled.
        // It names a ball for a second throw in rack 1.
        QTest::newRow("second throw on a strike")
            << ",{}" << R"(,"{""Rack"":[[1,null,""S2"",null,null]]}")"
            << RecordsMessages::noSecondThrow(1, QStringLiteral("S2"));
    }
    void importRefusesABadKeptRow() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, says);
        const auto [games, kept] = exported(fileWithHistory());
        QFile in(kept);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
        // Makes sure that the row about to be damaged is the update of 20:02, and then that it
        // holds the text to replace; otherwise the replacement would do nothing and a good file
        // would be imported.
        QVERIFY(lines[2].contains(QLatin1String("2024-03-07T20:02:00,update,")));
        QVERIFY2(lines[2].contains(from), qPrintable(lines[2]));
        lines[2].replace(from, to);
        const QString bad = csvPath("bad");
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(lines.join(QLatin1Char('\n')).toUtf8());
        out.close();
        const QString fresh = newFile();
        const QByteArray before = pinvora::test::bytesOf(fresh);
        const auto r = tool({"import", fresh, games, "--history", bad});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QLatin1String("line 3: ")), qPrintable(r.err));
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QLatin1String("line 2: ")), qPrintable(r.err));
        QCOMPARE(pinvora::test::bytesOf(fresh), before);
    }

    // verify checks every kept game as a game, and its own columns: a bad
    // one is a problem named by its row of the history.
    void verifyChecksTheKeptGames_data() {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("says");
        QTest::newRow("pins") << "F1pin = '22222'"
                              << "F1pin";
        // Adding one makes the score wrong whatever the pins give, so no number has to be kept up
        // here.
        QTest::newRow("score") << "GameScore = GameScore + 1"
                               << "GameScore";
        QTest::newRow("time") << "replaced_at = '2024-13-07T20:02:00'" << historyTable().replacedAt;
        QTest::newRow("child rows not JSON")
            << "Children = '{oops'" << historyTable().children;
        QTest::newRow("second throw on a strike")
            << R"(Children = '{"Rack":[[1,null,"S2",null,null]]}')"
            << RecordsMessages::noSecondThrow(1, QStringLiteral("S2"));
    }
    void verifyChecksTheKeptGames() {
        QFETCH(QString, set);
        QFETCH(QString, says);
        const QString path = fileWithHistory();
        keepGameWithRacks(path);
        // The file must pass before it is damaged, so that what is reported afterwards comes from
        // the one changed row.
        auto r = tool({"verify", path});
        QVERIFY2(r.status == 0, qPrintable(r.out));
        // Row 2 is the second one kept, the update of game 1 at 20:02, which is why the expected
        // label names game No 1.
        runSql(path, QStringLiteral("UPDATE ScoreHistory SET %1 WHERE HistoryId = 2").arg(set));
        r = tool({"verify", path});
        QCOMPARE(r.status, 1);
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        const QStringList named =
            lines.filter(QLatin1String("table ScoreHistory, row 2: 2024/03/07 No 1: "));
        QVERIFY2(!named.isEmpty(), qPrintable(r.out));
        QVERIFY2(named.join(QLatin1Char('\n')).contains(says), qPrintable(r.out));
        // One fault may be reported in several lines, so their number is left open, but every line
        // about the history must name row 2.
        QVERIFY2(lines.filter(QLatin1String("ScoreHistory")).size() == named.size(),
                 qPrintable(r.out));
    }

    // A file of the version before the history lists none and is not changed.
    void olderFileHasNoHistory() {
        const QString path = dir_.filePath(QStringLiteral("older.db"));
        // Derived from the version that brought the table in, so this remains the last version
        // without it.
        pinvora::test::makeFileOfVersion(path, historyTable().since - 1);
        const QByteArray before = pinvora::test::bytesOf(path);
        const auto r = tool({"history", path, "--json"});
        QCOMPARE(r.status, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).array().size(), 0);
        QCOMPARE(pinvora::test::bytesOf(path), before);
    }
};

// Runs the tests without a GUI application, so no display is needed. The include after it brings
// in the moc output that a Q_OBJECT class declared in a .cpp file requires.
QTEST_GUILESS_MAIN(TestHistoryCommand)
#include "tst_history.moc"
