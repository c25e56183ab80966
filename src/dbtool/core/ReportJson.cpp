#include "dbtool/core/ReportJson.h"

#include "stats/core/AnalysisFigureTable.h"

#include <QJsonArray>

namespace pinvora::dbtool {

using stats::AnalysisFigures;

namespace {

QJsonValue count(std::int64_t n) {
    return QJsonValue(static_cast<qint64>(n));
}

QJsonArray leavesJson(const AnalysisFigures& f) {
    QJsonArray list;
    for (const stats::LeaveEntry& e : f.leavesByCount())
        list.append(QJsonObject{{"pins", QString::fromStdString(stats::leaveText(e.pins))},
                                {"count", count(e.count)},
                                {"converted", count(e.converted)}});
    return list;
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

QJsonObject figuresJson(const AnalysisFigures& f, std::int64_t skipped) {
    QJsonObject o{
        {"skipped", count(skipped)},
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
