/*
 * Holds the tables that tie text keys to the figures, and the lookups that read a figure by key.
 * figureCounts(), figureValues() and pinCounts() say how a number is got; figureLines() and
 * figureRates() name those numbers by key and hold none themselves. A line is therefore resolved
 * in two steps, from line to key and from key to figure. Each table is built at its first use and
 * then stays unchanged, so the references handed out remain valid while the program runs.
 */
#include "stats/core/AnalysisFigureTable.h"

#include "stats/core/StatsMessages.h"

namespace pinvora::stats {

namespace {

// Each member named makes a plain function of its own, whose address fits FigureCount::get. The
// cast brings the members to one return type.
template <auto member> std::int64_t get(const AnalysisFigures& f) {
    return static_cast<std::int64_t>(f.*member);
}

} // namespace

const std::vector<FigureCount>& figureCounts() {
    using F = AnalysisFigures;
    // A key need not resemble its member: pins reads scoreSum. Keys have to be distinct, because
    // the lookup stops at the first match.
    static const std::vector<FigureCount> counts{
        {"games", get<&F::games>},
        {"strikes", get<&F::strikes>},
        {"strike_chances", get<&F::strikeChances>},
        {"spares", get<&F::spares>},
        {"spare_chances", get<&F::spareChances>},
        {"open_frames", get<&F::openFrames>},
        {"clean_games", get<&F::cleanGames>},
        {"first_ball_pins", get<&F::firstBallPins>},
        {"first_balls", get<&F::firstBalls>},
        {"fouls", get<&F::fouls>},
        {"high_game", get<&F::highGame>},
        {"low_game", get<&F::lowGame>},
        {"high_series", get<&F::highSeries>},
        {"splits", get<&F::splits>},
        {"splits_converted", get<&F::splitsConverted>},
        {"single_pin_leaves", get<&F::singlePinLeaves>},
        {"single_pin_converted", get<&F::singlePinConverted>},
        {"multi_pin_leaves", get<&F::multiPinLeaves>},
        {"multi_pin_converted", get<&F::multiPinConverted>},
        {"single_pin_gain_total", get<&F::singlePinGainTotal>},
        {"pins", get<&F::scoreSum>},
        {"double_chances", get<&F::doubleChances>},
        {"doubles", get<&F::doubles>},
        {"fill_balls", get<&F::fillBalls>},
        {"fill_pins", get<&F::fillPins>},
    };
    return counts;
}

const std::vector<FigureValue>& figureValues() {
    // Lambdas without captures convert to the plain function pointers that FigureValue holds.
    static const std::vector<FigureValue> values{
        {"median_score", [](const AnalysisFigures& f) { return f.medianScore; }},
        {"score_stddev", [](const AnalysisFigures& f) { return f.scoreStddev; }},
    };
    return values;
}

double figureValue(const AnalysisFigures& f, std::string_view key) {
    // key is a string_view, so the texts are compared and not the addresses.
    for (const FigureValue& v : figureValues())
        if (key == v.key)
            return v.get(f);
    return 0;
}

std::int64_t figureCount(const AnalysisFigures& f, std::string_view key) {
    // A short list searched from the front, which is enough for the few lookups a report or page
    // makes.
    for (const FigureCount& c : figureCounts())
        if (key == c.key)
            return c.get(f);
    return 0;
}

const std::vector<FigureLine>& figureLines() {
    using M = StatsMessages;
    using S = FigureLine::Shown;
    // The order matters beyond display: the comparison takes its rows from it, and the web page
    // pairs its row data with it by position. Captions are stored as functions and not as text, so
    // each call asks for the caption anew. The part of a Value line is a key of figureValues();
    // the other parts and the wholes are keys of figureCounts().
    static const std::vector<FigureLine> lines{
        {M::gamesFigure, S::Count, "games"},
        {M::averageFigure, S::Average, "pins", "games", "average"},
        {M::medianScore, S::Value, "median_score"},
        {M::scoreStddev, S::Value, "score_stddev"},
        {M::strikeRate, S::OfChances, "strikes", "strike_chances"},
        {M::doubles, S::OfChances, "doubles", "double_chances"},
        {M::spareRate, S::OfChances, "spares", "spare_chances"},
        {M::openFrames, S::PerGame, "open_frames", "games"},
        {M::cleanGames, S::OfChances, "clean_games", "games"},
        {M::firstBallAverage, S::Average, "first_ball_pins", "first_balls"},
        {M::fillBallAverage, S::AverageOf, "fill_pins", "fill_balls"},
        {M::fouls, S::PerGame, "fouls", "games"},
        {M::highGame, S::Count, "high_game"},
        {M::lowGame, S::Count, "low_game"},
        {M::highSeries, S::Count, "high_series"},
        {M::splits, S::OfChances, "splits", "spare_chances"},
        {M::splitConversion, S::OfChances, "splits_converted", "splits"},
        {M::singlePinConversion, S::OfChances, "single_pin_converted", "single_pin_leaves"},
        {M::multiPinConversion, S::OfChances, "multi_pin_converted", "multi_pin_leaves"},
        {M::singlePinGain, S::Gain, "single_pin_gain_total", "games", "single_pin_gain"},
    };
    return lines;
}

double lineValue(const FigureLine& l, const AnalysisFigures& f) {
    // A line without a whole is divided by 1 and gives its count: high_game of 245 stays 245,
    // while 1652 pins over 10 games give 165.2. Value lines do not belong here, as figureCount()
    // has no entry for their keys.
    const std::int64_t whole = l.whole ? figureCount(f, l.whole) : 1;
    return whole > 0 ? static_cast<double>(figureCount(f, l.part)) / static_cast<double>(whole)
                     : 0.0;
}

// The carry (strikes among the estimated pocket hits) and the rates by
// ball join this list when the figures hold their counts.
const std::vector<FigureRate>& figureRates() {
    // The web page finds a line's rate by comparing both the hits and the chances with these
    // entries, so the pairs have to be spelt as in figureLines(). Clean games and splits among
    // spare chances have no entry and so no rate key.
    static const std::vector<FigureRate> rates{
        {"strike", "strikes", "strike_chances"},
        {"spare", "spares", "spare_chances"},
        {"double", "doubles", "double_chances"},
        {"single_pin", "single_pin_converted", "single_pin_leaves"},
        {"multi_pin", "multi_pin_converted", "multi_pin_leaves"},
        {"split_conversion", "splits_converted", "splits"},
    };
    return rates;
}

const std::vector<PinCount>& pinCounts() {
    using P = PinFigures;
    // Pointers to members, so one table serves each of the ten pins. The web page builds attribute
    // names from these keys, and a new entry appears there without further code.
    static const std::vector<PinCount> counts{
        {"left_after_first", &P::leftAfterFirst},
        {"first_chances", &P::firstChances},
        {"left_after_second", &P::leftAfterSecond},
        {"second_chances", &P::secondChances},
        {"single_left", &P::singleLeft},
        {"single_converted", &P::singleConverted},
    };
    return counts;
}

std::int64_t pinCount(const PinFigures& p, std::string_view key) {
    // The match gives a pointer to a member, which is applied to the pin passed in.
    for (const PinCount& c : pinCounts())
        if (key == c.key)
            return p.*c.get;
    return 0;
}

} // namespace pinvora::stats
