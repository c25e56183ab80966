#pragma once
// From a leave of the analysis to the frames it was left in: a second pass
// over the same selection that lists every spare chance of that leave
// (date, game number, frame, converted or not) with its game, and the
// texts of a game's score card. Qt Core / Qt SQL only.

#include "scoring/core/Engine.h"
#include "stats/core/LeaveRules.h"
#include "stats/core/StatsCalc.h"

#include <QString>
#include <array>
#include <vector>

namespace pinvora::platform {
class Database;
}

namespace pinvora::stats {

struct LeaveFrame {
    QString date; // gamedate as stored
    qint64 gameNo = 0;
    int frame = 1; // 1-10
    bool converted = false;
    scoring::Game game;
};

// The latest limit spare chances of leave in query's selection, in date
// order. Errors as runAnalysis throws them.
constexpr std::size_t kLeaveFramesShown = 500;
std::vector<LeaveFrame> leaveFrames(platform::Database& db, const StatsQuery& query, PinSet leave,
                                    std::size_t limit = kLeaveFramesShown);

// A game as its score card: each frame's marks ("X", "7 /", frame 10's
// three) and the points up to it.
struct CardTexts {
    std::array<QString, scoring::kFrames> marks;
    std::array<QString, scoring::kFrames> points;
    int score = 0;
};
CardTexts cardTexts(const scoring::Game& game);

} // namespace pinvora::stats
