// Pinvora on large databases: 10,000, 100,000 and 1,000,000 games.
//
// Every step runs on the real program: start-up through app::Main with a
// scripted Ui (offscreen), ">>" and "<<" and loading a game through the
// application's GameCommands on the real score sheet, the search window
// opened on its last row, the statistics calculation, and the verify command.
// Most steps have a floor, measured in the same process (the statistics':
// the C API loop with a bare tally, BareTally.h), and report the process's peak resident set (getrusage
// ru_maxrss) as the counter peak_rss_kB. The peak is a high-water mark of
// the whole process, so bench/run_scale.sh runs each step and size in
// processes of their own: one with the step alone for its memory, one with
// the step and its floor, their repetitions interleaved, for the times.
//
// The whole-process steps (startup_offscreen, startup_xvfb, stats_process,
// stats_options_process) run the program and its floors as child processes
// in paired rounds and report the medians of wall and CPU time as counters
// wall_ms_K and cpu_ms_K (K = 0: the program; 1, 2: its floors; the target is
// on floor 1).
//
//   bench_scale [benchmark options]    the benchmarks, e.g.
//                                      --benchmark_filter='^seek(_floor)?/100000/'
//   bench_scale --make-files DIR N...  makes the missing game files in DIR
//   bench_scale --table JSON...        the tables from --benchmark_out files; from
//                                      files named *.memory.json only the peak memory
//
// Environment:
//   PINVORA_BENCH_DIR        folder that keeps the generated files between runs
//                            (default: a temporary folder of this process)
//   PINVORA_BENCH_MAX_GAMES  largest size to run (default 1000000)
//   PINVORA_BENCH_XVFB_DISPLAY  an X display (Xvfb) for startup_xvfb; without
//                            it that step is left out
//   PINVORA_BENCH_STARTUP_BEFORE  another build's startup_sheet, run in the
//                            same start-up rounds (a before and after)

#include "BareTally.h"
#include "ProcessRounds.h"
#include "app/AppSetup.h"
#include "app/AppState.h"
#include "app/Shell.h"
#include "dbtool/core/DbTool.h"
#include "platform/core/Database.h"
#include "format/core/RecordFields.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/GameListModel.h"
#include "records/widgets/GameFind.h"
#include "sheet/widgets/GameScore.h"
#include "stats/core/StatsCalc.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace pinvora;

namespace {

constexpr qint64 kAllSizes[] = {10000, 100000, 1000000};
constexpr int kKeys = 64; // keys spread evenly over the table, for Seek and loading

// --------------------------------------------------------------- helpers

long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss; // kB on Linux
}

void noteMemory(benchmark::State& state, qint64 games) {
    state.counters["peak_rss_kB"] = double(peakRssKb());
    if (games > 0)
        state.counters["games"] = double(games);
}

QString fileFor(const QString& dir, qint64 games) {
    return QDir(dir).filePath(QStringLiteral("games-%1-seed1.mdb").arg(games));
}

// Makes the file with the records' own generator; a run that is stopped
// halfway leaves only a .part file behind, never a short file under the name.
bool makeFile(const QString& dir, qint64 games) {
    const QString path = fileFor(dir, games);
    if (QFileInfo::exists(path))
        return true;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    QElapsedTimer t;
    t.start();
    const int rc =
        dbtool::runDbTool({QStringLiteral("generate"), part, QStringLiteral("--games"),
                           QString::number(games), QStringLiteral("--seed"), QStringLiteral("1")},
                          out, err);
    err.flush();
    if (rc != 0 || !QFile::rename(part, path)) {
        std::fprintf(stderr, "bench_scale: cannot make %s: %s\n", qPrintable(path),
                     qPrintable(errText));
        QFile::remove(part);
        return false;
    }
    std::fprintf(stderr, "bench_scale: generated %lld games in %.1f s\n",
                 static_cast<long long>(games), double(t.elapsed()) / 1000.0);
    return true;
}

