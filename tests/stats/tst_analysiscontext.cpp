// The throws in their context: a night of three games counted by hand
// (ContextFixture.h) by ball, lane, pattern, venue, pinsetter and carry,
// through the pass over a real file; a game without rack rows counted as it
// always was; the pocket leaves of each hand and the fouled first ball; the
// strike chances of the definitions; a rack row that cannot be read.
#include "ContextFixture.h"

#include "platform/core/DbError.h"
#include "records/core/Context.h"
#include "stats/core/AnalysisContext.h"
#include "stats/core/AnalysisFigureTable.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/RackDecoder.h"
#include "stats/core/StatsCalc.h"
#include "stats/core/StatsMessages.h"

using namespace pinvora;
using namespace pinvora::stats;
using namespace statsfixture;
using contextfixture::kNightDate;

namespace {

StatsQuery allGames() {
    StatsRequest request;
    request.dateBoxes[kStartYearBox] = QStringLiteral("2000");
    return *prepareStats(request).query;
}

std::shared_ptr<const AnalysisFigures> analyseFile(const QString& path,
                                                   const AnalysisDefinitions& d = {}) {
    auto db = Database::open(path);
    const AnalysisOutcome out = runAnalysis(*db, allGames(), d);
    if (out.status != AnalysisOutcome::Status::Done)
        qFatal("no figures");
    return out.figures;
}

// The counts of a tally in one text, for a readable comparison.
QString counts(const ContextTally& t) {
    return QStringLiteral("games %1 pins %2 first %3 firstpins %4 X %5 pocket %6 spare %7/%8 "
                          "single %9/%10")
        .arg(t.games)
        .arg(t.pins)
        .arg(t.firstBalls)
        .arg(t.firstBallPins)
        .arg(t.strikes)
        .arg(t.pocketHits)
        .arg(t.spares)
        .arg(t.spareChances)
        .arg(t.singlePinConverted)
        .arg(t.singlePinLeaves);
}

QStringList names(const std::vector<ContextEntry>& entries) {
    QStringList out;
    for (const ContextEntry& e : entries)
        out << QString::fromStdString(e.name);
    return out;
}

scoring::Game game(const QStringList& racks, const QList<int>& fouled = {}) {
    scoring::Game g;
    for (qsizetype r = 0; r < racks.size(); ++r)
        g.pins[static_cast<std::size_t>(r)] = *decodePins(racks.at(r).toStdString());
    for (int r : fouled)
        g.fouls[static_cast<std::size_t>(r - 1)] = true;
    return g;
}

} // namespace

class TestAnalysisContext : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void nightByHand();
    void gameOfNoNightAndNoBall();
    void gamesWithoutRacksCountAsBefore();
    void pocketLeavesOfTheHand_data();
    void pocketLeavesOfTheHand();
    void strikeChancesOfTheDefinitions();
    void unreadableRackRow_data();
    void unreadableRackRow();
    void tablesShowEveryRate();
};

void TestAnalysisContext::nightByHand() {
    const auto f = analyseFile(contextfixture::nightFile(dir_));
    QCOMPARE(names(f->byBall), (QStringList{"P1", "S1"}));
    QCOMPARE(counts(f->byBall[0].tally),
             QStringLiteral("games 0 pins 0 first 1 firstpins 9 X 0 pocket 1 spare 11/19 single 11/12"));
    QCOMPARE(counts(f->byBall[1].tally),
             QStringLiteral("games 0 pins 0 first 32 firstpins 239 X 14 pocket 25 spare 0/0 single 0/0"));
    QCOMPARE(f->byLane.size(), std::size_t(2));
    QCOMPARE(f->byLane[0].lane, 13);
    QCOMPARE(counts(f->byLane[0].tally),
             QStringLiteral("games 0 pins 0 first 12 firstpins 89 X 8 pocket 9 spare 0/4 single 0/1"));
    QCOMPARE(f->byLane[1].lane, 14);
    QCOMPARE(counts(f->byLane[1].tally),
             QStringLiteral("games 0 pins 0 first 10 firstpins 59 X 5 pocket 6 spare 1/5 single 1/1"));
    const QString night =
        QStringLiteral("games 3 pins 539 first 33 firstpins 248 X 14 pocket 26 spare 11/19 single 11/12");
    QCOMPARE(names(f->byPattern), QStringList{"Shark"});
    QCOMPARE(counts(f->byPattern[0].tally), night);
    QCOMPARE(names(f->byVenue), QStringList{"Star Lanes"});
    QCOMPARE(counts(f->byVenue[0].tally), night);
    QCOMPARE(names(f->byPinsetter), QStringList{"string"});
    QCOMPARE(counts(f->byPinsetter[0].tally), night);
    // The context adds up to the figures.
    QCOMPARE(f->firstBalls, 33);
    QCOMPARE(f->strikes, 14);
    QCOMPARE(f->spareChances, 19);
    QCOMPARE(f->firstBallPins, 248);

    const CarryFigures& c = f->carry;
    QCOMPARE(f->hand, Hand::Right);
    QCOMPARE(c.pocketHits, 26);
    QCOMPARE(c.strikes, 14);
    QCOMPARE(c.pocketTagged(), 8);
    QCOMPARE(c.pocketStrikes, 7);
    QCOMPARE(c.tagged[std::size_t(RackTag::High)], 1);
    QCOMPARE(c.tagged[std::size_t(RackTag::Light)], 1);
    QCOMPARE(c.tagged[std::size_t(RackTag::Brooklyn)], 1);
}

