#pragma once
// The program's own advisory lock on a database file, held for as long as
// the file is open in the window or in a writing pinvora-db command, so
// that a restore can tell the file is in use (an idle SQLite connection
// holds no lock of its own). It is an open-file-description lock (Linux
// F_OFD_SETLK) on one byte of SQLite's lock page, a byte SQLite never
// locks, reads or writes: it leaves SQLite's own locking alone and goes
// when the holder closes or dies.

#include <QString>

#include <memory>

namespace pinvora::platform {

class FileLock {
public:
    enum class Kind { Shared, Exclusive };

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The lock of a program that has path open: any number of them at once.
    // Waits a little while a restore holds the file, then fails with a
    // DbError (InUse). A file that cannot be opened gets no lock (nullptr):
    // opening the database reports that better.
    static std::unique_ptr<FileLock> shared(const QString& path);
    // The lock of a restore: taken only when nobody holds either lock;
    // nullptr when another program has the file open. Throws DbError when
    // the file cannot be opened.
    static std::unique_ptr<FileLock> exclusive(const QString& path);

    // The byte that is locked, for tests that hold it by hand.
    static long long lockedByte();

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace pinvora::platform
