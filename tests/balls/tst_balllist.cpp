// The ball pick lists: the item text, reading an id back, and filling both
// lists of a window from table Bowl of a real database file.
#include "balls/widgets/BallCombos.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace pinvora;

namespace {

// Checks how balls become lines in a pick list and how an id is read back from such a line. Db
// gives each test that needs one a database file of its own, which the test fills or alters
// through add(), looseTable() or plain SQL. LoadBowlList() then fills two combo boxes from it, and
// items() turns their content into string lists to compare. The text functions ballItemText() and
// ballIdFromItem() are also tested alone, without a file.
struct Db {
    Db() {
        path = dir.filePath(QStringLiteral("balls.mdb"));
        // Creating the file also makes table Bowl, so add() works straight away; the file is then
        // opened as a separate step.
        platform::Database::create(path);
        db = platform::Database::open(path);
    }
    // The values are bound, not pasted into the SQL, so an empty QVariant is stored as NULL.
    void add(const QVariant& id, const QVariant& name) {
        db->execute(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName) VALUES (?, ?)"),
                    {id, name});
    }
    // Table Bowl as another program may have made it: no key, no checks.
    void looseTable() {
        // The created file already has a table of this name, which must go before the looser one
        // can take its place.
        db->execute(QStringLiteral("DROP TABLE Bowl"));
        db->execute(QStringLiteral("CREATE TABLE Bowl (BowlID TEXT, BowlName TEXT, BowlPound REAL, "
                                   "BowlShell TEXT, BowlOpt TEXT, BowlMaker TEXT)"));
    }
    // Declared before db on purpose: members are destroyed in reverse order, so the database is
    // closed before the folder is removed.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<platform::Database> db;
};

QStringList items(const QComboBox& c) {
    QStringList out;
    for (int i = 0; i < c.count(); ++i)
        out << c.itemText(i);
    return out;
}

} // namespace

class TestBallList : public QObject {
    Q_OBJECT
private slots:
    void itemText_data();
    void itemText();
    void idOfNoBallItem_data();
    void idOfNoBallItem();
    void emptyTableLeavesBothListsEmpty_data();
    void emptyTableLeavesBothListsEmpty();
    void filledTable_data();
    void filledTable();
    void tableFromElsewhere();
    void missingTableFails();
};

void TestBallList::itemText_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("readBack");

    // The id is filled up with spaces to six characters, then come a colon, a space and the name.
    // Reading back drops the spaces.
    QTest::newRow("short id") << "A1"
                              << "Storm"
                              << "A1    : Storm"
                              << "A1";
    QTest::newRow("three characters") << "B01"
                                      << "Storm"
                                      << "B01   : Storm"
                                      << "B01";
    QTest::newRow("five characters") << "ABCDE"
                                     << "X"
                                     << "ABCDE : X"
                                     << "ABCDE";
    // Six characters are shown but only five are read back, so an id longer than five does not
    // survive the round trip.
    QTest::newRow("six characters") << "ABCDEF"
                                    << "X"
                                    << "ABCDEF: X"
                                    << "ABCDE";
    // The seventh character is already lost in the item: ABCDEFG shows as ABCDEF and reads back as
    // ABCDE.
    QTest::newRow("seven characters") << "ABCDEFG"
                                      << "Hammer"
                                      << "ABCDEF: Hammer"
                                      << "ABCDE";
    QTest::newRow("no name") << "A1" << QString() << "A1    : "
                             << "A1";
    // An empty id gives five spaces before the colon, one fewer than the six places a filled id
    // takes.
    QTest::newRow("no id") << QString() << "Storm"
                           << "     : Storm"
                           << "";
    QTest::newRow("japanese") << QStringLiteral("球１") << QStringLiteral("紅")
                              << QStringLiteral("球１    : 紅") << QStringLiteral("球１");
    // A character outside the basic plane counts as one and is never split.
    QTest::newRow("wide character")
        << QStringLiteral("\U0001F3B3ABCDE") << "X" << QStringLiteral("\U0001F3B3ABCDE: X")
        << QStringLiteral("\U0001F3B3ABCD");
}

void TestBallList::itemText() {
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, item);
    QFETCH(QString, readBack);
    QCOMPARE(balls::ballItemText(id, name), item);
    QCOMPARE(balls::ballIdFromItem(item), readBack);
}

// The entries that stand for no ball must read back as an empty id, otherwise they would be taken
// for a ball. An empty text does the same.
void TestBallList::idOfNoBallItem_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("sheet") << balls::BallsMessages::sheetNoBall();
    QTest::newRow("statistics") << balls::BallsMessages::statsNoBall();
    QTest::newRow("empty list text") << QString();
}

void TestBallList::idOfNoBallItem() {
    QFETCH(QString, text);
    QCOMPARE(balls::ballIdFromItem(text), QString());
}

