// Typing on the score sheet with the context of the throws set against the
// same keys without it: every key of a whole game sent to the sheet and the
// sheet painted after each (keys to paint). Both sheets are on the same
// file with the same two ball lists; one has lanes 13-14 and a first-throw
// ball that differs from its list, so every frame shows its lane and ball
// and the line under the racks shows the current throw's ball. The two are
// typed in turn within each iteration, so that both see the same machine;
// the ratio of their times is the figure (target: at most 1.05).
//
// Run from build/bench: ./bench_context_keys [benchmark options]

#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "sheet/widgets/GameScore.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace pinvora;

namespace {

// The sample game of the screenshots: a strike, spares, a foul, a miss.
const QString kKeys = QStringLiteral("X890/F90 890 0 0-X90/-7890 7890 0 X0/");

std::unique_ptr<platform::Database> gDb;
std::unique_ptr<platform::Settings> gSettings;
platform::ScriptedUi gUi;
double gWithoutNs = 0, gWithNs = 0;

void addBalls(platform::Database& db) {
    QSqlQuery q(db.connection());
    for (const char* id : {"B01", "B02", "B03"}) {
        q.prepare(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName) VALUES (?, ?)"));
        q.addBindValue(QString::fromLatin1(id));
        q.addBindValue(QStringLiteral("Ball %1").arg(QString::fromLatin1(id)));
        if (!q.exec())
            qFatal("cannot add a ball");
    }
}

std::unique_ptr<sheet::GameScore> makeSheet() {
    auto s = std::make_unique<sheet::GameScore>(*gDb, *gSettings, gUi);
    s->ballList(0)->setCurrentIndex(1);
    s->ballList(1)->setCurrentIndex(2);
    s->show();
    return s;
}

// The game typed from its first ball, each key followed by a paint; the
// nanoseconds it took.
qint64 typeGame(sheet::GameScore& s, bool withContext) {
    s.startNextGame(QStringLiteral("1")); // with context: the lanes kept, the other first lane
    if (withContext)
        s.stepBall(1); // rack 1's first throw and every later one on B02
    QElapsedTimer t;
    t.start();
    for (QChar c : kKeys) {
        QKeyEvent press(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : Qt::Key_unknown,
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(&s, &press);
        s.repaint();
        // What the key posted (the paints it asked for, already done) goes
        // as the event loop takes it after every key.
        QCoreApplication::processEvents();
    }
    return t.nsecsElapsed();
}

void BM_KeysToPaint(benchmark::State& state) {
    auto without = makeSheet();
    auto with = makeSheet();
    if (!with->setLanes(QStringLiteral("13-14")))
        state.SkipWithError("lanes refused");
    typeGame(*without, false);
    typeGame(*with, true);
    if (!with->frameContext(9) || !with->frameContext(9)->toolTip().endsWith(QStringLiteral(" B02"))) {
        std::fprintf(stderr, "frame 10 shows \"%s\"\n",
                     with->frameContext(9) ? qPrintable(with->frameContext(9)->toolTip()) : "-");
        state.SkipWithError("the context is not drawn");
    }
    qint64 withoutNs = 0, withNs = 0;
    for (auto _ : state) {
        // In turn, the order changing every iteration.
        if (state.iterations() % 2 == 0) {
            withoutNs += typeGame(*without, false);
            withNs += typeGame(*with, true);
        } else {
            withNs += typeGame(*with, true);
            withoutNs += typeGame(*without, false);
        }
    }
    const double n = double(state.iterations()) * double(kKeys.size());
    gWithoutNs = double(withoutNs) / n;
    gWithNs = double(withNs) / n;
    state.counters["without_us_per_key"] = gWithoutNs / 1000.0;
    state.counters["with_us_per_key"] = gWithNs / 1000.0;
    state.counters["ratio"] = gWithoutNs > 0 ? gWithNs / gWithoutNs : 0;
}

BENCHMARK(BM_KeysToPaint)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    platform::Database::create(path);
    gDb = platform::Database::open(path);
    addBalls(*gDb);
    gSettings = std::make_unique<platform::Settings>(QStringLiteral("pinvora-bench-context"));
    benchmark::RunSpecifiedBenchmarks();
    if (gWithoutNs > 0)
        std::printf("keys to paint on the sheet: %.1f us a key without context, %.1f us with "
                    "balls and lanes set: %.3f x (target: at most 1.05)\n",
                    gWithoutNs / 1000.0, gWithNs / 1000.0, gWithNs / gWithoutNs);
    gSettings.reset();
    gDb.reset();
    benchmark::Shutdown();
    return 0;
}
