// The league book window as a whole process: opened offscreen on FILE's
// league NAME, its table and chart drawn once, then closed.
//
//   league_window FILE NAME

#include "league/widgets/LeagueBookWindow.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"

#include <QApplication>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: league_window FILE NAME\n");
        return 2;
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto db = pinvora::platform::Database::open(QString::fromLocal8Bit(argv[1]));
    pinvora::platform::Settings settings(QStringLiteral("league_window"));
    pinvora::platform::ScriptedUi ui;
    pinvora::league::LeagueBookWindow w(*db, settings, ui);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 0; i < w.leagueList()->count(); ++i)
        if (w.leagueList()->item(i)->text() == name)
            w.leagueList()->setCurrentRow(i);
    if (w.model().chosen() < 0 || w.leagueList()->currentItem()->text() != name)
        return 1;
    w.grab(); // the table's visible rows and the chart, painted
    std::printf("%d nights\n", w.nightsView()->model()->rowCount());
    return ui.messages.isEmpty() ? 0 : 1;
}