// A game of another day, of no night, with no spare ball: its throws count
// for "" pattern, venue and pinsetter, its spare chance for the ball "",
// sorted first.
void TestAnalysisContext::gameOfNoNightAndNoBall() {
    const QString path = contextfixture::nightFile(dir_, QStringLiteral("nonight.mdb"));
    {
        auto db = Database::open(path);
        Game g(QStringLiteral("2024/03/06"), 1, 9, 9, QStringLiteral("S1"), QString(),
               QStringLiteral("L"));
        g.racks[0] = QStringLiteral("2222222221"); // the 10 left and missed
        // and a game of the night whose attribute is stored with blanks
        Game blanks(kNightDate, 4, 0, 0, QStringLiteral("S1"), QStringLiteral("P1"),
                    QStringLiteral(" L "));
        addGames(*db, {g, blanks});
        // a night of another attribute on the same day is not its night
        records::Night other = contextfixture::theNight();
        other.date = QStringLiteral("2024/03/06");
        other.attribute = QStringLiteral("P");
        QVERIFY(records::putNight(*db, other).empty());
    }
    const auto f = analyseFile(path);
    QCOMPARE(names(f->byBall), (QStringList{"", "P1", "S1"}));
    QCOMPARE(counts(f->byBall[0].tally),
             QStringLiteral("games 0 pins 0 first 0 firstpins 0 X 0 pocket 0 spare 0/10 single 0/1"));
    QCOMPARE(f->byBall[2].tally.firstBalls, 32 + 10 + 10);
    QCOMPARE(names(f->byPattern), (QStringList{"", "Shark"}));
    QCOMPARE(f->byPattern[1].tally.games, 4);
    QCOMPARE(f->byPattern[1].tally.pins, 539);
    QCOMPARE(counts(f->byPattern[0].tally),
             QStringLiteral("games 1 pins 9 first 10 firstpins 9 X 0 pocket 1 spare 0/10 single 0/1"));
    QCOMPARE(names(f->byVenue), (QStringList{"", "Star Lanes"}));
    QCOMPARE(names(f->byPinsetter), (QStringList{"", "string"}));
    QCOMPARE(f->byLane.size(), std::size_t(2)); // no lane is made up for it
}

// The same games without a rack row: every figure as before; the first
// balls count for BowlOption1 and the spare chances for BowlOption2, no
// lane, no tag.
void TestAnalysisContext::gamesWithoutRacksCountAsBefore() {
    const auto with = analyseFile(contextfixture::nightFile(dir_, QStringLiteral("racks.mdb")));
    const QString path = newFile(dir_, QStringLiteral("plain.mdb"));
    {
        auto db = Database::open(path);
        addGames(*db, contextfixture::nightGames());
    }
    const auto without = analyseFile(path);
    for (const FigureCount& c : figureCounts())
        QVERIFY2(c.get(*with) == c.get(*without), c.key);
    for (int s = 0; s < kPinSets; ++s)
        QCOMPARE(with->leaves[std::size_t(s)].count, without->leaves[std::size_t(s)].count);
    QCOMPARE(with->perPin[6].singleLeft, without->perPin[6].singleLeft);
    QCOMPARE(names(without->byBall), (QStringList{"P1", "S1"}));
    QCOMPARE(counts(without->byBall[0].tally),
             QStringLiteral("games 0 pins 0 first 0 firstpins 0 X 0 pocket 0 spare 11/19 single 11/12"));
    QCOMPARE(counts(without->byBall[1].tally),
             QStringLiteral("games 0 pins 0 first 33 firstpins 248 X 14 pocket 26 spare 0/0 single 0/0"));
    QVERIFY(without->byLane.empty());
    QCOMPARE(without->carry.pocketHits, 26); // the estimate reads the leaves alone
    QCOMPARE(without->carry.tagged, (std::array<std::int64_t, kRackTags>{}));
    QCOMPARE(names(without->byPattern), QStringList{""});
}

void TestAnalysisContext::pocketLeavesOfTheHand_data() {
    QTest::addColumn<Hand>("hand");
    QTest::addColumn<bool>("fouled");
    QTest::addColumn<qint64>("hits");
    // leaves: 4, 6, 4-7, 6-10, 4, then the 10 (fouled or not), then gutters
    QTest::newRow("right") << Hand::Right << false << qint64(3 + 1);
    QTest::newRow("right, fouled 10") << Hand::Right << true << qint64(3);
    QTest::newRow("left") << Hand::Left << false << qint64(2 + 1);
    QTest::newRow("left, fouled 10") << Hand::Left << true << qint64(2);
}

