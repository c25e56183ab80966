// pinvora-db backup FILE [DIR]: a backup of a database file of its own, with
// the time in its name, beside the copies the program makes itself.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Backup.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Settings.h"

#include <QDateTime>
#include <QTextStream>

namespace pinvora::dbtool {

namespace {

const QString kName = QStringLiteral("backup");

// The folder the program itself backs up into: beside its settings.
QString programBackupFolder() {
    return platform::backupFolderBeside(platform::Settings(QStringLiteral("pinvora")).fileName());
}

// FILE, then DIR when given; the first problem otherwise.
std::optional<QString> readArguments(CommandLine& line, QStringList& plain) {
    while (!line.atEnd()) {
        const CommandLine::Step s = line.next();
        if (s.kind != CommandLine::Step::Kind::Plain)
            return DbToolMessages::unknownOption(s.text);
        plain << s.text;
    }
    if (plain.isEmpty())
        return DbToolMessages::fileMissing();
    if (plain.size() > 2)
        return DbToolMessages::backupArguments();
    return std::nullopt;
}

ExitCode backup(const QStringList& plain, Console& io) {
    const QString& path = plain[0];
    const QString folder = plain.size() > 1 ? plain[1] : programBackupFolder();

    std::unique_ptr<platform::Database> db;
    try {
        // A file of a newer version is copied as it is, never changed.
        db = platform::Database::open(path, platform::Database::Versions::Any);
    } catch (const platform::DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, path, errorLine(e)) << '\n';
        return ExitCode::FileUnusable;
    }
    try {
        QStringList future;
        const QString target =
            platform::BackupFolder(folder).backUp(*db, QDateTime::currentDateTime(), &future);
        io.out << DbToolMessages::backedUp(path, target) << '\n';
        for (const QString& kept : future)
            io.err << DbToolMessages::futureBackupKept(kName, kept) << '\n';
    } catch (const platform::DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, path, errorLine(e)) << '\n';
        return ExitCode::Failed;
    }
    return ExitCode::Ok;
}

} // namespace

Command backupCommand() {
    return {.name = kName,
            .usage = QStringLiteral("FILE [DIR]"),
            .summary = DbToolMessages::backupSummary(),
            .help = [] { return DbToolMessages::backupHelp(programBackupFolder()); },
            .read = reader(readArguments, backup)};
}

} // namespace pinvora::dbtool
