/*
 * Sets a button at a fixed place on the sheet; its click handler holds the database, settings and
 * Ui by reference, so they must outlive it.
 */
#include "league/widgets/LeagueButton.h"

#include "league/core/LeagueMessages.h"
#include "league/widgets/LeagueBookWindow.h"
#include "platform/core/Placement.h"

namespace pinvora::league {

// 5730 + 364 = 6094, so the top at 6120 leaves 26 twips below 検索.
QRect LeagueButton::sheetPlace() {
    // Under 検索 (6480, 5730; 1079 x 364), one row further down.
    return platform::twipsRect(6480, 6120, 1079, 364);
}

LeagueButton::LeagueButton(QWidget* window, platform::Database& db, platform::Settings& settings,
                           platform::Ui& ui)
    : QPushButton(LeagueMessages::openButton(), window) {
    setGeometry(sheetPlace());
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this,
            [this, &db, &settings, &ui] { openLeagueBook(this->window(), db, settings, ui); });
}

} // namespace pinvora::league
