// The sheet's captions, frames and buttons drawn from the pictures an
// earlier start kept in the cache folder: the same pixels as the sheet
// drawing them itself, whatever changed between the two starts (a picture
// whose control changed is painted afresh), and a damaged or missing file
// only means painting afresh and keeping the pictures again.

#include "platform/core/Database.h"
#include "platform/core/Language.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/FrameBox.h"
#include "platform/widgets/StillPictures.h"
#include "sheet/core/SheetMessages.h"
#include "sheet/widgets/GameScore.h"
#include "sheet/widgets/RackPins.h"
#include "sheet/widgets/SheetPictures.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <functional>
#include <memory>

using namespace pinvora;
using sheet::GameScore;

namespace {

const QByteArray kStamp = QByteArrayLiteral("test build");

// A change made to a sheet before it is first shown.
using Change = std::function<void(GameScore&)>;

QPushButton* buttonCaptioned(GameScore& s, const QString& caption) {
    for (QPushButton* b : s.findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

platform::FrameBox* frameBox(GameScore& s, int index) {
    const QList<platform::FrameBox*> boxes = s.findChildren<platform::FrameBox*>();
    return index < boxes.size() ? boxes.at(index) : nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestSheetPictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keptPicturesDrawTheSamePixels_data();
    void keptPicturesDrawTheSamePixels();
    void damagedFileMeansPaintingAfresh_data();
    void damagedFileMeansPaintingAfresh();
    void whatLiesBeneathCounts();
    void anotherLanguageDrawsAfresh();

private:
    std::unique_ptr<GameScore> makeSheet();
    // Shows the sheet and returns its picture once its first paint is done.
    QImage shown(GameScore& s);
    // A sheet shown once with its pictures taken and written.
    void keepPictures();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<platform::Database> db_;
    std::unique_ptr<platform::Settings> settings_;
    platform::ScriptedUi ui_;
    QString file_;
    int fromPictures_ = -1; // controls drawn from pictures by the first paint
};

void TestSheetPictures::initTestCase() {
    platform::installFontSubstitutes();
    platform::installApplicationFont();
}

void TestSheetPictures::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    const QString path = dir_->filePath(QStringLiteral("pinvora.mdb"));
    platform::Database::create(path);
    db_ = platform::Database::open(path);
    settings_ = std::make_unique<platform::Settings>(QStringLiteral("pinvora-pictures-test"));
    ui_ = platform::ScriptedUi();
    // Where the pictures go, emptied for each case.
    auto s = makeSheet();
    file_ = sheet::keepSheetPictures(*s, kStamp)->filePath();
    QVERIFY(!file_.isEmpty());
    QFile::remove(file_);
}

void TestSheetPictures::cleanup() {
    QFile::remove(file_);
    db_.reset();
    settings_.reset();
    dir_.reset();
}

std::unique_ptr<GameScore> TestSheetPictures::makeSheet() {
    return std::make_unique<GameScore>(*db_, *settings_, ui_);
}

QImage TestSheetPictures::shown(GameScore& s) {
    // The sheet as its first paint drew it: before the pictures are taken
    // again, with what the file held.
    QImage first;
    QMetaObject::Connection grab;
    if (auto* pictures = s.findChild<platform::StillPictures*>())
        grab = connect(pictures, &platform::StillPictures::firstPaintDone, &s, [&, pictures] {
            first = s.grab().toImage();
            fromPictures_ = pictures->drawnFromPictures();
        });
    s.show();
    if (!QTest::qWaitForWindowExposed(&s))
        return {};
    QCoreApplication::processEvents();
    if (!first.isNull() || !grab)
        disconnect(grab);
    return grab ? first : s.grab().toImage();
}

void TestSheetPictures::keepPictures() {
    auto s = makeSheet();
    auto* pictures = sheet::keepSheetPictures(*s, kStamp);
    QSignalSpy kept(pictures, &platform::StillPictures::kept);
    QVERIFY(!shown(*s).isNull());
    QTRY_COMPARE(kept.count(), 1);
    QCOMPARE(kept.at(0).at(0).toBool(), true);
    QVERIFY(QFile::exists(file_));
}

void TestSheetPictures::keptPicturesDrawTheSamePixels_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("keptAgain"); // the pictures taken and written again
    QTest::newRow("nothing changed") << Change([](GameScore&) {}) << false;
    // As a start in the other language: the caption differs.
    QTest::newRow("a caption in English") << Change([](GameScore& s) {
        buttonCaptioned(s, sheet::SheetMessages::registerGame())
            ->setText(QStringLiteral("Register"));
    }) << true;
    QTest::newRow("a larger font") << Change([](GameScore& s) {
        buttonCaptioned(s, sheet::SheetMessages::search())->setFont(platform::gothicFont(11));
    }) << true;
    QTest::newRow("another colour") << Change([](GameScore& s) {
        QPalette pal = s.palette();
        pal.setColor(QPalette::Window, QColor(230, 240, 255));
        s.setPalette(pal);
    }) << true;
    // The buttons of a rack lie on its frame's highlight, which a strike
    // moves on to the next frame.
    QTest::newRow("the highlight beneath moved") << Change([](GameScore& s) {
        QTest::keyClick(&s, 'x'); // a strike typed
        QVERIFY(!frameBox(s, 0)->highlight().isValid());
        QVERIFY(frameBox(s, 1)->highlight().isValid());
    }) << true;
    // Rack 1's foul box and ／ lie a pixel over two of its pins.
    QTest::newRow("a pin beneath changed") << Change([](GameScore& s) {
        s.rackPins(0)->setState(1, sheet::RackPins::FirstBall);
        s.rackPins(0)->setState(3, sheet::RackPins::SecondBall);
    }) << true;
    QTest::newRow("a button pressed") << Change([](GameScore& s) {
        buttonCaptioned(s, sheet::SheetMessages::clear())->setDown(true);
    }) << true;
    QTest::newRow("a button disabled") << Change([](GameScore& s) {
        buttonCaptioned(s, sheet::SheetMessages::about())->setEnabled(false);
    }) << true;
}

// Each row: the pictures kept by a start as it was; the next start, changed,
// against the same sheet drawing everything itself.
void TestSheetPictures::keptPicturesDrawTheSamePixels() {
    QFETCH(Change, change);
    QFETCH(bool, keptAgain);
    QVERIFY(frameBox(*makeSheet(), 0)->highlight().isValid());
    keepPictures();

    auto fresh = makeSheet();
    change(*fresh);
    const QImage expected = shown(*fresh);
    fresh.reset();

    int unchanged = 0;
    {
        auto s = makeSheet();
        sheet::keepSheetPictures(*s, kStamp);
        QVERIFY(!shown(*s).isNull());
        unchanged = fromPictures_;
        QVERIFY2(unchanged > 40, qPrintable(QString::number(unchanged)));
    }

    auto s = makeSheet();
    auto* pictures = sheet::keepSheetPictures(*s, kStamp);
    QSignalSpy kept(pictures, &platform::StillPictures::kept);
    change(*s);
    const QImage drawn = shown(*s);
    QVERIFY(!drawn.isNull());
    QTest::qWait(20);
    QCOMPARE(kept.count(), keptAgain ? 1 : 0);
    QCOMPARE(fromPictures_ < unchanged, keptAgain);
    if (drawn != expected)
        drawn.save(QStringLiteral(PINVORA_TEST_OUT_DIR "/sheet-from-pictures.png"));
    QCOMPARE(drawn, expected);
}

void TestSheetPictures::damagedFileMeansPaintingAfresh_data() {
    QTest::addColumn<std::function<QByteArray(QByteArray)>>("damage");
    using D = std::function<QByteArray(QByteArray)>;
    QTest::newRow("empty") << D([](QByteArray) { return QByteArray(); });
    QTest::newRow("cut short") << D([](QByteArray b) { return b.left(b.size() / 2); });
    QTest::newRow("its header cut") << D([](QByteArray b) { return b.left(20); });
    QTest::newRow("one pixel changed") << D([](QByteArray b) {
        b[b.size() / 2] = char(b[b.size() / 2] ^ 0x40);
        return b;
    });
    QTest::newRow("a byte more") << D([](QByteArray b) { return b + '\0'; });
    QTest::newRow("another file") << D([](QByteArray b) { return QByteArray(b.size(), 'x'); });
    QTest::newRow("a picture's size changed") << D([](QByteArray b) {
        b[32 + 12] = char(b[32 + 12] + 1); // the first picture's width
        return b;
    });
}

void TestSheetPictures::damagedFileMeansPaintingAfresh() {
    QFETCH(std::function<QByteArray(QByteArray)>, damage);
    auto fresh = makeSheet();
    const QImage expected = shown(*fresh);
    fresh.reset();
    keepPictures();
    QFile f(file_);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray damaged = damage(f.readAll());
    f.close();
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(damaged), damaged.size());
    f.close();

