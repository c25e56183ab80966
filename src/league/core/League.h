#pragma once
// A league: the games of one attribute code within a season, and the rule
// that gives every night of it an average and a handicap. The record as
// the table League holds it, and its checks.

#include <QString>
#include <optional>
#include <vector>

namespace pinvora::league {

// The bounds of a league's values.
inline constexpr int kNameMax = 30;
inline constexpr int kCodeMax = 5; // as the attribute box holds it
inline constexpr int kSeriesMin = 1, kSeriesMax = 99;
inline constexpr int kBasisMax = 300;
inline constexpr int kPercentMax = 100;
inline constexpr int kMaxHandicapMax = 999;
inline constexpr int kBookAverageMax = 300;
inline constexpr int kBookGamesMin = 1, kBookGamesMax = 999;

struct League {
    QString name;
    QString code;  // the attribute code that marks its games, trimmed
    QString venue; // free text
    // The season, both days included: "YYYY/MM/DD" as gamedate is stored;
    // empty for an open end.
    QString from, to;
    int gamesPerSeries = 3;
    int basis = 220;
    int percent = 90;
    std::optional<int> maxHandicap;
    // The average that stands until bookGames league games have been bowled.
    std::optional<int> bookAverage;
    std::optional<int> bookGames;

    bool operator==(const League&) const = default;

    // Whether the day ("YYYY/MM/DD") lies in the season.
    bool inSeason(const QString& date) const {
        return (from.isEmpty() || date >= from) && (to.isEmpty() || date <= to);
    }
};

// What is wrong with one league's values on their own, one text each;
// empty when it may be stored.
std::vector<QString> problemsOf(const League& l);

// Whether two seasons share a day (open ends reach as far as they go).
bool seasonsOverlap(const League& a, const League& b);

// What is wrong with a league among the others (a name taken, its code on
// an overlapping season); `others` holds every other league.
std::vector<QString> conflictsOf(const League& l, const std::vector<League>& others);

// "YYYY/MM/DD" from a date typed as Y/M/D (each part a number, the day a
// real one); nothing for anything else. An empty text is an open end.
std::optional<QString> seasonDay(const QString& typed);

} // namespace pinvora::league
