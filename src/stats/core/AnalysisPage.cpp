/*
 * Builds the web page of an analysis: tables of text for the reader, SVG charts, and data
 * attributes that carry the same figures as raw numbers. analysisPage() creates one HtmlPage and
 * passes it through the figures, charts, lists and context in turn, each adding to it, and
 * finish() gives the bytes. The texts come from the line and table functions of the analysis, the
 * attributes from the figures themselves. The two are joined by position alone, so a list of
 * attributes has to follow the order of its lines.
 */
#include "stats/core/AnalysisPage.h"

#include "platform/core/HtmlPage.h"
#include "platform/core/PlatformMessages.h"
#include "stats/core/AnalysisChartData.h"
#include "stats/core/AnalysisContext.h"
#include "stats/core/AnalysisFigureTable.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/DefinitionStore.h"
#include "stats/core/RateEvidence.h"
#include "stats/core/StatsMessages.h"

#include <QByteArray>

namespace pinvora::stats {

namespace {

using M = StatsMessages;
using platform::HtmlAttributes;
using platform::HtmlPage;
using platform::SvgAxis;
using platform::SvgChart;
using Points = std::vector<std::pair<double, double>>;

QString rgb(int r, int g, int b) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(r).arg(g).arg(b);
}

const QString kScoreColour = rgb(120, 150, 200);
const QString kTotalColour = rgb(210, 110, 20);
const QString kAverageColour = rgb(20, 60, 160);
const QString kBarColour = rgb(70, 110, 180);

SvgAxis axisOf(const AxisScale& scale, const QString& title) {
    SvgAxis a{.min = scale.min, .max = scale.max, .title = title};
    for (const AxisTick& t : scale.ticks)
        a.ticks.push_back({t.value, QString::fromStdString(t.label)});
    return a;
}

// Categories 0, 1, ... each one unit wide, labelled at their middles.
SvgAxis categoryAxis(const QStringList& labels, const QString& title, bool turned) {
    // At least one unit wide, so an axis without labels still spans a range.
    SvgAxis a{.min = 0, .max = static_cast<double>(std::max<qsizetype>(labels.size(), 1)),
              .title = title, .turnedLabels = turned};
    // Label i stands at i + 0.5, the middle of the unit its bar is drawn in: the third label, i =
    // 2, is at 2.5.
    for (qsizetype i = 0; i < labels.size(); ++i)
        a.ticks.push_back({static_cast<double>(i) + 0.5, labels[i]});
    return a;
}

QString leave(PinSet pins) {
    return QString::fromStdString(leaveText(pins));
}

// evidence: a third cell with each line's interval and evidence (empty
// for a line that is no rate), a rate of little evidence drawn in grey.
std::vector<HtmlPage::Row> rowsOf(const std::vector<AnalysisLine>& lines,
                                  std::vector<HtmlAttributes> data, bool evidence = false) {
    // data is taken by value because its entries are moved into the rows; callers pass a list they
    // no longer need.
    std::vector<HtmlPage::Row> rows;
    rows.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Attributes go to the line at the same position. A line past the end of data gets none,
        // which is how a caller without data can pass an empty list.
        HtmlAttributes a = i < data.size() ? std::move(data[i]) : HtmlAttributes();
        if (!evidence) {
            rows.push_back({{lines[i].caption, lines[i].value}, std::move(a)});
            continue;
        }
        // Only rows with the evidence cell are marked; without that cell the flag of the line is
        // not looked at.
        if (lines[i].little)
            a.add("class", QStringLiteral("little"));
        rows.push_back({{lines[i].caption, lines[i].value, lines[i].evidence}, std::move(a)});
    }
    return rows;
}

// A rate's chances, its interval as fractions (none without chances) and
// its evidence, under the names of report --json's `rates`.
HtmlAttributes& addEvidence(HtmlAttributes& a, std::int64_t hits, std::int64_t chances) {
    // Without chances there is no low, and both bounds are left out instead of being written as 0.
    // high is read only when low is set. Hits, chances and tier are written in either case.
    const RateInterval r = rateInterval(hits, chances);
    a.add("data-hits", hits).add("data-chances", chances);
    if (r.low)
        a.add("data-low", *r.low).add("data-high", *r.high);
    return a.add("data-tier", QLatin1String(evidenceKey(r.tier)));
}

