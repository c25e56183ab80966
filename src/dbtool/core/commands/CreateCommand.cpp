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

ExitCode create(const std::optional<QString>& path, Console& io) {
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
    return {.name = kName,
            .usage = QStringLiteral("FILE"),
            .summary = DbToolMessages::createSummary(),
            .help = DbToolMessages::createHelp,
            .read = reader(onlyFile, create)};
}

} // namespace pinvora::dbtool
