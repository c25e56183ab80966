// Rows that belong to a game, in a table of their own: written, replaced
// and removed with their game in its transaction, kept by an update from
// the sheet (which has no box for them), brought into an older file by its
// version step, and a row whose game is gone named by verify.
#include "DbTestSupport.h"
#include "TestSheet.h"
#include "ToolRun.h"

#include "dbtool/core/DbToolMessages.h"
#include "format/core/RecordFields.h"
#include "platform/core/Database.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/GameStore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace pinvora;
using namespace pinvora::records;
using records::test::TestSheet;

namespace {

// A table of this test's own, as a later version would declare one: a row
// per rack, keyed by the rack's number.
ChildTable rackTable() {
    ChildTable t;
    t.name = QStringLiteral("TestRack");
    t.since = kFileVersion;
    FieldDef rack{QStringLiteral("Rack"), FieldKind::Int16};
    rack.key = true;
    FieldDef ball{QStringLiteral("Ball"), FieldKind::Text, 5};
    ball.nullable = true;
    t.fields = {rack, ball};
    t.ownKey = {QStringLiteral("Rack")};
    return t;
}

QVariantList rackRow(int rack, const QString& ball) {
    return {rack, ball};
}

GameRecord gameWithRacks(int no, std::vector<QVariantList> racks) {
    GameRecord g;
    g.key = {QStringLiteral("2024/05/01"), no};
    for (QString& p : g.pins)
        p = QStringLiteral("1111111111");
    // The test's table is the last one declared.
    g.children.resize(childTables().size());
    g.children.back() = std::move(racks);
    return g;
}

} // namespace

class TestChildRows : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
    std::unique_ptr<platform::Database> db_;
    std::unique_ptr<GameStore> store_;

    QStringList rows() {
        auto rs = db_->openRecordset(QStringLiteral(
            "SELECT gamedate, gameno, Rack, Ball FROM TestRack ORDER BY gameno, Rack"));
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(),
                            rs.field(3).toString());
        return out;
    }

