#pragma once
// One pin of a rack: a three-picture button. A click advances the state
// standing -> down on the first ball -> down on the second ball -> standing
// and only then tells the sheet (notified), so the sheet's rule sees the new
// state. Setting the state from code only changes the picture.

#include "scoring/core/Engine.h"

#include <QAbstractButton>
#include <QColor>

namespace pinvora::sheet {

class PinButton : public QAbstractButton {
    Q_OBJECT
public:
    // The states the scoring counts.
    enum : int {
        Standing = scoring::Standing,
        FirstBall = scoring::FirstBall,
        SecondBall = scoring::SecondBall
    };

    explicit PinButton(QWidget* parent = nullptr);

    int state() const { return state_; }
    // Values other than 1..3 are taken as standing, as the scoring counts them.
    void setState(int state);

    QSize sizeHint() const override;

    // A colour laid over the picture (multiplied: the white takes it, the
    // black stays), as keyboard entry shows the current rack and the marked
    // pins; an invalid colour lays none.
    void setWash(const QColor& colour);
    QColor wash() const { return wash_; }

signals:
    // After a click has advanced the state.
    void notified();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void advance();
    int state_ = Standing;
    QColor wash_;
};

} // namespace pinvora::sheet
