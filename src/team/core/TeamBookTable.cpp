/*
 * Turns a finished team book into plain text cells and lines, without working out any scores
 * itself. Headers and rows are built separately and must keep the same columns: the date, one per
 * bowler in bowling order, then three for the team. Three bowlers make seven columns.
 */
#include "team/core/TeamBookTable.h"

#include "team/core/TeamMessages.h"

namespace pinvora::team {

namespace {
using M = TeamMessages;

// An empty value becomes a dash, which keeps "no average yet" apart from an average of 0.
template <typename T> QString shown(const std::optional<T>& v) {
    return v ? QString::number(*v) : M::noneValue();
}
} // namespace

QStringList teamBookHeaders(const TeamBook& t) {
    QStringList h{M::dateColumn()};
    for (const BowlerLine& b : t.bowlers)
        h << M::bowlerColumn(b.name);
    h << M::scratchColumn() << M::handicapSeriesColumn() << M::teamGamesColumn();
    return h;
}

std::vector<QStringList> teamBookRows(const TeamBook& t) {
    std::vector<QStringList> rows;
    rows.reserve(t.nights.size());
    for (const TeamNight& n : t.nights) {
        QStringList row{n.date};
        for (const BowlerNight& b : n.bowlers) {
            // An absent bowler still gets a cell, or the cells after it would slide under the
            // wrong header.
            if (b.absent) {
                row << M::absentCell(shown(b.averageBefore), b.handicap);
                continue;
            }
            QString cell = M::bowlerCell(b.games, b.scratch, shown(b.averageBefore), b.handicap);
            // A night of 2 games in a league of 3 might read "2G 350 (Av 170 H 24) *".
            if (b.otherGameCount)
                cell += QLatin1Char(' ') + M::gamesMark();
            row << cell;
        }
        QStringList games;
        for (std::int64_t g : n.teamGames)
            games << QString::number(g);
        // The team games share one cell, as their number can differ from night to night: "548 512
        // 530".
        row << QString::number(n.scratch) << QString::number(n.handicapSeries)
            << games.join(QLatin1Char(' '));
        rows.push_back(row);
    }
    return rows;
}

QStringList teamBookFigures(const TeamBook& t) {
    QStringList out{M::teamFigures(int(t.nights.size()), shown(t.averageTeamGame), t.highTeamGame,
                                   t.highTeamHandicapGame, t.highTeamSeries,
                                   t.highTeamHandicapSeries)};
    for (const BowlerLine& b : t.bowlers)
        out << M::bowlerFigures(b.name, b.games, shown(b.average), b.highGame, b.highSeries);
    return out;
}

} // namespace pinvora::team
