// pinvora-db generate's games measured by the program's own analysis
// (report --json): a right-handed league bowler's figures with the default
// options, the average asked for with --average, the figures moving with it;
// and the average's usage errors.
#include "ToolRun.h"

#include "dbtool/core/DbToolMessages.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>

using namespace pinvora;
using dbtool::DbToolMessages;

namespace {

// Enough games for every range below at the precision it is given in: the
// rates of 400 games stray well under a point (a pin of the average) from
// the generator's own, seed to seed.
constexpr int kGames = 400;

// A generated file's figures, as report --json gives them.
struct Figures {
    double average = 0;
    double strikeRate = 0, spareRate = 0;
    double splitRate = 0;        // splits among first balls at a fresh rack
    double singleConversion = 0; // of the single pins left
    std::array<qint64, 10> singleLeft{}; // each pin left alone by a first ball
};

double per(const QJsonObject& o, const char* hits, const char* chances) {
    const double n = o.value(QLatin1String(chances)).toDouble();
    return n > 0 ? 100.0 * o.value(QLatin1String(hits)).toDouble() / n : -1;
}

QString problem(const QString& what) {
    return DbToolMessages::commandProblem(QStringLiteral("generate"), what) +
           QStringLiteral("\n\n") + DbToolMessages::generateHelp();
}

} // namespace

