// A power cut at any moment of a write. The test records what the file
// system is asked to do while the program registers, updates or deletes a
// game, edits a ball or makes a new file (`pinvora-db create`, `import-mdb`,
// `restore`, `backup`, `export`): the writes, truncations and syncs of every
// file through a thin file layer over SQLite's "unix" one, registered as the
// default; the writes of files SQLite does not open, the renames, removals
// and folder syncs through the C library calls themselves (this program
// defines them and passes them on). From that record it builds every state a crash may
// leave: after each prefix of the operations, with the changes not yet
// synced (file contents, folder entries, or both) dropped or kept. Each
// state is opened as the program opens a file (which rolls back a hot
// journal): it must pass the integrity check and hold the contents from
// before or after the write under way, and once a write has been
// acknowledged only what it wrote.

#include "OpScenario.h"

#include "dbtool/core/DbTool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace faults;

namespace {

// ---------------------------------------------------------------- the record

struct FsOp {
    enum Kind { Create, Write, Truncate, Sync, Delete, Rename, Link, FolderSync, Ack };
    Kind kind;
    std::string name, to; // names inside the recorded folder
    qint64 offset = 0;    // Write: where; Truncate: the new size
    QByteArray data;      // Write
};

struct Recorder {
    bool on = false;
    std::string folder; // absolute, without the last '/'
    std::vector<FsOp> ops;

