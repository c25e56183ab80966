#include "app/UserData.h"

#include "app/AppMessages.h"
#include "app/AppState.h"
#include "app/DBFileSet.h"
#include "platform/core/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace pinvora::app {

QString userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString prepareUserData(const QString& exeFolder) {
    const QString folder = userDataFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString file = joinPath(folder, kDefaultDbFile);
    const QString empty = joinPath(exeFolder, kDefaultDbFile);
    // QFile::copy never writes over a file that is there; a template that
    // is missing leaves the folder as it is.
    if (!QFileInfo::exists(file) && QFileInfo(empty).isFile())
        QFile::copy(empty, file);
    return file;
}

void refuseIfNotRegularFile(const QString& path) {
    const QFileInfo fi(path);
    if (fi.exists() && !fi.isFile() && !fi.isDir())
        throw platform::DbError(platform::dberr::CannotOpenFile,
                                AppMessages::notARegularFile(path));
}

} // namespace pinvora::app