// The files are made in a child process, so that making them never counts
// in the peak memory of a measurement.
QString ensureFile(const QString& dir, qint64 games) {
    const QString path = fileFor(dir, games);
    if (!QFileInfo::exists(path)) {
        const int rc =
            QProcess::execute(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--make-files"), dir, QString::number(games)});
        if (rc != 0 || !QFileInfo::exists(path))
            qFatal("bench_scale: no file of %lld games", static_cast<long long>(games));
    }
    return path;
}

// Shown the way a user sees it: exposed, and its first paint done.
bool waitShown(QWidget* w) {
    w->show();
    QWindow* h = w->windowHandle();
    QElapsedTimer t;
    t.start();
    while (!h || !h->isExposed()) {
        if (t.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        h = w->windowHandle();
    }
    QCoreApplication::processEvents();
    return true;
}

QStringList scoreColumns() {
    return records::scoreFieldNames();
}

// Reads every column of every row the way the floor scans read them.
qint64 drain(QSqlQuery& q, int columns) {
    qint64 rows = 0;
    while (q.next()) {
        for (int i = 0; i < columns; ++i) {
            QVariant v = q.value(i);
            benchmark::DoNotOptimize(v);
        }
        ++rows;
    }
    return rows;
}

bool run(QSqlQuery& q, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    return q.exec();
}

// --------------------------------------------------------------- the running program

// One running program per size: settings whose DBPath names the file, a
// scripted Ui, and the shell that Main returned.
struct Program {
    qint64 games = 0;
    QString path;
    platform::ScriptedUi ui;
    std::unique_ptr<app::Shell> shell;
    std::vector<records::GameKey> keys; // spread over the table, in key order
    records::GameKey firstKey, lastKey;

    records::GameStore& table() { return *shell->state().Games; }
    platform::Database& db() { return *shell->state().AppDatabase; }
    sheet::GameScore* sheet() { return shell->sheet(); }
    records::GameCommands& commands() { return *shell->gameCommands(); }
    const records::GameKey& middleKey() const { return keys[keys.size() / 2]; }
};

QString g_dir;
std::map<qint64, std::unique_ptr<Program>> g_programs;
std::unique_ptr<platform::Settings> g_settings;

platform::Settings& settings() {
    if (!g_settings) {
        // A store of this process alone under the test-mode folder; removed at exit.
        g_settings = std::make_unique<platform::Settings>(
            QStringLiteral("bench_scale-%1").arg(QCoreApplication::applicationPid()));
    }
    return *g_settings;
}

QString pathFor(qint64 games) {
    const QString path = ensureFile(g_dir, games);
    settings().write(app::kSetSection, app::kDbPathKey, path);
    return path;
}

Program* program(benchmark::State& state, qint64 games) {
    auto& p = g_programs[games];
    if (p)
        return p.get();
    p = std::make_unique<Program>();
    p->games = games;
    p->path = pathFor(games);
    p->shell = app::Main(settings(), p->ui, QCoreApplication::applicationDirPath());
    if (!p->shell || !p->shell->sheet() || !p->ui.messages.isEmpty()) {
        state.SkipWithError("start-up failed");
        p.reset();
        return nullptr;
    }
    waitShown(p->sheet());

    qint64 rows = 0;
    {
        QSqlQuery q(p->db().connection());
        q.setForwardOnly(true);
        if (q.exec(
                QStringLiteral("SELECT gamedate, gameno FROM Score ORDER BY gamedate, gameno"))) {
            const qint64 every = std::max<qint64>(1, games / kKeys);
            while (q.next()) {
                records::GameKey k{q.value(0).toString(), q.value(1).toInt()};
                if (rows == 0)
                    p->firstKey = k;
                if (rows % every == every / 2)
                    p->keys.push_back(k);
                p->lastKey = k;
                ++rows;
            }
        }
    }
    if (rows != games || p->keys.empty()) {
        state.SkipWithError("the file does not hold the games it should");
        p.reset();
        return nullptr;
    }
    return p.get();
}

bool uiQuiet(benchmark::State& state, const platform::ScriptedUi& ui) {
    if (ui.messages.isEmpty())
        return true;
    state.SkipWithError(
        ("the program showed a message: " + ui.messages.first().toStdString()).c_str());
    return false;
}

// --------------------------------------------------------------- start-up

void startup(benchmark::State& state, qint64 games) {
    pathFor(games);
    platform::ScriptedUi ui;
    const QString exeFolder = QCoreApplication::applicationDirPath();
    for (auto _ : state) {
        std::unique_ptr<app::Shell> shell = app::Main(settings(), ui, exeFolder);
        if (!shell || !shell->sheet() || !waitShown(shell->sheet())) {
            state.SkipWithError("start-up did not show the sheet");
            break;
        }
        state.PauseTiming();
        shell.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (uiQuiet(state, ui))
        noteMemory(state, games);
}

// A bare window of the sheet's size, shown.
void startupFloor(benchmark::State& state, qint64 games) {
    for (auto _ : state) {
        auto w = std::make_unique<QWidget>();
        w->setFixedSize(sheet::GameScore::kClientWidth, sheet::GameScore::kClientHeight);
        if (!waitShown(w.get())) {
            state.SkipWithError("window not shown");
            break;
        }
        state.PauseTiming();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    noteMemory(state, games);
}

// --------------------------------------------------------------- Seek

void seek(benchmark::State& state, qint64 games) {
    Program* p = program(state, games);
    if (!p)
        return;
    std::size_t i = 0;
    for (auto _ : state) {
        const records::GameKey& k = p->keys[i++ % p->keys.size()];
        if (!p->table().find(k)) {
            state.SkipWithError("Seek found no record");
            break;
        }
    }
    noteMemory(state, games);
}

// The bare look-up of a key on the index.
void seekFloor(benchmark::State& state, qint64 games) {
    Program* p = program(state, games);
    if (!p)
        return;
    QSqlQuery q(p->db().connection());
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT gamedate, gameno FROM Score WHERE gamedate = ? AND gameno = ?"));
    std::size_t i = 0;
    for (auto _ : state) {
        const records::GameKey& k = p->keys[i++ % p->keys.size()];
        if (!run(q, {k.date, k.no}) || drain(q, 2) != 1) {
            state.SkipWithError("look-up failed");
            break;
        }
    }
    noteMemory(state, games);
}

// --------------------------------------------------------------- >> and <<, loading a game

// ">>" or "<<" through the application's commands, then the sheet painted.
void step(benchmark::State& state, qint64 games, bool forward) {
    Program* p = program(state, games);
    if (!p)
        return;
    p->table().find(p->middleKey());
    const records::GameKey end = forward ? p->lastKey : p->firstKey;
    for (auto _ : state) {
        if (forward)
            p->commands().Next();
        else
            p->commands().Previous();
        p->sheet()->repaint();
        if (p->table().currentKey() == end) {
            state.PauseTiming();
            p->table().find(p->middleKey());
            state.ResumeTiming();
        }
    }
    if (!p->table().hasCurrent())
        state.SkipWithError("no current record after stepping");
    else if (uiQuiet(state, p->ui))
        noteMemory(state, games);
}

// The bare read of the whole next (previous) record by key, and one paint
// of the sheet.
void stepFloor(benchmark::State& state, qint64 games, bool forward) {
    Program* p = program(state, games);
    if (!p)
        return;
    const QStringList cols = scoreColumns();
    QSqlQuery q(p->db().connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM Score WHERE (gamedate, gameno) %2 (?, ?) "
                             "ORDER BY gamedate %3, gameno %3 LIMIT 1")
                  .arg(cols.join(u','), forward ? QStringLiteral(">") : QStringLiteral("<"),
                       forward ? QStringLiteral("ASC") : QStringLiteral("DESC")));
    const int gamedate = int(cols.indexOf(QStringLiteral("gamedate")));
    const int gameno = int(cols.indexOf(QStringLiteral("gameno")));
    records::GameKey at = p->middleKey();
    for (auto _ : state) {
        if (!run(q, {at.date, at.no}) || !q.next()) {
            state.PauseTiming();
            at = p->middleKey();
            state.ResumeTiming();
            continue;
        }
        for (int c = 0; c < int(cols.size()); ++c) {
            QVariant v = q.value(c);
            benchmark::DoNotOptimize(v);
        }
        at = {q.value(gamedate).toString(), q.value(gameno).toInt()};
        q.finish();
        p->sheet()->repaint();
    }
    noteMemory(state, games);
}

// ShowGameRecord of games spread over the table (the store is put on each
// one outside the timing), then the sheet painted.
void showGame(benchmark::State& state, qint64 games) {
    Program* p = program(state, games);
    if (!p)
        return;
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const records::GameKey& k = p->keys[i++ % p->keys.size()];
        p->table().find(k);
        state.ResumeTiming();
        p->commands().ShowGameRecord();
        p->sheet()->repaint();
    }
    if (p->sheet()->box(sheet::SheetBox::GameNumber)->text() !=
        QString::number(p->keys[(i - 1) % p->keys.size()].no))
        state.SkipWithError("the sheet does not show the game");
    else if (uiQuiet(state, p->ui))
        noteMemory(state, games);
}

void showGameFloor(benchmark::State& state, qint64 games) {
    Program* p = program(state, games);
    if (!p)
        return;
    const QStringList cols = scoreColumns();
    QSqlQuery q(p->db().connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM Score WHERE gamedate = ? AND gameno = ?")
                  .arg(cols.join(u',')));
    std::size_t i = 0;
    for (auto _ : state) {
        const records::GameKey& k = p->keys[i++ % p->keys.size()];
        if (!run(q, {k.date, k.no}) || drain(q, int(cols.size())) != 1) {
            state.SkipWithError("look-up failed");
            break;
        }
        p->sheet()->repaint();
    }
    noteMemory(state, games);
}

// --------------------------------------------------------------- search window

// The window as 検索 loads it (GameFind over the store, last row current),
// shown without the modal wait. fresh: the store is opened anew for each
// opening, as for the first 検索 after start-up; otherwise the same store
// is used again, as for every later one.
void searchOpen(benchmark::State& state, qint64 games, bool fresh) {
    Program* p = program(state, games);
    if (!p)
        return;
    std::unique_ptr<platform::Database> ownDb;
    std::unique_ptr<records::GameStore> ownTable;
    records::FindValues values;
    for (auto _ : state) {
        records::GameStore* table = &p->table();
        if (fresh) {
            state.PauseTiming();
            ownTable.reset();
            ownDb = platform::Database::open(p->path);
            ownTable = std::make_unique<records::GameStore>(*ownDb);
            table = ownTable.get();
            state.ResumeTiming();
        }
        auto w = std::make_unique<records::GameFind>(settings(), p->ui, values, p->sheet());
        w->bindStore(*table);
        w->moveLast();
        if (!waitShown(w.get())) {
            state.SkipWithError("window not shown");
            break;
        }
        state.PauseTiming();
        const bool onLast = w->currentRow() == int(games - 1) && table->currentKey() == p->lastKey;
        w->close();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!onLast) {
            state.SkipWithError("the list did not open on its last row");
            break;
        }
    }
    ownTable.reset();
    ownDb.reset();
    if (uiQuiet(state, p->ui))
        noteMemory(state, games);
}

// A bare list window of the same size showing the last rows read by a bare query.
void searchFloor(benchmark::State& state, qint64 games) {
    Program* p = program(state, games);
    if (!p)
        return;
    QSqlQuery q(p->db().connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT gamedate, gameno, GameScore FROM Score "
                             "ORDER BY gamedate DESC, gameno DESC LIMIT 20"));
    for (auto _ : state) {
        auto d = std::make_unique<QDialog>(p->sheet());
        d->setFixedSize(records::GameFind::kWidthTwips / 15, records::GameFind::kHeightTwips / 15);
        auto* layout = new QVBoxLayout(d.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new QTableView(d.get());
        layout->addWidget(view);
        auto* model = new QStandardItemModel(0, 3, view);
        if (!q.exec()) {
            state.SkipWithError("query failed");
            break;
        }
        QList<QList<QStandardItem*>> rows;
        while (q.next())
            rows.prepend({new QStandardItem(q.value(0).toString()),
                          new QStandardItem(q.value(1).toString()),
                          new QStandardItem(q.value(2).toString())});
        for (auto& r : rows)
            model->appendRow(r);
        view->setModel(model);
        view->setCurrentIndex(model->index(model->rowCount() - 1, 0));
        view->scrollToBottom();
        if (!waitShown(d.get())) {
            state.SkipWithError("window not shown");
            break;
        }
        state.PauseTiming();
        d.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    noteMemory(state, games);
}

// --------------------------------------------------------------- statistics

// Every game; with options, a weight range over every ball, which makes the
// calculation join table Bowl.
stats::StatsRequest statsRequest(bool options) {
    stats::StatsRequest r;
    r.dateBoxes[0] = QStringLiteral("1900");
    r.useOptions = options;
    if (options)
        r.optionBoxes[4] = QStringLiteral("0");
    return r;
}

std::map<std::pair<qint64, bool>, qint64> g_statsGames; // what the calculation counted

void statistics(benchmark::State& state, qint64 games, bool options) {
    Program* p = program(state, games);
    if (!p)
        return;
    const stats::StatsRequest r = statsRequest(options);
    qint64 counted = 0;
    for (auto _ : state) {
        const stats::StatsOutcome out = stats::calculateStats(p->db(), r);
        if (out.status != stats::StatsOutcome::Status::Done || !out.result) {
            state.SkipWithError("the calculation did not finish");
            break;
        }
        counted = out.result->games;
        benchmark::DoNotOptimize(out.result->rateLines);
    }
    if (!options && counted != games)
        state.SkipWithError("the calculation missed games");
    g_statsGames[{games, options}] = counted;
    state.counters["rows"] = double(counted);
    noteMemory(state, games);
}

// The C API loop: the calculation's own query text and values through
// SQLite's C API on a connection of its own, each row into the same pin
// tally; no Qt in the loop.
void statisticsFloor(benchmark::State& state, qint64 games, bool options) {
    Program* p = program(state, games);
    if (!p)
        return;
    const stats::PreparedStats prepared = stats::prepareStats(statsRequest(options));
    if (!prepared.query) {
        state.SkipWithError("no query");
        return;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(p->path.toUtf8().constData(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError("cannot open the file");
        sqlite3_close(db);
        return;
    }
    const QByteArray sql = prepared.query->sql.toUtf8();
    std::vector<QByteArray> texts;
    for (const QVariant& v : prepared.query->params)
        texts.push_back(v.toString().toUtf8());
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const QVariant& v = prepared.query->params[qsizetype(i)];
            if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, int(i) + 1, v.toDouble());
            else
                sqlite3_bind_text(st, int(i) + 1, texts[i].constData(), int(texts[i].size()),
                                  SQLITE_STATIC);
        }
        bench::BareTally tally;
        std::array<std::string_view, 12> racks;
        qint64 pins = 0;
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 12; ++c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                racks[std::size_t(c)] = {t ? t : "", std::size_t(sqlite3_column_bytes(st, c))};
            }
            tally.game(racks);
            pins += sqlite3_column_int64(st, 12) + sqlite3_column_int64(st, 13);
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(pins);
        benchmark::DoNotOptimize(tally);
    }
    sqlite3_close(db);
    const auto counted = g_statsGames.find({games, options});
    if (counted != g_statsGames.end() && counted->second != rows)
        state.SkipWithError("the floor scanned other rows than the calculation");
    state.counters["rows"] = double(rows);
    noteMemory(state, games);
}

