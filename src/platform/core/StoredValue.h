#pragma once
// The one place where stored values meet the program's typed values: the
// fields of tables Score and Bowl with their kinds, the ranges of 16 and
// 32-bit fields, whole numbers read from what the file holds (a number, a
// real without fraction or a text of digits), the foul flag (-1 for a foul,
// 0 for none), the width of text fields and stored weights.

#include "format/core/RecordFields.h"

#include <QString>
#include <QVariant>
#include <limits>
#include <optional>
#include <vector>

namespace pinvora::platform {

// The fields themselves are described in the records' format.
using records::FieldDef;
using records::FieldKind;

// The whole numbers a field takes.
struct WholeRange {
    qint64 lo, hi;
};
inline constexpr WholeRange kInt16Range{std::numeric_limits<qint16>::min(),
                                        std::numeric_limits<qint16>::max()};
inline constexpr WholeRange kInt32Range{std::numeric_limits<qint32>::min(),
                                        std::numeric_limits<qint32>::max()};
inline constexpr WholeRange kAnyWhole{std::numeric_limits<qint64>::min(),
                                      std::numeric_limits<qint64>::max()};
// Int16 and Int32 fields; kAnyWhole for the others.
WholeRange rangeOf(FieldKind kind);

enum class NumberFault { None, Null, NotWhole, Range };

struct NumberRead {
    qint64 value = 0;
    NumberFault fault = NumberFault::None;
};

// Whether a value of this type is a whole number that fits 64 signed bits
// as it is (every integer type but the unsigned 64-bit one).
bool isPlainWholeType(int typeId);

// A whole number as text: trimmed, optional sign, digits only. Digits too
// many for 64 bits are a range fault, not a type fault.
NumberRead wholeNumberFromText(const QString& text);

// A stored whole number within range: an integer value, a real without
// fraction, or a text holding a whole number; null is its own fault.
NumberRead wholeNumberFromStored(const QVariant& stored, WholeRange range);

// The foul flag as stored: -1 for a foul, 0 for none.
QVariant foulToStored(bool foul);
// A stored flag: true for -1, false for 0, nothing for any other number.
std::optional<bool> foulFromStored(qint64 value);

// A text for a text field, as bound; throws DbError (FieldTooSmall, naming
// the field and the value) when it is longer than the field takes, counted
// in characters as the file counts them, and DbError (TypeMismatch) when it
// is no valid text (half of a surrogate pair), which would be stored as
// invalid UTF-8.
QVariant textToStored(const FieldDef& field, const QString& value);

// Characters (code points) of a text: a character outside the basic plane
// counts once, not as its two UTF-16 units.
qsizetype charCount(const QString& s);
// The first n characters of s; a surrogate pair is never cut in half.
QString leftChars(const QString& s, qsizetype n);
// Whether the text holds no lone surrogate (so that it has a UTF-8 form).
bool isValidText(const QString& s);

// A stored weight as a number (a number, or a text holding one); nothing
// for anything else.
std::optional<double> realFromStored(const QVariant& stored);
// Whether the value is held as a number (not as a text).
bool storedAsNumber(const QVariant& stored);

} // namespace pinvora::platform
