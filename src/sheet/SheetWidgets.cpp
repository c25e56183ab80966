/*
 * Paints the sheet's boxes and buttons and checks typed numbers. The frame box and the button work
 * out their layout from the current font, palette and size on each repaint, so they store none.
 * The picture only swaps its pixmap, and the validator judges the whole text at each call.
 */
#include "sheet/SheetWidgets.h"

#include "resources/Bitmaps.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace pinvora::sheet {

MarkPicture::MarkPicture(QWidget* parent) : QLabel(parent)
{
    setScaledContents(true);
}

void MarkPicture::setGlyph(int glyph)
{
    glyph_ = glyph;
    // Glyph 0 empties the label and is never looked up as a bitmap.
    if (glyph == 0)
        clear();
    else
        setPixmap(resources::markGlyph(glyph));
}

FrameBox::FrameBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    QPalette pal = palette();
    // paintEvent fills behind the caption with this same colour role.
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

void FrameBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    // Half the text height: a 16-pixel font puts the border at y = 8, behind the caption's middle.
    const int lineTop = fm.height() / 2;
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, lineTop, width() - 1, height() - 1 - lineTop);
    const QRect caption(6, 0, fm.horizontalAdvance(title()) + 4, fm.height());
    // Wipes the border behind the caption, so it must come after drawRect and before drawText.
    p.fillRect(caption, palette().window());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(caption, Qt::AlignCenter, title());
}

WrapButton::WrapButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void WrapButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    // With its text emptied, the style draws only the button itself.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);

    // The caption breaks only at its blanks, each line as full as fits.
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    const QFontMetrics fm(font());
    QStringList lines;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        // A word wider than the area still gets its own line, uncut.
        if (!lines.isEmpty()
            && fm.horizontalAdvance(lines.last() + u' ' + word) <= area.width())
            lines.last() += u' ' + word;
        else
            lines << word;
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                             QPalette::ButtonText));
    p.drawText(area, Qt::AlignCenter, lines.join(u'\n'));
}

DigitsValidator::DigitsValidator(int maxLength, QObject* parent)
    : QValidator(parent), maxLength_(maxLength)
{
}

QValidator::State DigitsValidator::validate(QString& input, int&) const
{
    if (maxLength_ > 0 && input.size() > maxLength_)
        return Invalid;
    for (QChar c : input) {
        if (c < u'0' || c > u'9')
            return Invalid;
    }
    // Empty text passes too, so a box can be cleared.
    return Acceptable;
}

} // namespace pinvora::sheet
