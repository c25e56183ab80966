#pragma once
// A team: its name, its bowlers' files in bowling order and the league
// they bowl in (a league of that name in each bowler's file). Teams live in
// the settings store.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pinvora::platform {
class Settings;
}

namespace pinvora::team {

inline constexpr int kTeamBowlersMax = 6;
inline constexpr int kTeamNameMax = 30;

struct Team {
    QString name;
    QString league;
    QStringList bowlers; // their files, in bowling order

    bool operator==(const Team&) const = default;
};

// What is wrong with a team on its own (no name, no league, no bowler,
// more than six, one file twice), one text each; empty when it may be kept.
std::vector<QString> problemsOf(const Team& t);

// The problem of a list of bowlers' files in bowling order: none, more
// than six, or one file twice. Nothing when they make a team.
std::optional<QString> lineUpProblem(const QStringList& files);

class TeamStore {
public:
    explicit TeamStore(platform::Settings& settings);

    const std::vector<Team>& teams() const { return teams_; }
    const Team* find(const QString& name) const;

    // Keeps a new team, or replaces the one named `oldName`, or removes
    // one. Every problem comes back, and then nothing is stored.
    std::vector<QString> add(const Team& t);
    std::vector<QString> update(const QString& oldName, const Team& t);
    std::vector<QString> remove(const QString& name);

private:
    std::vector<QString> store(const std::vector<Team>& teams);
    std::vector<QString> check(const Team& t, const QString& replacing) const;

    platform::Settings& settings_;
    std::vector<Team> teams_;
};

} // namespace pinvora::team
