#pragma once
// The figures of the throws in their context as tables: by ball, by lane,
// by the night's pattern, venue and pinsetter, and the carry. One table
// serves the analysis window's tab of context, "pinvora-db report" (each
// row as one line), the PDF and the web page. Every rate is a cell with its
// count of chances, followed by a cell of its 95% Wilson interval and
// evidence; both drawn in grey when the evidence is little.

#include "stats/core/AnalysisRun.h"

#include <QString>
#include <vector>

namespace pinvora::stats {

struct ContextCell {
    QString text;
    bool little = false; // a rate (or its interval) of little evidence
};

struct ContextTable {
    QString title;
    QStringList headers;
    std::vector<bool> interval; // per column: the interval of the rate before it
    std::vector<std::vector<ContextCell>> rows;
};

// By ball, by lane, by pattern, by venue, by pinsetter, in that order.
std::vector<ContextTable> contextTables(const AnalysisFigures& f);

// Each row of a table as one line: its first cell the caption, the others
// "header value" joined (an interval without its header); little when any
// of its rates is.
std::vector<AnalysisLine> contextLines(const ContextTable& t);

// The carry: tagged and estimated, each with its interval, the first balls
// by tag, and the pocket leaves of the bowler's hand.
std::vector<AnalysisLine> carryLines(const AnalysisFigures& f);
// How the two carries are counted, one text each.
std::vector<QString> carryRules();

} // namespace pinvora::stats
