/*
 * Builds the JSON form of a set of analysis figures. figuresJson puts the sections together: each
 * helper turns one part of the same read-only figures into an object or array, and the plain
 * counts, values and lines are then added from the key tables in stats. Whole numbers mostly pass
 * through count, and rates get their bounds and tier from addInterval, so these look alike in
 * every section. Arrays keep the order stats gives them, while QJsonObject sorts its keys, so the
 * order of inserts matters only when a key repeats. jsonString stands apart and quotes a single
 * text without a QJsonDocument.
 */
#include "dbtool/core/ReportJson.h"

#include "stats/core/AnalysisFigureTable.h"
#include "stats/core/RateEvidence.h"

#include <QJsonArray>

namespace pinvora::dbtool {

using stats::AnalysisFigures;

namespace {

// The cast is needed where std::int64_t is long and qint64 is long long, as on 64-bit Linux: a
// long converts equally well to bool, int, qint64 and double, and the QJsonValue constructor would
// be ambiguous.
QJsonValue count(std::int64_t n) {
    return QJsonValue(static_cast<qint64>(n));
}

// A fraction, or null where there is none.
QJsonValue fraction(const std::optional<double>& v) {
    // Null keeps the key in the object with no value; inserting an Undefined value would remove
    // the key instead.
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// low, high and tier of a rate into o.
void addInterval(QJsonObject& o, const stats::RateInterval& r) {
    o.insert(QStringLiteral("low"), fraction(r.low));
    o.insert(QStringLiteral("high"), fraction(r.high));
    o.insert(QStringLiteral("tier"), QLatin1String(stats::evidenceKey(r.tier)));
}

QJsonArray leavesJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (const stats::LeaveEntry& e : f.leavesByCount()) {
        QJsonObject o{{"pins", QString::fromStdString(stats::leaveText(e.pins))},
                      {"count", count(e.count)},
                      {"converted", count(e.converted)}};
        // Converted leaves are the hits and all leaves of those pins the chances: 6 converted of 8
        // gives rateInterval(6, 8). Swapping the two would still compile.
        addInterval(o, stats::rateInterval(e.converted, e.count));
        list.append(o);
    }
    return list;
}

// The rate itself is not written, only its two counts and the interval, so a reader who divides
// hits by chances has to allow for zero chances.
QJsonObject rateJson(std::int64_t hits, std::int64_t chances) {
    QJsonObject o{{"hits", count(hits)}, {"chances", count(chances)}};
    addInterval(o, stats::rateInterval(hits, chances));
    return o;
}

QJsonObject ratesJson(const AnalysisFigures& f) {
    QJsonObject rates;
    // Keys and counts both come from the table, so a rate added there appears here too. The key
    // "carry" has to stay out of it, since the insert after the loop would replace that entry.
    for (const stats::FigureRate& r : stats::figureRates())
        rates.insert(QLatin1String(r.key),
                     rateJson(stats::figureCount(f, r.hits), stats::figureCount(f, r.chances)));
    // The estimated carry: every strike among the estimated pocket hits.
    rates.insert(QStringLiteral("carry"), rateJson(f.carry.strikes, f.carry.pocketHits));
    return rates;
}

// The counts of a ball's or a lane's first balls and spare chances; the
// strikes by the definitions' strike chances.
QJsonObject throwsJson(const stats::ContextTally& t, stats::StrikeChances chances) {
    // Only the strikes depend on the chances argument; first_balls is the same under either
    // definition. The result is a fresh object, to which the callers add what names the ball or
    // the lane.
    return {{"first_balls", count(t.firstBalls)},
            {"strikes", count(t.definedStrikes(chances))},
            {"first_ball_pins", count(t.firstBallPins)},
            {"pocket_hits", count(t.pocketHits)},
            {"spare_chances", count(t.spareChances)},
            {"spares", count(t.spares)}};
}

QJsonArray byBallJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (const stats::ContextEntry& e : f.byBall) {
        QJsonObject o = throwsJson(e.tally, f.definitions.strikeChances);
        o.insert(QStringLiteral("ball"), QString::fromStdString(e.name));
        o.insert(QStringLiteral("single_pin_leaves"), count(e.tally.singlePinLeaves));
        o.insert(QStringLiteral("single_pin_converted"), count(e.tally.singlePinConverted));
        list.append(o);
    }
    return list;
}

QJsonArray byLaneJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (const stats::LaneEntry& e : f.byLane) {
        QJsonObject o = throwsJson(e.tally, f.definitions.strikeChances);
        o.insert(QStringLiteral("lane"), e.lane);
        list.append(o);
    }
    return list;
}

