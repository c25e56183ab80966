#pragma once
// Where the user's games live: a database file in the user's own data
// folder, never the empty template that the build puts beside the program.

#include <QString>

namespace pinvora::app {

// The user's data folder (QStandardPaths::AppDataLocation).
QString userDataFolder();

// A first run: makes the user's data folder and, when it holds no
// pinvora.mdb, puts one there, copied from the empty database beside the
// executable (an existing file is never replaced). Returns the path of the
// folder's pinvora.mdb, where the chooser starts; empty when the folder
// cannot be made.
QString prepareUserData(const QString& exeFolder);

// Throws DbError when path names something that is there but is not a
// regular file (a pipe, a device, a socket): reading one could wait forever.
// Looks only at the name, never opens it.
void refuseIfNotRegularFile(const QString& path);

} // namespace pinvora::app