// The key of report --json's `rates` a line of hits among chances has, if any.
const char* rateKey(const FigureLine& l) {
    // Both counts have to match. The key splits stands for the hits in one line and for the
    // chances in another, so a match on one alone could pick the wrong rate. The texts are
    // compared because equal literals need not share an address.
    for (const FigureRate& r : figureRates())
        if (l.whole && QLatin1String(r.hits) == QLatin1String(l.part) &&
            QLatin1String(r.chances) == QLatin1String(l.whole))
            return r.key;
    return nullptr;
}

// The definitions the figures were counted by, one line each as the
// window's table has them, each with its choice as report --json's
// `definitions` names it (a list's entries joined by commas).
void definitionsInUse(HtmlPage& page, const AnalysisDefinitions& d, Hand hand) {
    page.heading(M::definitionsInUse());
    QStringList leftOut, pocket;
    for (const std::string& c : d.leftOut)
        leftOut << QString::fromStdString(c);
    // Only the leaves of the given hand are listed, the same hand the lines below are made for.
    for (PinSet s : d.pocketLeaves(hand))
        pocket << leave(s);
    // The entries have to stand in the order of definitionLines(), as each is attached to the line
    // at its position. The comparison of sizes further down notices a missing or added line but
    // not a changed order.
    const std::pair<const char*, QString> choices[] = {
        {"strike_chances", d.strikeChances == StrikeChances::Frames ? QStringLiteral("frames")
                                                                     : QStringLiteral("fresh_racks")},
        {"baby_splits", d.babySplits ? QStringLiteral("true") : QStringLiteral("false")},
        {"left_out_attributes", leftOut.join(u',')},
        {"pocket_leaves", pocket.join(u',')},
    };
    const std::vector<AnalysisLine> lines = definitionLines(d, hand);
    std::vector<HtmlAttributes> data;
    for (const auto& [key, value] : choices)
        data.push_back(HtmlAttributes().add("data-definition", QLatin1String(key)).add("data-value", value));
    // one attribute set per line, or none at all rather than misplaced
    if (data.size() != lines.size())
        data.clear();
    page.table({}, rowsOf(lines, std::move(data)), "definitions");
}

// The figures: each line with the counts it is made of, a rate with its
// interval and evidence.
void figures(HtmlPage& page, const AnalysisFigures& f) {
    // These lines and the loop over figureLines() have to run in the same order. The loop adds one
    // set of attributes for each entry, whether it is a rate or not, so that positions do not
    // shift.
    const std::vector<AnalysisLine> lines = analysisLines(f);
    std::vector<HtmlAttributes> data;
    for (const FigureLine& l : figureLines()) {
        HtmlAttributes a;
        if (l.shown == FigureLine::Shown::OfChances) {
            addEvidence(a, figureCount(f, l.part), figureCount(f, l.whole));
            // Some lines of hits among chances have no rate key, such as clean games; they keep
            // their evidence and go without data-rate.
            if (const char* key = rateKey(l))
                a.add("data-rate", QLatin1String(key));
        }
        // The part of a Value line is a key of figureValues(); figureCount() would answer it with
        // 0, so these lines take a branch of their own.
        if (l.shown == FigureLine::Shown::Value) {
            a.add("data-key", QLatin1String(l.part)).add("data-value", figureValue(f, l.part));
        } else {
            // The average's row, for 1652 pins in 10 games, gets data-part pins with 1652,
            // data-whole games with 10, and data-key average with 165.2. A line without a whole,
            // such as the high game, stops after the part.
            a.add("data-part", QLatin1String(l.part))
                .add("data-part-value", figureCount(f, l.part));
            if (l.whole)
                a.add("data-whole", QLatin1String(l.whole))
                    .add("data-whole-value", figureCount(f, l.whole));
            if (l.key)
                a.add("data-key", QLatin1String(l.key)).add("data-value", lineValue(l, f));
        }
        data.push_back(std::move(a));
    }
    page.table({M::figuresTab(), QString(), M::intervalHeader()},
               rowsOf(lines, std::move(data), true), "figures");
    definitionsInUse(page, f.definitions, f.hand);
    page.heading(M::definitionsHeader());
    page.definitions({{M::singlePinGain(), M::singlePinGainRule()},
                      {M::pinsLostHeader(), M::pinsLostRule()}});
}

