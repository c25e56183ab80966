// The history of the games on real files: every update and delete keeps the
// game as it was in the change's own transaction, a kept game comes back
// (keeping the one it replaces), Ctrl+Z takes back the last change, and an
// older file gets its history at its first write.

#include "DbTestSupport.h"
#include "TestSheet.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/GameHistory.h"
#include "records/core/GameStore.h"
#include "records/core/RecordsMessages.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora;
using namespace pinvora::records;
using namespace pinvora::records::test;

namespace {

const QString kDay = QStringLiteral("2024/03/07");

GameRecord gameWith(const char* firstRack, const QString& attribute, qint16 handicap = 0) {
    GameRecord g;
    g.key = GameKey{kDay, 1};
    g.pins.fill(QStringLiteral("1111111111"));
    g.pins[0] = QString::fromLatin1(firstRack);
    g.handicap = handicap;
    g.attribute = attribute;
    const scoring::Game game = engineGame(g);
    const scoring::ScoreResult r = scoring::CalcScore(game);
    g.gameScore = qint16(r.score);
    g.hdcpScore = qint16(r.total);
    return g;
}

// The league game on lanes 13-14 with what its first two racks record.
GameRecord gameOnLanes() {
    GameRecord g = gameWith("2222222222", QStringLiteral("L1"));
    g.lanes = QStringLiteral("13-14");
    RackContexts racks;
    racks[0].ball1 = QStringLiteral("S1");
    racks[0].lane = 13;
    racks[0].tag = QStringLiteral("pocket");
    racks[1].lane = 14;
    setRackContexts(g, racks);
    return g;
}

} // namespace

class TestGameHistory : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
    std::unique_ptr<platform::Database> db_;
    std::unique_ptr<GameStore> store_;
    QDateTime clock_ = QDateTime(QDate(2024, 3, 7), QTime(20, 15, 3));

    void openStore() {
        db_ = platform::Database::open(path_);
        store_ = std::make_unique<GameStore>(*db_);
        store_->setClock([this] { return clock_; });
    }

    qint64 historyRows() {
        auto rs = db_->openRecordset(QStringLiteral("SELECT count(*) FROM ScoreHistory"));
        return rs.field(0).toLongLong();
    }

