#pragma once
// Which shape a database file has, as its PRAGMA user_version says. Files
// made before files had a version say 0; each step below brings a file from
// the version before it to its own. A file newer than kFileVersion is one
// this program does not know and never changes.

#include <QStringList>
#include <vector>

namespace pinvora::platform {

// The version this program makes and brings older files up to.
inline constexpr int kFileVersion = 2;

struct Migration {
    int version;            // the file's version after the step
    QStringList statements; // run in order, in one transaction with the version
};

// Every step, oldest first; the last one's version is kFileVersion. A new
// file is built as a version 0 file and then taken through every step, so
// that new and brought-up files have one shape.
const std::vector<Migration>& migrations();

} // namespace pinvora::platform