SvgChart trend(const AnalysisFigures& f) {
    // The width of 960 equals kTrendPoints, the limit trendChartData() uses by default. A
    // different width needs a matching limit to keep to one point per unit.
    SvgChart c("trend", M::trendTab(), 960, 360);
    const TrendChart data = trendChartData(f);
    c.setAxes(axisOf(data.days, M::dateAxis()), axisOf(data.scores, M::scoreAxis()));
    Points score, total, average;
    // One pass fills the three series, so they have equal length and share their days, and the
    // count in data-points holds for each of them.
    for (const TrendPoint& p : data.points) {
        score.emplace_back(p.day, p.score);
        total.emplace_back(p.day, p.total);
        average.emplace_back(p.day, p.average);
    }
    c.dots(score, kScoreColour, 2);
    c.line(total, kTotalColour, 1.5, true);
    c.line(average, kAverageColour, 2, false,
           HtmlAttributes().add("data-points", static_cast<std::int64_t>(average.size())));
    c.legend({{M::scoreSeries(), kScoreColour},
              {M::totalSeries(), kTotalColour, true},
              {M::movingAverage(), kAverageColour}});
    return c;
}

SvgChart pinMap(const AnalysisFigures& f, PinMap map) {
    const bool first = map == PinMap::LeftAfterFirst;
    SvgChart c(first ? "pins-first" : "pins-second",
               first ? M::leftAfterFirstMap() : M::secondConversionMap(), 470, 340);
    // The pins' centres lie within -3 to 3 across and 0 to 3 up. The wider range makes room for
    // circles of radius 0.42 and for the text under the front pin at -0.6.
    c.setRange(-4, 4, -0.8, 3.8);
    for (int pin = 1; pin <= scoring::kPins; ++pin) {
        // One rate serves both the colour and data-rate, so the attribute gives the exact number
        // behind the shade.
        const double rate = pinRate(f, pin, map);
        const Rgb colour = rateRgb(rate, map);
        const PinPlace at = pinPlace(pin);
        c.circle(at.x, at.y, 0.42, rgb(colour.red, colour.green, colour.blue),
                 HtmlAttributes().add("data-pin", pin).add("data-rate", rate));
        // The text is placed 0.6 under the centre, which clears the circle's radius of 0.42.
        c.text(at.x, at.y - 0.6, QString::number(pin) + QStringLiteral(": ") +
                                     pinRateText(f, pin, map));
    }
    return c;
}

SvgChart histogram(const AnalysisFigures& f) {
    SvgChart c("histogram", M::histogramTab(), 960, 320);
    // One label for each bin, empty bins included, so bin b keeps its place at b whatever the
    // counts are.
    QStringList bins;
    for (int b = 0; b < kHistogramBins; ++b)
        bins << M::histogramBin(b);
    c.setAxes(categoryAxis(bins, QString(), true), axisOf(histogramScale(f), M::countAxis()));
    for (int b = 0; b < kHistogramBins; ++b) {
        const std::int64_t n = f.histogram[static_cast<std::size_t>(b)];
        // A gap of 0.05 on each side parts the bars: bin 3 runs from 3.05 to 3.95 around its label
        // at 3.5.
        c.bar(b + 0.05, b + 0.95, static_cast<double>(n), kBarColour,
              HtmlAttributes().add("data-bin", b).add("data-count", n));
    }
    return c;
}

