// pinvora-db stats on real database files, called as the tool's main calls
// it: the fifteen lines, the options, the messages of the calculation and
// of the command line itself.
#include "StatsFixture.h"
#include "ToolRun.h"

#include "dbtool/core/DbTool.h"
#include "dbtool/core/DbToolMessages.h"
#include "stats/core/StatsBoxes.h"
#include "stats/core/StatsMessages.h"

#include <QTextStream>

using namespace pinvora;
using namespace statsfixture;
using dbtool::DbToolMessages;
using stats::StatsMessages;

namespace {

using Run = test::ToolRun;

// args: what follows "stats".
Run runStats(const QStringList& args) {
    return test::tool(QStringList{QStringLiteral("stats")} + args);
}

// The two lines of a usage error.
QString usageError(const QString& what) {
    // The problem text has no line end of its own; err is compared whole, so the final one is
    // added here.
    return DbToolMessages::statsProblem(what) + u'\n';
}

} // namespace

// QtTest runs the private slots itself. A slot named X_data fills a table first and X then runs
// once per row, so a new case usually needs just a row, and renaming one half of a pair breaks the
// link. The tests run the tool on the two files made at the start and compare exit status, output
// and error text.
class TestStatsCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void printsTheFifteenLines();
    void options_data();
    void options();
    void messages_data();
    void messages();
    void commandLine_data();
    void commandLine();
    void help_data();
    void help();

private:
    // Owns the directory of both database files and removes it when the test object goes, so the
    // two paths below hold no longer than that.
    QTemporaryDir dir_;
    QString shapesFile_;
    QString totalsFile_;
};

// QtTest calls this once before the first test, and a failed check here keeps the others from
// running. The files are shared by all rows, so a test that changed one would disturb those after
// it.
void TestStatsCommand::initTestCase() {
    QVERIFY(dir_.isValid());
    shapesFile_ = shapesFile(dir_, Shapes::WithOddBalls);
    totalsFile_ = newFile(dir_, QStringLiteral("totals.mdb"));
    // The handle is local to this function, so it is gone before a test runs the tool on the same
    // file.
    auto db = Database::open(totalsFile_);
    addTotalsExample(*db);
}

void TestStatsCommand::printsTheFifteenLines() {
    const Run c = runStats({totalsFile_, QStringLiteral("--from"), QStringLiteral("1997")});
    QCOMPARE(c.status, 0);
    QCOMPARE(c.err, QString());
    // One value for each total row, in the order of stats::TotalRow. The averages follow from the
    // others: 501 / 3 = 167.00 and 591 / 3 = 197.00.
    const QStringList totals{QStringLiteral("3"), QStringLiteral("501"), QStringLiteral("167.00"),
                             QStringLiteral("591"), QStringLiteral("197.00")};
    QStringList expected;
    // kTotalRows must not grow past the five values above, or totals.at() is read out of range.
    for (std::size_t k = 0; k < stats::kTotalRows; ++k)
        expected << StatsMessages::totalCaption(static_cast<stats::TotalRow>(k)) + u' ' +
                        totals.at(static_cast<qsizetype>(k));
    // The output is compared whole, so the column widths and the blank after the last percent sign
    // count too.
    for (std::size_t p = 0; p < stats::kPinRows; ++p)
        expected << StatsMessages::pinCaption(p) + QStringLiteral("   0.00%  0.00%   0.00% ");
    QCOMPARE(c.out, expected.join(u'\n') + u'\n');
}

