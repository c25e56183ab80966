/*
 * Picks the path a save dialog starts with: the name's ending chooses the kind, the kind chooses
 * the folder, and the suggested name is joined to it.
 */
#include "platform/core/SaveFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pinvora::platform {

SavedKind savedKindOf(const QString& fileName) {
    // The dot is part of each ending and case is ignored: "chart.PNG" is a picture, a bare "png" a
    // document.
    static const char* const pictures[] = {".png", ".jpg", ".jpeg", ".svg", ".bmp"};
    for (const char* ending : pictures)
        if (fileName.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return SavedKind::Picture;
    return SavedKind::Document;
}

QString saveFolder(SavedKind kind) {
    const QString folder = QStandardPaths::writableLocation(
        kind == SavedKind::Picture ? QStandardPaths::PicturesLocation
                                   : QStandardPaths::DocumentsLocation);
    // Where no such folder is set, Qt names the home folder itself.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return QDir::cleanPath(folder);
    return QDir::homePath();
}

QString suggestedSavePath(const QString& suggested) {
    return suggestedSavePath(suggested, savedKindOf(suggested));
}

QString suggestedSavePath(const QString& suggested, SavedKind kind) {
    if (!suggested.isEmpty() && QDir::isAbsolutePath(suggested))
        return suggested;
    const QString folder = saveFolder(kind);
    // A relative suggestion keeps any subfolder it names: "a/b.csv" becomes "a/b.csv" below the
    // chosen folder.
    return suggested.isEmpty() ? folder : QDir(folder).filePath(suggested);
}

} // namespace pinvora::platform
