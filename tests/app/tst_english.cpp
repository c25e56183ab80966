// The program in English: the language chosen from the locale and --lang,
// every window drawn offscreen in English with every caption fitting its
// box and no Japanese left, every text of the sources translated, and
// pinvora-db's database messages following --lang.
#include "AppTestSupport.h"

#include "TestSheet.h"
#include "app/AboutForm.h"
#include "app/Shell.h"
#include "balls/core/BallsMessages.h"
#include "balls/widgets/BowlSetting.h"
#include "league/core/LeagueMessages.h"
#include "platform/core/Language.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/FrameBox.h"
#include "records/core/GameCommands.h"
#include "records/core/RecordsMessages.h"
#include "records/widgets/GameFind.h"
#include "sheet/core/SheetMessages.h"
#include "sheet/widgets/GameScore.h"
#include "sheet/widgets/KeyList.h"
#include "sheet/widgets/SheetWidgets.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/StatsBoxes.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/CalcProgress.h"
#include "stats/widgets/AnalysisCompare.h"
#include "stats/widgets/GameAnalysis.h"
#include "stats/widgets/ScoreCalc.h"
#include "team/widgets/BowlerWindow.h"
#include "team/widgets/CompareWindow.h"
#include "team/widgets/TeamBookWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

using namespace pinvora;
using platform::Language;

namespace {

// Kana, CJK punctuation, kanji and the full-width forms.
bool hasJapanese(const QString& text) {
    // The test goes by UTF-16 unit, and one hit is enough. The last range takes in half-width
    // katakana as well as the full-width letters. The minus sign, the multiplication sign and the
    // zero-width space used in the English wording lie outside all three ranges, so they don't
    // count as Japanese.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30ff) || (u >= 0x4e00 && u <= 0x9fff) ||
            (u >= 0xff00 && u <= 0xffef))
            return true;
    }
    return false;
}

// The position is relative to the widget's parent, so class name and geometry together point at
// one widget in a failure message even when it has no object name.
QString describe(const QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" at %1,%2 %3x%4")
                                                                   .arg(w->x())
                                                                   .arg(w->y())
                                                                   .arg(w->width())
                                                                   .arg(w->height());
}

// The problems of one window: texts wider (or taller) than their boxes, and
// in English any Japanese still in it.
class WindowCheck {
public:
    // The window name goes in front of each problem. The flag turns on the search for leftover
    // Japanese and nothing else: sizes are measured in both languages.
    WindowCheck(QString window, bool english) : window_(std::move(window)), english_(english) {}

    // Expects a window that has been shown and has had its events processed, since the measures
    // use the geometry the widgets have at that moment.
    void check(QWidget* top) {
        text(top, top->windowTitle());
        checkWidget(top);
        // The search goes down through all levels of children. A page behind another tab is not
        // visible to the window and is passed over, which is why a tabbed window has to be checked
        // once per tab.
        for (QWidget* w : top->findChildren<QWidget*>())
            if (w->isVisibleTo(top))
                checkWidget(w);
    }
    const QStringList& problems() const { return problems_; }

private:
    // Problems are collected instead of failing at once, so one run names the misfits of all the
    // windows it reaches.
    void problem(const QWidget* w, const QString& what) {
        problems_ << window_ + QStringLiteral(": ") + describe(w) + QStringLiteral(": ") + what;
    }
    // Does nothing in the Japanese run, where Japanese text is what the window should show.
    void text(const QWidget* w, const QString& t) {
        if (english_ && hasJapanese(t))
            problem(w, QStringLiteral("Japanese left: \"%1\"").arg(t));
    }
    // An exact fit passes. Left out, the two heights are 0 and 1048576, so the height test cannot
    // fail and the width alone decides. A text 120 wide in a room of 118 is reported as "needs
    // 120x0, has 118x1048576".
    void fits(const QWidget* w, const QString& t, int needW, int hasW, int needH = 0,
              int hasH = 1 << 20) {
        if (needW > hasW || needH > hasH)
            problem(w, QStringLiteral("\"%1\" needs %2x%3, has %4x%5")
                           .arg(t)
                           .arg(needW)
                           .arg(needH)
                           .arg(hasW)
                           .arg(hasH));
    }

