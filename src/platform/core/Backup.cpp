/*
 * Copies an open SQLite database into a temporary file and renames it over the target, so a failed
 * copy leaves the earlier backup in place. On top of this sits a folder of dated copies: the day's
 * file name is derived from the database path, the copy is made, and after that the oldest surplus
 * files are deleted. A hook on the database starts this before its first write and turns a DbError
 * into a message. The names written and the pattern used to find them must agree, or old copies
 * would no longer be removed.
 */
#include "platform/core/Backup.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/RawScan.h"
#include "platform/core/Ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <sqlite3.h>

namespace pinvora::platform {

namespace {

// How long a copy waits for another program's write, as every write does.
constexpr int kBusyRetries = 40;
constexpr int kBusySleepMs = 50;

// Prefers the connection's extended code, which is more exact than rc; rc stands in when there is
// no connection or it reports SQLITE_OK. Call it before closing conn, which owns the message text.
DbError sqliteError(sqlite3* conn, int rc, const QString& context) {
    const int code = conn ? sqlite3_extended_errcode(conn) : rc;
    const QString text = QString::fromUtf8(conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc));
    return Database::errorFromSqlite(code == SQLITE_OK ? rc : code, text, context);
}

// Every page of source into the file at path, in one pass when the source
// is free, waiting a while when another program holds it.
void copyPages(sqlite3* source, const QString& path, const QString& context) {
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &dest,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the error and must be closed.
        const DbError e = sqliteError(dest, rc, context);
        sqlite3_close(dest);
        throw e;
    }
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", source, "main");
    if (!b) {
        const DbError e = sqliteError(dest, sqlite3_errcode(dest), context);
        sqlite3_close(dest);
        throw e;
    }
    int tries = 0;
    do {
        // -1 asks for all remaining pages in one step. With 40 tries and 50 ms after each busy
        // one, the sleeps add up to about two seconds before giving up.
        rc = sqlite3_backup_step(b, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(kBusySleepMs);
    } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) &&
             ++tries < kBusyRetries);
    // This must come before closing dest, as SQLite refuses to close a connection with an
    // unfinished backup.
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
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

// "<base>-YYYY-MM-DD.<suffix>" of one database file, the base taken literally.
QRegularExpression backupPattern(const QString& databasePath) {
    // For pins.v2.db the base is pins.v2 and the suffix db, so pins.v2-2024-03-05.db matches. Only
    // the shape of the date is checked.
    const QFileInfo info(databasePath);
    QString suffix = info.suffix();
    if (!suffix.isEmpty())
        suffix = QLatin1Char('.') + QRegularExpression::escape(suffix);
    return QRegularExpression(QLatin1Char('^') +
                              QRegularExpression::escape(info.completeBaseName()) +
                              QStringLiteral("-\\d{4}-\\d{2}-\\d{2}") + suffix + QLatin1Char('$'));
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
}

BackupFolder::BackupFolder(QString folder, int kept) : folder_(std::move(folder)), kept_(kept) {}

QString BackupFolder::fileFor(const QString& databasePath, QDate day) const {
    const QFileInfo info(databasePath);
    QString name = info.completeBaseName() + QLatin1Char('-') + day.toString(Qt::ISODate);
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix();
    return QDir(folder_).filePath(name);
}

QStringList BackupFolder::filesOf(const QString& databasePath) const {
    const QRegularExpression pattern = backupPattern(databasePath);
    QStringList files;
    // The date in the name sorts them oldest first.
    const QDir dir(folder_);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        if (pattern.match(name).hasMatch())
            files << dir.filePath(name);
    return files;
}

QString BackupFolder::backUp(Database& db, QDate day) const {
    if (!QDir().mkpath(folder_))
        throw DbError(dberr::CannotOpenFile, PlatformMessages::backupFolderUnusable(folder_));
    const QString target = fileFor(db.path(), day);
    copyDatabase(db, target);
    // Removal comes last, so a copy that throws costs no older backup.
    removeOldest(db.path());
    return target;
}

QString BackupFolder::backUpOncePerDay(Database& db, QDate day) const {
    const QString target = fileFor(db.path(), day);
    if (QFileInfo::exists(target))
        return target;
    return backUp(db, day);
}

void BackupFolder::removeOldest(const QString& databasePath) const {
    const QStringList files = filesOf(databasePath);
    // With 12 files and kept_ at 10, indexes 0 and 1 go; with 10 or fewer, none do.
    for (qsizetype i = 0; i + kept_ < files.size(); ++i)
        QFile::remove(files[i]);
}

QString backupFolderBeside(const QString& settingsFile) {
    return QFileInfo(settingsFile).absoluteDir().filePath(QStringLiteral("backups"));
}

void backUpBeforeFirstWrite(Database& db, const QString& folder, Ui& ui) {
    // db and ui are held by reference and must outlive the hook; folder is copied into it.
    db.setBeforeFirstWrite([&db, folder, &ui] {
        try {
            BackupFolder(folder).backUpOncePerDay(db, ui.now().date());
        } catch (const DbError& e) {
            ui.message(PlatformMessages::backupFailed(e.text()));
        }
    });
}

} // namespace pinvora::platform
