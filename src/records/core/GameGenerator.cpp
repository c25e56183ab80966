#include "records/core/GameGenerator.h"

#include "platform/core/BatchPipe.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace pinvora::records {

using scoring::Rack;

std::uint64_t SplitMix64::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int SplitMix64::below(int n) {
    return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

double SplitMix64::unit() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

bool SplitMix64::chance(double p) {
    return unit() < p;
}

const std::vector<GeneratedBall>& generatedBalls() {
    static const std::vector<GeneratedBall> balls = {
        {QStringLiteral("B01"), QStringLiteral("Storm Phaze"), QStringLiteral("Reactive"),
         QStringLiteral("Hook"), QStringLiteral("Storm"), 15.0},
        {QStringLiteral("B02"), QStringLiteral("Hammer Black"), QStringLiteral("Urethane"),
         QStringLiteral("Control"), QStringLiteral("Hammer"), 14.0},
        {QStringLiteral("B03"), QStringLiteral("Roto Grip Idol"), QStringLiteral("Hybrid"),
         QStringLiteral("Hook"), QStringLiteral("Roto Grip"), 15.5},
        {QStringLiteral("H1"), QStringLiteral("ハウスボール"), QStringLiteral("Polyester"),
         QStringLiteral("House"), QString(), 12.0},
        {QStringLiteral("SP1"), QStringLiteral("Spare Master"), QStringLiteral("Polyester"),
         QStringLiteral("Spare"), QStringLiteral("Brunswick"), 14.5},
        {QStringLiteral("SP2"), QStringLiteral("Clear Spare"), QStringLiteral("Polyester"),
         QStringLiteral("Spare"), QStringLiteral("Ebonite"), 13.25},
    };
    return balls;
}

namespace {

Rack standingRack() {
    Rack r;
    r.fill(scoring::Standing);
    return r;
}

bool allDown(const Rack& r) {
    return std::all_of(r.begin(), r.end(), [](std::int16_t s) { return s != scoring::Standing; });
}

bool isStrike(const Rack& r) {
    return std::all_of(r.begin(), r.end(), [](std::int16_t s) { return s == scoring::FirstBall; });
}

// Pins (1-10), at most ten, in a list of fixed size: drawn for every rack,
// so never on the heap.
class PinList {
public:
    PinList() = default;
    PinList(std::initializer_list<int> pins) {
        for (int p : pins)
            pins_[static_cast<size_t>(n_++)] = p;
    }
    template <typename It> PinList(It from, It to) {
        for (; from != to; ++from)
            pins_[static_cast<size_t>(n_++)] = *from;
    }
    int* begin() { return pins_.data(); }
    int* end() { return pins_.data() + n_; }
    const int* begin() const { return pins_.data(); }
    const int* end() const { return pins_.data() + n_; }
    size_t size() const { return static_cast<size_t>(n_); }
    bool empty() const { return n_ == 0; }
    int& operator[](size_t i) { return pins_[i]; }

private:
    std::array<int, 10> pins_{};
    int n_ = 0;
};

// Pins (1-10) left by a first ball that is neither a strike nor a foul.
PinList drawLeave(SplitMix64& rng) {
    static const std::array<PinList, 24> classic = {{
        {10},       {7},           {7, 10},       {4, 7, 10},
        {6, 7, 10}, {4, 6, 7, 10}, {2, 7},        {3, 10},
        {5, 7},     {5, 10},       {8, 10},       {4, 6},
        {4, 9},     {6, 7},        {2, 4, 5, 8},  {1, 2, 4, 10},
        {3, 6, 10}, {2, 4, 7},     {9},           {8},
        {5},        {2, 8},        {3, 6, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
    }};
    if (rng.chance(0.45))
        return classic[static_cast<size_t>(rng.below(static_cast<int>(classic.size())))];
    static const std::array<int, 10> weights = {30, 25, 18, 10, 6, 4, 3, 2, 1, 1};
    int w = rng.below(100);
    int left = 1;
    for (int i = 0; i < 10; ++i) {
        if (w < weights[static_cast<size_t>(i)]) {
            left = i + 1;
            break;
        }
        w -= weights[static_cast<size_t>(i)];
    }
    std::array<int, 10> pins = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int i = 9; i > 0; --i)
        std::swap(pins[static_cast<size_t>(i)], pins[static_cast<size_t>(rng.below(i + 1))]);
    PinList s(pins.begin(), pins.begin() + left);
    std::sort(s.begin(), s.end());
    return s;
}

bool isSplit(const PinList& s) {
    auto has = [&](int p) { return std::find(s.begin(), s.end(), p) != s.end(); };
    return (has(7) && has(10)) || (has(4) && has(6) && !has(5)) ||
           (has(4) && has(9) && !has(5) && !has(8)) || (has(6) && has(7) && !has(5) && !has(4)) ||
           (has(2) && has(10) && !has(5));
}

struct Skill {
    double strike, spare, foul;
};

// The second ball at the pins still standing: all of them (spare) or some.
void secondBall(SplitMix64& rng, Rack& rack, PinList standing, const Skill& k) {
    if (standing.empty())
        return;
    double p = k.spare;
    if (isSplit(standing))
        p *= 0.12;
    else if (standing.size() > 4)
        p *= 0.4;
    else if (standing.size() > 2)
        p *= 0.75;
    int down = static_cast<int>(standing.size());
    if (!rng.chance(p))
        down = rng.below(static_cast<int>(standing.size())); // 0 is a miss
    for (int i = static_cast<int>(standing.size()) - 1; i > 0; --i)
        std::swap(standing[static_cast<size_t>(i)],
                  standing[static_cast<size_t>(rng.below(i + 1))]);
    for (int i = 0; i < down; ++i)
        rack[static_cast<size_t>(standing[static_cast<size_t>(i)] - 1)] = scoring::SecondBall;
}

// A rack with two balls: strike, or a first ball (perhaps a foul, which
// leaves the rack standing) and a second ball at what stands.
void twoBallRack(SplitMix64& rng, Rack& rack, bool& foul, const Skill& k) {
    rack = standingRack();
    foul = false;
    if (rng.chance(k.foul)) {
        foul = true;
        secondBall(rng, rack, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {k.strike, k.spare * 0.3, k.foul});
        return;
    }
    if (rng.chance(k.strike)) {
        rack.fill(scoring::FirstBall);
        return;
    }
    const PinList left = drawLeave(rng);
    for (int p = 1; p <= 10; ++p)
        if (std::find(left.begin(), left.end(), p) == left.end())
            rack[static_cast<size_t>(p - 1)] = scoring::FirstBall;
    secondBall(rng, rack, left, k);
}

// A rack that takes one ball only (the bonus ball of frame 10).
void oneBallRack(SplitMix64& rng, Rack& rack, bool& foul, const Skill& k) {
    rack = standingRack();
    foul = false;
    if (rng.chance(k.foul)) {
        foul = true;
        return;
    }
    if (rng.chance(k.strike)) {
        rack.fill(scoring::FirstBall);
        return;
    }
    const PinList left = drawLeave(rng);
    for (int p = 1; p <= 10; ++p)
        if (std::find(left.begin(), left.end(), p) == left.end())
            rack[static_cast<size_t>(p - 1)] = scoring::FirstBall;
}

} // namespace

GameGenerator::GameGenerator(std::uint64_t seed, qint64 total)
    : rng_(seed), total_(std::max<qint64>(total, 1)) {
    // Up to some 4,000 bowling days; beyond that, more games per day.
    gamesPerDayMean_ = static_cast<int>(std::max<qint64>(3, (total_ + 3999) / 4000));
    const qint64 days = std::max<qint64>(1, total_ / gamesPerDayMean_);
    // At least about three years, whatever the number of games.
    gapMax_ = static_cast<int>(std::max<qint64>(5, 2 * 1095 / days));
    day_ = QDate(1995, 1, 1).addDays(rng_.below(365));
}

void GameGenerator::startDay() {
    day_ = day_.addDays(1 + rng_.below(gapMax_));
    dayText_ = QStringLiteral("%1/%2/%3")
                   .arg(day_.year(), 4, 10, QLatin1Char('0'))
                   .arg(day_.month(), 2, 10, QLatin1Char('0'))
                   .arg(day_.day(), 2, 10, QLatin1Char('0'));
    dayGames_ = 1 + rng_.below(2 * gamesPerDayMean_ - 1);
    dayNo_ = 0;
    strike_ = 0.08 + 0.47 * rng_.unit();
    spare_ = 0.30 + 0.55 * rng_.unit();
    foul_ = 0.005 + 0.025 * rng_.unit();
    dayHandicap_ = rng_.chance(0.5) ? 0 : static_cast<qint16>(rng_.below(61));
}

scoring::Game GameGenerator::drawGame() {
    const Skill k{strike_, spare_, foul_};
    scoring::Game g; // every pin standing, no foul
    for (int j = 0; j < 9; ++j) {
        bool foul = false;
        twoBallRack(rng_, g.pins[static_cast<size_t>(j)], foul, k);
        g.fouls[static_cast<size_t>(j)] = foul;
    }
    bool foul = false;
    twoBallRack(rng_, g.pins[9], foul, k);
    g.fouls[9] = foul;
    if (!foul && isStrike(g.pins[9])) {
        // Fresh rack for the second ball (and the third unless it strikes).
        twoBallRack(rng_, g.pins[10], foul, k);
        g.fouls[10] = foul;
        if (!foul && isStrike(g.pins[10])) {
            oneBallRack(rng_, g.pins[11], foul, k);
            g.fouls[11] = foul;
        }
    } else if (allDown(g.pins[9])) {
        oneBallRack(rng_, g.pins[10], foul, k); // the bonus ball
        g.fouls[10] = foul;
    }
    return g;
}

GeneratedGame GameGenerator::next() {
    if (dayNo_ >= dayGames_)
        startDay();
    GeneratedGame out;
    out.date = dayText_;
    out.no = ++dayNo_;
    out.game = drawGame();
    out.game.handicap = std::to_string(dayHandicap_);
    const scoring::ScoreResult r = scoring::CalcScore(out.game);
    out.score = r.score;
    out.handicap = r.handicap;
    out.total = r.total;

    const auto& balls = generatedBalls();
    // Mostly the day's own ball pair, now and then another or none.
    const std::uint64_t dayBits = static_cast<std::uint64_t>(day_.toJulianDay());
    const int main = static_cast<int>(dayBits % 4); // B01, B02, B03, H1
    const int roll = rng_.below(100);
    if (roll < 80)
        out.ball1 = balls[static_cast<size_t>(main)].id;
    else if (roll < 92)
        out.ball1 = balls[static_cast<size_t>(rng_.below(4))].id;
    const int spare = rng_.below(100);
    if (spare < 35)
        out.ball2 = balls[4].id;
    else if (spare < 60)
        out.ball2 = balls[5].id;
    static const std::array<QString, 6> attributes = {QString(),
                                                      QString(),
                                                      QStringLiteral("P"),
                                                      QStringLiteral("L"),
                                                      QStringLiteral("リーグ"),
                                                      QStringLiteral("練習")};
    out.attribute = attributes[static_cast<size_t>(
        (dayBits / 4 + static_cast<std::uint64_t>(rng_.below(3) == 0 ? 1 : 0)) %
        attributes.size())];
    return out;
}

struct GameFeed::State {
    State(std::uint64_t seed, qint64 total) : pipe(256), total(total) {
        try {
            thread = std::thread([this, seed] { draw(seed); });
        } catch (const std::system_error&) {
            here.emplace(seed, total); // no thread to be had: drawn on the caller's
        }
    }
    void draw(std::uint64_t seed) {
        try {
            GameGenerator gen(seed, total);
            for (qint64 made = 0; made < total;) {
                std::optional<Pipe::Batch> b = pipe.fill();
                if (!b)
                    return; // stopped
                for (; b->size() < pipe.batchSize() && made < total; ++made)
                    b->push_back(gen.next());
                pipe.hand(std::move(*b));
            }
            pipe.close();
        } catch (...) {
            pipe.fail(std::current_exception());
        }
    }

    using Pipe = platform::BatchPipe<GeneratedGame>;
    Pipe pipe;
    const qint64 total;
    std::optional<Pipe::Batch> current;
    std::size_t at = 0;
    std::thread thread;
    std::optional<GameGenerator> here; // without a thread
    GeneratedGame last;                // the game drawn here
};

GameFeed::GameFeed(std::uint64_t seed, qint64 total)
    : state_(std::make_unique<State>(seed, total)) {}

GameFeed::~GameFeed() {
    state_->pipe.stop();
    if (state_->thread.joinable())
        state_->thread.join();
}

const GeneratedGame& GameFeed::next() {
    State& s = *state_;
    if (s.here) {
        s.last = s.here->next();
        return s.last;
    }
    if (!s.current || s.at == s.current->size()) {
        if (s.current)
            s.pipe.giveBack(std::move(*s.current));
        s.current = s.pipe.take();
        s.at = 0;
        if (!s.current)
            throw std::logic_error("GameFeed: more games asked for than drawn");
    }
    return (*s.current)[s.at++];
}

} // namespace pinvora::records
