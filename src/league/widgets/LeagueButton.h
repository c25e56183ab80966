#pragma once
// The score sheet's "リーグ" button: opens the league book window over the
// sheet. It stands under the sheet's command column, where no control of
// the sheet's own moves.

#include <QPushButton>

namespace pinvora::platform {
class Database;
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::league {

class LeagueButton : public QPushButton {
    Q_OBJECT
public:
    // Its place on the sheet, in pixels.
    static QRect sheetPlace();

    LeagueButton(QWidget* window, platform::Database& db, platform::Settings& settings,
                 platform::Ui& ui);
};

} // namespace pinvora::league
