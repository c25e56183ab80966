#pragma once
// Small controls of the score sheet: the mark picture, a button whose
// caption wraps onto several lines, and the digits-only check of the number
// boxes.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QValidator>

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

// The number boxes hold digits only, at most maxLength of them (0: no
// limit): an edit (paste, drop, input method) that would bring in any other
// character, or more characters, is refused as a whole and the box keeps its
// text. The box itself has no length limit of its own, since it would cut a
// pasted "12a" to "12" before this check sees it. Typed keys are filtered
// before they get here, with a beep.
class DigitsValidator : public QValidator {
    Q_OBJECT
public:
    DigitsValidator(int maxLength, QObject* parent);
    State validate(QString& input, int& pos) const override;
    int maxLength() const { return maxLength_; }

private:
    int maxLength_;
};

} // namespace pinvora::sheet
