// Writes that fail part-way. SQLite's own hooks put the fault under the
// program: its unix file layer lets a test replace the system calls it makes
// (xSetSystemCall), and the Nth "write" / "pwrite64" call then fails with
// EIO; a sync is not one of those calls, so a thin file layer of the test's
// own, registered as the default, fails the Nth sync instead. For N = 1, 2,
// ... until the operation goes through, register (new and update), delete
// and a ball edit must leave the file, reopened as the program opens it
// (which rolls back a hot journal), exactly as it was before or exactly as
// it is after the operation; the user is told whenever it is not the
// latter; and the same operation succeeds when tried again in the same run.

#include "OpScenario.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <dlfcn.h>
#include <link.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

using namespace faults;

namespace {

// Runs one operation many times on fresh copies of a database and fails a different write or sync
// in each round, then compares the file with its state before and after. The single global fault
// counter is shared by the replaced system calls, the file layer's sync and the test loop, which
// arms it just before an operation and disarms it just after. Setup has to build the template
// first, then save the real calls, replace them and register the file layer, since every later
// connection goes through these hooks. The layer hands each request to the unix layer and changes
// only sync and the file handle it wraps.
enum class Kind { None, Write, Sync };

// A one-shot countdown. After arm(Kind::Write, 3) the first two writes return false from hit, the
// third sets fired and returns true, and the fourth passes again because calls is then 4. Code
// that carries on after the failure, such as a rollback, therefore meets working calls.
struct Fault {
    Kind armed = Kind::None;
    int failAt = 0;
    int calls = 0;
    // Stays set after disarm, so a caller can disarm first and still learn whether the fault
    // struck.
    bool fired = false;

    void arm(Kind k, int n) {
        armed = k;
        failAt = n;
        calls = 0;
        fired = false;
    }
    void disarm() { armed = Kind::None; }
    // True when this call is the one to fail.
    bool hit(Kind k) {
        // The kind is tested first, so calls of the other kind are not counted, nor is anything
        // while disarmed.
        if (armed != k || ++calls != failAt)
            return false;
        fired = true;
        return true;
    }
};
Fault fault;

// Found in initTestCase and used by every forwarding function below. It stays null if setup stops
// earlier, which cleanupTestCase checks.
sqlite3_vfs* unixVfs = nullptr;
// Holds the call that was in place before the replacement. It must be read before faultyWrite is
// installed, or faultyWrite would end up calling itself.
sqlite3_syscall_ptr realWrite = nullptr;
sqlite3_syscall_ptr realPwrite64 = nullptr;

using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);

// Stands in for write, so it reports failure the same way: errno is set and -1 returned, with
// nothing written.
ssize_t faultyWrite(int fd, const void* buf, size_t n) {
    if (fault.hit(Kind::Write)) {
        errno = EIO;
        return -1;
    }
    return reinterpret_cast<WriteFn>(realWrite)(fd, buf, n);
}

// Counts under Kind::Write like faultyWrite, so N runs over both calls together in the order
// SQLite makes them.
ssize_t faultyPwrite64(int fd, const void* buf, size_t n, off_t offset) {
    if (fault.hit(Kind::Write)) {
        errno = EIO;
        return -1;
    }
    return reinterpret_cast<PwriteFn>(realPwrite64)(fd, buf, n, offset);
}

// ---- a file layer over "unix" whose syncs can fail

struct ShimFile {
    // Must stay the first member: SQLite only knows a sqlite3_file pointer, and the casts here
    // rely on both having the same address.
    sqlite3_file base;
    // Points into the same block as this struct, directly behind it. SQLite allocates and frees
    // that block, so closing has nothing extra to release.
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}
// The forwarding functions take the method from the real file and must also pass real(f) to it,
// because the unix layer casts the pointer it gets to its own, larger struct.
const sqlite3_io_methods* m(sqlite3_file* f) {
    return real(f)->pMethods;
}

