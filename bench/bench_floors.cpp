// pinvora-db's long steps as whole processes against their floors
// (floor_nomutex: the least work of each step on SQLite's C API, the
// connection opened without SQLite's mutex as the program's own is), run in
// turns in the same rounds, at 100,000 and 1,000,000 games made by
// "pinvora-db generate --seed 1". Beside each floor the same floor with
// SQLite's default (serialised) mutex, the floor of earlier tables.
//
//   stats    pinvora-db stats FILE --from 1900        floor_nomutex stats (bare tally)
//   report   pinvora-db report FILE --from 1900 --json floor_nomutex read (the analysis' 30
//   columns: a file without nights has no attribute read)
//   report-racks  the same on the games with a rack row for every rack of every game
//            (balls, lanes, tags) and a night for every day   floor_nomutex racks: the
//            games' read and the rack rows' beside it, joined by key as they go generate pinvora-db generate OUT --games N        floor_nomutex generate (the insert
//   loop) verify   pinvora-db verify FILE                   floor_nomutex verify (integrity check +
//   read) export   pinvora-db export FILE OUT.csv           floor_nomutex export (byte-identical
//   CSV) book     pinvora-db book FILE --league L --json   floor_nomutex book import   pinvora-db
//   import NEW IN.csv             floor_nomutex import (numbers range-checked)
//
// Counters: wall_ms_0 / cpu_ms_0 the program's medians, _1 the floor's, _2
// the floor with the mutex, _3 PINVORA_BENCH_BEFORE's pinvora-db (another
// build, for a before and after in the same rounds) when it is set;
// ratio_wall / ratio_cpu the program over the floor. A table of every row
// is printed at the end.
//
// Environment: PINVORA_BENCH_DIR keeps the files between runs (default: a
// temporary folder); PINVORA_BENCH_MAX_GAMES=100000 leaves out the
// 1,000,000 games; PINVORA_BENCH_ROUNDS the rounds (default 5 at 100,000
// games and 3 at 1,000,000).
#include "ProcessRounds.h"
#include "format/core/RecordFields.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/StatsCalc.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace pinvora;

