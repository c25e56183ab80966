#pragma once
// Switching to another bowler from the sheet, as the database chooser
// changes the file: the database is never switched while the program runs.
// The other file is named as the one in use and the program starts again
// on it, with start-up's lock, version check and day's copy.

#include <QString>
#include <functional>
#include <optional>

namespace pinvora::platform {
class Ui;
}

namespace pinvora::team {

// Whether the bowler's file can be opened as start-up would open it (its
// lock, then the file with its version and make-up), without writing to
// it: nothing, or the text that names it with its reason.
std::optional<QString> openProblem(const QString& file);

struct SwitchSteps {
    // Whether the game on the sheet is not registered as shown.
    std::function<bool()> sheetUnregistered;
    // Stores the file as the one to open at start-up (DBPath), on the disk
    // at once; false when it could not be stored.
    std::function<bool(const QString& file)> storeFileInUse;
    QString settingsFile; // named when it cannot be written
};

// Asks first (No the default) when the sheet's game is not registered as
// shown; a file that cannot be opened is named and nothing changes; else
// the file is stored as the one in use and the program starts again on it.
// True when the program was ended for the switch.
bool switchBowler(const QString& file, const QString& fileInUse, const SwitchSteps& steps,
                  platform::Ui& ui);

} // namespace pinvora::team
