#pragma once
// The analysis as one web page (platform/core/HtmlPage.h), in the language
// of the texts installed: the figures, how the derived ones are made, the
// charts of the window drawn as SVG from the same numbers
// (AnalysisChartData.h), and the lists: what to practise, per pin, by game
// number, by month, the pins lost by leave, every leave. The window's
// "Webページ保存" and "pinvora-db report --html" write it alike.
//
// Each figure carries its counts as data-* attributes under the keys of
// "pinvora-db report --json" (AnalysisFigureTable.h): a row of the figures
// data-part, data-whole and data-key with their values; a row of a list
// the counts of its entry; a chart's marks the values they stand for.

#include "stats/core/GameAnalysis.h"

#include <QByteArray>

namespace pinvora::stats {

// The page as UTF-8.
QByteArray analysisPage(const AnalysisFigures& f);

} // namespace pinvora::stats
