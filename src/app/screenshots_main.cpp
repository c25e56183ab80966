// pinvora-screenshots [--analysis FILE] DIR: renders every window of the
// program to a PNG file in DIR, from a sample database in a temporary
// folder; with --analysis, every tab of the analysis window over all the
// games of FILE too. The settings go to that folder, so the user's own are
// never touched.
#include "app/AboutForm.h"
#include "app/AppSetup.h"
#include "app/DBFileSet.h"
#include "app/Shell.h"
#include "balls/widgets/BowlSetting.h"
#include "dbtool/core/DbTool.h"
#include "league/core/LeagueStore.h"
#include "league/widgets/LeagueBookWindow.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Language.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "records/core/Context.h"
#include "records/core/GameCommands.h"
#include "records/core/GameStore.h"
#include "records/core/GameRecord.h"
#include "records/widgets/GameFind.h"
#include "sheet/widgets/ContextDialogs.h"
#include "sheet/widgets/GameScore.h"
#include "sheet/widgets/KeyList.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/GameAnalysis.h"
#include "stats/widgets/ScoreCalc.h"
#include "team/core/Bowlers.h"
#include "team/core/Team.h"
#include "team/widgets/BowlerWindow.h"
#include "platform/core/Backup.h"
#include "sheet/core/BallEntry.h"
#include "team/core/NightEntry.h"
#include "team/widgets/CompareWindow.h"
#include "team/widgets/NightWindow.h"
#include "team/widgets/TeamBookWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

using namespace pinvora;

