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

// The statistics' request of a range typed as "Y[/M[/D]]" at each end, as
// "pinvora-db compare --from --to" reads it: an empty start is before any
// game, an empty end after every one.
stats::StatsRequest compareRequest(const QString& from, const QString& to);

// The rows of the comparison: each the caption of one of the analysis'
// figures, then its value for each bowler ("" where a bowler has none).
struct CompareRow {
    QString caption;
    QStringList values;
};
std::vector<CompareRow> compareRows(const std::vector<ComparedBowler>& bowlers);

// The comparison window's one step: the files checked and the range
// typed, to the bowlers' names and rows, or the problems (a count or a
// range refused, a file named with its reason, a bowler with no game).
struct CompareRun {
    QStringList names;
    std::vector<CompareRow> rows;
    QStringList problems;
    bool beep = false;
};
CompareRun runCompare(const QStringList& files, const QString& from, const QString& to);

} // namespace pinvora::team
