#pragma once
// A frame box in the manner of the windows' design: a thin grey border whose
// top line runs through the middle of the caption.

#include <QGroupBox>

namespace pinvora::platform {

class FrameBox : public QGroupBox {
    Q_OBJECT
public:
    explicit FrameBox(const QString& title, QWidget* parent = nullptr);

    // A part of the box filled with a colour beneath its controls; an empty
    // rectangle fills nothing.
    void setHighlight(const QRect& area, const QColor& colour);
    QRect highlight() const { return highlight_; }
    QColor highlightColour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRect highlight_;
    QColor colour_;
};

} // namespace pinvora::platform
