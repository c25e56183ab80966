/*
 * Paints the whole box itself, without the base class: highlight first, then border, then caption,
 * each over the last.
 */
#include "platform/widgets/FrameBox.h"

#include <QPainter>

namespace pinvora::platform {

FrameBox::FrameBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void FrameBox::setHighlight(const QRect& area, const QColor& colour) {
    if (area == highlight_ && colour == colour_)
        return;
    highlight_ = area;
    colour_ = colour;
    update();
}

void FrameBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int lineTop = fm.height() / 2;
    if (!highlight_.isEmpty())
        p.fillRect(highlight_, colour_);
    p.setPen(QColor(128, 128, 128));
    // At height 100 and lineTop 8 the rectangle is 91 high, putting its bottom edge on row 99.
    p.drawRect(0, lineTop, width() - 1, height() - 1 - lineTop);
    const QRect caption(6, 0, fm.horizontalAdvance(title()) + 4, fm.height());
    // Wipes out the border behind the caption, which would otherwise run through the text.
    p.fillRect(caption, palette().window());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(caption, Qt::AlignCenter, title());
}

} // namespace pinvora::platform
