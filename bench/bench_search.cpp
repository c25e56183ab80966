// The search window on a large table: opening the list on its last row with
// 10,000 and 1,000,000 games, against the floor of opening the database
// file alone in the same run; and the peak memory of a process that opens
// the list and pages through it, at 10,000 and at 1,000,000 games.
//
// Run from build/bench: ./bench_search   (the files are made in a temporary
// folder first; making the 1,000,000 games is timed and reported too).

#include "dbtool/core/DbTool.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "records/core/GameListModel.h"
#include "records/widgets/GameFind.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <memory>

using namespace pinvora;

namespace {

// Ascending order matters: main takes kSizes[0] as the smaller table in its closing ratio, and the
// printed labels there spell out 10,000 and 1,000,000 as fixed text.
const int kSizes[] = {10000, 1000000};
// Games in the table -> path of its database file. main fills it before the benchmarks run, and
// they look their file up by range(0).
std::map<int, QString> gFiles;
std::map<std::string, double> gMeanMs; // benchmark name -> mean time per opening

// Peak resident set of this process, in kB (VmHWM).
long peakRssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Read in one go because files under /proc report size 0. A line such as "VmHWM:   51200 kB"
    // loses its 6-character key, is trimmed and split at the blank, and gives 51200.
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& l : lines)
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The library may call a benchmark several times while it settles the iteration count. Each call
// overwrites the entry, so the last run counts: 500 ms over 4 iterations is stored as 125.
void record(benchmark::State& state, const std::string& name, double totalMs) {
    if (state.iterations() > 0)
        gMeanMs[name] = totalMs / double(state.iterations());
}

void BM_OpenDatabase(benchmark::State& state) {
    const QString path = gFiles[int(state.range(0))];
    double ms = 0;
    for (auto _ : state) {
        // Timed by hand beside the library's own clock, so that main can work out its summary from
        // gMeanMs after the run.
        QElapsedTimer t;
        t.start();
        auto db = platform::Database::open(path);
        auto table = std::make_unique<records::GameStore>(*db);
        table->last();
        benchmark::DoNotOptimize(table->hasCurrent());
        ms += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // Closing is left out of both clocks. The store was built on *db, so it goes first.
        table.reset();
        db.reset();
        state.ResumeTiming();
    }
    record(state, "open_database/" + std::to_string(state.range(0)), ms);
}

void BM_OpenSearchList(benchmark::State& state) {
    const QString path = gFiles[int(state.range(0))];
    // Opened once, outside the loop: the time per iteration is that of the window alone and does
    // not contain the floor.
    auto db = platform::Database::open(path);
    auto table = std::make_unique<records::GameStore>(*db);
    platform::Settings settings(QStringLiteral("bench_search"));
    platform::ScriptedUi ui;
    records::FindValues values;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        {
            records::GameFind w(settings, ui, values);
            w.bindStore(*table);
            w.moveLast();
            w.show();
            // show() alone may leave painting to the event loop; repaint() paints before the timer
            // is read.
            w.repaint(); // the rows on screen are fetched and drawn
            benchmark::DoNotOptimize(w.grid()->currentIndex().row());
            ms += double(t.nsecsElapsed()) / 1e6;
            state.PauseTiming();
            w.close();
        }
        // The window is destroyed by now. Events still queued are handled while the clock is
        // paused, so they don't count towards the next opening.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(table->count());
    record(state, "open_search_list/" + std::to_string(state.range(0)), ms);
}

// Child process: open the database (and the list, in "list" mode), page
// through the list, print the peak resident set in kB.
int rssProbe(int argc, char** argv, const QString& mode, const QString& path) {
    QApplication app(argc, argv);
    auto db = platform::Database::open(path);
    auto table = std::make_unique<records::GameStore>(*db);
    // Done in both modes, so the difference between them comes from the window and the paging.
    table->last();
    if (mode == QLatin1String("list")) {
        platform::Settings settings(QStringLiteral("bench_search"));
        platform::ScriptedUi ui;
        records::FindValues values;
        records::GameFind w(settings, ui, values);
        w.bindStore(*table);
        w.moveLast();
        w.show();
        w.repaint();
        // Page up a long way, then jump through the list with the scroll bar.
        QScrollBar* bar = w.grid()->verticalScrollBar();
        // setValue() clamps to the bar's range, so a short list just stays at the top.
        for (int i = 0; i < 200; ++i) {
            bar->setValue(bar->value() - bar->pageStep());
            w.repaint();
        }
        // From top to bottom in steps of 5 %: with a maximum of 1,000,000, k = 1 gives 50,000. The
        // product is taken in 64 bits since an int would overflow for a maximum above about 107
        // million.
        for (int k = 0; k <= 20; ++k) {
            bar->setValue(int(qint64(bar->maximum()) * k / 20));
            w.repaint();
        }
        w.close();
    }
    // Must stay the only output on stdout, as probe() converts all of it to one number.
    std::printf("%ld\n", peakRssKb());
    return 0;
}