class TestGenerate : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // generate FILE --games kGames and the extra arguments, then report --json.
    bool measure(const QStringList& extra, Figures& f) {
        const QString path = dir_.filePath(QStringLiteral("g-%1.mdb").arg(extra.join(u'_')));
        QFile::remove(path);
        const test::ToolRun g =
            test::tool(QStringList{"generate", path, "--games", QString::number(kGames)} + extra);
        if (g.status != 0) {
            qWarning("generate: %s", qPrintable(g.err));
            return false;
        }
        const test::ToolRun r = test::tool({"report", path, "--json"});
        if (r.status != 0) {
            qWarning("report: %s", qPrintable(r.err));
            return false;
        }
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        if (o.value(QLatin1String("games")).toInteger() != kGames)
            return false;
        // The strike chances are every first ball at a fresh rack (the
        // default definitions, which a generated file keeps).
        if (o.value(QLatin1String("definitions"))
                .toObject()
                .value(QLatin1String("strike_chances"))
                .toString() != QLatin1String("fresh_racks"))
            return false;
        f.average = o.value(QLatin1String("average")).toDouble();
        f.strikeRate = per(o, "strikes", "strike_chances");
        f.spareRate = per(o, "spares", "spare_chances");
        f.splitRate = per(o, "splits", "strike_chances");
        f.singleConversion = per(o, "single_pin_converted", "single_pin_leaves");
        for (const QJsonValue v : o.value(QLatin1String("per_pin")).toArray()) {
            const QJsonObject pin = v.toObject();
            f.singleLeft.at(size_t(pin.value(QLatin1String("pin")).toInt() - 1)) =
                pin.value(QLatin1String("single_left")).toInteger();
        }
        return true;
    }

    static QString shown(const Figures& f) {
        QStringList single;
        for (int p = 1; p <= 10; ++p)
            single << QStringLiteral("%1:%2").arg(p).arg(f.singleLeft[size_t(p - 1)]);
        return QStringLiteral("average %1, strikes %2%, spares %3%, splits %4%, single pins "
                              "%5%, single pins left %6")
            .arg(f.average)
            .arg(f.strikeRate)
            .arg(f.spareRate)
            .arg(f.splitRate)
            .arg(f.singleConversion)
            .arg(single.join(u' '));
    }

    // The 10 pin and the 7 pin each left alone more often than any other pin.
    static bool cornersLeftMost(const Figures& f) {
        const qint64 ten = f.singleLeft[9], seven = f.singleLeft[6];
        for (int p = 1; p <= 8; ++p)
            if (p != 7 && (f.singleLeft[size_t(p - 1)] >= ten ||
                           f.singleLeft[size_t(p - 1)] >= seven))
                return false;
        return f.singleLeft[8] < ten && f.singleLeft[8] < seven;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // A right-handed league bowler's figures, whatever the seed.
    void defaultsLookLikeALeagueBowler_data() {
        QTest::addColumn<QString>("seed");
        for (const char* seed : {"1", "2", "3", "4", "5", "6", "7", "8"})
            QTest::newRow(seed) << QString::fromLatin1(seed);
    }
    void defaultsLookLikeALeagueBowler() {
        QFETCH(QString, seed);
        Figures f;
        QVERIFY(measure({"--seed", seed}, f));
        const QString what = shown(f);
        QVERIFY2(f.average >= 140 && f.average <= 170, qPrintable(what));
        QVERIFY2(f.strikeRate >= 15 && f.strikeRate <= 30, qPrintable(what));
        QVERIFY2(f.spareRate >= 45 && f.spareRate <= 65, qPrintable(what));
        QVERIFY2(f.splitRate >= 4 && f.splitRate <= 12, qPrintable(what));
        QVERIFY2(f.singleConversion >= 70 && f.singleConversion <= 92, qPrintable(what));
        QVERIFY2(cornersLeftMost(f), qPrintable(what));
    }

    // --average N: the file's average within N +- 10, the corners still left
    // most, at the ends of the range and between.
    void averageIsTheOneAskedFor_data() {
        QTest::addColumn<int>("average");
        QTest::addColumn<QString>("seed");
        const std::pair<int, const char*> rows[] = {{100, "1"}, {100, "2"}, {120, "3"},
                                                    {150, "4"}, {180, "5"}, {220, "6"},
                                                    {250, "7"}, {250, "8"}};
        for (const auto& [average, seed] : rows)
            QTest::addRow("%d, seed %s", average, seed) << average << QString::fromLatin1(seed);
    }
    void averageIsTheOneAskedFor() {
        QFETCH(int, average);
        QFETCH(QString, seed);
        Figures f;
        QVERIFY(measure({"--seed", seed, "--average", QString::number(average)}, f));
        const QString what = shown(f);
        QVERIFY2(qAbs(f.average - average) <= 10, qPrintable(what));
        QVERIFY2(cornersLeftMost(f), qPrintable(what));
    }

    // A better bowler strikes, spares and converts single pins more, and
    // leaves fewer splits: the figures move together with the average.
    void figuresMoveWithTheAverage() {
        Figures last;
        QVERIFY(measure({"--seed", "11", "--average", "100"}, last));
        for (const char* average : {"140", "180", "220", "250"}) {
            Figures f;
            QVERIFY(measure({"--seed", "11", "--average", average}, f));
            const QString what = shown(last) + QStringLiteral(" / ") + shown(f);
            QVERIFY2(f.average > last.average + 20, qPrintable(what));
            QVERIFY2(f.strikeRate > last.strikeRate, qPrintable(what));
            QVERIFY2(f.spareRate > last.spareRate, qPrintable(what));
            QVERIFY2(f.singleConversion > last.singleConversion, qPrintable(what));
            QVERIFY2(f.splitRate < last.splitRate, qPrintable(what));
            last = f;
        }
    }

    // The same seed and average make the same bytes; another average other
    // games; no --average is --average 155.
    void averageKeepsTheFileDeterministic() {
        const auto hashOf = [this](const QString& name, const QStringList& extra) {
            const QString path = dir_.filePath(name);
            QFile::remove(path);
            if (test::tool(QStringList{"generate", path, "--games", "200", "--seed", "9"} + extra)
                    .status != 0)
                return QByteArray();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return QByteArray();
            return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        };
        const QByteArray a = hashOf(QStringLiteral("d-a.mdb"), {"--average", "190"});
        QVERIFY(!a.isEmpty());
        QCOMPARE(hashOf(QStringLiteral("d-b.mdb"), {"--average=190"}), a);
        QVERIFY(hashOf(QStringLiteral("d-c.mdb"), {"--average", "191"}) != a);
        QCOMPARE(hashOf(QStringLiteral("d-d.mdb"), {}),
                 hashOf(QStringLiteral("d-e.mdb"), {"--average", "155"}));
    }

    // An average outside 100-250 or not a whole number is a usage error;
    // no file is made.
    void averageOutsideTheRangeIsRefused_data() {
        QTest::addColumn<QString>("value");
        for (const char* v : {"99", "251", "0", "-150", "+150", "150.5", "1e2", "x"})
            QTest::newRow(v) << QString::fromLatin1(v);
    }
    void averageOutsideTheRangeIsRefused() {
        QFETCH(QString, value);
        const QString path = dir_.filePath(QStringLiteral("refused-%1.mdb").arg(value));
        const test::ToolRun r =
            test::tool({"generate", path, "--games", "5", "--average=" + value});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, problem(DbToolMessages::averageOutOfRange(value)));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestGenerate)
#include "tst_generate.moc"
