#pragma once
// "pinvora-db" sub-commands that work on game records: create, verify,
// generate. (stats lives with the statistics.)

#include <QStringList>

class QTextStream;

namespace pinvora::records {

// args: the whole command line after the program name, e.g. {"verify", "f.mdb"}.
// Returns the exit status.
int runDbTool(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace pinvora::records
