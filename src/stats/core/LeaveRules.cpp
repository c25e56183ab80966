#include "stats/core/LeaveRules.h"

#include <array>
#include <bit>
#include <charconv>

namespace pinvora::stats {

namespace {

struct PinPair {
    int a, b;
};

// The pairs that join a group: diagonal neighbours and pins one behind the other.
constexpr PinPair kJoined[] = {{1, 2}, {1, 3}, {2, 4}, {2, 5},  {3, 5}, {3, 6}, {4, 7}, {4, 8},
                               {5, 8}, {5, 9}, {6, 9}, {6, 10}, {1, 5}, {2, 8}, {3, 9}};

// For every pin, the pins it joins.
constexpr std::array<PinSet, 11> neighbours() {
    std::array<PinSet, 11> n{};
    for (const PinPair& p : kJoined) {
        n[p.a] = static_cast<PinSet>(n[p.a] | pinBit(p.b));
        n[p.b] = static_cast<PinSet>(n[p.b] | pinBit(p.a));
    }
    return n;
}

constexpr std::array<PinSet, 11> kNeighbours = neighbours();

// The group of the lowest pin in pins: grown until nothing joins it.
PinSet groupOfLowest(PinSet pins) {
    PinSet group = static_cast<PinSet>(pins & -pins);
    for (;;) {
        PinSet grown = group;
        for (int p = 1; p <= 10; ++p)
            if (group & pinBit(p))
                grown = static_cast<PinSet>(grown | (kNeighbours[p] & pins));
        if (grown == group)
            return group;
        group = grown;
    }
}

// Every answer worked out once: the per-row test is a table look-up.
struct SplitTable {
    std::array<bool, kPinSets> split{};
    SplitTable() {
        for (int s = 0; s < kPinSets; ++s)
            split[s] = !(s & pinBit(1)) && pinGroups(static_cast<PinSet>(s)) >= 2;
    }
};

} // namespace

int pinCount(PinSet pins) {
    // a table: std::popcount is a library call on processors without the instruction
    static const auto counts = [] {
        std::array<std::uint8_t, kPinSets> c{};
        for (int s = 0; s < kPinSets; ++s)
            c[static_cast<std::size_t>(s)] =
                static_cast<std::uint8_t>(std::popcount(static_cast<unsigned>(s)));
        return c;
    }();
    return counts[pins & kAllPins];
}

int pinGroups(PinSet pins) {
    pins &= kAllPins;
    int groups = 0;
    while (pins) {
        pins = static_cast<PinSet>(pins & ~groupOfLowest(pins));
        ++groups;
    }
    return groups;
}

bool isSplit(PinSet pins) {
    static const SplitTable table;
    return table.split[pins & kAllPins];
}

std::string leaveText(PinSet pins) {
    std::string s;
    for (int p = 1; p <= 10; ++p) {
        if (!(pins & pinBit(p)))
            continue;
        if (!s.empty())
            s += '-';
        s += std::to_string(p);
    }
    return s;
}

PinSet leaveFromText(std::string_view text) {
    PinSet pins = 0;
    while (!text.empty()) {
        int p = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), p);
        if (ec != std::errc() || p < 1 || p > 10 || (pins & pinBit(p)))
            return 0;
        pins = static_cast<PinSet>(pins | pinBit(p));
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (text.empty())
            break;
        if (text.front() != '-' || text.size() == 1)
            return 0;
        text.remove_prefix(1);
    }
    return pins;
}

} // namespace pinvora::stats
