// The pin button: a click advances the state and only then notifies; code
// that sets the state changes the picture and notifies nobody.

#include "resources/Bitmaps.h"
#include "sheet/widgets/PinButton.h"

#include <QSignalSpy>
#include <QTest>

using pinvora::sheet::PinButton;

// Qt Test runs the private slots in declaration order and finds the data slot by its _data suffix,
// so rename that pair together.
class TestPinButton : public QObject {
    Q_OBJECT
private slots:
    void clickCyclesThroughThreeStates();
    void notifiesAfterTheStateHasAdvanced();
    void settingTheStateDoesNotNotify();
    void outOfRangeStateStands();
    void showsThePictureOfItsState_data();
    void showsThePictureOfItsState();
};

void TestPinButton::clickCyclesThroughThreeStates() {
    PinButton b;
    // mouseClick without a position aims at the widget's centre, so the button gets a definite
    // size first.
    b.resize(18, 32);
    QCOMPARE(b.state(), 1);
    // The third click wraps from 3 to 1, and the fourth shows that the cycle goes on from there.
    const int expected[] = {2, 3, 1, 2};
    for (int want : expected) {
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(b.state(), want);
    }
}

void TestPinButton::notifiesAfterTheStateHasAdvanced() {
    PinButton b;
    b.resize(18, 32);
    QList<int> seen;
    // Listeners of clicked() see the new state as well.
    QList<int> seenByClicked;
    // The state is read inside the handler, during the click. A notification sent before the
    // advance would record 1, 2 instead of 2, 3.
    QObject::connect(&b, &PinButton::notified, &b, [&] { seen << b.state(); });
    QObject::connect(&b, &QAbstractButton::clicked, &b, [&] { seenByClicked << b.state(); });
    QTest::mouseClick(&b, Qt::LeftButton);
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(seen, (QList<int>{2, 3}));
    QCOMPARE(seenByClicked, (QList<int>{2, 3}));
}

void TestPinButton::settingTheStateDoesNotNotify() {
    PinButton b;
    QSignalSpy notified(&b, &PinButton::notified);
    QSignalSpy clicked(&b, &QAbstractButton::clicked);
    b.setState(3);
    b.setState(2);
    QCOMPARE(b.state(), 2);
    QCOMPARE(notified.count(), 0);
    QCOMPARE(clicked.count(), 0);
}

void TestPinButton::outOfRangeStateStands() {
    PinButton b;
    // Starting from 3 makes the fall to 1 visible; a new button is already at 1.
    b.setState(3);
    b.setState(0);
    QCOMPARE(b.state(), 1);
    b.setState(7);
    QCOMPARE(b.state(), 1);
}

void TestPinButton::showsThePictureOfItsState_data() {
    QTest::addColumn<int>("state");
    QTest::newRow("standing") << 1;
    QTest::newRow("first ball") << 2;
    QTest::newRow("second ball") << 3;
}

void TestPinButton::showsThePictureOfItsState() {
    QFETCH(int, state);
    PinButton b;
    b.resize(18, 32);
    b.setState(state);
    // QImage comparison needs equal formats and sizes, so both sides become RGB32 and the picture
    // is scaled to the button.
    const QImage shown = b.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture =
        pinvora::resources::pinPicture(state).toImage().scaled(b.size()).convertToFormat(
            QImage::Format_RGB32);
    QCOMPARE(shown, picture);
    // The match proves little if pictures look alike, so state 2, for example, must also differ
    // from 1 and 3.
    for (int other = 1; other <= 3; ++other) {
        if (other == state)
            continue;
        const QImage otherPicture =
            pinvora::resources::pinPicture(other).toImage().scaled(b.size()).convertToFormat(
                QImage::Format_RGB32);
        QVERIFY(shown != otherPicture);
    }
}

QTEST_MAIN(TestPinButton)
#include "tst_pinbutton.moc"
