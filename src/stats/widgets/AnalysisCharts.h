#pragma once
// The charts of the analysis window, drawn from the figures alone: the
// score trend, the two pin maps and the score histogram.

#include "stats/core/GameAnalysis.h"
#include "stats/core/AnalysisChartData.h"

#include <QFont>
#include <QString>

class QChart;
class QColor;

namespace pinvora::stats {

// Every game's score as a point over its date, the ten-game moving average
// and the handicap total as lines, at most maxPoints points per series.
QChart* trendChart(const AnalysisFigures& f, int maxPoints);

// The rack as the bowler sees it, pin 1 at the bottom, each pin coloured
// by its rate with the percentage written beside it.
QChart* pinMapChart(const AnalysisFigures& f, PinMap map);

// Games per score band of 10 pins.
QChart* histogramChart(const AnalysisFigures& f);

// The average of game 1, 2, 3 ... of a day, as bars.
QChart* gameNumberChart(const AnalysisFigures& f);
// The bars of the game numbers take this share of their place. A label
// goes across its bar when it fits there with a little room; along it
// otherwise, in a smaller font (down to 60 %) where the bar is narrower
// than a line of the chart's.
inline constexpr double kGameBarWidth = 0.7;
struct GameLabels {
    QFont font;
    bool across = true;
};
GameLabels gameLabelsFor(const QFont& font, const QString& label, double plotWidth,
                         double plotHeight, int bars);
// The average of each month over the dates.
QChart* monthChart(const AnalysisFigures& f);

// rateRgb as a colour.
QColor rateColour(double percent, PinMap map);

} // namespace pinvora::stats
