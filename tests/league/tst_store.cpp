// The leagues of a file: table League comes with the first write of an
// older file (its games untouched), a newer or read-only file is never
// changed, a bad league is refused with nothing written, and the book and
// the sheet's handicap read the league's games from the file.
#include "DbTestSupport.h"
#include "league/core/LeagueMessages.h"
#include "league/core/LeagueStore.h"
#include "platform/core/Database.h"
#include "platform/core/FileVersion.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora::league;
using namespace pinvora::platform;
using pinvora::test::OtherProgram;

namespace {

using pinvora::test::bytesOf;

// Every row of a table as text, in row order, read by a program of its own.
QString dump(const QString& path, const QString& table) {
    OtherProgram other(path);
    // Each value goes through quote() because || with a NULL gives NULL and group_concat skips
    // NULL rows, so a game without a score would vanish from the dump. quote() also keeps the text
    // '150' apart from the number 150. The outer coalesce turns an empty table into an empty
    // string.
    return other
        .scalar(QStringLiteral("SELECT coalesce(group_concat(r, '|'), '') FROM (SELECT "
                               "quote(gamedate) || quote(gameno) || quote(GameScore) || "
                               "quote(gameHDCP) || quote(OptFlag2) AS r FROM %1 ORDER BY rowid)")
                    .arg(table))
        .toString();
}

// Only the season dates are coalesced, since either may be NULL and would otherwise drop the whole
// row from the result. Columns not listed here, such as BookAverage and BookGames, can change
// without this dump showing it.
QString leagueDump(const QString& path) {
    OtherProgram other(path);
    return other
        .scalar(QStringLiteral(
            "SELECT coalesce(group_concat(r, '|'), '') FROM (SELECT Name || Code || Percent || "
            "Basis || coalesce(SeasonFrom, '') || coalesce(SeasonTo, '') AS r FROM League "
            "ORDER BY rowid)"))
        .toString();
}

// The valid league the tests start from. Fields left unset keep League's defaults, and the
// expected handicaps rest on them: a basis of 220 and 90 percent. The boundary tests use dates
// right at both ends of this season, so moving it means moving them too.
League tuesday() {
    League l;
    l.name = QStringLiteral("Tuesday");
    l.code = QStringLiteral("LG");
    l.from = QStringLiteral("2024/01/01");
    l.to = QStringLiteral("2024/06/30");
    return l;
}

// The score is a QVariant so that a test can pass an empty one and store NULL. The row goes in
// through the connection under test, not through OtherProgram.
void addGame(Database& db, const QString& date, int no, const QVariant& score,
             const QString& attribute, int handicap = 0) {
    db.execute(QStringLiteral("INSERT INTO Score (gamedate, gameno, GameScore, gameHDCP, OptFlag2) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {date, no, score, handicap, attribute});
}

} // namespace

// Each test, and each data row of a test, works on a new file of its own, so no case sees leagues
// or games left by another. The files go with dir_ when the object is destroyed.
class TestStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // One object serves the whole run, so the counter goes on across tests and data rows: f1.db,
    // f2.db and so on, never the same path twice.
    int files_ = 0;

    QString newPath() { return dir_.filePath(QStringLiteral("f%1.db").arg(++files_)); }
    QString version0File() {
        const QString path = newPath();
        pinvora::test::makeVersion0File(path);
        return path;
    }
    QString currentFile() {
        const QString path = newPath();
        Database::create(path);
        return path;
    }

private slots:
    // Qt Test calls this once before the others and runs none of them if it fails, so the tests
    // can use dir_ without checking it again.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // The migration on a table of files: version 0 with and without games on
    // the league's code, and the current version.
    void olderFileGetsTheTableAtItsFirstWrite_data() {
        QTest::addColumn<bool>("version0");
        QTest::addColumn<bool>("gamesOnTheCode");
        QTest::newRow("version 0, no games on the code") << true << false;
        QTest::newRow("version 0, games on the code") << true << true;
        QTest::newRow("current version") << false << true;
    }
    void olderFileGetsTheTableAtItsFirstWrite() {
        QFETCH(bool, version0);
        QFETCH(bool, gamesOnTheCode);
        const QString path = version0 ? version0File() : currentFile();
        {
            // The inner scope ends this connection before the bytes are taken and the file is
            // opened by the store.
            OtherProgram other(path);
            // The trailing blank is deliberate: these games reach the book only if the attribute
            // is trimmed before it is compared with LG. XX never matches.
            const QString code = gamesOnTheCode ? QStringLiteral("LG ") : QStringLiteral("XX");
            // Three games on 2024/02/01 to 2024/02/03, all within the season, scoring 150, 160 and
            // 170.
            for (int i = 0; i < 3; ++i)
                QVERIFY(other.exec(QStringLiteral("INSERT INTO Score (gamedate, gameno, "
                                                  "GameScore, gameHDCP, OptFlag2) VALUES "
                                                  "('2024/02/0%1', 1, %2, 0, '%3')")
                                       .arg(i + 1)
                                       .arg(150 + 10 * i)
                                       .arg(code)));
        }
        // The rows as text are for the check after the write, when the bytes must differ because
        // the table was added. The bytes below are for the check after reading alone.
        const QString games = dump(path, QStringLiteral("Score"));
        const QByteArray before = bytesOf(path);
        auto db = Database::open(path);
        // Read as it is: no leagues, nothing written.
        QVERIFY(readLeagues(*db).empty());
        QVERIFY(readStoredLeagues(*db).empty());
        QCOMPARE(db->fileVersion(), version0 ? 0 : kFileVersion);
        if (version0)
            QCOMPARE(bytesOf(path), before);

        // addLeague answers with a list of problems, and an empty list means the league was
        // stored. Trouble with the file itself comes as a DbError instead, as the next two tests
        // expect.
        QVERIFY(addLeague(*db, tuesday()).empty());
        QCOMPARE(db->fileVersion(), kFileVersion);
        // Asked over a second connection, so the new version must be committed in the file and not
        // just known to db.
        QCOMPARE(OtherProgram(path).scalar(QStringLiteral("PRAGMA user_version")).toInt(),
                 kFileVersion);
        QCOMPARE(dump(path, QStringLiteral("Score")), games);
        const std::vector<League> all = readLeagues(*db);
        QCOMPARE(all.size(), size_t(1));
        QCOMPARE(all[0], tuesday());
        // The book is read with the league as it came back from the file, so a code or season
        // changed by storing would show here. With games on the code the pins are 150 + 160 + 170
        // = 480.
        const BookRead book = readBook(*db, all[0]);
        QCOMPARE(book.book.games, gamesOnTheCode ? 3 : 0);
        QCOMPARE(book.book.pins, gamesOnTheCode ? 480 : 0);
    }

    void newerFileIsNeverChanged() {
        const QString path = currentFile();
        // The temporary connection is gone at the end of this statement, before the bytes are
        // taken. One above kFileVersion is the nearest version that counts as newer.
        OtherProgram(path).exec(QStringLiteral("PRAGMA user_version = %1").arg(kFileVersion + 1));
        const QByteArray before = bytesOf(path);
        {
            auto db = Database::open(path, Database::Versions::Any);
            QVERIFY(readLeagues(*db).empty());
            // QFAIL leaves the function, so the test passes only if addLeague throws a DbError
            // with the expected number. An exception of another type is not caught here and fails
            // the test.
            try {
                addLeague(*db, tuesday());
                QFAIL("a newer file was written");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), dberr::NewerFile);
            }
        }
        // Compared once db is destroyed, so anything written on closing would be seen as well.
        QCOMPARE(bytesOf(path), before);
    }

    void readOnlyOlderFileReadsAndRefusesTheWrite() {
        const QString path = version0File();
        // Declared outside the block so that whatever makeReadOnly puts in it lasts past the final
        // comparison of the bytes.
        std::unique_ptr<pinvora::test::Immutable> lock;
        if (!pinvora::test::makeReadOnly(path, lock))
            QSKIP("no way to make a file read-only here");
        const QByteArray before = bytesOf(path);
        {
            auto db = Database::open(path);
            QVERIFY(readLeagues(*db).empty());
            // The league passed in was never stored and the file has no League table, yet the book
            // must read as empty and not throw.
            QCOMPARE(readBook(*db, tuesday()).book.games, 0);
            try {
                addLeague(*db, tuesday());
                QFAIL("a read-only file was written");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), dberr::ReadOnly);
            }
            // The refused write must not leave db believing that the file was brought up to the
            // current version.
            QCOMPARE(db->fileVersion(), 0);
        }
        QCOMPARE(bytesOf(path), before);
    }

    void badLeagueIsRefusedWithNothingChanged_data() {
        using M = LeagueMessages;
        // The first column picks the field to spoil, the second is the exact message expected. The
        // values lie just past their limits where that matters: 101 for a top of 100, a code of 6
        // for a length of 5, an end one day before the start.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("problem");
        QTest::newRow("duplicate name") << "name" << M::nameTaken("Tuesday");
        QTest::newRow("code of 6") << "code" << M::badCode("ABCDEF", 5);
        QTest::newRow("percent 101")
            << "percent" << M::outOfRange(M::percentCaption(), 101, 0, 100);
        QTest::newRow("end before start")
            << "season" << M::seasonBackwards("2024/05/01", "2024/04/30");
        QTest::newRow("negative basis") << "basis" << M::outOfRange(M::basisCaption(), -5, 0, 300);
        QTest::newRow("code on an overlapping season")
            << "overlap" << M::codeOverlaps("LG", "Tuesday");
    }
    void badLeagueIsRefusedWithNothingChanged() {
        QFETCH(QString, what);
        QFETCH(QString, problem);
        const QString path = currentFile();
        auto db = Database::open(path);
        QVERIFY(addLeague(*db, tuesday()).empty());
        const QString before = leagueDump(path);
        // Thursday with code TH clashes with nothing, although its season is Tuesday's, so the one
        // field spoiled below is the only cause of a refusal. The overlap case starts on
        // 2024/06/30, Tuesday's last day, which shows that a season includes its end date.
        League l = tuesday();
        l.name = QStringLiteral("Thursday");
        l.code = QStringLiteral("TH");
        if (what == QLatin1String("name"))
            l.name = QStringLiteral("Tuesday");
        else if (what == QLatin1String("code"))
            l.code = QStringLiteral("ABCDEF");
        else if (what == QLatin1String("percent"))
            l.percent = 101;
        else if (what == QLatin1String("season"))
            l.from = QStringLiteral("2024/05/01"), l.to = QStringLiteral("2024/04/30");
        else if (what == QLatin1String("basis"))
            l.basis = -5;
        else if (what == QLatin1String("overlap"))
            l.code = QStringLiteral("LG"), l.from = QStringLiteral("2024/06/30"), l.to.clear();
        // The whole list is compared, so a second message for the same mistake fails too.
        QCOMPARE(addLeague(*db, l), std::vector<QString>{problem});
        QCOMPARE(leagueDump(path), before);
        // The same refusal when an existing league is changed into it.
        QVERIFY(addLeague(*db,
                          [] {
                              // Spare needs a code of its own, since it keeps Tuesday's season and
                              // LG would be refused as overlapping.
                              League t = tuesday();
                              t.name = QStringLiteral("Spare"), t.code = QStringLiteral("SP");
                              return t;
                          }())
                    .empty());
        const QString withSpare = leagueDump(path);
        // The row with the taken name is tried through addLeague alone.
        if (what != QLatin1String("name"))
            QCOMPARE(updateLeague(*db, QStringLiteral("Spare"), l), std::vector<QString>{problem});
        QCOMPARE(leagueDump(path), withSpare);
    }

    // The table itself refuses what no league may hold, whoever writes it.
    void tableRefusesBadRowsOfOtherPrograms_data() {
        QTest::addColumn<QString>(
            "values"); // Name, Code, SeasonFrom, SeasonTo, Percent, BookAverage, BookGames
        QTest::newRow("season backwards")
            << "'A', 'LG', '2024/05/01', '2024/04/30', 90, NULL, NULL";
        QTest::newRow("code of 6") << "'A', 'ABCDEF', NULL, NULL, 90, NULL, NULL";
        QTest::newRow("percent 101") << "'A', 'LG', NULL, NULL, 101, NULL, NULL";
        QTest::newRow("book average alone") << "'A', 'LG', NULL, NULL, 90, 180, NULL";
        QTest::newRow("empty name") << "'', 'LG', NULL, NULL, 90, NULL, NULL";
    }
    void tableRefusesBadRowsOfOtherPrograms() {
        QFETCH(QString, values);
        const QString path = currentFile();
        OtherProgram other(path);
        const QString insert = QStringLiteral("INSERT INTO League (Name, Code, SeasonFrom, "
                                              "SeasonTo, Percent, BookAverage, BookGames) "
                                              "VALUES (%1)");
        // A good row goes in first, which proves the statement itself valid, so a later failure
        // comes from the values. It also tests the limits that are allowed: a season of one day,
        // 100 percent, and a book average given together with its games.
        QVERIFY(other.exec(insert.arg("'B', 'LG', '2024/01/01', '2024/01/01', 100, 180, 3")));
        // This must come before the insert. The test fails if no such warning appears, so a
        // refusal for some other reason, such as a syntax error, does not pass.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("CHECK constraint")));
        QVERIFY(!other.exec(insert.arg(values)));
    }

    void codeIsSharedAcrossSeasonsThatDoNotOverlap() {
        auto db = Database::open(currentFile());
        QVERIFY(addLeague(*db, tuesday()).empty());
        // Autumn keeps the code LG but starts the day after Tuesday ends, the closest two seasons
        // can be without overlapping. Its end is left open.
        League autumn = tuesday();
        autumn.name = QStringLiteral("Autumn");
        autumn.from = QStringLiteral("2024/07/01");
        autumn.to.clear();
        QVERIFY(addLeague(*db, autumn).empty());
        // Each date goes to the league whose season holds it.
        addGame(*db, QStringLiteral("2024/03/01"), 1, 200, QStringLiteral("LG"));
        addGame(*db, QStringLiteral("2024/08/01"), 1, 100, QStringLiteral("LG"));
        QCOMPARE(sheetHandicap(*db, QStringLiteral("LG"), QStringLiteral("2024/05/01"))->league,
                 QStringLiteral("Tuesday"));
        // Only the August game may count. If March's 200 came in too, the average would be 150 and
        // the handicap (220 - 150) x 90 / 100 = 63.
        QCOMPARE(sheetHandicap(*db, QStringLiteral("LG"), QStringLiteral("2024/09/01"))->handicap,
                 108); // (220 - 100) x 90 / 100
        QCOMPARE(readBook(*db, autumn).book.pins, 100);
    }

    void renameAndRemove() {
        const QString path = currentFile();
        auto db = Database::open(path);
        QVERIFY(addLeague(*db, tuesday()).empty());
        League renamed = tuesday();
        renamed.name = QStringLiteral("Tuesday Night");
        renamed.percent = 80;
        // The league is found by its old name, while the new name is in the record passed with it.
        QVERIFY(updateLeague(*db, QStringLiteral("Tuesday"), renamed).empty());
        QCOMPARE(readLeagues(*db), std::vector<League>{renamed});
        // The old name must be gone after the rename. Removing an unknown league gives a problem
        // in the list, not an exception.
        QCOMPARE(removeLeague(*db, QStringLiteral("Tuesday")),
                 std::vector<QString>{LeagueMessages::noSuchLeague("Tuesday")});
        QVERIFY(removeLeague(*db, QStringLiteral("Tuesday Night")).empty());
        QVERIFY(readLeagues(*db).empty());
    }

    // The league's games: the attribute trimmed equals the code, the date in
    // the season; a game whose score cannot be read is left out and counted.
    void bookReadsTheLeaguesGames() {
        auto db = Database::open(currentFile());
        League l = tuesday();
        // With two games to a series, the first night below is complete once its unreadable game
        // is left out, and the last night, with one game, is not.
        l.gamesPerSeries = 2;
        QVERIFY(addLeague(*db, l).empty());
        addGame(*db, QStringLiteral("2023/12/31"), 1, 300, QStringLiteral("LG"));   // before
        addGame(*db, QStringLiteral("2024/01/01"), 2, 150, QStringLiteral(" LG ")); // first day
        addGame(*db, QStringLiteral("2024/01/01"), 1, 170, QStringLiteral("LG"));
        addGame(*db, QStringLiteral("2024/01/01"), 3, 290, QStringLiteral("LGX")); // other code
        addGame(*db, QStringLiteral("2024/01/01"), 4, QVariant(), QStringLiteral("LG"));
        addGame(*db, QStringLiteral("2024/06/30"), 1, 200, QStringLiteral("LG"), 54); // last day
        addGame(*db, QStringLiteral("2024/07/01"), 1, 300, QStringLiteral("LG"));     // after
        const BookRead r = readBook(*db, l);
        // Only the game with a NULL score counts as skipped. Those outside the season or under LGX
        // are not the league's and are not counted.
        QCOMPARE(r.skipped, 1);
        QCOMPARE(r.book.nights.size(), size_t(2));
        // The first night is 150 + 170 = 320 over two games, which gives the average of 160
        // expected before the second night.
        QCOMPARE(r.book.nights[0].scratch, 320);
        QCOMPARE(r.book.nights[0].highGame, 170);
        QCOMPARE(r.book.nights[1].averageBefore, std::optional<int>(160));
        // From the average of 160 the handicap is (220 - 160) x 90 / 100 = 54. The game was stored
        // with 54 as well, so handicapDiffers stays false.
        QCOMPARE(r.book.nights[1].handicap, 54);
        QVERIFY(!r.book.nights[1].handicapDiffers);
        QVERIFY(r.book.nights[1].otherGameCount);
        // The sheet's handicap on the last day: the two earlier nights alone.
        const auto h = sheetHandicap(*db, QStringLiteral("LG  "), QStringLiteral("2024/06/30"));
        QVERIFY(h);
        // The 200 bowled on the day itself must not count: with it the average would be 173 and
        // the handicap about 42.
        QCOMPARE(h->handicap, 54);
        QVERIFY(!sheetHandicap(*db, QStringLiteral("LG"), QStringLiteral("2024/07/01")));
        QVERIFY(!sheetHandicap(*db, QStringLiteral("LGX"), QStringLiteral("2024/03/01")));
        QVERIFY(!sheetHandicap(*db, QString(), QStringLiteral("2024/03/01")));
    }

    // One trim for every comparison of a league's code: a game is in the
    // book exactly when the sheet takes its attribute for the league's, the
    // ideographic space trimmed as an ASCII blank is.
    void bookAndSheetTrimTheCodeAlike_data() {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<bool>("league");
        QTest::newRow("as stored") << "LG" << true;
        QTest::newRow("ASCII blanks") << " LG\t" << true;
        QTest::newRow("ideographic space after") << "LG\u3000" << true;
        QTest::newRow("ideographic spaces around") << "\u3000LG\u3000" << true;
        QTest::newRow("no-break space") << "LG\u00a0" << true;
        QTest::newRow("blank inside") << "L G" << false;
        QTest::newRow("longer code") << "LGX\u3000" << false;
        QTest::newRow("code inside another") << "xLG" << false;
    }
    // The same attribute goes to the book, through a stored game, and to the sheet. Both are held
    // to the one expected value, so a change to the trimming on one side alone fails here.
    void bookAndSheetTrimTheCodeAlike() {
        QFETCH(QString, attribute);
        QFETCH(bool, league);
        auto db = Database::open(currentFile());
        QVERIFY(addLeague(*db, tuesday()).empty());
        addGame(*db, QStringLiteral("2024/02/06"), 1, 180, attribute);
        QCOMPARE(readBook(*db, tuesday()).book.games, league ? 1 : 0);
        // The sheet asks about a date a week after the game, still inside Tuesday's season, so the
        // attribute alone decides whether there is a handicap.
        QCOMPARE(sheetHandicap(*db, attribute, QStringLiteral("2024/02/13")).has_value(), league);
    }
};

// The guiless main needs no display. The moc include after it is required because the Q_OBJECT
// class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
