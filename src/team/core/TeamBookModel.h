#pragma once
// What the team's book window shows and does: the teams of the settings
// store with a form to add, save or remove one (its name, league and
// bowlers in bowling order, picked from the list of bowlers), the chosen
// team's book read from its bowlers' files, and the league put into each
// file from one bowler's definition. Messages and questions go through Ui.

#include "team/core/Team.h"
#include "team/core/TeamBook.h"

#include <QStringList>
#include <optional>

namespace pinvora::platform {
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::team {

class TeamBookModel {
public:
    // bowlers: the list of bowlers' files the form picks from.
    TeamBookModel(platform::Settings& settings, platform::Ui& ui, QStringList bowlers);

    const std::vector<Team>& teams() const { return store_.teams(); }
    const QStringList& bowlerChoices() const { return choices_; }
    int chosen() const { return chosen_; }
    // A team of the list (its book read), or -1 for an empty form.
    void choose(int row);

    // The form.
    const Team& form() const { return form_; }
    void setName(const QString& name) { form_.name = name; }
    void setLeague(const QString& league) { form_.league = league; }
    // The bowler of the choices at `choice` joins the end of the order.
    void addBowler(int choice);
    void removeBowler(int at);
    // One place up (-1) or down (+1) in the bowling order.
    void moveBowler(int at, int by);

    // Keep the form as a new team, over the chosen one, or remove the
    // chosen one (asked first). The problems are told; true when done.
    bool add();
    bool save();
    bool remove();

    // The league of the form's name put into each of its bowlers' files
    // that lacks it, as the first bowler's file that has it defines it;
    // what happened is told. True when a file was changed.
    bool spreadLeague();

    // The chosen team's book; when it cannot be made, the problems.
    const std::optional<TeamBook>& book() const { return book_; }
    const QStringList& problems() const { return problems_; }

private:
    void readBook();
    bool tell(const std::vector<QString>& problems);

    platform::Ui& ui_;
    TeamStore store_;
    QStringList choices_;
    int chosen_ = -1;
    Team form_;
    std::optional<TeamBook> book_;
    QStringList problems_;
};

} // namespace pinvora::team
