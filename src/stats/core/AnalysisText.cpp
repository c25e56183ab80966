// The figures of an analysis as the lines of the window and of
// "pinvora-db report".
#include "stats/core/AnalysisFigureTable.h"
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

double percentOf(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

} // namespace

QString percentText(double percent) {
    return fixed2(percent) + u'%';
}

namespace {

// A line's value, of the counts it names alone.
QString lineText(const FigureLine& l, const AnalysisFigures& f) {
    using S = FigureLine::Shown;
    const std::int64_t part = figureCount(f, l.part);
    const std::int64_t whole = l.whole ? figureCount(f, l.whole) : 0;
    switch (l.shown) {
    case S::Count:
        return QString::number(part);
    case S::OfChances:
        return ofChances(part, whole, percentOf(part, whole));
    case S::PerGame:
        return StatsMessages::perGame(fixed2(lineValue(l, f)), part);
    case S::Average:
        return fixed2(lineValue(l, f));
    case S::Gain:
        return QStringLiteral("+") + fixed2(lineValue(l, f));
    }
    return {};
}

} // namespace

std::vector<AnalysisLine> analysisLines(const AnalysisFigures& f) {
    std::vector<AnalysisLine> lines;
    for (const FigureLine& l : figureLines())
        lines.push_back({l.caption(), lineText(l, f)});
    return lines;
}

std::vector<AnalysisLine> leaveLines(const AnalysisFigures& f, std::size_t count) {
    std::vector<AnalysisLine> lines;
    for (const LeaveEntry& e : f.leavesByCount()) {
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
    for (int pin = 1; pin <= scoring::kPins; ++pin) {
        const PinFigures& p = f.perPin[static_cast<std::size_t>(pin - 1)];
        const auto n = [&](std::string_view key) { return pinCount(p, key); };
        const std::int64_t second = n("second_chances");
        lines.push_back({StatsMessages::pinNumber(pin),
                         StatsMessages::pinLine(
                             percentText(percentOf(n("left_after_first"), n("first_chances"))),
                             percentText(percentOf(second - n("left_after_second"), second)),
                             percentText(percentOf(n("single_converted"), n("single_left"))))});
    }
    return lines;
}

} // namespace pinvora::stats
