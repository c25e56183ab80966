// pinvora-db card: the marks of every shape of the 10th frame, the frame
// totals, and the choice of games, on a real file.

#include "ToolRun.h"
#include "dbtool/core/DbTool.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Database.h"
#include "records/core/GameRecord.h"
#include "records/core/GameStore.h"
#include "scoring/core/Engine.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace pinvora;
using dbtool::DbToolMessages;

namespace {

using Run = test::ToolRun;
using test::tool;

// A rack from ten pin states as typed: 1 standing, 2 first ball, 3 second ball.
scoring::Rack rack(const char* states) {
    // The string must hold at least kPins characters, since the loop reads that many without
    // looking for its end; '2' - '0' gives the state 2.
    scoring::Rack r{};
    for (int p = 0; p < scoring::kPins; ++p)
        r[size_t(p)] = std::int16_t(states[p] - '0');
    return r;
}

// Frames 1-9 each 7 then 0 ("7 -", 7 points a frame); frame 10 as given.
scoring::Game gameWithTenth(const char* r9, const char* r10, const char* r11, bool foul9) {
    scoring::Game g;
    for (int j = 0; j < 9; ++j)
        g.pins[size_t(j)] = rack("2222222111");
    // The tenth frame takes three racks, 9 to 11: a second one for the ball after a strike or a
    // spare, a third for the ball after two strikes. A rack without a ball is passed as kNone.
    g.pins[9] = rack(r9);
    g.pins[10] = rack(r10);
    g.pins[11] = rack(r11);
    g.fouls[9] = foul9;
    g.handicap = "12";
    return g;
}

// Scores the game with the engine and adds it as game no of 2024/05/06. The date is fixed, so
// games in one file differ by their number; the callers create the file first.
void store(const QString& path, const scoring::Game& game, int no) {
    const scoring::ScoreResult r = scoring::CalcScore(game);
    records::SheetValues v;
    v.year = QStringLiteral("2024");
    v.month = QStringLiteral("5");
    v.day = QStringLiteral("6");
    v.gameNo = QString::number(no);
    v.game = game;
    v.score = r.score;
    v.total = r.total;
    v.ball1Id = QStringLiteral("B1");
    v.attribute = QStringLiteral("L");
    auto db = platform::Database::open(path);
    records::GameStore(*db).add(records::gameRecord(v));
}

// Ten pins left standing mean both a ball that hit nothing and a rack without a ball. The racks
// before it tell them apart: after a spare the card shows "-", after an open frame nothing.
const char* const kNone = "1111111111";
const char* const kStrike = "2222222222";
const QString kFront = QStringLiteral("| 7 - | 7 - | 7 - | 7 - | 7 - | 7 - | 7 - | 7 - | 7 - |");
// Seven points a frame, added up: 7 after the first frame, 14 after the second, 63 after the
// ninth. The scores expected below are these 63 plus the tenth frame's points.
const QString kFrontPoints =
    QStringLiteral("|   7 |  14 |  21 |  28 |  35 |  42 |  49 |  56 |  63 |");

} // namespace

