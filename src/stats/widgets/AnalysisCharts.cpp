/*
 * Turns the analysis figures into Qt charts. The values, scales, colours and pin places come from
 * plain helper functions; the code here only puts them into series and axes. Each chart is built
 * in the same order: create it, fill the series, add the axes, then attach the series to them. The
 * chart owns what was added to it and is itself returned without a parent, so the caller has to
 * take it over. Only the game number chart goes on working afterwards, refitting its labels when
 * its plot area changes.
 */
#include "stats/widgets/AnalysisCharts.h"

#include "platform/widgets/Fonts.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/ChartScale.h"
#include "stats/core/StatsMessages.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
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
    // Without animation the first painting already shows the finished chart, which matters when it
    // is drawn only once, as into an image.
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

// An axis with a label at each tick of the scale, standing on its value.
QCategoryAxis* scaleAxis(const QString& title, const AxisScale& scale) {
    auto* a = new QCategoryAxis;
    a->setTitleText(title);
    a->setTitleFont(platform::gothicFont(9));
    a->setLabelsFont(platform::gothicFont(8));
    // By default a category's label stands in the middle of its span. On the value, it stands at
    // the category's upper end, which is the tick itself.
    a->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    a->setRange(scale.min, scale.max);
    a->setStartValue(scale.min);
    // Each tick closes a category that began at the one before. The axis ignores a category whose
    // end is not above the last one's, and labels have to be unique, so the ticks must rise and
    // differ in text.
    for (const AxisTick& t : scale.ticks)
        a->append(QString::fromStdString(t.label), t.value);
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

// The order is fixed: a series can only be attached to an axis once both belong to the same chart.
// The series is added here; the caller must have added the axes before.
void attach(QChart* c, QAbstractSeries* s, QAbstractAxis* x, QAbstractAxis* y) {
    c->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
}

} // namespace

QChart* trendChart(const AnalysisFigures& f, int maxPoints) {
    QChart* c = newChart(StatsMessages::trendTab());
    const TrendChart data = trendChartData(f, maxPoints);
    // The scores as points beneath the two lines; the handicap total dashed.
    auto* score = new QScatterSeries;
    // Past one game a point, the dots are means, and the legend says so.
    const std::int64_t per =
        f.trend.gamesPerPoint(static_cast<std::size_t>(std::max(maxPoints, 1)));
    // maxPoints was raised to at least 1 for this, as a negative number would become a huge
    // std::size_t. With per at 1 the dots are single scores; at 4 the legend reads "スコア（4
    // ゲームずつの平均）".
    score->setName(per > 1 ? StatsMessages::scoreMeansSeries(per) : StatsMessages::scoreSeries());
    score->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    score->setMarkerSize(4);
    score->setColor(QColor(120, 150, 200));
    score->setBorderColor(QColor(120, 150, 200));
    QLineSeries* total = line(StatsMessages::totalSeries(), QColor(210, 110, 20), 1.5);
    // pen() returns a copy, so the dashed style takes effect only when the pen is set again.
    QPen dashed = total->pen();
    dashed.setStyle(Qt::DashLine);
    total->setPen(dashed);
    QLineSeries* average = line(StatsMessages::movingAverage(), QColor(20, 60, 160), 2);
    QList<QPointF> s, a, t;
    // The points are gathered first and handed over with replace(), so each series updates once
    // instead of once for each point.
    for (const TrendPoint& p : data.points) {
        s << QPointF(p.day, p.score);
        a << QPointF(p.day, p.average);
        t << QPointF(p.day, p.total);
    }
    score->replace(s);
    average->replace(a);
    total->replace(t);
    auto* x = scaleAxis(StatsMessages::dateAxis(), data.days);
    auto* y = scaleAxis(StatsMessages::scoreAxis(), data.scores);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    // Series added later are drawn on top, so this order keeps the scores at the bottom and the
    // moving average above the handicap total.
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{score, total, average})
        attach(c, series, x, y);
    return c;
}

QColor rateColour(double percent, PinMap map) {
    const Rgb c = rateRgb(percent, map);
    return QColor(c.red, c.green, c.blue);
}

