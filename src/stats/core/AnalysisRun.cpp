#include "stats/core/AnalysisRun.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/RawScan.h"
#include "stats/core/RackDecoder.h"
#include "stats/core/StatsMessages.h"

namespace pinvora::stats {

using platform::DbError;

namespace {

// The columns of the pass, in this order.
constexpr int kPinColumn = 0;                             // F1pin .. F12pin
constexpr int kFoulColumn = kPinColumn + scoring::kRacks; // F1Foul .. F12Foul
constexpr int kScoreColumn = kFoulColumn + scoring::kRacks;
constexpr int kTotalColumn = kScoreColumn + 1;
constexpr int kDateColumn = kTotalColumn + 1;
constexpr int kNoColumn = kDateColumn + 1;

constexpr int kProgressEvery = 256; // rows between progress calls

QStringList passColumns() {
    QStringList cols;
    for (int r = 1; r <= scoring::kRacks; ++r)
        cols << QStringLiteral("F%1pin").arg(r);
    for (int r = 1; r <= scoring::kRacks; ++r)
        cols << QStringLiteral("F%1Foul").arg(r);
    cols << QStringLiteral("GameScore") << QStringLiteral("hdcpScore") << QStringLiteral("gamedate")
         << QStringLiteral("gameno");
    return cols;
}

const QStringList& columnNames() {
    static const QStringList names = passColumns();
    return names;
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
    const std::string_view date = scan.text(kDateColumn);
    const std::string_view value = scan.text(column);
    const int code =
        scan.isNull(column) ? platform::dberr::InvalidUseOfNull : platform::dberr::TypeMismatch;
    throw DbError(code, StatsMessages::analysisBadValue(
                            columnNames().at(column),
                            QString::fromUtf8(date.data(), static_cast<qsizetype>(date.size())),
                            scan.integer(kNoColumn),
                            QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()))));
}

// The statistics leave out a row with a null pin field or score.
bool incomplete(const platform::RawScan& scan) {
    for (int c = kPinColumn; c < kPinColumn + scoring::kRacks; ++c)
        if (scan.isNull(c))
            return true;
    return scan.isNull(kScoreColumn) || scan.isNull(kTotalColumn);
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
    for (int r = 0; r < scoring::kRacks; ++r) {
        const auto rack = decodePins(scan.text(kPinColumn + r));
        if (!rack)
            return refuse(scan, kPinColumn + r);
        g.game.pins[static_cast<std::size_t>(r)] = *rack;
    }
    for (int r = 0; r < scoring::kRacks; ++r) {
        const int c = kFoulColumn + r;
        bool isInt = false;
        const std::int64_t v = scan.integer(c, &isInt);
        const auto foul = isInt ? decodeFoul(v) : decodeFoulText(scan.text(c));
        if (!foul || (!isInt && scan.isNull(c)))
            return refuse(scan, c);
        g.game.fouls[static_cast<std::size_t>(r)] = *foul;
    }
    for (int c : {kScoreColumn, kTotalColumn}) {
        const auto v = wholeValue(scan, c);
        if (!v || *v < -32768 || *v > 32767)
            return refuse(scan, c);
        (c == kScoreColumn ? g.score : g.total) = static_cast<int>(*v);
    }
    g.date = scan.text(kDateColumn);
    g.gameNo = scan.integer(kNoColumn);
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
