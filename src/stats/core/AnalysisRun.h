#pragma once
// The analysis over exactly the games a statistics calculation selects:
// the rows read once in date order through platform::RawScan, each game
// decoded in place and handed to GameAnalyzer. Qt Core / Qt SQL only at
// this edge; the figures themselves are plain C++ (GameAnalysis.h).

#include "stats/core/GameAnalysis.h"
#include "stats/core/StatsCalc.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace pinvora::platform {
class Database;
}

namespace pinvora::stats {

struct AnalysisOutcome {
    enum class Status {
        Done,     // figures hold the analysis
        NoData,   // no game selected (or every one skipped)
        Cancelled // stopped through the progress callback
    };
    Status status = Status::Done;
    std::shared_ptr<const AnalysisFigures> figures;
    StatsMessage message;     // for NoData
    std::int64_t skipped = 0; // rows left out for a null pin field or score, as the statistics do
};

// Runs the analysis over the selection of query by the file's own
// definitions (DefinitionStore.h). A pin string, foul flag or score that
// cannot be what its field holds is thrown as platform::DbError naming the
// field and the game; database errors too.
AnalysisOutcome runAnalysis(platform::Database& db, const StatsQuery& query,
                            const StatsProgress& progress = {});
// The same by the definitions given (the games of their left-out codes
// left out).
AnalysisOutcome runAnalysis(platform::Database& db, const StatsQuery& query,
                            const AnalysisDefinitions& definitions,
                            const StatsProgress& progress = {});

// Every game of the pass, read as runAnalysis reads it by the file's
// definitions (rows it leaves out are left out), handed to each in date
// order.
void forEachAnalysisGame(platform::Database& db, const StatsQuery& query,
                         const std::function<void(const AnalysisGame&)>& each);

// The select list and order of the pass (its SQL, for the benchmark's floor),
// and of the rack rows read beside it where the file holds any, from the
// first game's date ('?') on, in key order. The games' attribute is read
// only where the file holds nights (withAttribute).
QString analysisSql(const StatsQuery& query, bool withAttribute = true);
QString analysisRackSql();

// A figure as the window and "pinvora-db report" show it; a rate also its
// interval and how much it can be trusted (evidence), which the report
// prints in lines of their own (evidenceLines) and the window beside it.
struct AnalysisLine {
    QString caption;
    QString value;
    QString evidence{};
    bool little = false; // of little evidence: drawn in grey
};
std::vector<AnalysisLine> analysisLines(const AnalysisFigures& f);

// The most frequent leaves, as lines "7-10  12回  カバー 3 (25.00%)".
constexpr std::size_t kShownLeaves = 15;
std::vector<AnalysisLine> leaveLines(const AnalysisFigures& f, std::size_t count = kShownLeaves);

// Per pin: left after the first ball, converted by the second, single pin
// left alone and converted.
std::vector<AnalysisLine> pinLines(const AnalysisFigures& f);

// By game number ("第1ゲーム  12 ゲーム  平均 178.25") and by month.
std::vector<AnalysisLine> gameNumberLines(const AnalysisFigures& f);
std::vector<AnalysisLine> monthLines(const AnalysisFigures& f);
// The pins lost by leave, every leave missed at least once, most first.
std::vector<AnalysisLine> pinsLostLines(const AnalysisFigures& f);
// The leaves worth practising (AnalysisFigures::practiceList).
std::vector<AnalysisLine> practiceLines(const AnalysisFigures& f);

// Every rate of the figures with its chances, its 95% Wilson interval and
// its evidence: "ストライク率  45 / 120　95%区間 29.26%–46.29%　根拠 some".
std::vector<AnalysisLine> evidenceLines(const AnalysisFigures& f);
// A rate's interval and evidence as the lines show it.
QString evidenceText(std::int64_t hits, std::int64_t chances);
// The same in a cell of a table whose header names the interval.
QString evidenceCell(std::int64_t hits, std::int64_t chances);

// The splits that cost the most pins, ranked as the practice list.
std::vector<AnalysisLine> splitPracticeLines(const AnalysisFigures& f);

// Each choice of the figures' definitions as one line: how the figures
// it changes are counted. hand: whose pocket leaves are shown.
std::vector<AnalysisLine> definitionLines(const AnalysisDefinitions& d, Hand hand = Hand::Right);

// "12.34%".
QString percentText(double percent);
// The rate of part in whole as percentText, "–" when whole is 0.
QString rateText(std::int64_t part, std::int64_t whole);

} // namespace pinvora::stats
