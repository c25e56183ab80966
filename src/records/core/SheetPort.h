#pragma once
// What the game-record commands need of the score sheet. The sheet window
// implements it; tests of the commands use a small sheet of their own.

#include "format/core/RecordFields.h"
#include "scoring/core/Engine.h"

#include <QString>
#include <array>

namespace pinvora::records {

// The values of the sheet that make up a stored game.
struct SheetValues {
    QString year, month, day, gameNo; // the date and game number boxes as typed
    scoring::Game game;               // pins, foul boxes and the handicap box
    // From the sheet's last calculation (0 before any): the game's points
    // and the capped handicap total (scoring::ScoreResult::score, ::total).
    std::int16_t score = 0;
    std::int16_t total = 0;
    QString ball1Id, ball2Id; // ids read back from the two ball lists ("" = no ball)
    QString attribute;        // the attribute box as typed
    QString lanes;            // the game's lanes ("13-14", "13", "")
    RackContexts racks;       // each rack's balls, lane and tag as entered
};

// A stored game, read and checked in full before the sheet is touched.
struct StoredGame {
    std::array<bool, scoring::kRacks> fouls{};
    QString handicap;         // gameHDCP as text
    QString year, month, day; // characters 1-4, 6-7, 9-10 of gamedate
    QString gameNo;           // gameno as text
    std::array<scoring::Rack, scoring::kRacks> pins{};
    QString ball1Id, ball2Id; // NullToStr(BowlOption1/2), trimmed
    QString attribute;        // NullToStr(OptFlag2), not trimmed
    QString lanes;            // Lanes
    RackContexts racks;       // the game's rack rows
};

class SheetPort {
public:
    virtual ~SheetPort() = default;
    virtual SheetValues sheetValues() const = 0;
    // Recalculates the sheet (marks, points, handicap, total).
    virtual void CalcScore() = 0;
    // Puts a stored game on the sheet in the loading order (foul boxes first,
    // ..., pins last, ball lists by id) and recalculates.
    virtual void showStoredGame(const StoredGame& game) = 0;
    // The next game of a series: every pin standing and every foul box
    // clear as クリア leaves them, then calculated; the date, the balls, the
    // attribute and the handicap stay; the game number box gets the number.
    virtual void startNextGame(const QString& gameNo) = 0;
};

} // namespace pinvora::records
