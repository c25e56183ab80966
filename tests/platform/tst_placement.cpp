// Window placement memory (texts, restoring, storing, centring) and the real
// message boxes, on the offscreen platform.
#include "platform/core/Settings.h"
#include "platform/widgets/QtUi.h"
#include "platform/widgets/WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cfloat>

using namespace pinvora::platform;

// Places and sizes are kept as text in twips, 15 to a pixel, with the vertical value first: top
// before left, height before width. The early slots check the pure text functions. The later ones
// send real windows through the shared settings_, so a key written by one slot is still there for
// the next.
class TestPlacement : public QObject {
    Q_OBJECT

private:
    // Declared before settings_, so it is destroyed after it: the folder outlives the object
    // working in it.
    QTemporaryDir dir_;
    std::unique_ptr<Settings> settings_;

    // Reads the raw place text back, so a test can compare what was stored and not just the window
    // restored from it. Sizes are under FRMSizeSet instead.
    static QString pos(Settings& s, const QString& key) {
        return s.read(QStringLiteral("FRMSet"), key);
    }

private slots:
    // Qt Test runs this once before the other slots, so settings_ is set when they use it.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Must come before the Settings object is made: setPath has no effect on QSettings objects
        // that already exist.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
        settings_ = std::make_unique<Settings>(QStringLiteral("placement"));
    }

    // A number that is not negative gets a blank where the minus sign would be. That is why stored
    // texts look like " 1200. 3450" but "-150. 90".
    void displayNumbers() {
        QCOMPARE(displayNumber(1200), QStringLiteral(" 1200"));
        QCOMPARE(displayNumber(0), QStringLiteral(" 0"));
        QCOMPARE(displayNumber(-150), QStringLiteral("-150"));
    }

    // Reading stops at the first character that cannot continue the number, and text without a
    // leading number gives 0 rather than an error.
    void leadingNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("blank first") << " 1200" << 1200.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("negative") << "-150" << -150.0;
        QTest::newRow("plus") << "+5" << 5.0;
        QTest::newRow("stops at a letter") << "12abc" << 12.0;
        QTest::newRow("one decimal point") << " -3.5.7" << -3.5;
        // The e ends the number like any other letter, so the result is 1 and not 100000.
        QTest::newRow("no exponent") << "1e5" << 1.0;
        QTest::newRow("sign then blank") << "- 5" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
        // 400 nines are beyond the range of a double; the result is held at the largest finite
        // value, so later arithmetic does not start from infinity.
        QTest::newRow("huge") << QString(400, QLatin1Char('9')) << DBL_MAX;
        QTest::newRow("huge negative")
            << QLatin1Char('-') + QString(400, QLatin1Char('9')) << -DBL_MAX;
    }

    void leadingNumbers() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(leadingNumber(text), value);
    }

    // The text is cut at its first point and both halves are read as leading numbers. Without a
    // point there is no result at all, which callers can tell apart from a pair of zeros.
    void splitting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("split");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::newRow("program's own text") << " 1200. 3450" << true << 1200.0 << 3450.0;
        QTest::newRow("negative top") << "-150. 90" << true << -150.0 << 90.0;
        // Cut at the first point, this is "1" and "2.5"; a cut at the last one would give 1.2 and
        // 5.
        QTest::newRow("second part keeps its point") << "1.2.5" << true << 1.0 << 2.5;
        QTest::newRow("garbage around a point") << "abc.def" << true << 0.0 << 0.0;
        QTest::newRow("point first") << ".77" << true << 0.0 << 77.0;
        QTest::newRow("no point") << " 1200 3450" << false << 0.0 << 0.0;
        QTest::newRow("empty") << "" << false << 0.0 << 0.0;
    }

    void splitting() {
        QFETCH(QString, text);
        QFETCH(bool, split);
        QFETCH(double, first);
        QFETCH(double, second);
        const auto parts = splitPlacement(text);
        QCOMPARE(bool(parts), split);
        // The rows that do not split carry zeros just to fill their columns; they are not
        // compared.
        if (parts) {
            QCOMPARE(parts->first, first);
            QCOMPARE(parts->second, second);
        }
    }

    void strBeforeLast_data() {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("result");
        QTest::newRow("folder of a file") << "\\"
                                          << "C:\\data\\pinvora.mdb"
                                          << "C:\\data";
        QTest::newRow("bare drive") << "\\"
                                    << "C:\\pinvora.mdb"
                                    << "C:";
        QTest::newRow("slash path") << "/"
                                    << "/home/u/pinvora.mdb"
                                    << "/home/u";
        // The separator is the first character, so nothing is left before it and the result is
        // empty, not "/".
        QTest::newRow("root file") << "/"
                                   << "/pinvora.mdb"
                                   << "";
        // When the character does not occur, the whole text comes back unchanged.
        QTest::newRow("without the character") << "\\"
                                               << "pinvora.mdb"
                                               << "pinvora.mdb";
        QTest::newRow("empty") << "\\"
                               << ""
                               << "";
        QTest::newRow("the last decides") << "."
                                          << "a.b.mdb"
                                          << "a.b";
    }

    void strBeforeLast() {
        QFETCH(QString, ch);
        QFETCH(QString, s);
        QFETCH(QString, result);
        QCOMPARE(StrBeforeLast(ch.at(0), s), result);
    }

    // The key must stay unwritten by the other slots, or the defaults would no longer be what is
    // loaded.
    void defaultPosition() {
        QWidget w;
        LoadFormPos(*settings_, QStringLiteral("NeverStored"), &w);
        // 100 twips is 6.67 pixels.
        QCOMPARE(w.pos(), QPoint(7, 7));
        LoadFormSize(*settings_, QStringLiteral("NeverStored"), &w);
    }

    void storeAndRestore_data() {
        QTest::addColumn<QPoint>("at"); // left, top in pixels
        QTest::addColumn<QString>("text");
        // The point is left, top but the text is top, left: 80 × 15 = 1200 and 230 × 15 = 3450.
        QTest::newRow("1200, 3450") << QPoint(230, 80) << " 1200. 3450";
        // A top of -10 gives -150 and is restored as it was, because enough of the title bar is
        // still on the screen.
        QTest::newRow("negative top") << QPoint(6, -10) << "-150. 90";
        QTest::newRow("origin") << QPoint(0, 0) << " 0. 0";
    }

    void storeAndRestore() {
        QFETCH(QPoint, at);
        QFETCH(QString, text);
        {
            // The first window is gone at the end of this block, so the second can get its place
            // only from the stored text.
            QWidget w;
            w.resize(200, 100);
            w.move(at);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            SaveFormPos(*settings_, QStringLiteral("GameScore"), &w);
        }
        QCOMPARE(pos(*settings_, QStringLiteral("GameScore")), text);
        QWidget again;
        again.resize(200, 100);
        LoadFormPos(*settings_, QStringLiteral("GameScore"), &again);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.pos(), at);
        QCOMPARE(again.frameGeometry().topLeft(), at);
    }

    // The first part becomes the top and the second the left, both rounded to pixels. The place is
    // then corrected if the title bar could not be reached there.
    void oddStoredTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("at");
        // Offscreen the desktop is one 800 × 800 screen; the window is 200 × 100.
        QTest::newRow("no point keeps the defaults") << "1200" << QPoint(7, 7);
        QTest::newRow("letters") << "abc.def" << QPoint(0, 0);
        // Both values are far off the screen, so the window goes to the last place where it fits
        // whole: 800 - 200 = 600 and 800 - 100 = 700.
        QTest::newRow("huge: back in the corner")
            << QString(60, QLatin1Char('9')) + "." + QString(60, QLatin1Char('9'))
            << QPoint(600, 700);
        // The second half reads as -1, since the exponent is not taken, and rounds to 0 pixels.
        // The huge negative top is brought back to 0.
        QTest::newRow("huge negative: back at the top")
            << "-" + QString(30, QLatin1Char('9')) + ".-1e300" << QPoint(0, 0);
        // 11250 / 15 = 750 leaves 50 pixels of the window's width on the screen, enough for it to
        // stay.
        QTest::newRow("title bar just on the screen") << "-150. 11250" << QPoint(750, -10);
        // 11910 / 15 = 794 leaves only 6 rows above the bottom edge, so the window is moved up to
        // 800 - 100 = 700.
        QTest::newRow("title bar just below the bottom") << " 11910. 0" << QPoint(0, 700);
        // 1207 / 15 = 80.47 gives 80, and 37.6 / 15 = 2.51 gives 3.
        QTest::newRow("fractions round") << " 1207. 37.6" << QPoint(3, 80);
        // The first point ends the top at 1207, so the left is read from "5. 22.6". That starts
        // with 5, a third of a pixel, and rounds to 0.
        QTest::newRow("a fraction of the first is cut") << " 1207.5. 22.6" << QPoint(0, 80);
    }

    void oddStoredTexts() {
        QFETCH(QString, text);
        QFETCH(QPoint, at);
        QWidget w;
        w.resize(200, 100);
        // Neither the default nor any expected place, so a load that did not move the window would
        // fail in all rows.
        w.move(33, 44);
        settings_->write(QStringLiteral("FRMSet"), QStringLiteral("Odd"), text);
        LoadFormPos(*settings_, QStringLiteral("Odd"), &w);
        QCOMPARE(w.pos(), at);
    }

    // Two screens side by side, the right one lower; a title bar 20 high.
    void reachablePlaces_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("on the left screen") << QRect(100, 100, 300, 200) << QPoint(100, 100);
        QTest::newRow("across both") << QRect(900, 300, 300, 200) << QPoint(900, 300);
        // With a bar 20 high, a top of -12 leaves 8 of its rows visible, which is enough; the next
        // row leaves 7 and is moved to the top edge.
        QTest::newRow("partly above, bar reachable") << QRect(50, -12, 300, 200) << QPoint(50, -12);
        QTest::newRow("bar above the top") << QRect(50, -13, 300, 200) << QPoint(50, 0);
        // The right screen begins at y = 200, so a bar at 100 lies above it. Only y changes; x
        // already fits.
        QTest::newRow("bar under the right screen's top, over nothing")
            << QRect(1500, 100, 300, 200) << QPoint(1500, 200);
        // The right edge is at -261 + 300 = 39. At least 40 pixels of the bar's width must be on a
        // screen, as the next row shows.
        QTest::newRow("only 39 pixels of the bar on") << QRect(-261, 50, 300, 200) << QPoint(0, 50);
        QTest::newRow("40 pixels of the bar on") << QRect(-260, 50, 300, 200) << QPoint(-260, 50);
        // Moved to the last place that fits on the right screen: 1024 + 1000 - 300 = 1724 and 200
        // + 1000 - 200 = 1000.
        QTest::newRow("far right and down") << QRect(9000, 9000, 300, 200) << QPoint(1724, 1000);
        // A window that cannot fit goes to the screen's top left corner, so its title bar can be
        // reached.
        QTest::newRow("larger than the screen") << QRect(-5000, 50, 3000, 2000) << QPoint(0, 0);
    }

    void reachablePlaces() {
        QFETCH(QRect, frame);
        QFETCH(QPoint, at);
        const QList<QRect> screens{QRect(0, 0, 1024, 768), QRect(1024, 200, 1000, 1000)};
        QCOMPARE(reachablePlace(frame, 20, screens), at);
        // With no screens to measure against, the place is left alone.
        QCOMPARE(reachablePlace(frame, 20, {}), frame.topLeft());
    }

    void size() {
        QWidget w;
        // Height first: 4500 / 15 = 300 and 6000 / 15 = 400. Saving the window after it is shown
        // must give the same text again.
        ApplyFormSize(&w, QStringLiteral(" 4500. 6000"));
        QCOMPARE(w.frameGeometry().size(), QSize(400, 300));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        SaveFormSize(*settings_, QStringLiteral("BowlMaster"), &w);
        QCOMPARE(settings_->read(QStringLiteral("FRMSizeSet"), QStringLiteral("BowlMaster")),
                 QStringLiteral(" 4500. 6000"));

    }

    // The stored size is the outer one: height, then width, each rounded to
    // the nearest pixel and at most the desktop and the frame around it.
    // Offscreen the desktop is one 800 × 800 screen and a shown window's
    // frame 2 pixels on every side; the window is at 400 × 300 before.
    void oddSizeTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("frame");
        const QString huge(80, QLatin1Char('9'));
        QTest::newRow("no point: unchanged") << "4500" << QSize(400, 300);
        // 4507 / 15 = 300.47 goes down to 300 and 6008 / 15 = 400.53 goes up to 401.
        QTest::newRow("to the nearest pixel") << " 4507. 6008" << QSize(401, 300);
        QTest::newRow("the whole desktop") << " 12000. 12000" << QSize(800, 800);
        // 12060 / 15 = 804 is the desktop's 800 and 2 pixels of frame on both sides, the largest
        // size allowed.
        QTest::newRow("the desktop and the frame") << " 12060. 12060" << QSize(804, 804);
        QTest::newRow("beyond: the desktop and the frame") << " 12075. 99000" << QSize(804, 804);
        // A negative width leaves no inner area, only the frame's 2 + 2 pixels; the huge height is
        // held at 804.
        QTest::newRow("huge height, negative width") << huge + ".-5" << QSize(4, 804);
        QTest::newRow("negative height, huge width") << "-4500." + huge << QSize(804, 4);
        QTest::newRow("letters") << "abc.def" << QSize(4, 4);
    }

    void oddSizeTexts() {
        QFETCH(QString, text);
        QFETCH(QSize, frame);
        QWidget w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Gives the rows a known start, so the one without a point can show that nothing changes.
        ApplyFormSize(&w, QStringLiteral(" 4500. 6000"));
        QCOMPARE(w.frameGeometry().size(), QSize(400, 300));
        ApplyFormSize(&w, text);
        QCOMPARE(w.frameGeometry().size(), frame);
    }

    // Closed maximised: the normal place and size are stored and the window
    // is back in the normal state.
    void maximisedWindow() {
        QWidget w;
        w.setGeometry(100, 50, 300, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Taken before maximising, as this is the geometry the two saves must store.
        const QRect normal = w.frameGeometry();
        w.showMaximized();
        QTRY_VERIFY(w.isMaximized());
        SaveFormPos(*settings_, QStringLiteral("BowlMaster"), &w);
        SaveFormSize(*settings_, QStringLiteral("BowlMaster"), &w);
        QVERIFY(!w.isMaximized());
        // The fixed blanks in the expected text stand for the sign position, so this form holds
        // only for values that are not negative.
        QCOMPARE(pos(*settings_, QStringLiteral("BowlMaster")),
                 QStringLiteral(" %1. %2").arg(normal.top() * 15).arg(normal.left() * 15));
        QCOMPARE(settings_->read(QStringLiteral("FRMSizeSet"), QStringLiteral("BowlMaster")),
                 QStringLiteral(" %1. %2").arg(normal.height() * 15).arg(normal.width() * 15));

        QWidget again;
        LoadFormPos(*settings_, QStringLiteral("BowlMaster"), &again);
        LoadFormSize(*settings_, QStringLiteral("BowlMaster"), &again);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.frameGeometry(), normal);
        QVERIFY(!again.isMaximized());
    }

    // The place is half the space left over, halves going to the even number, and not below 0 when
    // the window is larger than the desktop.
    void centring_data() {
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("plain") << QSize(1920, 1080) << QSize(800, 600) << QPoint(560, 240);
        QTest::newRow("half to even, down")
            << QSize(1000, 1001) << QSize(400, 500) << QPoint(300, 250); // 250.5
        QTest::newRow("half to even, up")
            << QSize(1000, 1003) << QSize(400, 500) << QPoint(300, 252); // 251.5
        QTest::newRow("left half to even")
            << QSize(1001, 600) << QSize(500, 200) << QPoint(250, 200); // 250.5
        QTest::newRow("larger than the desktop")
            << QSize(800, 600) << QSize(1000, 900) << QPoint(0, 0);
        QTest::newRow("wider only") << QSize(800, 600) << QSize(1000, 100) << QPoint(0, 250);
    }

    void centring() {
        QFETCH(QSize, desktop);
        QFETCH(QSize, window);
        QFETCH(QPoint, at);
        const auto [left, top] =
            centredPosition(desktop.width(), desktop.height(), window.width(), window.height());
        QCOMPARE(QPoint(left, top), at);
    }

    void centreOnDesktop() {
        QWidget w;
        w.resize(301, 201);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        CentreOnDesktop(&w);
        // QRect::right() and bottom() are the last pixel inside, hence the + 1 below. On an 800 ×
        // 800 screen with a 2-pixel frame the left is (800 - 305) / 2 = 247.5, rounded to 248.
        const QRect desk = QGuiApplication::primaryScreen()->geometry();
        const auto [left, top] =
            centredPosition(desk.right() + 1, desk.bottom() + 1, w.frameGeometry().width(),
                            w.frameGeometry().height());
        QCOMPARE(w.pos(), QPoint(left, top));
        QCOMPARE(w.size(), QSize(301, 201));
    }

    // The real boxes: title, buttons, default, icon, text as given.
    void messageBoxes() {
        QtUi ui;
        QString seenTitle, seenText;
        // Starts as an icon that none of the checks expect, so the value has to come from a real
        // box.
        QMessageBox::Icon seenIcon = QMessageBox::Warning;
        int seenButtons = 0;
        QPushButton* seenDefault = nullptr;
        bool seenDefaultIsYes = false;
        auto checkAndPress = [&](QMessageBox::StandardButton press) {
            // Set before the box opens, since ask() and message() block. The timer fires in the
            // box's own event loop. press is captured by value because checkAndPress has returned
            // by then.
            QTimer::singleShot(0, [&, press] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                seenTitle = box->windowTitle();
                seenText = box->text();
                seenIcon = box->icon();
                seenButtons = int(box->standardButtons());
                seenDefault = box->defaultButton();
                // Compared while the box is still open, because button() needs it.
                seenDefaultIsYes = seenDefault && seenDefault == box->button(QMessageBox::Yes);
                QCOMPARE(box->textFormat(), Qt::PlainText);
                // Closes the box and lets the blocked call return.
                box->button(press)->click();
            });
        };

        // The tags are there to show that the text is passed on as plain text and not read as
        // markup.
        const QString text =
            QStringLiteral("新規データです。\nゲームデータを新規登録しますか？ <b>x</b>");
        checkAndPress(QMessageBox::No);
        QVERIFY(!ui.ask(text));
        QCOMPARE(seenTitle, QStringLiteral("Pinvora"));
        QCOMPARE(seenText, text);
        QCOMPARE(seenIcon, QMessageBox::NoIcon);
        QCOMPARE(seenButtons, int(QMessageBox::Yes | QMessageBox::No));
        QVERIFY(seenDefaultIsYes);

        checkAndPress(QMessageBox::Yes);
        QVERIFY(ui.ask(QStringLiteral("q"), Ui::Icon::Question));
        QCOMPARE(seenIcon, QMessageBox::Question);

        checkAndPress(QMessageBox::Ok);
        ui.message(QStringLiteral("データはありません。"));
        QCOMPARE(seenTitle, QStringLiteral("Pinvora"));
        QCOMPARE(seenText, QStringLiteral("データはありません。"));
        QCOMPARE(seenIcon, QMessageBox::NoIcon);
        QCOMPARE(seenButtons, int(QMessageBox::Ok));

        // Two clock readings cannot be equal, so a few seconds' difference is allowed.
        QVERIFY(qAbs(ui.now().secsTo(QDateTime::currentDateTime())) < 5);
        ui.beep();
    }
};

// Creates the application object before the test object runs; widgets and screens cannot be used
// without it.
QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
