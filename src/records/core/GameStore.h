#pragma once
// The stored games (table Score) in the order of index DateNo: gamedate,
// then gameno. One game may be current; the score sheet's commands and the
// search window share that place. The store works by key (keyset seeks on
// the index) and never loads the table into memory.
//
// The place, as the windows rely on it:
// - Right after opening, the first game is current (none on an empty table).
// - A failed find leaves no game current; next() and previous() then throw
//   NoCurrentRecord, and so do currentGame(), update() and remove().
// - Past the last game next() leaves none current with atEnd(), before the
//   first previous() leaves none current with atStart(); a further move
//   throws NoCurrentRecord. first() and last() on an empty table leave none
//   current with both.
// - After remove() none is current; next() goes to the game after the
//   removed one and previous() to the one before it.
// - add() leaves the place as it was (a failed find: none current);
//   update() keeps the game current, read back as stored.
// - A write that fails changes neither the file nor the place, so the same
//   write can simply be tried again (after a fresh find when another
//   program changed the game).
// - Stepping visits every game in the index's order, games with a null
//   date or number (possible only in files made elsewhere) first. There is no half-made change to
//   drop: every write takes the whole row at once.
// The Database must outlive the store.

#include "records/core/GameRecord.h"

#include <QDateTime>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pinvora::platform {
class Database;
}

namespace pinvora::records {

// A row as the search list shows it.
struct GameListRow {
    GameKey key;
    QVariant gameScore; // GameScore as stored; null when it is empty
};

class GameStore {
public:
    // Throws DbError when the table cannot be read.
    explicit GameStore(platform::Database& db);
    ~GameStore();
    GameStore(const GameStore&) = delete;
    GameStore& operator=(const GameStore&) = delete;

    // ---- the place
    bool find(const GameKey& key); // the game becomes current; false: none has the key
    void first();
    void last();
    void next();
    void previous();
    bool atStart() const;
    bool atEnd() const;
    bool hasCurrent() const;
    std::optional<GameKey> currentKey() const;
    // As a successful find; throws NoCurrentRecord (none current then) when
    // no game has the key.
    void moveTo(const GameKey& key);

    // The current game, read and checked as it is shown: DbError on the
    // first faulty field (readGame), NoCurrentRecord when none is current.
    GameRecord currentGame() const;
    // The current game's GameScore as stored (null when empty or none is current).
    QVariant currentGameScore() const;
    platform::Database& database() const;
    // A game from the sheet with what the current game holds that the sheet
    // has no box for (the fields, the child rows), as far as those read; a
    // current game that is damaged elsewhere keeps what can be read of it.
    GameRecord keepingStored(const GameRecord& fromSheet) const;

    // ---- writes: each one transaction, committed on return (DbError when
    // the file refuses it, or when it would not change exactly one game)
    void add(const GameRecord& row);
    // The current game, exactly as it was looked up: when another program
    // has removed it (RecordDeleted) or changed it (ChangedByOther) since,
    // nothing is written. The key stays as stored. The game as it was goes
    // into the history first, in the same transaction, with the time and
    // the cause; the history row's id is returned. A history row that
    // cannot be written fails the whole change.
    qint64 update(const GameRecord& row, ReplacedBy by = ReplacedBy::Update);
    qint64 remove(ReplacedBy by = ReplacedBy::Delete); // the current game, on the same terms
    // The clock the history's times come from (the local time by default).
    void setClock(std::function<QDateTime()> now);

    // Whether a game has the key, as the file is now; the place stays.
    bool contains(const GameKey& key) const;

    // ---- the search list
    qint64 count() const; // kept until this or another connection changes the file
    // Ascending, strictly after the key (from the first game without one).
    std::vector<GameListRow> rowsAfter(const std::optional<GameKey>& after, int limit) const;
    // Descending, strictly before the key (from the last game without one).
    std::vector<GameListRow> rowsBefore(const std::optional<GameKey>& before, int limit) const;
    // Ascending, from the offset-th game.
    std::vector<GameListRow> rowsAt(qint64 offset, int limit) const;
    // The number of games before the key.
    qint64 offsetOf(const GameKey& key) const;

    // The highest game number stored for the date ("2019/05/12"); none when
    // no numbered game has that date. The place stays.
    std::optional<qint32> highestNumber(const QString& date) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace pinvora::records
