#include "platform/core/Database.h"
#include "platform/core/Backup.h"
#include "platform/core/DbInternal.h"
#include "platform/core/FileVersion.h"
#include "platform/core/PlatformMessages.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <unistd.h>

namespace pinvora::platform {

QString detail::nextConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("pinvora-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

namespace {

using detail::kBusyTimeoutMs;

// Opens a Qt connection on an existing SQLite file without ever creating one
// (mode=rw in the file URI).
QSqlDatabase connect(const QString& name, const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // The path is percent-encoded because a raw '?' or '#' in a file name would end the path part
    // of the URI: a?b.db has to become a%3Fb.db before ?mode=rw is added.
    db.setDatabaseName(url.toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    // Without QSQLITE_OPEN_URI the whole string, mode=rw included, would be taken for a plain file
    // name.
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    return db;
}

} // namespace

// ---------------------------------------------------------------- Database

Database::Database(QString path, QString connectionName)
    : path_(std::move(path)), connectionName_(std::move(connectionName)) {}

Database::~Database() {
    if (db_.isValid())
        db_.close();
    // removeDatabase() expects no QSqlDatabase to refer to the connection any more, so the member
    // is emptied first. For the same reason copies from connection() and queries made on it must
    // be gone before this object is.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase Database::connection() const {
    return db_;
}

QSqlQuery Database::prepare(const QString& sql) const {
    QSqlQuery q(db_);
    // Rows are not cached for stepping back, so a large result does not pile up in memory.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw errorFrom(q.lastError());
    return q;
}

// Runs a statement for its effect or its error and drops any row it gives; connectAndCheck() sends
// a plain SELECT through it as well. The query ends with the call, so no read lock is left behind.
void Database::pragma(const QString& sql) {
    QSqlQuery q(db_);
    if (!q.exec(sql))
        throw errorFrom(q.lastError());
}

std::unique_ptr<Database> Database::open(const QString& path, Versions versions) {
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists())
        throw DbError(dberr::FileNotFound, PlatformMessages::fileNotFound(path));
    if (fi.isDir())
        throw DbError(dberr::CannotOpenFile, PlatformMessages::isAFolder(path));
    // A pipe or a device would block the first read (before any window).
    if (!fi.isFile())
        throw DbError(dberr::CannotOpenFile, PlatformMessages::notARegularFile(path));

    // What killed restores left beside it goes first.
    removeLeftoversBeside(path);
    std::unique_ptr<Database> db(new Database(path, detail::nextConnectionName()));
    try {
        db->checkFile();
        db->connectAndCheck(versions);
    } catch (const DbError& e) {
        // A journal left by a program that died mid-write must be played
        // back before the file can be read, and that needs its folder.
        const QString journal = path + QStringLiteral("-journal");
        const QFileInfo j(journal);
        if (j.exists() && j.size() > 0 &&
            ::access(QFile::encodeName(fi.absolutePath()).constData(), W_OK) != 0)
            throw DbError(e.number(), PlatformMessages::hotJournalInReadOnlyFolder(path, journal));
        throw;
    }
    return db;
}

void Database::connectAndCheck(Versions versions) {
    db_ = connect(connectionName_, path_);
    if (!db_.open())
        throw errorFrom(db_.lastError(), PlatformMessages::opening(path_));
    // Each commit reaches the disk before it returns, the journal's removal included.
    pragma(QStringLiteral("PRAGMA synchronous = EXTRA"));
    // Before the make-up: a newer file may have a make-up of its own.
    readVersion(versions);
    checkSchema();
    // Touch the root pages of both tables and of the index, so that a file
    // cut short fails now.
    pragma(QStringLiteral("SELECT (SELECT F1pin FROM Score INDEXED BY DateNo ORDER BY gamedate, "
                          "gameno LIMIT 1), (SELECT BowlID FROM Bowl LIMIT 1)"));
    checkLength();
}

void Database::rollbackQuietly() {
    QSqlQuery q(db_);
    // Fails harmlessly when SQLite has already rolled the transaction back.
    q.exec(QStringLiteral("ROLLBACK"));
}

void Database::write(const std::function<void()>& work) {
    if (inWrite_) {
        work();
        return;
    }
    if (fileVersion_ > kFileVersion)
        throw DbError(dberr::NewerFile,
                      PlatformMessages::newerFile(path_, fileVersion_, kFileVersion));
    if (beforeFirstWrite_) {
        auto hook = std::move(beforeFirstWrite_);
        beforeFirstWrite_ = nullptr;
        try {
            hook();
        } catch (...) {
        }
    }
    // The steps that bring an older file up and the write are one
    // transaction: either fails, and the file keeps its version.
    const int before = fileVersion_;
    try {
        transaction([&] {
            if (fileVersion_ < kFileVersion)
                bringUpToDate();
            work();
        });
    } catch (...) {
        fileVersion_ = before;
        throw;
    }
}

// BEGIN IMMEDIATE ... COMMIT around work; everything rolled back when work
// throws or the commit fails.
void Database::transaction(const std::function<void()>& work) {
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw errorFrom(q.lastError());
    inWrite_ = true;
    try {
        work();
    } catch (...) {
        inWrite_ = false;
        rollbackQuietly();
        throw;
    }
    inWrite_ = false;
    if (!q.exec(QStringLiteral("COMMIT"))) {
        DbError e = errorFrom(q.lastError());
        rollbackQuietly();
        throw e;
    }
}

void Database::setBeforeFirstWrite(std::function<void()> hook) {
    beforeFirstWrite_ = std::move(hook);
}

int Database::run(QSqlQuery& q, const QString& context) {
    int changed = 0;
    write([&] {
        if (!q.exec()) {
            // Copied first, because finish() can clear the query's last error.
            QSqlError e = q.lastError();
            q.finish();
            throw errorFrom(e, context);
        }
        // Read before finish(), after which the query is inactive and no longer gives a count.
        changed = q.numRowsAffected();
        // Resets the statement before write() commits, and leaves q ready for new values and
        // another run.
        q.finish();
    });
    return changed;
}

void Database::runOnRow(QSqlQuery& q, const QString& context) {
    // The outer write() keeps the transaction open while the count is tested. Were run() called
    // alone, it would have committed before the count could be refused.
    write([&] {
        const int changed = run(q, context);
        if (changed == 0)
            throw DbError(dberr::RecordDeleted, PlatformMessages::recordDeleted());
        if (changed != 1)
            throw DbError(dberr::General, PlatformMessages::changedRows(changed));
    });
}

void Database::execute(const QString& sql, const QVariantList& params) {
    write([&] {
        QSqlQuery q = prepare(sql);
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params[i]);
        run(q);
    });
}

void Database::executeBatch(const QString& sql, const std::vector<QVariantList>& rows) {
    write([&] {
        QSqlQuery q = prepare(sql);
        for (const QVariantList& params : rows) {
            for (int i = 0; i < params.size(); ++i)
                q.bindValue(i, params[i]);
            // Joins the transaction opened above, so a row that fails here also undoes the rows
            // before it.
            run(q);
        }
    });
}

// ---------------------------------------------------------------- Recordset

struct Recordset::Impl {
    QSqlQuery q;
    // Finds a column's position from its name; taken once, when the set is opened.
    detail::ColumnIndex columns;
    bool hasRow = false;
    bool closed = false;
    // Set once by openRecordset(), so it keeps its value as rows are stepped through and after
    // Close().
    int count = 0;