    {
        auto s = makeSheet();
        auto* pictures = sheet::keepSheetPictures(*s, kStamp);
        QSignalSpy kept(pictures, &platform::StillPictures::kept);
        QCOMPARE(shown(*s), expected);
        QCOMPARE(fromPictures_, 0);
        QTRY_COMPARE(kept.count(), 1); // kept again
        QCOMPARE(kept.at(0).at(0).toBool(), true);
    }
    auto s = makeSheet();
    auto* pictures = sheet::keepSheetPictures(*s, kStamp);
    QSignalSpy kept(pictures, &platform::StillPictures::kept);
    QCOMPARE(shown(*s), expected);
    QCOMPARE(fromPictures_, pictures->drawnFromPictures());
    QVERIFY(fromPictures_ > 40);
    QTest::qWait(20);
    QCOMPARE(kept.count(), 0);
}

// A button on a frame box's highlight: the highlight moved away, the
// button's picture (its own state unchanged) no longer serves.
void TestSheetPictures::whatLiesBeneathCounts() {
    const auto window = [](bool highlighted) {
        auto w = std::make_unique<QWidget>();
        w->setFixedSize(200, 120);
        auto* box = new platform::FrameBox(QStringLiteral("Box"), w.get());
        box->setAutoFillBackground(true);
        box->setGeometry(10, 10, 180, 100);
        if (highlighted)
            box->setHighlight(QRect(5, 20, 170, 70), QColor(255, 232, 128));
        (new QPushButton(QStringLiteral("OK"), box))->setGeometry(20, 40, 60, 24);
        return w;
    };
    const auto drawn = [](QWidget& w, platform::StillPictures* pictures) {
        QImage first;
        int fromPictures = -1;
        if (pictures)
            connect(pictures, &platform::StillPictures::firstPaintDone, &w, [&] {
                first = w.grab().toImage();
                fromPictures = pictures->drawnFromPictures();
            });
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return std::pair(QImage(), -1);
        QCoreApplication::processEvents();
        return pictures ? std::pair(first, fromPictures) : std::pair(w.grab().toImage(), 0);
    };
    const auto withPictures = [](QWidget& w) {
        auto* pictures = new platform::StillPictures(&w, QStringLiteral("beneath"), kStamp);
        pictures->add(w.findChild<QPushButton*>());
        return pictures;
    };
    {
        auto w = window(true);
        auto* pictures = withPictures(*w);
        QSignalSpy kept(pictures, &platform::StillPictures::kept);
        drawn(*w, pictures);
        QTRY_COMPARE(kept.count(), 1);
    }
    {
        auto w = window(true);
        QCOMPARE(drawn(*w, withPictures(*w)).second, 1);
    }
    auto plain = window(false);
    const QImage expected = drawn(*plain, nullptr).first;
    auto w = window(false);
    auto* pictures = withPictures(*w);
    const auto [image, fromPictures] = drawn(*w, pictures);
    QCOMPARE(fromPictures, 0);
    QCOMPARE(image, expected);
    QFile::remove(pictures->filePath());
}

