#pragma once
// Entering a game from the keyboard, ball after ball, as a bowler reads it:
// a ball is typed as its leave (the pins still standing after it) and then
// committed. The keys change the sheet's pin states and foul boxes exactly as
// the same clicks would, so a game entered either way is the same game.
// Plain C++.

#include "sheet/core/SheetModel.h"

#include <array>
#include <optional>

namespace pinvora::sheet {

// A ball of the sheet: rack 0..11 and its first (0) or second (1) ball.
// Rack kRacks stands for "the game is complete".
struct BallPosition {
    int rack = 0;
    int ball = 0;
    bool complete() const { return rack >= SheetModel::kRacks; }
    bool operator==(const BallPosition&) const = default;
};

// A mark box of the score strip: frame 0..9 and ball 0..2 (2 in frame 10 only).
struct StripBall {
    int frame = 0;
    int ball = 0;
    bool operator==(const StripBall&) const = default;
};

// What a key asks for.
struct EntryKey {
    enum Kind {
        Pin,    // marks or unmarks `pin` as left standing
        Commit, // the ball took every standing pin that is not marked
        Strike, // a first ball that took every pin
        Spare,  // a second ball that took every pin left; after a first
                // ball's marks, that ball and then the spare
        Miss,   // a ball that took nothing; after a first ball's marks, that
                // ball and then a second that took nothing
        Foul,   // a first ball that fouled
        Back,   // back one ball, undoing it
    };
    Kind kind = Commit;
    int pin = 0; // 1..10 for Pin
};

// The key a typed character stands for: 1-9 and 0 (pin 10), blank (commit),
// X x * (strike), / (spare), - (miss), F f (foul), backspace (back).
std::optional<EntryKey> entryKeyOf(char32_t typed);

// The key on the racks that starts the next game of a series: N or n.
bool isNextGameKey(char32_t typed);

// Why a key did not fit the current ball.
struct EntryRefusal {
    enum Kind {
        None,
        PinDown,            // the pin was already down before this ball
        StrikeOnSecondBall, // X after a first ball
        SpareOnFirstBall,   // / with no first ball's leave typed
        FoulOnSecondBall,   // F after a first ball
        GameComplete,       // any key after the last ball
        NothingToTakeBack,  // Backspace before rack 1's first ball
    };
    Kind kind = None;
    int rack = 0; // the rack of the ball refused
    int pin = 0;  // 1..10 for PinDown
};

// The ball that follows `at` once it is on the sheet, and the one before it:
// a strike moves on to the next rack, a second ball to the next frame, and
// frame 10 gets a fresh rack after a strike or spare and a third ball only
// when earned. No ball before rack 1's first.
BallPosition nextBall(const SheetModel& sheet, BallPosition at);
std::optional<BallPosition> previousBall(const SheetModel& sheet, BallPosition at);

// The mark box that shows a ball; none once the game is complete.
std::optional<StripBall> stripBall(const SheetModel& sheet, BallPosition at);

class BallEntry {
public:
    // Rack 1, first ball, nothing marked.
    void restart();

    // Applies a key to the sheet. Every change of pins is followed by a
    // calculation. False when the key does not fit the current ball (a pin
    // that is already down, a strike on a second ball, anything after the
    // last ball): nothing changes.
    bool press(SheetModel& sheet, EntryKey key);

    BallPosition position() const { return at_; }
    // Why the last press() was refused; None after one that fitted.
    const EntryRefusal& refusal() const { return refusal_; }
    // Pin 1..10 marked as left standing by the ball being typed.
    bool marked(int pin) const { return marks_.at(pin - 1); }

private:
    bool apply(SheetModel& sheet, EntryKey key);
    bool refuse(EntryRefusal::Kind kind, int pin = 0);
    bool anyMarked() const;
    bool toggle(const SheetModel& sheet, int pin);
    bool commit(SheetModel& sheet, const std::array<bool, SheetModel::kPins>& leave);
    bool foul(SheetModel& sheet);
    bool back(SheetModel& sheet);
    void moveTo(BallPosition at);

    BallPosition at_;
    std::array<bool, SheetModel::kPins> marks_{};
    EntryRefusal refusal_;
};

} // namespace pinvora::sheet
