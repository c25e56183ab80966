// The program's start-up as a whole process: the same steps as the
// program's own main(), ending as soon as the score sheet's first paint is
// done. The settings store (DBPath) is the one of this executable's name.

#include "FirstPaint.h"

#include "app/AppSetup.h"
#include "app/Application.h"
#include "app/Shell.h"
#include "platform/core/Settings.h"
#include "platform/widgets/QtUi.h"
#include "sheet/widgets/GameScore.h"

#include <QApplication>

int main(int argc, char** argv) {
    pinvora::bench::mark("main");
    pinvora::app::Application app(argc, argv);
    pinvora::bench::mark("QApplication made");
    // The sheet may be painted before Main returns: watch every widget.
    pinvora::bench::endAfterFirstPaint<pinvora::sheet::GameScore>(&app);
    pinvora::app::prepareApplication(app);
    pinvora::bench::mark("prepareApplication done");

    pinvora::platform::Settings settings(pinvora::platform::Settings::executableName());
    pinvora::platform::QtUi ui(&settings);
    app.setUi(&ui);
    pinvora::app::CloseOnSignals closing(ui);
    const std::unique_ptr<pinvora::app::Shell> shell =
        pinvora::app::Main(settings, ui, QCoreApplication::applicationDirPath());
    pinvora::bench::mark("Main returned (database open, sheet made and shown)");
    if (!shell)
        return 4; // no sheet: the file could not be opened
    return app.exec();
}
