/*
 * Runs a statistics pass on a background thread and hands its result to whoever waits. The
 * constructor starts the thread, which publishes outcome, error and done together under the mutex
 * of a State it shares with the owner. The stop request and the row count cross between the
 * threads as atomics, without that lock.
 */
#include "stats/core/AnalysisAhead.h"

#include "platform/core/Database.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace pinvora::stats {

namespace {
constexpr auto kProgressEvery = std::chrono::milliseconds(10); // between progress calls of wait()
}

struct AnalysisAhead::State {
    std::atomic<bool> stop = false;
    std::atomic<std::int64_t> rows = 0;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false; // under mutex, with outcome and error
    AnalysisOutcome outcome;
    std::exception_ptr error;
};

namespace {

// The pass on a connection of its own, opened and closed (and removed from
// Qt SQL's list) on the calling thread.
AnalysisOutcome pass(const QString& path, const StatsQuery& query, std::atomic<bool>& stop,
                     std::atomic<std::int64_t>& rowsRead) {
    // A stop that arrives before the thread gets here spares opening the database.
    if (stop) {
        AnalysisOutcome stopped;
        stopped.status = AnalysisOutcome::Status::Cancelled;
        return stopped;
    }
    const auto db = platform::Database::open(path);
    return runAnalysis(*db, query, [&](std::int64_t rows) {
        rowsRead.store(rows, std::memory_order_relaxed);
        return !stop.load(std::memory_order_relaxed);
    });
}

} // namespace

void AnalysisAhead::run(State& s, const QString& path, const StatsQuery& query) {
    AnalysisOutcome out;
    std::exception_ptr error;
    try {
        out = pass(path, query, s.stop, s.rows);
    } catch (...) {
        // An exception leaving the thread's function would terminate the program, so it is kept
        // for wait() to rethrow.
        error = std::current_exception();
    }
    const std::lock_guard lock(s.mutex);
    s.outcome = std::move(out);
    s.error = error;
    s.done = true;
    s.ended.notify_all();
}

AnalysisAhead::AnalysisAhead(QString path, StatsQuery query)
    : query_(std::move(query)), state_(std::make_shared<State>()) {
    thread_ = std::thread([s = state_, path = std::move(path), q = query_] { run(*s, path, q); });
}

AnalysisAhead::~AnalysisAhead() {
    cancel();
}

void AnalysisAhead::cancel() {
    state_->stop = true;
    // Once joined, the thread is no longer joinable, so a repeated cancel(), or the destructor
    // after it, skips the join.
    if (thread_.joinable())
        thread_.join();
}

bool AnalysisAhead::cancelled() const {
    const std::lock_guard lock(state_->mutex);
    return state_->done && !state_->error &&
           state_->outcome.status == AnalysisOutcome::Status::Cancelled;
}

bool AnalysisAhead::ended() const {
    const std::lock_guard lock(state_->mutex);
    return state_->done;
}

std::int64_t AnalysisAhead::rowsRead() const {
    return state_->rows.load(std::memory_order_relaxed);
}

AnalysisOutcome AnalysisAhead::wait(const StatsProgress& progress) {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    while (!s.ended.wait_for(lock, kProgressEvery, [&s] { return s.done; })) {
        if (!progress)
            continue;
        // run() needs this mutex to publish its result, and progress may itself call ended() or
        // cancel(), which would deadlock if the lock were held.
        lock.unlock();
        const bool goOn = progress(s.rows.load(std::memory_order_relaxed));
        lock.lock();
        // The pass may have finished while the lock was released; its real outcome then wins over
        // a false from progress.
        if (!goOn && !s.done) {
            AnalysisOutcome stopped;
            stopped.status = AnalysisOutcome::Status::Cancelled;
            return stopped;
        }
    }
    if (s.error)
        std::rethrow_exception(s.error);
    return s.outcome;
}

} // namespace pinvora::stats
