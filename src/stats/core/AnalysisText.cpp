// The figures of an analysis as the lines of the window and of
// "pinvora-db report".
#include "stats/core/AnalysisFigureTable.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/DefinitionStore.h"
#include "stats/core/RateEvidence.h"
#include "stats/core/StatsMessages.h"

namespace pinvora::stats {

namespace {

QString fixed2(double v) {
    return QString::number(v, 'f', 2);
}

// A whole of 0 gives 0.0 rather than a division by zero. The cast to double comes before the
// division, so 3 of 12 gives 25.0 and not an integer quotient.
double percentOf(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// The text takes both counts and their rate. rateText() supplies the rate, so with no chances the
// no-rate text goes in instead of "0.00%".
QString ofChances(std::int64_t part, std::int64_t whole) {
    return StatsMessages::ofChances(part, whole, rateText(part, whole));
}

} // namespace

QString percentText(double percent) {
    return fixed2(percent) + u'%';
}

// Tests whole itself, although percentOf() guards against 0 too: that guard would turn "no
// chances" into "0.00%", which reads as a real rate of zero.
QString rateText(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? percentText(percentOf(part, whole)) : StatsMessages::noRate();
}

namespace {

// A line's value, of the counts it names alone.
QString lineText(const FigureLine& l, const AnalysisFigures& f) {
    using S = FigureLine::Shown;
    const std::int64_t part = figureCount(f, l.part);
    // A line may have no whole. It then counts as 0 and figureCount() is not called for it.
    const std::int64_t whole = l.whole ? figureCount(f, l.whole) : 0;
    switch (l.shown) {
    case S::Count:
        return QString::number(part);
    case S::OfChances:
        return ofChances(part, whole);
    case S::PerGame:
        return StatsMessages::perGame(fixed2(lineValue(l, f)), part);
    case S::Average:
        return fixed2(lineValue(l, f));
    // The fill ball value is an average over whole. With a whole of 0 the no-rate text stands in
    // for it, and the count is still passed on.
    case S::AverageOf:
        return StatsMessages::fillBallValue(
            whole > 0 ? fixed2(lineValue(l, f)) : StatsMessages::noRate(), whole);
    case S::Value:
        return fixed2(figureValue(f, l.part));
    case S::Gain:
        return QStringLiteral("+") + fixed2(lineValue(l, f));
    }
    // Reached only when shown matches none of the cases above; the result is then a null QString.
    return {};
}

// A line of a rate with its interval beside it.
AnalysisLine rateLine(QString caption, QString value, std::int64_t hits, std::int64_t chances) {
    // hits and chances must be the pair that the value text was built from, since the interval and
    // the grey flag are worked out from them alone. rateInterval() is asked again here for the
    // tier, which evidenceText() returns only as part of its text.
    return {std::move(caption), std::move(value), evidenceText(hits, chances),
            rateInterval(hits, chances).tier == Evidence::Little};
}

} // namespace

// rateInterval() gives its bounds as fractions, so they are multiplied by 100 before
// percentText(): a low of 0.2926 becomes "29.26%".
QString evidenceText(std::int64_t hits, std::int64_t chances) {
    const RateInterval r = rateInterval(hits, chances);
    const QString tier = StatsMessages::evidenceTier(evidenceKey(r.tier));
    // Only low is tested, yet high is dereferenced below as well, so this relies on rateInterval()
    // setting both bounds or neither. Without bounds the text still names the tier.
    if (!r.low)
        return StatsMessages::noInterval(tier);
    return StatsMessages::interval(percentText(100 * *r.low), percentText(100 * *r.high), tier);
}

// Built step by step like evidenceText(); only the two message templates differ. A change to how
// the bounds are scaled or tested has to be made in both.
QString evidenceCell(std::int64_t hits, std::int64_t chances) {
    const RateInterval r = rateInterval(hits, chances);
    const QString tier = StatsMessages::evidenceTier(evidenceKey(r.tier));
    if (!r.low)
        return StatsMessages::noIntervalCell(tier);
    return StatsMessages::intervalCell(percentText(100 * *r.low), percentText(100 * *r.high), tier);
}

// The lines come out in the order of figureLines(), with lineText() giving the value of each one.
std::vector<AnalysisLine> analysisLines(const AnalysisFigures& f) {
    std::vector<AnalysisLine> lines;
    for (const FigureLine& l : figureLines()) {
        // Only rates carry an interval; other lines keep an empty evidence and little = false.
        // figureCount() is called with l.whole unchecked here, so an entry shown as OfChances must
        // name a whole.
        if (l.shown == FigureLine::Shown::OfChances)
            lines.push_back(rateLine(l.caption(), lineText(l, f), figureCount(f, l.part),
                                     figureCount(f, l.whole)));
        else
            lines.push_back({l.caption(), lineText(l, f)});
    }
    return lines;
}

// Walks the same table as analysisLines() but keeps the rates alone. The interval text is worked
// into the value for printing, and rateLine() also sets it in the evidence field.
std::vector<AnalysisLine> evidenceLines(const AnalysisFigures& f) {
    std::vector<AnalysisLine> lines;
    for (const FigureLine& l : figureLines()) {
        if (l.shown != FigureLine::Shown::OfChances)
            continue;
        const std::int64_t part = figureCount(f, l.part), whole = figureCount(f, l.whole);
        lines.push_back(rateLine(l.caption(),
                                 StatsMessages::evidenceLine(part, whole, evidenceText(part, whole)),
                                 part, whole));
    }
    // The estimated carry: every strike among the estimated pocket hits.
    const std::int64_t strikes = f.carry.strikes, hits = f.carry.pocketHits;
    // The estimated carry is taken straight from f.carry instead of the table, so it is appended
    // by hand and stands last.
    lines.push_back(rateLine(StatsMessages::estimatedCarry(),
                             StatsMessages::evidenceLine(strikes, hits, evidenceText(strikes, hits)),
                             strikes, hits));
    return lines;
}

namespace {

// Shared by practiceLines() and splitPracticeLines(), which differ only in the kind they pass. The
// order of practiceList() is kept, and each line's evidence rests on converted out of count, the
// same pair its text shows.
std::vector<AnalysisLine> practiceLinesOf(const AnalysisFigures& f, PracticeLeaves kind) {
    std::vector<AnalysisLine> lines;
    for (const PracticeEntry& e : f.practiceList(5, kind))
        lines.push_back(rateLine(QString::fromStdString(leaveText(e.pins)),
                                 StatsMessages::practiceLine(ofChances(e.converted, e.count),
                                                             fixed2(e.lostPerGame),
                                                             fixed2(e.averageIfConverted)),
                                 e.converted, e.count));
    return lines;
}

} // namespace

// Each line picks its text from one field of d. hand selects both the caption and the pocket
// leaves, so the two cannot disagree; an empty list of left-out codes gets a wording of its own.
std::vector<AnalysisLine> definitionLines(const AnalysisDefinitions& d, Hand hand) {
    using M = StatsMessages;
    return {
        {M::strikeRate(), d.strikeChances == StrikeChances::Frames ? M::strikeChancesFrames()
                                                                   : M::strikeChancesFreshRacks()},
        {M::splits(), d.babySplits ? M::splitsWithBaby() : M::splitsWithoutBaby()},
        {M::leftOutCaption(),
         d.leftOut.empty() ? M::noneLeftOut() : M::leftOutCodes(codesText(d.leftOut))},
        {M::pocketLeavesCaption(hand == Hand::Right ? M::rightHand() : M::leftHand()),
         leavesText(d.pocketLeaves(hand))},
    };
}

std::vector<AnalysisLine> leaveLines(const AnalysisFigures& f, std::size_t count) {
    std::vector<AnalysisLine> lines;
    for (const LeaveEntry& e : f.leavesByCount()) {
        // Tested before the push, so a count of 0 gives no lines at all. With fewer leaves than
        // count the loop simply ends early.
        if (lines.size() == count)
            break;
        lines.push_back(rateLine(QString::fromStdString(leaveText(e.pins)),
                                 StatsMessages::leaveLine(e.count, e.converted,
                                                          rateText(e.converted, e.count)),
                                 e.converted, e.count));
    }
    return lines;
}

std::vector<AnalysisLine> pinLines(const AnalysisFigures& f) {
    std::vector<AnalysisLine> lines;
    for (int pin = 1; pin <= scoring::kPins; ++pin) {
        // Pins are numbered from 1 while perPin is indexed from 0: pin 7 is read from perPin[6].
        const PinFigures& p = f.perPin[static_cast<std::size_t>(pin - 1)];
        const auto n = [&](std::string_view key) { return pinCount(p, key); };
        // The figures hold the pins still standing after the second ball, so conversions are the
        // difference: 20 second chances with the pin left 5 times give 15 of 20, "75.00%".
        const std::int64_t second = n("second_chances");
        lines.push_back({StatsMessages::pinNumber(pin),
                         StatsMessages::pinLine(
                             rateText(n("left_after_first"), n("first_chances")),
                             rateText(second - n("left_after_second"), second),
                             rateText(n("single_converted"), n("single_left")))});
    }
    return lines;
}

// One line per tally in the order byGameNumber holds them. An average is no rate of hits in
// chances, so evidence stays empty.
std::vector<AnalysisLine> gameNumberLines(const AnalysisFigures& f) {
    std::vector<AnalysisLine> lines;
    for (const GameNumberTally& t : f.byGameNumber)
        lines.push_back({StatsMessages::gameNumber(t.gameNo),
                         StatsMessages::averageLine(t.games, fixed2(t.average()))});
    return lines;
}

// Formatted like gameNumberLines(), with the month's stored text as the caption.
std::vector<AnalysisLine> monthLines(const AnalysisFigures& f) {
    std::vector<AnalysisLine> lines;
    for (const MonthTally& t : f.byMonth)
        lines.push_back({QString::fromStdString(t.month),
                         StatsMessages::averageLine(t.games, fixed2(t.average()))});
    return lines;
}

// Lists every entry of pinsLostByLeave() without a cut, unlike leaveLines(). The values are plain
// counts, so no interval is attached.
std::vector<AnalysisLine> pinsLostLines(const AnalysisFigures& f) {
    std::vector<AnalysisLine> lines;
    for (const LeaveLossEntry& e : f.pinsLostByLeave())
        lines.push_back({QString::fromStdString(leaveText(e.pins)),
                         StatsMessages::pinsLostLine(e.missed, e.pinsLost)});
    return lines;
}

std::vector<AnalysisLine> practiceLines(const AnalysisFigures& f) {
    return practiceLinesOf(f, PracticeLeaves::NonSplits);
}

std::vector<AnalysisLine> splitPracticeLines(const AnalysisFigures& f) {
    return practiceLinesOf(f, PracticeLeaves::Splits);
}

} // namespace pinvora::stats
