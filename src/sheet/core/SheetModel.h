#pragma once
// The game as the score sheet shows it, and every rule of entering it: the
// pin states of the twelve racks, the foul boxes, the handicap box's text
// and the last calculation. The window draws this and forwards the user's
// clicks; anything else that enters a game (keys, a stored game) goes
// through the same rules. Plain C++.

#include "scoring/core/Engine.h"

#include <optional>
#include <string>

namespace pinvora::sheet {

class SheetModel {
public:
    // Racks are rack indexes 0..11 (9, 10 and 11 are frame 10's); pins are
    // the pin numbers 1..10.
    static constexpr int kRacks = scoring::kRacks;
    static constexpr int kPins = scoring::kPins;

    // Every pin standing, no foul box ticked, an empty handicap, nothing
    // calculated.
    SheetModel() = default;

    scoring::PinState pinState(int rack, int pin) const;
    // Any value other than 1..3 stands the pin, as the engine counts it. No
    // rule applies: this is the pin as loaded or drawn.
    void setPinState(int rack, int pin, int state);

    // A click on a pin: standing -> down on the first ball -> down on the
    // second ball -> standing. Under a ticked foul box the first ball took
    // nothing, so a pin clicked down falls to the second ball at once.
    void clickPin(int rack, int pin);
    // The strike command (×): every pin of the rack down on the first ball;
    // nothing under a ticked foul box.
    void strike(int rack);
    // The spare command (／): every standing pin of the rack down on the
    // second ball, also under a foul.
    void spare(int rack);

    bool foul(int rack) const;
    // Ticking a foul box resets its rack: every pin stands again for the
    // second ball. Clearing the box leaves the pins as they are, and so does
    // setting the box to what it already is.
    void setFoul(int rack, bool ticked);

    // The handicap box's text, as typed; a calculation rewrites it.
    const std::string& handicap() const { return game_.handicap; }
    void setHandicap(std::string text);

    // Every pin standing and every foul box clear, then calculated; the
    // handicap stays.
    void clear();

    // Puts a stored game on the sheet in the loading order: foul boxes first
    // (ticking a box stands its rack), then the handicap, pins last so that
    // the stored pins win; then calculates.
    void load(const scoring::Game& stored);

    // Runs the engine over the sheet's game and keeps the result; the
    // handicap box then holds the number as the engine read it.
    const scoring::ScoreResult& calculate();

    // The last calculation; none before the first. Pin entry after it
    // changes nothing here until the next calculation.
    const std::optional<scoring::ScoreResult>& result() const { return result_; }

    // The game as it is on the sheet now.
    const scoring::Game& game() const { return game_; }

private:
    std::int16_t& pinAt(int rack, int pin);
    void setRack(int rack, scoring::PinState state);

    scoring::Game game_;
    std::optional<scoring::ScoreResult> result_;
};

} // namespace pinvora::sheet
