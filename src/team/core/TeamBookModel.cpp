/*
 * Keeps the form, the chosen row and the chosen team's book in step with the stored teams. Edits
 * change form_ alone; add, save and remove go through the store, show its problems with tell, and
 * on success call choose, which refills the form from the store and reads the book again.
 * spreadLeague works on the bowlers' files instead of the store.
 */
#include "team/core/TeamBookModel.h"

#include "league/core/LeagueStore.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Ui.h"
#include "team/core/Bowlers.h"
#include "team/core/TeamMessages.h"

namespace pinvora::team {

TeamBookModel::TeamBookModel(platform::Settings& settings, platform::Ui& ui, QStringList bowlers)
    : ui_(ui), store_(settings), choices_(std::move(bowlers)) {
    if (!store_.teams().empty())
        choose(0);
}

// A row out of range clears everything, which remove relies on when the last team has gone.
void TeamBookModel::choose(int row) {
    if (row < 0 || row >= int(store_.teams().size())) {
        chosen_ = -1;
        form_ = {};
        book_.reset();
        problems_.clear();
        return;
    }
    chosen_ = row;
    form_ = store_.teams()[size_t(row)];
    readBook();
}

// Goes by form_, so choose has to fill the form before calling it.
void TeamBookModel::readBook() {
    book_.reset();
    problems_.clear();
    const TeamBookRead r = readTeamBook(form_.bowlers, form_.league);
    book_ = r.book;
    for (const BowlerProblem& p : r.problems)
        problems_ << p.text;
}

// Neither a repeated bowler nor a seventh is stopped here; the store reports both at add or save.
void TeamBookModel::addBowler(int choice) {
    if (choice < 0 || choice >= choices_.size())
        return;
    form_.bowlers << choices_.at(choice);
}

void TeamBookModel::removeBowler(int at) {
    if (at >= 0 && at < form_.bowlers.size())
        form_.bowlers.removeAt(at);
}

// The bowler is taken out and put back at the new place: in A, B, C, at 2 and by -1 give A, C, B.
// A move past either end does nothing.
void TeamBookModel::moveBowler(int at, int by) {
    const int to = at + by;
    if (at < 0 || at >= form_.bowlers.size() || to < 0 || to >= form_.bowlers.size())
        return;
    form_.bowlers.move(at, to);
}

bool TeamBookModel::tell(const std::vector<QString>& problems) {
    if (problems.empty())
        return true;
    QStringList lines;
    for (const QString& p : problems)
        lines << p;
    ui_.message(lines.join(u'\n'));
    return false;
}

bool TeamBookModel::add() {
    if (!tell(store_.add(form_)))
        return false;
    choose(int(store_.teams().size()) - 1);
    return true;
}

bool TeamBookModel::save() {
    if (chosen_ < 0)
        return false;
    // The stored name finds the team, since the form may already hold a new one.
    const QString old = store_.teams()[size_t(chosen_)].name;
    if (!tell(store_.update(old, form_)))
        return false;
    choose(chosen_);
    return true;
}

bool TeamBookModel::remove() {
    if (chosen_ < 0)
        return false;
    const QString name = store_.teams()[size_t(chosen_)].name;
    if (!ui_.ask(TeamMessages::removeTeamQuestion(name), platform::Ui::Icon::Question))
        return false;
    if (!tell(store_.remove(name)))
        return false;
    // The next team moves up into the row. Removing row 2 of three gives min(2, 1) = 1, and
    // removing the only team gives -1, an empty form.
    choose(std::min(chosen_, int(store_.teams().size()) - 1));
    return true;
}

bool TeamBookModel::spreadLeague() {
    if (form_.league.trimmed().isEmpty()) {
        ui_.message(TeamMessages::teamLeagueMissing());
        return false;
    }
    std::optional<league::League> defined;
    QStringList notes;
    for (const QString& file : form_.bowlers) {
        try {
            const auto db = platform::Database::open(file);
            defined = league::findLeague(*db, form_.league);
        } catch (const platform::DbError& e) {
            notes << TeamMessages::fileUnusable(bowlerName(file), file, e.text());
        }
        // Stops at the first definition found; an unreadable file leaves `defined` empty and the
        // search goes on.
        if (defined)
            break;
    }
    if (!defined) {
        notes << TeamMessages::noLeagueAnywhere(form_.league);
        ui_.message(notes.join(u'\n'));
        return false;
    }
    // The notes gathered so far are not shown on this path, because every file is opened again
    // here and reports its own failure.
    const LeagueSpread spread = addLeagueToFiles(*defined, form_.bowlers);
    ui_.message(
        (QStringList{TeamMessages::leagueAddedTo(defined->name, spread.added)} + spread.notes)
            .join(u'\n'));
    // Files that lacked the league may have it now, so the old problems and book no longer hold.
    if (chosen_ >= 0)
        readBook();
    return spread.added > 0;
}

} // namespace pinvora::team
