#pragma once
// What a game was bowled in: the bowler of the file (table Bowler), the
// night (table Night: a date and an attribute, its venue, lanes, pattern and
// pinsetter) and each rack's ball, lane and tag (table Rack, rows of the
// game). Their rules, once, for the sheet, import, the tool and verify. A
// file of a version before these tables reads as one without any of it;
// every write runs in Database::write() and checks what it changed.

#include "format/core/RecordFields.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pinvora::platform {
class Database;
}

namespace pinvora::records {

// The lanes' forms (Lanes, parseLanes, frameLane) are the record format's.

// ---------------------------------------------------------------- the racks

// Whether a rack of the game has a second throw of its own: not after a
// strike, not the bonus rack after a spare in frame 10, never rack 12.
bool hasSecondThrow(const scoring::Game& game, int rackIndex);
// Whether a complete game throws at a rack at all: racks 1-10 always, the
// 11th after a strike or spare in the 10th frame, the 12th after two
// strikes there.
bool rackInGame(const scoring::Game& game, int rackIndex);

// The problems of a game's lanes and rack rows, one text each (a rack number
// outside 1-12, a ball id longer than five characters, a lane outside
// 1-999, an unknown tag, a second-throw ball on a rack with no second
// throw, lanes of neither form); none when every value may be stored.
std::vector<QString> contextProblems(const GameRecord& game);
// The problems of one rack row (Rack, Ball1, Ball2, Lane, Tag); the
// second-throw rule only when the game's pins are given.
std::vector<QString> rackRowProblems(const QVariantList& row, const scoring::Game* game);

// The ball a throw was of: the rack's own, else the game's ball of that
// kind (BowlOption1 for a first throw, BowlOption2 for a second; "" when
// that field is empty).
QString throwBall(const GameRecord& game, const RackContext& rack, int ball);

// The lanes of the game before one of a night: of the same day and
// attribute (trimmed), the highest number below `gameNo`; its lanes and its
// first rack's lane. Nothing when there is no such game or it has no lanes
// (or the file's version has none). Throws platform::DbError.
struct GameLanes {
    QString lanes;
    std::optional<int> firstLane;
};
std::optional<GameLanes> lanesOfGameBefore(platform::Database& db, const QString& date,
                                           const QString& attribute, int gameNo);

// ---------------------------------------------------------------- the bowler

inline constexpr int kBowlerNameWidth = 50;
struct Bowler {
    QString name;
    QString hand = QStringLiteral("right"); // "right" or "left"
    bool operator==(const Bowler&) const = default;
};
std::vector<QString> bowlerProblems(const Bowler& b);
// The file's bowler; nothing when none is set (or the file's version has no
// table Bowler yet). Throws platform::DbError.
std::optional<Bowler> readBowler(platform::Database& db);
// Sets the file's bowler: the problems, and nothing written; empty when done.
std::vector<QString> putBowler(platform::Database& db, const Bowler& b);

// ---------------------------------------------------------------- the nights

inline constexpr int kVenueWidth = 30, kPatternWidth = 30, kNotesWidth = 200;
inline constexpr int kPatternFeetMin = 20, kPatternFeetMax = 60;
struct Night {
    QString date;      // "YYYY/MM/DD"
    QString attribute; // trimmed; "" is a night too
    QString venue, lanes, pattern;
    std::optional<int> patternLength; // feet
    QString pinsetter;                // "free-fall", "string" or ""
    QString notes;
    bool recordsNothing() const {
        return venue.isEmpty() && lanes.isEmpty() && pattern.isEmpty() && !patternLength &&
               pinsetter.isEmpty() && notes.isEmpty();
    }
    bool operator==(const Night&) const = default;
};
const QStringList& pinsetters();
std::vector<QString> nightProblems(const Night& n);
// Every night of the file in date and attribute order; none before table Night.
std::vector<Night> readNights(platform::Database& db);
// The same with each row's id, for verify.
struct StoredNight {
    qint64 row = 0;
    Night night;
};
std::vector<StoredNight> readStoredNights(platform::Database& db);
std::optional<Night> findNight(platform::Database& db, const QString& date,
                               const QString& attribute);
// Stores the night (a night that records nothing is removed): the
// problems, and nothing written; empty when done.
std::vector<QString> putNight(platform::Database& db, const Night& n);
// The columns of table Night, in the table's order.
const QStringList& nightFieldNames();

} // namespace pinvora::records
