/*
 * Lays out a team's book for printing: the title, the figures as paragraphs, the nights as a table
 * and the note on the marks. The table's text comes ready from the TeamBookTable functions, so
 * only sizes and positions are worked out here. The nights are cut into blocks, and for each one
 * the page writer is told a height in millimetres and hands back a painter and a box, which
 * drawRows fills with the headers and that block's nights.
 */
#include "team/widgets/TeamBookPdf.h"

#include "platform/widgets/PdfPages.h"
#include "team/core/TeamBookTable.h"
#include "team/core/TeamMessages.h"

#include <QPainter>
#include <QRectF>

namespace pinvora::team {

namespace {
// Nights drawn per block; a block goes whole onto one page.
constexpr int kRowsPerBlock = 12;
constexpr double kRowMm = 6.5;

void drawRows(QPainter& p, const QRectF& box, const QStringList& headers,
              const std::vector<QStringList>& rows, std::size_t from, std::size_t to) {
    const int columns = int(headers.size());
    // The date and the series narrow, each bowler's night wider.
    std::vector<double> weight(std::size_t(columns), 1.0);
    // Needs at least one header. The last three columns are left out of the wide ones: seven
    // columns weigh 0.8, 1.5, 1.5, 1.5, 1.0, 1.0 and 1.2, in all 8.5.
    weight.front() = 0.8;
    for (int c = 1; c < columns - 3; ++c)
        weight[std::size_t(c)] = 1.5;
    weight.back() = 1.2;
    double sum = 0;
    for (double w : weight)
        sum += w;
    // The extra row is the header's, counted in the caller's height as well.
    const double rowHeight = box.height() / double(to - from + 1);
    QFont f = p.font();
    f.setPixelSize(int(rowHeight * 0.42));
    p.setFont(f);
    const auto line = [&](const QStringList& cells, double y, bool bold) {
        QFont g = f;
        g.setBold(bold);
        p.setFont(g);
        double x = box.left();
        for (int c = 0; c < columns; ++c) {
            const double w = box.width() * weight[std::size_t(c)] / sum;
            p.drawText(QRectF(x + 4, y, w - 8, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                       cells.value(c));
            x += w;
        }
        p.drawLine(QPointF(box.left(), y + rowHeight), QPointF(box.right(), y + rowHeight));
    };
    line(headers, box.top(), true);
    for (std::size_t r = from; r < to; ++r)
        line(rows[r], box.top() + rowHeight * double(r - from + 1), false);
}

} // namespace

bool writeTeamBookPdf(const QString& path, const QString& team, const TeamBook& book) {
    platform::PdfPages pdf(path, TeamMessages::pdfTitle(team, book.league.name));
    if (!pdf.isOpen())
        return false;
    pdf.heading(TeamMessages::pdfTitle(team, book.league.name));
    for (const QString& line : teamBookFigures(book))
        pdf.paragraph(line);
    const QStringList headers = teamBookHeaders(book);
    const std::vector<QStringList> rows = teamBookRows(book);
    // With 30 nights the blocks are 0 to 12, 12 to 24 and 24 to 30; a full one is 13 rows or 84.5
    // mm high, the last 7 rows or 45.5 mm. Without nights no table is drawn.
    for (std::size_t from = 0; from < rows.size(); from += kRowsPerBlock) {
        const std::size_t to = std::min(rows.size(), from + kRowsPerBlock);
        pdf.picture(kRowMm * double(to - from + 1), [&](QPainter& p, const QRectF& box) {
            drawRows(p, box, headers, rows, from, to);
        });
    }
    pdf.paragraph(TeamMessages::marksNote());
    return pdf.finish();
}

} // namespace pinvora::team
