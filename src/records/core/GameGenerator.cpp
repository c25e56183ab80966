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

// The increment is odd, so state_ passes through all 2^64 values before it repeats, and no seed
// gets stuck, not even 0. The shifts and multiplications scramble a copy and leave state_ alone.
std::uint64_t SplitMix64::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// For n <= 1 nothing is drawn, so such a call does not advance the stream. The remainder favours
// small results by an amount that is negligible for an int-sized n.
int SplitMix64::below(int n) {
    return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

// Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53 and
// 1.0 is never reached.
double SplitMix64::unit() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

bool SplitMix64::chance(double p) {
    return unit() < p;
}

// Made-up balls of made-up makers.
const std::vector<GeneratedBall>& generatedBalls() {
    static const std::vector<GeneratedBall> balls = {
        {QStringLiteral("B01"), QStringLiteral("Tidewright"), QStringLiteral("Reactive"),
         QStringLiteral("Hook"), QStringLiteral("Halvorn"), 15.0},
        {QStringLiteral("B02"), QStringLiteral("Slatefall"), QStringLiteral("Urethane"),
         QStringLiteral("Control"), QStringLiteral("Quillmoor"), 14.0},
        {QStringLiteral("B03"), QStringLiteral("Cinderloop"), QStringLiteral("Hybrid"),
         QStringLiteral("Hook"), QStringLiteral("Pellaro"), 15.5},
        {QStringLiteral("H1"), QStringLiteral("ハウスボール"), QStringLiteral("Polyester"),
         QStringLiteral("House"), QString(), 12.0},
        {QStringLiteral("SP1"), QStringLiteral("Glassline"), QStringLiteral("Polyester"),
         QStringLiteral("Spare"), QStringLiteral("Pellaro"), 14.5},
        {QStringLiteral("SP2"), QStringLiteral("Clearpath"), QStringLiteral("Polyester"),
         QStringLiteral("Spare"), QStringLiteral("Quillmoor"), 13.25},
    };
    return balls;
}

namespace {

Rack standingRack() {
    Rack r;
    r.fill(scoring::Standing);
    return r;
}

// Asks only whether pins are left, whichever ball took them, so it holds for a spare too; isStrike
// wants all ten from the first ball.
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

// ---- the bowler
//
// A right-handed league bowler, whose ball hooks into the pocket between
// the 1 and the 3 pin: a ball a little weak leaves the 10 pin in the right
// corner, one a little high the 7 pin in the left, and those two are left
// far more than any other single pin; then the 4, the 6 and the 2. A leave
// is one of the list below, drawn by the shares of its kind at the
// bowler's level, and converted by the chance of its kind at that level,
// the leave's own ease applied.

enum class LeaveKind { Single, Small, Big, Split };

struct LeaveShape {
    PinList pins;
    LeaveKind kind;
    double weight; // within its kind
    double ease;   // conversion: a factor of its kind's chance; a split's own chance
};

// Single pins, splits (the head pin down, the standing pins apart), other
// leaves of two or three pins and leaves of four pins or more.
constexpr size_t kShapes = 52;

const std::array<LeaveShape, kShapes>& leaveShapes() {
    using K = LeaveKind;
    static const std::array<LeaveShape, kShapes> shapes = {{
        {{10}, K::Single, 33, 0.93},
        {{7}, K::Single, 21, 0.96},
        {{4}, K::Single, 7, 1.03},
        {{6}, K::Single, 7, 1.03},
        {{2}, K::Single, 6, 1.04},
        {{9}, K::Single, 5, 1.04},
        {{8}, K::Single, 5, 1.04},
        {{5}, K::Single, 4, 1.05},
        {{3}, K::Single, 3, 1.05},
        {{1}, K::Single, 1, 1.05},

        {{6, 10}, K::Small, 9, 1.08},
        {{3, 6, 10}, K::Small, 6, 0.98},
        {{2, 4}, K::Small, 4, 1.08},
        {{2, 8}, K::Small, 4, 1.10},
        {{3, 6}, K::Small, 3, 1.08},
        {{4, 7}, K::Small, 5, 1.08},
        {{3, 9}, K::Small, 2, 1.10},
        {{2, 5}, K::Small, 2, 1.10},
        {{5, 8}, K::Small, 2, 1.10},
        {{5, 9}, K::Small, 2, 1.10},
        {{6, 9, 10}, K::Small, 3, 0.90},
        {{4, 7, 8}, K::Small, 3, 0.90},
        {{2, 4, 5}, K::Small, 2, 0.92},
        {{3, 5, 6}, K::Small, 2, 0.92},
        {{1, 2, 4}, K::Small, 3, 0.95},
        {{1, 3, 6}, K::Small, 1, 0.95},
        {{1, 2, 10}, K::Small, 2, 0.50},
        {{2, 4, 7}, K::Small, 2, 0.95},

        {{2, 4, 5, 8}, K::Big, 5, 0.95},
        {{3, 6, 9, 10}, K::Big, 3, 0.95},
        {{1, 2, 4, 7}, K::Big, 4, 1.00},
        {{1, 2, 4, 10}, K::Big, 3, 0.55},
        {{1, 2, 4, 7, 8}, K::Big, 3, 0.90},
        {{1, 3, 6, 10}, K::Big, 2, 1.00},
        {{1, 2, 4, 5, 7, 8}, K::Big, 3, 0.80},
        {{1, 3, 5, 6, 9, 10}, K::Big, 2, 0.80},
        {{1, 2, 3, 4, 5, 7, 8}, K::Big, 2, 0.60},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, K::Big, 1, 0.50}, // the gutter

        {{7, 10}, K::Split, 10, 0.010},
        {{4, 6}, K::Split, 3, 0.020},
        {{6, 7, 10}, K::Split, 4, 0.030},
        {{4, 7, 10}, K::Split, 4, 0.030},
        {{4, 6, 7, 10}, K::Split, 3, 0.005},
        {{5, 7}, K::Split, 4, 0.150},
        {{5, 10}, K::Split, 5, 0.150},
        {{2, 7}, K::Split, 5, 0.300},
        {{3, 10}, K::Split, 6, 0.320},
        {{8, 10}, K::Split, 5, 0.080},
        {{4, 9}, K::Split, 3, 0.080},
        {{6, 7}, K::Split, 3, 0.020},
        {{4, 10}, K::Split, 3, 0.030},
        {{3, 6, 7}, K::Split, 2, 0.040},
    }};
    return shapes;
}

// y at x on the straight lines through the points (xs ascending), the
// first or last y beyond them.
template <size_t N>
double along(const std::array<double, N>& xs, const std::array<double, N>& ys, double x) {
    if (x <= xs.front())
        return ys.front();
    for (size_t i = 1; i < N; ++i)
        if (x <= xs[i])
            return ys[i - 1] + (x - xs[i - 1]) / (xs[i] - xs[i - 1]) * (ys[i] - ys[i - 1]);
    return ys.back();
}

// The bowler's figures at five levels of play, straight lines between them.
// A level is close to the average it gives; levelFor() makes it exact.
constexpr std::array<double, 5> kLevels = {80, 130, 180, 230, 280};
using LevelFigures = std::array<double, kLevels.size()>;

constexpr LevelFigures kStrike = {0.02, 0.14, 0.31, 0.52, 0.82};
// The shares of the kinds of leave among first balls that are no strike
// (the small leaves take what is left).
constexpr LevelFigures kSingleShare = {0.15, 0.33, 0.45, 0.55, 0.64};
constexpr LevelFigures kSplitShare = {0.17, 0.12, 0.10, 0.08, 0.06};
constexpr LevelFigures kBigShare = {0.45, 0.24, 0.13, 0.06, 0.02};
// The chance of converting each kind (a split: its own chance times the
// factor).
constexpr LevelFigures kSingleMade = {0.42, 0.74, 0.88, 0.95, 0.99};
constexpr LevelFigures kSmallMade = {0.20, 0.50, 0.70, 0.85, 0.96};
constexpr LevelFigures kBigMade = {0.08, 0.28, 0.48, 0.65, 0.85};
constexpr LevelFigures kSplitFactor = {0.4, 0.8, 1.2, 1.6, 2.0};

double atLevel(const LevelFigures& figures, double level) {
    return along(kLevels, figures, level);
}

// The level whose games average each tenth average from kMinAverage to
// kMaxAverage, measured over 80,000 games at every fifth level (the day's
// form included).
constexpr std::array<double, 16> kAverages = {100, 110, 120, 130, 140, 150, 160, 170,
                                              180, 190, 200, 210, 220, 230, 240, 250};
constexpr std::array<double, 16> kLevelOfAverage = {89.9,  101.9, 113.4, 124.6, 136.8, 150.0,
                                                    163.3, 176.7, 190.7, 204.4, 218.2, 231.0,
                                                    242.0, 252.1, 261.9, 271.3};

double levelFor(double average) {
    return along(kAverages, kLevelOfAverage, average);
}

// How far a day's form strays from the bowler's level, either way.
constexpr double kFormSpread = 8;

} // namespace

