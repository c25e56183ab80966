// Loading a stored game from a Score row of any content: every field may be
// null, a number of any size, a real, a text of any length or characters.
// Reading must either give a game whose every value the sheet can hold or
// stop with a DbError; the checking form must agree with it, and a game it
// calls scorable must score.

#include "records/core/GameRecord.h"
#include "scoring/core/Engine.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

using namespace pinvora;

namespace {

QStringList fieldNames() {
    QStringList f{QStringLiteral("gamedate"), QStringLiteral("gameno")};
    for (int r = 1; r <= 12; ++r)
        f << records::pinFieldName(r);
    for (int r = 1; r <= 12; ++r)
        f << records::foulFieldName(r);
    f << QStringLiteral("GameScore") << QStringLiteral("gameHDCP") << QStringLiteral("hdcpScore")
      << QStringLiteral("BowlOption1") << QStringLiteral("BowlOption2")
      << QStringLiteral("OptFlag2");
    return f;
}

QVariant fuzzedValue(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
        return QVariant(); // null
    case 1:
        return QVariant(in.ConsumeIntegral<qint64>());
    case 2:
        return QVariant(in.ConsumeIntegralInRange<int>(-2, 1));
    case 3:
        return QVariant(in.ConsumeFloatingPoint<double>());
    case 4: {
        // A text of the pin-string or date shape, mostly.
        static const char kChars[] = "1230/ -+.9\t";
        QString s;
        const int n = in.ConsumeIntegralInRange<int>(0, 14);
        for (int i = 0; i < n; ++i)
            s += QLatin1Char(kChars[in.ConsumeIntegralInRange<size_t>(0, sizeof kChars - 2)]);
        return s;
    }
    case 5:
        return QVariant(in.ConsumeBool());
    case 6:
        return QString::fromUtf8(in.ConsumeRandomLengthString(64));
    default: {
        // Any UTF-16, unpaired surrogates included.
        QString s;
        const int n = in.ConsumeIntegralInRange<int>(0, 12);
        for (int i = 0; i < n; ++i)
            s += QChar(in.ConsumeIntegral<char16_t>());
        return s;
    }
    }
}

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QStringList names = fieldNames();
    FuzzedDataProvider in(data, size);
    QHash<QString, QVariant> row;
    for (const QString& name : names)
        if (in.remaining_bytes() > 0)
            row.insert(name, fuzzedValue(in));
    const records::VariantRow field([&row](const QString& name) { return row.value(name); });

    bool loaded = false;
    records::StoredGame game;
    try {
        game = records::sheetGame(records::readGame(field));
        loaded = true;
    } catch (const platform::DbError& e) {
        if (e.description().isEmpty() || e.number() == 0)
            broken("an error without a description or number");
    }
    const records::GameCheck checked = records::checkGame(field);
    for (const records::GameProblem& p : checked.problems)
        if (p.text.isEmpty())
            broken("a problem without a description");

    if (loaded) {
        for (const auto& rack : game.pins)
            for (auto pin : rack)
                if (pin < 1 || pin > 3)
                    broken("a loaded pin state outside 1-3");
        if (game.year.size() != 4 || game.month.size() != 2 || game.day.size() != 2)
            broken("a loaded date part of the wrong width");
        bool ok = false;
        game.gameNo.toInt(&ok);
        if (!ok)
            broken("a loaded game number that is no 32-bit number");
        // Whatever loads, the check finds nothing wrong with but the totals.
        if (!checked.scorable)
            broken("loaded, yet the check calls it unscorable");
    }
    if (checked.scorable) {
        const scoring::ScoreResult r = scoring::CalcScore(records::engineGame(checked.record));
        const int total = r.total;
        if (total > 300)
            broken("a handicap total above 300");
    }
    return 0;
}
