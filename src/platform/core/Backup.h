#pragma once
// Copies of the database file made with SQLite's online backup API, while
// the program keeps it open: one file a day in a backup folder, the newest
// ten kept. Each copy is written under a temporary name and then renamed, so
// that a backup file is always whole.

#include <QDate>
#include <QString>
#include <QStringList>

namespace pinvora::platform {

class Database;
class Ui;

// Copies db, as it stands, to target (replacing a file already there).
// Throws DbError; target is then left as it was.
void copyDatabase(Database& db, const QString& target);

// The daily backups of the database files named like one file, in one folder:
// <folder>/<base>-YYYY-MM-DD.<suffix> for database file <base>.<suffix>.
class BackupFolder {
public:
    static constexpr int kKept = 10;

    explicit BackupFolder(QString folder, int kept = kKept);
    const QString& folder() const { return folder_; }

    // The backup file of databasePath for day.
    QString fileFor(const QString& databasePath, QDate day) const;
    // Every backup file of databasePath in the folder, oldest first.
    QStringList filesOf(const QString& databasePath) const;

    // Makes the folder when missing, writes db to day's file (replacing one
    // made earlier that day) and removes the oldest backups of the same
    // database beyond the number kept. Returns the file written. Throws DbError.
    QString backUp(Database& db, QDate day) const;
    // The same, but leaves the day's file alone when there is one already:
    // the day's first copy, from before that day's changes, is the one kept.
    // Returns the day's file.
    QString backUpOncePerDay(Database& db, QDate day) const;

private:
    void removeOldest(const QString& databasePath) const;

    QString folder_;
    int kept_;
};

// The backup folder beside the settings file settingsFile: "backups" in
// its folder.
QString backupFolderBeside(const QString& settingsFile);

// Makes db back itself up into folder just before its first write, once a
// day (BackupFolder::backUpOncePerDay, the day from ui's clock). A failed
// backup is reported once through ui, and the write goes on.
void backUpBeforeFirstWrite(Database& db, const QString& folder, Ui& ui);

} // namespace pinvora::platform