int shimClose(sqlite3_file* f) {
    return m(f)->xClose(real(f));
}
int shimRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return m(f)->xRead(real(f), b, n, o);
}
int shimWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return m(f)->xWrite(real(f), b, n, o);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 s) {
    return m(f)->xTruncate(real(f), s);
}
// The failing sync returns before the real one is called. The data has been handed to the system
// by then, but SQLite must treat it as not safely stored.
int shimSync(sqlite3_file* f, int flags) {
    if (fault.hit(Kind::Sync))
        return SQLITE_IOERR_FSYNC;
    return m(f)->xSync(real(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* s) {
    return m(f)->xFileSize(real(f), s);
}
int shimLock(sqlite3_file* f, int l) {
    return m(f)->xLock(real(f), l);
}
int shimUnlock(sqlite3_file* f, int l) {
    return m(f)->xUnlock(real(f), l);
}
int shimCheckReservedLock(sqlite3_file* f, int* r) {
    return m(f)->xCheckReservedLock(real(f), r);
}
int shimFileControl(sqlite3_file* f, int op, void* a) {
    return m(f)->xFileControl(real(f), op, a);
}
int shimSectorSize(sqlite3_file* f) {
    return m(f)->xSectorSize(real(f));
}
int shimDeviceCharacteristics(sqlite3_file* f) {
    return m(f)->xDeviceCharacteristics(real(f));
}
int shimShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p) {
    return m(f)->xShmMap(real(f), i, s, e, p);
}
int shimShmLock(sqlite3_file* f, int o, int n, int fl) {
    return m(f)->xShmLock(real(f), o, n, fl);
}
void shimShmBarrier(sqlite3_file* f) {
    m(f)->xShmBarrier(real(f));
}
int shimShmUnmap(sqlite3_file* f, int d) {
    return m(f)->xShmUnmap(real(f), d);
}
int shimFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    return m(f)->xFetch(real(f), o, n, p);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    return m(f)->xUnfetch(real(f), o, p);
}

// The entries are matched by position, so their order must follow sqlite3_io_methods. Version 3
// tells SQLite that the shared memory and fetch entries exist too; they forward without a check,
// so the real table needs them as well.
const sqlite3_io_methods shimIo = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* s = reinterpret_cast<ShimFile*>(f);
    // One ShimFile further on is the room that szOsFile reserves for the unix layer's file.
    s->real = reinterpret_cast<sqlite3_file*>(s + 1);
    // The unix layer gets its own vfs, not the shim that SQLite passed in, whose pAppData is
    // cleared.
    const int rc = unixVfs->xOpen(unixVfs, name, s->real, flags, outFlags);
    // The real file's methods decide whether SQLite closes the file later.
    s->base.pMethods = s->real->pMethods ? &shimIo : nullptr;
    return rc;
}
int shimDelete(sqlite3_vfs*, const char* n, int d) {
    return unixVfs->xDelete(unixVfs, n, d);
}
int shimAccess(sqlite3_vfs*, const char* n, int f, int* r) {
    return unixVfs->xAccess(unixVfs, n, f, r);
}
int shimFullPathname(sqlite3_vfs*, const char* n, int o, char* out) {
    return unixVfs->xFullPathname(unixVfs, n, o, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* n) {
    return unixVfs->xDlOpen(unixVfs, n);
}
void shimDlError(sqlite3_vfs*, int n, char* e) {
    unixVfs->xDlError(unixVfs, n, e);
}
// Returns a pointer to a function taking and returning nothing; the declaration has to match
// xDlSym exactly.
void (*shimDlSym(sqlite3_vfs*, void* h, const char* s))(void) {
    return unixVfs->xDlSym(unixVfs, h, s);
}
void shimDlClose(sqlite3_vfs*, void* h) {
    unixVfs->xDlClose(unixVfs, h);
}
int shimRandomness(sqlite3_vfs*, int n, char* o) {
    return unixVfs->xRandomness(unixVfs, n, o);
}
int shimSleep(sqlite3_vfs*, int us) {
    return unixVfs->xSleep(unixVfs, us);
}
int shimCurrentTime(sqlite3_vfs*, double* t) {
    return unixVfs->xCurrentTime(unixVfs, t);
}
int shimGetLastError(sqlite3_vfs*, int n, char* e) {
    return unixVfs->xGetLastError(unixVfs, n, e);
}
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    return unixVfs->xCurrentTimeInt64(unixVfs, t);
}
int shimSetSystemCall(sqlite3_vfs*, const char* n, sqlite3_syscall_ptr p) {
    return unixVfs->xSetSystemCall(unixVfs, n, p);
}
sqlite3_syscall_ptr shimGetSystemCall(sqlite3_vfs*, const char* n) {
    return unixVfs->xGetSystemCall(unixVfs, n);
}
const char* shimNextSystemCall(sqlite3_vfs*, const char* n) {
    return unixVfs->xNextSystemCall(unixVfs, n);
}

// Has static lifetime because SQLite keeps the pointer, not a copy, for as long as it is
// registered.
sqlite3_vfs shimVfs{};

// Called once for each loaded object. Returning 0 continues the walk; another value would end it
// early and leave the count too low.
int countSqliteLibraries(dl_phdr_info* info, size_t, void* data) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "libsqlite3"))
        ++*static_cast<int*>(data);
    return 0;
}

} // namespace

