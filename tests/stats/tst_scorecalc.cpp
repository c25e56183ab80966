// The statistics window on real database files, driven by clicks and keys.
#include "StatsFixture.h"

#include "dbtool/core/DbTool.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/ScoreCalc.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTextStream>
#include <QTimer>
#include <functional>

using namespace pinvora;
using namespace pinvora::stats;
using namespace statsfixture;

namespace {

// Picks the first item whose text begins with prefix, so a ball code such as B01 finds "B01   :
// Storm" without its name. QFAIL returns from this helper only: with no match the test is marked
// failed, but the caller still runs on with the old choice.
void selectItemStarting(QComboBox* c, const QString& prefix) {
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).startsWith(prefix)) {
            c->setCurrentIndex(i);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no item %1").arg(prefix)));
}

// The click is delivered synchronously, so the whole calculation has ended, messages and progress
// dialog included, when this returns. The tests therefore read the results on the next line
// without waiting.
void start(ScoreCalc& w) {
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
}

// The index form lets tests loop over the boxes. The cast is unchecked, so i has to stay below
// kDateBoxes.
QLineEdit* dateBox(const ScoreCalc& w, std::size_t i) {
    return w.dateBox(static_cast<DateBox>(i));
}

QLineEdit* optionBox(const ScoreCalc& w, std::size_t i) {
    return w.optionBox(static_cast<OptionBox>(i));
}

QLabel* totalValue(const ScoreCalc& w, std::size_t k) {
    return w.totalValue(static_cast<TotalRow>(k));
}

// The rate line of a pin with no rate to show: fields of 7, 7 and 8 characters and a closing
// blank, 23 in all. The spacing matters, because whole lines are compared with it.
const QString kZeroRates = QStringLiteral("  0.00%  0.00%   0.00% ");

// Racks that differ from game to game, so that every rate has a value.
std::vector<Game> variedGames(int count, const QString& date) {
    // The order of the shapes decides which of them meet in one game, through the index computed
    // in the loop below.
    const QStringList shapes{QStringLiteral("2222222222"), QStringLiteral("2222222213"),
                             QStringLiteral("2233222211"), QStringLiteral("1222222223"),
                             QStringLiteral("2222223331"), QStringLiteral("3111111111")};
    std::vector<Game> games;
    for (int g = 0; g < count; ++g) {
        // The game number g + 1 keeps the games of one date apart. The two scores repeat after 150
        // games and stay 30 apart: game 0 has 100 and 130, game 149 has 249 and 279, game 150 has
        // 100 and 130 again.
        Game game{date, g + 1, 100 + g % 150, 130 + g % 150};
        // With six shapes the index comes down to g % 6 for even r and three places further on for
        // odd r. Game 0 alternates shapes 0 and 3, game 1 shapes 1 and 4, game 2 shapes 2 and 5,
        // so three games in a row use all six. Another number of shapes changes this mix.
        for (int r = 0; r < 12; ++r)
            game.racks[r] = shapes.at((g * 7 + r * 3) % shapes.size());
        games.push_back(game);
    }
    return games;
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. The database files are built once and shared, so a test that
// changes rows or tables makes a file of its own in dir_.
class TestScoreCalc : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void opensAsDesigned();
    void captionsFitTheirControls_data();
    void captionsFitTheirControls();
    void keyFilters();
    void pasteKeepsTheFilters();
    void enterAndEscapeDoNothing();
    void inputMessagesBeepAndKeepResults();
    void resultsAndNoData();
    void optionsReachTheQuery();
    void skippedRowsAreTold();
    void freshWindowOnReopen();
    void openStatisticsMakesAWindowEachTime();
    void openStatisticsReportsABrokenFile();
    void printButtonStaysHidden();
    void progressShownAndCancelKeepsResults();
    void commandLineMatchesTheWindow_data();
    void commandLineMatchesTheWindow();

private:
    // Declared first and so destroyed last: the directory with the databases and settings is
    // removed only after settings_ is gone.
    QTemporaryDir dir_;
    QString shapesFile_;
    QString totalsFile_;
    QString variedFile_;
    // Shared by all tests, so the window place stored by one test is still there for the next.
    // Only ui_ is reset between them.
    std::unique_ptr<platform::Settings> settings_;
    // Stands in for the user: it records messages, questions and beeps and gives the prepared
    // answers, so no real message box can stop a test.
    platform::ScriptedUi ui_;
};

void TestScoreCalc::initTestCase() {
    QVERIFY(dir_.isValid());
    // Has to come before the settings object is made, since QSettings ignores a new path for
    // objects that already exist. It sends user settings in ini format to the temporary directory.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       dir_.filePath(QStringLiteral("settings")));
    settings_ = std::make_unique<platform::Settings>(QStringLiteral("test_score_calc"));

    shapesFile_ = shapesFile(dir_, Shapes::Plain);
    totalsFile_ = newFile(dir_, QStringLiteral("totals.mdb"));
    {
        // The inner block drops the database handle before a test opens the same file again.
        auto db = Database::open(totalsFile_);
        addTotalsExample(*db);
        // The example's three games lie in 1997 and these 3000 in 2004, so the years typed in a
        // test choose between a tiny and a long calculation. The cancel test needs the long one.
        addGames(*db, variedGames(3000, QStringLiteral("2004/04/04")));
    }
    variedFile_ = newFile(dir_, QStringLiteral("varied.mdb"));
    {
        auto db = Database::open(variedFile_);
        addStormBall(*db);
        auto games = variedGames(60, QStringLiteral("2005/05/05"));
        // Every third game, from the first on, has no first ball: 20 of the 60 are without and 40
        // have B01. A filter on B01 thus gives other results than no filter.
        for (std::size_t i = 0; i < games.size(); ++i)
            games[i].ball1 = i % 3 ? QStringLiteral("B01") : QString();
        addGames(*db, games);
    }
}

