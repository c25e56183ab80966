// pinvora-db report FILE [options] [--json | --html OUT]: the analysis
// window's figures from the command line, over the games "stats" selects
// with the same options; with --json one JSON object with the counts behind
// every rate; with --html the analysis as one web page in OUT.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/ReportJson.h"
#include "dbtool/core/StatsOptions.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/HtmlPage.h"
#include "stats/core/AnalysisContext.h"
#include "stats/core/AnalysisFigureTable.h"
#include "stats/core/AnalysisPage.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/DefinitionStore.h"
#include "stats/core/StatsMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace pinvora::dbtool {

using stats::AnalysisFigures;
using stats::AnalysisOutcome;

namespace {

// Runs the analysis over the selected games of one database file and gives the figures as text, as
// JSON or as a web page. The boxes and the page's name are checked before the database is opened.
// Then the stored definitions are read, the options given on the command line replace their parts
// of them, and the result is checked and used for the run. The three forms draw on the same
// figures, so only the last step differs between them. Messages and the note on skipped data go to
// the error stream, which keeps the output clear for the report.
const QString kName = QStringLiteral("report");

// Prints caption and value only. A line's evidence text is left out here, which is why the carry
// section in printText has a loop of its own.
void printLines(QTextStream& out, const std::vector<stats::AnalysisLine>& lines) {
    for (const stats::AnalysisLine& l : lines)
        out << l.caption << ' ' << l.value << "\n";
}

// The window's figures, the definitions in use, every rate's interval, its
// leaves, its per-pin lines, the averages by game number and by month,
// what to practise (the splits apart), the pins lost by leave, the throws
// by ball, lane and night, and the carry.
void printText(QTextStream& out, const AnalysisFigures& f) {
    using stats::StatsMessages;
    // The sections follow in a fixed order, and each one after the first starts with its own line
    // break, so that one blank line parts it from the section before.
    printLines(out, stats::analysisLines(f));
    out << StatsMessages::singlePinGainRule() << "\n\n"
        << StatsMessages::definitionsInUse() << "\n";
    printLines(out, stats::definitionLines(f.definitions, f.hand));
    out << "\n" << StatsMessages::evidenceHeader() << "\n";
    printLines(out, stats::evidenceLines(f));
    out << "\n" << StatsMessages::leavesHeader() << "\n";
    printLines(out, stats::leaveLines(f));
    out << "\n" << StatsMessages::pinsHeader() << "\n";
    printLines(out, stats::pinLines(f));
    out << "\n" << StatsMessages::byGameNumberHeader() << "\n";
    printLines(out, stats::gameNumberLines(f));
    out << "\n" << StatsMessages::byMonthHeader() << "\n";
    printLines(out, stats::monthLines(f));
    out << "\n" << StatsMessages::practiceHeader() << "\n";
    printLines(out, stats::practiceLines(f));
    out << "\n" << StatsMessages::splitPracticeHeader() << "\n";
    printLines(out, stats::splitPracticeLines(f));
    out << "\n" << StatsMessages::pinsLostHeader() << "\n";
    printLines(out, stats::pinsLostLines(f));
    // The rule belongs to the lines just above it, so no blank line comes between.
    out << StatsMessages::pinsLostRule() << "\n";
    // The number of context tables is left to the figures; without tables nothing is printed here,
    // not even a heading.
    for (const stats::ContextTable& t : stats::contextTables(f)) {
        out << "\n" << t.title << "\n";
        printLines(out, stats::contextLines(t));
    }
    out << "\n" << StatsMessages::carrySectionHeader() << "\n";
    // The wide space is written only in front of an evidence text, so lines without evidence do
    // not end in a stray blank.
    for (const stats::AnalysisLine& l : stats::carryLines(f))
        out << l.caption << ' ' << l.value << (l.evidence.isEmpty() ? "" : "　") << l.evidence
            << "\n";
    for (const QString& rule : stats::carryRules())
        out << rule << "\n";
}

// Stops at the first problem, with Failed for a request that cannot be carried out, FileUnusable
// for a database error and NoData for a run that did not finish with figures.
ExitCode report(const StatsCommandLine& r, Console& io) {
    const stats::PreparedStats prepared = stats::prepareStats(r.boxes);
    if (!prepared.query) {
        io.err << prepared.message.text << "\n";
        return ExitCode::Failed;
    }
    // The page would be written over the very database it is made from, so this is refused before
    // anything is opened or written.
    if (!r.html.isEmpty() && platform::sameFile(r.html, r.file)) {
        io.err << DbToolMessages::pageNamesInput(kName, r.html) << "\n";
        return ExitCode::Failed;
    }
    AnalysisOutcome outcome;
    try {
        auto db = platform::Database::open(r.file);
        stats::AnalysisDefinitions definitions = stats::readDefinitions(*db);
        // An option that was not given leaves the stored definition in force. The changes are made
        // to the local copy and apply to this run; nothing here writes them back.
        if (r.babySplits)
            definitions.babySplits = *r.babySplits;
        if (r.strikeChances)
            definitions.strikeChances = *r.strikeChances;
        // A given list replaces the stored one as a whole and is not added to it. Empty codes are
        // dropped, so a list holding only an empty code clears the stored list and leaves nothing
        // out.
        if (r.leaveOut) {
            definitions.leftOut.clear();
            for (const QString& code : *r.leaveOut)
                if (!code.isEmpty())
                    definitions.leftOut.push_back(code.toStdString());
        }
        // Checked only after the options are merged in, so that stored and given values are judged
        // together. Of several problems, the first alone is shown.
        if (const std::vector<QString> problems = stats::definitionProblems(definitions);
            !problems.empty()) {
            io.err << DbToolMessages::reportProblem(problems.front()) << "\n";
            return ExitCode::Failed;
        }
        // Kept inside the try block, as the run reads the database and its errors are to be
        // reported like those of opening it.
        outcome = stats::runAnalysis(*db, *prepared.query, definitions);
    } catch (const platform::DbError& e) {
        io.err << e.text() << "\n";
        return ExitCode::FileUnusable;
    }
    // The code after this dereferences the figures without a test, which relies on the status
    // being Done.
    if (outcome.status != AnalysisOutcome::Status::Done) {
        io.err << outcome.message.text << "\n";
        return ExitCode::NoData;
    }
    // The page is tested for first, so it goes before JSON if both are set, and the report then
    // leaves the output stream empty.
    if (!r.html.isEmpty()) {
        if (const auto problem = writePage(kName, r.html, stats::analysisPage(*outcome.figures),
                                           {r.file})) {
            io.err << *problem << "\n";
            return ExitCode::Failed;
        }
    } else if (r.json) {
        // The JSON text is indented and already ends in a line break, so none is added. Flushing
        // puts it out before the note on skipped data goes to the other stream.
        io.out << QString::fromUtf8(
                      QJsonDocument(figuresJson(*outcome.figures, outcome.skipped)).toJson())
               << Qt::flush;
    } else {
        printText(io.out, *outcome.figures);
    }
    // The note goes to the error stream, so output piped into another program holds the report
    // alone. It does not change the exit code.
    if (outcome.skipped > 0)
        io.err << stats::StatsMessages::skipped(outcome.skipped) << "\n";
    return ExitCode::Ok;
}

} // namespace

