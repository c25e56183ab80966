#pragma once
// The statistics calculation: the date range from the six date boxes, the
// query of the chosen variant, the pass over the selected games and the
// totals. Qt Core / Qt SQL only; the window and "pinvora-db stats" both call
// it with the texts of the window's boxes.

#include "stats/core/PinTally.h"

#include <QString>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>

namespace pinvora::platform {
class Database;
}

namespace pinvora::stats {

inline const QString kMsgNoStartYear = QStringLiteral("集計スタート年度を入力してください。");
inline const QString kMsgWrongOrder = QStringLiteral("日付が後の方が大きくなってます");
inline const QString kMsgNoData = QStringLiteral("指定日付にはゲームデータは有りません。");
inline const QString kMsgOverflow = QStringLiteral("集計値が大きすぎるため集計できません。");
// %1: number of game rows left out because a pin field or a score was null.
inline const QString kMsgSkipped = QStringLiteral("値の欠けたゲーム %1 件を集計から除きました。");

// Captions of the totals rows (Label4(0) .. Label4(4)) and of the pins
// (Label2(0) .. Label2(9)).
extern const std::array<QString, 5> kTotalCaptions;
extern const std::array<QString, 10> kPinCaptions;

// The texts of the window's boxes and lists, as they stand.
struct StatsRequest {
    // Text2(0) .. Text2(5): start year, start month, end year, end month,
    // start day, end day.
    std::array<QString, 6> dateBoxes;
    bool useOptions = false; // Check1 ticked
    // Text6(0) .. Text6(5): game attribute, shell, ball attribute, maker,
    // lowest weight, highest weight.
    std::array<QString, 6> optionBoxes;
    // The shown texts of Combo1(0) and Combo1(1); the id is read from them
    // like from any ball list item.
    QString ball1Text;
    QString ball2Text;
};

// A message for the user; beep: sound the beep before it.
struct StatsMessage {
    QString text;
    bool beep = true;
};

struct DateRange {
    QString start;
    QString end;
};

// Builds the range from the date boxes and checks its order. A year, month
// or day box holding something other than digits is named in the message.
struct DateCheck {
    std::optional<DateRange> range;
    StatsMessage message; // when range is empty
};
DateCheck buildDateRange(const std::array<QString, 6>& dateBoxes);

// The query of a calculation: SQL with '?' markers and their values.
struct StatsQuery {
    enum class Shape { ByDate, ScoreAlone, JoinBowl };
    Shape shape = Shape::ByDate;
    QString sql;
    QVariantList params;
};

// Everything checked before the database is touched: the dates, then the
// query with its parameters (a weight box that is not a number stops here).
struct PreparedStats {
    std::optional<StatsQuery> query;
    StatsMessage message; // when query is empty
};
PreparedStats prepareStats(const StatsRequest& request);

// The texts the window's result labels show.
struct StatsResult {
    std::int32_t games = 0;
    std::int32_t pins = 0;
    std::int32_t hdcpPins = 0;
    double average = 0;
    double hdcpAverage = 0;
    PinCounters counters;
    PinRates rates{};

    QString gamesText;                 // Label2(24)
    QString pinsText;                  // Label2(23)
    QString averageText;               // Label2(22)
    QString hdcpText;                  // Label2(21)
    QString hdcpAverageText;           // Label2(20)
    std::array<QString, 10> rateLines; // Label2(10) .. Label2(19)

    // Value text of totals row k (0 games .. 4 handicap average).
    const QString& totalText(int k) const;
};

struct StatsOutcome {
    enum class Status {
        Done,      // result holds the new figures
        Refused,   // bad input; message says why; no query ran
        NoData,    // no game selected (or every one skipped)
        Cancelled, // stopped from the progress dialog
        Overflow   // a total does not fit its 32 bits
    };
    Status status = Status::Done;
    std::optional<StatsResult> result;
    StatsMessage message;     // for Refused, NoData and Overflow
    std::int64_t skipped = 0; // rows left out for a null field
    // The note on skipped rows, empty when none was skipped.
    QString skippedMessage() const;
};

// Called every few hundred rows with the rows read so far; false stops.
using StatsProgress = std::function<bool(std::int64_t rowsRead)>;

// Runs a prepared query over the database. Database errors are thrown as
// platform::DbError.
StatsOutcome runStats(platform::Database& db, const StatsQuery& query,
                      const StatsProgress& progress = {});

// prepareStats, then runStats when the input passes.
StatsOutcome calculateStats(platform::Database& db, const StatsRequest& request,
                            const StatsProgress& progress = {});

} // namespace pinvora::stats
