/*
 * Keeps a trend over any number of games in a bounded vector of sums. add() fills the last bucket;
 * once the vector is full, mergePairs() halves it and doubles width_, the games a full bucket
 * holds. points() and gamesPerPoint() group the buckets by the same bucketsPerPoint(), so they
 * agree for the same maxPoints. Games must be added in date order, because places and the moving
 * average follow the order of the calls.
 */
#include "stats/core/AnalysisTrend.h"

#include <algorithm>

namespace pinvora::stats {

ScoreTrend::ScoreTrend() {
    buckets_.reserve(kTrendBuckets);
}

void ScoreTrend::add(int score, int total, std::int64_t day) {
    // The first game seeds both days. Left at its initial 0, firstDay_ would win every min()
    // against later day numbers.
    if (games_ == 0)
        firstDay_ = day;
    firstDay_ = std::min(firstDay_, day);
    lastDay_ = games_ == 0 ? day : std::max(lastDay_, day);
    // The moving average over a ring of the last ten scores.
    const std::size_t slot = static_cast<std::size_t>(games_ % kMovingGames);
    // Must run before the slot is overwritten: it still holds the score from ten games back. The
    // 11th game (games_ = 10) lands on slot 0 and takes the first game's score out of the sum.
    lastSum_ += score - (games_ >= kMovingGames ? last_[slot] : 0);
    last_[slot] = score;
    const std::int64_t seen = std::min<std::int64_t>(games_ + 1, kMovingGames);
    const double average = static_cast<double>(lastSum_) / static_cast<double>(seen);

    if (buckets_.empty() || buckets_.back().count == width_) {
        if (buckets_.size() == kTrendBuckets)
            mergePairs();
        // Tested again because merging doubled width_. From 4096 full buckets come 2048 that are
        // full at the new width, so a new one opens; a half-filled last bucket would go on taking
        // games.
        if (buckets_.empty() || buckets_.back().count == width_)
            buckets_.push_back({games_, 0, 0, 0, 0, 0});
    }
    Bucket& b = buckets_.back();
    ++b.count;
    b.score += score;
    b.average += average;
    b.total += total;
    b.day += static_cast<double>(day);
    ++games_;
}

// Merges in place: out never runs ahead of i, so no bucket is overwritten before it is read. The
// left bucket's first is kept, and an odd last bucket is carried over alone.
void ScoreTrend::mergePairs() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < buckets_.size(); i += 2, ++out) {
        Bucket b = buckets_[i];
        if (i + 1 < buckets_.size()) {
            const Bucket& c = buckets_[i + 1];
            b.count += c.count;
            b.score += c.score;
            b.average += c.average;
            b.total += c.total;
            b.day += c.day;
        }
        buckets_[out] = b;
    }
    buckets_.resize(out);
    width_ *= 2;
}

namespace {

// Buckets to a point, so that at most maxPoints points come out.
std::size_t bucketsPerPoint(std::size_t buckets, std::size_t maxPoints) {
    maxPoints = std::max<std::size_t>(maxPoints, 1);
    // Rounds up: 4096 buckets for 1000 points give 5 to a point, hence 820 points. The floor of 1
    // keeps the loop in points() advancing.
    return std::max<std::size_t>((buckets + maxPoints - 1) / maxPoints, 1);
}

} // namespace

std::int64_t ScoreTrend::gamesPerPoint(std::size_t maxPoints) const {
    return static_cast<std::int64_t>(bucketsPerPoint(buckets_.size(), maxPoints)) * width_;
}

std::vector<TrendPoint> ScoreTrend::points(std::size_t maxPoints) const {
    const std::size_t per = bucketsPerPoint(buckets_.size(), maxPoints);
    std::vector<TrendPoint> out;
    out.reserve(std::min(buckets_.size(), maxPoints));
    for (std::size_t i = 0; i < buckets_.size(); i += per) {
        Bucket sum = buckets_[i];
        for (std::size_t k = i + 1; k < std::min(i + per, buckets_.size()); ++k) {
            sum.count += buckets_[k].count;
            sum.score += buckets_[k].score;
            sum.average += buckets_[k].average;
            sum.total += buckets_[k].total;
            sum.day += buckets_[k].day;
        }
        const double n = static_cast<double>(sum.count);
        // Divides by the games really summed, since the last point may hold fewer. The place is
        // the middle, counted from 1: first = 4 with 2 games covers places 5 and 6, giving 5.5.
        out.push_back({static_cast<double>(sum.first) + (n + 1) / 2, sum.day / n, sum.score / n,
                       sum.average / n, sum.total / n});
    }
    return out;
}

} // namespace pinvora::stats