class TestCard : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Numbers the files, one for each data row, because create refuses a file that exists.
    int serial_ = 0;

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void everyShapeOfTheTenthFrame_data() {
        QTest::addColumn<QString>("r9");
        QTest::addColumn<QString>("r10");
        QTest::addColumn<QString>("r11");
        QTest::addColumn<bool>("foul");
        QTest::addColumn<QString>("tenth"); // the 10th frame's marks
        QTest::addColumn<int>("score");

        QTest::newRow("open") << "2222223311" << kNone << kNone << false << " 6 2   |" << 71;
        QTest::newRow("gutter, then nothing")
            << kNone << kNone << kNone << false << " G -   |" << 63;
        QTest::newRow("spare, one ball") << "2222222233"
                                         << "2222211111" << kNone << false << " 8 / 5 |" << 78;
        QTest::newRow("spare, strike")
            << "2222222233" << kStrike << kNone << false << " 8 / X |" << 83;
        QTest::newRow("spare, gutter")
            << "2222222233" << kNone << kNone << false << " 8 / - |" << 73;
        QTest::newRow("strike, two balls")
            << kStrike << "2222233311" << kNone << false << " X 5 3 |" << 81;
        QTest::newRow("strike, spare")
            << kStrike << "2222233333" << kNone << false << " X 5 / |" << 83;
        // The tenth frame counts its three balls once each, 10 + 10 + 7, so the score is 63 + 27 =
        // 90.
        QTest::newRow("strike, strike, one ball")
            << kStrike << kStrike << "2222222111" << false << " X X 7 |" << 90;
        QTest::newRow("three strikes")
            << kStrike << kStrike << kStrike << false << " X X X |" << 93;
        // The ten pins fall to the second ball and the foul makes the first one F, which leaves a
        // spare: 63 + 10 + 5 = 78.
        QTest::newRow("foul, then a spare") << "3333333333"
                                            << "2222211111" << kNone << true << " F / 5 |" << 78;
    }

    void everyShapeOfTheTenthFrame() {
        QFETCH(QString, r9);
        QFETCH(QString, r10);
        QFETCH(QString, r11);
        QFETCH(bool, foul);
        QFETCH(QString, tenth);
        QFETCH(int, score);
        const QString path = dir_.filePath(QStringLiteral("card-%1.db").arg(++serial_));
        QCOMPARE(tool({QStringLiteral("create"), path}).status, 0);
        store(path,
              gameWithTenth(r9.toLatin1().constData(), r10.toLatin1().constData(),
                            r11.toLatin1().constData(), foul),
              3);
        const Run r =
            tool({QStringLiteral("card"), path, QStringLiteral("--date"),
                  QStringLiteral("2024/05/06"), QStringLiteral("--no"), QStringLiteral("3")});
        QCOMPARE(r.status, 0);
        const QStringList lines = r.out.split(u'\n');
        QCOMPARE(lines.size(), 5); // four lines and the last line feed
        QCOMPARE(lines[0],
                 DbToolMessages::cardHeading(QStringLiteral("2024/05/06"), QStringLiteral("3"),
                                             QStringLiteral("B1"), QString(), QStringLiteral("L")));
        QCOMPARE(lines[1], kFront + tenth);
        QCOMPARE(lines[2],
                 kFrontPoints + QString::number(score).rightJustified(6) + QStringLiteral(" |"));
        // The handicap of 12 set by gameWithTenth comes in here: a score of 71 gives a total of
        // 83.
        QCOMPARE(lines[3],
                 DbToolMessages::cardTotals(QStringLiteral("12"), QString::number(score + 12)));
    }

    void choosesTheGames() {
        const QString path = dir_.filePath(QStringLiteral("several.db"));
        QCOMPARE(tool({QStringLiteral("create"), path}).status, 0);
        // Game 2 is stored before game 1, so finding game 1 on the first card shows that the cards
        // follow the game number, not the order of adding.
        for (int no : {2, 1})
            store(path, gameWithTenth(kStrike, kStrike, kStrike, false), no);
        const Run all = tool({QStringLiteral("card"), path, QStringLiteral("--all")});
        QCOMPARE(all.status, 0);
        const QStringList cards = all.out.split(QStringLiteral("\n\n"));
        QCOMPARE(cards.size(), 2);
        QVERIFY(cards[0].startsWith(
            DbToolMessages::cardHeading(QStringLiteral("2024/05/06"), QStringLiteral("1"),
                                        QStringLiteral("B1"), QString(), QStringLiteral("L"))));

        // Game 9 is not in the file: that is status 3, apart from the 1 of a wrongly typed
        // command, and nothing goes to the output.
        const Run missing =
            tool({QStringLiteral("card"), path, QStringLiteral("--date"),
                  QStringLiteral("2024/05/06"), QStringLiteral("--no"), QStringLiteral("9")});
        QCOMPARE(missing.status, 3);
        QVERIFY(missing.out.isEmpty());
        const Run neither = tool({QStringLiteral("card"), path});
        QCOMPARE(neither.status, 1);
        QVERIFY(neither.err.contains(DbToolMessages::cardWhichGames()));
        // Asking for the whole file and for one number contradict each other, so this is a mistake
        // in the command line although game 1 exists.
        const Run both = tool({QStringLiteral("card"), path, QStringLiteral("--all"),
                               QStringLiteral("--no"), QStringLiteral("1")});
        QCOMPARE(both.status, 1);
    }
};

QTEST_GUILESS_MAIN(TestCard)
#include "tst_card.moc"
