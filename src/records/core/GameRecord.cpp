/*
 * Converts games between the texts of the sheet and the typed fields of a record. Towards the
 * table, gameRow builds the key, pin strings and numbers and throws at the first value that does
 * not fit. From the table, readStoredGame and checkRecord share one reading routine, and the
 * reader passed to it decides whether a fault is thrown or collected. The order of reads therefore
 * decides which fault is seen first, and in which order collected faults are listed.
 */
#include "records/core/GameRecord.h"

#include "platform/core/Database.h"
#include "platform/core/StoredValue.h"
#include "records/core/RecordsMessages.h"

namespace pinvora::records {

using platform::DbError;
namespace dberr = platform::dberr;

namespace {

using platform::NumberFault;
using platform::NumberRead;
using platform::WholeRange;

// Drops the kind of fault, for callers that report one message for whatever is wrong with a key.
std::optional<qint64> wholeNumberText(const QString& text) {
    const NumberRead r = platform::wholeNumberFromText(text);
    if (r.fault != NumberFault::None)
        return std::nullopt;
    return r.value;
}

// A value longer than a message line can hold is shortened for the message.
QString shown(const QString& value) {
    constexpr int kMax = 40;
    return platform::charCount(value) > kMax
               ? platform::leftChars(value, kMax) + QStringLiteral("...")
               : value;
}

DbError nullError(const QString& field) {
    return DbError(dberr::InvalidUseOfNull, RecordsMessages::noValue(field));
}

DbError notWholeError(const QString& field, const QString& value) {
    return DbError(dberr::TypeMismatch, RecordsMessages::notWhole(field, shown(value)));
}

DbError rangeError(const QString& field, const QString& value) {
    return DbError(dberr::Overflow, RecordsMessages::outOfRange(field, shown(value)));
}

// Text of a box converted to a 16-bit integer for a field.
qint16 boxToInt16(const QString& field, const QString& text) {
    // The two faults are kept apart because they carry different error codes: "abc" is a type
    // mismatch, while 40000 is a whole number but overflows 16 bits.
    const NumberRead r = platform::wholeNumberFromText(text);
    if (r.fault == NumberFault::NotWhole)
        throw notWholeError(field, text);
    if (r.fault == NumberFault::Range || r.value < platform::kInt16Range.lo ||
        r.value > platform::kInt16Range.hi)
        throw rangeError(field, text);
    return static_cast<qint16>(r.value);
}

// Reads the fields of a record in the order in which a game is shown, and
// either throws the first fault or collects them all.
class RecordReader {
public:
    // The getter is held by reference and the list by pointer, so both must outlive the reader. A
    // null list selects throwing at the first fault.
    RecordReader(const FieldGetter& field, std::vector<DbError>* problems)
        : field_(field), problems_(problems) {}

    // Returns false when the field had a fault (already reported).
    bool fault(DbError e) {
        // With a list, control returns to the caller, which must then skip the faulty value
        // itself.
        if (!problems_)
            throw e;
        problems_->push_back(std::move(e));
        return false;
    }

    // Gives nothing after a collected fault, so callers test the result before using it. The range
    // is checked during the conversion, which makes the narrowing cast in int16 lossless.
    std::optional<qint64> number(const QString& name, WholeRange range) {
        const QVariant v = field_(name);
        const NumberRead r = platform::wholeNumberFromStored(v, range);
        switch (r.fault) {
        case NumberFault::None:
            return r.value;
        case NumberFault::Null:
            fault(nullError(name));
            break;
        case NumberFault::NotWhole:
            fault(notWholeError(name, v.toString()));
            break;
        case NumberFault::Range:
            fault(rangeError(name, v.toString()));
            break;
        }
        return std::nullopt;
    }

    std::optional<qint16> int16(const QString& name) {
        const auto n = number(name, platform::kInt16Range);
        if (!n)
            return std::nullopt;
        return static_cast<qint16>(*n);
    }

    std::optional<bool> foul(const QString& name) {
        const QVariant v = field_(name);
        const NumberRead r = platform::wholeNumberFromStored(v, platform::kAnyWhole);
        if (r.fault == NumberFault::Null) {
            fault(nullError(name));
            return std::nullopt;
        }
        // A whole number that is not an accepted flag value ends in the same fault as a value that
        // is no whole number at all.
        const std::optional<bool> flag =
            r.fault == NumberFault::None ? platform::foulFromStored(r.value) : std::nullopt;
        if (!flag)
            fault(DbError(dberr::TypeMismatch,
                          RecordsMessages::notAFoulFlag(name, shown(v.toString()))));
        return flag;
    }

