// The bitmaps come out of the static resource library with their sizes and
// the shapes the marks and pin pictures stand for.

#include "resources/Bitmaps.h"

#include <QImage>
#include <QtTest>

using namespace pinvora::resources;

namespace {

// Each channel must be under 64 and the pixel fully opaque. Channel values from 64 to 192 are
// neither black nor white, so a washed-out pixel matches neither test.
bool isBlack(QRgb c) {
    return qAlpha(c) == 255 && qRed(c) < 64 && qGreen(c) < 64 && qBlue(c) < 64;
}

bool isWhite(QRgb c) {
    return qAlpha(c) == 255 && qRed(c) > 192 && qGreen(c) > 192 && qBlue(c) > 192;
}

bool isRed(QRgb c) {
    return qAlpha(c) == 255 && qRed(c) > 160 && qGreen(c) < 80 && qBlue(c) < 80;
}

// Equal channels from 65 to 223 count as grey. The range overlaps isWhite, so a light grey of 200
// satisfies both tests, while no pixel can be both grey and black.
bool isGrey(QRgb c) {
    return qAlpha(c) == 255 && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 64 &&
           qRed(c) < 224;
}

int countPixels(const QImage& img, bool (*pred)(QRgb)) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += pred(img.pixel(x, y)) ? 1 : 0;
    return n;
}

// One common format lets pixel() give comparable alpha and colour values, and lets the whole-image
// comparison in glyphShapes depend on pixels, not on how each pixmap was stored.
QImage image(const QPixmap& pm) {
    return pm.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestBitmaps : public QObject {
    Q_OBJECT

private slots:
    void glyphSizes();
    void glyphShapes();
    void unknownNumbersGiveNull();
    void pinPictures();
    void icons();
};

void TestBitmaps::glyphSizes() {
    // Glyph numbers run from 101 to 114 without gaps. The last one, the dash, is one column
    // narrower than the others.
    for (int n = 101; n <= 114; ++n) {
        const QPixmap pm = markGlyph(n);
        QVERIFY2(!pm.isNull(), qPrintable(QString::number(n)));
        QCOMPARE(pm.size(), n == 114 ? QSize(18, 19) : QSize(19, 19));
        // Black on white, nothing else.
        const QImage img = image(pm);
        QVERIFY(countPixels(img, isBlack) > 0);
        // No pixel can pass both tests, so the two counts reach the full area, 19 * 19 = 361 for
        // most glyphs, only if every pixel is opaque and clearly black or white.
        QCOMPARE(countPixels(img, isBlack) + countPixels(img, isWhite), img.width() * img.height());
    }
}

void TestBitmaps::glyphShapes() {
    const QImage strike = image(markGlyph(113));
    QVERIFY(isBlack(strike.pixel(9, 9)));
    QVERIFY(isBlack(strike.pixel(2, 9)));
    QVERIFY(isBlack(strike.pixel(16, 9)));
    for (QPoint p :
         {QPoint(0, 0), QPoint(18, 0), QPoint(0, 18), QPoint(18, 18), QPoint(9, 2), QPoint(9, 16)})
        QVERIFY2(isWhite(strike.pixel(p)), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));

    // The spare is filled below the diagonal from (18,0) to (0,18), where x + y = 18. The point
    // (8,8) has the sum 16 and so lies just on the white side.
    const QImage spare = image(markGlyph(112));
    QVERIFY(isBlack(spare.pixel(17, 17)));
    QVERIFY(isBlack(spare.pixel(18, 0)));
    QVERIFY(isBlack(spare.pixel(0, 18)));
    QVERIFY(isWhite(spare.pixel(1, 1)));
    QVERIFY(isWhite(spare.pixel(8, 8)));

    const QImage dash = image(markGlyph(114));
    QVERIFY(isBlack(dash.pixel(9, 9)));
    QVERIFY(isWhite(dash.pixel(9, 3)));
    QVERIFY(isWhite(dash.pixel(9, 15)));
    QVERIFY(isWhite(dash.pixel(1, 9)));

    // The digits and letters are drawn away from the edges.
    for (int n = 101; n <= 111; ++n) {
        const QImage img = image(markGlyph(n));
        // One index walks all four edges because these glyphs are 19 by 19. The spare is left out
        // since its black reaches the corners, and the dash has no column 18.
        for (int i = 0; i < 19; ++i) {
            QVERIFY(isWhite(img.pixel(i, 0)) && isWhite(img.pixel(i, 18)));
            QVERIFY(isWhite(img.pixel(0, i)) && isWhite(img.pixel(18, i)));
        }
    }
    // Distinct pictures for distinct numbers.
    for (int a = 101; a <= 113; ++a)
        for (int b = a + 1; b <= 113; ++b)
            QVERIFY(image(markGlyph(a)) != image(markGlyph(b)));
}

