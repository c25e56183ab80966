/*
 * Turns a range of data into axis limits with labelled ticks, and converts dates to and from day
 * numbers. The value axes share axisStep() for their steps, though scoreScale() tries fifties
 * first, and ticksWithin() sets ticks at the multiples of a step. dateScale() tries days, then
 * months, then years: civilFromDays() finds the calendar range and daysFromCivil() places each
 * tick. Nothing is kept between calls.
 */
#include "stats/core/ChartScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace pinvora::stats {

namespace {

// Howard Hinnant's days-from-civil, for the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // March becomes month 0 and February month 11. The -3 wraps in unsigned arithmetic but the sum
    // comes out right for m > 2.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The shift makes 1970/01/01 day 0: era 4 gives 584388 and the day within the era is 135080,
    // together 719468.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t y;
    unsigned m, d;
};

// The inverse of daysFromCivil(): the same shift and 400-year eras, with the division rounded down
// for negative days too.
Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted to the previous March-based year, so they get one year
    // back.
    return {y + (m <= 2), m, d};
}

bool readNumber(std::string_view s, int& out) {
    if (s.empty())
        return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The number must fill the whole text: "1a" stops before the end and is refused, as is a
    // leading space.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

unsigned daysIn(std::int64_t y, unsigned m) {
    static const unsigned days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // m must be 1 to 12, as it indexes the table; dayNumber() checks that before it calls.
    return m == 2 && leap ? 29 : days[m - 1];
}

std::string twoDigits(unsigned v) {
    char b[4];
    std::snprintf(b, sizeof b, "%02u", v % 100);
    return b;
}

// A whole step of the axis rule at or above raw (years on a date axis).
std::int64_t roundStep(double raw) {
    return static_cast<std::int64_t>(std::llround(axisStep(raw, 1, true)));
}

// The label of a value on an axis of that step: as many decimals as the
// step needs, none for a whole step.
std::string valueLabel(double v, double step) {
    int decimals = 0;
    while (decimals < 6) {
        // Looks for the first power of ten that makes the step whole: 2.5 needs one decimal, 0.25
        // two. Six is the limit.
        const double scaled = step * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6)
            break;
        ++decimals;
    }
    char b[48];
    // Replaces a negative zero, which ticksWithin() can produce through ceil(), so that the label
    // reads "0" and not "-0".
    std::snprintf(b, sizeof b, "%.*f", decimals, v == 0 ? 0.0 : v);
    return b;
}

} // namespace

double axisStep(double span, int maxTicks, bool whole) {
    // The lower bound keeps log10() away from zero and negative values when the span is empty.
    const double raw = std::max(span / std::max(maxTicks, 1), whole ? 1.0 : 1e-9);
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (;;) {
        for (double m : {1.0, 2.0, 2.5, 5.0}) {
            // On a whole axis 2.5 is passed over: a raw step of 2.2 goes on to 5, while 22 can
            // take 25.
            const double step = m * power;
            if (whole && (step < 1 || std::fabs(step - std::round(step)) > 1e-9))
                continue;
            if (step >= raw * (1 - 1e-12))
                return whole ? std::round(step) : step;
        }
        // Reached when even 5 times the power is too small: raw 70 fails at 50 and is met by 100.
        power *= 10;
    }
}

std::vector<AxisTick> ticksWithin(double min, double max, double step) {
    std::vector<AxisTick> ticks;
    // Written as a negation so that a NaN step is refused as well.
    if (!(step > 0) || max < min)
        return ticks;
    const double eps = step * 1e-9;
    // Each value is k times step instead of a running sum, so rounding errors do not pile up. eps
    // keeps a multiple that lies on either limit.
    for (double k = std::ceil((min - eps) / step); k * step <= max + eps; ++k) {
        const double v = k * step;
        ticks.push_back({v, valueLabel(v, step)});
    }
    return ticks;
}

AxisScale countScale(std::int64_t most, int maxTicks) {
    // With nothing to count the axis still runs from 0 to 1.
    most = std::max<std::int64_t>(most, 1);
    maxTicks = std::max(maxTicks, 1);
    const auto step = static_cast<std::int64_t>(
        std::llround(axisStep(static_cast<double>(most), maxTicks, true)));
    // Rounds up to a multiple of the step: most = 23 with 6 ticks gives step 5 and top 25.
    const std::int64_t top = (most + step - 1) / step * step;
    AxisScale s;
    s.min = 0;
    s.max = static_cast<double>(top);
    for (std::int64_t v = 0; v <= top; v += step)
        s.ticks.push_back({static_cast<double>(v), std::to_string(v)});
    return s;
}

