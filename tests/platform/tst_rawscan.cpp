// The C API read: values, nulls, bound parameters and errors on a real file.
#include "platform/core/Database.h"
#include "platform/core/RawScan.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace pinvora::platform;

// Builds a fresh database file in a temporary folder for each test and reads it through RawScan.
// One test steps through a bound selection and checks the column accessors row by row; the other
// expects the constructor to throw. The folder is declared before the database, so the database is
// closed before its file is removed.
class TestRawScan : public QObject {
    Q_OBJECT
private slots:
    void readsBoundSelection();
    void reportsBadSql();
};

void TestRawScan::readsBoundSelection() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mdb"));
    Database::create(path);
    auto db = Database::open(path);
    db->executeBatch(
        QStringLiteral("INSERT INTO Bowl (BowlID, BowlName) VALUES (?, ?)"),
        {{QStringLiteral("A1"), QStringLiteral("ボール")}, {QStringLiteral("B2"), QVariant()}});
    RawScan scan(*db,
                 QStringLiteral("SELECT BowlID, BowlName, length(BowlID) FROM Bowl "
                                "WHERE BowlID >= ? ORDER BY BowlID"),
                 {QStringLiteral("A")});
    QCOMPARE(scan.columnCount(), 3);
    QVERIFY(scan.next());
    QCOMPARE(scan.text(0), std::string_view("A1"));
    QCOMPARE(QString::fromUtf8(scan.text(1).data(), qsizetype(scan.text(1).size())),
             QStringLiteral("ボール"));
    bool ok = false;
    QCOMPARE(scan.integer(2, &ok), 2);
    QVERIFY(ok);
    scan.integer(0, &ok);
    QVERIFY(!ok); // a text is not an integer
    QVERIFY(scan.next());
    QVERIFY(scan.isNull(1));
    // A null reads as empty text, so only isNull tells it from a stored empty string.
    QVERIFY(scan.text(1).empty());
    QVERIFY(!scan.next());
}

void TestRawScan::reportsBadSql() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mdb"));
    Database::create(path);
    auto db = Database::open(path);
    try {
        // The statement has to fail while the scan is being constructed; getting past this line
        // reaches QFAIL.
        RawScan scan(*db, QStringLiteral("SELECT nosuchcolumn FROM Score"));
        QFAIL("a bad statement must throw");
    } catch (const DbError& e) {
        // The description must name the unknown column.
        QVERIFY(e.description().contains(QStringLiteral("nosuchcolumn")));
    }
}

QTEST_GUILESS_MAIN(TestRawScan)
#include "tst_rawscan.moc"
