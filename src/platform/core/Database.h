#pragma once
// The database file: a SQLite 3 file with tables Score and Bowl and the
// unique index DateNo on Score(gamedate, gameno), reached through Qt SQL.
// Every value goes into SQL as a bound parameter.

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

class ScoreTable;
class Recordset;

// Field names of table Score, in the order a new record is filled:
// gamedate, gameno, F1pin ... F12pin, F1Foul ... F12Foul, GameScore,
// gameHDCP, hdcpScore, BowlOption1, BowlOption2, OptFlag2. Made once.
const QStringList& scoreFieldNames();

class Database {
public:
    // Opens an existing file for reading and writing, shared with other
    // programs. Never creates a file. Fails (DbError) when the file is
    // missing, is not a SQLite database (a Jet/Access file is named as such),
    // or lacks table Score, table Bowl or index DateNo.
    // Another program holding the file makes an operation wait about two
    // seconds and then fail with InUse. A read-only file opens; its first
    // write fails with ReadOnly.
    static std::unique_ptr<Database> open(const QString& path);

    // Makes a new file with empty tables Score and Bowl and index DateNo.
    // Refuses (DbError) to touch an existing file.
    static void create(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }

    // The Qt connection, for models bound to a table (the ball register).
    QSqlDatabase connection() const;

    // Table cursor on Score, index DateNo.
    std::unique_ptr<ScoreTable> openScoreTable();

    // A read-only, forward-only query; params are bound in order to '?'.
    Recordset openRecordset(const QString& sql, const QVariantList& params = {});

    // One write statement in a transaction of its own, committed on return.
    void execute(const QString& sql, const QVariantList& params = {});

    // The same write statement once per parameter list, all in one
    // transaction (bulk loading): every row or none.
    void executeBatch(const QString& sql, const std::vector<QVariantList>& rows);

    // Translates a Qt SQL error into a DbError (number and description).
    static DbError errorFrom(const class QSqlError& e, const QString& context = {});

private:
    friend class ScoreTable;
    friend class Recordset;
    Database(QString path, QString connectionName);
    void checkFile();
    // Runs work inside BEGIN IMMEDIATE ... COMMIT; any failure rolls back
    // and throws, so nothing half-written stays in the file.
    void inTransaction(const std::function<void()>& work);
    void runWrite(QSqlQuery& q, const QString& context);
    QSqlQuery prepare(const QString& sql) const;
    void rollbackQuietly();

    QString path_;
    QString connectionName_;
    QSqlDatabase db_;
    bool inWrite_ = false;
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

// The key of a game: gamedate (ten characters) and gameno.
struct ScoreKey {
    QString date;
    qint32 no = 0;
    bool operator==(const ScoreKey&) const = default;
};

// A row as the search list shows it.
struct ScoreListRow {
    ScoreKey key;
    QVariant gameScore;
};

// The table cursor on Score in the order of index DateNo. It works by key
// (keyset seeks on the index) and never loads the table into memory.
// A move, a read or an edit with no current record throws NoCurrentRecord.
// Right after opening, the first record is current (none on an empty table).
// After Update of AddNew the position is the one before AddNew; after Update
// of Edit the edited record stays current. A move or Seek drops a pending
// AddNew/Edit buffer; a buffer whose Update failed stays for a retry.
// The Database must outlive its cursors and record sets.
class ScoreTable {
public:
    explicit ScoreTable(Database& db);
    ~ScoreTable();

    void setIndex(const QString& name); // only "DateNo"; anything else throws IndexNotFound
    QString index() const;

    // Seek "=": makes the record with the key current; NoMatch() tells when
    // none has it, and there is then no current record.
    void Seek(const QString& op, const QString& date, qint32 no);
    bool NoMatch() const;

    void MoveFirst(); // on an empty table: no current record, Bof() and Eof() true
    void MoveLast();
    void MoveNext();     // past the last record: Eof(), no current record, no error
    void MovePrevious(); // before the first: Bof(), no current record, no error
    bool Bof() const;
    bool Eof() const;
    bool hasCurrent() const;
    std::optional<ScoreKey> currentKey() const;

    QVariant field(const QString& name) const; // current record; case-insensitive name

    // AddNew / Edit, then setField for each field, then Update (one
    // transaction, committed on return). CancelUpdate drops the buffer.
    void AddNew();
    void Edit();
    void setField(const QString& name, const QVariant& value);
    void Update();
    void CancelUpdate();
    bool editing() const;

    // Removes the current record (committed on return). Afterwards there is
    // no current record; MoveNext goes to the record after it and
    // MovePrevious to the one before it.
    void Delete();

    // For the search list: number of records, and pages of rows by key.
    qint64 count() const;
    std::vector<ScoreListRow>
    rowsFrom(const std::optional<ScoreKey>& after,
             int limit) const; // ascending, strictly after (from start when empty)
    std::vector<ScoreListRow>
    rowsBefore(const std::optional<ScoreKey>& before,
               int limit) const; // descending, strictly before (from end when empty)
    std::vector<ScoreListRow> rowsAtOffset(qint64 offset,
                                           int limit) const; // ascending, from the offset-th record
    qint64 offsetOf(const ScoreKey& key) const;              // number of records before the key
    // Makes the record with the key current (as a successful Seek) without touching NoMatch.
    void setCurrent(const ScoreKey& key);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace pinvora::platform