// --------------------------------------------------------------- whole processes

using bench::Command;

// The program (first) and its floors run in turns, `rounds` times, the
// order reversed every other round; the counters are the medians of each
// one's wall and CPU times (wall_ms_0, cpu_ms_0: the program).
void processRounds(benchmark::State& state, const std::vector<Command>& cmds,
                   const QStringList& env, int rounds) {
    for (auto _ : state) {
        const bench::RoundTimes t = bench::runRounds(cmds, env, rounds);
        if (!t.failed.isEmpty()) {
            state.SkipWithError(("no clean run of " + t.failed).toStdString().c_str());
            return;
        }
        state.SetIterationTime(t.wallMs(0) / 1e3);
        for (std::size_t i = 0; i < cmds.size(); ++i) {
            state.counters["wall_ms_" + std::to_string(i)] = t.wallMs(i);
            state.counters["cpu_ms_" + std::to_string(i)] = t.cpuMs(i);
        }
    }
}

// The environment of the children: this one's, with `set` put over it.
QStringList childEnv(const QStringList& set) {
    QStringList env;
    QStringList names;
    for (const QString& s : set)
        names << s.left(s.indexOf(u'=') + 1);
    for (char** e = environ; *e; ++e) {
        const QString entry = QString::fromLocal8Bit(*e);
        if (std::none_of(names.begin(), names.end(),
                         [&](const QString& n) { return entry.startsWith(n); }))
            env << entry;
    }
    return env + set;
}

