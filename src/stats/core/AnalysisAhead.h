#pragma once
// The analysis of a selection run ahead of the 分析 click: started as soon
// as a calculation has found its games, on a thread and a connection of its
// own (Qt SQL connections belong to the thread that opened them), so that
// the click only waits for what is left of the pass. The figures are those
// of runAnalysis (AnalysisRun.h) over the same selection.

#include "stats/core/AnalysisRun.h"

#include <QString>
#include <memory>
#include <thread>

namespace pinvora::stats {

class AnalysisAhead {
public:
    // Starts the pass over query on the file at path at once.
    AnalysisAhead(QString path, StatsQuery query);
    // Stops the pass and waits for its thread, which closes its connection.
    ~AnalysisAhead();
    AnalysisAhead(const AnalysisAhead&) = delete;
    AnalysisAhead& operator=(const AnalysisAhead&) = delete;

    const StatsQuery& query() const { return query_; }

    // Stops the pass as soon as it can and waits for its thread; wait()
    // then gives Cancelled.
    void cancel();
    // Whether the pass was stopped before it had its figures.
    bool cancelled() const;
    // Whether the pass has ended (wait() then gives its outcome at once),
    // and the rows it has read so far; neither waits.
    bool ended() const;
    std::int64_t rowsRead() const;

    // Waits for the pass to end and gives its outcome; an error of the pass
    // (the file gone, a value that cannot be read) is thrown here, as
    // runAnalysis throws it. While it waits, progress is called on this
    // thread every few milliseconds with the rows read so far; when it
    // returns false the wait ends as Cancelled and the pass goes on, so a
    // later wait takes it up where it is. Once ended, every wait gives the
    // same outcome (or error) at once.
    AnalysisOutcome wait(const StatsProgress& progress = {});

private:
    struct State;
    static void run(State& s, const QString& path, const StatsQuery& query);

    StatsQuery query_;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace pinvora::stats
