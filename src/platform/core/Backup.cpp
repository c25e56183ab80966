#include "platform/core/Backup.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/RawScan.h"
#include "platform/core/Ui.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pinvora::platform {

namespace {

// How long a copy waits for another program's write, as every write does.
constexpr int kBusyRetries = 40;
constexpr int kBusySleepMs = 50;
constexpr int kBusyTimeoutMs = 2000;
// The size of one read and write of a copy made byte for byte.
constexpr qint64 kChunkBytes = 4 << 20;

// Prefers the connection's extended code, which is more exact than rc; rc stands in when there is
// no connection or it reports SQLITE_OK. Call it before closing conn, which owns the message text.
DbError sqliteError(sqlite3* conn, int rc, const QString& context) {
    const int code = conn ? sqlite3_extended_errcode(conn) : rc;
    const QString text = QString::fromUtf8(conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc));
    return Database::errorFromSqlite(code == SQLITE_OK ? rc : code, text, context);
}

DbError systemError(int error, const QString& path) {
    const QString why = QString::fromLocal8Bit(std::strerror(error));
    const int number = error == ENOSPC || error == EDQUOT ? dberr::DiskFull : dberr::IoError;
    return DbError(number, PlatformMessages::backupNotWritten(path) + QStringLiteral(" (") + why +
                               QLatin1Char(')'));
}

// fsync() of a folder, so that a rename or link in it lasts.
void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0)
        throw systemError(errno, folder);
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        throw systemError(error, folder);
    }
    ::close(fd);
}

void syncFolderOfFile(const QString& path) {
    syncFolder(QFileInfo(path).absolutePath());
}

// Steps a backup from source to dest to its end, waiting a while when
// another program holds either file. SQLite's last result code.
int stepBackup(sqlite3* dest, sqlite3* source) {
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", source, "main");
    if (!b)
        return sqlite3_extended_errcode(dest);
    int rc = SQLITE_OK;
    int tries = 0;
    do {
        rc = sqlite3_backup_step(b, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(kBusySleepMs);
    } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) &&
             ++tries < kBusyRetries);
    const int finished = sqlite3_backup_finish(b);
    return rc == SQLITE_DONE ? finished : rc;
}

// Every page of source into the file at path, in one pass when the source
// is free, waiting a while when another program holds it.
void copyPages(sqlite3* source, const QString& path, const QString& context) {
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &dest,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const DbError e = sqliteError(dest, rc, context);
        sqlite3_close(dest);
        throw e;
    }
    rc = stepBackup(dest, source);
    if (rc != SQLITE_OK) {
        const DbError e =
            Database::errorFromSqlite(rc, QString::fromUtf8(sqlite3_errstr(rc)), context);
        sqlite3_close(dest);
        throw e;
    }
    if (sqlite3_close(dest) != SQLITE_OK)
        throw DbError(dberr::IoError, PlatformMessages::backupNotWritten(path));
}

// The process id keeps two running programs off each other's partial file, and staying in the
// target's folder lets the rename work within one file system.
QString temporaryNameFor(const QString& target) {
    return target + QStringLiteral(".part-%1").arg(QCoreApplication::applicationPid());
}

// Puts temporary under target's name unless a file is there already:
// false then. Throws DbError on any other failure.
bool placeNoReplace(const QString& temporary, const QString& target) {
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // A file system without that rename: a link, which never replaces either.
    if (errno != EINVAL && errno != ENOSYS)
        throw systemError(errno, target);
    if (::link(from.constData(), to.constData()) != 0) {
        if (errno == EEXIST)
            return false;
        throw systemError(errno, target);
    }
    ::unlink(from.constData());
    return true;
}

bool isSqliteFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// A process of that id is still running.
bool processAlive(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// What is unique to one database file: its full path (through any links),
// as eight hex digits.
QString databaseKey(const QString& databasePath) {
    const QFileInfo info(databasePath);
    QString full = info.canonicalFilePath();
    if (full.isEmpty())
        full = QDir::cleanPath(info.absoluteFilePath());
    return QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(full), QCryptographicHash::Sha1)
            .toHex()
            .left(8));
}