QString benchTool(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// PINVORA_BENCH_STARTUP_BEFORE: the startup_sheet of another build (by the
// same name, so that it reads the same settings), run in the start-up
// rounds after the floors; empty for none.
QString earlierStartup() {
    return qEnvironmentVariable("PINVORA_BENCH_STARTUP_BEFORE");
}

// Start-up to the sheet's first paint, the program (startup_sheet, with a
// settings store whose DBPath names the file) against a minimal Qt Widgets
// program shown the same way. display: empty for offscreen, else the X
// display (Xvfb) to show them on.
void startupProcess(benchmark::State& state, qint64 games, const QString& display) {
    const QString path = ensureFile(g_dir, games);
    QTemporaryDir home;
    {
        QSettings ini(home.filePath(QStringLiteral("Pinvora/startup_sheet.ini")),
                      QSettings::IniFormat);
        ini.setValue(app::kSetSection + u'/' + app::kDbPathKey, path);
        // A start after the first: the key list opens by itself only once.
        ini.setValue(app::kSetSection + u'/' + app::kKeyListShownKey, QStringLiteral("1"));
    }
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStringList set{QStringLiteral("XDG_CONFIG_HOME=") + home.path(),
                    QStringLiteral("XDG_CACHE_HOME=") + home.filePath(QStringLiteral("cache")),
                    QStringLiteral("XDG_RUNTIME_DIR=") + home.filePath(QStringLiteral("run")),
                    QStringLiteral("QT_LOGGING_RULES=qt.qpa.*=false")};
    if (display.isEmpty())
        set << QStringLiteral("QT_QPA_PLATFORM=offscreen");
    else
        set << QStringLiteral("QT_QPA_PLATFORM=xcb") << QStringLiteral("DISPLAY=") + display;
    // A start after the first: the sheet's pictures kept by an earlier run.
    // Each build keeps its own in a cache folder of its own (the file names
    // the executable that kept it, so one build's would be foreign to the other).
    const QStringList env = childEnv(set);
    for (QString& e : set)
        if (e.startsWith(QLatin1String("XDG_CACHE_HOME=")))
            e = QStringLiteral("XDG_CACHE_HOME=") + home.filePath(QStringLiteral("cache-before"));
    const QStringList beforeEnv = childEnv(set);
    bench::runProcess(benchTool(QStringLiteral("startup_sheet")), {QStringLiteral("--keep-pictures")},
                      env);
    std::vector<Command> cmds{
        {benchTool(QStringLiteral("startup_sheet")), {}},
        {benchTool(QStringLiteral("startup_bare")), {}},
        {benchTool(QStringLiteral("startup_bare")), {QStringLiteral("--label")}}};
    // Another build's start-up in the same rounds, for a before and after.
    if (const QString before = earlierStartup(); !before.isEmpty()) {
        bench::runProcess(before, {QStringLiteral("--keep-pictures")}, beforeEnv);
        cmds.push_back({before, {}, {}, beforeEnv});
    }
    processRounds(state, cmds, env, 15);
}

// The query with its values written in, for the sqlite3 shell.
QString inlineValues(const stats::StatsQuery& q) {
    QString sql;
    qsizetype next = 0;
    for (QChar c : q.sql) {
        if (c != u'?' || next >= q.params.size()) {
            sql += c;
            continue;
        }
        const QVariant& v = q.params[next++];
        sql += v.typeId() == QMetaType::Double
                   ? QString::number(v.toDouble(), 'g', 17)
                   : u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    return sql;
}

// "pinvora-db stats" over all dates (options: the weight range that joins
// Bowl) against the C API loop (floor_nomutex stats) reading the same rows and
// columns with a bare tally, the floor the target is on; and the sqlite3
// shell, which writes every row out as text, beside it.
void statsProcess(benchmark::State& state, qint64 games, bool options) {
    const QString path = ensureFile(g_dir, games);
    const stats::StatsQuery q = *stats::prepareStats(statsRequest(options)).query;
    QStringList values;
    for (const QVariant& v : q.params)
        values << (v.typeId() == QMetaType::Double ? QStringLiteral("r:") : QStringLiteral("t:")) +
                      v.toString();
    QStringList tool{QStringLiteral("stats"), path, QStringLiteral("--from"),
                     QStringLiteral("1900")};
    if (options)
        tool << QStringLiteral("--min-weight") << QStringLiteral("0");
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        state.SkipWithError("no sqlite3 shell");
        return;
    }
    processRounds(state,
                  {{benchTool(QStringLiteral("../src/app/pinvora-db")), tool},
                   {benchTool(QStringLiteral("floor_nomutex")),
                    QStringList{QStringLiteral("stats"), path, q.sql} + values},
                   {shell, {QStringLiteral("-readonly"), path, inlineValues(q)}}},
                  childEnv({}), games >= 1000000 ? 5 : 9);
}

// --------------------------------------------------------------- verify

void verify(benchmark::State& state, qint64 games) {
    const QString path = pathFor(games);
    for (auto _ : state) {
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        const int rc = dbtool::runDbTool({QStringLiteral("verify"), path}, out, err);
        if (rc != 0) {
            state.SkipWithError("verify did not agree");
            break;
        }
    }
    state.counters["us_per_game"] =
        benchmark::Counter(double(games) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
    noteMemory(state, games);
}

// Opening the file and one bare pass over the same columns in key order,
// through SQLite's C API: every value read as its own type, nothing scored.
void verifyFloor(benchmark::State& state, qint64 games) {
    const QByteArray path = pathFor(games).toUtf8();
    const QByteArray sql = QStringLiteral("SELECT %1 FROM Score ORDER BY gamedate, gameno")
                               .arg(scoreColumns().join(u','))
                               .toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        qint64 rows = 0;
        std::int64_t sink = 0;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
            const int columns = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c)
                    sink += sqlite3_column_type(st, c) == SQLITE_INTEGER
                                ? sqlite3_column_int64(st, c)
                                : sqlite3_column_bytes(st, c);
                ++rows;
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sink);
        if (rows != games) {
            state.SkipWithError("scan failed");
            break;
        }
    }
    state.counters["us_per_game"] =
        benchmark::Counter(double(games) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
    noteMemory(state, games);
}

