#pragma once
// The charts of the analysis window, drawn from the figures alone: the
// score trend, the two pin maps and the score histogram.

#include "stats/core/GameAnalysis.h"

#include <QFont>
#include <QString>

class QChart;
class QColor;

namespace pinvora::stats {

// Every game's score as a point over its date, the ten-game moving average
// and the handicap total as lines, at most maxPoints points per series.
QChart* trendChart(const AnalysisFigures& f, int maxPoints);

enum class PinMap {
    LeftAfterFirst,  // how often each pin stood after the first ball
    SecondConverted, // how often the second ball took it when it stood
};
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

// White at 0 % to full colour at 100 %: red for pins left, green for
// pins taken.
QColor rateColour(double percent, PinMap map);

// Where pin p (1-10) stands on a pin map: x from left to right, y upwards.
struct PinPlace {
    double x, y;
};
PinPlace pinPlace(int pin);

} // namespace pinvora::stats
