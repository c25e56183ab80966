#include "stats/core/StatsCalc.h"

#include "format/core/RecordFields.h"

#include "balls/core/BallList.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "format/core/RecordFields.h"
#include "stats/core/StatsMessages.h"

#include <QStringView>
#include <charconv>
#include <limits>

namespace pinvora::stats {

using platform::Database;
using platform::DbError;

namespace {

// Only ASCII 0-9 pass, not the digits of other scripts, and an empty text fails, so callers handle
// an empty box first.
bool allDigits(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

StatsMessage notANumber(DateBox box) {
    return {StatsMessages::notADigit(box), true};
}

// A weight box: digits with at most one point and at least one digit.
std::optional<double> weightValue(const QString& trimmed) {
    // Signs and exponents are refused here, so the result cannot be negative. "14.5", "14." and
    // ".5" pass; "." has no digit and "1.2.3" has too many points.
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
    // Only digits and a point are left by now, so the Latin-1 copy loses nothing.
    const QByteArray a = trimmed.toLatin1();
    double v = 0;
    const auto [end, ec] = std::from_chars(a.constData(), a.constData() + a.size(), v);
    // Also catches a run of digits too long for a double.
    if (ec != std::errc() || end != a.constData() + a.size())
        return std::nullopt;
    return v;
}

// The select list of every query: the twelve pin strings and the two
// scores, each read at its place in the list.
constexpr std::size_t kColumnCount = scoring::kRacks + 2;

struct TallyColumns {
    records::ScoreColumns list{[] {
        QStringList n;
        for (int r = 1; r <= scoring::kRacks; ++r)
            n << records::pinFieldName(r);
        return n << QStringLiteral("GameScore") << QStringLiteral("hdcpScore");
    }()};
    std::array<int, scoring::kRacks> pin{};
    int score = list.at(u"GameScore"), hdcp = list.at(u"hdcpScore");
    TallyColumns() {
        for (int r = 1; r <= scoring::kRacks; ++r)
            pin[size_t(r - 1)] = list.pin(r);
    }
};

const TallyColumns& tallyColumns() {
    static const TallyColumns c;
    return c;
}

QString columnList(const QString& table) {
    QStringList cols;
    for (const QString& name : tallyColumns().list.names())
        cols << (table.isEmpty() ? name : table + u'.' + name + QStringLiteral(" AS ") + name);
    return cols.join(u',');
}

// The view borrows the string's characters, so s must outlive it.
std::u16string_view utf16View(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.constData()), static_cast<std::size_t>(s.size())};
}

// A month or day box: empty gives the default, else the number with at
// least two digits; nothing when it holds something other than digits.
std::optional<QString> datePart(const QString& trimmed, const QString& empty) {
    if (trimmed.isEmpty())
        return empty;
    bool ok = false;
    // ok stays false for non-digits and for a number too large for int, and both end as a refusal.
    const int n = allDigits(trimmed) ? trimmed.toInt(&ok) : 0;
    if (!ok)
        return std::nullopt;
    // Two digits is a minimum, not a limit: "3" gives "03", "003" gives "03" and "123" stays
    // "123". Nothing here checks that the month or day exists.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Decides whether the Bowl table is needed. The game attribute is left out because it is a field
// of Score, and a box of blanks counts as empty.
bool hasBallData(const StatsRequest& request) {
    for (OptionBox box : {kShellBox, kBallAttributeBox, kMakerBox, kLowWeightBox, kHighWeightBox})
        if (!request.optionBoxes[box].trimmed().isEmpty())
            return true;
    return false;
}

// Games by their own fields: the balls' ids and the game attribute.
void addGameFilters(StatsQuery& q, const StatsRequest& request) {
    // Each condition and its parameter are added together, since the placeholders are filled by
    // position after the two dates already in q.params.
    const QString id1 = balls::ballIdFromItem(request.ball1Text);
    const QString id2 = balls::ballIdFromItem(request.ball2Text);
    const QString attr = request.optionBoxes[kGameAttributeBox].trimmed();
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

// The weight range of the ball; a refusal when a box is not a number.
std::optional<StatsMessage> addWeightRange(StatsQuery& q, const StatsRequest& request) {
    const QString low = request.optionBoxes[kLowWeightBox].trimmed();
    const QString high = request.optionBoxes[kHighWeightBox].trimmed();
    // With both boxes empty no condition is added, so a ball without a stored weight still
    // qualifies; a BETWEEN on a null would drop it.
    if (low.isEmpty() && high.isEmpty())
        return std::nullopt;
    // An empty box takes its end of the default range: low "14" with no high gives BETWEEN 14 AND
    // 99.99. A low above the high is not refused and simply matches no game.
    double lo = 0.00;
    double hi = 99.99;
    if (!low.isEmpty()) {
        const auto v = weightValue(low);
        if (!v)
            return StatsMessage{StatsMessages::lowWeightNotANumber(), true};
        lo = *v;
    }
    if (!high.isEmpty()) {
        const auto v = weightValue(high);
        if (!v)
            return StatsMessage{StatsMessages::highWeightNotANumber(), true};
        hi = *v;
    }
    q.sql += QStringLiteral(" AND Bowl.BowlPound BETWEEN ? AND ?");
    q.params << lo << hi;
    return std::nullopt;
}

// Ball data given: each game with the ball of its whole first-ball id. The
// texts are compared exactly as typed, blanks included. The first-ball
// choice gives way to the ball data (the window's note says so); the game
// attribute and the second ball stay conditions, as without ball data: a
// condition the user gave is never dropped.
PreparedStats joinBowlQuery(StatsQuery q, const StatsRequest& request) {
    q.shape = StatsQuery::Shape::JoinBowl;
    q.sql = QStringLiteral("SELECT ") + columnList(QStringLiteral("Score")) +
            QStringLiteral(" FROM Score INNER JOIN Bowl ON Bowl.BowlID = Score.BowlOption1"
                           " WHERE Score.gamedate BETWEEN ? AND ?");
    if (const QString id2 = balls::ballIdFromItem(request.ball2Text); !id2.isEmpty()) {
        q.sql += QStringLiteral(" AND Score.BowlOption2 = ?");
        q.params << id2;
    }
    if (const QString attr = request.optionBoxes[kGameAttributeBox].trimmed(); !attr.isEmpty()) {
        q.sql += QStringLiteral(" AND Score.OptFlag2 = ?");
        q.params << attr;
    }
    const std::pair<OptionBox, const char*> textFields[] = {
        {kShellBox, "BowlShell"}, {kBallAttributeBox, "BowlOpt"}, {kMakerBox, "BowlMaker"}};
    for (const auto& [box, field] : textFields) {
        const QString& text = request.optionBoxes[box];
        if (text.trimmed().isEmpty())
            continue;
        q.sql += QStringLiteral(" AND Bowl.") + QString::fromLatin1(field) + QStringLiteral(" = ?");
        q.params << text;
    }
    if (const auto refusal = addWeightRange(q, request))
        return {std::nullopt, *refusal};
    return {q, {}};
}

// What one pass over the selected rows adds up.
struct Sums {
    // games counts only the rows that were tallied, so the averages divide by these and not by the
    // skipped ones.
    std::int64_t games = 0;
    std::int64_t pins = 0;
    std::int64_t hdcpPins = 0;
    std::int64_t skipped = 0;
    bool cancelled = false;
};

// The value of a column as Qt's SQLite driver gives it, for the values that
// are not plain texts and integers (rare: the fast reads cover the rest).
QVariant driverValue(const platform::RawScan& scan, int column) {
    using Kind = platform::RawScan::Kind;
    const std::string_view t = scan.text(column);
    switch (scan.kind(column)) {
    case Kind::Integer:
        return QVariant(static_cast<qint64>(scan.integer(column)));
    case Kind::Real:
        return QVariant(scan.real(column));
    case Kind::Blob:
        return QVariant(QByteArray(t.data(), static_cast<qsizetype>(t.size())));
    case Kind::Text:
        return QVariant(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
    case Kind::Null:
        break;
    }
    // A null keeps the string type: toString gives an empty text and toLongLong reports failure.
    return QVariant(QMetaType::fromType<QString>());
}

// Rack i from a column of the given kind (not null).
void readRackOf(const platform::RawScan& scan, int column, platform::RawScan::Kind kind,
                PinTally& tally, int rack) {
    using Kind = platform::RawScan::Kind;
    if (kind == Kind::Text || kind == Kind::Integer) {
        // SQLite writes an integer as Qt does: the digits with their sign.
        tally.setRackUtf8(rack, scan.text(column));
        return;
    }
    // A real or a blob goes through Qt's own conversion, so that its text is the one a QVariant
    // would give.
    const QString s = driverValue(scan, column).toString();
    tally.setRackUtf16(rack, utf16View(s));
}

// One selected game into the sums and the tally; a game with a null field
// is skipped.
void tallyRow(const platform::RawScan& scan, PinTally& tally, Sums& sums) {
    using Kind = platform::RawScan::Kind;
    std::array<Kind, kColumnCount> kinds;
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        kinds[i] = scan.kind(static_cast<int>(i));
        if (kinds[i] == Kind::Null) {
            ++sums.skipped;
            return;
        }
    }
    const TallyColumns& col = tallyColumns();
    for (int r = 0; r < scoring::kRacks; ++r) {
        const int c = col.pin[size_t(r)];
        readRackOf(scan, c, kinds[size_t(c)], tally, r);
    }
    const auto score = readWhole(scan, col.score);
    const auto hdcp = readWhole(scan, col.hdcp);
    if (!score || !hdcp)
        throw DbError(platform::dberr::TypeMismatch,
                      StatsMessages::notANumberIn(score ? QStringLiteral("hdcpScore")
                                                        : QStringLiteral("GameScore")));
    tally.countGame();
    sums.pins += *score;
    sums.hdcpPins += *hdcp;
    ++sums.games;
}

bool fitsIn32Bits(std::int64_t n) {
    // The lower limit matters too, because a stored score may be any whole number, negative ones
    // included.
    return n >= std::numeric_limits<std::int32_t>::min() &&
           n <= std::numeric_limits<std::int32_t>::max();
}

// The figures and texts of a pass that found games and fits 32 bits.
StatsResult resultOf(const Sums& sums, const PinTally& tally) {
    // Relies on the checks in runStats: with no games the averages would divide by zero, and
    // larger sums would be cut by the casts. 500 pins in 3 games give 166.666..., shown as
    // "166.67".
    StatsResult r;
    r.games = static_cast<std::int32_t>(sums.games);
    r.pins = static_cast<std::int32_t>(sums.pins);
    r.hdcpPins = static_cast<std::int32_t>(sums.hdcpPins);
    r.average = static_cast<double>(r.pins) / static_cast<double>(r.games);
    r.hdcpAverage = static_cast<double>(r.hdcpPins) / static_cast<double>(r.games);
    r.counters = tally.counters();
    r.rates = tally.rates();
    r.gamesText = QString::number(r.games);
    r.pinsText = QString::number(r.pins);
    r.averageText = QString::fromStdString(formatFixed2(r.average));
    r.hdcpText = QString::number(r.hdcpPins);
    r.hdcpAverageText = QString::fromStdString(formatFixed2(r.hdcpAverage));
    for (std::size_t p = 0; p < kPinRows; ++p)
        r.rateLines[p] = QString::fromStdString(
            rateLine(r.rates[kFirstRate][p], r.rates[kSecondRate][p], r.rates[kOverallRate][p]));
    return r;
}

} // namespace

// For callers that have not looked up the kind themselves. A null column gives an empty rack here,
// where tallyRow would have skipped the game.
void readRack(const platform::RawScan& scan, int column, PinTally& tally, int rack) {
    readRackOf(scan, column, scan.kind(column), tally, rack);
}

std::optional<std::int64_t> readWhole(const platform::RawScan& scan, int column) {
    bool ok = false;
    // The direct read is tried first; the slower way through a QVariant is taken only when it
    // reports failure.
    const std::int64_t n = scan.integer(column, &ok);
    if (ok)
        return n;
    const qint64 v = driverValue(scan, column).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// The reference points into this result, so it must not be kept longer than the result. The last
// row leaves the switch and shares the final return.
const QString& StatsResult::totalText(TotalRow row) const {
    switch (row) {
    case kGamesRow:
        return gamesText;
    case kPinsRow:
        return pinsText;
    case kAverageRow:
        return averageText;
    case kHdcpRow:
        return hdcpText;
    case kHdcpAverageRow:
        break;
    }
    return hdcpAverageText;
}

QString StatsOutcome::skippedMessage() const {
    return skipped > 0 ? StatsMessages::skipped(skipped) : QString();
}

// Builds two texts of the form year/month/day that are compared as text. Empty parts widen the
// range: "00" sorts before any real month or day and "99" after it. Start 2023 and month 4 with
// the rest empty gives "2023/04/00" to "9999/99/99"; an end of 2023 and month 4 gives
// "2023/04/99", which takes in all of April.
DateCheck buildDateRange(const std::array<QString, kDateBoxes>& boxes) {
    std::array<QString, kDateBoxes> t;
    for (std::size_t i = 0; i < kDateBoxes; ++i)
        t[i] = boxes[i].trimmed();

    // The start year is the only box without a default.
    if (t[kStartYearBox].isEmpty())
        return {std::nullopt, {StatsMessages::noStartYear(), true}};

    // A year is used as typed; the boxes take digits alone, so anything else
    // can only come from outside the window and is refused.
    for (DateBox year : {kStartYearBox, kEndYearBox})
        if (!t[year].isEmpty() && !allDigits(t[year]))
            return {std::nullopt, notANumber(year)};

    std::array<QString, kDateBoxes> part;
    // The order of this list decides which box is named when several are wrong: both start boxes
    // come before the end boxes.
    for (DateBox box : {kStartMonthBox, kStartDayBox, kEndMonthBox, kEndDayBox}) {
        const bool start = box == kStartMonthBox || box == kStartDayBox;
        const auto p = datePart(t[box], start ? QStringLiteral("00") : QStringLiteral("99"));
        if (!p)
            return {std::nullopt, notANumber(box)};
        part[box] = *p;
    }
    const QString endYear = t[kEndYearBox].isEmpty() ? QStringLiteral("9999") : t[kEndYearBox];

    DateRange r;
    r.start = t[kStartYearBox] + u'/' + part[kStartMonthBox] + u'/' + part[kStartDayBox];
    r.end = endYear + u'/' + part[kEndMonthBox] + u'/' + part[kEndDayBox];
    // Plain text order agrees with date order as long as the parts have equal widths, which is why
    // months and days are padded. Equal ends pass and select a single day.
    if (QString::compare(r.start, r.end, Qt::CaseSensitive) > 0)
        return {std::nullopt, {StatsMessages::wrongOrder(), true}};
    return {r, {}};
}

// Gives the same selection with other columns. Everything from FROM on is kept, placeholders
// included, so q.params still fits the new text unchanged. The names go into the SQL as they stand
// and must be columns of Score.
QString selectionSql(const StatsQuery& q, const QStringList& columns) {
    const bool join = q.shape == StatsQuery::Shape::JoinBowl;
    QStringList cols;
    for (const QString& c : columns)
        cols << (join ? QStringLiteral("Score.") + c + QStringLiteral(" AS ") + c : c);
    // Every query is "SELECT <list> FROM Score ...": keep all from FROM on.
    const qsizetype from = q.sql.indexOf(QStringLiteral(" FROM Score"));
    return QStringLiteral("SELECT ") + cols.join(u',') + q.sql.mid(from);
}

PreparedStats prepareStats(const StatsRequest& request) {
    DateCheck dates = buildDateRange(request.dateBoxes);
    if (!dates.range)
        return {std::nullopt, dates.message};

    StatsQuery q;
    // Every shape starts its conditions with the date range, so these two must be the first
    // parameters.
    q.params << dates.range->start << dates.range->end;
    // Without useOptions the option boxes and ball texts are ignored, even when filled.
    if (request.useOptions && hasBallData(request))
        return joinBowlQuery(std::move(q), request);

    q.shape = request.useOptions ? StatsQuery::Shape::ScoreAlone : StatsQuery::Shape::ByDate;
    q.sql = QStringLiteral("SELECT ") + columnList({}) +
            QStringLiteral(" FROM Score WHERE gamedate BETWEEN ? AND ?");
    if (request.useOptions)
        addGameFilters(q, request);
    return {q, {}};
}

StatsOutcome runStats(Database& db, const StatsQuery& query, const StatsProgress& progress) {
    // Read-only, forward-only, one pass; the counters stay local to it.
    platform::RawScan scan(db, query.sql, query.params);
    // tallyRow reads by position, so a query with another select list must stop here before any
    // row is read.
    if (scan.columnCount() != static_cast<int>(kColumnCount))
        throw DbError(platform::dberr::General,
                      StatsMessages::wrongColumnCount(scan.columnCount()));

    PinTally tally;
    tally.reset();
    Sums sums;
    // The row function runs once per selected game; scanSelection returning false is taken as a
    // cancel.
    sums.cancelled = !scanSelection(
        scan, [&](const platform::RawScan& row) { tallyRow(row, tally, sums); }, progress);

    StatsOutcome out;
    // Set before the status is chosen, so a cancelled or empty pass still reports its skipped
    // games.
    out.skipped = sums.skipped;
    // Tested before the empty case, so a pass stopped before its first game is not reported as
    // having no data. The partial sums are dropped.
    if (sums.cancelled) {
        out.status = StatsOutcome::Status::Cancelled;
        return out;
    }
    // Also reached when rows were found but every one was skipped for a null field.
    if (sums.games == 0) {
        out.status = StatsOutcome::Status::NoData;
        out.message = {StatsMessages::noData(), false};
        return out;
    }
    // Has to come before resultOf, which narrows these sums to 32 bits.
    if (!fitsIn32Bits(sums.games) || !fitsIn32Bits(sums.pins) || !fitsIn32Bits(sums.hdcpPins) ||
        !tally.counters().fitsIn32Bits()) {
        out.status = StatsOutcome::Status::Overflow;
        out.message = {StatsMessages::overflow(), false};
        return out;
    }
    out.status = StatsOutcome::Status::Done;
    out.result = resultOf(sums, tally);
    return out;
}

StatsOutcome calculateStats(Database& db, const StatsRequest& request,
                            const StatsProgress& progress) {
    PreparedStats prepared = prepareStats(request);
    // A refused request returns before the database is used at all.
    if (!prepared.query) {
        StatsOutcome out;
        out.status = StatsOutcome::Status::Refused;
        out.message = prepared.message;
        return out;
    }
    return runStats(db, *prepared.query, progress);
}

} // namespace pinvora::stats
