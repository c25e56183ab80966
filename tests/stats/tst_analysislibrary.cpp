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

QTEST_MAIN(TestAnalysisLibrary)
#include "tst_analysislibrary.moc"