namespace {

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

bool snap(QWidget* window, const QDir& out, const QString& name) {
    window->show();
    QCoreApplication::processEvents();
    const QString file = out.filePath(name + QStringLiteral(".png"));
    if (!window->grab().save(file)) {
        err() << "pinvora-screenshots: cannot write " << file << Qt::endl;
        return false;
    }
    QTextStream(stdout) << file << Qt::endl;
    return true;
}

scoring::Rack rack(std::initializer_list<std::int16_t> states) {
    scoring::Rack r;
    r.fill(scoring::Standing);
    int p = 0;
    for (std::int16_t s : states)
        r[static_cast<std::size_t>(p++)] = s;
    return r;
}

// A game with a strike, a spare, a foul and a 10th frame of three balls.
records::StoredGame sampleGame(const QString& gameNo) {
    using S = scoring::PinState;
    const auto first = [](int n) {
        scoring::Rack r;
        r.fill(scoring::Standing);
        for (int p = 0; p < n; ++p)
            r[static_cast<std::size_t>(p)] = S::FirstBall;
        return r;
    };
    const auto then = [](scoring::Rack r, int from, int to) {
        for (int p = from; p <= to; ++p)
            r[static_cast<std::size_t>(p - 1)] = S::SecondBall;
        return r;
    };
    records::StoredGame g;
    g.year = QStringLiteral("2024");
    g.month = QStringLiteral("03");
    g.day = QStringLiteral("07");
    g.gameNo = gameNo;
    g.handicap = QStringLiteral("20");
    g.ball1Id = QStringLiteral("B01");
    g.ball2Id = QStringLiteral("B02");
    g.attribute = QStringLiteral("LEAG");
    g.pins[0] = first(10);             // strike
    g.pins[1] = then(first(7), 8, 10); // 7 /
    g.pins[2] = then(rack({}), 1, 8);  // foul, then 8
    g.fouls[2] = true;
    g.pins[3] = then(first(7), 8, 9);    // 7 2
    g.pins[4] = first(9);                // 9 -
    g.pins[5] = first(10);               // strike
    g.pins[6] = then(first(8), 9, 10);   // 8 /
    g.pins[7] = then(rack({}), 1, 6);    // G 6
    g.pins[8] = then(first(6), 7, 9);    // 6 3
    g.pins[9] = first(10);               // 10th: strike,
    g.pins[10] = then(first(9), 10, 10); // 9 and a spare
    g.pins[11] = rack({});
    return g;
}

// The sample database's folder, shown by the chooser: the same name on
// every run, so that two runs give the same pictures.
class SampleFolder {
public:
    SampleFolder() : dir_(QDir::tempPath() + QStringLiteral("/pinvora-screenshots")) {
        dir_.removeRecursively();
        valid_ = dir_.mkpath(QStringLiteral("."));
    }
    ~SampleFolder() { dir_.removeRecursively(); }
    bool isValid() const { return valid_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QDir dir_;
    bool valid_ = false;
};

// The program started on a fresh sample database in tmp, as a first run
// with the file already chosen would. Nothing when start-up failed.
std::unique_ptr<app::Shell> startOnSample(const SampleFolder& tmp, platform::Settings& settings,
                                          platform::ScriptedUi& ui) {
    const QString dbPath = tmp.filePath(app::kDefaultDbFile);
    platform::Database::create(dbPath);
    settings.write(app::kSetSection, app::kDbPathKey, dbPath);
    std::unique_ptr<app::Shell> shell = app::Main(settings, ui, tmp.path());
    if (!shell)
        err() << "pinvora-screenshots: start-up failed: " << ui.messages.join(QStringLiteral(" / "))
              << Qt::endl;
    return shell;
}

// Two balls of made-up names and makers in the register, for the sheet's
// lists and the register's grid.
void addSampleBalls(platform::Database& db) {
    const QString insertBall = QStringLiteral(
        "INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, BowlOpt, BowlMaker) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    db.execute(insertBall,
               {QStringLiteral("B01"), QStringLiteral("Tidewright"), 15.0,
                QStringLiteral("Reactive"), QStringLiteral("Hook"), QStringLiteral("Halvorn")});
    db.execute(insertBall, {QStringLiteral("B02"), QStringLiteral("Glassline"), 14.0,
                            QStringLiteral("Polyester"), QStringLiteral("Straight"),
                            QStringLiteral("Pellaro")});
}

// Games 2 and 1 of the sample day registered through the sheet, which
// then shows game 1.
void registerSampleGames(app::Shell& shell) {
    sheet::GameScore& sheet = *shell.sheet();
    sheet.LoadBowlList();
    records::GameCommands& commands = *shell.gameCommands();
    for (const QString& no : {QStringLiteral("2"), QStringLiteral("1")}) {
        sheet.showStoredGame(sampleGame(no));
        commands.Register();
    }
}

bool snapAbout(QWidget* parent, const QDir& out) {
    app::AboutForm about(parent, QStringLiteral("pinvora"));
    const bool ok = snap(&about, out, QStringLiteral("about"));
    about.close();
    return ok;
}

bool snapChooser(app::Shell& shell, const QDir& out) {
    app::AppState chooserState;
    chooserState.DbFilePath = shell.state().DbFilePath;
    app::DBFileSet chooser(chooserState, shell.settings(), shell.ui(), shell.exeFolder(),
                           shell.sheet());
    const bool ok = snap(&chooser, out, QStringLiteral("chooser"));
    chooser.hide(); // it cannot be closed but through its buttons
    return ok;
}

bool snapSearch(app::Shell& shell, const QDir& out) {
    records::GameFind search(shell.settings(), shell.ui(), records::findValues(), shell.sheet());
    search.bindStore(*shell.state().Games);
    search.moveLast();
    const bool ok = snap(&search, out, QStringLiteral("search"));
    search.close();
    return ok;
}

bool snapBalls(app::Shell& shell, const QDir& out) {
    balls::BowlSetting balls(*shell.state().AppDatabase, shell.settings(), shell.ui(),
                             shell.sheet());
    const bool ok = snap(&balls, out, QStringLiteral("balls"));
    balls.close();
    return ok;
}

// The statistics of the whole sample year.
bool snapStatistics(app::Shell& shell, const QDir& out) {
    stats::ScoreCalc calc(*shell.state().AppDatabase, shell.settings(), shell.ui(), shell.sheet());
    calc.dateBox(stats::kStartYearBox)->setText(QStringLiteral("2024"));
    calc.dateBox(stats::kStartMonthBox)->setText(QStringLiteral("1"));
    calc.dateBox(stats::kStartDayBox)->setText(QStringLiteral("1"));
    calc.dateBox(stats::kEndYearBox)->setText(QStringLiteral("2024"));
    calc.dateBox(stats::kEndMonthBox)->setText(QStringLiteral("12"));
    calc.dateBox(stats::kEndDayBox)->setText(QStringLiteral("31"));
    calc.startCalculation();
    const bool ok = snap(&calc, out, QStringLiteral("statistics"));
    calc.close();
    return ok;
}

// The key list as a first start opens it, with its hint.
bool snapKeys(app::Shell& shell, const QDir& out) {
    shell.sheet()->showKeyList(true);
    const bool ok = snap(shell.sheet()->keyList(), out, QStringLiteral("keys"));
    shell.sheet()->keyList()->hide();
    return ok;
}

// The analysis window over every game of file, one picture a tab; on the
// leaves tab the first leave to practise is chosen, with its frames.
bool snapAnalysis(app::Shell& shell, const QString& file, const QDir& out) {
    auto db = platform::Database::open(file);
    stats::StatsRequest request;
    request.dateBoxes[stats::kStartYearBox] = QStringLiteral("0");
    const stats::StatsQuery query = *stats::prepareStats(request).query;
    const stats::AnalysisOutcome outcome = stats::runAnalysis(*db, query);
    if (!outcome.figures) {
        err() << "pinvora-screenshots: no games in " << file << Qt::endl;
        return false;
    }
    stats::GameAnalysis w(outcome.figures, shell.settings(), shell.ui(), shell.sheet());
    w.setLinks({[&](stats::PinSet leave) { return stats::leaveFrames(*db, query, leave); }, true});
    const QStringList names{QStringLiteral("figures"),   QStringLiteral("trend"),
                            QStringLiteral("pins"),      QStringLiteral("histogram"),
                            QStringLiteral("by-game"),   QStringLiteral("leaves")};
    bool ok = true;
    for (int t = 0; t < w.tabs()->count() && t < names.size(); ++t) {
        w.tabs()->setCurrentIndex(t);
        if (w.tabs()->currentWidget()->isAncestorOf(w.practiceTable()) &&
            w.practiceTable()->rowCount() > 0)
            w.practiceTable()->setCurrentCell(0, 0);
        ok = snap(&w, out, QStringLiteral("analysis-") + names.at(t)) && ok;
    }
    w.close();
    return ok;
}

// A night of three games in a file of its own, written through the game
// store and the night's own store: made-up games (their pins and scores)
// moved onto one league night, bowled with a strike ball and a spare ball on
// lanes 13-14 (each frame on the other lane, each game starting on the other
// lane than the game before), some first balls tagged, the night's venue,
// pattern and pinsetter; the analysis window's context tab over it.
bool snapContextTab(app::Shell& shell, const QDir& out) {
    const QDir folder = QFileInfo(shell.state().DbFilePath).dir();
    const QString source = folder.filePath(QStringLiteral("night-games.mdb"));
    const QString file = folder.filePath(QStringLiteral("night.mdb"));
    QString text;
    QTextStream toolOut(&text), toolErr(&text);
    if (dbtool::runDbTool({QStringLiteral("generate"), source, QStringLiteral("--games"),
                           QStringLiteral("3"), QStringLiteral("--seed"), QStringLiteral("5")},
                          toolOut, toolErr) != 0) {
        err() << "pinvora-screenshots: " << text << Qt::endl;
        return false;
    }
    platform::Database::create(file);
    const auto from = platform::Database::open(source);
    const auto db = platform::Database::open(file);
    addSampleBalls(*db);
    records::GameStore read(*from), write(*db);
    const QString date = QStringLiteral("2024/03/14");
    read.first();
    for (int game = 0; game < 3; ++game, read.next()) {
        records::GameRecord g = read.currentGame();
        g.key = {date, game + 1};
        g.ball1Id = QStringLiteral("B01");
        g.ball2Id = QStringLiteral("B02");
        g.attribute = QStringLiteral("LEAG");
        g.lanes = QStringLiteral("13-14");
        const scoring::Game pins = records::toEngineGame(records::sheetGame(g));
        // the store's game is read without its scores, which the sheet works out
        g.gameScore = scoring::PointsOf(scoring::CountPins(pins));
        g.hdcpScore = static_cast<qint16>(g.gameScore + g.handicap);
        records::RackContexts racks{};
        for (int r = 0; r < scoring::kRacks; ++r) {
            if (!records::rackInGame(pins, r))
                continue;
            racks[size_t(r)].lane = (std::min(r, 9) + game) % 2 == 0 ? 13 : 14;
            if ((r + game) % 3 == 0)
                racks[size_t(r)].tag = QStringLiteral("pocket");
            else if ((r + game) % 5 == 1)
                racks[size_t(r)].tag = QStringLiteral("high");
        }
        records::setRackContexts(g, racks);
        write.add(g);
    }
    records::Night night;
    night.date = date;
    night.attribute = QStringLiteral("LEAG");
    night.venue = QStringLiteral("Lucky Lanes");
    night.lanes = QStringLiteral("13-14");
    night.pattern = QStringLiteral("Harbor Mist");
    night.patternLength = 42;
    night.pinsetter = QStringLiteral("string");
    if (const std::vector<QString> problems = records::putNight(*db, night); !problems.empty()) {
        err() << "pinvora-screenshots: " << problems.front() << Qt::endl;
        return false;
    }
    stats::StatsRequest request;
    request.dateBoxes[stats::kStartYearBox] = QStringLiteral("0");
    const stats::AnalysisOutcome outcome =
        stats::runAnalysis(*db, *stats::prepareStats(request).query);
    if (!outcome.figures)
        return false;
    stats::GameAnalysis w(outcome.figures, shell.settings(), shell.ui(), shell.sheet());
    for (int t = 0; t < w.tabs()->count(); ++t)
        if (w.tabs()->tabText(t) == stats::StatsMessages::contextTab())
            w.tabs()->setCurrentIndex(t);
    const bool ok = snap(&w, out, QStringLiteral("analysis-context"));
    w.close();
    return ok;
}

// The league book of the sample games' attribute code, with its two games.
bool snapLeagueBook(app::Shell& shell, const QDir& out) {
    platform::Database& db = *shell.state().AppDatabase;
    league::League l;
    l.name = QStringLiteral("Thursday League");
    l.code = QStringLiteral("LEAG");
    l.venue = QStringLiteral("Lanes 1-12");
    l.from = QStringLiteral("2024/01/01");
    l.to = QStringLiteral("2024/12/31");
    l.maxHandicap = 80;
    if (!league::addLeague(db, l).empty())
        return false;
    league::LeagueBookWindow book(db, shell.settings(), shell.ui(), shell.sheet());
    const bool ok = snap(&book, out, QStringLiteral("league"));
    book.close();
    return ok;
}

// Three bowlers' files beside the sample, each of made-up games, eighteen
// of which (fewer for a bowler who missed a night or left early) are moved
// onto six Thursdays of 2024 as games of the sample's league.
QStringList makeTeamFiles(const QString& folder, const league::League& l) {
    const struct {
        const char* name;
        int seed;
        int nights[6]; // games on each night
    } bowlers[] = {{"Amy", 11, {3, 3, 3, 3, 3, 3}},
                   {"Ben", 12, {3, 3, 0, 3, 3, 3}},
                   {"Cleo", 13, {3, 3, 3, 2, 3, 3}}};
    QStringList files;
    for (const auto& b : bowlers) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(b.name) + ".mdb");
        QString text;
        QTextStream out(&text), errors(&text);
        if (dbtool::runDbTool({QStringLiteral("generate"), file, QStringLiteral("--games"),
                               QStringLiteral("120"), QStringLiteral("--seed"),
                               QString::number(b.seed)},
                              out, errors) != 0)
            return {};
        const auto db = platform::Database::open(file);
        std::vector<qint64> rows;
        platform::Recordset r =
            db->openRecordset(QStringLiteral("SELECT rowid FROM Score ORDER BY rowid LIMIT 18"));
        while (!r.Eof()) {
            rows.push_back(r.field(0).toLongLong());
            r.MoveNext();
        }
        std::size_t next = 0;
        for (int night = 0; night < 6; ++night)
            for (int g = 1; g <= b.nights[night]; ++g)
                db->execute(QStringLiteral("UPDATE Score SET gamedate = ?, gameno = ?, "
                                           "OptFlag2 = ? WHERE rowid = ?"),
                            {QDate(2024, 3, 7).addDays(7 * night).toString("yyyy/MM/dd"), g, l.code,
                             rows.at(next++)});
        if (!league::addLeague(*db, l).empty())
            return {};
        files << file;
    }
    return files;
}

