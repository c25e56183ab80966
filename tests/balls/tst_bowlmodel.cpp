// The ball register's saves with two programs on one file: each program
// writes a changed or deleted ball only while the file still holds it as
// that program read it, and every change touches exactly one row.
#include "balls/core/BallsMessages.h"
#include "balls/core/BowlModel.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/PlatformMessages.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace pinvora;
using balls::BowlModel;
namespace dberr = platform::dberr;

namespace {

// One program: its own connection to the file and its register.
struct Program {
    explicit Program(const QString& path)
        : db(platform::Database::open(path)), model(std::make_unique<BowlModel>(*db)) {
        model->load();
    }
    void type(int row, int column, const QString& text) {
        QVERIFY(model->setData(model->index(row, model->shownColumn(column)), text));
    }
    QString shown(int row, int column) const {
        return model->index(row, model->shownColumn(column)).data().toString();
    }
    std::unique_ptr<platform::Database> db;
    std::unique_ptr<BowlModel> model;
};

QStringList names(platform::Database& db) {
    QStringList out;
    platform::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT BowlID, BowlName, BowlPound FROM Bowl ORDER BY "
                                        "rowid"));
    for (; !rs.Eof(); rs.MoveNext())
        out << rs.field(0).toString() + QLatin1Char('/') + rs.field(1).toString() +
                   QLatin1Char('/') + rs.field(2).toString();
    return out;
}

} // namespace

class TestBowlModel : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int files_ = 0;

    QString newFile(bool keyed = true) {
        const QString path = dir_.filePath(QStringLiteral("b%1.mdb").arg(++files_));
        platform::Database::create(path);
        auto db = platform::Database::open(path);
        if (!keyed) {
            db->execute(QStringLiteral("DROP TABLE Bowl"));
            db->execute(QStringLiteral("CREATE TABLE Bowl (BowlID TEXT, BowlName TEXT, BowlShell "
                                       "TEXT, BowlOpt TEXT, BowlMaker TEXT, BowlPound REAL)"));
        }
        db->executeBatch(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName, BowlPound) VALUES "
                                        "(?, ?, ?)"),
                         {{QStringLiteral("B01"), QStringLiteral("Storm"), 15.0},
                          {QStringLiteral("B02"), QStringLiteral("Hammer"), 14.0}});
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Both programs read the register, then each edits ball B01 (row 0);
    // the first to save writes its edit, the second is refused with a
    // message naming the ball and keeps its edit waiting. Once it reads
    // the file again it can make its edit on the ball as it now is.
    void twoProgramsOnOneBall_data() {
        QTest::addColumn<QString>("first");  // name, weight or delete
        QTest::addColumn<QString>("second"); // name, weight or delete
        QTest::addColumn<QStringList>("afterFirst");
        const QStringList renamed{QStringLiteral("B01/Alpha/15"), QStringLiteral("B02/Hammer/14")};
        const QStringList heavier{QStringLiteral("B01/Storm/16"), QStringLiteral("B02/Hammer/14")};
        const QStringList gone{QStringLiteral("B02/Hammer/14")};
        QTest::newRow("both rename") << "name"
                                     << "name" << renamed;
        QTest::newRow("rename, then weight") << "name"
                                             << "weight" << renamed;
        QTest::newRow("delete, then rename") << "delete"
                                             << "name" << gone;
        QTest::newRow("weight, then delete") << "weight"
                                             << "delete" << heavier;
    }

    void twoProgramsOnOneBall() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, afterFirst);
        const QString path = newFile();
        Program one(path), two(path);
        auto edit = [](Program& p, const QString& what, const QString& name) {
            if (what == QLatin1String("name"))
                p.type(0, balls::kNameColumn, name);
            else if (what == QLatin1String("weight"))
                p.type(0, balls::kWeightColumn, QStringLiteral("16"));
            else
                p.model->removeBalls({0});
        };
        edit(one, first, QStringLiteral("Alpha"));
        edit(two, second, QStringLiteral("Beta"));
        one.model->save();
        QCOMPARE(names(*one.db), afterFirst);

        try {
            two.model->save();
            QFAIL("the second save wrote over the first");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.number(), dberr::ChangedByOther);
            QCOMPARE(e.description(),
                     balls::BallsMessages::changedElsewhere(QStringLiteral("B01")));
        }
        QCOMPARE(names(*two.db), afterFirst);
        QCOMPARE(two.model->pendingRows(), QList<int>{0});
        QCOMPARE(two.model->refusedRow(), 0);
        if (second == QLatin1String("name"))
            QCOMPARE(two.shown(0, balls::kNameColumn), QStringLiteral("Beta"));

        // Read again, the second program edits what is there now.
        two.model->discardChanges();
        QVERIFY(two.model->select());
        two.type(0, balls::kMakerColumn, QStringLiteral("Maker"));
        two.model->save();
        QCOMPARE(two.shown(0, balls::kMakerColumn), QStringLiteral("Maker"));
        QCOMPARE(names(*one.db).size(), afterFirst.size());
    }

    // A table without a key (made elsewhere) may hold the same ball twice:
    // an edit of one would change both, so it is refused and nothing changes.
    void twinRowsAreNotBothChanged() {
        const QString path = newFile(false);
        {
            auto db = platform::Database::open(path);
            db->execute(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName, BowlPound) VALUES "
                                       "('B01', 'Storm', 15.0)"));
        }
        Program p(path);
        const QStringList before = names(*p.db);
        p.type(0, balls::kNameColumn, QStringLiteral("Alpha"));
        try {
            p.model->save();
            QFAIL("an edit of one ball changed two rows");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.number(), dberr::General);
            QVERIFY2(e.description().contains(platform::PlatformMessages::changedRows(2)),
                     qPrintable(e.description()));
        }
        QCOMPARE(names(*p.db), before);
        QCOMPARE(p.model->pendingRows(), QList<int>{0});
    }

    // A text with half a surrogate pair has no UTF-8 form: refused, and
    // nothing is written.
    void textWithoutUtf8FormIsRefused() {
        const QString path = newFile();
        Program p(path);
        const QStringList before = names(*p.db);
        p.type(1, balls::kNameColumn, QStringLiteral("Ham\U0001F3B3").chopped(1));
        try {
            p.model->save();
            QFAIL("the text was written");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.number(), dberr::TypeMismatch);
            QCOMPARE(e.description(),
                     platform::PlatformMessages::invalidText(QStringLiteral("BowlName")));
        }
        QCOMPARE(names(*p.db), before);
        QCOMPARE(p.model->refusedRow(), 1);
    }
};

QTEST_GUILESS_MAIN(TestBowlModel)
#include "tst_bowlmodel.moc"
