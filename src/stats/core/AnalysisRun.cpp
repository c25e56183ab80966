#include "stats/core/AnalysisRun.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/RawScan.h"
#include "records/core/RecordFields.h"
#include "stats/core/RackDecoder.h"
#include "stats/core/StatsMessages.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pinvora::stats {

using platform::DbError;

namespace {

constexpr int kProgressEvery = 256; // rows between progress calls

// The fields the pass reads, and where each sits in its select list.
struct PassColumns {
    records::ScoreColumns list{records::pinAndFoulFieldNames()
                               << QStringLiteral("GameScore") << QStringLiteral("hdcpScore")
                               << QStringLiteral("gamedate") << QStringLiteral("gameno")};
    std::array<int, scoring::kRacks> pin{}, foul{};
    int score = list.at(u"GameScore"), total = list.at(u"hdcpScore"), date = list.at(u"gamedate"),
        no = list.at(u"gameno");
    PassColumns() {
        for (int r = 1; r <= scoring::kRacks; ++r) {
            pin[size_t(r - 1)] = list.pin(r);
            foul[size_t(r - 1)] = list.foul(r);
        }
    }
};

const PassColumns& columns() {
    static const PassColumns c;
    return c;
}

const QStringList& columnNames() {
    return columns().list.names();
}

// A whole number stored as an integer, as its digits or as a real without
// a fraction.
std::optional<std::int64_t> wholeValue(const platform::RawScan& scan, int column) {
    bool ok = false;
    const std::int64_t v = scan.integer(column, &ok);
    if (ok)
        return v;
    return decodeWhole(scan.text(column));
}

[[noreturn]] void badValue(const platform::RawScan& scan, int column) {
    const std::string_view date = scan.text(columns().date);
    const std::string_view value = scan.text(column);
    const int code =
        scan.isNull(column) ? platform::dberr::InvalidUseOfNull : platform::dberr::TypeMismatch;
    throw DbError(code, StatsMessages::analysisBadValue(
                            columnNames().at(column),
                            QString::fromUtf8(date.data(), static_cast<qsizetype>(date.size())),
                            scan.integer(columns().no),
                            QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()))));
}

// The statistics leave out a row with a null pin field or score.
bool incomplete(const platform::RawScan& scan) {
    const PassColumns& col = columns();
    for (int c : col.pin)
        if (scan.isNull(c))
            return true;
    return scan.isNull(col.score) || scan.isNull(col.total);
}

// A value that is not what its field holds: the row is skipped when the
// statistics skip it, else the value is refused.
bool refuse(const platform::RawScan& scan, int column) {
    if (incomplete(scan))
        return false;
    badValue(scan, column);
}

// The current row into g; false when it is left out. A null reads as an
// empty text or a non-integer, so the null test runs only for a value that
// did not read.
bool readGame(const platform::RawScan& scan, AnalysisGame& g) {
    const PassColumns& col = columns();
    for (int r = 0; r < scoring::kRacks; ++r) {
        const int c = col.pin[size_t(r)];
        const auto rack = decodePins(scan.text(c));
        if (!rack)
            return refuse(scan, c);
        g.game.pins[static_cast<std::size_t>(r)] = *rack;
    }
    for (int r = 0; r < scoring::kRacks; ++r) {
        const int c = col.foul[size_t(r)];
        bool isInt = false;
        const std::int64_t v = scan.integer(c, &isInt);
        const auto foul = isInt ? decodeFoul(v) : decodeFoulText(scan.text(c));
        if (!foul || (!isInt && scan.isNull(c)))
            return refuse(scan, c);
        g.game.fouls[static_cast<std::size_t>(r)] = *foul;
    }
    for (int c : {col.score, col.total}) {
        const auto v = wholeValue(scan, c);
        if (!v || *v < -32768 || *v > 32767)
            return refuse(scan, c);
        (c == col.score ? g.score : g.total) = static_cast<int>(*v);
    }
    g.date = scan.text(col.date);
    g.gameNo = scan.integer(col.no);
    return true;
}

} // namespace

QString analysisSql(const StatsQuery& query) {
    return selectionSql(query, columnNames()) + QStringLiteral(" ORDER BY gamedate, gameno");
}

