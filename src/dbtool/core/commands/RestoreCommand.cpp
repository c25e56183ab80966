// pinvora-db restore BACKUP FILE [--force]: a backup put back in place of a
// database file.
#include "dbtool/core/Damage.h"
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Backup.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sys/stat.h>

namespace pinvora::dbtool {

namespace {

// Puts a backup in the place of a database file, or makes a new file from it. The backup is opened
// and checked first, so a damaged one is refused before the target is looked at. Then the target
// is tested for its kind, for being the backup itself and for needing --force. An existing target
// is replaced under an exclusive lock, and the backup stays open from its check until it has been
// copied.
const QString kName = QStringLiteral("restore");

struct Request {
    QString backup;
    QString path;
    bool force = false;
};

// Takes --force at any place in the line and counts the plain words only at the end. Exactly two
// are needed, and their order matters: the backup comes first, the file to be replaced second.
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

// Whether the two names are one file (through links, hard ones too).
bool sameFile(const QString& a, const QString& b) {
    // The stat call follows symbolic links, and device and inode together name one file, so
    // differing paths to it compare equal. If either name cannot be looked up, the answer is no.
    struct stat sa = {};
    struct stat sb = {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

ExitCode restore(const Request& r, Console& io) {
    // Only a file that opens as a database of the program, and that verify
    // would not call damaged, is put back.
    std::unique_ptr<platform::Database> backup;
    try {
        backup = platform::Database::open(r.backup);
        checkIntact(*backup);
    } catch (const platform::DbError& e) {
        throwIfOutOfMemory(e);
        // The pointer is still empty if opening threw, so the damage message is kept for a backup
        // that opened and was then found corrupt by the check.
        if (e.number() == platform::dberr::Corrupt && backup)
            io.err << DbToolMessages::backupDamaged(r.backup, e.description()) << '\n';
        else
            io.err << DbToolMessages::fileProblem(kName, r.backup, errorLine(e)) << '\n';
        return ExitCode::FileUnusable;
    }
    const QFileInfo target(r.path);
    // For a link whose target is gone, exists() is false. Counting the link itself as present
    // means that it too needs --force.
    const bool exists = target.exists() || target.isSymLink();
    if (target.exists() && !target.isFile()) {
        io.err << DbToolMessages::restoreNotAFile(r.path) << '\n';
        return ExitCode::Failed;
    }
    if (target.exists() && sameFile(r.backup, r.path)) {
        io.err << DbToolMessages::restoreOntoItself(r.backup, r.path) << '\n';
        return ExitCode::Failed;
    }
    // Tested after the two refusals above, so --force cannot get past them: it allows overwriting
    // a file, not a directory or the backup itself.
    if (exists && !r.force) {
        io.err << DbToolMessages::wouldOverwrite(r.path) << '\n';
        return ExitCode::Failed;
    }
    try {
        if (exists) {
            // Held until the copy is in: no window or writing command opens
            // the file meanwhile.
            const std::unique_ptr<platform::FileLock> lock = platform::FileLock::exclusive(r.path);
            // An empty lock means that another holder has the file, so it is left as it was.
            if (!lock) {
                io.err << DbToolMessages::targetInUse(r.path) << '\n';
                return ExitCode::Failed;
            }
            platform::restoreDatabase(*backup, r.path);
        } else {
            // With nothing at the path there is no file to lock or replace, so a plain copy is
            // enough.
            platform::copyDatabase(*backup, r.path);
        }
    } catch (const platform::DbError& e) {
        // An error on this side concerns the target and ends in Failed; FileUnusable is kept for
        // the backup.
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
