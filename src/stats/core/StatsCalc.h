#pragma once
// The statistics calculation: the date range from the six date boxes, the
// query of the chosen variant, the pass over the selected games and the
// totals. Qt Core / Qt SQL only; the window and "pinvora-db stats" both call
// it with the texts of the window's boxes.

#include "platform/core/RawScan.h"
#include "stats/core/PinTally.h"
#include "stats/core/StatsBoxes.h"

#include <QString>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>

namespace pinvora::platform {
class Database;
}

namespace pinvora::stats {

// The texts of the boxes and lists, as they stand.
struct StatsRequest {
    std::array<QString, kDateBoxes> dateBoxes;     // indexed by DateBox
    bool useOptions = false;                       // the options tick box
    std::array<QString, kOptionBoxes> optionBoxes; // indexed by OptionBox
    // The shown texts of the first-ball and second-ball lists; the id is
    // read from them like from any ball list item.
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
DateCheck buildDateRange(const std::array<QString, kDateBoxes>& dateBoxes);

// The query of a calculation: SQL with '?' markers and their values.
struct StatsQuery {
    enum class Shape { ByDate, ScoreAlone, JoinBowl };
    Shape shape = Shape::ByDate;
    QString sql;
    QVariantList params;
};

// The same selection as q with another select list: columns are names of
// table Score (qualified as needed for the join), read in the given order.
QString selectionSql(const StatsQuery& q, const QStringList& columns);

// Everything checked before the database is touched: the dates, then the
// query with its parameters (a weight box that is not a number stops here).
struct PreparedStats {
    std::optional<StatsQuery> query;
    StatsMessage message; // when query is empty
};
PreparedStats prepareStats(const StatsRequest& request);

// The figures of a calculation and the texts the window's result labels show.
struct StatsResult {
    std::int32_t games = 0;
    std::int32_t pins = 0;
    std::int32_t hdcpPins = 0;
    double average = 0;
    double hdcpAverage = 0;
    PinCounters counters;
    PinRates rates{};

    QString gamesText;
    QString pinsText;
    QString averageText;
    QString hdcpText;
    QString hdcpAverageText;
    std::array<QString, kPinRows> rateLines; // pin 1 .. pin 10

    // Value text of a totals row.
    const QString& totalText(TotalRow row) const;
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

// The pass of every calculation over a selection: forward-only, one row at
// a time straight from SQLite, row(scan) for each row and progress after
// every kProgressRows rows. False when progress stopped it. Errors of the
// file are thrown as platform::DbError; whatever row throws goes on to the
// caller.
inline constexpr std::int64_t kProgressRows = 256;
template <class Row>
bool scanSelection(platform::RawScan& scan, Row&& row, const StatsProgress& progress) {
    std::int64_t rows = 0;
    while (scan.next()) {
        ++rows;
        row(scan);
        if (progress && rows % kProgressRows == 0 && !progress(rows))
            return false;
    }
    return true;
}

// Column values read as the program has always read them through Qt SQL,
// but straight from SQLite's row: rack i of the tally from a pin column, and
// a whole number (an integer as it is; a real, text or blob converted as
// Qt converts it, nothing where that fails). Neither is for a null column.
void readRack(const platform::RawScan& scan, int column, PinTally& tally, int rack);
std::optional<std::int64_t> readWhole(const platform::RawScan& scan, int column);

// Runs a prepared query over the database. Database errors are thrown as
// platform::DbError.
StatsOutcome runStats(platform::Database& db, const StatsQuery& query,
                      const StatsProgress& progress = {});

// prepareStats, then runStats when the input passes.
StatsOutcome calculateStats(platform::Database& db, const StatsRequest& request,
                            const StatsProgress& progress = {});

} // namespace pinvora::stats