namespace {

QString g_dir;

QString beside(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}
QString tool() {
    return beside(QStringLiteral("../src/app/pinvora-db"));
}
QString floorExe() {
    return beside(QStringLiteral("floor_nomutex"));
}
QString before() {
    return qEnvironmentVariable("PINVORA_BENCH_BEFORE");
}
QString inDir(const QString& name) {
    return QDir(g_dir).filePath(name);
}

bool runTool(const QStringList& args) {
    return bench::runProcess(tool(), args).ok;
}

void removeAll(const QString& path) {
    for (const char* suffix : {"", ".part", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// The games of "generate --seed 1", made once (shared with bench_scale).
QString gamesFile(qint64 games) {
    const QString path = inDir(QStringLiteral("games-%1-seed1.mdb").arg(games));
    if (!QFileInfo::exists(path)) {
        const QString part = path + QStringLiteral(".part");
        removeAll(part);
        if (!runTool({"generate", part, "--games", QString::number(games), "--seed", "1"}) ||
            !QFile::rename(part, path))
            qFatal("bench_floors: cannot make %s", qPrintable(path));
    }
    return path;
}

const QString kLeague = QStringLiteral("Big League");
const QString kCode = QStringLiteral("LEAG");

// The same games, every one of them a game of one league.
QString leagueFile(qint64 games) {
    const QString path = inDir(QStringLiteral("league-%1-seed1.mdb").arg(games));
    if (QFileInfo::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part");
    removeAll(part);
    sqlite3* db = nullptr;
    const bool ok = QFile::copy(gamesFile(games), part) &&
                    runTool({"league", "add", part, "--name", kLeague, "--code", kCode,
                             "--max-handicap", "80"}) &&
                    sqlite3_open(QFile::encodeName(part).constData(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, "UPDATE Score SET OptFlag2 = 'LEAG'", nullptr, nullptr,
                                 nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok || !QFile::rename(part, path))
        qFatal("bench_floors: cannot make %s", qPrintable(path));
    return path;
}

// The same games with a rack row for every one of their twelve racks
// (a ball of its own on every third, lanes 13 and 14 in turn, a tag on
// half) written in key order, and a night for every day.
QString racksFile(qint64 games) {
    const QString path = inDir(QStringLiteral("racks-%1-seed1.mdb").arg(games));
    if (QFileInfo::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part");
    removeAll(part);
    sqlite3* db = nullptr;
    const char* fill =
        "BEGIN;"
        "INSERT INTO Rack (gamedate, gameno, Rack, Ball1, Ball2, Lane, Tag) "
        "SELECT s.gamedate, s.gameno, r.n, CASE WHEN r.n % 3 = 0 THEN 'SP1' END, NULL, "
        "13 + (r.n + s.gameno) % 2, CASE r.n % 4 WHEN 0 THEN 'pocket' WHEN 1 THEN 'high' END "
        "FROM Score s, (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
        "WHERE n < 12) SELECT n FROM c) r ORDER BY s.gamedate, s.gameno, r.n;"
        "INSERT OR IGNORE INTO Night (gamedate, Attribute, Venue, Lanes, Pattern, PatternLength, "
        "Pinsetter, Notes) SELECT DISTINCT gamedate, coalesce(trim(OptFlag2), ''), 'Star Lanes', "
        "'13-14', 'Shark', 44, 'string', '' FROM Score;"
        "COMMIT;";
    const bool ok = QFile::copy(gamesFile(games), part) &&
                    sqlite3_open(QFile::encodeName(part).constData(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, fill, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "bench_floors: %s\n", db ? sqlite3_errmsg(db) : "cannot copy");
    sqlite3_close(db);
    if (!ok || !QFile::rename(part, path))
        qFatal("bench_floors: cannot make %s", qPrintable(path));
    return path;
}

QString emptyFile() {
    const QString path = inDir(QStringLiteral("empty.mdb"));
    if (!QFileInfo::exists(path) && !runTool({"create", path}))
        qFatal("bench_floors: cannot make an empty file");
    return path;
}

// The export of the games, the input of every import.
QString csvFile(qint64 games) {
    const QString path = inDir(QStringLiteral("games-%1-seed1.csv").arg(games));
    if (!QFileInfo::exists(path) && !runTool({"export", gamesFile(games), path}))
        qFatal("bench_floors: cannot export %s", qPrintable(path));
    return path;
}

stats::StatsQuery statsQuery() {
    stats::StatsRequest r;
    r.dateBoxes[0] = QStringLiteral("1900");
    return *stats::prepareStats(r).query;
}

QStringList values(const stats::StatsQuery& q) {
    QStringList v;
    for (const QVariant& p : q.params)
        v << (p.typeId() == QMetaType::Double ? QStringLiteral("r:") : QStringLiteral("t:")) +
                 p.toString();
    return v;
}

QString scoreSelect(bool rowid) {
    QStringList quoted;
    for (const QString& n : records::scoreFieldNames())
        quoted << QLatin1Char('"') + n + QLatin1Char('"');
    return QStringLiteral("SELECT %1%2 FROM Score ORDER BY gamedate, gameno")
        .arg(rowid ? QStringLiteral("rowid,") : QString(), quoted.join(u','));
}

QString kinds(bool textOnly) {
    QString k;
    for (const records::ScoreField& f : records::scoreFields())
        switch (f.kind) {
        case records::FieldKind::Text:
            k += textOnly ? u'1' : u't';
            break;
        case records::FieldKind::Int16:
            k += textOnly ? u'0' : u's';
            break;
        case records::FieldKind::Int32:
            k += textOnly ? u'0' : u'i';
            break;
        case records::FieldKind::Real:
            k += textOnly ? u'0' : u'r';
            break;
        }
    return k;
}

bool sameBytes(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd() || !fb.atEnd())
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    return true;
}

// A step: the program's arguments, the floor's (without "--mutex"), and
// what clears the last run's output before each run.
struct Sides {
    QStringList program;
    QStringList floor;
    std::function<void()> beforeProgram = {}, beforeFloor = {};
};

struct Row {
    std::string name;
    double wall[4]{}, cpu[4]{};
    bool withBefore = false;
};
std::vector<Row> g_rows;

void versus(benchmark::State& state, const std::string& name, qint64 games, const Sides& s) {
    std::vector<bench::Command> cmds{
        {tool(), s.program, s.beforeProgram},
        {floorExe(), s.floor, s.beforeFloor},
        {floorExe(), QStringList{QStringLiteral("--mutex")} + s.floor, s.beforeFloor}};
    if (!before().isEmpty())
        cmds.push_back({before(), s.program, s.beforeProgram});
    bool ok = false;
    int rounds = qEnvironmentVariableIntValue("PINVORA_BENCH_ROUNDS", &ok);
    if (!ok || rounds < 1)
        rounds = games >= 1000000 ? 3 : 5;
    for (auto _ : state) {
        const bench::RoundTimes t = bench::runRounds(cmds, {}, rounds);
        if (!t.failed.isEmpty()) {
            state.SkipWithError(("no clean run of " + t.failed).toStdString().c_str());
            return;
        }
        Row row{name + "/" + std::to_string(games)};
        for (std::size_t i = 0; i < cmds.size(); ++i) {
            row.wall[i] = t.wallMs(i);
            row.cpu[i] = t.cpuMs(i);
            state.counters["wall_ms_" + std::to_string(i)] = row.wall[i];
            state.counters["cpu_ms_" + std::to_string(i)] = row.cpu[i];
        }
        row.withBefore = cmds.size() > 3;
        state.counters["ratio_wall"] = row.wall[0] / row.wall[1];
        state.counters["ratio_cpu"] = row.cpu[0] / row.cpu[1];
        state.SetIterationTime(row.wall[0] / 1e3);
        g_rows.push_back(row);
    }
}

void statsStep(benchmark::State& state, qint64 n) {
    const QString file = gamesFile(n);
    const stats::StatsQuery q = statsQuery();
    versus(state, "stats", n,
           {{"stats", file, "--from", "1900"}, QStringList{"stats", file, q.sql} + values(q)});
}

void reportStep(benchmark::State& state, qint64 n) {
    const QString file = gamesFile(n);
    const stats::StatsQuery q = statsQuery();
    versus(state, "report --json", n,
           {{"report", file, "--from", "1900", "--json"},
            QStringList{"read", file, stats::analysisSql(q, false)} + values(q)});
}

void reportRacksStep(benchmark::State& state, qint64 n) {
    const QString file = racksFile(n);
    const stats::StatsQuery q = statsQuery();
    versus(state, "report --json, racks", n,
           {{"report", file, "--from", "1900", "--json"},
            QStringList{"racks", file, stats::analysisSql(q), stats::analysisRackSql()} +
                values(q)});
}

void generateStep(benchmark::State& state, qint64 n) {
    const QString a = inDir(QStringLiteral("generated-program.mdb")),
                  b = inDir(QStringLiteral("generated-floor.mdb"));
    versus(state, "generate", n,
           {{"generate", a, "--games", QString::number(n), "--seed", "1"},
            {"generate", emptyFile(), b, QString::number(n)},
            [a] { removeAll(a); },
            [b] { removeAll(b); }});
    removeAll(a);
    removeAll(b);
}

void verifyStep(benchmark::State& state, qint64 n) {
    const QString file = gamesFile(n);
    versus(state, "verify", n, {{"verify", file}, {"verify", file, scoreSelect(true)}});
}

void exportStep(benchmark::State& state, qint64 n) {
    const QString file = gamesFile(n);
    const QString a = inDir(QStringLiteral("exported-program.csv")),
                  b = inDir(QStringLiteral("exported-floor.csv"));
    const Sides s{{"export", file, a},
                  {"export", file, scoreSelect(false), kinds(true), b},
                  [a] { removeAll(a); },
                  [b] { removeAll(b); }};
    // The floor writes what the program writes, byte for byte.
    s.beforeProgram();
    s.beforeFloor();
    if (!runTool(s.program) || !bench::runProcess(floorExe(), s.floor).ok || !sameBytes(a, b)) {
        state.SkipWithError("the floor's CSV is not the program's");
        return;
    }
    versus(state, "export", n, s);
    removeAll(a);
    removeAll(b);
}

void bookStep(benchmark::State& state, qint64 n) {
    const QString file = leagueFile(n);
    versus(state, "book --json", n,
           {{"book", file, "--league", kLeague, "--json"}, {"book", file, kCode}});
}

void importStep(benchmark::State& state, qint64 n) {
    const QString csv = csvFile(n);
    const QString a = inDir(QStringLiteral("imported-program.mdb")),
                  b = inDir(QStringLiteral("imported-floor.mdb"));
    const QString empty = emptyFile();
    const auto fresh = [empty](const QString& path) {
        return [empty, path] {
            removeAll(path);
            QFile::copy(empty, path);
        };
    };
    versus(state, "import", n,
           {{"import", a, csv}, {"import", b, csv, kinds(false)}, fresh(a), fresh(b)});
    removeAll(a);
    removeAll(b);
}

using Body = void (*)(benchmark::State&, qint64);

void registerAll() {
    qint64 max = 1000000;
    if (qEnvironmentVariableIsSet("PINVORA_BENCH_MAX_GAMES"))
        max = qEnvironmentVariable("PINVORA_BENCH_MAX_GAMES").toLongLong();
    const std::pair<const char*, Body> steps[] = {
        {"stats", statsStep},   {"report", reportStep}, {"report-racks", reportRacksStep},
        {"generate", generateStep},
        {"verify", verifyStep}, {"export", exportStep}, {"book", bookStep},
        {"import", importStep}};
    for (qint64 n : {100000LL, 1000000LL}) {
        if (n > max)
            continue;
        for (const auto& [name, body] : steps)
            benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(n)).c_str(),
                                         [body = body, n](benchmark::State& st) { body(st, n); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::unique_ptr<QTemporaryDir> tmp;
    g_dir = qEnvironmentVariable("PINVORA_BENCH_DIR");
    if (g_dir.isEmpty()) {
        tmp = std::make_unique<QTemporaryDir>();
        g_dir = tmp->path();
    }
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The table: the program, its floor, the ratio; the floor with the
    // mutex; the other build.
    std::printf("\n| step | program wall / CPU ms | floor wall / CPU ms | ratio wall / CPU | "
                "floor with mutex wall ms | ratio to it | before wall / CPU ms | before's ratio "
                "wall / CPU |\n|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const Row& r : g_rows) {
        std::printf("| %s | %.1f / %.1f | %.1f / %.1f | %.2f / %.2f | %.1f | %.2f |",
                    r.name.c_str(), r.wall[0], r.cpu[0], r.wall[1], r.cpu[1], r.wall[0] / r.wall[1],
                    r.cpu[0] / r.cpu[1], r.wall[2], r.wall[0] / r.wall[2]);
        if (r.withBefore)
            std::printf(" %.1f / %.1f | %.2f / %.2f |\n", r.wall[3], r.cpu[3],
                        r.wall[3] / r.wall[1], r.cpu[3] / r.cpu[1]);
        else
            std::printf(" – | – |\n");
    }
    return 0;
}