    std::optional<QString> requiredText(const QString& name) {
        const QVariant v = field_(name);
        // Null is the one fault found here; an empty text passes and is left to the caller's own
        // format check.
        if (v.isNull()) {
            fault(nullError(name));
            return std::nullopt;
        }
        return v.toString();
    }

    QString optionalText(const QString& name) { return NullToStr(field_(name)); }

    // Stays 0 when faults are thrown, since none is ever stored.
    size_t faults() const { return problems_ ? problems_->size() : 0; }

private:
    const FieldGetter& field_;
    std::vector<DbError>* problems_;
};

// Checks the shape and not the calendar: "1997/99/99" passes. The length test comes first because
// the characters are then read by position.
bool isDateText(const QString& t) {
    if (t.size() != 10 || t[4] != QLatin1Char('/') || t[7] != QLatin1Char('/'))
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return false;
    return true;
}

// A field with a collected fault keeps its initial value in the game and reading goes on, so one
// pass reports the faults of all fields.
StoredGame readGame(RecordReader& r, CheckedRecord* checked) {
    StoredGame g;
    for (int rack = 1; rack <= scoring::kRacks; ++rack)
        if (const auto f = r.foul(foulFieldName(rack)))
            g.fouls[rack - 1] = *f;

    if (const auto h = r.int16(QStringLiteral("gameHDCP"))) {
        g.handicap = QString::number(*h);
        if (checked)
            checked->handicap = *h;
    }

    // Faults in the fouls, the handicap or the pins keep the scores from
    // being computed; those in the key do not.
    size_t scoringFaults = r.faults();
    if (const auto date = r.requiredText(QStringLiteral("gamedate"))) {
        if (isDateText(*date)) {
            g.year = date->mid(0, 4);
            g.month = date->mid(5, 2);
            g.day = date->mid(8, 2);
        } else {
            r.fault(DbError(dberr::TypeMismatch, RecordsMessages::notADate(shown(*date))));
        }
    }

    // The number is stored as plain decimal text, the form in which the sheet's box holds it.
    if (const auto no = r.number(QStringLiteral("gameno"), platform::kInt32Range))
        g.gameNo = QString::number(*no);

    const size_t pinsStart = r.faults();

    for (int rack = 1; rack <= scoring::kRacks; ++rack) {
        const QString name = pinFieldName(rack);
        const auto text = r.requiredText(name);
        if (!text)
            continue;
        // This check must precede the loop below, which reads ten characters by position and turns
        // '1' to '3' into 1 to 3 by subtracting '0'.
        if (!isPinString(*text)) {
            r.fault(DbError(dberr::TypeMismatch, RecordsMessages::notPins(name, shown(*text))));
            continue;
        }
        for (int p = 0; p < scoring::kPins; ++p)
            g.pins[rack - 1][p] = static_cast<std::int16_t>(text->at(p).unicode() - u'0');
    }

    scoringFaults += r.faults() - pinsStart;
    // Settled before checkRecord reads the two stored scores, so a bad stored score is reported
    // without marking the game as not computable.
    if (checked)
        checked->scorable = scoringFaults == 0;
    g.ball1Id = r.optionalText(QStringLiteral("BowlOption1")).trimmed();
    g.ball2Id = r.optionalText(QStringLiteral("BowlOption2")).trimmed();
    g.attribute = r.optionalText(QStringLiteral("OptFlag2"));
    return g;
}

} // namespace

std::optional<QString> dateKey(const QString& year, const QString& month, const QString& day) {
    const auto y = wholeNumberText(year);
    const auto m = wholeNumberText(month);
    const auto d = wholeNumberText(day);
    // The limits protect the fixed width, on which the text order of dates depends. The calendar
    // is not consulted: "97", "13", "40" gives "0097/13/40".
    if (!y || !m || !d || *y < 0 || *y > 9999 || *m < 0 || *m > 99 || *d < 0 || *d > 99)
        return std::nullopt;
    return QStringLiteral("%1/%2/%3")
        .arg(*y, 4, 10, QLatin1Char('0'))
        .arg(*m, 2, 10, QLatin1Char('0'))
        .arg(*d, 2, 10, QLatin1Char('0'));
}

std::optional<qint32> numberKey(const QString& text) {
    const auto n = wholeNumberText(text);
    if (!n || *n < platform::kInt32Range.lo || *n > platform::kInt32Range.hi)
        return std::nullopt;
    return static_cast<qint32>(*n);
}

QString pinString(const scoring::Rack& rack, int rackNumber) {
    QString s;
    s.reserve(scoring::kPins);
    for (int p = 0; p < scoring::kPins; ++p) {
        const int state = rack[p];
        // Refusing other states keeps the result acceptable to isPinString, so a written rack can
        // be read back. The message counts pins from 1, the array from 0.
        if (state < 1 || state > 3)
            throw DbError(dberr::TypeMismatch, RecordsMessages::pinStateNotStorable(
                                                   pinFieldName(rackNumber), p + 1, state));
        s.append(QChar(u'0' + state));
    }
    return s;
}

bool isPinString(const QString& text) {
    if (text.size() != scoring::kPins)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('1') || c > QLatin1Char('3'))
            return false;
    return true;
}