void TestStatsCommand::options_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("games"); // pin total of the shapes file
    // The date rows check each other: 1 pin up to 9/29 and 6 on 9/30 make the 7 of the row that
    // has only an end, 1997/9/30.
    QTest::newRow("dates") << QStringList{"--from", "1997/9/30", "--to", "1997/09/30"} << 6;
    QTest::newRow("dates with =") << QStringList{"--from=1997/9", "--to=1997/9/29"} << 1;
    QTest::newRow("ball1 as an id") << QStringList{"--from", "1997", "--ball1", "B01"} << 3;
    QTest::newRow("ball1 as a list item")
        << QStringList{"--from", "1997", "--ball1", "B01   : Storm"} << 3;
    // A --ball1 that is too long is accepted and cut, whereas a --attr that is too long is a usage
    // error in commandLine_data.
    QTest::newRow("ball1 cut to five") << QStringList{"--from", "1997", "--ball1", "ABCDEFG"} << 8;
    QTest::newRow("ball2") << QStringList{"--from", "1997", "--ball2", "B01"} << 12;
    QTest::newRow("empty attribute turns options on")
        << QStringList{"--from", "1997", "--attr", ""} << 63;
    QTest::newRow("attribute") << QStringList{"--from", "1997", "--attr", " A"} << 35;
    QTest::newRow("attribute at its length") << QStringList{"--from", "1997", "--attr=A    "} << 35;
    // The word after --attr is its value even when it reads like the help option. The run must
    // therefore end with no data, not with the help text.
    QTest::newRow("value that looks like an option")
        << QStringList{"--from", "1997", "--attr", "-h"} << 0;
    QTest::newRow("shell exact") << QStringList{"--from", "1997", "--shell", "Urethane "} << 4;
    QTest::newRow("ball attribute") << QStringList{"--from", "1997", "--ball-attr", "Hook"} << 7;
    // The quote and the semicolons must reach the comparison as plain text: the row expects the 16
    // pins of this maker, not a failed query.
    QTest::newRow("maker") << QStringList{"--from", "1997", "--maker", "'; DROP TABLE Score; --"}
                           << 16;
    QTest::newRow("weights") << QStringList{"--from", "1997",         "--min-weight",
                                            "14",     "--max-weight", "15"}
                             << 7;
    // ball data: --ball1 gives way to it; --attr and --ball2 stay conditions
    QTest::newRow("ball data with the attribute and the second ball")
        << QStringList{"--from", "1997", "--ball1", "B02", "--ball2", "B02", "--attr", "A",
                       "--min-weight", "14"}
        << 1;
    QTest::newRow("ball data with the attribute")
        << QStringList{"--from", "1997", "--attr", "B", "--min-weight", "14"} << 4;
    // The one row that places the file itself; options() puts it in front of the arguments of the
    // others.
    QTest::newRow("FILE after the options") << QStringList{"--from", "1998", "@"} << 48;
    // without --from, from the first game on
    QTest::newRow("no start: every game") << QStringList{} << 63;
    QTest::newRow("no start, an end") << QStringList{"--to", "1997/9/30"} << 7;
    QTest::newRow("no start, options") << QStringList{"--attr", " A"} << 35;
}

void TestStatsCommand::options() {
    QFETCH(QStringList, args);
    QFETCH(int, games);
    if (!args.contains(QStringLiteral("@")))
        args.prepend(shapesFile_);
    // This replaces every @ inside every argument, not just a lone one, so no option value in a
    // row may contain that character.
    args.replaceInStrings(QStringLiteral("@"), shapesFile_);
    const Run c = runStats(args);
    // A total of 0 in the table stands for a run that finds no game: status 3 and a message
    // instead of the fifteen lines.
    if (games == 0) {
        QCOMPARE(c.err, StatsMessages::noData() + u'\n');
        QCOMPARE(c.status, 3);
        return;
    }
    // The error text is compared before the status because QCOMPARE leaves the function at the
    // first mismatch, and the text tells more about what went wrong.
    QCOMPARE(c.err, QString());
    QCOMPARE(c.status, 0);
    // The caption before the number and the line end after it fix both ends: an expected 6 does
    // not match a printed 63 or 16.
    QVERIFY(c.out.contains(StatsMessages::totalCaption(stats::kPinsRow) +
                           QStringLiteral(" %1\n").arg(games)));
}

void TestStatsCommand::messages_data() {
    QTest::addColumn<QStringList>("args"); // "@" stands for the shapes file
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    const QString noYear = StatsMessages::noStartYear() + u'\n';
    const QString noData = StatsMessages::noData() + u'\n';
    // An empty --from is an error, while leaving --from out counts from the first game, as the
    // last rows of options_data show.
    QTest::newRow("empty start year")
        << QStringList{"@", "--from", "", "--to", "1998"} << 1 << noYear;
    QTest::newRow("wrong order") << QStringList{"@", "--from", "1998", "--to", "1997"} << 1
                                 << StatsMessages::wrongOrder() + u'\n';
    // Has the shape of a date, so it passes the command line and is refused by the calculation.
    // The err column therefore holds the bare message, without the usage frame of commandLine().
    QTest::newRow("month not a number") << QStringList{"@", "--from", "1997/x"} << 1
                                        << StatsMessages::notADigit(stats::kStartMonthBox) + u'\n';
    QTest::newRow("bad weight") << QStringList{"@", "--from", "1997", "--min-weight", "."} << 1
                                << StatsMessages::lowWeightNotANumber() + u'\n';
    QTest::newRow("no data") << QStringList{"@", "--from", "2010"} << 3 << noData;
    QTest::newRow("no data through options")
        << QStringList{"@", "--from", "1997", "--shell", "Resin"} << 3 << noData;
}

