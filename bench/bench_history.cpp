// What keeping the replaced games costs:
//
// - replaceVsAdd: a 登録 that replaces a game of a 1,000,000-game file
//   (found, copied into the history, updated, as the game store does it)
//   against a 登録 that adds one (found missing, added), in alternating
//   rounds on one open file. The add is the floor: ratio = replace / add.
// - importReplaceVsNew: pinvora-db import --replace of 100,000 games over
//   the same 100,000 (each kept in the history first) against an import of
//   the 100,000 into an empty file, whole processes in turns (ProcessRounds.h).
//   ratio = replace / new. With PINVORA_BENCH_BEFORE, another build's
//   pinvora-db runs both imports in the same rounds (before_*).
// - historyWindowShown: the history window made on a file with 100,000
//   kept games (pruned by its limit, its first rows read), shown and
//   painted, against the least a window of a 100,000-row list takes: a
//   QTableView on a model of 100,000 rows whose cells are fixed texts, shown
//   and painted, in the same process (offscreen). ratio = window / floor;
//   window_ms is the absolute time.
//
//   bench_history [benchmark options]
//
// Environment:
//   PINVORA_BENCH_DIR        folder that keeps the generated files between runs
//                            (shared with bench_backup; default: a temporary folder)
//   PINVORA_BENCH_WORK_DIR   folder of the files written (default: a temporary folder)
//   PINVORA_BENCH_MAX_GAMES  largest file to run (default 1000000)
//   PINVORA_BENCH_ROUNDS     rounds (default 21 in process, 5 for the imports)
//   PINVORA_BENCH_BEFORE     another build's pinvora-db, timed beside this one's

#include "ProcessRounds.h"

#include "BenchFiles.h"
#include "dbtool/core/DbTool.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/GameRecord.h"
#include "records/core/GameStore.h"
#include "records/widgets/GameHistoryWindow.h"
#include "scoring/core/Engine.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace pinvora;

namespace {

using bench::benchDir;
using bench::gameFile;
using bench::envInt;

QTemporaryDir& workDir() {
    static std::unique_ptr<QTemporaryDir> work = [] {
        const QString base = qEnvironmentVariable("PINVORA_BENCH_WORK_DIR");
        return base.isEmpty() ? std::make_unique<QTemporaryDir>()
                              : std::make_unique<QTemporaryDir>(
                                    QDir(base).filePath(QStringLiteral("bh-XXXXXX")));
    }();
    return *work;
}

double msOf(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

bool leftOut(benchmark::State& state, qint64 games) {
    if (games <= envInt("PINVORA_BENCH_MAX_GAMES", 1000000))
        return false;
    state.SkipWithError("left out (PINVORA_BENCH_MAX_GAMES)");
    return true;
}

// A game of that key, as the sheet's 登録 writes it.
records::GameRecord gameOf(const records::GameKey& key, int variant) {
    records::GameRecord r;
    r.key = key;
    r.pins.fill(QStringLiteral("2222222222"));
    r.pins[11] = QStringLiteral("1111111111");
    r.pins[size_t(variant % 10)] = QStringLiteral("2222222223");
    r.gameScore = r.hdcpScore = qint16(scoring::CalcScore(records::engineGame(r)).score);
    r.attribute = QStringLiteral("L%1").arg(variant % 7);
    return r;
}

// ---------------------------------------------------------------- 登録

void replaceVsAdd(benchmark::State& state) {
    const qint64 games = state.range(0);
    if (leftOut(state, games))
        return;
    const QString source = gameFile(games);
    if (source.isEmpty()) {
        state.SkipWithError("cannot make the game file");
        return;
    }
    const int rounds = std::max(3, envInt("PINVORA_BENCH_ROUNDS", 21));
    const QString path = workDir().filePath(QStringLiteral("replace.mdb"));
    QFile::remove(path);
    QFile::copy(source, path);
    auto db = platform::Database::open(path);
    records::GameStore store(*db);
    // Games spread over the file, each replaced once.
    std::vector<records::GameKey> stored;
    {
        auto rs = db->openRecordset(
            QStringLiteral("SELECT gamedate, gameno FROM Score WHERE rowid % ? = 0 LIMIT ?"),
            {qMax<qint64>(1, games / (rounds + 2)), rounds + 1});
        while (!rs.Eof()) {
            stored.push_back({rs.field(0).toString(), rs.field(1).toInt()});
            rs.MoveNext();
        }
    }
    if (int(stored.size()) < rounds + 1) {
        state.SkipWithError("too few games to replace");
        return;
    }
    int no = 0;
    const auto add = [&] {
        const records::GameKey key{QStringLiteral("2031/01/01"), ++no};
        if (store.find(key))
            std::abort();
        store.add(gameOf(key, no));
    };
    const auto replace = [&](const records::GameKey& key) {
        if (!store.find(key))
            std::abort();
        store.update(gameOf(key, no));
    };
    // The statements prepared and the pages of both paths read once.
    add();
    replace(stored.back());
    std::vector<double> adds, replaces;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            if (round % 2) {
                replaces.push_back(msOf([&] { replace(stored[size_t(round)]); }));
                adds.push_back(msOf(add));
            } else {
                adds.push_back(msOf(add));
                replaces.push_back(msOf([&] { replace(stored[size_t(round)]); }));
            }
        }
        state.SetIterationTime(bench::median(replaces) / 1000.0);
    }
    state.counters["replace_ms"] = bench::median(replaces);
    state.counters["add_ms"] = bench::median(adds);
    state.counters["ratio"] = bench::median(replaces) / bench::median(adds);
    state.counters["games"] = double(games);
}

