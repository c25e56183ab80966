/*
 * Pairs the rates of two sets of figures and turns the pairs into table cells. compareRows() walks
 * the shared list of figure lines, computes an interval for each side and then their difference;
 * compareCells() makes text of one such row, in the column order of compareHeader().
 * analyseRequest() is the way to the second set of figures: it prepares the request and runs the
 * analysis only if that gave a query. Nothing is kept between calls.
 */
#include "stats/core/AnalysisCompare.h"

#include "stats/core/AnalysisFigureTable.h"
#include "stats/core/ChartScale.h"
#include "stats/core/StatsMessages.h"

namespace pinvora::stats {

namespace {

using M = StatsMessages;

// A signed difference in percentage points, "+5.00" or "−2.10".
QString signedPoints(double fraction) {
    const double points = 100 * fraction;
    const QString digits = QString::number(std::abs(points), 'f', 2);
    // The sign is chosen after rounding: a fraction of -0.00004 is -0.004 points, prints as 0.00
    // and gets no sign.
    if (digits == QLatin1String("0.00"))
        return digits;
    return (points < 0 ? QStringLiteral("\u2212") : QStringLiteral("+")) + digits;
}

QString sideCell(const RateInterval& r) {
    return M::ofChances(r.hits, r.chances, rateText(r.hits, r.chances));
}

} // namespace

std::vector<CompareRow> compareRows(const AnalysisFigures& a, const AnalysisFigures& b) {
    std::vector<CompareRow> rows;
    for (const FigureLine& l : figureLines()) {
        // Only hits among chances have an interval; counts, averages and values per game are
        // passed over.
        if (l.shown != FigureLine::Shown::OfChances)
            continue;
        CompareRow row{l.caption(), l.part, l.whole,
                       rateInterval(figureCount(a, l.part), figureCount(a, l.whole)),
                       rateInterval(figureCount(b, l.part), figureCount(b, l.whole)),
                       {}};
        // Worked out from the row's own two intervals, so both have to be filled before this.
        row.difference = rateDifference(row.a, row.b);
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList compareHeader() {
    return {M::compareRateHeader(), M::compareAHeader(), M::compareBHeader(),
            M::differenceHeader(), M::differenceIntervalHeader()};
}

QStringList compareCells(const CompareRow& row) {
    // low answers for both bounds: high is read only when low is set.
    const RateDifference& d = row.difference;
    return {row.caption, sideCell(row.a), sideCell(row.b),
            d.difference ? signedPoints(*d.difference) : M::noRate(),
            d.low ? M::pointsRange(signedPoints(*d.low), signedPoints(*d.high)) : M::noRate()};
}

QString compareSideText(const QString& side, const AnalysisFigures& f) {
    // A side without games shows 0.00, which avoids dividing by zero.
    const QString average =
        QString::number(f.games > 0 ? static_cast<double>(f.scoreSum) / f.games : 0.0, 'f', 2);
    const QString dates =
        f.trend.games() > 0 ? M::pageDates(QString::fromStdString(dateText(f.trend.firstDay())),
                                           QString::fromStdString(dateText(f.trend.lastDay())))
                            : M::noRate();
    return M::compareSide(side, f.games, average, dates);
}

AnalysisOutcome analyseRequest(platform::Database& db, const StatsRequest& request) {
    const PreparedStats prepared = prepareStats(request);
    if (!prepared.query) {
        AnalysisOutcome out;
        out.status = AnalysisOutcome::Status::NoData;
        out.message = prepared.message;
        return out;
    }
    return runAnalysis(db, *prepared.query);
}

} // namespace pinvora::stats
