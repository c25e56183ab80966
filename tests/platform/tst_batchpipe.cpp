// The batch pipe between two threads: every item arrives once and in
// order, the giving side never runs more than its batches ahead, and an
// end or an error of either side reaches the other, which stops waiting.
#include "platform/core/BatchPipe.h"

#include <QTest>

#include <atomic>
#include <stdexcept>
#include <thread>

using pinvora::platform::BatchPipe;

class TestBatchPipe : public QObject {
    Q_OBJECT
private slots:
    void everyItemOnceInOrder_data() {
        QTest::addColumn<int>("items");
        QTest::newRow("none") << 0;
        QTest::newRow("less than a batch") << 5;
        QTest::newRow("whole batches") << 64;
        QTest::newRow("many batches and a part") << 10007;
    }
    void everyItemOnceInOrder() {
        QFETCH(int, items);
        BatchPipe<int> pipe(16, 3);
        std::thread giver([&] {
            for (int next = 0; next < items;) {
                auto b = pipe.fill();
                for (; next < items && b->size() < pipe.batchSize(); ++next)
                    b->push_back(next);
                pipe.hand(std::move(*b));
            }
            pipe.close();
        });
        int expected = 0;
        while (auto b = pipe.take()) {
            for (int v : *b)
                QCOMPARE(v, expected++);
            pipe.giveBack(std::move(*b));
        }
        giver.join();
        QCOMPARE(expected, items);
    }

    // With every batch in flight the giver waits until one comes back.
    void giverWaitsForABatchBack() {
        BatchPipe<int> pipe(1, 2);
        for (int i = 0; i < 2; ++i) {
            auto b = pipe.fill();
            b->push_back(i);
            pipe.hand(std::move(*b));
        }
        std::atomic<bool> gotThird{false};
        std::thread giver([&] {
            if (pipe.fill())
                gotThird = true;
        });
        QTest::qWait(50);
        QVERIFY(!gotThird);
        auto first = pipe.take();
        QCOMPARE(first->front(), 0);
        pipe.giveBack(std::move(*first));
        giver.join();
        QVERIFY(gotThird);
    }

    // An error of one side is thrown at the other's next wait; a stop ends
    // both sides' waits with nothing, what was queued dropped.
    void errorAndStopReachTheOtherSide() {
        BatchPipe<int> failed(4, 1);
        auto b = failed.fill(); // the giver holds the only batch
        std::atomic<bool> takerSawIt{false};
        std::thread taker([&] {
            try {
                failed.take();
            } catch (const std::runtime_error&) {
                takerSawIt = true;
            }
        });
        failed.fail(std::make_exception_ptr(std::runtime_error("given badly")));
        taker.join();
        QVERIFY(takerSawIt);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, failed.fill());
        QVERIFY(failed.error());

        BatchPipe<int> stopped(4, 1);
        auto only = stopped.fill();
        only->push_back(1);
        stopped.hand(std::move(*only));
        std::atomic<bool> gotOne{true};
        std::thread giver([&] { gotOne = stopped.fill().has_value(); });
        QTest::qWait(20);
        stopped.stop();
        giver.join();
        QVERIFY(!gotOne);
        QVERIFY(!stopped.take());
    }
};

QTEST_GUILESS_MAIN(TestBatchPipe)
#include "tst_batchpipe.moc"
