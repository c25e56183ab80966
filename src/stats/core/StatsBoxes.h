#pragma once
// The boxes of a statistics request and the rows of its result: which is
// which, and how many characters each box takes. The window sizes its boxes
// by these lengths and "pinvora-db stats" holds its options to them.

#include <array>
#include <cstddef>

namespace pinvora::stats {

// The date boxes, as indexes of StatsRequest::dateBoxes.
enum DateBox : std::size_t {
    kStartYearBox = 0,
    kStartMonthBox = 1,
    kEndYearBox = 2,
    kEndMonthBox = 3,
    kStartDayBox = 4,
    kEndDayBox = 5,
};
inline constexpr std::size_t kDateBoxes = 6;

// The option boxes, as indexes of StatsRequest::optionBoxes.
enum OptionBox : std::size_t {
    kGameAttributeBox = 0,
    kShellBox = 1,
    kBallAttributeBox = 2,
    kMakerBox = 3,
    kLowWeightBox = 4,
    kHighWeightBox = 5,
};
inline constexpr std::size_t kOptionBoxes = 6;

// Characters a year, month or day box takes.
inline constexpr int kDateBoxLength = 4;

// Characters each option box takes.
inline constexpr std::array<int, kOptionBoxes> kOptionBoxLengths = {5, 20, 20, 30, 5, 5};
constexpr int optionBoxLength(OptionBox box) {
    return kOptionBoxLengths[box];
}

// The totals rows of a result, top to bottom.
enum TotalRow : std::size_t {
    kGamesRow = 0,
    kPinsRow = 1,
    kAverageRow = 2,
    kHdcpRow = 3,
    kHdcpAverageRow = 4,
};
inline constexpr std::size_t kTotalRows = 5;

// One rate row per pin.
inline constexpr std::size_t kPinRows = 10;

} // namespace pinvora::stats