SvgChart byGameNumber(const AnalysisFigures& f) {
    SvgChart c("game-number", M::byGameNumberChart(), 470, 300);
    QStringList numbers;
    for (const GameNumberTally& t : f.byGameNumber)
        numbers << QString::number(t.gameNo);
    c.setAxes(categoryAxis(numbers, M::gameNumberAxis(), false),
              axisOf(gameNumberScale(f), M::averageAxis()));
    // i is the place on the axis and not the game's number. With tallies for games 1, 2 and 4 the
    // bars start from 0, 1 and 2, while the labels show 1, 2 and 4. Labels and bars come from the
    // same list in the same order, which keeps them together.
    double i = 0;
    for (const GameNumberTally& t : f.byGameNumber) {
        c.bar(i + 0.15, i + 0.85, t.average(), kBarColour,
              HtmlAttributes().add("data-gameno", t.gameNo).add("data-average", t.average()));
        // the bar's value above it, as the window's label
        c.text(i + 0.5, t.average(), QString::number(t.average(), 'g', 5), true, 9);
        i += 1;
    }
    return c;
}

SvgChart byMonth(const AnalysisFigures& f) {
    SvgChart c("month", M::byMonthChart(), 470, 300);
    // Points and axes come from one call, so a month whose date could not be read is absent from
    // both.
    const MonthChart data = monthChartData(f);
    c.setAxes(axisOf(data.days, M::dateAxis()), axisOf(data.averages, M::averageAxis()));
    c.line(data.points, kAverageColour, 2, false,
           HtmlAttributes().add("data-points", static_cast<std::int64_t>(data.points.size())));
    // A single month makes a line without length; its dot still shows it.
    c.dots(data.points, kAverageColour, 3);
    return c;
}

void charts(HtmlPage& page, const AnalysisFigures& f) {
    page.heading(M::chartsHeader());
    page.chart(trend(f));
    // The pairs of charts 470 wide are enclosed as groups, while the trend and the histogram, both
    // 960 wide, stand alone. Each beginCharts() needs its endCharts().
    page.beginCharts();
    page.chart(pinMap(f, PinMap::LeftAfterFirst));
    page.chart(pinMap(f, PinMap::SecondConverted));
    page.endCharts();
    page.chart(histogram(f));
    page.beginCharts();
    page.chart(byGameNumber(f));
    page.chart(byMonth(f));
    page.endCharts();
}

