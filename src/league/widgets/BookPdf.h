#pragma once
// The league's book as one PDF for A4: the league and its rule, the nights
// as a table over as many pages as it needs, the season's figures and the
// chart of the average. Written with Qt's PDF writer.

#include "league/core/League.h"
#include "league/core/LeagueBook.h"

#include <QString>

namespace pinvora::league {

// False when the file cannot be written.
bool writeBookPdf(const QString& path, const League& l, const Book& book);

} // namespace pinvora::league
