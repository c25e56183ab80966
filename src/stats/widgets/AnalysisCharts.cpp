/*
 * Turns finished analysis figures into Qt charts. Each chart function makes a titled chart, fills
 * its series, adds the axes to the chart and last binds the series to them through attach. Scales
 * and colours are worked out from the figures on each call, and nothing is remembered between
 * calls. A returned chart has no parent, so the caller must take ownership.
 */
#include "stats/widgets/AnalysisCharts.h"

#include "platform/widgets/Fonts.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/StatsMessages.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace pinvora::stats {

namespace {

QChart* newChart(const QString& title) {
    auto* c = new QChart;
    c->setTitle(title);
    c->setTitleFont(platform::gothicFont(10, true));
    c->legend()->setFont(platform::gothicFont(9));
    // GameAnalysis::saveChart grabs the view straight after setting the chart; an animated start
    // would be caught half drawn.
    c->setAnimationOptions(QChart::NoAnimation);
    c->setBackgroundRoundness(0);
    return c;
}

QValueAxis* valueAxis(const QString& title, double lo, double hi) {
    auto* a = new QValueAxis;
    a->setTitleText(title);
    a->setTitleFont(platform::gothicFont(9));
    a->setLabelsFont(platform::gothicFont(8));
    a->setRange(lo, hi);
    return a;
}

QLineSeries* line(const QString& name, const QColor& colour, qreal width) {
    auto* s = new QLineSeries;
    s->setName(name);
    QPen pen(colour);
    pen.setWidthF(width);
    s->setPen(pen);
    return s;
}

// Both axes must be in the chart already, and the series must join it before attachAxis, or Qt
// refuses the link. The chart then owns the series.
void attach(QChart* c, QAbstractSeries* s, QAbstractAxis* x, QAbstractAxis* y) {
    c->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
}

} // namespace

QChart* trendChart(const AnalysisFigures& f, int maxPoints) {
    QChart* c = newChart(StatsMessages::trendTab());
    // The limit is raised to at least 1 before the cast, as a negative int would become a huge
    // size_t.
    const std::vector<TrendPoint> points =
        f.trend.points(static_cast<std::size_t>(std::max(maxPoints, 1)));
    QLineSeries* score = line(StatsMessages::scoreSeries(), QColor(150, 170, 210), 1);
    QLineSeries* average = line(StatsMessages::movingAverage(), QColor(20, 60, 160), 2);
    QLineSeries* total = line(StatsMessages::totalSeries(), QColor(210, 110, 20), 1.5);
    QList<QPointF> s, a, t;
    double lo = 0, hi = 300;
    for (const TrendPoint& p : points) {
        s << QPointF(p.game, p.score);
        a << QPointF(p.game, p.average);
        t << QPointF(p.game, p.total);
        lo = std::min({lo, p.score, p.total});
        hi = std::max({hi, p.score, p.total});
    }
    score->replace(s);
    average->replace(a);
    total->replace(t);
    // With a single game the axis runs from 1 to 2; 1 to 1 would have no width.
    auto* x = valueAxis(StatsMessages::gamesAxis(), 1,
                        std::max<double>(2, static_cast<double>(f.trend.games())));
    x->setLabelFormat(QStringLiteral("%d"));
    // whole fifties, so that the ticks fall on round scores
    auto* y =
        valueAxis(StatsMessages::scoreAxis(), std::floor(lo / 50) * 50, std::ceil(hi / 50) * 50);
    y->setLabelFormat(QStringLiteral("%d"));
    // One tick per fifty plus the one at the start: 0 to 300 gives 7, and a highest total of 312
    // lifts the top to 350 and gives 8.
    y->setTickCount(static_cast<int>((y->max() - y->min()) / 50) + 1);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    for (QLineSeries* series : {score, average, total})
        attach(c, series, x, y);
    return c;
}

// pin must be 1 to 10, because pin - 1 is used as the index without a check. Neighbours in a row
// are 2 apart and y is the row: pin 5 is places[4], at (0, 2).
PinPlace pinPlace(int pin) {
    // rows from the front: 1 | 2 3 | 4 5 6 | 7 8 9 10
    static const PinPlace places[10] = {{0, 0}, {-1, 1}, {1, 1},  {-2, 2}, {0, 2},
                                        {2, 2}, {-3, 3}, {-1, 3}, {1, 3},  {3, 3}};
    return places[pin - 1];
}

QColor rateColour(double percent, PinMap map) {
    const double t = std::clamp(percent / 100.0, 0.0, 1.0);
    const QColor full = map == PinMap::LeftAfterFirst ? QColor(210, 30, 30) : QColor(30, 150, 60);
    // Each channel moves in a straight line from 255 to its full value, and the 0.5 makes the cast
    // round to the nearest. At 50 % for pins left, 210 gives 233 and 30 gives 143, so the colour
    // is (233, 143, 143).
    const auto mix = [t](int to) { return static_cast<int>(255 + (to - 255) * t + 0.5); };
    return QColor(mix(full.red()), mix(full.green()), mix(full.blue()));
}

QChart* pinMapChart(const AnalysisFigures& f, PinMap map) {
    QChart* c = newChart(map == PinMap::LeftAfterFirst ? StatsMessages::leftAfterFirstMap()
                                                       : StatsMessages::secondConversionMap());
    c->legend()->hide();
    auto* x = valueAxis({}, -4, 4);
    auto* y = valueAxis({}, -0.8, 3.8);
    for (QValueAxis* a : {x, y})
        a->setVisible(false);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    for (int pin = 1; pin <= scoring::kPins; ++pin) {
        const double rate =
            map == PinMap::LeftAfterFirst ? f.leftAfterFirstRate(pin) : f.secondConversionRate(pin);
        // Each pin is a series of its own with one point, because colour and label text are set
        // per series.
        auto* s = new QScatterSeries;
        s->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        s->setMarkerSize(34);
        s->setColor(rateColour(rate, map));
        s->setBorderColor(QColor(60, 60, 60));
        const PinPlace at = pinPlace(pin);
        s->append(at.x, at.y);
        // "7: 12.34%" beside the pin
        s->setPointLabelsFormat(QString::number(pin) + QStringLiteral(": ") + percentText(rate));
        s->setPointLabelsVisible(true);
        s->setPointLabelsFont(platform::gothicFont(8));
        s->setPointLabelsClipping(false);
        attach(c, s, x, y);
    }
    return c;
}

QChart* histogramChart(const AnalysisFigures& f) {
    QChart* c = newChart(StatsMessages::histogramTab());
    c->legend()->hide();
    auto* set = new QBarSet(StatsMessages::countAxis());
    set->setColor(QColor(70, 110, 180));
    QStringList bins;
    // Starting at 1 keeps the axis from collapsing to 0 to 0 without games; a highest count of 40
    // puts the top at 44.
    std::int64_t most = 1;
    for (int b = 0; b < kHistogramBins; ++b) {
        const std::int64_t n = f.histogram[static_cast<std::size_t>(b)];
        *set << static_cast<qreal>(n);
        bins << StatsMessages::histogramBin(b);
        most = std::max(most, n);
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.9);
    auto* x = new QBarCategoryAxis;
    x->append(bins);
    x->setLabelsFont(platform::gothicFont(7));
    x->setLabelsAngle(-90);
    auto* y = valueAxis(StatsMessages::countAxis(), 0, static_cast<double>(most) * 1.1);
    y->setLabelFormat(QStringLiteral("%d"));
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    attach(c, series, x, y);
    return c;
}

} // namespace pinvora::stats
