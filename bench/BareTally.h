#pragma once
// The least pin tally the statistics need, for the floors: per pin, how
// often it fell to a first ball and to a second ball, and how many racks
// took a first and a second ball, from the twelve pin texts of a game as
// SQLite hands them out ('1' standing, '2' first ball, '3' second ball).
// Written for the benchmarks alone; plain C++.

#include <array>
#include <cstdint>
#include <string_view>

namespace bench {

struct BareTally {
    std::int64_t firstRacks = 0, secondRacks = 0;
    std::array<std::int64_t, 10> firstDown{}, secondDown{};

    static bool strike(std::string_view r) { return r == "2222222222"; }

    void allDown() {
        ++firstRacks;
        for (auto& d : firstDown)
            ++d;
    }
    void twoBalls(std::string_view r) {
        ++firstRacks;
        ++secondRacks;
        for (std::size_t p = 0; p < r.size() && p < 10; ++p) {
            firstDown[p] += r[p] == '2';
            secondDown[p] += r[p] == '3';
        }
    }
    void firstBall(std::string_view r) {
        ++firstRacks;
        for (std::size_t p = 0; p < r.size() && p < 10; ++p)
            firstDown[p] += r[p] == '2';
    }

    // racks[0..11]: F1pin .. F12pin.
    void game(const std::array<std::string_view, 12>& racks) {
        for (std::size_t i = 0; i < 9; ++i) {
            if (strike(racks[i]))
                allDown();
            else
                twoBalls(racks[i]);
        }
        if (!strike(racks[9])) {
            int standing = 0;
            for (std::size_t p = 0; p < racks[9].size() && p < 10; ++p)
                standing += racks[9][p] == '1';
            twoBalls(racks[9]);
            if (standing == 0)
                firstBall(racks[10]); // the bonus ball of a spare
            return;
        }
        allDown();
        if (!strike(racks[10])) {
            twoBalls(racks[10]);
            return;
        }
        allDown();
        firstBall(racks[11]);
    }

    // Of pin p (0-based): down on the first ball per rack, down on the
    // second per rack in which it stood after the first.
    double firstRate(std::size_t p) const {
        return firstRacks ? double(firstDown[p]) / double(firstRacks) : 0.0;
    }
    double secondRate(std::size_t p) const {
        const std::int64_t stood = firstRacks - firstDown[p];
        return stood ? double(secondDown[p]) / double(stood) * (1.0 - firstRate(p)) : 0.0;
    }
};

} // namespace bench
