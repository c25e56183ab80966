#pragma once
// Which shape a database file has, as its PRAGMA user_version says. Files
// made before files had a version say 0; each step below brings a file from
// the version before it to its own. A file newer than kFileVersion is one
// this program does not know and never changes.

#include "format/core/RecordFields.h"

#include <QStringList>
#include <vector>

namespace pinvora::platform {

// The version this program makes and brings older files up to.
using records::kDefinitionVersion;
using records::kFileVersion;

struct Migration {
    int version;            // the file's version after the step
    QStringList statements; // run in order, in one transaction with the version
};

// Every step, oldest first; the last one's version is kFileVersion. Each
// is what the record format declares for its version (a column added for a
// field that may be null, a table made for a child table), after what is
// written by hand for that version. A new file is built as a version 0
// file and then taken through every step, so that new and brought-up files
// have one shape.
std::vector<Migration> migrations();

// The statements that build a file of the given version (0 to
// kFileVersion) from nothing: the version-0 tables, every step up to it,
// and the version itself. New files are made by them with kFileVersion;
// the tests make older files by them.
QStringList fileStatements(int version);

} // namespace pinvora::platform