// --------------------------------------------------------------- registration

using Body = std::function<void(benchmark::State&, qint64)>;

struct Step {
    const char* name;  // benchmark name before "/size"
    const char* label; // the table's text
    Body body;
    Body floor;
    double targetMs100k; // interactive targets; 0: none
    double targetMs1m;
    double maxRatio;    // 0: none
    double minTime = 0; // seconds per repetition; 0: the library's default
};

const std::vector<Step>& steps() {
    static const std::vector<Step> s = {
        {"startup",
         "start-up to the sheet shown (inside a running QApplication)",
         startup,
         {},
         50,
         200,
         0},
        {"seek", "Seek", seek, seekFloor, 50, 200, 0},
        {"next", "\">>\" (Next, sheet painted)", [](auto& st, qint64 n) { step(st, n, true); },
         [](auto& st, qint64 n) { stepFloor(st, n, true); }, 50, 200, 0},
        {"previous", "\"<<\" (Previous, sheet painted)",
         [](auto& st, qint64 n) { step(st, n, false); },
         [](auto& st, qint64 n) { stepFloor(st, n, false); }, 50, 200, 0},
        {"show_game", "showing a game (ShowGameRecord, sheet painted)", showGame, showGameFloor, 50,
         200, 0},
        {"search_first", "search window on its last row (first opening)",
         [](auto& st, qint64 n) { searchOpen(st, n, true); }, searchFloor, 50, 200, 0},
        {"search", "search window on its last row (later openings)",
         [](auto& st, qint64 n) { searchOpen(st, n, false); }, searchFloor, 50, 200, 0},
        {"stats", "statistics, all dates", [](auto& st, qint64 n) { statistics(st, n, false); },
         [](auto& st, qint64 n) { statisticsFloor(st, n, false); }, 0, 0, 2.0, 2.0},
        {"stats_options", "statistics, options (weight range: join Bowl)",
         [](auto& st, qint64 n) { statistics(st, n, true); },
         [](auto& st, qint64 n) { statisticsFloor(st, n, true); }, 0, 0, 2.0, 2.0},
        {"verify", "pinvora-db verify (per game)", verify, verifyFloor, 0, 0, 0, 2.0},
    };
    return s;
}