// The bowlers (the sample and the three), the team's book of the three
// and the three compared.
bool snapTeam(app::Shell& shell, const QDir& out) {
    const auto l = league::findLeague(*shell.state().AppDatabase, QStringLiteral("Thursday League"));
    if (!l)
        return false;
    const QString folder = QFileInfo(shell.state().DbFilePath).path();
    const QStringList files = makeTeamFiles(folder, *l);
    if (files.isEmpty())
        return false;
    team::BowlerList list(shell.settings(), shell.state().DbFilePath);
    for (const QString& f : files)
        if (list.add(f))
            return false;
    team::TeamStore teams(shell.settings());
    if (!teams.add({QStringLiteral("Strike Force"), l->name, files}).empty())
        return false;
    team::BowlerWindow bowlers(shell.settings(), shell.ui(), shell.state().DbFilePath,
                               shell.exeFolder(), {}, shell.sheet());
    bowlers.bowlerList()->setCurrentRow(1);
    bool ok = snap(&bowlers, out, QStringLiteral("bowlers"));
    bowlers.close();
    team::TeamBookWindow book(shell.settings(), shell.ui(), list.files(), {}, shell.sheet());
    ok = snap(&book, out, QStringLiteral("team-book")) && ok;
    book.close();
    team::CompareWindow compare(shell.ui(), list.files(), files, shell.sheet());
    ok = snap(&compare, out, QStringLiteral("compare")) && ok;
    compare.close();
    // A night of the three, typed to the middle of frame 4.
    const team::Team* strikeForce = teams.find(QStringLiteral("Strike Force"));
    const auto night = team::NightEntry::open(
        *strikeForce, QStringLiteral("2024/04/18"), {}, platform::backupFolderBeside(shell.settings().fileName()),
        shell.ui());
    if (!night)
        return false;
    for (const QChar c : QStringLiteral("X7/9-X8/9-X7/8-X9"))
        if (const auto key = sheet::entryKeyOf(c.unicode()))
            night->press(*key);
    team::NightWindow nightWindow(*night, shell.ui(), shell.sheet());
    ok = snap(&nightWindow, out, QStringLiteral("team-night")) && ok;
    nightWindow.close();
    return ok;
}