    // The first matching type decides. Combo boxes and line edits are searched for Japanese but
    // not measured, as their contents can scroll or be cut; a widget of a type not named here is
    // passed over.
    void checkWidget(QWidget* w) {
        if (auto* l = qobject_cast<QLabel*>(w))
            checkLabel(l);
        else if (auto* b = qobject_cast<QPushButton*>(w))
            checkButton(b);
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            checkCheckBox(c);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            checkGroupBox(g);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                text(w, combo->itemText(i));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            text(w, e->text());
        else if (auto* v = qobject_cast<QAbstractItemView*>(w))
            checkView(v);
    }

    // There are three ways to measure, by who breaks the lines: the phrase label itself, Qt's word
    // wrap, or the line feeds in the text. The first two return early, so the check against
    // neighbouring boxes is made for the third kind alone.
    void checkLabel(QLabel* l) {
        if (l->text().isEmpty())
            return;
        text(l, l->text());
        const QFontMetrics fm(l->font());
        const QRect room = l->contentsRect();
        // The label is asked for the lines it has broken its text into, so the check measures its
        // own layout and not a second guess at it.
        if (auto* phrases = qobject_cast<sheet::PhraseLabel*>(l)) {
            const QStringList lines = phrases->lines();
            int widest = 0;
            // the blanks that end a line take no room on it
            for (QString line : lines) {
                // A blank kept at a line's end would add its width and report a line whose visible
                // part fits.
                while (line.endsWith(u' '))
                    line.chop(1);
                widest = std::max(widest, fm.horizontalAdvance(line));
            }
            // The last line needs no leading below it, so the leading is credited to the room,
            // with one pixel of tolerance. With a line spacing of 14 and a leading of 2, three
            // lines need 42, and a room 39 high just passes (39 + 2 + 1).
            fits(l, l->text(), widest, room.width(), int(lines.size()) * fm.lineSpacing(),
                 room.height() + fm.leading() + 1);
            return;
        }
        if (l->wordWrap()) {
            // The text is laid out within the room's width. Too much text makes the rectangle
            // taller than the room, and a single word that cannot be broken makes it wider, so
            // both dimensions have to be compared.
            const QRect need =
                fm.boundingRect(room, Qt::TextWordWrap | int(l->alignment()), l->text());
            fits(l, l->text(), need.width(), room.width(), need.height(), room.height());
            return;
        }
        // Without word wrap a line breaks at a line feed and nowhere else, so the widest of these
        // pieces is the width needed.
        const QStringList lines = l->text().split(u'\n');
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        // A single line may sit in a box a little lower than the font.
        const int needH =
            lines.size() > 1 ? int(lines.size()) * fm.lineSpacing() - fm.leading() : 0;
        fits(l, l->text(), widest, room.width(), needH, room.height());
        // The end of the text can be worked out this way for left-aligned text only. Adding the
        // label's x turns it into the parent's coordinates, the ones in which the siblings'
        // positions are given.
        if (l->alignment() & Qt::AlignLeft)
            clearOfBoxesOver(l, l->x() + room.left() + widest);
    }

