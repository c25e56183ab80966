// pinvora-db: the companion command-line tool of Pinvora.
#include "dbtool/core/DbTool.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Language.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // --lang ja|en or the locale: the tool's own texts are English, the
    // database's messages follow the language.
    const auto language = pinvora::platform::chooseLanguage(app.arguments().mid(1));
    if (!language.ok) {
        err << pinvora::dbtool::DbToolMessages::badLanguage(language.value) << '\n';
        return 1;
    }
    pinvora::platform::installLanguage(app, language.language);
    const int status = pinvora::dbtool::runDbTool(language.rest, out, err);
    out.flush();
    err.flush();
    return status;
}