    // The name inside the folder, or nothing for a path elsewhere.
    std::optional<std::string> inFolder(const char* path) const {
        if (!on || !path)
            return std::nullopt;
        const std::string p(path);
        if (p.size() <= folder.size() + 1 || p.compare(0, folder.size(), folder) != 0 ||
            p[folder.size()] != '/' || p.find('/', folder.size() + 1) != std::string::npos)
            return std::nullopt;
        return p.substr(folder.size() + 1);
    }
    void add(FsOp op) { ops.push_back(std::move(op)); }
    void ack() {
        if (on)
            ops.push_back({FsOp::Ack, {}, {}, 0, {}});
    }
};
Recorder rec;

// The start of the made-up name of a file opened without one (O_TMPFILE):
// a crash leaves no such file.
const std::string kUnnamed = "\x01unnamed-";

bool isRecordedFolder(int fd) {
    struct stat st {};
    if (!rec.on || fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    char link[PATH_MAX + 1] = {};
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(proc.c_str(), link, PATH_MAX);
    return n > 0 && std::string(link, size_t(n)) == rec.folder;
}

// Inside a call of SQLite's file layer: the layer records what it does itself.
thread_local int inSqlite = 0;
struct InSqlite {
    InSqlite() { ++inSqlite; }
    ~InSqlite() { --inSqlite; }
    InSqlite(const InSqlite&) = delete;
    InSqlite& operator=(const InSqlite&) = delete;
};

// Files of the folder opened for writing outside SQLite, by descriptor.
// Every thread of the process closes and writes through these calls, from
// before main() on: the table is made on first use and locked.
struct PlainFiles {
    std::mutex lock;
    std::map<int, std::string> names;
};
PlainFiles& plainFiles() {
    static auto* p = new PlainFiles;
    return *p;
}
std::optional<std::string> plainName(int fd) {
    PlainFiles& p = plainFiles();
    const std::lock_guard<std::mutex> g(p.lock);
    const auto it = p.names.find(fd);
    return it == p.names.end() ? std::nullopt : std::optional<std::string>(it->second);
}
void setPlainName(int fd, const std::string& name) {
    PlainFiles& p = plainFiles();
    const std::lock_guard<std::mutex> g(p.lock);
    p.names[fd] = name;
}
void forgetPlain(int fd) {
    PlainFiles& p = plainFiles();
    const std::lock_guard<std::mutex> g(p.lock);
    p.names.erase(fd);
}

template <typename Fn> Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

void noteRename(const char* from, const char* to) {
    const auto a = rec.inFolder(from);
    const auto b = rec.inFolder(to);
    if (a && b)
        rec.add({FsOp::Rename, *a, *b, 0, {}});
}

} // namespace

// ---- the C library calls, recorded and passed on

namespace {

template <typename Sync> int syncAndNote(Sync sync, int fd) {
    const int rc = sync(fd);
    if (rc == 0 && isRecordedFolder(fd))
        rec.add({FsOp::FolderSync, {}, {}, 0, {}});
    else if (rc == 0 && rec.on)
        if (const auto name = plainName(fd))
            rec.add({FsOp::Sync, *name, {}, 0, {}});
    return rc;
}

template <typename Open> int openAndNote(Open open, const char* path, int flags, mode_t mode) {
    const bool existed = path && access(path, F_OK) == 0;
    const int fd = open(path, flags, mode);
    if (fd < 0 || inSqlite || (flags & O_ACCMODE) == O_RDONLY)
        return fd;
    // A file without a name in the folder, to be linked in when it is whole.
    if ((flags & O_TMPFILE) == O_TMPFILE && rec.on && path &&
        QFileInfo(QString::fromLocal8Bit(path)).canonicalFilePath().toStdString() == rec.folder) {
        const std::string name = kUnnamed + std::to_string(fd);
        setPlainName(fd, name);
        rec.add({FsOp::Create, name, {}, 0, {}});
        return fd;
    }
    if (const auto name = rec.inFolder(path)) {
        setPlainName(fd, *name);
        if (!existed)
            rec.add({FsOp::Create, *name, {}, 0, {}});
        if (flags & O_TRUNC)
            rec.add({FsOp::Truncate, *name, {}, 0, {}});
    }
    return fd;
}

void noteWrite(int fd, const void* b, ssize_t n, off_t at) {
    if (n <= 0 || !rec.on)
        return;
    if (const auto name = plainName(fd))
        rec.add({FsOp::Write, *name, {}, at, QByteArray(static_cast<const char*>(b), n)});
}

mode_t modeOf(int flags, va_list& args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

extern "C" int open(const char* path, int flags, ...) {
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openAndNote([](const char* p, int f, mode_t m) { return real(p, f, m); }, path, flags,
                       mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openAndNote([](const char* p, int f, mode_t m) { return real(p, f, m); }, path, flags,
                       mode);
}

extern "C" int openat(int dir, const char* path, int flags, ...) {
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    if (dir != AT_FDCWD && path[0] != '/')
        return real(dir, path, flags, mode);
    return openAndNote([](const char* p, int f, mode_t m) { return real(AT_FDCWD, p, f, m); }, path,
                       flags, mode);
}

extern "C" int openat64(int dir, const char* path, int flags, ...) {
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    if (dir != AT_FDCWD && path[0] != '/')
        return real(dir, path, flags, mode);
    return openAndNote([](const char* p, int f, mode_t m) { return real(AT_FDCWD, p, f, m); }, path,
                       flags, mode);
}

extern "C" ssize_t write(int fd, const void* b, size_t n) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    const bool plain = !inSqlite && rec.on && plainName(fd);
    const off_t at = plain ? lseek(fd, 0, SEEK_CUR) : 0;
    const ssize_t rc = real(fd, b, n);
    if (plain)
        noteWrite(fd, b, rc, at);
    return rc;
}

extern "C" ssize_t pwrite64(int fd, const void* b, size_t n, off_t at) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    const ssize_t rc = real(fd, b, n, at);
    if (!inSqlite)
        noteWrite(fd, b, rc, at);
    return rc;
}

extern "C" int ftruncate64(int fd, off_t size) noexcept {
    static const auto real = next<int (*)(int, off_t)>("ftruncate64");
    const int rc = real(fd, size);
    if (rc == 0 && !inSqlite && rec.on)
        if (const auto name = plainName(fd))
            rec.add({FsOp::Truncate, *name, {}, size, {}});
    return rc;
}

extern "C" int close(int fd) {
    static const auto real = next<int (*)(int)>("close");
    forgetPlain(fd);
    return real(fd);
}

extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to,
                      int flags) noexcept {
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    const int rc = real(fromDir, from, toDir, to, flags);
    if (rc != 0 || toDir != AT_FDCWD || !rec.on)
        return rc;
    const auto target = rec.inFolder(to);
    std::optional<std::string> source;
    int fd = -1;
    if (std::sscanf(from, "/proc/self/fd/%d", &fd) == 1 && plainName(fd))
        source = plainName(fd);
    else if (fromDir == AT_FDCWD)
        source = rec.inFolder(from);
    if (source && target)
        rec.add({FsOp::Link, *source, *target, 0, {}});
    return rc;
}

extern "C" int link(const char* from, const char* to) noexcept {
    static const auto real = next<int (*)(const char*, const char*)>("link");
    const int rc = real(from, to);
    const auto a = rec.inFolder(from);
    const auto b = rec.inFolder(to);
    if (rc == 0 && a && b)
        rec.add({FsOp::Link, *a, *b, 0, {}});
    return rc;
}

extern "C" int unlink(const char* path) noexcept {
    static const auto real = next<int (*)(const char*)>("unlink");
    const int rc = real(path);
    if (rc == 0 && !inSqlite)
        if (const auto name = rec.inFolder(path))
            rec.add({FsOp::Delete, *name, {}, 0, {}});
    return rc;
}

extern "C" int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    return syncAndNote(real, fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    return syncAndNote(real, fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    const int rc = real(from, to);
    if (rc == 0)
        noteRename(from, to);
    return rc;
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to,
                         unsigned flags) noexcept {
    static const auto real =
        next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    const int rc = real(fromDir, from, toDir, to, flags);
    if (rc == 0 && fromDir == AT_FDCWD && toDir == AT_FDCWD)
        noteRename(from, to);
    return rc;
}

namespace {

// ---------------------------------------------------------------- the file layer

// "unix" itself, registered again as the default under another name, with
// its open and delete wrapped; every file it opens keeps its own methods but
// for write, truncate, sync and close, which are recorded and passed on.
sqlite3_vfs* unixVfs = nullptr;
sqlite3_vfs recordingVfs{};

struct Methods {
    sqlite3_io_methods patched; // first: a file's pMethods points here
    const sqlite3_io_methods* real;
};
std::map<const sqlite3_io_methods*, std::unique_ptr<Methods>> patchedMethods;
std::map<const sqlite3_file*, std::string> openPaths;

const sqlite3_io_methods* realMethods(sqlite3_file* f) {
    return reinterpret_cast<const Methods*>(f->pMethods)->real;
}

// The file's name when it lies in the recorded folder and recording is on.
std::optional<std::string> recorded(const sqlite3_file* f) {
    const auto it = openPaths.find(f);
    return it == openPaths.end() ? std::nullopt : rec.inFolder(it->second.c_str());
}

int recordedClose(sqlite3_file* f) {
    const InSqlite inside;
    openPaths.erase(f);
    return realMethods(f)->xClose(f);
}
int recordedWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    const InSqlite inside;
    const int rc = realMethods(f)->xWrite(f, b, n, o);
    if (const auto name = recorded(f); rc == SQLITE_OK && name)
        rec.add({FsOp::Write, *name, {}, o, QByteArray(static_cast<const char*>(b), n)});
    return rc;
}
int recordedTruncate(sqlite3_file* f, sqlite3_int64 size) {
    const InSqlite inside;
    const int rc = realMethods(f)->xTruncate(f, size);
    if (const auto name = recorded(f); rc == SQLITE_OK && name)
        rec.add({FsOp::Truncate, *name, {}, size, {}});
    return rc;
}
int recordedSync(sqlite3_file* f, int flags) {
    const InSqlite inside;
    // The file's own sync comes first; a folder sync the unix layer makes
    // along with it is recorded after it, as it happens.
    if (const auto name = recorded(f))
        rec.add({FsOp::Sync, *name, {}, 0, {}});
    return realMethods(f)->xSync(f, flags);
}

const sqlite3_io_methods* patched(const sqlite3_io_methods* real) {
    std::unique_ptr<Methods>& m = patchedMethods[real];
    if (!m) {
        m = std::make_unique<Methods>(Methods{*real, real});
        m->patched.xClose = recordedClose;
        m->patched.xWrite = recordedWrite;
        m->patched.xTruncate = recordedTruncate;
        m->patched.xSync = recordedSync;
    }
    return &m->patched;
}

int recordingOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    const InSqlite inside;
    const bool existed = name && access(name, F_OK) == 0;
    const int rc = unixVfs->xOpen(unixVfs, name, f, flags, outFlags);
    if (!f->pMethods)
        return rc;
    f->pMethods = patched(f->pMethods);
    if (name)
        openPaths[f] = name;
    if (const auto inside = rec.inFolder(name); rc == SQLITE_OK && inside && !existed)
        rec.add({FsOp::Create, *inside, {}, 0, {}});
    return rc;
}

int recordingDelete(sqlite3_vfs*, const char* n, int dirSync) {
    const InSqlite inside;
    // The folder sync that dirSync asks for is recorded by fsync() itself,
    // after the removal.
    const size_t at = rec.ops.size();
    const int rc = unixVfs->xDelete(unixVfs, n, dirSync);
    if (rc == SQLITE_OK)
        if (const auto inside = rec.inFolder(n))
            rec.ops.insert(rec.ops.begin() + qsizetype(at), {FsOp::Delete, *inside, {}, 0, {}});
    return rc;
}

void registerRecordingVfs() {
    unixVfs = sqlite3_vfs_find("unix");
    recordingVfs = *unixVfs;
    recordingVfs.pNext = nullptr;
    recordingVfs.zName = "pinvora-crash";
    recordingVfs.xOpen = recordingOpen;
    recordingVfs.xDelete = recordingDelete;
    sqlite3_vfs_register(&recordingVfs, 1);
}

// ---------------------------------------------------------------- the crash states

using Files = std::map<std::string, QByteArray>;

// The folder as the operations leave it: what each file holds now and what
// of it has been synced, which names exist now and which are synced.
class Model {
public:
    explicit Model(const Files& start) {
        for (const auto& [name, bytes] : start) {
            names_[name] = synced_[name] = int(inodes_.size());
            inodes_.push_back({bytes, bytes});
        }
    }

