// A settings file edited by hand or damaged: the stored places and sizes of
// the four windows that remember them hold texts without a point, huge
// numbers, letters, Qt's own type markers, broken quotes. Every window must
// still load at once, somewhere on or near the desktop (clamped, or at its
// default), and store a proper text again when it closes. A DBPath naming a
// folder or a missing file fails to open with a clear error.

#include "FaultSupport.h"

#include "balls/widgets/BowlSetting.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/WindowPlacement.h"
#include "records/core/GameStore.h"
#include "records/widgets/GameFind.h"
#include "sheet/widgets/GameScore.h"
#include "stats/widgets/ScoreCalc.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace pinvora;
namespace dberr = platform::dberr;

namespace {

// Bound in pixels on either side of zero. It is far wider than a desktop, so it catches a
// coordinate that overflowed or was taken over unclamped, not one slightly off screen.
constexpr int kMaxPixels = 1000000;

// A settings store whose file the test writes by hand first.
struct HandWrittenSettings {
    // The order matters: learn the file's path, write the text, and only then open the store that
    // the windows use, so that it meets the damaged text on its first read.
    explicit HandWrittenSettings(const QByteArray& iniText) {
        // A fresh UUID gives each data row its own file, so nothing stored by one row can reach
        // the next.
        const QString name =
            QStringLiteral("pinvora-faults-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            // This first store only tells where the file lies. Its block ends before the writing,
            // so it is gone when the text goes in.
            platform::Settings probe(name);
            file = probe.fileName();
        }
        // QFile does not create missing folders, so the open below needs this one to exist.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(iniText);
        // Closing flushes the text to disk before the store opens the same file.
        f.close();
        store = std::make_unique<platform::Settings>(name);
    }
    ~HandWrittenSettings() {
        // The store goes before its file, so that a late write cannot bring the file back after
        // the removal.
        store.reset();
        QFile::remove(file);
    }
    QString file;
    std::unique_ptr<platform::Settings> store;
};

// A proper text is two whole numbers joined by a point, each led by a minus or, if not negative,
// by one blank. " 1200. 3450" and "-15. 40" match; "1200.3450" lacks the blanks and fails, as does
// an empty text.
bool properPlacement(const QString& text) {
    static const QRegularExpression shape(
        QStringLiteral("^(-[0-9]+| [0-9]+)\\.(-[0-9]+| [0-9]+)$"));
    return shape.match(text).hasMatch();
}

// Returns an empty text when the place is acceptable, otherwise the reason for the failure
// message. The callers evaluate it twice, once for the verdict and once for the message, which
// works because it changes nothing.
QString checkPlace(const QWidget* w, bool hasPoint) {
    const QPoint p = w->pos();
    if (std::abs(p.x()) > kMaxPixels || std::abs(p.y()) > kMaxPixels)
        return QStringLiteral("placed at %1, %2").arg(p.x()).arg(p.y());
    // A text without a point is no place: the window stays at its default
    // or where it was made.
    if (!hasPoint && p != QPoint(7, 7) && p != QPoint(0, 0))
        return QStringLiteral("a text without a point moved it to %1, %2").arg(p.x()).arg(p.y());
    return {};
}

} // namespace

// Both tests are driven by data rows. The database and game store are made once and shared by all
// rows of the window test, while each row gets its own settings file.
class BadSettingsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString dbPath_;
    std::unique_ptr<platform::Database> db_;
    // Built on *db_ and declared after it, so it is destroyed first; dir_, declared before both,
    // removes the folder last.
    std::unique_ptr<records::GameStore> table_;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowsLoadWithDamagedPlaces_data();
    void windowsLoadWithDamagedPlaces();
    void storedDatabasePathThatIsNoFile_data();
    void storedDatabasePathThatIsNoFile();
};

void BadSettingsTest::initTestCase() {
    // Switches QStandardPaths to its test locations before anything here asks it for a path.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir_.isValid());
    dbPath_ = dir_.filePath(QStringLiteral("games.mdb"));
    platform::Database::create(dbPath_);
    db_ = platform::Database::open(dbPath_);
    db_->execute(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName) VALUES ('B01', 'Storm')"));
    table_ = std::make_unique<records::GameStore>(*db_);
}

void BadSettingsTest::cleanupTestCase() {
    table_.reset();
    db_.reset();
}