    // A caption that a box (drawn over it) follows on its line: its text
    // ends at least a pixel before the box's edge, never touching it.
    void clearOfBoxesOver(QLabel* l, int textEnd) {
        // Qt keeps sibling widgets in stacking order, so those after the label in the list are
        // drawn over it. The label must have a parent widget, as its children are read without a
        // null test.
        const QObjectList& siblings = l->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(l) + 1; i < siblings.size(); ++i) {
            auto* w = qobject_cast<QWidget*>(siblings[i]);
            if (!w || w->isHidden() || w->x() <= l->x())
                continue;
            // On the caption's line: most of the lower one's height is shared.
            const QRect both = w->geometry() & l->geometry();
            // A box that doesn't overlap the label's rectangle cannot cover its text. For one that
            // does, at least half of the lower height must be shared: with heights 20 and 16, 8
            // shared rows count as the same line and 7 don't.
            if (both.isEmpty() || 2 * both.height() < std::min(w->height(), l->height()))
                continue;
            // The text end is the first column after the text. A caption from x 10 and 50 wide
            // fills columns 10 to 59 and gives 60: a box at 60 is reported, and one at 61 leaves a
            // free column and passes.
            if (textEnd >= w->x())
                problem(l, QStringLiteral("\"%1\" ends at %2, at %3's edge %4")
                               .arg(l->text())
                               .arg(textEnd)
                               .arg(describe(w))
                               .arg(w->x()));
        }
    }

    void checkButton(QPushButton* b) {
        if (b->text().isEmpty())
            return;
        text(b, b->text());
        // The style is asked with the button's own state and text for the area it leaves for the
        // caption, so borders and padding are taken off as that style draws them.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const QFontMetrics fm(b->font());
        // A wrapping button is measured by breaking its caption here in the same greedy way; other
        // buttons have one line and are checked for width alone.
        if (qobject_cast<sheet::WrapButton*>(b)) {
            // broken at its blanks, each line as full as fits
            QStringList lines;
            int widest = 0;
            for (const QString& word : b->text().split(u' ', Qt::SkipEmptyParts)) {
                // With a room of 60, words of 30 and 20 and a blank of 4 share a line (54), and a
                // further word of 10 starts the next one (68). A word wider than the room still
                // gets a line of its own, and the widest line then reports it.
                if (!lines.isEmpty() &&
                    fm.horizontalAdvance(lines.last() + u' ' + word) <= room.width())
                    lines.last() += u' ' + word;
                else
                    lines << word;
                // Measured after each word: a line only grows while words are added, so the
                // maximum ends up holding its full width.
                widest = std::max(widest, fm.horizontalAdvance(lines.last()));
            }
            fits(b, b->text(), widest, room.width(), int(lines.size()) * fm.height(),
                 room.height());
            return;
        }
        fits(b, b->text(), fm.horizontalAdvance(b->text()), room.width());
    }

    void checkCheckBox(QCheckBox* c) {
        if (c->text().isEmpty())
            return;
        text(c, c->text());
        QStyleOptionButton opt;
        opt.initFrom(c);
        opt.text = c->text();
        // The contents rectangle leaves out the indicator and the gap after it, so the caption is
        // compared with what is left of the box's width.
        const QRect room = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c);
        // the caption is clipped to its room: what must fit is its ink, less
        // the faint anti-aliased column that tight bounds count on its right
        const QRect ink = QFontMetrics(c->font()).tightBoundingRect(c->text());
        // QRect::right() is left + width − 1, one column less than the ink takes. Ink starting at
        // 1 and 80 wide gives 80 and passes in a room of 80.
        fits(c, c->text(), ink.right(), room.width());
    }

    void checkGroupBox(QGroupBox* g) {
        if (g->title().isEmpty())
            return;
        text(g, g->title());
        const QFontMetrics fm(g->font());
        // A FrameBox places its caption by fixed distances and not by the style's rules, so the
        // need is added up by hand: a title 50 wide needs a box of 60.
        if (qobject_cast<platform::FrameBox*>(g)) {
            // its caption from pixel 6 with 2 pixels either side
            fits(g, g->title(), 6 + fm.horizontalAdvance(g->title()) + 4, g->width());
            return;
        }
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        // The label's rectangle comes with the offset the style gives it from the box's left edge.
        // Its right edge plus one is therefore the whole width needed, offset included.
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        fits(g, g->title(), label.right() + 1, g->width());
    }

    // Reads the texts from the model and not from the screen, so rows scrolled out of view are
    // searched too. Cells are not measured; the column captions of a table are.
    void checkView(QAbstractItemView* v) {
        QAbstractItemModel* m = v->model();
        if (!m)
            return;
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                text(v, m->data(m->index(r, c)).toString());
        // Lists and other views without a table's headers are done once their cells have been
        // searched.
        auto* table = qobject_cast<QTableView*>(v);
        if (!table)
            return;
        QHeaderView* h = table->horizontalHeader();
        const QFontMetrics fm(h->font());
        // The header leaves this margin on both sides of a caption, so a caption 50 wide with a
        // style margin of 4 needs a section of 58.
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < m->columnCount(); ++c) {
            // A hidden section has the size 0, and any caption in it would be reported as too
            // wide.
            if (h->isSectionHidden(c))
                continue;
            const QString caption = m->headerData(c, Qt::Horizontal).toString();
            text(v, caption);
            fits(v, caption, fm.horizontalAdvance(caption) + margin, h->sectionSize(c));
        }
        for (int r = 0; r < m->rowCount(); ++r)
            text(v, m->headerData(r, Qt::Vertical).toString());
    }

    QString window_;
    bool english_;
    QStringList problems_;
};

