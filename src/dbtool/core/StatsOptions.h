#pragma once
// The command line of "stats" and "report": FILE and the options that fill
// the statistics window's boxes, read in the order typed up to the first
// problem.

#include "stats/core/StatsCalc.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pinvora::dbtool {

struct StatsCommandLine {
    QString file;
    stats::StatsRequest boxes;
    bool help = false;
    bool json = false; // "--json", where the command takes it
};

// Reads args into r; the problem's text when there is one. takesJson: the
// command knows "--json". Without "--from" the range starts before any
// stored date, so that every game up to "--to" is taken.
std::optional<QString> readStatsCommandLine(const QStringList& args, StatsCommandLine& r,
                                            bool takesJson = false);

} // namespace pinvora::dbtool
