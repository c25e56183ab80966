// The score sheet's keys: Enter, the number boxes' filters, Esc, and typing a
// game ball by ball with its current ball drawn.
#include "platform/core/Ui.h"
#include "platform/widgets/FrameBox.h"
#include "platform/widgets/TextBoxes.h"
#include "sheet/core/SheetMessages.h"
#include "sheet/widgets/EntryKeys.h"
#include "sheet/widgets/GameScore.h"
#include "sheet/widgets/RackPins.h"
#include "sheet/widgets/SheetControls.h"
#include "sheet/widgets/SheetWidgets.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace pinvora::sheet {

using platform::NumberBox;

QLineEdit* GameScore::numberBox(int maxLength) {
    return new NumberBox(
        NumberBox::Chars::Digits, NumberBox::Limit::EditCheck, maxLength, [this] { ui_.beep(); },
        this);
}

// The handicap box shares the array but takes typing, so it is left out; the other boxes are
// read-only, and windowKey swallows what is typed in them.
bool GameScore::isPointBox(const QObject* o) const {
    for (int i = 0; i < kPointBoxes; ++i) {
        if (i != kHandicapBox && o == c_->text1[i])
            return true;
    }
    return false;
}

namespace {

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

// Ctrl, Alt and Meta combinations are never entry keys, which leaves shortcuts such as Ctrl+Z
// free; Shift is let through because some characters need it.
std::optional<EntryKey> entryKeyOf(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    if (key->key() == Qt::Key_Right)
        return EntryKey{EntryKey::Commit};
    // Matched by key code before the text is looked at, since Backspace also carries a control
    // character as its text.
    if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Backspace)
        return EntryKey{EntryKey::Back};
    const QString text = key->text();
    // Keys without text, such as the function keys, stop here, so at(0) below has exactly one
    // character to read.
    if (text.size() != 1)
        return std::nullopt;
    return sheet::entryKeyOf(text.at(0).unicode());
}

bool isNextGame(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return text.size() == 1 && isNextGameKey(text.at(0).unicode());
}

// Returns true when the key is used up. The order matters: Enter and the shortcuts work
// everywhere, a text box then keeps what is left, and only outside the boxes do Delete, undo,
// context keys, typed balls and the next-game key get their turn. Shortcuts compare modifiers
// exactly, so Ctrl+B and Ctrl+Shift+B stay apart.
bool GameScore::windowKey(QObject* target, QKeyEvent* key) {
    // Modifiers are not checked, so the keypad's Enter, which carries KeypadModifier, works too.
    if (isEnter(key)) {
        CalcScore();
        return true;
    }
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
        showKeyList();
        return true;
    }
    if (key->key() == Qt::Key_N && key->modifiers() == Qt::ControlModifier) {
        runCommand(commands_.nextGame);
        return true;
    }
    if (key->key() == Qt::Key_B && key->modifiers() == Qt::ControlModifier) {
        runCommand(commands_.bowler);
        return true;
    }
    if (key->key() == Qt::Key_T && key->modifiers() == Qt::ControlModifier) {
        runCommand(commands_.teamNight);
        return true;
    }
    if (key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier) {
        runCommand(commands_.registerGame);
        return true;
    }
    if (key->key() == Qt::Key_H && key->modifiers() == Qt::ControlModifier) {
        runCommand(commands_.history);
        return true;
    }
    if (key->key() == Qt::Key_L && key->modifiers() == Qt::ControlModifier) {
        openLanes();
        return true;
    }
    if (key->key() == Qt::Key_E && key->modifiers() == Qt::ControlModifier) {
        openNight();
        return true;
    }
    if (key->key() == Qt::Key_B && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        openFileBowler();
        return true;
    }
    // A key for the window itself may be one that a text box let through.
    if (qobject_cast<QLineEdit*>(target == this ? focusWidget() : target)) {
        if (key->key() == Qt::Key_Escape) {
            setFocus(Qt::OtherFocusReason); // back to the racks
            return true;
        }
        if (isPointBox(target)) {
            // Typed characters vanish without a beep; Tab still moves on.
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            // Tab has a text character of its own, hence the exception; arrows have none and pass
            // to the box.
            return !tab && !key->text().isEmpty();
        }
        // Stops here, so a digit typed in a number box does not also enter a ball.
        return false;
    }
    // Outside the text boxes, which keep their own Delete and undo.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        runCommand(commands_.deleteGame);
        return true;
    }
    if (key->key() == Qt::Key_Z && key->modifiers() == Qt::ControlModifier) {
        runCommand(commands_.undo);
        return true;
    }
    // The ball lists keep their own arrows.
    if (!qobject_cast<QComboBox*>(target) && contextKey(key))
        return true;
    if (const std::optional<EntryKey> entry = entryKeyOf(key)) {
        typeBall(*entry);
        return true;
    }
    if (isNextGame(key)) {
        runCommand(commands_.nextGame);
        return true;
    }
    return false;
}

// A press that windowKey uses up never reaches the watched widget. One it declines goes on to the
// widget and, if ignored there, can rise to keyPressEvent and run through windowKey again with the
// sheet as target; the focusWidget() test there still recognises the text box.
bool GameScore::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && windowKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void GameScore::keyPressEvent(QKeyEvent* event) {
    if (windowKey(this, event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// Typing balls

void GameScore::typeBall(EntryKey key) {
    if (!entry_.press(model_, key)) {
        ui_.beep();
        showRefusal(entry_.refusal());
        return;
    }
    QToolTip::hideText();
    // A Pin key needs only the washes that showEntry redraws; after the other kinds the racks and
    // the result are brought up to date first.
    if (key.kind != EntryKey::Pin) {
        showRacks();
        showResult();
    }
    showEntry();
}

void GameScore::showRefusal(const EntryRefusal& refusal) {
    const QString why = SheetMessages::refusal(refusal);
    if (why.isEmpty())
        return;
    // Below the rack's pins, over its commands, for as long as a tip stays.
    RackPins* rack = c_->racks[refusal.rack];
    QToolTip::showText(rack->mapToGlobal(QPoint(0, rack->height())), why, rack);
}

void GameScore::restartEntry() {
    entry_.restart();
    showEntry();
}

// Sets every frame, ball mark and pin on each call, so whatever the previous position lit is
// cleared without having to be remembered.
void GameScore::showEntry() {
    const BallPosition at = entry_.position();
    const std::optional<StripBall> box = stripBall(model_, at);
    for (int f = 0; f < scoring::kFrames; ++f) {
        for (int ball = 0; ball < (f == scoring::kFrames - 1 ? 3 : 2); ++ball)
            ballMark(f, ball)->setHighlighted(box && *box == StripBall{f, ball});
        // Racks from kLastFrameRack on share the last frame's box: with ten frames and twelve
        // racks, rack 11 gives min(11, 9) = 9, and rackArea narrows the highlight to that rack's
        // columns. A complete game lights no frame.
        const bool current = !at.complete() && std::min(at.rack, scoring::kLastFrameRack) == f;
        c_->frame1[f]->setHighlight(current ? c_->rackArea(at.rack) : QRect(), kCurrentBallColour);
    }
    for (int j = 0; j < scoring::kRacks; ++j) {
        for (int pin = 1; pin <= scoring::kPins; ++pin) {
            // Stays invalid for racks other than the current one, which removes any wash they had.
            QColor wash;
            if (j == at.rack)
                wash = entry_.marked(pin) ? kMarkedPinColour : kCurrentBallColour;
            c_->racks[j]->setWash(pin, wash);
        }
    }
    showContext();
}

} // namespace pinvora::sheet