    void apply(const FsOp& op) {
        switch (op.kind) {
        case FsOp::Create:
            names_[op.name] = int(inodes_.size());
            inodes_.push_back({});
            break;
        case FsOp::Write: {
            QByteArray& b = file(op.name).now;
            if (b.size() < op.offset + op.data.size())
                b.resize(op.offset + op.data.size(), '\0');
            std::memcpy(b.data() + op.offset, op.data.constData(), size_t(op.data.size()));
            break;
        }
        case FsOp::Truncate:
            file(op.name).now.resize(op.offset, '\0');
            break;
        case FsOp::Sync:
            file(op.name).synced = file(op.name).now;
            break;
        case FsOp::Delete:
            names_.erase(op.name);
            break;
        case FsOp::Rename:
            names_[op.to] = names_.at(op.name);
            names_.erase(op.name);
            break;
        case FsOp::Link:
            names_[op.to] = names_.at(op.name);
            break;
        case FsOp::FolderSync:
            synced_ = names_;
            break;
        case FsOp::Ack:
            break;
        }
    }

    // The folder after a crash now: unsynced contents and unsynced names
    // each kept or dropped.
    Files crash(bool keepContents, bool keepNames) const {
        Files f;
        for (const auto& [name, id] : keepNames ? names_ : synced_)
            if (name.rfind(kUnnamed, 0) != 0)
                f[name] = keepContents ? inodes_[size_t(id)].now : inodes_[size_t(id)].synced;
        return f;
    }

private:
    struct Inode {
        QByteArray now, synced;
    };
    Inode& file(const std::string& name) { return inodes_[size_t(names_.at(name))]; }