// Game 1 of the sample day bowled in its context: lanes 13-14, a third
// ball for the first throws from frame 7 on, tags on some first balls;
// and the night's dialog. The sheet shows game 1 as before afterwards.
bool snapSheetContext(app::Shell& shell, const QDir& out) {
    shell.state().AppDatabase->execute(
        QStringLiteral("INSERT INTO Bowl (BowlID, BowlName) VALUES (?, ?)"),
        {QStringLiteral("B03"), QStringLiteral("Cinderloop")});
    sheet::GameScore& sheet = *shell.sheet();
    sheet.LoadBowlList();
    records::StoredGame g = sampleGame(QStringLiteral("1"));
    g.lanes = QStringLiteral("13-14");
    for (int r = 0; r < 12; ++r) {
        g.racks[size_t(r)].lane = std::min(r, 9) % 2 == 0 ? 13 : 14;
        if (r >= 6)
            g.racks[size_t(r)].ball1 = QStringLiteral("B03");
    }
    for (const auto& [r, tag] : {std::pair{0, "pocket"}, {5, "pocket"}, {6, "high"}, {9, "light"}})
        g.racks[size_t(r)].tag = QString::fromLatin1(tag);
    sheet.showStoredGame(g);
    bool ok = snap(&sheet, out, QStringLiteral("sheet-context"));
    sheet.openNight();
    if (sheet::NightDialog* night = sheet.nightDialog()) {
        night->venue->setText(QStringLiteral("Lucky Lanes"));
        night->pattern->setText(QStringLiteral("Harbor Mist"));
        night->patternLength->setText(QStringLiteral("42"));
        night->pinsetter->setCurrentIndex(night->pinsetter->findData(QStringLiteral("string")));
        ok = snap(night, out, QStringLiteral("night")) && ok;
        night->reject();
    }
    sheet.showStoredGame(sampleGame(QStringLiteral("1")));
    return ok;
}

