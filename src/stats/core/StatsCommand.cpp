/*
 * Turns the words after "stats" into the request the window fills from its boxes, has prepareStats
 * check it, then opens the database and runs the query. An option only moves text into a box;
 * dates and weights are judged by prepareStats. Figures and the help text go to out, complaints
 * and the note on skipped rows to err. The status returned is one of the kExit values.
 */
#include "stats/core/StatsCommand.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "stats/core/StatsCalc.h"

#include <QTextStream>

namespace pinvora::stats {

namespace {

// The numbers are repeated in the exit status lines of kUsage; the two have to change together.
constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitFile = 2;
constexpr int kExitNoData = 3;
constexpr int kExitOverflow = 4;

const char* const kUsage =
    "usage: pinvora-db stats FILE [options]\n"
    "\n"
    "Totals the games of FILE as the statistics window does and prints its\n"
    "fifteen result lines (five totals, then the rate line of each pin).\n"
    "\n"
    "  --from Y[/M[/D]]   start date (the year is required)\n"
    "  --to Y[/M[/D]]     end date (empty parts reach to the end)\n"
    "Any of the following turns the options on:\n"
    "  --attr TEXT        game attribute (at most 5 characters)\n"
    "  --ball1 ID         first ball: read like a list item, its first five\n"
    "                     characters trimmed\n"
    "  --ball2 ID         second ball, the same way\n"
    "  --shell TEXT       shell material, exact text (at most 20 characters)\n"
    "  --ball-attr TEXT   ball attribute, exact text (at most 20 characters)\n"
    "  --maker TEXT       maker, exact text (at most 30 characters)\n"
    "  --min-weight N     lowest ball weight (at most 5 characters)\n"
    "  --max-weight N     highest ball weight (at most 5 characters)\n"
    "When ball data (shell, ball attribute, maker, weights) is given, the\n"
    "game attribute and both balls take no part.\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 results printed; 1 bad input; 2 the file cannot be used\n"
    "or a database error; 3 no game in the range; 4 a total too large.\n";

// One row per option. The parsing loop branches on these fields and reads box only when date is 0
// and the option is not a ball list.
struct Option {
    const char* name;
    int limit; // characters the window's box takes; 0: no limit
    int date;  // 0: not a date; 1: --from; 2: --to
    int box;   // index into optionBoxes, or -1 (ball lists, dates)
};

// box follows the order of OptionBox, so a reordering there needs one here: --maker writes
// optionBoxes[3]. The limits are stated in kUsage too.
const Option kOptions[] = {
    {"--from", 0, 1, -1},      {"--to", 0, 2, -1},    {"--attr", 5, 0, 0},
    {"--ball1", 0, 0, -1},     {"--ball2", 0, 0, -1}, {"--shell", 20, 0, 1},
    {"--ball-attr", 20, 0, 2}, {"--maker", 30, 0, 3}, {"--min-weight", 5, 0, 4},
    {"--max-weight", 5, 0, 5},
};

// Matches the whole name, so a shortened --min is unknown; null when no row fits.
const Option* findOption(const QString& name) {
    for (const Option& o : kOptions)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

} // namespace

int runStatsCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const auto usageError = [&](const QString& what) {
        err << "pinvora-db stats: " << what << "\n"
            << "Try 'pinvora-db stats --help'.\n";
        return kExitBadInput;
    };

    QString file;
    StatsRequest request;
    QStringList given;

    for (int i = 0; i < args.size(); ++i) {
        QString a = args.at(i);
        // Help is noticed only where the loop reaches it: a bad option before it is reported
        // first, and in "--attr --help" it is the value of --attr.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << kUsage;
            return kExitOk;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            if (!file.isEmpty())
                return usageError(QStringLiteral("more than one FILE given: %1").arg(a));
            file = a;
            continue;
        }
        QString value;
        bool hasValue = false;
        // The first '=' splits, so "--maker=A=B" gives the value "A=B". "--attr=" has an empty
        // value and does not take the next argument.
        if (const int eq = a.indexOf(u'='); eq > 0) {
            value = a.mid(eq + 1);
            a = a.left(eq);
            hasValue = true;
        }
        const Option* o = findOption(a);
        if (!o)
            return usageError(QStringLiteral("unknown option %1").arg(a));
        if (!hasValue) {
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("%1 needs a value").arg(a));
            value = args.at(++i);
        }
        // Compared after the '=' part is cut off, so --from=2023 followed by --from 2024 is
        // caught.
        if (given.contains(a))
            return usageError(QStringLiteral("%1 given twice").arg(a));
        given << a;

