// The team night window of six bowlers against the score sheet, in the same
// run and the same program:
//
//   night_keys   one key of a game to its paint done: the keys of one game
//                typed on the sheet (each key sent, then the window's
//                pending paint done), against the same game typed for each
//                of six bowlers in the night window, frame by frame in
//                bowling order. Counters: us_sheet and us_night (the mean
//                of a key over the game, the median of the rounds),
//                us_floor (a bare window of the night window's size that
//                paints a changed text on each key), ratio_sheet =
//                us_night / us_sheet (the target: at most 1.1) and
//                ratio_floor = us_night / us_floor.
//   night_register  registering a game: 登録 and Yes on the sheet (Ctrl+S,
//                one new game of the date into its file) to its paint done,
//                against Register and Yes in the night window (Ctrl+S, six
//                complete games, each into its bowler's own file in a
//                transaction of its own). Counters: ms_sheet, ms_night (the
//                medians), ms_floor (six files each given one row in a
//                transaction of its own through SQLite's C API, the
//                connections opened with SQLITE_OPEN_NOMUTEX and as
//                durable as the program's, synchronous = EXTRA),
//                ratio_sheet = ms_night / ms_sheet (the target: at most 6)
//                and ratio_floor = ms_night / ms_floor.
//
// Every file is a bowler of PINVORA_BENCH_NIGHT_GAMES games (default 10000)
// and the team's league; the sheet's file is the first bowler's, lent to the
// night as the program lends it. Each file's copy of the day is made by a
// first round left out of the figures.
//
// Environment: PINVORA_BENCH_DIR keeps the generated files between runs;
// PINVORA_BENCH_WORK_DIR the folder of the files written (default: a
// temporary folder; /dev/shm leaves the disk's syncs out);
// PINVORA_BENCH_ROUNDS rounds of each benchmark (default 15).

#include "ProcessRounds.h"
#include "app/AppSetup.h"
#include "app/AppState.h"
#include "app/Shell.h"
#include "BenchFiles.h"
#include "dbtool/core/DbTool.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "records/core/GameStore.h"
#include "sheet/widgets/GameScore.h"
#include "team/core/NightEntry.h"
#include "team/core/Team.h"
#include "team/widgets/NightWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace pinvora;
using bench::median;

