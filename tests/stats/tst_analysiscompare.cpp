// Two selections compared: the difference of two rates and its interval by
// Newcombe's hybrid score method against the worked values of his paper
// (Statistics in Medicine 17, 1998, table II), the bounds' rules over every
// count of a few small sizes, and the rows of two selections of a real file.
#include "StatsFixture.h"

#include "stats/core/AnalysisCompare.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/RateEvidence.h"
#include "stats/core/StatsMessages.h"

#include <cmath>

using namespace pinvora;
using namespace pinvora::stats;
using namespace statsfixture;

namespace {

RateDifference differenceOf(qint64 hitsA, qint64 chancesA, qint64 hitsB, qint64 chancesB) {
    return rateDifference(rateInterval(hitsA, chancesA), rateInterval(hitsB, chancesB));
}

const CompareRow& rowOf(const std::vector<CompareRow>& rows, const char* hits) {
    for (const CompareRow& r : rows)
        if (QLatin1String(r.hits) == QLatin1String(hits))
            return r;
    qFatal("no row of %s", hits);
}

} // namespace

class TestAnalysisCompare : public QObject {
    Q_OBJECT
private slots:
    void newcombeWorkedValues_data();
    void newcombeWorkedValues();
    void boundsOverEveryCount();
    void noChancesOnOneSide();
    void twoSelectionsOfAFile();
};

void TestAnalysisCompare::newcombeWorkedValues_data() {
    QTest::addColumn<int>("hitsA");
    QTest::addColumn<int>("chancesA");
    QTest::addColumn<int>("hitsB");
    QTest::addColumn<int>("chancesB");
    QTest::addColumn<double>("difference");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    // Newcombe's eight examples, his method 10 (score, no continuity correction).
    QTest::newRow("56/70 vs 48/80") << 56 << 70 << 48 << 80 << 0.2 << 0.0524 << 0.3339;
    QTest::newRow("9/10 vs 3/10") << 9 << 10 << 3 << 10 << 0.6 << 0.1705 << 0.8090;
    QTest::newRow("6/7 vs 2/7") << 6 << 7 << 2 << 7 << 0.5714 << 0.0582 << 0.8062;
    QTest::newRow("5/56 vs 0/29") << 5 << 56 << 0 << 29 << 0.0893 << -0.0381 << 0.1926;
    QTest::newRow("0/10 vs 0/20") << 0 << 10 << 0 << 20 << 0.0 << -0.1611 << 0.2775;
    QTest::newRow("0/10 vs 0/10") << 0 << 10 << 0 << 10 << 0.0 << -0.2775 << 0.2775;
    QTest::newRow("10/10 vs 0/20") << 10 << 10 << 0 << 20 << 1.0 << 0.6791 << 1.0;
    QTest::newRow("10/10 vs 0/10") << 10 << 10 << 0 << 10 << 1.0 << 0.6075 << 1.0;
    // the same turned round: the interval turns with it
    QTest::newRow("0/10 vs 10/10") << 0 << 10 << 10 << 10 << -1.0 << -1.0 << -0.6075;
    QTest::newRow("48/80 vs 56/70") << 48 << 80 << 56 << 70 << -0.2 << -0.3339 << -0.0524;
}

void TestAnalysisCompare::newcombeWorkedValues() {
    QFETCH(int, hitsA);
    QFETCH(int, chancesA);
    QFETCH(int, hitsB);
    QFETCH(int, chancesB);
    QFETCH(double, difference);
    QFETCH(double, low);
    QFETCH(double, high);
    const RateDifference d = differenceOf(hitsA, chancesA, hitsB, chancesB);
    QVERIFY(d.difference && d.low && d.high);
    // the paper gives four decimals
    QVERIFY2(std::abs(*d.difference - difference) < 5e-5, qPrintable(QString::number(*d.difference)));
    QVERIFY2(std::abs(*d.low - low) < 5e-5, qPrintable(QString::number(*d.low, 'f', 6)));
    QVERIFY2(std::abs(*d.high - high) < 5e-5, qPrintable(QString::number(*d.high, 'f', 6)));
}

// Every count of a few sizes, 0/n and n/n among them: the interval holds
// the difference, stays within -1 to 1, and turns exactly when the sides do.
void TestAnalysisCompare::boundsOverEveryCount() {
    for (const int n : {1, 2, 5, 13})
        for (const int m : {1, 3, 8})
            for (int x = 0; x <= n; ++x)
                for (int y = 0; y <= m; ++y) {
                    const RateDifference d = differenceOf(x, n, y, m);
                    const RateDifference turned = differenceOf(y, m, x, n);
                    const QByteArray what = QStringLiteral("%1/%2 vs %3/%4")
                                                .arg(x).arg(n).arg(y).arg(m).toUtf8();
                    QVERIFY2(d.difference && d.low && d.high, what);
                    QVERIFY2(*d.low <= *d.difference && *d.difference <= *d.high, what);
                    QVERIFY2(*d.low >= -1 && *d.high <= 1, what);
                    QVERIFY2(*d.low < *d.high, what);
                    QVERIFY2(std::abs(*turned.low + *d.high) < 1e-12, what);
                    QVERIFY2(std::abs(*turned.high + *d.low) < 1e-12, what);
                }
}

