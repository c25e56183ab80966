#include "sheet/widgets/SheetWidgets.h"

#include "resources/Bitmaps.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace pinvora::sheet {

MarkPicture::MarkPicture(QWidget* parent) : QLabel(parent) {}

void MarkPicture::setGlyph(int glyph) {
    glyph_ = glyph;
    // 0 stands for no mark: the label is emptied and the bitmap lookup skipped.
    if (glyph == 0)
        clear();
    else
        setPixmap(resources::markGlyph(glyph));
}

void MarkPicture::setHighlighted(bool on) {
    if (on == highlighted_)
        return;
    highlighted_ = on;
    update();
}

void MarkPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    const QRect area = contentsRect();
    // Keeps a picture larger than the contents from painting over the frame.
    p.setClipRect(area);
    if (highlighted_)
        p.fillRect(area, kCurrentBallColour);
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    // Black on white: multiplied, the white takes the highlight's colour.
    if (highlighted_)
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
    // One bitmap pixel to one pixel (device pixels in whole multiples), unsmoothed.
    p.drawPixmap(area.topLeft(), picture);
}

WrapButton::WrapButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    // The style then draws the bare button; the caption is drawn further down from the copy.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);

    // The caption breaks only at its blanks, each line as full as fits.
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    const QFontMetrics fm(font());
    QStringList lines;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        // A word wider than the area still gets a line of its own and is not broken.
        if (!lines.isEmpty() && fm.horizontalAdvance(lines.last() + u' ' + word) <= area.width())
            lines.last() += u' ' + word;
        else
            lines << word;
    }
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(area, Qt::AlignCenter, lines.join(u'\n'));
}

PhraseLabel::PhraseLabel(const QStringList& phrases, QWidget* parent)
    : QLabel(phrases.join(QString()), parent), phrases_(phrases) {}

QStringList PhraseLabel::lines() const {
    const QFontMetrics fm(font());
    const int width = contentsRect().width();
    // The blanks that end a line take no room on it.
    const auto fits = [&](QString text) {
        while (text.endsWith(u' '))
            text.chop(1);
        return fm.horizontalAdvance(text) <= width;
    };
    QStringList lines;
    bool lineOpen = false; // the last line may take more
    for (const QString& phrase : phrases_) {
        if (lineOpen && fits(lines.last() + phrase)) {
            lines.last() += phrase;
            continue;
        }
        if (fits(phrase)) {
            lines << phrase;
            lineOpen = true;
            continue;
        }
        // Wider than the label on its own: break it between characters,
        // never inside a surrogate pair, at least one character a line.
        QString line;
        for (qsizetype i = 0; i < phrase.size();) {
            const qsizetype n = phrase.at(i).isHighSurrogate() && i + 1 < phrase.size() ? 2 : 1;
            const QString c = phrase.mid(i, n);
            if (!line.isEmpty() && fm.horizontalAdvance(line + c) > width) {
                lines << line;
                line.clear();
            }
            line += c;
            i += n;
        }
        lines << line;
        lineOpen = false;
    }
    return lines;
}

void PhraseLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QFontMetrics fm(font());
    QRect line = contentsRect();
    line.setHeight(fm.height());
    // The rectangle steps down one line spacing at a time; lines below the label's edge fall
    // outside it and do not show.
    for (const QString& text : lines()) {
        p.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        line.translate(0, fm.lineSpacing());
    }
}

} // namespace pinvora::sheet
