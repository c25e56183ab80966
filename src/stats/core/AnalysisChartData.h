#pragma once
// The charts of the analysis as numbers, worked out once for the window's
// charts and the web page's alike: the trend's points and axes, the pin
// maps' places, rates and colours, the axes of the bars and of the months.

#include "stats/core/ChartScale.h"
#include "stats/core/GameAnalysis.h"

#include <QString>
#include <vector>

namespace pinvora::stats {

enum class PinMap {
    LeftAfterFirst,  // how often each pin stood after the first ball
    SecondConverted, // how often the second ball took it when it stood
};

// Where pin p (1-10) stands on a pin map: x from left to right, y upwards,
// pin 1 at the front (the bottom), as the bowler sees the rack.
struct PinPlace {
    double x, y;
};
PinPlace pinPlace(int pin);

// The map's rate of pin p in per cent (0 without a chance), and as text
// "12.34%" ("–" without a chance).
double pinRate(const AnalysisFigures& f, int pin, PinMap map);
QString pinRateText(const AnalysisFigures& f, int pin, PinMap map);

// White at 0 % to full colour at 100 %: red for pins left, green for pins
// taken.
struct Rgb {
    int red, green, blue;
};
Rgb rateRgb(double percent, PinMap map);

// The score trend: at most one point per pixel of the window's chart.
constexpr int kTrendPoints = 960;
struct TrendChart {
    std::vector<TrendPoint> points;
    AxisScale days, scores; // x: day numbers; y: every score, total and average inside
};
TrendChart trendChartData(const AnalysisFigures& f, int maxPoints = kTrendPoints);

// The histogram's count axis (the most games of a bin, at least 1).
AxisScale histogramScale(const AnalysisFigures& f);
// The averages by game number: their axis.
AxisScale gameNumberScale(const AnalysisFigures& f);

// The average of each month, at the 15th day of the month.
struct MonthChart {
    std::vector<std::pair<double, double>> points; // (day number, average)
    AxisScale days, averages;
};
MonthChart monthChartData(const AnalysisFigures& f);

} // namespace pinvora::stats