// The ball IDs must be those of the two balls that checkAllWindows puts in the database. The game
// number is the one thing that differs between calls, and it keeps two games of the same day
// apart.
records::StoredGame sampleGame(const QString& no) {
    records::StoredGame g;
    g.year = QStringLiteral("2024");
    g.month = QStringLiteral("3");
    g.day = QStringLiteral("7");
    g.gameNo = no;
    g.handicap = QStringLiteral("20");
    g.ball1Id = QStringLiteral("B01");
    g.ball2Id = QStringLiteral("B02");
    g.attribute = QStringLiteral("LEAG");
    const scoring::Game game = records::test::gameOf(
        {"2222222222", "2222222333", "3333333333", "2222222330", "2222222221", "2222222222",
         "2222222233", "3333331111", "2222223331", "2222222222", "2222222223"},
        "20");
    // Only the pins are taken over from the built game; the handicap was set above as the text the
    // sheet shows.
    g.pins = game.pins;
    g.fouls[2] = true;
    return g;
}

} // namespace

// The language is state of the whole process: the translators belong to the application object. A
// test that needs English turns it on itself, and cleanup, which Qt Test runs after each data row
// even when it failed, turns it off, so no row depends on the one before.
class EnglishTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void languageChoice_data();
    void languageChoice();
    void windowsFitAndSpeak_data();
    void windowsFitAndSpeak();
    void everyTextTranslated();
    void wordingReads_data();
    void wordingReads();
    void dbToolFollowsLang_data();
    void dbToolFollowsLang();

private:
    void useEnglish(bool english);
    QStringList checkAllWindows(bool english);

    std::unique_ptr<QTranslator> english_;
};

void EnglishTest::initTestCase() {
    // Test mode moves Qt's standard locations to separate directories, so a run doesn't touch the
    // user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // Must come before a window is built: the checks measure captions with the widgets' fonts, and
    // other fonts would give other widths.
    platform::installFontSubstitutes();
}

void EnglishTest::cleanup() {
    useEnglish(false);
}

// Going back to Japanese means taking away the translators, as the source texts are Japanese. With
// none installed nothing happens, so cleanup may call this after any test.
void EnglishTest::useEnglish(bool english) {
    if (!english) {
        const auto before = QCoreApplication::instance()->findChildren<QTranslator*>();
        for (QTranslator* t : before)
            QCoreApplication::removeTranslator(t);
        // The list is a copy of the pointers, so deleting the translators doesn't disturb it. They
        // are taken out of the application first.
        qDeleteAll(before);
        return;
    }
    // A failure here marks the test as failed but leaves only this function; the caller goes on in
    // whatever language is set.
    QVERIFY(platform::installLanguage(*QCoreApplication::instance(), Language::English));
}

