/*
 * Works out which ball, tag and lane belong to each throw. Ball choices are kept sparsely in
 * chosen_, as changes only, and ballOf resolves a throw by walking back to the latest change. load
 * turns stored rows into such changes and racks turns them back into rows, while the text
 * functions read the resolved values. What is entered advances revision_, so a reader can compare
 * numbers to notice a change.
 */
#include "sheet/core/ThrowContext.h"

#include "records/core/Context.h"
#include "sheet/core/SheetMessages.h"

namespace pinvora::sheet {

using scoring::kLastFrameRack;
using scoring::kRacks;

using records::rackInGame;

// On 13-14, a game started on 13 is followed by one on 14, and one started on 14 by one on 13.
int nextGameFirstLane(const records::Lanes& l, std::optional<int> first) {
    if (!l.right || !first)
        return l.left;
    return *first == l.left ? *l.right : l.left;
}

std::optional<int> tagRack(const SheetModel& sheet, BallPosition at) {
    // At a second ball the rack's own first ball is already thrown, so the tag goes there. At a
    // first ball, or in a complete game, the ball before decides.
    if (!at.complete() && at.ball == 1)
        return at.rack;
    const std::optional<BallPosition> before = previousBall(sheet, at);
    if (!before)
        return std::nullopt;
    return before->rack;
}

QString frameContextText(const ThrowContext& context, const scoring::Game& game,
                         const GameBalls& lists, int frame) {
    // The last frame spans racks 9 to 11, any other frame just the rack of its own index.
    const int from = frame, to = frame == scoring::kFrames - 1 ? kRacks - 1 : frame;
    QStringList parts;
    if (const std::optional<int> lane = context.laneOf(from))
        parts << QString::number(*lane);
    QString tags;
    QStringList balls;
    for (int r = from; r <= to; ++r) {
        if (!rackInGame(game, r))
            continue;
        tags += SheetMessages::tagLetter(context.tag(r));
        const QString b1 = context.ballOf(r, 0, lists);
        // ballOf has already resolved an empty choice to the list's ball, so a plain comparison
        // finds the differing ones. A ball used for several throws of the frame is named once.
        if (b1 != lists.first && !balls.contains(b1))
            balls << b1;
        const QString b2 = context.ballOf(r, 1, lists);
        if (records::hasSecondThrow(game, r) && b2 != lists.second && !balls.contains(b2))
            balls << b2;
    }
    if (!tags.isEmpty())
        parts << tags;
    if (!balls.isEmpty())
        parts << balls.join(QLatin1Char('/'));
    return parts.join(QLatin1Char(' '));
}

// Joins without blanks to save width: lane 13, a pocket tag and a differing ball give "13P*" where
// the long form gives "13 P B03".
QString frameContextShort(const ThrowContext& context, const scoring::Game& game,
                          const GameBalls& lists, int frame) {
    const int from = frame, to = frame == scoring::kFrames - 1 ? kRacks - 1 : frame;
    QString text;
    if (const std::optional<int> lane = context.laneOf(from))
        text = QString::number(*lane);
    bool otherBall = false;
    for (int r = from; r <= to; ++r) {
        if (!rackInGame(game, r))
            continue;
        text += SheetMessages::tagLetter(context.tag(r));
        otherBall = otherBall || context.ballOf(r, 0, lists) != lists.first ||
                    (records::hasSecondThrow(game, r) && context.ballOf(r, 1, lists) != lists.second);
    }
    if (otherBall)
        text += SheetMessages::otherBallMark();
    return text;
}

QString ballFrames(const ThrowContext& context, const scoring::Game& game,
                   const GameBalls& lists) {
    QStringList out;
    for (int kind = 0; kind < 2; ++kind) {
        // Runs of frames of one ball; a frame's ball is its first rack's
        // (a second throw's: its first rack with one).
        QString ball;
        int start = -1, last = -1;
        // Writes out the open run with frames counted from 1. With no run open it does nothing, so
        // it can be called at any boundary.
        const auto close = [&] {
            if (start < 0)
                return;
            out << SheetMessages::ballFrames(kind, ball, start + 1, last + 1);
            start = -1;
        };
        for (int f = 0; f < scoring::kFrames; ++f) {
            std::optional<QString> b;
            const int to = f == scoring::kFrames - 1 ? kRacks - 1 : f;
            for (int r = f; r <= to && !b; ++r) {
                if (!rackInGame(game, r) || (kind == 1 && !records::hasSecondThrow(game, r)))
                    continue;
                b = context.ballOf(r, kind, lists);
            }
            if (!b)
                continue; // no throw of the kind: a run goes on over it
            // The list's own ball is not reported, but it still ends a run of another ball.
            if (*b == lists.of(kind)) {
                close();
                continue;
            }
            if (start >= 0 && *b != ball)
                close();
            if (start < 0) {
                start = f;
                ball = *b;
            }
            // Moves only on frames that have a throw of the kind. Second throws with one ball in
            // frames 2 and 5, with strikes between, read 2-5; strikes after 5 do not lengthen the
            // run.
            last = f;
        }
        close();
    }
    return out.join(QStringLiteral("  "));
}

void ThrowContext::clear() {
    // The count must survive the reset: starting again at 0 could repeat a number a reader has
    // already seen and hide the change.
    const unsigned revision = revision_;
    *this = ThrowContext();
    revision_ = revision + 1;
}

std::uint32_t throwShape(const scoring::Game& game) {
    // Bits 0 to 11 mark the racks thrown at, bits 12 to 23 those with a second throw.
    std::uint32_t shape = 0;
    for (int r = 0; r < kRacks; ++r) {
        if (rackInGame(game, r))
            shape |= 1u << r;
        if (records::hasSecondThrow(game, r))
            shape |= 1u << (r + kRacks);
    }
    return shape;
}

void ThrowContext::nextGame() {
    // Both values are copied out first because clear() wipes them. The lane passed on is always
    // one of the parsed lanes, so setLanes does not refuse it; text that does not parse leaves the
    // new game without lanes.
    const QString lanes = lanes_;
    const std::optional<int> first = rackLanes_[0];
    clear();
    const std::optional<records::Lanes> l = records::parseLanes(lanes);
    if (!l)
        return;
    setLanes(lanes, nextGameFirstLane(*l, first));
}

// The lanes text and the rack lanes are taken as stored, not derived again through setLanes. The
// one step of the revision in clear() covers the whole load.
void ThrowContext::load(const records::RackContexts& racks, const QString& lanes,
                        const scoring::Game& game) {
    clear();
    lanes_ = lanes;
    // A stored "" is the list's ball: a change only where the stored ball
    // is not the one the throw before of the kind had.
    QString before[2];
    for (int r = 0; r < kRacks; ++r) {
        const records::RackContext& c = racks[size_t(r)];
        tags_[size_t(r)] = c.tag;
        rackLanes_[size_t(r)] = c.lane;
        if (!rackInGame(game, r))
            continue;
        const QString stored[2] = {c.ball1, c.ball2};
        for (int kind = 0; kind < 2; ++kind) {
            if (kind == 1 && !records::hasSecondThrow(game, r))
                continue;
            // First balls stored as "", B03, B03, "" become two changes: B03 at the second rack
            // and "" at the fourth. Leading empty balls record nothing, as before[] starts empty.
            if (stored[kind] != before[kind])
                chosen_[size_t(r)][size_t(kind)] = stored[kind];
            before[kind] = stored[kind];
        }
    }
}

QString ThrowContext::ballOf(int rack, int kind, const GameBalls& lists) const {
    // The nearest change at or before the rack wins. An empty one stops the walk too, which is how
    // a throw returns to the list's ball after another was chosen.
    for (int r = std::min(rack, kRacks - 1); r >= 0; --r) {
        if (const auto& c = chosen_[size_t(r)][size_t(kind)])
            return c->isEmpty() ? lists.of(kind) : *c;
    }
    return lists.of(kind);
}

// Later throws follow only up to the next rack with a choice of its own for this kind. A rack or
// kind out of range throws std::out_of_range.
void ThrowContext::choose(int rack, int kind, const QString& id) {
    chosen_.at(size_t(rack)).at(size_t(kind)) = id;
    ++revision_;
}

std::optional<QString> ThrowContext::step(int rack, int kind, const QStringList& registered,
                                          int by, const GameBalls& lists) {
    if (registered.isEmpty())
        return std::nullopt;
    const qsizetype n = registered.size();
    const qsizetype at = registered.indexOf(ballOf(rack, kind, lists));
    // A ball that is not registered steps to the first one going forward and the last going back.
    // The added n keeps the remainder from being negative: with three balls, back from index 0
    // gives (-1 + 3) % 3 = 2.
    const qsizetype to = at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n;
    choose(rack, kind, registered[to]);
    return registered[to];
}

// A rack holds one tag, so a different tag replaces the old one.
void ThrowContext::toggleTag(int rack, const QString& tag) {
    QString& t = tags_.at(size_t(rack));
    t = t == tag ? QString() : tag;
    ++revision_;
}

ThrowContext::LanesProblem ThrowContext::setLanes(const QString& text, std::optional<int> first) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        // A first lane without any lanes has nothing to belong to; blank text alone removes the
        // lanes from all racks.
        if (first)
            return FirstNotOnLanes;
        lanes_.clear();
        rackLanes_ = {};
        ++revision_;
        return NoProblem;
    }
    const std::optional<records::Lanes> l = records::parseLanes(trimmed);
    if (!l)
        return LanesNotOfForm;
    const int start = first.value_or(l->left);
    // For a single lane l->right is empty and equals no number, so only the lane itself passes.
    // Both checks come before the first write, which keeps a refused entry from changing anything.
    if (start != l->left && start != l->right)
        return FirstNotOnLanes;
    lanes_ = records::lanesText(*l);
    for (int r = 0; r < kRacks; ++r)
        rackLanes_[size_t(r)] = records::frameLane(*l, start, r);
    ++revision_;
    return NoProblem;
}