void TestAnalysisCompare::noChancesOnOneSide() {
    for (const auto& [a, b] : {std::pair{rateInterval(0, 0), rateInterval(3, 7)},
                              std::pair{rateInterval(3, 7), rateInterval(0, 0)},
                              std::pair{rateInterval(0, 0), rateInterval(0, 0)}}) {
        const RateDifference d = rateDifference(a, b);
        QVERIFY(!d.difference && !d.low && !d.high);
    }
    CompareRow row{QStringLiteral("rate"), "h", "c", rateInterval(0, 0), rateInterval(3, 7), {}};
    row.difference = rateDifference(row.a, row.b);
    const QStringList cells = compareCells(row);
    QCOMPARE(cells.size(), kCompareColumns);
    QCOMPARE(cells.at(3), StatsMessages::noRate());
    QCOMPARE(cells.at(4), StatsMessages::noRate());
    QVERIFY(row.little());
}

// A file of two seasons: 2024 a perfect game and a gutter game of league
// nights (attribute L), 2025 three gutter games of practice (P) and one
// perfect game of a league night.
void TestAnalysisCompare::twoSelectionsOfAFile() {
    QTemporaryDir dir;
    auto db = Database::open(newFile(dir));
    const QString league = QStringLiteral("L"), practice = QStringLiteral("P");
    std::vector<Game> games{
        {QStringLiteral("2024/03/01"), 1, 300, 300, {}, {}, league},
        {QStringLiteral("2024/03/01"), 2, 0, 0, {}, {}, league},
        {QStringLiteral("2025/03/01"), 1, 0, 0, {}, {}, practice},
        {QStringLiteral("2025/03/01"), 2, 0, 0, {}, {}, practice},
        {QStringLiteral("2025/03/02"), 1, 0, 0, {}, {}, practice},
        {QStringLiteral("2025/03/08"), 1, 300, 300, {}, {}, league},
    };
    games[0].racks = QStringList(12, QStringLiteral("2222222222"));
    games[5].racks = games[0].racks;
    addGames(*db, games);

    StatsRequest season2024, season2025;
    season2024.dateBoxes[kStartYearBox] = season2024.dateBoxes[kEndYearBox] = QStringLiteral("2024");
    season2025.dateBoxes[kStartYearBox] = season2025.dateBoxes[kEndYearBox] = QStringLiteral("2025");
    const AnalysisOutcome a = analyseRequest(*db, season2024);
    const AnalysisOutcome b = analyseRequest(*db, season2025);
    QCOMPARE(a.status, AnalysisOutcome::Status::Done);
    QCOMPARE(b.status, AnalysisOutcome::Status::Done);
    QCOMPARE(a.figures->games, 2);
    QCOMPARE(b.figures->games, 4);

    const std::vector<CompareRow> rows = compareRows(*a.figures, *b.figures);
    const CompareRow& strike = rowOf(rows, "strikes");
    QCOMPARE(strike.caption, StatsMessages::strikeRate());
    QCOMPARE(strike.a.hits, 12); // 12 of the perfect game's 12 fresh racks
    QCOMPARE(strike.a.chances, 22); // and the gutter game's 10
    QCOMPARE(strike.b.hits, 12);
    QCOMPARE(strike.b.chances, 42);
    const RateDifference expected = differenceOf(12, 22, 12, 42);
    QCOMPARE(*strike.difference.difference, *expected.difference);
    QCOMPARE(*strike.difference.low, *expected.low);
    QCOMPARE(*strike.difference.high, *expected.high);
    const QStringList cells = compareCells(strike);
    QCOMPARE(cells, (QStringList{StatsMessages::strikeRate(),
                                 StatsMessages::ofChances(12, 22, QStringLiteral("54.55%")),
                                 StatsMessages::ofChances(12, 42, QStringLiteral("28.57%")),
                                 QStringLiteral("+25.97"),
                                 StatsMessages::pointsRange(QStringLiteral("+1.07"),
                                                            QStringLiteral("+47.74"))}));
    // a rate neither side has a chance of: no difference
    const CompareRow& spare = rowOf(rows, "spares");
    QCOMPARE(spare.a.chances, 10);
    QVERIFY(spare.difference.difference);
    QCOMPARE(*spare.difference.difference, 0.0);
    const CompareRow& split = rowOf(rows, "splits_converted");
    QCOMPARE(split.a.chances, 0);
    QVERIFY(!split.difference.difference);
    QVERIFY(compareSideText(QStringLiteral("B"), *b.figures).contains(QStringLiteral("75.00")));

    // the second selection by attribute: the league nights of both years
    StatsRequest leagueNights = season2025;
    leagueNights.dateBoxes[kStartYearBox] = QStringLiteral("2024");
    leagueNights.useOptions = true;
    leagueNights.optionBoxes[kGameAttributeBox] = league;
    const AnalysisOutcome l = analyseRequest(*db, leagueNights);
    QCOMPARE(l.status, AnalysisOutcome::Status::Done);
    QCOMPARE(l.figures->games, 3);
    QCOMPARE(rowOf(compareRows(*a.figures, *l.figures), "strikes").b.hits, 24);

    // a selection the statistics refuse, and one without games
    StatsRequest bad = season2025;
    bad.dateBoxes[kStartMonthBox] = QStringLiteral("x");
    const AnalysisOutcome refused = analyseRequest(*db, bad);
    QCOMPARE(refused.status, AnalysisOutcome::Status::NoData);
    QVERIFY(!refused.figures);
    QCOMPARE(refused.message.text, StatsMessages::notADigit(kStartMonthBox));
    StatsRequest empty = season2025;
    empty.dateBoxes[kStartYearBox] = empty.dateBoxes[kEndYearBox] = QStringLiteral("2030");
    const AnalysisOutcome none = analyseRequest(*db, empty);
    QCOMPARE(none.status, AnalysisOutcome::Status::NoData);
    QCOMPARE(none.message.text, StatsMessages::noData());
}

QTEST_GUILESS_MAIN(TestAnalysisCompare)
#include "tst_analysiscompare.moc"
