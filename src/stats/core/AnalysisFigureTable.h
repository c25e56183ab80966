#pragma once
// The figures of an analysis, each declared once with its key in
// "pinvora-db report --json" and how its value is got. The lines of the
// window and of the report are made of these counts alone, named by key,
// and the report's JSON of the same tables: no figure is shown without its
// key, nor a key written without its figure.

#include "stats/core/GameAnalysis.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace pinvora::stats {

// A count of the figures.
struct FigureCount {
    const char* key;
    std::int64_t (*get)(const AnalysisFigures&);
};
const std::vector<FigureCount>& figureCounts();
// The count named key; 0 for a key figureCounts() lacks (tests see to it that none is used).
std::int64_t figureCount(const AnalysisFigures& f, std::string_view key);

// A figure that is no count (the median, the spread): its full value.
struct FigureValue {
    const char* key;
    double (*get)(const AnalysisFigures&);
};
const std::vector<FigureValue>& figureValues();
double figureValue(const AnalysisFigures& f, std::string_view key);

// A line of the figures, made of one count or of one count over another.
struct FigureLine {
    enum class Shown {
        Count,     // part
        OfChances, // part of whole, with the per cent
        PerGame,   // part per whole, and part
        Average,   // part per whole
        Gain,      // part per whole, signed
        AverageOf, // part per whole, and whole ("–" when whole is 0)
        Value,     // the figure value named part
    };
    QString (*caption)();
    Shown shown;
    const char* part;
    const char* whole = nullptr;
    const char* key = nullptr; // the key of its own value (part per whole), when it has one
};
const std::vector<FigureLine>& figureLines();
// part per whole, 0 when whole is 0.
double lineValue(const FigureLine& l, const AnalysisFigures& f);

// A rate of "pinvora-db report --json"'s `rates`: hits among chances,
// two counts of figureCounts().
struct FigureRate {
    const char* key;
    const char* hits;
    const char* chances;
};
const std::vector<FigureRate>& figureRates();

// A count of each pin.
struct PinCount {
    const char* key;
    std::int64_t PinFigures::*get;
};
const std::vector<PinCount>& pinCounts();
std::int64_t pinCount(const PinFigures& p, std::string_view key);

} // namespace pinvora::stats
