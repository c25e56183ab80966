// Every window that remembers its place reopens exactly where, and as large
// as, it was closed, cycle after cycle: offscreen, and with
// --window-manager on a virtual X display run by openbox, where the frame is
// drawn by the window manager and known only after the window is shown.
#include "AppTestSupport.h"
#include "VirtualDisplay.h"

#include "balls/widgets/BowlSetting.h"
#include "platform/core/Ui.h"
#include "records/widgets/GameFind.h"
#include "sheet/widgets/GameScore.h"
#include "stats/widgets/ScoreCalc.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <optional>

using namespace pinvora;

namespace {

QString gSkipReason; // set when the window manager was asked for and is missing

bool underWindowManager() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

class WmPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reopensWhereItClosed_data();
    void reopensWhereItClosed();
    void neverStoredOpensAtTheDefault();
    void offScreenPlaceComesBack_data();
    void offScreenPlaceComesBack();

private:
    std::unique_ptr<QWidget> open(const QString& which);
    void waitUntilPlaced(QWidget* w);

    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<apptest::TestSettings> settings;
    std::unique_ptr<platform::Database> db;
    platform::ScriptedUi ui;
};

void WmPlacementTest::init() {
    if (!gSkipReason.isEmpty())
        QSKIP(qPrintable(gSkipReason));
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    settings = std::make_unique<apptest::TestSettings>();
    db = platform::Database::open(apptest::makeDb(tmp->filePath(QStringLiteral("games.mdb"))));
}

void WmPlacementTest::cleanup() {
    db.reset();
    settings.reset();
    tmp.reset();
}

// The window as its own command loads it, shown without waiting modally.
std::unique_ptr<QWidget> WmPlacementTest::open(const QString& which) {
    std::unique_ptr<QWidget> w;
    if (which == QLatin1String("GameScore"))
        w = std::make_unique<sheet::GameScore>(*db, *settings->store, ui);
    else if (which == QLatin1String("GameFind"))
        w = std::make_unique<records::GameFind>(*settings->store, ui, records::findValues());
    else if (which == QLatin1String("ScoreCalc"))
        w = std::make_unique<stats::ScoreCalc>(*db, *settings->store, ui);
    else
        w = std::make_unique<balls::BowlSetting>(*db, *settings->store, ui);
    w->show();
    waitUntilPlaced(w.get());
    return w;
}

// Shown, and under a window manager framed: until then the frame is unknown.
void WmPlacementTest::waitUntilPlaced(QWidget* w) {
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (underWindowManager())
        QTRY_VERIFY(w->frameGeometry().size() != w->size());
    // Whatever the program still puts right once the frame is known.
    QTest::qWait(underWindowManager() ? 200 : 0);
}

void WmPlacementTest::reopensWhereItClosed_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("movedTo");  // frame's top left, in pixels
    QTest::addColumn<QSize>("resizedTo"); // inner size; empty keeps the designed size
    QTest::newRow("score sheet") << "GameScore" << QPoint(140, 90) << QSize();
    QTest::newRow("search") << "GameFind" << QPoint(300, 200) << QSize();
    QTest::newRow("statistics") << "ScoreCalc" << QPoint(40, 60) << QSize();
    QTest::newRow("ball register") << "BowlSetting" << QPoint(200, 300) << QSize();
    QTest::newRow("ball register resized") << "BowlSetting" << QPoint(20, 500) << QSize(640, 260);
}

void WmPlacementTest::reopensWhereItClosed() {
    QFETCH(QString, window);
    QFETCH(QPoint, movedTo);
    QFETCH(QSize, resizedTo);

    QRect frame, inner;
    {
        // The user moves (and resizes) the window, then closes it.
        const auto w = open(window);
        w->move(movedTo);
        if (resizedTo.isValid())
            w->resize(resizedTo);
        QTRY_COMPARE(w->frameGeometry().topLeft(), movedTo);
        if (resizedTo.isValid())
            QTRY_COMPARE(w->size(), resizedTo);
        frame = w->frameGeometry();
        inner = w->geometry();
        w->close();
    }
    for (int cycle = 1; cycle <= 4; ++cycle) {
        const auto w = open(window);
        QTRY_COMPARE(w->frameGeometry(), frame);
        QCOMPARE(w->geometry(), inner);
        w->close();
    }
}

void WmPlacementTest::neverStoredOpensAtTheDefault() {
    // 100 twips from the top and the left of the desktop, frame included.
    const auto w = open(QStringLiteral("BowlSetting"));
    QTRY_COMPARE(w->frameGeometry().topLeft(), QPoint(7, 7));
    w->close();
}

void WmPlacementTest::offScreenPlaceComesBack_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("far right and down") << " 90000. 90000";
    QTest::newRow("far left") << " 1500.-60000";
    QTest::newRow("above the top") << "-30000. 1500";
    QTest::newRow("huge") << QString(40, QLatin1Char('9')) + QStringLiteral(". 0");
}

// A place left from a larger or another screen: the window comes back with
// its title bar on the screen, where it can be taken and moved.
void WmPlacementTest::offScreenPlaceComesBack() {
    QFETCH(QString, stored);
    settings->store->write(QStringLiteral("FRMSet"), QStringLiteral("BowlMaster"), stored);
    const auto w = open(QStringLiteral("BowlSetting"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = w->frameGeometry();
    const QRect titleBar(frame.left(), frame.top(), frame.width(),
                         std::max(8, w->geometry().top() - frame.top()));
    QVERIFY2(screen.intersects(titleBar), qPrintable(QStringLiteral("%1,%2 on %3x%4")
                                                         .arg(frame.left())
                                                         .arg(frame.top())
                                                         .arg(screen.width())
                                                         .arg(screen.height())));
    QVERIFY(frame.top() >= screen.top());
    w->close();
}

int main(int argc, char** argv) {
    // --window-manager: the same tests on a virtual display with openbox.
    std::vector<char*> args(argv, argv + argc);
    std::optional<apptest::VirtualDisplay> display;
    const auto wm = std::find_if(args.begin(), args.end(),
                                 [](const char* a) { return qstrcmp(a, "--window-manager") == 0; });
    if (wm != args.end()) {
        args.erase(wm);
        display.emplace();
        if (display->running()) {
            qputenv("DISPLAY", display->display());
            qputenv("QT_QPA_PLATFORM", "xcb");
        } else {
            gSkipReason = display->reason();
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    int count = int(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());
    QStandardPaths::setTestModeEnabled(true);
    WmPlacementTest test;
    const int result = QTest::qExec(&test, count, args.data());
    return result;
}

#include "tst_wmplacement.moc"
