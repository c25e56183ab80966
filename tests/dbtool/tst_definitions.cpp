// The definitions the figures are counted by, kept in the file: each
// choice on a small file whose figures are worked out by hand, the file
// without its table, bad stored values, the report's options, the report
// and the analysis window agreeing, the dialog; every rate's 95% Wilson
// interval and its evidence; the practice lists of leaves and of splits.
#include "StatsFixture.h"
#include "DbTestSupport.h"
#include "ToolRun.h"

#include "platform/core/DbError.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "stats/core/AnalysisAhead.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/DefinitionStore.h"
#include "stats/core/RackDecoder.h"
#include "stats/core/RateEvidence.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/DefinitionsDialog.h"
#include "stats/widgets/GameAnalysis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>

using namespace pinvora;
using namespace pinvora::stats;
using namespace statsfixture;

namespace {

// Racks as stored: 1 standing, 2 taken by the first ball, 3 by the second.
const QString kStrike = QStringLiteral("2222222222");
const QString kBabyMade = QStringLiteral("2322223222"); // 2-7 left and converted
const QString kBabyMissed = QStringLiteral("2212222221"); // 3-10 left, both missed
const QString kWideMissed = QStringLiteral("2222221221"); // 7-10 left, both missed
const QString kTenMade = QStringLiteral("2222222223");  // pin 10 left and converted

// One game, frame by frame: X, 2-7 made, 3-10 missed, 7-10 missed, X, X,
// 10 made, 3-10 missed, X, and X X X in the 10th.
// - Fresh racks: 12 first balls (frames 1-10 and racks 11, 12), 7 strikes.
//   Frames only: 10 first balls, 5 strikes.
// - Spare chances 5 (frames 2, 3, 4, 7, 8), spares 2 (2-7 and 10).
// - Baby splits counted: splits 2-7, 3-10, 7-10, 3-10: 4, one made; the
//   single 10 made; no other multi-pin leave. Baby splits not counted:
//   splits 7-10 alone, none made; multi-pin 2-7, 3-10, 3-10: 3, one made.
// - Doubles: a strike with a first ball after it: frames 1, 5, 6, 9 and
//   racks 10, 11: 6 chances; 5-6, 9-10, 10-11, 11-12: 4 doubles.
Game handGame(int no, const QString& attr) {
    Game g(QStringLiteral("2021/05/01"), no, 150, 150, {}, {}, attr);
    g.racks = QStringList{kStrike,    kBabyMade, kBabyMissed, kWideMissed, kStrike, kStrike,
                          kTenMade,   kBabyMissed, kStrike,   kStrike,     kStrike, kStrike};
    return g;
}

// The hand game of attribute L1, a perfect game of attribute " P " and the
// hand game again with no attribute at all (a null OptFlag2).
QString handFile(const QTemporaryDir& dir, const QString& name) {
    const QString path = newFile(dir, name);
    auto db = Database::open(path);
    Game perfect(QStringLiteral("2021/05/01"), 2, 300, 300, {}, {}, QStringLiteral(" P "));
    perfect.racks = QStringList(12, kStrike);
    addGames(*db, {handGame(1, QStringLiteral("L1")), perfect, handGame(3, QString())});
    rawSql(*db, QStringLiteral("UPDATE Score SET OptFlag2 = NULL WHERE gameno = 3"));
    return path;
}

StatsQuery everyGame() {
    StatsRequest r;
    r.dateBoxes[kStartYearBox] = QStringLiteral("0");
    return *prepareStats(r).query;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

test::ToolRun report(const QStringList& args) {
    return test::tool(QStringList{QStringLiteral("report")} + args);
}

QJsonObject json(const test::ToolRun& r) {
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

qint64 num(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toInteger(-1);
}

// The definitions a report's options give on a file of the defaults.
AnalysisDefinitions readDefinitionsFor(const QStringList& options) {
    AnalysisDefinitions d;
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == QLatin1String("--leave-out"))
            d.leftOut.push_back(options[i + 1].toStdString());
        if (options[i] == QLatin1String("--baby-splits"))
            d.babySplits = options[i + 1] == QLatin1String("yes");
        if (options[i] == QLatin1String("--strike-chances") && options[i + 1] == "frames")
            d.strikeChances = StrikeChances::Frames;
    }
    return d;
}

AnalysisDefinitions chosen(bool baby, StrikeChances strikes, std::vector<std::string> out = {}) {
    AnalysisDefinitions d;
    d.babySplits = baby;
    d.strikeChances = strikes;
    d.leftOut = std::move(out);
    return d;
}

} // namespace