private slots:
    void init() {
        clock_ = QDateTime(QDate(2024, 3, 7), QTime(20, 15, 3));
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        path_ = dir_->filePath(QStringLiteral("games.db"));
        platform::Database::create(path_);
        openStore();
    }
    void cleanup() {
        store_.reset();
        db_.reset();
    }

    // The night's league game replaced by a slip and then deleted: both
    // versions are kept, newest first, with when and by what.
    void updateAndDeleteKeepTheGameAsItWas() {
        store_->add(gameWith("2222222222", QStringLiteral("L1"), 12));
        QVERIFY(store_->find(GameKey{kDay, 1}));
        const qint64 first = store_->update(gameWith("1111111111", QString()));
        QVERIFY(first > 0);
        clock_ = clock_.addSecs(60);
        QVERIFY(store_->find(GameKey{kDay, 1}));
        store_->remove();
        QCOMPARE(historyRows(), 2);

        GameHistory history(*db_);
        const std::vector<HistoryEntry> kept = history.newest(10);
        QCOMPARE(int(kept.size()), 2);
        QCOMPARE(kept[0].by, QStringLiteral("delete"));
        QCOMPARE(kept[0].replacedAt, QStringLiteral("2024-03-07T20:16:03"));
        QCOMPARE(kept[0].value(u"OptFlag2"), QVariant()); // the slip's game, attribute empty
        QCOMPARE(kept[1].by, QStringLiteral("update"));
        QCOMPARE(kept[1].id, first);
        QCOMPARE(kept[1].replacedAt, QStringLiteral("2024-03-07T20:15:03"));
        // The league game as it was: attribute, handicap, score.
        const GameRecord league = GameHistory::gameOf(kept[1]);
        QCOMPARE(league, gameWith("2222222222", QStringLiteral("L1"), 12));
        QCOMPARE(kept[1].gameScore().toInt(), int(league.gameScore));
        QVERIFY(league.gameScore > 0);
    }

    // The history row is part of the change: when it cannot be written the
    // game is not replaced, and the reason reaches the caller.
    void historyRowThatCannotBeWrittenFailsTheChange_data() {
        QTest::addColumn<bool>("remove");
        QTest::newRow("update") << false;
        QTest::newRow("delete") << true;
    }
    void historyRowThatCannotBeWrittenFailsTheChange() {
        QFETCH(bool, remove);
        store_->add(gameWith("2222222222", QStringLiteral("L1")));
        {
            pinvora::test::OtherProgram other(path_);
            QVERIFY(other.exec(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE INSERT ON ScoreHistory "
                "BEGIN SELECT RAISE(ABORT, 'history refused'); END")));
        }
        QVERIFY(store_->find(GameKey{kDay, 1}));
        try {
            if (remove)
                store_->remove();
            else
                store_->update(gameWith("1111111111", QString()));
            QFAIL("the change went through without its history row");
        } catch (const platform::DbError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("history refused")), qPrintable(e.text()));
        }
        QVERIFY(store_->find(GameKey{kDay, 1}));
        QCOMPARE(store_->currentGame().attribute, QStringLiteral("L1"));
        QCOMPARE(historyRows(), 0);
    }

    // Bringing back a replaced game keeps the one it replaces; a deleted
    // game comes back as a new one.
    void bringBackKeepsWhatItReplaces() {
        store_->add(gameWith("2222222222", QStringLiteral("L1")));
        QVERIFY(store_->find(GameKey{kDay, 1}));
        store_->update(gameWith("1111111111", QStringLiteral("X")));
        GameHistory history(*db_);
        const HistoryEntry league = history.newest(1).front();
        clock_ = clock_.addSecs(5);
        QVERIFY(history.bringBack(*store_, league));
        QCOMPARE(store_->currentGame().attribute, QStringLiteral("L1"));
        const std::vector<HistoryEntry> kept = history.newest(10);
        QCOMPARE(int(kept.size()), 2);
        QCOMPARE(kept[0].by, QStringLiteral("bring-back"));
        QCOMPARE(kept[0].value(u"OptFlag2").toString(), QStringLiteral("X"));

        store_->remove();
        const HistoryEntry removed = history.newest(1).front();
        QVERIFY(!history.bringBack(*store_, removed));
        QVERIFY(store_->find(GameKey{kDay, 1}));
        QCOMPARE(store_->currentGame().attribute, QStringLiteral("L1"));
        QCOMPARE(history.count(), 3); // history rows are never changed or used up
    }

    // A replaced game is kept with its lanes and the rows of its racks, and
    // comes back with them. A file of the history's version, before games
    // had lanes, gets the history's column at its first write; the game it
    // held is kept without lanes.
    void keptGameKeepsItsLanesAndRacks() {
        store_->add(gameWith("1111111111", QStringLiteral("L1")));
        store_.reset();
        db_.reset();
        const QString made = path_;
        path_ = dir_->filePath(QStringLiteral("history-only.db"));
        pinvora::test::makeFileOfVersion(path_, kContextVersion - 1);
        pinvora::test::copyRecords(made, path_);
        QVERIFY(!pinvora::test::columnsOf(path_, historyTable().name).contains(u"Lanes"));
        openStore();

        QVERIFY(store_->find(GameKey{kDay, 1}));
        store_->update(gameOnLanes());
        QCOMPARE(db_->fileVersion(), kFileVersion);
        QVERIFY(store_->find(GameKey{kDay, 1}));
        store_->update(gameWith("1111111111", QString()));
        GameHistory history(*db_);
        const std::vector<HistoryEntry> kept = history.newest(10);
        QCOMPARE(int(kept.size()), 2);
        QCOMPARE(kept[0].value(u"Lanes").toString(), QStringLiteral("13-14"));
        QVERIFY(kept[0].children.toString().contains(QLatin1String("\"Rack\"")));
        QCOMPARE(GameHistory::gameOf(kept[0]), gameOnLanes());
        QVERIFY(kept[1].value(u"Lanes").toString().isEmpty());
        QVERIFY(GameHistory::gameOf(kept[1]).children.empty());

        QVERIFY(history.bringBack(*store_, kept[0]));
        QVERIFY(store_->find(GameKey{kDay, 1}));
        QCOMPARE(store_->currentGame().lanes, QStringLiteral("13-14"));
        QVERIFY(rackContexts(store_->currentGame()) == rackContexts(gameOnLanes()));
    }

    // The walk of a league night: a restart on game 1, a new game typed,
    // 登録 answered Yes (the designed default) replaces the league game;
    // Ctrl+Z, after a question naming the score, brings it back.
    void undoTakesBackTheLastChange() {
        platform::ScriptedUi ui;
        TestSheet sheet;
        GameCommands commands(sheet, *store_, ui);
        store_->add(gameWith("2222222222", QStringLiteral("L1"), 12));
        sheet.v.year = QStringLiteral("2024");
        sheet.v.month = QStringLiteral("3");
        sheet.v.day = QStringLiteral("7");
        sheet.v.gameNo = QStringLiteral("1");
        sheet.v.game = gameOf({"2222222222", "1111111111"});
        commands.Register(); // Yes: replaced
        QVERIFY(store_->find(GameKey{kDay, 1}));
        QCOMPARE(store_->currentGame().attribute, QString());

        // Unanswered (Return, Escape), the question keeps things as they are.
        commands.Undo();
        QCOMPARE(ui.defaultNoQuestions.last(),
                 RecordsMessages::askUndoChange(
                     kDay, 1, QString::number(gameWith("2222222222", {}).gameScore)));
        QVERIFY(store_->find(GameKey{kDay, 1}));
        QCOMPARE(store_->currentGame().attribute, QString());

        ui.answers = {true};
        commands.Undo();
        QVERIFY(store_->find(GameKey{kDay, 1}));
        QCOMPARE(store_->currentGame(), [] {
            GameRecord g = gameWith("2222222222", QStringLiteral("L1"), 12);
            g.gameScore = g.hdcpScore = 0; // a stored game's reading leaves the scores out
            return g;
        }());
        QCOMPARE(sheet.v.attribute, QStringLiteral("L1"));
        // Nothing is left to take back.
        commands.Undo();
        QCOMPARE(ui.messages.last(), RecordsMessages::nothingToUndo());

        // An added game is removed by Ctrl+Z, into the history.
        sheet.v.gameNo = QStringLiteral("2");
        commands.Register();
        ui.answers = {true};
        commands.Undo();
        QVERIFY(!store_->contains(GameKey{kDay, 2}));
        QCOMPARE(GameHistory(*db_).newest(1).front().key(), (GameKey{kDay, 2}));
    }

    // Closing with a typed game not registered asks, No the default; a
    // registered or empty sheet closes without a word.
    void closingAsksForAnUnregisteredGame() {
        platform::ScriptedUi ui;
        TestSheet sheet;
        GameCommands commands(sheet, *store_, ui);
        QVERIFY(commands.mayClose());
        QVERIFY(ui.questions.isEmpty());
        sheet.v.year = QStringLiteral("2024");
        sheet.v.month = QStringLiteral("3");
        sheet.v.day = QStringLiteral("7");
        sheet.v.gameNo = QStringLiteral("1");
        sheet.v.game = gameOf({"2222222222"});
        QVERIFY(!commands.mayClose());
        QCOMPARE(ui.defaultNoQuestions, QStringList{RecordsMessages::askCloseUnregistered()});
        ui.answers = {true};
        QVERIFY(commands.mayClose());
        commands.Register();
        QVERIFY(commands.mayClose());
        QCOMPARE(ui.questions.size(), 3);
    }

    // Bringing back over a taken key asks first, No the default.
    void bringBackOverATakenKeyAsks() {
        platform::ScriptedUi ui;
        TestSheet sheet;
        GameCommands commands(sheet, *store_, ui);
        store_->add(gameWith("2222222222", QStringLiteral("L1")));
        QVERIFY(store_->find(GameKey{kDay, 1}));
        store_->update(gameWith("1111111111", QStringLiteral("X")));
        GameHistory history(*db_);
        const HistoryEntry league = history.newest(1).front();
        commands.BringBack(league);
        QCOMPARE(ui.defaultNoQuestions.size(), 1);
        QVERIFY(store_->find(GameKey{kDay, 1}));
        QCOMPARE(store_->currentGame().attribute, QStringLiteral("X"));
        ui.answers = {true};
        commands.BringBack(league);
        QVERIFY(store_->find(GameKey{kDay, 1}));
        QCOMPARE(store_->currentGame().attribute, QStringLiteral("L1"));
    }

    // Rows older than the limit go, but never the newest hundred.
    void pruneKeepsTheNewestHundred() {
        store_->add(gameWith("2222222222", QStringLiteral("L1")));
        GameHistory history(*db_);
        for (int i = 0; i < 130; ++i) {
            HistoryEntry e;
            e.replacedAt = QDateTime(QDate(2022, 1, 1), QTime(0, 0))
                               .addSecs(i)
                               .toString(QLatin1String(kHistoryTimeFormat));
            e.by = QStringLiteral("update");
            for (const ScoreField& f : scoreFields())
                e.values << (f.name == QLatin1String("gameno") ? QVariant(i + 1) : QVariant());
            e.values[0] = kDay;
            history.add(e);
        }
        QVERIFY(store_->find(GameKey{kDay, 1}));
        store_->update(gameWith("1111111111", QString())); // kept now: stays
        QCOMPARE(history.prune(clock_, GameHistory::kDefaultKeepDays), 31);
        QCOMPARE(history.count(), 100);
        QCOMPARE(history.newest(1).front().replacedAt, QStringLiteral("2024-03-07T20:15:03"));
        QCOMPARE(history.empty(), 100);
        QCOMPARE(history.count(), 0);
    }

    // A file of the version before the history is read as it is (no
    // history), and its first write brings it up and keeps the game.
    void olderFileGetsItsHistoryAtItsFirstWrite() {
        store_->add(gameWith("2222222222", QStringLiteral("L1")));
        store_.reset();
        db_.reset();
        const QString made = path_;
        path_ = dir_->filePath(QStringLiteral("older.db"));
        pinvora::test::makeFileOfVersion(path_, historyTable().since - 1);
        pinvora::test::copyRecords(made, path_);
        openStore();
        QCOMPARE(db_->fileVersion(), historyTable().since - 1);
        GameHistory history(*db_);
        QVERIFY(!history.held());
        QVERIFY(history.newest(10).empty());
        QVERIFY(store_->find(GameKey{kDay, 1}));
        store_->update(gameWith("1111111111", QString()));
        QCOMPARE(db_->fileVersion(), kFileVersion);
        QVERIFY(history.held());
        QCOMPARE(history.count(), 1);
        QCOMPARE(history.newest(1).front().value(u"OptFlag2").toString(), QStringLiteral("L1"));
    }
};

QTEST_GUILESS_MAIN(TestGameHistory)
#include "tst_gamehistory.moc"
