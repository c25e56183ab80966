// The pins of a rack: a click on a pin advances its state and only then
// notifies; the later of two overlapping pins takes the click; a press off
// the pins goes on to the parent; code that sets a state changes the
// picture and notifies nobody.

#include "resources/Bitmaps.h"
#include "sheet/widgets/RackPins.h"

#include <QSignalSpy>
#include <QTest>

using pinvora::sheet::RackPins;

namespace {

// Pin p at (20 * (p - 1), 0), 18 x 32, except pin 2, which overlaps pin 1's
// right edge by two pixels.
std::array<QRect, 10> places() {
    std::array<QRect, 10> r;
    for (int p = 1; p <= 10; ++p)
        r[p - 1] = QRect(20 * (p - 1), 0, 18, 32);
    // Only the left edge moves, so pin 2 keeps its width of 18 and now ends at x 33.
    r[1].moveLeft(16);
    return r;
}

// The point is in the widget's own coordinates, the ones pinRect() and pinAt() use, and the press
// and the release both land on it.
void click(RackPins& pins, const QPoint& at) {
    QTest::mouseClick(&pins, Qt::LeftButton, {}, at);
}

} // namespace

// Every test builds its own RackPins, so no state carries over from one to the next.
class TestRackPins : public QObject {
    Q_OBJECT
private slots:
    void placesInTheParent();
    void clickCyclesThroughThreeStates();
    void notifiesAfterTheStateHasAdvanced();
    void laterPinTakesTheOverlap();
    void pressOffThePinsGoesToTheParent();
    void settingTheStateDoesNotNotify();
    void outOfRangeStateStands();
    void showsThePictureOfItsState_data();
    void showsThePictureOfItsState();
};

void TestRackPins::placesInTheParent() {
    QWidget parent;
    // Declared after its parent, so it is destroyed first and leaves the parent's list of
    // children; in the other order the parent would delete an object on the stack.
    RackPins pins(&parent);
    auto r = places();
    for (QRect& place : r)
        place.translate(5, 7);
    pins.setPlaces(r);
    // The widget covers the rectangle around all ten places: pin 10 ends at 180 + 18 = 198, and
    // the whole is shifted by (5, 7).
    QCOMPARE(pins.geometry(), QRect(5, 7, 198, 32));
    QCOMPARE(pins.place(3), QRect(45, 7, 18, 32));
    // place() answers in the parent's coordinates and pinRect() in the widget's own, so they
    // differ by the widget's corner: 45 - 5 = 40 and 7 - 7 = 0.
    QCOMPARE(pins.pinRect(3), QRect(40, 0, 18, 32));
}

void TestRackPins::clickCyclesThroughThreeStates() {
    RackPins pins;
    pins.setPlaces(places());
    QCOMPARE(pins.state(5), 1);
    // The fourth click checks that the cycle goes on after wrapping from 3 to 1.
    const int expected[] = {2, 3, 1, 2};
    for (int want : expected) {
        click(pins, pins.pinRect(5).center());
        QCOMPARE(pins.state(5), want);
    }
    QCOMPARE(pins.state(4), 1);
    QCOMPARE(pins.state(6), 1);
}

void TestRackPins::notifiesAfterTheStateHasAdvanced() {
    RackPins pins;
    pins.setPlaces(places());
    QList<int> seen;
    // The handler reads the state while it is being notified and packs it with the pin: 72 is pin
    // 7 in state 2, 102 is pin 10 in state 2. A signal sent before the advance would give 71.
    QObject::connect(&pins, &RackPins::pinClicked, &pins,
                     [&](int pin) { seen << pin * 10 + pins.state(pin); });
    click(pins, pins.pinRect(7).center());
    click(pins, pins.pinRect(7).center());
    click(pins, pins.pinRect(10).center());
    QCOMPARE(seen, (QList<int>{72, 73, 102}));
}

void TestRackPins::laterPinTakesTheOverlap() {
    RackPins pins;
    pins.setPlaces(places());
    click(pins, QPoint(17, 10)); // pin 1 spans 0..17, pin 2 16..33
    QCOMPARE(pins.state(1), 1);
    QCOMPARE(pins.state(2), 2);
    QCOMPARE(pins.pinAt(QPoint(15, 10)), 1);
    // The places end at y 31, so y 40 is on no pin, which pinAt() reports as 0.
    QCOMPARE(pins.pinAt(QPoint(18, 40)), 0);
    // Released on another pin: no click.
    QTest::mousePress(&pins, Qt::LeftButton, {}, pins.pinRect(4).center());
    QTest::mouseRelease(&pins, Qt::LeftButton, {}, pins.pinRect(5).center());
    QCOMPARE(pins.state(4), 1);
    QCOMPARE(pins.state(5), 1);
    // The right button clicks nothing.
    QTest::mouseClick(&pins, Qt::RightButton, {}, pins.pinRect(4).center());
    QCOMPARE(pins.state(4), 1);
}

void TestRackPins::pressOffThePinsGoesToTheParent() {
    class Parent : public QWidget {
    public:
        int presses = 0;

    protected:
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } parent;
    RackPins pins(&parent);
    auto r = places();
    r[9].moveTop(40); // a gap below pins 1-9
    pins.setPlaces(r);
    QSignalSpy clicked(&pins, &RackPins::pinClicked);
    // Pin 10 now reaches down to y 71 and the widget with it, so this point is inside the widget
    // but below pin 1.
    click(pins, QPoint(5, 50));
    QCOMPARE(parent.presses, 1);
    QCOMPARE(clicked.count(), 0);
    click(pins, pins.pinRect(1).center());
    // The count stays at 1 because a press on a pin is taken by the widget and does not travel up.
    QCOMPARE(parent.presses, 1);
    QCOMPARE(clicked.count(), 1);
}

void TestRackPins::settingTheStateDoesNotNotify() {
    RackPins pins;
    QSignalSpy clicked(&pins, &RackPins::pinClicked);
    pins.setState(3, 3);
    pins.setState(3, 2);
    QCOMPARE(pins.state(3), 2);
    QCOMPARE(clicked.count(), 0);
}

void TestRackPins::outOfRangeStateStands() {
    RackPins pins;
    // Starting from 3 shows that a state of 0 stands the pin instead of leaving it as it was.
    pins.setState(1, 3);
    pins.setState(1, 0);
    QCOMPARE(pins.state(1), 1);
    pins.setState(1, 7);
    QCOMPARE(pins.state(1), 1);
}

void TestRackPins::showsThePictureOfItsState_data() {
    QTest::addColumn<int>("state");
    QTest::newRow("standing") << 1;
    QTest::newRow("first ball") << 2;
    QTest::newRow("second ball") << 3;
}

void TestRackPins::showsThePictureOfItsState() {
    QFETCH(int, state);
    RackPins pins;
    pins.setPlaces(places());
    pins.setState(6, state);
    const QRect r = pins.pinRect(6);
    // Both images are brought to one format because QImage's comparison also looks at the format,
    // not just the pixels.
    const QImage shown = pins.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(r);
    for (int other = 1; other <= 3; ++other) {
        const QImage picture =
            pinvora::resources::pinPicture(other).toImage().convertToFormat(QImage::Format_RGB32);
        // The match must hold for the pin's own state and fail for the other two, so three
        // identical pictures would not pass.
        QCOMPARE(shown == picture, other == state);
    }
}

// Widgets need the QApplication that this main creates.
QTEST_MAIN(TestRackPins)
#include "tst_rackpins.moc"
