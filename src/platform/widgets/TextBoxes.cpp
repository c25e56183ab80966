#include "platform/widgets/TextBoxes.h"

#include "platform/core/StoredValue.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>

namespace pinvora::platform {

namespace {

// Refuses any text holding a character the box does not admit, so that a
// paste or a drop cannot bring in what typing cannot.
class CharValidator : public QValidator {
public:
    explicit CharValidator(const NumberBox* box)
        : QValidator(const_cast<NumberBox*>(box)), box_(box) {}
    State validate(QString& input, int&) const override {
        for (QChar c : input)
            if (!box_->admits(c))
                return Invalid;
        return Acceptable;
    }

private:
    const NumberBox* box_;
};

// Editing commands are not typed characters; what they bring in is checked
// by the box's validator.
bool isEditingCommand(const QKeyEvent* key) {
    return key->key() == Qt::Key_Delete || key->matches(QKeySequence::Paste) ||
           key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) ||
           key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           key->matches(QKeySequence::SelectAll);
}

} // namespace

BoxValidator::BoxValidator(Kind kind, int maxLength, QLineEdit* box)
    : QValidator(box), box_(box), kind_(kind), maxLength_(maxLength), before_(box->text()) {
    // textChanged comes after an edit has been taken and after every text
    // set by code, so before_ is always the text an edit starts from.
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
}

QValidator::State BoxValidator::validate(QString& input, int& pos) const {
    // Text set by code (or an undo back to it) is taken as it is. Refusing
    // it would not keep it out, only leave the box marked invalid, and then
    // the box would no longer undo a refused edit.
    if (!box_->isModified())
        return Acceptable;

    // What the edit brought in: the input less the start and the end it
    // shares with the text before, neither of them ending inside a
    // surrogate pair.
    const qsizetype shared = std::min(before_.size(), input.size());
    qsizetype prefix = 0;
    while (prefix < shared && before_.at(prefix) == input.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shared - prefix &&
           before_.at(before_.size() - 1 - suffix) == input.at(input.size() - 1 - suffix))
        ++suffix;
    if (prefix > 0 && input.at(prefix - 1).isHighSurrogate())
        --prefix;
    if (suffix > 0 && input.at(input.size() - suffix).isLowSurrogate())
        --suffix;
    const QString added = input.mid(prefix, input.size() - prefix - suffix);
    if (added.isEmpty())
        return Acceptable; // characters removed, or nothing changed

    if (kind_ == Digits) {
        if (maxLength_ > 0 && input.size() > maxLength_)
            return Invalid;
        for (QChar c : added) {
            if (c < u'0' || c > u'9')
                return Invalid;
        }
        return Acceptable;
    }

    // The limit counts characters, as the file counts a text's width: a
    // character outside the basic plane is one, not its two UTF-16 units.
    if (maxLength_ == 0 || charCount(input) <= maxLength_)
        return Acceptable;
    // As a text box's own limit does: keep what fits of the new text.
    const qsizetype room = maxLength_ - (charCount(input) - charCount(added));
    if (room <= 0)
        return Invalid;
    const QString kept = leftChars(added, room);
    input = input.left(prefix) + kept + input.right(suffix);
    pos = int(prefix + kept.size());
    return Acceptable;
}

quint16 NumKeyFilter(quint16 key, const std::function<void()>& beep) {
    if ((key >= '0' && key <= '9') || key == 8 || key == 9 || key == 10 || key == 13)
        return key;
    if (beep)
        beep();
    return 0;
}

NumberBox::NumberBox(Chars chars, Limit limit, int maxLength, std::function<void()> beep,
                     QWidget* parent)
    : QLineEdit(parent), chars_(chars), limit_(limit), beep_(std::move(beep)) {
    if (limit_ == Limit::EditCheck) {
        setValidator(new BoxValidator(BoxValidator::Digits, maxLength, this));
    } else {
        setValidator(new CharValidator(this));
        setMaxLength(maxLength);
    }
}

bool NumberBox::admits(QChar c) const {
    return (c >= u'0' && c <= u'9') || (chars_ == Chars::DigitsAndPoint && c == u'.');
}

bool NumberBox::dropsKey(const QKeyEvent* event) const {
    if (limit_ == Limit::EditCheck) {
        if (isEditingCommand(event))
            return false;
        for (QChar c : event->text()) {
            if (NumKeyFilter(c.unicode(), beep_) == 0)
                return true;
        }
        return false;
    }
    // Shortcuts and keys without a character pass; a typed character (Enter
    // included) that the rule refuses is dropped without a sound.
    const QString t = event->text();
    const bool shortcut =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (t.size() != 1 || shortcut)
        return false;
    const QChar c = t.at(0);
    const bool typed = c.isPrint() || c == u'\r';
    return typed && !admits(c);
}

void NumberBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Tab selects the text already; a click would put the cursor in it, so
    // the press that follows selects it again.
    selectOnPress_ = event->reason() == Qt::MouseFocusReason;
}

void NumberBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (selectOnPress_) {
        selectOnPress_ = false;
        selectAll();
    }
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
    if (dropsKey(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace pinvora::platform