void TestBallList::emptyTableLeavesBothListsEmpty_data() {
    QTest::addColumn<QString>("noBall");
    QTest::newRow("sheet") << balls::BallsMessages::sheetNoBall();
    QTest::newRow("statistics") << balls::BallsMessages::statsNoBall();
}

// With no balls in the table even the entry for no ball is left out, and the items from before are
// removed.
void TestBallList::emptyTableLeavesBothListsEmpty() {
    QFETCH(QString, noBall);
    Db d;
    QComboBox a, b;
    a.addItems({QStringLiteral("old 1"), QStringLiteral("old 2")});
    b.addItem(QStringLiteral("old"));
    balls::LoadBowlList(*d.db, &a, &b, noBall);
    QCOMPARE(a.count(), 0);
    QCOMPARE(b.count(), 0);
    QCOMPARE(a.currentIndex(), -1);
    QCOMPARE(b.currentIndex(), -1);
}

void TestBallList::filledTable_data() {
    QTest::addColumn<QString>("noBall");
    QTest::newRow("sheet") << balls::BallsMessages::sheetNoBall();
    QTest::newRow("statistics") << balls::BallsMessages::statsNoBall();
}

void TestBallList::filledTable() {
    QFETCH(QString, noBall);
    Db d;
    d.add(QStringLiteral("A1"), QStringLiteral("Storm"));
    d.add(QStringLiteral("LONGID7"), QStringLiteral("Hammer"));
    d.add(QStringLiteral("N0"), QVariant());
    // The entry for no ball comes first, then the balls in the order they were added. The NULL
    // name of N0 leaves nothing after the colon.
    const QStringList expected{noBall, QStringLiteral("A1    : Storm"),
                               QStringLiteral("LONGID: Hammer"), QStringLiteral("N0    : ")};

    QComboBox a, b;
    b.addItem(QStringLiteral("old"));
    // Twice: a refill replaces the items, it does not add to them.
    for (int round = 0; round < 2; ++round) {
        balls::LoadBowlList(*d.db, &a, &b, noBall);
        QCOMPARE(items(a), expected);
        QCOMPARE(items(b), expected);
        // A combo box selects its first item by itself when filled from empty, so the load has to
        // clear the selection afterwards.
        QCOMPARE(a.currentIndex(), -1);
        QCOMPARE(b.currentIndex(), -1);
    }
    QCOMPARE(balls::ballIdFromItem(a.itemText(0)), QString());
    QCOMPARE(balls::ballIdFromItem(a.itemText(1)), QStringLiteral("A1"));
    // LONGID7 is cut twice, to LONGID in the item and to LONGI when read back.
    QCOMPARE(balls::ballIdFromItem(a.itemText(2)), QStringLiteral("LONGI"));
}

void TestBallList::tableFromElsewhere() {
    // No key: a missing id and duplicate ids are listed as they come.
    Db d;
    d.looseTable();
    // A NULL id looks just like an empty one, five spaces before the colon, and reads back as
    // empty.
    d.add(QVariant(), QStringLiteral("NoId"));
    d.add(QStringLiteral("D1"), QStringLiteral("One"));
    d.add(QStringLiteral("D1"), QStringLiteral("Two"));
    QComboBox a, b;
    balls::LoadBowlList(*d.db, &a, &b, balls::BallsMessages::sheetNoBall());
    const QStringList expected{balls::BallsMessages::sheetNoBall(), QStringLiteral("     : NoId"),
                               QStringLiteral("D1    : One"), QStringLiteral("D1    : Two")};
    // Both D1 rows appear, in the order they were added; nothing is merged or dropped.
    QCOMPARE(items(a), expected);
    QCOMPARE(items(b), expected);
    QCOMPARE(balls::ballIdFromItem(a.itemText(1)), QString());
}

void TestBallList::missingTableFails() {
    Db d;
    d.add(QStringLiteral("A1"), QStringLiteral("Storm"));
    // Dropped after a ball was added, through the same open connection that the load then uses.
    d.db->execute(QStringLiteral("DROP TABLE Bowl"));
    QComboBox a, b;
    a.addItem(QStringLiteral("old"));
    b.addItem(QStringLiteral("old"));
    try {
        balls::LoadBowlList(*d.db, &a, &b, balls::BallsMessages::sheetNoBall());
        // Reached only when the load raises nothing; a DbError goes to the handler below, which
        // checks that its number is the one for a missing table.
        QFAIL("no error for a file without table Bowl");
    } catch (const platform::DbError& e) {
        QCOMPARE(e.number(), platform::dberr::TableNotFound);
    }
    // The old items are gone although the load failed, so neither list goes on offering balls from
    // an earlier fill.
    QCOMPARE(a.count(), 0);
    QCOMPARE(b.count(), 0);
}

// QComboBox is a widget, so this needs the main with a full application rather than the one
// without a GUI.
QTEST_MAIN(TestBallList)
#include "tst_balllist.moc"
