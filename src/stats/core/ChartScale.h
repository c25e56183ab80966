#pragma once
// The axes of the analysis charts, worked out before anything is drawn: a
// count axis of whole numbers at round steps, and a date axis whose ticks
// fall on the first of a day, a month or a year with labels that say
// exactly that date. Plain C++.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pinvora::stats {

struct AxisTick {
    double value = 0;
    std::string label;
};

struct AxisScale {
    double min = 0;
    double max = 1;
    std::vector<AxisTick> ticks; // ascending, inside [min, max], labels unique
};

// The one step of every chart's value axis: the least of 1, 2, 2.5 and 5
// times a power of ten at or above span / maxTicks, so that labels stand
// at its multiples. On an axis of whole numbers (whole) the step is a
// whole number, 1 at least (2.5 only from 25 on).
double axisStep(double span, int maxTicks, bool whole);
// A tick at every multiple of step within [min, max], each labelled with
// its value (as many decimals as the step has).
std::vector<AxisTick> ticksWithin(double min, double max, double step);

// 0 up to the first multiple of the step (axisStep()) at or above most,
// with at most maxTicks + 1 ticks, one at every step.
AxisScale countScale(std::int64_t most, int maxTicks = 6);

// Scores: from lo to hi widened to whole fifties, a tick at every fifty (or
// hundred, or two hundred, when that is too many): multiples of one step.
AxisScale scoreScale(double lo, double hi, int maxTicks = 8);

// The day number of a stored date "YYYY/MM/DD" (days since 1970/01/01), or
// nothing when the text is no such date.
std::optional<std::int64_t> dayNumber(std::string_view date);
// "YYYY/MM/DD" of a day number.
std::string dateText(std::int64_t day);

// A date axis over the days first..last (day numbers), a little wider than
// the data so that no point sits on its edge. Ticks on the first of a year
// ("2024"), of a month ("2024/03") or on days ("2024/03/05"), the finest
// that leaves at most maxTicks labels (counted as they fall, never more).
AxisScale dateScale(std::int64_t first, std::int64_t last, int maxTicks = 8);

} // namespace pinvora::stats