void EnglishTest::languageChoice_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("rest");
    // The languages travel through the table as int, and the test converts its result the same way
    // before comparing.
    const int ja = int(Language::Japanese), en = int(Language::English);
    const QStringList none;
    // Without the option the locale decides, and an English one of any country gives English. The
    // other locales in these rows, German and C among them, give Japanese, the language of the
    // source texts.
    QTest::newRow("ja locale") << none << "ja_JP" << ja << true << none;
    QTest::newRow("en locale") << none << "en_GB" << en << true << none;
    QTest::newRow("US English") << none << "en_US" << en << true << none;
    QTest::newRow("no translation fits") << none << "de_DE" << ja << true << none;
    QTest::newRow("C locale") << none << "C" << ja << true << none;
    // The option and its value are taken out wherever they stand, and the other arguments keep
    // their order, so the caller can read its command and file from the rest.
    QTest::newRow("--lang en overrides") << QStringList{"--lang", "en", "verify", "f.mdb"}
                                         << "ja_JP" << en << true << QStringList{"verify", "f.mdb"};
    QTest::newRow("--lang=ja overrides") << QStringList{"verify", "--lang=ja", "f.mdb"} << "en_GB"
                                         << ja << true << QStringList{"verify", "f.mdb"};
    QTest::newRow("the last one wins")
        << QStringList{"--lang", "ja", "--lang", "en"} << "C" << en << true << none;
    // A language that isn't known gives ok = false, with the locale's language still filled in
    // (en_GB gives English), so an error can be told in a language the user reads. The bad value
    // doesn't stay in the rest.
    QTest::newRow("unknown language")
        << QStringList{"--lang", "fr"} << "en_GB" << en << false << none;
    QTest::newRow("value missing") << QStringList{"--lang"} << "ja_JP" << ja << false << none;
}

void EnglishTest::languageChoice() {
    QFETCH(QStringList, args);
    QFETCH(QString, locale);
    QFETCH(int, language);
    QFETCH(bool, ok);
    QFETCH(QStringList, rest);
    const platform::LanguageChoice c = platform::chooseLanguage(args, QLocale(locale));
    QCOMPARE(int(c.language), language);
    QCOMPARE(c.ok, ok);
    QCOMPARE(c.rest, rest);
}

