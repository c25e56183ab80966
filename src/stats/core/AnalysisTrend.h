#pragma once
// The score trend of an analysis: every game's score in date order, its
// day, the average of its last ten games and its handicap total, kept in at most
// kTrendBuckets buckets whatever the number of games. While there are fewer
// games each bucket is one game; beyond that neighbouring buckets merge in
// pairs and each bucket averages twice as many games. Plain C++.

#include <cstdint>
#include <vector>

namespace pinvora::stats {

constexpr std::size_t kTrendBuckets = 4096;
constexpr int kMovingGames = 10;

struct TrendPoint {
    double game = 0;    // the game's place in date order (1 = first); a bucket's middle
    double day = 0;     // its day number (ChartScale.h); a bucket: the mean of its games'
    double score = 0;   // GameScore (a bucket: the mean of its games)
    double average = 0; // mean score of the last ten games up to this one
    double total = 0;   // hdcpScore
};

class ScoreTrend {
public:
    ScoreTrend();
    void add(int score, int total, std::int64_t day);
    std::int64_t firstDay() const { return firstDay_; }
    std::int64_t lastDay() const { return lastDay_; }

    std::int64_t games() const { return games_; }
    // At most maxPoints points (at least 1), each the mean of neighbouring
    // buckets: the chart of a window some hundred pixels wide asks for
    // one point per pixel.
    std::vector<TrendPoint> points(std::size_t maxPoints) const;
    // How many games each of those points is the mean of (the last may
    // hold fewer): 1 while every point is one game.
    std::int64_t gamesPerPoint(std::size_t maxPoints) const;

private:
    struct Bucket {
        std::int64_t first = 0; // 0-based place of its first game
        std::int64_t count = 0;
        double score = 0, average = 0, total = 0, day = 0; // sums
    };
    void mergePairs();

    std::vector<Bucket> buckets_;
    std::int64_t width_ = 1; // games per full bucket
    std::int64_t games_ = 0;
    int last_[kMovingGames] = {};
    std::int64_t lastSum_ = 0;
    std::int64_t firstDay_ = 0, lastDay_ = 0;
};

} // namespace pinvora::stats
