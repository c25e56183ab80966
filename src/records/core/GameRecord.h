#pragma once
// The stored form of a game: one record of table Score (RecordFields.h).
// Conversions between the sheet's values and the record, both ways, and the
// one check of a stored game, every value checked before anything is
// written or shown.

#include "platform/core/DbError.h"
#include "format/core/RecordFields.h"
#include "records/core/SheetPort.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace pinvora::records {

// "0097/09/30" from "97", "9", "30": each trimmed box as a whole number,
// zero-padded to four, two and two digits. No key when a box is not a
// whole number after trimming or does not fit its digits (a negative year,
// a month of 100), since the text must stay ten characters long.
std::optional<QString> dateKey(const QString& year, const QString& month, const QString& day);

// The trimmed game number box as a 32-bit integer ("007" -> 7); no key when
// it is not a whole number or lies outside the 32-bit range.
std::optional<qint32> numberKey(const QString& text);

// Ten characters, one digit 1-3 per pin, pin 1 first. Throws DbError
// (TypeMismatch) for a pin state outside 1-3, which no button can hold.
QString pinString(const scoring::Rack& rack, int rackNumber);

// True when the text is exactly ten characters, each 1, 2 or 3.
bool isPinString(const QString& text);

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong
// form, no surrogate, nothing past U+10FFFF.
bool isValidUtf8(std::string_view utf8);

// "" for a null field value, otherwise the value as text.
QString NullToStr(const QVariant& value);

// The game a sheet's values make. Every value is converted and checked
// first; a value that cannot be stored throws DbError (TypeMismatch or
// Overflow) naming the box, and nothing is returned.
GameRecord gameRecord(const SheetValues& values);

// What the sheet shows of a stored game: the date in its three boxes, the
// numbers as text, the pins as racks.
StoredGame sheetGame(const GameRecord& record);

// The engine's game from a stored game as the sheet shows it.
scoring::Game toEngineGame(const StoredGame& game);

// ---------------------------------------------------------------- the check

// The values of one row of Score, by field.
class StoredRow {
public:
    virtual ~StoredRow() = default;
    virtual StoredCell cell(const ScoreField& field) const = 0;
    // Every field's cell, in the order of scoreFields() (a reader may
    // fetch them all in one go).
    virtual void cells(StoredCell* out) const;
};

// Reads a field of the current record by name (null -> null QVariant).
using FieldGetter = std::function<QVariant(const QString&)>;

// A row whose values come as QVariants by field name (Qt SQL, a file's
// texts); an integer, a real and a text keep their kinds, anything else
// reads as its text.
class VariantRow : public StoredRow {
public:
    explicit VariantRow(FieldGetter field) : field_(std::move(field)) {}
    StoredCell cell(const ScoreField& field) const override;

private:
    FieldGetter field_;
    mutable std::vector<QByteArray> texts_; // the bytes the cells view, one per field
};

// One problem of a stored game: a value that cannot be what its field holds
// (with its error number), or a stored score that is not the game's.
struct GameProblem {
    QString text;
    int number = 0; // DbError number; 0 for a score that disagrees with the pins
};

// The one check of a stored game, used by every reader that takes games
// from outside or checks them: each field read as the record's rules read
// it (the key, the pin strings, the foul flags, the three numbers, the texts
// within their widths and valid UTF-8), then, when the pins, fouls and
// handicap read, the engine's score against the stored GameScore and the
// handicap total against hdcpScore. Every problem is collected, in the
// order of the fields, the scores last.
struct GameCheck {
    GameRecord record; // what could be read; whole when there is no problem
    std::vector<GameProblem> problems;
    bool scorable = false; // pins, fouls and handicap all read
    bool ok() const { return problems.empty(); }
};
// record: also fill check.record (the texts, which a check alone skips).
GameCheck checkGame(const StoredRow& row, bool record = true);

// Reads every field that showing a game uses (not GameScore and hdcpScore,
// which the sheet computes again) and throws DbError for the first fault:
// InvalidUseOfNull for a missing required value, TypeMismatch or Overflow
// for a value that cannot be what the field holds.
GameRecord readGame(const StoredRow& row);

} // namespace pinvora::records
