/*
 * Carries out the sheet's commands on stored games: register, delete, step through, start the next
 * game, undo and bring back. The sheet supplies the typed values, the store keeps a current game
 * that find() and the moves set, and the user is asked before a stored game is replaced or
 * removed. Register and Delete note their change in last_ once the store call has succeeded, and
 * Undo takes back that one change. A DbError ends as a message or as a cautious answer, except
 * that one thrown by the callback of AroundOtherWrites passes through.
 */
#include "records/core/GameCommands.h"

#include "platform/core/DbError.h"
#include "platform/core/StoredValue.h"
#include "platform/core/Ui.h"
#include "records/core/GameHistory.h"
#include "records/core/GameRecord.h"
#include "records/core/GameStore.h"
#include "records/core/RecordsMessages.h"

namespace pinvora::records {

using platform::DbError;
using M = RecordsMessages;

GameCommands::GameCommands(SheetPort& sheet, GameStore& store, platform::Ui& ui)
    : sheet_(sheet), store_(store), ui_(ui) {}

// `key` is filled in only on success; on failure the user has already been told, so callers just
// return.
bool GameCommands::readKey(GameKey& key) {
    const SheetValues v = sheet_.sheetValues();
    // A box of blanks passes the emptiness test but is no number either;
    // both get the same request.
    const auto date = dateKey(v.year, v.month, v.day);
    const auto no = numberKey(v.gameNo);
    if (v.year.isEmpty() || v.month.isEmpty() || v.day.isEmpty() || v.gameNo.isEmpty() || !date ||
        !no) {
        ui_.message(M::enterDateAndNumber());
        return false;
    }
    key.date = *date;
    key.no = *no;
    return true;
}

void GameCommands::Register() {
    GameKey key;
    if (!readKey(key))
        return;
    try {
        // Runs before the sheet is read again for the record, so the stored row is taken from the
        // sheet as it stands after the calculation.
        sheet_.CalcScore();
        const bool stored = store_.find(key);
        if (!ui_.ask(stored ? M::askUpdate() : M::askAddNew()))
            return;
        // Every value is converted before anything is written.
        const GameRecord row = gameRecord(sheet_.sheetValues());
        if (stored) { // the game keeps its key, and what the sheet has no box for
            // The returned id names the history entry of the replaced game; Undo looks that entry
            // up later. If the update throws, last_ still holds the change before it.
            const qint64 kept = store_.update(store_.keepingStored(row));
            last_ = LastChange{LastChange::Kind::Replaced, key, kept};
        } else {
            addNew(key, row);
            // An added game replaced nothing, so there is no history id; Undo looks at the kind
            // first and does not use the 0.
            last_ = LastChange{LastChange::Kind::Added, key, 0};
        }
    } catch (const DbError& e) {
        ui_.message(e.text());
    }
}

void GameCommands::addNew(const GameKey& key, const GameRecord& row) {
    try {
        store_.add(row);
    } catch (const DbError& e) {
        // No game had the key when the question was asked.
        if (e.number() == platform::dberr::DuplicateKey && store_.contains(key))
            throw DbError(e.number(), M::gameAddedElsewhere(key.date, key.no));
        // Any other failure, or a duplicate that is not this game's key, goes on unchanged to the
        // handler in Register.
        throw;
    }
}

void GameCommands::Delete() {
    GameKey key;
    if (!readKey(key))
        return;
    try {
        if (!store_.find(key)) {
            ui_.message(M::noSuchGame(key.date, key.no));
            return;
        }
        if (!ui_.ask(M::askDelete(key.date, key.no)))
            return;
        // remove() takes no key: it deletes the current game, which is the one find() has just
        // settled on.
        const qint64 kept = store_.remove();
        last_ = LastChange{LastChange::Kind::Deleted, key, kept};
    } catch (const DbError& e) {
        ui_.message(e.text());
    }
}

// Shows whatever game is current in the store, so callers have to place the store on the right
// game first.
void GameCommands::ShowGameRecord() {
    try {
        // The whole game is read and checked before the sheet changes, so
        // a faulty record leaves the sheet as it was.
        sheet_.showStoredGame(sheetGame(store_.currentGame()));
    } catch (const DbError& e) {
        ui_.message(e.text());
    }
}

// The inner handlers turn a failed move into a jump to the first game. Only when that jump fails
// as well does the outer one report the error and leave the sheet alone.
void GameCommands::step(bool forward) {
    try {
        // A move that fails (no current game, for instance) goes on from
        // the first game.
        try {
            if (forward)
                store_.next();
            else
                store_.previous();
        } catch (const DbError&) {
            store_.first();
        }
        // A move beyond either end is brought back to the outermost game, so Next on the last game
        // shows that game again.
        try {
            if (forward && store_.atEnd())
                store_.last();
            else if (!forward && store_.atStart())
                store_.first();
        } catch (const DbError&) {
            store_.first();
        }
    } catch (const DbError& e) {
        ui_.message(e.text());
        return;
    }
    if (!store_.hasCurrent()) {
        // Only an empty table leaves no game to show.
        ui_.message(M::noData());
        return;
    }
    ShowGameRecord();
}

void GameCommands::Next() {
    step(true);
}

void GameCommands::Previous() {
    step(false);
}

namespace {

// Nothing typed: every pin standing and no foul.
bool emptyGame(const scoring::Game& game) {
    // Looks at pins and fouls only; a sheet with just a date, a ball or other values filled in
    // still counts as empty.
    for (int j = 0; j < scoring::kRacks; ++j) {
        if (game.fouls[size_t(j)])
            return false;
        for (auto pin : game.pins[size_t(j)]) {
            if (pin != scoring::Standing)
                return false;
        }
    }
    return true;
}

} // namespace

// True when the sheet holds a game that would be lost: something is typed, and it either cannot be
// converted, has no stored game under its key, or differs from that game. The find() call also
// moves the store's current game.
bool GameCommands::sheetUnregistered(const SheetValues& values) {
    if (emptyGame(values.game))
        return false;
    // The game as 登録 would write it; one that cannot be written is not stored.
    GameRecord shown;
    try {
        shown = gameRecord(values);
    } catch (const DbError&) {
        return true;
    }
    if (!store_.find(shown.key))
        return true;
    return !showsStored(shown, store_.currentGame());
}

void GameCommands::NextGame() {
    const SheetValues v = sheet_.sheetValues();
    const auto date = dateKey(v.year, v.month, v.day);
    if (v.year.isEmpty() || v.month.isEmpty() || v.day.isEmpty() || !date) {
        ui_.message(M::enterDate());
        return;
    }
    try {
        if (sheetUnregistered(v) && !ui_.askDefaultNo(M::askLeaveUnregistered()))
            return;
        const std::optional<qint32> highest = store_.highestNumber(*date);
        // Checked before adding 1, which would overflow a 32-bit number at the top of the range.
        if (highest && *highest == platform::kInt32Range.hi) {
            ui_.message(M::noNumberAfter(*date, *highest));
            return;
        }
        // Counts on from the day's highest number and does not fill gaps: with games 1, 2 and 7
        // stored the next is 8, and a day without games starts at 1.
        sheet_.startNextGame(QString::number(highest ? *highest + 1 : 1));
    } catch (const DbError& e) {
        ui_.message(e.text());
    }
}

// Runs `run` and afterwards moves an untouched new game to a free number if its own number was
// taken meanwhile. With the sheet at a fresh game 4 and games 4 to 6 added by `run`, the sheet
// goes on to 7.
void GameCommands::AroundOtherWrites(const std::function<void()>& run) {
    // The sheet's key, when the sheet holds a new game with nothing typed.
    const auto freshKey = [this]() -> std::optional<GameKey> {
        const SheetValues v = sheet_.sheetValues();
        const auto date = dateKey(v.year, v.month, v.day);
        const auto no = numberKey(v.gameNo);
        if (!emptyGame(v.game) || !date || !no)
            return std::nullopt;
        return GameKey{*date, *no};
    };
    std::optional<GameKey> before;
    try {
        before = freshKey();
        if (before && store_.contains(*before))
            before.reset(); // a stored game is shown: it stays
    } catch (const DbError&) {
        before.reset();
    }
    // Stands outside both try blocks: it runs even when the store could not be asked beforehand,
    // and its own exceptions reach the caller.
    run();
    try {
        // The sheet is read again because `run` may have changed it; it is renumbered only if it
        // still shows the same empty game and that key is now stored.
        if (!before || freshKey() != before || !store_.contains(*before))
            return;
        const std::optional<qint32> highest = store_.highestNumber(before->date);
        if (highest && *highest < platform::kInt32Range.hi)
            sheet_.startNextGame(QString::number(*highest + 1));
    } catch (const DbError& e) {
        ui_.message(e.text());
    }
}

// Asks only when closing would lose something, and true means the window may close.
bool GameCommands::mayClose() {
    try {
        return !sheetUnregistered(sheet_.sheetValues()) ||
               ui_.askDefaultNo(M::askCloseUnregistered());
    } catch (const DbError&) {
        // The file cannot tell: the game may not be stored.
        return ui_.askDefaultNo(M::askCloseUnregistered());
    }
}

namespace {

QString scoreText(const QVariant& score) {
    return score.isNull() ? QStringLiteral("-") : score.toString();
}

} // namespace

void GameCommands::Undo() {
    if (!last_) {
        ui_.message(M::nothingToUndo());
        return;
    }
    const LastChange change = *last_;
    try {
        GameHistory history(store_.database());
        if (change.kind == LastChange::Kind::Added) {
            // The game may have gone since it was added; then there is nothing to take back and
            // last_ is cleared.
            if (!store_.find(change.key)) {
                ui_.message(M::noSuchGame(change.key.date, change.key.no));
                last_.reset();
                return;
            }
            // Saying no keeps last_, so the same undo can be asked for again.
            if (!ui_.askDefaultNo(M::askUndoAdd(change.key.date, change.key.no,
                                                scoreText(store_.currentGameScore()))))
                return;
            store_.remove();
            last_.reset();
            return;
        }
        // Replaced and deleted games are both restored from the history entry kept at the time. If
        // that entry no longer exists the undo is given up for good.
        const std::optional<HistoryEntry> kept = history.entry(change.kept);
        if (!kept) {
            ui_.message(M::notKeptAnyMore(change.key.date, change.key.no));
            last_.reset();
            return;
        }
        if (!ui_.askDefaultNo(M::askUndoChange(change.key.date, change.key.no,
                                               scoreText(kept->gameScore()))))
            return;
        history.bringBack(store_, *kept);
        // Cleared only after the store call went through; a DbError before this point leaves the
        // undo available for another try.
        last_.reset();
        ShowGameRecord();
    } catch (const DbError& e) {
        ui_.message(e.text());
    }
}

// Puts the kept game on the sheet only; nothing is written to the store.
void GameCommands::ShowKept(const HistoryEntry& kept) {
    try {
        sheet_.showStoredGame(sheetGame(GameHistory::gameOf(kept)));
    } catch (const DbError& e) {
        ui_.message(e.text());
    }
}

void GameCommands::BringBack(const HistoryEntry& kept) {
    try {
        const GameKey key = kept.key();
        // The question is needed only when a game now stored under the key would be replaced; a
        // key that is free is filled without asking.
        if (store_.contains(key) &&
            !ui_.askDefaultNo(M::askBringBackOver(key.date, key.no, scoreText(kept.gameScore()))))
            return;
        GameHistory(store_.database()).bringBack(store_, kept);
        ShowGameRecord();
    } catch (const DbError& e) {
        ui_.message(e.text());
    }
}

} // namespace pinvora::records
