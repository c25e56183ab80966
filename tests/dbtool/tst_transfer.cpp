// pinvora-db export, import and import-mdb on real files: the round trip,
// every kind of bad CSV row, key collisions, and the older Jet files.

#include "ToolRun.h"
#include "balls/core/BallsMessages.h"
#include "dbtool/core/ChildRun.h"
#include "dbtool/core/Csv.h"
#include "dbtool/core/DbTool.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/ImportRows.h"
#include "format/core/RecordFields.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>

using namespace pinvora;
using dbtool::ChildOutcome;
using dbtool::ChildSend;
using dbtool::DbToolMessages;
using dbtool::runInChild;

namespace {

// The folder of Jet files and their CSV twins, set by the build. The tests read from it and write
// altered copies into their own temporary folder.
const QString kFixtures = QStringLiteral(PINVORA_JET_FIXTURES);

using Run = test::ToolRun;
using test::tool;

// A file that cannot be opened reads as empty, the same as a file without bytes, so this does not
// tell whether a file exists; tests that need to know ask QFile::exists or list the folder.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A check that fails in here marks the test as failed but returns from this helper alone; the
// calling test goes on to its next line.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every row of a table as text ("" for null), in key order.
QStringList dump(const QString& path, const QString& table) {
    // The order is by key and not by rowid, so two files that took the same games in a different
    // order give the same dump. Null and empty text look alike here; valuesKeepTheirKinds and
    // csvColumnsAsGiven look at that difference.
    auto db = platform::Database::open(path);
    QSqlQuery q(db->connection());
    const QString order = table == QLatin1String("Score") ? QStringLiteral("gamedate, gameno")
                                                          : QStringLiteral("BowlID");
    // A failed query comes back as one row of text, so it is not taken for an empty table.
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order)))
        return {QStringLiteral("query failed")};
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList dumpAll(const QString& path) {
    return dump(path, QStringLiteral("Score")) + dump(path, QStringLiteral("Bowl"));
}

// A fixture's CSV (no quoting in these files) as rows of the same form as
// dump(), sorted by key; the record format trims the three optional texts.
QStringList expectedScore(const QString& csv) {
    // The fixtures' lines end in a bare newline and the first is the header. Cells are found by
    // position: 0 the date, 1 the number, 2 to 13 the pins, 14 to 25 the fouls, 26 to 28 the
    // scores and 29 to 31 the optional texts.
    QStringList lines =
        QString::fromUtf8(contents(csv)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeFirst();
    std::vector<QStringList> rows;
    for (const QString& line : lines) {
        QStringList cells = line.split(QLatin1Char(','));
        // Cells 29 to 31 are the three optional texts that follow the scores; the other cells must
        // match untrimmed.
        for (int i = 29; i < 32; ++i)
            cells[i] = cells[i].trimmed();
        // The fields of later versions, which a Jet file has none of.
        while (cells.size() < records::scoreFieldNames().size())
            cells << QString();
        rows.push_back(cells);
    }
    // The same order as dump()'s ORDER BY: dates compare as text, while game numbers compare as
    // numbers, since as text No 10 would come before No 2.
    std::sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
        return a[0] != b[0] ? a[0] < b[0] : a[1].toLongLong() < b[1].toLongLong();
    });
    QStringList out;
    for (const QStringList& r : rows)
        out << r.join(QLatin1Char('|'));
    return out;
}

// Bowl rows of a fixture: the texts as they are, the weight as a number.
QStringList expectedBowl(const QString& csv) {
    QStringList lines =
        QString::fromUtf8(contents(csv)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeFirst();
    QStringList out;
    for (const QString& line : lines) {
        QStringList cells = line.split(QLatin1Char(','));
        if (!cells[5].isEmpty())
            cells[5] = QString::number(cells[5].toDouble());
        out << cells.join(QLatin1Char('|'));
    }
    // Sorted as whole lines, by the same rule as in dumpBowlWithNumbers(), so the order in which
    // the fixture lists its balls does not matter.
    out.sort();
    return out;
}

// The counterpart of expectedBowl() for a database file: the same change to the weight and the
// same sort.
QStringList dumpBowlWithNumbers(const QString& path) {
    QStringList rows = dump(path, QStringLiteral("Bowl"));
    for (QString& r : rows) {
        QStringList cells = r.split(QLatin1Char('|'));
        if (!cells[5].isEmpty())
            cells[5] = QString::number(cells[5].toDouble());
        r = cells.join(QLatin1Char('|'));
    }
    // Sorted again after the weights were rewritten, since the order by BowlID that the query gave
    // need not be the order of whole lines.
    rows.sort();
    return rows;
}

// A perfect game (every rack a strike): scored 300, handicap 0, total 300.
QStringList perfectGame(const QString& date, int no) {
    // A row that import accepts as it stands, on which the other tests change one field at a time.
    // Import works the score out from the pins and compares it, so the twelve racks and the 300
    // belong together: changing one without the other makes the row a bad one.
    QStringList f{date, QString::number(no)};
    for (int i = 0; i < 12; ++i)
        f << QStringLiteral("2222222222");
    for (int i = 0; i < 12; ++i)
        f << QStringLiteral("0");
    // In order: GameScore, gameHDCP and hdcpScore, then the three optional texts, the middle one
    // empty so that a null is tried as well. 300 + 0 = 300 keeps the total right.
    f << QStringLiteral("300") << QStringLiteral("0") << QStringLiteral("300")
      << QStringLiteral("B1") << QString() << QStringLiteral("T1");
    // The fields of later versions, empty.
    while (f.size() < records::scoreFieldNames().size())
        f << QString();
    return f;
}

// Writes the form export gives for plain values: the header, then a row on each line, with CRLF
// ends. Nothing is quoted, so a value with a comma, a quote or a line break gives a malformed
// file; badRowsAreRefused uses that on purpose.
QByteArray csvOf(const QList<QStringList>& rows) {
    QByteArray out = records::scoreFieldNames().join(QLatin1Char(',')).toUtf8() + "\r\n";
    for (const QStringList& r : rows)
        out += r.join(QLatin1Char(',')).toUtf8() + "\r\n";
    return out;
}

// The longest record a CSV file may hold: 64 KiB.
constexpr int CsvLimit = 65536;

// The name must be one of scoreFieldNames(). For another name indexOf gives -1, which is no valid
// index for the lists it is used on.
int fieldIndex(const char* name) {
    return int(records::scoreFieldNames().indexOf(QLatin1String(name)));
}

} // namespace