// ---------------------------------------------------------------- import

void importReplaceVsNew(benchmark::State& state) {
    const qint64 games = state.range(0);
    if (leftOut(state, games))
        return;
    const QString source = gameFile(games);
    if (source.isEmpty()) {
        state.SkipWithError("cannot make the game file");
        return;
    }
    QTemporaryDir& work = workDir();
    const QString csv = work.filePath(QStringLiteral("import-%1.csv").arg(games));
    if (!QFileInfo::exists(csv) && bench::runTool({QStringLiteral("export"), source, csv}) != 0) {
        state.SkipWithError("cannot export the games");
        return;
    }
    const QString empty = work.filePath(QStringLiteral("empty.mdb"));
    if (!QFileInfo::exists(empty))
        platform::Database::create(empty);
    const QString fresh = work.filePath(QStringLiteral("fresh.mdb"));
    const QString full = work.filePath(QStringLiteral("full.mdb"));
    const auto copyOf = [](const QString& from, const QString& to) {
        return [from, to] {
            QFile::remove(to);
            QFile::copy(from, to);
        };
    };
    const QString exe = QStringLiteral(PINVORA_DB_EXE);
    const QString before = qEnvironmentVariable("PINVORA_BENCH_BEFORE");
    std::vector<bench::Command> cmds{
        {exe, {QStringLiteral("import"), fresh, csv}, copyOf(empty, fresh)},
        {exe, {QStringLiteral("import"), full, csv, QStringLiteral("--replace")},
         copyOf(source, full)},
    };
    if (!before.isEmpty()) {
        cmds.push_back({before, {QStringLiteral("import"), fresh, csv}, copyOf(empty, fresh)});
        cmds.push_back({before, {QStringLiteral("import"), full, csv, QStringLiteral("--replace")},
                        copyOf(source, full)});
    }
    const int rounds = std::max(1, envInt("PINVORA_BENCH_ROUNDS", 5));
    bench::RoundTimes t;
    for (auto _ : state) {
        t = bench::runRounds(cmds, {}, rounds);
        if (!t.failed.isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("failed: ") + t.failed));
            return;
        }
        state.SetIterationTime(t.wallMs(1) / 1000.0);
    }
    state.counters["new_ms"] = t.wallMs(0);
    state.counters["replace_ms"] = t.wallMs(1);
    state.counters["ratio"] = t.wallMs(1) / t.wallMs(0);
    state.counters["new_cpu_ms"] = t.cpuMs(0);
    state.counters["replace_cpu_ms"] = t.cpuMs(1);
    if (!before.isEmpty()) {
        state.counters["before_new_ms"] = t.wallMs(2);
        state.counters["before_replace_ms"] = t.wallMs(3);
        state.counters["before_ratio"] = t.wallMs(3) / t.wallMs(2);
    }
    state.counters["games"] = double(games);
}

// ---------------------------------------------------------------- the window

