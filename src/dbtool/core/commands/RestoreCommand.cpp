// pinvora-db restore BACKUP FILE [--force]: a backup put back in place of a
// database file.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Backup.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"

#include <QFileInfo>
#include <QTextStream>

namespace pinvora::dbtool {

namespace {

const QString kName = QStringLiteral("restore");

struct Request {
    QString backup;
    QString path;
    bool force = false;
};

std::optional<QString> readRequest(CommandLine& line, Request& r) {
    QStringList plain;
    while (!line.atEnd()) {
        const CommandLine::Step s = line.next();
        if (s.is("force"))
            r.force = true;
        else if (s.kind != CommandLine::Step::Kind::Plain)
            return DbToolMessages::unknownOption(s.text);
        else
            plain << s.text;
    }
    if (plain.size() != 2)
        return DbToolMessages::restoreArguments();
    r.backup = plain[0];
    r.path = plain[1];
    return std::nullopt;
}

ExitCode restore(const Request& r, Console& io) {
    // Only a file that opens as a database of the program is put back.
    std::unique_ptr<platform::Database> backup;
    try {
        backup = platform::Database::open(r.backup);
    } catch (const platform::DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, r.backup, errorLine(e)) << '\n';
        return ExitCode::FileUnusable;
    }
    if (QFileInfo::exists(r.path) && !r.force) {
        io.err << DbToolMessages::wouldOverwrite(r.path) << '\n';
        return ExitCode::Failed;
    }
    try {
        platform::copyDatabase(*backup, r.path);
    } catch (const platform::DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, r.path, errorLine(e)) << '\n';
        return ExitCode::Failed;
    }
    io.out << DbToolMessages::restored(r.backup, r.path) << '\n';
    return ExitCode::Ok;
}

} // namespace

Command restoreCommand() {
    return {.name = kName,
            .usage = QStringLiteral("BACKUP FILE [{force}]"),
            .summary = DbToolMessages::restoreSummary(),
            .options = {{.name = QStringLiteral("force")}},
            .help = DbToolMessages::restoreHelp,
            .read = reader(readRequest, restore)};
}

} // namespace pinvora::dbtool