void lists(HtmlPage& page, const AnalysisFigures& f) {
    page.heading(M::practiceHeader());
    const std::vector<AnalysisLine> practice = practiceLines(f);
    if (practice.empty())
        page.paragraph(M::noPractice());
    // each row's data of the entry it shows: the list of the same kind
    const auto practiceData = [&f](PracticeLeaves kind) {
        std::vector<HtmlAttributes> data;
        // rowsOf() joins by position, so the length and order of this list have to follow the
        // lines shown for the same kind. If the lines are made to hold more than 5 entries, the
        // later ones would get no data.
        for (const PracticeEntry& e : f.practiceList(5, kind)) {
            HtmlAttributes a;
            a.add("data-pins", leave(e.pins))
                .add("data-count", e.count)
                .add("data-converted", e.converted)
                .add("data-missed", e.count - e.converted)
                .add("data-pins-lost", e.pinsLost);
            // addEvidence() returns a reference to a, so the move takes a itself. Conversions are
            // the hits here: 12 leaves with 9 converted give 9 hits among 12 chances and 3 missed.
            data.push_back(std::move(addEvidence(a, e.converted, e.count)));
        }
        return data;
    };
    if (!practice.empty())
        page.table({}, rowsOf(practice, practiceData(PracticeLeaves::NonSplits), true),
                   "practice");
    // An empty list of splits drops its heading too, unlike the list above, which keeps its
    // heading and says that there is nothing to practise.
    if (const std::vector<AnalysisLine> splits = splitPracticeLines(f); !splits.empty()) {
        page.heading(M::splitPracticeHeader());
        page.table({}, rowsOf(splits, practiceData(PracticeLeaves::Splits), true),
                   "practice-splits");
    }
    // One list is used again for the sections below. Each section clears it, fills it in the order
    // of its lines and moves it into rowsOf(), so rows of one section cannot reach the next.
    std::vector<HtmlAttributes> data;

    page.heading(M::pinsHeader());
    data.clear();
    for (int pin = 1; pin <= scoring::kPins; ++pin) {
        HtmlAttributes a;
        a.add("data-pin", pin);
        for (const PinCount& c : pinCounts()) {
            // name has to outlive the call, as constData() points into it. The keys keep their
            // underscores, so left_after_first becomes data-left_after_first, unlike the names
            // written out elsewhere with hyphens.
            const QByteArray name = QByteArray("data-") + c.key;
            a.add(name.constData(), f.perPin[static_cast<std::size_t>(pin - 1)].*c.get);
        }
        data.push_back(std::move(a));
    }
    // The attributes run from pin 1 to pin 10, and pinLines() has to keep the same order.
    page.table({}, rowsOf(pinLines(f), std::move(data)), "per-pin");

    page.heading(M::byGameNumberHeader());
    data.clear();
    // The attributes hold games and pins and not the average, so a reader of the page can add up
    // several rows without rounding errors.
    for (const GameNumberTally& t : f.byGameNumber)
        data.push_back(HtmlAttributes()
                           .add("data-gameno", t.gameNo)
                           .add("data-games", t.games)
                           .add("data-pins", t.pins));
    page.table({}, rowsOf(gameNumberLines(f), std::move(data)), "by-game-number");

    page.heading(M::byMonthHeader());
    data.clear();
    for (const MonthTally& t : f.byMonth)
        data.push_back(HtmlAttributes()
                           .add("data-month", QString::fromStdString(t.month))
                           .add("data-games", t.games)
                           .add("data-pins", t.pins));
    page.table({}, rowsOf(monthLines(f), std::move(data)), "by-month");

    page.heading(M::pinsLostHeader());
    page.paragraph(M::pinsLostRule(), "rule");
    data.clear();
    // Asks for the entries anew to get the raw numbers; their order has to be the one
    // pinsLostLines() shows.
    for (const LeaveLossEntry& e : f.pinsLostByLeave())
        data.push_back(HtmlAttributes()
                           .add("data-pins", leave(e.pins))
                           .add("data-missed", e.missed)
                           .add("data-pins-lost", e.pinsLost));
    page.table({}, rowsOf(pinsLostLines(f), std::move(data)), "pins-lost");

    page.heading(M::leavesHeader());
    data.clear();
    // An entry for each leave that leavesByCount() returns, in its order, which the lines passed
    // to the table have to share. Conversions are the hits and the leave's count the chances.
    for (const LeaveEntry& e : f.leavesByCount()) {
        HtmlAttributes a;
        a.add("data-pins", leave(e.pins))
            .add("data-count", e.count)
            .add("data-converted", e.converted);
        data.push_back(std::move(addEvidence(a, e.converted, e.count)));
    }
    page.table({}, rowsOf(leaveLines(f, kPinSets), std::move(data), true), "leaves");
}

// The counts of an entry of the context under the keys of its JSON.
HtmlAttributes contextData(const ContextTally& t, StrikeChances chances) {
    // Returned by value, so the caller can add the entry's own name or lane to it. data-strikes
    // follows the chosen strike chances, as the strike rate's cell does; the carry's cell counts
    // t.strikes and can show another number.
    return HtmlAttributes()
        .add("data-games", t.games)
        .add("data-pins", t.pins)
        .add("data-first-balls", t.firstBalls)
        .add("data-strikes", t.definedStrikes(chances))
        .add("data-first-ball-pins", t.firstBallPins)
        .add("data-pocket-hits", t.pocketHits)
        .add("data-spare-chances", t.spareChances)
        .add("data-spares", t.spares)
        .add("data-single-pin-leaves", t.singlePinLeaves)
        .add("data-single-pin-converted", t.singlePinConverted);
}

