#pragma once
// Fixed-point number texts as the program writes them everywhere: the ball
// register's weights, the statistics' averages and pin rates. Plain C++,
// header only: it needs nothing beyond the standard library.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace pinvora::balls {

// value × 10^shift with exactly `decimals` digits after the point and at
// least one before it. The value is first written as a decimal of 15
// significant digits and that decimal is rounded half away from zero, so
// 1.005 gives "1.01" although the nearest double lies a little below 1.005.
// A value that rounds to zero has no minus sign.
inline std::string decimalText(double value, int decimals, int shift = 0) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");

    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value)); // d.ddddddddddddddde±XX
    char digits[15];
    int n = 0;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[n++] = *p;
    // digits[k] has the weight 10^(exp10 - k)
    const int exp10 = std::atoi(p + 1) + shift;
    const int keep = exp10 + decimals + 1; // digits at or above 10^-decimals

    std::string whole; // round(|value| × 10^shift × 10^decimals) in decimal
    if (keep < 0) {
        whole.assign(1, '0');
    } else if (keep == 0) {
        whole.assign(1, digits[0] >= '5' ? '1' : '0');
    } else if (keep >= n) {
        whole.assign(digits, static_cast<std::size_t>(n));
        whole.append(static_cast<std::size_t>(keep - n), '0');
    } else {
        whole.assign(digits, static_cast<std::size_t>(keep));
        if (digits[keep] >= '5') {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (whole[static_cast<std::size_t>(i)] == '9') {
                    whole[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++whole[static_cast<std::size_t>(i)];
                    break;
                }
            }
            if (i < 0)
                whole.insert(whole.begin(), '1');
        }
    }

    std::size_t lead = whole.find_first_not_of('0');
    const bool zero = lead == std::string::npos;
    whole.erase(0, zero ? whole.size() : lead);
    if (whole.size() < static_cast<std::size_t>(decimals) + 1)
        whole.insert(0, static_cast<std::size_t>(decimals) + 1 - whole.size(), '0');
    if (decimals > 0)
        whole.insert(whole.size() - static_cast<std::size_t>(decimals), 1, '.');
    if (value < 0 && !zero)
        whole.insert(whole.begin(), '-');
    return whole;
}

} // namespace pinvora::balls