AxisScale scoreScale(double lo, double hi, int maxTicks) {
    const int from = static_cast<int>(std::floor(lo / 50)) * 50;
    int to = static_cast<int>(std::ceil(hi / 50)) * 50;
    // Happens when lo and hi fall on the same fifty: 150 and 150 give the axis 150 to 200.
    if (to <= from)
        to = from + 50;
    // Fifties, or a coarser step of the rule when they are too many.
    double step = 50;
    // 50 to 450 would need 9 ticks at fifties, so with maxTicks 8 the step becomes 100. The limits
    // stay at 50 and 450, and ticks stand at 100 to 400.
    if ((to - from) / 50 + 1 > std::max(maxTicks, 2))
        step = std::max(100.0, axisStep(to - from, std::max(maxTicks, 2) - 1, true));
    AxisScale s;
    s.min = from;
    s.max = to;
    s.ticks = ticksWithin(s.min, s.max, step);
    return s;
}

std::optional<std::int64_t> dayNumber(std::string_view date) {
    if (date.size() != 10 || date[4] != '/' || date[7] != '/')
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (!readNumber(date.substr(0, 4), y) || !readNumber(date.substr(5, 2), m) ||
        !readNumber(date.substr(8, 2), d))
        return std::nullopt;
    // The order matters: the month is checked before daysIn() uses it as an index.
    if (m < 1 || m > 12 || d < 1 || static_cast<unsigned>(d) > daysIn(y, static_cast<unsigned>(m)))
        return std::nullopt;
    return daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

std::string dateText(std::int64_t day) {
    const Civil c = civilFromDays(day);
    return std::to_string(c.y) + '/' + twoDigits(c.m) + '/' + twoDigits(c.d);
}

AxisScale dateScale(std::int64_t first, std::int64_t last, int maxTicks) {
    if (last < first)
        std::swap(first, last);
    maxTicks = std::max(maxTicks, 2);
    // Half a day beyond either end (or more for a short span), so that the
    // first and the last game sit inside the plot.
    const double pad = std::max(0.5, static_cast<double>(last - first) / 40.0);
    AxisScale s;
    s.min = static_cast<double>(first) - pad;
    s.max = static_cast<double>(last) + pad;
    const auto inside = [&s](std::int64_t d) {
        return static_cast<double>(d) >= s.min && static_cast<double>(d) <= s.max;
    };
    // Rounded outwards, so the calendar range covers the padded axis and not just the data.
    const Civil a = civilFromDays(static_cast<std::int64_t>(std::floor(s.min)));
    const Civil b = civilFromDays(static_cast<std::int64_t>(std::ceil(s.max)));

    // Days: every n-th day, n from 1, 2, 5, 7, 14.
    const std::int64_t span = last - first + 1;
    for (std::int64_t n : {1, 2, 5, 7, 14}) {
        // The left side is the number of ticks, rounded up: 10 days at n = 2 make 5. Counting
        // starts at first, so last need not get a tick.
        if ((span + n - 1) / n > maxTicks)
            continue;
        for (std::int64_t d = first; d <= last; d += n)
            s.ticks.push_back({static_cast<double>(d), dateText(d)});
        return s;
    }
    // Months: every n-th month from a month start.
    const std::int64_t months = (b.y - a.y) * 12 + b.m - a.m + 1;
    for (std::int64_t n : {1, 2, 3, 6}) {
        // A cheap first test that rounds down; the real number of ticks is checked after they are
        // placed.
        if (months / n > maxTicks)
            continue;
        s.ticks.clear();
        for (std::int64_t k = 0; k <= months; ++k) {
            // Months counted through from year 0, so k carries over a year's end: November 2023
            // plus 2 becomes January 2024.
            const std::int64_t index = a.y * 12 + (a.m - 1) + k;
            const std::int64_t y = index / 12;
            const auto m = static_cast<unsigned>(index % 12 + 1);
            // Ticks keep to the calendar whatever the first month is: n = 3 gives January, April,
            // July and October.
            if ((m - 1) % n != 0)
                continue;
            const std::int64_t d = daysFromCivil(y, m, 1);
            if (inside(d))
                s.ticks.push_back({static_cast<double>(d), std::to_string(y) + '/' + twoDigits(m)});
        }
        // The months' count is a bound; the ticks that fall inside decide.
        if (!s.ticks.empty() && int(s.ticks.size()) <= maxTicks)
            return s;
    }
    s.ticks.clear();
    // Years: every n-th year, n a round step.
    const std::int64_t years = b.y - a.y + 1;
    // Starts at the round step for years / maxTicks and moves to the next one while too many ticks
    // fall inside: 1, 2, 5, 10, 20, 25. Ticks stand at years divisible by n.
    for (std::int64_t n = roundStep(static_cast<double>(years) / maxTicks);;
         n = roundStep(static_cast<double>(n) + 1)) {
        s.ticks.clear();
        for (std::int64_t y = a.y; y <= b.y + 1; ++y) {
            if (y % n != 0)
                continue;
            const std::int64_t d = daysFromCivil(y, 1, 1);
            if (inside(d))
                s.ticks.push_back({static_cast<double>(d), std::to_string(y)});
        }
        if (int(s.ticks.size()) <= maxTicks)
            break;
    }
    if (s.ticks.empty()) // a span that holds no first of a year
        s.ticks.push_back({static_cast<double>(first), dateText(first)});
    return s;
}

} // namespace pinvora::stats
