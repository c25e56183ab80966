#pragma once
// The score sheet's commands on stored games: 登録 (Register), 削除 (Delete),
// ">>" (Next), "<<" (Previous), loading the current game (ShowGameRecord)
// and starting the next game of a series on the same date (NextGame).
// They work through the shared game store and reach the person only
// through Ui.

#include "records/core/GameRecord.h"
#include "records/core/SheetPort.h"

#include <functional>
#include <optional>

namespace pinvora::platform {
class Ui;
} // namespace pinvora::platform

namespace pinvora::records {

class GameStore;
struct HistoryEntry;

class GameCommands {
public:
    GameCommands(SheetPort& sheet, GameStore& store, platform::Ui& ui);

    void Register();       // 登録 (Command5)
    void Delete();         // 削除 (Command4)
    void Next();           // ">>" (Command7)
    void Previous();       // "<<" (Command6)
    void ShowGameRecord(); // the store's current game onto the sheet
    // The next game of the sheet's date: the sheet cleared for it, its
    // number one more than the highest stored for that date (1 when there
    // is none). A game on the sheet that is not stored as shown is lost by
    // this, so the user is asked first.
    void NextGame();
    // Whether the game on the sheet is not stored as shown (something is
    // on it that 登録 would still have to write). Throws DbError.
    bool shownGameUnregistered() { return sheetUnregistered(sheet_.sheetValues()); }
    // Whether the sheet may close: a game on it that is not stored as shown
    // is lost by closing, so the user is asked first (No the default).
    bool mayClose();
    // Ctrl+Z: takes back the last 登録 or 削除 of this run after a question
    // that names the game and its score. An update or a delete brings the
    // game it replaced back; an add removes the added game. Either keeps
    // what it replaces in the history.
    void Undo();
    // Runs a window that may store games in this file besides the sheet
    // (the team night). A new game on the sheet with nothing typed on it,
    // whose number that window has taken, moves on past the highest number
    // of its date, as the next game does.
    void AroundOtherWrites(const std::function<void()>& run);
    // A kept game onto the sheet as it was, to be registered again.
    void ShowKept(const HistoryEntry& kept);
    // Puts a kept game back into the file; when a game has its key, the
    // user is asked first (No the default) and that game is kept in turn.
    void BringBack(const HistoryEntry& kept);

private:
    // The key boxes as a key, or the message and nothing.
    bool readKey(GameKey& key);
    // Whether the sheet holds a game that its key does not store as shown.
    bool sheetUnregistered(const SheetValues& values);
    void step(bool forward);
    // Adds the sheet's game; another program's game of the same key, added
    // while the question was open, is named as such.
    void addNew(const GameKey& key, const GameRecord& row);

    // The last change of this run that Undo takes back.
    struct LastChange {
        enum class Kind { Added, Replaced, Deleted } kind;
        GameKey key;
        qint64 kept = 0; // the history row of the game it replaced
    };
    std::optional<LastChange> last_;

    SheetPort& sheet_;
    GameStore& store_;
    platform::Ui& ui_;
};

} // namespace pinvora::records