// Every window as the program shows it, on a sample database.
QStringList EnglishTest::checkAllWindows(bool english) {
    // The directory, the settings and the scripted UI are declared before the shell and so outlive
    // it; the shell goes on using them while its windows are open.
    QTemporaryDir tmp;
    apptest::TestSettings settings;
    platform::ScriptedUi ui;
    const QString dbPath = apptest::makeDb(tmp.filePath(QStringLiteral("pinvora.mdb")));
    // With a stored path the start opens this database; without one, Main would put up the chooser
    // and wait for an answer.
    settings.store->write(app::kSetSection, app::kDbPathKey, dbPath);
    const std::unique_ptr<app::Shell> shell = app::Main(*settings.store, ui, tmp.path());
    if (!shell)
        return {QStringLiteral("start-up failed: ") + ui.messages.join(u'|')};
    platform::Database& db = *shell->state().AppDatabase;
    // Two balls for the lists and the register's grid.
    for (const QVariantList& ball :
         {QVariantList{"B01", "Storm Phaze", 15.0, "Solid", "Hook", "Storm"},
          QVariantList{"B02", "Spare Plastic", 14.0, "Polyester", "Straight", "Brunswick"}})
        db.execute(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, "
                                  "BowlOpt, BowlMaker) VALUES (?, ?, ?, ?, ?, ?)"),
                   ball);
    sheet::GameScore& sheet = *shell->sheet();
    // The balls were inserted straight into the database, so the sheet has to read its list again
    // to offer them.
    sheet.LoadBowlList();
    // Registering takes the game from the sheet, so it has to be shown there first. The search and
    // the statistics below then have two games to work on.
    for (const QString& no : {QStringLiteral("2"), QStringLiteral("1")}) {
        sheet.showStoredGame(sampleGame(no));
        shell->gameCommands()->Register();
    }

    QStringList problems;
    // Showing the window and letting its events run gives the widgets their final sizes before
    // they are measured.
    const auto look = [&](QWidget* w, const QString& name) {
        w->show();
        QCoreApplication::processEvents();
        WindowCheck check(name, english);
        check.check(w);
        problems << check.problems();
    };
    look(&sheet, QStringLiteral("score sheet"));
    // The key list as the first start opens it (Main has shown it).
    if (sheet.keyList())
        look(sheet.keyList(), QStringLiteral("key list"));
    else
        problems << QStringLiteral("key list: not shown at the first start");
    {
        app::AboutForm about(&sheet, QStringLiteral("pinvora"));
        look(&about, QStringLiteral("about"));
    }
    {
        // The chooser gets a state of its own, so nothing done in it can change the state the
        // running shell works with.
        app::AppState chooserState;
        chooserState.DbFilePath = dbPath;
        app::DBFileSet chooser(chooserState, *settings.store, ui, tmp.path(), &sheet);
        look(&chooser, QStringLiteral("chooser"));
        chooser.hide();
    }
    {
        // The window is bound to the store and moved to a record before the look, so that its
        // fields are checked with a game in them and not empty.
        records::GameFind search(*settings.store, ui, records::findValues(), &sheet);
        search.bindStore(*shell->state().Games);
        search.moveLast();
        look(&search, QStringLiteral("search"));
    }
    {
        balls::BowlSetting balls(db, *settings.store, ui, &sheet);
        look(&balls, QStringLiteral("ball register"));
    }
    {
        stats::ScoreCalc calc(db, *settings.store, ui, &sheet);
        // Both sample games are of 2024, so this start year selects them and the window is checked
        // with figures in it.
        calc.dateBox(stats::kStartYearBox)->setText(QStringLiteral("2024"));
        calc.startCalculation();
        look(&calc, QStringLiteral("statistics"));
        // The progress dialog is looked for among the children of the statistics window after one
        // progress call. Not finding it is reported as a problem, as otherwise its texts would go
        // unchecked without notice.
        stats::CalcProgress progress(&calc, 0);
        progress(1000);
        if (auto* dialog = calc.findChild<QProgressDialog*>())
            look(dialog, QStringLiteral("statistics progress"));
        else
            problems << QStringLiteral("statistics progress: not shown");
        progress.close();
    }
    {
        // every tab of the analysis over the two games, a leave chosen
        stats::StatsRequest request;
        request.dateBoxes[stats::kStartYearBox] = QStringLiteral("2024");
        // The query is taken out without a test, which relies on the start year above being
        // accepted. The link set below holds it by reference, so it must live as long as the
        // analysis window.
        const stats::StatsQuery query = *stats::prepareStats(request).query;
        stats::GameAnalysis analysis(stats::runAnalysis(db, query).figures, *settings.store, ui,
                                     &sheet);
        analysis.setLinks(
            {[&](stats::PinSet leave) { return stats::leaveFrames(db, query, leave); }, true});
        analysis.show();
        for (int tab = 0; tab < analysis.tabs()->count(); ++tab) {
            analysis.tabs()->setCurrentIndex(tab);
            // The table is visible to the window only while its own tab is in front. Choosing its
            // first row there brings up the details of a leave, so that those texts are checked
            // too.
            if (analysis.practiceTable()->isVisibleTo(&analysis) &&
                analysis.practiceTable()->rowCount() > 0)
                analysis.practiceTable()->setCurrentCell(0, 0);
            look(&analysis, QStringLiteral("analysis ") + analysis.tabs()->tabText(tab));
        }
        analysis.close();
        // the comparison, the same selection compared with itself
        stats::AnalysisCompare compare(
            stats::runAnalysis(db, query).figures, request, {},
            [&](const stats::StatsRequest& r) { return stats::analyseRequest(db, r); }, ui,
            &sheet);
        // Runs the comparison before the look, so that the window is checked with its results
        // filled in.
        compare.compare();
        look(&compare, QStringLiteral("comparison"));
    }
    {
        team::BowlerWindow bowlers(*settings.store, ui, dbPath, tmp.path(), {}, &sheet);
        look(&bowlers, QStringLiteral("bowlers"));
    }
    {
        team::TeamBookWindow book(*settings.store, ui, {dbPath}, {}, &sheet);
        look(&book, QStringLiteral("team book"));
    }
    {
        team::CompareWindow compare(ui, {dbPath}, {}, &sheet);
        look(&compare, QStringLiteral("compare"));
    }
    // The scripted UI records messages instead of showing them. One here means a step above was
    // refused, so the windows may not have been checked in the state intended.
    if (!ui.messages.isEmpty())
        problems << QStringLiteral("messages on the way: ") + ui.messages.join(u'|');
    return problems;
}

