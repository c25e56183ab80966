#include "app/Shell.h"

#include "app/AboutForm.h"
#include "app/AppMessages.h"
#include "app/Application.h"
#include "app/DBFileSet.h"
#include "app/UserData.h"
#include "balls/widgets/BowlSetting.h"
#include "league/core/LeagueMessages.h"
#include "league/core/LeagueStore.h"
#include "league/widgets/LeagueBookWindow.h"
#include "platform/core/Backup.h"
#include "platform/core/DbError.h"
#include "platform/core/FileLock.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/SheetDraft.h"
#include "records/widgets/GameFind.h"
#include "records/widgets/GameHistoryWindow.h"
#include "sheet/widgets/GameScore.h"
#include "sheet/widgets/SheetPictures.h"
#include "stats/widgets/ScoreCalc.h"
#include "team/core/Bowlers.h"
#include "team/widgets/BowlerWindow.h"
#include "team/core/NightEntry.h"
#include "team/widgets/CompareWindow.h"
#include "team/widgets/NightWindow.h"
#include "team/widgets/TeamBookWindow.h"

#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QSessionManager>
#include <QLineEdit>
#include <QTimer>

namespace pinvora::app {

namespace {
// How long after the sheet is made the day's copy begins: after the first
// paint, long before a first change is typed.
constexpr int kDailyCopyDelayMs = 500;
} // namespace

Shell::Shell(platform::Settings& settings, platform::Ui& ui, const QString& exeFolder)
    : settings_(settings), ui_(ui), exeFolder_(exeFolder) {}

Shell::~Shell() {
    closeDatabase();
}

void Shell::openDatabase() {
    // Before anything reads it: a pipe named as the file would block here.
    refuseIfNotRegularFile(state_.DbFilePath);
    // Held for as long as the file is open here: a restore refuses it then.
    openLock_ = platform::FileLock::shared(state_.DbFilePath);
    state_.AppDatabase = platform::Database::open(state_.DbFilePath);
    // The day's copy of the file, from before its first change, beside the
    // settings: begun in the background once the window is up (loadSheet),
    // or made by the first change if that comes sooner.
    dailyCopy_ = std::make_unique<platform::DailyBackup>(
        *state_.AppDatabase, platform::backupFolderBeside(settings_.fileName()), ui_);
    state_.Games = std::make_unique<records::GameStore>(*state_.AppDatabase);
    // The history's times are the program's clock's.
    state_.Games->setClock([this] { return ui_.now(); });
}

void Shell::loadSheet() {
    sheet_ = std::make_unique<sheet::GameScore>(*state_.AppDatabase, settings_, ui_);
    // Captions, frames and buttons as pictures kept from an earlier start.
    sheet::keepSheetPictures(*sheet_, QByteArrayLiteral("Pinvora ") +
                                          QByteArray::number(PINVORA_VERSION_MAJOR) + '.' +
                                          QByteArray::number(PINVORA_VERSION_MINOR) + '.' +
                                          QByteArray::number(PINVORA_VERSION_PATCH));
    commands_ = std::make_unique<records::GameCommands>(*sheet_, *state_.Games, ui_);
    sheet_->setCommands(buildCommands());
    sheet_->setBookOwner(team::bowlerName(state_.DbFilePath, state_.AppDatabase.get()));
    handicapByLeague();
    // The end of the desktop session asks as closing does, where the session
    // manager lets a program ask; No keeps the session and the game.
    // Elsewhere the game is kept as a draft.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, sheet_.get(),
                     [this](QSessionManager& manager) {
                         if (!commands_)
                             return;
                         if (!manager.allowsInteraction()) {
                             endWithoutAsking();
                             return;
                         }
                         const bool leave = commands_->mayClose();
                         manager.release();
                         if (!leave)
                             manager.cancel();
                     });
    // The day's copy begins once the window is up and drawn.
    QTimer::singleShot(kDailyCopyDelayMs, sheet_.get(), [this] {
        if (dailyCopy_)
            dailyCopy_->start();
    });
}

void Shell::handicapByLeague() {
    platform::Database& db = *state_.AppDatabase;
    sheet_->setHandicapRule([&db](const QString& attribute,
                                  const QString& day) -> std::optional<sheet::RuleHandicap> {
        const auto h = league::sheetHandicap(db, attribute, day);
        if (!h)
            return std::nullopt;
        return sheet::RuleHandicap{h->handicap, league::LeagueMessages::handicapByRule(h->league)};
    });
    // A league night's venue, offered by the night's dialog.
    sheet_->setVenueRule([&db](const QString& attribute, const QString& day) {
        for (const league::League& l : league::readLeagues(db))
            if (league::isGameOfCode(attribute, l.code) && l.inSeason(day))
                return l.venue;
        return QString();
    });
}

