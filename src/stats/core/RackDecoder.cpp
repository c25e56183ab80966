/*
 * Turns stored column values into racks, whole numbers and foul flags, giving nullopt for whatever
 * does not fit. decodeFoulText passes through decodeWhole to decodeFoul, so text and integer flags
 * obey one rule.
 */
#include "stats/core/RackDecoder.h"

#include <charconv>
#include <cmath>

namespace pinvora::stats {

std::optional<scoring::Rack> decodePins(std::string_view text) {
    if (text.size() != static_cast<std::size_t>(scoring::kPins))
        return std::nullopt;
    // Every pin read, then one test: a loop without an early way out, which
    // the compiler makes into a few wide steps.
    scoring::Rack rack{};
    unsigned bad = 0;
    for (int p = 0; p < scoring::kPins; ++p) {
        // The unsigned char wraps characters below '1' to large values, so one test covers both
        // sides: '0' gives 255, '4' gives 3.
        const auto v = static_cast<unsigned char>(text[static_cast<std::size_t>(p)] - '1');
        bad |= v > 2u;
        rack[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(v + 1);
    }
    if (bad)
        return std::nullopt;
    return rack;
}

std::optional<bool> decodeFoul(std::int64_t value) {
    if (value != -1 && value != 0)
        return std::nullopt;
    return value == -1;
}

std::optional<std::int64_t> decodeWhole(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so "7x" fails on end. NaN fails the
    // trunc test, infinity the limit, which also keeps the cast exact.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        std::trunc(v) != v || std::fabs(v) > 1e15)
        return std::nullopt;
    return static_cast<std::int64_t>(v);
}

std::optional<bool> decodeFoulText(std::string_view text) {
    const auto v = decodeWhole(text);
    if (!v)
        return std::nullopt;
    return decodeFoul(*v);
}

} // namespace pinvora::stats
