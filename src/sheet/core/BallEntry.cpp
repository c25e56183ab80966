#include "sheet/core/BallEntry.h"

namespace pinvora::sheet {

using scoring::FirstBall;
using scoring::kLastFrameRack;
using scoring::SecondBall;
using scoring::Standing;

namespace {

constexpr int kPins = SheetModel::kPins;
constexpr BallPosition kComplete{SheetModel::kRacks, 0};

bool isStrike(const SheetModel& s, int rack) {
    if (s.foul(rack))
        return false;
    for (int pin = 1; pin <= kPins; ++pin) {
        if (s.pinState(rack, pin) != FirstBall)
            return false;
    }
    return true;
}

// Every pin down after two balls; under a foul the first ball took none.
bool isSpare(const SheetModel& s, int rack) {
    if (isStrike(s, rack))
        return false;
    for (int pin = 1; pin <= kPins; ++pin) {
        const auto state = s.pinState(rack, pin);
        if (state != SecondBall && (state != FirstBall || s.foul(rack)))
            return false;
    }
    return true;
}

// Frame 10's last ball as the first rack decides it.
BallPosition lastBall(const SheetModel& s) {
    const int r = kLastFrameRack;
    if (isStrike(s, r))
        return isStrike(s, r + 1) ? BallPosition{r + 2, 0} : BallPosition{r + 1, 1};
    return isSpare(s, r) ? BallPosition{r + 1, 0} : BallPosition{r, 1};
}

// A pin stood before the ball: every pin before a first ball, those the
// first ball left before a second.
bool stoodBefore(const SheetModel& s, BallPosition at, int pin) {
    return at.ball == 0 || s.pinState(at.rack, pin) != FirstBall;
}

// Takes the ball off the sheet, as if it had not been bowled.
void undo(SheetModel& s, BallPosition at) {
    if (at.ball == 0) {
        s.setFoul(at.rack, false);
        for (int pin = 1; pin <= kPins; ++pin)
            s.setPinState(at.rack, pin, Standing);
        return;
    }
    for (int pin = 1; pin <= kPins; ++pin) {
        if (s.pinState(at.rack, pin) == SecondBall)
            s.setPinState(at.rack, pin, Standing);
    }
}

} // namespace

std::optional<EntryKey> entryKeyOf(char32_t typed) {
    if (typed >= U'1' && typed <= U'9')
        return EntryKey{EntryKey::Pin, int(typed - U'0')};
    switch (typed) {
    case U'0':
        return EntryKey{EntryKey::Pin, 10};
    case U' ':
        return EntryKey{EntryKey::Commit};
    case U'X':
    case U'x':
    case U'*':
        return EntryKey{EntryKey::Strike};
    case U'/':
        return EntryKey{EntryKey::Spare};
    case U'-':
        return EntryKey{EntryKey::Miss};
    case U'F':
    case U'f':
        return EntryKey{EntryKey::Foul};
    case U'\b':
        return EntryKey{EntryKey::Back};
    default:
        return std::nullopt;
    }
}

bool isNextGameKey(char32_t typed) {
    return typed == U'N' || typed == U'n';
}

BallPosition nextBall(const SheetModel& s, BallPosition at) {
    if (at.complete())
        return kComplete;
    const int r = at.rack;
    const bool strike = at.ball == 0 && isStrike(s, r);
    if (r < kLastFrameRack)
        return at.ball == 0 && !strike ? BallPosition{r, 1} : BallPosition{r + 1, 0};
    if (r == kLastFrameRack) {
        if (at.ball == 0)
            return strike ? BallPosition{r + 1, 0} : BallPosition{r, 1};
        return isSpare(s, r) ? BallPosition{r + 1, 0} : kComplete;
    }
    // Rack 10 follows a strike (two more balls) or a spare (one); rack 11 is the last.
    if (r == kLastFrameRack + 1 && isStrike(s, kLastFrameRack) && at.ball == 0)
        return strike ? BallPosition{r + 1, 0} : BallPosition{r, 1};
    return kComplete;
}

std::optional<BallPosition> previousBall(const SheetModel& s, BallPosition at) {
    if (at.complete())
        return lastBall(s);
    if (at.ball == 1)
        return BallPosition{at.rack, 0};
    if (at.rack == 0)
        return std::nullopt;
    if (at.rack == kLastFrameRack + 2)
        return BallPosition{at.rack - 1, 0};
    const int before = at.rack - 1;
    return BallPosition{before, isStrike(s, before) ? 0 : 1};
}

std::optional<StripBall> stripBall(const SheetModel& s, BallPosition at) {
    if (at.complete())
        return std::nullopt;
    if (at.rack <= kLastFrameRack)
        return StripBall{at.rack, at.ball};
    const int frame = scoring::kFrames - 1;
    // A strike's fresh rack takes the frame's second ball, then its third.
    if (at.rack == kLastFrameRack + 1 && at.ball == 0 && isStrike(s, kLastFrameRack))
        return StripBall{frame, 1};
    return StripBall{frame, 2};
}

void BallEntry::restart() {
    moveTo({});
}

void BallEntry::moveTo(BallPosition at) {
    at_ = at;
    marks_.fill(false);
}

bool BallEntry::press(SheetModel& sheet, EntryKey key) {
    refusal_ = EntryRefusal{};
    return apply(sheet, key);
}

bool BallEntry::refuse(EntryRefusal::Kind kind, int pin) {
    refusal_ = EntryRefusal{kind, at_.complete() ? SheetModel::kRacks - 1 : at_.rack, pin};
    return false;
}

bool BallEntry::apply(SheetModel& sheet, EntryKey key) {
    if (key.kind == EntryKey::Back)
        return back(sheet);
    if (at_.complete())
        return refuse(EntryRefusal::GameComplete);
    const std::array<bool, kPins> none{};
    std::array<bool, kPins> all;
    all.fill(true);
    switch (key.kind) {
    case EntryKey::Pin:
        return toggle(sheet, key.pin);
    case EntryKey::Commit:
        return commit(sheet, marks_);
    case EntryKey::Strike:
        if (at_.ball != 0)
            return refuse(EntryRefusal::StrikeOnSecondBall);
        return commit(sheet, none);
    case EntryKey::Spare:
        // After a first ball's leave, as a bowler writes "7/": both balls.
        if (at_.ball == 0 && anyMarked())
            commit(sheet, marks_);
        if (at_.ball != 1)
            return refuse(EntryRefusal::SpareOnFirstBall);
        return commit(sheet, none);
    case EntryKey::Miss:
        // Likewise "9-": the first ball leaves the marked pins, the second takes none.
        if (at_.ball == 0 && anyMarked())
            commit(sheet, marks_);
        return commit(sheet, all);
    case EntryKey::Foul:
        if (at_.ball != 0)
            return refuse(EntryRefusal::FoulOnSecondBall);
        return foul(sheet);
    case EntryKey::Back:
        break;
    }
    return false;
}

bool BallEntry::anyMarked() const {
    for (bool m : marks_) {
        if (m)
            return true;
    }
    return false;
}

bool BallEntry::toggle(const SheetModel& sheet, int pin) {
    if (pin < 1 || pin > kPins)
        return false;
    if (!stoodBefore(sheet, at_, pin))
        return refuse(EntryRefusal::PinDown, pin);
    marks_[pin - 1] = !marks_[pin - 1];
    return true;
}

bool BallEntry::commit(SheetModel& sheet, const std::array<bool, kPins>& leave) {
    const int rack = at_.rack;
    // A first ball is bowled at a full rack: whatever the rack showed is replaced.
    if (at_.ball == 0)
        sheet.setFoul(rack, false);
    const int down = at_.ball == 0 ? FirstBall : SecondBall;
    for (int pin = 1; pin <= kPins; ++pin) {
        if (stoodBefore(sheet, at_, pin))
            sheet.setPinState(rack, pin, leave[pin - 1] ? int(Standing) : down);
    }
    sheet.calculate();
    moveTo(nextBall(sheet, at_));
    return true;
}

bool BallEntry::foul(SheetModel& sheet) {
    // As the foul box's click does: ticked, the rack stands for the second ball.
    sheet.setFoul(at_.rack, false);
    sheet.setFoul(at_.rack, true);
    sheet.calculate();
    moveTo(nextBall(sheet, at_));
    return true;
}

bool BallEntry::back(SheetModel& sheet) {
    const std::optional<BallPosition> before = previousBall(sheet, at_);
    if (!before)
        return refuse(EntryRefusal::NothingToTakeBack);
    undo(sheet, *before);
    sheet.calculate();
    moveTo(*before);
    return true;
}

} // namespace pinvora::sheet
