// CalcScore over a fixed set of 10,000 games, one game per iteration, next
// to a floor that only reads the same games' 120 pin states, and CalcScore
// with the strip's texts made from its numbers, as the score sheet shows them.
// Target: well under 1 µs per game on one core.

#include "scoring/core/Engine.h"
#include "scoring/core/ScoreText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

using namespace pinvora::scoring;

namespace {

constexpr std::size_t kGames = 10000;

// A bowler of middling skill: strikes, spares, the odd gutter and foul.
class Bowler {
public:
    explicit Bowler(std::uint32_t seed) : rng_(seed) {}

    // Knocks down up to `want` of the standing pins of a rack, in `state`.
    void take(Rack& rack, int want, std::int16_t state) {
        std::array<int, kPins> order;
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), rng_);
        for (int p : order) {
            if (want == 0)
                break;
            if (rack[p] == Standing) {
                rack[p] = state;
                --want;
            }
        }
    }

    int firstBall() {
        const int r = pick(100);
        if (r < 28)
            return 10;
        if (r < 33)
            return 0;
        return 5 + pick(5); // 5..9
    }

    int secondBall(int standing) {
        if (standing == 0)
            return 0;
        const int r = pick(100);
        if (r < 45)
            return standing; // spare
        return pick(standing);
    }

    bool foul() { return pick(100) < 3; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // One rack with two balls; returns the pins taken by the first ball
    // (0 after a foul) and by both balls together.
    std::pair<int, int> rack(Game& g, int j, bool secondBallToo) {
        Rack& rack = g.pins[j];
        int first = 0;
        if (foul()) {
            g.fouls[j] = true; // fouled first ball: the rack was set up again
        } else {
            first = firstBall();
            take(rack, first, FirstBall);
        }
        int second = 0;
        if (secondBallToo && first < 10) {
            second = secondBall(10 - first);
            take(rack, second, SecondBall);
        }
        return {first, first + second};
    }

    Game game() {
        Game g;
        for (int j = 0; j < 9; ++j)
            rack(g, j, true);

        auto [first9, both9] = rack(g, 9, true);
        if (first9 == 10) {
            auto [first10, both10] = rack(g, 10, true);
            (void)both10;
            if (first10 == 10)
                rack(g, 11, false);
        } else if (both9 == 10) {
            rack(g, 10, false); // bonus ball only
        } else if (pick(100) < 5) {
            take(g.pins[10], 1 + pick(9), FirstBall); // pins clicked on a rack not played
        }

        static const char* const handicaps[] = {"", "0", "12", "05", "40", " 7 ", "150"};
        g.handicap = handicaps[pick(7)];
        return g;
    }

private:
    std::mt19937 rng_;
};

const std::vector<Game>& games() {
    static const std::vector<Game> all = [] {
        Bowler b(20240601);
        std::vector<Game> v;
        v.reserve(kGames);
        for (std::size_t i = 0; i < kGames; ++i)
            v.push_back(b.game());
        return v;
    }();
    return all;
}

void BM_CalcScore(benchmark::State& state) {
    const auto& g = games();
    std::size_t i = 0;
    for (auto _ : state) {
        ScoreResult r = CalcScore(g[i]);
        benchmark::DoNotOptimize(r);
        if (++i == kGames)
            i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel("ns/iteration = ns per game");
}
BENCHMARK(BM_CalcScore);

void BM_CalcScoreWithTexts(benchmark::State& state) {
    const auto& g = games();
    std::size_t i = 0;
    for (auto _ : state) {
        StripTexts t = stripTexts(CalcScore(g[i]));
        benchmark::DoNotOptimize(t);
        if (++i == kGames)
            i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_CalcScoreWithTexts);

// Floor: read every pin state of the game once.
void BM_FloorSumPins(benchmark::State& state) {
    const auto& g = games();
    std::size_t i = 0;
    for (auto _ : state) {
        int sum = 0;
        for (const Rack& rack : g[i].pins)
            for (std::int16_t pin : rack)
                sum += pin;
        benchmark::DoNotOptimize(sum);
        if (++i == kGames)
            i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_FloorSumPins);

} // namespace

BENCHMARK_MAIN();
