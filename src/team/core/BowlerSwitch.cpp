/*
 * Tries out a chosen database file, stores its path and restarts the program, stopping at the
 * first step that fails or that the user declines.
 */
#include "team/core/BowlerSwitch.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/FileLock.h"
#include "platform/core/Ui.h"
#include "team/core/Bowlers.h"
#include "team/core/TeamMessages.h"

#include <QFileInfo>

namespace pinvora::team {

std::optional<QString> openProblem(const QString& file) {
    try {
        // A folder, for example, exists without being a file and gets its own text; a missing path
        // passes this test and goes on to the lock and the open.
        if (!QFileInfo(file).isFile() && QFileInfo::exists(file))
            throw platform::DbError(platform::dberr::CannotOpenFile, TeamMessages::notAFile(file));
        const auto lock = platform::FileLock::shared(file);
        const auto db = platform::Database::open(file);
    } catch (const platform::DbError& e) {
        return TeamMessages::fileUnusable(bowlerName(file), file, e.text());
    }
    return std::nullopt;
}

bool switchBowler(const QString& file, const QString& fileInUse, const SwitchSteps& steps,
                  platform::Ui& ui) {
    if (sameFile(file, fileInUse)) {
        ui.message(TeamMessages::inUseNow(bowlerName(file)));
        return false;
    }
    try {
        if (steps.sheetUnregistered() && !ui.askDefaultNo(TeamMessages::notRegisteredQuestion()))
            return false;
    } catch (const platform::DbError& e) {
        ui.message(e.text());
        return false;
    }
    if (const auto problem = openProblem(file)) {
        ui.message(*problem);
        return false;
    }
    // Stored only once the file has proved to open, and before the restart, which is not given the
    // path itself.
    if (!steps.storeFileInUse(file)) {
        ui.message(TeamMessages::pathNotStored(steps.settingsFile));
        return false;
    }
    ui.restartProgram();
    return true;
}

} // namespace pinvora::team
