/*
 * Lays a league's book out on pages and writes it as an A4 PDF. The writer sets up the file and
 * hands drawBook() a painter, the page area and a callback for new pages, so the layout does not
 * depend on the PDF writer. Drawing runs from top to bottom along one height, y, which the heading
 * and each table row move on. The chart comes before the table, and the table breaks across pages
 * with its titles repeated.
 */
#include "league/widgets/BookPdf.h"

#include "league/core/LeagueBookModel.h"
#include "league/core/LeagueMessages.h"
#include "platform/widgets/Fonts.h"
#include "stats/core/ChartScale.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace pinvora::league {

namespace {

using M = LeagueMessages;

constexpr double kMarginMm = 15;

// The chart of the average before each night inside box.
void drawCurve(QPainter& p, const QRectF& box, const Book& book) {
    const QList<QPointF> points = averageCurve(book, 400);
    // Pens, brush and font go back to the caller's on every way out, so each early return restores
    // first.
    p.save();
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(box);
    p.drawText(box.adjusted(10, 5, 0, 0), Qt::AlignLeft | Qt::AlignTop, M::chartTitle());
    if (points.isEmpty()) {
        p.restore();
        return;
    }
    double lo = points.first().y(), hi = lo;
    for (const QPointF& q : points) {
        lo = std::min(lo, q.y());
        hi = std::max(hi, q.y());
    }
    // The range is widened to whole tens: 163 to 178 becomes 160 to 180. A flat curve at 170 would
    // give 170 twice, so the top is kept at least ten higher, which also keeps the division below
    // from being by zero.
    lo = std::floor(lo / 10) * 10;
    hi = std::max(lo + 10, std::ceil(hi / 10) * 10);
    const QRectF plot = box.adjusted(box.width() * 0.08, box.height() * 0.15, -20, -40);
    const double first = points.first().x(), last = points.last().x();
    const auto at = [&](const QPointF& q) {
        // One point stands in the middle of the plot.
        const double x = last > first ? (q.x() - first) / (last - first) : 0.5;
        return QPointF(plot.left() + x * plot.width(),
                       plot.bottom() - (q.y() - lo) / (hi - lo) * plot.height());
    };
    p.setPen(QPen(Qt::gray, 1));
    // The labels by the axis rule of every chart (few: the chart is short).
    for (const stats::AxisTick& t : stats::ticksWithin(lo, hi, stats::axisStep(hi - lo, 3, true))) {
        // Only the height of the mapped point is used; the first night merely supplies an x.
        const double py = at(QPointF(first, t.value)).y();
        p.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
        p.drawText(QRectF(box.left(), py - 30, plot.left() - box.left() - 10, 60),
                   Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(t.label));
    }
    const QColor curve(20, 60, 160);
    if (points.size() == 1) {
        // A line of one point draws nothing: a marker in the curve's colour.
        p.setPen(QPen(curve, 1));
        p.setBrush(curve);
        p.drawEllipse(at(points.first()), 12.0, 12.0);
        p.restore();
        return;
    }
    QPainterPath path(at(points.first()));
    for (const QPointF& q : points)
        path.lineTo(at(q));
    p.setPen(QPen(curve, 4));
    p.drawPath(path);
    p.restore();
}

} // namespace

bool writeBookPdf(const QString& path, const League& l, const Book& book) {
    {
        // Tries whether the path can be written and closes the file again at the end of the block,
        // before the PDF writer opens it. Opening for writing empties a file that is already
        // there.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            return false;
    }
    QPdfWriter pdf(path);
    // Must equal the kPdfDpi from which drawBook() works out its line height, or the spacing would
    // no longer fit the fonts. It is set before painting begins.
    pdf.setResolution(kPdfDpi);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                  QPageLayout::Millimeter));
    pdf.setTitle(M::windowTitle() + QStringLiteral(" ") + l.name);
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    drawBook(
        p, p.viewport(), [&] { pdf.newPage(); }, l, book);
    return p.end();
}