void forEachAnalysisGame(platform::Database& db, const StatsQuery& query,
                         const std::function<void(const AnalysisGame&)>& each) {
    platform::RawScan scan(db, analysisSql(query), query.params);
    AnalysisGame g;
    while (scan.next())
        if (readGame(scan, g))
            each(g);
}

namespace {

// The games of a pass handed from the thread that reads them to the one
// that analyses them, a batch at a time, so that SQLite's reading and the
// analysis run side by side. At most kBatches batches are in flight; each
// keeps its capacity (and its dates theirs) from batch to batch.
class AnalysisFeed {
public:
    static constexpr std::size_t kBatchGames = 512;
    static constexpr std::size_t kBatches = 4;

    struct Item {
        AnalysisGame game;
        std::string date; // game.date is pointed at it when it is analysed
    };
    using Batch = std::vector<Item>;

    AnalysisFeed() : analyzer_(std::make_unique<GameAnalyzer>()) {
        for (std::size_t i = 0; i < kBatches; ++i) {
            free_.emplace_back();
            free_.back().reserve(kBatchGames);
        }
        filling_ = takeFree();
        thread_ = std::thread([this] { analyse(); });
    }
    // Stops the analysing thread (what is still queued is dropped) and waits for it.
    ~AnalysisFeed() { stop(true); }
    AnalysisFeed(const AnalysisFeed&) = delete;
    AnalysisFeed& operator=(const AnalysisFeed&) = delete;

    void add(const AnalysisGame& g) {
        filling_.emplace_back();
        Item& item = filling_.back();
        item.game = g;
        item.date.assign(g.date);
        if (filling_.size() == kBatchGames)
            hand();
    }

    // Every game handed and analysed: the analyser. An error of the
    // analysing thread is thrown here.
    std::unique_ptr<GameAnalyzer> finish() {
        if (!filling_.empty())
            hand();
        stop(false);
        if (error_)
            std::rethrow_exception(error_);
        return std::move(analyzer_);
    }

private:
    Batch takeFree() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !free_.empty() || error_; });
        if (error_)
            std::rethrow_exception(error_);
        Batch b = std::move(free_.back());
        free_.pop_back();
        return b;
    }
    void hand() {
        {
            std::lock_guard lock(mutex_);
            full_.push_back(std::move(filling_));
        }
        changed_.notify_all();
        filling_ = takeFree();
        filling_.clear();
    }
    void stop(bool drop) {
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
            dropped_ = dropped_ || drop;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    void analyse() {
        try {
            for (;;) {
                Batch b;
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [this] { return !full_.empty() || ended_; });
                    if (dropped_ || full_.empty())
                        return;
                    b = std::move(full_.front());
                    full_.pop_front();
                }
                for (Item& item : b) {
                    item.game.date = item.date;
                    analyzer_->add(item.game);
                }
                b.clear();
                {
                    std::lock_guard lock(mutex_);
                    free_.push_back(std::move(b));
                }
                changed_.notify_all();
            }
        } catch (...) {
            {
                std::lock_guard lock(mutex_);
                error_ = std::current_exception();
            }
            changed_.notify_all();
        }
    }

    std::unique_ptr<GameAnalyzer> analyzer_;
    Batch filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> full_;
    std::vector<Batch> free_;
    bool ended_ = false, dropped_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};

} // namespace

AnalysisOutcome runAnalysis(platform::Database& db, const StatsQuery& query,
                            const StatsProgress& progress) {
    platform::RawScan scan(db, analysisSql(query), query.params);
    AnalysisFeed feed;
    AnalysisGame g;
    AnalysisOutcome out;
    std::int64_t rows = 0;
    while (scan.next()) {
        ++rows;
        if (readGame(scan, g))
            feed.add(g);
        else
            ++out.skipped;
        if (progress && rows % kProgressEvery == 0 && !progress(rows)) {
            out.status = AnalysisOutcome::Status::Cancelled;
            return out;
        }
    }
    const std::unique_ptr<GameAnalyzer> analyzer = feed.finish();
    auto figures = std::make_shared<const AnalysisFigures>(analyzer->figures());
    if (figures->games == 0) {
        out.status = AnalysisOutcome::Status::NoData;
        out.message = {StatsMessages::noData(), false};
        return out;
    }
    out.figures = std::move(figures);
    return out;
}

} // namespace pinvora::stats
