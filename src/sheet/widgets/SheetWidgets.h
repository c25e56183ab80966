#pragma once
// Small controls of the score sheet: the mark picture, a button and a label
// whose captions wrap onto several lines.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace pinvora::sheet {

// A picture box that stretches its bitmap. As a mark picture it remembers
// which glyph it shows (0: empty).
class MarkPicture : public QLabel {
    Q_OBJECT
public:
    explicit MarkPicture(QWidget* parent = nullptr);
    void setGlyph(int glyph);
    int glyph() const { return glyph_; }

private:
    int glyph_ = 0;
};

// A frame box in the manner of the sheet's design: a white box with a thin
// border whose caption sits on the top line.
class FrameBox : public QGroupBox {
    Q_OBJECT
public:
    explicit FrameBox(const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A push button that wraps a caption too wide for it at its blanks, centred,
// as the sheet's two-line "ボール / 登録" button needs. text() keeps the caption.
class WrapButton : public QPushButton {
    Q_OBJECT
public:
    explicit WrapButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A label whose text breaks only between the phrases it is made of, each
// line as full as fits: a narrow label would otherwise break a Japanese
// caption between any two characters and leave the last one of a word on a
// line of its own. A phrase wider than the label breaks where it must.
// text() is the whole caption.
class PhraseLabel : public QLabel {
    Q_OBJECT
public:
    PhraseLabel(const QStringList& phrases, QWidget* parent = nullptr);
    // The lines as they are drawn at the label's present width and font.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList phrases_;
};

} // namespace pinvora::sheet