    // Steps to the next row. An engine error throws, while the normal end clears hasRow, which
    // makes Eof() true and later field reads throw.
    void fetch() {
        hasRow = q.next();
        if (!hasRow && q.lastError().isValid()) {
            QSqlError e = q.lastError();
            q.finish();
            throw Database::errorFrom(e);
        }
        if (!hasRow)
            q.finish(); // releases the read lock at once
    }
    void requireRow() const {
        if (!hasRow)
            throw detail::noCurrent();
    }
};

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() {
    // A moved-from set has no d and nothing to finish.
    if (d && !d->closed)
        d->q.finish();
}

int Recordset::RecordCount() const {
    return d ? d->count : 0;
}
bool Recordset::Eof() const {
    return !d || !d->hasRow;
}

void Recordset::MoveNext() {
    if (!d)
        throw detail::noCurrent();
    // Stepping past the end throws here, so a loop has to test Eof() before each MoveNext().
    d->requireRow();
    d->fetch();
}

QVariant Recordset::field(const QString& name) const {
    if (!d)
        throw detail::noCurrent();
    d->requireRow();
    const int i = d->columns.indexOf(name);
    if (i < 0)
        throw detail::notFound(name);
    // Tested first so that a null comes back as an empty QVariant, whatever the driver would give
    // for it.
    if (d->q.isNull(i))
        return {};
    return d->q.value(i);
}

QVariant Recordset::field(int index) const {
    if (!d)
        throw detail::noCurrent();
    d->requireRow();
    if (index < 0 || index >= d->columns.count())
        throw DbError(dberr::ItemNotFound, PlatformMessages::noSuchColumn(index));
    if (d->q.isNull(index))
        return {};
    return d->q.value(index);
}

int Recordset::fieldCount() const {
    return d ? d->columns.count() : 0;
}

void Recordset::Close() {
    if (!d || d->closed)
        return;
    d->q.finish();
    // Makes later reads and MoveNext() throw NoCurrentRecord instead of touching the finished
    // query.
    d->hasRow = false;
    d->closed = true;
}

Recordset Database::openRecordset(const QString& sql, const QVariantList& params) {
    auto impl = std::make_unique<Recordset::Impl>();
    // query_only while the statement starts: a record set never writes.
    QSqlQuery guard(db_);
    if (!guard.exec(QStringLiteral("PRAGMA query_only = 1")))
        throw errorFrom(guard.lastError());
    // Switches writing on again however the function is left, by return or by throw. Without it
    // the whole connection would go on refusing writes, as the setting is not tied to one query.
    struct Restore {
        QSqlQuery& g;
        ~Restore() { g.exec(QStringLiteral("PRAGMA query_only = 0")); }
    } restore{guard};

    impl->q = QSqlQuery(db_);
    impl->q.setForwardOnly(true);
    if (!impl->q.prepare(sql))
        throw errorFrom(impl->q.lastError());
    for (int i = 0; i < params.size(); ++i)
        impl->q.bindValue(i, params[i]);
    // The statement takes its first step here, while query_only is still on, so an INSERT passed
    // as sql is refused by SQLite.
    if (!impl->q.exec()) {
        QSqlError e = impl->q.lastError();
        impl->q.finish();
        throw errorFrom(e);
    }
    // Must come before fetch(), which finishes an empty result; an inactive query no longer
    // describes its columns, and fieldCount() would then be 0.
    impl->columns = detail::ColumnIndex(impl->q.record());
    impl->fetch();
    // Tells only whether there are rows: a result of 50 rows gives 1.
    impl->count = impl->hasRow ? 1 : 0;
    return Recordset(std::move(impl));
}

} // namespace pinvora::platform