void EnglishTest::windowsFitAndSpeak_data() {
    QTest::addColumn<bool>("english");
    // Japanese as designed: the same measure must pass on the source texts.
    QTest::newRow("Japanese") << false;
    QTest::newRow("English") << true;
}

void EnglishTest::windowsFitAndSpeak() {
    QFETCH(bool, english);
    // The language is set before a window is built, so that the captions given in the constructors
    // are already in it.
    useEnglish(english);
    const QStringList problems = checkAllWindows(english);
    QVERIFY2(problems.isEmpty(), qPrintable(u'\n' + problems.join(u'\n')));
}

// The English of the texts that are put together or shared: an open end, no
// maximum, the legend's phrases in English order, one word for one thing.
void EnglishTest::wordingReads_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("english");
    using LM = league::LeagueMessages;
    // The rows hold finished strings, so the language counts while they are built and not when the
    // test compares them. Switching here makes the calls below return English.
    useEnglish(true);
    QTest::newRow("season without ends") << LM::season({}, {}) << "Season: every date";
    QTest::newRow("season from a day")
        << LM::season("2024/01/02", {}) << "Season from 2024/01/02 on";
    QTest::newRow("season up to a day")
        << LM::season({}, "2024/06/30") << "Season up to 2024/06/30";
    // The limit is optional: no value gives the words for no maximum, and 60 gives "at most 60".
    QTest::newRow("no maximum") << LM::rule(220, 90, std::nullopt)
                                << "Handicap: (220 − average) × 90%, no maximum";
    QTest::newRow("a maximum") << LM::rule(220, 90, 60)
                               << "Handicap: (220 − average) × 90%, at most 60";
    // The phrases are joined with nothing between them, so the blanks between the words must be
    // part of the phrases themselves.
    QTest::newRow("legend, first ball")
        << sheet::SheetMessages::legendFirstBallPins().join(QString()) << "Down on 1st ball";
    QTest::newRow("legend, missed")
        << sheet::SheetMessages::legendMissedPins().join(QString()) << "Left standing";
    // A date reads 2024/03/07 between its boxes, the day's label taking no room.
    QTest::newRow("date between its boxes")
        << QStringList{sheet::SheetMessages::year(), sheet::SheetMessages::month(),
                       sheet::SheetMessages::day()}
               .join(u'|')
        << QStringLiteral("/|/|\u200b");
    QTest::newRow("number column") << records::RecordsMessages::noHeader() << "No.";
    // Here two message classes are compared with each other and not with a fixed text, so the
    // wording may change as long as both change together.
    QTest::newRow("one word for the shell")
        << balls::BallsMessages::shellCaption() << stats::StatsMessages::shell();
    // Back to the source texts for the last row, which holds two classes to the same Japanese
    // word.
    useEnglish(false);
    QTest::newRow("one word for a handicap total")
        << stats::StatsMessages::totalSeries() << league::LeagueMessages::handicapSeriesColumn();
}
void EnglishTest::wordingReads() {
    QFETCH(QString, shown);
    QFETCH(QString, english);
    QCOMPARE(shown, english);
}

