// pinvora: the desktop program.
#include "app/AppSetup.h"
#include "app/Shell.h"
#include "platform/core/Settings.h"
#include "platform/widgets/QtUi.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    pinvora::app::prepareApplication(app);

    pinvora::platform::Settings settings(pinvora::platform::Settings::executableName());
    pinvora::platform::QtUi ui(&settings);
    const std::unique_ptr<pinvora::app::Shell> shell =
        pinvora::app::Main(settings, ui, QCoreApplication::applicationDirPath());
    if (!shell)
        return 0;
    return app.exec();
}
