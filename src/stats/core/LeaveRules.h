#pragma once
// Leaves: the pins standing after a first ball, as a set of pins, and the
// split rule. Plain C++.

#include <cstdint>
#include <string>
#include <string_view>

namespace pinvora::stats {

// Bit p-1 set: pin p is in the set. 0 is the empty rack, 0x3FF all ten.
using PinSet = std::uint16_t;
constexpr PinSet kAllPins = 0x3FF;
constexpr int kPinSets = 1024;

constexpr PinSet pinBit(int pin) {
    return static_cast<PinSet>(1u << (pin - 1));
}

int pinCount(PinSet pins);

// A split: the head pin (1) is down and the standing pins form two or more
// groups. Two standing pins are in one group when they touch diagonally in
// the rack (1-2, 1-3, 2-4, 2-5, 3-5, 3-6, 4-7, 4-8, 5-8, 5-9, 6-9, 6-10) or
// one stands directly behind the other (1-5, 2-8, 3-9); pins side by side
// in one row (2-3, 4-5, 5-6, 7-8, 8-9, 9-10) do not join a group. So 7-10,
// 4-6-7-10, 2-7, 3-10, 5-7 and 2-3 are splits; 2-8, 3-9, 2-4-5-8, 1-2-10
// and every single pin are not.
bool isSplit(PinSet pins);

// The number of groups of standing pins by the rule above.
int pinGroups(PinSet pins);

// "7-10": the pins in ascending order; "" for the empty set.
std::string leaveText(PinSet pins);

// The set of a text such as "7-10"; 0 when it is not pins 1-10 joined by
// "-", each at most once.
PinSet leaveFromText(std::string_view text);

} // namespace pinvora::stats