class TestDefinitions : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int files_ = 0;
    std::unique_ptr<platform::Settings> settings_;

    QString freshFile() { return handFile(dir_, QStringLiteral("hand-%1.db").arg(++files_)); }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           dir_.filePath(QStringLiteral("settings")));
        settings_ = std::make_unique<platform::Settings>(QStringLiteral("test_definitions"));
    }

    // The Wilson interval worked by hand: with no hit the low end is 0 and
    // the high z²/(n+z²); with every hit the low end is n/(n+z²); half of
    // 10 is centred on 0.5. Tiers by the interval's width.
    void wilsonInterval_data() {
        QTest::addColumn<qint64>("hits");
        QTest::addColumn<qint64>("chances");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QString>("tier");
        QTest::newRow("no chance") << qint64(0) << qint64(0) << -1.0 << -1.0 << "little";
        QTest::newRow("0 of 10") << qint64(0) << qint64(10) << 0.0 << 0.2775327998628892
                                 << "some";
        QTest::newRow("10 of 10") << qint64(10) << qint64(10) << 0.7224672001371107 << 1.0
                                  << "some";
        QTest::newRow("5 of 10") << qint64(5) << qint64(10) << 0.236593090512564
                                 << 0.7634069094874361 << "little";
        QTest::newRow("7 of 12") << qint64(7) << qint64(12) << 0.31951131254954973
                                 << 0.8067396863412435 << "little";
        QTest::newRow("45 of 100") << qint64(45) << qint64(100) << 0.3561453797951198
                                   << 0.5475539700255787 << "some";
        QTest::newRow("60 of 400") << qint64(60) << qint64(400) << 0.11834499530337544
                                   << 0.18831361073063213 << "strong";
    }
    void wilsonInterval() {
        QFETCH(qint64, hits);
        QFETCH(qint64, chances);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QString, tier);
        const RateInterval r = rateInterval(hits, chances);
        QCOMPARE(r.hits, hits);
        QCOMPARE(r.chances, chances);
        QCOMPARE(r.low.has_value(), low >= 0);
        if (low >= 0) {
            QVERIFY2(std::abs(*r.low - low) < 1e-12, qPrintable(QString::number(*r.low, 'g', 17)));
            QVERIFY2(std::abs(*r.high - high) < 1e-12,
                     qPrintable(QString::number(*r.high, 'g', 17)));
        }
        QCOMPARE(QString::fromLatin1(evidenceKey(r.tier)), tier);
    }

    // Each choice against the hand-worked counts; every other figure the
    // same under each.
    void eachChoice_data() {
        QTest::addColumn<bool>("baby");
        QTest::addColumn<bool>("frames");
        QTest::addColumn<QList<qint64>>("counts"); // strikes, chances, splits, made, multi, made
        QTest::newRow("today's rules") << true << false << QList<qint64>{7, 12, 4, 1, 0, 0};
        QTest::newRow("baby splits no") << false << false << QList<qint64>{7, 12, 1, 0, 3, 1};
        QTest::newRow("frames") << true << true << QList<qint64>{5, 10, 4, 1, 0, 0};
        QTest::newRow("both") << false << true << QList<qint64>{5, 10, 1, 0, 3, 1};
    }
    void eachChoice() {
        QFETCH(bool, baby);
        QFETCH(bool, frames);
        QFETCH(QList<qint64>, counts);
        GameAnalyzer a(chosen(baby, frames ? StrikeChances::Frames : StrikeChances::FreshRacks));
        GameAnalyzer today;
        scoring::Game game;
        const QStringList racks = handGame(1, {}).racks;
        for (int r = 0; r < 12; ++r)
            game.pins[size_t(r)] = *decodePins(racks.at(r).toStdString());
        for (GameAnalyzer* each : {&a, &today})
            each->add({game, 150, 150, "2021/05/01", 1});
        const AnalysisFigures f = a.figures(), t = today.figures();
        QCOMPARE((QList<qint64>{f.strikes, f.strikeChances, f.splits, f.splitsConverted,
                                f.multiPinLeaves, f.multiPinConverted}),
                 counts);
        // unchanged by either choice
        QCOMPARE(f.firstBalls, 12);
        QCOMPARE(f.firstBallPins, t.firstBallPins);
        QCOMPARE(f.spares, 2);
        QCOMPARE(f.spareChances, 5);
        QCOMPARE(f.singlePinLeaves, 1);
        QCOMPARE(f.singlePinConverted, 1);
        QCOMPARE(f.doubleChances, 6);
        QCOMPARE(f.doubles, 4);
        QCOMPARE(f.perPin[0].firstChances, 12);
        QCOMPARE(f.pinsLostByLeave().size(), t.pinsLostByLeave().size());
    }

    // The leaves a bowler can make ranked apart from the splits, by the
    // split rule in use.
    void practiceLists() {
        const QString path = freshFile();
        for (const bool baby : {true, false}) {
            const AnalysisOutcome out = runAnalysis(*Database::open(path), everyGame(),
                                                    chosen(baby, StrikeChances::FreshRacks));
            const AnalysisFigures& f = *out.figures;
            QStringList makeable, splits;
            for (const PracticeEntry& e : f.practiceList(5, PracticeLeaves::NonSplits))
                makeable << QString::fromStdString(leaveText(e.pins));
            for (const PracticeEntry& e : f.practiceList(5, PracticeLeaves::Splits))
                splits << QString::fromStdString(leaveText(e.pins));
            // 3-10 missed four times, 7-10 twice
            QCOMPARE(makeable, baby ? QStringList() : QStringList{"3-10"});
            QCOMPARE(splits, baby ? (QStringList{"3-10", "7-10"}) : QStringList{"7-10"});
            QCOMPARE(practiceLines(f).size(), std::size_t(makeable.size()));
            QCOMPARE(splitPracticeLines(f).size(), std::size_t(splits.size()));
        }
        // and in the report's JSON, with the ledger's counts
        const QJsonObject o = json(report({path, "--json", "--baby-splits", "no"}));
        const QJsonArray practise = o.value(QStringLiteral("practise")).toArray();
        QCOMPARE(practise.size(), 1);
        QCOMPARE(practise.at(0)[QStringLiteral("pins")].toString(), QStringLiteral("3-10"));
        QCOMPARE(num(practise.at(0).toObject(), "missed"), 4);
        const QJsonArray ledger = o.value(QStringLiteral("pins_lost")).toArray();
        for (const QJsonValue& e : ledger)
            if (e[QStringLiteral("pins")] == QStringLiteral("3-10"))
                QCOMPARE(practise.at(0)[QStringLiteral("pins_lost")], e[QStringLiteral("pins_lost")]);
        QCOMPARE(o.value(QStringLiteral("practise_splits")).toArray().size(), 1);
    }

    // A file without table Definition (version 2) reads the defaults; the
    // first save brings it up and keeps every choice; a file of today's
    // version keeps them too.
    void keptInTheFile() {
        const QString older = dir_.filePath(QStringLiteral("v2.db"));
        test::makeFileOfVersion(older, 2);
        QVERIFY(readDefinitions(*Database::open(older)) == AnalysisDefinitions{});
        AnalysisDefinitions d = chosen(false, StrikeChances::Frames, {"P", "練習"});
        d.pocketRight = {pinBit(10), static_cast<PinSet>(pinBit(4) | pinBit(7))};
        {
            auto db = Database::open(older);
            QVERIFY(saveDefinitions(*db, d).empty());
        }
        auto db = Database::open(older);
        QCOMPARE(db->fileVersion(), records::kFileVersion);
        QVERIFY(readDefinitions(*db) == d);
        QVERIFY(saveDefinitions(*db, AnalysisDefinitions{}).empty());
        QVERIFY(readDefinitions(*db) == AnalysisDefinitions{});
    }

    // Definitions with a problem are refused whole: nothing is written.
    void problemsWriteNothing_data() {
        QTest::addColumn<QString>("leftOut");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("problem");
        QTest::newRow("code too long") << "PRACTICE" << "10"
                                       << StatsMessages::badLeftOutCode("PRACTICE", 5);
        QTest::newRow("code twice") << "P, P" << "10" << StatsMessages::leftOutTwice("P");
        QTest::newRow("no pocket leave") << "" << " "
                                         << StatsMessages::noPocketLeave(StatsMessages::rightHand());
        QTest::newRow("no leave") << "" << "10, 1-11" << StatsMessages::notALeave("1-11");
        QTest::newRow("leave twice") << "" << "10, 10"
                                     << StatsMessages::pocketLeaveTwice(StatsMessages::rightHand(),
                                                                        "10");
        QTest::newRow("full rack") << "" << "1-2-3-4-5-6-7-8-9-10"
                                   << StatsMessages::badPocketLeave(StatsMessages::rightHand(),
                                                                    "1-2-3-4-5-6-7-8-9-10");
    }
    void problemsWriteNothing() {
        QFETCH(QString, leftOut);
        QFETCH(QString, right);
        QFETCH(QString, problem);
        const DefinitionsRead r = definitionsFromTexts({true, false, leftOut, right, "7"});
        QVERIFY(!r.problems.empty());
        QCOMPARE(r.problems.front(), problem);
        const QString path = freshFile();
        auto db = Database::open(path);
        const AnalysisDefinitions before = chosen(false, StrikeChances::Frames);
        QVERIFY(saveDefinitions(*db, before).empty());
        if (!definitionProblems(r.definitions).empty())
            QCOMPARE(saveDefinitions(*db, r.definitions).front(), problem);
        QVERIFY(readDefinitions(*db) == before);
    }

    // A stored value that is none of its choice's is told, naming it, by
    // the analysis and by the report; the file is not changed.
    void badStoredValue() {
        const QString path = freshFile();
        {
            auto db = Database::open(path);
            QVERIFY(saveDefinitions(*db, AnalysisDefinitions{}).empty());
            rawSql(*db, QStringLiteral("UPDATE Definition SET Value = ? WHERE Name = ?"),
                   {QStringLiteral("[\"1-11\"]"), QStringLiteral("pocket_left")});
        }
        const QString told = StatsMessages::badDefinition("pocket_left", "[\"1-11\"]");
        try {
            runAnalysis(*Database::open(path), everyGame());
            QFAIL("read");
        } catch (const platform::DbError& e) {
            QVERIFY2(e.text().contains(told), qPrintable(e.text()));
        }
        const QByteArray before = fileBytes(path);
        const test::ToolRun r = report({path});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(told), qPrintable(r.err));
        QCOMPARE(fileBytes(path), before);
    }

    // The games of a left-out code (the stored attribute trimmed) count
    // for no figure; a game without an attribute is never left out. The
    // report's options replace the file's choices for one run.
    void reportOptions_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QList<qint64>>("counts"); // games, strikes, chances, splits
        QTest::addColumn<QString>("definitions");
        const QString pocket = QStringLiteral(R"("pocket_leaves":["10","7","4","9","8","5","4-7","8-10"])");
        QTest::newRow("today's rules")
            << QStringList() << QList<qint64>{3, 26, 36, 8}
            << R"({"baby_splits":true,"left_out_attributes":[],)" + pocket +
                   R"(,"strike_chances":"fresh_racks"})";
        QTest::newRow("leave out P") << QStringList{"--leave-out", "P"}
                                     << QList<qint64>{2, 14, 24, 8}
                                     << R"({"baby_splits":true,"left_out_attributes":["P"],)" +
                                            pocket + R"(,"strike_chances":"fresh_racks"})";
        QTest::newRow("leave out both codes")
            << QStringList{"--leave-out", "L1", "--leave-out", "P"} << QList<qint64>{1, 7, 12, 4}
            << R"({"baby_splits":true,"left_out_attributes":["L1","P"],)" + pocket +
                   R"(,"strike_chances":"fresh_racks"})";
        QTest::newRow("frames, no baby splits")
            << QStringList{"--strike-chances", "frames", "--baby-splits", "no"}
            << QList<qint64>{3, 20, 30, 2}
            << R"({"baby_splits":false,"left_out_attributes":[],)" + pocket +
                   R"(,"strike_chances":"frames"})";
    }
    void reportOptions() {
        QFETCH(QStringList, options);
        QFETCH(QList<qint64>, counts);
        QFETCH(QString, definitions);
        const QString path = freshFile();
        const test::ToolRun r = report(QStringList{path, "--json"} + options);
        QCOMPARE(r.status, 0);
        const QJsonObject o = json(r);
        QCOMPARE((QList<qint64>{num(o, "games"), num(o, "strikes"), num(o, "strike_chances"),
                                num(o, "splits")}),
                 counts);
        QCOMPARE(QString::fromUtf8(
                     QJsonDocument(o.value(QStringLiteral("definitions")).toObject())
                         .toJson(QJsonDocument::Compact)),
                 definitions);
        const QJsonObject strike =
            o.value(QStringLiteral("rates")).toObject().value(QStringLiteral("strike")).toObject();
        const RateInterval i = rateInterval(counts[1], counts[2]);
        QCOMPARE(num(strike, "hits"), counts[1]);
        QCOMPARE(num(strike, "chances"), counts[2]);
        QCOMPARE(strike.value(QStringLiteral("low")).toDouble(), *i.low);
        QCOMPARE(strike.value(QStringLiteral("high")).toDouble(), *i.high);
        QCOMPARE(strike.value(QStringLiteral("tier")).toString(),
                 QString::fromLatin1(evidenceKey(i.tier)));
        // the text prints the definitions in use
        const test::ToolRun text = report(QStringList{path} + options);
        for (const AnalysisLine& l : definitionLines(readDefinitionsFor(options)))
            QVERIFY2(text.out.contains(u'\n' + l.caption + u' ' + l.value + u'\n'),
                     qPrintable(text.out));
    }

    // Hand-worked: 7 strikes of 12 fresh racks, 5 of 10 frames; a rate of
    // no chance has null ends; each leave its interval.
    void ratesOfTheReport() {
        const QString path = newFile(dir_, QStringLiteral("one.db"));
        addGames(*Database::open(path), {handGame(1, {})});
        for (const bool frames : {false, true}) {
            QStringList args{path, "--json"};
            if (frames)
                args << "--strike-chances" << "frames";
            const QJsonObject rates = json(report(args)).value(QStringLiteral("rates")).toObject();
            QCOMPARE(rates.keys(), (QStringList{"carry", "double", "multi_pin", "single_pin",
                                                "spare", "split_conversion", "strike"}));
            // the carry counts every strike, whichever first balls are strike chances
            QCOMPARE(num(rates.value(QStringLiteral("carry")).toObject(), "hits"), 7);
            const QJsonObject strike = rates.value(QStringLiteral("strike")).toObject();
            QCOMPARE(strike.value(QStringLiteral("low")).toDouble(),
                     frames ? 0.236593090512564 : 0.31951131254954973);
            QCOMPARE(strike.value(QStringLiteral("high")).toDouble(),
                     frames ? 0.7634069094874361 : 0.8067396863412435);
            QCOMPARE(strike.value(QStringLiteral("tier")).toString(), QStringLiteral("little"));
            const QJsonObject multi = rates.value(QStringLiteral("multi_pin")).toObject();
            QCOMPARE(num(multi, "chances"), 0);
            QVERIFY(multi.value(QStringLiteral("low")).isNull());
            QVERIFY(multi.value(QStringLiteral("high")).isNull());
            QCOMPARE(multi.value(QStringLiteral("tier")).toString(), QStringLiteral("little"));
        }
        const QJsonArray leaves =
            json(report({path, "--json"})).value(QStringLiteral("leaves")).toArray();
        for (const QJsonValue& l : leaves) {
            const RateInterval i = rateInterval(l[QStringLiteral("converted")].toInteger(),
                                                l[QStringLiteral("count")].toInteger());
            QCOMPARE(l[QStringLiteral("low")].toDouble(), *i.low);
            QCOMPARE(l[QStringLiteral("high")].toDouble(), *i.high);
        }
        // 3-10: 0 of 2
        QCOMPARE(leaves.at(0)[QStringLiteral("pins")].toString(), QStringLiteral("3-10"));
        QCOMPARE(leaves.at(0)[QStringLiteral("low")].toDouble(), 0.0);
    }

    // The file's own definitions: the report and the analysis window (its
    // pass ahead) count by them alike; with the defaults stored every key
    // of the report's JSON is what a file without them gives.
    void reportAndWindowAgree() {
        const QString plain = freshFile();
        const QString path = freshFile();
        {
            auto db = Database::open(path);
            QVERIFY(saveDefinitions(*db, AnalysisDefinitions{}).empty());
        }
        QCOMPARE(json(report({path, "--json"})), json(report({plain, "--json"})));
        {
            auto db = Database::open(path);
            QVERIFY(saveDefinitions(*db, chosen(false, StrikeChances::Frames, {"P"})).empty());
        }
        const QJsonObject o = json(report({path, "--json"}));
        AnalysisAhead ahead(path, everyGame());
        const AnalysisOutcome out = ahead.wait();
        QVERIFY(out.figures);
        QVERIFY(out.figures->definitions == chosen(false, StrikeChances::Frames, {"P"}));
        QCOMPARE(num(o, "games"), 2);
        QCOMPARE(num(o, "games"), out.figures->games);
        QCOMPARE(num(o, "strikes"), out.figures->strikes);
        QCOMPARE(num(o, "strike_chances"), out.figures->strikeChances);
        QCOMPARE(num(o, "splits"), out.figures->splits);
        QCOMPARE(num(o, "multi_pin_leaves"), out.figures->multiPinLeaves);
        // an option replaces the file's choice for the run alone
        QCOMPARE(num(json(report({path, "--json", "--baby-splits", "yes"})), "splits"), 8);
        QVERIFY(readDefinitions(*Database::open(path)) ==
                chosen(false, StrikeChances::Frames, {"P"}));
        // a bad option's value is refused
        const test::ToolRun bad = report({path, "--strike-chances", "every"});
        QCOMPARE(bad.status, 1);
        QVERIFY(bad.err.contains(QStringLiteral("frames|fresh_racks")));
    }

    // The window's dialog: its OK analyses the selection again by what it
    // holds, keeps that in the file and shows the new figures and their
    // definitions; a problem is told and the dialog stays open, nothing
    // kept. Rates of little evidence are drawn in grey with their interval.
    void windowDialog() {
        const QString path = freshFile();
        auto db = Database::open(path);
        const StatsQuery query = everyGame();
        platform::ScriptedUi ui;
        GameAnalysis w(runAnalysis(*db, query).figures, *settings_, ui);
        AnalysisLinks links;
        links.analyse = [&](const AnalysisDefinitions& d) { return runAnalysis(*db, query, d); };
        links.saveDefinitions = [&](const AnalysisDefinitions& d) {
            return saveDefinitions(*db, d);
        };
        w.setLinks(links);
        QVERIFY(w.definitionsButton()->isEnabled());

        // clean games: the perfect game of 3, little evidence
        const auto rowOf = [&w](const QString& caption) {
            for (int r = 0; r < w.figuresTable()->rowCount(); ++r)
                if (w.figuresTable()->item(r, 0)->text() == caption)
                    return r;
            return -1;
        };
        const int clean = rowOf(StatsMessages::cleanGames());
        QCOMPARE(w.figuresTable()->item(clean, 2)->text(), evidenceText(1, 3));
        QCOMPARE(w.figuresTable()->item(clean, 1)->foreground().color(), QColor(128, 128, 128));
        const int spares = rowOf(StatsMessages::spareRate());
        QCOMPARE(w.figuresTable()->item(spares, 2)->text(), evidenceText(4, 10));

        w.editDefinitions();
        DefinitionsDialog* dialog = w.definitionsDialog();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(dialog->babySplitsBox()->isChecked());
        QCOMPARE(dialog->pocketRightEdit()->text(), QStringLiteral("10, 7, 4, 9, 8, 5, 4-7, 8-10"));
        QCOMPARE(dialog->pocketLeftEdit()->text(), QStringLiteral("7, 10, 6, 8, 9, 5, 6-10, 7-9"));
        dialog->pocketLeftEdit()->setText(QStringLiteral("7 x"));
        dialog->accept();
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.front(), StatsMessages::notALeave("x"));
        QVERIFY(dialog->isVisible());
        QVERIFY(readDefinitions(*db) == AnalysisDefinitions{});

        dialog->pocketLeftEdit()->setText(QStringLiteral("7, 10"));
        dialog->babySplitsBox()->setChecked(false);
        dialog->strikeChancesBox()->setCurrentIndex(1);
        dialog->leftOutEdit()->setText(QStringLiteral(" P ,"));
        dialog->accept();
        QCOMPARE(ui.messages.size(), 1);
        AnalysisDefinitions want = chosen(false, StrikeChances::Frames, {"P"});
        want.pocketLeft = {pinBit(7), pinBit(10)};
        QVERIFY(readDefinitions(*db) == want);
        QVERIFY(w.figures().definitions == want);
        QCOMPARE(w.figures().games, 2);
        QCOMPARE(w.figures().strikes, 10);
        QCOMPARE(w.figuresTable()->item(rowOf(StatsMessages::strikeRate()), 1)->text(),
                 StatsMessages::ofChances(10, 20, QStringLiteral("50.00%")));
        QCOMPARE(w.definitionsTable()->item(0, 1)->text(), StatsMessages::strikeChancesFrames());
        QCOMPARE(w.definitionsTable()->item(2, 1)->text(), StatsMessages::leftOutCodes("P"));
        QCOMPARE(w.practiceTable()->rowCount(), 1); // 3-10, no split now
        QCOMPARE(w.splitPracticeTable()->rowCount(), 1);

        // every game left out: told, nothing kept, the figures stay
        rawSql(*db, QStringLiteral("UPDATE Score SET OptFlag2 = 'Q' WHERE gameno = 3"));
        QVERIFY(!w.applyDefinitions(chosen(true, StrikeChances::FreshRacks, {"P", "L1", "Q"})));
        QCOMPARE(ui.messages.back(), StatsMessages::noData());
        QVERIFY(readDefinitions(*db) == want);
        QCOMPARE(w.figures().games, 2);
    }
};

QTEST_MAIN(TestDefinitions)
#include "tst_definitions.moc"