// Runs before each test and each data row, so beeps and messages count from zero. The object is
// assigned to, not replaced, which keeps its address the same for the windows it is handed to.
void TestScoreCalc::init() {
    ui_ = platform::ScriptedUi();
}

void TestScoreCalc::opensAsDesigned() {
    auto db = Database::open(shapesFile_);
    ScoreCalc w(*db, *settings_, ui_);
    QCOMPARE(w.windowTitle(), StatsMessages::windowTitle());
    // Equal minimum and maximum sizes mean the user can't resize the window, so the fixed pixel
    // positions checked below hold.
    QCOMPARE(w.minimumSize(), QSize(399, 486));
    QCOMPARE(w.maximumSize(), QSize(399, 486));
    QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);

    for (std::size_t i = 0; i < kDateBoxes; ++i) {
        const auto box = static_cast<DateBox>(i);
        QCOMPARE(w.dateBox(box)->maxLength(), 4);
        QVERIFY(w.dateBox(box)->text().isEmpty());
        QLabel* caption = w.dateCaption(box);
        QCOMPARE(caption->text(), StatsMessages::dateCaption(box));
        // right of its box, under the box's right edge
        QVERIFY(caption->x() > w.dateBox(box)->x());
        // QRect::right() is the last column inside the box, hence the + 1. The start year box
        // covers columns 7 to 47, so its caption may begin anywhere from 8 to 48: partly under the
        // box or touching it, but with no gap.
        QVERIFY(caption->x() <= w.dateBox(box)->geometry().right() + 1);
        // Asked for by the family that draws it: no fallback search.
        QCOMPARE(caption->font().family(), platform::gothicFamily());
        QCOMPARE(QFontInfo(caption->font()).family(), platform::gothicFamily());
        QCOMPARE(caption->font().pointSize(), 12);
        QCOMPARE(caption->palette().color(QPalette::Window), QColor(255, 255, 192));
    }
    QCOMPARE(w.dateBox(kStartYearBox)->geometry(), QRect(7, 6, 41, 20));
    QCOMPARE(w.dateBox(kEndDayBox)->geometry(), QRect(312, 6, 29, 20));
    QCOMPARE(w.ratesFrame()->title(), StatsMessages::ratesFrame());
    QCOMPARE(w.ratesFrame()->geometry(), QRect(5, 31, 245, 254));
    QCOMPARE(w.ratesHeader()->text(), StatsMessages::ratesHeader());
    QCOMPARE(w.ratesHeader()->palette().color(QPalette::Window), QColor(255, 192, 192));
    for (std::size_t p = 0; p < kPinRows; ++p) {
        // Positions are given in twips, 15 to a pixel, and the + 7 makes the integer division
        // round to the nearest pixel. Row 0 is 527 / 15 = 35 and row 1 is 839 / 15 = 55. The
        // window has to round the same way or rows are off by one.
        const int top = (520 + 312 * static_cast<int>(p) + 7) / 15;
        QCOMPARE(w.pinCaption(p)->text(), StatsMessages::pinCaption(p));
        QCOMPARE(w.pinCaption(p)->palette().color(QPalette::Window), QColor(255, 192, 192));
        QCOMPARE(w.pinCaption(p)->geometry().top(), top);
        QCOMPARE(w.rateLine(p)->geometry().top(), top);
        QCOMPARE(w.rateLine(p)->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(w.rateLine(p)->font().pointSizeF(), 8.25);
        QVERIFY(w.rateLine(p)->text().isEmpty());
    }
    QCOMPARE(w.totalsFrame()->title(), StatsMessages::totalsFrame());
    for (std::size_t k = 0; k < kTotalRows; ++k) {
        const auto row = static_cast<TotalRow>(k);
        QCOMPARE(w.totalCaption(row)->text(), StatsMessages::totalCaption(row));
        QCOMPARE(w.totalCaption(row)->palette().color(QPalette::Window), QColor(255, 224, 192));
        QLabel* value = w.totalValue(row);
        QVERIFY(value->text().isEmpty());
        QVERIFY(value->alignment() & Qt::AlignRight);
        QCOMPARE(value->geometry().top(), w.totalCaption(row)->geometry().top());
        // The same rounding from twips as for the pin rows, with another start: row 0 lands at 319
        // / 15 = 21, row 1 at 631 / 15 = 42, where cutting off 624 / 15 would give 41.
        QCOMPARE(value->geometry().top(), (312 + 312 * static_cast<int>(k) + 7) / 15);
    }
    QCOMPARE(w.startButton()->text(), StatsMessages::startButton());
    QCOMPARE(w.closeButton()->text(), StatsMessages::closeButton());
    QCOMPARE(w.optionsFrame()->title(), StatsMessages::optionsFrame());
    QCOMPARE(w.useOptionsBox()->text(), StatsMessages::useOptions());
    QVERIFY(!w.useOptionsBox()->isChecked());
    // In the order of the OptionBox values, the two weights last. The literal numbers hold the
    // design fixed, while the second comparison in the loop ties optionBoxLength() to the same
    // limits.
    const int lengths[kOptionBoxes] = {5, 20, 20, 30, 5, 5};
    for (std::size_t i = 0; i < kOptionBoxes; ++i) {
        QCOMPARE(optionBox(w, i)->maxLength(), lengths[i]);
        QCOMPARE(optionBox(w, i)->maxLength(), optionBoxLength(static_cast<OptionBox>(i)));
        QVERIFY(optionBox(w, i)->text().isEmpty());
    }
    QCOMPARE(w.firstBallCaption()->text(), StatsMessages::firstBall());
    QCOMPARE(w.secondBallCaption()->text(), StatsMessages::secondBall());
    // each caption on the line of its box or right above it
    const std::pair<OptionBox, QString> optionCaptions[] = {
        {kGameAttributeBox, StatsMessages::gameAttribute()},
        {kShellBox, StatsMessages::shell()},
        {kBallAttributeBox, StatsMessages::ballAttribute()},
        {kMakerBox, StatsMessages::maker()},
        {kLowWeightBox, StatsMessages::weight()},
        {kHighWeightBox, StatsMessages::weightTo()}};
    for (const auto& [box, caption] : optionCaptions) {
        QCOMPARE(w.optionCaption(box)->text(), caption);
        // Together the two checks allow a caption from just above the box, its bottom at most 2
        // pixels higher than the box's top, down to 3 pixels below that top.
        QVERIFY(w.optionCaption(box)->geometry().top() <= w.optionBox(box)->geometry().top() + 3);
        QVERIFY(w.optionCaption(box)->geometry().bottom() >=
                w.optionBox(box)->geometry().top() - 2);
    }
    for (QComboBox* list : {w.firstBallList(), w.secondBallList()}) {
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QStringLiteral("      :NoUse"));
        QCOMPARE(list->itemText(1), QStringLiteral("B01   : Storm"));
        // Nothing is chosen at first. That is a state apart from the NoUse entry, which is item 0.
        QCOMPARE(list->currentIndex(), -1);
        QVERIFY(!list->isEditable());
    }
    QCOMPARE(w.note()->text(), StatsMessages::ballDataNote());
    QCOMPARE(w.note()->text().count(u'\n'), 3);
    QCOMPARE(w.note()->geometry(), QRect(6, 429, 385, 52));
}

