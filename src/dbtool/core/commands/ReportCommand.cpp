// pinvora-db report FILE [options] [--json]: the analysis window's figures
// from the command line, over the games "stats" selects with the same
// options; with --json one JSON object with the counts behind every rate.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/StatsOptions.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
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
        const stats::PinFigures& p = f.perPin[static_cast<std::size_t>(pin - 1)];
        list.append(QJsonObject{{"pin", pin},
                                {"left_after_first", count(p.leftAfterFirst)},
                                {"first_chances", count(p.firstChances)},
                                {"left_after_second", count(p.leftAfterSecond)},
                                {"second_chances", count(p.secondChances)},
                                {"single_left", count(p.singleLeft)},
                                {"single_converted", count(p.singleConverted)}});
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

QJsonObject figuresJson(const AnalysisFigures& f, std::int64_t skipped) {
    return {
        {"games", count(f.games)},
        {"skipped", count(skipped)},
        {"strikes", count(f.strikes)},
        {"strike_chances", count(f.strikeChances)},
        {"spares", count(f.spares)},
        {"spare_chances", count(f.spareChances)},
        {"open_frames", count(f.openFrames)},
        {"clean_games", count(f.cleanGames)},
        {"first_ball_pins", count(f.firstBallPins)},
        {"first_balls", count(f.firstBalls)},
        {"fouls", count(f.fouls)},
        {"high_game", f.highGame},
        {"low_game", f.lowGame},
        {"high_series", count(f.highSeries)},
        {"splits", count(f.splits)},
        {"splits_converted", count(f.splitsConverted)},
        {"single_pin_leaves", count(f.singlePinLeaves)},
        {"single_pin_converted", count(f.singlePinConverted)},
        {"multi_pin_leaves", count(f.multiPinLeaves)},
        {"multi_pin_converted", count(f.multiPinConverted)},
        {"single_pin_gain", f.singlePinGain()},
        {"single_pin_gain_total", count(f.singlePinGainTotal)},
        {"leaves", leavesJson(f)},
        {"per_pin", perPinJson(f)},
        {"histogram", histogramJson(f)},
        {"double_chances", count(f.doubleChances)},
        {"doubles", count(f.doubles)},
        {"fill_balls", count(f.fillBalls)},
        {"fill_pins", count(f.fillPins)},
        {"by_game_number", gameNumbersJson(f)},
        {"by_month", monthsJson(f)},
        {"median_score", f.medianScore},
        {"score_stddev", f.scoreStddev},
        {"pins_lost", pinsLostJson(f)},
    };
}

void printLines(QTextStream& out, const std::vector<stats::AnalysisLine>& lines) {
    for (const stats::AnalysisLine& l : lines)
        out << l.caption << ' ' << l.value << "\n";
}

// The window's figures, its leaves, its per-pin lines, the averages by game
// number and by month, the pins lost by leave and what to practise.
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

ExitCode report(const QStringList& args, Console& io) {
    StatsCommandLine r;
    if (const auto problem = readStatsCommandLine(args, r, true)) {
        io.err << DbToolMessages::reportProblem(*problem) << "\n";
        return ExitCode::Failed;
    }
    if (r.help) {
        io.out << DbToolMessages::reportHelp();
        return ExitCode::Ok;
    }
    const stats::PreparedStats prepared = stats::prepareStats(r.boxes);
    if (!prepared.query) {
        io.err << prepared.message.text << "\n";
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
    if (r.json)
        io.out << QString::fromUtf8(
                      QJsonDocument(figuresJson(*outcome.figures, outcome.skipped)).toJson())
               << Qt::flush;
    else
        printText(io.out, *outcome.figures);
    if (outcome.skipped > 0)
        io.err << stats::StatsMessages::skipped(outcome.skipped) << "\n";
    return ExitCode::Ok;
}

} // namespace

Command reportCommand() {
    return {kName, report};
}

} // namespace pinvora::dbtool
