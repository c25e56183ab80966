#pragma once
// A forward-only read straight through SQLite's C API on a Database's own
// connection: no QVariant or QString per value. For the long passes over
// every selected game (statistics, analysis, verify, export), where the
// Qt SQL layer costs more than the reading itself.
//
// Column values are views into SQLite's row buffer, valid until the next
// call of next() or the scan's end.

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace pinvora::records {
struct StoredCell;
}

namespace pinvora::platform {

class Database;

class RawScan {
public:
    // Prepares sql ('?' markers) on db's connection and binds params in
    // order (null, integers, reals and texts; anything else as its text).
    // Throws DbError.
    RawScan(Database& db, const QString& sql, const QVariantList& params = {});
    ~RawScan();
    RawScan(const RawScan&) = delete;
    RawScan& operator=(const RawScan&) = delete;

    // Steps to the next row; false at the end. Throws DbError.
    bool next();

    int columnCount() const;
    bool isNull(int column) const;
    // The column as UTF-8 bytes (a number as its text); empty for null.
    std::string_view text(int column) const;
    // The column as an integer when it is stored as one; ok false (and 0)
    // for null, text, real or blob.
    std::int64_t integer(int column, bool* ok = nullptr) const;

    // How the column is stored in this row, and its value as a real.
    enum class Kind { Integer, Real, Text, Blob, Null };
    Kind kind(int column) const;
    double real(int column) const;

    // The row's values at the given columns, one cell each (a text field's
    // column read as its text at once, where textual[i] is set; a blob as
    // its bytes), in one pass.
    void cells(const int* columns, const unsigned char* textual, int count,
               records::StoredCell* out) const;

    // The connection's handle, for callers that need SQLite directly.
    sqlite3* handle() const { return db_; }

private:
    [[noreturn]] void fail(int rc, const char* what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// The sqlite3* behind a Database's Qt connection. Throws DbError when the
// driver gives none.
sqlite3* sqliteHandle(Database& db);

// Whether the file has a table of that name (any case) yet: a file of an
// older version gets the tables of later ones at its first write.
bool hasTable(Database& db, const QString& name);

} // namespace pinvora::platform
