// How the file's failures reach the program: SQLite's result codes and
// messages, from Qt's driver or from the C API, as DbError numbers and texts.
#include "platform/core/Database.h"
#include "platform/core/PlatformMessages.h"

#include <QSqlError>

namespace pinvora::platform {

namespace {

// SQLite's primary result codes that this layer tells apart.
constexpr int kSqliteError = 1;
constexpr int kSqlitePerm = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteNoMem = 7;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteConstraint = 19;
constexpr int kSqliteMismatch = 20;
constexpr int kSqliteNotADb = 26;
// Extended constraint codes.
constexpr int kConstraintCheck = 275;
// Each extended code carries its primary code in the low byte: 1555 is 6 * 256 + 19, so masking
// with 0xff gives kSqliteConstraint.
constexpr int kConstraintPrimaryKey = 1555;
constexpr int kConstraintNotNull = 1299;
constexpr int kConstraintUnique = 2067;

// Keeps the engine's own message in parentheses after the program's text; an empty message adds no
// empty pair.
QString withEngineText(const QString& text, const QString& engine) {
    if (engine.isEmpty())
        return text;
    return text + QStringLiteral(" (") + engine + QLatin1Char(')');
}

QString checkName(const QString& constraintText) {
    // "CHECK constraint failed: BowlPound_number" -> "BowlPound_number"
    int colon = constraintText.indexOf(QLatin1String("constraint failed:"));
    if (colon < 0)
        return {};
    // 18 is the length of "constraint failed:". In the example above the match starts at 6, so the
    // name is taken from 24 on and trimmed of its leading blank.
    return constraintText.mid(colon + 18).trimmed();
}

struct Described {
    int number;
    QString text;
};

// Tells the constraint kinds apart by extended code or, when only the plain code 19 arrives, by
// the wording of the message.
Described constraintError(int code, const QString& engine) {
    using namespace dberr;
    using M = PlatformMessages;
    const bool unique = code == kConstraintUnique || code == kConstraintPrimaryKey ||
                        engine.contains(QLatin1String("UNIQUE constraint failed"));
    if (unique)
        return {DuplicateKey, M::duplicateKey()};
    if (code == kConstraintNotNull || engine.contains(QLatin1String("NOT NULL constraint failed")))
        return {NullNotAllowed, M::nullNotAllowed()};
    if (code == kConstraintCheck || engine.contains(QLatin1String("CHECK constraint failed"))) {
        // The suffix of the constraint's name picks the error, so renaming a CHECK in the schema
        // can change the number callers get. BowlPound_number ends in _number and gives
        // TypeMismatch.
        const QString name = checkName(engine);
        if (name.endsWith(QLatin1String("_width")))
            return {FieldTooSmall, M::fieldTooSmall()};
        if (name.endsWith(QLatin1String("_type")) || name.endsWith(QLatin1String("_number")))
            return {TypeMismatch, M::takesANumber()};
        if (name.endsWith(QLatin1String("_range")))
            return {Overflow, M::overflow()};
        if (name.endsWith(QLatin1String("_not_empty")))
            return {ZeroLength, M::zeroLength()};
    }
    // Also reached by a CHECK whose name is missing or has none of these suffixes, and by other
    // constraint kinds.
    return {ValidationRule, M::validationRule()};
}

// SQLITE_ERROR and anything this layer does not tell apart by its code.
Described otherError(const QString& engine, bool hasContext) {
    using namespace dberr;
    using M = PlatformMessages;
    // These failures share one result code, so only the start of the message separates them.
    if (engine.startsWith(QLatin1String("no such table")))
        return {TableNotFound, M::tableNotFound()};
    if (engine.startsWith(QLatin1String("no such column")))
        return {ItemNotFound, M::itemNotFound()};
    if (engine.startsWith(QLatin1String("no such index")))
        return {IndexNotFound, M::indexNotFound()};
    // With a context the caller puts "context: " in front, so the text differs from the one that
    // stands alone.
    return {General, hasContext ? M::failed() : M::operationFailed()};
}

// Switches on the primary code, so extended variants share a case; the full code matters only to
// constraintError.
Described describe(int primary, int code, const QString& engine, bool hasContext) {
    using namespace dberr;
    using M = PlatformMessages;
    switch (primary) {
    case kSqliteBusy:
    case kSqliteLocked:
        return {InUse, M::inUse()};
    case kSqliteReadOnly:
        return {ReadOnly, M::readOnly()};
    case kSqliteFull:
        return {DiskFull, M::diskFull()};
    case kSqliteCorrupt:
        return {Corrupt, M::corrupt()};
    case kSqliteNotADb:
        return {NotADatabase, M::notADatabase()};
    case kSqliteCantOpen:
    case kSqlitePerm:
        return {CannotOpenFile, M::cannotOpen()};
    case kSqliteIoErr:
        return {IoError, M::ioError()};
    case kSqliteNoMem:
        return {General, M::outOfMemory()};
    case kSqliteMismatch:
        return {TypeMismatch, M::typeMismatch()};
    case kSqliteConstraint:
        return constraintError(code, engine);
    case kSqliteError:
    default:
        return otherError(engine, hasContext);
    }
}

} // namespace

DbError Database::errorFrom(const QSqlError& e, const QString& context) {
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    // A native code that is no number becomes -1, which matches no case in describe, so otherError
    // decides by the message alone.
    const int primary = ok ? (code & 0xff) : -1;
    QString engine = e.databaseText().trimmed();
    // The driver's text stands in when the database gave none, so the message checks and the final
    // description still have something to work with.
    if (engine.isEmpty())
        engine = e.driverText().trimmed();
    Described d = describe(primary, code, engine, !context.isEmpty());
    // Only General gets the context, since the other numbers have a text that names the failure.
    // The result reads "context: text (engine message)".
    if (!context.isEmpty() && d.number == dberr::General)
        d.text = context + QStringLiteral(": ") + d.text;
    return DbError(d.number, withEngineText(d.text, engine));
}

// Takes the code as an integer, so it needs no parsing step; from there it must stay in line with
// errorFrom, so that both routes give the same number and text.
DbError Database::errorFromSqlite(int extendedCode, const QString& engineText,
                                  const QString& context) {
    const QString engine = engineText.trimmed();
    Described d = describe(extendedCode & 0xff, extendedCode, engine, !context.isEmpty());
    if (!context.isEmpty() && d.number == dberr::General)
        d.text = context + QStringLiteral(": ") + d.text;
    return DbError(d.number, withEngineText(d.text, engine));
}

} // namespace pinvora::platform
