// Runs one pinvora-db command with little memory to spare: everything the
// tool loads is loaded first (the SQLite driver included) and its memory
// reserve is taken, then the address
// space is limited to what the process uses now plus MARGIN kilobytes (less
// than it uses now for a negative MARGIN: only the free parts of its heap
// are left).
//   pinvora-db-low-memory MARGIN COMMAND [ARGUMENTS]
#include "dbtool/core/DbTool.h"
#include "dbtool/core/DbToolCommand.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QTextStream>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The process's address space in bytes (/proc/self/statm counts pages).
long long addressSpace() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 100;
    const long long margin = args.takeFirst().toLongLong() * 1024;
    { QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preload")); }
    QSqlDatabase::removeDatabase(QStringLiteral("preload"));
    pinvora::dbtool::keepMemoryReserve(); // as the tool's front does first
    QTextStream out(stdout);
    QTextStream err(stderr);
    const long long now = addressSpace();
    if (now <= 0)
        return 101;
    const rlimit limit{rlim_t(now + margin), rlim_t(now + margin)};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return 102;
    const int status = pinvora::dbtool::runDbTool(args, out, err);
    out.flush();
    err.flush();
    return status;
}
