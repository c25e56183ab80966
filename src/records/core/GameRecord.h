#pragma once
// The stored form of a game: one record of table Score. Pure conversions
// between the sheet's values and the record's fields, both ways, with every
// value checked before anything is written or shown.

#include "platform/core/DbError.h"
#include "records/core/SheetPort.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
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

// "" for a null field value, otherwise the value as text.
QString NullToStr(const QVariant& value);

// Field names of the record: "F3pin", "F3Foul" for rack number 3 (1-12),
// from the table's fixed list of field names.
const QString& pinFieldName(int rackNumber);
const QString& foulFieldName(int rackNumber);

// The key of a game: gamedate (ten characters, "1997/09/30") and gameno.
struct GameKey {
    QString date;
    qint32 no = 0;
    bool operator==(const GameKey&) const = default;
};

// A game as the program writes it: every field of the record, typed.
struct GameRow {
    GameKey key;
    std::array<QString, scoring::kRacks> pins; // pin strings, rack 1 first
    std::array<bool, scoring::kRacks> fouls{};
    qint16 gameScore = 0;
    qint16 handicap = 0; // gameHDCP
    qint16 hdcpScore = 0;
    QString ball1Id, ball2Id; // BowlOption1, BowlOption2 ("" = no ball)
    QString attribute;        // OptFlag2
};

// The sheet as a row to write. Every value is converted and checked first;
// a value that cannot be stored throws DbError (TypeMismatch or Overflow)
// naming the box, and nothing is returned.
GameRow gameRow(const SheetValues& values);

// Reads a field of the current record by name (null -> null QVariant).
using FieldGetter = std::function<QVariant(const QString&)>;

// Reads and checks every field that showing a game uses: gamedate, gameno,
// the pin strings, the foul flags, gameHDCP and the three optional texts.
// Throws DbError on the first fault: InvalidUseOfNull for a missing required
// value, TypeMismatch or Overflow for a value that cannot be what the field
// holds; the description names the field and the value.
StoredGame readStoredGame(const FieldGetter& field);

// The same checks, all faults collected instead of the first thrown; also
// checks GameScore and hdcpScore. The game is complete when the list is empty.
struct CheckedRecord {
    StoredGame game;
    std::optional<qint16> gameScore, hdcpScore, handicap;
    bool scorable = false; // pins, fouls and handicap all read: the scores can be computed
    std::vector<platform::DbError> problems;
};
CheckedRecord checkRecord(const FieldGetter& field);

// The engine's game from a checked stored game (pins, fouls, handicap text).
scoring::Game toEngineGame(const StoredGame& game);

} // namespace pinvora::records
