// pinvora-db history, its bring-back and export --history, on real files
// whose history was written by the store's own updates and deletes.

#include "DbTestSupport.h"
#include "ToolRun.h"

#include "platform/core/Database.h"
#include "records/core/GameHistory.h"
#include "records/core/GameStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora;
using namespace pinvora::records;
using pinvora::test::tool;

namespace {

const QString kDay = QStringLiteral("2024/03/07");

GameRecord game(qint32 no, const QString& attribute, qint16 handicap) {
    GameRecord g;
    g.key = GameKey{kDay, no};
    g.pins.fill(QStringLiteral("1111111111"));
    g.pins[0] = QStringLiteral("2222222222");
    g.handicap = handicap;
    g.attribute = attribute;
    const scoring::ScoreResult r = scoring::CalcScore(engineGame(g));
    g.gameScore = qint16(r.score);
    g.hdcpScore = qint16(r.total);
    return g;
}

} // namespace

class TestHistoryCommand : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int files_ = 0;

    // A file with game 1 updated 5 times and games 2 and 3 deleted: the
    // history holds 7 rows, a minute apart.
    QString fileWithHistory() {
        const QString path = dir_.filePath(QStringLiteral("h%1.db").arg(++files_));
        platform::Database::create(path);
        auto db = platform::Database::open(path);
        GameStore store(*db);
        QDateTime clock(QDate(2024, 3, 7), QTime(20, 0, 0));
        store.setClock([&clock] { return clock; });
        for (int no = 1; no <= 3; ++no)
            store.add(game(no, QStringLiteral("L1"), 12));
        for (int i = 1; i <= 5; ++i) {
            clock = clock.addSecs(60);
            store.moveTo(GameKey{kDay, 1});
            store.update(game(1, QStringLiteral("U%1").arg(i), qint16(i)));
        }
        for (int no = 2; no <= 3; ++no) {
            clock = clock.addSecs(60);
            store.moveTo(GameKey{kDay, no});
            store.remove();
        }
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void listsNewestFirstAsJson() {
        const QString path = fileWithHistory();
        const auto r = tool({"history", path, "--json"});
        QCOMPARE(r.status, 0);
        const QJsonArray all = QJsonDocument::fromJson(r.out.toUtf8()).array();
        QCOMPARE(all.size(), 7);
        const QJsonObject newest = all.first().toObject();
        QCOMPARE(newest.value(u"by").toString(), QStringLiteral("delete"));
        QCOMPARE(newest.value(u"gameno").toInt(), 3);
        QCOMPARE(newest.value(u"replaced_at").toString(), QStringLiteral("2024-03-07T20:07:00"));
        const QJsonObject oldest = all.last().toObject();
        QCOMPARE(oldest.value(u"by").toString(), QStringLiteral("update"));
        QCOMPARE(oldest.value(u"gamedate").toString(), kDay);
        QCOMPARE(oldest.value(u"OptFlag2").toString(), QStringLiteral("L1"));
        QVERIFY(oldest.value(u"gameHDCP").isDouble());
        QCOMPARE(oldest.value(u"gameHDCP").toInt(), 12);
        QCOMPARE(oldest.value(u"GameScore").toInt(), int(game(1, {}, 0).gameScore));
        // An empty text is null.
        QVERIFY(oldest.value(u"BowlOption1").isNull());
        QCOMPARE(oldest.value(u"F1pin").toString(), QStringLiteral("2222222222"));
        // Plain lines, one per kept game.
        const auto plain = tool({"history", path});
        QCOMPARE(plain.status, 0);
        QCOMPARE(plain.out.count(QLatin1Char('\n')), 7);
    }

    // The newest version comes back when no time is given; the one it
    // replaces is kept in turn. A deleted game comes back as it was.
    void bringBackPutsAVersionBack() {
        const QString path = fileWithHistory();
        auto r = tool({"history", path, "--bring-back", "--date", "2024/03/07", "--no", "1",
                       "--at", "2024-03-07T20:01:00"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        r = tool({"history", path, "--bring-back", "--date", "2024/3/7", "--no", "2"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        auto db = platform::Database::open(path);
        GameStore store(*db);
        store.moveTo(GameKey{kDay, 1});
        QCOMPARE(store.currentGame().attribute, QStringLiteral("L1"));
        QCOMPARE(store.currentGame().handicap, qint16(12));
        store.moveTo(GameKey{kDay, 2});
        QCOMPARE(store.currentGame().attribute, QStringLiteral("L1"));
        GameHistory history(*db);
        QCOMPARE(history.count(), 8);
        const HistoryEntry kept = history.newest(1).front();
        QCOMPARE(kept.by, QStringLiteral("bring-back"));
        QCOMPARE(kept.value(u"OptFlag2").toString(), QStringLiteral("U5"));
    }

    void badRequestsChangeNothing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no key") << QStringList{"--bring-back"} << 1;
        QTest::newRow("bad date") << QStringList{"--bring-back", "--date", "2024-03-07", "--no", "1"} << 1;
        QTest::newRow("bad time") << QStringList{"--bring-back", "--date", "2024/03/07", "--no", "1", "--at", "noon"} << 1;
        QTest::newRow("not kept") << QStringList{"--bring-back", "--date", "2024/03/08", "--no", "1"} << 1;
        QTest::newRow("key alone") << QStringList{"--date", "2024/03/07"} << 1;
    }
    void badRequestsChangeNothing() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const QString path = fileWithHistory();
        const QByteArray before = pinvora::test::bytesOf(path);
        const auto r = tool(QStringList{"history", path} + args);
        QCOMPARE(r.status, status);
        QVERIFY(!r.err.isEmpty());
        QCOMPARE(pinvora::test::bytesOf(path), before);
    }

    void exportWritesTheHistory() {
        const QString path = fileWithHistory();
        const QString games = dir_.filePath(QStringLiteral("g%1.csv").arg(files_));
        const QString kept = dir_.filePath(QStringLiteral("k%1.csv").arg(files_));
        const auto r = tool({"export", path, games, "--history", kept});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QFile f(kept);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QVERIFY(lines.first().startsWith("replaced_at,replaced_by,gamedate,gameno,"));
        QCOMPARE(lines.size(), 1 + 7 + 1); // header, rows, the empty end
        QVERIFY(lines[1].startsWith("2024-03-07T20:01:00,update,2024/03/07,1,"));
    }

    // A file of the version before the history lists none and is not changed.
    void olderFileHasNoHistory() {
        const QString path = dir_.filePath(QStringLiteral("older.db"));
        pinvora::test::makeFileOfVersion(path, historyTable().since - 1);
        const QByteArray before = pinvora::test::bytesOf(path);
        const auto r = tool({"history", path, "--json"});
        QCOMPARE(r.status, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).array().size(), 0);
        QCOMPARE(pinvora::test::bytesOf(path), before);
    }
};

QTEST_GUILESS_MAIN(TestHistoryCommand)
#include "tst_history.moc"
