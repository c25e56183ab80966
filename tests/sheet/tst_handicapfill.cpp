// The sheet's handicap by a rule: filled and marked when the attribute is
// typed or a game of the rule is shown, never over a handicap typed by hand
// for this game, and nothing at all for a game of no rule.
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "sheet/widgets/GameScore.h"

#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora;
using sheet::GameScore;
using sheet::SheetBox;

namespace {

// The same string is the rule's source and the tooltip expected on the handicap box, so the mark
// can be checked by exact text.
const QString kSource = QStringLiteral("league LG's rule");

// Code LG from 2024/01/01 on: handicap 27. A file failure for code BAD.
std::optional<sheet::RuleHandicap> rule(const QString& attribute, const QString& day) {
    // Stands in for an unreadable file: the error is thrown out of the rule into the sheet that
    // called it.
    if (attribute.trimmed() == QLatin1String("BAD"))
        throw platform::DbError(platform::dberr::IoError, QStringLiteral("disk gone"));
    // Days compare as text, which gives calendar order only because they are zero-padded
    // year/month/day: "2023/03/05" sorts before "2024/01/01", so it gets no handicap.
    if (attribute.trimmed() != QLatin1String("LG") || day < QLatin1String("2024/01/01"))
        return std::nullopt;
    return sheet::RuleHandicap{27, kSource};
}

// The date and game number match those sheetOn() enters for 2024, so the rule's season covers the
// game and the attribute alone decides whether 27 applies.
records::StoredGame storedGame(const QString& attribute, const QString& handicap) {
    records::StoredGame g;
    g.year = QStringLiteral("2024");
    g.month = QStringLiteral("03");
    g.day = QStringLiteral("05");
    g.gameNo = QStringLiteral("1");
    g.handicap = handicap;
    g.attribute = attribute;
    // Every rack is set to standing first; the loop below then starts at index 1, leaving the pin
    // at index 0 up, which makes the count 9 and not a strike.
    for (auto& rack : g.pins)
        rack.fill(scoring::Standing);
    // A first ball of 9 in frame 1 and nothing else: 9 points.
    for (int p = 1; p < scoring::kPins; ++p)
        g.pins[0][size_t(p)] = scoring::FirstBall;
    return g;
}

} // namespace