void TestAnalysisContext::pocketLeavesOfTheHand() {
    QFETCH(Hand, hand);
    QFETCH(bool, fouled);
    QFETCH(qint64, hits);
    const scoring::Game g = game({"2221222222", "2222212222", "2221221222", "2222212221",
                                  "2221222222", "2222222221", "1111111111", "1111111111",
                                  "1111111111", "1111111111"},
                                 fouled ? QList<int>{6} : QList<int>{});
    GameAnalyzer a({}, hand);
    a.add({g, 0, 0, "2024/01/01"});
    const AnalysisFigures f = a.figures();
    QCOMPARE(f.hand, hand);
    QCOMPARE(f.carry.pocketHits, hits);
    QCOMPARE(f.carry.strikes, 0);
    QCOMPARE(f.byBall.size(), std::size_t(1));
    QCOMPARE(f.byBall[0].tally.pocketHits, hits);
}

// With strike chances of frames only, the strikes by ball and by night
// leave out the 10th frame's fill racks, as the figures' strikes do; the
// carry counts every strike.
void TestAnalysisContext::strikeChancesOfTheDefinitions() {
    AnalysisDefinitions frames;
    frames.strikeChances = StrikeChances::Frames;
    const auto f = analyseFile(contextfixture::nightFile(dir_, QStringLiteral("frames.mdb")), frames);
    // game 2's racks 11 and 12 and game 3's bonus rack left out
    QCOMPARE(f->strikes, 11);
    QCOMPARE(f->strikeChances, 30);
    const ContextTally& s1 = f->byBall[1].tally;
    QCOMPARE(s1.definedStrikes(StrikeChances::Frames), 11);
    QCOMPARE(s1.strikeChances(StrikeChances::Frames), 29); // game 1's rack 3 is P1's
    QCOMPARE(f->byPattern[0].tally.definedStrikes(StrikeChances::Frames), 11);
    QCOMPARE(f->carry.strikes, 14);
    QCOMPARE(f->carry.pocketHits, 26);
}

void TestAnalysisContext::unreadableRackRow_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("lane 0") << "Lane = 0" << "Lane" << "0";
    QTest::newRow("lane 1000") << "Lane = 1000" << "Lane" << "1000";
    QTest::newRow("tag") << "Tag = 'pock'" << "Tag" << "pock";
    QTest::newRow("rack 13") << "Rack = 13" << "Rack" << "13";
}

void TestAnalysisContext::unreadableRackRow() {
    QFETCH(QString, set);
    QFETCH(QString, field);
    QFETCH(QString, value);
    const QString path = contextfixture::nightFile(
        dir_, QStringLiteral("bad-%1.mdb").arg(QTest::currentDataTag()).replace(u' ', u'-'));
    auto db = Database::open(path);
    rawSql(*db, QStringLiteral("UPDATE Rack SET %1 WHERE gameno = 2 AND Rack = 4").arg(set));
    try {
        runAnalysis(*db, allGames());
        QFAIL("read");
    } catch (const platform::DbError& e) {
        QCOMPARE(e.description(), StatsMessages::analysisBadValue(field, kNightDate, 2, value));
    }
}

// Every rate of the tables has its chances and the interval beside it,
// grey (little) as its interval says.
void TestAnalysisContext::tablesShowEveryRate() {
    const auto f = analyseFile(contextfixture::nightFile(dir_, QStringLiteral("tables.mdb")));
    const std::vector<ContextTable> tables = contextTables(*f);
    QCOMPARE(tables.size(), std::size_t(5));
    const ContextTable& balls = tables[0];
    QCOMPARE(balls.rows.size(), std::size_t(2));
    const int strike = static_cast<int>(balls.headers.indexOf(StatsMessages::strikeRate()));
    QVERIFY(strike > 0 && balls.interval[std::size_t(strike + 1)]);
    QCOMPARE(balls.rows[1][std::size_t(strike)].text,
             StatsMessages::ofChances(14, 32, rateText(14, 32)));
    QCOMPARE(balls.rows[1][std::size_t(strike + 1)].text, evidenceCell(14, 32));
    QVERIFY(balls.rows[1][std::size_t(strike)].little); // 28%-61%: wider than 0.30
    const int carry = static_cast<int>(balls.headers.indexOf(StatsMessages::carryHeader()));
    QCOMPARE(balls.rows[1][std::size_t(carry)].text,
             StatsMessages::ofChances(14, 25, rateText(14, 25)));
    for (const ContextTable& t : tables)
        for (const auto& row : t.rows)
            QCOMPARE(row.size(), std::size_t(t.headers.size()));
    const std::vector<AnalysisLine> carryLines = stats::carryLines(*f);
    QCOMPARE(carryLines[0].value, StatsMessages::ofChances(7, 8, rateText(7, 8)));
    QCOMPARE(carryLines[1].value, StatsMessages::ofChances(14, 26, rateText(14, 26)));
    QCOMPARE(carryLines[1].evidence, evidenceText(14, 26));
}

QTEST_GUILESS_MAIN(TestAnalysisContext)
#include "tst_analysiscontext.moc"
