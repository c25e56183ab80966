#pragma once
// The state that start-up creates and that lives for the whole run: which
// database file is in use, whether the chooser runs from the running sheet,
// and the open database with its one shared store of games.

#include "platform/core/Database.h"
#include "records/core/GameStore.h"

#include <QString>
#include <memory>

namespace pinvora::app {

inline const QString kSetSection = QStringLiteral("PNVR-Set");
inline const QString kDbPathKey = QStringLiteral("DBPath");
// "1" once the key list has been shown by itself at a first start.
inline const QString kKeyListShownKey = QStringLiteral("KeyListShown");
inline const QString kDefaultDbFile = QStringLiteral("pinvora.mdb");

struct AppState {
    QString DbFilePath;       // full path of the database file in use
    bool DbPathSet = false;   // DbFilePath was stored or accepted and is to be opened
    bool DbResetMode = false; // the chooser was opened from the running sheet

    // Declared in this order so that the store goes before its database.
    std::unique_ptr<platform::Database> AppDatabase;
    std::unique_ptr<records::GameStore> Games;
};

} // namespace pinvora::app
