// pinvora-screenshots DIR: renders every window of the program to a PNG file
// in DIR, from a sample database in a temporary folder. The settings go to
// that folder too, so the user's own are never touched.
#include "app/AboutForm.h"
#include "app/AppSetup.h"
#include "app/DBFileSet.h"
#include "app/Shell.h"
#include "balls/widgets/BowlSetting.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/widgets/GameFind.h"
#include "sheet/widgets/GameScore.h"
#include "stats/widgets/ScoreCalc.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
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

int run(const QDir& out) {
    SampleFolder tmp;
    if (!tmp.isValid()) {
        err() << "pinvora-screenshots: no temporary folder" << Qt::endl;
        return 1;
    }
    const QString dbPath = tmp.filePath(app::kDefaultDbFile);
    platform::Database::create(dbPath);

    platform::Settings settings(QStringLiteral("pinvora-screenshots"));
    settings.write(app::kSetSection, app::kDbPathKey, dbPath);
    platform::ScriptedUi ui; // answers Yes; its clock reads 7 March 2024

    const std::unique_ptr<app::Shell> shell = app::Main(settings, ui, tmp.path());
    if (!shell) {
        err() << "pinvora-screenshots: start-up failed: " << ui.messages.join(QStringLiteral(" / "))
              << Qt::endl;
        return 1;
    }
    platform::Database& db = *shell->state().AppDatabase;
    const QString insertBall = QStringLiteral(
        "INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, BowlOpt, BowlMaker) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    db.execute(insertBall,
               {QStringLiteral("B01"), QStringLiteral("Storm Phaze"), 15.0, QStringLiteral("Solid"),
                QStringLiteral("Hook"), QStringLiteral("Storm")});
    db.execute(insertBall, {QStringLiteral("B02"), QStringLiteral("Spare Plastic"), 14.0,
                            QStringLiteral("Polyester"), QStringLiteral("Straight"),
                            QStringLiteral("Brunswick")});

    sheet::GameScore& sheet = *shell->sheet();
    sheet.LoadBowlList();
    records::GameCommands& commands = *shell->gameCommands();
    for (const QString& no : {QStringLiteral("2"), QStringLiteral("1")}) {
        sheet.showStoredGame(sampleGame(no));
        commands.Register();
    }

    bool ok = snap(&sheet, out, QStringLiteral("sheet"));

    app::AboutForm about(&sheet, QStringLiteral("pinvora"));
    ok = snap(&about, out, QStringLiteral("about")) && ok;
    about.close();

    {
        app::AppState chooserState;
        chooserState.DbFilePath = dbPath;
        app::DBFileSet chooser(chooserState, settings, ui, tmp.path(), &sheet);
        ok = snap(&chooser, out, QStringLiteral("chooser")) && ok;
        chooser.hide(); // it cannot be closed but through its buttons
    }
    {
        records::GameFind search(settings, ui, records::findValues(), &sheet);
        search.bindStore(*shell->state().Games);
        search.moveLast();
        ok = snap(&search, out, QStringLiteral("search")) && ok;
        search.close();
    }
    {
        balls::BowlSetting balls(db, settings, ui, &sheet);
        ok = snap(&balls, out, QStringLiteral("balls")) && ok;
        balls.close();
    }
    {
        stats::ScoreCalc calc(db, settings, ui, &sheet);
        calc.text2(0)->setText(QStringLiteral("2024"));
        calc.text2(1)->setText(QStringLiteral("1"));
        calc.text2(4)->setText(QStringLiteral("1"));
        calc.text2(2)->setText(QStringLiteral("2024"));
        calc.text2(3)->setText(QStringLiteral("12"));
        calc.text2(5)->setText(QStringLiteral("31"));
        calc.Command1_Click();
        ok = snap(&calc, out, QStringLiteral("statistics")) && ok;
        calc.close();
    }

    if (!ui.messages.isEmpty()) {
        err() << "pinvora-screenshots: messages on the way: "
              << ui.messages.join(QStringLiteral(" / ")) << Qt::endl;
        ok = false;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pinvora-screenshots DIR\n");
        return 2;
    }
    // Keep the settings of this run out of the user's configuration folder.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    app::prepareApplication(app);

    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "pinvora-screenshots: cannot make %s\n", argv[1]);
        return 1;
    }
    try {
        return run(out);
    } catch (const platform::DbError& e) {
        err() << "pinvora-screenshots: " << e.description() << ' ' << e.number() << Qt::endl;
        return 1;
    }
}
