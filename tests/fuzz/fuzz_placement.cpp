// The stored place and size texts of the windows, as a damaged or hand-made
// settings file may hold them: the lenient number rule and the split at the
// first point never give a NaN, and the split agrees with the point.

#include "platform/core/Placement.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace pinvora::platform;

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void check(const QString& text) {
    const double n = leadingNumber(text);
    if (std::isnan(n) || std::isinf(n))
        broken("leadingNumber gave no finite number");
    const auto parts = splitPlacement(text);
    if (parts.has_value() != text.contains(QLatin1Char('.')))
        broken("splitPlacement disagrees with the point");
    if (parts && (!std::isfinite(parts->first) || !std::isfinite(parts->second)))
        broken("splitPlacement gave no finite number");
    if (!text.isEmpty()) {
        const QString before = StrBeforeLast(text.back(), text);
        if (before.size() >= text.size())
            broken("StrBeforeLast kept the character it cuts at");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    check(QString::fromUtf8(bytes));
    check(QString::fromLatin1(bytes));
    // Raw UTF-16, unpaired surrogates included.
    check(QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2));
    return 0;
}
