// pinvora-db compare FILE FILE... [--from] [--to] [--json]: the analysis'
// figures of two to six bowlers (one database file each) for one date
// range, each exactly what "report" gives for that file.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/ReportJson.h"
#include "dbtool/core/StatsOptions.h"
#include "stats/core/StatsMessages.h"
#include "team/core/Compare.h"
#include "team/core/TeamMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace pinvora::dbtool {

namespace {

// Prints the figures of several bowlers side by side, or says why it can't. The request read from
// the command line is checked, turned into one query, and that same query is run on each file by
// compareBowlers. Nothing reaches io.out until every bowler has usable figures: problems go to
// io.err, all of them, and end the run with a code other than Ok. Only then does the result go
// out, as JSON or as tab-separated text.
const QString kName = QStringLiteral("compare");

std::optional<QString> readRequest(CommandLine& line, StatsCommandLine& r) {
    r.severalFiles = true;
    return readStatsCommandLine(line, r);
}

void printText(const std::vector<team::ComparedBowler>& bowlers, QTextStream& out) {
    QStringList names;
    for (const team::ComparedBowler& b : bowlers)
        names << b.name;
    // The header and each row have the same shape, one caption and then one value per bowler in
    // the order of the files, so the columns line up when split at tabs.
    out << team::TeamMessages::figureColumn() << '\t' << names.join(u'\t') << '\n';
    for (const team::CompareRow& row : team::compareRows(bowlers))
        out << row.caption << '\t' << row.values.join(u'\t') << '\n';
}

ExitCode compare(const StatsCommandLine& r, Console& io) {
    if (const auto problem = team::compareProblem(r.files)) {
        io.err << DbToolMessages::commandProblem(kName, *problem) << '\n';
        return ExitCode::Failed;
    }
    const stats::PreparedStats prepared = stats::prepareStats(r.boxes);
    if (!prepared.query) {
        io.err << prepared.message.text << '\n';
        return ExitCode::Failed;
    }
    const std::vector<team::ComparedBowler> bowlers =
        team::compareBowlers(r.files, *prepared.query);
    // One bowler that fails fails the whole comparison, yet the loops run to their end so that
    // every problem is named in a single run.
    ExitCode code = ExitCode::Ok;
    for (const team::ComparedBowler& b : bowlers) {
        if (b.problem) {
            io.err << DbToolMessages::commandProblem(kName, *b.problem) << '\n';
            code = ExitCode::FileUnusable;
        }
    }
    for (const team::ComparedBowler& b : bowlers) {
        // A bowler with a problem was already named in the loop above and is passed over here.
        if (!b.problem && b.outcome.status != stats::AnalysisOutcome::Status::Done) {
            io.err << DbToolMessages::commandProblem(
                          kName, team::TeamMessages::ofBowler(b.name, b.outcome.message.text))
                   << '\n';
            // An unusable file outranks missing data: with one of each, both messages appear and
            // the code stays FileUnusable.
            if (code == ExitCode::Ok)
                code = ExitCode::NoData;
        }
    }
    // Past this point no bowler has a problem and every status is Done, which the dereference of
    // b.outcome.figures below relies on.
    if (code != ExitCode::Ok)
        return code;
    if (r.json) {
        QJsonArray list;
        for (const team::ComparedBowler& b : bowlers)
            list.append(
                QJsonObject{{"file", b.file},
                            {"name", b.name},
                            {"figures", figuresJson(*b.outcome.figures, b.outcome.skipped)}});
        io.out << QString::fromUtf8(QJsonDocument(QJsonObject{{"bowlers", list}}).toJson())
               << Qt::flush;
    } else {
        printText(bowlers, io.out);
    }
    // Skipped games are only a note on io.err: they leave the exit code at Ok and stay out of the
    // text table.
    for (const team::ComparedBowler& b : bowlers)
        if (b.outcome.skipped > 0)
            io.err << b.name << ": " << stats::StatsMessages::skipped(b.outcome.skipped) << '\n';
    return ExitCode::Ok;
}

} // namespace

Command compareCommand() {
    std::vector<Option> options;
    for (const Option& o : statsOptions(true))
        if (o.name == QLatin1String("from") || o.name == QLatin1String("to")) {
            // The option is copied before its note is cleared, so the list from statsOptions is
            // not changed.
            options.push_back(o);
            options.back().note.clear();
        }
    options.push_back(
        {.name = QStringLiteral("json"), .help = DbToolMessages::compareJsonOption()});
    options.push_back({.name = QStringLiteral("help"), .help = DbToolMessages::helpHelp()});
    return {.name = kName,
            .usage = QStringLiteral("FILE FILE... [{from}] [{to}] [{json}]"),
            .summary = DbToolMessages::compareSummary(),
            .options = options,
            .help = DbToolMessages::compareHelp,
            .read = reader(readRequest, compare),
            .helpRule = HelpRule::InOrder,
            .optionWord = statsOptionWord};
}

} // namespace pinvora::dbtool
