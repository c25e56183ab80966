#pragma once
// The program's one-line text boxes with a character rule: which characters
// typing and pasting may bring in, and how a box keeps its length limit.
//
// Two limits are in use. The score sheet keeps its limits as an edit check
// (BoxValidator), never cutting what the program itself writes into a box
// (a stored game must load in full), and beeps at a refused key. The
// statistics window uses the box's own limit, which cuts a paste to the room
// left, and drops a refused key without a sound.

#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <functional>

namespace pinvora::platform {

// The limit of a box, kept as an edit check instead of the box's own
// length limit: QLineEdit's limit would also cut text that the program writes
// into the box, and in a number box it would cut a pasted "12a" to "12"
// before the digits rule sees it.
// - An edit that only removes characters is always taken, so an over-long
//   text that the program brought in can be shortened again.
// - Digits: any other edit (typing, paste, drop, input method) that would
//   leave more than maxLength characters or brings in anything but digits is
//   refused as a whole and the box keeps its text. Typed keys are filtered
//   before they get here (NumberBox).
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

// The score sheet's key rule for number boxes: digits, backspace, tab, line
// feed and Enter pass; anything else sounds the beep and gives 0 (the key
// is dropped).
quint16 NumKeyFilter(quint16 key, const std::function<void()>& beep);

// A box for whole numbers (or, with Chars::DigitsAndPoint, decimals). A box
// that gets the focus selects its whole text, so that typing replaces it.
class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    enum class Chars { Digits, DigitsAndPoint };
    enum class Limit {
        EditCheck, // the sheet's: BoxValidator, a refused key beeps (NumKeyFilter)
        BoxLength  // the form's: QLineEdit's own limit, a refused key is dropped silently
    };
    // beep: sounded at a refused key under Limit::EditCheck.
    NumberBox(Chars chars, Limit limit, int maxLength, std::function<void()> beep, QWidget* parent);

    // The character rule of the box.
    bool admits(QChar c) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool dropsKey(const QKeyEvent* event) const;
    bool selectOnPress_ = false; // the focus came with a click that is still being pressed

    Chars chars_;
    Limit limit_;
    std::function<void()> beep_;
};

} // namespace pinvora::platform