namespace {

// The indent QLabel adds at its aligned edges: its own, or, when it has a
// frame and no indent of its own, half the width of an "x" (QLabel::indent).
int labelIndent(const QLabel* l) {
    if (l->indent() >= 0)
        return l->indent();
    return l->frameWidth() > 0 ? QFontMetrics(l->font()).horizontalAdvance(u'x') / 2 - l->margin()
                               : 0;
}

// Whether a one-line label shows all of its text. cover: a control of the
// same parent lying over the label's right or lower part, or nullptr.
QString clipOf(const QLabel* l, const QWidget* cover = nullptr) {
    const QFontMetrics fm(l->font());
    const int indent = labelIndent(l);
    const Qt::Alignment a = l->alignment();
    // Moved into the parent's coordinates, because the geometry of the cover is given in them.
    // This is why the cover has to be a sibling of the label.
    QRect box = l->contentsRect().translated(l->pos());
    // A cover that starts below the label's top takes away height, any other one takes away width.
    // With the label's top at 10 and a cover at y 20, the bottom becomes 19 and 10 rows are left,
    // as QRect counts its bottom row as inside.
    if (cover && cover->geometry().intersects(box)) {
        if (cover->y() > box.top())
            box.setBottom(cover->y() - 1);
        else
            box.setRight(cover->x() - 1);
    }
    // The indent is counted only at an edge the text is aligned to: a centred label keeps its full
    // width, and the height shrinks only for text aligned to the top.
    const int width = box.width() - ((a & (Qt::AlignLeft | Qt::AlignRight)) ? indent : 0);
    const int height = box.height() - ((a & Qt::AlignTop) ? indent : 0);
    const int needW = fm.horizontalAdvance(l->text());
    if (needW > width || fm.height() > height)
        return QStringLiteral("\"%1\" needs %2 x %3 px, has %4 x %5")
            .arg(l->text())
            .arg(needW)
            .arg(fm.height())
            .arg(width)
            .arg(height);
    return {};
}

} // namespace

