// pinvora-db and its commands create, verify and generate, called as the
// tool's main calls them, on real files.

#include "DbTestSupport.h"
#include "ToolRun.h"

#include "dbtool/core/DbTool.h"
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/FileVersion.h"
#include "platform/core/PlatformMessages.h"
#include "records/core/RecordsMessages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace pinvora;
using dbtool::DbToolMessages;

namespace {

using Run = test::ToolRun;
using test::tool;

// SHA-256 over the whole file, header included, as 32 raw bytes. The tests compare it before and
// after a command to show that not one byte changed. A file that cannot be opened gives an empty
// array, which no digest equals.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// Every row of both tables as text, in key order.
QStringList dump(const QString& path) {
    QStringList rows;
    auto db = platform::Database::open(path);
    // Both queries sort by key, so two files with the same rows give the same list wherever the
    // rows lie in the file.
    for (const QString& sql : {QStringLiteral("SELECT * FROM Score ORDER BY gamedate, gameno"),
                               QStringLiteral("SELECT * FROM Bowl ORDER BY BowlID")}) {
        QSqlQuery q(db->connection());
        // The rows are read once from first to last, so the driver need not keep those already
        // passed.
        q.setForwardOnly(true);
        if (!q.exec(sql))
            return {QStringLiteral("query failed")};
        while (q.next()) {
            QStringList cells;
            // A NULL is written as a word of its own, because toString() would make it the same
            // empty text as an empty string.
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// Statements run on the file through a connection of the test's own, with
// nothing of the program's checks in the way.
// Runs on one connection of the test's own; an empty statement starts a
// new one (which reads a changed schema anew).
bool rawSql(const QString& path, const QStringList& statements) {
    // Qt keeps connections by name in one list for the process; a name made from the file's name
    // keeps this one apart from the default connection.
    const QString name = QStringLiteral("raw-") + QFileInfo(path).fileName();
    qsizetype next = 0;
    bool ok = true;
    // One turn of the outer loop is one connection, one turn of the inner loop one statement. With
    // {A, B, empty, C}, the first connection runs A and B and stops at index 2; the second starts
    // at index 3 and runs C. A statement that fails ends both loops.
    while (ok && next < statements.size()) {
        {
            // The block ends the life of the connection object and its queries before
            // removeDatabase() below; Qt warns that a connection is still in use if any of them is
            // left.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            raw.setDatabaseName(path);
            ok = raw.open();
            for (; ok && next < statements.size() && !statements[next].isEmpty(); ++next) {
                QSqlQuery q(raw);
                if (!q.exec(statements[next])) {
                    qWarning("%s: %s", qPrintable(statements[next]),
                             qPrintable(q.lastError().text()));
                    ok = false;
                }
            }
            // Steps over the empty statement that ended the inner loop. At the end of the list
            // next becomes one more than the size, which the outer condition with < also takes as
            // finished.
            ++next;
            raw.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    return ok;
}

// The file's bytes but SQLite's version number in its header.
QByteArray contentHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The whole file is read into memory, since bytes in its middle have to be changed before
    // hashing; fileHash can stream because it changes nothing.
    QByteArray b = f.readAll();
    // The file's version (user_version) and SQLite's own version number
    // are left out: the games' bytes are what stays the same.
    if (b.size() >= 100) {
        // An SQLite file begins with a header of 100 bytes. The four bytes at 60 hold user_version
        // and the four at 96 the number of the SQLite library that last wrote the file; zeroing
        // keeps every other byte at its place.
        b.replace(60, 4, QByteArray(4, '\0'));
        b.replace(96, 4, QByteArray(4, '\0'));
    }
    // In hexadecimal, so that the digest can be compared with one written out in a test.
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
}

// What a finished child process left behind. The status stays -1 when the child did not finish, a
// value that neither the out-of-memory case nor the success case in outOfMemory accepts.
struct Child {
    int status = -1;
    QByteArray out, err;
};

// The low-memory runner: the command with only margin KB of address space
// beyond what the loaded tool already uses.
Child lowMemory(int marginKb, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(PINVORA_LOW_MEMORY_CHILD),
            QStringList{QString::number(marginKb)} + args);
    Child c;
    // Two minutes at most. On a timeout the result goes back with status -1 and no output, and the
    // QProcess destructor kills a child that is still running.
    if (!p.waitForFinished(120000))
        return c;
    // A child that crashed gets 128 added to its code, so that a crash with code 2 becomes 130 and
    // is not taken for the tool's own status 2 for a lack of memory.
    c.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 128 + p.exitCode();
    c.out = p.readAllStandardOutput();
    c.err = p.readAllStandardError();
    return c;
}

// The first column of the first row as a whole number, read through the program's own Database. It
// suits queries that always give one row, such as COUNT, MIN and MAX without GROUP BY.
qint64 scalar(const QString& path, const QString& sql) {
    auto db = platform::Database::open(path);
    auto rs = db->openRecordset(sql);
    return rs.field(0).toLongLong();
}

} // namespace

// The test functions share one temporary folder and therefore use different file names; generate
// and create would refuse a name already taken. Where a function needs to look at everything in a
// folder, or uses the same names for each data row, it makes a folder of its own.
class TestDbToolCommands : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Gives the path and makes no file, so a test can also name something that must not exist.
    QString file(const QString& name) const { return dir_.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void help_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("help");
        const QString usage = DbToolMessages::usage();
        QTest::newRow("tool") << QStringList{"--help"} << usage;
        QTest::newRow("tool, -h") << QStringList{"-h"} << usage;
        // The word help takes the place of a command and gives the tool's own usage; the name
        // after it does not choose that command's help.
        QTest::newRow("tool, help") << QStringList{"help", "create"} << usage;
        QTest::newRow("create") << QStringList{"create", "--help"} << DbToolMessages::createHelp();
        QTest::newRow("verify") << QStringList{"verify", "--help"} << DbToolMessages::verifyHelp();
        QTest::newRow("generate") << QStringList{"generate", "-h"}
                                  << DbToolMessages::generateHelp();
        // "--help" anywhere wins over any mistake, even in a value's place
        QTest::newRow("create, after a mistake")
            << QStringList{"create", "--fast", "a", "b", "--help"} << DbToolMessages::createHelp();
        // Here --help stands where the number of games belongs. It is still taken as the request
        // for help, so neither a bad count nor a missing value is reported.
        QTest::newRow("generate, as the value of --games")
            << QStringList{"generate", "x.db", "--games", "--help"}
            << DbToolMessages::generateHelp();
    }

    void help() {
        QFETCH(QStringList, args);
        QFETCH(QString, help);
        const Run r = tool(args);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, help);
        // The expected text comes from the same functions that the tool prints from, so the
        // comparison above would also hold if both were empty. The fixed beginning is checked
        // apart from them.
        QVERIFY(r.out.startsWith(QLatin1String("usage: pinvora-db")));
        QVERIFY(r.err.isEmpty());
    }

    // The usage lines and the lists of options are made from the commands'
    // declarations; these are the texts they must make.
    void declaredTexts_data() {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("expected");
        // The command's name and its usage line as a user should read it: values that must be
        // given stand bare, those that may be left out in brackets, and choices are parted by a
        // bar.
        const std::pair<const char*, const char*> usages[] = {
            {"create", "create FILE"},
            {"generate", "generate FILE --games N [--seed S] [--average N]"},
            {"report", "report FILE [options] [--json | --html OUT]"},
            {"book", "book FILE --league NAME [--json | --html OUT]"},
            {"export", "export FILE OUT.csv [--balls OUT2.csv] [--leagues OUT3.csv] [--racks RACKS.csv] "
                       "[--nights NIGHTS.csv] [--history OUT4.csv]"},
            {"import", "import FILE IN.csv [--balls IN2.csv] [--leagues IN3.csv] [--racks RACKS.csv] "
                       "[--nights NIGHTS.csv] [--history IN4.csv] [--replace]"},
            {"import-mdb", "import-mdb IN.mdb OUT [--skip-bad]"},
            {"card", "card FILE [--date YYYY/MM/DD --no N | --all]"},
            {"restore", "restore BACKUP FILE [--force]"},
        };
        // The first member serves both as the name of the data row and as the command asked for,
        // so a failure names its command.
        for (const auto& [name, usage] : usages)
            QTest::newRow(name) << dbtool::usageOf(QLatin1String(name))
                                << QString::fromLatin1(usage);
        QTest::newRow("report's options")
            << dbtool::optionList(QStringLiteral("report"))
            << QStringLiteral(
                   "  --json             one JSON object with the counts behind every rate\n"
                   "  --html OUT         write the analysis to OUT as one web page that any "
                   "browser opens\n"
                   "                     offline: the figures, the lists and every chart, in "
                   "Japanese\n"
                   "                     or English as the locale or the tool's language "
                   "option says; OUT may\n"
                   "                     not be FILE\n"
                   "  --baby-splits yes|no  yes: 2-7 and 3-10 count as splits; no: as other "
                   "multi-pin\n"
                   "                     leaves (for this run, in place of the file's "
                   "definition)\n"
                   "  --strike-chances WHICH  fresh_racks: every first ball at a fresh rack is "
                   "a strike\n"
                   "                     chance; frames: only the first ball of each of frames "
                   "1-10\n"
                   "                     (for this run, in place of the file's definition)\n"
                   "  --leave-out CODE   leave out the games of this attribute code from "
                   "every\n"
                   "                     figure; repeatable; in place of the file's left-out "
                   "codes\n"
                   "  --help             this text\n");
        // lines of a longer text, from a line's start
        const QString stats = u'\n' + DbToolMessages::statsHelp();
        // The line feed put before the help text tells declaredTexts to look for these lines
        // inside it instead of comparing the whole. It also lets the very first line of the help
        // be found like any other.
        QTest::newRow("a note, an option of two lines")
            << stats
            << QStringLiteral(
                   "Any of the following turns the options on:\n"
                   "  --attr TEXT        game attribute (at most 5 characters), trimmed and\n"
                   "                     compared with the stored text exactly: a game stored\n"
                   "                     with blanks around its attribute is not counted (a\n"
                   "                     league's book counts it)\n"
                   "  --ball1 ID         first ball: read like a list item, its first five\n"
                   "                     characters trimmed\n");
        const QString usage = u'\n' + DbToolMessages::usage();
        QTest::newRow("the tool's usage")
            << usage
            << QStringLiteral(
                   "  generate FILE --games N [--seed S] [--average N]  make a new database file "
                   "holding N made-up games\n"
                   "  stats FILE [options]                 statistics of a range of games\n");
    }

    void declaredTexts() {
        QFETCH(QString, made);
        QFETCH(QString, expected);
        // A text that starts with a line feed is searched; any other must match from end to end.
        // The line feed before the expected text ties the match to the start of a line, so that a
        // change of indentation is noticed.
        if (made.startsWith(u'\n'))
            QVERIFY2(made.contains(u'\n' + expected), qPrintable(made));
        else
            QCOMPARE(made, expected);
    }

    // An option that a help's prose names is one its command takes.
    void helpNamesDeclaredOptions() {
        // The group captures the name without its two dashes, as Option::name holds it: "--html
        // OUT" in a help gives "html".
        const QRegularExpression named(QStringLiteral("--([a-z0-9-]+)"));
        for (const dbtool::Command& c : dbtool::commands()) {
            // Every command answers --help, so the name is put in by hand before the declared
            // options are added.
            QStringList declared{QStringLiteral("help")};
            for (const dbtool::Option& o : c.options)
                declared << o.name;
            // The check goes one way: a name found in the help must be declared. An option that is
            // declared but not mentioned does not fail here.
            for (const QRegularExpressionMatch& m : named.globalMatch(c.help()))
                QVERIFY2(declared.contains(m.captured(1)),
                         qPrintable(c.name + u' ' + m.captured(0)));
        }
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err"); // the first line
        QTest::addColumn<QString>("help");
        const QString usage = DbToolMessages::usage();
        const QString create = DbToolMessages::createHelp();
        const QString verify = DbToolMessages::verifyHelp();
        const QString generate = DbToolMessages::generateHelp();
        // Makes the first line of the error output from the command's name and what is wrong with
        // its arguments; unknown below uses it for options that the command does not take.
        const auto problem = [](const char* command, const QString& what) {
            return DbToolMessages::commandProblem(QString::fromLatin1(command), what);
        };
        const auto unknown = [&](const char* command, const char* option) {
            return problem(command, DbToolMessages::unknownOption(QString::fromLatin1(option)));
        };
        QTest::newRow("nothing") << QStringList{} << DbToolMessages::commandMissing() << usage;
        QTest::newRow("unknown command")
            << QStringList{"frobnicate"} << DbToolMessages::unknownCommand("frobnicate") << usage;
        // The first argument is always read as the command, so an option in that place is an
        // unknown command and the answer is the tool's usage.
        QTest::newRow("an option for a command")
            << QStringList{"--fast"} << DbToolMessages::unknownCommand("--fast") << usage;
        QTest::newRow("create without file")
            << QStringList{"create"} << problem("create", DbToolMessages::fileMissing()) << create;
        QTest::newRow("create with two files")
            << QStringList{"create", "a", "b"}
            << problem("create", DbToolMessages::oneFileExpected()) << create;
        // For create the unknown option is named although the second file was typed before it.
        // generate differs: further down, its second file is named before a bad count that
        // follows.
        QTest::newRow("create, option after two files")
            << QStringList{"create", "a", "b", "-x"} << unknown("create", "-x") << create;
        // A bare "--" does not end the options here; it is refused like any other unknown one,
        // with the file after it not looked at.
        QTest::newRow("create, bare --")
            << QStringList{"create", "--", "a"} << unknown("create", "--") << create;
        QTest::newRow("create, --help with a value")
            << QStringList{"create", "--help=1"} << unknown("create", "--help=1") << create;
        // This row and the two after it show that help is asked for by the exact words --help and
        // -h; neither a shortened form nor one with letters added is accepted.
        QTest::newRow("create, -help")
            << QStringList{"create", "-help"} << unknown("create", "-help") << create;
        QTest::newRow("create, --h")
            << QStringList{"create", "--h"} << unknown("create", "--h") << create;
        QTest::newRow("create, -hh")
            << QStringList{"create", "-hh"} << unknown("create", "-hh") << create;
        QTest::newRow("verify with an option")
            << QStringList{"verify", "--fast", "a"} << unknown("verify", "--fast") << verify;
        QTest::newRow("verify, option with a value")
            << QStringList{"verify", "a", "--fast=3"} << unknown("verify", "--fast=3") << verify;
        QTest::newRow("generate without --games")
            << QStringList{"generate", "x.db"}
            << problem("generate", DbToolMessages::gamesMissing()) << generate;
        QTest::newRow("generate without file")
            << QStringList{"generate", "--games", "5"}
            << problem("generate", DbToolMessages::fileMissing()) << generate;
        QTest::newRow("generate with two files")
            << QStringList{"generate", "x.db", "y.db", "--games", "5"}
            << problem("generate", DbToolMessages::oneFileExpected()) << generate;
        QTest::newRow("generate with a bad count")
            << QStringList{"generate", "x.db", "--games", "ten"}
            << problem("generate", DbToolMessages::gamesNotACount("ten")) << generate;
        // What follows --games is its value even when it begins with a dash, so the message is
        // about a bad count and not about an unknown option "-5".
        QTest::newRow("generate with a negative count")
            << QStringList{"generate", "x.db", "--games", "-5"}
            << problem("generate", DbToolMessages::gamesNotACount("-5")) << generate;
        // 3000000000 is above 2147483647, the greatest signed 32-bit number. It has to be refused
        // as typed, not cut down to some other count.
        QTest::newRow("generate with a count past 32 bits")
            << QStringList{"generate", "x.db", "--games=3000000000"}
            << problem("generate", DbToolMessages::gamesNotACount("3000000000")) << generate;
        // The option is the last argument, so there is nothing left to take as its value.
        QTest::newRow("generate, --games without value")
            << QStringList{"generate", "x.db", "--games"}
            << problem("generate", DbToolMessages::needsValue("--games")) << generate;
        QTest::newRow("generate with a bad seed")
            << QStringList{"generate", "x.db", "--games", "5", "--seed", "x"}
            << problem("generate", DbToolMessages::seedNotACount("x")) << generate;
        QTest::newRow("generate, unknown option with a value")
            << QStringList{"generate", "x.db", "--games", "5", "--bogus=1"}
            << unknown("generate", "--bogus=1") << generate;
        QTest::newRow("generate, bare --") << QStringList{"generate", "x.db", "--games", "5", "--"}
                                           << unknown("generate", "--") << generate;
        QTest::newRow("generate, one-dash long option")
            << QStringList{"generate", "x.db", "-games", "5"} << unknown("generate", "-games")
            << generate;
        // the first mistake in the order typed is named
        QTest::newRow("generate, bad count before unknown option")
            << QStringList{"generate", "x.db", "--games", "x", "--bogus"}
            << problem("generate", DbToolMessages::gamesNotACount("x")) << generate;
        // The same two mistakes as in the row before, the other way round: now the unknown option
        // is reached first and named.
        QTest::newRow("generate, unknown option before bad count")
            << QStringList{"generate", "x.db", "--bogus", "--games", "x"}
            << unknown("generate", "--bogus") << generate;
        QTest::newRow("generate, second file before bad count")
            << QStringList{"generate", "x.db", "y.db", "--games", "x"}
            << problem("generate", DbToolMessages::oneFileExpected()) << generate;
        // the commands of one file and options read their lines alike
        const QString bowler = DbToolMessages::bowlerHelp();
        const QString history = DbToolMessages::historyHelp();
        QTest::newRow("bowler without file")
            << QStringList{"bowler"} << problem("bowler", DbToolMessages::fileMissing()) << bowler;
        QTest::newRow("bowler with two files")
            << QStringList{"bowler", "x.db", "y.db"}
            << problem("bowler", DbToolMessages::oneFileExpected()) << bowler;
        QTest::newRow("bowler, name without its value")
            << QStringList{"bowler", "x.db", "--name"}
            << problem("bowler", DbToolMessages::needsValue(QStringLiteral("--name"))) << bowler;
        QTest::newRow("history with two files")
            << QStringList{"history", "x.db", "y.db"}
            << problem("history", DbToolMessages::oneFileExpected()) << history;
        // The date is read and refused when it is reached, before the second file is seen.
        QTest::newRow("history, bad date before a second file")
            << QStringList{"history", "x.db", "--date", "soon", "y.db"}
            << problem("history", DbToolMessages::notAGameDate(QStringLiteral("--date"),
                                                               QStringLiteral("soon")))
            << history;
    }

    void usageErrors() {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        QFETCH(QString, help);
        const Run r = tool(args);
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
        // The whole error output: the one line that says what is wrong, an empty line, then the
        // help of the command or of the tool.
        QCOMPARE(r.err, err + QStringLiteral("\n\n") + help);
        QVERIFY(r.err.contains(QLatin1String("usage: pinvora-db")));
        // The rows name x.db without a folder, so it would appear in the working directory. A
        // command line with a mistake must be refused before a file is made.
        QVERIFY(!QFile::exists(QStringLiteral("x.db")));
    }

    void generateTakesTheLastValueGiven() {
        const QString path = file(QStringLiteral("last.db"));
        // --games is given twice, once with its value as the next argument and once after an
        // equals sign. The later one counts, so 3 games are made and not 5.
        const Run r = tool({"generate", path, "--games", "5", "--games=3", "--seed", "2"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, DbToolMessages::generated(3, path, 2) + u'\n');
        QCOMPARE(scalar(path, QStringLiteral("SELECT COUNT(*) FROM Score")), 3);
    }

    void createMakesAnEmptyFileAndRefusesAnExistingOne() {
        const QString path = file(QStringLiteral("new.db"));
        Run r = tool({QStringLiteral("create"), path});
        QCOMPARE(r.status, 0);
        QVERIFY(r.err.isEmpty());
        QCOMPARE(r.out, DbToolMessages::created(path) + u'\n');
        QCOMPARE(scalar(path, QStringLiteral("SELECT COUNT(*) FROM Score")), 0);
        // A file without any games is a sound one for verify: status 0.
        QCOMPARE(tool({QStringLiteral("verify"), path}).status, 0);

        // Taken before the second create, so that the refusal can be shown to leave the existing
        // file as it was to the byte.
        const QByteArray before = fileHash(path);
        r = tool({QStringLiteral("create"), path});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, DbToolMessages::alreadyExists(QStringLiteral("create"), path) + u'\n');
        QCOMPARE(fileHash(path), before);

        // The folder does not exist. The reason may come from the system, so the test asks for
        // status 1 and some message, not for its words.
        r = tool({QStringLiteral("create"), file(QStringLiteral("no/such/folder/x.db"))});
        QCOMPARE(r.status, 1);
        QVERIFY(!r.err.isEmpty());
    }

    // Any name whose journal fits the folder is made (the file is built under
    // a name of its own length); a longer one is refused with the reason.
    void createTakesEveryNameItsJournalFits_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("made");
        QTest::newRow("213 bytes") << 213 << true;
        QTest::newRow("230 bytes") << 230 << true;
        // SQLite names the journal after the file with "-journal" added, 8 bytes more: 247 + 8 =
        // 255, the longest name the folder takes. With 248 the journal would need 256.
        QTest::newRow("247 bytes, the journal 255") << 247 << true;
        QTest::newRow("248 bytes") << 248 << false;
        QTest::newRow("255 bytes") << 255 << false;
    }
    void createTakesEveryNameItsJournalFits() {
        QFETCH(int, bytes);
        QFETCH(bool, made);
        // The name is made to the exact length: for 213 bytes, 210 times the letter n and the
        // three of ".db". These are plain ASCII letters, so characters and bytes are the same
        // number.
        const QString path = file(QString(bytes - 3, u'n') + QStringLiteral(".db"));
        const Run r = tool({QStringLiteral("create"), path});
        if (made) {
            QCOMPARE(r.err, QString());
            // Making the file is not enough: a later command must be able to write to it under
            // this long name, which is when a journal beside it is needed.
            QCOMPARE(tool({QStringLiteral("league"), QStringLiteral("add"), path,
                           QStringLiteral("--name"), QStringLiteral("T"), QStringLiteral("--code"),
                           QStringLiteral("T")})
                         .status,
                     0);
            QVERIFY(QFile::remove(path));
        } else {
            QCOMPARE(r.status, 1);
            // The message gives the length of the name, the longest one that can be used and the
            // folder's limit. Even the 255-byte name, which the folder itself would take, is
            // refused for its journal.
            QVERIFY2(r.err.contains(platform::PlatformMessages::nameTooLong(path, bytes, 247, 255)),
                     qPrintable(r.err));
            QVERIFY(!QFileInfo::exists(path));
        }
        // Whether the file was made or refused, the file it was built in is gone. The names begin
        // with a dot, so the listing has to ask for hidden files.
        QCOMPARE(
            QDir(dir_.path()).entryList({QStringLiteral(".pinvora-*")}, QDir::Hidden | QDir::Files),
            QStringList());
    }