// The bowler of a day, drawn from the level of that day's form.
struct GameGenerator::Bowler {
    double strike = 0, foul = 0;
    double fullRackMade = 0; // a second ball at the full rack, after a foul
    // The leaves of first balls that are no strike: the running sum of
    // their chances, and each one's chance of being converted.
    std::array<double, kShapes> upTo{};
    std::array<double, kShapes> made{};

    void setLevel(double level) {
        strike = atLevel(kStrike, level);
        const double single = atLevel(kSingleShare, level), split = atLevel(kSplitShare, level),
                     big = atLevel(kBigShare, level);
        const double small = 1 - single - split - big;
        const auto& shapes = leaveShapes();
        std::array<double, 4> kindWeight{};
        for (const LeaveShape& s : shapes)
            kindWeight[static_cast<size_t>(s.kind)] += s.weight;
        const std::array<double, 4> share = {single, small, big, split};
        const std::array<double, 4> chance = {atLevel(kSingleMade, level),
                                              atLevel(kSmallMade, level),
                                              atLevel(kBigMade, level),
                                              atLevel(kSplitFactor, level)};
        double sum = 0;
        for (size_t i = 0; i < shapes.size(); ++i) {
            const auto k = static_cast<size_t>(shapes[i].kind);
            sum += share[k] * shapes[i].weight / kindWeight[k];
            upTo[i] = sum;
            made[i] = std::min(0.995, chance[k] * shapes[i].ease);
        }
        upTo.back() = 1; // whatever the rounding
        fullRackMade = chance[static_cast<size_t>(LeaveKind::Big)] * 0.5;
    }