// Every window in turn, the sheet first; each one is drawn even when an
// earlier one failed.
bool snapWindows(app::Shell& shell, const QDir& out) {
    bool ok = snap(shell.sheet(), out, QStringLiteral("sheet"));
    ok = snapAbout(shell.sheet(), out) && ok;
    ok = snapChooser(shell, out) && ok;
    ok = snapSearch(shell, out) && ok;
    ok = snapBalls(shell, out) && ok;
    ok = snapStatistics(shell, out) && ok;
    ok = snapKeys(shell, out) && ok;
    ok = snapSheetContext(shell, out) && ok;
    ok = snapContextTab(shell, out) && ok;
    ok = snapLeagueBook(shell, out) && ok;
    ok = snapTeam(shell, out) && ok;
    return ok;
}

int run(const QDir& out, const QString& analysisFile) {
    SampleFolder tmp;
    if (!tmp.isValid()) {
        err() << "pinvora-screenshots: no temporary folder" << Qt::endl;
        return 1;
    }
    platform::Settings settings(QStringLiteral("pinvora-screenshots"));
    platform::ScriptedUi ui; // answers Yes; its clock reads 7 March 2024
    const std::unique_ptr<app::Shell> shell = startOnSample(tmp, settings, ui);
    if (!shell)
        return 1;
    addSampleBalls(*shell->state().AppDatabase);
    registerSampleGames(*shell);

    bool ok = snapWindows(*shell, out);
    if (!analysisFile.isEmpty())
        ok = snapAnalysis(*shell, analysisFile, out) && ok;
    // A message shown while drawing means a window is not as it should be.
    if (!ui.messages.isEmpty()) {
        err() << "pinvora-screenshots: messages on the way: "
              << ui.messages.join(QStringLiteral(" / ")) << Qt::endl;
        ok = false;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args; // --lang ja|en is read again by prepareApplication()
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const platform::LanguageChoice language = platform::chooseLanguage(args);
    QStringList rest = language.rest;
    QString analysisFile;
    if (rest.size() == 3 && rest.first() == QLatin1String("--analysis")) {
        analysisFile = rest.at(1);
        rest = rest.mid(2);
    }
    if (!language.ok || rest.size() != 1) {
        std::fprintf(stderr, "usage: pinvora-screenshots [--lang ja|en] [--analysis FILE] DIR\n");
        return 2;
    }
    // Keep the settings of this run out of the user's configuration folder.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    app::prepareApplication(app);

    QDir out(rest.first());
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "pinvora-screenshots: cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    try {
        return run(out, analysisFile);
    } catch (const platform::DbError& e) {
        err() << "pinvora-screenshots: " << e.description() << ' ' << e.number() << Qt::endl;
        return 1;
    }
}