std::vector<qint64> sizes() {
    qint64 max = 1000000;
    const QByteArray env = qgetenv("PINVORA_BENCH_MAX_GAMES");
    if (!env.isEmpty()) {
        bool ok = false;
        max = env.toLongLong(&ok);
        if (!ok || max < 1)
            qFatal("PINVORA_BENCH_MAX_GAMES: a whole number of games, not \"%s\"", env.constData());
    }
    std::vector<qint64> out;
    for (qint64 n : kAllSizes)
        if (n <= max)
            out.push_back(n);
    return out;
}

// Steps measured as whole processes: the program against its floors.
struct ProcessStep {
    const char* name;
    const char* label;
    std::vector<const char*> floors; // what wall_ms_1, wall_ms_2 ... are
    double maxRatio;                 // program / the target's floor, wall and CPU
    std::size_t targetFloor;         // index into floors
    std::function<void(benchmark::State&, qint64)> body;
};

QString xvfbDisplay() {
    return qEnvironmentVariable("PINVORA_BENCH_XVFB_DISPLAY");
}

const std::vector<ProcessStep>& processSteps() {
    static const std::vector<ProcessStep> s = {
        {"startup_offscreen",
         "start-up to the sheet's first paint (offscreen)",
         {"minimal Qt Widgets program", "the same with one text label"},
         1.5,
         1,
         [](auto& st, qint64 n) { startupProcess(st, n, {}); }},
        {"startup_xvfb",
         "start-up to the sheet's first paint (Xvfb)",
         {"minimal Qt Widgets program", "the same with one text label"},
         1.5,
         0,
         [](auto& st, qint64 n) { startupProcess(st, n, xvfbDisplay()); }},
        {"stats_process",
         "`pinvora-db stats`, all dates",
         {"C API loop with a bare tally", "sqlite3 shell (every row as text)"},
         2.0,
         0,
         [](auto& st, qint64 n) { statsProcess(st, n, false); }},
        {"stats_options_process",
         "`pinvora-db stats`, options (join Bowl)",
         {"C API loop with a bare tally", "sqlite3 shell (every row as text)"},
         2.0,
         0,
         [](auto& st, qint64 n) { statsProcess(st, n, true); }},
    };
    return s;
}

