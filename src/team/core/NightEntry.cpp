/*
 * Runs a team's evening: holds each bowler's file open, passes the typed keys to the bowler whose
 * turn it is, and stores finished games in the separate files. open() builds the night and may
 * drop bowlers whose files cannot be used. press() then changes one bowler's sheet, notes the ball
 * in a history shared by the team and may hand on the turn. registerGames() stores complete games
 * and marks them with their number, which bars them from further typing until nextGame() clears
 * the sheets.
 */
#include "team/core/NightEntry.h"

#include "league/core/League.h"
#include "league/core/LeagueStore.h"
#include "platform/core/Backup.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/FileLock.h"
#include "platform/core/StoredValue.h"
#include "platform/core/Ui.h"
#include "records/core/GameRecord.h"
#include "records/core/GameStore.h"
#include "records/core/RecordsMessages.h"
#include "sheet/core/SheetMessages.h"
#include "team/core/Bowlers.h"
#include "team/core/Team.h"
#include "team/core/TeamMessages.h"

#include <algorithm>

namespace pinvora::team {

using platform::DbError;
using sheet::EntryKey;
using sheet::EntryRefusal;

// store() later cuts the date at fixed positions, so the night needs the "YYYY/MM/DD" form this
// returns and not the text as typed.
std::optional<QString> nightDate(const QString& typed) {
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    return league::seasonDay(typed);
}

// ---------------------------------------------------------------- the files

NightFile::NightFile(const QString& path, const QString& backupFolder, platform::Ui& ui)
    : path_(path), backupFolder_(backupFolder), ui_(&ui) {
    // Held for as long as the night is open: a restore refuses the file then.
    lock_ = platform::FileLock::shared(path);
    // If this throws, the destructor does not run, but the members already made are released in
    // reverse order of declaration, which also leaves the lock until last.
    openFile();
}

void NightFile::openFile() {
    ownDb_ = platform::Database::open(path_);
    db_ = ownDb_.get();
    copy_ = std::make_unique<platform::DailyBackup>(*ownDb_, backupFolder_, *ui_);
    // The day's copy is started before the game store exists, so ahead of any game written through
    // it.
    copy_->start();
    ownGames_ = std::make_unique<records::GameStore>(*ownDb_);
    games_ = ownGames_.get();
}

void NightFile::reopen() {
    if (lent())
        return;
    // The game store is dropped before the connection it was built on.
    ownGames_.reset();
    ownDb_.reset();
    copy_.reset();
    db_ = nullptr;
    games_ = nullptr;
    openFile();
}

// No database of its own is what lent() tests for, and the destructor then finds nothing to
// release.
NightFile::NightFile(const LentFile& lent) : db_(lent.db), games_(lent.games) {}

NightFile::~NightFile() {
    ownGames_.reset();
    ownDb_.reset();
    // A copy under way ends (cut short) before the lock goes, and the lock
    // only once SQLite is done with the file: closing its descriptor would
    // drop the locks SQLite holds on it in this process.
    copy_.reset();
    lock_.reset();
}

// ---------------------------------------------------------------- a bowler

bool NightBowler::unregistered() const {
    if (registeredAs)
        return false;
    // An untouched game stands at rack 0, ball 0; one ball moves the position on, so a game just
    // begun already counts as unregistered.
    const sheet::BallPosition at = entry.position();
    return at.complete() || at.rack > 0 || at.ball > 0;
}

int NightBowler::frame() const {
    const sheet::BallPosition at = entry.position();
    // Bonus racks after the last frame's own still belong to that frame, hence the min(). A
    // complete game gives kFrames, one past the last frame, so finishing also shows as a change of
    // frame.
    return at.complete() ? scoring::kFrames : std::min(at.rack, scoring::kLastFrameRack);
}

bool NightBowler::bowled(const sheet::StripBall& box) const {
    const std::optional<sheet::StripBall> now = sheet::stripBall(sheet, entry.position());
    // With no box left for a next ball, all boxes count as bowled.
    if (!now)
        return true;
    // The box of the ball being typed is not bowled yet: with frame 4, ball 2 to come, frame 4,
    // ball 1 is bowled and frame 4, ball 2 is not.
    return box.frame < now->frame || (box.frame == now->frame && box.ball < now->ball);
}

// ---------------------------------------------------------------- the night

NightEntry::~NightEntry() = default;

std::unique_ptr<NightEntry> NightEntry::open(const Team& team, const QString& date,
                                           const LentFile& sheetFile,
                                           const QString& backupFolder, platform::Ui& ui) {
    // The line-up is checked before any file is locked or opened.
    if (const auto p = lineUpProblem(team.bowlers)) {
        ui.message(*p);
        return nullptr;
    }
    std::unique_ptr<NightEntry> night(new NightEntry);
    night->team_ = team.name;
    night->date_ = date;
    QStringList problems;
    for (const QString& file : team.bowlers) {
        auto b = std::make_unique<NightBowler>();
        b->file = file;
        try {
            // The sheet's file is borrowed, even when the team lists it by another spelling, so it
            // is not opened a second time.
            if (sheetFile.db && sameFile(file, sheetFile.path))
                b->held = std::make_unique<NightFile>(sheetFile);
            else
                b->held = std::make_unique<NightFile>(file, backupFolder, ui);
            platform::Database& db = b->held->db();
            b->name = bowlerName(file, &db);
            const std::optional<league::League> l = league::findLeague(db, team.league);
            if (!l) {
                // Leaving the loop here destroys `b`, and with it the lock and connection just
                // taken.
                problems << TeamMessages::noLeagueIn(b->name, file, team.league);
                continue;
            }
            b->code = l->code;
            // Without a handicap for this league and date, the bowler keeps the default of 0.
            if (const auto h = league::sheetHandicap(db, l->code, date))
                b->handicap = h->handicap;
        } catch (const DbError& e) {
            problems << TeamMessages::fileUnusable(bowlerName(file), file, e.text());
            continue;
        }
        // Must follow the handicap lookup, because the fresh sheet is calculated with it.
        night->startGame(*b);
        night->bowlers_.push_back(std::move(b));
    }
    if (night->bowlers_.empty()) {
        problems << TeamMessages::noBowlerLeft();
        ui.message(problems.join(QLatin1Char('\n')));
        return nullptr;
    }
    // On No, the night is destroyed on return, which releases the files already held.
    if (!problems.isEmpty() && !ui.ask(TeamMessages::leaveOutQuestion(problems)))
        return nullptr;
    return night;
}

// Resets the game but not the file, league code or handicap, so the same open file serves the
// whole night. Clearing registeredAs is what lets the bowler be selected and stored again.
void NightEntry::startGame(NightBowler& b) const {
    b.sheet.clear();
    b.sheet.setHandicap(std::to_string(b.handicap));
    b.sheet.calculate();
    b.entry.restart();
    b.registeredAs.reset();
    b.problem.clear();
}

bool NightEntry::select(int bowler) {
    // A complete game that is not stored can still be selected; only a stored one is barred.
    if (bowler < 0 || bowler >= count() || bowlers_[std::size_t(bowler)]->registeredAs)
        return false;
    current_ = bowler;
    return true;
}

void NightEntry::selectNext(int step) {
    for (int k = 1; k <= count(); ++k) {
        // The second "+ count()" keeps the index in range for a backward step: with 4 bowlers,
        // current 0 and step -1, it is (-1 + 4) % 4 = 3. The last turn of the loop comes back to
        // the current bowler, and if none can be selected, current_ stays.
        const int i = ((current_ + step * k) % count() + count()) % count();
        if (select(i))
            return;
    }
}

bool NightEntry::press(EntryKey key) {
    refusal_ = EntryRefusal{};
    if (key.kind == EntryKey::Back && !history_.empty()) {
        // The night's last ball, whoever bowled it.
        NightBowler& last = *bowlers_[std::size_t(history_.back())];
        // The history is changed only after the bowler's own entry has accepted the key, so a
        // refused Back leaves both as they were.
        if (!last.entry.press(last.sheet, key)) {
            refusal_ = last.entry.refusal();
            return false;
        }
        current_ = history_.back();
        history_.pop_back();
        return true;
    }
    NightBowler& b = *bowlers_[std::size_t(current_)];
    // Reached by Back as well, once no ball is left in the history, so a stored sheet is not
    // changed by keys.
    if (b.registeredAs) {
        refusal_ = EntryRefusal{EntryRefusal::GameComplete, sheet::SheetModel::kRacks - 1, 0};
        return false;
    }
    // Both are taken before the key is applied: the position to count the balls it adds, the frame
    // to tell whether the turn is over.
    const sheet::BallPosition before = b.entry.position();
    const int frameBefore = b.frame();
    if (!b.entry.press(b.sheet, key)) {
        refusal_ = b.entry.refusal();
        return false;
    }
    // Every ball the key put on the sheet ("7/" is two) is one to take back.
    for (auto at = b.entry.position(); at != before;) {
        // Walks back from the new position to the one before the key, one history entry for each
        // ball. This has to happen before afterBall(), which may change current_.
        const auto earlier = sheet::previousBall(b.sheet, at);
        if (!earlier)
            break;
        history_.push_back(current_);
        at = *earlier;
    }
    // Back and Pin keys do not pass the turn on.
    if (key.kind != EntryKey::Back && key.kind != EntryKey::Pin)
        afterBall(frameBefore);
    return true;
}

void NightEntry::afterBall(int frameBefore) {
    const NightBowler& b = *bowlers_[std::size_t(current_)];
    // Going from frame 3 to 4 ends a turn, while a first ball that leaves pins standing does not.
    // In the last frame, frame() stays the same through the bonus balls, so the turn ends only
    // with the game. With wholeGame_ set, only completion counts.
    const bool turnDone = b.complete() || (!wholeGame_ && b.frame() != frameBefore);
    if (!turnDone)
        return;
    // The search wraps round and ends at the current bowler, who gets the ball again if everyone
    // else has finished. When all are finished, current_ does not move.
    for (int k = 1; k <= count(); ++k) {
        const int i = (current_ + k) % count();
        const NightBowler& next = *bowlers_[std::size_t(i)];
        if (!next.registeredAs && !next.complete()) {
            current_ = i;
            return;
        }
    }
}

QString NightEntry::refusalText() const {
    return sheet::SheetMessages::refusal(refusal_);
}

std::optional<QString> NightEntry::store(NightBowler& b) {
    records::SheetValues v;
    // Cut by position: "2024/03/09" gives "2024", "03" and "09".
    v.year = date_.left(4);
    v.month = date_.mid(5, 2);
    v.day = date_.mid(8, 2);
    v.gameNo = QStringLiteral("1"); // the number is the file's, taken in its transaction
    v.game = b.sheet.game();
    const auto& result = b.sheet.result();
    v.score = result ? result->score : 0;
    v.total = result ? result->total : 0;
    v.attribute = b.code;
    try {
        records::GameRecord row = records::gameRecord(v);
        if (!b.problem.isEmpty())
            b.held->reopen(); // the try after a failure, on the file as it is now
        records::GameStore& games = b.held->games();
        qint32 number = 0;
        // The highest number is read and the game added inside one transaction, so the number
        // cannot be taken in between. A file whose highest number for the date is 3 gets 4; one
        // with no game that day gets 1.
        b.held->db().write([&] {
            const std::optional<qint32> highest = games.highestNumber(date_);
            // Adding 1 to the largest 32-bit number would overflow; throwing here ends the
            // transaction before the game is added.
            if (highest && *highest == platform::kInt32Range.hi)
                throw DbError(platform::dberr::Overflow,
                              records::RecordsMessages::noNumberAfter(date_, *highest));
            number = highest ? *highest + 1 : 1;
            row.key.no = number;
            games.add(row);
        });
        // Set only after write() has returned, so a failed transaction leaves the game unstored
        // and open to another try.
        b.registeredAs = number;
        b.problem.clear();
        return std::nullopt;
    } catch (const DbError& e) {
        // The kept reason also tells the next try to reopen the file first.
        b.problem = e.text();
        return b.problem;
    }
}

int NightEntry::registerGames(platform::Ui& ui) {
    QStringList ready, unfinished;
    // Bowlers already stored appear in neither list, so a second run asks only about what is left.
    for (const auto& b : bowlers_) {
        if (b->registeredAs)
            continue;
        (b->complete() ? ready : unfinished) << b->name;
    }
    if (ready.isEmpty()) {
        ui.message(TeamMessages::nothingToRegister());
        return 0;
    }
    if (!ui.ask(TeamMessages::registerQuestion(date_, ready, unfinished)))
        return 0;
    int stored = 0;
    QStringList failed;
    for (const auto& b : bowlers_) {
        if (b->registeredAs || !b->complete())
            continue;
        // A failure is collected and the loop goes on, since each file has its own transaction.
        if (const auto why = store(*b))
            failed << TeamMessages::ofBowler(b->name, *why);
        else
            ++stored;
    }
    // A stored game is not taken back with the keys.
    std::erase_if(history_, [this](int i) { return bowlers_[std::size_t(i)]->registeredAs; });
    // The current bowler may just have been stored. If all are, selectNext() finds nobody and
    // press() refuses further keys.
    if (bowlers_[std::size_t(current_)]->registeredAs)
        selectNext();
    if (!failed.isEmpty())
        ui.message(TeamMessages::registerFailed(failed));
    return stored;
}

bool NightEntry::anyUnregistered() const {
    return std::any_of(bowlers_.begin(), bowlers_.end(),
                       [](const auto& b) { return b->unregistered(); });
}

bool NightEntry::nextGame(platform::Ui& ui) {
    // A half-typed game counts here as well as a complete one. Answering No returns before
    // anything is changed.
    if (anyUnregistered() && !ui.askDefaultNo(TeamMessages::leaveUnregisteredQuestion()))
        return false;
    for (const auto& b : bowlers_)
        startGame(*b);
    // Otherwise Back would look for balls of the last game on sheets that are now empty.
    history_.clear();
    current_ = 0;
    ++gameOfNight_;
    return true;
}

bool NightEntry::mayClose(platform::Ui& ui) const {
    // The question is put only when something is unregistered; otherwise the window may close
    // without asking.
    return !anyUnregistered() || ui.askDefaultNo(TeamMessages::closeUnregisteredQuestion());
}

} // namespace pinvora::team