    // Restore names the cause where SQLite would say "database is locked"
    // or "disk I/O error": a file onto itself (by any of its names), onto a
    // pipe; nothing is changed.
    void restoreRefusesItselfAndWhatIsNoFile() {
        const QString path = file(QStringLiteral("self.db"));
        QCOMPARE(tool({"generate", path, "--games", "20", "--seed", "1"}).status, 0);
        const QByteArray before = fileHash(path);
        const QString link = file(QStringLiteral("self-link.db"));
        QVERIFY(QFile::link(path, link));
        const QString hard = file(QStringLiteral("self-hard.db"));
        // A hard link is a second name for the same file with no path that leads back to the
        // first. Comparing paths, even with symbolic links resolved, does not find it.
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(hard).constData()),
                 0);
        // --force is given each time, so the refusal cannot come from the target already existing;
        // it must come from both names meaning one file.
        for (const QString& other : {path, link, hard}) {
            const Run r = tool({"restore", path, other, "--force"});
            QCOMPARE(r.status, 1);
            QCOMPARE(r.err, DbToolMessages::restoreOntoItself(path, other) + u'\n');
        }
        QCOMPARE(fileHash(path), before);
        const QString fifo = file(QStringLiteral("pipe"));
        // Opening a pipe for writing waits until something reads from it, and nothing does here.
        // The command therefore has to look at what the target is before it opens it.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const Run r = tool({"restore", path, fifo, "--force"});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, DbToolMessages::restoreNotAFile(fifo) + u'\n');
        // The pipe was not replaced by an ordinary file holding the games.
        QVERIFY(!QFileInfo(fifo).isFile());
    }

    void generateIsDeterministicAndVerifies() {
        const QString a = file(QStringLiteral("gen-a.db"));
        const QString b = file(QStringLiteral("gen-b.db"));
        const QString c = file(QStringLiteral("gen-c.db"));
        // The first two files get the same count and seed, written in the two ways an option takes
        // its value; the third differs from them in its seed alone.
        QCOMPARE(tool({"generate", a, "--games", "2000", "--seed", "42"}).status, 0);
        QCOMPARE(tool({"generate", b, "--games=2000", "--seed=42"}).status, 0);
        QCOMPARE(tool({"generate", c, "--games", "2000", "--seed", "43"}).status, 0);
        const QStringList rowsA = dump(a);
        // 2000 rows of Score and 6 of Bowl, since dump lists both tables. A failed query would
        // give a single row and be caught here.
        QCOMPARE(rowsA.size(), 2000 + 6);
        // The rows are compared before the bytes: if the games differ, the failure shows it at
        // this line, while a failure at the hash alone points to how the file is laid out.
        QCOMPARE(dump(b), rowsA);
        QCOMPARE(fileHash(b), fileHash(a));
        QVERIFY(dump(c) != rowsA);

        const Run v = tool({QStringLiteral("verify"), a});
        QCOMPARE(v.status, 0);
        QVERIFY2(v.out.contains(DbToolMessages::allAgree(2000)), qPrintable(v.out));
        QVERIFY(v.out.contains(QLatin1String("2000 games")));

        // Realistic: several years, several games a day, fouls, balls,
        // attributes, and every shape of the 10th frame.
        QVERIFY(scalar(a, "SELECT COUNT(DISTINCT substr(gamedate, 1, 4)) FROM Score") >= 3);
        QVERIFY(scalar(a, "SELECT MAX(gameno) FROM Score") > 1);
        QCOMPARE(scalar(a, "SELECT MIN(gameno) FROM Score"), 1);
        // The foul columns hold -1 for a foul.
        QVERIFY(scalar(a, "SELECT COUNT(*) FROM Score WHERE F3Foul = -1") > 0);
        QVERIFY(scalar(a, "SELECT COUNT(DISTINCT BowlOption1) FROM Score") >= 3);
        QVERIFY(scalar(a, "SELECT COUNT(DISTINCT OptFlag2) FROM Score") >= 3);
        QVERIFY(scalar(a, "SELECT COUNT(*) FROM Score WHERE GameScore >= 200") > 0);
        QVERIFY(scalar(a, "SELECT COUNT(*) FROM Score WHERE GameScore < 120") > 0);
        QVERIFY(scalar(a, "SELECT COUNT(*) FROM Score WHERE gameHDCP > 0") > 0);
        // All ten pins fell to the first ball. The quotes belong to the text because it is joined
        // into the SQL statements below.
        const QString strike = QStringLiteral("'2222222222'");
        QVERIFY(scalar(a, "SELECT COUNT(*) FROM Score WHERE F10pin = " + strike +
                              " AND F11pin = " + strike + " AND F12pin = " + strike) > 0);
        QVERIFY(scalar(a, "SELECT COUNT(*) FROM Score WHERE F10pin = " + strike +
                              " AND F11pin = " + strike + " AND F12pin <> " + strike) > 0);
        // The digit 1 is a pin still standing. A second rack without any 1 that is not a strike
        // was cleared with two balls, which makes it a spare.
        QVERIFY(scalar(a, "SELECT COUNT(*) FROM Score WHERE F10pin = " + strike +
                              " AND F11pin <> " + strike + " AND instr(F11pin, '1') = 0") >
                0); // strike, spare
        QVERIFY(scalar(a, "SELECT COUNT(*) FROM Score WHERE F10pin <> " + strike +
                              " AND instr(F10pin, '1') = 0 AND F11pin <> '1111111111'") >
                0); // spare, bonus
        // Pins were left standing after two balls, so there are no bonus balls and the two racks
        // after it are still full.
        QVERIFY(scalar(a, "SELECT COUNT(*) FROM Score WHERE instr(F10pin, '1') > 0 AND "
                          "F11pin = '1111111111' AND F12pin = '1111111111'") > 0); // open
        QVERIFY(scalar(a, "SELECT COUNT(*) FROM Score WHERE F10Foul = -1 OR F11Foul = -1 OR "
                          "F12Foul = -1") > 0);

        // An existing file is never overwritten.
        const QByteArray before = fileHash(a);
        const Run again = tool({"generate", a, "--games", "10"});
        QCOMPARE(again.status, 1);
        QCOMPARE(again.err, DbToolMessages::alreadyExists(QStringLiteral("generate"), a) + u'\n');
        QCOMPARE(fileHash(a), before);
    }

    void verifyNamesEveryProblem() {
        const QString path = file(QStringLiteral("bad.db"));
        QCOMPARE(tool({"generate", path, "--games", "50", "--seed", "7"}).status, 0);
        QString date1, date2;
        int no1 = 0, no2 = 0, score1 = 0;
        {
            // The block closes the database before verify opens the same file.
            auto db = platform::Database::open(path);
            auto rs = db->openRecordset(QStringLiteral(
                "SELECT gamedate, gameno, GameScore FROM Score ORDER BY gamedate, gameno"));
            date1 = rs.field(0).toString();
            no1 = rs.field(1).toInt();
            score1 = rs.field(2).toInt();
            // Twenty steps from the first game lead to the 21st in key order. The two damaged
            // games are thus different ones, and verify should name them in the order they are
            // damaged here.
            for (int i = 0; i < 20; ++i)
                rs.MoveNext();
            date2 = rs.field(0).toString();
            no2 = rs.field(1).toInt();
            rs.Close();
            // One point too many, while the pins stay as they were: the stored score no longer
            // agrees with the one worked out from them.
            db->execute(
                QStringLiteral("UPDATE Score SET GameScore = ? WHERE gamedate = ? AND gameno = ?"),
                {score1 + 1, date1, no1});
            // The text keeps its ten characters, so its length gives nothing away; the letter in
            // the third place is what is wrong.
            db->execute(
                QStringLiteral("UPDATE Score SET F3pin = ? WHERE gamedate = ? AND gameno = ?"),
                {QStringLiteral("12a4567890"), date2, no2});
        }
        const Run r = tool({QStringLiteral("verify"), path});
        QCOMPARE(r.status, 1);
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The file's version, one line for each of the two damaged games, and the summary. A third
        // problem reported for either game would change the number.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], DbToolMessages::fileVersion(platform::kFileVersion));
        QCOMPARE(lines[1], DbToolMessages::gameLabel(date1, QString::number(no1)) +
                               records::RecordsMessages::gameScoreDiffers(score1 + 1, score1));
        QVERIFY2(lines[2].startsWith(DbToolMessages::gameLabel(date2, QString::number(no2))),
                 qPrintable(lines[2]));
        // The rest of the line is left open, but it must name the column and show the text found
        // there.
        QVERIFY(lines[2].contains(QLatin1String("F3pin")));
        QVERIFY(lines[2].contains(QLatin1String("12a4567890")));
        QCOMPARE(lines[3], DbToolMessages::someDisagree(50, 2, 2));
    }

    // Files built by hand or by a trick: verify names what the program
    // itself never writes.
    void verifyFindsWhatAFileHides_data() {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines"); // the first lines of the output, in order
        // SQLite refuses an UPDATE of sqlite_master unless this is switched on, and it counts for
        // the one connection. It therefore stands in the same run of statements as the UPDATE that
        // needs it.
        const QString writable = QStringLiteral("PRAGMA writable_schema = ON");
        // Takes NOT NULL out of the table's declaration without touching its rows. The connection
        // still knows the old declaration, which is why an empty statement follows in the list
        // below: a new connection reads the new one and lets the NULLs in.
        const QString dropNotNull = QStringLiteral(
            "UPDATE sqlite_master SET sql = replace(sql, 'NOT NULL', '') WHERE name = 'Score'");
        // rows 5 and 6 are the first two games of a day; row 20 another
        QTest::newRow("games without date or number")
            << QStringList{writable, dropNotNull, QString(),
                           "UPDATE Score SET gamedate = NULL WHERE rowid IN (5, 6)",
                           "UPDATE Score SET gameno = NULL WHERE rowid = 20"}
            << 1 << QStringList{"row 6", "row 5", "row 20"};
        // Changes only the words that describe the index; its entries stay as the CREATE INDEX
        // before it built them. The file then claims an index on date and number that it does not
        // have.
        const QString claimIndex = QStringLiteral(
            "UPDATE sqlite_master SET sql = 'CREATE UNIQUE INDEX DateNo ON Score (gamedate, "
            "gameno)' WHERE name = 'DateNo'");
        QTest::newRow("an index on other columns than it says")
            << QStringList{"DROP INDEX DateNo",
                           "CREATE UNIQUE INDEX DateNo ON Score (gameno, gamedate)", writable,
                           claimIndex}
            << 2 << QStringList{};
        // The index is built without the games numbered 1 but declared as covering all games. A
        // search through it would miss them although the table holds them.
        QTest::newRow("an index that leaves games out")
            << QStringList{"DROP INDEX DateNo",
                           "CREATE UNIQUE INDEX DateNo ON Score (gamedate, gameno) WHERE "
                           "gameno <> 1",
                           writable, claimIndex}
            << 2 << QStringList{};
        // CAST from a blob to TEXT takes the bytes as they are, so SQLite stores them without
        // complaint. One text is in a game, the other in the table of balls, and verify must name
        // the column in both.
        QTest::newRow("texts that are not UTF-8")
            << QStringList{"UPDATE Score SET OptFlag2 = CAST(X'41EDA0BD' AS TEXT) WHERE rowid "
                           "= 3",
                           "UPDATE Bowl SET BowlName = CAST(X'C0AF' AS TEXT) WHERE rowid = 2"}
            << 1 << QStringList{"OptFlag2", "table Bowl, row 2: BowlName"};
    }

    void verifyFindsWhatAFileHides() {
        QFETCH(QStringList, sql);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        // The name of the data row is part of the file name, since each row damages a file of its
        // own.
        const QString path = file(QStringLiteral("hides-%1.db").arg(QTest::currentDataTag()));
        QCOMPARE(tool({"generate", path, "--games", "30", "--seed", "3"}).status, 0);
        QVERIFY(rawSql(path, sql));
        const Run r = tool({QStringLiteral("verify"), path});
        QCOMPARE(r.status, status);
        // Status 2 means that the file itself cannot be relied on; status 1 that it could be read
        // and some of its contents are wrong.
        if (status == 2) {
            // damage, with SQLite's own words, and no list of games
            QCOMPARE(r.out, DbToolMessages::fileVersion(platform::kFileVersion) + u'\n');
            QVERIFY2(r.err.startsWith(DbToolMessages::fileProblem(QStringLiteral("verify"), path,
                                                                  DbToolMessages::damaged({}))),
                     qPrintable(r.err));
            QVERIFY2(r.err.contains(QLatin1String("DateNo")), qPrintable(r.err));
            return;
        }
        const QStringList got = r.out.split(u'\n', Qt::SkipEmptyParts);
        // The output must hold the version line, the expected lines and at least one more: with
        // three expected lines that is five or more.
        QVERIFY2(got.size() > lines.size() + 1, qPrintable(r.out));
        QCOMPARE(got[0], DbToolMessages::fileVersion(platform::kFileVersion));
        // Index 0 is the version line, so the expected line i is looked for at i + 1.
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(got[i + 1].contains(lines[i]), qPrintable(r.out));
    }

    // Files of other versions: reading commands read an older file as it
    // is and never change it; a newer file is refused by every command but
    // backup, which copies it as it is; nothing changes a newer file.
    void commandsOnFilesOfOtherVersions_data() {
        QTest::addColumn<QStringList>("args"); // after the command, FILE is %1, a folder %2
        QTest::addColumn<int>("olderVersion");
        QTest::addColumn<int>("olderStatus");
        QTest::addColumn<bool>("olderWritten"); // the older file brought up to date
        QTest::addColumn<int>("newerStatus");
        // One entry for each command, with what it should do to an older and to a newer file. Of
        // these, import is the one that writes to its file and so brings an older one up to date;
        // backup is the one that accepts a newer file.
        const struct {
            const char* name;
            QStringList args;
            int olderStatus;
            bool olderWritten;
            int newerStatus;
        } commands[] = {
            {"verify", {"verify", "%1"}, 0, false, 2},
            {"stats", {"stats", "%1", "--from", "1990"}, 0, false, 2},
            {"report", {"report", "%1", "--from", "1990"}, 0, false, 2},
            {"card", {"card", "%1", "--all"}, 0, false, 2},
            {"export", {"export", "%1", "%2/out.csv"}, 0, false, 2},
            {"backup", {"backup", "%1", "%2"}, 0, false, 0},
            {"import", {"import", "%1", "%2/in.csv", "--replace"}, 0, true, 2},
        };
        // Every version this program knows before its own, each made by its
        // real steps from a version-0 file.
        for (int v = 0; v < platform::kFileVersion; ++v)
            for (const auto& c : commands)
                QTest::newRow(qPrintable(QStringLiteral("%1, version %2").arg(c.name).arg(v)))
                    << c.args << v << c.olderStatus << c.olderWritten << c.newerStatus;
    }

    void commandsOnFilesOfOtherVersions() {
        QFETCH(QStringList, args);
        QFETCH(int, olderVersion);
        QFETCH(int, olderStatus);
        QFETCH(bool, olderWritten);
        QFETCH(int, newerStatus);
        // A folder for each data row, so the fixed names below are free every time.
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString current = work.filePath(QStringLiteral("current.db"));
        QCOMPARE(tool({"generate", current, "--games", "20", "--seed", "5"}).status, 0);
        // This export serves twice: as the input of the import command, and as the text that an
        // updated older file must give when it is exported again.
        QCOMPARE(tool({"export", current, work.filePath(QStringLiteral("in.csv"))}).status, 0);
        const QString older = work.filePath(QStringLiteral("older.db"));
        test::makeFileOfVersion(older, olderVersion);
        test::copyRecords(current, older);
        const QString newer = work.filePath(QStringLiteral("newer.db"));
        // The newer file is a copy of the current one with nothing but its version number raised
        // by one, so a refusal can only be due to that number.
        QVERIFY(QFile::copy(current, newer));
        QVERIFY(rawSql(
            newer, {QStringLiteral("PRAGMA user_version = %1").arg(platform::kFileVersion + 1)}));
        // Puts the file's path for %1 and the folder for %2 and runs the command. Each argument is
        // copied first because replace() changes the string it is called on.
        const auto run = [&](const QString& path) {
            QStringList line;
            for (const QString& a : args)
                line << QString(a)
                            .replace(QLatin1String("%1"), path)
                            .replace(QLatin1String("%2"), work.path());
            return tool(line);
        };
        // Reads the version from the header's bytes 60 to 63, highest byte first, without opening
        // the database, so that looking cannot change it. The casts to quint8 keep a byte of 128
        // or more from turning negative.
        const auto version = [](const QString& path) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            const QByteArray h = f.read(64);
            return (quint8(h[60]) << 24) | (quint8(h[61]) << 16) | (quint8(h[62]) << 8) |
                   quint8(h[63]);
        };
        const QString outCsv = work.filePath(QStringLiteral("out.csv"));
        // Makes the outputs for two files comparable: the path becomes FILE and the version line
        // is dropped, as both differ by design. chopped(1) takes the number off the message for
        // version 0, so what is left matches the line for other versions too.
        const auto lines = [&](const Run& r, const QString& path) {
            QStringList l = QString(r.out).replace(path, QStringLiteral("FILE")).split(u'\n');
            // verify says the file's version first
            if (!l.isEmpty() && l[0].startsWith(DbToolMessages::fileVersion(0).chopped(1)))
                l.removeFirst();
            return l;
        };

        // What the command says of the file as this version has it.
        const Run now = run(current);
        QVERIFY2(now.status == 0, qPrintable(now.err));
        // Stays empty for commands that write no out.csv, which skips the comparison further down.
        // The file is then removed, so that one found later comes from the run on the older file.
        const QByteArray exported = QFile::exists(outCsv) ? contentHash(outCsv) : QByteArray();
        QFile::remove(outCsv);

        const QByteArray olderBefore = contentHash(older);
        const Run a = run(older);
        QVERIFY2(a.status == olderStatus, qPrintable(a.err));
        // Checked on its own because contentHash leaves the version out: an older file with its
        // number raised and nothing else changed would pass the comparison of contents.
        QCOMPARE(version(older), olderWritten ? platform::kFileVersion : olderVersion);
        if (!olderWritten) {
            QCOMPARE(contentHash(older), olderBefore);
            // ... and of the older file, read as it is: the same
            if (!args.contains(QStringLiteral("backup")))
                QCOMPARE(lines(a, older), lines(now, current));
            if (!exported.isEmpty())
                QCOMPARE(contentHash(outCsv), exported);
        } else {
            // brought up, and holding the games as the current file does
            const QString again = work.filePath(QStringLiteral("again.csv"));
            // The bytes of an updated file may differ from the current one's, so the games are
            // compared by exporting them.
            QCOMPARE(tool({"export", older, again}).status, 0);
            QCOMPARE(contentHash(again), contentHash(work.filePath(QStringLiteral("in.csv"))));
        }

        QFile::remove(outCsv);
        const QByteArray newerBefore = contentHash(newer);
        const Run b = run(newer);
        QVERIFY2(b.status == newerStatus, qPrintable(b.err));
        // The message must give both numbers, the file's version and the newest one this program
        // knows.
        if (newerStatus == 2)
            QVERIFY2(b.err.contains(platform::PlatformMessages::newerFile(
                         newer, platform::kFileVersion + 1, platform::kFileVersion)),
                     qPrintable(b.err));
        // The contents and the version are compared separately, since the hash does not cover the
        // version. Together they show that neither a refusal nor a backup changed the newer file.
        QCOMPARE(contentHash(newer), newerBefore);
        QCOMPARE(version(newer), platform::kFileVersion + 1);
    }

    void generatedFileStaysTheSameForASeed() {
        // The bytes (but the version numbers) of the file the tool makes for
        // 500 games and seed 42 (its tables as the current version has them).
        const QString path = file(QStringLiteral("pinned.db"));
        QCOMPARE(tool({"generate", path, "--games", "500", "--seed", "42"}).status, 0);
        // Any change in what the tool writes for this seed shows here, be it in the games, the
        // tables or their layout. generateIsDeterministicAndVerifies compares two files of the
        // same run and would not notice it.
        QCOMPARE(contentHash(path),
                 QByteArray("a11972ab2712d0eb488216e06db83b59591173da35addbed58d3b53aae07d336"));
    }

    void generateStoppedLeavesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.db"));
        // The tool runs as a process of its own, because the signal sent below would otherwise
        // reach the test program.
        QProcess p;
        // Five million games, so that the work is still going on when the signal comes.
        p.start(QStringLiteral(PINVORA_DB_EXE),
                {QStringLiteral("generate"), path, QStringLiteral("--games"),
                 QStringLiteral("5000000")});
        QVERIFY(p.waitForStarted());
        // Stopped once it is filling its file.
        QElapsedTimer t;
        t.start();
        // True once some file in the folder has passed 1000000 bytes. Hidden files are counted
        // because the games are not yet under the final name while the file is being built.
        const auto filling = [&] {
            for (const QFileInfo& fi : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden))
                if (fi.size() > 1000000)
                    return true;
            return false;
        };
        // Looks every 20 milliseconds for at most a minute. The check after the loop makes a run
        // that never got that far fail here, before the signal is sent.
        while (!filling() && t.elapsed() < 60000)
            QTest::qWait(20);
        QVERIFY(filling());
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(60000));
        // A normal exit shows that the tool handled the signal and ended by itself; a process
        // killed by SIGTERM would be reported as a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 DbToolMessages::fileProblem(QStringLiteral("generate"), path,
                                             DbToolMessages::stopped()) +
                     u'\n');
        // Hidden files are listed too, so a half-built file or a journal left behind would be
        // found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{});
        // and the name is free for the next run
        QCOMPARE(tool({"generate", path, "--games", "3"}).status, 0);
    }

    // Memory that runs out anywhere in a command: the out-of-memory message
    // and status 2, or, with enough of it, the usual answer.
    void outOfMemory_data() {
        QTest::addColumn<QString>("command");
        for (const char* c : {"stats", "verify", "generate"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }

    void outOfMemory() {
        QFETCH(QString, command);
        // The three data rows read the same file of games, and the first one to run makes it.
        const QString games = file(QStringLiteral("memory.db"));
        if (!QFile::exists(games))
            QCOMPARE(tool({"generate", games, "--games", "20000"}).status, 0);
        int ranOut = 0, done = 0;
        // From 4096 KB less than the process already uses to 65536 KB more. The small values are
        // meant to run out at different places in a command, the last to be enough for it.
        for (int margin : {-4096, -2048, 0, 1024, 2048, 65536}) {
            // A new name for each command and margin, as generate refuses an existing file. Adding
            // 10000 keeps a minus sign out of the name: -4096 gives 5904.
            const QString made =
                file(QStringLiteral("memory-%1-%2.db").arg(command).arg(margin + 10000));
            const QStringList args =
                command == QLatin1String("stats")
                    ? QStringList{command, games, QStringLiteral("--from"), QStringLiteral("1990")}
                : command == QLatin1String("verify")
                    ? QStringList{command, games}
                    : QStringList{command, made, QStringLiteral("--games"),
                                  QStringLiteral("20000")};
            const Child c = lowMemory(margin, args);
            const QString label = QStringLiteral("%1 KB: status %2, %3")
                                      .arg(margin)
                                      .arg(c.status)
                                      .arg(QString::fromUtf8(c.err));
            if (c.status == 2) {
                QCOMPARE(QString::fromUtf8(c.err), DbToolMessages::outOfMemory(command) + u'\n');
                // Applies to generate: a file that could not be finished must not be left under
                // the name asked for. stats and verify are not given this name.
                QVERIFY(!QFile::exists(made));
                ++ranOut;
            } else {
                // Whatever is not status 2 has to be a full success. The runner's own codes 100 to
                // 102, a crash and a timeout all fail here, with the margin and the error output
                // in the message.
                QVERIFY2(c.status == 0 && c.err.isEmpty() && !c.out.isEmpty(), qPrintable(label));
                ++done;
            }
        }
        // Both outcomes must have occurred. If every margin were enough, or none were, the loop
        // would pass without having tested the other case.
        QVERIFY(ranOut > 0);
        QVERIFY(done > 0);
        const QStringList leftOver =
            QDir(dir_.path()).entryList({QStringLiteral(".memory*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(leftOver, QStringList{});
    }

    void verifyRefusesFilesItCannotUse_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("Jet file") << "jet";
        QTest::newRow("no table Score") << "noscore";
        QTest::newRow("no index DateNo") << "noindex";
        QTest::newRow("a folder") << "folder";
    }

    void verifyRefusesFilesItCannotUse() {
        QFETCH(QString, kind);
        const QString path = file(QStringLiteral("unusable-") + kind);
        // Both kinds make a plain file; the empty one is opened and closed with nothing written.
        // The 5000 bytes of garbage are longer than an SQLite header, so the contents are what is
        // wrong and not the size.
        if (kind == QLatin1String("garbage") || kind == QLatin1String("empty")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("garbage"))
                f.write(QByteArray(5000, 'x'));
        } else if (kind == QLatin1String("jet")) {
            QVERIFY(QFile::copy(QStringLiteral(PINVORA_JET_FIXTURE), path));
            // QFile::copy takes over the permissions of the original. Setting them makes sure that
            // the file can be read and written, so the refusal is due to its format.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        } else if (kind == QLatin1String("noscore") || kind == QLatin1String("noindex")) {
            // A proper new file first, from which a connection outside the program's checks then
            // drops the table or the index. What remains is a valid SQLite database that lacks one
            // thing.
            platform::Database::create(path);
            const QString name = QStringLiteral("raw-") + kind;
            {
                QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                raw.setDatabaseName(path);
                QVERIFY(raw.open());
                QSqlQuery q(raw);
                QVERIFY(q.exec(kind == QLatin1String("noscore")
                                   ? QStringLiteral("DROP TABLE Score")
                                   : QStringLiteral("DROP INDEX DateNo")));
                raw.close();
            }
            QSqlDatabase::removeDatabase(name);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        }
        // For the kind "missing" none of the branches above made anything, so verify gets a path
        // that does not exist.
        const Run r = tool({QStringLiteral("verify"), path});
        QCOMPARE(r.status, 2);
        // Not even the version line is printed, unlike for the damaged indexes above, where the
        // file could be opened and its version told first.
        QVERIFY(r.out.isEmpty());
        // With an empty reason the message is just its fixed beginning, which every kind shares.
        // The closing bracket checked next shows that a detail in brackets follows it.
        QVERIFY(r.err.startsWith(DbToolMessages::fileProblem(QStringLiteral("verify"), path, {})));
        QVERIFY(r.err.endsWith(QLatin1String(")\n")));
    }
};

QTEST_GUILESS_MAIN(TestDbToolCommands)
#include "tst_commands.moc"