void BadSettingsTest::windowsLoadWithDamagedPlaces_data() {
    // Raw bytes, not a decoded text: quotes, backslashes and markers must pass through the
    // settings parser.
    QTest::addColumn<QByteArray>("value"); // as it stands in the settings file, after "KEY="
    QTest::addColumn<bool>("hasPoint");
    QTest::newRow("proper text") << QByteArray("\" 1200. 3450\"") << true;
    QTest::newRow("letters") << QByteArray("abc") << false;
    QTest::newRow("no point") << QByteArray("1200") << false;
    QTest::newRow("point alone") << QByteArray(".") << true;
    QTest::newRow("two points") << QByteArray("..") << true;
    QTest::newRow("1.2.3") << QByteArray("1.2.3") << true;
    QTest::newRow("blanks around a point") << QByteArray("\"   .   \"") << true;
    QTest::newRow("signs only") << QByteArray("+-5.--3") << true;
    QTest::newRow("numbers with letters") << QByteArray("12abc.34xyz") << true;
    // 400 digits exceed even a double, whose largest value is about 1.8e308, so converting them
    // overflows in any number type.
    QTest::newRow("huge") << QByteArray(400, '9') + '.' + QByteArray(400, '9') << true;
    QTest::newRow("huge negative")
        << '-' + QByteArray(400, '9') + ".-" + QByteArray(400, '9') << true;
    // 1e308 still fits a double but lies far beyond any integer type.
    QTest::newRow("exponents") << QByteArray("1e308.1e308") << true;
    QTest::newRow("nan and inf") << QByteArray("nan.inf") << true;
    // 0x7fffffff is 2147483647, the largest 32-bit signed integer, for a reader that accepts hex.
    QTest::newRow("hex") << QByteArray("0x7fffffff.0x10") << true;
    // The point here is the full-width character, not the ASCII one the test looks for.
    QTest::newRow("full-width digits") << QByteArray("１２００．３４５０") << false;
    // Qt's INI format splits an unquoted value at its commas into a list.
    QTest::newRow("a list") << QByteArray("1,2.3,4") << true;
    QTest::newRow("broken quote") << QByteArray("\" 1200. 3450") << true;
    QTest::newRow("a Qt type marker") << QByteArray("@Rect(1 2 3 4)") << false;
    // The doubled backslashes put escapes into the file, to be decoded by the settings parser, not
    // by the C++ compiler.
    QTest::newRow("a broken variant") << QByteArray("@Variant(\\0\\0\\0\\x7f\\0\\0)") << false;
    QTest::newRow("bytes") << QByteArray("@ByteArray(1.2)") << true;
    // The bytes ff and fe never occur in UTF-8, and c3 opens a two-byte character whose second
    // byte is absent.
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe.\xc3") << true;
    QTest::newRow("a long line without a point") << QByteArray(200000, '1') << false;
    QTest::newRow("a long line of points") << QByteArray(200000, '.') << true;
}

