#pragma once
// The chart of the average across a season: a line through the average
// before each night, over the nights, painted with QPainter (the program
// keeps Qt Charts for the analysis window, which loads it on first use).

#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include "stats/core/ChartScale.h"

#include <vector>

namespace pinvora::league {

class AverageChart : public QWidget {
public:
    explicit AverageChart(QWidget* parent = nullptr);

    // x: the night (1 on), y: the average before it.
    void setCurve(QList<QPointF> points, int nights);
    void setTexts(QString title, QString xTitle, QString yTitle);

    const QList<QPointF>& curve() const { return points_; }
    // The value range of the y axis, whole tens around the curve.
    double low() const { return lo_; }
    double high() const { return hi_; }
    // The labelled ticks of the axes, by the axis rule of every chart.
    std::vector<stats::AxisTick> xTicks() const;
    std::vector<stats::AxisTick> yTicks() const;
    // The radius of the marker that stands for a curve of one point.
    static constexpr double kMarker = 3.5;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<QPointF> points_;
    int nights_ = 0;
    double lo_ = 0, hi_ = 300;
    QString title_, xTitle_, yTitle_;
};

} // namespace pinvora::league
