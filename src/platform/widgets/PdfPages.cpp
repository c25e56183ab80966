/*
 * Lays text, rows and pictures out from top to bottom on A4 pages, through one QPainter on a
 * QPdfWriter. The constructor opens the painter and writes the title as the first heading. From
 * then on y_ holds where the next block starts: a block finds its height, asks room() for the
 * space, draws itself and moves y_ on. If the painter could not begin, or after finish(), the
 * adding methods return without drawing.
 */
#include "platform/widgets/PdfPages.h"

#include "platform/widgets/Fonts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace pinvora::platform {

namespace {

constexpr int kResolution = 300; // dots per inch of the page
constexpr double kMarginMm = 15;
constexpr double kGapMm = 2.5;   // between two blocks
constexpr int kTextPoints = 9;
constexpr int kHeadingPoints = 12;

} // namespace

PdfPages::PdfPages(const QString& path, const QString& title)
    : writer_(std::make_unique<QPdfWriter>(path)), painter_(std::make_unique<QPainter>()) {
    writer_->setResolution(kResolution);
    writer_->setTitle(title);
    writer_->setCreator(QStringLiteral("Pinvora"));
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                       QPageLayout::Millimeter));
    // The layout is set before begin(), which starts the first page with it. On failure pages_
    // stays 0.
    open_ = painter_->begin(writer_.get());
    if (open_) {
        pages_ = 1;
        heading(title);
    }
}

// Ends the document for a caller who did not; the painter has to end while the writer still
// exists.
PdfPages::~PdfPages() {
    finish();
}

double PdfPages::mm(double v) const {
    // At 300 dots per inch a margin of 15 mm is about 177 pixels.
    return v * kResolution / 25.4;
}

void PdfPages::newPage() {
    if (!open_ || finished_)
        return;
    writer_->newPage();
    ++pages_;
    y_ = 0;
}

void PdfPages::room(double height) {
    const double pageHeight = painter_->viewport().height();
    // With y_ at 0 the page is still empty: a block taller than a page is drawn there, without
    // leaving a blank page before it.
    if (y_ > 0 && y_ + height > pageHeight)
        newPage();
}

double PdfPages::textHeight(const QString& text, bool bold) const {
    const QFont font = gothicFont(bold ? kHeadingPoints : kTextPoints, bold);
    // Measured for the writer, so that heights are in the page's pixels and not the screen's.
    const QFontMetricsF m(font, writer_.get());
    // The height of 1e9 sets no practical limit; only the width makes the text wrap.
    const QRectF r = m.boundingRect(QRectF(0, 0, painter_->viewport().width(), 1e9),
                                    Qt::TextWordWrap, text);
    return r.height();
}

void PdfPages::heading(const QString& text) {
    if (!open_ || finished_)
        return;
    const double h = textHeight(text, true);
    // a heading is kept with at least a few lines of what follows
    room(h + mm(20));
    painter_->setFont(gothicFont(kHeadingPoints, true));
    painter_->drawText(QRectF(0, y_, painter_->viewport().width(), h), Qt::TextWordWrap, text);
    y_ += h + mm(kGapMm);
}

void PdfPages::paragraph(const QString& text) {
    if (!open_ || finished_)
        return;
    const double h = textHeight(text, false);
    room(h);
    painter_->setFont(gothicFont(kTextPoints));
    painter_->drawText(QRectF(0, y_, painter_->viewport().width(), h), Qt::TextWordWrap, text);
    y_ += h + mm(kGapMm);
}

void PdfPages::rows(const std::vector<std::pair<QString, QString>>& rows) {
    if (!open_ || finished_)
        return;
    const QFont font = gothicFont(kTextPoints);
    const QFontMetricsF m(font, writer_.get());
    const double width = painter_->viewport().width();
    double captionWidth = 0;
    for (const auto& [caption, value] : rows)
        captionWidth = std::max(captionWidth, m.horizontalAdvance(caption));
    // The widest caption plus a gap of 4 mm, but at most 45 % of the width, so that one long
    // caption leaves room for the values.
    captionWidth = std::min(captionWidth + mm(4), width * 0.45);
    const double line = m.height() * 1.25;
    painter_->setFont(font);
    for (const auto& [caption, value] : rows) {
        // Asked for each row, so a long list breaks between two rows and goes on at the top of the
        // next page.
        room(line);
        painter_->drawText(QRectF(0, y_, captionWidth, line), Qt::AlignVCenter, caption);
        painter_->drawText(QRectF(captionWidth, y_, width - captionWidth, line), Qt::AlignVCenter,
                           value);
        y_ += line;
    }
    y_ += mm(kGapMm);
}

void PdfPages::picture(double heightMm, const std::function<void(QPainter&, const QRectF&)>& draw) {
    if (!open_ || finished_)
        return;
    const double h = mm(heightMm);
    room(h);
    const QRectF box(0, y_, painter_->viewport().width(), h);
    // Pen, font or transformation set by draw must not carry over into the blocks that follow.
    painter_->save();
    draw(*painter_, box);
    painter_->restore();
    y_ += h + mm(kGapMm);
}

bool PdfPages::finish() {
    if (!open_ || finished_)
        return open_ && finished_;
    finished_ = true;
    return painter_->end();
}

} // namespace pinvora::platform