int drawBook(QPainter& p, const QRect& page, const std::function<void()>& newPage, const League& l,
             const Book& book) {
    int pages = 1;
    const double w = page.width();
    QFont body = platform::gothicFont(9);
    QFont title = platform::gothicFont(14);
    title.setBold(true);
    // At 300 dpi this is 300 * 9 / 72 * 1.5, or 56.25 pixels.
    const double line = kPdfDpi * 9.0 / 72.0 * 1.5; // 9 pt, one and a half lines
    // Shared by the functions below: header() sets it to just under the heading, and row() moves
    // it down one line.
    double y = 0;

    const auto header = [&] {
        p.setFont(title);
        p.drawText(QRectF(0, 0, w, line * 2), Qt::AlignLeft | Qt::AlignVCenter,
                   M::windowTitle() + QStringLiteral("  ") + l.name);
        p.setFont(body);
        y = line * 2;
    };
    // Columns: the date wider, the numbers right-aligned.
    const double widths[NightsTable::kColumns] = {0.18, 0.11, 0.13, 0.14, 0.11, 0.16, 0.17};
    const auto row = [&](const std::array<QString, NightsTable::kColumns>& cells, bool bold) {
        QFont f = body;
        f.setBold(bold);
        p.setFont(f);
        double x = 0;
        for (int c = 0; c < NightsTable::kColumns; ++c) {
            const double cw = widths[c] * w;
            // Twenty pixels stay free at the right of each cell, so a right-aligned number does
            // not touch the next column.
            p.drawText(QRectF(x, y, cw - 20, line),
                       (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                       cells[size_t(c)]);
            x += cw;
        }
        y += line;
    };
    std::array<QString, NightsTable::kColumns> titles;
    for (int c = 0; c < NightsTable::kColumns; ++c)
        titles[size_t(c)] = NightsTable::columnTitle(c);

    header();
    const QStringList about{
        M::codeCaption() + QStringLiteral(": ") + l.code +
            (l.venue.isEmpty()
                 ? QString()
                 : QStringLiteral("   ") + M::venueCaption() + QStringLiteral(": ") + l.venue),
        M::season(l.from, l.to),
        M::rule(l.basis, l.percent, l.maxHandicap) +
            (l.bookAverage && l.bookGames
                 ? QStringLiteral("   ") + M::bookRule(*l.bookAverage, *l.bookGames)
                 : QString()),
        book.games == 0 ? M::noGames()
                        : M::figures(book.games, book.pins,
                                     book.average ? QString::number(*book.average) : M::none(),
                                     book.highGame, book.highSeries, book.highHandicapSeries),
    };
    for (const QString& t : about) {
        p.drawText(QRectF(0, y, w, line), Qt::AlignLeft | Qt::AlignVCenter, t);
        y += line;
    }
    y += line / 2;
    const double chartHeight = page.height() * 0.25;
    // With fewer than two nights the chart is left out and the table moves up into its place.
    if (book.nights.size() >= 2) {
        drawCurve(p, QRectF(0, y, w, chartHeight), book);
        y += chartHeight + line / 2;
    }
    row(titles, true);
    for (const Night& n : book.nights) {
        // The break comes before a row that would cross the bottom edge. The new page must exist
        // before the heading is drawn, and the heading resets y before the titles follow.
        if (y + line > page.height()) {
            newPage();
            ++pages;
            header();
            row(titles, true);
        }
        std::array<QString, NightsTable::kColumns> cells;
        for (int c = 0; c < NightsTable::kColumns; ++c)
            cells[size_t(c)] = NightsTable::cellText(n, c);
        // The marks are added to the finished cell text: a star after the games, an exclamation
        // mark after the handicap.
        if (n.otherGameCount)
            cells[NightsTable::Games] += QStringLiteral(" *");
        if (n.handicapDiffers)
            cells[NightsTable::Handicap] += QStringLiteral(" !");
        row(cells, false);
    }
    // Looks for the same two conditions that set the marks above, so the explanation is printed
    // only when a mark is on the pages. A new kind of mark has to be added in both places.
    bool marked = false;
    for (const Night& n : book.nights)
        marked = marked || n.otherGameCount || n.handicapDiffers;
    if (marked) {
        // The explanation may need a page of its own, which gets the heading but no column titles.
        if (y + line > page.height()) {
            newPage();
            ++pages;
            header();
        }
        p.drawText(QRectF(0, y, w, line), Qt::AlignLeft | Qt::AlignVCenter, M::pdfMarks());
    }
    return pages;
}

} // namespace pinvora::league