// "<base>-<key>", the start of every name of one database's copies, and
// ".<suffix>" (or nothing), their end.
struct Names {
    QString stem;
    QString ending;
};

Names namesOf(const QString& databasePath) {
    const QFileInfo info(databasePath);
    Names n;
    n.stem = info.completeBaseName() + QLatin1Char('-') + databaseKey(databasePath);
    if (!info.suffix().isEmpty())
        n.ending = QLatin1Char('.') + info.suffix();
    return n;
}

// A copy's name: its day, and the time of a copy made on demand.
QRegularExpression copyPattern(const Names& n) {
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(n.stem) +
                              QStringLiteral("-(\\d{4}-\\d{2}-\\d{2})(-\\d{6}(-\\d+)?)?") +
                              QRegularExpression::escape(n.ending) + QLatin1Char('$'));
}

// A temporary name of a copy, with the id of the process writing it.
QRegularExpression temporaryPattern(const QString& start) {
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(start) +
                              QStringLiteral("\\.part-(\\d+)(-\\d+)?$"));
}

// Removes in folder what dead processes left under names of pattern: a
// copy is written from its first page on, so what one left is empty or
// begins as an SQLite file; any other file of such a name is not ours.
// Every such name holds ".part-": the folder's other files are passed
// over unmatched, and it is listed in no order (the order changes nothing).
void removeDeadTemporaries(const QString& folder, const QRegularExpression& pattern) {
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (!name.contains(QLatin1String(".part-")))
            continue;
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch() || processAlive(m.captured(1).toLongLong()))
            continue;
        const QString path = dir.filePath(name);
        if (QFileInfo(path).size() == 0 || isSqliteFile(path))
            QFile::remove(path);
    }
}

void makeFolder(const QString& folder) {
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw DbError(dberr::CannotOpenFile, PlatformMessages::backupFolderUnusable(folder));
}

// A connection of its own to the file at path, in a read transaction: the
// file stays as it is (other programs wait to write) until it ends. A
// journal left by a program that died mid-write is rolled back first.
class ReadConnection {
public:
    ReadConnection(const QString& path, const QString& context) {
        const QByteArray name = QFile::encodeName(path);
        int rc = sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            rc = sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        }
        if (rc != SQLITE_OK)
            fail(rc, context);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        if ((rc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr)) != SQLITE_OK)
            fail(rc, context);
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &st, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            wal_ = sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                   "wal") == 0;
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_OK)
            fail(rc, context);
        // The read lock itself.
        if ((rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                               nullptr)) != SQLITE_OK)
            fail(rc, context);
    }
    ~ReadConnection() {
        if (db_) {
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
        }
    }
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

    sqlite3* handle() const { return db_; }
    bool wal() const { return wal_; }
    // SQLite's own handle on the file: a read through it leaves the
    // process's locks on the file alone (closing another descriptor would not).
    sqlite3_file* file() const {
        sqlite3_file* f = nullptr;
        if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK)
            return nullptr;
        return f && f->pMethods ? f : nullptr;
    }

private:
    [[noreturn]] void fail(int rc, const QString& context) {
        const DbError e = sqliteError(db_, rc, context);
        sqlite3_close(db_);
        db_ = nullptr;
        throw e;
    }
    sqlite3* db_ = nullptr;
    bool wal_ = false;
};

