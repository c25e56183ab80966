/*
 * Turns hit counts into Wilson intervals with an evidence tier, then combines two such intervals
 * into one for the difference of their rates. rateDifference takes its bounds from what
 * rateInterval filled in.
 */
#include "stats/core/RateEvidence.h"

#include <algorithm>
#include <cmath>

namespace pinvora::stats {

namespace {
constexpr double kStrongWidth = 0.10;
constexpr double kSomeWidth = 0.30;
} // namespace

RateInterval rateInterval(std::int64_t hits, std::int64_t chances) {
    RateInterval r{hits, chances, std::nullopt, std::nullopt, Evidence::Little};
    if (chances <= 0)
        return r;
    const double n = static_cast<double>(chances);
    const double p = static_cast<double>(hits) / n;
    const double z2 = kWilsonZ * kWilsonZ;
    const double denominator = 1 + z2 / n;
    // The centre is pulled towards one half, most with few chances: 10 hits in 10 give about
    // 0.861, half about 0.139, so 0.72 to 1 and tier Some.
    const double centre = (p + z2 / (2 * n)) / denominator;
    const double half = kWilsonZ * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / denominator;
    r.low = std::max(0.0, centre - half);
    r.high = std::min(1.0, centre + half);
    const double width = *r.high - *r.low;
    r.tier = width <= kStrongWidth ? Evidence::Strong
             : width <= kSomeWidth ? Evidence::Some
                                   : Evidence::Little;
    return r;
}

const char* evidenceKey(Evidence tier) {
    switch (tier) {
    case Evidence::Strong:
        return "strong";
    case Evidence::Some:
        return "some";
    case Evidence::Little:
        break;
    }
    return "little";
}

RateDifference rateDifference(const RateInterval& a, const RateInterval& b) {
    // Testing low is enough for intervals from rateInterval, which sets both bounds together.
    if (a.chances <= 0 || b.chances <= 0 || !a.low || !b.low)
        return {};
    const double pa = static_cast<double>(a.hits) / static_cast<double>(a.chances);
    const double pb = static_cast<double>(b.hits) / static_cast<double>(b.chances);
    const double d = pa - pb;
    // The difference is smallest when a is low and b is high, so each side pairs opposite bounds.
    const double below = std::hypot(pa - *a.low, *b.high - pb);
    const double above = std::hypot(*a.high - pa, pb - *b.low);
    return {d, std::max(-1.0, d - below), std::min(1.0, d + above)};
}

} // namespace pinvora::stats
