#pragma once
// Where a save dialog starts: the user's own folder for the kind of file,
// never the folder the program was started in.

#include <QString>

namespace pinvora::platform {

// Pictures go to the user's Pictures folder; PDF, CSV, HTML and every
// other file to the Documents folder.
enum class SavedKind { Picture, Document };

// By the name's ending (.png, .jpg, .jpeg, .svg, .bmp: a picture).
SavedKind savedKindOf(const QString& fileName);

// The user's Pictures or Documents folder (QStandardPaths) when it is
// there, else the home folder.
QString saveFolder(SavedKind kind);

// The suggested name in that folder. A suggestion with a folder of its own
// (an absolute path) stays as it is; an empty one is the folder alone.
QString suggestedSavePath(const QString& suggested);
QString suggestedSavePath(const QString& suggested, SavedKind kind);

} // namespace pinvora::platform
