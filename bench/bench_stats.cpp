// Statistics over 100,000 games against two floors in the same run, both
// SQLite's C API reading the same 14 columns of the same rows (texts and
// integers, no Qt in the loop): the least work the calculation needs, those
// rows tallied by a bare pin tally (BareTally.h, none of the program's code)
// and the scores summed, which the target is on; and the bare scan alone,
// reported beside it.
#include "BareTally.h"
#include "platform/core/Database.h"
#include "platform/core/RawScan.h"
#include "stats/core/StatsCalc.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string_view>
#include <sqlite3.h>

using pinvora::platform::Database;

namespace {

// The filling loop and the benchmarks' checks share this count: a pass that reads any other number
// of rows is reported as an error, so a floor and the calculation can't be compared over different
// data.
constexpr int kGames = 100000;

// Set in main before the benchmarks run and reset there by hand. Left to static destruction, it
// would close its file only after main's temporary folder and application object were gone.
std::unique_ptr<Database> g_db;

// Games with plausible pins and the score that the pins make.
class GameMaker {
public:
    explicit GameMaker(unsigned seed) : rng_(seed) {}

    // racks: twelve pin strings; returns the score
    int next(std::array<QString, 12>& racks) {
        // score() reads the rolls from index 0, so those of the previous game must go first.
        rolls_.clear();
        // '1' is a standing pin, '2' one felled by the first ball, '3' one felled by the second.
        // Racks the game never reaches stay all '1'.
        for (auto& r : racks)
            r = QStringLiteral("1111111111");
        for (int f = 0; f < 9; ++f)
            fullRack(racks[static_cast<std::size_t>(f)]);
        // The tenth frame can run into racks 10 and 11. A strike earns two more balls: after a
        // second strike the last ball gets a fresh rack, otherwise it is thrown at what still
        // stands in rack 10. A spare earns one ball at rack 10, and an open frame none.
        const int first = firstBall(racks[9]);
        if (first == 10) {
            const int second = firstBall(racks[10]);
            if (second == 10)
                firstBall(racks[11]);
            else
                secondBall(racks[10]);
        } else if (secondBall(racks[9]) + first == 10) {
            firstBall(racks[10]); // the bonus ball
        }
        return score();
    }

private:
    // Ten pins can also fall one by one in the loop. The rack is then all '2' and the return value
    // 10, just as for the outright strike, so callers need only test for 10.
    int firstBall(QString& rack) {
        if (chance(0.3)) {
            rack = QStringLiteral("2222222222");
            rolls_.push_back(10);
            return 10;
        }
        int down = 0;
        for (int p = 0; p < 10; ++p)
            if (chance(0.75)) {
                rack[p] = u'2';
                ++down;
            }
        rolls_.push_back(down);
        return down;
    }
    // Must follow firstBall on the same rack: only pins still '1' can fall, which keeps the two
    // balls' sum at 10 or less.
    int secondBall(QString& rack) {
        int down = 0;
        for (int p = 0; p < 10; ++p)
            if (rack[p] == u'1' && chance(0.55)) {
                rack[p] = u'3';
                ++down;
            }
        rolls_.push_back(down);
        return down;
    }
    void fullRack(QString& rack) {
        if (firstBall(rack) != 10)
            secondBall(rack);
    }
    // Walks the rolls frame by frame, i resting on a frame's first ball. With 7, 3, 5 the first
    // frame is a spare worth 10 + 5 = 15, and i moves on by 2; twelve strikes give ten frames of
    // 30, so 300. A 0 followed by a 10 counts as a spare, since only the first ball is tested for
    // a strike. The look-ahead stays in range because next() adds the tenth frame's bonus balls.
    int score() const {
        int total = 0;
        std::size_t i = 0;
        for (int f = 0; f < 10; ++f) {
            if (rolls_[i] == 10) {
                total += 10 + rolls_[i + 1] + rolls_[i + 2];
                i += 1;
            } else if (rolls_[i] + rolls_[i + 1] == 10) {
                total += 10 + rolls_[i + 2];
                i += 2;
            } else {
                total += rolls_[i] + rolls_[i + 1];
                i += 2;
            }
        }
        return total;
    }
    // Each call advances rng_, so adding, removing or reordering calls changes every game that
    // follows.
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    std::mt19937 rng_;
    std::vector<int> rolls_;
};

void makeGames(Database& db) {
    QSqlDatabase c = db.connection();
    // The bindValue calls below go by position and must keep the order of this list: 2 + 12 + 12 +
    // 6 = 32 columns.
    QStringList cols{QStringLiteral("gamedate"), QStringLiteral("gameno")};
    for (int r = 1; r <= 12; ++r)
        cols << QStringLiteral("F%1pin").arg(r);
    for (int r = 1; r <= 12; ++r)
        cols << QStringLiteral("F%1Foul").arg(r);
    cols << QStringLiteral("GameScore") << QStringLiteral("gameHDCP") << QStringLiteral("hdcpScore")
         << QStringLiteral("BowlOption1") << QStringLiteral("BowlOption2")
         << QStringLiteral("OptFlag2");
    const QString sql =
        QStringLiteral("INSERT INTO Score (%1) VALUES (%2)")
            .arg(cols.join(u','), QStringList(cols.size(), QStringLiteral("?")).join(u','));
    // One transaction round all the inserts; without it SQLite would commit each row by itself,
    // which is far slower.
    if (!c.transaction())
        qFatal("begin: %s", qPrintable(c.lastError().text()));
    QSqlQuery q(c);
    if (!q.prepare(sql))
        qFatal("prepare: %s", qPrintable(q.lastError().text()));
    // The fixed seed gives the same games on each run with the same standard library.
    GameMaker maker(1997);
    std::array<QString, 12> racks;
    for (int i = 0; i < kGames; ++i) {
        // Ten games a day, in years of 12 months of 31 days (372). Game 12345 falls on day 1234:
        // year 1990 + 3, month 39 % 12 + 1 = 4, day 25 + 1, so "1993/04/26", as game 6. The zero
        // padding makes text order date order, which the BETWEEN of the floors relies on.
        const int day = i / 10;
        const QString date = QStringLiteral("%1/%2/%3")
                                 .arg(1990 + day / 372, 4, 10, QLatin1Char('0'))
                                 .arg(day / 31 % 12 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(day % 31 + 1, 2, 10, QLatin1Char('0'));
        const int score = maker.next(racks);
        const int hdcp = i % 40;
        int k = 0;
        q.bindValue(k++, date);
        q.bindValue(k++, i % 10 + 1);
        for (const QString& r : racks)
            q.bindValue(k++, r);
        for (int r = 0; r < 12; ++r)
            q.bindValue(k++, 0);
        q.bindValue(k++, score);
        q.bindValue(k++, hdcp);
        // The handicap runs from 0 to 39, and the sum is capped at 300: 280 + 35 is stored as 300.
        q.bindValue(k++, std::min(300, score + hdcp));
        q.bindValue(k++, QStringLiteral("B01"));
        q.bindValue(k++, QString());
        q.bindValue(k++, QString());
        if (!q.exec())
            qFatal("insert: %s", qPrintable(q.lastError().text()));
    }
    if (!c.commit())
        qFatal("commit: %s", qPrintable(c.lastError().text()));
}

// Both floors read by column index: 0 to 11 are the pin texts, 12 and 13 the two scores.
const QString kFloorSql = QStringLiteral(
    "SELECT "
    "F1pin,F2pin,F3pin,F4pin,F5pin,F6pin,F7pin,F8pin,F9pin,F10pin,F11pin,F12pin,GameScore,hdcpScore"
    " FROM Score WHERE gamedate BETWEEN ? AND ?");

void BM_ScanFloor(benchmark::State& state) {
    sqlite3* db = pinvora::platform::sqliteHandle(*g_db);
    const QByteArray sql = kFloorSql.toUtf8();
    // The statement is prepared and finalized inside the loop, so each iteration pays for the
    // whole query and not just the stepping.
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            state.SkipWithError("prepare failed");
        // Text bounds wide enough for every generated date. SQLITE_STATIC makes SQLite keep the
        // pointer without copying, which suits literals, as they outlive the statement.
        sqlite3_bind_text(st, 1, "1900/00/00", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "9999/99/99", -1, SQLITE_STATIC);
        std::int64_t rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < 12; ++i) {
                // Nothing uses the values here; DoNotOptimize keeps the compiler from dropping
                // them.
                benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                benchmark::DoNotOptimize(sqlite3_column_bytes(st, i));
            }
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 12));
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 13));
            ++rows;
        }
        sqlite3_finalize(st);
        if (rows != kGames)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kGames);
}

