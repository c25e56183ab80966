// pinvora-db: the companion command-line tool of Pinvora.
#include "records/core/DbTool.h"
#include "stats/core/StatsCommand.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    int status;
    if (!args.isEmpty() && args.first() == QLatin1String("stats"))
        status = pinvora::stats::runStatsCommand(args.mid(1), out, err);
    else
        status = pinvora::records::runDbTool(args, out, err);
    out.flush();
    err.flush();
    return status;
}
