// Where a save dialog starts: the user's Pictures or Documents folder when
// it is there, else the home folder; never the folder the program was
// started in.

#include "platform/core/SaveFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora::platform;

class TestSaveFolder : public QObject {
    Q_OBJECT

    QTemporaryDir home_, elsewhere_;
    QString oldCwd_;

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid() && elsewhere_.isValid());
        // A home of the test's own, with no folders named by the desktop's
        // settings: Qt takes Pictures and Documents under it.
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral(".config")).toUtf8());
        oldCwd_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere_.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(oldCwd_); }

    void startsInTheFolderOfItsKind_data() {
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<bool>("documents");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder"); // under the home folder; "" for home itself
        QTest::newRow("a picture, Pictures there") << true << true << "chart.png" << "Pictures";
        QTest::newRow("a picture, in capitals") << true << false << "CHART.PNG" << "Pictures";
        QTest::newRow("a picture, no Pictures") << false << true << "chart.png" << "";
        QTest::newRow("a PDF, Documents there") << true << true << "analysis.pdf" << "Documents";
        QTest::newRow("a page, Documents there") << false << true << "book.html" << "Documents";
        QTest::newRow("a CSV, no Documents") << true << false << "games.csv" << "";
        QTest::newRow("a PDF, neither there") << false << false << "analysis.pdf" << "";
        QTest::newRow("no name: the folder alone") << false << true << "" << "Documents";
    }
    void startsInTheFolderOfItsKind() {
        QFETCH(bool, pictures);
        QFETCH(bool, documents);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QDir home(home_.path());
        for (const auto& [there, sub] : {std::pair{pictures, QStringLiteral("Pictures")},
                                         std::pair{documents, QStringLiteral("Documents")}})
            QVERIFY(there ? home.mkpath(sub) : QDir(home.filePath(sub)).removeRecursively());
        const QString expectedFolder = folder.isEmpty() ? home_.path() : home.filePath(folder);
        const QString path = suggestedSavePath(name);
        QCOMPARE(path, name.isEmpty() ? expectedFolder : QDir(expectedFolder).filePath(name));
        QVERIFY(QDir::isAbsolutePath(path));
        QVERIFY(!path.startsWith(elsewhere_.path()));
    }

    // A whole path is the caller's choice and stays as it is.
    void aWholePathStays() {
        const QString whole = elsewhere_.filePath(QStringLiteral("chart.png"));
        QCOMPARE(suggestedSavePath(whole), whole);
    }
};

QTEST_GUILESS_MAIN(TestSaveFolder)
#include "tst_savefolder.moc"
