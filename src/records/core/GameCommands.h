#pragma once
// The score sheet's commands on stored games: 登録 (Register), 削除 (Delete),
// ">>" (Next), "<<" (Previous), and loading the current game (ShowGameRecord).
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

private:
    // The key boxes as a key, or the message and nothing.
    bool readKey(GameKey& key);
    void step(bool forward);
    // Adds the sheet's game; another program's game of the same key, added
    // while the question was open, is named as such.
    void addNew(const GameKey& key, const GameRecord& row);

    SheetPort& sheet_;
    GameStore& store_;
    platform::Ui& ui_;
};

} // namespace pinvora::records
