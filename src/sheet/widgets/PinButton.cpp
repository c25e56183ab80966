#include "sheet/widgets/PinButton.h"

#include "resources/Bitmaps.h"

#include <QPainter>

namespace pinvora::sheet {

PinButton::PinButton(QWidget* parent) : QAbstractButton(parent) {
    // Twelve racks of ten pins would make 120 tab stops; pins are clicked.
    setFocusPolicy(Qt::NoFocus);
    // Connected first, so the state has advanced before anyone else hears of the click.
    connect(this, &QAbstractButton::clicked, this, &PinButton::advance);
}

void PinButton::setState(int state) {
    if (state < Standing || state > SecondBall)
        state = Standing;
    if (state == state_)
        return;
    state_ = state;
    update();
}

QSize PinButton::sizeHint() const {
    return {18, 32};
}

void PinButton::advance() {
    setState(state_ == SecondBall ? Standing : state_ + 1);
    emit notified();
}

void PinButton::setWash(const QColor& colour) {
    if (colour == wash_)
        return;
    wash_ = colour;
    update();
}

void PinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(rect(), resources::pinPicture(state_));
    if (wash_.isValid()) {
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.fillRect(rect(), wash_);
    }
}

} // namespace pinvora::sheet