// Pictures kept by a start in Japanese; the next start in English draws
// every caption afresh, as an English sheet with no pictures does.
void TestSheetPictures::anotherLanguageDrawsAfresh() {
    keepPictures();
    QVERIFY(platform::installLanguage(*QCoreApplication::instance(), platform::Language::English));
    const auto japaneseAgain = qScopeGuard([] {
        const auto translators = QCoreApplication::instance()->findChildren<QTranslator*>();
        for (QTranslator* t : translators)
            QCoreApplication::removeTranslator(t);
        qDeleteAll(translators);
    });
    auto fresh = makeSheet();
    QVERIFY(buttonCaptioned(*fresh, sheet::SheetMessages::registerGame()));
    QVERIFY(!buttonCaptioned(*fresh, QStringLiteral("登録")));
    const QImage expected = shown(*fresh);
    fresh.reset();

    auto s = makeSheet();
    auto* pictures = sheet::keepSheetPictures(*s, kStamp);
    QSignalSpy kept(pictures, &platform::StillPictures::kept);
    const QImage drawn = shown(*s);
    QVERIFY(fromPictures_ < 40);
    QTRY_COMPARE(kept.count(), 1);
    QCOMPARE(drawn, expected);
}

QTEST_MAIN(TestSheetPictures)
#include "tst_sheetpictures.moc"
