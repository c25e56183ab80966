#pragma once
// HtmlPage and SvgChart: one small writer of web pages that stand alone,
// shared by the analysis and the league book. The page is one HTML file:
// its texts, tables and lists, every chart an SVG drawing inside it, its
// style for the screen and for A4 paper. It loads nothing: no script, font,
// picture or style from anywhere else, and its security policy forbids any
// load, so that a browser refuses one (and says so) rather than reaching out.
//
//   HtmlPage page(title, language);   // language: "ja" or "en", the page's lang
//   page.heading(text);               // a section's heading
//   page.paragraph(text);
//   page.table(header, rows, "figures"); // rows of cells; each row's attributes
//   page.definitions({{term, meaning}, ...});
//   SvgChart chart("trend", title, 640, 320);
//   chart.setAxes(x, y); chart.line(...); ...
//   page.chart(chart);
//   QByteArray bytes = page.finish(); // UTF-8
//
// Every text given is escaped here; attribute values too. Machine-readable
// values ride on the elements as data-* attributes (HtmlAttributes), so that
// a reader of the page (a test, a script of the reader's own) finds each
// figure by its key.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

namespace pinvora::platform {

// text with & < > " as character references.
QString htmlEscaped(const QString& text);

// A number as an attribute holds it: integers as they are, others with the
// fewest digits that read back the same.
QString htmlNumber(double value);

// An element's attributes, each written name="value" with the value escaped.
class HtmlAttributes {
public:
    HtmlAttributes& add(const char* name, const QString& value);
    HtmlAttributes& add(const char* name, std::int64_t value);
    HtmlAttributes& add(const char* name, int value) {
        return add(name, std::int64_t(value));
    }
    HtmlAttributes& add(const char* name, double value);
    const QString& text() const { return text_; } // " a=\"1\" b=\"2\"", or empty

private:
    QString text_;
};

// A chart as SVG: a title above a plot box, the axes with their ticks and
// grid lines when set, and what is drawn into the box in the values' own
// units (x to the right, y upwards).
struct SvgTick {
    double value = 0;
    QString label;
};
struct SvgAxis {
    double min = 0, max = 1;
    std::vector<SvgTick> ticks{};
    QString title{};
    bool turnedLabels = false; // labels written upwards (many narrow bars)
};

class SvgChart {
public:
    // name: the chart's data-chart attribute; width and height in the
    // drawing's units (it is scaled to the page's width).
    SvgChart(const char* name, const QString& title, int width, int height);

    // The plot's ranges with axes drawn, or without any (a picture such
    // as the rack of pins).
    void setAxes(const SvgAxis& x, const SvgAxis& y);
    void setRange(double xMin, double xMax, double yMin, double yMax);

    // colour: any CSS colour ("#1434a0").
    void line(const std::vector<std::pair<double, double>>& points, const QString& colour,
              double width, bool dashed = false, const HtmlAttributes& data = {});
    void dots(const std::vector<std::pair<double, double>>& points, const QString& colour,
              double radius);
    void circle(double x, double y, double radius, const QString& fill,
                const HtmlAttributes& data = {});
    // A bar from 0 up to y, from x0 to x1.
    void bar(double x0, double x1, double y, const QString& colour,
             const HtmlAttributes& data = {});
    // Text centred on (x, y), or starting there; `above` drawing units higher.
    void text(double x, double y, const QString& text, bool centred = true, double above = 0);
    // The series' names and colours in a row under the title.
    struct Key {
        QString name, colour;
        bool dashed = false;
    };
    void legend(const std::vector<Key>& keys);

    QString svg() const;
    const char* name() const { return name_; }

private:
    double px(double x) const;
    double py(double y) const;

    const char* name_;
    QString title_;
    int width_, height_;
    double left_, top_, right_, bottom_; // the plot box in drawing units
    double xMin_ = 0, xMax_ = 1, yMin_ = 0, yMax_ = 1;
    QString axes_, body_, legend_;
};

class HtmlPage {
public:
    HtmlPage(const QString& title, const QString& language);

    void heading(const QString& text);
    void paragraph(const QString& text, const char* cssClass = nullptr);
    struct Row {
        QStringList cells; // the first a header cell of the row
        HtmlAttributes attributes;
    };
    void table(const QStringList& header, const std::vector<Row>& rows, const char* cssClass);
    void definitions(const std::vector<std::pair<QString, QString>>& terms);
    void chart(const SvgChart& chart);
    // Charts side by side while the page is wide enough.
    void beginCharts();
    void endCharts();

    QByteArray finish();

private:
    QString body_;
    QString title_, language_;
};

// A page written to its file whole: through a file beside it renamed over
// it at the end, so that a failure leaves what was there. A path that names
// one of the inputs (the same path, or a link to the same file) is refused
// and nothing is written.
struct PageWrite {
    enum class Result { Written, NamesInput, Failed };
    Result result = Result::Failed;
    QString reason; // for Failed: the system's words
};
PageWrite writePageFile(const QString& path, const QByteArray& page, const QStringList& inputs);

// Whether a and b name one file: the same path once links are followed, or
// the same file on the disk.
bool sameFile(const QString& a, const QString& b);

} // namespace pinvora::platform
