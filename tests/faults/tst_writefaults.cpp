// Writes that the file refuses while the program runs: the file turns
// read-only, the disk fills up, another program holds the file. Each of
// register (new game and update), delete and a ball edit must then tell the
// user why, keep the game on the sheet (the ball edit in its grid), leave
// the file intact as it was, and succeed once the cause is gone.

#include "DbTestSupport.h"
#include "OpScenario.h"

#include "dbtool/core/DbTool.h"
#include "platform/core/PlatformMessages.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace faults;
namespace dberr = pinvora::platform::dberr;

namespace {

// chattr +i on some paths for as long as it lives.
class Immutable {
public:
    ~Immutable() {
        for (auto it = paths_.rbegin(); it != paths_.rend(); ++it)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), *it});
    }
    // Empty on success, else why it could not be done.
    QString add(const QString& path) {
        QProcess p;
        p.start(QStringLiteral("chattr"), {QStringLiteral("+i"), path});
        if (!p.waitForStarted(5000))
            return QStringLiteral("chattr cannot be run (%1)").arg(p.errorString());
        p.waitForFinished(10000);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("chattr +i failed (needs root and a file system with the "
                                  "immutable flag): %1")
                .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
        paths_ << path;
        return {};
    }
    void release() {
        for (auto it = paths_.rbegin(); it != paths_.rend(); ++it)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), *it});
        paths_.clear();
    }

private:
    QStringList paths_;
};

// A small tmpfs, unmounted when it goes.
class SmallDisk {
public:
    SmallDisk(const QString& where, const char* options) : where_(where.toLocal8Bit()) {
        if (::mount("pinvora-faults", where_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options) ==
            0)
            mounted_ = true;
        else
            error_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(where_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const QString& error() const { return error_; }

private:
    QByteArray where_;
    bool mounted_ = false;
    QString error_;
};

QString makeBaseline(const QTemporaryDir& dir, const QString& folder = {}) {
    const QString path = (folder.isEmpty() ? dir.path() : folder) + QStringLiteral("/games.mdb");
    pinvora::platform::Database::create(path);
    fillBaseline(path);
    return path;
}

} // namespace

class WriteFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void readOnlyFile_data();
    void readOnlyFile();
    void exportOnAFullDisk();
    void hotJournalInAReadOnlyFolder();
    void diskFull_data();
    void diskFull();
    void fileInUse_data();
    void fileInUse();
};

// After a refused write: the one message, the sheet (or the grid) keeps
// what the user entered, the file opens intact and holds the state before.
#define CHECK_REFUSED(s, op, path, number)                                                         \
    do {                                                                                           \
        const QStringList shown = (s).newMessages();                                               \
        QVERIFY2(shown.size() == 1,                                                                \
                 qPrintable(QStringLiteral("messages: ") + shown.join(QLatin1Char('|'))));         \
        QString why;                                                                               \
        QVERIFY2(Session::isFailureMessage(shown[0], op, number, &why),                            \
                 qPrintable(shown[0] + " - " + why));                                              \
        QVERIFY((s).sheetKept());                                                                  \
        if ((op) == Op::BallEdit)                                                                  \
            QVERIFY2((s).windowOpenWithChange(), qPrintable((s).gridLost()));                      \
        FileState now;                                                                             \
        const QString problem = reopenAndRead(path, now);                                          \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                          \
        QVERIFY2(now == (s).before, qPrintable(describe(now, (s).before)));                        \
    } while (false)

// The same operation again, once the cause is gone: it goes through.
#define CHECK_RETRY_SUCCEEDS(s, path)                                                              \
    do {                                                                                           \
        (s).run();                                                                                 \
        QVERIFY2((s).ranQuietly(), qPrintable((s).newMessages().join(QLatin1Char('|'))));          \
        FileState now;                                                                             \
        const QString problem = reopenAndRead(path, now);                                          \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                          \
        QVERIFY2(now == (s).after, qPrintable(describe(now, (s).after)));                          \
    } while (false)

void WriteFaultsTest::readOnlyFile_data() {
    QTest::addColumn<int>("op");
    addOpRows();
}