void registerAll() {
    for (qint64 n : sizes())
        for (const ProcessStep& s : processSteps()) {
            if (QLatin1String(s.name) == QLatin1String("startup_xvfb") && xvfbDisplay().isEmpty())
                continue;
            auto body = s.body;
            benchmark::RegisterBenchmark((std::string(s.name) + "/" + std::to_string(n)).c_str(),
                                         [body, n](benchmark::State& st) { body(st, n); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(1);
        }
    // Run alone, the peak memory of a bare Qt process that shows one window.
    benchmark::RegisterBenchmark("bare_window/0", [](benchmark::State& st) { startupFloor(st, 0); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // The step before its floor: without interleaving, the peak memory of a
    // process that runs both is the step's.
    for (qint64 n : sizes())
        for (const Step& s : steps()) {
            for (bool isFloor : {false, true}) {
                if (isFloor && !s.floor)
                    continue;
                const std::string name =
                    std::string(s.name) + (isFloor ? "_floor/" : "/") + std::to_string(n);
                Body body = isFloor ? s.floor : s.body;
                auto* b = benchmark::RegisterBenchmark(
                              name.c_str(), [body, n](benchmark::State& st) { body(st, n); })
                              ->Unit(benchmark::kMillisecond)
                              ->UseRealTime();
                // A pass over the games takes long enough for a shared
                // machine's bursts to show in one run; a few runs each even them out.
                if (s.minTime > 0)
                    b->MinTime(s.minTime);
            }
        }
}

// --------------------------------------------------------------- the table

struct Figure {
    double ms = 0;        // time per iteration
    double usPerGame = 0; // verify only
    double rssKb = 0;
    bool found = false;
};

double toMs(double t, const QString& unit) {
    if (unit == QLatin1String("ns"))
        return t / 1e6;
    if (unit == QLatin1String("us"))
        return t / 1e3;
    if (unit == QLatin1String("s"))
        return t * 1e3;
    return t;
}

QString fmtMs(double ms) {
    if (ms < 1)
        return QString::number(ms, 'f', 3) + QStringLiteral(" ms");
    if (ms < 100)
        return QString::number(ms, 'f', 2) + QStringLiteral(" ms");
    return QString::number(ms, 'f', 0) + QStringLiteral(" ms");
}

QString fmtSize(qint64 n) {
    QString s = QString::number(n);
    for (int i = int(s.size()) - 3; i > 0; i -= 3)
        s.insert(i, u',');
    return s;
}

// The whole-process steps: medians of wall and CPU time, each floor's row
// with the program's ratio to it; the target is on the step's own floor.
void printProcessTable(const std::map<QString, QJsonObject>& runs, QTextStream& out,
                       std::vector<QString>& missed) {
    if (runs.empty())
        return;
    out << "\n| whole process | games | against | program wall | floor wall | ratio | program CPU "
           "| floor CPU | ratio | target |\n";
    out << "|---|---:|---|---:|---:|---:|---:|---:|---:|---|\n";
    for (const ProcessStep& s : processSteps())
        for (qint64 n : kAllSizes) {
            const auto it =
                runs.find(QStringLiteral("%1/%2/manual_time").arg(QLatin1String(s.name)).arg(n));
            if (it == runs.end())
                continue;
            const QJsonObject& b = it->second;
            const double wall = b.value(QStringLiteral("wall_ms_0")).toDouble();
            const double cpu = b.value(QStringLiteral("cpu_ms_0")).toDouble();
            std::vector<const char*> against = s.floors;
            // A start-up round with another build in it: that build's row last.
            if (b.contains(QStringLiteral("wall_ms_") + QString::number(against.size() + 1)))
                against.push_back("the same program, the earlier build");
            for (std::size_t k = 0; k < against.size(); ++k) {
                const QString i = QString::number(k + 1);
                const double fw = b.value(QStringLiteral("wall_ms_") + i).toDouble();
                const double fc = b.value(QStringLiteral("cpu_ms_") + i).toDouble();
                QString target = QStringLiteral("–");
                if (k == s.targetFloor) {
                    const bool ok = wall <= s.maxRatio * fw && cpu <= s.maxRatio * fc;
                    if (!ok)
                        missed.push_back(QStringLiteral("%1/%2").arg(QLatin1String(s.name)).arg(n));
                    target = QStringLiteral("≤ %1× wall and CPU: %2")
                                 .arg(s.maxRatio, 0, 'f', 1)
                                 .arg(ok ? QStringLiteral("met") : QStringLiteral("**missed**"));
                }
                out << "| " << s.label << " | " << fmtSize(n) << " | " << against[k] << " | "
                    << fmtMs(wall) << " | " << fmtMs(fw) << " | "
                    << QString::number(wall / fw, 'f', 2) << " | " << fmtMs(cpu) << " | "
                    << fmtMs(fc) << " | " << QString::number(cpu / fc, 'f', 2) << " | " << target
                    << " |\n";
            }
        }
}

int printTable(const QStringList& files) {
    // name -> figure; the median of repetitions when there are any.
    std::map<QString, Figure> figures;
    std::map<QString, double> memoryKb; // from the runs of a step alone
    std::map<QString, bool> fromMedian;
    std::map<QString, QJsonObject> processRuns; // whole-process steps by run name
    static const QRegularExpression minTimePart(QStringLiteral("/min_time:[^/]*"));
    QString cpus;
    for (const QString& f : files) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench_scale: cannot read %s\n", qPrintable(f));
            return 1;
        }
        // The coefficients of variation of a constant counter are written as
        // NaN, which is no JSON.
        QByteArray text = file.readAll();
        text.replace(": NaN", ": null")
            .replace(": -Infinity", ": null")
            .replace(": Infinity", ": null");
        QJsonParseError parseError{};
        const QJsonObject doc = QJsonDocument::fromJson(text, &parseError).object();
        if (parseError.error != QJsonParseError::NoError) {
            std::fprintf(stderr, "bench_scale: %s: %s\n", qPrintable(f),
                         qPrintable(parseError.errorString()));
            return 1;
        }
        cpus = QString::number(doc.value(QStringLiteral("context"))
                                   .toObject()
                                   .value(QStringLiteral("num_cpus"))
                                   .toInt());
        for (const QJsonValue& v : doc.value(QStringLiteral("benchmarks")).toArray()) {
            const QJsonObject b = v.toObject();
            if (b.contains(QStringLiteral("error_occurred")) &&
                b.value(QStringLiteral("error_occurred")).toBool()) {
                std::fprintf(stderr, "bench_scale: %s failed: %s\n",
                             qPrintable(b.value(QStringLiteral("run_name")).toString()),
                             qPrintable(b.value(QStringLiteral("error_message")).toString()));
                continue;
            }
            // "stats/100000/min_time:2.000/real_time" is the step "stats/100000/real_time".
            const QString run = b.value(QStringLiteral("run_name")).toString().remove(minTimePart);
            if (b.contains(QStringLiteral("wall_ms_0"))) {
                static const QRegularExpression fixedRuns(
                    QStringLiteral("/(iterations|repeats):[^/]*"));
                processRuns[b.value(QStringLiteral("run_name")).toString().remove(fixedRuns)] = b;
                continue;
            }
            if (f.endsWith(QLatin1String(".memory.json"))) {
                memoryKb[run] =
                    std::max(memoryKb[run], b.value(QStringLiteral("peak_rss_kB")).toDouble());
                continue;
            }
            const bool aggregate =
                b.value(QStringLiteral("run_type")).toString() == QLatin1String("aggregate");
            if (aggregate &&
                b.value(QStringLiteral("aggregate_name")).toString() != QLatin1String("median"))
                continue;
            if (!aggregate && fromMedian[run])
                continue;
            Figure fig;
            fig.ms = toMs(b.value(QStringLiteral("real_time")).toDouble(),
                          b.value(QStringLiteral("time_unit")).toString());
            fig.usPerGame = b.value(QStringLiteral("us_per_game")).toDouble();
            fig.rssKb = b.value(QStringLiteral("peak_rss_kB")).toDouble();
            fig.found = true;
            figures[run] = fig;
            if (aggregate)
                fromMedian[run] = true;
        }
    }

    QTextStream out(stdout);
    out << "| step | games | time | floor | ratio | peak RSS | target |\n";
    out << "|---|---:|---:|---:|---:|---:|---|\n";
    std::vector<QString> missed;
    for (auto& [run, kb] : memoryKb)
        if (auto it = figures.find(run); it != figures.end())
            it->second.rssKb = kb;
        else
            figures[run].rssKb = kb;
    for (const Step& s : steps())
        for (qint64 n : kAllSizes) {
            const QString key = QStringLiteral("%1/%2/real_time").arg(QLatin1String(s.name)).arg(n);
            const QString floorKey =
                QStringLiteral("%1_floor/%2/real_time").arg(QLatin1String(s.name)).arg(n);
            const auto it = figures.find(key);
            if (it == figures.end())
                continue;
            const Figure& f = it->second;
            if (!f.found)
                continue;
            const auto fl = figures.find(floorKey);
            const bool perGame = QLatin1String(s.name) == QLatin1String("verify");
            QString time, floor = QStringLiteral("–"), ratio = QStringLiteral("–");
            if (perGame) {
                time = QString::number(f.usPerGame, 'f', 2) + QStringLiteral(" µs (") +
                       fmtMs(f.ms) + u')';
                if (fl != figures.end()) {
                    floor = QString::number(fl->second.usPerGame, 'f', 2) +
                            QStringLiteral(" µs (") + fmtMs(fl->second.ms) + u')';
                    ratio = QString::number(f.ms / fl->second.ms, 'f', 2);
                }
            } else {
                time = fmtMs(f.ms);
                if (fl != figures.end()) {
                    floor = fmtMs(fl->second.ms);
                    ratio = QString::number(f.ms / fl->second.ms, 'f', 2);
                }
            }
            QString target = QStringLiteral("–");
            const double limit = n == 100000 ? s.targetMs100k : n == 1000000 ? s.targetMs1m : 0;
            if (limit > 0) {
                const bool ok = f.ms < limit;
                target = QStringLiteral("< %1 ms: %2")
                             .arg(limit)
                             .arg(ok ? QStringLiteral("met") : QStringLiteral("**missed**"));
                if (!ok)
                    missed.push_back(QStringLiteral("%1/%2").arg(QLatin1String(s.name)).arg(n));
            } else if (s.maxRatio > 0 && fl != figures.end()) {
                const bool ok = f.ms / fl->second.ms <= s.maxRatio;
                target = QStringLiteral("≤ %1× floor: %2")
                             .arg(s.maxRatio, 0, 'f', 0)
                             .arg(ok ? QStringLiteral("met") : QStringLiteral("**missed**"));
                if (!ok)
                    missed.push_back(QStringLiteral("%1/%2").arg(QLatin1String(s.name)).arg(n));
            }
            out << "| " << s.label << " | " << fmtSize(n) << " | " << time << " | " << floor
                << " | " << ratio << " | " << QString::number(f.rssKb / 1024.0, 'f', 1) << " MB | "
                << target << " |\n";
        }
    printProcessTable(processRuns, out, missed);
    if (const auto bare = figures.find(QStringLiteral("bare_window/0/real_time"));
        bare != figures.end())
        out << "\nPeak RSS of a bare Qt process showing one window (the same set-up, no database): "
            << QString::number(bare->second.rssKb / 1024.0, 'f', 1) << " MB\n";
    out << "\ncores (num_cpus): " << cpus << '\n';
    if (missed.empty())
        out << "targets: all met\n";
    else {
        out << "targets missed:";
        for (const QString& m : missed)
            out << ' ' << m;
        out << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && QByteArray(argv[1]) == "--make-files") {
        QCoreApplication app(argc, argv);
        if (argc < 4) {
            std::fprintf(stderr, "usage: bench_scale --make-files DIR N...\n");
            return 2;
        }
        for (int i = 3; i < argc; ++i)
            if (!makeFile(QString::fromLocal8Bit(argv[2]), QByteArray(argv[i]).toLongLong()))
                return 1;
        return 0;
    }
    if (argc >= 2 && QByteArray(argv[1]) == "--table") {
        QCoreApplication app(argc, argv);
        QStringList files;
        for (int i = 2; i < argc; ++i)
            files << QString::fromLocal8Bit(argv[i]);
        return printTable(files);
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    app::prepareApplication(app);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    std::unique_ptr<QTemporaryDir> tmp;
    g_dir = qEnvironmentVariable("PINVORA_BENCH_DIR");
    if (g_dir.isEmpty()) {
        tmp = std::make_unique<QTemporaryDir>();
        if (!tmp->isValid())
            qFatal("bench_scale: no temporary folder");
        g_dir = tmp->path();
    } else if (!QDir().mkpath(g_dir)) {
        qFatal("bench_scale: cannot make %s", qPrintable(g_dir));
    }
    benchmark::AddCustomContext("cores", std::to_string(QThread::idealThreadCount()));

    registerAll();
    benchmark::RunSpecifiedBenchmarks();

    g_programs.clear();
    if (g_settings) {
        const QString ini = g_settings->fileName();
        g_settings.reset();
        QFile::remove(ini);
    }
    benchmark::Shutdown();
    return 0;
}
