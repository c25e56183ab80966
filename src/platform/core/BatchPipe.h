#pragma once
// Items handed from one thread to another a batch at a time, for the long
// passes that split their work between two threads (the analysis beside
// SQLite's reading, the made-up games beside their inserts). At most
// `batches` batches are in flight, so the side that runs ahead waits; each
// batch keeps its capacity from round to round. Plain C++.
//
// The giving side fills batches with fill() and hands them over with
// hand(); the taking side takes them with take() and gives each back with
// giveBack() once done with it. Either side may end the pipe: close() (no
// more batches: take() gives what is left, then nothing), stop() (what is
// left is dropped; both sides stop waiting) or fail() (an error of one side,
// thrown to the other at its next wait).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

namespace pinvora::platform {

template <typename T>
class BatchPipe {
public:
    using Batch = std::vector<T>;

    explicit BatchPipe(std::size_t batchSize, std::size_t batches = 4) : batchSize_(batchSize) {
        for (std::size_t i = 0; i < batches; ++i) {
            free_.emplace_back();
            free_.back().reserve(batchSize);
        }
    }

    std::size_t batchSize() const { return batchSize_; }

    // The giving side: an empty batch to fill, waiting for one to come back
    // when all are in flight; nothing once the pipe is stopped. Throws the
    // other side's error.
    std::optional<Batch> fill() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !free_.empty() || stopped_ || error_; });
        throwError();
        if (stopped_)
            return std::nullopt;
        Batch b = std::move(free_.back());
        free_.pop_back();
        b.clear();
        return b;
    }
    void hand(Batch&& b) {
        {
            std::lock_guard lock(mutex_);
            full_.push_back(std::move(b));
        }
        changed_.notify_all();
    }

    // The taking side: the next batch, waiting for one; nothing once the
    // pipe is closed and empty, or stopped. Throws the other side's error.
    std::optional<Batch> take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !full_.empty() || closed_ || stopped_ || error_; });
        throwError();
        if (stopped_ || full_.empty())
            return std::nullopt;
        Batch b = std::move(full_.front());
        full_.pop_front();
        return b;
    }
    void giveBack(Batch&& b) {
        {
            std::lock_guard lock(mutex_);
            free_.push_back(std::move(b));
        }
        changed_.notify_all();
    }

    void close() { end([this] { closed_ = true; }); }
    void stop() { end([this] { stopped_ = true; }); }
    void fail(std::exception_ptr e) {
        end([&] {
            if (!error_)
                error_ = std::move(e);
        });
    }
    // The error one side failed with, if any (for the side that outlives it).
    std::exception_ptr error() const {
        std::lock_guard lock(mutex_);
        return error_;
    }

private:
    template <typename F>
    void end(F&& mark) {
        {
            std::lock_guard lock(mutex_);
            mark();
        }
        changed_.notify_all();
    }
    void throwError() {
        if (error_)
            std::rethrow_exception(error_);
    }

    const std::size_t batchSize_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> full_;
    std::vector<Batch> free_;
    bool closed_ = false, stopped_ = false;
    std::exception_ptr error_;
};

} // namespace pinvora::platform
