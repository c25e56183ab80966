/*
 * Checks a league on its own (problemsOf) and against others (conflictsOf), and brings a typed day
 * into the form those checks expect (seasonDay). Both checks return messages to show, and an empty
 * list means nothing was found. Days are texts of the form yyyy/MM/dd, zero-padded so that
 * comparing them as text orders them by date; an empty day leaves that end of the season open.
 */
#include "league/core/League.h"

#include "league/core/LeagueMessages.h"
#include "platform/core/StoredValue.h"

#include <QDate>
#include <QStringList>

namespace pinvora::league {

namespace {

// The length is checked too, as text comparison of days relies on all ten characters: "1997/9/30"
// does not pass.
bool isDay(const QString& d) {
    return QDate::fromString(d, QStringLiteral("yyyy/MM/dd")).isValid() && d.size() == 10;
}

} // namespace

std::vector<QString> problemsOf(const League& l) {
    using M = LeagueMessages;
    std::vector<QString> p;
    if (l.name.trimmed().isEmpty())
        p.push_back(M::nameMissing());
    else if (platform::charCount(l.name) > kNameMax || l.name != l.name.trimmed())
        p.push_back(M::badName(l.name, kNameMax));
    if (l.code.trimmed().isEmpty())
        p.push_back(M::codeMissing());
    else if (platform::charCount(l.code) > kCodeMax || l.code != l.code.trimmed())
        p.push_back(M::badCode(l.code, kCodeMax));
    if (!l.from.isEmpty() && !isDay(l.from))
        p.push_back(M::badDay(M::seasonFromCaption(), l.from));
    if (!l.to.isEmpty() && !isDay(l.to))
        p.push_back(M::badDay(M::seasonToCaption(), l.to));
    // A season of a single day, with both ends equal, is accepted.
    if (!l.from.isEmpty() && !l.to.isEmpty() && l.to < l.from)
        p.push_back(M::seasonBackwards(l.from, l.to));
    // Both bounds are allowed values.
    const auto range = [&](const QString& what, int v, int lo, int hi) {
        if (v < lo || v > hi)
            p.push_back(M::outOfRange(what, v, lo, hi));
    };
    range(M::seriesCaption(), l.gamesPerSeries, kSeriesMin, kSeriesMax);
    range(M::basisCaption(), l.basis, 0, kBasisMax);
    range(M::percentCaption(), l.percent, 0, kPercentMax);
    if (l.maxHandicap)
        range(M::maxHandicapCaption(), *l.maxHandicap, 0, kMaxHandicapMax);
    if (l.bookAverage)
        range(M::bookAverageCaption(), *l.bookAverage, 0, kBookAverageMax);
    if (l.bookGames)
        range(M::bookGamesCaption(), *l.bookGames, kBookGamesMin, kBookGamesMax);
    if (l.bookAverage.has_value() != l.bookGames.has_value())
        p.push_back(M::bookPair());
    return p;
}

// Both ends belong to the season: one ending 2023/12/31 overlaps one starting that day, but not
// one starting 2024/01/01. An open end can't rule out an overlap, so two leagues without days
// always overlap.
bool seasonsOverlap(const League& a, const League& b) {
    // [a.from, a.to] and [b.from, b.to] meet unless one ends before the other starts.
    const bool aEndsFirst = !a.to.isEmpty() && !b.from.isEmpty() && a.to < b.from;
    const bool bEndsFirst = !b.to.isEmpty() && !a.from.isEmpty() && b.to < a.from;
    return !aEndsFirst && !bEndsFirst;
}

// `others` must not hold the league itself, or it would clash with its own name. Each other league
// adds at most one message, the name going before the code; a shared code is fine while the
// seasons are apart.
std::vector<QString> conflictsOf(const League& l, const std::vector<League>& others) {
    std::vector<QString> p;
    for (const League& o : others) {
        if (o.name == l.name)
            p.push_back(LeagueMessages::nameTaken(l.name));
        else if (o.code == l.code && seasonsOverlap(o, l))
            p.push_back(LeagueMessages::codeOverlaps(l.code, o.name));
    }
    return p;
}

// Three results: an empty text for no day, nothing for input that is not a day, otherwise the
// padded form, so "2024/3/7" gives "2024/03/07".
std::optional<QString> seasonDay(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return QString();
    const QStringList parts = t.split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        // toInt alone would take a sign or a leading blank, as in "+3"; the first character must
        // be a digit.
        if (!ok || parts[i].isEmpty() || !parts[i].at(0).isDigit())
            return std::nullopt;
    }
    const QDate d(v[0], v[1], v[2]);
    // A five-digit year would break the ten-character form and with it the order of days as text.
    if (!d.isValid() || v[0] > 9999)
        return std::nullopt;
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace pinvora::league