// The throws by ball, lane, pattern, venue and pinsetter, and the carry.
void context(HtmlPage& page, const AnalysisFigures& f) {
    const StrikeChances chances = f.definitions.strikeChances;
    // Five lists in the order of contextTables(): 0 for balls, 1 for lanes, 2 to 4 for patterns,
    // venues and pinsetters. A new table there needs a list, a class name and its filling here, at
    // the same index.
    std::vector<std::vector<HtmlAttributes>> data(5);
    for (const ContextEntry& e : f.byBall)
        data[0].push_back(contextData(e.tally, chances).add("data-ball", QString::fromStdString(e.name)));
    for (const LaneEntry& e : f.byLane)
        data[1].push_back(contextData(e.tally, chances).add("data-lane", e.lane));
    const std::pair<const std::vector<ContextEntry>*, const char*> nights[] = {
        {&f.byPattern, "data-pattern"}, {&f.byVenue, "data-venue"}, {&f.byPinsetter, "data-pinsetter"}};
    // The offset of 2 passes over balls and lanes: venues are i = 1 and go to data[3].
    for (std::size_t i = 0; i < 3; ++i)
        for (const ContextEntry& e : *nights[i].first)
            data[i + 2].push_back(
                contextData(e.tally, chances).add(nights[i].second, QString::fromStdString(e.name)));
    const std::vector<ContextTable> tables = contextTables(f);
    static const char* const kClasses[] = {"by-ball", "by-lane", "by-pattern", "by-venue",
                                           "by-pinsetter"};
    // Stops at the shorter of the tables and the data. There are as many class names as lists in
    // data, so kClasses[i] stays in range as well.
    for (std::size_t i = 0; i < tables.size() && i < data.size(); ++i) {
        const ContextTable& t = tables[i];
        page.heading(t.title);
        std::vector<HtmlPage::Row> rows;
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            QStringList cells;
            for (const ContextCell& c : t.rows[r])
                cells << c.text;
            // Row r of the table and entry r of the data come from the same entry of the figures;
            // the attributes are moved because each is needed once.
            rows.push_back({cells, r < data[i].size() ? std::move(data[i][r]) : HtmlAttributes()});
        }
        page.table(t.headers, rows, kClasses[i]);
    }
    page.heading(M::carrySectionHeader());
    const CarryFigures& c = f.carry;
    // Two sets for the two rates that head carryLines(). The tag counts and the pocket leaves
    // after them get no attributes.
    std::vector<HtmlAttributes> carry(2);
    carry[0].add("data-pocket", c.pocketTagged()).add("data-pocket-strikes", c.pocketStrikes);
    // The same counts appear again as data-hits and data-chances, so the interval can be read like
    // that of any other rate on the page. This carry gets no data-rate.
    addEvidence(carry[0], c.pocketStrikes, c.pocketTagged());
    carry[1].add("data-pocket-hits", c.pocketHits).add("data-strikes", c.strikes);
    // the estimated carry is report --json's rates.carry
    addEvidence(carry[1], c.strikes, c.pocketHits).add("data-rate", QLatin1String("carry"));
    std::vector<HtmlPage::Row> rows;
    const std::vector<AnalysisLine> lines = carryLines(f);
    // The lines without a rate still get a third cell, an empty one, so the rows have equal
    // length.
    for (std::size_t i = 0; i < lines.size(); ++i)
        rows.push_back({{lines[i].caption, lines[i].value, lines[i].evidence},
                        i < carry.size() ? std::move(carry[i]) : HtmlAttributes()});
    page.table({}, rows, "carry");
    for (const QString& rule : carryRules())
        page.paragraph(rule, "rule");
}

} // namespace

QByteArray analysisPage(const AnalysisFigures& f) {
    HtmlPage page(M::analysisTitle(), platform::PlatformMessages::pageLanguage());
    // The dates appear only when there are games to take them from. The sections below are made in
    // either case, so an empty analysis still gives a whole page.
    if (f.trend.games() > 0)
        page.paragraph(M::pageDates(QString::fromStdString(dateText(f.trend.firstDay())),
                                    QString::fromStdString(dateText(f.trend.lastDay()))));
    figures(page, f);
    charts(page, f);
    lists(page, f);
    context(page, f);
    // finish() comes last, after the four sections have added their parts to the same page.
    return page.finish();
}

} // namespace pinvora::stats