QChart* pinMapChart(const AnalysisFigures& f, PinMap map) {
    QChart* c = newChart(map == PinMap::LeftAfterFirst ? StatsMessages::leftAfterFirstMap()
                                                       : StatsMessages::secondConversionMap());
    c->legend()->hide();
    // The hidden axes still map the coordinates. The ranges must enclose all the places pinPlace
    // gives, with room for the markers.
    auto* x = valueAxis({}, -4, 4);
    auto* y = valueAxis({}, -0.8, 3.8);
    for (QValueAxis* a : {x, y})
        a->setVisible(false);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    // Each pin is a series of its own with a single point, because the colour and the label text
    // are set for a whole series.
    for (int pin = 1; pin <= scoring::kPins; ++pin) {
        const double rate = pinRate(f, pin, map);
        auto* s = new QScatterSeries;
        s->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        s->setMarkerSize(34);
        s->setColor(rateColour(rate, map));
        s->setBorderColor(QColor(60, 60, 60));
        const PinPlace at = pinPlace(pin);
        s->append(at.x, at.y);
        // "7: 12.34%" beside the pin; "7: –" when it never had the chance
        s->setPointLabelsFormat(QString::number(pin) + QStringLiteral(": ") +
                                pinRateText(f, pin, map));
        s->setPointLabelsVisible(true);
        s->setPointLabelsFont(platform::gothicFont(8));
        // Lets the label of a pin near the edge run past the plot area instead of being cut off.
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
    // Counts and captions are appended in the same pass, because the bar chart matches them by
    // position alone.
    for (int b = 0; b < kHistogramBins; ++b) {
        *set << static_cast<qreal>(f.histogram[static_cast<std::size_t>(b)]);
        bins << StatsMessages::histogramBin(b);
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.9);
    auto* x = new QBarCategoryAxis;
    x->append(bins);
    x->setLabelsFont(platform::gothicFont(7));
    x->setLabelsAngle(-90);
    auto* y = scaleAxis(StatsMessages::countAxis(), histogramScale(f));
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    attach(c, series, x, y);
    return c;
}

// Chooses how the bar labels stand. Each bar has an equal slot of the plot, of which it fills the
// part kGameBarWidth: with 600 pixels and 6 bars, a slot is 100 wide. A label that fits across
// with 4 pixels to spare keeps its font; otherwise it is turned and may shrink. The larger of bars
// and 1 avoids a division by zero.
GameLabels gameLabelsFor(const QFont& font, const QString& label, double plotWidth,
                         double plotHeight, int bars) {
    const double bar = plotWidth / std::max(bars, 1) * kGameBarWidth;
    if (QFontMetricsF(font).horizontalAdvance(label) + 4 <= bar)
        return {font, true};
    // Along the bar: the font as it is while its line fits the bar's width,
    // else smaller, as far as the label stays readable.
    QFont along = font;
    // Goes down in steps of 5% to about 60% of the font's size. Turned, the label's height must
    // fit the bar's width and its length a quarter of the plot's height. If no size fits, the
    // smallest one tried is used.
    for (double scale = 1.0; scale >= 0.6; scale -= 0.05) {
        along = font;
        // A font set in pixels reports a point size of -1, so it is scaled by its pixel size,
        // which must stay at least 1.
        if (font.pointSizeF() > 0)
            along.setPointSizeF(font.pointSizeF() * scale);
        else
            along.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
        const QFontMetricsF fm(along);
        if (fm.height() <= bar && fm.horizontalAdvance(label) + 4 <= plotHeight / 4)
            break;
    }
    return {along, false};
}

QChart* gameNumberChart(const AnalysisFigures& f) {
    QChart* c = newChart(StatsMessages::byGameNumberChart());
    c->legend()->hide();
    auto* set = new QBarSet(StatsMessages::averageAxis());
    set->setColor(QColor(70, 110, 180));
    QStringList numbers;
    for (const GameNumberTally& t : f.byGameNumber) {
        *set << t.average();
        numbers << QString::number(t.gameNo);
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(kGameBarWidth);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(5);
    // Each label fits its bar: across it while it is wide enough, else
    // along it, standing up from the bar's top. Decided again whenever the
    // plot changes size (the window's, the screen's scale).
    QString widest;
    for (const GameNumberTally& t : f.byGameNumber) {
        // Five significant digits, the same as the precision set on the series, so the text
        // measured is the text shown: 195.3333 becomes "195.33". The longest is found by its
        // number of characters.
        const QString label = QString::number(t.average(), 'g', 5);
        if (label.size() > widest.size())
            widest = label;
    }
    const auto bars = static_cast<int>(f.byGameNumber.size());
    // Taken once, before any shrinking, so that each resize starts from the full size and labels
    // can grow again.
    const QFont base = set->labelFont();
    // With series as the context object, the connection ends when the series is destroyed, and
    // set, which the series owns, is not used after that.
    QObject::connect(
        c, &QChart::plotAreaChanged, series, [series, set, base, widest, bars](const QRectF& plot) {
            if (bars == 0)
                return;
            const GameLabels how = gameLabelsFor(base, widest, plot.width(), plot.height(), bars);
            set->setLabelFont(how.font);
            series->setLabelsAngle(how.across ? 0 : -90);
            series->setLabelsPosition(how.across ? QAbstractBarSeries::LabelsCenter
                                                 : QAbstractBarSeries::LabelsInsideEnd);
        });
    auto* x = new QBarCategoryAxis;
    x->setTitleText(StatsMessages::gameNumberAxis());
    x->setTitleFont(platform::gothicFont(9));
    x->append(numbers);
    x->setLabelsFont(platform::gothicFont(8));
    auto* y = scaleAxis(StatsMessages::averageAxis(), gameNumberScale(f));
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    attach(c, series, x, y);
    return c;
}

QChart* monthChart(const AnalysisFigures& f) {
    QChart* c = newChart(StatsMessages::byMonthChart());
    c->legend()->hide();
    QLineSeries* averages = line(StatsMessages::byMonthChart(), QColor(20, 60, 160), 2);
    // A line needs two points, so with a single month only the visible point shows that there is a
    // value.
    averages->setPointsVisible(true);
    const MonthChart data = monthChartData(f);
    for (const auto& [day, average] : data.points)
        averages->append(day, average);
    auto* x = scaleAxis(StatsMessages::dateAxis(), data.days);
    auto* y = scaleAxis(StatsMessages::averageAxis(), data.averages);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    attach(c, averages, x, y);
    return c;
}

} // namespace pinvora::stats
