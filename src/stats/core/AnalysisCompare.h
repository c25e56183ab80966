#pragma once
// Two selections side by side: every rate of the analysis (the figures'
// lines of hits among chances) of selection A (the one calculated) and of
// selection B (another date range, game attribute, ball or ball kind, given
// as the statistics window's fields), their difference A - B and the
// difference's 95% interval by Newcombe's method (RateEvidence.h). The
// comparison window draws these rows and nothing else.

#include "stats/core/AnalysisRun.h"
#include "stats/core/RateEvidence.h"
#include "stats/core/StatsCalc.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pinvora::platform {
class Database;
}

namespace pinvora::stats {

// One rate of the two selections.
struct CompareRow {
    QString caption;
    const char* hits = nullptr;    // the keys of its counts (AnalysisFigureTable.h)
    const char* chances = nullptr;
    RateInterval a, b;
    RateDifference difference;
    // Of little evidence on either side: drawn in grey.
    bool little() const { return a.tier == Evidence::Little || b.tier == Evidence::Little; }
};

// Every rate of the figures, in the order of the figures' lines.
std::vector<CompareRow> compareRows(const AnalysisFigures& a, const AnalysisFigures& b);

// The columns: the rate, A's hits / chances (per cent), B's, the
// difference in percentage points ("+5.00", "−2.10"), its interval.
inline constexpr int kCompareColumns = 5;
QStringList compareHeader();
QStringList compareCells(const CompareRow& row);

// "A: 120 ゲーム　平均 165.20（2025-01-04 ～ 2025-12-20）": what a side holds.
QString compareSideText(const QString& side, const AnalysisFigures& f);

// The selection of request analysed by the file's definitions, as the
// calculated one is: a request the statistics would refuse (a date box
// that is not a number, dates in the wrong order, a weight that is not a
// number) comes back NoData with the refusal's message and nothing read.
// Database errors are thrown as platform::DbError.
AnalysisOutcome analyseRequest(platform::Database& db, const StatsRequest& request);

} // namespace pinvora::stats