QString NullToStr(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// Places in the table's field list: gamedate, gameno, then the twelve pin
// strings, then the twelve foul flags.
const QString& pinFieldName(int rackNumber) {
    // Rack 1 is at place 2, after gamedate and gameno, and rack 12 at place 13. The rack number
    // counts from 1 and is not checked here.
    return platform::scoreFieldNames()[1 + rackNumber];
}

const QString& foulFieldName(int rackNumber) {
    // Twelve places further on: rack 1 is at 14 and rack 12 at 25.
    return platform::scoreFieldNames()[1 + scoring::kRacks + rackNumber];
}

// The key is converted first, then the pins, then the handicap, so with several bad values the
// error names the earliest in that order. The two scores are copied as they are.
GameRow gameRow(const SheetValues& v) {
    const auto date = dateKey(v.year, v.month, v.day);
    if (!date)
        throw DbError(dberr::TypeMismatch, RecordsMessages::dateNotStorable(
                                               shown(v.year), shown(v.month), shown(v.day)));
    const auto no = numberKey(v.gameNo);
    if (!no)
        throw DbError(dberr::TypeMismatch, RecordsMessages::numberNotStorable(shown(v.gameNo)));
    GameRow row;
    row.key = {*date, *no};
    for (int rack = 0; rack < scoring::kRacks; ++rack)
        row.pins[size_t(rack)] = pinString(v.game.pins[size_t(rack)], rack + 1);
    row.fouls = v.game.fouls;
    row.gameScore = v.score;
    // The handicap is still text in the engine's game, so it goes through the same conversion as a
    // box; the field name is used for the message.
    row.handicap = boxToInt16(QStringLiteral("gameHDCP"), QString::fromStdString(v.game.handicap));
    row.hdcpScore = v.total;
    // An id is the first five characters of its list item, trimmed (a
    // character outside the basic plane is one character, never half).
    row.ball1Id = platform::leftChars(v.ball1Id, 5).trimmed();
    // Cutting comes before trimming, so leading spaces count towards the five characters.
    row.ball2Id = platform::leftChars(v.ball2Id, 5).trimmed();
    row.attribute = v.attribute.trimmed();
    return row;
}

StoredGame readStoredGame(const FieldGetter& field) {
    RecordReader r(field, nullptr);
    return readGame(r, nullptr);
}

// The reader writes into the list inside the result, so the faults of the game and of the two
// scores end up together, scores last.
CheckedRecord checkRecord(const FieldGetter& field) {
    CheckedRecord c;
    RecordReader r(field, &c.problems);
    c.game = readGame(r, &c);
    c.gameScore = r.int16(QStringLiteral("GameScore"));
    c.hdcpScore = r.int16(QStringLiteral("hdcpScore"));
    return c;
}

// Takes over what scoring needs and leaves out the key, balls and attribute. For a game from
// checkRecord, look at scorable first, since unreadable fields still hold their initial values.
scoring::Game toEngineGame(const StoredGame& g) {
    scoring::Game game;
    game.pins = g.pins;
    game.fouls = g.fouls;
    game.handicap = g.handicap.toStdString();
    return game;
}

} // namespace pinvora::records
