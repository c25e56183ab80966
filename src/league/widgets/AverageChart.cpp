#include "league/widgets/AverageChart.h"

#include "league/core/LeagueBookModel.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace pinvora::league {

AverageChart::AverageChart(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void AverageChart::setCurve(QList<QPointF> points, int nights) {
    points_ = std::move(points);
    nights_ = nights;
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
    const QRect plot = rect().adjusted(fm.horizontalAdvance(QStringLiteral("0000")) + line + 8,
                                       line * 2, -12, -line * 2 - 6);
    if (plot.width() < 10 || plot.height() < 10)
        return;
    p.drawText(QRect(0, 0, width(), line * 2), Qt::AlignCenter, title_);

    const double xLo = 1, xHi = std::max(2, nights_);
    const auto xAt = [&](double x) { return plot.left() + (x - xLo) / (xHi - xLo) * plot.width(); };
    const auto yAt = [&](double y) {
        return plot.bottom() - (y - lo_) / (hi_ - lo_) * plot.height();
    };

    // Grid and labels: every tick's label is the value at its place.
    p.setPen(QColor(225, 225, 225));
    const double yStep = tickStep(hi_ - lo_, 5);
    for (double y = std::ceil(lo_ / yStep) * yStep; y <= hi_ + 1e-9; y += yStep) {
        p.setPen(QColor(225, 225, 225));
        p.drawLine(QPointF(plot.left(), yAt(y)), QPointF(plot.right(), yAt(y)));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(0, yAt(y) - line / 2.0, plot.left() - 4, line),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(qint64(y)));
    }
    const double xStep = std::max(1.0, tickStep(xHi - xLo, 8));
    for (double x = xLo; x <= xHi + 1e-9; x += xStep) {
        p.setPen(QColor(225, 225, 225));
        p.drawLine(QPointF(xAt(x), plot.top()), QPointF(xAt(x), plot.bottom()));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(xAt(x) - 30, plot.bottom() + 2, 60, line), Qt::AlignCenter,
                   QString::number(qint64(x)));
    }
    p.drawRect(plot);
    p.drawText(QRect(plot.left(), plot.bottom() + line + 4, plot.width(), line), Qt::AlignCenter,
               xTitle_);
    p.save();
    p.translate(line / 2.0 + 2, plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-plot.height() / 2, -line / 2, plot.height(), line), Qt::AlignCenter, yTitle_);
    p.restore();

    if (points_.isEmpty())
        return;
    QPainterPath path(QPointF(xAt(points_.first().x()), yAt(points_.first().y())));
    for (const QPointF& pt : points_)
        path.lineTo(xAt(pt.x()), yAt(pt.y()));
    p.setPen(QPen(QColor(20, 60, 160), 2));
    p.setClipRect(plot.adjusted(-1, -1, 1, 1));
    p.drawPath(path);
}

} // namespace pinvora::league