private slots:
    void initTestCase() { detail::declareChildTable(rackTable()); }

    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        path_ = dir_->filePath(QStringLiteral("games.db"));
        platform::Database::create(path_);
        db_ = platform::Database::open(path_);
        store_ = std::make_unique<GameStore>(*db_);
    }

    void cleanup() {
        store_.reset();
        db_.reset();
        dir_.reset();
    }

    void rowsGoWithTheirGame() {
        store_->add(gameWithRacks(1, {rackRow(1, QStringLiteral("S1")), rackRow(2, {})}));
        store_->add(gameWithRacks(2, {rackRow(1, QStringLiteral("X"))}));
        QCOMPARE(rows(), (QStringList{QStringLiteral("2024/05/01 1 1 S1"),
                                      QStringLiteral("2024/05/01 1 2 "),
                                      QStringLiteral("2024/05/01 2 1 X")}));
        QVERIFY(store_->find({QStringLiteral("2024/05/01"), 1}));
        QCOMPARE(store_->currentGame().children.back(),
                 (std::vector<QVariantList>{rackRow(1, QStringLiteral("S1")),
                                            QVariantList{2, QVariant()}}));

        // Replaced with the game, and removed with it.
        store_->update(gameWithRacks(1, {rackRow(3, QStringLiteral("S2"))}));
        QCOMPARE(rows(), (QStringList{QStringLiteral("2024/05/01 1 3 S2"),
                                      QStringLiteral("2024/05/01 2 1 X")}));
        store_->remove();
        QCOMPARE(rows(), QStringList{QStringLiteral("2024/05/01 2 1 X")});
    }

    // A row that cannot be stored takes its game with it: nothing of either
    // is written.
    void aRefusedRowWritesNothing() {
        store_->add(gameWithRacks(1, {rackRow(1, QStringLiteral("S1"))}));
        try {
            store_->add(gameWithRacks(2, {rackRow(1, QStringLiteral("TOOLONG"))}));
            QFAIL("a row wider than its field was stored");
        } catch (const platform::DbError&) {
        }
        try {
            store_->add(gameWithRacks(3, {rackRow(1, {}), rackRow(1, {})}));
            QFAIL("two rows of one key were stored");
        } catch (const platform::DbError&) {
        }
        QCOMPARE(rows(), QStringList{QStringLiteral("2024/05/01 1 1 S1")});
        QVERIFY(!store_->contains({QStringLiteral("2024/05/01"), 2}));
        QVERIFY(!store_->contains({QStringLiteral("2024/05/01"), 3}));
    }

    // 登録 over a stored game keeps the rows the sheet has no box for.
    void anUpdateFromTheSheetKeepsThem() {
        store_->add(gameWithRacks(1, {rackRow(1, QStringLiteral("S1"))}));
        platform::ScriptedUi ui;
        TestSheet sheet;
        sheet.v.year = QStringLiteral("2024");
        sheet.v.month = QStringLiteral("5");
        sheet.v.day = QStringLiteral("1");
        sheet.v.gameNo = QStringLiteral("1");
        sheet.v.game = records::test::gameOf({"2222222222"});
        GameCommands cmd(sheet, *store_, ui);
        ui.answers = {true};
        cmd.Register();
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messages.join(u'|')));
        QCOMPARE(rows(), QStringList{QStringLiteral("2024/05/01 1 1 S1")});
        QVERIFY(store_->find({QStringLiteral("2024/05/01"), 1}));
        QCOMPARE(store_->currentGame().pins[0], QStringLiteral("2222222222"));
    }

    // An older file gets the table by its version step at the first write;
    // until then it is read as it is, its games without rows.
    void anOlderFileGetsTheTable() {
        const QString older = dir_->filePath(QStringLiteral("older.db"));
        pinvora::test::makeFileOfVersion(older, kFileVersion - 1);
        QCOMPARE(pinvora::test::columnsOf(older, QStringLiteral("TestRack")), QStringList());
        auto db = platform::Database::open(older);
        GameStore store(*db);
        store.add(gameWithRacks(1, {rackRow(1, QStringLiteral("S1"))}));
        QCOMPARE(pinvora::test::columnsOf(older, QStringLiteral("TestRack")),
                 (QStringList{QStringLiteral("gamedate"), QStringLiteral("gameno"),
                              QStringLiteral("Rack"), QStringLiteral("Ball")}));
        QVERIFY(store.find({QStringLiteral("2024/05/01"), 1}));
        QCOMPARE(store.currentGame().children.back().size(), size_t(1));
    }

    // A child table is held to the rules of every table the program
    // writes: a trigger on it is refused at open, and so is a table of its
    // name in another shape in a file whose version lacks it; in its very
    // shape there (a file copied without its version), the table and its
    // key index are taken as made.
    void itsTableIsCheckedAtOpen() {
        using platform::PlatformMessages;
        store_.reset();
        db_.reset();
        QVERIFY(pinvora::test::OtherProgram(path_).exec(QStringLiteral(
            "CREATE TRIGGER lost AFTER INSERT ON TestRack BEGIN DELETE FROM Score; END")));
        try {
            platform::Database::open(path_);
            QFAIL("a trigger on a child table was let through");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.description(),
                     PlatformMessages::hasTrigger(path_, QStringLiteral("TestRack"),
                                                  QStringLiteral("lost")));
        }
        const QString other = dir_->filePath(QStringLiteral("other.db"));
        pinvora::test::makeFileOfVersion(other, kFileVersion - 1);
        QVERIFY(pinvora::test::OtherProgram(other).exec(
            QStringLiteral("CREATE TABLE TestRack (gamedate TEXT, gameno INTEGER, Rack INTEGER)")));
        try {
            platform::Database::open(other);
            QFAIL("a child table of another shape was let through");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.description(),
                     PlatformMessages::otherShape(other, QStringLiteral("TestRack"), kFileVersion,
                                                  PlatformMessages::shapeLacksField("Ball")));
        }
        const QString copied = dir_->filePath(QStringLiteral("copied.db"));
        pinvora::test::makeFileOfVersion(copied, kFileVersion);
        QVERIFY(pinvora::test::OtherProgram(copied).exec(
            QStringLiteral("PRAGMA user_version = %1").arg(kFileVersion - 1)));
        auto db = platform::Database::open(copied);
        GameStore(*db).add(gameWithRacks(1, {rackRow(1, QStringLiteral("S1"))}));
        QCOMPARE(db->fileVersion(), kFileVersion);
    }

    // verify names each row whose game is not there.
    void verifyNamesARowWithoutItsGame() {
        store_->add(gameWithRacks(1, {rackRow(1, QStringLiteral("S1"))}));
        store_.reset();
        db_.reset();
        {
            pinvora::test::OtherProgram other(path_);
            QVERIFY(other.exec(QStringLiteral("DELETE FROM Score")));
        }
        const pinvora::test::ToolRun r = pinvora::test::tool({QStringLiteral("verify"), path_});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.out.contains(dbtool::DbToolMessages::tableRowLabel(QStringLiteral("TestRack"), 1) +
                                dbtool::DbToolMessages::noGameForRow(QStringLiteral("2024/05/01"),
                                                                     QStringLiteral("1"))),
                 qPrintable(r.out));
    }
};

QTEST_GUILESS_MAIN(TestChildRows)
#include "tst_childrows.moc"
