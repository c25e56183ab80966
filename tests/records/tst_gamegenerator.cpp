// The made-up games drawn on a thread of their own are the generator's
// games for the same seed and average, in its order, across many batches;
// more than were asked for is a fault of the program.
#include "records/core/GameGenerator.h"

#include <QTest>

#include <stdexcept>

using namespace pinvora::records;

class TestGameGenerator : public QObject {
    Q_OBJECT
private slots:
    void feedGivesTheGeneratorsGames_data() {
        QTest::addColumn<qint64>("games");
        QTest::addColumn<double>("average");
        QTest::newRow("one") << qint64(1) << double(kDefaultAverage);
        QTest::newRow("many batches and a part") << qint64(3001) << double(kDefaultAverage);
        QTest::newRow("another average") << qint64(600) << 210.0;
    }
    void feedGivesTheGeneratorsGames() {
        QFETCH(qint64, games);
        QFETCH(double, average);
        GameGenerator direct(7, games, {average});
        GameFeed fed(7, games, {average});
        for (qint64 i = 0; i < games; ++i) {
            const GeneratedGame a = direct.next();
            const GeneratedGame& b = fed.next();
            QCOMPARE(b.date, a.date);
            QCOMPARE(b.no, a.no);
            QVERIFY(b.game.pins == a.game.pins);
            QVERIFY(b.game.fouls == a.game.fouls);
            QCOMPARE(b.score, a.score);
            QCOMPARE(b.total, a.total);
            QCOMPARE(b.ball1, a.ball1);
            QCOMPARE(b.ball2, a.ball2);
            QCOMPARE(b.attribute, a.attribute);
        }
        QVERIFY_THROWS_EXCEPTION(std::logic_error, fed.next());
    }

    // A feed dropped halfway stops its thread and ends.
    void feedStopsWhenDropped() {
        GameFeed fed(3, 1000000);
        fed.next();
    }
};

QTEST_GUILESS_MAIN(TestGameGenerator)
#include "tst_gamegenerator.moc"
