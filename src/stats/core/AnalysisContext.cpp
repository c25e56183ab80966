/*
 * Lays the figures of balls, lanes and nights out as tables of finished text, and the carry as
 * lines. contextTables() fills one TableMaker per table: columns are declared first, then rows are
 * opened and their cells added in the same order. Each rate takes two columns, the rate and its
 * interval, and the table records which columns are intervals. contextLines() relies on that
 * record when it folds a finished table into one line per row. carryLines() and carryRules() work
 * from the figures and fixed texts without a table.
 */
#include "stats/core/AnalysisContext.h"

#include "stats/core/DefinitionStore.h"
#include "stats/core/RateEvidence.h"
#include "stats/core/StatsMessages.h"

namespace pinvora::stats {

using M = StatsMessages;

namespace {

// 1652 pins in 10 games give 165.20; a whole of 0 gives the text for no rate instead of a division
// by zero.
QString fixed2(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? QString::number(static_cast<double>(part) / static_cast<double>(whole), 'f', 2)
                     : M::noRate();
}

// A table being made: its columns, then its rows cell by cell.
class TableMaker {
public:
    // The name's column goes in first, so column 0 is the name in each table; contextLines() takes
    // it as the caption.
    TableMaker(QString title, QString nameHeader) {
        t_.title = std::move(title);
        column(std::move(nameHeader));
    }
    // headers and interval grow together, one entry each per column, so that interval[c] speaks of
    // headers[c].
    TableMaker& column(QString header) {
        t_.headers << std::move(header);
        t_.interval.push_back(false);
        return *this;
    }
    // A rate's column and the column of its interval.
    TableMaker& rateColumn(QString header) {
        column(std::move(header));
        t_.headers << M::intervalHeader();
        t_.interval.push_back(true);
        return *this;
    }
    void row() { t_.rows.emplace_back(); }
    // Needs a row() before it, as back() of an empty list is undefined. The number of cells is not
    // compared with the columns, so the callers have to add them in column order.
    void cell(QString text) { t_.rows.back().push_back({std::move(text), false}); }
    void count(std::int64_t n) { cell(QString::number(n)); }
    void rate(std::int64_t hits, std::int64_t chances) {
        // A rate fills two cells, matching the two columns of rateColumn(), and both carry the
        // same flag so that they turn grey together.
        const bool little = rateInterval(hits, chances).tier == Evidence::Little;
        t_.rows.back().push_back({M::ofChances(hits, chances, rateText(hits, chances)), little});
        t_.rows.back().push_back({evidenceCell(hits, chances), little});
    }
    // Moves the table out, so the maker is not to be used after this.
    ContextTable take() { return std::move(t_); }

private:
    ContextTable t_;
};

QString nameText(const std::string& name) {
    return name.empty() ? M::noContextValue() : QString::fromStdString(name);
}

// The first balls' columns of a ball or a lane: first balls, their
// average, the strike rate (by the definitions' strike chances), the
// estimated pocket hits and the carry (every strike among them), the
// spares.
void throwsColumns(TableMaker& m) {
    // The order here is the order in which throwsCells() adds its cells; change both together.
    // Three plain columns and three rates with their intervals make nine columns.
    m.column(M::firstBallsHeader())
        .column(M::firstBallAverage())
        .rateColumn(M::strikeRate())
        .column(M::pocketHitsHeader())
        .rateColumn(M::carryHeader())
        .rateColumn(M::spareRate());
}

void throwsCells(TableMaker& m, const ContextTally& t, StrikeChances chances) {
    m.count(t.firstBalls);
    m.cell(fixed2(t.firstBallPins, t.firstBalls));
    // Hits and chances both get the same choice of definition; the carry below counts t.strikes,
    // which does not depend on it.
    m.rate(t.definedStrikes(chances), t.strikeChances(chances));
    m.count(t.pocketHits);
    m.rate(t.strikes, t.pocketHits);
    m.rate(t.spares, t.spareChances);
}

ContextTable nightTable(QString title, QString header, const std::vector<ContextEntry>& entries,
                        StrikeChances chances) {
    // The cells in the loop follow these columns after the name: games, average, first balls, then
    // two rates of two cells each.
    TableMaker m(std::move(title), std::move(header));
    m.column(M::gamesFigure())
        .column(M::averageFigure())
        .column(M::firstBallsHeader())
        .rateColumn(M::strikeRate())
        .rateColumn(M::spareRate());
    for (const ContextEntry& e : entries) {
        const ContextTally& t = e.tally;
        m.row();
        m.cell(nameText(e.name));
        m.count(t.games);
        m.cell(fixed2(t.pins, t.games));
        m.count(t.firstBalls);
        m.rate(t.definedStrikes(chances), t.strikeChances(chances));
        m.rate(t.spares, t.spareChances);
    }
    return m.take();
}

} // namespace

std::vector<ContextTable> contextTables(const AnalysisFigures& f) {
    const StrikeChances chances = f.definitions.strikeChances;
    std::vector<ContextTable> tables;

    // The tables' order is relied on elsewhere: the web page matches its row data and class names
    // to them by index.
    TableMaker balls(M::byBallHeader(), M::ballHeader());
    throwsColumns(balls);
    balls.rateColumn(M::singlePinConversion());
    for (const ContextEntry& e : f.byBall) {
        balls.row();
        balls.cell(nameText(e.name));
        throwsCells(balls, e.tally, chances);
        balls.rate(e.tally.singlePinConverted, e.tally.singlePinLeaves);
    }
    tables.push_back(balls.take());

    TableMaker lanes(M::byLaneHeader(), M::laneHeader());
    throwsColumns(lanes);
    for (const LaneEntry& e : f.byLane) {
        lanes.row();
        lanes.count(e.lane);
        throwsCells(lanes, e.tally, chances);
    }
    tables.push_back(lanes.take());

    tables.push_back(nightTable(M::byPatternHeader(), M::patternHeader(), f.byPattern, chances));
    tables.push_back(nightTable(M::byVenueHeader(), M::venueHeader(), f.byVenue, chances));
    tables.push_back(
        nightTable(M::byPinsetterHeader(), M::pinsetterHeader(), f.byPinsetter, chances));
    return tables;
}

std::vector<AnalysisLine> contextLines(const ContextTable& t) {
    std::vector<AnalysisLine> lines;
    for (const std::vector<ContextCell>& row : t.rows) {
        // A row without cells still gives a line, with an empty caption, so lines and rows stay
        // equal in number.
        AnalysisLine l{row.empty() ? QString() : row.front().text, QString()};
        for (std::size_t c = 1; c < row.size(); ++c) {
            // Checked against the size first, so a cell beyond the declared columns counts as no
            // interval; headers.value() likewise gives an empty text there.
            const bool interval = c < t.interval.size() && t.interval[c];
            const QString part =
                interval ? row[c].text
                         : M::headedValue(t.headers.value(static_cast<qsizetype>(c)), row[c].text);
            // The first value starts the line and later ones are joined to it, so no separator
            // leads the line.
            l.value = c == 1 ? part : M::nextValue(l.value, part);
            l.little = l.little || row[c].little;
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

std::vector<AnalysisLine> carryLines(const AnalysisFigures& f) {
    const CarryFigures& c = f.carry;
    // Both carries are made the same way: hits among chances as the value, the interval as the
    // evidence, and the flag for grey from the same two counts.
    const auto rateLine = [](QString caption, std::int64_t hits, std::int64_t chances) {
        return AnalysisLine{std::move(caption),
                            M::ofChances(hits, chances, rateText(hits, chances)),
                            evidenceText(hits, chances),
                            rateInterval(hits, chances).tier == Evidence::Little};
    };
    const auto tag = [&c](RackTag t) { return c.tagged[static_cast<std::size_t>(t)]; };
    return {
        rateLine(M::taggedCarry(), c.pocketStrikes, c.pocketTagged()),
        rateLine(M::estimatedCarry(), c.strikes, c.pocketHits),
        {M::taggedFirstBalls(), M::tagCounts(tag(RackTag::Pocket), tag(RackTag::High),
                                             tag(RackTag::Light), tag(RackTag::Brooklyn))},
        {M::pocketLeavesCaption(f.hand == Hand::Right ? M::rightHand() : M::leftHand()),
         leavesText(f.definitions.pocketLeaves(f.hand))},
    };
}

std::vector<QString> carryRules() {
    return {M::ruleLine(M::taggedCarry(), M::taggedCarryRule()),
            M::ruleLine(M::estimatedCarry(), M::estimatedCarryRule())};
}

} // namespace pinvora::stats
