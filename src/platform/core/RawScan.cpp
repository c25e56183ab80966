/*
 * Runs one SQL statement through SQLite's C API on a connection that Qt has already opened, so the
 * handle is borrowed and only the statement belongs to the scan. The constructor prepares and
 * binds, next() moves to a row, and the column readers then look at that row. Failures in
 * preparing, binding and stepping go through fail(), which turns SQLite's own code and message
 * into the thrown error.
 */
#include "platform/core/RawScan.h"
#include "format/core/RecordFields.h"

#include "platform/core/Database.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace pinvora::platform {

sqlite3* sqliteHandle(Database& db) {
    const QVariant v = db.connection().driver()->handle();
    // The variant stores the pointer itself, so data() is a pointer to that pointer. The cast
    // checks nothing, hence the type name is compared first.
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0) {
        if (sqlite3* h = *static_cast<sqlite3* const*>(v.data()))
            return h;
    }
    throw DbError(dberr::General, QStringLiteral("no SQLite handle on the connection"));
}

RawScan::RawScan(Database& db, const QString& sql, const QVariantList& params)
    : db_(sqliteHandle(db)) {
    const QByteArray utf8 = sql.toUtf8();
    int rc =
        sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, "prepare");
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& p = params[i];
        // SQLite numbers its markers from 1, so params[0] goes to marker 1.
        const int at = i + 1;
        switch (p.metaType().id()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(stmt_, at);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt_, at, p.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, at, p.toDouble());
            break;
        default: {
            // A variant that has a type but no value is bound as NULL, not as empty text.
            if (p.isNull()) {
                rc = sqlite3_bind_null(stmt_, at);
                break;
            }
            const QByteArray t = p.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since t is gone before the first step.
            rc = sqlite3_bind_text(stmt_, at, t.constData(), static_cast<int>(t.size()),
                                   SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK)
            fail(rc, "bind");
    }
}

RawScan::~RawScan() {
    sqlite3_finalize(stmt_);
}

bool RawScan::next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc, "step");
}

int RawScan::columnCount() const {
    return sqlite3_column_count(stmt_);
}

bool RawScan::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string_view RawScan::text(int column) const {
    // The text must be fetched before its length: a number is converted here, and the byte count
    // then fits the result. A stored 42 gives "42" and 2 bytes.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!p)
        return {};
    return {p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

std::int64_t RawScan::integer(int column, bool* ok) const {
    // The stored type decides, not what SQLite could convert: the text "12" gives 0 with ok false.
    const bool isInt = sqlite3_column_type(stmt_, column) == SQLITE_INTEGER;
    if (ok)
        *ok = isInt;
    return isInt ? sqlite3_column_int64(stmt_, column) : 0;
}

void RawScan::cells(const int* columns, const unsigned char* textual, int count,
                    records::StoredCell* out) const {
    using Kind = records::StoredCell::Kind;
    for (int i = 0; i < count; ++i) {
        records::StoredCell& c = out[i];
        const int col = columns[i];
        // Clears what an earlier row left in the cell; a NULL column stays at this default.
        c = records::StoredCell();
        if (textual[i]) {
            if (const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col))) {
                c.kind = Kind::Text;
                c.utf8 = {p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))};
            }
            continue;
        }
        // The type is read before any value, because it is no longer defined once SQLite has
        // converted the column.
        switch (sqlite3_column_type(stmt_, col)) {
        case SQLITE_INTEGER:
            c.kind = Kind::Integer;
            c.integer = sqlite3_column_int64(stmt_, col);
            break;
        case SQLITE_FLOAT:
            c.kind = Kind::Real;
            c.real = sqlite3_column_double(stmt_, col);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
            c.kind = Kind::Text;
            c.utf8 = {p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))};
            break;
        }
        default:
            break;
        }
    }
}

RawScan::Kind RawScan::kind(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    case SQLITE_TEXT:
        return Kind::Text;
    case SQLITE_BLOB:
        return Kind::Blob;
    default:
        return Kind::Null;
    }
}

double RawScan::real(int column) const {
    // Converts where needed, so NULL reads as 0.0; kind(), called first, tells it from a stored
    // zero.
    return sqlite3_column_double(stmt_, column);
}

void RawScan::fail(int rc, const char* what) const {
    // The handle keeps only the latest call's error, so this must run before anything else uses
    // the connection.
    const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromLatin1(what);
    throw Database::errorFromSqlite(code, msg);
}

bool hasTable(Database& db, const QString& name) {
    RawScan s(db,
              QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ? "
                             "COLLATE NOCASE"),
              {name});
    // One row is answer enough; a view of that name does not count.
    return s.next();
}

} // namespace pinvora::platform