void BadSettingsTest::windowsLoadWithDamagedPlaces() {
    QFETCH(QByteArray, value);
    QFETCH(bool, hasPoint);
    QByteArray ini = "[FRMSet]\n";
    // All four keys get the same bytes, so reading one of them back below tells what the parser
    // made of each.
    for (const char* key : {"GameScore", "ScoreCalc", "GameFind", "BowlMaster"})
        ini += QByteArray(key) + '=' + value + '\n';
    ini += "[FRMSizeSet]\nBowlMaster=" + value + '\n';
    HandWrittenSettings settings(ini);
    platform::Settings& store = *settings.store;
    // Whatever Qt made of the line, the point decides.
    const QString stored = store.read(QStringLiteral("FRMSet"), QStringLiteral("GameScore"));
    // Replaces the row's value, since parsing can change the text before a window sees it.
    hasPoint = stored.contains(QLatin1Char('.'));
    platform::ScriptedUi ui;

    QElapsedTimer clock;
    clock.start();
    {
        sheet::GameScore sheet(*db_, store, ui);
        QVERIFY2(checkPlace(&sheet, hasPoint).isEmpty(), qPrintable(checkPlace(&sheet, hasPoint)));
        sheet.close();
    }
    {
        stats::ScoreCalc calc(*db_, store, ui);
        QVERIFY2(checkPlace(&calc, hasPoint).isEmpty(), qPrintable(checkPlace(&calc, hasPoint)));
        calc.reject();
    }
    {
        records::FindValues values;
        records::GameFind find(store, ui, values);
        // The place is checked after binding, so it covers this step as well as the constructor.
        find.bindStore(*table_);
        QVERIFY2(checkPlace(&find, hasPoint).isEmpty(), qPrintable(checkPlace(&find, hasPoint)));
        find.done(QDialog::Rejected);
    }
    {
        balls::BowlSetting balls(*db_, store, ui);
        QVERIFY2(checkPlace(&balls, hasPoint).isEmpty(), qPrintable(checkPlace(&balls, hasPoint)));
        // The size needs a shown window: the frame around it is known only once the window system
        // has it on screen.
        balls.show();
        QVERIFY(QTest::qWaitForWindowExposed(&balls));
        // Lets late resize and frame events arrive before measuring.
        QTest::qWait(20);
        // The size is clamped to the desktop and never below the register's minimum.
        const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
        const QSize size = balls.frameGeometry().size();
        // The 100 pixels of slack leave room for the window frame.
        QVERIFY2(size.width() <= desktop.width() + 100 && size.height() <= desktop.height() + 100,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        // The minimum is in twips, so the pixel size is converted before comparing.
        QVERIFY2(size.width() * platform::kTwipsPerPixel >= 4000 &&
                     size.height() * platform::kTwipsPerPixel >= 3000,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        balls.done(QDialog::Rejected);
    }
    // Loading never stalls on a text, however long or odd.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    // Damaged texts must be passed over silently: a single message to the user fails the row.
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messages.join(QLatin1Char('|'))));

    // Closing wrote proper texts over the damaged ones.
    for (const char* key : {"GameScore", "ScoreCalc", "GameFind", "BowlMaster"}) {
        // Each window has been closed and destroyed by now. A key that was not written again still
        // holds the damaged text and fails here.
        const QString text = store.read(QStringLiteral("FRMSet"), QLatin1String(key));
        QVERIFY2(properPlacement(text),
                 qPrintable(QLatin1String(key) + QStringLiteral(": ") + text));
    }
    const QString size = store.read(QStringLiteral("FRMSizeSet"), QStringLiteral("BowlMaster"));
    QVERIFY2(properPlacement(size), qPrintable(size));
}

void BadSettingsTest::storedDatabasePathThatIsNoFile_data() {
    QTest::addColumn<QString>("stored"); // relative to the temporary folder, "" = the folder itself
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("says");
    // "" = the description says the path is a folder.
    QTest::newRow("a folder") << "" << dberr::CannotOpenFile << "";
    QTest::newRow("a folder ending in a slash") << "sub/" << dberr::CannotOpenFile << "";
    QTest::newRow("a missing file") << "missing.mdb" << dberr::FileNotFound << "missing.mdb";
    QTest::newRow("a missing folder") << "nowhere/games.mdb" << dberr::FileNotFound << "games.mdb";
}

void BadSettingsTest::storedDatabasePathThatIsNoFile() {
    QFETCH(QString, stored);
    QFETCH(int, number);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Makes the folder for the "sub/" row; "nowhere" is left out on purpose, so that its row meets
    // a missing folder.
    QDir(dir.path()).mkpath(QStringLiteral("sub"));
    const QString path = stored.isEmpty() ? dir.path() : dir.filePath(stored);
    HandWrittenSettings settings("[PNVR-Set]\nDBPath=" + path.toUtf8() + '\n');
    const QString read = settings.store->read(QStringLiteral("PNVR-Set"), QStringLiteral("DBPath"));
    // The path must survive the settings file unchanged, or the open below would try another one.
    QCOMPARE(read, path);
    try {
        platform::Database::open(read);
        // Reached only if the open succeeds; QFAIL records the failure and returns.
        QFAIL("opened");
    } catch (const platform::DbError& e) {
        QCOMPARE(e.number(), number);
        if (says.isEmpty())
            QCOMPARE(e.description(), platform::PlatformMessages::isAFolder(read));
        else
            QVERIFY2(e.description().contains(says), qPrintable(e.description()));
    }
    // Nothing was made there.
    if (!stored.isEmpty() && !stored.endsWith(QLatin1Char('/')))
        QVERIFY(!QFileInfo::exists(path));
}

// Widgets need a QApplication, which this macro sets up before running the tests.
QTEST_MAIN(BadSettingsTest)
#include "tst_badsettings.moc"