class SyscallFaultsTest : public QObject {
    Q_OBJECT

    QTemporaryDir templateDir_;
    // Path of the filled database that is only copied from once setup is done, so each round
    // starts from the same content.
    QString template_;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void failNthCall_data();
    void failNthCall();
};

void SyscallFaultsTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(templateDir_.isValid());
    template_ = templateDir_.filePath(QStringLiteral("games.mdb"));
    pinvora::platform::Database::create(template_);
    fillBaseline(template_); // this also loads Qt's SQLite driver

    // Qt's driver and this test must share one SQLite library, or the hooks
    // would not be under the program.
    int libraries = 0;
    dl_iterate_phdr(countSqliteLibraries, &libraries);
    Dl_info where{};
    QVERIFY(dladdr(reinterpret_cast<void*>(&sqlite3_vfs_find), &where) != 0);
    qInfo("SQLite %s from %s", sqlite3_libversion(), where.dli_fname);
    // A second copy would have its own list of file layers, and hooks set in one would not be seen
    // by the other.
    QCOMPARE(libraries, 1);
    QVERIFY(QByteArray(where.dli_fname).contains("libsqlite3.so.0"));

    // A null name asks for the default layer. This has to come before the shim is registered as
    // default, or the shim would forward to itself.
    unixVfs = sqlite3_vfs_find(nullptr);
    QVERIFY(unixVfs);
    QCOMPARE(QByteArray(unixVfs->zName), QByteArray("unix"));
    QStringList calls;
    // A null name starts the list and a null result ends it.
    for (const char* n = unixVfs->xNextSystemCall(unixVfs, nullptr); n;
         n = unixVfs->xNextSystemCall(unixVfs, n))
        calls << QString::fromLatin1(n);
    qInfo("system calls of the unix file layer: %s", qPrintable(calls.join(QLatin1Char(' '))));
    QVERIFY(calls.contains(QLatin1String("write")));

    realWrite = unixVfs->xGetSystemCall(unixVfs, "write");
    QVERIFY(realWrite);
    QCOMPARE(unixVfs->xSetSystemCall(unixVfs, "write",
                                     reinterpret_cast<sqlite3_syscall_ptr>(&faultyWrite)),
             SQLITE_OK);
    // The name is looked up first because not every build of SQLite uses this call; without it,
    // plain write is the one that is counted.
    if (calls.contains(QLatin1String("pwrite64"))) {
        realPwrite64 = unixVfs->xGetSystemCall(unixVfs, "pwrite64");
        QCOMPARE(unixVfs->xSetSystemCall(unixVfs, "pwrite64",
                                         reinterpret_cast<sqlite3_syscall_ptr>(&faultyPwrite64)),
                 SQLITE_OK);
    }

    // Copying first keeps the version and the path length limit of the unix layer; the lines below
    // replace what must differ.
    shimVfs = *unixVfs;
    // SQLite allocates this many bytes per file. If ShimFile takes 16 and the unix file 120, it is
    // 136, with the unix file starting at byte 16.
    shimVfs.szOsFile = int(sizeof(ShimFile)) + unixVfs->szOsFile;
    shimVfs.pNext = nullptr;
    shimVfs.zName = "pinvora-faults";
    shimVfs.pAppData = nullptr;
    shimVfs.xOpen = shimOpen;
    shimVfs.xDelete = shimDelete;
    shimVfs.xAccess = shimAccess;
    shimVfs.xFullPathname = shimFullPathname;
    shimVfs.xDlOpen = shimDlOpen;
    shimVfs.xDlError = shimDlError;
    shimVfs.xDlSym = shimDlSym;
    shimVfs.xDlClose = shimDlClose;
    shimVfs.xRandomness = shimRandomness;
    shimVfs.xSleep = shimSleep;
    shimVfs.xCurrentTime = shimCurrentTime;
    shimVfs.xGetLastError = shimGetLastError;
    shimVfs.xCurrentTimeInt64 = shimCurrentTimeInt64;
    shimVfs.xSetSystemCall = shimSetSystemCall;
    shimVfs.xGetSystemCall = shimGetSystemCall;
    shimVfs.xNextSystemCall = shimNextSystemCall;
    // The 1 makes it the default, so connections opened by name alone from here on use it without
    // any change to the program.
    QCOMPARE(sqlite3_vfs_register(&shimVfs, 1), SQLITE_OK);

    // Both hooks really sit under the program's connection.
    for (Kind k : {Kind::Write, Kind::Sync}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("probe.mdb"));
        QVERIFY(QFile::copy(template_, path));
        auto db = pinvora::platform::Database::open(path);
        // Armed only after the database is open, so the first call counted belongs to the DELETE.
        fault.arm(k, 1);
        bool refused = false;
        try {
            db->execute(QStringLiteral("DELETE FROM Bowl"));
        } catch (const pinvora::platform::DbError&) {
            refused = true;
        }
        // Placed after the try block, so it runs whether or not the statement threw.
        fault.disarm();
        QVERIFY(fault.fired);
        QVERIFY(refused);
    }
}

