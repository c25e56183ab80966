/*
 * Writes a league's book as one HTML page by passing a single HtmlPage through one helper per
 * section, each of which appends its own heading and content. The order of calls in bookPage is
 * therefore the order on the page. The season's figures and the nights come ready from Book; here
 * they are only laid out, with the chart's curve, ranges and ticks taken from shared functions.
 * Captions come from LeagueMessages, while the data-* attributes beside them hold the plain
 * numbers, free of captions and marks.
 */
#include "league/core/BookPage.h"

#include "league/core/LeagueBookModel.h"
#include "league/core/LeagueMessages.h"
#include "platform/core/HtmlPage.h"
#include "platform/core/PlatformMessages.h"

#include <algorithm>
#include <cmath>

namespace pinvora::league {

namespace {

using M = LeagueMessages;
using platform::HtmlAttributes;
using platform::HtmlPage;
using platform::SvgAxis;
using platform::SvgChart;

// The league and its rule, as the PDF's first lines.
void about(HtmlPage& page, const League& l) {
    page.heading(M::ruleHeader());
    page.paragraph(M::codeCaption() + QStringLiteral(": ") + l.code +
                   (l.venue.isEmpty() ? QString()
                                      : QStringLiteral("   ") + M::venueCaption() +
                                            QStringLiteral(": ") + l.venue));
    page.paragraph(M::season(l.from, l.to));
    page.paragraph(M::rule(l.basis, l.percent, l.maxHandicap));
    // Shown only when both halves are set; a league with just one of them gets no line here, and
    // problemsOf reports it.
    if (l.bookAverage && l.bookGames)
        page.paragraph(M::bookRule(*l.bookAverage, *l.bookGames));
}

// The note on skipped games stands outside the branch, so a book with no games still says that
// some were left out.
void season(HtmlPage& page, const Book& b, std::int64_t skipped) {
    page.heading(M::seasonHeader());
    if (b.games == 0) {
        page.paragraph(M::noGames());
    } else {
        // One number gives both the shown text and data-value. The key is a literal, not a
        // message, so it stays the same in every language.
        const auto row = [](const QString& caption, const QString& shown, const char* key,
                            std::int64_t value) {
            return HtmlPage::Row{{caption, shown},
                                 HtmlAttributes().add("data-key", QLatin1String(key)).add(
                                     "data-value", value)};
        };
        const auto number = [](std::int64_t v) { return QString::number(v); };
        std::vector<HtmlPage::Row> rows{
            row(M::gamesColumn(), number(b.games), "games", b.games),
            row(M::pinsCaption(), number(b.pins), "pins", b.pins),
        };
        // Built by hand because the average may be missing: the row then keeps its data-key and
        // shows the "none" text, but has no data-value, which tells it apart from an average of 0.
        HtmlPage::Row average{{M::averageAxis(), b.average ? number(*b.average) : M::none()}, {}};
        average.attributes.add("data-key", QStringLiteral("average"));
        if (b.average)
            average.attributes.add("data-value", *b.average);
        rows.push_back(std::move(average));
        rows.push_back(row(M::highGameCaption(), number(b.highGame), "high_game", b.highGame));
        rows.push_back(
            row(M::highSeriesCaption(), number(b.highSeries), "high_series", b.highSeries));
        rows.push_back(row(M::highHandicapSeriesCaption(), number(b.highHandicapSeries),
                           "high_handicap_series", b.highHandicapSeries));
        page.table({}, rows, "season");
    }
    if (skipped > 0)
        page.paragraph(M::skipped(skipped), "rule");
}

// The window's chart: the average before each night over the nights.
SvgChart chart(const Book& b) {
    SvgChart c("average", M::chartTitle(), 960, 320);
    const QList<QPointF> curve = averageCurve(b, kChartPoints);
    const CurveRange range = curveRange(curve);
    // Nights count from 1. The upper end is at least 2, since a single night would otherwise give
    // an axis from 1 to 1 with no width; 30 nights give 1 to 30.
    const double xLo = 1, xHi = std::max<double>(2, static_cast<double>(b.nights.size()));
    SvgAxis x{.min = xLo, .max = xHi, .title = M::nightsAxis()};
    for (const stats::AxisTick& t : nightTicks(int(b.nights.size())))
        x.ticks.push_back({t.value, QString::fromStdString(t.label)});
    SvgAxis y{.min = range.low, .max = range.high, .title = M::averageAxis()};
    for (const stats::AxisTick& t : averageTicks(range))
        y.ticks.push_back({t.value, QString::fromStdString(t.label)});
    c.setAxes(x, y);
    std::vector<std::pair<double, double>> points;
    points.reserve(static_cast<std::size_t>(curve.size()));
    for (const QPointF& p : curve)
        points.emplace_back(p.x(), p.y());
    // data-points counts the points drawn, which is the size of the curve and not the number of
    // nights.
    c.line(points, QStringLiteral("rgb(20,60,160)"), 2, false,
           HtmlAttributes().add("data-points", static_cast<std::int64_t>(points.size())));
    // A line through one point has no length, so a dot makes it visible.
    if (points.size() == 1)
        c.dots(points, QStringLiteral("rgb(20,60,160)"), 3);
    return c;
}

void nights(HtmlPage& page, const League& l, const Book& b) {
    page.heading(M::nightsHeader());
    QStringList header;
    // Titles and cells both come from NightsTable under the same column index, which keeps them
    // aligned when a column is added or moved.
    for (int c = 0; c < NightsTable::kColumns; ++c)
        header << NightsTable::columnTitle(c);
    std::vector<HtmlPage::Row> rows;
    rows.reserve(b.nights.size());
    bool marked = false;
    for (const Night& n : b.nights) {
        HtmlPage::Row r;
        for (int c = 0; c < NightsTable::kColumns; ++c)
            r.cells << NightsTable::cellText(n, c);
        // A night may have both reasons; each adds its mark to a cell and its line to the row's
        // tooltip.
        QStringList reasons;
        if (n.otherGameCount) {
            // Marks go on after all cells are filled, because they address a cell by its column.
            // They touch the text alone: a cell "4" becomes "4 *" while data-games stays 4.
            r.cells[NightsTable::Games] += QStringLiteral(" *");
            reasons << M::otherGameCountTip(n.games, l.gamesPerSeries);
        }
        if (n.handicapDiffers) {
            r.cells[NightsTable::Handicap] += QStringLiteral(" !");
            reasons << M::handicapDiffersTip(n.handicap);
        }
        r.attributes.add("data-date", n.date)
            .add("data-games", n.games)
            .add("data-scratch", n.scratch)
            .add("data-handicap", n.handicap)
            .add("data-handicap-series", n.handicapSeries);
        // Left out, not written as 0, when no average stood before the night.
        if (n.averageBefore)
            r.attributes.add("data-average-before", *n.averageBefore);
        if (!reasons.isEmpty()) {
            r.attributes.add("class", QStringLiteral("marked"))
                .add("title", reasons.join(u'\n'));
            marked = true;
        }
        rows.push_back(std::move(r));
    }
    page.table(header, rows, "nights");
    // The key to the marks appears only if some row carries one.
    if (marked)
        page.paragraph(M::pdfMarks(), "rule");
}

} // namespace

QByteArray bookPage(const League& l, const Book& book, std::int64_t skipped) {
    HtmlPage page(M::windowTitle() + QStringLiteral("  ") + l.name,
                  platform::PlatformMessages::pageLanguage());
    about(page, l);
    season(page, book, skipped);
    // Without nights there is nothing to plot, so the chart is dropped, but the nights section
    // still follows with its column titles.
    if (!book.nights.empty())
        page.chart(chart(book));
    nights(page, l, book);
    return page.finish();
}

} // namespace pinvora::league
