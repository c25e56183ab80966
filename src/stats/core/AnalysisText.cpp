// The figures of an analysis as the lines of the window and of
// "pinvora-db report".
#include "stats/core/AnalysisRun.h"
#include "stats/core/StatsMessages.h"

namespace pinvora::stats {

namespace {

QString fixed2(double v) {
    return QString::number(v, 'f', 2);
}

QString ofChances(std::int64_t part, std::int64_t whole) {
    return StatsMessages::ofChances(part, whole, rateText(part, whole));
}

double percentOf(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

} // namespace

QString percentText(double percent) {
    return fixed2(percent) + u'%';
}

QString rateText(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? percentText(percentOf(part, whole)) : StatsMessages::noRate();
}

std::vector<AnalysisLine> analysisLines(const AnalysisFigures& f) {
    using M = StatsMessages;
    return {
        {M::gamesFigure(), QString::number(f.games)},
        {M::averageFigure(), fixed2(f.average())},
        {M::medianScore(), fixed2(f.medianScore)},
        {M::scoreStddev(), fixed2(f.scoreStddev)},
        {M::strikeRate(), ofChances(f.strikes, f.strikeChances)},
        {M::doubles(), ofChances(f.doubles, f.doubleChances)},
        {M::spareRate(), ofChances(f.spares, f.spareChances)},
        {M::openFrames(), M::perGame(fixed2(f.openFramesPerGame()), f.openFrames)},
        {M::cleanGames(), ofChances(f.cleanGames, f.games)},
        {M::firstBallAverage(), fixed2(f.firstBallAverage())},
        {M::fillBallAverage(),
         M::fillBallValue(f.fillBalls > 0 ? fixed2(f.fillBallAverage()) : M::noRate(),
                          f.fillBalls)},
        {M::fouls(), M::perGame(fixed2(f.foulsPerGame()), f.fouls)},
        {M::highGame(), QString::number(f.highGame)},
        {M::lowGame(), QString::number(f.lowGame)},
        {M::highSeries(), QString::number(f.highSeries)},
        {M::splits(), ofChances(f.splits, f.spareChances)},
        {M::splitConversion(), ofChances(f.splitsConverted, f.splits)},
        {M::singlePinConversion(), ofChances(f.singlePinConverted, f.singlePinLeaves)},
        {M::multiPinConversion(), ofChances(f.multiPinConverted, f.multiPinLeaves)},
        {M::singlePinGain(), QStringLiteral("+") + fixed2(f.singlePinGain())},
    };
}

std::vector<AnalysisLine> leaveLines(const AnalysisFigures& f, std::size_t count) {
    std::vector<AnalysisLine> lines;
    for (const LeaveEntry& e : f.leavesByCount()) {
        if (lines.size() == count)
            break;
        lines.push_back({QString::fromStdString(leaveText(e.pins)),
                         StatsMessages::leaveLine(e.count, e.converted,
                                                  rateText(e.converted, e.count))});
    }
    return lines;
}

std::vector<AnalysisLine> pinLines(const AnalysisFigures& f) {
    std::vector<AnalysisLine> lines;
    for (int pin = 1; pin <= scoring::kPins; ++pin) {
        const PinFigures& p = f.perPin[static_cast<std::size_t>(pin - 1)];
        lines.push_back({StatsMessages::pinNumber(pin),
                         StatsMessages::pinLine(
                             rateText(p.leftAfterFirst, p.firstChances),
                             rateText(p.secondChances - p.leftAfterSecond, p.secondChances),
                             rateText(p.singleConverted, p.singleLeft))});
    }
    return lines;
}

std::vector<AnalysisLine> gameNumberLines(const AnalysisFigures& f) {
    std::vector<AnalysisLine> lines;
    for (const GameNumberTally& t : f.byGameNumber)
        lines.push_back({StatsMessages::gameNumber(t.gameNo),
                         StatsMessages::averageLine(t.games, fixed2(t.average()))});
    return lines;
}

std::vector<AnalysisLine> monthLines(const AnalysisFigures& f) {
    std::vector<AnalysisLine> lines;
    for (const MonthTally& t : f.byMonth)
        lines.push_back({QString::fromStdString(t.month),
                         StatsMessages::averageLine(t.games, fixed2(t.average()))});
    return lines;
}

std::vector<AnalysisLine> pinsLostLines(const AnalysisFigures& f) {
    std::vector<AnalysisLine> lines;
    for (const LeaveLossEntry& e : f.pinsLostByLeave())
        lines.push_back({QString::fromStdString(leaveText(e.pins)),
                         StatsMessages::pinsLostLine(e.missed, e.pinsLost)});
    return lines;
}

std::vector<AnalysisLine> practiceLines(const AnalysisFigures& f) {
    std::vector<AnalysisLine> lines;
    for (const PracticeEntry& e : f.practiceList())
        lines.push_back({QString::fromStdString(leaveText(e.pins)),
                         StatsMessages::practiceLine(
                             StatsMessages::ofChances(e.converted, e.count,
                                                      rateText(e.converted, e.count)),
                             fixed2(e.lostPerGame), fixed2(e.averageIfConverted))});
    return lines;
}

} // namespace pinvora::stats
