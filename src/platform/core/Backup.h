#pragma once
// Copies of the database file, made while the program keeps it open, in a
// backup folder. Each database has copies of its own, named after the file
// and a key of its full path, so two files of one name in two folders never
// share a copy:
//   <base>-<key>-YYYY-MM-DD.<suffix>          the window's copy of the day,
//                                             from before the day's first change
//   <base>-<key>-YYYY-MM-DD-HHMMSS.<suffix>   a copy made on demand
// Every copy of the ten newest days of a database, up to today, is kept, and
// so is every copy dated after today (a clock set back never costs a copy
// made while it was right), and the copy just made. A copy is written
// under a temporary name, synced and then linked under its own name, which
// never replaces a file already there: a backup file is always whole, and an
// earlier copy is never lost to a later one.
//
// The window's copy of the day is made in the background, on a connection
// of its own, while the user reads the file; the day's first write waits
// only for what is left of it.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace pinvora::platform {

class Database;
class Ui;

// Copies db, as it stands, to target (replacing a file already there), and
// syncs target's folder. Throws DbError; target is then left as it was.
void copyDatabase(Database& db, const QString& target);

// Writes source, as it stands, into the database file target through SQLite
// (its backup API on a connection to target): a journal left beside target
// by a program that died mid-write is rolled back first, and SQLite's lock
// keeps readers from seeing half of it. A target that SQLite cannot use at
// all (no database) is replaced whole instead, unless a journal lies beside
// it. Throws DbError; target is then as it was.
void restoreDatabase(Database& source, const QString& target);

// The backups of database files in one folder.
class BackupFolder {
public:
    static constexpr int kKeptDays = 10;

    explicit BackupFolder(QString folder, int keptDays = kKeptDays);
    const QString& folder() const { return folder_; }

    // The window's copy of databasePath for day.
    QString fileFor(const QString& databasePath, QDate day) const;
    // A copy of databasePath made on demand at time.
    QString fileAt(const QString& databasePath, const QDateTime& time) const;
    // Every copy of databasePath in the folder, oldest first: only files of
    // its names that are SQLite files.
    QStringList filesOf(const QString& databasePath) const;

    // A copy made on demand, at time: a file of its own (never replacing
    // one), then the rotation, whose copies dated after time's day go to
    // *future. Returns the file written. Throws DbError.
    QString backUp(Database& db, const QDateTime& time, QStringList* future = nullptr) const;
    // The window's copy of day, made now, unless there is a whole one
    // already: the day's first copy, from before that day's changes, is the
    // one kept. What stood under its name and was no whole copy is set aside
    // first (setAsideUnlessWhole), its new name in *setAside. Returns the
    // day's file. Throws DbError.
    QString backUpOncePerDay(Database& db, QDate day, QString* setAside = nullptr) const;

    // The file under the name of the window's copy of day opens as a whole
    // database file of the program.
    bool holdsDayCopy(const QString& databasePath, QDate day) const;
    // A file under the name of the window's copy of day that is no whole
    // copy (empty, cut short, not a database) is renamed, never removed, so
    // that the day's copy can be made under its own name. Returns the new
    // name, or nothing when nothing was in the way. Throws DbError.
    QString setAsideUnlessWhole(const QString& databasePath, QDate day) const;

    // Puts the finished copy temporary in place as the window's copy of day,
    // unless the day has one (temporary is then removed), and rotates.
    // Returns the day's file. Throws DbError.
    QString placeDailyCopy(const QString& databasePath, const QString& temporary, QDate day) const;
    // A temporary name for a copy of databasePath in the folder, of this
    // process.
    QString temporaryFor(const QString& databasePath) const;

    // Removes what killed copies of any database left in the folder under
    // temporary names (a full-size copy each), those of running processes
    // kept. Done at the start of the window and of every copy made.
    void removeLeftovers() const;


    // Removes every copy of databasePath but those of the newest days kept
    // up to today, those dated after today and justMade, and what killed
    // copies and restores of it left under temporary names. Returns the
    // copies kept for being dated after today.
    QStringList rotate(const QString& databasePath, QDate today,
                       const QString& justMade = {}) const;

private:
    QString place(const QString& temporary, const QString& target) const;

    QString folder_;
    int keptDays_;
};

// Removes what killed restores left in the folder of databasePath (a
// "NAME.part-PID" each, PID a process that has ended). Every open of a
// database file does it, so any command on the folder clears them.
void removeLeftoversBeside(const QString& databasePath);

// The backup folder beside the settings file settingsFile: "backups" in
// its folder.
QString backupFolderBeside(const QString& settingsFile);

// The window's copy of the day, made in the background: started at once,
// on a connection and in a read transaction of its own, so the copy is one
// state of the file, written under a temporary name. finish() waits for
// what is left and puts it in place; the folder's sync and the rotation
// then follow in the background. A copy never put in place is removed when
// this goes, and going waits for work under way (a copy is cut short).
class DailyCopy {
public:
    DailyCopy(const QString& databasePath, QString folder);
    ~DailyCopy();
    DailyCopy(const DailyCopy&) = delete;
    DailyCopy& operator=(const DailyCopy&) = delete;

    // The copy has ended (done or failed), without waiting.
    bool done() const;
    // Waits for the copy, and for the sync and rotation after finish().
    void wait();
    // Waits for the copy, then puts it in place as day's copy, unless the
    // day has one. Returns the day's file. Throws DbError when the copy failed.
    QString finish(QDate day);

private:
    struct State;
    std::unique_ptr<State> s_;
};

// The window's copy of the day: one for every day the file is changed on,
// made before that day's first change, however long the window stays open.
class DailyBackup {
public:
    DailyBackup(Database& db, QString folder, Ui& ui);
    ~DailyBackup();
    DailyBackup(const DailyBackup&) = delete;
    DailyBackup& operator=(const DailyBackup&) = delete;

    // Begins the day's copy in the background, unless the day has one or it
    // has begun; after the first write it does nothing.
    void start();

private:
    struct Slot {
        std::shared_ptr<DailyCopy> copy;
        bool written = false; // the first write has come
    };
    // Hangs the day's backup before db's next write; each write hangs it
    // again. covered: the last day whose copy was seen to.
    static void hookTo(Database& db, const QString& folder, Ui& ui,
                       const std::weak_ptr<Slot>& slot, const std::shared_ptr<QDate>& covered);
    Database& db_;
    QString folder_;
    Ui& ui_;
    std::shared_ptr<Slot> slot_;
};

// A DailyBackup begun at once.
[[nodiscard]] std::unique_ptr<DailyBackup> backUpBeforeFirstWrite(Database& db, const QString& folder,
                                                                 Ui& ui);

} // namespace pinvora::platform
