/*
 * Converts between values as they are stored and as the program uses them, reporting what does not
 * fit as a fault or an empty optional; only textToStored throws. Whole numbers take one path:
 * wholeNumberFromStored sorts out null, anyWhole picks a conversion by the value's type, and the
 * range is checked last. Text is measured in code points, so that charCount and leftChars agree on
 * what one character is. The functions share no state and can be called in any order.
 */
#include "platform/core/StoredValue.h"

#include "platform/core/DbError.h"
#include "platform/core/PlatformMessages.h"

#include <cmath>

namespace pinvora::platform {

WholeRange rangeOf(FieldKind kind) {
    switch (kind) {
    case FieldKind::Int16:
        return kInt16Range;
    case FieldKind::Int32:
        return kInt32Range;
    default:
        return kAnyWhole;
    }
}

NumberRead wholeNumberFromText(const QString& text) {
    const QString t = text.trimmed();
    const int first =
        (!t.isEmpty() && (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-'))) ? 1 : 0;
    // True for an empty text and for a lone sign: neither holds a digit.
    if (first == t.size())
        return {0, NumberFault::NotWhole};
    for (int k = first; k < t.size(); ++k)
        if (t[k] < QLatin1Char('0') || t[k] > QLatin1Char('9'))
            return {0, NumberFault::NotWhole};
    bool ok = false;
    const qint64 n = t.toLongLong(&ok, 10);
    // Only digits are left at this point, so a failed conversion means too many of them:
    // "9223372036854775808" is a Range fault.
    if (!ok)
        return {0, NumberFault::Range};
    return {n, NumberFault::None};
}

namespace {

NumberRead fromReal(double d, WholeRange range) {
    // Tested before the range, so 70000.5 for a 16-bit field is NotWhole and not Range; NaN and
    // the infinities end here too.
    if (!std::isfinite(d) || d != std::floor(d))
        return {0, NumberFault::NotWhole};
    if (d < static_cast<double>(range.lo) || d > static_cast<double>(range.hi))
        return {0, NumberFault::Range};
    return {static_cast<qint64>(d), NumberFault::None};
}

// Any stored value as a whole number, before its range is checked.
NumberRead anyWhole(const QVariant& v, WholeRange range) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return {v.toLongLong(), NumberFault::None};
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        // Above this limit the cast below would turn the value negative.
        if (u > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return {0, NumberFault::Range};
        return {static_cast<qint64>(u), NumberFault::None};
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return fromReal(v.toDouble(), range);
    default:
        return wholeNumberFromText(v.toString());
    }
}

} // namespace

NumberRead wholeNumberFromStored(const QVariant& v, WholeRange range) {
    if (v.isNull())
        return {0, NumberFault::Null};
    const NumberRead n = anyWhole(v, range);
    if (n.fault != NumberFault::None)
        return n;
    // Integers and texts come back from anyWhole unchecked: 40000 is refused here for a 16-bit
    // field.
    if (n.value < range.lo || n.value > range.hi)
        return {0, NumberFault::Range};
    return n;
}

QVariant foulToStored(bool foul) {
    return QVariant(foul ? -1 : 0);
}

std::optional<bool> foulFromStored(qint64 value) {
    if (value != -1 && value != 0)
        return std::nullopt;
    return value == -1;
}

qsizetype charCount(const QString& s) {
    qsizetype n = 0;
    // A pair moves i by two and n by one, so a letter followed by one pair has size 3 and count 2.
    // A lone surrogate counts as one.
    for (qsizetype i = 0; i < s.size(); ++i, ++n)
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

QString leftChars(const QString& s, qsizetype n) {
    qsizetype end = 0;
    // end runs in UTF-16 units, count in characters. An n beyond the text gives all of it, an n of
    // 0 or less gives an empty text.
    for (qsizetype count = 0; end < s.size() && count < n; ++count) {
        const bool pair =
            s.at(end).isHighSurrogate() && end + 1 < s.size() && s.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return s.left(end);
}

bool isValidText(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A pair is stepped over whole below, so a low surrogate met here has no high one before
        // it.
        if (s.at(i).isLowSurrogate())
            return false;
        if (s.at(i).isHighSurrogate()) {
            if (i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        }
    }
    return true;
}

QVariant textToStored(const FieldDef& field, const QString& value) {
    if (!isValidText(value))
        throw DbError(dberr::TypeMismatch, PlatformMessages::invalidText(field.name));
    const qsizetype chars = charCount(value);
    if (chars > field.width)
        throw DbError(dberr::FieldTooSmall,
                      PlatformMessages::textTooLong(field.name, field.width, value, chars));
    return value;
}

std::optional<double> realFromStored(const QVariant& stored) {
    bool ok = false;
    const double v = stored.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

bool storedAsNumber(const QVariant& v) {
    const int type = v.typeId();
    return type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::LongLong ||
           type == QMetaType::Int || type == QMetaType::ULongLong || type == QMetaType::UInt;
}

} // namespace pinvora::platform
