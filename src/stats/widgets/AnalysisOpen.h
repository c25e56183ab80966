#pragma once
// Opening the analysis window from the statistics window. The window and
// its charts live in a library of their own (pinvora-analysis, which brings
// Qt Charts and its OpenGL libraries): the program loads it at the first
// "分析", so that a start-up never waits for them.

#include "stats/core/AnalysisAhead.h"
#include "stats/core/GameAnalysis.h"
#include "stats/core/LeaveFrames.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace pinvora::platform {
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::stats {

// What the window reaches beyond its figures: the frames of a leave (a
// second pass over the selection), whether a game can be shown on the
// score sheet, the selection analysed again by other definitions and those
// definitions kept in the file (its problems, empty when stored; file
// failures are thrown as platform::DbError).
struct AnalysisLinks {
    std::function<std::vector<LeaveFrame>(PinSet)> leaveFrames;
    bool canShowGame = false;
    QString databaseFile{}; // the games' file, which a saved page may not replace
    std::function<AnalysisOutcome(const AnalysisDefinitions&)> analyse{};
    std::function<std::vector<QString>(const AnalysisDefinitions&)> saveDefinitions{};
    // A second selection to compare with (AnalysisCompare.h): the fields
    // of the calculated one to start from, the ball lists' items (file
    // failures thrown as platform::DbError) and the analysis of the fields
    // given.
    StatsRequest selection{};
    std::function<QStringList()> ballItems{};
    std::function<AnalysisOutcome(const StatsRequest&)> analyseSelection{};
};

// The game chosen to be shown on the score sheet.
struct ChosenGame {
    QString date;
    qint64 no = 0;
};

// Opens the window modally over parent at once: while the pass runs it
// shows its progress, then the figures. An error of the pass or an empty
// selection is told to the user and the window closes (nothing opens, and
// the window's library is not loaded, when it is known at the click); false
// then, when the pass is of no further use. Closing the window before the
// figures leaves the pass running. links: the window's links; chosen: the
// game chosen for the score sheet, if any.
bool openAnalysis(QWidget* parent, AnalysisAhead& analysis, platform::Settings& settings,
                  platform::Ui& ui, const AnalysisLinks& links = {},
                  std::optional<ChosenGame>* chosen = nullptr);

// What the window's library is given: the pass, the program's settings and
// Ui, the links, and where to put the chosen game.
struct AnalysisWindowCall {
    AnalysisAhead* analysis = nullptr;
    platform::Settings* settings = nullptr;
    platform::Ui* ui = nullptr;
    QWidget* parent = nullptr;
    const AnalysisLinks* links = nullptr;
    std::optional<ChosenGame>* chosen = nullptr;
};

// The library's file name (found where the program's run path says) and the
// function it gives, which shows the window modally, returns when it closes
// and says whether the pass is of further use.
inline constexpr char kAnalysisLibrary[] = "libpinvora-analysis.so";
inline constexpr char kAnalysisEntry[] = "pinvora_show_analysis";
using AnalysisEntry = bool (*)(const AnalysisWindowCall& call);

// The library's entry, loaded at the first call; null when it cannot be
// loaded, why then in *error.
AnalysisEntry analysisEntry(QString* error);
// The entry of the library of that file name, loaded now.
AnalysisEntry loadAnalysisEntry(const char* library, QString* error);

} // namespace pinvora::stats
