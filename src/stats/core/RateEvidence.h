#pragma once
// How much a rate can be trusted: the 95% Wilson score interval of hits
// in chances and a tier by the interval's width (high - low): at most 0.10
// "strong", at most 0.30 "some", wider "little" ("little" too with no
// chances). Every rate of the analysis gets its interval here, so that a
// new rate (the carry, the figures by ball) is one call. Plain C++.

#include <cstdint>
#include <optional>

namespace pinvora::stats {

inline constexpr double kWilsonZ = 1.959963984540054; // the normal quantile of 0.975

enum class Evidence { Little, Some, Strong };

struct RateInterval {
    std::int64_t hits = 0;
    std::int64_t chances = 0;
    std::optional<double> low, high; // fractions 0-1; none without chances
    Evidence tier = Evidence::Little;
};

RateInterval rateInterval(std::int64_t hits, std::int64_t chances);

// "little", "some", "strong": the tier as report --json writes it.
const char* evidenceKey(Evidence tier);

// The difference of two rates (a's less b's) and its 95% interval by
// Newcombe's hybrid score method, made of the two Wilson intervals: from
// d - sqrt((pa - la)^2 + (ub - pb)^2) to d + sqrt((ua - pa)^2 + (pb - lb)^2).
// None of it when either side has no chances.
struct RateDifference {
    std::optional<double> difference, low, high; // fractions -1 to 1
};
RateDifference rateDifference(const RateInterval& a, const RateInterval& b);

} // namespace pinvora::stats