void TestBitmaps::unknownNumbersGiveNull() {
    // The numbers tried are zero and the neighbours of each valid range: 101 to 114 for glyphs, 1
    // to 3 for pins.
    QVERIFY(markGlyph(0).isNull());
    QVERIFY(markGlyph(100).isNull());
    QVERIFY(markGlyph(115).isNull());
    QVERIFY(pinPicture(0).isNull());
    QVERIFY(pinPicture(4).isNull());
}

void TestBitmaps::pinPictures() {
    for (int s = 1; s <= 3; ++s) {
        QVERIFY(!pinPicture(s).isNull());
        QCOMPARE(pinPicture(s).size(), QSize(18, 32));
    }
    const QImage standing = image(pinPicture(1));
    const QImage first = image(pinPicture(2));
    const QImage second = image(pinPicture(3));

    // Standing: outlined white pin with red bands and emblem.
    QVERIFY(countPixels(standing, isRed) >= 8);
    QVERIFY(countPixels(standing, isBlack) > 40);
    QVERIFY(isWhite(standing.pixel(8, 22)));
    QVERIFY(isWhite(standing.pixel(0, 0)));

    // Down on the first ball: a small black dot, the rest white.
    QVERIFY(isBlack(first.pixel(8, 20)));
    const int dot = countPixels(first, isBlack);
    QVERIFY(dot > 4 && dot < 40);
    // Black and white together must fill all 576 pixels, which rules out red bands or a dark
    // outline colour in this picture.
    QCOMPARE(dot + countPixels(first, isWhite), 18 * 32);

    // Down on the second ball: the same outline, filled grey.
    QVERIFY(isGrey(second.pixel(8, 22)));
    QVERIFY(countPixels(second, isGrey) > 60);
    QVERIFY(countPixels(second, isRed) >= 8);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 18; ++x)
            QCOMPARE(isBlack(second.pixel(x, y)), isBlack(standing.pixel(x, y)));
}

void TestBitmaps::icons() {
    const QIcon program = programIcon();
    QVERIFY(!program.isNull());
    const QImage p = image(program.pixmap(32, 32));
    QCOMPARE(p.size(), QSize(32, 32));
    QVERIFY(qAlpha(p.pixel(0, 0)) == 0);
    QVERIFY(countPixels(p, isRed) > 0);
    QVERIFY(countPixels(p, isWhite) > 40);
    const QRgb ball = p.pixel(28, 22);
    // The ball must be a dark blue: blue leads red by more than 40 yet stays under 160.
    QVERIFY(qBlue(ball) > qRed(ball) + 40 && qBlue(ball) < 160);

    const QIcon db = dbFileIcon();
    QVERIFY(!db.isNull());
    const QImage d = image(db.pixmap(32, 32));
    QCOMPARE(d.size(), QSize(32, 32));
    QVERIFY(qAlpha(d.pixel(0, 0)) == 0);
    QVERIFY(isGrey(d.pixel(6, 24)));
    QVERIFY(countPixels(d, isBlack) > 20); // the DBF label
}

// QPixmap needs a GUI application object, which this macro creates before running the slots.
QTEST_MAIN(TestBitmaps)
#include "tst_bitmaps.moc"
