/*
 * Turns counted figures into plain numbers for drawing: positions, rates, colours and axis ranges.
 * The functions share no state beyond a constant table; each reads the figures and returns a
 * value. An axis function first finds the extremes of the values to be drawn, then leaves the
 * ticks to dateScale(), scoreScale() or countScale(), so points and axes rest on the same data.
 */
#include "stats/core/AnalysisChartData.h"

#include "stats/core/AnalysisRun.h"

#include <algorithm>

namespace pinvora::stats {

PinPlace pinPlace(int pin) {
    // rows from the front: 1 | 2 3 | 4 5 6 | 7 8 9 10
    static const PinPlace places[10] = {{0, 0}, {-1, 1}, {1, 1},  {-2, 2}, {0, 2},
                                        {2, 2}, {-3, 3}, {-1, 3}, {1, 3},  {3, 3}};
    // Pins count from 1 and the table from 0: pin 5 reads places[4], the middle of the third row.
    // The caller keeps pin within 1 to 10.
    return places[pin - 1];
}

double pinRate(const AnalysisFigures& f, int pin, PinMap map) {
    return map == PinMap::LeftAfterFirst ? f.leftAfterFirstRate(pin) : f.secondConversionRate(pin);
}

QString pinRateText(const AnalysisFigures& f, int pin, PinMap map) {
    const PinFigures& p = f.perPin[static_cast<std::size_t>(pin - 1)];
    // The second map counts pins taken, so those still standing come off the chances: 20 chances
    // with 5 left give 15 of 20.
    return map == PinMap::LeftAfterFirst
               ? rateText(p.leftAfterFirst, p.firstChances)
               : rateText(p.secondChances - p.leftAfterSecond, p.secondChances);
}

Rgb rateRgb(double percent, PinMap map) {
    const double t = std::clamp(percent / 100.0, 0.0, 1.0);
    const Rgb full = map == PinMap::LeftAfterFirst ? Rgb{210, 30, 30} : Rgb{30, 150, 60};
    // The 0.5 rounds to nearest: on the red map at 50 % the green channel is 255 - 112.5 + 0.5 =
    // 143.
    const auto mix = [t](int to) { return static_cast<int>(255 + (to - 255) * t + 0.5); };
    return {mix(full.red), mix(full.green), mix(full.blue)};
}

TrendChart trendChartData(const AnalysisFigures& f, int maxPoints) {
    TrendChart c;
    c.points = f.trend.points(static_cast<std::size_t>(std::max(maxPoints, 1)));
    // The axis covers at least 0 to 300 and widens only for values outside it.
    double lo = 0, hi = 300;
    for (const TrendPoint& p : c.points) {
        lo = std::min({lo, p.score, p.total, p.average});
        hi = std::max({hi, p.score, p.total, p.average});
    }
    c.days = dateScale(f.trend.firstDay(), f.trend.lastDay());
    c.scores = scoreScale(lo, hi);
    return c;
}

AxisScale histogramScale(const AnalysisFigures& f) {
    std::int64_t most = 1;
    for (std::int64_t n : f.histogram)
        most = std::max(most, n);
    return countScale(most);
}

AxisScale gameNumberScale(const AnalysisFigures& f) {
    double hi = 0;
    for (const GameNumberTally& t : f.byGameNumber)
        hi = std::max(hi, t.average());
    // The 1 keeps a range on the axis when there is no average above 0.
    return scoreScale(0, hi + 1);
}

MonthChart monthChartData(const AnalysisFigures& f) {
    MonthChart c;
    double lo = 300, hi = 0;
    std::int64_t first = 0, last = 0;
    for (const MonthTally& t : f.byMonth) {
        const auto day = dayNumber(t.month + "/15");
        if (!day)
            continue;
        // The first valid month sets both days, since the starting 0 would otherwise win the
        // minimum.
        const bool any = !c.points.empty();
        c.points.emplace_back(static_cast<double>(*day), t.average());
        lo = std::min(lo, t.average());
        hi = std::max(hi, t.average());
        first = any ? std::min(first, *day) : *day;
        last = any ? std::max(last, *day) : *day;
    }
    // Without points the bounds are still crossed, 300 to 0, so the full score range replaces
    // them.
    if (c.points.empty())
        lo = 0, hi = 300;
    c.days = dateScale(first, last);
    c.averages = scoreScale(lo, hi);
    return c;
}

} // namespace pinvora::stats