// Runs this program again as a child, because a peak never falls: measured in one process, each
// figure would include the earlier work. Gives -1 if the child doesn't finish within two minutes
// or exits with an error.
long probe(const QString& self, const QString& mode, const QString& path) {
    QProcess p;
    p.start(self, {QStringLiteral("--rss-probe"), mode, path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return -1;
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed().toLong();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Checked before the benchmark library sees the arguments. Qt is given an argument count of 1,
    // so it sees the program name only.
    if (argc == 4 && QByteArray(argv[1]) == "--rss-probe") {
        int qtArgc = 1;
        return rssProbe(qtArgc, argv, QString::fromLocal8Bit(argv[2]),
                        QString::fromLocal8Bit(argv[3]));
    }

    // Takes the library's own flags out of argv before Qt reads the rest.
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // Has to come before the first QSettings object, since existing ones keep their path.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       dir.filePath(QStringLiteral("settings")));

    QString out, err;
    QTextStream o(&out), e(&err);
    for (int n : kSizes) {
        const QString path = dir.filePath(QStringLiteral("games-%1.db").arg(n));
        QElapsedTimer t;
        t.start();
        if (dbtool::runDbTool({QStringLiteral("generate"), path, QStringLiteral("--games"),
                               QString::number(n), QStringLiteral("--seed"), QStringLiteral("1")},
                              o, e) != 0) {
            // The stream buffers its text; without the flush, err could still be empty here.
            e.flush();
            std::fprintf(stderr, "generate failed: %s\n", qPrintable(err));
            return 1;
        }
        std::printf("generate %d games: %.1f s\n", n, double(t.elapsed()) / 1000.0);
        gFiles[n] = path;
    }
    std::fflush(stdout);

    for (int n : kSizes) {
        // The library appends the argument to the name, so its report shows
        // open_database/10000/10000, while the gMeanMs keys have the size once.
        benchmark::RegisterBenchmark(("open_database/" + std::to_string(n)).c_str(),
                                     BM_OpenDatabase)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("open_search_list/" + std::to_string(n)).c_str(),
                                     BM_OpenSearchList)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nopening the list on its last row (target < 200 ms at 1,000,000 games):\n");
    for (int n : kSizes) {
        // A benchmark left out by a command-line filter has no entry and reads as 0; the ratio is
        // then printed as 0.0 instead of dividing by zero.
        const double list = gMeanMs["open_search_list/" + std::to_string(n)];
        const double floor = gMeanMs["open_database/" + std::to_string(n)];
        std::printf("  %7d games: %.2f ms; floor (open database) %.2f ms; ratio %.1f\n", n, list,
                    floor, floor > 0 ? list / floor : 0.0);
    }

    const QString self = QCoreApplication::applicationFilePath();
    std::printf("\npeak resident set (kB) of a process that opens the database / also the list and "
                "pages through it:\n");
    long list10k = 0, list1m = 0;
    for (int n : kSizes) {
        const long dbOnly = probe(self, QStringLiteral("db"), gFiles[n]);
        const long list = probe(self, QStringLiteral("list"), gFiles[n]);
        std::printf("  %7d games: database %ld, list %ld (list - database %ld)\n", n, dbOnly, list,
                    list - dbOnly);
        (n == kSizes[0] ? list10k : list1m) = list;
    }
    // A failed probe leaves -1 here, and the ratio is skipped.
    if (list10k > 0)
        std::printf("  list at 1,000,000 / at 10,000 games: %.2f\n",
                    double(list1m) / double(list10k));
    return 0;
}
