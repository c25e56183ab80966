// The entry of the analysis window's library (AnalysisOpen.h).

#include "stats/widgets/AnalysisOpen.h"
#include "stats/widgets/GameAnalysis.h"

extern "C" Q_DECL_EXPORT void pinvora_show_analysis(const pinvora::stats::AnalysisWindowCall& call) {
    pinvora::stats::GameAnalysis w(call.figures, *call.settings, *call.ui, call.parent);
    w.exec();
}

// The program's declaration and this definition must agree.
static_assert(std::is_same_v<decltype(&pinvora_show_analysis), pinvora::stats::AnalysisEntry>);
