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
#include <cstring>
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

// The rack rows' select list (analysisRackSql): the game's key, then the
// row's own fields.
const QStringList& rackColumnNames() {
    static const QStringList names{QStringLiteral("gamedate"), QStringLiteral("gameno"),
                                   QStringLiteral("Rack"),     QStringLiteral("Ball1"),
                                   QStringLiteral("Ball2"),    QStringLiteral("Lane"),
                                   QStringLiteral("Tag")};
    return names;
}
enum RackColumn { kRackDate, kRackNo, kRack, kRackBall1, kRackBall2, kRackLane, kRackTag };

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

// A rack row's value that cannot be what its field holds, with its game.
[[noreturn]] void badRackValue(const platform::RawScan& rack, int column) {
    const std::string_view date = rack.text(kRackDate);
    const std::string_view value = rack.text(column);
    throw DbError(platform::dberr::TypeMismatch,
                  StatsMessages::analysisBadValue(
                      rackColumnNames().at(column),
                      QString::fromUtf8(date.data(), static_cast<qsizetype>(date.size())),
                      rack.integer(kRackNo),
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

// The current row's fouls (as bits, rack 1 the lowest) and scores; the
// column of the first that does not read, or -1. A null reads as an empty
// text or a non-integer, so the null test runs only for a value that did
// not read.
int readFoulsAndScores(const platform::RawScan& scan, std::uint16_t& fouls, int& score,
                       int& total) {
    const PassColumns& col = columns();
    fouls = 0;
    for (int r = 0; r < scoring::kRacks; ++r) {
        const int c = col.foul[size_t(r)];
        bool isInt = false;
        const std::int64_t v = scan.integer(c, &isInt);
        const auto foul = isInt ? decodeFoul(v) : decodeFoulText(scan.text(c));
        if (!foul || (!isInt && scan.isNull(c)))
            return c;
        fouls |= static_cast<std::uint16_t>(*foul) << r;
    }
    for (int c : {col.score, col.total}) {
        const auto v = wholeValue(scan, c);
        if (!v || *v < -32768 || *v > 32767)
            return c;
        (c == col.score ? score : total) = static_cast<int>(*v);
    }
    return -1;
}

// The current row into g; false when it is left out.
bool readGame(const platform::RawScan& scan, AnalysisGame& g) {
    const PassColumns& col = columns();
    for (int r = 0; r < scoring::kRacks; ++r) {
        const int c = col.pin[size_t(r)];
        const auto rack = decodePins(scan.text(c));
        if (!rack)
            return refuse(scan, c);
        g.game.pins[static_cast<std::size_t>(r)] = *rack;
    }
    std::uint16_t fouls = 0;
    if (const int c = readFoulsAndScores(scan, fouls, g.score, g.total); c >= 0)
        return refuse(scan, c);
    for (int r = 0; r < scoring::kRacks; ++r)
        g.game.fouls[static_cast<std::size_t>(r)] = (fouls >> r) & 1u;
    g.date = scan.text(col.date);
    g.gameNo = scan.integer(col.no);
    return true;
}

// The current row of a pass with the pins kept as their texts, decoded on
// the thread that analyses the game (decodeRow): the reading thread only
// copies them. The fouls as bits, rack 1 the lowest.
struct GameRow {
    std::array<char, scoring::kRacks * scoring::kPins> pins;
    std::uint16_t fouls = 0;
    int score = 0, total = 0;
    std::int64_t gameNo = 0;
    std::string date;
    GameContext context{};
};

// The current row into row, as readGame reads it; false when it is left
// out. A pin text of another length than ten, a foul or a score that does
// not read sends the row through readGame, which skips or refuses it by
// the first bad value in the row's order, as ever.
bool readRow(const platform::RawScan& scan, GameRow& row) {
    const PassColumns& col = columns();
    const auto whole = [&] {
        AnalysisGame g;
        return readGame(scan, g);
    };
    for (int r = 0; r < scoring::kRacks; ++r) {
        const std::string_view text = scan.text(col.pin[size_t(r)]);
        if (text.size() != static_cast<std::size_t>(scoring::kPins))
            return whole();
        std::memcpy(row.pins.data() + r * scoring::kPins, text.data(), text.size());
    }
    if (readFoulsAndScores(scan, row.fouls, row.score, row.total) >= 0)
        return whole();
    const std::string_view date = scan.text(col.date);
    row.date.assign(date.data(), date.size());
    row.gameNo = scan.integer(col.no);
    return true;
}

// A row read by readRow as the game it holds, into g (g.date points into
// row). A pin text that is not one is refused as readGame refuses it (the
// row holds every pin field, so it is never one the statistics skip).
void decodeRow(const GameRow& row, AnalysisGame& g) {
    for (int r = 0; r < scoring::kRacks; ++r) {
        const std::string_view text(row.pins.data() + r * scoring::kPins, scoring::kPins);
        const auto rack = decodePins(text);
        if (!rack)
            throw DbError(platform::dberr::TypeMismatch,
                          StatsMessages::analysisBadValue(
                              columnNames().at(columns().pin[size_t(r)]),
                              QString::fromStdString(row.date), row.gameNo,
                              QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
        g.game.pins[static_cast<std::size_t>(r)] = *rack;
        g.game.fouls[static_cast<std::size_t>(r)] = (row.fouls >> r) & 1u;
    }
    g.score = row.score;
    g.total = row.total;
    g.date = row.date;
    g.gameNo = row.gameNo;
    g.context = row.context;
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
// each game's rows: a second read of table Rack in key order beside the
// games', the two joined as they go (both in key order, each row read
// once). Ball ids, patterns, venues and pinsetters become codes of names.
class ContextReader {
public:
    explicit ContextReader(platform::Database& db) : db_(db) {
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
    // Whether the file holds nights: only then is the games' attribute read.
    bool nights() const { return !nights_.empty(); }

    // The game's balls and night from its row.
    void readGame(const platform::RawScan& scan, GameContext& c) {
        const PassColumns& col = columns();
        c.ball1 = gameBall1_.code(names.balls, scan.text(col.ball1));
        c.ball2 = gameBall2_.code(names.balls, scan.text(col.ball2));
        if (racks_) // without rack rows they are never set
            c.racks.fill({});
        c.pattern = c.venue = c.pinsetter = 0;
        if (nights_.empty())
            return;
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

    // The rack rows of the game of the current row, into c; the rows of
    // games the selection left out are passed over.
    void readRacks(const platform::RawScan& scan, GameContext& c) {
        if (!racks_)
            return;
        const PassColumns& col = columns();
        const std::string_view date = scan.text(col.date);
        const std::int64_t no = scan.integer(col.no);
        if (!rackScan_) { // from the first game's date on
            rackScan_.emplace(db_, analysisRackSql(),
                              QVariantList{QString::fromUtf8(date.data(), qsizetype(date.size()))});
            rackRow_ = rackScan_->next();
        }
        while (rackRow_) {
            const int order = rackScan_->text(kRackDate).compare(date);
            const std::int64_t rackNo = rackScan_->integer(kRackNo);
            if (order > 0 || (order == 0 && rackNo > no))
                break;
            if (order == 0 && rackNo == no)
                readRack(*rackScan_, c);
            rackRow_ = rackScan_->next();
        }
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
    // The code of the ball of one column: most games are of the ball of
    // the game before.
    struct BallCache {
        std::string last;
        std::uint16_t lastCode = 0; // names.balls[0] is ""
        std::uint16_t code(std::vector<std::string>& balls, std::string_view id) {
            if (id != last) {
                lastCode = ContextNames::code(balls, id);
                last.assign(id);
            }
            return lastCode;
        }
    };

    // One rack row; a rack number, lane or tag that is not what its column
    // holds is refused, naming the game.
    void readRack(const platform::RawScan& scan, GameContext& c) {
        bool ok = false;
        const std::int64_t rack = scan.integer(kRack, &ok);
        if (!ok || rack < 1 || rack > scoring::kRacks)
            badRackValue(scan, kRack);
        RackThrows& r = c.racks[static_cast<std::size_t>(rack - 1)];
        if (!scan.isNull(kRackBall1))
            r.ball1 = rackBall1_.code(names.balls, scan.text(kRackBall1));
        if (!scan.isNull(kRackBall2))
            r.ball2 = rackBall2_.code(names.balls, scan.text(kRackBall2));
        if (!scan.isNull(kRackLane)) {
            const std::int64_t lane = scan.integer(kRackLane, &ok);
            if (!ok || lane < records::kLaneMin || lane > records::kLaneMax)
                badRackValue(scan, kRackLane);
            r.lane = static_cast<std::int16_t>(lane);
        }
        if (!scan.isNull(kRackTag)) {
            const auto tag = rackTagOf(scan.text(kRackTag));
            if (!tag)
                badRackValue(scan, kRackTag);
            r.tag = *tag;
        }
    }

    platform::Database& db_;
    Hand hand_ = Hand::Right;
    std::vector<NightCodes> nights_;
    bool racks_ = false;
    std::optional<platform::RawScan> rackScan_;
    bool rackRow_ = false; // a row of rackScan_ is current
    BallCache gameBall1_, gameBall2_, rackBall1_, rackBall2_;
};

} // namespace

QString analysisSql(const StatsQuery& query, bool withAttribute) {
    const QStringList& names = columnNames();
    // the attribute is the list's last column
    return selectionSql(query, withAttribute ? names : names.mid(0, names.size() - 1)) +
           QStringLiteral(" ORDER BY gamedate, gameno");
}

QString analysisRackSql() {
    return QStringLiteral("SELECT %1 FROM Rack WHERE gamedate >= ? ORDER BY gamedate, gameno, Rack")
        .arg(rackColumnNames().join(QStringLiteral(", ")));
}

void forEachAnalysisGame(platform::Database& db, const StatsQuery& query,
                         const std::function<void(const AnalysisGame&)>& each) {
    const StatsQuery q = leavingOut(query, readDefinitions(db));
    platform::RawScan scan(db, analysisSql(q, false), q.params);
    AnalysisGame g;
    while (scan.next())
        if (readGame(scan, g))
            each(g);
}

namespace {

// The games of a pass handed from the thread that reads them to one that
// analyses them, so that SQLite's reading and the analysis run side by side.
// Each row is read straight into its batch (slot, then commit) and its pins
// decoded on the analysing thread.
class AnalysisFeed {
public:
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

    // The row to read the next game into; it counts once committed.
    GameRow& slot() {
        if (here_)
            return single_;
        if (filling_.size() == filled_)
            filling_.emplace_back();
        return filling_[filled_];
    }
    void commit() {
        if (here_) {
            decodeRow(single_, game_);
            analyzer_->add(game_);
            return;
        }
        if (++filled_ == pipe_.batchSize()) {
            filled_ = 0;
            pipe_.hand(std::move(filling_));
            filling_ = nextBatch();
        }
    }

    // Every game handed and analysed: the analyser. An error of the
    // analysing thread is thrown here.
    std::unique_ptr<GameAnalyzer> finish() {
        if (here_)
            return std::move(analyzer_);
        filling_.resize(filled_);
        if (!filling_.empty())
            pipe_.hand(std::move(filling_));
        filled_ = 0;
        pipe_.close();
        if (thread_.joinable())
            thread_.join();
        if (const std::exception_ptr e = pipe_.error())
            std::rethrow_exception(e);
        return std::move(analyzer_);
    }

private:
    using Pipe = platform::BatchPipe<GameRow>;

    Pipe::Batch nextBatch() {
        std::optional<Pipe::Batch> b = pipe_.fill();
        return b ? std::move(*b) : Pipe::Batch();
    }
    void analyse() {
        try {
            AnalysisGame g;
            while (std::optional<Pipe::Batch> b = pipe_.take()) {
                for (const GameRow& row : *b) {
                    decodeRow(row, g);
                    analyzer_->add(g);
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
    std::size_t filled_ = 0; // rows of filling_ committed
    std::thread thread_;
    bool here_ = false;
    GameRow single_; // without a thread: the one row, analysed at once
    AnalysisGame game_;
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
    platform::RawScan scan(db, analysisSql(q, context.nights()), q.params);
    AnalysisFeed feed(definitions, context.hand());
    AnalysisOutcome out;
    std::int64_t rows = 0;
    try {
        while (scan.next()) {
            ++rows;
            GameRow& row = feed.slot();
            if (readRow(scan, row)) {
                context.readGame(scan, row.context);
                context.readRacks(scan, row.context);
                feed.commit();
            } else {
                ++out.skipped;
            }
            if (progress && rows % kProgressEvery == 0 && !progress(rows)) {
                out.status = AnalysisOutcome::Status::Cancelled;
                return out;
            }
        }
    } catch (const DbError&) {
        // A bad pin text of an earlier row, found by the analysing thread,
        // is the first fault of the pass.
        feed.finish();
        throw;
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