// Each test row gets its own database, settings and message log from init(), and builds its sheet
// through sheetOn() as a local, so the sheet is gone before cleanup() releases what it was built
// on.
class TestHandicapFill : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<platform::Database> db_;
    std::unique_ptr<platform::Settings> settings_;
    platform::ScriptedUi ui_;

    // Fills the boxes with setText(), which in Qt emits no textEdited signal, unlike the key
    // clicks of type(). The rule is set before the date goes in.
    std::unique_ptr<GameScore> sheetOn(const QString& year) {
        auto s = std::make_unique<GameScore>(*db_, *settings_, ui_);
        s->setHandicapRule(rule);
        s->box(SheetBox::Year)->setText(year);
        s->box(SheetBox::Month)->setText(QStringLiteral("03"));
        s->box(SheetBox::Day)->setText(QStringLiteral("05"));
        s->box(SheetBox::GameNumber)->setText(QStringLiteral("1"));
        return s;
    }
    // Selecting everything first makes the keys replace the old content: "2" typed over game
    // number "1" gives "2", not "12".
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        const QString path = dir_->filePath(QStringLiteral("pinvora.mdb"));
        platform::Database::create(path);
        db_ = platform::Database::open(path);
        settings_ = std::make_unique<platform::Settings>(QStringLiteral("pinvora-fill-test"));
        // Drops the messages of the previous row, which would otherwise fail the checks for an
        // empty list.
        ui_ = platform::ScriptedUi();
    }
    void cleanup() {
        // The database is closed before the temporary directory, whose destructor deletes the
        // file; an open file can block that on some platforms.
        db_.reset();
        settings_.reset();
        dir_.reset();
    }

    void typedAttributeFills_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("handicap"); // what the box holds afterwards
        QTest::addColumn<bool>("marked");
        QTest::newRow("league code in its season") << "2024"
                                                   << "LG"
                                                   << "27" << true;
        QTest::newRow("code with blanks") << "2024"
                                          << " LG "
                                          << "27" << true;
        // The day becomes 2023/03/05, for which the rule has no answer, so the 5 already in the
        // box must survive unmarked.
        QTest::newRow("before its season") << "2023"
                                           << "LG"
                                           << "5" << false;
        QTest::newRow("no league") << "2024"
                                   << "PR"
                                   << "5" << false;
    }
    void typedAttributeFills() {
        QFETCH(QString, year);
        QFETCH(QString, attribute);
        QFETCH(QString, handicap);
        QFETCH(bool, marked);
        auto s = sheetOn(year);
        // Set by code and not by keys, so it does not count as typed by hand and the rule may
        // replace it with 27.
        s->box(SheetBox::Handicap)->setText(QStringLiteral("5")); // as a calculation left it
        type(s->box(SheetBox::Attribute), attribute);
        QCOMPARE(s->box(SheetBox::Handicap)->text(), handicap);
        // The model must follow the box, or the sheet would show one handicap and calculate with
        // another.
        QCOMPARE(s->model().handicap(), handicap.toStdString());
        QCOMPARE(s->handicapSource().has_value(), marked);
        QCOMPARE(s->box(SheetBox::Handicap)->toolTip(), marked ? kSource : QString());
        // A rule without an answer is a normal result and must not be reported like a failure.
        QVERIFY(ui_.messages.isEmpty());
    }

    void handTypedHandicapStays() {
        auto s = sheetOn(QStringLiteral("2024"));
        type(s->box(SheetBox::Handicap), QStringLiteral("12"));
        type(s->box(SheetBox::Attribute), QStringLiteral("LG"));
        QCOMPARE(s->box(SheetBox::Handicap)->text(), QStringLiteral("12"));
        QVERIFY(!s->handicapSource());
        // The next game of the night keeps what the box holds; typing the
        // code again for a new game number fills it by the rule.
        s->CalcScore();
        QCOMPARE(s->box(SheetBox::Handicap)->text(), QStringLiteral("12"));
        // A new game number ends the protection of the typed 12, so the same code that left it
        // alone above now brings 27.
        type(s->box(SheetBox::GameNumber), QStringLiteral("2"));
        type(s->box(SheetBox::Attribute), QStringLiteral("LG"));
        QCOMPARE(s->box(SheetBox::Handicap)->text(), QStringLiteral("27"));
        // Overwriting the rule's number takes the mark away.
        type(s->box(SheetBox::Handicap), QStringLiteral("30"));
        QVERIFY(!s->handicapSource());
        QCOMPARE(s->box(SheetBox::Handicap)->toolTip(), QString());
    }

    void shownGameTakesTheRulesHandicap_data() {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("handicap");
        QTest::addColumn<QString>("total");
        // Totals are the 9 pins of storedGame() plus the handicap: 9 + 27 = 36 by the rule, 9 + 10
        // = 19 with the stored one.
        QTest::newRow("league game") << "LG"
                                     << "27"
                                     << "36";
        QTest::newRow("other game") << "PR"
                                    << "10"
                                    << "19";
    }
    void shownGameTakesTheRulesHandicap() {
        QFETCH(QString, attribute);
        QFETCH(QString, handicap);
        QFETCH(QString, total);
        auto s = sheetOn(QStringLiteral("2024"));
        type(s->box(SheetBox::Handicap), QStringLiteral("12")); // by hand, for the game before
        // The game is stored with 10 in both rows. For LG the rule's 27 wins over it, and in
        // neither row may the 12 typed earlier remain.
        s->showStoredGame(storedGame(attribute, QStringLiteral("10")));
        QCOMPARE(s->box(SheetBox::Handicap)->text(), handicap);
        // No calculation is asked for here, so showing the game must itself bring the total in
        // line with the final handicap.
        QCOMPARE(s->box(SheetBox::Total)->text(), total);
        QCOMPARE(s->handicapSource().has_value(), attribute == QLatin1String("LG"));
    }

    void fileFailureIsToldAndChangesNothing() {
        auto s = sheetOn(QStringLiteral("2024"));
        s->box(SheetBox::Handicap)->setText(QStringLiteral("5"));
        // The rule throws only once the whole code BAD is in the box; "B" and "BA" simply have no
        // rule.
        type(s->box(SheetBox::Attribute), QStringLiteral("BAD"));
        QCOMPARE(s->box(SheetBox::Handicap)->text(), QStringLiteral("5"));
        // Checked before last(), which must not be called on an empty list; a failed QVERIFY
        // leaves the test function at once.
        QVERIFY(!ui_.messages.isEmpty());
        QVERIFY(ui_.messages.last().contains(QStringLiteral("disk gone")));
    }
};

QTEST_MAIN(TestHandicapFill)
#include "tst_handicapfill.moc"
