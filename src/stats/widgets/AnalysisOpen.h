#pragma once
// Opening the analysis window from the statistics window. The window and
// its charts live in a library of their own (pinvora-analysis, which brings
// Qt Charts and its OpenGL libraries): the program loads it at the first
// "分析", so that a start-up never waits for them.

#include "stats/core/AnalysisAhead.h"
#include "stats/core/GameAnalysis.h"

#include <memory>

class QWidget;

namespace pinvora::platform {
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::stats {

// Waits for what is left of the analysis (with the statistics' progress
// dialog) and opens the window modally over parent. An error of the pass or
// an empty selection is told to the user and nothing opens; false then, when
// the pass is of no further use. Cancelling the wait opens nothing and
// leaves the pass running.
bool openAnalysis(QWidget* parent, AnalysisAhead& analysis, platform::Settings& settings,
                  platform::Ui& ui);

// What the window's library is given: the figures to draw and the program's
// settings and Ui.
struct AnalysisWindowCall {
    std::shared_ptr<const AnalysisFigures> figures;
    platform::Settings* settings = nullptr;
    platform::Ui* ui = nullptr;
    QWidget* parent = nullptr;
};

// The library's file name (found where the program's run path says) and the
// function it gives, which shows the window modally and returns when it closes.
inline constexpr char kAnalysisLibrary[] = "libpinvora-analysis.so";
inline constexpr char kAnalysisEntry[] = "pinvora_show_analysis";
using AnalysisEntry = void (*)(const AnalysisWindowCall& call);

// The library's entry, loaded at the first call; null when it cannot be
// loaded, why then in *error.
AnalysisEntry analysisEntry(QString* error);
// The entry of the library of that file name, loaded now.
AnalysisEntry loadAnalysisEntry(const char* library, QString* error);

} // namespace pinvora::stats
