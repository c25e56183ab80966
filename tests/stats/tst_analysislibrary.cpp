// The analysis window's library as the program meets it: not linked, not
// loaded (nor Qt Charts) until the first click on 分析, which loads it from
// the program's run path and opens the window; a library that cannot be
// loaded is told by its name.
#include "StatsFixture.h"

#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/AnalysisButton.h"
#include "stats/widgets/AnalysisOpen.h"
#include "stats/widgets/ScoreCalc.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

using namespace pinvora;
using namespace pinvora::stats;
using namespace statsfixture;

namespace {

// Whether a library whose file name contains name is mapped into this process.
bool loaded(const QByteArray& name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

class TestAnalysisLibrary : public QObject {
    Q_OBJECT
private slots:
    void loadsAtTheFirstClick();
    void missingLibraryToldByName();
    void cutShortLibraryRefused_data();
    void cutShortLibraryRefused();
};

void TestAnalysisLibrary::loadsAtTheFirstClick() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       dir.filePath(QStringLiteral("settings")));
    platform::Settings settings(QStringLiteral("test_analysis_library"));
    platform::ScriptedUi ui;
    auto db = Database::open(newFile(dir));
    addGames(*db, {{QStringLiteral("2024/03/01"), 1, 180, 180},
                   {QStringLiteral("2024/03/01"), 2, 150, 150}});

    ScoreCalc w(*db, settings, ui);
    w.dateBox(kStartYearBox)->setText(QStringLiteral("2024"));
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    QVERIFY(w.analysisButton()->isEnabled());
    QVERIFY(!loaded("libpinvora-analysis.so"));
    QVERIFY(!loaded("libQt6Charts"));

    QString opened;
    QTimer::singleShot(0, [&opened] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(m->metaObject()->className()) + u' ' + m->windowTitle();
            m->close();
        }
    });
    QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
    QCOMPARE(opened, QStringLiteral("pinvora::stats::GameAnalysis ") +
                         StatsMessages::analysisTitle());
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(loaded("libpinvora-analysis.so"));
    QVERIFY(loaded("libQt6Charts"));
}

void TestAnalysisLibrary::missingLibraryToldByName() {
    QString why;
    QVERIFY(!loadAnalysisEntry("libpinvora-no-such-library.so", &why));
    QVERIFY2(why.contains(QStringLiteral("libpinvora-no-such-library.so")), qPrintable(why));
    QVERIFY(StatsMessages::analysisUnavailable(why).contains(why));
}

// A library cut short is refused as a missing one is, before it is mapped
// (its first use past the end would stop the program).
void TestAnalysisLibrary::cutShortLibraryRefused_data() {
    QTest::addColumn<qint64>("cut"); // bytes taken off the end; -1: all but the ELF header
    QTest::newRow("its header alone") << qint64(-1);
    QTest::newRow("half of it") << qint64(0); // set from the size below
    QTest::newRow("its code") << qint64(100000);
    QTest::newRow("its last byte") << qint64(1);
}

void TestAnalysisLibrary::cutShortLibraryRefused() {
    QFETCH(qint64, cut);
    QFile whole(QStringLiteral(PINVORA_ANALYSIS_LIBRARY));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const qint64 keep = cut < 0 ? 64 : cut == 0 ? bytes.size() / 2 : bytes.size() - cut;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString::fromLatin1(kAnalysisLibrary));
    QFile part(path);
    QVERIFY(part.open(QIODevice::WriteOnly));
    QCOMPARE(part.write(bytes.left(keep)), keep);
    part.close();
    QString why;
    QVERIFY(!loadAnalysisEntry(QFile::encodeName(path).constData(), &why));
    QVERIFY2(why.contains(path), qPrintable(why));
    QVERIFY(!loaded(QFile::encodeName(path)));
    // and the whole file, copied there, loads
    QVERIFY(QFile::remove(path));
    QVERIFY(whole.copy(path));
    QVERIFY2(loadAnalysisEntry(QFile::encodeName(path).constData(), &why), qPrintable(why));
}

QTEST_MAIN(TestAnalysisLibrary)
#include "tst_analysislibrary.moc"
