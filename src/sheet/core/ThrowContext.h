#pragma once
// What each throw of the game on the sheet was bowled with and on: the ball
// of every throw, the tag of each rack's first ball and the lane of each
// rack. The rules of entering them live here; the window draws them and
// forwards its keys and clicks.
//
// A throw keeps the ball of the throw before it of the same kind (first
// throw at a rack, second throw) until the user changes it; before any
// change a throw is of the game's ball of its kind (the two ball lists).
// What the game stores for a rack is only what differs from the lists.

#include "format/core/RecordFields.h"
#include "sheet/core/BallEntry.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace pinvora::sheet {

// The game's balls as its two lists say: of a first throw, of a second.
struct GameBalls {
    QString first, second;
    const QString& of(int kind) const { return kind == 0 ? first : second; }
};

// The rack whose first ball a tag key tags at this place of the entry: the
// rack being finished when at its second ball, else that of the last first
// ball thrown; none before the first ball.
std::optional<int> tagRack(const SheetModel& sheet, BallPosition at);

class ThrowContext;

// The lane the next game of a night starts on after a game on these lanes
// that started on `first`: the other lane of a pair, the one lane else;
// the pair's left lane when the first is not known.
int nextGameFirstLane(const records::Lanes& lanes, std::optional<int> first);

// What a frame (0..9) shows of its racks: its lane, the letters of its
// tags and the balls of its throws where they differ from the lists, in
// that order; empty for a frame of none.
QString frameContextText(const ThrowContext& context, const scoring::Game& game,
                         const GameBalls& lists, int frame);

// The same as short as a frame's caption line leaves room for: its lane,
// its tags' letters and a mark when a throw's ball differs.
QString frameContextShort(const ThrowContext& context, const scoring::Game& game,
                          const GameBalls& lists, int frame);

// The frames whose throws of a kind are of a ball other than the list's,
// by ball, in frame order: "B03 7-10F" (with "/" before a second throw's
// ball); empty when every throw is of the lists.
QString ballFrames(const ThrowContext& context, const scoring::Game& game,
                   const GameBalls& lists);

class ThrowContext {
public:
    enum LanesProblem { NoProblem, LanesNotOfForm, FirstNotOnLanes };

    // Nothing chosen, tagged or laned: the game as its lists say.
    void clear();
    // The next game of the night: the same lanes, its first frame on the
    // other lane than this game's first (on a pair); every throw on the
    // game's lists again, no tag.
    void nextGame();
    // A stored game's rows and lanes; the rows' balls become the changes
    // of ball that give them.
    void load(const records::RackContexts& racks, const QString& lanes,
              const scoring::Game& game);

    // The ball of a throw (kind 0: first throw at the rack, 1: second).
    QString ballOf(int rack, int kind, const GameBalls& lists) const;
    // The ball chosen for a throw; later throws of the kind keep it.
    void choose(int rack, int kind, const QString& id);
    // The next (by 1) or previous (by -1) of the registered balls for a
    // throw, chosen; none when no ball is registered.
    std::optional<QString> step(int rack, int kind, const QStringList& registered, int by,
                                const GameBalls& lists);

    const QString& tag(int rack) const { return tags_.at(size_t(rack)); }
    // The tag set, or cleared when the rack has it already.
    void toggleTag(int rack, const QString& tag);

    // The game's lanes ("13-14", "13" or "") and its first frame's lane
    // (for a pair, its left lane when none is given); every rack's lane
    // follows from them. Nothing changes on a problem.
    LanesProblem setLanes(const QString& text, std::optional<int> first = std::nullopt);
    const QString& lanes() const { return lanes_; }
    std::optional<int> laneOf(int rack) const { return rackLanes_.at(size_t(rack)); }

    // The rows the game stores: for every rack thrown at, its balls where
    // they differ from the lists (a second throw's only where there is one),
    // its lane and its tag.
    records::RackContexts racks(const scoring::Game& game, const GameBalls& lists) const;
    // Whether anything is entered beyond the lists.
    bool any() const;
    // Changes with every change of what is entered (not on a refused one).
    unsigned revision() const { return revision_; }

private:
    // The chosen ball of each throw; "" chooses the list's ball again.
    std::array<std::array<std::optional<QString>, 2>, scoring::kRacks> chosen_{};
    std::array<QString, scoring::kRacks> tags_{};
    std::array<std::optional<int>, scoring::kRacks> rackLanes_{};
    QString lanes_;
    unsigned revision_ = 0;
};

// Which racks of the game are thrown at and have a second throw, a bit
// each: what a frame's text depends on of the pins.
std::uint32_t throwShape(const scoring::Game& game);

} // namespace pinvora::sheet