// The file at databasePath, as one state, into the new file temporary:
// byte for byte in large chunks under the read lock, or through the backup
// API for a file kept with a write-ahead log. Synced before it returns.
// False when cancel was set before the end (temporary removed). Throws
// DbError, temporary removed.
bool copyFileOf(const QString& databasePath, const QString& temporary,
                const std::atomic<bool>* cancel) {
    const QString context = PlatformMessages::backingUp(databasePath);
    ReadConnection source(databasePath, context);
    sqlite3_file* file = source.file();
    if (source.wal() || !file) {
        QFile::remove(temporary);
        try {
            copyPages(source.handle(), temporary, context);
        } catch (...) {
            QFile::remove(temporary);
            throw;
        }
        const int fd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!synced) {
            QFile::remove(temporary);
            throw systemError(errno, temporary);
        }
        return true;
    }
    sqlite3_int64 size = 0;
    int rc = file->pMethods->xFileSize(file, &size);
    if (rc != SQLITE_OK)
        throw sqliteError(nullptr, rc, context);
    const int out = ::open(QFile::encodeName(temporary).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0)
        throw systemError(errno, temporary);
    const auto failWith = [&](const DbError& e) {
        ::close(out);
        QFile::remove(temporary);
        throw e;
    };
    std::vector<char> buffer(std::size_t(std::min<sqlite3_int64>(size, kChunkBytes)) + 1);
    char header[28] = {};
    bool firstChunkHeld = size < 28;
    for (sqlite3_int64 at = 0; at < size;) {
        if (cancel && cancel->load()) {
            ::close(out);
            QFile::remove(temporary);
            return false;
        }
        const int n = int(std::min<sqlite3_int64>(size - at, kChunkBytes));
        rc = file->pMethods->xRead(file, buffer.data(), n, at);
        if (rc != SQLITE_OK)
            failWith(sqliteError(nullptr, rc, context));
        if (at == 0 && n >= 28) {
            std::memcpy(header, buffer.data(), sizeof header);
            firstChunkHeld = true;
        }
        for (int done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, std::size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                failWith(systemError(w < 0 ? errno : ENOSPC, temporary));
            done += int(w);
        }
        at += n;
    }
    // Another descriptor of this process closed on the file (a header read
    // of a second connection) drops every lock the process holds on it, the
    // read lock of this copy too: a change counter that moved meanwhile
    // means another program wrote during the copy.
    unsigned char counter[4] = {};
    if (size >= 28 && (file->pMethods->xRead(file, counter, 4, 24) != SQLITE_OK ||
                       !firstChunkHeld || std::memcmp(counter, header + 24, 4) != 0))
        failWith(DbError(dberr::InUse, PlatformMessages::backupNotWritten(temporary)));
    if (::fsync(out) != 0)
        failWith(systemError(errno, temporary));
    if (::close(out) != 0) {
        QFile::remove(temporary);
        throw systemError(errno, temporary);
    }
    return true;
}

} // namespace

void copyDatabase(Database& db, const QString& target) {
    const QString context = PlatformMessages::backingUp(db.path());
    const QString part = temporaryNameFor(target);
    QFile::remove(part);
    try {
        copyPages(sqliteHandle(db), part, context);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // rename() replaces the target in one step: a reader sees the old copy
    // or the new one, never half of one.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) !=
        0) {
        QFile::remove(part);
        throw DbError(dberr::IoError, PlatformMessages::backupNotWritten(target));
    }
    syncFolderOfFile(target);
}

void restoreDatabase(Database& source, const QString& target) {
    const QString context = PlatformMessages::restoring(target);
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &dest, SQLITE_OPEN_READWRITE,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(dest, kBusyTimeoutMs);
        rc = sqlite3_exec(dest, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = stepBackup(dest, sqliteHandle(source));
    }
    const int primary = rc & 0xff;
    if (rc != SQLITE_OK) {
        const DbError e = sqliteError(dest, rc, context);
        sqlite3_close(dest);
        // What SQLite cannot read as a database is replaced whole; but never
        // with a journal beside it, which the next open would play into the copy.
        const bool noDatabase = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        if (!noDatabase || QFileInfo::exists(target + QStringLiteral("-journal")) ||
            QFileInfo::exists(target + QStringLiteral("-wal")))
            throw e;
        copyDatabase(source, target);
        return;
    }
    if (sqlite3_close(dest) != SQLITE_OK)
        throw DbError(dberr::IoError, PlatformMessages::backupNotWritten(target));
    syncFolderOfFile(target);
}

void removeLeftoversBeside(const QString& databasePath) {
    // A restore writes its copy beside the file under the file's name and
    // ".part-" with its process id (temporaryNameFor()).
    static const QRegularExpression restored(QStringLiteral("^.+\\.part-(\\d+)$"));
    removeDeadTemporaries(QFileInfo(databasePath).absolutePath(), restored);
}

