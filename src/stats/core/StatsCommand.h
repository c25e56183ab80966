#pragma once
// "pinvora-db stats FILE [options]": the statistics window's calculation
// from the command line.

#include <QStringList>

class QTextStream;

namespace pinvora::stats {

// args: what follows "stats" on the command line. Returns the exit status.
int runStatsCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace pinvora::stats
