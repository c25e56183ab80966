#pragma once
// Small controls of the score sheet: the mark picture, a button and a label
// whose captions wrap onto several lines, and the check of the boxes' limits.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QValidator>

class QLineEdit;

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

// The limit of a sheet box, kept as an edit check instead of the box's own
// length limit: QLineEdit's limit would also cut text that the program writes
// into the box (a stored game must load in full), and in a number box it
// would cut a pasted "12a" to "12" before the digits rule sees it.
// - An edit that only removes characters is always taken, so an over-long
//   text that a stored game brought in can be shortened again.
// - Digits: any other edit (typing, paste, drop, input method) that would
//   leave more than maxLength characters or brings in anything but digits is
//   refused as a whole and the box keeps its text. Typed keys are filtered
//   before they get here, with a beep.
// - AnyText: what an edit brings in is cut to the room left, as a text box's
//   own limit does with typing and pasting; with no room it is refused.
// Text set by code is never refused or cut. maxLength 0: no limit.
class BoxValidator : public QValidator {
    Q_OBJECT
public:
    enum Kind { AnyText, Digits };
    BoxValidator(Kind kind, int maxLength, QLineEdit* box);
    State validate(QString& input, int& pos) const override;
    int maxLength() const { return maxLength_; }

private:
    QLineEdit* box_;
    Kind kind_;
    int maxLength_;
    QString before_; // the box's text before the edit under check
};

} // namespace pinvora::sheet
