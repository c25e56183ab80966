// The figures of an analysis as the lines of the window and of
// "pinvora-db report".
#include "stats/core/AnalysisRun.h"
#include "stats/core/StatsMessages.h"

namespace pinvora::stats {

namespace {

QString fixed2(double v) {
    return QString::number(v, 'f', 2);
}

QString ofChances(std::int64_t part, std::int64_t whole, double percent) {
    return StatsMessages::ofChances(part, whole, percentText(percent));
}

// A whole of 0 gives 0 instead of a division by zero; 3 of 12 gives 25.0.
double percentOf(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

} // namespace

QString percentText(double percent) {
    return fixed2(percent) + u'%';
}

// Splits are measured against the spare chances, their conversion against the splits alone. The
// multi-pin line counts only leaves that are no split, so no leave enters two of the conversion
// lines below the spare rate. perGame takes the mean first, then the total.
std::vector<AnalysisLine> analysisLines(const AnalysisFigures& f) {
    using M = StatsMessages;
    return {
        {M::gamesFigure(), QString::number(f.games)},
        {M::strikeRate(), ofChances(f.strikes, f.strikeChances, f.strikeRate())},
        {M::spareRate(), ofChances(f.spares, f.spareChances, f.spareRate())},
        {M::openFrames(), M::perGame(fixed2(f.openFramesPerGame()), f.openFrames)},
        {M::cleanGames(), ofChances(f.cleanGames, f.games, percentOf(f.cleanGames, f.games))},
        {M::firstBallAverage(), fixed2(f.firstBallAverage())},
        {M::fouls(), M::perGame(fixed2(f.foulsPerGame()), f.fouls)},
        {M::highGame(), QString::number(f.highGame)},
        {M::lowGame(), QString::number(f.lowGame)},
        {M::highSeries(), QString::number(f.highSeries)},
        {M::splits(), ofChances(f.splits, f.spareChances, f.splitRate())},
        {M::splitConversion(), ofChances(f.splitsConverted, f.splits, f.splitConversion())},
        {M::singlePinConversion(),
         ofChances(f.singlePinConverted, f.singlePinLeaves, f.singlePinConversion())},
        {M::multiPinConversion(),
         ofChances(f.multiPinConverted, f.multiPinLeaves, f.multiPinConversion())},
        {M::singlePinGain(), QStringLiteral("+") + fixed2(f.singlePinGain())},
    };
}

// leavesByCount() sorts by falling count, then by fewer pins, then by the leave's text, so cutting
// the list short keeps the most frequent leaves and settles ties the same way each time.
std::vector<AnalysisLine> leaveLines(const AnalysisFigures& f, std::size_t count) {
    std::vector<AnalysisLine> lines;
    for (const LeaveEntry& e : f.leavesByCount()) {
        // Tested before a line is added, so a count of 0 gives an empty list.
        if (lines.size() == count)
            break;
        lines.push_back({QString::fromStdString(leaveText(e.pins)),
                         StatsMessages::leaveLine(e.count, e.converted,
                                                  percentText(percentOf(e.converted, e.count)))});
    }
    return lines;
}

std::vector<AnalysisLine> pinLines(const AnalysisFigures& f) {
    std::vector<AnalysisLine> lines;
    // Pins run from 1, as the rate methods expect: they subtract 1 for the index. The second rate
    // takes a pin as converted once it is gone after the second ball, whatever else stands: 8
    // chances with the pin still up twice give 75.00%.
    for (int pin = 1; pin <= scoring::kPins; ++pin)
        lines.push_back({StatsMessages::pinNumber(pin),
                         StatsMessages::pinLine(percentText(f.leftAfterFirstRate(pin)),
                                                percentText(f.secondConversionRate(pin)),
                                                percentText(f.singleConversionRate(pin)))});
    return lines;
}

} // namespace pinvora::stats
