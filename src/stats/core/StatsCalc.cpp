#include "stats/core/StatsCalc.h"

#include "balls/core/BallList.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"

#include <QStringView>
#include <charconv>
#include <limits>

namespace pinvora::stats {

using platform::Database;
using platform::DbError;

const std::array<QString, 5> kTotalCaptions = {
    QStringLiteral("ゲーム数"), QStringLiteral("総ピン数"),    QStringLiteral("ＡＶＥ．"),
    QStringLiteral("ＨＤＣＰ"), QStringLiteral("Ｈ-ＡＶＥ．"),
};

const std::array<QString, 10> kPinCaptions = {
    QStringLiteral("１番ピン"),   QStringLiteral("２番ピン"), QStringLiteral("３番ピン"),
    QStringLiteral("４番ピン"),   QStringLiteral("５番ピン"), QStringLiteral("６番ピン"),
    QStringLiteral("７番ピン"),   QStringLiteral("８番ピン"), QStringLiteral("９番ピン"),
    QStringLiteral("１０番ピン"),
};

namespace {

// Names of the date boxes Text2(0) .. Text2(5) in messages.
const std::array<QString, 6> kDateBoxNames = {
    QStringLiteral("開始年"), QStringLiteral("開始月"), QStringLiteral("終了年"),
    QStringLiteral("終了月"), QStringLiteral("開始日"), QStringLiteral("終了日"),
};

const QString kMsgLowWeight = QStringLiteral("ボール重量（下限）には数値を入力してください。");
const QString kMsgHighWeight = QStringLiteral("ボール重量（上限）には数値を入力してください。");

bool allDigits(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

StatsMessage notANumber(int box) {
    return {kDateBoxNames[static_cast<std::size_t>(box)] +
                QStringLiteral("には数字を入力してください。"),
            true};
}

// A weight box: digits with at most one point and at least one digit.
std::optional<double> weightValue(const QString& trimmed) {
    int points = 0;
    int digits = 0;
    for (QChar c : trimmed) {
        if (c == u'.')
            ++points;
        else if (c >= u'0' && c <= u'9')
            ++digits;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    const QByteArray a = trimmed.toLatin1();
    double v = 0;
    const auto [end, ec] = std::from_chars(a.constData(), a.constData() + a.size(), v);
    if (ec != std::errc() || end != a.constData() + a.size())
        return std::nullopt;
    return v;
}

const char* const kColumns[14] = {"F1pin",  "F2pin",  "F3pin",     "F4pin",    "F5pin",
                                  "F6pin",  "F7pin",  "F8pin",     "F9pin",    "F10pin",
                                  "F11pin", "F12pin", "GameScore", "hdcpScore"};

QString columnList(const QString& table) {
    QStringList cols;
    for (const char* c : kColumns) {
        const QString name = QString::fromLatin1(c);
        cols << (table.isEmpty() ? name : table + u'.' + name + QStringLiteral(" AS ") + name);
    }
    return cols.join(u',');
}

std::u16string_view utf16View(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.constData()), static_cast<std::size_t>(s.size())};
}

constexpr int kProgressEvery = 256; // rows between progress calls

} // namespace

const QString& StatsResult::totalText(int k) const {
    switch (k) {
    case 0:
        return gamesText;
    case 1:
        return pinsText;
    case 2:
        return averageText;
    case 3:
        return hdcpText;
    default:
        return hdcpAverageText;
    }
}

QString StatsOutcome::skippedMessage() const {
    return skipped > 0 ? kMsgSkipped.arg(skipped) : QString();
}

DateCheck buildDateRange(const std::array<QString, 6>& boxes) {
    std::array<QString, 6> t;
    for (std::size_t i = 0; i < 6; ++i)
        t[i] = boxes[i].trimmed();

    if (t[0].isEmpty())
        return {std::nullopt, {kMsgNoStartYear, true}};

    // A year is used as typed; the boxes take digits alone, so anything else
    // can only come from outside the window and is refused.
    for (int year : {0, 2})
        if (!t[static_cast<std::size_t>(year)].isEmpty() &&
            !allDigits(t[static_cast<std::size_t>(year)]))
            return {std::nullopt, notANumber(year)};

    // month or day: empty -> the default, else the number with at least two digits
    QString part[6];
    for (int box : {1, 4, 3, 5}) {
        const QString& s = t[static_cast<std::size_t>(box)];
        if (s.isEmpty()) {
            part[box] = (box == 1 || box == 4) ? QStringLiteral("00") : QStringLiteral("99");
            continue;
        }
        bool ok = false;
        const int n = allDigits(s) ? s.toInt(&ok) : 0;
        if (!ok)
            return {std::nullopt, notANumber(box)};
        part[box] = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    }
    const QString endYear = t[2].isEmpty() ? QStringLiteral("9999") : t[2];

    DateRange r;
    r.start = t[0] + u'/' + part[1] + u'/' + part[4];
    r.end = endYear + u'/' + part[3] + u'/' + part[5];
    if (QString::compare(r.start, r.end, Qt::CaseSensitive) > 0)
        return {std::nullopt, {kMsgWrongOrder, true}};
    return {r, {}};
}

PreparedStats prepareStats(const StatsRequest& request) {
    DateCheck dates = buildDateRange(request.dateBoxes);
    if (!dates.range)
        return {std::nullopt, dates.message};
    const DateRange& range = *dates.range;

    StatsQuery q;
    q.params << range.start << range.end;

    const auto& opt = request.optionBoxes;
    bool ballData = false;
    for (std::size_t i = 1; i <= 5; ++i)
        ballData = ballData || !opt[i].trimmed().isEmpty();

    if (!request.useOptions || !ballData) {
        q.shape = request.useOptions ? StatsQuery::Shape::ScoreAlone : StatsQuery::Shape::ByDate;
        q.sql = QStringLiteral("SELECT ") + columnList({}) +
                QStringLiteral(" FROM Score WHERE gamedate BETWEEN ? AND ?");
        if (request.useOptions) {
            const QString id1 = balls::ballIdFromItem(request.ball1Text);
            const QString id2 = balls::ballIdFromItem(request.ball2Text);
            const QString attr = opt[0].trimmed();
            if (!id1.isEmpty()) {
                q.sql += QStringLiteral(" AND BowlOption1 = ?");
                q.params << id1;
            }
            if (!id2.isEmpty()) {
                q.sql += QStringLiteral(" AND BowlOption2 = ?");
                q.params << id2;
            }
            if (!attr.isEmpty()) {
                q.sql += QStringLiteral(" AND OptFlag2 = ?");
                q.params << attr;
            }
        }
        return {q, {}};
    }

    // Ball data given: each game with the ball of its whole first-ball id.
    // The texts are compared exactly as typed, blanks included.
    q.shape = StatsQuery::Shape::JoinBowl;
    q.sql = QStringLiteral("SELECT ") + columnList(QStringLiteral("Score")) +
            QStringLiteral(" FROM Score INNER JOIN Bowl ON Bowl.BowlID = Score.BowlOption1"
                           " WHERE Score.gamedate BETWEEN ? AND ?");
    const char* const textFields[3] = {"BowlShell", "BowlOpt", "BowlMaker"};
    for (std::size_t i = 1; i <= 3; ++i) {
        if (opt[i].trimmed().isEmpty())
            continue;
        q.sql += QStringLiteral(" AND Bowl.") + QString::fromLatin1(textFields[i - 1]) +
                 QStringLiteral(" = ?");
        q.params << opt[i];
    }
    const QString low = opt[4].trimmed();
    const QString high = opt[5].trimmed();
    if (!low.isEmpty() || !high.isEmpty()) {
        double lo = 0.00;
        double hi = 99.99;
        if (!low.isEmpty()) {
            const auto v = weightValue(low);
            if (!v)
                return {std::nullopt, {kMsgLowWeight, true}};
            lo = *v;
        }
        if (!high.isEmpty()) {
            const auto v = weightValue(high);
            if (!v)
                return {std::nullopt, {kMsgHighWeight, true}};
            hi = *v;
        }
        q.sql += QStringLiteral(" AND Bowl.BowlPound BETWEEN ? AND ?");
        q.params << lo << hi;
    }
    return {q, {}};
}

StatsOutcome runStats(Database& db, const StatsQuery& query, const StatsProgress& progress) {
    // CalcRecords: read-only, forward-only, one pass.
    platform::Recordset rs = db.openRecordset(query.sql, query.params);
    // The select list is ours: its positions are the columns of kColumns.
    if (rs.fieldCount() != 14)
        throw DbError(platform::dberr::General,
                      QStringLiteral("集計: 列の数が %1 です（14 のはず）。").arg(rs.fieldCount()));

    PinTally tally;
    tally.reset();
    std::int64_t rows = 0, games = 0, pins = 0, hdcpPins = 0, skipped = 0;
    std::array<QVariant, 14> v;
    QString scratch;

    for (; !rs.Eof(); rs.MoveNext()) {
        ++rows;
        bool missing = false;
        for (std::size_t i = 0; i < 14; ++i) {
            v[i] = rs.field(static_cast<int>(i));
            missing = missing || v[i].isNull();
        }
        if (missing) {
            ++skipped;
        } else {
            for (std::size_t i = 0; i < 12; ++i) {
                // A text field is read in place; anything else through a scratch text.
                const QString* s = v[i].metaType().id() == QMetaType::QString
                                       ? static_cast<const QString*>(v[i].constData())
                                       : &(scratch = v[i].toString());
                tally.setRackUtf16(static_cast<int>(i), utf16View(*s));
            }
            bool okScore = false, okHdcp = false;
            const qint64 score = v[12].toLongLong(&okScore);
            const qint64 hdcp = v[13].toLongLong(&okHdcp);
            if (!okScore || !okHdcp)
                throw DbError(
                    platform::dberr::TypeMismatch,
                    QStringLiteral("集計: %1 に数値でない値があります。")
                        .arg(okScore ? QStringLiteral("hdcpScore") : QStringLiteral("GameScore")));
            tally.countGame();
            pins += score;
            hdcpPins += hdcp;
            ++games;
        }
        if (progress && rows % kProgressEvery == 0 && !progress(rows)) {
            rs.Close();
            StatsOutcome out;
            out.status = StatsOutcome::Status::Cancelled;
            out.skipped = skipped;
            return out;
        }
    }
    rs.Close();

    StatsOutcome out;
    out.skipped = skipped;
    if (games == 0) {
        out.status = StatsOutcome::Status::NoData;
        out.message = {kMsgNoData, false};
        return out;
    }

    constexpr std::int64_t lo32 = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi32 = std::numeric_limits<std::int32_t>::max();
    const auto fits = [&](std::int64_t n) { return n >= lo32 && n <= hi32; };
    if (!fits(games) || !fits(pins) || !fits(hdcpPins) || !tally.counters().fitsIn32Bits()) {
        out.status = StatsOutcome::Status::Overflow;
        out.message = {kMsgOverflow, false};
        return out;
    }

    StatsResult r;
    r.games = static_cast<std::int32_t>(games);
    r.pins = static_cast<std::int32_t>(pins);
    r.hdcpPins = static_cast<std::int32_t>(hdcpPins);
    r.average = static_cast<double>(r.pins) / static_cast<double>(r.games);
    r.hdcpAverage = static_cast<double>(r.hdcpPins) / static_cast<double>(r.games);
    r.counters = tally.counters();
    r.rates = tally.rates();
    r.gamesText = QString::number(r.games);
    r.pinsText = QString::number(r.pins);
    r.averageText = QString::fromStdString(formatFixed2(r.average));
    r.hdcpText = QString::number(r.hdcpPins);
    r.hdcpAverageText = QString::fromStdString(formatFixed2(r.hdcpAverage));
    for (std::size_t p = 0; p < 10; ++p)
        r.rateLines[p] = QString::fromStdString(
            rateLine(r.rates[kFirstRate][p], r.rates[kSecondRate][p], r.rates[kOverallRate][p]));

    out.status = StatsOutcome::Status::Done;
    out.result = std::move(r);
    return out;
}

StatsOutcome calculateStats(Database& db, const StatsRequest& request,
                            const StatsProgress& progress) {
    PreparedStats prepared = prepareStats(request);
    if (!prepared.query) {
        StatsOutcome out;
        out.status = StatsOutcome::Status::Refused;
        out.message = prepared.message;
        return out;
    }
    return runStats(db, *prepared.query, progress);
}

} // namespace pinvora::stats
