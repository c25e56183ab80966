#include "stats/core/AnalysisRun.h"

#include "platform/core/BatchPipe.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/RawScan.h"
#include "format/core/RecordFields.h"
#include "records/core/Context.h"
#include "stats/core/DefinitionStore.h"
#include "stats/core/RackDecoder.h"
#include "stats/core/StatsMessages.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>

namespace pinvora::stats {

using platform::DbError;

namespace {

constexpr int kProgressEvery = 256; // rows between progress calls

// The fields the pass reads, and where each sits in its select list.
struct PassColumns {
    records::ScoreColumns list{records::pinAndFoulFieldNames()
                               << QStringLiteral("GameScore") << QStringLiteral("hdcpScore")
                               << QStringLiteral("gamedate") << QStringLiteral("gameno")
                               << QStringLiteral("BowlOption1") << QStringLiteral("BowlOption2")
                               << QStringLiteral("OptFlag2")};
    std::array<int, scoring::kRacks> pin{}, foul{};
    int score = list.at(u"GameScore"), total = list.at(u"hdcpScore"), date = list.at(u"gamedate"),
        no = list.at(u"gameno"), ball1 = list.at(u"BowlOption1"), ball2 = list.at(u"BowlOption2"),
        attribute = list.at(u"OptFlag2");
    // After the game's columns, where the racks are read with it: the
    // columns of table Rack.
    int rack = list.count(), rackBall1 = rack + 1, rackBall2 = rack + 2, lane = rack + 3,
        tag = rack + 4;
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

const QStringList& rackColumnNames() {
    static const QStringList names{QStringLiteral("Rack"), QStringLiteral("Ball1"),
                                   QStringLiteral("Ball2"), QStringLiteral("Lane"),
                                   QStringLiteral("Tag")};
    return names;
}

[[noreturn]] void badValue(const platform::RawScan& scan, int column) {
    const std::string_view date = scan.text(columns().date);
    const std::string_view value = scan.text(column);
    const int code =
        scan.isNull(column) ? platform::dberr::InvalidUseOfNull : platform::dberr::TypeMismatch;
    const int listed = static_cast<int>(columnNames().size());
    throw DbError(code, StatsMessages::analysisBadValue(
                            column < listed ? columnNames().at(column)
                                            : rackColumnNames().at(column - listed),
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

// "Trimmed" as the program trims a text: the ASCII white space at both ends.
std::string_view trimmed(std::string_view s) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// The context of the games as the pass reads it: the bowler's hand, the
// nights (read once, before the pass), and, when the file holds rack rows,
// each game's rows read with it from the join in key order. Ball ids,
// patterns, venues and pinsetters become codes of names.
class ContextReader {
public:
    explicit ContextReader(platform::Database& db) {
        if (const auto bowler = records::readBowler(db); bowler && bowler->hand == u"left")
            hand_ = Hand::Left;
        for (const records::Night& n : records::readNights(db))
            nights_.push_back({n.date.toStdString(), n.attribute.toStdString(),
                               code(names.patterns, n.pattern), code(names.venues, n.venue),
                               code(names.pinsetters, n.pinsetter)});
        std::sort(nights_.begin(), nights_.end(), [](const NightCodes& a, const NightCodes& b) {
            return std::tie(a.date, a.attribute) < std::tie(b.date, b.attribute);
        });
        if (platform::hasTable(db, QStringLiteral("Rack"))) {
            platform::RawScan any(db, QStringLiteral("SELECT 1 FROM Rack LIMIT 1"));
            racks_ = any.next();
        }
    }

    Hand hand() const { return hand_; }
    // Whether the games are read joined with their racks' rows.
    bool racks() const { return racks_; }

    // The game's balls and night from its row.
    void readGame(const platform::RawScan& scan, AnalysisGame& g) {
        const PassColumns& col = columns();
        GameContext& c = g.context;
        c.ball1 = ballCode(scan.text(col.ball1));
        c.ball2 = ballCode(scan.text(col.ball2));
        c.racks.fill({});
        c.pattern = c.venue = c.pinsetter = 0;
        const std::pair<std::string_view, std::string_view> key{
            scan.text(col.date), trimmed(scan.text(col.attribute))};
        const auto night = std::lower_bound(
            nights_.begin(), nights_.end(), key, [](const NightCodes& n, const auto& k) {
                return std::pair<std::string_view, std::string_view>(n.date, n.attribute) < k;
            });
        if (night != nights_.end() && night->date == key.first && night->attribute == key.second) {
            c.pattern = night->pattern;
            c.venue = night->venue;
            c.pinsetter = night->pinsetter;
        }
    }

    // The rack rows of the game whose first row is current, into g (when
    // read: the game is counted, so its values are checked), stepping past
    // them; g.date then names the game's date as kept here. Returns whether
    // a row of the next game is current.
    bool readRacks(platform::RawScan& scan, AnalysisGame& g, bool read) {
        const PassColumns& col = columns();
        date_.assign(scan.text(col.date));
        const std::int64_t no = scan.integer(col.no);
        g.date = date_;
        do {
            if (read && !scan.isNull(col.rack))
                readRack(scan, g.context);
            if (!scan.next())
                return false;
        } while (scan.integer(col.no) == no && scan.text(col.date) == date_);
        return true;
    }

    ContextNames names;

private:
    struct NightCodes {
        std::string date, attribute;
        std::uint16_t pattern = 0, venue = 0, pinsetter = 0;
    };

    static std::uint16_t code(std::vector<std::string>& list, const QString& name) {
        return ContextNames::code(list, name.toStdString());
    }
    std::uint16_t ballCode(std::string_view id) {
        // Most throws are of the ball before.
        if (id == lastBall_ && lastBallCode_ < names.balls.size())
            return lastBallCode_;
        lastBallCode_ = ContextNames::code(names.balls, id);
        lastBall_ = names.balls[lastBallCode_];
        return lastBallCode_;
    }

    // One rack row; a rack number, lane or tag that is not what its column
    // holds is refused, naming the game.
    void readRack(const platform::RawScan& scan, GameContext& c) {
        const PassColumns& col = columns();
        bool ok = false;
        const std::int64_t rack = scan.integer(col.rack, &ok);
        if (!ok || rack < 1 || rack > scoring::kRacks)
            badValue(scan, col.rack);
        RackThrows& r = c.racks[static_cast<std::size_t>(rack - 1)];
        if (!scan.isNull(col.rackBall1))
            r.ball1 = ballCode(scan.text(col.rackBall1));
        if (!scan.isNull(col.rackBall2))
            r.ball2 = ballCode(scan.text(col.rackBall2));
        if (!scan.isNull(col.lane)) {
            const std::int64_t lane = scan.integer(col.lane, &ok);
            if (!ok || lane < records::kLaneMin || lane > records::kLaneMax)
                badValue(scan, col.lane);
            r.lane = static_cast<std::int16_t>(lane);
        }
        if (!scan.isNull(col.tag)) {
            const auto tag = rackTagOf(scan.text(col.tag));
            if (!tag)
                badValue(scan, col.tag);
            r.tag = *tag;
        }
    }

    Hand hand_ = Hand::Right;
    std::vector<NightCodes> nights_;
    bool racks_ = false;
    std::string date_; // the date of the game whose rows are read
    std::string lastBall_;
    std::uint16_t lastBallCode_ = 0;
};

} // namespace

QString analysisSql(const StatsQuery& query) {
    return selectionSql(query, columnNames()) + QStringLiteral(" ORDER BY gamedate, gameno");
}

QString analysisSql(const StatsQuery& query, bool racks) {
    if (!racks)
        return analysisSql(query);
    // Each game with its rack rows after it (one row of nulls without any),
    // in key order: the join's outer loop is the selection's.
    QString sql = selectionSql(query, columnNames());
    sql.insert(sql.indexOf(QStringLiteral(" FROM Score")),
               QStringLiteral(", Rack.Rack, Rack.Ball1, Rack.Ball2, Rack.Lane, Rack.Tag"));
    sql.insert(sql.indexOf(QStringLiteral(" WHERE ")),
               QStringLiteral(" LEFT JOIN Rack USING (gamedate, gameno)"));
    return sql + QStringLiteral(" ORDER BY gamedate, gameno, Rack.Rack");
}

void forEachAnalysisGame(platform::Database& db, const StatsQuery& query,
                         const std::function<void(const AnalysisGame&)>& each) {
    const StatsQuery q = leavingOut(query, readDefinitions(db));
    platform::RawScan scan(db, analysisSql(q), q.params);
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

    AnalysisFeed(const AnalysisDefinitions& definitions, Hand hand)
        : pipe_(512), analyzer_(std::make_unique<GameAnalyzer>(definitions, hand)) {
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
    return runAnalysis(db, query, readDefinitions(db), progress);
}

AnalysisOutcome runAnalysis(platform::Database& db, const StatsQuery& query,
                            const AnalysisDefinitions& definitions,
                            const StatsProgress& progress) {
    const StatsQuery q = leavingOut(query, definitions);
    ContextReader context(db);
    platform::RawScan scan(db, analysisSql(q, context.racks()), q.params);
    AnalysisFeed feed(definitions, context.hand());
    AnalysisGame g;
    AnalysisOutcome out;
    std::int64_t rows = 0;
    for (bool more = scan.next(); more;) {
        ++rows;
        const bool read = readGame(scan, g);
        if (read)
            context.readGame(scan, g);
        if (context.racks())
            more = context.readRacks(scan, g, read);
        if (read)
            feed.add(g);
        else
            ++out.skipped;
        if (!context.racks())
            more = scan.next();
        if (progress && rows % kProgressEvery == 0 && !progress(rows)) {
            out.status = AnalysisOutcome::Status::Cancelled;
            return out;
        }
    }
    const std::unique_ptr<GameAnalyzer> analyzer = feed.finish();
    auto figures = std::make_shared<const AnalysisFigures>(analyzer->figures(context.names));
    if (figures->games == 0) {
        out.status = AnalysisOutcome::Status::NoData;
        out.message = {StatsMessages::noData(), false};
        return out;
    }
    out.figures = std::move(figures);
    return out;
}

} // namespace pinvora::stats
