// The statistics tally over pin strings of any content and length, one or
// more games per input: the counters must keep their invariants, the rates
// must stay between 0 and 1, and every rate line must be 23 characters.

#include "stats/core/PinTally.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace pinvora::stats;

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

std::string fuzzedRack(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) {
        // Mostly the shape of a pin string: pin digits, blanks, a stray character.
        static const char kChars[] = "1111222233 0x";
        std::string s;
        const int n = in.ConsumeIntegralInRange<int>(0, 14);
        for (int i = 0; i < n; ++i)
            s += kChars[in.ConsumeIntegralInRange<size_t>(0, sizeof kChars - 2)];
        return s;
    }
    return in.ConsumeRandomLengthString(24);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    PinTally tally;
    tally.reset();
    const int games = in.ConsumeIntegralInRange<int>(1, 4);
    for (int g = 0; g < games && in.remaining_bytes() > 0; ++g) {
        std::array<std::string, 12> racks;
        for (auto& r : racks)
            r = fuzzedRack(in);
        if (in.ConsumeBool()) {
            std::array<std::string_view, 12> views;
            for (int i = 0; i < 12; ++i)
                views[size_t(i)] = racks[size_t(i)];
            tally.GetPinData(views);
        } else {
            // The UTF-16 form, as the window reads a text field.
            for (int i = 0; i < 12; ++i) {
                std::u16string u;
                for (char c : racks[size_t(i)])
                    u += char16_t(static_cast<unsigned char>(c) * (in.ConsumeBool() ? 1u : 257u));
                tally.setRackUtf16(i, u);
            }
        }
        tally.countGame();
    }

    const PinCounters& c = tally.counters();
    if (c.secondBallRacks > c.firstBallRacks)
        broken("more second-ball racks than racks");
    for (int p = 0; p < 10; ++p)
        if (c.firstBallDown[size_t(p)] + c.secondBallDown[size_t(p)] > c.firstBallRacks)
            broken("a pin counted more often than there were racks");
    const PinRates r = tally.rates();
    for (int p = 0; p < 10; ++p) {
        const double first = r[kFirstRate][size_t(p)];
        const double second = r[kSecondRate][size_t(p)];
        const double overall = r[kOverallRate][size_t(p)];
        for (double v : {first, second, overall})
            if (!std::isfinite(v) || v < 0 || v > 1 + 1e-12)
                broken("a rate outside 0..1");
        if (rateLine(first, second, overall).size() != 23)
            broken("a rate line not 23 characters long");
    }
    // The formatting on its own, with any value at all.
    const double any = in.ConsumeFloatingPoint<double>();
    (void)formatFixed2(any);
    (void)formatPercent2(any);
    (void)rateLine(any, in.ConsumeFloatingPoint<double>(), in.ConsumeFloatingPoint<double>());
    return 0;
}