// Starts from the options shared with the stats command and adds the ones for the report. Both
// commands use the same line reader, so a new option has to be known there as well as here.
Command reportCommand() {
    std::vector<Option> options = statsOptions(false);
    options.push_back({.name = QStringLiteral("json"), .help = DbToolMessages::jsonHelp()});
    options.push_back({.name = QStringLiteral("html"),
                       .value = QStringLiteral("OUT"),
                       .help = DbToolMessages::reportHtmlHelp()});
    options.push_back({.name = QStringLiteral("baby-splits"),
                       .value = QStringLiteral("yes|no"),
                       .help = DbToolMessages::babySplitsHelp()});
    options.push_back({.name = QStringLiteral("strike-chances"),
                       .value = QStringLiteral("WHICH"),
                       .help = DbToolMessages::strikeChancesHelp()});
    options.push_back({.name = QStringLiteral("leave-out"),
                       .value = QStringLiteral("CODE"),
                       .help = DbToolMessages::leaveOutHelp()});
    // Added last because the help rule goes by the order of this list.
    options.push_back({.name = QStringLiteral("help"), .help = DbToolMessages::helpHelp()});
    return {.name = kName,
            .usage = QStringLiteral("FILE [options] [{json} | {html}]"),
            .summary = DbToolMessages::reportSummary(),
            .options = options,
            .help = DbToolMessages::reportHelp,
            .read = reader(readStatsCommandLine, report),
            .helpRule = HelpRule::InOrder,
            .optionWord = statsOptionWord};
}

} // namespace pinvora::dbtool