// The sources' texts as lupdate finds them now, against the catalogue: a
// text added since the catalogue was refreshed, or left unfinished, is
// named with its messages class.
void EnglishTest::everyTextTranslated() {
    QTemporaryDir out;
    QProcess update;
    // The script gets the temporary directory as its target, and the catalogue read below is the
    // one it leaves there. The test thus needs bash and the source tree at the path compiled in.
    update.start(QStringLiteral("bash"),
                 {QStringLiteral(PINVORA_SOURCE_DIR "/scripts/update-translations"), out.path()});
    QVERIFY(update.waitForFinished(120000));
    QVERIFY2(update.exitCode() == 0, update.readAllStandardError().constData());
    QFile ts(out.filePath(QStringLiteral("pinvora_en.ts")));
    QVERIFY(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    QStringList untranslated;
    // Both carry over from one element to the next: in a .ts file the context's name precedes its
    // messages, and a message's source precedes its translation, so at a translation they name the
    // text it belongs to.
    QString context, source;
    int messages = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
            ++messages;
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished =
                xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            // a text with a count holds one <numerusform> per plural form
            const QString text =
                xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            // The zero-width space that stands for the day's label is not white space to
            // trimmed(), so it counts as a translation; an empty text would be reported here.
            if (unfinished || text.isEmpty())
                untranslated << context + QStringLiteral(": \"") + source + u'"';
        }
    }
    // The loop also ends at a parse error, so without this check a damaged catalogue would pass on
    // the part read before it.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // A catalogue without a single text has nothing untranslated either and would pass the last
    // check.
    QVERIFY(messages > 0);
    QVERIFY2(untranslated.isEmpty(),
             qPrintable(QStringLiteral("%1 texts untranslated in translations/pinvora_en.ts "
                                       "(scripts/update-translations adds them):\n")
                            .arg(untranslated.size()) +
                        untranslated.join(u'\n')));
}

void EnglishTest::dbToolFollowsLang_data() {
    QTest::addColumn<QString>("lang");
    QTest::newRow("en") << "en";
    QTest::newRow("ja") << "ja";
}

// Runs the real tool on a file that doesn't exist, the simplest way to get a message from the
// database layer. Its exit status must be 2 in both languages.
void EnglishTest::dbToolFollowsLang() {
    QFETCH(QString, lang);
    QTemporaryDir tmp;
    const QString missing = tmp.filePath(QStringLiteral("missing.mdb"));
    QProcess tool;
    tool.start(QStringLiteral(PINVORA_DB_EXE),
               {QStringLiteral("--lang"), lang, QStringLiteral("verify"), missing});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 2);
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    // The tool's own words are English either way; the database's follow --lang.
    useEnglish(lang == QLatin1String("en"));
    QVERIFY2(err.contains(platform::PlatformMessages::fileNotFound(missing)), qPrintable(err));
    QVERIFY(err.startsWith(QStringLiteral("pinvora-db verify: ")));
    // Checks both directions: the Japanese run must contain Japanese, and the English run must
    // contain none.
    QCOMPARE(hasJapanese(err), lang == QLatin1String("ja"));
}

// Creates the application object before the test object, as the widgets, the fonts and the
// translators all need one.
QTEST_MAIN(EnglishTest)
#include "tst_english.moc"