// Runs the tool on files in one temporary folder that lasts for the whole run. file() gives a
// fixed name, for one test's use; fresh() gives a new name at each call, which data-driven tests
// need because they run once for each row and neither create nor export may meet an old file.
// oneGameFile() is the usual start: a database made and filled by the tool itself.
class TestTransfer : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Shared by all stems, so no two names from fresh() are alike even where the stem is.
    int serial_ = 0;

    QString file(const QString& name) const { return dir_.filePath(name); }
    // The number goes at the very end, after what looks like the extension: fresh("one.db") gives
    // "one.db-1" on the first call.
    QString fresh(const QString& stem) {
        return file(QStringLiteral("%1-%2").arg(stem).arg(++serial_));
    }

    // A database holding one game (2024/01/01 No 1) and no balls.
    QString oneGameFile() {
        // The game goes in through import and not by SQL, so it has passed the program's checks
        // and its empty fields are stored as import stores them.
        const QString db = fresh(QStringLiteral("one.db"));
        const QString csv = fresh(QStringLiteral("one.csv"));
        writeFile(csv, csvOf({perfectGame(QStringLiteral("2024/01/01"), 1)}));
        // Import runs only if create succeeded. An empty string tells the caller of a failure, so
        // each caller checks for it before using the path.
        if (tool({QStringLiteral("create"), db}).status != 0 ||
            tool({QStringLiteral("import"), db, csv}).status != 0)
            return {};
        return db;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void roundTripIsByteIdentical() {
        const QString a = file(QStringLiteral("a.db"));
        QCOMPARE(
            tool({QStringLiteral("generate"), a, QStringLiteral("--games"), QStringLiteral("400")})
                .status,
            0);
        // Texts that CSV must quote, in a ball and in a game.
        {
            // The block lets go of the database before the tool opens the same file.
            auto db = platform::Database::open(a);
            // The name holds a quote, a comma and a CRLF, the maker a lone newline: the characters
            // that force CSV quoting, with both kinds of line break, which must come back as they
            // were. The weight 15.25 has a fraction that has to survive too.
            db->execute(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName, BowlMaker, BowlPound) "
                                       "VALUES (?, ?, ?, ?)"),
                        {QStringLiteral("Q1"), QStringLiteral("say \"hi\", twice\r\nand again"),
                         QStringLiteral("a\nb"), 15.25});
            // One game alone is changed, and its text has a comma and a quote but no line break,
            // which the count of lines below relies on.
            db->execute(QStringLiteral("UPDATE Score SET OptFlag2 = ? WHERE rowid = 1"),
                        {QStringLiteral("a,\"b")});
        }
        const QString g1 = file(QStringLiteral("g1.csv")), b1 = file(QStringLiteral("b1.csv"));
        const Run e1 = tool({QStringLiteral("export"), a, g1, QStringLiteral("--balls"), b1});
        QCOMPARE(e1.status, 0);
        QVERIFY(contents(g1).startsWith(records::scoreFieldNames().join(QLatin1Char(',')).toUtf8() +
                                        "\r\n"));
        // The header and 400 games make 401. The text with a CRLF is a ball's name and so in the
        // other file.
        QCOMPARE(contents(g1).count("\r\n"), 401);

        const QString b = file(QStringLiteral("b.db"));
        QCOMPARE(tool({QStringLiteral("create"), b}).status, 0);
        const Run imp = tool({QStringLiteral("import"), b, g1, QStringLiteral("--balls"), b1});
        QCOMPARE(imp.status, 0);
        QVERIFY2(imp.err.isEmpty(), qPrintable(imp.err));
        // The stored values are compared as well as the two exports below: exports could agree
        // with each other even if import had changed a value that export writes the same way.
        QCOMPARE(dumpAll(b), dumpAll(a));

        // Different names from the first export, since export refuses a file that exists, as the
        // end of this test shows.
        const QString g2 = file(QStringLiteral("g2.csv")), b2 = file(QStringLiteral("b2.csv"));
        QCOMPARE(tool({QStringLiteral("export"), b, g2, QStringLiteral("--balls"), b2}).status, 0);
        QCOMPARE(contents(g2), contents(g1));
        QCOMPARE(contents(b2), contents(b1));

        // An existing file is never overwritten.
        const Run again = tool({QStringLiteral("export"), b, g2});
        QCOMPARE(again.status, 1);
        QCOMPARE(contents(g2), contents(g1));
    }

    // export, import into a new file and export again: the same bytes, or
    // the reason verify gives; whether verify accepted the file.
    bool roundTrip(const QString& a) {
        // A helper among the slots: QtTest runs only slots without parameters as tests, so this
        // one is not started by itself. False means that verify refused the file or that the trip
        // failed, and the warnings below tell which step it was.
        const Run checked = tool({QStringLiteral("verify"), a});
        if (checked.status != 0)
            return false;
        const QString g1 = fresh(QStringLiteral("rt-g1.csv")),
                      b1 = fresh(QStringLiteral("rt-b1.csv"));
        const QString g2 = fresh(QStringLiteral("rt-g2.csv")),
                      b2 = fresh(QStringLiteral("rt-b2.csv"));
        const QString b = fresh(QStringLiteral("rt.db"));
        // Once verify has accepted the file these steps have no reason to fail, so a failure ends
        // the whole run instead of counting as a lost text.
        if (tool({QStringLiteral("export"), a, g1, QStringLiteral("--balls"), b1}).status != 0 ||
            tool({QStringLiteral("create"), b}).status != 0)
            qFatal("cannot export or create");
        const Run imported = tool({QStringLiteral("import"), b, g1, QStringLiteral("--balls"), b1});
        // Only a warning, so that the second export and the comparison still run and add what they
        // find; the result is decided in the last line.
        if (imported.status != 0)
            qWarning() << "import refused what verify accepted:" << imported.err;
        if (tool({QStringLiteral("export"), b, g2, QStringLiteral("--balls"), b2}).status != 0)
            qWarning() << "export of the copy failed";
        if (contents(g2) != contents(g1) || contents(b2) != contents(b1))
            qWarning() << "the round trip changed" << a;
        return imported.status == 0 && contents(g2) == contents(g1) && contents(b2) == contents(b1);
    }

    // Texts with blanks, tabs and carriage returns around them, in a game's
    // attribute and ball ids and in a ball's id: what verify accepts goes
    // out, into a new file and out again byte for byte (import keeps them as
    // they were written); what import would refuse, verify names first.
    void textsKeepTheirBlanks_data() {
        // Each row puts its odd text in one place and plain values in the others, so a failure
        // points to that place. verifySays decides which half of the test runs: empty means the
        // round trip, anything else the refusal.
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("ballOfGame");
        QTest::addColumn<QString>("ballId");     // of table Bowl
        QTest::addColumn<QString>("verifySays"); // empty: verify accepts the file
        QTest::addColumn<QString>("ballName");
        const QString a = QStringLiteral("A"), b = QStringLiteral("B");
        const QString name = QStringLiteral("N");
        QTest::newRow("attribute, a blank before")
            << QStringLiteral(" A") << b << b << QString() << name;
        QTest::newRow("attribute, a blank after")
            << QStringLiteral("A ") << b << b << QString() << name;
        QTest::newRow("attribute, tab and CR")
            << QStringLiteral("\tA\r") << b << b << QString() << name;
        QTest::newRow("attribute, CR first")
            << QStringLiteral("\rA") << b << b << QString() << name;
        QTest::newRow("attribute, blanks only")
            << QStringLiteral("   ") << b << b << QString() << name;
        // U+3000 is white space to Qt, so a stray trimmed() would take it off as it would a plain
        // blank.
        QTest::newRow("attribute, an ideographic blank")
            << QStringLiteral("A\u3000") << b << b << QString() << name;
        QTest::newRow("ball of a game, blanks around")
            << a << QStringLiteral(" B ") << b << QString() << name;
        QTest::newRow("ball of a game, tab and CR")
            << a << QStringLiteral("\tB\r") << b << QString() << name;
        QTest::newRow("ball of a game, padded as of old")
            << a << QStringLiteral("B    ") << b << QString() << name;
        QTest::newRow("ball's id, tab and CR")
            << a << b << QStringLiteral("\tX\r") << QString() << name;
        // A plain blank before a ball's id is refused, while the tab and CR of the row above are
        // kept. The label says row 1 because table Bowl holds this one ball.
        QTest::newRow("ball's id, a blank before")
            << a << b << QStringLiteral(" X")
            << DbToolMessages::tableRowLabel(QStringLiteral("Bowl"), 1) +
                   DbToolMessages::fieldSays(QStringLiteral("BowlID"),
                                             balls::BallsMessages::idBlanksAround())
            << name;
        // The NUL is added as a QChar because a C string would end at it. Here the label names the
        // game by its key, where a ball is named by its row.
        QTest::newRow("attribute, a NUL")
            << (a + QChar(u'\0')) << b << b
            << DbToolMessages::gameLabel(QStringLiteral("2024/01/01"), QStringLiteral("1")) +
                   DbToolMessages::csvNulInText(QStringLiteral("OptFlag2"))
            << name;
        QTest::newRow("ball's name, a NUL")
            << a << b << b
            << DbToolMessages::tableRowLabel(QStringLiteral("Bowl"), 1) +
                   DbToolMessages::csvNulInText(QStringLiteral("BowlName"))
            << (QStringLiteral("N") + QChar(u'\0'));
    }
    void textsKeepTheirBlanks() {
        QFETCH(QString, attribute);
        QFETCH(QString, ballOfGame);
        QFETCH(QString, ballId);
        QFETCH(QString, verifySays);
        QFETCH(QString, ballName);
        const QString a = oneGameFile();
        QVERIFY(!a.isEmpty());
        {
            // Written by SQL, so no check or trim of the program touches the texts before verify
            // sees them. The UPDATE needs no WHERE, as the file holds one game.
            auto db = platform::Database::open(a);
            db->execute(QStringLiteral("UPDATE Score SET OptFlag2 = ?, BowlOption1 = ?, "
                                       "BowlOption2 = ?"),
                        {attribute, ballOfGame, ballOfGame});
            db->execute(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName) VALUES (?, ?)"),
                        {ballId, ballName});
        }
        // An accepted text has to make the whole trip; the refused ones go on below.
        if (verifySays.isEmpty()) {
            QVERIFY(roundTrip(a));
            return;
        }
        const Run checked = tool({QStringLiteral("verify"), a});
        QCOMPARE(checked.status, 1);
        QVERIFY2(checked.out.contains(verifySays + u'\n'), qPrintable(checked.out));
        // and import refuses it indeed
        const QString g = fresh(QStringLiteral("refused.csv")),
                      bl = fresh(QStringLiteral("refused-b.csv"));
        const QString b = fresh(QStringLiteral("refused.db"));
        // Export still writes such a file with status 0. The refusal comes at import, which is why
        // verify has to name the trouble beforehand.
        QCOMPARE(tool({QStringLiteral("export"), a, g, QStringLiteral("--balls"), bl}).status, 0);
        QCOMPARE(tool({QStringLiteral("create"), b}).status, 0);
        QCOMPARE(tool({QStringLiteral("import"), b, g, QStringLiteral("--balls"), bl}).status, 1);
    }

    // Many files of random texts (every character that CSV, the formula mark
    // or a trim treats apart): each one verify accepts travels byte for byte.
    void randomTextsTravelExactly() {
        // A fixed seed: the same texts come in each run, so a failure can be repeated.
        QRandomGenerator random(35);
        const QStringList chars{
            QStringLiteral(" "),      QStringLiteral("\t"),     QStringLiteral("\r"),
            QStringLiteral("\n"),     QStringLiteral(","),      QStringLiteral("\""),
            QStringLiteral("'"),      QStringLiteral("="),      QStringLiteral("+"),
            QStringLiteral("-"),      QStringLiteral("@"),      QStringLiteral("A"),
            QStringLiteral("\u3042"), QStringLiteral("\u3000"), QStringLiteral("\U0001F3B3"),
            QStringLiteral("\u00A0")};
        // Gives 0 to most characters, the empty text included, since bounded(most + 1) leaves out
        // its upper end. With blanksAround false a plain blank in the first or last place becomes
        // "x", because verify refuses a ball's id with such blanks; tabs, line breaks and the
        // other blanks may still stand there.
        const auto text = [&](int most, bool blanksAround) {
            QString t;
            const int n = int(random.bounded(most + 1));
            for (int i = 0; i < n; ++i) {
                QString c = chars[int(random.bounded(int(chars.size())))];
                if (!blanksAround && c == QLatin1String(" ") && (i == 0 || i == n - 1))
                    c = QStringLiteral("x");
                t += c;
            }
            return t;
        };
        // Counts the files verify accepted. Without it the test would pass even if verify refused
        // all eight and nothing was ever carried.
        int accepted = 0;
        for (int round = 0; round < 8; ++round) {
            const QString a = fresh(QStringLiteral("random.db"));
            QCOMPARE(tool({QStringLiteral("generate"), a, QStringLiteral("--games"),
                           QStringLiteral("40"), QStringLiteral("--seed"), QString::number(round)})
                         .status,
                     0);
            {
                auto db = platform::Database::open(a);
                for (int row = 1; row <= 40; ++row)
                    db->execute(QStringLiteral("UPDATE Score SET OptFlag2 = ?, BowlOption1 = ?, "
                                               "BowlOption2 = ? WHERE rowid = ?"),
                                {text(5, true), text(5, true), text(5, true), row});
                // The generated balls make way for ten with random texts.
                db->execute(QStringLiteral("DELETE FROM Bowl"));
                // The digit in front makes the ten ids differ, whatever the random part is, the
                // empty one included.
                for (int ball = 0; ball < 10; ++ball)
                    db->execute(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName, BowlShell, "
                                               "BowlOpt, BowlMaker) VALUES (?, ?, ?, ?, ?)"),
                                {QString::number(ball) + text(8, false), text(50, true),
                                 text(20, true), text(10, true), text(30, true)});
            }
            // A refused file is passed over, since its texts need not survive; the count at the
            // end keeps that from becoming the rule.
            if (tool({QStringLiteral("verify"), a}).status == 0) {
                ++accepted;
                QVERIFY2(roundTrip(a), qPrintable(a));
            }
        }
        QVERIFY2(accepted >= 6, "verify accepts files of texts it should");
    }

    // A text a spreadsheet would run goes out with a "'" before it, and comes
    // back without it: the round trip stays byte for byte.
    void formulaTextsGoOutMarked() {
        const QString a = fresh(QStringLiteral("formulas.db"));
        QCOMPARE(tool({QStringLiteral("create"), a}).status, 0);
        // Each begins with a character that export marks. The last begins with the mark itself: it
        // must go out as "''A", or import would take its own \"'\" off and bring back a plain A.
        const QStringList texts{QStringLiteral("=1+2"), QStringLiteral("+A"),
                                QStringLiteral("-A"),   QStringLiteral("@SUM"),
                                QStringLiteral("\tA"),  QStringLiteral("\rA"),
                                QStringLiteral("'A")};
        {
            // By SQL, so the texts are stored unmarked. Four columns of each ball hold the same
            // text, which tries the mark in each of them.
            auto db = platform::Database::open(a);
            for (int i = 0; i < texts.size(); ++i)
                db->execute(
                    QStringLiteral("INSERT INTO Bowl (BowlID, BowlName, BowlShell, BowlOpt, "
                                   "BowlMaker) VALUES (?, ?, ?, ?, ?)"),
                    {QStringLiteral("B%1").arg(i), texts[i], texts[i], texts[i], texts[i]});
        }
        QList<QStringList> games;
        // (An attribute is stored without blanks around it: no tab here.)
        const QStringList attributes{QStringLiteral("=1+2"), QStringLiteral("+A"),
                                     QStringLiteral("-A"), QStringLiteral("@SUM"),
                                     QStringLiteral("'A")};
        for (int i = 0; i < attributes.size(); ++i) {
            QStringList g = perfectGame(QStringLiteral("2024/03/01"), i + 1);
            // In the CSV the attribute has one more \"'\" than it will have in the database: =1+2
            // is written '=1+2, and 'A is written ''A.
            g[fieldIndex("OptFlag2")] = QStringLiteral("'") + attributes[i];
            g[fieldIndex("BowlOption1")] = QStringLiteral("B%1").arg(i);
            games << g;
        }
        // Into the file through import, which takes the one "'" off.
        const QString in = fresh(QStringLiteral("formulas-in.csv"));
        // Kept for the comparison further down: the file the test wrote must equal the one export
        // writes later, byte for byte.
        QByteArray csv = csvOf(games);
        writeFile(in, csv);
        const Run imported = tool({QStringLiteral("import"), a, in});
        QVERIFY2(imported.status == 0, qPrintable(imported.err));
        const QString g1 = fresh(QStringLiteral("f1.csv")), b1 = fresh(QStringLiteral("fb1.csv"));
        QCOMPARE(tool({QStringLiteral("export"), a, g1, QStringLiteral("--balls"), b1}).status, 0);
        const QByteArray balls = contents(b1);
        for (const QString& t : texts) {
            // What export has to write for this text. A carriage return forces quotes around the
            // whole field, the mark inside them: \"\\rA\" goes out as a quote, then ', CR, A and
            // the closing quote. A tab is marked but not quoted.
            QByteArray marked = "'" + t.toUtf8();
            if (marked.contains('\r'))
                marked = '"' + marked + '"';
            QVERIFY2(balls.contains("," + marked + ","), qPrintable(t));
        }
        // A marked text has \"'\" after the comma, so no field may begin with one of these
        // characters directly.
        QVERIFY(!balls.contains(",=") && !balls.contains(",+") && !balls.contains(",@"));
        QCOMPARE(contents(g1), csv); // the attributes went in without their "'" and out with it
        // and the round trip is exact
        const QString b = fresh(QStringLiteral("formulas2.db"));
        // The copy must hold the texts without marks, as the first file does; a mark left on or
        // taken twice would show in the dump.
        QCOMPARE(tool({QStringLiteral("create"), b}).status, 0);
        QCOMPARE(tool({QStringLiteral("import"), b, g1, QStringLiteral("--balls"), b1}).status, 0);
        QCOMPARE(dumpAll(b), dumpAll(a));
    }

    // A date keeps the sheet's own rule (any digits, stored as typed), while
    // numbers are held to the form export writes.
    void sheetDatesStayAccepted() {
        const QString db = oneGameFile();
        QVERIFY(!db.isEmpty());
        const QString in = fresh(QStringLiteral("dates.csv"));
        // Month 13 has the right form, four digits, two and two with slashes, and is accepted
        // although no calendar has it; badRowsAreRefused shows 2024-02-01 refused for its form.
        // The game number -5 is accepted too, being written as export would write it.
        writeFile(in, csvOf({perfectGame(QStringLiteral("2030/13/01"), 1),
                             perfectGame(QStringLiteral("2030/01/02"), -5)}));
        const Run r = tool({QStringLiteral("import"), db, in});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(
            dump(db, QStringLiteral("Score")).join(u'\n').contains(QStringLiteral("2030/13/01")));
    }

    // Any two outputs that are one file, however they are spelled and
    // whichever options name them.
    void exportOutputsAreTwoFiles_data() {
        QTest::addColumn<QString>("games");
        QTest::addColumn<QString>("balls"); // empty: no --balls
        QTest::addColumn<QString>("leagues"); // empty: no --leagues
        QTest::addColumn<QString>("first"); // the two the message names
        QTest::addColumn<QString>("second");
        QTest::newRow("one name") << "same.csv"
                                  << "same.csv" << QString() << "same.csv"
                                  << "same.csv";
        QTest::newRow("through ./") << "same.csv"
                                    << "./same.csv" << QString() << "same.csv"
                                    << "./same.csv";
        // The test makes \"link\" inside the output folder as a link to that same folder, so
        // link/same.csv and same.csv are one file under two paths. Comparing the paths as text
        // would miss it.
        QTest::newRow("through a linked folder") << "same.csv"
                                                 << "link/same.csv" << QString() << "same.csv"
                                                 << "link/same.csv";
        QTest::newRow("games and leagues") << "same.csv" << QString() << "same.csv"
                                           << "same.csv"
                                           << "same.csv";
        QTest::newRow("balls and leagues") << "games.csv"
                                           << "same.csv"
                                           << "link/same.csv"
                                           << "same.csv"
                                           << "link/same.csv";
        // Three outputs are one file here, yet the message names one pair.
        QTest::newRow("all three") << "same.csv"
                                   << "same.csv"
                                   << "same.csv"
                                   << "same.csv"
                                   << "same.csv";
    }

    void exportOutputsAreTwoFiles() {
        QFETCH(QString, games);
        QFETCH(QString, balls);
        QFETCH(QString, leagues);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QString db = oneGameFile();
        QVERIFY(!db.isEmpty());
        const QString folder = fresh(QStringLiteral("outputs"));
        // A folder for each row, so the listing at the end shows this run's files alone.
        QVERIFY(QDir().mkpath(folder));
        // The link points back to the folder it stands in.
        QVERIFY(QFile::link(folder, folder + QStringLiteral("/link")));
        // Joins the name as it is, without tidying \"./\" or resolving the link: the tool has to
        // get the odd spelling, and its message must repeat it.
        const auto in = [&](const QString& name) { return folder + QLatin1Char('/') + name; };
        QStringList args{QStringLiteral("export"), db, in(games)};
        if (!balls.isEmpty())
            args << QStringLiteral("--balls") << in(balls);
        if (!leagues.isEmpty())
            args << QStringLiteral("--leagues") << in(leagues);
        const Run r = tool(args);
        QCOMPARE(r.status, 1);
        // The whole error is compared, so the refusal is the one thing said.
        QCOMPARE(r.err.trimmed(),
                 DbToolMessages::sameOutput(QStringLiteral("export"), in(first), in(second)));
        QVERIFY(r.out.isEmpty());
        // The clash is found before any output is created. The link leads to a folder and is not
        // counted among the files.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }

    void badRowsAreRefused_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("named"); // the field (or what) the message names
        QTest::addColumn<int>("line");

        // Neither key is the one oneGameFile() stores, 2024/01/01 No 1, so a row is refused for
        // its own fault and not for a collision.
        const QStringList good = perfectGame(QStringLiteral("2024/02/01"), 1);
        const QStringList later = perfectGame(QStringLiteral("2024/02/02"), 1);
        const auto with = [&](const char* field, const QString& value) {
            QStringList r = good;
            r[fieldIndex(field)] = value;
            return csvOf({later, r});
        };
        // 31 fields, too few for a row, where the next case has one too many. No one field is at
        // fault, so the line alone is checked.
        QTest::newRow("too few fields") << csvOf({later, good.mid(0, 31)}) << QString() << 3;
        QTest::newRow("too many fields")
            << csvOf({later, good + QStringList{QString()}}) << QString() << 3;
        QTest::newRow("date form")
            << with("gamedate", QStringLiteral("2024-02-01")) << QStringLiteral("gamedate") << 3;
        QTest::newRow("no date") << with("gamedate", QString()) << QStringLiteral("gamedate") << 3;
        QTest::newRow("number not whole")
            << with("gameno", QStringLiteral("1.5")) << QStringLiteral("gameno") << 3;
        // One more than the largest signed 32-bit number, 2147483647.
        QTest::newRow("number out of range")
            << with("gameno", QStringLiteral("2147483648")) << QStringLiteral("gameno") << 3;
        // Nine digits where a rack has ten.
        QTest::newRow("pins as a number")
            << with("F3pin", QStringLiteral("222222222")) << QStringLiteral("F3pin") << 3;
        QTest::newRow("pin digit 4")
            << with("F12pin", QStringLiteral("2222222224")) << QStringLiteral("F12pin") << 3;
        QTest::newRow("pins missing") << with("F5pin", QString()) << QStringLiteral("F5pin") << 3;
        QTest::newRow("foul flag 1")
            << with("F2Foul", QStringLiteral("1")) << QStringLiteral("F2Foul") << 3;
        QTest::newRow("foul flag text")
            << with("F9Foul", QStringLiteral("yes")) << QStringLiteral("F9Foul") << 3;
        QTest::newRow("handicap out of range")
            << with("gameHDCP", QStringLiteral("40000")) << QStringLiteral("gameHDCP") << 3;
        // The pins give 300, so 299 is refused: the stored score must be the one worked out. In
        // the next case 310 is not 300 + 0.
        QTest::newRow("GameScore differs")
            << with("GameScore", QStringLiteral("299")) << QStringLiteral("GameScore") << 3;
        QTest::newRow("hdcpScore differs")
            << with("hdcpScore", QStringLiteral("310")) << QStringLiteral("hdcpScore") << 3;
        QTest::newRow("hdcpScore missing")
            << with("hdcpScore", QString()) << QStringLiteral("hdcpScore") << 3;
        QTest::newRow("ball id too long")
            << with("BowlOption1", QStringLiteral("LONGID")) << QStringLiteral("BowlOption1") << 3;
        QTest::newRow("attribute too long")
            << with("OptFlag2", QStringLiteral("ABCDEF")) << QStringLiteral("OptFlag2") << 3;
        QTest::newRow("key twice in the file") << csvOf({later, good, good}) << QString() << 4;
        // The quote swallows all that follows, and the line named is the one where the record
        // begins.
        QTest::newRow("unclosed quote") << csvOf({later}) + "\"2024/02/01,1\r\n" << QString() << 3;
        // csvOf() does not quote, so the quote lands in the middle of a bare field.
        QTest::newRow("quote inside a field")
            << with("OptFlag2", QStringLiteral("a\"b")) << QString() << 3;
        // The byte is put in after the row became UTF-8, because text held in a QString would be
        // encoded properly and could not give a lone 0xFF.
        QTest::newRow("not UTF-8")
            << with("OptFlag2", QStringLiteral("ZZ")).replace(",ZZ", ",\xff") << QString() << 3;
        // Values export never writes, though the game check alone would take them.
        QTest::newRow("game number with a sign")
            << with("gameno", QStringLiteral("+1")) << QStringLiteral("gameno") << 3;
        QTest::newRow("game number with a blank")
            << with("gameno", QStringLiteral(" 1")) << QStringLiteral("gameno") << 3;
        QTest::newRow("handicap with a blank")
            << with("gameHDCP", QStringLiteral("0 ")) << QStringLiteral("gameHDCP") << 3;
        QTest::newRow("NUL in a text") << with("OptFlag2", QStringLiteral("A%1B").arg(QChar(0)))
                                       << QStringLiteral("OptFlag2") << 3;
        // A record longer than any the program writes, without a line end.
        QTest::newRow("a line without end") << csvOf({later}) + QByteArray(CsvLimit + 10, 'x')
                                            << DbToolMessages::csvRecordTooLong(CsvLimit) << 3;
        // A header that cannot be read is named on line 1.
        QByteArray crOnly = csvOf({later});
        crOnly.replace("\r\n", "\r");
        QTest::newRow("line ends CR only") << crOnly << QString() << 1;
        QTest::newRow("unclosed quote in line 1")
            << QByteArray("\"gamedate,gameno\r\n") + csvOf({later}) << QString() << 1;
        QTest::newRow("not UTF-8 in line 1")
            << QByteArray("\xff") + csvOf({later}) << QString() << 1;
        QTest::newRow("empty file") << QByteArray() << QString() << 1;
        QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << QString() << 1;
        QByteArray noPins = csvOf({later});
        noPins.replace("F7pin,", "");
        QTest::newRow("header lacks a field") << noPins << QStringLiteral("F7pin") << 1;
        QByteArray extra = csvOf({later});
        extra.replace("OptFlag2", "OptFlag2,Comment");
        QTest::newRow("header with an unknown field") << extra << QStringLiteral("Comment") << 1;
    }

    void badRowsAreRefused() {
        QFETCH(QByteArray, csv);
        QFETCH(QString, named);
        QFETCH(int, line);
        const QString db = oneGameFile();
        QVERIFY(!db.isEmpty());
        // Taken before the import, with the one stored game in it.
        const QStringList before = dumpAll(db);
        const QString in = fresh(QStringLiteral("bad.csv"));
        writeFile(in, csv);
        const Run r = tool({QStringLiteral("import"), db, in});
        QCOMPARE(r.status, 1);
        // The line is named, and the field where there is one.
        QVERIFY2(r.err.contains(DbToolMessages::csvLineProblem(in, line, QString())),
                 qPrintable(r.err));
        if (!named.isEmpty())
            QVERIFY2(r.err.contains(named), qPrintable(r.err));
        QVERIFY(r.err.contains(DbToolMessages::nothingImported(QStringLiteral("import"), db)));
        QCOMPARE(dumpAll(db), before);
    }

    // A record of up to 64 KiB is read; one byte more is refused as soon as
    // it is seen, quoted or not, with the limit in words.
    void csvRecordsUpTo64KiB_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("read");
        QTest::newRow("at the limit") << QByteArray(CsvLimit, 'x') << true;
        QTest::newRow("one byte more") << QByteArray(CsvLimit + 1, 'x') << false;
        // 32767 bytes, a comma and 32768 bytes make 65536: the limit counts the record with its
        // commas, not the single field.
        QTest::newRow("fields at the limit")
            << QByteArray(CsvLimit / 2 - 1, 'x') + ',' + QByteArray(CsvLimit / 2, 'y') << true;
        // The opening quote and 65535 bytes fill the limit, so the closing quote is one byte too
        // many. The length is what must be reported, not the stray z after the quote.
        QTest::newRow("quoted, one byte more")
            << '"' + QByteArray(CsvLimit - 1, 'x') + '"' + 'z' << false;
    }
    void csvRecordsUpTo64KiB() {
        QFETCH(QByteArray, record);
        QFETCH(bool, read);
        // A short record stands before and after the long one, to show that the reader is in step
        // when it gets there and goes on properly afterwards.
        QByteArray text = "a\r\n" + record + "\r\nb\r\n";
        // The buffer reads from text itself, which therefore has to live as long as the reader
        // does.
        QBuffer in(&text);
        QVERIFY(in.open(QIODevice::ReadOnly));
        dbtool::CsvReader csv(in);
        QStringList fields;
        QCOMPARE(csv.next(fields), dbtool::CsvReader::Result::Record);
        const dbtool::CsvReader::Result got = csv.next(fields);
        if (read) {
            QCOMPARE(got, dbtool::CsvReader::Result::Record);
            // Joining puts the commas back and the quotes are taken off the expected length. The
            // records are ASCII, so characters and bytes count the same.
            QCOMPARE(fields.join(u',').size(), record.size() - record.count('"'));
            QCOMPARE(csv.next(fields), dbtool::CsvReader::Result::Record);
            QCOMPARE(fields, QStringList{QStringLiteral("b")});
        } else {
            QCOMPARE(got, dbtool::CsvReader::Result::Malformed);
            QCOMPARE(csv.problem(), DbToolMessages::csvRecordTooLong(65536));
        }
    }

    // The columns of a games file come in any order; a field that may be
    // null may be left out (its values are null); a column that is none
    // of the fields, or a field that may not be null left out, is refused
    // by name and nothing is imported.
    void csvColumnsAsGiven_data() {
        QTest::addColumn<QStringList>("columns"); // of scoreFieldNames(), in the file's order
        QTest::addColumn<QStringList>("extra");   // further header names
        QTest::addColumn<QString>("refusal");     // empty: imported
        QStringList all = records::scoreFieldNames();
        QStringList reversed = all;
        // The reverse of the exported order puts the key last, so a reader going by position would
        // fail on the first field.
        std::reverse(reversed.begin(), reversed.end());
        // These three may be null, so leaving them out is allowed; F7pin and gamedate below may
        // not.
        QStringList noOptional = all;
        noOptional.removeAll(QStringLiteral("BowlOption1"));
        noOptional.removeAll(QStringLiteral("BowlOption2"));
        noOptional.removeAll(QStringLiteral("OptFlag2"));
        QStringList noPins = all;
        noPins.removeAll(QStringLiteral("F7pin"));
        QStringList noDate = all;
        noDate.removeAll(QStringLiteral("gamedate"));
        QTest::newRow("as exported") << all << QStringList() << QString();
        QTest::newRow("reversed") << reversed << QStringList() << QString();
        QTest::newRow("optional fields left out") << noOptional << QStringList() << QString();
        QTest::newRow("unknown column")
            << all << QStringList{QStringLiteral("Lane")}
            << DbToolMessages::csvUnknownFields({QStringLiteral("Lane")});
        QTest::newRow("pins left out")
            << noPins << QStringList() << DbToolMessages::csvMissingFields({QStringLiteral("F7pin")});
        QTest::newRow("date left out") << noDate << QStringList()
                                       << DbToolMessages::csvMissingFields({QStringLiteral("gamedate")});
    }
    void csvColumnsAsGiven() {
        QFETCH(QStringList, columns);
        QFETCH(QStringList, extra);
        QFETCH(QString, refusal);
        QStringList game = perfectGame(QStringLiteral("2024/03/01"), 4);
        game[fieldIndex("BowlOption1")] = QStringLiteral("B1");
        game[fieldIndex("OptFlag2")] = QStringLiteral("L");
        QStringList row;
        // Values are picked by column name, so each stays under its own header whatever the order.
        for (const QString& c : columns)
            row << game[fieldIndex(c.toLatin1().constData())];
        // A further column gets a value as well, so the row has as many fields as the header and
        // the unknown name is the sole reason to refuse.
        for (qsizetype i = 0; i < extra.size(); ++i)
            row << QStringLiteral("7");
        const QString in = fresh(QStringLiteral("columns.csv"));
        writeFile(in, ((columns + extra).join(u',') + QStringLiteral("\r\n") + row.join(u',') +
                       QStringLiteral("\r\n"))
                          .toUtf8());
        const QString db = fresh(QStringLiteral("columns.db"));
        QCOMPARE(tool({QStringLiteral("create"), db}).status, 0);
        const Run r = tool({QStringLiteral("import"), db, in});
        if (!refusal.isEmpty()) {
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains(refusal), qPrintable(r.err));
            QCOMPARE(dump(db, QStringLiteral("Score")), QStringList());
            // A refused file has no row to look at.
            return;
        }
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // Every field given lands as given; every one left out is null.
        auto d = platform::Database::open(db);
        QSqlQuery q(d->connection());
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM Score")));
        QVERIFY(q.next());
        // A field left out has to be null and not an empty text, which dump() could not tell
        // apart. An empty value that was given compares equal here, since a null reads as \"\"
        // through toString().
        for (const QString& f : records::scoreFieldNames()) {
            const QVariant v = q.value(f);
            if (columns.contains(f))
                QCOMPARE(v.toString(), game[fieldIndex(f.toLatin1().constData())]);
            else
                QVERIFY2(v.isNull(), qPrintable(f));
        }
    }

    // Numbers are read from the file's digits as they stand, a minus sign
    // included: a negative handicap and its total land as given.
    void negativeNumbersLandAsGiven() {
        // 300 - 10 = 290, so the total agrees with the handicap and the row is a sound one.
        QStringList game = perfectGame(QStringLiteral("2024/03/02"), 1);
        game[fieldIndex("gameHDCP")] = QStringLiteral("-10");
        game[fieldIndex("hdcpScore")] = QStringLiteral("290");
        const QString in = fresh(QStringLiteral("negative.csv"));
        writeFile(in, csvOf({game}));
        const QString db = fresh(QStringLiteral("negative.db"));
        QCOMPARE(tool({QStringLiteral("create"), db}).status, 0);
        const Run r = tool({QStringLiteral("import"), db, in});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        auto d = platform::Database::open(db);
        QSqlQuery q(d->connection());
        QVERIFY(q.exec(QStringLiteral("SELECT gameHDCP, hdcpScore, F1Foul FROM Score")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), -10);
        QCOMPARE(q.value(1).toInt(), 290);
    }

    // Each value lands as its column's kind, as the sheet stores it: an
    // empty optional text as null, numbers as integers.
    void valuesKeepTheirKinds() {
        const QString db = oneGameFile();
        QVERIFY(!db.isEmpty());
        auto d = platform::Database::open(db);
        QSqlQuery q(d->connection());
        QStringList kinds;
        // typeof() is asked of SQLite itself, for each field in the order of scoreFieldNames(),
        // because a value read through Qt as text would no longer show how it is stored.
        for (const QString& f : records::scoreFieldNames())
            kinds << QStringLiteral("typeof(\"%1\")").arg(f);
        QVERIFY(q.exec(QStringLiteral("SELECT %1 FROM Score").arg(kinds.join(u','))));
        QVERIFY(q.next());
        QStringList got;
        for (int i = 0; i < q.record().count(); ++i)
            got << q.value(i).toString();
        // In field order: date and number, 12 racks as text, 12 fouls and 3 scores as integers,
        // then the optional texts. The middle one is null because perfectGame() leaves it empty.
        QStringList want{QStringLiteral("text"), QStringLiteral("integer")};
        want << QStringList(12, QStringLiteral("text")) << QStringList(12, QStringLiteral("integer"))
             << QStringList(3, QStringLiteral("integer")) << QStringLiteral("text")
             << QStringLiteral("null") << QStringLiteral("text");
        // The games' lanes, none.
        want << QStringLiteral("null");
        QCOMPARE(got, want);
    }

    // Games out of key order grow the page cache for the rest of the
    // import; it is as it was once the import is over.
    void pageCacheGrowsForUnsortedGames() {
        const QString path = oneGameFile();
        QVERIFY(!path.isEmpty());
        // The writer is driven here in the test's own process: cache_size belongs to one
        // connection, so a separate tool run would show nothing.
        auto db = platform::Database::open(path);
        const auto cacheSize = [&] {
            QSqlQuery q(db->connection());
            return q.exec(QStringLiteral("PRAGMA cache_size")) && q.next()
                       ? q.value(0).toLongLong()
                       : 0;
        };
        const qint64 before = cacheSize();
        // A complete record made without CSV. Each date has game No 1, so the date alone decides
        // the order of the keys.
        const auto game = [](const QString& date) {
            records::GameRecord g;
            g.key = {date, 1};
            g.pins.fill(QStringLiteral("2222222222"));
            g.gameScore = g.hdcpScore = 300;
            return g;
        };
        db->write([&] {
            // The writer lives inside the write, so it is gone before the size is checked again
            // below.
            dbtool::ImportWriter writer(*db, false);
            // addGame() gives back something that tests false when the game went in.
            QVERIFY(!writer.addGame(game(QStringLiteral("2024/03/01"))));
            QVERIFY(!writer.addGame(game(QStringLiteral("2024/03/02"))));
            QCOMPARE(cacheSize(), before); // in order so far
            // 02/01 comes after 03/02 and is the first key lower than its forerunner; the size
            // grows at this game, not before.
            QVERIFY(!writer.addGame(game(QStringLiteral("2024/02/01"))));
            // Below zero means a size in KiB, and it has to be more than four times the earlier
            // figure.
            QVERIFY(cacheSize() < 0 && -cacheSize() > std::abs(before) * 4);
        });
        QCOMPARE(cacheSize(), before);
        // The stored game and the three added here.
        QCOMPARE(dump(path, QStringLiteral("Score")).size(), 4);
    }

    void keyCollision() {
        const QString db = oneGameFile();
        QVERIFY(!db.isEmpty());
        const QStringList before = dumpAll(db);
        QStringList changed = perfectGame(QStringLiteral("2024/01/01"), 1);
        changed[fieldIndex("OptFlag2")] = QStringLiteral("NEW");
        const QString in = fresh(QStringLiteral("same.csv"));
        writeFile(in, csvOf({perfectGame(QStringLiteral("2023/12/31"), 1), changed}));

        const Run refused = tool({QStringLiteral("import"), db, in});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(
                     DbToolMessages::csvLineProblem(in, 3, DbToolMessages::gameStored())),
                 qPrintable(refused.err));
        QCOMPARE(dumpAll(db), before);

        const Run replaced = tool({QStringLiteral("import"), db, in, QStringLiteral("--replace")});
        QCOMPARE(replaced.status, 0);
        // One game was new, 2023/12/31, and one took the place of a stored game.
        QCOMPARE(replaced.out, DbToolMessages::importedGames(1, 1, db) + u'\n');
        const QStringList after = dump(db, QStringLiteral("Score"));
        QCOMPARE(after.size(), 2);
        // Rows come in key order, so after[0] is 2023/12/31 and after[1] the replaced game.
        QCOMPARE(after[1].split(u'|').at(fieldIndex("OptFlag2")), QStringLiteral("NEW"));

        // --replace never lets one file name a key twice.
        const QString twice = fresh(QStringLiteral("twice.csv"));
        writeFile(twice, csvOf({changed, changed}));
        const Run repeated =
            tool({QStringLiteral("import"), db, twice, QStringLiteral("--replace")});
        QCOMPARE(repeated.status, 1);
        QVERIFY2(repeated.err.contains(
                     DbToolMessages::csvLineProblem(twice, 3, DbToolMessages::keyRepeated())),
                 qPrintable(repeated.err));
        QCOMPARE(dump(db, QStringLiteral("Score")), after);
    }

    void jetFilesArriveExactly_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Jet 4") << QStringLiteral("games-jet4");
        QTest::newRow("Jet 3") << QStringLiteral("games-jet3");
    }

    void jetFilesArriveExactly() {
        QFETCH(QString, name);
        const QString out = fresh(name + QStringLiteral(".db"));
        // The database is checked three ways: against the fixture's CSV, by verify, and against a
        // second database made from that CSV through import.
        const Run r = tool(
            {QStringLiteral("import-mdb"), kFixtures + u'/' + name + QStringLiteral(".mdb"), out});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        const QStringList score = dump(out, QStringLiteral("Score"));
        // Compared with the CSV read by this test's own code, so a mistake shared by import-mdb
        // and import could not hide here.
        QCOMPARE(score, expectedScore(kFixtures + u'/' + name + QStringLiteral(".Score.csv")));
        QCOMPARE(dumpBowlWithNumbers(out),
                 expectedBowl(kFixtures + u'/' + name + QStringLiteral(".Bowl.csv")));
        QCOMPARE(tool({QStringLiteral("verify"), out}).status, 0);
        // The fixture's own CSV imports to the same games.
        const QString viaCsv = fresh(name + QStringLiteral("-csv.db"));
        QCOMPARE(tool({QStringLiteral("create"), viaCsv}).status, 0);
        // The fixture's CSV lacks the fields of later versions, which import takes as null; they
        // come out as empty cells in both dumps.
        QCOMPARE(tool({QStringLiteral("import"), viaCsv,
                       kFixtures + u'/' + name + QStringLiteral(".Score.csv")})
                     .status,
                 0);
        QCOMPARE(dump(viaCsv, QStringLiteral("Score")), score);
    }

    void jetFilesRefused() {
        // A folder with nothing else in it, so that a half-written or temporary file, hidden or
        // not, would show in the listing.
        const QString folder = fresh(QStringLiteral("refused"));
        QVERIFY(QDir().mkpath(folder));
        const QString out = folder + QStringLiteral("/out.db");
        const Run odd = tool({QStringLiteral("import-mdb"),
                              kFixtures + QStringLiteral("/odd-values-jet4.mdb"), out});
        QCOMPARE(odd.status, 1);
        QVERIFY(!QFile::exists(out));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        // Each bad row with its key and its reasons.
        const QString firstRow = DbToolMessages::jetRowProblem(
            QStringLiteral("Score"), QStringLiteral("2001/01/02 No 1"), QString());
        for (const char* field : {"F1pin", "F2Foul", "F4Foul", "F5pin"})
            QVERIFY2(odd.err.contains(firstRow + QLatin1String(field)), field);
        QVERIFY(odd.err.contains(
            DbToolMessages::jetNothingWritten(QStringLiteral("import-mdb"), 250, out)));

        // The same output path can be used again because the refused run left nothing there.
        const Run skipped =
            tool({QStringLiteral("import-mdb"), kFixtures + QStringLiteral("/odd-values-jet4.mdb"),
                  out, QStringLiteral("--skip-bad")});
        QCOMPARE(skipped.status, 0);
        QVERIFY(skipped.out.contains(DbToolMessages::jetSkipped(250)));
        // All 250 games were bad, so Score ends up empty, yet the run succeeds and the four balls
        // arrive: --skip-bad leaves out rows, not tables.
        QCOMPARE(dump(out, QStringLiteral("Score")), QStringList());
        QCOMPARE(dump(out, QStringLiteral("Bowl")).size(), 4);

        // OUT is never overwritten.
        const QByteArray made = contents(out);
        // A sound Jet file this time, so the existing output is the one reason to refuse.
        const Run exists = tool(
            {QStringLiteral("import-mdb"), kFixtures + QStringLiteral("/games-jet4.mdb"), out});
        QCOMPARE(exists.status, 1);
        QCOMPARE(contents(out), made);

        const QString none = folder + QStringLiteral("/none.db");
        const Run noScore = tool({QStringLiteral("import-mdb"),
                                  kFixtures + QStringLiteral("/no-score-table-jet4.mdb"), none});
        QCOMPARE(noScore.status, 1);
        QVERIFY2(noScore.err.contains(DbToolMessages::jetNoTable(QStringLiteral("Score"))),
                 qPrintable(noScore.err));
        QVERIFY(!QFile::exists(none));
    }

    // A damaged file is refused whole, --skip-bad or not: never some of its rows.
    void damagedJetFilesRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        const QByteArray good = contents(kFixtures + QStringLiteral("/games-jet4.mdb"));
        // The message is built with \"|\" in place of the detail and cut there, so only the part
        // before it is compared and libmdb's own wording may vary.
        const auto warning = [](const char* table) {
            return DbToolMessages::jetReadWarning(QLatin1String(table), QStringLiteral("|"))
                .section(QLatin1Char('|'), 0, 0);
        };
        // The last page holds the balls.
        QTest::newRow("cut at a page boundary") << good.left(20 * 4096) << warning("Bowl");
        QByteArray count = good;
        // Jet 4 pages are 4096 bytes long, so this is byte 12 of page 7, counted from 0. XOR with
        // 0x55 is sure to change the byte. One row more than the declared 300 then seems to be
        // there, and a row too many is refused like a missing one.
        count[7 * 4096 + 12] = char(count[7 * 4096 + 12] ^ 0x55); // a row offset of a data page
        QTest::newRow("more rows than declared")
            << count << DbToolMessages::jetRowsMissing(QStringLiteral("Score"), 301, 300);
        QByteArray header = good;
        header[7 * 4096] = char(header[7 * 4096] ^ 0x55); // the kind of a data page
        QTest::newRow("a data page libmdb warns about") << header << warning("Score");
        QByteArray type = good;
        // Byte 0 of a Jet 4 column entry is its type, and the entries are 25 bytes apart:
        // BowlOption1 stands two before OptFlag2, so 13138 - 50 = 13088. The message names the
        // type found, 4, and the one expected, 10.
        type[13088] = 4; // the type of column BowlOption1, a text, made a long integer
        QTest::newRow("a changed column type")
            << type
            << DbToolMessages::jetColumnType(QStringLiteral("Score"), QStringLiteral("BowlOption1"),
                                             4, 10);
        // A column definition that no longer says where rows hold the field:
        // libmdb would read it as empty (or as another column's) in every row.
        const auto damaged = [](const char* field) {
            return DbToolMessages::jetColumnDamaged(QStringLiteral("Score"),
                                                    QLatin1String(field));
        };
        // Takes the bytes by value, so the good file stays as it is for the next row. The new
        // bytes replace as many old ones, which keeps all later offsets true.
        const auto changed = [](QByteArray bytes, qint64 at, QByteArray to) {
            bytes.replace(at, to.size(), to);
            return bytes;
        };
        // OptFlag2's entry begins at 13138 (Jet 4) and 6753 (Jet 3).
        QTest::newRow("a variable column past the row's")
            << changed(good, 13138 + 7, QByteArray("\xff\xff", 2)) << damaged("OptFlag2");
        QTest::newRow("two columns on one bit of the null mask")
            << changed(good, 13138 + 5, QByteArray("\x1e\x00", 2)) << damaged("OptFlag2");
        // F1Foul is 17 entries before OptFlag2: 13138 - 17 x 25 = 12713. XOR with 0x01 turns over
        // the single flag bit that says whether the column has a fixed length.
        QTest::newRow("a number column made variable-length")
            << changed(good, 12713 + 15, QByteArray(1, char(good[12713 + 15] ^ 0x01)))
            << damaged("F1Foul");
        // GameScore is five entries before OptFlag2: 13138 - 125 = 13013. The bytes 00 7F, low
        // byte first, are 32512, far beyond a page of 4096. The length 2 is given because the
        // first byte is a NUL, at which a C string would end.
        QTest::newRow("a fixed column past the fixed part")
            << changed(good, 13013 + 21, QByteArray("\x00\x7f", 2)) << damaged("GameScore");
        const QByteArray jet3 = contents(kFixtures + QStringLiteral("/games-jet3.mdb"));
        QByteArray fourBytes = jet3;
        // Bytes 1 to 4 change and byte 0, the type, stays, so the damage has to be found without
        // the help of a wrong type.
        for (int k = 1; k <= 4; ++k)
            fourBytes[6753 + k] = char(fourBytes[6753 + k] ^ 0x55);
        QTest::newRow("Jet 3: four bytes of a definition") << fourBytes << damaged("OptFlag2");
    }

    void damagedJetFilesRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const QString in = fresh(QStringLiteral("damaged.mdb"));
        writeFile(in, bytes);
        const QString folder = fresh(QStringLiteral("damaged"));
        QVERIFY(QDir().mkpath(folder));
        const QString out = folder + QStringLiteral("/out.db");
        // Both runs use the same output path, which works only because the first leaves nothing
        // there. The result has to be the same with --skip-bad: that option passes over bad rows,
        // not a damaged file.
        for (const QStringList& extra :
             {QStringList{}, QStringList{QStringLiteral("--skip-bad")}}) {
            const Run r = tool(QStringList{QStringLiteral("import-mdb"), in, out} + extra);
            QCOMPARE(r.status, 1);
            // Only the first line is searched, so the real reason has to come first and not after
            // others that follow from it.
            QVERIFY2(r.err.section(QLatin1Char('\n'), 0, 0).contains(why), qPrintable(r.err));
            QVERIFY(r.out.isEmpty());
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        }
    }

    // A file on which libmdb itself crashes (a usage map's row number out of
    // its page) is refused as damaged, and nothing is left behind.
    void crashingJetFileRefused() {
        QByteArray bytes = contents(kFixtures + QStringLiteral("/games-jet4.mdb"));
        // 0x61 is 97, a row number that page 1 does not have.
        bytes[3 * 4096 + 55] = char(0x61); // table Score's usage map: row 97 of page 1
        const QString in = fresh(QStringLiteral("crashing.mdb"));
        writeFile(in, bytes);
        const QString folder = fresh(QStringLiteral("crashing"));
        QVERIFY(QDir().mkpath(folder));
        const QString out = folder + QStringLiteral("/out.db");
        for (const QStringList& extra :
             {QStringList{}, QStringList{QStringLiteral("--skip-bad")}}) {
            const Run r = tool(QStringList{QStringLiteral("import-mdb"), in, out} + extra);
            // Status 2, where damage that the tool finds for itself gives 1. That a status and a
            // message come at all shows that the crash did not end the tool.
            QCOMPARE(r.status, 2);
            // The signal's text comes from strsignal() here as well, since its wording differs
            // between systems and languages.
            QCOMPARE(r.err.trimmed(),
                     DbToolMessages::fileProblem(
                         QStringLiteral("import-mdb"), in,
                         DbToolMessages::jetReaderCrashed(
                             SIGSEGV, QString::fromLocal8Bit(strsignal(SIGSEGV)))));
            QVERIFY(r.out.isEmpty());
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        }
    }

    // How a reader's process ends reaches the caller, which goes on.
    void childEndsAreTold_data() {
        // detail depends on how the child ended: the signal's number after a crash, the exit code
        // after an early exit, 0 otherwise.
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("detail");
        using End = ChildOutcome::End;
        QTest::newRow("finished") << 0 << int(End::Finished) << 0;
        QTest::newRow("crashed") << 1 << int(End::Crashed) << SIGSEGV;
        QTest::newRow("hung") << 2 << int(End::Hung) << 0;
        QTest::newRow("left early") << 3 << int(End::Exited) << 3;
    }

    void childEndsAreTold() {
        QFETCH(int, how);
        QFETCH(int, end);
        QFETCH(int, detail);
        QElapsedTimer clock;
        clock.start();
        const ChildOutcome o = runInChild(
            [how](const ChildSend& send) {
                // Sent before any of the endings below, so it must arrive however the child ends.
                send("part");
                if (how == 1)
                    std::raise(SIGSEGV);
                if (how == 2)
                    ::sleep(30);
                // _Exit leaves without flushing or clean-up, so what was sent must already be on
                // its way to the caller.
                if (how == 3)
                    std::_Exit(3);
                // Reached when how is 0. The sleeping child would get here too, but only after 30
                // seconds, long after it should have been stopped.
                send(" two");
            },
            300);
        QCOMPARE(int(o.end), end);
        QCOMPARE(o.detail, detail);
        // What came before the end is kept and handed over, even from a child that crashed or was
        // stopped.
        QCOMPARE(o.sent, how == 0 ? QByteArray("part two") : QByteArray("part"));
        // Well under the 30 seconds of the sleeping child: the caller may not wait for it to wake.
        QVERIFY(clock.elapsed() < 10000);
    }

    void unreadableJetFilesRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a Jet file") << QByteArray("garbage\n");
        // 100 bytes of a real file: it begins like a Jet file but does not hold even its first
        // page.
        QTest::newRow("cut short")
            << contents(kFixtures + QStringLiteral("/games-jet4.mdb")).left(100);
        QTest::newRow("empty") << QByteArray();
    }

    void unreadableJetFilesRefused() {
        QFETCH(QByteArray, bytes);
        const QString in = fresh(QStringLiteral("broken.mdb"));
        writeFile(in, bytes);
        const QString out = fresh(QStringLiteral("broken.db"));
        const Run r = tool({QStringLiteral("import-mdb"), in, out});
        // Status 1 and the plain message: such a file is turned away in good order, unlike the one
        // that crashes libmdb and gives 2.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(DbToolMessages::jetNotReadable()), qPrintable(r.err));
        QVERIFY(!QFile::exists(out));
    }

    void startUpNamesTheImport() {
        try {
            // Opening has to throw; if it returns, the next line fails the test.
            platform::Database::open(kFixtures + QStringLiteral("/games-jet4.mdb"));
            QFAIL("a Jet file opened");
        } catch (const platform::DbError& e) {
            // The description has to name the command that does read such a file, so the user
            // learns what to do with it.
            QVERIFY2(e.description().contains(QStringLiteral("pinvora-db import-mdb")),
                     qPrintable(e.description()));
        }
    }
};

// No display is needed: the tests run under a QCoreApplication. The .moc file follows because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
