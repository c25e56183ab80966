#pragma once
// PdfPages: one small writer of printable PDF documents (Qt's PDF writer),
// shared by every window that saves its figures as a PDF file (the
// analysis; a league book can use it the same way).
//
// The document is a run of A4 portrait pages with margins of 15 mm. What is
// added goes below what came before; a block that does not fit on what is
// left of the page starts the next one. Texts are drawn in the program's
// Gothic font (platform/widgets/Fonts.h), so Japanese and English alike.
//
//   PdfPages pdf(path, title);          // the document's title, also its
//   if (!pdf.isOpen()) ...               // metadata; false: cannot write
//   pdf.heading(tr("..."));             // a bold line, kept with what follows
//   pdf.paragraph(text);                // wrapped to the page's width
//   pdf.rows({{caption, value}, ...});   // two columns: caption, value;
//                                        // long lists run on over pages
//   pdf.picture(heightMm, draw);         // draw(painter, rect) paints into a
//                                        // box the page's width, heightMm tall
//   pdf.newPage();
//   if (!pdf.finish()) ...               // false: the file was not written
//
// Units: millimetres for heights given by the caller; the painter handed to
// a picture works in device pixels of the rectangle given. Nothing is
// drawn after finish(). pageCount() counts the pages begun so far.

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QPdfWriter;
class QRectF;

namespace pinvora::platform {

class PdfPages {
public:
    PdfPages(const QString& path, const QString& title);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    bool isOpen() const { return open_; }
    int pageCount() const { return pages_; }

    void heading(const QString& text);
    void paragraph(const QString& text);
    void rows(const std::vector<std::pair<QString, QString>>& rows);
    void picture(double heightMm, const std::function<void(QPainter&, const QRectF&)>& draw);
    void newPage();
    bool finish();

private:
    double mm(double v) const;        // millimetres in device pixels
    void room(double height);          // a new page unless height fits below
    double textHeight(const QString& text, bool bold) const;

    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    bool open_ = false;
    bool finished_ = false;
    int pages_ = 0;
    double y_ = 0; // where the next block starts, device pixels from the top
};

} // namespace pinvora::platform
