// The comparison window of the analysis, opened from the analysis window
// over the statistics window's calculation: it starts from the calculated
// selection's fields, draws the core's rows for the second selection given,
// tells a refused or empty selection and keeps what it showed.
#include "StatsFixture.h"

#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "stats/core/AnalysisCompare.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/AnalysisButton.h"
#include "stats/widgets/AnalysisCompare.h"
#include "stats/widgets/GameAnalysis.h"
#include "stats/widgets/ScoreCalc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>

using namespace pinvora;
using namespace pinvora::stats;
using namespace statsfixture;

namespace {

// Ten days of 2024 and ten of 2025, 12 games a day: the first year's
// league nights (L) strike more and convert every 10 pin, the second
// year's practice (P) misses half of them; ball B01 in the first year, B02
// in the second; and one game of 2026.
std::vector<Game> twoSeasons() {
    std::vector<Game> games;
    for (int year : {2024, 2025})
        for (int day = 1; day <= 10; ++day)
            for (int no = 1; no <= 12; ++no) {
                const bool first = year == 2024;
                Game g{QStringLiteral("%1/04/%2").arg(year).arg(day, 2, 10, QLatin1Char('0')), no,
                       150, 150, first ? QStringLiteral("B01") : QStringLiteral("B02"), {},
                       first ? QStringLiteral("L") : QStringLiteral("P")};
                for (int r = 0; r < 12; ++r)
                    g.racks[r] = (r + no + (first ? 0 : 1)) % (first ? 2 : 4) == 0
                                     ? QStringLiteral("2222222222")
                                 : first || r % 2 == 0 ? QStringLiteral("2222222223") // converted
                                                       : QStringLiteral("2222222221"); // missed
                games.push_back(g);
            }
    games.emplace_back(QStringLiteral("2026/01/02"), 1, 150, 150);
    games.back().racks = QStringList(12, QStringLiteral("2222222223"));
    return games;
}

// The rows a comparison of selections a and b draws, as texts.
QList<QStringList> expectedRows(Database& db, const StatsRequest& a, const StatsRequest& b) {
    QList<QStringList> rows;
    for (const CompareRow& r :
         compareRows(*analyseRequest(db, a).figures, *analyseRequest(db, b).figures))
        rows << compareCells(r);
    return rows;
}

QList<QStringList> shownRows(const QTableWidget* t) {
    QList<QStringList> rows;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << t->item(r, c)->text();
        rows << cells;
    }
    return rows;
}

} // namespace

class TestCompareWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<platform::Settings> settings_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           dir_.filePath(QStringLiteral("settings")));
        settings_ = std::make_unique<platform::Settings>(QStringLiteral("test_compare_window"));
        file_ = newFile(dir_);
        auto db = Database::open(file_);
        addStormBall(*db);
        addBall(*db, QStringLiteral("B02"), QStringLiteral("Cross"), QStringLiteral("Urethane"),
                QStringLiteral("Hook"), QStringLiteral("Ebonite"), 15.0);
        addGames(*db, twoSeasons());
    }

    void seasonAgainstSeason() {
        auto db = Database::open(file_);
        platform::ScriptedUi ui;
        ScoreCalc w(*db, *settings_, ui);
        w.dateBox(kStartYearBox)->setText(QStringLiteral("2024"));
        w.dateBox(kEndYearBox)->setText(QStringLiteral("2024"));
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        StatsRequest a; // the calculated selection's fields
        for (std::size_t i = 0; i < kDateBoxes; ++i)
            a.dateBoxes[i] = w.dateBox(static_cast<DateBox>(i))->text();
        bool done = false;
        QTimer::singleShot(0, [&] {
            auto* g = qobject_cast<GameAnalysis*>(QApplication::activeModalWidget());
            QVERIFY(g);
            const auto close = qScopeGuard([g] { g->close(); });
            QVERIFY(QTest::qWaitFor([g] { return g->hasFigures(); }, 20000));
            QVERIFY(g->compareButton()->isEnabled());
            AnalysisCompare* c = g->openCompare();
            QVERIFY(c);
            // it starts from the calculated selection, B not yet there
            QCOMPARE(c->request().dateBoxes, a.dateBoxes);
            QCOMPARE(c->ballList(0)->count(), 3); // no ball, B01, B02
            QCOMPARE(c->table()->rowCount(), static_cast<int>(compareRows(g->figures(), {}).size()));
            QCOMPARE(c->table()->item(0, 1)->text(),
                     compareCells(compareRows(g->figures(), {}).front()).at(1));
            QCOMPARE(c->table()->item(0, 2)->text(), QString());
            QCOMPARE(c->sideB()->text(), StatsMessages::compareNotYet());

            // this season against the next
            c->dateBox(kStartYearBox)->setText(QStringLiteral("2025"));
            c->dateBox(kEndYearBox)->setText(QStringLiteral("2025"));
            QTest::mouseClick(c->compareButton(), Qt::LeftButton);
            QVERIFY(ui.messages.isEmpty());
            QVERIFY(c->second());
            QCOMPARE(c->second()->games, 120);
            const QList<QStringList> seasons = expectedRows(*db, a, c->request());
            QCOMPARE(shownRows(c->table()), seasons);
            QVERIFY(c->sideB()->text().contains(QStringLiteral("120")));

            // ball A against ball B over both years
            StatsRequest ballA = a;
            ballA.dateBoxes[kEndYearBox] = QStringLiteral("2025");
            c->dateBox(kStartYearBox)->setText(QStringLiteral("2024"));
            c->useOptionsBox()->setChecked(true);
            c->ballList(0)->setCurrentIndex(c->ballList(0)->findText(
                c->ballList(0)->itemText(2))); // B02
            QVERIFY(c->request().ball1Text.startsWith(QStringLiteral("B02")));
            QTest::mouseClick(c->compareButton(), Qt::LeftButton);
            QCOMPARE(c->second()->games, 120);
            QCOMPARE(shownRows(c->table()), expectedRows(*db, a, c->request()));
            QCOMPARE(shownRows(c->table()), seasons); // B02 was the second season's ball

            // refused and empty selections are told; the rows stay
            c->dateBox(kStartMonthBox)->setText(QStringLiteral("x"));
            QTest::mouseClick(c->compareButton(), Qt::LeftButton);
            QCOMPARE(ui.messages, QStringList{StatsMessages::notADigit(kStartMonthBox)});
            QCOMPARE(ui.beeps, 1);
            c->dateBox(kStartMonthBox)->setText(QString());
            c->dateBox(kStartYearBox)->setText(QStringLiteral("2030"));
            c->dateBox(kEndYearBox)->setText(QStringLiteral("2030"));
            QTest::mouseClick(c->compareButton(), Qt::LeftButton);
            QCOMPARE(ui.messages.size(), 2);
            QCOMPARE(ui.messages.last(), StatsMessages::noData());
            QCOMPARE(shownRows(c->table()), seasons);
            QCOMPARE(c->second()->games, 120);

            // one game against the season: little evidence (of B alone) in grey
            c->useOptionsBox()->setChecked(false);
            c->dateBox(kStartYearBox)->setText(QStringLiteral("2026"));
            c->dateBox(kEndYearBox)->setText(QStringLiteral("2026"));
            QTest::mouseClick(c->compareButton(), Qt::LeftButton);
            QCOMPARE(c->second()->games, 1);
            const std::vector<CompareRow> rows = compareRows(g->figures(), *c->second());
            int grey = 0, greyByB = 0;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                greyByB += rows[r].a.tier != Evidence::Little && rows[r].little();
                const bool shownGrey =
                    c->table()->item(static_cast<int>(r), 0)->foreground().color() ==
                    QColor(128, 128, 128);
                QCOMPARE(shownGrey, rows[r].little());
                grey += shownGrey;
            }
            QVERIFY(grey > 0 && grey < static_cast<int>(rows.size()));
            QVERIFY(greyByB > 0);
            c->close();
            done = true;
        });
        QTest::mouseClick(w.analysisButton(), Qt::LeftButton);
        QVERIFY(done);
    }

    // Without the link (a window handed figures alone) there is nothing to compare with.
    void noLinkNoComparison() {
        auto db = Database::open(file_);
        platform::ScriptedUi ui;
        StatsRequest r;
        r.dateBoxes[kStartYearBox] = QStringLiteral("2024");
        GameAnalysis g(analyseRequest(*db, r).figures, *settings_, ui);
        QVERIFY(!g.compareButton()->isEnabled());
        QVERIFY(!g.openCompare());
        AnalysisLinks links;
        links.leaveFrames = [](PinSet) { return std::vector<LeaveFrame>{}; };
        g.setLinks(links);
        QVERIFY(!g.compareButton()->isEnabled());
        links.analyseSelection = [&db](const StatsRequest& s) { return analyseRequest(*db, s); };
        links.selection = r;
        g.setLinks(links);
        QVERIFY(g.compareButton()->isEnabled());
        AnalysisCompare* c = g.openCompare();
        QVERIFY(c);
        QVERIFY(c->compare());
        QCOMPARE(shownRows(c->table()), expectedRows(*db, r, r));
    }
};

QTEST_MAIN(TestCompareWindow)
#include "tst_comparewindow.moc"
