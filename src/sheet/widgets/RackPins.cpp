/*
 * Draws the pins of one rack and turns mouse clicks into state changes. Rectangles, states and
 * washes sit in parallel arrays indexed by pin number minus one, so callers pass 1 to 10. The
 * setters store a value and repaint that pin alone, and painting reads the arrays back. A press
 * remembers its pin until the release, which advances the state before it emits the signal.
 */
#include "sheet/widgets/RackPins.h"

#include "resources/Bitmaps.h"

#include <QMouseEvent>
#include <QPainter>

namespace pinvora::sheet {

RackPins::RackPins(QWidget* parent) : QWidget(parent) {
    // Twelve racks of ten pins would make 120 tab stops; pins are clicked.
    setFocusPolicy(Qt::NoFocus);
    states_.fill(Standing);
}

void RackPins::setPlaces(const std::array<QRect, kPins>& places) {
    QRect all;
    for (const QRect& r : places)
        all |= r;
    // The places come in the parent's coordinates. The widget takes their bounding rectangle, and
    // the stored ones are shifted by its corner, which place() adds back through pos().
    setGeometry(all);
    for (int i = 0; i < kPins; ++i)
        rects_[i] = places[i].translated(-all.topLeft());
    update();
}

QRect RackPins::place(int pin) const {
    return pinRect(pin).translated(pos());
}

QRect RackPins::pinRect(int pin) const {
    return rects_.at(pin - 1);
}

void RackPins::setState(int pin, int state) {
    if (state < Standing || state > SecondBall)
        state = Standing;
    int& s = states_.at(pin - 1);
    if (state == s)
        return;
    s = state;
    update(pinRect(pin));
}

void RackPins::setWash(int pin, const QColor& colour) {
    QColor& w = washes_.at(pin - 1);
    if (colour == w)
        return;
    w = colour;
    update(pinRect(pin));
}

int RackPins::pinAt(const QPoint& point) const {
    // Runs against the drawing order, so the pin seen on top wins where two overlap.
    for (int i = kPins - 1; i >= 0; --i) {
        if (rects_[i].contains(point))
            return i + 1;
    }
    return 0;
}

void RackPins::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int i = 0; i < kPins; ++i) {
        // The pin before may have left the painter multiplying.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawPixmap(rects_[i], resources::pinPicture(states_[i]));
        if (washes_[i].isValid()) {
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
            p.fillRect(rects_[i], washes_[i]);
        }
    }
}

// A click as a button takes it: the left button pressed and released on
// the same pin. Anywhere else the press goes on to the pin box.
void RackPins::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? pinAt(event->position().toPoint()) : 0;
    if (pressed_ == 0)
        event->ignore();
}

void RackPins::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void RackPins::mouseReleaseEvent(QMouseEvent* event) {
    const int pin = pressed_;
    if (event->button() != Qt::LeftButton || pin == 0) {
        event->ignore();
        return;
    }
    // Forgotten before the check, so a release off the pin also ends the press.
    pressed_ = 0;
    if (pinAt(event->position().toPoint()) != pin)
        return;
    const int s = state(pin);
    setState(pin, s == SecondBall ? Standing : s + 1);
    emit pinClicked(pin);
}

} // namespace pinvora::sheet