namespace {

using bench::envInt;

const QString kLeague = QStringLiteral("Tuesday");
const QString kCode = QStringLiteral("TU");
constexpr int kBowlers = 6;

// One game, frame by frame, as the sheet's keys type it (the digits are
// the pins left, Space throws the ball).
const QStringList kFrames{"X", "37/", "1-", "X", "70-", "9/", "X", "0-", "25/", "XX5 "};

int tool(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = dbtool::runDbTool(args, o, e);
    e.flush();
    if (rc != 0)
        std::fprintf(stderr, "bench_night: %s\n", qPrintable(err));
    return rc;
}

// Bowler k's file of generated games with the league, made once in dir.
QString sourceFile(const QString& dir, int games, int k) {
    const QString path =
        QDir(dir).filePath(QStringLiteral("night-bowler%1-%2.mdb").arg(k).arg(games));
    if (QFileInfo::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    if (tool({"generate", part, "--games", QString::number(games), "--seed",
              QString::number(k + 11)}) != 0 ||
        tool({"league", "add", part, "--name", kLeague, "--code", kCode, "--basis", "220",
              "--percent", "90"}) != 0 ||
        !QFile::rename(part, path)) {
        QFile::remove(part);
        return {};
    }
    return path;
}

// Every paint of the program, counted: a key whose paint did not come
// before the next key is counted too, since its figure would be short.
struct PaintCount : QObject {
    int paints = 0;
    int keys = 0, unpainted = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
PaintCount* g_paints = nullptr;

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool waitShown(QWidget* w) {
    w->show();
    QElapsedTimer t;
    t.start();
    while (!w->windowHandle() || !w->windowHandle()->isExposed()) {
        if (t.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    settle();
    return true;
}

// The rounds' medians of the sheet, the night and the floor as counters
// (UNIT_sheet, UNIT_night, UNIT_floor) and the night's ratios to the others.
struct Figures {
    std::vector<double> sheet, night, floor;
    void add(double s, double n, double f) {
        sheet.push_back(s);
        night.push_back(n);
        floor.push_back(f);
    }
};
void putFigures(benchmark::State& state, const std::string& unit, const Figures& f) {
    state.counters[unit + "_sheet"] = median(f.sheet);
    state.counters[unit + "_night"] = median(f.night);
    state.counters[unit + "_floor"] = median(f.floor);
    state.counters["ratio_sheet"] = median(f.night) / median(f.sheet);
    state.counters["ratio_floor"] = median(f.night) / median(f.floor);
}

// One key sent as the keyboard sends it, then its paint: nanoseconds.
qint64 keyToPaint(QWidget* target, Qt::Key key, QChar text, Qt::KeyboardModifiers mods = {}) {
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, key, mods, text.isNull() ? QString() : QString(text));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text.isNull() ? QString() : QString(text));
    QApplication::sendEvent(target, &release);
    const int before = g_paints->paints;
    settle();
    const qint64 ns = t.nsecsElapsed();
    ++g_paints->keys;
    if (g_paints->paints == before)
        ++g_paints->unpainted;
    return ns;
}

Qt::Key keyOf(QChar c) {
    if (c == QLatin1Char(' '))
        return Qt::Key_Space;
    if (c == QLatin1Char('/'))
        return Qt::Key_Slash;
    if (c == QLatin1Char('-'))
        return Qt::Key_Minus;
    if (c == QLatin1Char('X'))
        return Qt::Key_X;
    return Qt::Key(Qt::Key_0 + c.digitValue());
}

// The running program on the first bowler's file, and the night of six on
// its window, every file copied fresh into the work folder.
struct Night {
    platform::ScriptedUi ui;
    std::unique_ptr<platform::Settings> settings;
    std::unique_ptr<app::Shell> shell;
    std::unique_ptr<team::NightEntry> night;
    std::unique_ptr<team::NightWindow> window;
    QStringList files;

    ~Night() {
        window.reset();
        night.reset();
        shell.reset();
        if (settings) {
            const QString ini = settings->fileName();
            settings.reset();
            QFile::remove(ini);
        }
    }
    sheet::GameScore* sheet() const { return shell->sheet(); }
};

QString g_dir, g_work;
QStringList g_sources;

std::unique_ptr<Night> startNight(benchmark::State& state) {
    if (g_sources.size() != kBowlers) {
        state.SkipWithError("no game files");
        return nullptr;
    }
    static int made = 0;
    auto n = std::make_unique<Night>();
    const QString folder = QDir(g_work).filePath(QStringLiteral("run%1").arg(++made));
    QDir().mkpath(folder);
    for (int k = 0; k < kBowlers; ++k) {
        const QString f = QDir(folder).filePath(QFileInfo(g_sources[k]).fileName());
        if (!QFile::copy(g_sources[k], f)) {
            state.SkipWithError("cannot copy a file");
            return nullptr;
        }
        n->files << f;
    }
    // The night's date is the sheet's: today by the scripted clock.
    n->ui.clock = QDateTime(QDate(2024, 3, 5), QTime(19, 0));
    n->settings = std::make_unique<platform::Settings>(
        QStringLiteral("bench_night-%1-%2").arg(QCoreApplication::applicationPid()).arg(made));
    n->settings->write(app::kSetSection, app::kDbPathKey, n->files[0]);
    n->shell = app::Main(*n->settings, n->ui, QCoreApplication::applicationDirPath());
    if (!n->shell || !n->sheet() || !n->ui.messages.isEmpty()) {
        state.SkipWithError("start-up failed");
        return nullptr;
    }
    if (!waitShown(n->sheet())) {
        state.SkipWithError("the sheet was not shown");
        return nullptr;
    }
    const app::AppState& st = n->shell->state();
    n->night = team::NightEntry::open({QStringLiteral("Pins"), kLeague, n->files},
                                      QStringLiteral("2024/03/05"),
                                      {st.DbFilePath, st.AppDatabase.get(), st.Games.get()},
                                      QDir(folder).filePath(QStringLiteral("backups")), n->ui);
    if (!n->night || n->night->count() != kBowlers || !n->ui.messages.isEmpty()) {
        state.SkipWithError("the night did not open");
        return nullptr;
    }
    n->window = std::make_unique<team::NightWindow>(*n->night, n->ui, n->sheet());
    n->window->move(0, 0);
    return n;
}

// The game's keys on the sheet, each one timed: the mean, in microseconds.
double typeOnSheet(sheet::GameScore* sheet, bool& ok) {
    qint64 ns = 0;
    int keys = 0;
    for (const QString& frame : kFrames)
        for (const QChar c : frame) {
            ns += keyToPaint(sheet, keyOf(c), c);
            ++keys;
        }
    ok = ok && sheet->entry().position().complete();
    return double(ns) / keys / 1e3;
}

// The same game for each bowler of the night, frame by frame in bowling
// order, each key timed: the mean, in microseconds.
double typeInNight(Night& n, bool& ok) {
    qint64 ns = 0;
    int keys = 0;
    for (const QString& frame : kFrames)
        for (int b = 0; b < kBowlers; ++b) {
            if (n.night->current() != b)
                ok = false;
            for (const QChar c : frame) {
                ns += keyToPaint(n.window.get(), keyOf(c), c);
                ++keys;
            }
        }
    for (int b = 0; b < kBowlers; ++b)
        ok = ok && n.night->bowler(b).complete();
    return double(ns) / keys / 1e3;
}

// The floor of a key: a bare window of the night window's size whose one
// painted text changes with each key.
class BareKeys : public QWidget {
public:
    QString text;
    void keyPressEvent(QKeyEvent* e) override {
        text += e->text();
        update(QRect(0, 0, width(), 20));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawText(QRect(0, 0, width(), 20), Qt::AlignLeft, text.right(40));
    }
};

double typeOnFloor(BareKeys& w) {
    qint64 ns = 0;
    int keys = 0;
    for (int b = 0; b < kBowlers; ++b)
        for (const QString& frame : kFrames)
            for (const QChar c : frame) {
                ns += keyToPaint(&w, keyOf(c), c);
                ++keys;
            }
    w.text.clear();
    return double(ns) / keys / 1e3;
}

void night_keys(benchmark::State& state) {
    auto n = startNight(state);
    if (!n)
        return;
    if (!waitShown(n->window.get())) {
        state.SkipWithError("the night window was not shown");
        return;
    }
    BareKeys bare;
    bare.resize(n->window->size());
    bare.move(0, 0);
    if (!waitShown(&bare)) {
        state.SkipWithError("the bare window was not shown");
        return;
    }
    const int rounds = envInt("PINVORA_BENCH_ROUNDS", 15);
    Figures figures;
    bool ok = true;
    for (auto _ : state) {
        for (int r = 0; r < rounds + 1 && ok; ++r) {
            // A fresh sheet, a fresh night game, outside the timing.
            n->sheet()->button(sheet::SheetButton::Clear)->click();
            n->ui.answers.push_back(true); // the typed games may go
            n->night->nextGame(n->ui);
            n->window->activateWindow();
            settle();
            n->sheet()->activateWindow();
            n->sheet()->setFocus();
            settle();
            g_paints->keys = g_paints->unpainted = 0;
            const double s = typeOnSheet(n->sheet(), ok);
            if (g_paints->unpainted > 0)
                ok = false;
            n->window->activateWindow();
            n->window->setFocus();
            settle();
            g_paints->keys = g_paints->unpainted = 0;
            const double m = typeInNight(*n, ok);
            if (g_paints->unpainted > 0)
                ok = false; // a key's paint came late: its figure would be short
            bare.activateWindow();
            settle();
            const double f = typeOnFloor(bare);
            if (r == 0)
                continue; // the first round warms the caches up
            figures.add(s, m, f);
        }
        if (!ok) {
            state.SkipWithError("a key was refused, went to the wrong bowler or was not painted");
            return;
        }
        state.SetIterationTime(median(figures.night) / 1e6);
    }
    putFigures(state, "us", figures);
}

// Six rows, one into each file in a transaction of its own, by SQLite's C
// API: the least a night's registering writes. The connections are open
// before the click, as the night's are.
struct FloorFiles {
    std::vector<sqlite3*> dbs;
    explicit FloorFiles(const QStringList& files) {
        for (const QString& f : files) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(QFile::encodeName(f).constData(), &db,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                nullptr) != SQLITE_OK) {
                sqlite3_close(db);
                continue;
            }
            // As durable as the program's writes.
            sqlite3_exec(db, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr);
            dbs.push_back(db);
        }
    }
    ~FloorFiles() {
        for (sqlite3* db : dbs)
            sqlite3_close(db);
    }
    bool ok() const { return dbs.size() == std::size_t(kBowlers); }
    // One row of a new key into every file, each in its own transaction.
    double write(int no) {
        QElapsedTimer t;
        t.start();
        for (sqlite3* db : dbs) {
            sqlite3_stmt* s = nullptr;
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_prepare_v2(db,
                               "INSERT INTO Score (gamedate, gameno, GameScore, gameHDCP, "
                               "hdcpScore, OptFlag2) VALUES ('2030/01/01', ?, 180, 20, 200, 'TU')",
                               -1, &s, nullptr);
            sqlite3_bind_int(s, 1, no);
            const bool done = sqlite3_step(s) == SQLITE_DONE;
            sqlite3_finalize(s);
            sqlite3_exec(db, done ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return double(t.nsecsElapsed()) / 1e6;
    }
};

void night_register(benchmark::State& state) {
    auto n = startNight(state);
    if (!n)
        return;
    if (!waitShown(n->window.get())) {
        state.SkipWithError("the night window was not shown");
        return;
    }
    FloorFiles floor(n->files);
    if (!floor.ok()) {
        state.SkipWithError("the floor's files did not open");
        return;
    }
    const int rounds = envInt("PINVORA_BENCH_ROUNDS", 15);
    Figures figures;
    bool ok = true;
    int floorNo = 0;
    for (auto _ : state) {
        // The first round makes each file's copy of the day; left out.
        for (int r = 0; r < rounds + 1 && ok; ++r) {
            // A complete game on the sheet, the next number of the date.
            n->sheet()->activateWindow();
            n->sheet()->setFocus();
            keyToPaint(n->sheet(), Qt::Key_N, QLatin1Char('n'));
            typeOnSheet(n->sheet(), ok);
            const qsizetype asked = n->ui.questions.size();
            const double s =
                double(keyToPaint(n->sheet(), Qt::Key_S, QChar(), Qt::ControlModifier)) / 1e6;
            ok = ok && n->ui.questions.size() == asked + 1 && n->ui.messages.isEmpty();

            n->ui.answers.push_back(true);
            n->night->nextGame(n->ui);
            n->window->activateWindow();
            n->window->setFocus();
            settle();
            typeInNight(*n, ok);
            const double m =
                double(keyToPaint(n->window.get(), Qt::Key_S, QChar(), Qt::ControlModifier)) / 1e6;
            for (int b = 0; b < kBowlers; ++b)
                ok = ok && n->night->bowler(b).registeredAs.has_value();
            ok = ok && n->ui.messages.isEmpty();

            const double f = floor.write(++floorNo);
            if (r == 0)
                continue;
            figures.add(s, m, f);
        }
        if (!ok) {
            state.SkipWithError("a game was not registered as it should be");
            return;
        }
        state.SetIterationTime(median(figures.night) / 1e3);
    }
    putFigures(state, "ms", figures);
}

} // namespace

BENCHMARK(night_keys)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(night_register)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    app::prepareApplication(app);
    PaintCount paints;
    g_paints = &paints;
    app.installEventFilter(&paints);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    std::unique_ptr<QTemporaryDir> tmp, work;
    g_dir = qEnvironmentVariable("PINVORA_BENCH_DIR");
    if (g_dir.isEmpty()) {
        tmp = std::make_unique<QTemporaryDir>();
        g_dir = tmp->path();
    }
    QDir().mkpath(g_dir);
    const QString workBase = qEnvironmentVariable("PINVORA_BENCH_WORK_DIR");
    work =
        workBase.isEmpty()
            ? std::make_unique<QTemporaryDir>()
            : std::make_unique<QTemporaryDir>(QDir(workBase).filePath(QStringLiteral("bn-XXXXXX")));
    g_work = work->path();
    const int games = envInt("PINVORA_BENCH_NIGHT_GAMES", 10000);
    for (int k = 0; k < kBowlers; ++k) {
        const QString f = sourceFile(g_dir, games, k);
        if (f.isEmpty())
            break;
        g_sources << f;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
