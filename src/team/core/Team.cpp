/*
 * Checks teams and keeps them as numbered text keys in the settings store. The constructor loads
 * the stored teams into teams_; add, update and remove check first, build a changed copy of that
 * list and hand it to store, which writes it out and then makes it the current list. An empty
 * result means success, otherwise the problem texts come back.
 */
#include "team/core/Team.h"

#include "platform/core/Settings.h"
#include "team/core/Bowlers.h"
#include "team/core/TeamMessages.h"

namespace pinvora::team {

namespace {
const QString kSection = QStringLiteral("PNVR-Teams");
const QString kCountKey = QStringLiteral("Count");
// Stored numbers start at 1 while indexes start at 0: key(0, "Name") gives Team1.Name.
QString key(int team, const char* what) {
    return QStringLiteral("Team%1.%2").arg(team + 1).arg(QLatin1String(what));
}
QString bowlerKey(int team, int bowler) {
    return QStringLiteral("Team%1.Bowler%2").arg(team + 1).arg(bowler + 1);
}
} // namespace

std::optional<QString> lineUpProblem(const QStringList& files) {
    if (files.isEmpty())
        return TeamMessages::noBowlers();
    if (files.size() > kTeamBowlersMax)
        return TeamMessages::tooManyBowlers(kTeamBowlersMax);
    // Each file is compared with the ones before it, so the later of two equal files is the one
    // named. The size check above keeps this to 15 pairs at most.
    for (qsizetype i = 0; i < files.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            if (sameFile(files.at(i), files.at(j)))
                return TeamMessages::bowlerTwice(bowlerName(files.at(i)), files.at(i));
    return std::nullopt;
}

std::vector<QString> problemsOf(const Team& t) {
    std::vector<QString> out;
    if (t.name.trimmed().isEmpty())
        out.push_back(TeamMessages::teamNameMissing());
    else if (t.name != t.name.trimmed() || t.name.size() > kTeamNameMax)
        out.push_back(TeamMessages::badTeamName(t.name, kTeamNameMax));
    if (t.league.trimmed().isEmpty())
        out.push_back(TeamMessages::teamLeagueMissing());
    if (const auto p = lineUpProblem(t.bowlers))
        out.push_back(*p);
    return out;
}

TeamStore::TeamStore(platform::Settings& settings) : settings_(settings) {
    bool ok = false;
    const int count = settings_.read(kSection, kCountKey).toInt(&ok);
    // A missing or non-numeric count leaves ok false, so the list starts empty.
    for (int k = 0; ok && k < count; ++k) {
        Team t;
        t.name = settings_.read(kSection, key(k, "Name"));
        t.league = settings_.read(kSection, key(k, "League"));
        for (int b = 0; b < kTeamBowlersMax; ++b) {
            const QString f = settings_.read(kSection, bowlerKey(k, b));
            if (!f.isEmpty())
                t.bowlers << f;
        }
        if (!t.name.isEmpty())
            teams_.push_back(t);
    }
}

// The pointer leads into teams_, so it holds until the next successful store replaces the list.
const Team* TeamStore::find(const QString& name) const {
    for (const Team& t : teams_)
        if (t.name == name)
            return &t;
    return nullptr;
}

std::vector<QString> TeamStore::check(const Team& t, const QString& replacing) const {
    std::vector<QString> out = problemsOf(t);
    // A team being updated may keep its own name. add passes an empty `replacing`, so any named
    // team is looked up in the whole list.
    if (t.name != replacing && find(t.name))
        out.push_back(TeamMessages::teamNameTaken(t.name));
    return out;
}

std::vector<QString> TeamStore::store(const std::vector<Team>& teams) {
    // A smaller count is enough to drop a team, because the constructor does not read keys past
    // it.
    bool ok = settings_.write(kSection, kCountKey, QString::number(teams.size()));
    for (int k = 0; ok && k < int(teams.size()); ++k) {
        const Team& t = teams[size_t(k)];
        ok = settings_.write(kSection, key(k, "Name"), t.name) &&
             settings_.write(kSection, key(k, "League"), t.league);
        // All six slots are written, the unused ones empty. Otherwise a team cut from four bowlers
        // to three would get its old fourth back at the next load.
        for (int b = 0; ok && b < kTeamBowlersMax; ++b)
            ok = settings_.write(kSection, bowlerKey(k, b),
                                 b < t.bowlers.size() ? t.bowlers.at(b) : QString());
    }
    if (!ok)
        return {TeamMessages::listNotStored(settings_.fileName())};
    // Reached after the last write has succeeded, so a failure leaves teams_ as it was.
    teams_ = teams;
    return {};
}

std::vector<QString> TeamStore::add(const Team& t) {
    std::vector<QString> out = check(t, {});
    if (!out.empty())
        return out;
    std::vector<Team> next = teams_;
    next.push_back(t);
    return store(next);
}

std::vector<QString> TeamStore::update(const QString& oldName, const Team& t) {
    if (!find(oldName))
        return {TeamMessages::noSuchTeam(oldName)};
    std::vector<QString> out = check(t, oldName);
    if (!out.empty())
        return out;
    std::vector<Team> next = teams_;
    for (Team& e : next)
        if (e.name == oldName)
            e = t;
    return store(next);
}

std::vector<QString> TeamStore::remove(const QString& name) {
    if (!find(name))
        return {TeamMessages::noSuchTeam(name)};
    std::vector<Team> next;
    for (const Team& e : teams_)
        if (e.name != name)
            next.push_back(e);
    return store(next);
}

} // namespace pinvora::team
