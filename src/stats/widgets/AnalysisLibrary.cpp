// The entry of the analysis window's library (AnalysisOpen.h).

#include "stats/widgets/AnalysisOpen.h"
#include "stats/widgets/GameAnalysis.h"

extern "C" Q_DECL_EXPORT bool pinvora_show_analysis(const pinvora::stats::AnalysisWindowCall& call) {
    return pinvora::stats::showAnalysisWindow(call.parent, *call.analysis, *call.settings,
                                              *call.ui, *call.links, call.chosen);
}

// The program's declaration and this definition must agree.
static_assert(std::is_same_v<decltype(&pinvora_show_analysis), pinvora::stats::AnalysisEntry>);
