// pinvora: the desktop program.
#include "app/AppMessages.h"
#include "app/AppSetup.h"
#include "app/Application.h"
#include "app/Shell.h"
#include "platform/core/Language.h"
#include "platform/core/Settings.h"
#include "platform/widgets/QtUi.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    pinvora::app::Application app(argc, argv);
    const auto language = pinvora::platform::chooseLanguage(QCoreApplication::arguments().mid(1));
    if (!language.ok) {
        pinvora::platform::installLanguage(app, pinvora::platform::languageOf(QLocale::system()));
        std::fprintf(stderr, "%s\n",
                     qUtf8Printable(pinvora::app::AppMessages::badLanguage(language.value)));
        return 2;
    }
    pinvora::app::prepareApplication(app);

    pinvora::platform::Settings settings(pinvora::platform::Settings::executableName());
    pinvora::platform::QtUi ui(&settings);
    app.setUi(&ui);
    // From the chooser of the start on, a signal closes as the windows do.
    pinvora::app::CloseOnSignals closing(ui);
    const std::unique_ptr<pinvora::app::Shell> shell =
        pinvora::app::Main(settings, ui, QCoreApplication::applicationDirPath());
    if (!shell)
        return 0;
    const int result = app.exec();
    // The windows store their places as they close; say so once when the
    // settings could not take them.
    if (!settings.sync() || settings.failed())
        ui.message(pinvora::app::AppMessages::placesNotStored(settings.fileName()));
    return result;
}