void Shell::closeDatabase() {
    commands_.reset();
    sheet_.reset();
    state_.Games.reset();
    state_.AppDatabase.reset();
    // A copy under way ends (cut short) before the lock goes.
    dailyCopy_.reset();
    // Only once SQLite is done with the file: closing the lock's descriptor
    // would drop the locks SQLite holds on it in this process.
    openLock_.reset();
}

sheet::SheetCommands Shell::buildCommands() {
    // The sheet runs each command and reports a DbError that escapes it.
    // Out of memory in one of them is reported here (a message of its own).
    const auto guarded = [this](std::function<void()> f) {
        return guardedCommand(ui_, std::move(f));
    };
    sheet::SheetCommands c;
    c.registerGame = guarded([this] { commands_->Register(); });
    c.deleteGame = guarded([this] { commands_->Delete(); });
    c.next = guarded([this] { commands_->Next(); });
    c.previous = guarded([this] { commands_->Previous(); });
    c.search = guarded([this] { search(); });
    c.stats = guarded([this] { statistics(); });
    c.about = guarded([this] { about(); });
    c.dbSet = guarded([this] { dbSet(); });
    c.ballRegister = guarded([this] { ballRegister(); });
    c.nextGame = guarded([this] { commands_->NextGame(); });
    c.leagueBook = guarded([this] { leagueBook(); });
    c.bowler = guarded([this] { bowler(); });
    c.teamNight = guarded([this] { teamNight(); });
    c.history = guarded([this] {
        records::openGameHistory(sheet_.get(), *state_.AppDatabase, settings_, ui_, *commands_);
    });
    c.undo = guarded([this] { commands_->Undo(); });
    c.mayClose = [this] { return mayCloseSheet(); };
    return c;
}

bool Shell::mayCloseSheet() {
    // A signal closes the windows; it cannot be asked either.
    if (endingUnasked_ || closeWasAsked()) {
        endWithoutAsking();
        return true;
    }
    return commands_->mayClose();
}

QString Shell::draftFolder() {
    return QDir(userDataFolder()).filePath(QStringLiteral("drafts"));
}

bool Shell::endWithoutAsking() {
    endingUnasked_ = true;
    if (!commands_ || !sheet_)
        return false;
    records::SheetDrafts drafts(draftFolder());
    return records::keepDraft(drafts, state_.DbFilePath, *sheet_, *commands_);
}

void Shell::offerDraft() {
    if (!sheet_)
        return;
    records::SheetDrafts drafts(draftFolder());
    records::offerDraft(drafts, state_.DbFilePath, *sheet_, ui_);
}

int Shell::runChooser(QWidget* parent) {
    // Where the chooser goes when the folder of the file in use is gone:
    // the user's data folder, never the program's own.
    const QString data = userDataFolder();
    const QString fallback = QDir().mkpath(data) ? data : QDir::homePath();
    DBFileSet chooser(state_, settings_, ui_, fallback, parent);
    chooser.hide();
    return chooser.exec();
}

void Shell::dbSet() {
    state_.DbResetMode = true;
    // Only Cancel comes back in this mode (accepting ends the program): the
    // sheet carries on with the same database.
    runChooser(sheet_.get());
}

void Shell::about() {
    AboutForm form(sheet_.get());
    form.exec();
}

void Shell::search() {
    records::openGameSearch(sheet_.get(), *state_.Games, settings_, ui_, *commands_);
}

void Shell::statistics() {
    // A game chosen in the analysis goes onto the sheet once the windows
    // above it have closed.
    stats::openStatistics(sheet_.get(), *state_.AppDatabase, settings_, ui_,
                          [this](const QString& date, qint64 no) {
                              records::showGameOnSheet(
                                  records::GameKey{date, static_cast<qint32>(no)}, *state_.Games,
                                  ui_, *commands_);
                          });
}

namespace {

// The comparison over the list of bowlers and those of a team (who may
// not all be on the list), the team's ticked.
void compareBowlers(QWidget* parent, platform::Ui& ui, QStringList bowlers,
                    const QStringList& ticked) {
    for (const QString& f : ticked) {
        bool listed = false;
        for (const QString& g : bowlers)
            listed = listed || team::sameFile(f, g);
        if (!listed)
            bowlers << f;
    }
    team::openCompare(parent, ui, bowlers, ticked);
}

} // namespace