// By the night of each game: key names the entry's value.
QJsonArray byNightJson(const AnalysisFigures& f, const std::vector<stats::ContextEntry>& entries,
                       const char* key) {
    QJsonArray list;
    for (const stats::ContextEntry& e : entries) {
        const stats::ContextTally& t = e.tally;
        // A repeated key in this list keeps its last value, so key must differ from the fixed
        // names: "games" would lose the entry's name to the count.
        list.append(QJsonObject{{QLatin1String(key), QString::fromStdString(e.name)},
                                {"games", count(t.games)},
                                {"pins", count(t.pins)},
                                {"first_balls", count(t.firstBalls)},
                                {"strikes", count(t.definedStrikes(f.definitions.strikeChances))},
                                {"spare_chances", count(t.spareChances)},
                                {"spares", count(t.spares)}});
    }
    return list;
}

QJsonObject carryJson(const AnalysisFigures& f) {
    const stats::CarryFigures& c = f.carry;
    QJsonArray leaves;
    // These are the pocket leaves for the hand the figures were made with, which may differ from
    // those under definitions; see figuresJson.
    for (stats::PinSet s : f.definitions.pocketLeaves(f.hand))
        leaves.append(QString::fromStdString(stats::leaveText(s)));
    // The tag's enum value is the index into tagged, so the order of RackTag and the layout of
    // that array have to change together.
    const auto tag = [&c](stats::RackTag t) { return count(c.tagged[static_cast<std::size_t>(t)]); };
    return {{"hand", f.hand == stats::Hand::Right ? QStringLiteral("right") : QStringLiteral("left")},
            {"pocket_leaves", leaves},
            {"pocket_hits", count(c.pocketHits)},
            {"strikes", count(c.strikes)},
            {"tagged", QJsonObject{{"pocket", tag(stats::RackTag::Pocket)},
                                   {"pocket_strikes", count(c.pocketStrikes)},
                                   {"high", tag(stats::RackTag::High)},
                                   {"light", tag(stats::RackTag::Light)},
                                   {"brooklyn", tag(stats::RackTag::Brooklyn)}}}};
}

QJsonArray practiseJson(const AnalysisFigures& f, stats::PracticeLeaves kind) {
    QJsonArray list;
    // missed is derived here: a leave with count 8 and converted 6 gives 2. pins_lost comes ready
    // from the entry.
    for (const stats::PracticeEntry& e : f.practiceList(5, kind))
        list.append(QJsonObject{{"pins", QString::fromStdString(stats::leaveText(e.pins))},
                                {"missed", count(e.count - e.converted)},
                                {"pins_lost", count(e.pinsLost)}});
    return list;
}

// The hand is a parameter because the pocket leaves depend on it and the definitions don't hold
// it.
QJsonObject definitionsJson(const stats::AnalysisDefinitions& d, stats::Hand hand) {
    QJsonArray leftOut, pocket;
    for (const std::string& c : d.leftOut)
        leftOut.append(QString::fromStdString(c));
    for (stats::PinSet s : d.pocketLeaves(hand))
        pocket.append(QString::fromStdString(stats::leaveText(s)));
    return {{"baby_splits", d.babySplits},
            {"strike_chances", d.strikeChances == stats::StrikeChances::Frames
                                   ? QStringLiteral("frames")
                                   : QStringLiteral("fresh_racks")},
            {"left_out_attributes", leftOut},
            {"pocket_leaves", pocket}};
}

