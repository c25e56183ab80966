// The windows' frame box: its top line runs through the middle of the
// caption, the caption breaks the line, and a highlight fills only its area.

#include "platform/widgets/Fonts.h"
#include "platform/widgets/FrameBox.h"

#include <QImage>
#include <QTest>

using pinvora::platform::FrameBox;

class TestFrameBox : public QObject {
    Q_OBJECT
private slots:
    void lineThroughTheCaption();
    void highlightFillsItsArea();
};

namespace {

QImage drawn(FrameBox& box) {
    QImage image(box.size(), QImage::Format_RGB32);
    image.fill(Qt::red);
    box.render(&image);
    return image;
}

const QRgb kLine = qRgb(128, 128, 128);

} // namespace

void TestFrameBox::lineThroughTheCaption() {
    FrameBox box(QStringLiteral("集計オプション"));
    box.setFont(pinvora::platform::gothicFont(9));
    box.resize(200, 100);
    const QImage image = drawn(box);
    const QFontMetrics fm(box.font());
    const int lineTop = fm.height() / 2;
    // The top line is the caption's middle row, left of it and right of it.
    QCOMPARE(image.pixel(2, lineTop), kLine);
    QCOMPARE(image.pixel(190, lineTop), kLine);
    QVERIFY(image.pixel(190, lineTop - 1) != kLine);
    QVERIFY(image.pixel(190, lineTop + 1) != kLine);
    // The caption's own background breaks it.
    QVERIFY(image.pixel(8, lineTop) != kLine);
    // The other three sides.
    QCOMPARE(image.pixel(0, 50), kLine);
    QCOMPARE(image.pixel(199, 50), kLine);
    QCOMPARE(image.pixel(100, 99), kLine);
}

void TestFrameBox::highlightFillsItsArea() {
    FrameBox box(QStringLiteral("10Frame"));
    box.resize(120, 80);
    const QColor yellow(255, 232, 128);
    box.setHighlight(QRect(40, 20, 30, 30), yellow);
    QCOMPARE(box.highlight(), QRect(40, 20, 30, 30));
    const QImage image = drawn(box);
    QCOMPARE(image.pixel(40, 20), yellow.rgb());
    QCOMPARE(image.pixel(69, 49), yellow.rgb());
    QVERIFY(image.pixel(39, 20) != yellow.rgb());
    QVERIFY(image.pixel(70, 49) != yellow.rgb());
    box.setHighlight({}, yellow);
    QVERIFY(drawn(box).pixel(50, 30) != yellow.rgb());
}

QTEST_MAIN(TestFrameBox)
#include "tst_framebox.moc"
