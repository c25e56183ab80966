// The team's book window on real files: a team added from the form in
// bowling order, its nights drawn, the league spread from one bowler's
// file, and the PDF written (or its failure told).
#include "league/core/LeagueStore.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "team/core/TeamMessages.h"
#include "team/widgets/TeamBookWindow.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace pinvora;
using team::TeamMessages;

class TestTeamWindows : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString bowler(const QString& name, bool withLeague) {
        const QString path = dir_.filePath(name + QStringLiteral(".mdb"));
        platform::Database::create(path);
        auto db = platform::Database::open(path);
        for (int no = 1; no <= 3; ++no)
            db->execute(QStringLiteral("INSERT INTO Score (gamedate, gameno, GameScore, "
                                       "OptFlag2) VALUES ('2024/02/06', ?, ?, 'LG')"),
                        {no, 140 + 10 * no});
        if (withLeague) {
            league::League l;
            l.name = QStringLiteral("Tue");
            l.code = QStringLiteral("LG");
            if (!league::addLeague(*db, l).empty())
                qFatal("league");
        }
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void teamFromTheFormThenItsBookAndPdf() {
        platform::Settings settings(QStringLiteral("pinvora-test-") +
                                    QUuid::createUuid().toString(QUuid::WithoutBraces));
        platform::ScriptedUi ui;
        const QStringList files{bowler("amy", true), bowler("bob", false)};
        team::TeamBookWindow w(settings, ui, files, {});
        w.show();
        QTest::keyClicks(w.nameBox(), QStringLiteral("Pins"));
        QTest::keyClicks(w.leagueBox(), QStringLiteral("Tue"));
        // Bob first, then Amy.
        w.bowlerChoice()->setCurrentIndex(1);
        w.addBowlerButton()->click();
        w.bowlerChoice()->setCurrentIndex(0);
        w.addBowlerButton()->click();
        w.addButton()->click();
        QCOMPARE(ui.messages, QStringList{});
        QCOMPARE(w.model().teams().size(), std::size_t(1));
        QCOMPARE(w.model().teams()[0].bowlers, (QStringList{files[1], files[0]}));
        // Bob's file has no league Tue: named, no book.
        QVERIFY(
            w.problemsLabel()->text().contains(TeamMessages::noLeagueIn("bob", files[1], "Tue")));
        QVERIFY(!w.pdfButton()->isEnabled());
        w.spreadButton()->click();
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].startsWith(TeamMessages::leagueAddedTo("Tue", 1)));
        QVERIFY(w.problemsLabel()->text().isEmpty());
        const auto* nights = qobject_cast<QStandardItemModel*>(w.nightsView()->model());
        QCOMPARE(nights->rowCount(), 1);
        QCOMPARE(nights->item(0, 3)->text(),
                 QStringLiteral("960")); // scratch: 150 + 160 + 170 each

        const QString pdf = dir_.filePath(QStringLiteral("pins.pdf"));
        w.setSavePathAsker([&](QWidget*, const QString&) { return pdf; });
        QVERIFY(w.savePdf());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        // A folder that is not there: told, nothing written.
        const QString nowhere = dir_.filePath(QStringLiteral("nowhere/pins.pdf"));
        w.setSavePathAsker([&](QWidget*, const QString&) { return nowhere; });
        QVERIFY(!w.savePdf());
        QCOMPARE(ui.messages.last(), TeamMessages::pdfFailed(nowhere));
        QFile::remove(settings.fileName());
    }
};

QTEST_MAIN(TestTeamWindows)
#include "tst_teamwindows.moc"