    // The index of a non-strike first ball's leave.
    size_t drawLeave(SplitMix64& rng) const {
        const double u = rng.unit();
        return static_cast<size_t>(std::upper_bound(upTo.begin(), upTo.end(), u) -
                                   upTo.begin());
    }
};

namespace {

using Bowler = GameGenerator::Bowler;

// The second ball at the pins still standing: all of them with the chance
// made, else some of them (perhaps none).
void secondBall(SplitMix64& rng, Rack& rack, PinList standing, double made) {
    if (standing.empty())
        return;
    int down = static_cast<int>(standing.size());
    if (!rng.chance(made))
        down = rng.below(static_cast<int>(standing.size())); // 0 is a miss
    for (int i = static_cast<int>(standing.size()) - 1; i > 0; --i)
        std::swap(standing[static_cast<size_t>(i)],
                  standing[static_cast<size_t>(rng.below(i + 1))]);
    for (int i = 0; i < down; ++i)
        rack[static_cast<size_t>(standing[static_cast<size_t>(i)] - 1)] = scoring::SecondBall;
}

// A first ball that is no foul: a strike, or the leave it left (its index
// in leaveShapes()) with every other pin down.
std::optional<size_t> firstBall(SplitMix64& rng, Rack& rack, const Bowler& b) {
    if (rng.chance(b.strike)) {
        rack.fill(scoring::FirstBall);
        return std::nullopt;
    }
    const size_t leave = b.drawLeave(rng);
    const PinList& left = leaveShapes()[leave].pins;
    rack.fill(scoring::FirstBall);
    for (int p : left)
        rack[static_cast<size_t>(p - 1)] = scoring::Standing;
    return leave;
}

// A rack with two balls: strike, or a first ball (perhaps a foul, which
// leaves the rack standing) and a second ball at what stands.
void twoBallRack(SplitMix64& rng, Rack& rack, bool& foul, const Bowler& b) {
    rack = standingRack();
    foul = rng.chance(b.foul);
    if (foul) {
        secondBall(rng, rack, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, b.fullRackMade);
        return;
    }
    if (const std::optional<size_t> leave = firstBall(rng, rack, b))
        secondBall(rng, rack, leaveShapes()[*leave].pins, b.made[*leave]);
}

// A rack that takes one ball only (the bonus ball of frame 10).
void oneBallRack(SplitMix64& rng, Rack& rack, bool& foul, const Bowler& b) {
    rack = standingRack();
    foul = rng.chance(b.foul);
    if (!foul)
        firstBall(rng, rack, b);
}

} // namespace

