#pragma once
// The database file: a SQLite 3 file with tables Score and Bowl and the
// unique index DateNo on Score(gamedate, gameno), reached through Qt SQL.
// Every value goes into SQL as a bound parameter, and every write goes
// through write(): one transaction, every change or none.

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pinvora::platform {

class Recordset;

class Database {
public:
    // Opens an existing file for reading and writing, shared with other
    // programs. Never creates a file. Fails (DbError) when the file is
    // missing, is not a SQLite database (a Jet/Access file is named as such),
    // or lacks table Score, table Bowl or index DateNo; and a path that is no
    // regular file (a pipe, a device), without waiting on it. Also refuses a
    // file whose make-up would change what a write does: a table the
    // program writes (Score, Bowl, League, each child table of the record
    // format) a view, a virtual table or WITHOUT ROWID, lacking a column of
    // the file's version, with a column named rowid, oid or _rowid_, a
    // trigger or an ON CONFLICT clause; or an index DateNo that is not
    // unique or covers only some rows. Added columns and tables are fine.
    // Another program holding the file makes an operation wait about two
    // seconds and then fail with InUse. A read-only file opens; its first
    // write fails with ReadOnly.
    //
    // The file's version (PRAGMA user_version; 0 for a file that has none)
    // is read here. A file newer than kFileVersion is refused (NewerFile,
    // naming both versions) unless anyVersion is set, for a byte-for-byte
    // copy: such a connection reads, and every write() on it is refused
    // the same way. An older file is read as it is; the steps that bring it
    // up to kFileVersion run at this connection's first write(), after the
    // before-first-write hook, in the write's own transaction: a failure of
    // either leaves the file as it was, its version too. What a step would
    // make and the file already holds in exactly that shape (a file copied
    // without its version) is taken as made; anything else under that name
    // is refused at open, with the reason.
    enum class Versions { Known, Any };
    static std::unique_ptr<Database> open(const QString& path, Versions versions = Versions::Known);

    // Makes a new file with empty tables Score and Bowl and index DateNo,
    // of version kFileVersion. Refuses (DbError) to touch an existing file.
    static void create(const QString& path);

    // The file's version as it was opened, or as the steps left it.
    int fileVersion() const { return fileVersion_; }

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }

    // The Qt connection, for models bound to a table (the ball register).
    // Their writes go inside write() too.
    QSqlDatabase connection() const;

    // A read-only, forward-only query; params are bound in order to '?'.
    Recordset openRecordset(const QString& sql, const QVariantList& params = {});

    // The one way to write: runs work inside BEGIN IMMEDIATE ... COMMIT.
    // When work throws, or the commit fails, everything it wrote is rolled
    // back and the error goes on to the caller (a DbError for the file's
    // own failures). A write() inside work joins the transaction under way.
    void write(const std::function<void()>& work);

    // Called once, just before the first write() of this connection begins
    // (the automatic backup hangs here). Whatever it throws is its own
    // business: it is caught and dropped, and the write goes on.
    void setBeforeFirstWrite(std::function<void()> hook);

    // A statement prepared on this file's connection, to be run many times
    // (its values bound by the caller). Throws DbError.
    QSqlQuery prepare(const QString& sql) const;
    // Runs a prepared write statement inside write() (a transaction of its
    // own when there is none) and gives the number of rows it changed.
    int run(QSqlQuery& q, const QString& context = {});
    // The same for a write that must change exactly one row (a game saved
    // or removed by its row id): any other count rolls the write back with
    // a DbError, RecordDeleted when the row is gone.
    void runOnRow(QSqlQuery& q, const QString& context = {});

    // One write statement in a transaction of its own, committed on return.
    void execute(const QString& sql, const QVariantList& params = {});

    // The same write statement once per parameter list, all in one
    // transaction (bulk loading): every row or none.
    void executeBatch(const QString& sql, const std::vector<QVariantList>& rows);

    // Translates a Qt SQL error into a DbError (number and description).
    static DbError errorFrom(const class QSqlError& e, const QString& context = {});
    // The same from SQLite's own extended result code and message (the C API).
    static DbError errorFromSqlite(int extendedCode, const QString& engineText,
                                   const QString& context = {});

private:
    friend class Recordset;
    Database(QString path, QString connectionName);
    void checkFile();
    void connectAndCheck(Versions versions);
    void checkSchema();
    void checkLength();
    void readVersion(Versions versions);
    void bringUpToDate();
    void transaction(const std::function<void()>& work);
    void pragma(const QString& sql);
    void rollbackQuietly();

    QString path_;
    QString connectionName_;
    QSqlDatabase db_;
    bool inWrite_ = false;
    int fileVersion_ = 0;
    std::function<void()> beforeFirstWrite_;
};

// Forward-only result of a query. RecordCount() is 0 exactly when there are
// no rows. Field reads are by name, case-insensitive; null reads as a null
// QVariant.
class Recordset {
public:
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset();

    int RecordCount() const;                   // 0 or 1 (rows exist) as read right after opening
    bool Eof() const;                          // no current row
    void MoveNext();                           // throws NoCurrentRecord at the end
    QVariant field(const QString& name) const; // throws NoCurrentRecord at the end
    QVariant field(int index) const;           // by position in the select list
    int fieldCount() const;
    void Close();

private:
    friend class Database;
    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace pinvora::platform
