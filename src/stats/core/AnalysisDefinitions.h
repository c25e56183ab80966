#pragma once
// The definitions the analysis counts by, as a bowler's league or coach
// defines its figures: whether 2-7 and 3-10 are splits, which first balls
// are strike chances, the game attribute codes whose games no figure
// counts, and the leaves of a pocket hit for each hand. The defaults are
// the rules the analysis has always had. Plain C++: the file keeps them
// (DefinitionStore.h).

#include "stats/core/LeaveRules.h"

#include <string>
#include <vector>

namespace pinvora::stats {

enum class Hand { Right, Left };

enum class StrikeChances {
    FreshRacks, // every first ball at a fresh rack, the 10th frame's fill racks too
    Frames,     // the first ball of each of frames 1-10 only
};

// The leaves that tell a pocket hit of each hand: the right hand's 10, 7,
// 4, 9, 8, 5, 4-7, 8-10 and their mirror for the left hand.
std::vector<PinSet> defaultPocketLeaves(Hand hand);

struct AnalysisDefinitions {
    bool babySplits = true; // 2-7 and 3-10 are splits (else other multi-pin leaves)
    StrikeChances strikeChances = StrikeChances::FreshRacks;
    std::vector<std::string> leftOut; // game attribute codes, trimmed, as UTF-8
    std::vector<PinSet> pocketRight = defaultPocketLeaves(Hand::Right);
    std::vector<PinSet> pocketLeft = defaultPocketLeaves(Hand::Left);

    const std::vector<PinSet>& pocketLeaves(Hand hand) const {
        return hand == Hand::Right ? pocketRight : pocketLeft;
    }
    // The split rule (isSplit) with the baby splits as chosen.
    bool isSplit(PinSet pins) const;
    bool operator==(const AnalysisDefinitions&) const = default;
};

// 2-7 or 3-10.
bool isBabySplit(PinSet pins);

} // namespace pinvora::stats
