#include "stats/core/AnalysisRun.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/RawScan.h"
#include "format/core/RecordFields.h"
#include "stats/core/RackDecoder.h"
#include "stats/core/StatsMessages.h"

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

AnalysisOutcome runAnalysis(platform::Database& db, const StatsQuery& query,
                            const StatsProgress& progress) {
    platform::RawScan scan(db, analysisSql(query), query.params);
    auto analyzer = std::make_unique<GameAnalyzer>();
    AnalysisGame g;
    AnalysisOutcome out;
    std::int64_t rows = 0;
    while (scan.next()) {
        ++rows;
        if (readGame(scan, g))
            analyzer->add(g);
        else
            ++out.skipped;
        if (progress && rows % kProgressEvery == 0 && !progress(rows)) {
            out.status = AnalysisOutcome::Status::Cancelled;
            return out;
        }
    }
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
