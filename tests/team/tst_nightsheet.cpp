// The team night from the running program, by the keyboard: Ctrl+T on the
// sheet, the chooser, the night typed and registered in its window. The
// sheet's own bowler's game is on the sheet's file at once (its number box,
// >> and 検索 know it, and the sheet's next 登録 does not land on it; a
// stored game the sheet shows stays); and
// a night of three bowlers and three games against the same games typed
// on the sheet one bowler at a time, every key counted, each file's games
// checked after.
#include "AppTestSupport.h"
#include "DbTestSupport.h"
#include "app/AppState.h"
#include "app/Shell.h"
#include "league/core/LeagueStore.h"
#include "platform/core/Ui.h"
#include "records/core/GameRecord.h"
#include "records/core/GameStore.h"
#include "records/core/RecordsMessages.h"
#include "records/widgets/GameFind.h"
#include "sheet/widgets/GameScore.h"
#include "team/core/NightEntry.h"
#include "team/core/Team.h"
#include "team/core/TeamMessages.h"
#include "team/widgets/NightWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora;
using team::TeamMessages;

namespace {

const QString kDate = QStringLiteral("2024/03/05");
const QString kLeague = QStringLiteral("Tuesday");
const QString kCode = QStringLiteral("TU");

// Each bowler's three games, frame by frame as the sheet's keys type them
// (the digits the pins left, Space throws), with the score each makes.
struct Game {
    QStringList frames;
    int score;
};
QStringList repeat(const QString& frame, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << frame;
    return out;
}
const std::vector<std::vector<Game>>& nightGames() {
    static const std::vector<std::vector<Game>> games{
        // amy: all strikes; 9/ every frame and a strike; strikes to the 9th, then 9-.
        {{repeat("X", 9) << "XXX", 300},
         {repeat("1/", 9) << "1/X", 191},
         {repeat("X", 9) << "1-", 267}},
        // bob: 9- every frame; 7-10 left open every frame; a strike and 9- by turns.
        {{repeat("1-", 10), 90},
         {repeat("70-", 10), 80},
         {QStringList{"X", "1-", "X", "1-", "X", "1-", "X", "1-", "X", "1-"}, 140}},
        // cat: 8/ every frame, a 5 to end; 8/ and a strike by turns; 9- every frame.
        {{repeat("37/", 9) << "37/12345 ", 177},
         {QStringList{"37/", "X", "37/", "X", "37/", "X", "37/", "X", "37/", "XXX"}, 210},
         {repeat("1-", 10), 90}},
    };
    return games;
}
// The handicap of each by the league's rule: (220 - book average) x 90%.
constexpr int kBookAverage[3] = {150, 180, 200};
constexpr int kHandicap[3] = {63, 36, 18};

// Keys pressed as the keyboard presses them, each one counted.
struct Keys {
    int count = 0;
    void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(w, key, mods);
        ++count;
    }
    void type(QWidget* w, const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(w, c.toLatin1());
            ++count;
        }
    }
};

// A stored game of the date as the file holds it, by a connection of its own.
struct Stored {
    QString date;
    int no = 0, score = 0, handicap = 0, total = 0;
    QString attribute;
    bool operator==(const Stored&) const = default;
};
std::vector<Stored> gamesOf(const QString& path, const QString& date) {
    test::OtherProgram other(path);
    QSqlQuery q(QSqlDatabase::database(other.connectionName()));
    q.prepare(QStringLiteral("SELECT gamedate, gameno, GameScore, gameHDCP, hdcpScore, OptFlag2 "
                             "FROM Score WHERE gamedate = ? ORDER BY gameno"));
    q.addBindValue(date);
    std::vector<Stored> out;
    if (!q.exec())
        return out;
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(),
                       q.value(3).toInt(), q.value(4).toInt(), q.value(5).toString()});
    return out;
}

} // namespace