void BM_TallyFloor(benchmark::State& state) {
    sqlite3* db = pinvora::platform::sqliteHandle(*g_db);
    const QByteArray sql = kFloorSql.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            state.SkipWithError("prepare failed");
        sqlite3_bind_text(st, 1, "1900/00/00", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "9999/99/99", -1, SQLITE_STATIC);
        bench::BareTally tally;
        // The views point into SQLite's own row memory, which the next sqlite3_step may overwrite,
        // so each row has to be tallied before stepping on.
        std::array<std::string_view, 12> racks;
        std::int64_t rows = 0, pins = 0, totals = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < 12; ++i) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                // A NULL column comes back as a null pointer and zero bytes, and becomes an empty
                // view.
                racks[std::size_t(i)] = {t ? t : "", std::size_t(sqlite3_column_bytes(st, i))};
            }
            tally.game(racks);
            pins += sqlite3_column_int64(st, 12);
            totals += sqlite3_column_int64(st, 13);
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(tally);
        benchmark::DoNotOptimize(pins + totals);
        if (rows != kGames)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kGames);
}

void BM_Statistics(benchmark::State& state) {
    pinvora::stats::StatsRequest r;
    // The generated dates start in 1990, so this must still take in every game; the count check in
    // the loop confirms it.
    r.dateBoxes[0] = QStringLiteral("1900");
    for (auto _ : state) {
        const auto out = pinvora::stats::calculateStats(*g_db, r);
        if (!out.result || out.result->games != kGames)
            state.SkipWithError("wrong result");
        benchmark::DoNotOptimize(out.result->rateLines);
    }
    state.SetItemsProcessed(state.iterations() * kGames);
}

// main looks the results up by these exact names. Arguments or a fixed iteration count would add a
// suffix to the name, and the ratio line would no longer be printed.
BENCHMARK(BM_TallyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    Database::create(path);
    g_db = Database::open(path);
    makeGames(*g_db);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto floor = reporter.times.find("BM_TallyFloor");
    const auto scan = reporter.times.find("BM_ScanFloor");
    const auto calc = reporter.times.find("BM_Statistics");
    // A filter on the command line can leave a benchmark out, and then there is no ratio to print.
    // The times share one unit, so it cancels in the division.
    if (floor != reporter.times.end() && scan != reporter.times.end() &&
        calc != reporter.times.end() && floor->second > 0 && scan->second > 0)
        std::printf("statistics over %d games: %.2f x the C API loop with a bare tally (target: "
                    "at most 2.00); %.2f x the bare scan\n",
                    kGames, calc->second / floor->second, calc->second / scan->second);
    // Closes the database while its folder and the application object still exist.
    g_db.reset();
    benchmark::Shutdown();
    return 0;
}
