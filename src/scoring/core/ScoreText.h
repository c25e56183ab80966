#pragma once
// The texts of the score strip, made from a calculation's numbers: exactly
// what the point boxes, the handicap box and the total box show. Qt-free.

#include "scoring/core/Engine.h"

#include <array>
#include <string>

namespace pinvora::scoring {

// Points of a frame: one leading blank before a number that is not negative
// (" 57", " 0"), none before a negative one.
std::string framePointsText(int points);

// The handicap box after a calculation: the number as read ("12", "-5", "0").
std::string handicapText(int handicap);

// The handicap total: the plain number, which the engine has capped ("300").
std::string totalText(int total);

// Every text of the score strip for one calculation.
struct StripTexts {
    std::array<std::string, kFrames> framePoints; // frames 1-10
    std::string handicap;
    std::string total;
};
StripTexts stripTexts(const ScoreResult& result);

} // namespace pinvora::scoring