        if (o->date) {
            // Empty parts are kept: "2024//5" gives an empty month box and day 5. "2024" is a
            // single part, and the month and day boxes stay empty.
            const QStringList parts = value.split(u'/');
            if (parts.size() > 3)
                return usageError(QStringLiteral("%1 takes Y[/M[/D]]: %2").arg(a, value));
            for (const QString& p : parts)
                if (p.size() > 4)
                    return usageError(
                        QStringLiteral("%1: a year, month or day takes at most 4 characters: %2")
                            .arg(a, value));
            // boxes: start year 0, start month 1, start day 4; end year 2, end month 3, end day 5
            const int boxes[2][3] = {{0, 1, 4}, {2, 3, 5}};
            // --to 2024/3/15 has date 2, so row 1 is used: box 2 gets 2024, box 3 gets 3 and box 5
            // gets 15.
            for (int k = 0; k < parts.size(); ++k)
                request.dateBoxes[static_cast<std::size_t>(boxes[o->date - 1][k])] = parts.at(k);
            continue;
        }
        if (o->limit > 0 && value.size() > o->limit)
            return usageError(QStringLiteral("%1 takes at most %2 characters: %3")
                                  .arg(a)
                                  .arg(o->limit)
                                  .arg(value));
        // Set even for an empty value: "--attr=" turns the options on.
        request.useOptions = true;
        // The ball lists have box -1 and must be caught before the cast below, which would turn it
        // into a huge index.
        if (a == QLatin1String("--ball1"))
            request.ball1Text = value;
        else if (a == QLatin1String("--ball2"))
            request.ball2Text = value;
        else
            request.optionBoxes[static_cast<std::size_t>(o->box)] = value;
    }
    if (file.isEmpty())
        return usageError(QStringLiteral("no FILE given"));

    // The boxes are checked before the file is touched, as in the window.
    const PreparedStats prepared = prepareStats(request);
    if (!prepared.query) {
        err << prepared.message.text << "\n";
        return kExitBadInput;
    }

    StatsOutcome outcome;
    // Opening and running share one handler, so a DbError from either ends with status 2. outcome
    // is declared outside because it is still needed once db has gone out of scope.
    try {
        auto db = platform::Database::open(file);
        outcome = runStats(*db, *prepared.query);
    } catch (const platform::DbError& e) {
        err << e.text() << "\n";
        return kExitFile;
    }

    int status = kExitOk;
    switch (outcome.status) {
    case StatsOutcome::Status::Done: {
        const StatsResult& r = *outcome.result;
        for (int k = 0; k < 5; ++k)
            out << kTotalCaptions[static_cast<std::size_t>(k)] << ' ' << r.totalText(k) << "\n";
        for (std::size_t p = 0; p < 10; ++p)
            out << kPinCaptions[p] << ' ' << r.rateLines[p] << "\n";
        break;
    }
    case StatsOutcome::Status::NoData:
        err << outcome.message.text << "\n";
        status = kExitNoData;
        break;
    case StatsOutcome::Status::Overflow:
        err << outcome.message.text << "\n";
        status = kExitOverflow;
        break;
    case StatsOutcome::Status::Refused:
        err << outcome.message.text << "\n";
        status = kExitBadInput;
        break;
    case StatsOutcome::Status::Cancelled:
        break; // no progress callback here
    }
    // Written after the switch so that it also follows a NoData message, where skipped rows may be
    // the reason; it leaves the status alone.
    if (outcome.skipped > 0)
        err << outcome.skippedMessage() << "\n";
    return status;
}

} // namespace pinvora::stats
