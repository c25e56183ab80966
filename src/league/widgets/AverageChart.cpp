/*
 * Paints the curve of averages over the nights of a season. Setting a curve derives the value
 * range of the y axis from its points, and both setters ask for a repaint. Painting maps nights
 * and averages into the plot with two small functions shared by grid, labels and curve, so all
 * three stay aligned. The frame and titles appear even while there are no points.
 */
#include "league/widgets/AverageChart.h"

#include "league/core/LeagueBookModel.h"
#include "stats/core/ChartScale.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace pinvora::league {

AverageChart::AverageChart(QWidget* parent) : QWidget(parent) {
    // Qt fills the widget with the Window colour before each paint, so paintEvent() need not clear
    // it.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void AverageChart::setCurve(QList<QPointF> points, int nights) {
    points_ = std::move(points);
    nights_ = nights;
    // The range is taken from points_, since the parameter has been moved from by now.
    const CurveRange range = curveRange(points_);
    lo_ = range.low;
    hi_ = range.high;
    update();
}

void AverageChart::setTexts(QString title, QString xTitle, QString yTitle) {
    title_ = std::move(title);
    xTitle_ = std::move(xTitle);
    yTitle_ = std::move(yTitle);
    update();
}

void AverageChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm = p.fontMetrics();
    const int line = fm.height();
    // The left margin holds a four-digit label and one line for the turned title. A widget too
    // small for a plot of 10 by 10 stays blank.
    const QRect plot = rect().adjusted(fm.horizontalAdvance(QStringLiteral("0000")) + line + 8,
                                       line * 2, -12, -line * 2 - 6);
    if (plot.width() < 10 || plot.height() < 10)
        return;
    p.drawText(QRect(0, 0, width(), line * 2), Qt::AlignCenter, title_);

    // At least 2, or a season of one night would divide by zero. With 5 nights, night 3 lies at (3
    // - 1) / (5 - 1), half the width.
    const double xLo = 1, xHi = std::max(2, nights_);
    const auto xAt = [&](double x) { return plot.left() + (x - xLo) / (xHi - xLo) * plot.width(); };
    // Pixels grow downwards, so values are measured up from the bottom: in a range of 150 to 200,
    // 160 lies a fifth of the height above it.
    const auto yAt = [&](double y) {
        return plot.bottom() - (y - lo_) / (hi_ - lo_) * plot.height();
    };

    // Grid and labels, by the axis rule of every chart: a label at each
    // multiple of the step, saying the value at its place.
    for (const stats::AxisTick& t : yTicks()) {
        p.setPen(QColor(225, 225, 225));
        p.drawLine(QPointF(plot.left(), yAt(t.value)), QPointF(plot.right(), yAt(t.value)));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(0, yAt(t.value) - line / 2.0, plot.left() - 4, line),
                   Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(t.label));
    }
    for (const stats::AxisTick& t : xTicks()) {
        p.setPen(QColor(225, 225, 225));
        p.drawLine(QPointF(xAt(t.value), plot.top()), QPointF(xAt(t.value), plot.bottom()));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(xAt(t.value) - 30, plot.bottom() + 2, 60, line), Qt::AlignCenter,
                   QString::fromStdString(t.label));
    }
    p.drawRect(plot);
    p.drawText(QRect(plot.left(), plot.bottom() + line + 4, plot.width(), line), Qt::AlignCenter,
               xTitle_);
    // After the quarter turn the text runs along the plot's height, so the rectangle's width is
    // that height. Restoring brings back upright axes for the curve.
    p.save();
    p.translate(line / 2.0 + 2, plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-plot.height() / 2, -line / 2, plot.height(), line), Qt::AlignCenter, yTitle_);
    p.restore();

    if (points_.isEmpty())
        return;
    const QColor curve(20, 60, 160);
    if (points_.size() == 1) {
        // One average: a marker in the curve's colour, since a line of one
        // point draws nothing.
        p.setPen(QPen(curve, 1));
        p.setBrush(curve);
        p.drawEllipse(QPointF(xAt(points_.first().x()), yAt(points_.first().y())), kMarker,
                      kMarker);
        return;
    }
    QPainterPath path(QPointF(xAt(points_.first().x()), yAt(points_.first().y())));
    for (const QPointF& pt : points_)
        path.lineTo(xAt(pt.x()), yAt(pt.y()));
    p.setPen(QPen(curve, 2));
    // The curve is kept inside the plot, with one pixel to spare for half of its two-pixel pen.
    // The clip is set last, as it would cut off the labels outside.
    p.setClipRect(plot.adjusted(-1, -1, 1, 1));
    p.drawPath(path);
}

std::vector<stats::AxisTick> AverageChart::xTicks() const {
    return nightTicks(nights_);
}

// Uses the same limits as the painting, so each label stands at its value.
std::vector<stats::AxisTick> AverageChart::yTicks() const {
    return averageTicks({lo_, hi_});
}

} // namespace pinvora::league
