/*
 * Gives the default pocket leaves of each hand and applies the choice about baby splits to the
 * general split rule.
 */
#include "stats/core/AnalysisDefinitions.h"

namespace pinvora::stats {

namespace {

PinSet pins(std::initializer_list<int> list) {
    PinSet s = 0;
    for (int p : list)
        s = static_cast<PinSet>(s | pinBit(p));
    return s;
}

} // namespace

std::vector<PinSet> defaultPocketLeaves(Hand hand) {
    if (hand == Hand::Right)
        return {pins({10}), pins({7}),    pins({4}),     pins({9}),
                pins({8}),  pins({5}),    pins({4, 7}),  pins({8, 10})};
    return {pins({7}), pins({10}), pins({6}), pins({8}),
            pins({9}), pins({5}),  pins({6, 10}), pins({7, 9})};
}

bool isBabySplit(PinSet p) {
    // Compares the whole set, so 2-7-10 is no baby split.
    return p == pins({2, 7}) || p == pins({3, 10});
}

bool AnalysisDefinitions::isSplit(PinSet p) const {
    // The stats:: picks the free function; without it the member would call itself endlessly.
    return stats::isSplit(p) && (babySplits || !isBabySplit(p));
}

} // namespace pinvora::stats