void WriteFaultsTest::readOnlyFile() {
    QFETCH(int, op);
    const Op o = Op(op);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = makeBaseline(dir);
    Session s(path, o);
    s.prepare();
    const QByteArray hash = fileHash(path);

    // A descriptor opened before the file turns read-only, as the
    // program's connection has one.
    const int probe = ::open(QFile::encodeName(path).constData(), O_RDWR);
    QVERIFY(probe >= 0);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{probe};

    Immutable frozen;
    const QString why = frozen.add(path);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    // Does the flag stop writes through descriptors that are already open?
    char head[16];
    QCOMPARE(::pread(probe, head, sizeof head, 0), ssize_t(sizeof head));
    const bool openWritesRefused = ::pwrite(probe, head, sizeof head, 0) < 0;
    if (!openWritesRefused) {
        // Not on this kernel: the folder too, so no journal can be made.
        const QString whyDir = frozen.add(dir.path());
        if (!whyDir.isEmpty())
            QSKIP(qPrintable(
                QStringLiteral("writes through open descriptors pass chattr +i here, and ") +
                whyDir));
    }
    qInfo("writes through an open descriptor are %s by chattr +i",
          openWritesRefused ? "refused" : "not refused");

    s.run();
    const QStringList shown = s.newMessages();
    QVERIFY2(shown.size() == 1,
             qPrintable(QStringLiteral("the fault did not show: ") + shown.join(QLatin1Char('|'))));
    qInfo("%s on a read-only file says: %s", opName(o),
          qPrintable(QString(shown[0]).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    QCOMPARE(fileHash(path), hash); // the file itself was never written

    frozen.release();
    CHECK_REFUSED(s, o, path, 0);
    CHECK_RETRY_SUCCEEDS(s, path);
}

void WriteFaultsTest::exportOnAFullDisk() {
    if (::geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root; this test runs as another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(folder));
    SmallDisk disk(folder, "size=64k");
    if (!disk.mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + disk.error()));
    const QString path = dir.filePath(QStringLiteral("games.mdb"));
    QString out, err;
    QTextStream o(&out), e(&err);
    QCOMPARE(pinvora::dbtool::runDbTool({QStringLiteral("generate"), path,
                                         QStringLiteral("--games"), QStringLiteral("2000")},
                                        o, e),
             0);
    out.clear();
    const QString csv = folder + QStringLiteral("/games.csv");
    const int status = pinvora::dbtool::runDbTool({QStringLiteral("export"), path, csv}, o, e);
    o.flush();
    e.flush();
    QCOMPARE(status, 1);
    QVERIFY2(err.contains(pinvora::platform::PlatformMessages::diskFull()), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("(%1)").arg(dberr::DiskFull)), qPrintable(err));
    QVERIFY(!QFile::exists(csv));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A journal left by a program that died mid-write must be played back
// before the file is read; in a folder that cannot be written that cannot
// be done, and the tool says so in words, never "attempt to write a
// readonly database". Once the folder can be written, the file reads again.
void WriteFaultsTest::hotJournalInAReadOnlyFolder() {
    if (::geteuid() != 0)
        QSKIP("mounting a tmpfs needs root; this test runs as another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("ro"));
    QVERIFY(QDir().mkpath(folder));
    SmallDisk disk(folder, "size=4m");
    if (!disk.mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + disk.error()));
    const QString source = makeBaseline(dir);
    const QString path = folder + QStringLiteral("/games.mdb");
    {
        // A write under way, its cache small enough that the file already
        // holds changed pages: the copy taken now has a hot journal.
        pinvora::test::OtherProgram other(source);
        QVERIFY(other.exec(QStringLiteral("PRAGMA cache_size = 2")));
        QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
        for (int i = 0; i < 2000; ++i)
            QVERIFY(other.exec(QStringLiteral("INSERT INTO Score (gamedate, gameno) VALUES "
                                              "('2030/01/01', %1)")
                                   .arg(i)));
        QVERIFY(QFile::copy(source, path));
        QVERIFY(
            QFile::copy(source + QStringLiteral("-journal"), path + QStringLiteral("-journal")));
    }
    const QByteArray where = QFile::encodeName(folder);
    QCOMPARE(::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = pinvora::dbtool::runDbTool({QStringLiteral("verify"), path}, o, e);
    o.flush();
    e.flush();
    QCOMPARE(status, 2);
    QVERIFY2(err.contains(pinvora::platform::PlatformMessages::hotJournalInReadOnlyFolder(
                 path, path + QStringLiteral("-journal"))),
             qPrintable(err));
    QCOMPARE(::mount(nullptr, where.constData(), nullptr, MS_REMOUNT, nullptr), 0);
    out.clear();
    QCOMPARE(pinvora::dbtool::runDbTool({QStringLiteral("verify"), path}, o, e), 0);
}

void WriteFaultsTest::diskFull_data() {
    QTest::addColumn<int>("op");
    addOpRows();
}

void WriteFaultsTest::diskFull() {
    QFETCH(int, op);
    const Op o = Op(op);
    if (::geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root; this test runs as another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(folder));
    SmallDisk disk(folder, "size=256k");
    if (!disk.mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + disk.error()));

    const QString path = makeBaseline(dir, folder);
    {
        Session s(path, o);
        s.prepare();

        // Fill the disk to the last byte.
        const QString fillerPath = folder + QStringLiteral("/filler");
        const int fd = ::open(QFile::encodeName(fillerPath).constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        const QByteArray block(4096, 'x');
        qint64 filled = 0;
        for (int size : {4096, 512, 1}) {
            for (;;) {
                const ssize_t n = ::write(fd, block.constData(), size_t(size));
                if (n <= 0)
                    break;
                filled += n;
            }
        }
        const int fillErrno = errno;
        ::close(fd);
        struct statvfs fs {};
        QCOMPARE(::statvfs(QFile::encodeName(folder).constData(), &fs), 0);
        QCOMPARE(fillErrno, ENOSPC);
        QCOMPARE(qint64(fs.f_bavail), qint64(0));
        qInfo("disk filled with %lld bytes", filled);

        s.run();
        CHECK_REFUSED(s, o, path, dberr::DiskFull);
        qInfo(
            "%s on a full disk says: %s", opName(o),
            qPrintable(QString(s.ui.messages.last()).replace(QLatin1Char('\n'), QLatin1Char(' '))));

        QVERIFY(QFile::remove(fillerPath));
        CHECK_RETRY_SUCCEEDS(s, path);
    }
}

void WriteFaultsTest::fileInUse_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<QStringList>("holder"); // what the other program has done on the file
    const QStringList writer{QStringLiteral("BEGIN IMMEDIATE")};
    const QStringList reader{QStringLiteral("BEGIN"), QStringLiteral("SELECT count(*) FROM Score")};
    const QStringList exclusive{QStringLiteral("BEGIN EXCLUSIVE")};
    for (Op op : {Op::Add, Op::Update, Op::Delete, Op::BallEdit})
        QTest::addRow("%s, other program writing", opName(op)) << int(op) << writer;
    QTest::addRow("%s, other program reading", opName(Op::Add)) << int(Op::Add) << reader;
    QTest::addRow("%s, other program holds it alone", opName(Op::Update))
        << int(Op::Update) << exclusive;
}

void WriteFaultsTest::fileInUse() {
    QFETCH(int, op);
    QFETCH(QStringList, holder);
    const Op o = Op(op);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = makeBaseline(dir);
    Session s(path, o);
    s.prepare();

    // The second Pinvora: its own connection in a transaction on the file.
    RawConnection other(path);
    QVERIFY2(other.ok(), qPrintable(other.error()));
    for (const QString& sql : holder) {
        QSqlQuery q(other.db());
        QVERIFY2(q.exec(sql), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
        while (q.next()) {
        }
    }

    QElapsedTimer clock;
    clock.start();
    s.run();
    const qint64 waited = clock.elapsed();
    qInfo("%s waited %lld ms", opName(o), waited);
    // It waited for the other program a while, but not forever.
    QVERIFY2(waited >= 1000, qPrintable(QString::number(waited)));
    QVERIFY2(waited < 20000, qPrintable(QString::number(waited)));

    {
        QSqlQuery q(other.db());
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
    }
    CHECK_REFUSED(s, o, path, dberr::InUse);
    CHECK_RETRY_SUCCEEDS(s, path);
}

QTEST_MAIN(WriteFaultsTest)
#include "tst_writefaults.moc"
