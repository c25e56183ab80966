#pragma once
// Bowlers compared: the analysis figures of two to six bowlers' files over
// one selection of games, one column per bowler, by the analysis' own
// figures (stats/core/AnalysisRun.h).

#include "stats/core/AnalysisRun.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pinvora::team {

inline constexpr int kCompareMin = 2, kCompareMax = 6;

struct ComparedBowler {
    QString file;
    QString name;
    stats::AnalysisOutcome outcome; // Done: figures; NoData: its message
    std::optional<QString> problem; // the file could not be read: its name and reason
};

// The problem of the files to compare (too few, too many, one file twice);
// nothing when they may be compared.
std::optional<QString> compareProblem(const QStringList& files);

// Each file opened for reading in turn and analysed over the query's
// selection; a file that cannot be read is named with its reason and the
// others are still read.
std::vector<ComparedBowler> compareBowlers(const QStringList& files,
                                           const stats::StatsQuery& query);

// The rows of the comparison: each the caption of one of the analysis'
// figures, then its value for each bowler ("" where a bowler has none).
struct CompareRow {
    QString caption;
    QStringList values;
};
std::vector<CompareRow> compareRows(const std::vector<ComparedBowler>& bowlers);

} // namespace pinvora::team
