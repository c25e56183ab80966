// pinvora-db create FILE: a new, empty database file.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"

#include <QFileInfo>
#include <QTextStream>

namespace pinvora::dbtool {

namespace {

const QString kName = QStringLiteral("create");

ExitCode create(const QStringList& args, Console& io) {
    if (wantsHelp(args)) {
        io.out << DbToolMessages::createHelp();
        return ExitCode::Ok;
    }
    QString problem;
    const std::optional<QString> path = onlyFile(args, problem);
    if (!path)
        return usageError(io, kName, problem, DbToolMessages::createHelp());
    if (QFileInfo::exists(*path)) {
        io.err << DbToolMessages::alreadyExists(kName, *path) << '\n';
        return ExitCode::Failed;
    }
    try {
        // The file is built under another name and renamed into place; the
        // folder's sync makes that rename last.
        platform::Database::create(*path);
        syncFolderOf(*path);
    } catch (const platform::DbError& e) {
        throwIfOutOfMemory(e);
        io.err << DbToolMessages::fileProblem(kName, *path, errorLine(e)) << '\n';
        return ExitCode::Failed;
    }
    io.out << DbToolMessages::created(*path) << '\n';
    return ExitCode::Ok;
}

} // namespace

Command createCommand() {
    return {kName, create};
}

} // namespace pinvora::dbtool
