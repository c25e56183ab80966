// The draft of a game typed and not registered, kept where the program
// ends without a chance to ask and offered at the next start on the same
// file: on a real database file and a drafts folder of the test's own.

#include "DbTestSupport.h"
#include "TestSheet.h"

#include "platform/core/Database.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/GameStore.h"
#include "records/core/RecordsMessages.h"
#include "records/core/SheetDraft.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora;
using namespace pinvora::records;
using pinvora::records::test::TestSheet;
using pinvora::records::test::gameOf;

class TestSheetDraft : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString path_, folder_;
    std::unique_ptr<platform::Database> db_;
    std::unique_ptr<GameStore> store_;

    // A game typed on the sheet: a strike, a spare, lanes and a rack's tag.
    static void typeGame(TestSheet& sheet) {
        sheet.v.year = QStringLiteral("2024");
        sheet.v.month = QStringLiteral("3");
        sheet.v.day = QStringLiteral("7");
        sheet.v.gameNo = QStringLiteral("2");
        sheet.v.game = gameOf({"2222222222", "2222233333"}, "12");
        sheet.v.game.fouls[3] = true;
        sheet.v.attribute = QStringLiteral(" L1");
        sheet.v.ball1Id = QStringLiteral("S1");
        sheet.v.lanes = QStringLiteral("13-14");
        sheet.v.racks[0].tag = QStringLiteral("pocket");
        sheet.v.racks[1].lane = 14;
        sheet.v.racks[1].ball2 = QStringLiteral("P2");
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        path_ = dir_->filePath(QStringLiteral("games.mdb"));
        folder_ = dir_->filePath(QStringLiteral("data/drafts"));
        platform::Database::create(path_);
        db_ = platform::Database::open(path_);
        store_ = std::make_unique<GameStore>(*db_);
    }
    void cleanup() {
        store_.reset();
        db_.reset();
        dir_.reset();
    }

    // Kept, then offered at the next start: Yes puts every box back as it
    // was typed, and the draft goes.
    void aDraftComesBackOnYes() {
        platform::ScriptedUi ui;
        TestSheet sheet;
        typeGame(sheet);
        GameCommands commands(sheet, *store_, ui);
        SheetDrafts drafts(folder_);
        QVERIFY(keepDraft(drafts, path_, sheet, commands));
        QVERIFY(ui.questions.isEmpty()); // nobody could be asked
        QVERIFY(drafts.has(path_));

        TestSheet next; // the next start's sheet
        offerDraft(drafts, path_, next, ui);
        QCOMPARE(ui.questions,
                 QStringList{RecordsMessages::askDraftBack(QStringLiteral("2024/3/7"),
                                                           QStringLiteral("2"))});
        QVERIFY(ui.defaultNoQuestions.isEmpty()); // Return keeps the game
        QCOMPARE(next.shows, 1);
        const SheetValues& a = next.v;
        const SheetValues& b = sheet.v;
        QCOMPARE(a.year + a.month + a.day + a.gameNo, b.year + b.month + b.day + b.gameNo);
        QVERIFY(a.game.pins == b.game.pins);
        QVERIFY(a.game.fouls == b.game.fouls);
        QCOMPARE(a.game.handicap, b.game.handicap);
        QCOMPARE(a.attribute, b.attribute);
        QCOMPARE(a.ball1Id, b.ball1Id);
        QCOMPARE(a.lanes, b.lanes);
        QVERIFY(a.racks == b.racks);
        QVERIFY(!drafts.has(path_));
        // Offered once.
        offerDraft(drafts, path_, next, ui);
        QCOMPARE(ui.questions.size(), 1);
    }

    // No leaves the sheet as the start made it; the draft goes all the same.
    void noLeavesTheSheet() {
        platform::ScriptedUi ui;
        TestSheet sheet;
        typeGame(sheet);
        GameCommands commands(sheet, *store_, ui);
        SheetDrafts drafts(folder_);
        QVERIFY(keepDraft(drafts, path_, sheet, commands));
        TestSheet next;
        ui.answers = {false};
        offerDraft(drafts, path_, next, ui);
        QCOMPARE(ui.questions.size(), 1);
        QCOMPARE(next.shows, 0);
        QVERIFY(!drafts.has(path_));
    }

    // Nothing is kept for an empty sheet or a game registered as shown; a
    // draft is offered only on its own file, which another file's start
    // leaves alone.
    void onlyAnUnregisteredGameOfItsFile() {
        platform::ScriptedUi ui;
        TestSheet sheet;
        GameCommands commands(sheet, *store_, ui);
        SheetDrafts drafts(folder_);
        QVERIFY(!keepDraft(drafts, path_, sheet, commands));
        typeGame(sheet);
        commands.Register();
        QVERIFY(!commands.shownGameUnregistered());
        QVERIFY(!keepDraft(drafts, path_, sheet, commands));
        QVERIFY(!QDir(folder_).exists() || QDir(folder_).isEmpty());

        sheet.v.game.pins[5][0] = scoring::FirstBall; // changed after 登録
        QVERIFY(keepDraft(drafts, path_, sheet, commands));
        const QString other = dir_->filePath(QStringLiteral("other.mdb"));
        platform::Database::create(other);
        TestSheet next;
        const qsizetype asked = ui.questions.size();
        offerDraft(drafts, other, next, ui);
        QCOMPARE(ui.questions.size(), asked);
        QVERIFY(drafts.has(path_));
        // The same file by another name is the same file.
        offerDraft(drafts, dir_->filePath(QStringLiteral("data/../games.mdb")), next, ui);
        QCOMPARE(next.shows, 1);
        QVERIFY(!drafts.has(path_));
    }

    // A draft that cannot be read is named and goes; nothing reaches the sheet.
    void anUnreadableDraftIsNamed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("{\"year\": ");
        QTest::newRow("pins of no rack") << QByteArray("{}");
        QTest::newRow("empty") << QByteArray();
    }
    void anUnreadableDraftIsNamed() {
        QFETCH(QByteArray, bytes);
        platform::ScriptedUi ui;
        SheetDrafts drafts(folder_);
        QVERIFY(QDir().mkpath(folder_));
        QFile f(drafts.pathOf(path_));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        TestSheet next;
        offerDraft(drafts, path_, next, ui);
        QCOMPARE(ui.messages, QStringList{RecordsMessages::draftUnreadable(f.fileName())});
        QVERIFY(ui.questions.isEmpty());
        QCOMPARE(next.shows, 0);
        QVERIFY(!drafts.has(path_));
    }

    // A folder that cannot be made keeps nothing and says so to the caller.
    void aFolderThatCannotBeMade() {
        platform::ScriptedUi ui;
        TestSheet sheet;
        typeGame(sheet);
        GameCommands commands(sheet, *store_, ui);
        QFile blocker(dir_->filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SheetDrafts drafts(dir_->filePath(QStringLiteral("file/drafts")));
        QVERIFY(!keepDraft(drafts, path_, sheet, commands));
    }
};

QTEST_GUILESS_MAIN(TestSheetDraft)
#include "tst_sheetdraft.moc"
