// pinvora-db bowler FILE [--name TEXT] [--hand right|left]: the file's
// bowler, printed or set.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/TwoFiles.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/FileLock.h"
#include "records/core/Context.h"
#include "team/core/Bowlers.h"

#include <QTextStream>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

const QString kName = QStringLiteral("bowler");

struct Request {
    QString file;
    // Absent and empty differ: "--name" with an empty text asks for an empty name to be stored,
    // while leaving it out keeps the stored one.
    std::optional<QString> name, hand;
};

// readOneFile finds the problems of the line. The value of "--hand" is taken unchecked here and
// goes on to putBowler, whose refusals bowler() reports.
std::optional<QString> readRequest(CommandLine& line, Request& r) {
    return readOneFile(
        line,
        [&](const CommandLine::Step& s) -> std::optional<QString> {
            if (s.is("name"))
                r.name = s.value;
            else if (s.is("hand"))
                r.hand = s.value;
            return std::nullopt;
        },
        r.file);
}

ExitCode bowler(const Request& r, Console& io) {
    std::vector<QString> refused;
    records::Bowler b;
    try {
        const bool change = r.name || r.hand;
        // Taken only for a change, and before the database is opened. It is declared ahead of db
        // because locals are destroyed in reverse order: the database closes first, and only then
        // is the lock released.
        std::unique_ptr<platform::FileLock> lock;
        if (change)
            lock = platform::FileLock::shared(r.file);
        const std::unique_ptr<Database> db = Database::open(r.file);
        const std::optional<records::Bowler> stored = records::readBowler(*db);
        // A change starts from the stored bowler, so "--hand left" alone writes the stored name
        // back with the new hand. A file without one starts from an empty record.
        b = stored.value_or(records::Bowler{});
        if (!change) {
            io.out << DbToolMessages::bowlerLine(team::bowlerName(r.file, db.get()), b.hand,
                                                 stored.has_value())
                   << '\n';
            return ExitCode::Ok;
        }
        if (r.name)
            b.name = r.name->trimmed();
        if (r.hand)
            b.hand = *r.hand;
        refused = records::putBowler(*db, b);
    } catch (const DbError& e) {
        throwIfOutOfMemory(e);
        io.err << DbToolMessages::fileProblem(kName, r.file, errorLine(e)) << '\n';
        return ExitCode::FileUnusable;
    }
    // An empty list means the bowler was stored. Otherwise every refusal is printed, and the
    // confirmation below is not reached.
    for (const QString& p : refused)
        io.err << DbToolMessages::commandProblem(kName, p) << '\n';
    if (!refused.empty())
        return ExitCode::Failed;
    io.out << DbToolMessages::bowlerSet(b.name, b.hand) << '\n';
    return ExitCode::Ok;
}

} // namespace

Command bowlerCommand() {
    using M = DbToolMessages;
    return {.name = kName,
            .usage = QStringLiteral("FILE [--name TEXT] [--hand right|left]"),
            .summary = M::bowlerSummary(),
            .options = {{.name = QStringLiteral("name"),
                         .value = QStringLiteral("TEXT"),
                         .help = M::bowlerNameOption()},
                        {.name = QStringLiteral("hand"),
                         .value = QStringLiteral("right|left"),
                         .help = M::handOption()}},
            .help = M::bowlerHelp,
            .read = reader(readRequest, bowler)};
}

} // namespace pinvora::dbtool
