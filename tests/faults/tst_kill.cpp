// A program killed at any moment loses nothing: a child registers, updates
// and deletes games through the sheet's record commands and is killed with
// SIGKILL at random moments, 50 times on the same file. After every kill the
// file must open as the program opens it, pass SQLite's integrity check and
// hold every game whose register had returned, field for field; the
// operation under way at the kill may be in the file or not, but nothing in
// between.

#include "FaultSupport.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "records/core/GameStore.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>

using namespace faults;

namespace {

constexpr int kKills = 50;
// On a fast disk a kill seldom lands inside a transaction's short journal
// window; the kills go on (up to this many) until one has left a journal.
constexpr int kMostKills = 500;

struct Operation {
    enum Kind { Register, Delete } kind = Register;
    QString key;
    QStringList row; // Register
};

void apply(ScoreState& state, const Operation& op) {
    if (op.kind == Operation::Register)
        state.insert(op.key, op.row);
    else
        state.remove(op.key);
}

// What one child's run told: the operations whose call returned, in order,
// and the one under way when it was killed.
struct ChildRun {
    std::vector<std::pair<Operation, QString>> done; // operation, its outcome
    std::optional<Operation> pending;
    QString error;
    bool ready = false;
};

bool parseLine(const QString& line, ChildRun& run) {
    const QStringList f = line.split(QLatin1Char('\t'));
    if (f[0] == QLatin1String("READY")) {
        run.ready = true;
    } else if (f[0] == QLatin1String("R") && f.size() == 1 + scoreFields().size()) {
        Operation op;
        op.kind = Operation::Register;
        op.row = f.mid(1);
        op.key = keyOf(op.row[0], op.row[1]);
        run.pending = op;
    } else if (f[0] == QLatin1String("X") && f.size() == 3) {
        Operation op;
        op.kind = Operation::Delete;
        op.key = keyOf(f[1], f[2]);
        run.pending = op;
    } else if (f[0] == QLatin1String("D") && f.size() == 2 && run.pending) {
        run.done.emplace_back(*run.pending, f[1]);
        run.pending.reset();
    } else if (f[0] == QLatin1String("E")) {
        run.error = f.mid(1).join(QLatin1Char(' '));
    } else {
        run.error = QStringLiteral("unreadable line from the child: ") + line;
        return false;
    }
    return true;
}

} // namespace

class KillTest : public QObject {
    Q_OBJECT

private slots:
    void killedAtRandomMomentsLosesNothing();
};

void KillTest::killedAtRandomMomentsLosesNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("games.mdb"));
    pinvora::platform::Database::create(path);

    // The moments are random, but the same for every run of the test.
    QRandomGenerator rng(20240307);
    ScoreState expected;
    int killedMidOperation = 0, hotJournals = 0, operations = 0, restored = 0;

    int k = 0;
    for (; k < kKills || (hotJournals == 0 && k < kMostKills); ++k) {
        QProcess child;
        child.setProgram(QStringLiteral(PINVORA_KILL_CHILD));
        child.setArguments({path, QString::number(1000 + k)});
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start();
        QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));

        ChildRun run;
        QByteArray pendingBytes;
        auto drain = [&] {
            pendingBytes += child.readAllStandardOutput();
            qsizetype nl;
            while ((nl = pendingBytes.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(pendingBytes.left(nl));
                pendingBytes.remove(0, nl + 1);
                parseLine(line, run);
            }
        };

        // Wait until the child works on the file, then let it run for a
        // random while before the kill.
        QElapsedTimer clock;
        clock.start();
        while (!run.ready && run.error.isEmpty() && clock.elapsed() < 20000 &&
               child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            drain();
        }
        QVERIFY2(run.ready,
                 qPrintable(QStringLiteral("child %1 did not start: %2").arg(k).arg(run.error)));
        const int delayMs = 5 + int(rng.bounded(200));
        clock.restart();
        while (clock.elapsed() < delayMs && child.state() == QProcess::Running) {
            child.waitForReadyRead(qMax<qint64>(1, delayMs - clock.elapsed()));
            drain();
        }
        QVERIFY2(
            child.state() == QProcess::Running,
            qPrintable(QStringLiteral("child %1 stopped by itself: %2").arg(k).arg(run.error)));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        drain();
        // The kill really hit a running program.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), int(SIGKILL));
        QVERIFY2(run.error.isEmpty(),
                 qPrintable(QStringLiteral("child %1: %2").arg(k).arg(run.error)));

        // The operations that returned, checked against the model as they come.
        for (const auto& [op, outcome] : run.done) {
            if (op.kind == Operation::Delete) {
                const bool had = expected.contains(op.key);
                QVERIFY2(had == (outcome == QLatin1String("deleted")),
                         qPrintable(QStringLiteral("kill %1: delete of %2 said %3")
                                        .arg(k)
                                        .arg(op.key, outcome)));
            }
            apply(expected, op);
        }
        operations += int(run.done.size());
        if (run.pending)
            ++killedMidOperation;
        if (QFileInfo(path + QStringLiteral("-journal")).size() > 0)
            ++hotJournals;

        // The file opens the way the program opens it, and is intact.
        std::unique_ptr<pinvora::platform::Database> db;
        try {
            db = pinvora::platform::Database::open(path);
            pinvora::records::GameStore store(*db);
        } catch (const pinvora::platform::DbError& e) {
            QFAIL(qPrintable(QStringLiteral("kill %1: the file does not open: %2 %3")
                                 .arg(k)
                                 .arg(e.description())
                                 .arg(e.number())));
        }
        QCOMPARE(integrity(db->connection()), QStringLiteral("ok"));
        QString error;
        const ScoreState got = scoreState(db->connection(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        ScoreState after = expected;
        if (run.pending)
            apply(after, *run.pending);
        if (got == after) {
            if (run.pending && after != expected)
                ++restored; // the last operation had reached the file
            expected = after;
        } else {
            QVERIFY2(
                got == expected,
                qPrintable(QStringLiteral("kill %1 (%2 done, %3 under way):\n%4")
                               .arg(k)
                               .arg(run.done.size())
                               .arg(run.pending ? QStringLiteral("one") : QStringLiteral("none"))
                               .arg(describeDifference(got, expected))));
        }
    }
    qInfo("%d kills, %d operations returned, %d kills during an operation (%d of them already in "
          "the file), "
          "%d left a hot journal, %d games in the file",
          k, operations, killedMidOperation, restored, hotJournals, int(expected.size()));
    // The kills must have hit the program at work, not only between operations.
    QVERIFY(killedMidOperation > k / 2);
    QVERIFY(hotJournals > 0);
    QVERIFY(operations > kKills);
}

QTEST_GUILESS_MAIN(KillTest)
#include "tst_kill.moc"
