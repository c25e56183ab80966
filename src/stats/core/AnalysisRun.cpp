#include "stats/core/AnalysisRun.h"

#include "platform/core/BatchPipe.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/RawScan.h"
#include "format/core/RecordFields.h"
#include "stats/core/RackDecoder.h"
#include "stats/core/StatsMessages.h"

#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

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

// The games of a pass handed from the thread that reads them to one that
// analyses them, so that SQLite's reading and the analysis run side by side.
class AnalysisFeed {
public:
    struct Item {
        AnalysisGame game;
        std::string date; // game.date is pointed at it when it is analysed
    };

    AnalysisFeed() : pipe_(512), analyzer_(std::make_unique<GameAnalyzer>()) {
        filling_ = nextBatch();
        try {
            thread_ = std::thread([this] { analyse(); });
        } catch (const std::system_error&) {
            here_ = true; // no thread to be had: analysed on the caller's
        }
    }
    // Stops the analysing thread (what is still queued is dropped) and waits for it.
    ~AnalysisFeed() {
        pipe_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    AnalysisFeed(const AnalysisFeed&) = delete;
    AnalysisFeed& operator=(const AnalysisFeed&) = delete;

    void add(const AnalysisGame& g) {
        if (here_) {
            analyzer_->add(g);
            return;
        }
        filling_.emplace_back();
        Item& item = filling_.back();
        item.game = g;
        item.date.assign(g.date);
        if (filling_.size() == pipe_.batchSize()) {
            pipe_.hand(std::move(filling_));
            filling_ = nextBatch();
        }
    }

    // Every game handed and analysed: the analyser. An error of the
    // analysing thread is thrown here.
    std::unique_ptr<GameAnalyzer> finish() {
        if (here_)
            return std::move(analyzer_);
        if (!filling_.empty())
            pipe_.hand(std::move(filling_));
        pipe_.close();
        if (thread_.joinable())
            thread_.join();
        if (const std::exception_ptr e = pipe_.error())
            std::rethrow_exception(e);
        return std::move(analyzer_);
    }

private:
    using Pipe = platform::BatchPipe<Item>;

    Pipe::Batch nextBatch() {
        std::optional<Pipe::Batch> b = pipe_.fill();
        return b ? std::move(*b) : Pipe::Batch();
    }
    void analyse() {
        try {
            while (std::optional<Pipe::Batch> b = pipe_.take()) {
                for (Item& item : *b) {
                    item.game.date = item.date;
                    analyzer_->add(item.game);
                }
                pipe_.giveBack(std::move(*b));
            }
        } catch (...) {
            pipe_.fail(std::current_exception());
        }
    }

    Pipe pipe_;
    std::unique_ptr<GameAnalyzer> analyzer_;
    Pipe::Batch filling_;
    std::thread thread_;
    bool here_ = false;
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