void TestStatsCommand::messages() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, err);
    args.replaceInStrings(QStringLiteral("@"), shapesFile_);
    const Run c = runStats(args);
    QCOMPARE(c.err, err);
    QCOMPARE(c.status, status);
    QCOMPARE(c.out, QString());
}

// Mistakes of the command line: the first one in the order typed is named,
// before the file is touched.
void TestStatsCommand::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("what");
    const QString attr = QStringLiteral("--attr");
    QTest::newRow("no FILE") << QStringList{"--from", "1997"} << DbToolMessages::noFile();
    QTest::newRow("empty FILE") << QStringList{"", "--from", "1997"} << DbToolMessages::noFile();
    QTest::newRow("two files") << QStringList{"a.mdb", "b.mdb"}
                               << DbToolMessages::moreThanOneFile("b.mdb");
    // a word with one dash is a FILE, as it always was
    QTest::newRow("one dash is a FILE")
        << QStringList{"a.mdb", "-x"} << DbToolMessages::moreThanOneFile("-x");
    QTest::newRow("unknown option")
        << QStringList{"a.mdb", "--bogus"} << DbToolMessages::statsUnknownOption("--bogus");
    // Only the part before the equals sign is named in the message.
    QTest::newRow("unknown option with a value")
        << QStringList{"a.mdb", "--bogus=3"} << DbToolMessages::statsUnknownOption("--bogus");
    QTest::newRow("bare --") << QStringList{"a.mdb", "--", "--from", "1997"}
                             << DbToolMessages::statsUnknownOption("--");
    QTest::newRow("--help with a value")
        << QStringList{"a.mdb", "--help=1"} << DbToolMessages::statsUnknownOption("--help");
    QTest::newRow("--h") << QStringList{"a.mdb", "--h"}
                         << DbToolMessages::statsUnknownOption("--h");
    QTest::newRow("no value") << QStringList{"a.mdb", "--from"}
                              << DbToolMessages::needsValue("--from");
    // The spelling with a blank and the one with an equals sign count as the same option.
    QTest::newRow("given twice") << QStringList{"a.mdb", "--from", "1997", "--from=1998"}
                                 << DbToolMessages::givenTwice("--from");
    QTest::newRow("not a date") << QStringList{"a.mdb", "--to", "1/2/3/4"}
                                << DbToolMessages::notADate("--to", "1/2/3/4");
    // The length of the part is what counts, not its value: 00001 would be month 1 but has five
    // digits.
    QTest::newRow("date part too long") << QStringList{"a.mdb", "--from", "1997/00001"}
                                        << DbToolMessages::datePartTooLong("--from", "1997/00001");
    QTest::newRow("attribute too long")
        << QStringList{"a.mdb", attr, "ABCDEF"}
        << DbToolMessages::tooLong(attr, stats::optionBoxLength(stats::kGameAttributeBox),
                                   "ABCDEF");
    // One character over the limit of 30.
    QTest::newRow("maker too long") << QStringList{"a.mdb", "--maker", QString(31, u'm')}
                                    << DbToolMessages::tooLong("--maker", 30, QString(31, u'm'));
    // Holds three mistakes or stops in a row; --help does not win here because --bogus comes
    // first. help_data has the opposite order.
    QTest::newRow("first mistake wins") << QStringList{"a.mdb", "--bogus", "b.mdb", "--help"}
                                        << DbToolMessages::statsUnknownOption("--bogus");
    QTest::newRow("second FILE before an unknown option")
        << QStringList{"a.mdb", "b.mdb", "--bogus"} << DbToolMessages::moreThanOneFile("b.mdb");
}

void TestStatsCommand::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(QString, what);
    const Run c = runStats(args);
    QCOMPARE(c.err, usageError(what));
    QCOMPARE(c.status, 1);
    QCOMPARE(c.out, QString());
    // The tool must not create the file either. The check needs a working directory that has no
    // a.mdb to begin with.
    QVERIFY(!QFile::exists(QStringLiteral("a.mdb")));
}

void TestStatsCommand::help_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("-h") << QStringList{"-h"};
    // No a.mdb exists, yet status 0 is expected, so help has to be answered before the file is
    // opened.
    QTest::newRow("after the FILE and an option") << QStringList{"a.mdb", "--from", "1", "-h"};
    QTest::newRow("before a mistake") << QStringList{"--help", "--bogus"};
}

void TestStatsCommand::help() {
    QFETCH(QStringList, args);
    const Run c = runStats(args);
    QCOMPARE(c.status, 0);
    QCOMPARE(c.out, DbToolMessages::statsHelp());
    QCOMPARE(c.err, QString());
}

QTEST_GUILESS_MAIN(TestStatsCommand)
#include "tst_stats.moc"
