#pragma once
// The team's book as one PDF for A4: the team, its league and bowlers, the
// season's team figures and each bowler's line, and the nights as a table
// over as many pages as it needs (platform/widgets/PdfPages.h).

#include "team/core/TeamBook.h"

#include <QString>

namespace pinvora::team {

// False when the file cannot be written.
bool writeTeamBookPdf(const QString& path, const QString& team, const TeamBook& book);

} // namespace pinvora::team