GameGenerator::GameGenerator(std::uint64_t seed, qint64 total, GeneratorOptions options)
    : rng_(seed), total_(std::max<qint64>(total, 1)),
      level_(levelFor(options.average)),
      bowler_(std::make_unique<Bowler>()) {
    // Up to some 4,000 bowling days; beyond that, more games per day.
    gamesPerDayMean_ = static_cast<int>(std::max<qint64>(3, (total_ + 3999) / 4000));
    const qint64 days = std::max<qint64>(1, total_ / gamesPerDayMean_);
    // At least about three years, whatever the number of games.
    gapMax_ = static_cast<int>(std::max<qint64>(5, 2 * 1095 / days));
    day_ = QDate(1995, 1, 1).addDays(rng_.below(365));
}

GameGenerator::~GameGenerator() = default;

void GameGenerator::startDay() {
    day_ = day_.addDays(1 + rng_.below(gapMax_));
    dayText_ = QStringLiteral("%1/%2/%3")
                   .arg(day_.year(), 4, 10, QLatin1Char('0'))
                   .arg(day_.month(), 2, 10, QLatin1Char('0'))
                   .arg(day_.day(), 2, 10, QLatin1Char('0'));
    dayGames_ = 1 + rng_.below(2 * gamesPerDayMean_ - 1);
    dayNo_ = 0;
    bowler_->setLevel(level_ + kFormSpread * (2 * rng_.unit() - 1));
    bowler_->foul = 0.003 + 0.012 * rng_.unit();
    dayHandicap_ = rng_.chance(0.5) ? 0 : static_cast<qint16>(rng_.below(61));
}

scoring::Game GameGenerator::drawGame() {
    const Bowler& b = *bowler_;
    scoring::Game g; // every pin standing, no foul
    for (int j = 0; j < 9; ++j) {
        bool foul = false;
        twoBallRack(rng_, g.pins[static_cast<size_t>(j)], foul, b);
        g.fouls[static_cast<size_t>(j)] = foul;
    }
    bool foul = false;
    twoBallRack(rng_, g.pins[9], foul, b);
    g.fouls[9] = foul;
    if (!foul && isStrike(g.pins[9])) {
        // Fresh rack for the second ball (and the third unless it strikes).
        twoBallRack(rng_, g.pins[10], foul, b);
        g.fouls[10] = foul;
        if (!foul && isStrike(g.pins[10])) {
            oneBallRack(rng_, g.pins[11], foul, b);
            g.fouls[11] = foul;
        }
    } else if (allDown(g.pins[9])) {
        oneBallRack(rng_, g.pins[10], foul, b); // the bonus ball
        g.fouls[10] = foul;
    }
    return g;
}

GeneratedGame GameGenerator::next() {
    // Both counters start at 0, so the first call opens a day too.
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
    // Depends on the date alone and uses no draw, so all games of a day share the same usual ball.
    const int main = static_cast<int>(dayBits % 4); // B01, B02, B03, H1
    // Of 100 rolls, 80 take the day's ball, 12 any of the four, which may be the same one, and 8
    // leave ball1 empty.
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
    // The base place changes every fourth day, and one game in three takes the next place instead.
    // Day number 2450000 gives 612500, remainder 2 by 6, so its games get "P" or, shifted, "L".
    out.attribute = attributes[static_cast<size_t>(
        (dayBits / 4 + static_cast<std::uint64_t>(rng_.below(3) == 0 ? 1 : 0)) %
        attributes.size())];
    return out;
}

struct GameFeed::State {
    State(std::uint64_t seed, qint64 total, GeneratorOptions options)
        : pipe(256), total(total), options(options) {
        try {
            thread = std::thread([this, seed] { draw(seed); });
        } catch (const std::system_error&) {
            here.emplace(seed, total, options); // no thread to be had: drawn on the caller's
        }
    }
    void draw(std::uint64_t seed) {
        try {
            GameGenerator gen(seed, total, options);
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
    const GeneratorOptions options;
    std::optional<Pipe::Batch> current;
    std::size_t at = 0;
    std::thread thread;
    std::optional<GameGenerator> here; // without a thread
    GeneratedGame last;                // the game drawn here
};

GameFeed::GameFeed(std::uint64_t seed, qint64 total, GeneratorOptions options)
    : state_(std::make_unique<State>(seed, total, options)) {}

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
