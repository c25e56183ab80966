#pragma once
// The ten pins of a rack, drawn by one widget: each pin a three-picture
// button in its own place. A click on a pin advances its state standing ->
// down on the first ball -> down on the second ball -> standing and only
// then tells the sheet (pinClicked), so the sheet's rule sees the new state.
// Where pins overlap, the later pin lies on top, for drawing and clicks.
// Setting a state from code only changes the picture.

#include "scoring/core/Engine.h"

#include <QColor>
#include <QRect>
#include <QWidget>
#include <array>

namespace pinvora::sheet {

class RackPins : public QWidget {
    Q_OBJECT
public:
    // The states the scoring counts.
    enum : int {
        Standing = scoring::Standing,
        FirstBall = scoring::FirstBall,
        SecondBall = scoring::SecondBall
    };
    static constexpr int kPins = scoring::kPins;

    explicit RackPins(QWidget* parent = nullptr);

    // The places of pins 1..10 in the parent; the widget covers them all.
    void setPlaces(const std::array<QRect, kPins>& places);
    QRect place(int pin) const;   // in the parent
    QRect pinRect(int pin) const; // in the widget

    int state(int pin) const { return states_.at(pin - 1); }
    // Values other than 1..3 are taken as standing, as the scoring counts them.
    void setState(int pin, int state);

    // A colour laid over a pin's picture (multiplied: the white takes it,
    // the black stays), as keyboard entry shows the current rack and the
    // marked pins; an invalid colour lays none.
    void setWash(int pin, const QColor& colour);
    QColor wash(int pin) const { return washes_.at(pin - 1); }

    // The pin drawn at a point of the widget, 0 for none.
    int pinAt(const QPoint& point) const;

signals:
    // After a click has advanced the pin's state.
    void pinClicked(int pin);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::array<QRect, kPins> rects_{};
    std::array<int, kPins> states_{};
    std::array<QColor, kPins> washes_{};
    int pressed_ = 0; // the pin under a left-button press, until its release
};

} // namespace pinvora::sheet
