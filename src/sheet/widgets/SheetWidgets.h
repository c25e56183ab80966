#pragma once
// Small controls of the score sheet: the mark picture, a button and a label
// whose captions wrap onto several lines.

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace pinvora::sheet {

// The colours of keyboard entry: the current ball's rack and mark box, and
// the pins marked as left standing by the ball being typed.
inline const QColor kCurrentBallColour(255, 232, 128);
inline const QColor kMarkedPinColour(150, 200, 255);

// A picture box that draws its bitmap at whole-pixel multiples, never
// smoothed, from the top left of its contents (a 19 x 19 glyph keeps its
// one-pixel white margin inside a bordered 20 x 20 box). As a mark picture
// it remembers which glyph it shows (0: empty) and may be highlighted as the
// current ball's box.
class MarkPicture : public QLabel {
    Q_OBJECT
public:
    explicit MarkPicture(QWidget* parent = nullptr);
    void setGlyph(int glyph);
    int glyph() const { return glyph_; }
    void setHighlighted(bool on);
    bool highlighted() const { return highlighted_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int glyph_ = 0;
    bool highlighted_ = false;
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
    const QStringList& phrases() const { return phrases_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList phrases_;
};

} // namespace pinvora::sheet
