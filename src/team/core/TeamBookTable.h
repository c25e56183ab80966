#pragma once
// The team's book as the window and the PDF show it: one row a night (the
// date, each bowler's night, the team's scratch and handicap series and
// its team games), the season's team figures and each bowler's line.

#include "team/core/TeamBook.h"

#include <QString>
#include <QStringList>

namespace pinvora::team {

QStringList teamBookHeaders(const TeamBook& t);
// The cells of each night, in the order of the headers.
std::vector<QStringList> teamBookRows(const TeamBook& t);
// The season's team figures, then one line per bowler.
QStringList teamBookFigures(const TeamBook& t);

} // namespace pinvora::team
