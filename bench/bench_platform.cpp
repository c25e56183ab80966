// The store of games at 10,000 and 1,000,000 games: find, next, previous,
// reading the current game and opening the file, each next to the floor of a bare
// lookup by row id through QSqlQuery on the same file in the same run.
// Peak memory is measured in child processes (one per file size), so the
// building of the files does not count.
//
//   bench_platform [benchmark options]
//   bench_platform --rss FILE     (child: prints its peak RSS in KiB)
#include "platform/core/Database.h"
#include "format/core/RecordFields.h"
#include "records/core/GameStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <sys/resource.h>

using namespace pinvora::platform;
using pinvora::records::GameKey;

namespace {

// Shared by keyOf for both the day and the number within the day, so every date but possibly the
// last one holds exactly ten games.
constexpr int kGamesPerDay = 10;

// The key of the i-th game in index order.
GameKey keyOf(qint64 i) {
    // Months are given 28 days, so every date exists in every month, and a year is 336 days. Zero
    // padding makes text order match date order, so a larger i gives a later key. For i = 3365,
    // day is 336, which gives 1901/01/01 and number 6.
    const qint64 day = i / kGamesPerDay;
    const int year = 1900 + int(day / (12 * 28));
    const int month = int((day / 28) % 12) + 1;
    const int dom = int(day % 28) + 1;
    return {QStringLiteral("%1/%2/%3")
                .arg(year, 4, 10, QLatin1Char('0'))
                .arg(month, 2, 10, QLatin1Char('0'))
                .arg(dom, 2, 10, QLatin1Char('0')),
            qint32(i % kGamesPerDay + 1)};
}

// One bulk transaction through a bare connection.
void build(const QString& path, qint64 games) {
    // The file and its Score table must exist before the bare connection below opens it and
    // inserts.
    Database::create(path);
    {
        // The inner block ends the life of the query and the connection object before
        // removeDatabase, because Qt expects nothing to be using a connection when its name is
        // removed.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("build"));
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        QSqlQuery q(db);
        // Skips the waits for the disk, which matter little for a file that can be built again. It
        // comes before BEGIN because SQLite does not change this setting inside a transaction.
        q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        q.exec(QStringLiteral("BEGIN"));
        // The column list comes from the records code, with one placeholder for each name. The
        // values below are bound by position, so their order and number must follow
        // scoreFieldNames(): a change there needs the same change here.
        QStringList cols = pinvora::records::scoreFieldNames();
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        if (!q.prepare(QStringLiteral("INSERT INTO Score (%1) VALUES (%2)")
                           .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
            qFatal("prepare: %s", qPrintable(q.lastError().text()));
        const QString pins = QStringLiteral("2222222222");
        for (qint64 i = 0; i < games; ++i) {
            const GameKey k = keyOf(i);
            int c = 0;
            q.bindValue(c++, k.date);
            q.bindValue(c++, k.no);
            for (int r = 0; r < 12; ++r)
                q.bindValue(c++, pins);
            for (int r = 0; r < 12; ++r)
                q.bindValue(c++, 0);
            // Spreads the scores evenly over 0 to 300, going back to 0 at game 301. The same value
            // is bound again two columns later.
            q.bindValue(c++, int(i % 301));
            q.bindValue(c++, 0);
            q.bindValue(c++, int(i % 301));
            q.bindValue(c++, QStringLiteral("B01"));
            q.bindValue(c++, QString());
            q.bindValue(c++, QStringLiteral("L"));
            if (!q.exec())
                qFatal("insert: %s", qPrintable(q.lastError().text()));
        }
        q.exec(QStringLiteral("COMMIT"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("build"));
}

// Points at the folder owned by main, set before the benchmarks run. It stays null in the --rss
// child, which therefore must not call fileFor.
QTemporaryDir* gDir = nullptr;
// One path for each size, so the benchmarks and the memory report share a file that is built once.
// Map entries do not move, so the references fileFor returns stay valid as other sizes are added.
std::map<qint64, QString> gFiles;

const QString& fileFor(qint64 games) {
    auto it = gFiles.find(games);
    if (it == gFiles.end()) {
        const QString path = gDir->filePath(QStringLiteral("games-%1.db").arg(games));
        QElapsedTimer t;
        t.start();
        // The first caller for a size pays for the whole build, so a benchmark has to call fileFor
        // before its timed loop.
        build(path, games);
        std::fprintf(stderr, "built %lld games in %.1f s\n", static_cast<long long>(games),
                     t.elapsed() / 1000.0);
        it = gFiles.emplace(games, path).first;
    }
    return it->second;
}

// The floor: a bare lookup of a whole row by row id, microseconds each.
double floorMicros(const QString& path, qint64 games) {
    double result = 0;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // Lets Qt drop each row after it is read instead of caching it for moving backwards, which
        // would add to the floor.
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM Score WHERE rowid = ?"));
        std::mt19937_64 rng(7);
        // Relies on the row ids running from 1 to games, as inserting into an empty table gives.
        // The fixed seed repeats the same lookups in each run of the program.
        std::uniform_int_distribution<qint64> pick(1, games);
        std::vector<double> runs;
        for (int rep = 0; rep < 5; ++rep) {
            const int n = 20000;
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < n; ++i) {
                q.bindValue(0, pick(rng));
                q.exec();
                q.next();
                // Reading a column makes the fetched row count as used. Resetting the statement
                // afterwards leaves it ready for the next bind.
                benchmark::DoNotOptimize(q.value(1));
                q.finish();
            }
            runs.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count() /
                n);
        }
        std::sort(runs.begin(), runs.end());
        // The third of five sorted averages, so one disturbed repetition does not move the floor.
        result = runs[runs.size() / 2];
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    return result;
}

// The floor is measured once for each size, so all ratios for that size in a run share the same
// divisor.
std::map<qint64, double> gFloor;

double floorFor(qint64 games) {
    auto it = gFloor.find(games);
    if (it == gFloor.end())
        it = gFloor.emplace(games, floorMicros(fileFor(games), games)).first;
    return it->second;
}

// Runs body once per iteration, timing the loop itself for the ratio.
template <class F> void timed(benchmark::State& state, qint64 games, F&& body) {
    // Taken before the clock starts, since the first call for a size may build the file and run
    // 100,000 lookups.
    const double floor = floorFor(games);
    qint64 n = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        body();
        ++n;
    }
    // Microseconds for one iteration, the same unit as the floor: 12 against a floor of 4 reports
    // a ratio of 3. The lower bound of 1 avoids dividing by zero when the loop never ran.
    const double each =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
        double(std::max<qint64>(n, 1));
    state.counters["floor_us"] = floor;
    state.counters["ratio_to_floor"] = each / floor;
}

// The floor itself, as a benchmark of its own.
void BM_FloorRowidLookup(benchmark::State& state) {
    const qint64 games = state.range(0);
    const QString& path = fileFor(games);
    {
        // The name has to differ from "floor": timed() may open that connection while this one is
        // in use, and adding a connection under an existing name replaces it.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor-bm"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM Score WHERE rowid = ?"));
        std::mt19937_64 rng(5);
        std::uniform_int_distribution<qint64> pick(1, games);
        timed(state, games, [&] {
            q.bindValue(0, pick(rng));
            q.exec();
            q.next();
            benchmark::DoNotOptimize(q.value(1));
            q.finish();
        });
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor-bm"));
}

void BM_Seek(benchmark::State& state) {
    const qint64 games = state.range(0);
    // The store is built on *db, so db is declared first and is destroyed last. The other
    // benchmarks here keep the same order.
    auto db = Database::open(fileFor(games));
    auto t = std::make_unique<pinvora::records::GameStore>(*db);
    std::mt19937_64 rng(11);
    std::uniform_int_distribution<qint64> pick(0, games - 1);
    // Keys are made in advance so that formatting dates is not timed. The count is a power of two,
    // so masking with 4095 wraps the index: 4096 becomes 0.
    std::vector<GameKey> keys;
    for (int i = 0; i < 4096; ++i)
        keys.push_back(keyOf(pick(rng)));
    size_t i = 0;
    timed(state, games, [&] {
        const GameKey& k = keys[i++ & 4095];
        if (!t->find(k))
            state.SkipWithError("seek missed");
    });
}

void BM_MoveNext(benchmark::State& state) {
    const qint64 games = state.range(0);
    auto db = Database::open(fileFor(games));
    auto t = std::make_unique<pinvora::records::GameStore>(*db);
    const GameKey start = keyOf(games / 3);
    t->find(start);
    timed(state, games, [&] {
        t->next();
        // Wraps to the first game so the loop can run for any number of iterations. The rare jump
        // is part of the reported average.
        if (t->atEnd())
            t->first();
    });
}

void BM_MovePrevious(benchmark::State& state) {
    const qint64 games = state.range(0);
    auto db = Database::open(fileFor(games));
    auto t = std::make_unique<pinvora::records::GameStore>(*db);
    // Starts two thirds in, at game 6666 of 10,000, leaving a long run backwards before the wrap
    // to the last game.
    const GameKey start = keyOf(games * 2 / 3);
    t->find(start);
    timed(state, games, [&] {
        t->previous();
        if (t->atStart())
            t->last();
    });
}

// The current game read and checked in full, as the sheet loads it.
void BM_CurrentGame(benchmark::State& state) {
    const qint64 games = state.range(0);
    auto db = Database::open(fileFor(games));
    auto t = std::make_unique<pinvora::records::GameStore>(*db);
    // Nothing moves the store between iterations, so the same game is read each time.
    timed(state, games, [&] { benchmark::DoNotOptimize(t->currentGame()); });
}

void BM_OpenDatabase(benchmark::State& state) {
    const qint64 games = state.range(0);
    const QString& path = fileFor(games);
    // The connection and the store both end with the body, so closing is timed along with opening.
    timed(state, games, [&] {
        auto db = Database::open(path);
        auto t = std::make_unique<pinvora::records::GameStore>(*db);
        benchmark::DoNotOptimize(t->hasCurrent());
    });
}

void BM_Count(benchmark::State& state) {
    const qint64 games = state.range(0);
    auto db = Database::open(fileFor(games));
    auto t = std::make_unique<pinvora::records::GameStore>(*db);
    timed(state, games, [&] { benchmark::DoNotOptimize(t->count()); });
}

void BM_RowsAtOffsetMiddle(benchmark::State& state) {
    const qint64 games = state.range(0);
    auto db = Database::open(fileFor(games));
    auto t = std::make_unique<pinvora::records::GameStore>(*db);
    // Asks for 30 rows by position. BM_RowsFromKey asks for as many from the middle by key, so the
    // two show what finding the place by number costs.
    timed(state, games, [&] { benchmark::DoNotOptimize(t->rowsAt(games / 2, 30)); });
}

void BM_RowsFromKey(benchmark::State& state) {
    const qint64 games = state.range(0);
    auto db = Database::open(fileFor(games));
    auto t = std::make_unique<pinvora::records::GameStore>(*db);
    const GameKey k = keyOf(games / 2);
    timed(state, games, [&] { benchmark::DoNotOptimize(t->rowsAfter(k, 30)); });
}

// Counting index entries: what a first count() or offsetOf near the end costs.
void BM_OffsetOfLast(benchmark::State& state) {
    const qint64 games = state.range(0);
    auto db = Database::open(fileFor(games));
    auto t = std::make_unique<pinvora::records::GameStore>(*db);
    const GameKey k = keyOf(games - 1);
    timed(state, games, [&] { benchmark::DoNotOptimize(t->offsetOf(k)); });
}

void BM_OffsetOfMiddle(benchmark::State& state) {
    const qint64 games = state.range(0);
    auto db = Database::open(fileFor(games));
    auto t = std::make_unique<pinvora::records::GameStore>(*db);
    // Half as far into the index as BM_OffsetOfLast, so comparing the two shows how the cost grows
    // with position.
    const GameKey k = keyOf(games / 2);
    timed(state, games, [&] { benchmark::DoNotOptimize(t->offsetOf(k)); });
}

#define PINVORA_SIZES                                                                              \
    ->Arg(10000)->Arg(1000000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(                  \
        benchmark::kMicrosecond)
BENCHMARK(BM_FloorRowidLookup) PINVORA_SIZES;
BENCHMARK(BM_Seek) PINVORA_SIZES;
BENCHMARK(BM_MoveNext) PINVORA_SIZES;
BENCHMARK(BM_MovePrevious) PINVORA_SIZES;
BENCHMARK(BM_CurrentGame) PINVORA_SIZES;
// The later Unit call replaces the microseconds set by the macro. The floor_us counter stays in
// microseconds.
BENCHMARK(BM_OpenDatabase) PINVORA_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Count) PINVORA_SIZES;
BENCHMARK(BM_RowsAtOffsetMiddle) PINVORA_SIZES;
BENCHMARK(BM_RowsFromKey) PINVORA_SIZES;
BENCHMARK(BM_OffsetOfLast) PINVORA_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetOfMiddle) PINVORA_SIZES->Unit(benchmark::kMillisecond);

// Child: a working session on the file, then the peak resident size.
int rssChild(const QString& path) {
    auto db = Database::open(path);
    auto t = std::make_unique<pinvora::records::GameStore>(*db);
    // The count sets the range of random keys, so the file must hold at least one game made by
    // keyOf.
    const qint64 games = t->count();
    std::mt19937_64 rng(3);
    std::uniform_int_distribution<qint64> pick(0, games - 1);
    for (int i = 0; i < 2000; ++i) {
        const GameKey k = keyOf(pick(rng));
        t->find(k);
    }
    t->first();
    for (int i = 0; i < 5000 && !t->atEnd(); ++i)
        t->next();
    t->last();
    for (int i = 0; i < 5000 && !t->atStart(); ++i)
        t->previous();
    (void)t->rowsAt(games / 2, 30);
    (void)t->offsetOf(keyOf(games - 1));
    // The sum has to visit every game, so the peak also covers a pass over the whole table.
    Recordset rs = db->openRecordset(QStringLiteral("SELECT sum(GameScore) FROM Score"));
    benchmark::DoNotOptimize(rs.field(0));
    rusage u{};
    // Read last, because the peak only covers what has happened so far. The single number printed
    // is what reportRss reads.
    getrusage(RUSAGE_SELF, &u);
    std::printf("%ld\n", u.ru_maxrss);
    return 0;
}

void reportRss() {
    const QString self = QCoreApplication::applicationFilePath();
    // A process's peak never goes down, so each size gets a fresh child. fileFor builds the file
    // here if a benchmark filter left that size out.
    for (qint64 games : {qint64(10000), qint64(1000000)}) {
        QProcess p;
        p.start(self, {QStringLiteral("--rss"), fileFor(games)});
        // Waits up to ten minutes for the child.
        p.waitForFinished(600000);
        std::printf("peak RSS of a session on %lld games: %s KiB\n", static_cast<long long>(games),
                    p.readAllStandardOutput().trimmed().constData());
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Handled before the folder and the benchmark library are set up, so the child's memory holds
    // only the session. The application object comes first because Qt's SQL drivers need it.
    if (argc == 3 && std::string(argv[1]) == "--rss")
        return rssChild(QString::fromLocal8Bit(argv[2]));
    // Lives until main returns, after reportRss has used the files, and then removes them.
    QTemporaryDir dir;
    gDir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    reportRss();
    return 0;
}
