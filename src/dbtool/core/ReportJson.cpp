#include "dbtool/core/ReportJson.h"

#include "stats/core/AnalysisFigureTable.h"
#include "stats/core/RateEvidence.h"

#include <QJsonArray>

namespace pinvora::dbtool {

using stats::AnalysisFigures;

namespace {

QJsonValue count(std::int64_t n) {
    return QJsonValue(static_cast<qint64>(n));
}

// A fraction, or null where there is none.
QJsonValue fraction(const std::optional<double>& v) {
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
        addInterval(o, stats::rateInterval(e.converted, e.count));
        list.append(o);
    }
    return list;
}

QJsonObject ratesJson(const AnalysisFigures& f) {
    QJsonObject rates;
    for (const stats::FigureRate& r : stats::figureRates()) {
        const std::int64_t hits = stats::figureCount(f, r.hits);
        const std::int64_t chances = stats::figureCount(f, r.chances);
        QJsonObject o{{"hits", count(hits)}, {"chances", count(chances)}};
        addInterval(o, stats::rateInterval(hits, chances));
        rates.insert(QLatin1String(r.key), o);
    }
    return rates;
}

QJsonArray practiseJson(const AnalysisFigures& f, stats::PracticeLeaves kind) {
    QJsonArray list;
    for (const stats::PracticeEntry& e : f.practiceList(5, kind))
        list.append(QJsonObject{{"pins", QString::fromStdString(stats::leaveText(e.pins))},
                                {"missed", count(e.count - e.converted)},
                                {"pins_lost", count(e.pinsLost)}});
    return list;
}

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
    for (int pin = 1; pin <= scoring::kPins; ++pin) {
        QJsonObject o{{"pin", pin}};
        for (const stats::PinCount& c : stats::pinCounts())
            o.insert(QLatin1String(c.key),
                     count(f.perPin[static_cast<std::size_t>(pin - 1)].*c.get));
        list.append(o);
    }
    return list;
}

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

QJsonObject figuresJson(const AnalysisFigures& f, std::int64_t skipped, stats::Hand hand) {
    QJsonObject o{
        {"skipped", count(skipped)},
        {"definitions", definitionsJson(f.definitions, hand)},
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
    for (const stats::FigureCount& c : stats::figureCounts())
        o.insert(QLatin1String(c.key), count(c.get(f)));
    for (const stats::FigureValue& v : stats::figureValues())
        o.insert(QLatin1String(v.key), v.get(f));
    for (const stats::FigureLine& l : stats::figureLines())
        if (l.key)
            o.insert(QLatin1String(l.key), stats::lineValue(l, f));
    return o;
}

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
