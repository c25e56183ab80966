// pinvora-db stats FILE [options]: the statistics window's calculation from
// the command line.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/StatsOptions.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "stats/core/StatsBoxes.h"
#include "stats/core/StatsCalc.h"
#include "stats/core/StatsMessages.h"

#include <QTextStream>

namespace pinvora::dbtool {

using stats::StatsMessages;
using stats::StatsOutcome;

namespace {

// Calculates the statistics for the games chosen on the command line and prints them as caption
// and value lines. The boxes are turned into a query first, the query is run on the opened
// database, and the outcome's status decides between result lines and a message. That status also
// gives the exit code, while a note on skipped data is printed apart and leaves the code alone.
const QString kName = QStringLiteral("stats");

// The fifteen result lines, or the message of a calculation without them.
ExitCode report(const StatsOutcome& outcome, Console& io) {
    // The result is read only under Done; the other statuses that print anything print the
    // outcome's message and differ in their exit code.
    switch (outcome.status) {
    case StatsOutcome::Status::Done:
        for (std::size_t k = 0; k < stats::kTotalRows; ++k) {
            // The counter is cast to the enum, so the values of TotalRow must run from 0 to
            // kTotalRows - 1 without a gap.
            const auto row = static_cast<stats::TotalRow>(k);
            io.out << StatsMessages::totalCaption(row) << ' ' << outcome.result->totalText(row)
                   << "\n";
        }
        for (std::size_t p = 0; p < stats::kPinRows; ++p)
            io.out << StatsMessages::pinCaption(p) << ' ' << outcome.result->rateLines[p] << "\n";
        return ExitCode::Ok;
    case StatsOutcome::Status::NoData:
        io.err << outcome.message.text << "\n";
        return ExitCode::NoData;
    case StatsOutcome::Status::Overflow:
        io.err << outcome.message.text << "\n";
        return ExitCode::Overflow;
    case StatsOutcome::Status::Refused:
        io.err << outcome.message.text << "\n";
        return ExitCode::Failed;
    case StatsOutcome::Status::Cancelled:
        break; // no progress callback here
    }
    return ExitCode::Ok;
}

ExitCode statistics(const StatsCommandLine& r, Console& io) {
    // The boxes are checked before the file is touched, as in the window.
    const stats::PreparedStats prepared = stats::prepareStats(r.boxes);
    if (!prepared.query) {
        io.err << prepared.message.text << "\n";
        return ExitCode::Failed;
    }
    // Lives outside the try block so that it can be printed after the database has been closed.
    StatsOutcome outcome;
    try {
        auto db = platform::Database::open(r.file);
        outcome = stats::runStats(*db, *prepared.query);
    } catch (const platform::DbError& e) {
        throwIfOutOfMemory(e);
        io.err << e.text() << "\n";
        return ExitCode::FileUnusable;
    }
    const ExitCode status = report(outcome, io);
    // Comes after the report whatever the status was, so a run without data can still say that
    // something was skipped.
    if (outcome.skipped > 0)
        io.err << outcome.skippedMessage() << "\n";
    return status;
}

} // namespace

Command statsCommand() {
    // Shares its option list and line reader with the report command; the argument is what sets
    // the two lists apart. Help is added last, as the help text follows the order of the list.
    std::vector<Option> options = statsOptions(true);
    options.push_back({.name = QStringLiteral("help"),
                       .help = DbToolMessages::helpHelp(),
                       .note = DbToolMessages::ballDataNote()});
    return {.name = kName,
            .usage = QStringLiteral("FILE [options]"),
            .summary = DbToolMessages::statsSummary(),
            .options = options,
            .help = DbToolMessages::statsHelp,
            .read = reader(readStatsCommandLine, statistics),
            .helpRule = HelpRule::InOrder,
            .optionWord = statsOptionWord};
}

} // namespace pinvora::dbtool
