// pinvora-db report FILE [options] [--json | --html OUT]: the analysis
// window's figures from the command line, over the games "stats" selects
// with the same options; with --json one JSON object with the counts behind
// every rate; with --html the analysis as one web page in OUT.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/StatsOptions.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/HtmlPage.h"
#include "stats/core/AnalysisFigureTable.h"
#include "stats/core/AnalysisPage.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/StatsMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace pinvora::dbtool {

using stats::AnalysisFigures;
using stats::AnalysisOutcome;

namespace {

const QString kName = QStringLiteral("report");

QJsonValue count(std::int64_t n) {
    return QJsonValue(static_cast<qint64>(n));
}

QJsonArray leavesJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (const stats::LeaveEntry& e : f.leavesByCount())
        list.append(QJsonObject{{"pins", QString::fromStdString(stats::leaveText(e.pins))},
                                {"count", count(e.count)},
                                {"converted", count(e.converted)}});
    return list;
}

QJsonArray perPinJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (int pin = 1; pin <= scoring::kPins; ++pin) {
        QJsonObject o{{"pin", pin}};
        for (const stats::PinCount& c : stats::pinCounts())
            o.insert(QLatin1String(c.key),
                     count(f.perPin[static_cast<std::size_t>(pin - 1)].*c.get));
        list.append(o);
    }
    return list;
}

QJsonArray histogramJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (std::int64_t n : f.histogram)
        list.append(count(n));
    return list;
}

QJsonArray gameNumbersJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (const stats::GameNumberTally& t : f.byGameNumber)
        list.append(QJsonObject{
            {"gameno", count(t.gameNo)}, {"games", count(t.games)}, {"pins", count(t.pins)}});
    return list;
}

QJsonArray monthsJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (const stats::MonthTally& t : f.byMonth)
        list.append(QJsonObject{{"month", QString::fromStdString(t.month)},
                                {"games", count(t.games)},
                                {"pins", count(t.pins)}});
    return list;
}

QJsonArray pinsLostJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (const stats::LeaveLossEntry& e : f.pinsLostByLeave())
        list.append(QJsonObject{{"pins", QString::fromStdString(stats::leaveText(e.pins))},
                                {"missed", count(e.missed)},
                                {"pins_lost", count(e.pinsLost)}});
    return list;
}

// Every count and value of the figures and every line's own value under
// its key, and the lists.
QJsonObject figuresJson(const AnalysisFigures& f, std::int64_t skipped) {
    QJsonObject o{
        {"skipped", count(skipped)},
        {"leaves", leavesJson(f)},
        {"per_pin", perPinJson(f)},
        {"histogram", histogramJson(f)},
        {"by_game_number", gameNumbersJson(f)},
        {"by_month", monthsJson(f)},
        {"pins_lost", pinsLostJson(f)},
    };
    for (const stats::FigureCount& c : stats::figureCounts())
        o.insert(QLatin1String(c.key), count(c.get(f)));
    for (const stats::FigureValue& v : stats::figureValues())
        o.insert(QLatin1String(v.key), v.get(f));
    for (const stats::FigureLine& l : stats::figureLines())
        if (l.key)
            o.insert(QLatin1String(l.key), stats::lineValue(l, f));
    return o;
}

void printLines(QTextStream& out, const std::vector<stats::AnalysisLine>& lines) {
    for (const stats::AnalysisLine& l : lines)
        out << l.caption << ' ' << l.value << "\n";
}

// The window's figures, its leaves, its per-pin lines, the averages by game
// number and by month, what to practise and the pins lost by leave.
void printText(QTextStream& out, const AnalysisFigures& f) {
    using stats::StatsMessages;
    printLines(out, stats::analysisLines(f));
    out << StatsMessages::singlePinGainRule() << "\n\n" << StatsMessages::leavesHeader() << "\n";
    printLines(out, stats::leaveLines(f));
    out << "\n" << StatsMessages::pinsHeader() << "\n";
    printLines(out, stats::pinLines(f));
    out << "\n" << StatsMessages::byGameNumberHeader() << "\n";
    printLines(out, stats::gameNumberLines(f));
    out << "\n" << StatsMessages::byMonthHeader() << "\n";
    printLines(out, stats::monthLines(f));
    out << "\n" << StatsMessages::practiceHeader() << "\n";
    printLines(out, stats::practiceLines(f));
    out << "\n" << StatsMessages::pinsLostHeader() << "\n";
    printLines(out, stats::pinsLostLines(f));
    out << StatsMessages::pinsLostRule() << "\n";
}

ExitCode report(const StatsCommandLine& r, Console& io) {
    const stats::PreparedStats prepared = stats::prepareStats(r.boxes);
    if (!prepared.query) {
        io.err << prepared.message.text << "\n";
        return ExitCode::Failed;
    }
    if (!r.html.isEmpty() && platform::sameFile(r.html, r.file)) {
        io.err << DbToolMessages::pageNamesInput(kName, r.html) << "\n";
        return ExitCode::Failed;
    }
    AnalysisOutcome outcome;
    try {
        auto db = platform::Database::open(r.file);
        outcome = stats::runAnalysis(*db, *prepared.query);
    } catch (const platform::DbError& e) {
        io.err << e.text() << "\n";
        return ExitCode::FileUnusable;
    }
    if (outcome.status != AnalysisOutcome::Status::Done) {
        io.err << outcome.message.text << "\n";
        return ExitCode::NoData;
    }
    if (!r.html.isEmpty()) {
        if (const auto problem = writePage(kName, r.html, stats::analysisPage(*outcome.figures),
                                           {r.file})) {
            io.err << *problem << "\n";
            return ExitCode::Failed;
        }
    } else if (r.json) {
        io.out << QString::fromUtf8(
                      QJsonDocument(figuresJson(*outcome.figures, outcome.skipped)).toJson())
               << Qt::flush;
    } else {
        printText(io.out, *outcome.figures);
    }
    if (outcome.skipped > 0)
        io.err << stats::StatsMessages::skipped(outcome.skipped) << "\n";
    return ExitCode::Ok;
}

} // namespace

Command reportCommand() {
    std::vector<Option> options = statsOptions(false);
    options.push_back({.name = QStringLiteral("json"), .help = DbToolMessages::jsonHelp()});
    options.push_back({.name = QStringLiteral("html"),
                       .value = QStringLiteral("OUT"),
                       .help = DbToolMessages::reportHtmlHelp()});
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
