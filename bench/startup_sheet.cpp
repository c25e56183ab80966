// The program's start-up as a whole process: the same steps as the
// program's own main(), ending as soon as the score sheet's first paint is
// done. The settings store (DBPath) is the one of this executable's name.
//
// startup_sheet --switch-to FILE: once the sheet of the file in use is
// painted, switches to the bowler of FILE as the bowler window's Switch
// does (its check of FILE, DBPath written, the program started again),
// and the run started again, on FILE, ends at its sheet's first paint.
// Each run writes to standard output, in CLOCK_MONOTONIC nanoseconds:
//   switch NS          when the switch began
//   stored NS          when FILE was checked and stored as DBPath
//   painted NS CPU_MS FILE  the first paint done (CPU: this run's, user + system)
// A message or question (a failed start or switch) ends the run with 5.
//
// startup_sheet --keep-pictures: runs until the sheet's pictures are kept in
// the cache folder (or 0.3 s after the first paint, before the day's copy begins, when the kept ones
// served), so that the runs after it start as a later start does.

#include "FirstPaint.h"

#include "app/AppSetup.h"
#include "app/Application.h"
#include "app/Shell.h"
#include "platform/core/Settings.h"
#include "platform/widgets/StillPictures.h"
#include "platform/widgets/QtUi.h"
#include "sheet/widgets/GameScore.h"
#include "team/core/BowlerSwitch.h"
#include "team/core/Bowlers.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>

namespace {

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// The real Ui, but nothing in front of it answers: a box ends the run.
class UnattendedUi : public pinvora::platform::QtUi {
public:
    using QtUi::QtUi;
    void message(const QString& text) override { fail(text); }
    bool ask(const QString& text, Icon) override { return fail(text); }
    bool askDefaultNo(const QString& text, Icon) override { return fail(text); }

private:
    static bool fail(const QString& text) {
        std::fprintf(stderr, "startup_sheet: %s\n", qPrintable(text));
        std::fflush(nullptr);
        std::_Exit(5);
    }
};

pinvora::app::Shell* g_shell = nullptr; // once Main has returned

void paintedAndEnd() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const double cpuMs = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
                         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    std::printf("painted %lld %.3f %s\n", monotonicNs(), cpuMs,
                g_shell ? qPrintable(g_shell->state().DbFilePath) : "");
    pinvora::bench::endNow();
}

void switchTo(const QString& file, pinvora::platform::Ui& ui) {
    if (!g_shell) { // painted before Main returned: once it has
        QTimer::singleShot(0, [file, &ui] { switchTo(file, ui); });
        return;
    }
    std::printf("switch %lld\n", monotonicNs());
    pinvora::team::SwitchSteps steps = g_shell->switchSteps();
    steps.storeFileInUse = [store = steps.storeFileInUse](const QString& f) {
        const bool ok = store(f);
        std::printf("stored %lld\n", monotonicNs());
        std::fflush(stdout);
        return ok;
    };
    pinvora::team::switchBowler(file, g_shell->state().DbFilePath, steps, ui);
    std::fprintf(stderr, "startup_sheet: the program was not started again\n");
    std::fflush(nullptr);
    std::_Exit(6);
}

} // namespace

int main(int argc, char** argv) {
    pinvora::bench::mark("main");
    pinvora::app::Application app(argc, argv);
    pinvora::bench::mark("QApplication made");
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--switch-to"));
    const QString switchFile = at > 0 && at + 1 < args.size() ? args.at(at + 1) : QString();

    bool switching = false;
    const bool keepPictures = args.contains(QStringLiteral("--keep-pictures"));
    pinvora::platform::Ui* runUi = nullptr;
    // The sheet may be painted before Main returns: watch every widget.
    pinvora::bench::afterFirstPaint<pinvora::sheet::GameScore>(&app, [&] {
        if (keepPictures) {
            auto* pictures = g_shell ? g_shell->sheet()->findChild<pinvora::platform::StillPictures*>()
                                     : nullptr;
            if (pictures)
                QObject::connect(pictures, &pinvora::platform::StillPictures::kept,
                                 [] { pinvora::bench::endNow(); });
            QTimer::singleShot(300, [] { pinvora::bench::endNow(); });
        } else if (switching)
            switchTo(switchFile, *runUi);
        else
            paintedAndEnd();
    });
    pinvora::app::prepareApplication(app);
    pinvora::bench::mark("prepareApplication done");

    pinvora::platform::Settings settings(pinvora::platform::Settings::executableName());
    UnattendedUi ui(&settings);
    runUi = &ui;
    // The run started again reads the file switched to as DBPath.
    switching = !switchFile.isEmpty() &&
                !pinvora::team::sameFile(switchFile, settings.read(pinvora::app::kSetSection,
                                                                   pinvora::app::kDbPathKey));
    app.setUi(&ui);
    pinvora::app::CloseOnSignals closing(ui);
    const std::unique_ptr<pinvora::app::Shell> shell =
        pinvora::app::Main(settings, ui, QCoreApplication::applicationDirPath());
    g_shell = shell.get();
    pinvora::bench::mark("Main returned (database open, sheet made and shown)");
    if (!shell)
        return 4; // no sheet: the file could not be opened
    return app.exec();
}
