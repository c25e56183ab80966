// Files that are not a database this program can use: garbage, a file cut
// to half or to its first bytes, an Access/Jet file, a file without table
// Score, table Bowl or index DateNo, a folder, no file at all. Opening must
// fail with the error that says which, "pinvora-db verify" must exit 2 with
// the same reason, and neither may change the file.

#include "FaultSupport.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/PlatformMessages.h"
#include "dbtool/core/DbTool.h"
#include "records/core/GameStore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace faults;
namespace dberr = pinvora::platform::dberr;
using pinvora::platform::Database;
using pinvora::platform::DbError;

namespace {

// Runs the tool inside the test process, so its exit status is a plain return value and its two
// outputs land in the caller's strings. Text is added to those strings, so callers pass fresh
// ones.
int runTool(const QStringList& args, QString& out, QString& err) {
    QTextStream o(&out), e(&err);
    const int status = pinvora::dbtool::runDbTool(args, o, e);
    o.flush();
    e.flush();
    return status;
}

// A database file of the program holding many games, so that it spans many
// pages.
QString generated(const QTemporaryDir& dir, const QString& name, int games) {
    const QString path = dir.filePath(name);
    QString out, err;
    // A failure is only logged and the path comes back all the same: QVERIFY returns without a
    // value, so it cannot stand in a function that returns one.
    if (runTool(
            {QStringLiteral("generate"), path, QStringLiteral("--games"), QString::number(games)},
            out, err) != 0)
        qWarning("generate failed: %s", qPrintable(err));
    return path;
}

// Runs the statements in order and stops at the first that fails, after logging it.
bool runSql(const QString& path, const QStringList& statements) {
    RawConnection c(path);
    if (!c.ok())
        return false;
    for (const QString& sql : statements) {
        // Each statement has its own query, finished before the next one starts and before the
        // connection closes. A query still open on a table could make SQLite refuse to drop it.
        QSqlQuery q(c.db());
        if (!q.exec(sql)) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}

// Opening with WriteOnly cuts an existing file to nothing first, so shorter bytes replace the
// whole of it. An empty array makes an empty file and counts as success (0 == 0).
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Gives an empty array when the file cannot be opened. The rows for a folder and for no file rely
// on this: they compare empty with empty before and after.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the bad file of a row; returns its path.
QString makeBadFile(const QTemporaryDir& dir, const QString& kind) {
    // The "no file" row looks for this file name in the error text, so the two must change
    // together.
    const QString path = dir.filePath(QStringLiteral("bad.mdb"));
    // Starts from a good database made by the program itself, so that the damage done to it
    // afterwards is the only reason to refuse it.
    const auto fresh = [&] {
        Database::create(path);
        return path;
    };
    // The kinds are matched by their exact text. A kind that fits no branch makes no file, and the
    // test then stops at its check that the file exists.
    if (kind == QLatin1String("garbage")) {
        // A fixed seed gives the same bytes in every run, so a failure can be repeated.
        QRandomGenerator rng(99);
        QByteArray b(8192, '\0');
        for (char& c : b)
            c = char(rng.bounded(256));
        writeFile(path, b);
    } else if (kind == QLatin1String("text")) {
        writeFile(path, "gamedate,gameno\n1997/09/30,1\n");
    } else if (kind == QLatin1String("empty")) {
        writeFile(path, {});
    } else if (kind == QLatin1String("garbage after a SQLite header")) {
        QByteArray b = readFile(fresh());
        // SQLite's file header is the first 100 bytes and stays whole; page 1's own content starts
        // right behind it. The value changes with the position: at i = 100, 100 * 31 = 3100, whose
        // low byte is 0x1C, and 0xA5 ^ 0x1C gives 0xB9, which is no SQLite page type.
        for (qsizetype i = 100; i < b.size(); ++i)
            b[i] = char(0xA5 ^ (i * 31));
        writeFile(path, b);
    } else if (kind == QLatin1String("first bytes only")) {
        const QByteArray b = readFile(fresh());
        // 50 bytes keep the 16-byte SQLite signature but not the whole 100-byte header, so the
        // file is recognised and yet cut off.
        writeFile(path, b.left(50));
    } else if (kind == QLatin1String("truncated to half")) {
        const QString big = generated(dir, QStringLiteral("big.mdb"), 2000);
        QByteArray b = readFile(big);
        QFile::remove(big);
        // The header that survives still gives the page count of the whole file, which the
        // remaining half contradicts.
        writeFile(path, b.left(b.size() / 2));
    } else if (kind.startsWith(QLatin1String("Jet"))) {
        const QString name = kind.endsWith(QLatin1Char('3'))
                                 ? QStringLiteral("games-jet3.mdb")
                                 : QStringLiteral("no-score-table-jet4.mdb");
        QFile::copy(QStringLiteral(PINVORA_FAULT_FIXTURES "/") + name, path);
        // The copy takes over the fixture's permissions. Made writable, it would show a stray
        // write in the comparison of bytes instead of having it blocked.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    } else if (kind == QLatin1String("no table Score")) {
        runSql(fresh(), {QStringLiteral("DROP TABLE Score")});
    } else if (kind == QLatin1String("no table Bowl")) {
        runSql(fresh(), {QStringLiteral("DROP TABLE Bowl")});
    } else if (kind == QLatin1String("no index DateNo")) {
        runSql(fresh(), {QStringLiteral("DROP INDEX DateNo")});
    } else if (kind == QLatin1String("DateNo on other fields")) {
        // The index has the right name but its fields in the wrong order, so finding it by name
        // alone is not enough.
        runSql(fresh(), {QStringLiteral("DROP INDEX DateNo"),
                         QStringLiteral("CREATE INDEX DateNo ON Score (gameno, gamedate)")});
    } else if (kind == QLatin1String("Score without its fields")) {
        // Dropping the table drops its index too, so DateNo can be created again without a clash.
        // With the index in place the missing fields are what is left to report, and the first of
        // them after F1pin is F2pin, which the row expects.
        runSql(fresh(),
               {QStringLiteral("DROP TABLE Score"),
                QStringLiteral("CREATE TABLE Score (gamedate TEXT, gameno INTEGER, F1pin TEXT)"),
                QStringLiteral("CREATE UNIQUE INDEX DateNo ON Score (gamedate, gameno)")});
    } else if (kind == QLatin1String("a folder")) {
        QDir().mkpath(path);
    } else if (kind == QLatin1String("no file")) {
        // nothing there
    }
    return path;
}

// The messages opening a file of the kind may begin with.
QStringList saysFor(const QString& kind, const QString& path) {
    using M = pinvora::platform::PlatformMessages;
    if (kind == QLatin1String("garbage") || kind == QLatin1String("text"))
        return {M::notSqlite(path)};
    if (kind == QLatin1String("empty"))
        return {M::emptyFile(path)};
    if (kind == QLatin1String("first bytes only"))
        return {M::headerCutOff(path)};
    if (kind == QLatin1String("truncated to half"))
        return {M::cutOff(path), M::corrupt()};
    if (kind.startsWith(QLatin1String("Jet")))
        return {M::jetFile(path)};
    if (kind == QLatin1String("a folder"))
        return {M::isAFolder(path)};
    // An empty list matches no description, so a new row with an empty "says" and a number of 0 or
    // more fails until its kind is added above.
    return {};
}

} // namespace

class BadFilesTest : public QObject {
    Q_OBJECT

private slots:
    void openRefusesWithReason_data();
    void openRefusesWithReason();
    void damagedPageIsReportedByVerify();
};

void BadFilesTest::openRefusesWithReason_data() {
    QTest::addColumn<QString>("kind");
    // -1 stands for "Corrupt or NotADatabase, either will do"; the test tells it apart by its
    // sign.
    QTest::addColumn<int>("number");
    // A name the description must hold; "" where it must be one of the
    // kind's messages (saysFor).
    QTest::addColumn<QString>("says");
    QTest::newRow("garbage") << "garbage" << dberr::NotADatabase << "";
    QTest::newRow("text") << "text" << dberr::NotADatabase << "";
    QTest::newRow("empty") << "empty" << dberr::NotADatabase << "";
    QTest::newRow("garbage after a SQLite header") << "garbage after a SQLite header" << -1 << "";
    QTest::newRow("first bytes only") << "first bytes only" << dberr::Corrupt << "";
    QTest::newRow("truncated to half") << "truncated to half" << dberr::Corrupt << "";
    QTest::newRow("Jet 3") << "Jet 3" << dberr::NotADatabase << "";
    QTest::newRow("Jet 4") << "Jet 4" << dberr::NotADatabase << "";
    QTest::newRow("no table Score") << "no table Score" << dberr::TableNotFound << "Score";
    QTest::newRow("no table Bowl") << "no table Bowl" << dberr::TableNotFound << "Bowl";
    QTest::newRow("no index DateNo") << "no index DateNo" << dberr::IndexNotFound << "DateNo";
    QTest::newRow("DateNo on other fields")
        << "DateNo on other fields" << dberr::IndexNotFound << "DateNo";
    QTest::newRow("Score without its fields")
        << "Score without its fields" << dberr::ItemNotFound << "F2pin";
    QTest::newRow("a folder") << "a folder" << dberr::CannotOpenFile << "";
    QTest::newRow("no file") << "no file" << dberr::FileNotFound << "bad.mdb";
}

void BadFilesTest::openRefusesWithReason() {
    QFETCH(QString, kind);
    QFETCH(int, number);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = makeBadFile(dir, kind);
    const QByteArray before = readFile(path);
    if (kind != QLatin1String("a folder") && kind != QLatin1String("no file"))
        QVERIFY(QFile::exists(path));

    // Stays 0 if nothing is thrown, which the check after the block takes as "the file opened".
    int got = 0;
    QString description;
    try {
        // Either the opening or the store's constructor may throw. Both objects are gone at the
        // end of the block, so the file is closed before the tool opens it and before its bytes
        // are compared.
        auto db = Database::open(path);
        pinvora::records::GameStore store(*db);
    } catch (const DbError& e) {
        got = e.number();
        description = e.description();
    }
    QVERIFY2(got != 0, "the file opened");
    qInfo("%s: %d %s", qPrintable(kind), got, qPrintable(description));
    if (number >= 0) {
        QCOMPARE(got, number);
        if (says.isEmpty()) {
            const QStringList messages = saysFor(kind, path);
            QVERIFY2(std::any_of(messages.begin(), messages.end(),
                                 [&](const QString& m) { return description.startsWith(m); }),
                     qPrintable(description));
        } else {
            QVERIFY2(description.contains(says, Qt::CaseInsensitive), qPrintable(description));
        }
    } else {
        // A damaged file, however SQLite tells it.
        QVERIFY2(got == dberr::Corrupt || got == dberr::NotADatabase, qPrintable(description));
    }

    QString out, err;
    QCOMPARE(runTool({QStringLiteral("verify"), path}, out, err), 2);
    // Checked against what was thrown above, not against the row, so the tool must give the very
    // reason and number that opening gives.
    QVERIFY2(err.contains(description), qPrintable(err));
    QVERIFY2(err.contains(QString::number(got)), qPrintable(err));

    // Neither touched the file.
    QCOMPARE(readFile(path), before);
    // SQLite keeps its rollback journal under this name; one left behind would mean that a write
    // had begun.
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")) || kind == QLatin1String("a folder"));
}

void BadFilesTest::damagedPageIsReportedByVerify() {
    // A page inside the table, not its root: the file opens, but reading all
    // games meets the damage, and verify says so instead of a count.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = generated(dir, QStringLiteral("games.mdb"), 2000);
    QByteArray b = readFile(path);
    // SQLite stores the page size at offset 16, high byte first: 0x10 0x00 gives 16 * 256 = 4096.
    // The casts keep a byte of 0x80 or more from turning negative where char is signed.
    const int pageSize = (quint8(b[16]) << 8) | quint8(b[17]);
    // With more than 20 pages the middle one lies well away from page 1, which holds the schema
    // needed to open the file.
    QVERIFY(b.size() / pageSize > 20);
    // Dividing down to whole pages before multiplying keeps the offset on a page boundary: 409600
    // bytes of 4096 are 100 pages, half is 50, and the offset is 204800.
    const qsizetype at = qsizetype(b.size() / pageSize / 2) * pageSize;
    // The first byte becomes 0x5A, which is no SQLite page type. The file keeps its length, so it
    // is not taken for one that was cut off.
    for (qsizetype i = 0; i < pageSize; ++i)
        b[at + i] = char(0x5A ^ (i * 7));
    QVERIFY(writeFile(path, b));

    QString out, err;
    QCOMPARE(runTool({QStringLiteral("verify"), path}, out, err), 2);
    QVERIFY2(err.contains(QString::number(dberr::Corrupt)), qPrintable(err));
    qInfo("verify: %s", qPrintable(err.trimmed()));
}

// No window is needed here, so the test runs without a display. The include below is needed
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(BadFilesTest)
#include "tst_badfiles.moc"
