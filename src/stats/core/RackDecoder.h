#pragma once
// The stored values of one game read straight from the bytes of a row, for
// the long passes over many games: no QString, no allocation. Reads exactly
// what records' readGame accepts for the pins and foul flags (the
// tests hold the two side by side).

#include "scoring/core/Engine.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace pinvora::stats {

// A pin string: exactly ten characters, each 1, 2 or 3, pin 1 first.
std::optional<scoring::Rack> decodePins(std::string_view text);

// A foul flag stored as a whole number: -1 a foul, 0 none.
std::optional<bool> decodeFoul(std::int64_t value);

// A foul flag stored as text or as a real ("-1", " 0", "-1.0").
std::optional<bool> decodeFoulText(std::string_view text);

// A whole number written as text or as a real without a fraction, blanks
// around it allowed ("150", " -1", "7.0").
std::optional<std::int64_t> decodeWhole(std::string_view text);

} // namespace pinvora::stats
