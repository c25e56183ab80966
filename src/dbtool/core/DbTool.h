#pragma once
// pinvora-db, the companion command-line tool: finds the command named first
// on the command line and runs it.

#include <QStringList>

class QTextStream;

namespace pinvora::dbtool {

// args: the whole command line after the program name, e.g. {"verify", "f.mdb"}.
// Returns the exit status (ExitCode of DbToolCommand.h).
int runDbTool(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace pinvora::dbtool
