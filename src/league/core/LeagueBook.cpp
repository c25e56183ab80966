/*
 * Turns a league's games into its book: BookBuilder::add() gathers one night at a time, and
 * closeNight() folds it into the season's totals when the date changes. A night's average and
 * handicap are fixed at its first game, from the earlier nights alone. Call finish() last and
 * once, since it moves the book out of the builder.
 */
#include "league/core/LeagueBook.h"

#include <algorithm>

namespace pinvora::league {

int handicapFor(const League& l, std::optional<int> average) {
    if (!average)
        return 0;
    // Integer division truncates toward zero, as the rule says.
    int h = (l.basis - *average) * l.percent / 100;
    // With basis 220 and 90 percent, an average of 185 gives 35 * 90 / 100 = 31, and one of 230
    // gives -9, raised to 0 here.
    h = std::max(h, 0);
    if (l.maxHandicap)
        h = std::min(h, *l.maxHandicap);
    return h;
}

std::optional<int> averageBefore(const League& l, std::int64_t earlierGames,
                                 std::int64_t earlierPins) {
    // With bookGames 9 and three games a night, nights one to three (0, 3 and 6 earlier games) use
    // the book average and the fourth uses the bowled one.
    if (l.bookAverage && l.bookGames && earlierGames < *l.bookGames)
        return *l.bookAverage;
    if (earlierGames == 0)
        return std::nullopt;
    return int(earlierPins / earlierGames);
}

void BookBuilder::add(const LeagueGame& g) {
    if (night_ && night_->date != g.date)
        closeNight();
    if (!night_) {
        night_.emplace();
        night_->date = g.date;
        night_->averageBefore = averageBefore(league_, earlierGames_, earlierPins_);
        night_->handicap = handicapFor(league_, night_->averageBefore);
    }
    Night& n = *night_;
    ++n.games;
    n.scratch += g.score;
    n.highGame = std::max(n.highGame, g.score);
    if (g.storedHandicap != n.handicap)
        n.handicapDiffers = true;
}

void BookBuilder::closeNight() {
    Night& n = *night_;
    n.handicapSeries = n.scratch + std::int64_t(n.handicap) * n.games;
    if (n.averageBefore)
        n.overAverage = n.scratch - std::int64_t(*n.averageBefore) * n.games;
    n.otherGameCount = n.games != league_.gamesPerSeries;
    // Only now do the night's pins count as earlier ones, so its own games stay out of its
    // average.
    earlierGames_ += n.games;
    earlierPins_ += n.scratch;
    book_.games += n.games;
    book_.pins += n.scratch;
    book_.highGame = std::max(book_.highGame, n.highGame);
    book_.highSeries = std::max(book_.highSeries, n.scratch);
    book_.highHandicapSeries = std::max(book_.highHandicapSeries, n.handicapSeries);
    book_.nights.push_back(std::move(n));
    night_.reset();
}

Book BookBuilder::finish() {
    if (night_)
        closeNight();
    if (book_.games > 0)
        book_.average = int(book_.pins / book_.games);
    book_.averageNext = averageBefore(league_, earlierGames_, earlierPins_);
    return std::move(book_);
}

Book bookOf(const League& l, const std::vector<LeagueGame>& games) {
    BookBuilder b(l);
    for (const LeagueGame& g : games)
        b.add(g);
    return b.finish();
}

// The games may come in any order here, as they are only counted and summed.
int nightHandicap(const League& l, const std::vector<LeagueGame>& games, const QString& date) {
    std::int64_t n = 0, pins = 0;
    for (const LeagueGame& g : games)
        if (g.date < date) {
            ++n;
            pins += g.score;
        }
    return handicapFor(l, averageBefore(l, n, pins));
}

} // namespace pinvora::league
