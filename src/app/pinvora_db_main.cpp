// pinvora-db: the companion command-line tool of Pinvora.
#include "dbtool/core/DbTool.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = pinvora::dbtool::runDbTool(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}
