#pragma once
// A team's night typed in bowling order: every bowler of the team with a
// game of their own, entered with the sheet's keys and rules (SheetModel and
// BallEntry), one frame each in turn; and the night's game registered into
// each bowler's own file, under the night's date and the next number of that
// date in that file, with the league's code as its attribute and the
// bowler's handicap by the league's rule.
//
// While the night is open every bowler's file is held as the sheet holds
// its own: the shared lock, one connection, and the day's copy before the
// file's first change. The sheet's own file, when it is one of them, is
// borrowed from the sheet (its connection, lock and copy are the sheet's).
// Each file is written in a transaction of its own: a file that fails
// leaves the others registered, and its game stays for another try.

#include "sheet/core/BallEntry.h"
#include "sheet/core/SheetModel.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace pinvora::platform {
class DailyBackup;
class Database;
class FileLock;
class Ui;
} // namespace pinvora::platform
namespace pinvora::records {
class GameStore;
}

namespace pinvora::team {

struct Team;

// The night's date from what was typed (Y/M/D, a real day): "YYYY/MM/DD".
std::optional<QString> nightDate(const QString& typed);

// A file already open in the program (the sheet's), lent to the night.
struct LentFile {
    QString path;
    platform::Database* db = nullptr;
    records::GameStore* games = nullptr;
};

// One bowler's file, held for the night.
class NightFile {
public:
    // Takes the shared lock, opens the file (its version and make-up
    // checked) and begins the day's copy in the backups folder. Throws
    // platform::DbError.
    NightFile(const QString& path, const QString& backupFolder, platform::Ui& ui);
    // The sheet's own file: nothing more is taken.
    explicit NightFile(const LentFile& lent);
    ~NightFile();
    NightFile(const NightFile&) = delete;
    NightFile& operator=(const NightFile&) = delete;

    // The file opened anew (its lock kept), as the retry after a failed
    // write does: a connection that SQLite opened read-only stays so, and
    // the user may have made the file writable since. Nothing for a lent
    // file. Throws platform::DbError.
    void reopen();

    platform::Database& db() const { return *db_; }
    records::GameStore& games() const { return *games_; }
    bool lent() const { return !ownDb_; }

private:
    void openFile();

    QString path_, backupFolder_;
    platform::Ui* ui_ = nullptr;
    std::unique_ptr<platform::FileLock> lock_;
    std::unique_ptr<platform::Database> ownDb_;
    std::unique_ptr<platform::DailyBackup> copy_;
    std::unique_ptr<records::GameStore> ownGames_;
    platform::Database* db_ = nullptr;
    records::GameStore* games_ = nullptr;
};

// One bowler of the night and the game being typed for them.
struct NightBowler {
    QString file;
    QString name;
    QString code;     // the league's code: the attribute of their games
    int handicap = 0; // the night's, by their league's rule
    sheet::SheetModel sheet;
    sheet::BallEntry entry;
    std::optional<qint32> registeredAs; // the number this game was stored under
    QString problem;                    // why it was last refused, until it is stored
    std::unique_ptr<NightFile> held;

    bool complete() const { return entry.position().complete(); }
    // Something is typed that is not stored.
    bool unregistered() const;
    // Frame 0..9 of the ball being typed; 10 once the game is complete.
    int frame() const;
    // Whether a mark box of the strip shows a ball already bowled (the
    // engine marks the balls still to come too).
    bool bowled(const sheet::StripBall& box) const;
};

class NightEntry {
public:
    // Holds every bowler's file of the team, finds the team's league in
    // each and the night's handicap by its rule. A file that cannot be held
    // (missing, locked, newer, no database, no league of the name) is named
    // with its reason, and the user is asked once whether the night goes on
    // without those bowlers. Nothing when no bowler is left or the user says
    // No. `sheetFile` is lent when it is one of the team's files.
    static std::unique_ptr<NightEntry> open(const Team& team, const QString& date,
                                           const LentFile& sheetFile,
                                           const QString& backupFolder, platform::Ui& ui);
    ~NightEntry();

    const QString& teamName() const { return team_; }
    const QString& date() const { return date_; }
    int gameOfNight() const { return gameOfNight_; } // 1 for the night's first game
    const std::vector<std::unique_ptr<NightBowler>>& bowlers() const { return bowlers_; }
    const NightBowler& bowler(int i) const { return *bowlers_.at(std::size_t(i)); }
    int count() const { return int(bowlers_.size()); }

    // The bowler whose ball it is.
    int current() const { return current_; }
    // Gives the ball to a bowler (Tab, Ctrl+1..6, a click on their strip);
    // false for one whose game is stored.
    bool select(int bowler);
    // The next (or previous) bowler in order whose game is not stored.
    void selectNext(int step = 1);

    // One bowler's whole game at once: the turn stays with the bowler
    // until their game is complete. Otherwise the next bowler comes after
    // each frame.
    bool wholeGame() const { return wholeGame_; }
    void setWholeGame(bool on) { wholeGame_ = on; }

    // A key of the sheet's keyboard entry for the current bowler. Back
    // takes back the night's last ball, whoever bowled it, and gives that
    // bowler the ball again. False when the key does not fit (refusal()
    // says why): nothing changes.
    bool press(sheet::EntryKey key);
    const sheet::EntryRefusal& refusal() const { return refusal_; }
    // The refusal's text, as the sheet words it.
    QString refusalText() const;

    // The night's game into each bowler's file: one question for all, then
    // each complete, unstored game in its own file's transaction. A bowler
    // whose file refuses keeps their game with the reason (problem) and
    // the user is told who; the others are stored and are never written
    // again. Returns how many were stored now.
    int registerGames(platform::Ui& ui);

    // The night's next game: every bowler a clear sheet with their
    // handicap, the first bowler's ball. A typed game that is not stored is
    // lost by this, so the user is asked first (No the default). False when
    // the user kept the games.
    bool nextGame(platform::Ui& ui);

    // Whether the window may close: asked first (No the default) while a
    // typed game is not stored.
    bool mayClose(platform::Ui& ui) const;

private:
    NightEntry() = default;
    void startGame(NightBowler& b) const;
    // After a ball of the current bowler: the next bowler in order once
    // the frame (or, game by game, the game) is done.
    void afterBall(int frameBefore);
    std::optional<QString> store(NightBowler& b);
    bool anyUnregistered() const;

    QString team_, date_;
    int gameOfNight_ = 1;
    std::vector<std::unique_ptr<NightBowler>> bowlers_;
    int current_ = 0;
    bool wholeGame_ = false;
    std::vector<int> history_; // the bowler of every ball of this game, in the order typed
    sheet::EntryRefusal refusal_;
};

} // namespace pinvora::team