QJsonArray perPinJson(const AnalysisFigures& f) {
    QJsonArray list;
    // Pins count from 1 and perPin from 0, so pin 7 reads perPin[6]; perPin needs at least kPins
    // entries.
    for (int pin = 1; pin <= scoring::kPins; ++pin) {
        QJsonObject o{{"pin", pin}};
        // get is a pointer to a member of the per-pin entry, so a count added to pinCounts() is
        // written without a change here.
        for (const stats::PinCount& c : stats::pinCounts())
            o.insert(QLatin1String(c.key),
                     count(f.perPin[static_cast<std::size_t>(pin - 1)].*c.get));
        list.append(o);
    }
    return list;
}

// A bucket is known only by its place in the array, so zeros are written as well; dropping one
// would shift all after it.
QJsonArray histogramJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (std::int64_t n : f.histogram)
        list.append(count(n));
    return list;
}

QJsonArray gameNumbersJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (const stats::GameNumberTally& t : f.byGameNumber)
        list.append(QJsonObject{
            {"gameno", count(t.gameNo)}, {"games", count(t.games)}, {"pins", count(t.pins)}});
    return list;
}

QJsonArray monthsJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (const stats::MonthTally& t : f.byMonth)
        list.append(QJsonObject{{"month", QString::fromStdString(t.month)},
                                {"games", count(t.games)},
                                {"pins", count(t.pins)}});
    return list;
}

QJsonArray pinsLostJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (const stats::LeaveLossEntry& e : f.pinsLostByLeave())
        list.append(QJsonObject{{"pins", QString::fromStdString(stats::leaveText(e.pins))},
                                {"missed", count(e.missed)},
                                {"pins_lost", count(e.pinsLost)}});
    return list;
}

// Every count and value of the figures and every line's own value under
// its key, and the lists.
} // namespace

QJsonObject figuresJson(const AnalysisFigures& f, std::int64_t skipped,
                        std::optional<stats::Hand> hand) {
    // A given hand changes only the pocket leaves under definitions; nothing is counted again.
    // With figures for the right hand and hand set to left, definitions lists the left hand's
    // pocket leaves and carry still the right hand's.
    QJsonObject o{
        {"skipped", count(skipped)},
        {"definitions", definitionsJson(f.definitions, hand.value_or(f.hand))},
        {"by_ball", byBallJson(f)},
        {"by_lane", byLaneJson(f)},
        {"by_pattern", byNightJson(f, f.byPattern, "pattern")},
        {"by_venue", byNightJson(f, f.byVenue, "venue")},
        {"by_pinsetter", byNightJson(f, f.byPinsetter, "pinsetter")},
        {"carry", carryJson(f)},
        {"rates", ratesJson(f)},
        {"practise", practiseJson(f, stats::PracticeLeaves::NonSplits)},
        {"practise_splits", practiseJson(f, stats::PracticeLeaves::Splits)},
        {"leaves", leavesJson(f)},
        {"per_pin", perPinJson(f)},
        {"histogram", histogramJson(f)},
        {"by_game_number", gameNumbersJson(f)},
        {"by_month", monthsJson(f)},
        {"pins_lost", pinsLostJson(f)},
    };
    // The three tables share one level with the sections above, and insert replaces silently, so
    // their keys must differ from the section names and from one another.
    for (const stats::FigureCount& c : stats::figureCounts())
        o.insert(QLatin1String(c.key), count(c.get(f)));
    for (const stats::FigureValue& v : stats::figureValues())
        o.insert(QLatin1String(v.key), v.get(f));
    // A line without a key has no place in the JSON; unchecked, such lines would all land under an
    // empty key.
    for (const stats::FigureLine& l : stats::figureLines())
        if (l.key)
            o.insert(QLatin1String(l.key), stats::lineValue(l, f));
    return o;
}

// Returns the text with its quotes, so an empty one gives two quote marks. Characters beyond ASCII
// stay as they are, and the halves of a surrogate pair pass through in order.
QString jsonString(const QString& s) {
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += c;
        } else if (c.unicode() < 0x20) {
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out + u'"';
}

} // namespace pinvora::dbtool
