/*
 * Builds a page as text, piece by piece, and puts the finished bytes on disk. SvgChart's drawing
 * calls turn values into drawing coordinates at once, through px and py, so the ranges must be set
 * before anything is drawn; svg() then joins the legend, the axes and the plot. HtmlPage appends
 * its parts to body_ in the order of the calls, and finish() wraps them in the head and the style.
 * writePageFile knows nothing of pages: it takes the bytes, compares the target with the inputs
 * and replaces the file in one step.
 */
#include "platform/core/HtmlPage.h"

#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <sys/stat.h>
#include <algorithm>
#include <cmath>

namespace pinvora::platform {

namespace {

// The page's look: a column of tables and charts on the screen, A4 with
// margins of 15 mm on paper, nothing split across a page that need not be.
// Fonts are the reader's own (a Japanese Gothic where there is one).
const char* const kStyle = R"(
:root { color-scheme: light; }
body { font-family: "IPAPGothic", "IPAexGothic", "Noto Sans CJK JP", "Hiragino Sans",
  "Yu Gothic", "Meiryo", "Liberation Sans", sans-serif; font-size: 14px; color: #202020;
  background: #fff; margin: 0 auto; padding: 16px; max-width: 1000px; line-height: 1.45; }
h1 { font-size: 22px; margin: 0 0 8px; }
h2 { font-size: 17px; margin: 22px 0 6px; border-bottom: 1px solid #b8c4dc; padding-bottom: 2px; }
p { margin: 4px 0; }
p.rule { color: #404040; font-size: 12px; }
table { border-collapse: collapse; margin: 4px 0 8px; }
th, td { border: 1px solid #c8c8c8; padding: 2px 8px; text-align: left; vertical-align: top; }
thead th { background: #e8edf6; }
tbody th { font-weight: normal; background: #f6f8fb; }
td.number, th.number, table.figures td { text-align: right; font-variant-numeric: tabular-nums; }
tr.marked th { background: #ffdcd2; }
tr.little td, tr.little th { color: #808080; }
table.figures td + td { text-align: left; } /* the interval beside the value */
dl { margin: 4px 0 8px; }
dt { font-weight: bold; margin-top: 4px; }
dd { margin: 0 0 0 1.5em; }
.charts { display: flex; flex-wrap: wrap; gap: 12px; }
.charts figure { flex: 1 1 440px; }
figure { margin: 8px 0; }
svg.chart { width: 100%; height: auto; display: block; background: #fff; }
svg.chart text { font-family: inherit; font-size: 11px; fill: #202020; }
svg.chart text.title { font-size: 14px; font-weight: bold; }
svg.chart .grid { stroke: #e1e1e1; stroke-width: 1; }
svg.chart .frame { fill: none; stroke: #808080; stroke-width: 1; }
@page { size: A4; margin: 15mm; }
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; }
  h2 { break-after: avoid; }
  tr, figure, dl { break-inside: avoid; }
  .charts { display: block; }
  .charts figure { width: 100%; }
  svg.chart { max-height: 110mm; }
}
)";

QString coordinate(double v) {
    // One decimal keeps the drawing small: 341.26 becomes "341.3". QString::number writes a
    // decimal point whatever the locale, as SVG needs; a comma would split one number into two.
    return QString::number(v, 'f', 1);
}

} // namespace

// The apostrophe stays as it is, so an escaped value may stand only between double quotes, as the
// attributes here do.
QString htmlEscaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The shortest form that reads back as the same double: 0.1 gives "0.1", while 0.1 + 0.2 gives
// "0.30000000000000004".
QString htmlNumber(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The leading blank lets text() follow a tag's name directly, and an empty set adds nothing to the
// tag. The name is written as given; only the value is escaped.
HtmlAttributes& HtmlAttributes::add(const char* name, const QString& value) {
    text_ += u' ' + QLatin1String(name) + QLatin1String("=\"") + htmlEscaped(value) + u'"';
    return *this;
}

// Written from the integer itself, so that values above 2^53 keep every digit, which a pass
// through double would not.
HtmlAttributes& HtmlAttributes::add(const char* name, std::int64_t value) {
    return add(name, QString::number(value));
}

HtmlAttributes& HtmlAttributes::add(const char* name, double value) {
    return add(name, htmlNumber(value));
}

// ------------------------------------------------------------------ charts

namespace {

constexpr double kTitleHeight = 44; // the title and the legend's row
constexpr double kLabelWidth = 58;  // y labels and the y title
constexpr double kBelow = 44;       // x labels and the x title
// Turned labels run downwards with their whole length, so they need more room than a line of level
// ones.
constexpr double kTurnedBelow = 66;

} // namespace

// Without axes the plot box lies 8 units inside the left, right and bottom edges, below the title
// and legend. The name is kept as a pointer, so its characters must outlive the chart; a string
// literal does.
SvgChart::SvgChart(const char* name, const QString& title, int width, int height)
    : name_(name), title_(title), width_(width), height_(height), left_(8), top_(kTitleHeight),
      right_(width - 8), bottom_(height - 8) {}

// Linear from the x range to the box. With axes on a chart 640 wide the box runs from 58 to 624,
// so 5 in a range of 0 to 10 falls on 341. A range without width puts every value in the middle
// instead of dividing by zero. Nothing is clamped: a value outside the range lands outside the
// box.
double SvgChart::px(double x) const {
    const double span = xMax_ - xMin_;
    return left_ + (span > 0 ? (x - xMin_) / span : 0.5) * (right_ - left_);
}

// Drawing units grow downwards and values upwards, hence the subtraction from the bottom. On a
// chart 320 high with level labels, yMin_ falls on 276 and yMax_ on 44.
double SvgChart::py(double y) const {
    const double span = yMax_ - yMin_;
    return bottom_ - (span > 0 ? (y - yMin_) / span : 0.5) * (bottom_ - top_);
}

// Affects later calls only; what is already drawn holds finished coordinates and does not move.
void SvgChart::setRange(double xMin, double xMax, double yMin, double yMax) {
    xMin_ = xMin;
    xMax_ = xMax;
    yMin_ = yMin;
    yMax_ = yMax;
}

// Moves the box's edges as well as setting the ranges, so it must come before the drawing calls.
// It appends to axes_, so a second call would draw a second set of axes over the first.
void SvgChart::setAxes(const SvgAxis& x, const SvgAxis& y) {
    left_ = kLabelWidth;
    right_ = width_ - 16;
    bottom_ = height_ - (x.turnedLabels ? kTurnedBelow : kBelow);
    // The ticks below go through px and py, which need the new box and the new ranges.
    setRange(x.min, x.max, y.min, y.max);
    QString& a = axes_;
    a += QLatin1String("<g class=\"axes\">");
    for (const SvgTick& t : y.ticks) {
        const QString at = coordinate(py(t.value));
        a += QStringLiteral("<line class=\"grid\" x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\"/>")
                 .arg(coordinate(left_), at, coordinate(right_));
        a += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\" "
                            "dominant-baseline=\"middle\">%3</text>")
                 .arg(coordinate(left_ - 4), at, htmlEscaped(t.label));
    }
    for (const SvgTick& t : x.ticks) {
        const QString at = coordinate(px(t.value));
        a += QStringLiteral("<line class=\"grid\" x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\"/>")
                 .arg(at, coordinate(top_), coordinate(bottom_));
        // Turned by -90 degrees about its own anchor, the label's end sits just under the axis and
        // its start hangs below, so labels of different lengths all line up at the axis.
        if (x.turnedLabels)
            a += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\" "
                                "dominant-baseline=\"middle\" transform=\"rotate(-90 %1 %2)\">"
                                "%3</text>")
                     .arg(at, coordinate(bottom_ + 4), htmlEscaped(t.label));
        else
            a += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>")
                     .arg(at, coordinate(bottom_ + 14), htmlEscaped(t.label));
    }
    // Drawn after the grid lines, so that it covers their ends.
    a += QStringLiteral("<rect class=\"frame\" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/>")
             .arg(coordinate(left_), coordinate(top_), coordinate(right_ - left_),
                  coordinate(bottom_ - top_));
    if (!x.title.isEmpty())
        a += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>")
                 .arg(coordinate((left_ + right_) / 2), coordinate(height_ - 6.0),
                      htmlEscaped(x.title));
    if (!y.title.isEmpty()) {
        // The rotation turns about the text's own anchor, so the title stays centred on the box's
        // height, 14 units from the left edge.
        const QString cx = coordinate(14), cy = coordinate((top_ + bottom_) / 2);
        a += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\" "
                            "transform=\"rotate(-90 %1 %2)\">%3</text>")
                 .arg(cx, cy, htmlEscaped(y.title));
    }
    a += QLatin1String("</g>");
}

// The points are joined in the order given and are not sorted. An empty series leaves no element
// behind. The width is in drawing units, not in the values' own.
void SvgChart::line(const std::vector<std::pair<double, double>>& points, const QString& colour,
                    double width, bool dashed, const HtmlAttributes& data) {
    if (points.empty())
        return;
    QString list;
    // A pair such as "341.0,160.0" with its blank takes 12 characters.
    list.reserve(static_cast<qsizetype>(points.size() * 12));
    for (const auto& [x, y] : points) {
        if (!list.isEmpty())
            list += u' ';
        list += coordinate(px(x)) + u',' + coordinate(py(y));
    }
    // One arg call with all five strings replaces the markers in a single pass, so a "%5" inside a
    // data attribute is not taken for the place of the points.
    body_ += QStringLiteral("<polyline fill=\"none\" stroke=\"%1\" stroke-width=\"%2\"%3%4 "
                            "points=\"%5\"/>")
                 .arg(colour, coordinate(width),
                      dashed ? QStringLiteral(" stroke-dasharray=\"6 4\"") : QString(),
                      data.text(), list);
}

// The colour is set once on the group and inherited by its circles. The radius is in drawing units
// here, unlike that of circle().
void SvgChart::dots(const std::vector<std::pair<double, double>>& points, const QString& colour,
                    double radius) {
    if (points.empty())
        return;
    body_ += QStringLiteral("<g fill=\"%1\">").arg(colour);
    const QString r = coordinate(radius);
    for (const auto& [x, y] : points)
        body_ += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\"/>")
                     .arg(coordinate(px(x)), coordinate(py(y)), r);
    body_ += QLatin1String("</g>");
}

// The y scale plays no part in the size, so the shape stays round when the axes differ; its true
// size shows in both directions only if both scales are equal.
void SvgChart::circle(double x, double y, double radius, const QString& fill,
                      const HtmlAttributes& data) {
    // the radius in the x axis' units
    const double r = std::abs(px(x + radius) - px(x));
    body_ += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\" "
                            "stroke=\"#3c3c3c\"%5/>")
                 .arg(coordinate(px(x)), coordinate(py(y)), coordinate(r), fill, data.text());
}

// Needs x0 <= x1, since an SVG rectangle takes no negative width.
void SvgChart::bar(double x0, double x1, double y, const QString& colour,
                   const HtmlAttributes& data) {
    // The bar's foot is at 0, or at the bottom of the range when that starts above 0: in a range
    // of 10 to 20 a bar of 15 stands on 10. A negative y hangs below the zero line; min and max
    // then swap the edges, so that the height stays positive.
    const double top = std::min(py(y), py(std::max(yMin_, 0.0)));
    const double bottom = std::max(py(y), py(std::max(yMin_, 0.0)));
    body_ += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"%6/>")
                 .arg(coordinate(px(x0)), coordinate(top), coordinate(px(x1) - px(x0)),
                      coordinate(bottom - top), colour, data.text());
}

// Subtracting moves the text up, since drawing units grow downwards. The distance is the same
// whatever the y range.
void SvgChart::text(double x, double y, const QString& text, bool centred, double above) {
    body_ += QStringLiteral("<text x=\"%1\" y=\"%2\"%3 dominant-baseline=\"middle\">%4</text>")
                 .arg(coordinate(px(x)), coordinate(py(y) - above),
                      centred ? QStringLiteral(" text-anchor=\"middle\"") : QString(),
                      htmlEscaped(text));
}

// Placed in fixed drawing units between the title and the box, so it may be called before or after
// the ranges are set. A further call starts again at the left edge, over the first keys.
void SvgChart::legend(const std::vector<Key>& keys) {
    double x = 10;
    const double y = 32;
    for (const Key& k : keys) {
        legend_ += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"%4\" "
                                  "stroke-width=\"3\"%5/>")
                       .arg(coordinate(x), coordinate(y), coordinate(x + 22), k.colour,
                            k.dashed ? QStringLiteral(" stroke-dasharray=\"6 4\"") : QString());
        legend_ += QStringLiteral("<text x=\"%1\" y=\"%2\" dominant-baseline=\"middle\">%3</text>")
                       .arg(coordinate(x + 28), coordinate(y), htmlEscaped(k.name));
        // the name's width guessed: full width for CJK, about half for others
        double width = 0;
        for (const QChar c : k.name)
            width += c.unicode() >= 0x2e80 ? 11.0 : 6.5;
        // 28 units for the line and its gap, the name, then 16 units before the next key. A first
        // key "Ab" is guessed at 13 wide, so the second starts at 10 + 44 + 13 = 67.
        x += 44 + width;
    }
}

// SVG paints in document order: the plot comes last and so lies over the grid lines.
QString SvgChart::svg() const {
    const QString title = htmlEscaped(title_);
    // The title goes in last, so that a "%1" in it is not filled by a later arg. The other parts
    // are joined on afterwards for the same reason.
    return QStringLiteral("<svg class=\"chart\" data-chart=\"%1\" viewBox=\"0 0 %2 %3\" "
                          "width=\"%2\" height=\"%3\" role=\"img\" aria-label=\"%4\">"
                          "<title>%4</title><text class=\"title\" x=\"8\" y=\"16\">%4</text>")
               .arg(QLatin1String(name_))
               .arg(width_)
               .arg(height_)
               .arg(title) +
           legend_ + axes_ + QLatin1String("<g class=\"plot\">") + body_ +
           QLatin1String("</g></svg>");
}

// -------------------------------------------------------------------- page

HtmlPage::HtmlPage(const QString& title, const QString& language)
    : title_(title), language_(language) {
    // The title is used twice: here as the visible heading, and in finish() for the browser's
    // title.
    body_ += QLatin1String("<h1>") + htmlEscaped(title) + QLatin1String("</h1>\n");
}

void HtmlPage::heading(const QString& text) {
    body_ += QLatin1String("<h2>") + htmlEscaped(text) + QLatin1String("</h2>\n");
}

// The text is escaped before its line breaks become br elements; the other way round, the br tags
// themselves would be escaped and shown as text.
void HtmlPage::paragraph(const QString& text, const char* cssClass) {
    body_ += cssClass ? QStringLiteral("<p class=\"%1\">").arg(QLatin1String(cssClass))
                      : QStringLiteral("<p>");
    // a text's own line breaks kept
    body_ += htmlEscaped(text).replace(u'\n', QLatin1String("<br>")) + QLatin1String("</p>\n");
}

namespace {

// A cell of numbers (and signs) alone is set right.
bool isNumber(const QString& cell) {
    // Without this an empty cell would pass the loop below and count as a number.
    if (cell.isEmpty())
        return false;
    // Only the kind of character is tested, not the form: "+1.5 %" and "12*" pass, and so does a
    // lone "-".
    for (const QChar c : cell)
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+' && c != u'%' && c != u' ' &&
            c != u'*' && c != u'!')
            return false;
    return true;
}

} // namespace

// An empty header leaves out the thead altogether. Rows may differ in length, as each writes just
// the cells it has.
void HtmlPage::table(const QStringList& header, const std::vector<Row>& rows,
                     const char* cssClass) {
    body_ += QStringLiteral("<table class=\"%1\">").arg(QLatin1String(cssClass));
    if (!header.isEmpty()) {
        body_ += QLatin1String("<thead><tr>");
        for (const QString& h : header)
            body_ += QLatin1String("<th>") + htmlEscaped(h) + QLatin1String("</th>");
        body_ += QLatin1String("</tr></thead>");
    }
    body_ += QLatin1String("<tbody>\n");
    for (const Row& r : rows) {
        // The attributes bring their own leading blank, so none is written here.
        body_ += QLatin1String("<tr") + r.attributes.text() + u'>';
        for (qsizetype c = 0; c < r.cells.size(); ++c) {
            // The first cell names the row and stays a header cell, set left by the style even
            // when it holds digits.
            const char* tag = c == 0 ? "th" : "td";
            body_ += u'<' + QLatin1String(tag) +
                     (c > 0 && isNumber(r.cells[c]) ? QLatin1String(" class=\"number\"")
                                                    : QLatin1String()) +
                     u'>' + htmlEscaped(r.cells[c]) + QLatin1String("</") + QLatin1String(tag) +
                     u'>';
        }
        body_ += QLatin1String("</tr>\n");
    }
    body_ += QLatin1String("</tbody></table>\n");
}

void HtmlPage::definitions(const std::vector<std::pair<QString, QString>>& terms) {
    body_ += QLatin1String("<dl>");
    for (const auto& [term, meaning] : terms)
        body_ += QLatin1String("<dt>") + htmlEscaped(term) + QLatin1String("</dt><dd>") +
                 htmlEscaped(meaning) + QLatin1String("</dd>\n");
    body_ += QLatin1String("</dl>\n");
}

// The drawing is copied as it stands now; what is drawn on the chart afterwards does not reach the
// page.
void HtmlPage::chart(const SvgChart& chart) {
    body_ += QLatin1String("<figure>") + chart.svg() + QLatin1String("</figure>\n");
}

// Opens an element that endCharts() must close before the next heading or table, or these would be
// laid out among the charts.
void HtmlPage::beginCharts() {
    body_ += QLatin1String("<div class=\"charts\">\n");
}

void HtmlPage::endCharts() {
    body_ += QLatin1String("</div>\n");
}

// Leaves body_ unchanged, so calling it again gives the same page. The policy must allow inline
// styles, because the page's own style element is one.
QByteArray HtmlPage::finish() {
    QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n"
                                  "<meta charset=\"utf-8\">\n"
                                  "<meta http-equiv=\"Content-Security-Policy\" "
                                  "content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
                                  "<meta name=\"viewport\" content=\"width=device-width, "
                                  "initial-scale=1\">\n<title>%2</title>\n<style>")
                       .arg(htmlEscaped(language_), htmlEscaped(title_));
    // Joined with + and not through arg, so that percent signs in the style and in the texts are
    // left alone.
    page += QLatin1String(kStyle) + QLatin1String("</style>\n</head>\n<body>\n") + body_ +
            QLatin1String("</body>\n</html>\n");
    return page.toUtf8();
}

// ------------------------------------------------------------------- files

namespace {

// Where a file of that name is or would be: its folder through any links.
QString resolved(const QString& path) {
    // canonicalFilePath gives an empty string for a file that does not exist, as an output often
    // does not yet.
    const QFileInfo fi(path);
    const QString whole = fi.canonicalFilePath();
    if (!whole.isEmpty())
        return whole;
    // The folder is resolved alone and the name put back: if /data/out links to /srv/out, a new
    // /data/out/a.html becomes /srv/out/a.html. If the folder is missing too, the absolute path
    // has to do.
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? fi.absolutePath() : folder) + QLatin1Char('/') + fi.fileName();
}

} // namespace

// The paths are compared first, which also works for a file not yet made.
bool sameFile(const QString& a, const QString& b) {
    if (resolved(a) == resolved(b))
        return true;
    // Hard links have different paths but share device and inode. Both files must exist for this
    // test; a failed stat counts as not the same.
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The inputs are checked before the target is opened, so a refusal touches nothing on the disk.
PageWrite writePageFile(const QString& path, const QByteArray& page, const QStringList& inputs) {
    using R = PageWrite::Result;
    for (const QString& input : inputs)
        if (sameFile(path, input))
            return {R::NamesInput, {}};
    // QSaveFile writes to a temporary file and replaces the target only in commit(); leaving early
    // discards the temporary one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {R::Failed, file.errorString()};
    // A short write counts as a failure too. The reason is copied before cancelWriting, which sets
    // an error on the file itself.
    if (file.write(page) != page.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return {R::Failed, why};
    }
    // Buffered data and the rename are settled only here, so an error such as a full disk may
    // first show now; Written is returned only after it succeeds.
    if (!file.commit())
        return {R::Failed, file.errorString()};
    return {R::Written, {}};
}

} // namespace pinvora::platform
