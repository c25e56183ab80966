#pragma once
// The command line of "stats" and "report": FILE and the options that fill
// the statistics window's boxes, read in the order typed up to the first
// problem.

#include "dbtool/core/DbToolCommand.h"
#include "stats/core/AnalysisDefinitions.h"
#include "stats/core/StatsCalc.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pinvora::dbtool {

struct StatsCommandLine {
    QString file;
    // With severalFiles every FILE of the line, in order (file stays empty).
    bool severalFiles = false;
    QStringList files;
    stats::StatsRequest boxes;
    bool help = false;
    bool json = false; // "--json", where the command takes it
    QString html;      // "--html OUT", where the command takes it
    // The definitions of the figures for one run, where the command takes
    // them: in place of the file's own where given.
    std::optional<bool> babySplits;                    // "--baby-splits yes|no"
    std::optional<stats::StrikeChances> strikeChances; // "--strike-chances frames|fresh_racks"
    std::optional<QStringList> leaveOut;               // "--leave-out CODE", repeatable
};

// The options that fill the boxes, in the order of the help; listed: with
// their help lines.
std::vector<Option> statsOptions(bool listed);

// Options are "--" words and "-h"; any other word is the FILE.
bool statsOptionWord(const QString& arg);

// Reads the command line into r; the problem's text when there is one.
// Without "--from" the range starts before any stored date, so that every
// game up to "--to" is taken.
std::optional<QString> readStatsCommandLine(CommandLine& line, StatsCommandLine& r);

} // namespace pinvora::dbtool
