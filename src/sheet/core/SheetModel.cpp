#include "sheet/core/SheetModel.h"

#include "scoring/core/ScoreText.h"

namespace pinvora::sheet {

using scoring::FirstBall;
using scoring::PinState;
using scoring::SecondBall;
using scoring::Standing;

namespace {

bool isPinState(int state) {
    return state >= Standing && state <= SecondBall;
}

} // namespace

// A rack or pin out of range throws std::out_of_range.
std::int16_t& SheetModel::pinAt(int rack, int pin) {
    return game_.pins.at(rack).at(pin - 1);
}

PinState SheetModel::pinState(int rack, int pin) const {
    return static_cast<PinState>(game_.pins.at(rack).at(pin - 1));
}

void SheetModel::setPinState(int rack, int pin, int state) {
    pinAt(rack, pin) = static_cast<std::int16_t>(isPinState(state) ? state : int(Standing));
}

void SheetModel::setRack(int rack, PinState state) {
    game_.pins.at(rack).fill(state);
}

void SheetModel::clickPin(int rack, int pin) {
    std::int16_t& p = pinAt(rack, pin);
    p = static_cast<std::int16_t>(p == SecondBall ? int(Standing) : p + 1);
    // Under a foul the first ball took nothing: a pin clicked down fell to the second ball.
    if (game_.fouls[rack] && p == FirstBall)
        p = SecondBall;
}

void SheetModel::strike(int rack) {
    if (game_.fouls.at(rack))
        return;
    setRack(rack, FirstBall);
}

void SheetModel::spare(int rack) {
    for (std::int16_t& p : game_.pins.at(rack)) {
        if (p == Standing)
            p = SecondBall;
    }
}

bool SheetModel::foul(int rack) const {
    return game_.fouls.at(rack);
}

void SheetModel::setFoul(int rack, bool ticked) {
    bool& box = game_.fouls.at(rack);
    if (box == ticked)
        return;
    box = ticked;
    // A foul resets the rack: every pin stands again for the second ball.
    if (ticked)
        setRack(rack, Standing);
}

void SheetModel::setHandicap(std::string text) {
    game_.handicap = std::move(text);
}

void SheetModel::clear() {
    for (int j = 0; j < kRacks; ++j) {
        setRack(j, Standing);
        game_.fouls[j] = false;
    }
    calculate();
}

void SheetModel::load(const scoring::Game& stored) {
    // Foul boxes before pins: ticking a box stands its rack, the stored pins then win.
    for (int j = 0; j < kRacks; ++j)
        setFoul(j, stored.fouls[j]);
    game_.handicap = stored.handicap;
    for (int j = 0; j < kRacks; ++j) {
        for (int pin = 1; pin <= kPins; ++pin)
            setPinState(j, pin, stored.pins[j][pin - 1]);
    }
    calculate();
}

const scoring::ScoreResult& SheetModel::calculate() {
    result_ = scoring::CalcScore(game_);
    game_.handicap = scoring::handicapText(result_->handicap);
    return *result_;
}

} // namespace pinvora::sheet
