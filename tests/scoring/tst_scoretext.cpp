// The texts of the score strip made from the engine's numbers: the blank
// before frame points, the handicap as read, the capped total.

#include "scoring/core/Engine.h"
#include "scoring/core/ScoreText.h"

#include <QtTest>

using namespace pinvora::scoring;

class TestScoreText : public QObject {
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void stripOfAGame();
};

void TestScoreText::texts_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("points"); // a frame's point box
    QTest::addColumn<QString>("plain");  // the handicap and total boxes

    QTest::newRow("zero") << 0 << " 0"
                          << "0";
    QTest::newRow("one digit") << 7 << " 7"
                               << "7";
    QTest::newRow("three digits") << 300 << " 300"
                                  << "300";
    QTest::newRow("negative: no blank") << -5 << "-5"
                                        << "-5";
    QTest::newRow("16-bit bottom") << -32768 << "-32768"
                                   << "-32768";
    QTest::newRow("16-bit top") << 32767 << " 32767"
                                << "32767";
}

void TestScoreText::texts() {
    QFETCH(int, number);
    QFETCH(QString, points);
    QFETCH(QString, plain);
    QCOMPARE(QString::fromStdString(framePointsText(number)), points);
    QCOMPARE(QString::fromStdString(handicapText(number)), plain);
    QCOMPARE(QString::fromStdString(totalText(number)), plain);
}

// A perfect game with a handicap: frames of thirty, the handicap as read
// (leading zero gone), the total capped at "300".
void TestScoreText::stripOfAGame() {
    Game g;
    for (Rack& rack : g.pins)
        rack.fill(FirstBall);
    g.handicap = "020";
    const StripTexts t = stripTexts(CalcScore(g));
    for (int f = 0; f < kFrames; ++f)
        QCOMPARE(QString::fromStdString(t.framePoints[f]), QStringLiteral(" %1").arg(30 * (f + 1)));
    QCOMPARE(QString::fromStdString(t.handicap), QStringLiteral("20"));
    QCOMPARE(QString::fromStdString(t.total), QStringLiteral("300"));

    const StripTexts fresh = stripTexts(CalcScore(Game()));
    QCOMPARE(QString::fromStdString(fresh.framePoints[0]), QStringLiteral(" 0"));
    QCOMPARE(QString::fromStdString(fresh.handicap), QStringLiteral("0"));
    QCOMPARE(QString::fromStdString(fresh.total), QStringLiteral("0"));
}

QTEST_APPLESS_MAIN(TestScoreText)
#include "tst_scoretext.moc"