void Shell::leagueBook() {
    league::openLeagueBook(sheet_.get(), *state_.AppDatabase, settings_, ui_, [this](QWidget* w) {
        const QStringList bowlers = team::BowlerList(settings_, state_.DbFilePath).files();
        team::openTeamBook(w, settings_, ui_, bowlers,
                           [this, bowlers](QWidget* parent, const QStringList& ticked) {
                               compareBowlers(parent, ui_, bowlers, ticked);
                           });
    });
}

team::SwitchSteps Shell::switchSteps() {
    team::SwitchSteps steps;
    steps.sheetUnregistered = [this] { return commands_->shownGameUnregistered(); };
    steps.storeFileInUse = [this](const QString& file) {
        return settings_.write(kSetSection, kDbPathKey, file) && settings_.sync();
    };
    steps.settingsFile = settings_.fileName();
    return steps;
}

void Shell::bowler() {
    team::BowlerWindow w(settings_, ui_, state_.DbFilePath, exeFolder_, switchSteps(),
                         sheet_.get());
    w.setCompareCommand([this](QWidget* parent, const QStringList& bowlers) {
        compareBowlers(parent, ui_, bowlers, {});
    });
    w.exec();
}

void Shell::teamNight() {
    // The night of the sheet's date, as it is typed; the sheet's own file
    // is lent to the night when it is one of the team's.
    const QString date = sheet_->box(sheet::SheetBox::Year)->text() + QLatin1Char('/') +
                         sheet_->box(sheet::SheetBox::Month)->text() + QLatin1Char('/') +
                         sheet_->box(sheet::SheetBox::Day)->text();
    commands_->AroundOtherWrites([&] {
        team::openTeamNight(sheet_.get(), settings_, ui_, date,
                            {state_.DbFilePath, state_.AppDatabase.get(), state_.Games.get()},
                            platform::backupFolderBeside(settings_.fileName()));
    });
}

void Shell::ballRegister() {
    balls::openBallRegister(sheet_.get(), *state_.AppDatabase, settings_, ui_);
    sheet_->LoadBowlList();
}

QString startupErrorText(const platform::DbError& e) {
    return AppMessages::startupFailed(e.text());
}

std::unique_ptr<Shell> Main(platform::Settings& settings, platform::Ui& ui,
                            const QString& exeFolder) {
    auto shell = std::make_unique<Shell>(settings, ui, exeFolder);
    AppState& state = shell->state();

    state.DbResetMode = false;
    // The engine has no workspaces: the default one is the database itself.
    state.DbPathSet = false;
    bool pathKnown = false;

    const QString stored = settings.read(kSetSection, kDbPathKey);
    if (stored.isEmpty()) {
        // Only the chooser's starting place, in the user's data folder: this
        // path is never opened directly.
        state.DbFilePath = prepareUserData(exeFolder);
    } else {
        state.DbFilePath = stored;
        pathKnown = true;
        state.DbPathSet = true;
    }

    for (;;) {
        if (!pathKnown) {
            const int result = shell->runChooser();
            if (ui.ended())
                return nullptr;
            if (result != QDialog::Accepted) {
                // Cancel while a path is stored (during recovery): that path
                // again rather than a database that is not open.
                state.DbFilePath = settings.read(kSetSection, kDbPathKey);
                state.DbPathSet = !state.DbFilePath.isEmpty();
            }
        }
        try {
            if (!state.DbPathSet)
                continue; // nothing to open: the chooser again
            shell->openDatabase();
            shell->loadSheet();
            sheet::GameScore* sheet = shell->sheet();
            // Each part from the clock on its own, as plain digits.
            sheet->box(sheet::SheetBox::Year)->setText(QString::number(ui.now().date().year()));
            sheet->box(sheet::SheetBox::Month)->setText(QString::number(ui.now().date().month()));
            sheet->box(sheet::SheetBox::Day)->setText(QString::number(ui.now().date().day()));
            sheet->box(sheet::SheetBox::GameNumber)->setText(QStringLiteral("1"));
            sheet->show();
            // A game the last run could not ask about, back on the sheet.
            shell->offerDraft();
            // A first start tells once where the keys are: their window
            // opens by itself, saying that F1 opens it.
            if (settings.read(kSetSection, kKeyListShownKey).isEmpty()) {
                sheet->showKeyList(true);
                settings.write(kSetSection, kKeyListShownKey, QStringLiteral("1"));
            }
            return shell;
        } catch (const platform::DbError& e) {
            shell->closeDatabase();
            state.DbPathSet = false;
            ui.message(startupErrorText(e));
            // A close asked for while the box was up (a signal) ends the
            // program, as closing the chooser that would come next does.
            if (closeWasAsked()) {
                ui.endProgram();
                return nullptr;
            }
            pathKnown = false;
        }
    }
}

} // namespace pinvora::app
