#pragma once
// The running program: the application-wide state, the score sheet and the
// commands behind its buttons. Every button of the sheet that acts on stored
// games or opens another window is wired here, in buildCommands().

#include "app/AppState.h"

#include <QString>
#include <memory>

namespace pinvora::platform {
class DailyBackup;
class DbError;
class FileLock;
class Settings;
class Ui;
} // namespace pinvora::platform
namespace pinvora::records {
class GameCommands;
}
namespace pinvora::sheet {
class GameScore;
struct SheetCommands;
} // namespace pinvora::sheet
namespace pinvora::team {
struct SwitchSteps;
}

namespace pinvora::app {

class Shell {
public:
    Shell(platform::Settings& settings, platform::Ui& ui, const QString& exeFolder);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    AppState& state() { return state_; }
    platform::Settings& settings() { return settings_; }
    platform::Ui& ui() { return ui_; }
    const QString& exeFolder() const { return exeFolder_; }
    sheet::GameScore* sheet() const { return sheet_.get(); }
    records::GameCommands* gameCommands() const { return commands_.get(); }

    // Start-up's steps on the database: open state().DbFilePath as
    // AppDatabase, then its store of games Games. Throws DbError.
    void openDatabase();
    // Loads the score sheet on the open database and gives it its commands.
    // Throws DbError (the ball lists).
    void loadSheet();
    // Drops the sheet, the store and the database, so that nothing works on
    // a database that failed to open.
    void closeDatabase();

    // The chooser as start-up shows it: hidden, then modal. Returns exec()'s result.
    int runChooser(QWidget* parent = nullptr);

    // The sheet's buttons that open other windows.
    void dbSet();        // DB Set: the chooser in reset mode
    void about();        // ?
    void search();       // 検索
    void statistics();   // 集計
    void ballRegister(); // ボール 登録, then both ball lists again
    void leagueBook();   // リーグ
    void bowler();       // ボウラー and Ctrl+B: the bowlers, switching to another
    void teamNight();    // チーム戦 and Ctrl+T: a team's night, each game into its own file

    // The end where nobody can be asked (the desktop session ends and its
    // manager lets no program ask; a signal): the sheet's game, when it is
    // not registered as shown, kept as the file's draft; the sheet then
    // closes without a question. True when a draft was kept.
    bool endWithoutAsking();
    // At a start: the draft kept for the open file offered (a question;
    // Yes puts it on the sheet), then dropped.
    void offerDraft();
    // Where the drafts are kept: the user's data folder.
    static QString draftFolder();

    // What switching to another bowler asks of this run: whether the
    // sheet's game is unregistered, and storing the other file as DBPath.
    team::SwitchSteps switchSteps();

private:
    sheet::SheetCommands buildCommands();
    // Whether the sheet may close: asks about an unregistered game, except
    // where nobody can be asked (endWithoutAsking).
    bool mayCloseSheet();
    // The sheet's handicap by the league of its attribute and date.
    void handicapByLeague();

    platform::Settings& settings_;
    platform::Ui& ui_;
    QString exeFolder_;
    // Declared so that the commands and the sheet go before the store and
    // the database they use.
    AppState state_;
    std::unique_ptr<platform::FileLock> openLock_;
    std::unique_ptr<platform::DailyBackup> dailyCopy_;
    std::unique_ptr<sheet::GameScore> sheet_;
    std::unique_ptr<records::GameCommands> commands_;
    // The program is ending where nobody can be asked.
    bool endingUnasked_ = false;
};

// Start-up. Decides the database file (asking with the chooser when none is
// stored; on such a first run the chooser opens in the user's data folder,
// prepareUserData), refuses a path that is not a regular file, opens it and its store of games,
// loads the sheet with today's date and game number 1 and shows it. A failure shows its message and
// the chooser again, as often as it takes. Returns the running shell, or nothing when the program
// was ended from the chooser.
std::unique_ptr<Shell> Main(platform::Settings& settings, platform::Ui& ui,
                            const QString& exeFolder);

// The message of a failed start: the error's text (description, blank,
// number), then AppMessages::startupFailedAt() on the next line.
QString startupErrorText(const platform::DbError& e);

} // namespace pinvora::app