// One row for each group of controls, so a failure names the group. The strings are compared word
// for word in the test: a name with no branch there gives an empty list of labels and passes
// unchecked.
void TestScoreCalc::captionsFitTheirControls_data() {
    QTest::addColumn<QString>("controls");
    for (const char* c :
         {"date captions", "rates header", "pin captions", "rate lines", "total captions", "totals",
          "option captions", "ball captions", "options tick box", "note"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

// With the fonts the setup installs every caption shows whole, the rate
// lines included, each control in its designed place.
void TestScoreCalc::captionsFitTheirControls() {
    QFETCH(QString, controls);
    auto db = Database::open(totalsFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The range takes in both the 1997 and the 2004 games. Without a calculation the rate lines
    // and totals would still be empty, and the check for text further down would fail.
    w.dateBox(kStartYearBox)->setText(QStringLiteral("1997"));
    w.dateBox(kEndYearBox)->setText(QStringLiteral("2004"));
    start(w);
    QVERIFY(ui_.messages.isEmpty());

    // Each label with the control that lies over part of it, if any.
    std::vector<std::pair<QLabel*, QWidget*>> labels;
    // Each date box lies over the end of the caption before it, so a caption has only the room up
    // to the next box. The last one has no neighbour.
    if (controls == QLatin1String("date captions"))
        labels = {{w.dateCaption(kStartYearBox), w.dateBox(kStartMonthBox)},
                  {w.dateCaption(kStartMonthBox), w.dateBox(kStartDayBox)},
                  {w.dateCaption(kStartDayBox), w.dateBox(kEndYearBox)},
                  {w.dateCaption(kEndYearBox), w.dateBox(kEndMonthBox)},
                  {w.dateCaption(kEndMonthBox), w.dateBox(kEndDayBox)},
                  {w.dateCaption(kEndDayBox), nullptr}};
    else if (controls == QLatin1String("rates header"))
        labels = {{w.ratesHeader(), w.rateLine(0)}}; // the first rate line covers its foot
    else if (controls == QLatin1String("pin captions"))
        for (std::size_t p = 0; p < kPinRows; ++p)
            labels.push_back({w.pinCaption(p), nullptr});
    else if (controls == QLatin1String("rate lines"))
        for (std::size_t p = 0; p < kPinRows; ++p)
            labels.push_back({w.rateLine(p), nullptr});
    else if (controls == QLatin1String("total captions"))
        for (std::size_t k = 0; k < kTotalRows; ++k) // the value lies over its right part
            labels.push_back({w.totalCaption(static_cast<TotalRow>(k)), totalValue(w, k)});
    else if (controls == QLatin1String("totals"))
        for (std::size_t k = 0; k < kTotalRows; ++k)
            labels.push_back({totalValue(w, k), nullptr});
    else if (controls == QLatin1String("option captions"))
        for (std::size_t i = 0; i < kOptionBoxes; ++i)
            labels.push_back({w.optionCaption(static_cast<OptionBox>(i)), nullptr});
    else if (controls == QLatin1String("ball captions"))
        labels = {{w.secondBallCaption(), nullptr}, {w.firstBallCaption(), nullptr}};

    // Empty text would fit into any label, so it is ruled out first. For the tick box and the note
    // the list is empty and this loop does nothing; they have checks of their own below.
    for (const auto& [l, cover] : labels) {
        QVERIFY(!l->text().isEmpty());
        const QString clip = clipOf(l, cover);
        QVERIFY2(clip.isEmpty(), qPrintable(clip));
    }

    if (controls == QLatin1String("rate lines")) {
        for (const auto& [l, cover] : labels) {
            // The rates form columns only if each line has the same 23 characters and the font
            // that is really used, which QFontInfo reports, gives them all one width.
            QCOMPARE(l->text().size(), 23);
            QVERIFY(QFontInfo(l->font()).fixedPitch());
            QCOMPARE(l->width(), 160); // 2400 twips
        }
    } else if (controls == QLatin1String("options tick box")) {
        QCheckBox* c = w.useOptionsBox();
        QCOMPARE(c->geometry(), QRect(9, 15, 160, 12));
        // The size hint covers the tick and its text together, so a hint wider than the control
        // means the caption is cut off.
        QVERIFY2(c->sizeHint().width() <= c->width(),
                 qPrintable(QStringLiteral("needs %1 px").arg(c->sizeHint().width())));
        QVERIFY(c->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, c) <= c->height());
    } else if (controls == QLatin1String("note")) {
        // A label wraps its caption at its width: the three lines of the
        // note stay inside it and inside the window.
        QLabel* note = w.note();
        QVERIFY(note->wordWrap());
        // clipOf() measures a single line, so for the wrapped note the label itself is asked how
        // high its text becomes at the present width.
        QVERIFY2(
            note->heightForWidth(note->width()) <= note->height(),
            qPrintable(QStringLiteral("needs %1 px").arg(note->heightForWidth(note->width()))));
        QVERIFY(w.rect().contains(note->geometry()));
    }
}

// Types key by key, so each character passes the box's filter alone and a refused one just leaves
// no trace. From "1a9.7 -x" a date box keeps 1, 9 and 7.
void TestScoreCalc::keyFilters() {
    auto db = Database::open(shapesFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    for (std::size_t i = 0; i < kDateBoxes; ++i) {
        QTest::keyClicks(dateBox(w, i), QStringLiteral("1a9.7 -x"));
        QCOMPARE(dateBox(w, i)->text(), QStringLiteral("197"));
    }
    QTest::keyClick(w.dateBox(kStartYearBox), Qt::Key_Backspace);
    QCOMPARE(w.dateBox(kStartYearBox)->text(), QStringLiteral("19"));
    // The box holds "19" and has room for 4 characters, so the third 9 is dropped by the length
    // limit and not by the digit filter.
    QTest::keyClicks(w.dateBox(kStartYearBox), QStringLiteral("999"));
    QCOMPARE(w.dateBox(kStartYearBox)->text(), QStringLiteral("1999"));
    for (OptionBox box : {kLowWeightBox, kHighWeightBox}) {
        // Weight boxes differ from date boxes by accepting the decimal point.
        QTest::keyClicks(w.optionBox(box), QStringLiteral("1x4.5a"));
        QCOMPARE(w.optionBox(box)->text(), QStringLiteral("14.5"));
    }
    // The attribute box takes any character, and only its limit of 5 cuts this text. The maker
    // text below has exactly 20 characters, well under that box's 30.
    QTest::keyClicks(w.optionBox(kGameAttributeBox), QStringLiteral("a.b-cdef"));
    QCOMPARE(w.optionBox(kGameAttributeBox)->text(), QStringLiteral("a.b-c"));
    QTest::keyClicks(w.optionBox(kMakerBox), QStringLiteral("Brunswick & Co. 'x' "));
    QCOMPARE(w.optionBox(kMakerBox)->text(), QStringLiteral("Brunswick & Co. 'x' "));
    QCOMPARE(ui_.beeps, 0);
    QVERIFY(ui_.messages.isEmpty());
}

// A paste is judged as a whole: "12ab" leaves the box empty and isn't cut down to "12". The
// decimal point passes in a weight box but not in a date box, and a comma passes in neither.
void TestScoreCalc::pasteKeepsTheFilters() {
    auto db = Database::open(shapesFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    QClipboard* clip = QGuiApplication::clipboard();
    clip->setText(QStringLiteral("12ab"));
    w.dateBox(kStartMonthBox)->paste();
    QCOMPARE(w.dateBox(kStartMonthBox)->text(), QString());
    clip->setText(QStringLiteral("1997"));
    w.dateBox(kStartYearBox)->paste();
    QCOMPARE(w.dateBox(kStartYearBox)->text(), QStringLiteral("1997"));
    clip->setText(QStringLiteral("1.5"));
    w.dateBox(kEndYearBox)->paste();
    QCOMPARE(w.dateBox(kEndYearBox)->text(), QString());
    w.optionBox(kLowWeightBox)->paste();
    QCOMPARE(w.optionBox(kLowWeightBox)->text(), QStringLiteral("1.5"));
    clip->setText(QStringLiteral("1,5"));
    w.optionBox(kHighWeightBox)->paste();
    QCOMPARE(w.optionBox(kHighWeightBox)->text(), QString());
    QCOMPARE(ui_.beeps, 0);
}

void TestScoreCalc::enterAndEscapeDoNothing() {
    auto db = Database::open(shapesFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // no button is the default: Enter starts no calculation (which would
    // complain about the empty start year)
    w.optionBox(kGameAttributeBox)->setFocus();
    // In a QDialog, Enter presses the default button and Escape closes the window unless this is
    // prevented. Any calculation started here would leave a message in ui_, so an empty list
    // proves that none ran.
    QTest::keyClick(w.optionBox(kGameAttributeBox), Qt::Key_Return);
    QTest::keyClick(w.dateBox(kStartYearBox), Qt::Key_Return);
    QTest::keyClick(w.dateBox(kStartYearBox), Qt::Key_Escape);
    QVERIFY(ui_.messages.isEmpty());
    QVERIFY(w.isVisible());
}

void TestScoreCalc::inputMessagesBeepAndKeepResults() {
    auto db = Database::open(totalsFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();

    start(w);
    // Comparing the whole list also shows that exactly one message came. The beeps add up through
    // this test, one for each refused input.
    QCOMPARE(ui_.messages, QStringList{StatsMessages::noStartYear()});
    QCOMPARE(ui_.beeps, 1);
    QCOMPARE(w.focusWidget(), w.dateBox(kStartYearBox));

    w.dateBox(kStartYearBox)->setText(QStringLiteral("1997"));
    w.dateBox(kEndYearBox)->setText(QStringLiteral("1997"));
    // A good run in between, which puts 3 games on show. The refusals that follow have to leave
    // that figure alone, and the run itself adds no beep.
    start(w);
    QCOMPARE(w.totalValue(kGamesRow)->text(), QStringLiteral("3"));

    w.dateBox(kStartYearBox)->setText(QStringLiteral("1998"));
    // Moves the focus away first, otherwise the check that the refusal brings it back to the start
    // year would prove nothing.
    w.optionBox(kGameAttributeBox)->setFocus();
    start(w);
    QCOMPARE(ui_.messages.last(), StatsMessages::wrongOrder());
    QCOMPARE(ui_.beeps, 2);
    QCOMPARE(w.focusWidget(), w.dateBox(kStartYearBox));
    QCOMPARE(w.totalValue(kGamesRow)->text(), QStringLiteral("3"));

    // a text only a program could put there: refused before any query
    w.dateBox(kStartYearBox)->setText(QStringLiteral("1997"));
    // The weights are option values, so the options are switched on for them to count. setText()
    // passes by the validator that guards typing and pasting.
    w.useOptionsBox()->setChecked(true);
    w.optionBox(kLowWeightBox)->setText(QStringLiteral("."));
    start(w);
    QCOMPARE(ui_.messages.last(), StatsMessages::lowWeightNotANumber());
    QCOMPARE(ui_.beeps, 3);
    // Emptied so that the high weight is the only wrong text and the message can be put down to
    // it.
    w.optionBox(kLowWeightBox)->clear();
    w.optionBox(kHighWeightBox)->setText(QStringLiteral("1.2.3"));
    start(w);
    QCOMPARE(ui_.messages.last(), StatsMessages::highWeightNotANumber());
    QCOMPARE(ui_.beeps, 4);
    QCOMPARE(w.totalValue(kGamesRow)->text(), QStringLiteral("3"));
    QCOMPARE(w.totalValue(kAverageRow)->text(), QStringLiteral("167.00"));
    QCOMPARE(w.focusWidget(), w.dateBox(kStartYearBox));
}

void TestScoreCalc::resultsAndNoData() {
    auto db = Database::open(totalsFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    w.dateBox(kStartYearBox)->setText(QStringLiteral("1997"));
    w.dateBox(kEndYearBox)->setText(QStringLiteral("1997"));
    start(w);
    QVERIFY(ui_.messages.isEmpty());
    QCOMPARE(w.totalValue(kGamesRow)->text(), QStringLiteral("3"));
    // The averages follow from the sums over 3 games: 501 / 3 = 167.00 and, with handicap, 591 / 3
    // = 197.00.
    QCOMPARE(w.totalValue(kPinsRow)->text(), QStringLiteral("501"));
    QCOMPARE(w.totalValue(kAverageRow)->text(), QStringLiteral("167.00"));
    QCOMPARE(w.totalValue(kHdcpRow)->text(), QStringLiteral("591"));
    QCOMPARE(w.totalValue(kHdcpAverageRow)->text(), QStringLiteral("197.00"));
    for (std::size_t p = 0; p < kPinRows; ++p)
        QCOMPARE(w.rateLine(p)->text(), kZeroRates);
    // Ten racks for each of the 3 games. The rates are zero although racks were counted, so zero
    // here does not mean that nothing was read.
    QCOMPARE(w.counters().firstBallRacks, qint64(30));
    const PinRates before = w.pinRate();

    w.dateBox(kStartYearBox)->setText(QStringLiteral("2010"));
    // The end year has to go: 2010 with an end of 1997 would be refused as a wrong order before
    // any search for games.
    w.dateBox(kEndYearBox)->clear();
    start(w);
    // Finding no games is reported without a beep, unlike a wrong input. Totals, rate lines,
    // counters and rates all stay as the last good run left them, so the figures shown and the
    // values behind them still agree.
    QCOMPARE(ui_.messages, QStringList{StatsMessages::noData()});
    QCOMPARE(ui_.beeps, 0);
    QCOMPARE(w.focusWidget(), w.dateBox(kStartYearBox));
    QCOMPARE(w.totalValue(kGamesRow)->text(), QStringLiteral("3"));
    QCOMPARE(w.totalValue(kHdcpAverageRow)->text(), QStringLiteral("197.00"));
    QCOMPARE(w.rateLine(5)->text(), kZeroRates);
    QCOMPARE(w.counters().firstBallRacks, qint64(30));
    QVERIFY(w.pinRate() == before);
}

void TestScoreCalc::optionsReachTheQuery() {
    auto db = Database::open(shapesFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    w.dateBox(kStartYearBox)->setText(QStringLiteral("1997"));
    selectItemStarting(w.secondBallList(), QStringLiteral("B01"));
    // The chosen second ball has no effect while the box is unticked. The pin sum then shows each
    // condition at work: 15 for every game, 12 with ball B01, 4 with the game attribute B added.
    start(w); // not ticked: every game
    QCOMPARE(w.totalValue(kPinsRow)->text(), QStringLiteral("15"));

    // Clicks on the tick itself near the left edge, as a check box reacts only within its own
    // click area, which can be smaller than the widget.
    QTest::mouseClick(w.useOptionsBox(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(w.useOptionsBox()->isChecked());
    start(w);
    QCOMPARE(w.totalValue(kPinsRow)->text(), QStringLiteral("12"));

    w.optionBox(kGameAttributeBox)->setText(QStringLiteral("B"));
    start(w);
    QCOMPARE(w.totalValue(kPinsRow)->text(), QStringLiteral("4"));

    // ball data: the first-ball choice gives way to it, as the note says;
    // the second ball and the game attribute stay conditions
    selectItemStarting(w.firstBallList(), QStringLiteral("B02"));
    selectItemStarting(w.secondBallList(), QStringLiteral("B02"));
    w.optionBox(kGameAttributeBox)->setText(QStringLiteral("A"));
    w.optionBox(kShellBox)->setText(QStringLiteral("Urethane"));
    start(w);
    QCOMPARE(w.totalValue(kPinsRow)->text(), QStringLiteral("1"));
    w.optionBox(kShellBox)->clear();
    // A weight alone counts as ball data too, so the result stays at 1 after the shell has been
    // cleared.
    w.optionBox(kLowWeightBox)->setText(QStringLiteral("14"));
    start(w);
    QCOMPARE(w.totalValue(kPinsRow)->text(), QStringLiteral("1"));
    QVERIFY(ui_.messages.isEmpty());
}

void TestScoreCalc::skippedRowsAreTold() {
    const QString path = newFile(dir_, QStringLiteral("nulls.mdb"));
    auto db = Database::open(path);
    addTotalsExample(*db);
    // Makes one of the three games unusable. It is left out of count and sum alike, giving 2 games
    // and 501 - 150 = 351 pins, and the user is told that 1 row was skipped. The change is why
    // this test has its own file.
    rawSql(*db, QStringLiteral("UPDATE Score SET F12pin = NULL WHERE GameScore = 150"));
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    w.dateBox(kStartYearBox)->setText(QStringLiteral("1997"));
    start(w);
    QCOMPARE(w.totalValue(kGamesRow)->text(), QStringLiteral("2"));
    QCOMPARE(w.totalValue(kPinsRow)->text(), QStringLiteral("351"));
    QCOMPARE(ui_.messages, QStringList{StatsMessages::skipped(1)});
    QCOMPARE(ui_.beeps, 0);
}

// Only the place of the window outlives it. The first window is filled in, run, moved and
// destroyed at the end of the block; the second must come up empty but at the same spot.
void TestScoreCalc::freshWindowOnReopen() {
    auto db = Database::open(shapesFile_);
    {
        ScoreCalc w(*db, *settings_, ui_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.move(123, 77);
        w.dateBox(kStartYearBox)->setText(QStringLiteral("1997"));
        w.optionBox(kShellBox)->setText(QStringLiteral("Urethane"));
        w.useOptionsBox()->setChecked(true);
        selectItemStarting(w.firstBallList(), QStringLiteral("B01"));
        start(w);
        QCOMPARE(w.totalValue(kGamesRow)->text(), QStringLiteral("2"));
        QTest::mouseClick(w.closeButton(), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
    // Read after the close button was used, which shows that closing wrote the entry. The text is
    // kept to compare with the one written by the second window.
    const QString stored = settings_->read(QStringLiteral("FRMSet"), QStringLiteral("ScoreCalc"));
    QVERIFY(!stored.isEmpty());

    ScoreCalc w(*db, *settings_, ui_);
    for (std::size_t i = 0; i < kDateBoxes; ++i)
        QVERIFY(dateBox(w, i)->text().isEmpty());
    for (std::size_t i = 0; i < kOptionBoxes; ++i)
        QVERIFY(optionBox(w, i)->text().isEmpty());
    QVERIFY(!w.useOptionsBox()->isChecked());
    QCOMPARE(w.firstBallList()->count(), 3);
    QCOMPARE(w.firstBallList()->currentIndex(), -1);
    for (std::size_t p = 0; p < kPinRows; ++p)
        QVERIFY(w.rateLine(p)->text().isEmpty());
    for (std::size_t k = 0; k < kTotalRows; ++k)
        QVERIFY(totalValue(w, k)->text().isEmpty());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.frameGeometry().topLeft(), QPoint(123, 77));
    // the close box stores the place too
    w.move(150, 90);
    w.close();
    QVERIFY(settings_->read(QStringLiteral("FRMSet"), QStringLiteral("ScoreCalc")) != stored);
}

namespace {
// Runs work on the modal window that is about to open; closes whatever is
// modal should it not be the statistics window, so that no test hangs.
void onModalWindow(std::function<void(ScoreCalc&)> work) {
    QTimer::singleShot(0, [work] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* w = qobject_cast<ScoreCalc*>(m))
            work(*w);
        // work may have closed the window already, hence the test for visibility. A window that
        // work left open is closed here, which lets openStatistics() return.
        if (m && m->isVisible())
            m->close();
    });
}
} // namespace

void TestScoreCalc::openStatisticsMakesAWindowEachTime() {
    auto db = Database::open(totalsFile_);
    QPointer<ScoreCalc> first;
    onModalWindow([&](ScoreCalc& w) {
        first = &w;
        w.dateBox(kStartYearBox)->setText(QStringLiteral("1997"));
        w.useOptionsBox()->setChecked(true);
        start(w);
        QTest::mouseClick(w.closeButton(), Qt::LeftButton);
    });
    openStatistics(nullptr, *db, *settings_, ui_);
    // QPointer turns null when its object is destroyed, so this proves the window was deleted and
    // not merely hidden.
    QVERIFY(first.isNull()); // gone with its state
    QVERIFY(ui_.messages.isEmpty());

    // Starts as false and is set only inside the window, so the test also fails if no second
    // window opens.
    bool fresh = false;
    onModalWindow([&](ScoreCalc& w) {
        fresh = w.dateBox(kStartYearBox)->text().isEmpty() && !w.useOptionsBox()->isChecked() &&
                w.totalValue(kGamesRow)->text().isEmpty() && w.isModal();
    });
    openStatistics(nullptr, *db, *settings_, ui_);
    QVERIFY(fresh);
}

void TestScoreCalc::openStatisticsReportsABrokenFile() {
    const QString path = newFile(dir_, QStringLiteral("nobowl.mdb"));
    auto db = Database::open(path);
    // With this table gone openStatistics() must give exactly one message and open no window.
    rawSql(*db, QStringLiteral("DROP TABLE Bowl"));
    bool opened = false;
    onModalWindow([&](ScoreCalc&) { opened = true; });
    openStatistics(nullptr, *db, *settings_, ui_);
    QVERIFY(!opened);
    QCOMPARE(ui_.messages.size(), 1);
    QVERIFY(!ui_.messages.first().isEmpty());
    // No window opened, so the timer from onModalWindow() may still be waiting. It is used up here
    // while opened exists; later it would run during another test and could close that test's
    // modal window.
    QCoreApplication::processEvents(); // the guard timer
}

void TestScoreCalc::printButtonStaysHidden() {
    auto db = Database::open(totalsFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    QCOMPARE(w.printButton()->text(), StatsMessages::printButton());
    QVERIFY(!w.printButton()->isVisible());
    QVERIFY(!w.printButton()->isEnabled());
    w.dateBox(kStartYearBox)->setText(QStringLiteral("1997"));
    start(w);
    // Checked again after a calculation, because results on show must not bring the button out.
    QVERIFY(!w.printButton()->isVisible());
    QVERIFY(!w.printButton()->isEnabled());

    // First no, then yes: the question is the same both times, and neither answer may leave a wait
    // cursor behind.
    ui_.answers = {false, true};
    w.askToPrint();
    w.askToPrint();
    const QString question = StatsMessages::printQuestion();
    QCOMPARE(ui_.questions, (QStringList{question, question}));
    QCOMPARE(ui_.questionIcons, (QList<platform::Ui::Icon>{platform::Ui::Icon::Question,
                                                           platform::Ui::Icon::Question}));
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestScoreCalc::progressShownAndCancelKeepsResults() {
    auto db = Database::open(totalsFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    w.dateBox(kStartYearBox)->setText(QStringLiteral("1997"));
    w.dateBox(kEndYearBox)->setText(QStringLiteral("1997"));
    start(w);
    QVERIFY(!w.progressShown()); // a short calculation shows none
    QCOMPARE(w.totalValue(kGamesRow)->text(), QStringLiteral("3"));

    w.dateBox(kStartYearBox)->setText(QStringLiteral("2004"));
    // An empty end year leaves the range open, so the run covers the 3000 games of 2004.
    w.dateBox(kEndYearBox)->clear();
    // With no delay the progress dialog comes up at once, whatever the speed of the machine.
    w.setProgressDelay(0);
    // Set before the click, because start() returns only when the calculation is over. The timer
    // fires once the running calculation lets events through, finds the dialog and cancels it. If
    // it came before the dialog, the run would finish and show 3000 games, not the 3 expected
    // below.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
            d->cancel();
    });
    start(w);
    QVERIFY(w.progressShown());
    QCOMPARE(w.totalValue(kGamesRow)->text(), QStringLiteral("3"));
    QVERIFY(ui_.messages.isEmpty());
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // The single-shot timer is spent, so the same input now runs to its end. This shows that a
    // cancelled run leaves the window fit for the next one.
    start(w);
    QVERIFY(w.progressShown());
    QCOMPARE(w.totalValue(kGamesRow)->text(), QStringLiteral("3000"));
    QVERIFY(ui_.messages.isEmpty());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestScoreCalc::commandLineMatchesTheWindow_data() {
    QTest::addColumn<QStringList>("boxes"); // the date boxes, then the option boxes
    QTest::addColumn<QString>("ball1");     // list item prefix, or ""
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QStringList>("args");
    // The list follows the DateBox values and not the order on the screen: the start day is the
    // fifth entry, after the end year. So 2005, 5 and 1 at places 0, 1 and 4 make up the start
    // 2005/5/1.
    QTest::newRow("dates") << QStringList{"2005", "5", "2005", "", "1", ""} << "" << false
                           << QStringList{"--from", "2005/5/1", "--to", "2005"};
    QTest::newRow("first ball") << QStringList{"2005"} << "B01" << true
                                << QStringList{"--from", "2005", "--ball1", "B01"};
    // Entries from index 6 on go to the option boxes, so 13 at index 10 and 14.5 at index 11 are
    // option boxes 4 and 5, the low and the high weight.
    QTest::newRow("weights") << QStringList{"2005", "", "", "", "",   "",
                                            "",     "", "", "", "13", "14.5"}
                             << "" << true << QStringList{"--from", "2005",         "--min-weight",
                                                          "13",     "--max-weight", "14.5"};
}

// Runs the same request in the window and through the command line tool and compares the text. The
// window's captions and values build the expected output, so a change of wording or format in only
// one of the two fails here.
void TestScoreCalc::commandLineMatchesTheWindow() {
    QFETCH(QStringList, boxes);
    QFETCH(QString, ball1);
    QFETCH(bool, ticked);
    QFETCH(QStringList, args);

    QStringList expected;
    {
        auto db = Database::open(variedFile_);
        ScoreCalc w(*db, *settings_, ui_);
        w.show();
        // A list shorter than 12 entries leaves the remaining boxes empty, as they are in a new
        // window.
        for (int i = 0; i < boxes.size(); ++i)
            (i < 6 ? dateBox(w, std::size_t(i)) : optionBox(w, std::size_t(i - 6)))
                ->setText(boxes.at(i));
        if (!ball1.isEmpty())
            selectItemStarting(w.firstBallList(), ball1);
        w.useOptionsBox()->setChecked(ticked);
        start(w);
        QVERIFY(ui_.messages.isEmpty());
        for (std::size_t k = 0; k < kTotalRows; ++k)
            expected << w.totalCaption(static_cast<TotalRow>(k))->text() + u' ' +
                            totalValue(w, k)->text();
        for (std::size_t p = 0; p < kPinRows; ++p)
            expected << w.pinCaption(p)->text() + u' ' + w.rateLine(p)->text();
        // Guards the comparison: if all rates were zero, both sides could agree without having
        // computed anything.
        QVERIFY(w.rateLine(0)->text() != kZeroRates);
    }
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status =
        dbtool::runDbTool(QStringList{QStringLiteral("stats"), variedFile_} + args, o, e);
    // QTextStream buffers its output, so out and err are complete only after the flush.
    o.flush();
    e.flush();
    // Compared before the status, so that a failing tool shows its error text and not just a
    // number.
    QCOMPARE(err, QString());
    QCOMPARE(status, 0);
    QCOMPARE(out, expected.join(u'\n') + u'\n');
}

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestScoreCalc)
#include "tst_scorecalc.moc"
