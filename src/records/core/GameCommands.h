#pragma once
// The score sheet's commands on stored games: 登録 (Register), 削除 (Delete),
// ">>" (Next), "<<" (Previous), loading the current game (ShowGameRecord)
// and starting the next game of a series on the same date (NextGame).
// They work through the shared game store and reach the person only
// through Ui.

#include "records/core/SheetPort.h"

namespace pinvora::platform {
class Ui;
} // namespace pinvora::platform

namespace pinvora::records {

class GameStore;
struct GameKey;
struct GameRecord;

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

private:
    // The key boxes as a key, or the message and nothing.
    bool readKey(GameKey& key);
    // Whether the sheet holds a game that its key does not store as shown.
    bool sheetUnregistered(const SheetValues& values);
    void step(bool forward);
    // Adds the sheet's game; another program's game of the same key, added
    // while the question was open, is named as such.
    void addNew(const GameKey& key, const GameRecord& row);

    SheetPort& sheet_;
    GameStore& store_;
    platform::Ui& ui_;
};

} // namespace pinvora::records
