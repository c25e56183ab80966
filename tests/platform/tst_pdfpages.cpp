// The one writer of PDF pages: blocks run on to new A4 pages when they do
// not fit, the file is a PDF with as many pages as were begun, and a file
// that cannot be written is said so before anything is drawn.
#include "platform/widgets/PdfPages.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using pinvora::platform::PdfPages;

namespace {

// The pages of a PDF file, by its page objects.
int pagesIn(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    if (!data.startsWith("%PDF-"))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(QString::fromLatin1(data).count(page));
}

} // namespace

class TestPdfPages : public QObject {
    Q_OBJECT
private slots:
    void blocksRunOnToNewPages_data();
    void blocksRunOnToNewPages();
    void unwritableFile();
};

void TestPdfPages::blocksRunOnToNewPages_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("pages");
    QTest::newRow("a few rows") << 10 << 0 << 1;
    QTest::newRow("rows over three pages") << 150 << 0 << 3;
    // two pictures of 115 mm a page (267 mm of an A4 page inside its margins)
    QTest::newRow("pictures") << 0 << 6 << 3;
    QTest::newRow("rows, then pictures on a page of their own") << 10 << 2 << 2;
}

void TestPdfPages::blocksRunOnToNewPages() {
    QFETCH(int, rows);
    QFETCH(int, pictures);
    QFETCH(int, pages);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    PdfPages pdf(path, QStringLiteral("分析 Analysis"));
    QVERIFY(pdf.isOpen());
    std::vector<std::pair<QString, QString>> lines;
    for (int i = 0; i < rows; ++i)
        lines.emplace_back(QStringLiteral("ストライク率 %1").arg(i), QStringLiteral("12 / 40（30.00%）"));
    pdf.rows(lines);
    if (rows > 0 && pictures > 0)
        pdf.newPage();
    int drawn = 0;
    for (int i = 0; i < pictures; ++i)
        pdf.picture(115, [&drawn](QPainter& p, const QRectF& box) {
            QVERIFY(box.width() > box.height());
            p.drawRect(box);
            ++drawn;
        });
    QCOMPARE(drawn, pictures);
    QCOMPARE(pdf.pageCount(), pages);
    QVERIFY(pdf.finish());
    QCOMPARE(pagesIn(path), pages);
}

void TestPdfPages::unwritableFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
    PdfPages pdf(path, QStringLiteral("x"));
    QVERIFY(!pdf.isOpen());
    pdf.paragraph(QStringLiteral("nothing happens"));
    QVERIFY(!pdf.finish());
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestPdfPages)
#include "tst_pdfpages.moc"