// A file of that many games, each of them kept once in the history, the
// newest now, a second apart.
QString historyFile(qint64 kept) {
    const QString path = QDir(benchDir()).filePath(QStringLiteral("history-%1.mdb").arg(kept));
    if (QFileInfo::exists(path))
        return path;
    const QString source = gameFile(kept);
    if (source.isEmpty())
        return {};
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    QFile::copy(source, part);
    {
        auto db = platform::Database::open(part);
        QStringList fields;
        for (const QString& f : records::scoreFieldNames())
            fields << QLatin1Char('"') + f + QLatin1Char('"');
        const QString list = fields.join(QStringLiteral(", "));
        db->write([&] {
            QSqlQuery q = db->prepare(
                QStringLiteral("INSERT INTO ScoreHistory (replaced_at, replaced_by, %1, Children) "
                               "SELECT strftime('%Y-%m-%dT%H:%M:%S', ?, '-' || rowid || "
                               "' seconds'), ?, %1, ? FROM Score")
                    .arg(list));
            q.addBindValue(QDateTime::currentDateTime().toString(Qt::ISODate));
            q.addBindValue(QStringLiteral("update"));
            q.addBindValue(QStringLiteral("{\"Rack\":[]}"));
            db->run(q);
        });
    }
    return QFile::rename(part, path) ? path : QString();
}

// Waits for the first paint of the widget, the events of the show handled.
void paintedOnce(QWidget& shown, QWidget& watched) {
    struct Watch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } watch;
    watched.installEventFilter(&watch);
    shown.show();
    for (int i = 0; i < 10000 && !watch.painted; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    watched.removeEventFilter(&watch);
}

// The floor's list: as many rows as the window's, fixed texts in them.
class FixedRows : public QAbstractTableModel {
public:
    explicit FixedRows(int rows) : rows_(rows) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& i, int role) const override {
        return role == Qt::DisplayRole ? QVariant(kText[i.column()]) : QVariant();
    }

private:
    inline static const QString kText[5] = {
        QStringLiteral("2024-03-07 20:15:03"), QStringLiteral("update"),
        QStringLiteral("2024/03/07"), QStringLiteral("1"), QStringLiteral("189")};
    int rows_;
};

// The sheet's side of the commands; the window only hands them a game.
struct NoSheet : records::SheetPort {
    records::SheetValues sheetValues() const override { return {}; }
    void CalcScore() override {}
    void showStoredGame(const records::StoredGame&) override {}
    void startNextGame(const QString&) override {}
};

void historyWindowShown(benchmark::State& state) {
    const qint64 kept = state.range(0);
    if (leftOut(state, kept))
        return;
    const QString source = historyFile(kept);
    if (source.isEmpty()) {
        state.SkipWithError("cannot make the history file");
        return;
    }
    const QString path = workDir().filePath(QStringLiteral("history.mdb"));
    QFile::remove(path);
    QFile::copy(source, path);
    auto db = platform::Database::open(path);
    records::GameStore store(*db);
    platform::ScriptedUi ui;
    NoSheet sheet;
    records::GameCommands commands(sheet, store, ui);
    const QString settingsName =
        QStringLiteral("pinvora-bench-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    platform::Settings settings(settingsName);
    const int rounds = std::max(3, envInt("PINVORA_BENCH_ROUNDS", 21));
    const auto window = [&] {
        records::GameHistoryWindow w(*db, settings, ui, commands);
        paintedOnce(w, *w.list()->viewport());
    };
    const auto floor = [&] {
        FixedRows rows{int(kept)};
        QTableView view;
        view.setModel(&rows);
        view.verticalHeader()->hide();
        view.resize(560, 420);
        paintedOnce(view, *view.viewport());
    };
    window();
    floor();
    std::vector<double> windows, floors;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            if (round % 2) {
                floors.push_back(msOf(floor));
                windows.push_back(msOf(window));
            } else {
                windows.push_back(msOf(window));
                floors.push_back(msOf(floor));
            }
        }
        state.SetIterationTime(bench::median(windows) / 1000.0);
    }
    QFile::remove(settings.fileName());
    state.counters["window_ms"] = bench::median(windows);
    state.counters["floor_ms"] = bench::median(floors);
    state.counters["ratio"] = bench::median(windows) / bench::median(floors);
    state.counters["kept"] = double(kept);
    if (!ui.messages.isEmpty())
        state.SkipWithError(qPrintable(ui.messages.front()));
}

} // namespace

BENCHMARK(replaceVsAdd)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(importReplaceVsNew)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(historyWindowShown)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