// Racks not thrown at keep an empty row, even when a ball, tag or lane is already set for them
// here. An empty ball in a row stands for the list's ball, as load reads it.
records::RackContexts ThrowContext::racks(const scoring::Game& game,
                                          const GameBalls& lists) const {
    records::RackContexts out;
    for (int r = 0; r < kRacks; ++r) {
        if (!rackInGame(game, r))
            continue;
        records::RackContext& c = out[size_t(r)];
        const QString b1 = ballOf(r, 0, lists);
        if (b1 != lists.first)
            c.ball1 = b1;
        if (records::hasSecondThrow(game, r)) {
            const QString b2 = ballOf(r, 1, lists);
            if (b2 != lists.second)
                c.ball2 = b2;
        }
        c.lane = rackLanes_[size_t(r)];
        c.tag = tags_[size_t(r)];
    }
    return out;
}

// Tests whether a choice is present, not whether it differs: choosing the list's ball again still
// counts.
bool ThrowContext::any() const {
    if (!lanes_.isEmpty())
        return true;
    for (int r = 0; r < kRacks; ++r) {
        if (!tags_[size_t(r)].isEmpty() || rackLanes_[size_t(r)] || chosen_[size_t(r)][0] ||
            chosen_[size_t(r)][1])
            return true;
    }
    return false;
}

} // namespace pinvora::sheet