    std::vector<Inode> inodes_;
    std::map<std::string, int> names_, synced_;
};

Files readFolder(const QString& dir) {
    Files f;
    for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(fi.filePath());
        if (file.open(QIODevice::ReadOnly))
            f[fi.fileName().toStdString()] = file.readAll();
    }
    return f;
}

QByteArray digest(const Files& files) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const auto& [name, bytes] : files) {
        h.addData(QByteArray::fromStdString(name));
        h.addData(QByteArray::number(bytes.size()));
        h.addData(bytes);
    }
    return h.result();
}

// What a state may hold under the file's name: its contents, or no file.
using Expected = std::optional<FileState>;

struct Figures {
    int built = 0, checked = 0, failures = 0;
    QStringList firstFailures;
};

// What the state under the file's name holds, or why it cannot be read.
QString openState(const Files& files, const std::string& fileName, Expected& got) {
    QTemporaryDir dir;
    for (const auto& [name, bytes] : files) {
        QFile f(dir.filePath(QString::fromStdString(name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QStringLiteral("cannot write the crash state");
    }
    if (!files.count(fileName)) {
        got.reset();
        return {};
    }
    FileState state;
    const QString problem = reopenAndRead(dir.filePath(QString::fromStdString(fileName)), state);
    got = state;
    return problem;
}

QString shownState(const Expected& e) {
    if (!e)
        return QStringLiteral("no file");
    return QStringLiteral("%1 games, %2 balls").arg(e->score.size()).arg(e->bowl.size());
}

// Every crash state of the record, checked. expected[a]: the contents after
// a acknowledged writes (expected[0]: before the first).
Figures replay(const Files& start, const std::vector<FsOp>& ops, const std::string& fileName,
               const std::vector<Expected>& expected) {
    Figures fig;
    Model model(start);
    std::set<QByteArray> seen;
    int acks = 0;
    bool underWay = false; // an operation of the next write has been recorded
    for (size_t k = 0; k <= ops.size(); ++k) {
        if (k > 0) {
            model.apply(ops[k - 1]);
            if (ops[k - 1].kind == FsOp::Ack) {
                ++acks;
                underWay = false;
            } else {
                underWay = true;
            }
        }
        // The contents acknowledged last, or those of the write under way.
        const Expected& done = expected[size_t(acks)];
        const Expected* coming =
            underWay && size_t(acks) + 1 < expected.size() ? &expected[size_t(acks) + 1] : nullptr;
        for (const bool keepContents : {false, true})
            for (const bool keepNames : {false, true}) {
                ++fig.built;
                const Files state = model.crash(keepContents, keepNames);
                if (!seen.insert(digest(state) + char(coming ? 'c' : 'd') + char(acks)).second)
                    continue;
                ++fig.checked;
                Expected got;
                QString problem = openState(state, fileName, got);
                if (problem.isEmpty() && got != done && !(coming && got == *coming))
                    problem = QStringLiteral("holds %1; %2 acknowledged, expected %3")
                                  .arg(shownState(got))
                                  .arg(acks)
                                  .arg(shownState(coming ? *coming : done));
                if (problem.isEmpty())
                    continue;
                ++fig.failures;
                if (fig.firstFailures.size() < 3)
                    fig.firstFailures << QStringLiteral("after %1 of %2 operations (%3 contents, "
                                                        "%4 names): %5")
                                             .arg(k)
                                             .arg(ops.size())
                                             .arg(keepContents ? "unsynced kept" : "synced only")
                                             .arg(keepNames ? "unsynced kept" : "synced only")
                                             .arg(problem);
            }
    }
    return fig;
}

// The same for a file of the folder that is no database (a CSV): every
// state holds no file under its name or the whole file, and once the
// command has ended the whole file.
Figures replayBytes(const Files& start, const std::vector<FsOp>& ops, const std::string& fileName,
                    const QByteArray& whole) {
    Figures fig;
    Model model(start);
    std::set<QByteArray> seen;
    bool acknowledged = false;
    for (size_t k = 0; k <= ops.size(); ++k) {
        if (k > 0) {
            model.apply(ops[k - 1]);
            acknowledged = acknowledged || ops[k - 1].kind == FsOp::Ack;
        }
        for (const bool keepContents : {false, true})
            for (const bool keepNames : {false, true}) {
                ++fig.built;
                const Files state = model.crash(keepContents, keepNames);
                if (!seen.insert(digest(state) + char(acknowledged)).second)
                    continue;
                ++fig.checked;
                const auto it = state.find(fileName);
                QString problem;
                if (it == state.end() && acknowledged)
                    problem = QStringLiteral("no file once the command has ended");
                else if (it != state.end() && it->second != whole)
                    problem = QStringLiteral("%1 of %2 bytes, or other bytes")
                                  .arg(it->second.size())
                                  .arg(whole.size());
                if (problem.isEmpty())
                    continue;
                ++fig.failures;
                if (fig.firstFailures.size() < 3)
                    fig.firstFailures << QStringLiteral("after %1 of %2 operations: %3")
                                             .arg(k)
                                             .arg(ops.size())
                                             .arg(problem);
            }
    }
    return fig;
}

void startRecording(const QString& folder) {
    rec.folder = QFileInfo(folder).canonicalFilePath().toStdString();
    rec.ops.clear();
    rec.on = true;
}

std::vector<FsOp> stopRecording() {
    rec.on = false;
    return std::move(rec.ops);
}

int countOps(const std::vector<FsOp>& ops, FsOp::Kind kind) {
    return int(
        std::count_if(ops.begin(), ops.end(), [&](const FsOp& o) { return o.kind == kind; }));
}

enum class Sync { Program, Full };

} // namespace

class CrashReplayTest : public QObject {
    Q_OBJECT

    QTemporaryDir templateDir_;
    QString small_, large_;

    // minChecked: the fewest distinct states the record must give (a file
    // written in one piece gives a handful).
    void check(const Figures& fig, const char* what, int ops, Sync sync, int minChecked = 10) {
        qInfo("%s%s: %d operations, %d crash states built, %d checked, %d failures", what,
              sync == Sync::Full ? " (synchronous=FULL)" : "", ops, fig.built, fig.checked,
              fig.failures);
        for (const QString& f : fig.firstFailures)
            qInfo("  %s", qPrintable(f));
        QVERIFY(fig.checked > minChecked);
        if (sync == Sync::Program)
            QVERIFY2(fig.failures == 0, qPrintable(fig.firstFailures.join(QLatin1Char('\n'))));
        else
            QVERIFY2(fig.failures > 0, "the replay no longer finds the lost write of FULL");
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        registerRecordingVfs();
        QVERIFY(templateDir_.isValid());
        small_ = templateDir_.filePath(QStringLiteral("games.mdb"));
        pinvora::platform::Database::create(small_);
        fillBaseline(small_);
        large_ = templateDir_.filePath(QStringLiteral("large.mdb"));
        QString out, err;
        QTextStream o(&out), e(&err);
        QCOMPARE(pinvora::dbtool::runDbTool({QStringLiteral("generate"), large_,
                                             QStringLiteral("--games"), QStringLiteral("10000")},
                                            o, e),
                 0);
    }

    // One write of the program, its file as it goes and what the user was told.
    void oneWrite_data() {
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("sync");
        for (Op op : {Op::Add, Op::Update, Op::Delete, Op::BallEdit})
            QTest::newRow(opName(op)) << int(op) << int(Sync::Program);
        QTest::newRow("register (new game), synchronous=FULL") << int(Op::Add) << int(Sync::Full);
        QTest::newRow("delete, synchronous=FULL") << int(Op::Delete) << int(Sync::Full);
    }

    void oneWrite() {
        QFETCH(int, op);
        QFETCH(int, sync);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("games.mdb"));
        QVERIFY(QFile::copy(small_, path));
        Session s(path, Op(op));
        if (Sync(sync) == Sync::Full)
            QVERIFY(
                QSqlQuery(s.db->connection()).exec(QStringLiteral("PRAGMA synchronous = FULL")));
        s.prepare();
        const Files start = readFolder(dir.path());
        startRecording(dir.path());
        s.run();
        rec.ack();
        const std::vector<FsOp> ops = stopRecording();
        QVERIFY2(s.ranQuietly(), qPrintable(s.newMessages().join(QLatin1Char('|'))));
        QVERIFY(countOps(ops, FsOp::Write) > 0);
        const Figures fig = replay(start, ops, "games.mdb", {s.before, s.after});
        check(fig, opName(Op(op)), int(ops.size()) - 1, Sync(sync));
    }

    // Three games registered one after another into a file of 10,000.
    void threeAddsIntoALargeFile_data() {
        QTest::addColumn<int>("sync");
        QTest::newRow("as the program does") << int(Sync::Program);
        QTest::newRow("synchronous=FULL") << int(Sync::Full);
    }

    void threeAddsIntoALargeFile() {
        QFETCH(int, sync);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.mdb"));
        QVERIFY(QFile::copy(large_, path));
        Session s(path, Op::Add);
        if (Sync(sync) == Sync::Full)
            QVERIFY(
                QSqlQuery(s.db->connection()).exec(QStringLiteral("PRAGMA synchronous = FULL")));
        std::vector<Expected> expected{s.before};
        const Files start = readFolder(dir.path());
        QRandomGenerator rng(5);
        FileState state = s.before;
        startRecording(dir.path());
        for (int k = 0; k < 3; ++k) {
            fillSheet(s.sheet, rng, 20 + k, 1);
            const QStringList row = expectedRow(s.sheet.v);
            state.score.insert(keyOf(row[0], row[1]), row);
            expected.push_back(state);
            s.run();
            rec.ack();
            QVERIFY2(s.ranQuietly(), qPrintable(s.newMessages().join(QLatin1Char('|'))));
        }
        const std::vector<FsOp> ops = stopRecording();
        const Figures fig = replay(start, ops, "large.mdb", expected);
        check(fig, "three registers into 10,000 games", int(ops.size()) - 3, Sync(sync));
    }

    // A command of pinvora-db that puts a file in place by a rename or a
    // link: before it ends, no file (or the old one) under the name, or the
    // whole new one; after it, only the whole new one.
    void commandPutsAFileInPlace_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("import-mdb") << "import-mdb";
        QTest::newRow("restore over a file") << "restore";
        QTest::newRow("backup") << "backup";
        QTest::newRow("export") << "export";
    }

    void commandPutsAFileInPlace() {
        QFETCH(QString, command);
        QTemporaryDir dir;
        const auto in = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
        QVERIFY(QFile::copy(small_, in("games.mdb")));
        QVERIFY(QFile::copy(QStringLiteral(PINVORA_JET_FIXTURES "/games-jet4.mdb"), in("old.mdb")));
        pinvora::platform::Database::create(in("backup.mdb"));
        QStringList args{command};
        std::string fileName = "out";
        Expected before; // what the name held before the command
        if (command == QLatin1String("import-mdb")) {
            args << in("old.mdb") << in("out.mdb");
            fileName = "out.mdb";
        } else if (command == QLatin1String("restore")) {
            args << QStringLiteral("--force") << in("backup.mdb") << in("games.mdb");
            fileName = "games.mdb";
            FileState old;
            QCOMPARE(reopenAndRead(in("games.mdb"), old), QString());
            before = old;
        } else if (command == QLatin1String("backup")) {
            args << in("games.mdb") << dir.path();
        } else {
            args << in("games.mdb") << in("out.csv");
            fileName = "out.csv";
        }
        const Files start = readFolder(dir.path());
        startRecording(dir.path());
        QString out, err;
        QTextStream o(&out), e(&err);
        const int status = pinvora::dbtool::runDbTool(args, o, e);
        rec.ack();
        const std::vector<FsOp> ops = stopRecording();
        QVERIFY2(status == 0, qPrintable(err));
        QVERIFY(countOps(ops, FsOp::Rename) + countOps(ops, FsOp::Link) +
                    countOps(ops, FsOp::Write) >
                0);
        Figures fig;
        if (command == QLatin1String("export")) {
            QFile csv(in("out.csv"));
            QVERIFY(csv.open(QIODevice::ReadOnly));
            fig = replayBytes(start, ops, fileName, csv.readAll());
        } else {
            if (command == QLatin1String("backup")) {
                const QRegularExpressionMatch m =
                    QRegularExpression(QStringLiteral(" to (.*)$")).match(out.trimmed());
                QVERIFY(m.hasMatch());
                fileName = QFileInfo(m.captured(1)).fileName().toStdString();
            }
            FileState after;
            QCOMPARE(reopenAndRead(dir.filePath(QString::fromStdString(fileName)), after),
                     QString());
            fig = replay(start, ops, fileName, {before, after});
        }
        check(fig, qPrintable(QStringLiteral("pinvora-db ") + command), int(ops.size()) - 1,
              Sync::Program, 2);
    }

    // pinvora-db create: no file under the name, or the whole empty file.
    void create() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.mdb"));
        startRecording(dir.path());
        QString out, err;
        QTextStream o(&out), e(&err);
        const int status = pinvora::dbtool::runDbTool({QStringLiteral("create"), path}, o, e);
        rec.ack();
        const std::vector<FsOp> ops = stopRecording();
        QCOMPARE(status, 0);
        QCOMPARE(countOps(ops, FsOp::Rename), 1);
        FileState empty;
        const Figures fig = replay({}, ops, "new.mdb", {std::nullopt, empty});
        check(fig, "pinvora-db create", int(ops.size()) - 1, Sync::Program);
    }
};

QTEST_MAIN(CrashReplayTest)
#include "tst_replay.moc"
