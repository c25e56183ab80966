// A power cut at any moment of a write. The test records what the file
// system is asked to do while the program registers, updates or deletes a
// game, edits a ball or makes a new file (`pinvora-db create`): the writes,
// truncations and syncs of every file through a thin file layer over
// SQLite's "unix" one, registered as the default, and the renames and folder
// syncs through the C library calls themselves (this program defines them
// and passes them on). From that record it builds every state a crash may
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
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <memory>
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
    enum Kind { Create, Write, Truncate, Sync, Delete, Rename, FolderSync, Ack };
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

bool isRecordedFolder(int fd) {
    struct stat st {};
    if (!rec.on || fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    char link[PATH_MAX + 1] = {};
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(proc.c_str(), link, PATH_MAX);
    return n > 0 && std::string(link, size_t(n)) == rec.folder;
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
    return rc;
}

} // namespace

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
    openPaths.erase(f);
    return realMethods(f)->xClose(f);
}
int recordedWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    const int rc = realMethods(f)->xWrite(f, b, n, o);
    if (const auto name = recorded(f); rc == SQLITE_OK && name)
        rec.add({FsOp::Write, *name, {}, o, QByteArray(static_cast<const char*>(b), n)});
    return rc;
}
int recordedTruncate(sqlite3_file* f, sqlite3_int64 size) {
    const int rc = realMethods(f)->xTruncate(f, size);
    if (const auto name = recorded(f); rc == SQLITE_OK && name)
        rec.add({FsOp::Truncate, *name, {}, size, {}});
    return rc;
}
int recordedSync(sqlite3_file* f, int flags) {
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

    void check(const Figures& fig, const char* what, int ops, Sync sync) {
        qInfo("%s%s: %d operations, %d crash states built, %d checked, %d failures", what,
              sync == Sync::Full ? " (synchronous=FULL)" : "", ops, fig.built, fig.checked,
              fig.failures);
        for (const QString& f : fig.firstFailures)
            qInfo("  %s", qPrintable(f));
        QVERIFY(fig.checked > 10);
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