class TestNightSheet : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int made_ = 0;

    QString bowlerFile(const QString& name, int bookAverage) {
        const QString path =
            apptest::makeDb(dir_.filePath(QStringLiteral("%1/%2.mdb").arg(++made_).arg(name)));
        auto db = platform::Database::open(path);
        league::League l;
        l.name = kLeague;
        l.code = kCode;
        l.bookAverage = bookAverage;
        l.bookGames = 9;
        if (!league::addLeague(*db, l).empty())
            qFatal("the league was not added");
        return path;
    }

    struct Running {
        apptest::TestSettings settings;
        platform::ScriptedUi ui;
        std::unique_ptr<app::Shell> shell;
        sheet::GameScore* sheet() const { return shell->sheet(); }
    };
    // The program started on a file, today the night's date.
    std::unique_ptr<Running> start(const QString& file, const QStringList& team = {}) {
        auto r = std::make_unique<Running>();
        r->ui.clock = QDateTime(QDate(2024, 3, 5), QTime(19, 0));
        r->settings.store->write(app::kSetSection, app::kDbPathKey, file);
        r->settings.store->write(app::kSetSection, app::kKeyListShownKey, QStringLiteral("1"));
        if (!team.isEmpty() && !team::TeamStore(*r->settings.store)
                                    .add({QStringLiteral("Pins"), kLeague, team})
                                    .empty())
            qFatal("the team was not kept");
        r->shell = app::Main(*r->settings.store, r->ui, dir_.path());
        if (r->shell && r->sheet()) {
            QApplication::setActiveWindow(r->sheet());
            if (!QTest::qWaitForWindowActive(r->sheet()))
                qWarning("the sheet is not the active window");
        }
        return r;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // The night writes the sheet's own bowler's game through the sheet's
    // store; after the window the sheet numbers its next game past it, >>
    // steps onto it and 検索 lists it, without a restart.
    void theSheetsBowlersGameIsOnTheSheet() {
        const QString amy = bowlerFile(QStringLiteral("amy"), 150);
        const QString bob = bowlerFile(QStringLiteral("bob"), 180);
        {
            // An earlier night's game of misses only: every pin standing.
            auto db = platform::Database::open(amy);
            records::GameStore games(*db);
            records::SheetValues v;
            v.year = QStringLiteral("2024");
            v.month = QStringLiteral("02");
            v.day = QStringLiteral("27");
            v.gameNo = QStringLiteral("1");
            v.game.handicap = "0";
            games.add(records::gameRecord(v));
        }
        auto r = start(amy, {amy, bob});
        QVERIFY(r->shell);
        QCOMPARE(r->sheet()->box(sheet::SheetBox::GameNumber)->text(), QStringLiteral("1"));

        // A night from Ctrl+T: Enter in the chooser, amy's and bob's whole
        // games, Register, Esc.
        const auto nightOnTheSheet = [&](const QString& amysGame, int amysNumber) {
            apptest::ModalScript<team::NightChooser> chooser;
            chooser.then([](team::NightChooser* c) { QTest::keyClick(c, Qt::Key_Return); });
            apptest::ModalScript<team::NightWindow> window;
            window.then([&](team::NightWindow* w) {
                QTest::keyClick(w, Qt::Key_G, Qt::ControlModifier);
                QTest::keyClicks(w, amysGame);
                QTest::keyClicks(w, QStringLiteral("1-1-1-1-1-1-1-1-1-1-"));
                QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
                QCOMPARE(w->status(0)->text(), TeamMessages::registeredAs(amysNumber));
                QTest::keyClick(w, Qt::Key_Escape);
            });
            QTest::keyClick(r->sheet(), Qt::Key_T, Qt::ControlModifier);
            QCOMPARE(chooser.stepsRun(), 1);
            QCOMPARE(window.stepsRun(), 1);
            QCOMPARE(r->ui.messages, QStringList{});
        };
        nightOnTheSheet(QStringLiteral("XXXXXXXXXXXX"), 1);
        QCOMPARE(gamesOf(amy, kDate).size(), std::size_t(1));

        // The sheet's empty game of the night's date moves on past amy's.
        QCOMPARE(r->sheet()->box(sheet::SheetBox::GameNumber)->text(), QStringLiteral("2"));

        // >> from the file's first game reaches the night's game.
        QTest::mouseClick(r->sheet()->button(sheet::SheetButton::Next), Qt::LeftButton);
        QCOMPARE(r->sheet()->box(sheet::SheetBox::Day)->text(), QStringLiteral("05"));
        QCOMPARE(r->sheet()->box(sheet::SheetBox::GameNumber)->text(), QStringLiteral("1"));
        QCOMPARE(r->sheet()->box(sheet::SheetBox::Total)->text(), QStringLiteral("300"));

        // A stored game on the sheet stays there through another night, one
        // of misses only (nothing on its racks) too.
        nightOnTheSheet(QStringLiteral("70-70-70-70-70-70-70-70-70-70-"), 2);
        QCOMPARE(r->sheet()->box(sheet::SheetBox::GameNumber)->text(), QStringLiteral("1"));
        QCOMPARE(r->sheet()->box(sheet::SheetBox::Total)->text(), QStringLiteral("300"));
        QTest::mouseClick(r->sheet()->button(sheet::SheetButton::Previous), Qt::LeftButton);
        QCOMPARE(r->sheet()->box(sheet::SheetBox::Day)->text(), QStringLiteral("27"));
        // (The night's date is the sheet's: amy's second game of that night.)
        nightOnTheSheet(QStringLiteral("1-1-1-1-1-1-1-1-1-1-"), 2);
        QCOMPARE(r->sheet()->box(sheet::SheetBox::Day)->text(), QStringLiteral("27"));
        QCOMPARE(r->sheet()->box(sheet::SheetBox::GameNumber)->text(), QStringLiteral("1"));

        // 検索 lists it, on the last row.
        apptest::ModalScript<records::GameFind> search;
        int rows = 0;
        search.then([&](records::GameFind* f) {
            rows = int(f->model()->totalRows());
            f->reject();
        });
        QTest::mouseClick(r->sheet()->button(sheet::SheetButton::Search), Qt::LeftButton);
        QCOMPARE(search.stepsRun(), 1);
        QCOMPARE(rows, 4);

        // The sheet's next game of the night is a new one, not amy's again.
        QTest::mouseClick(r->sheet()->button(sheet::SheetButton::Next), Qt::LeftButton);
        QTest::keyClick(r->sheet(), Qt::Key_N);
        QCOMPARE(r->sheet()->box(sheet::SheetBox::Day)->text(), QStringLiteral("05"));
        QCOMPARE(r->sheet()->box(sheet::SheetBox::GameNumber)->text(), QStringLiteral("3"));
        Keys keys;
        keys.type(r->sheet(), QStringLiteral("1-1-1-1-1-1-1-1-1-1-"));
        const qsizetype asked = r->ui.questions.size();
        QTest::keyClick(r->sheet(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(r->ui.questions.mid(asked), QStringList{records::RecordsMessages::askAddNew()});
        const auto stored = gamesOf(amy, kDate);
        QCOMPARE(stored.size(), std::size_t(3));
        QCOMPARE(stored[0].score, 300);
        QCOMPARE(stored[1].score, 80);
        QCOMPARE(stored[2].score, 90);
        QCOMPARE(gamesOf(amy, QStringLiteral("2024/02/27")).size(), std::size_t(2));
    }

    // A night of three bowlers and three games from the keyboard, against
    // the same games on the sheet, one bowler (one start of the program) at
    // a time. Both end with the same games in the files; the keys of each
    // are counted and printed for the record.
    void keysOfANightAgainstTheSheet() {
        QStringList night, sheet;
        const QStringList names{QStringLiteral("amy"), QStringLiteral("bob"),
                                QStringLiteral("cat")};
        for (int b = 0; b < 3; ++b) {
            night << bowlerFile(names[b], kBookAverage[b]);
            sheet << bowlerFile(names[b], kBookAverage[b]);
        }

        // The night: Ctrl+T on amy's sheet, Enter in the chooser (the team,
        // the sheet's date), the three games, Register and Yes after each,
        // N between them, Esc at the end.
        Keys nightKeys;
        {
            auto r = start(night[0], night);
            QVERIFY(r->shell);
            apptest::ModalScript<team::NightChooser> chooser;
            chooser.then([&](team::NightChooser* c) { nightKeys.press(c, Qt::Key_Return); });
            apptest::ModalScript<team::NightWindow> window;
            window.then([&](team::NightWindow* w) {
                const qsizetype asked = r->ui.questions.size();
                for (int g = 0; g < 3; ++g) {
                    if (g > 0)
                        nightKeys.press(w, Qt::Key_N);
                    for (int f = 0; f < 10; ++f)
                        for (int b = 0; b < 3; ++b) {
                            // In bowling order: the bowler whose ball it is is drawn so.
                            QVERIFY(w->caption(b)->font().bold());
                            nightKeys.type(w,
                                           nightGames()[std::size_t(b)][std::size_t(g)].frames[f]);
                        }
                    nightKeys.press(w, Qt::Key_S, Qt::ControlModifier);
                    for (int b = 0; b < 3; ++b)
                        QCOMPARE(w->status(b)->text(), TeamMessages::registeredAs(g + 1));
                }
                // Each Register asked once; its Yes is a key.
                nightKeys.count += int(r->ui.questions.size() - asked);
                QCOMPARE(r->ui.questions.size() - asked, 3);
                nightKeys.press(w, Qt::Key_Escape);
            });
            nightKeys.press(r->sheet(), Qt::Key_T, Qt::ControlModifier);
            QCOMPARE(chooser.stepsRun(), 1);
            QCOMPARE(window.stepsRun(), 1);
            QCOMPARE(r->ui.messages, QStringList{});
            QCOMPARE(r->ui.beeps, 0);
        }

        // The sheet: for each bowler a start on their file, the attribute
        // box reached with Tab and the league's code typed (its handicap
        // comes by the rule), Esc back to the racks; each game's keys, 登録
        // (Ctrl+S) and Yes, N between games.
        Keys sheetKeys;
        int tabs = 0;
        for (int b = 0; b < 3; ++b) {
            auto r = start(sheet[b]);
            QVERIFY(r->shell);
            sheet::GameScore* s = r->sheet();
            QLineEdit* attribute = s->box(sheet::SheetBox::Attribute);
            for (int i = 0; i < 20 && QApplication::focusWidget() != attribute; ++i) {
                sheetKeys.press(QApplication::focusWidget() ? QApplication::focusWidget() : s,
                                Qt::Key_Tab);
                ++tabs;
            }
            QCOMPARE(QApplication::focusWidget(), attribute);
            sheetKeys.type(attribute, kCode);
            sheetKeys.press(attribute, Qt::Key_Escape);
            QCOMPARE(s->box(sheet::SheetBox::Handicap)->text(), QString::number(kHandicap[b]));
            const qsizetype asked = r->ui.questions.size();
            for (int g = 0; g < 3; ++g) {
                if (g > 0)
                    sheetKeys.press(s, Qt::Key_N);
                for (const QString& frame : nightGames()[std::size_t(b)][std::size_t(g)].frames)
                    sheetKeys.type(s, frame);
                sheetKeys.press(s, Qt::Key_S, Qt::ControlModifier);
            }
            sheetKeys.count += int(r->ui.questions.size() - asked);
            QCOMPARE(r->ui.questions.size() - asked, 3);
            QCOMPARE(r->ui.messages, QStringList{});
            QCOMPARE(r->ui.beeps, 0);
        }

        // What each file holds after: the night's date, games 1 to 3, the
        // league's code, the bowler's handicap, the capped total; the same
        // from the night as from the sheet.
        for (int b = 0; b < 3; ++b) {
            std::vector<Stored> expected;
            for (int g = 0; g < 3; ++g) {
                const int score = nightGames()[std::size_t(b)][std::size_t(g)].score;
                expected.push_back({kDate, g + 1, score, kHandicap[b],
                                    std::min(300, score + kHandicap[b]), kCode});
            }
            QCOMPARE(gamesOf(night[b], kDate), expected);
            QCOMPARE(gamesOf(sheet[b], kDate), expected);
        }

        int ballKeys = 0;
        for (const auto& bowler : nightGames())
            for (const Game& g : bowler)
                for (const QString& frame : g.frames)
                    ballKeys += int(frame.size());
        qInfo("keys of the games' balls: %d", ballKeys);
        qInfo("team night window: %d keys (%d more than the balls)", nightKeys.count,
              nightKeys.count - ballKeys);
        qInfo("the sheet, one bowler at a time: %d keys (%d more than the balls; %d of them Tab "
              "to the attribute box), and three starts of the program",
              sheetKeys.count, sheetKeys.count - ballKeys, tabs);
        QCOMPARE(nightKeys.count, ballKeys + 2 + 3 * 2 + 2 + 1);
        QVERIFY(nightKeys.count < sheetKeys.count);
    }
};

QTEST_MAIN(TestNightSheet)
#include "tst_nightsheet.moc"
