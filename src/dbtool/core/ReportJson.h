#pragma once
// JSON as the commands print it: the analysis' figures as "report --json"
// prints them, and the pieces of JSON written by hand.

#include "stats/core/GameAnalysis.h"

#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <optional>

namespace pinvora::dbtool {

// Every count and value of the figures and every line's own value under
// its key, and the lists; `skipped` the rows left out; the definitions the
// figures were counted by, with the pocket leaves of hand (by default the
// figures' own, the file's bowler's); every rate with its interval; the
// leaves to practise and the splits; the throws by ball, lane and night,
// and the carry.
QJsonObject figuresJson(const stats::AnalysisFigures& f, std::int64_t skipped,
                        std::optional<stats::Hand> hand = std::nullopt);

// For JSON written field by field, in the order a command documents: a
// text as a JSON string, quotes and all.
QString jsonString(const QString& s);

// A number, or null where there is none.
template <typename T> QString orNull(const std::optional<T>& v) {
    return v ? QString::number(*v) : QStringLiteral("null");
}

} // namespace pinvora::dbtool