BackupFolder::BackupFolder(QString folder, int keptDays)
    : folder_(std::move(folder)), keptDays_(keptDays) {}

QString BackupFolder::fileFor(const QString& databasePath, QDate day) const {
    const Names n = namesOf(databasePath);
    return QDir(folder_).filePath(n.stem + QLatin1Char('-') + day.toString(Qt::ISODate) + n.ending);
}

QString BackupFolder::fileAt(const QString& databasePath, const QDateTime& time) const {
    const Names n = namesOf(databasePath);
    return QDir(folder_).filePath(n.stem + QLatin1Char('-') +
                                  time.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + n.ending);
}

QString BackupFolder::temporaryFor(const QString& databasePath) const {
    static std::atomic<int> counter{0};
    const Names n = namesOf(databasePath);
    return QDir(folder_).filePath(
        n.stem + n.ending +
        QStringLiteral(".part-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter));
}

QStringList BackupFolder::filesOf(const QString& databasePath) const {
    const QRegularExpression pattern = copyPattern(namesOf(databasePath));
    // By day, then the day's own copy before those made on demand, by time.
    std::map<QString, QString> byWhen;
    const QDir dir(folder_);
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch() && isSqliteFile(dir.filePath(name)))
            byWhen[m.captured(1) + m.captured(2)] = dir.filePath(name);
    }
    QStringList files;
    for (const auto& [when, path] : byWhen)
        files << path;
    return files;
}

QStringList BackupFolder::rotate(const QString& databasePath, QDate today,
                                const QString& justMade) const {
    const QRegularExpression pattern = copyPattern(namesOf(databasePath));
    const QStringList files = filesOf(databasePath);
    const auto dayOf = [&](const QString& f) {
        return pattern.match(QFileInfo(f).fileName()).captured(1);
    };
    const QString todayText = today.toString(Qt::ISODate);
    std::set<QString> days;
    QStringList future;
    for (const QString& f : files) {
        if (dayOf(f) > todayText)
            future << f;
        else
            days.insert(dayOf(f));
    }
    while (int(days.size()) > keptDays_)
        days.erase(days.begin());
    for (const QString& f : files)
        if (!days.count(dayOf(f)) && dayOf(f) <= todayText && f != justMade)
            QFile::remove(f);
    // What killed copies left here, and killed restores beside the file.
    const Names n = namesOf(databasePath);
    removeDeadTemporaries(folder_, temporaryPattern(n.stem + n.ending));
    const QFileInfo db(databasePath);
    removeDeadTemporaries(db.absolutePath(), temporaryPattern(db.fileName()));
    return future;
}