void SyscallFaultsTest::cleanupTestCase() {
    fault.disarm();
    if (unixVfs) {
        sqlite3_vfs_unregister(&shimVfs);
        unixVfs->xSetSystemCall(unixVfs, nullptr, nullptr); // every call back to the real one
    }
}

void SyscallFaultsTest::failNthCall_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("kind");
    for (Op op : {Op::Add, Op::Update, Op::Delete, Op::BallEdit}) {
        QTest::addRow("%s, write fails", opName(op)) << int(op) << int(Kind::Write);
        QTest::addRow("%s, sync fails", opName(op)) << int(op) << int(Kind::Sync);
    }
}

// If an operation makes 7 writes, rounds 1 to 7 each lose one of them, and round 8 ends with no
// fault fired and leaves the loop, so n - 1 is 7.
void SyscallFaultsTest::failNthCall() {
    QFETCH(int, op);
    QFETCH(int, kind);
    const Op o = Op(op);
    // Bounds the loop in case an operation never completes. Without a break n ends at 301, which
    // the check after the loop catches.
    constexpr int kLimit = 300;
    int refused = 0, absorbed = 0, n = 1;
    for (; n <= kLimit; ++n) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("games.mdb"));
        QVERIFY(QFile::copy(template_, path));
        Session s(path, o);
        // Done before arming, so calls made while preparing do not shift which one is the Nth.
        s.prepare();

        fault.arm(Kind(kind), n);
        s.run();
        // Must precede the reopening, whose rollback may itself write and sync and would otherwise
        // be counted or fail.
        fault.disarm();
        const bool quiet = s.ranQuietly();
        const QString label = QStringLiteral("%1, call %2: ").arg(QLatin1String(opName(o))).arg(n);

        FileState now;
        const QString problem = reopenAndRead(path, now);
        QVERIFY2(problem.isEmpty(), qPrintable(label + problem));
        if (quiet) {
            // Nothing said: then it must all be there.
            QVERIFY2(now == s.after, qPrintable(label + describe(now, s.after)));
            if (!fault.fired)
                break; // it needed fewer calls than n: every failure point is covered
            // The fault struck, yet nothing was reported and the file holds the full result; that
            // is allowed, but there is no refusal to check or retry.
            ++absorbed;
            continue;
        }
        ++refused;
        QVERIFY2(fault.fired, qPrintable(label + QStringLiteral("a message without a fault: ") +
                                         s.newMessages().join(QLatin1Char('|'))));
        const QStringList shown = s.newMessages();
        QVERIFY2(shown.size() == 1, qPrintable(label + shown.join(QLatin1Char('|'))));
        QString why;
        QVERIFY2(Session::isFailureMessage(shown[0], o, 0, &why),
                 qPrintable(label + shown[0] + " - " + why));
        // A reported failure must mean nothing changed. A file holding the finished operation is
        // rejected here as much as a half-written one.
        QVERIFY2(now == s.before, qPrintable(label + describe(now, s.before)));
        QVERIFY(s.sheetKept());
        if (o == Op::BallEdit)
            QVERIFY2(s.windowOpenWithChange(), qPrintable(label + s.gridLost()));

        // Tried again in the same run, it goes through.
        s.run();
        // The fault is still disarmed, so a message now would mean that the session did not
        // recover from the first failure.
        QVERIFY2(s.ranQuietly(), qPrintable(label + QStringLiteral("again: ") +
                                            s.newMessages().join(QLatin1Char('|'))));
        const QString again = reopenAndRead(path, now);
        QVERIFY2(again.isEmpty(), qPrintable(label + again));
        QVERIFY2(now == s.after, qPrintable(label + describe(now, s.after)));
    }
    QVERIFY2(n <= kLimit, "the operation never went through");
    qInfo("%s: %d calls failed one at a time: %d reported and nothing written, %d absorbed with "
          "all written; "
          "done in %d calls",
          opName(o), n - 1, refused, absorbed, n - 1);
    // Without this a row would pass even if the armed kind of call never occurred, since round 1
    // would then succeed at once.
    QVERIFY(refused > 0); // the fault really hit the operation
}

QTEST_MAIN(SyscallFaultsTest)
#include "tst_syscallfaults.moc"
