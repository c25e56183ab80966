#include "platform/core/FileLock.h"

#include "platform/core/DbError.h"
#include "platform/core/PlatformMessages.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pinvora::platform {

namespace {

// SQLite's lock page starts at 0x40000000: the pending byte, the reserved
// byte and 510 shared bytes. The byte after those is free.
constexpr long long kLockByte = 0x40000000LL + 2 + 510 + 1;
constexpr int kWaitStepMs = 50;
constexpr int kWaitSteps = 40; // about two seconds, as SQLite waits for a lock

bool lockByte(int fd, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockByte;
    fl.l_len = 1;
    fl.l_pid = 0;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

int openFor(const QString& path, int flags) {
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

} // namespace

FileLock::~FileLock() {
    ::close(fd_);
}

long long FileLock::lockedByte() {
    return kLockByte;
}

std::unique_ptr<FileLock> FileLock::shared(const QString& path) {
    // A read lock needs the file open for reading only.
    const int fd = openFor(path, O_RDONLY);
    if (fd < 0)
        return nullptr;
    for (int i = 0; i < kWaitSteps; ++i) {
        if (lockByte(fd, F_RDLCK))
            return std::unique_ptr<FileLock>(new FileLock(fd));
        if (errno != EAGAIN && errno != EACCES) {
            // A file system without such locks: nobody can hold one either.
            ::close(fd);
            return nullptr;
        }
        QThread::msleep(kWaitStepMs);
    }
    ::close(fd);
    throw DbError(dberr::InUse, PlatformMessages::beingRestored(path));
}

std::unique_ptr<FileLock> FileLock::exclusive(const QString& path) {
    const int fd = openFor(path, O_RDWR);
    if (fd < 0)
        throw DbError(
            dberr::CannotOpenFile,
            PlatformMessages::cannotOpenFile(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (lockByte(fd, F_WRLCK))
        return std::unique_ptr<FileLock>(new FileLock(fd));
    const int error = errno;
    ::close(fd);
    if (error == EAGAIN || error == EACCES)
        return nullptr;
    // No such locks on this file system: nothing to tell an open file by.
    const int again = openFor(path, O_RDWR);
    if (again < 0)
        throw DbError(dberr::CannotOpenFile, PlatformMessages::cannotOpenFile(path, {}));
    return std::unique_ptr<FileLock>(new FileLock(again));
}

} // namespace pinvora::platform