bool BackupFolder::holdsDayCopy(const QString& databasePath, QDate day) const {
    const QString target = fileFor(databasePath, day);
    if (!QFileInfo(target).isFile() || !isSqliteFile(target))
        return false;
    try {
        Database::open(target, Database::Versions::Any);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

QString BackupFolder::setAsideUnlessWhole(const QString& databasePath, QDate day) const {
    const QString target = fileFor(databasePath, day);
    const QFileInfo there(target);
    if ((!there.exists() && !there.isSymLink()) || holdsDayCopy(databasePath, day))
        return {};
    const QString first = target + QStringLiteral(".set-aside");
    for (int i = 1; i < 1000; ++i) {
        const QString aside = i == 1 ? first : first + QStringLiteral("-%1").arg(i);
        if (placeNoReplace(target, aside)) {
            syncFolder(folder_);
            return aside;
        }
    }
    throw DbError(dberr::IoError, PlatformMessages::backupNotWritten(target));
}

void BackupFolder::removeLeftovers() const {
    // temporaryFor(): the database's name, ".part-", the process id and a number.
    static const QRegularExpression copies(QStringLiteral("^.+\\.part-(\\d+)-\\d+$"));
    removeDeadTemporaries(folder_, copies);
}

QString BackupFolder::place(const QString& temporary, const QString& target) const {
    try {
        if (!placeNoReplace(temporary, target))
            return {};
        syncFolder(folder_);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    return target;
}

QString BackupFolder::backUp(Database& db, const QDateTime& time, QStringList* future) const {
    makeFolder(folder_);
    removeLeftovers();
    const QString temporary = temporaryFor(db.path());
    copyFileOf(db.path(), temporary, nullptr);
    // Two copies in one second: the second gets a number of its own.
    const QString first = fileAt(db.path(), time);
    QString placed = place(temporary, first);
    for (int i = 2; placed.isEmpty() && i < 1000; ++i) {
        QString next = first;
        next.insert(next.size() - namesOf(db.path()).ending.size(), QStringLiteral("-%1").arg(i));
        placed = place(temporary, next);
    }
    if (placed.isEmpty()) {
        QFile::remove(temporary);
        throw DbError(dberr::IoError, PlatformMessages::backupNotWritten(first));
    }
    const QStringList later = rotate(db.path(), time.date(), placed);
    if (future)
        *future = later;
    return placed;
}

QString BackupFolder::backUpOncePerDay(Database& db, QDate day, QString* setAside) const {
    const QString target = fileFor(db.path(), day);
    const QString aside = setAsideUnlessWhole(db.path(), day);
    if (setAside)
        *setAside = aside;
    if (QFileInfo::exists(target))
        return target;
    makeFolder(folder_);
    const QString temporary = temporaryFor(db.path());
    copyFileOf(db.path(), temporary, nullptr);
    return placeDailyCopy(db.path(), temporary, day);
}

QString BackupFolder::placeDailyCopy(const QString& databasePath, const QString& temporary,
                                     QDate day) const {
    const QString target = fileFor(databasePath, day);
    // Another run made the day's copy first: that one is from before the
    // day's changes, and stays.
    if (place(temporary, target).isEmpty())
        QFile::remove(temporary);
    rotate(databasePath, day, target);
    return target;
}

QString backupFolderBeside(const QString& settingsFile) {
    return QFileInfo(settingsFile).absoluteDir().filePath(QStringLiteral("backups"));
}

// ---------------------------------------------------------------- the day's copy

struct DailyCopy::State {
    QString databasePath;
    QString folder;
    QString temporary;
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::optional<DbError> error;
    // The worker, once the copy has ended, waits for the day to rotate for
    // (or for this to go): nothing is begun on the write's path.
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<QDate> rotateFor;
    bool rotated = false;
    std::thread worker;
    bool placed = false;

    void copy() {
        try {
            makeFolder(folder);
            if (!copyFileOf(databasePath, temporary, &cancel))
                error = DbError(dberr::General, PlatformMessages::backupNotWritten(temporary));
            else
                // The copy's own name lasts now, before any click: the sync
                // that makes it last under the day's name has only that
                // rename left to write.
                syncFolder(folder);
        } catch (const DbError& e) {
            error = e;
        } catch (const std::exception&) {
            error = DbError(dberr::General, PlatformMessages::backupNotWritten(temporary));
        }
    }
    void rotate(QDate day) {
        try {
            const BackupFolder backups(folder);
            backups.rotate(databasePath, day, backups.fileFor(databasePath, day));
        } catch (const std::exception&) {
            // The day's copy is in place; the next backup rotates again.
        }
    }
    void run() {
        copy();
        std::unique_lock lock(mutex);
        finished = true;
        changed.notify_all();
        changed.wait(lock, [this] { return rotateFor || cancel; });
        if (!rotateFor)
            return;
        const QDate day = *rotateFor;
        lock.unlock();
        rotate(day);
        lock.lock();
        rotated = true;
        changed.notify_all();
    }
};

DailyCopy::DailyCopy(const QString& databasePath, QString folder) : s_(std::make_unique<State>()) {
    s_->databasePath = QFileInfo(databasePath).absoluteFilePath();
    s_->folder = std::move(folder);
    s_->temporary = BackupFolder(s_->folder).temporaryFor(s_->databasePath);
    s_->worker = std::thread([s = s_.get()] { s->run(); });
}

DailyCopy::~DailyCopy() {
    {
        const std::lock_guard lock(s_->mutex);
        s_->cancel = true;
    }
    s_->changed.notify_all();
    s_->worker.join();
    if (!s_->placed)
        QFile::remove(s_->temporary);
}

bool DailyCopy::done() const {
    return s_->finished;
}

void DailyCopy::wait() {
    std::unique_lock lock(s_->mutex);
    s_->changed.wait(lock, [this] { return s_->finished && (!s_->rotateFor || s_->rotated); });
}

QString DailyCopy::finish(QDate day) {
    {
        std::unique_lock lock(s_->mutex);
        s_->changed.wait(lock, [this] { return bool(s_->finished); });
    }
    if (s_->error)
        throw *s_->error;
    const QString target = BackupFolder(s_->folder).fileFor(s_->databasePath, day);
    // In place, under a name that lasts, before the write: the copy was
    // written and synced on its own thread, so only the rename and the
    // folder's sync are left for now.
    const bool placed = placeNoReplace(s_->temporary, target);
    s_->placed = true;
    if (!placed)
        QFile::remove(s_->temporary);
    else
        syncFolder(s_->folder);
    return target;
}

void DailyCopy::rotateInBackground(QDate day) {
    {
        const std::lock_guard lock(s_->mutex);
        if (s_->rotateFor || s_->cancel)
            return;
        s_->rotateFor = day;
    }
    s_->changed.notify_all();
}

namespace {

// The backup before the day's first write: the copy begun in the
// background put in place when there is one and the day has none, else a
// copy made now. What stands in the copy's place and is no whole copy is
// set aside and told. A failure is told once, and the write goes on.
void backUpForFirstWrite(Database& db, const QString& folder, Ui& ui, QDate day,
                         const std::shared_ptr<DailyCopy>& begun) {
    try {
        const BackupFolder backups(folder);
        const QString target = backups.fileFor(db.path(), day);
        if (const QString aside = backups.setAsideUnlessWhole(db.path(), day); !aside.isEmpty())
            ui.message(PlatformMessages::dayCopySetAside(target, aside));
        if (begun && !QFileInfo::exists(target)) {
            begun->finish(day);
            // Old copies go once the write has ended, never beside its syncs.
            db.afterWrite([begun, day] { begun->rotateInBackground(day); });
        } else
            backups.backUpOncePerDay(db, day);
    } catch (const DbError& e) {
        ui.message(PlatformMessages::backupFailed(e.text()));
    }
}

} // namespace

std::unique_ptr<DailyBackup> backUpBeforeFirstWrite(Database& db, const QString& folder, Ui& ui) {
    auto backup = std::make_unique<DailyBackup>(db, folder, ui);
    backup->start();
    return backup;
}

DailyBackup::DailyBackup(Database& db, QString folder, Ui& ui)
    : db_(db), folder_(std::move(folder)), ui_(ui), slot_(std::make_shared<Slot>()) {
    // The full-size copies of windows that were killed go at the next start.
    BackupFolder(folder_).removeLeftovers();
    hookTo(db, folder_, ui, slot_, std::make_shared<QDate>());
}

void DailyBackup::hookTo(Database& db, const QString& folder, Ui& ui,
                         const std::weak_ptr<Slot>& slot, const std::shared_ptr<QDate>& covered) {
    db.setBeforeFirstWrite([&db, folder, &ui, slot, covered] {
        hookTo(db, folder, ui, slot, covered);
        const QDate day = ui.now().date();
        if (day == *covered)
            return;
        // The copy begun in the background is from before any change: it
        // serves the first day changed on, never a later one.
        const bool first = !covered->isValid();
        *covered = day;
        const std::shared_ptr<Slot> s = slot.lock();
        if (s)
            s->written = true;
        backUpForFirstWrite(db, folder, ui, day, first && s ? s->copy : nullptr);
    });
}

DailyBackup::~DailyBackup() = default;

void DailyBackup::start() {
    if (slot_->copy || slot_->written ||
        BackupFolder(folder_).holdsDayCopy(db_.path(), ui_.now().date()))
        return;
    slot_->copy = std::make_shared<DailyCopy>(db_.path(), folder_);
}

} // namespace pinvora::platform
