#pragma once
// The score sheet's commands on stored games: 登録 (Register), 削除 (Delete),
// ">>" (Next), "<<" (Previous), and loading the current game (ShowGameRecord).
// They work through the shared cursor ScoreTable and reach the person only
// through Ui.

#include "records/core/SheetPort.h"

namespace pinvora::platform {
class ScoreTable;
class Ui;
} // namespace pinvora::platform

namespace pinvora::records {

class GameCommands {
public:
    GameCommands(SheetPort& sheet, platform::ScoreTable& table, platform::Ui& ui);

    void Register();       // 登録 (Command5)
    void Delete();         // 削除 (Command4)
    void Next();           // ">>" (Command7)
    void Previous();       // "<<" (Command6)
    void ShowGameRecord(); // the current record of ScoreTable onto the sheet

private:
    struct Key {
        QString date;
        qint32 no = 0;
    };
    // The key boxes as a key, or the message and nothing.
    bool readKey(Key& key);
    void AddGameRecord();
    void UpdateGameRecord();
    void writeRecord(bool adding); // AddNew (with the key) or Edit, the fields, Update
    void step(bool forward);

    SheetPort& sheet_;
    platform::ScoreTable& table_;
    platform::Ui& ui_;
};

} // namespace pinvora::records
