// The league book window through its model: the form read back (a bad box
// refused with nothing stored), adding, renaming and removing a league as
// the user would, the nights' table with its marks, the chart's curve, and
// the PDF of the book.
#include "league/core/LeagueBookModel.h"
#include "league/core/LeagueMessages.h"
#include "league/core/LeagueStore.h"
#include "league/widgets/BookPdf.h"
#include "league/widgets/AverageChart.h"
#include "league/widgets/LeagueBookWindow.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvora;
using namespace pinvora::league;
using M = LeagueMessages;

// Qt Test calls init() before and cleanup() after each test function and each data row, so a test
// starts with a new database file holding the same four games and with an empty ui_. The tests
// drive the window or the model, then read the outcome back from two sides: db_ for what was
// stored and ui_ for what the user was told or asked.
class TestBookWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Declared after dir_, so that on destruction the database goes before the folder its file
    // lies in, the same order cleanup() keeps.
    std::unique_ptr<platform::Database> db_;
    std::unique_ptr<platform::Settings> settings_;
    // Stands in for the message boxes: it collects messages and questions and gives the answers a
    // test has put in beforehand, so no dialog waits for a click.
    platform::ScriptedUi ui_;

    // Every game goes in under 'LG', the code the tests give their league when they expect these
    // games in its book. A league with another code needs rows of its own.
    void addGame(const QString& date, int no, int score, int handicap) {
        db_->execute(QStringLiteral("INSERT INTO Score (gamedate, gameno, GameScore, gameHDCP, "
                                    "OptFlag2) VALUES (?, ?, ?, ?, 'LG')"),
                     {date, no, score, handicap});
    }

private slots:
    // From here QStandardPaths hands out its test folders for data, settings and caches, so code
    // that asks it for a place does not write among the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        const QString path = dir_->filePath(QStringLiteral("pinvora.mdb"));
        platform::Database::create(path);
        db_ = platform::Database::open(path);
        settings_ = std::make_unique<platform::Settings>(QStringLiteral("pinvora-book-test"));
        ui_ = platform::ScriptedUi();
        // Night 1: 150, 160, 170; night 2: 200 with the rule's 54 stored.
        addGame(QStringLiteral("2024/01/09"), 1, 150, 0);
        addGame(QStringLiteral("2024/01/09"), 2, 160, 0);
        addGame(QStringLiteral("2024/01/09"), 3, 170, 0);
        // The stored handicap is 50 while the rule gives 54 for this night;
        // nightsTableShowsTheRuleAndItsMarks needs that difference for its handicap mark.
        addGame(QStringLiteral("2024/01/16"), 1, 200, 50);
    }
    void cleanup() {
        // The database is closed before the folder is removed: on Windows an open file cannot be
        // deleted, and the temporary folder would stay behind.
        db_.reset();
        settings_.reset();
        dir_.reset();
    }

    void formIsReadBack_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem"); // empty: read
        // Box -1 means that no text is changed, so this row tests the round trip from a league to
        // its texts and back.
        QTest::newRow("defaults") << -1 << ""
                                  << "";
        // The middle character is a small letter L, not the digit one, so the text looks like 210
        // but does not read as a number.
        QTest::newRow("basis not a number")
            << int(LeagueBox::Basis) << "2l0" << M::notANumberBox(M::basisCaption());
        QTest::newRow("empty percent")
            << int(LeagueBox::Percent) << "" << M::notANumberBox(M::percentCaption());
        // An empty maximum is a valid entry meaning no cap, unlike the empty percent above, which
        // has no such meaning and is refused.
        QTest::newRow("empty maximum: none") << int(LeagueBox::MaxHandicap) << ""
                                             << "";
        QTest::newRow("season day typed short") << int(LeagueBox::From) << "2024/1/9"
                                                << "";
        QTest::newRow("no such day")
            << int(LeagueBox::To) << "2024/13/1" << M::badDay(M::seasonToCaption(), "2024/13/1");
    }
    // Starts from the texts of a good league and spoils at most one box, so a problem reported can
    // come from that box alone.
    void formIsReadBack() {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        League l;
        l.name = QStringLiteral("Tuesday");
        l.code = QStringLiteral("LG");
        LeagueTexts t = textsOf(l);
        if (box >= 0)
            t[size_t(box)] = text;
        const FormRead r = leagueFromTexts(t);
        QCOMPARE(r.problem, problem);
        // The league is there exactly when no problem is told. A failed QCOMPARE leaves the
        // function, so the lines below may dereference r.league for the rows with an empty
        // problem.
        QCOMPARE(r.league.has_value(), problem.isEmpty());
        if (box == int(LeagueBox::From))
            QCOMPARE(r.league->from, QStringLiteral("2024/01/09"));
        // With no box changed the league read back must equal the one the texts came from, in the
        // fields its comparison covers. A field lost in textsOf or leagueFromTexts would show
        // here.
        if (box < 0)
            QCOMPARE(*r.league, l);
    }

    // One long session in a single window, where a step relies on what the earlier ones left in
    // the boxes, the list and ui_.messages. Moving or dropping a step changes what the later ones
    // see.
    void userAddsRenamesAndRemoves() {
        LeagueBookWindow w(*db_, *settings_, ui_);
        QCOMPARE(w.leagueList()->count(), 0);
        QVERIFY(!w.pdfButton()->isEnabled());
        // A bad box: told, nothing stored.
        QTest::keyClicks(w.box(LeagueBox::Name), QStringLiteral("Tuesday"));
        QTest::keyClicks(w.box(LeagueBox::Code), QStringLiteral("LG"));
        // Selecting first makes the typed digits replace the text already in the box; without it
        // they would be added to that text and give another number.
        w.box(LeagueBox::Percent)->selectAll();
        QTest::keyClicks(w.box(LeagueBox::Percent), QStringLiteral("101"));
        QTest::mouseClick(w.addButton(), Qt::LeftButton);
        // The whole list is compared, not just its last entry, so a second message for the same
        // mistake would fail too.
        QCOMPARE(ui_.messages, QStringList{M::outOfRange(M::percentCaption(), 101, 0, 100)});
        QVERIFY(readLeagues(*db_).empty());
        // Put right and added: chosen, its book drawn.
        w.box(LeagueBox::Percent)->selectAll();
        // Name and code are not typed again: the refused attempt must have left them in their
        // boxes, or this second click could not add the league.
        QTest::keyClicks(w.box(LeagueBox::Percent), QStringLiteral("90"));
        QTest::mouseClick(w.addButton(), Qt::LeftButton);
        QCOMPARE(readLeagues(*db_).size(), size_t(1));
        QCOMPARE(w.leagueList()->count(), 1);
        QCOMPARE(w.leagueList()->currentRow(), 0);
        QCOMPARE(w.nightsView()->model()->rowCount(), 2);
        // Worked from the games of init(): 150 + 160 + 170 + 200 = 680 pins in 4 games, average
        // 170, high game 200, high series 480. Night 2 with its handicap comes to 200 + 54 = 254,
        // so 480 stays the highest handicap series as well.
        QCOMPARE(w.figuresLabel()->text(), M::figures(4, 680, "170", 200, 480, 480));
        // The same name again is refused.
        QTest::mouseClick(w.addButton(), Qt::LeftButton);
        // Only the last message is looked at, since the refusal of 101 percent is still in the
        // list. The code in the box is the same as well, yet the name is what the user is told
        // about.
        QCOMPARE(ui_.messages.last(), M::nameTaken("Tuesday"));
        // Renamed.
        w.box(LeagueBox::Name)->selectAll();
        QTest::keyClicks(w.box(LeagueBox::Name), QStringLiteral("Tuesday Night"));
        QTest::mouseClick(w.saveButton(), Qt::LeftButton);
        QCOMPARE(readLeagues(*db_).front().name, QStringLiteral("Tuesday Night"));
        // The list entry must follow the stored name without the window being opened again.
        QCOMPARE(w.leagueList()->item(0)->text(), QStringLiteral("Tuesday Night"));
        // Removing asks first: No keeps it, Yes removes it.
        ui_.answers = {false};
        QTest::mouseClick(w.removeButton(), Qt::LeftButton);
        // The question carries the new name. The count of one checked next shows both that No kept
        // the league and that renaming did not leave a second one beside it.
        QCOMPARE(ui_.questions.last(), M::confirmRemove("Tuesday Night"));
        QCOMPARE(readLeagues(*db_).size(), size_t(1));
        ui_.answers = {true};
        QTest::mouseClick(w.removeButton(), Qt::LeftButton);
        QVERIFY(readLeagues(*db_).empty());
        QCOMPARE(w.leagueList()->count(), 0);
        // The nights go with the league, so the table does not keep showing the book of one that
        // is gone.
        QCOMPARE(w.nightsView()->model()->rowCount(), 0);
    }

    // The name and code boxes count characters, as a league's checks do:
    // a character outside the basic plane takes one place, not two.
    void boxesCountCharacters() {
        // The sign used here takes two UTF-16 units in a QString. A limit of 5 units would cut the
        // pasted text in the middle of the third sign, where a limit of 5 characters keeps five
        // whole ones, 10 units long.
        LeagueBookWindow w(*db_, *settings_, ui_);
        const QString bowl = QStringLiteral("\U0001F3B3");
        QLineEdit* code = w.box(LeagueBox::Code);
        code->setFocus();
        QApplication::clipboard()->setText(bowl.repeated(6));
        // Pasted rather than typed, so the box has to shorten a text of six characters that
        // arrives in one piece.
        code->paste();
        QCOMPARE(code->text(), bowl.repeated(5));
        QTest::keyClicks(w.box(LeagueBox::Name), QStringLiteral("Tuesday"));
        QTest::mouseClick(w.addButton(), Qt::LeftButton);
        QCOMPARE(ui_.messages, QStringList());
        // Read back from the database, so the column must hold the five characters uncut too, not
        // just the box and the checks.
        QCOMPARE(readLeagues(*db_).front().code, bowl.repeated(5));
    }

    void nightsTableShowsTheRuleAndItsMarks() {
        League l;
        l.name = QStringLiteral("Tuesday");
        l.code = QStringLiteral("LG");
        QVERIFY(addLeague(*db_, l).empty());
        // Built after the league is stored, and no call here chooses a league: the model is
        // expected to show the nights of the one it finds straight away.
        LeagueBookModel m(*db_, ui_);
        QAbstractItemModel& t = m.nights();
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(t.columnCount(), 7);
        // Reads a cell by its place. The display role gives the text, Qt::UserRole whether the
        // cell is marked, and Qt::ToolTipRole the reason for the mark.
        const auto cell = [&](int row, int column, int role = Qt::DisplayRole) {
            return t.data(t.index(row, column), role);
        };
        QStringList second;
        for (int c = 0; c < 7; ++c)
            second << cell(1, c).toString();
        // 480 / 3 = 160: (220 - 160) x 90 / 100 = 54; 200 + 54; 200 - 160.
        QCOMPARE(second, (QStringList{"2024/01/16", "1", "200", "160", "54", "254", "40"}));
        QCOMPARE(cell(0, NightsTable::AverageBefore).toString(), M::none());
        // Night 2: one game where a series has three, and 50 stored, not 54.
        QVERIFY(cell(1, NightsTable::Games, Qt::UserRole).toBool());
        QCOMPARE(cell(1, NightsTable::Games, Qt::ToolTipRole).toString(),
                 M::otherGameCountTip(1, 3));
        QVERIFY(cell(1, NightsTable::Handicap, Qt::UserRole).toBool());
        QCOMPARE(cell(1, NightsTable::Handicap, Qt::ToolTipRole).toString(),
                 M::handicapDiffersTip(54));
        // Night 1 has the three games of a full series and a stored handicap of 0, which is what
        // the rule gives without an average, so neither cell is marked.
        QVERIFY(!cell(0, NightsTable::Games, Qt::UserRole).toBool());
        QVERIFY(!cell(0, NightsTable::Handicap, Qt::UserRole).toBool());
    }

    void curveKeepsItsEnds_data() {
        QTest::addColumn<int>("nights");
        QTest::addColumn<int>("maxPoints");
        QTest::addColumn<int>("points");
        QTest::newRow("fewer than the most") << 10 << 600 << 9; // the first has no average
        // 4999 of the nights have an average, far above the limit of 600, so points must be left
        // out, but not the first or the last.
        QTest::newRow("thinned") << 5000 << 600 << 600;
    }
    void curveKeepsItsEnds() {
        QFETCH(int, nights);
        QFETCH(int, maxPoints);
        QFETCH(int, points);
        // A point's x is the night's number counted from 1, so index i lands at i + 1. The first
        // average is at index 1, giving (2, 101); of 10 nights the last is (10, 109), and of 5000
        // it is (5000, 149), as 4999 % 50 is 49.
        Book b;
        for (int i = 0; i < nights; ++i) {
            Night n;
            if (i > 0)
                n.averageBefore = 100 + i % 50;
            b.nights.push_back(n);
        }
        const QList<QPointF> c = averageCurve(b, maxPoints);
        QCOMPARE(c.size(), points);
        QCOMPARE(c.first(), QPointF(2, 101));
        QCOMPARE(c.last(), QPointF(nights, 100 + (nights - 1) % 50));
    }

    // The chart's value axis holds the whole curve, in whole tens.
    void chartAxisHoldsTheCurve_data() {
        QTest::addColumn<QList<double>>("averages");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("none") << QList<double>{} << 0.0 << 300.0;
        // Both ends round to 150, which would leave an axis without height, so the upper end moves
        // up one ten to 160.
        QTest::newRow("flat") << QList<double>{150, 150} << 150.0 << 160.0;
        QTest::newRow("rising") << QList<double>{141, 155, 169} << 140.0 << 170.0;
    }
    void chartAxisHoldsTheCurve() {
        QFETCH(QList<double>, averages);
        QFETCH(double, low);
        QFETCH(double, high);
        AverageChart chart;
        QList<QPointF> points;
        for (qsizetype i = 0; i < averages.size(); ++i)
            points << QPointF(double(i + 2), averages[i]);
        // The points start at night 2 because night 1 has no average, hence one night more than
        // there are averages. With no averages that is one night and an empty curve.
        chart.setCurve(points, int(averages.size()) + 1);
        QCOMPARE(chart.low(), low);
        QCOMPARE(chart.high(), high);
        for (const QPointF& p : chart.curve())
            QVERIFY(p.y() >= chart.low() && p.y() <= chart.high());
    }

    // The chart's labels follow the axis rule of every chart: multiples of
    // one step of 1, 2, 2.5 or 5 times a power of ten, never its own count
    // from the first night.
    void chartLabelsStandOnMultiplesOfOneStep_data() {
        QTest::addColumn<int>("nights");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("1,190 nights") << 1190 << QStringList{"200", "400", "600", "800", "1000"};
        QTest::newRow("41 nights")
            << 41 << QStringList{"5", "10", "15", "20", "25", "30", "35", "40"};
        QTest::newRow("two nights") << 2 << QStringList{"1", "2"};
    }
    void chartLabelsStandOnMultiplesOfOneStep() {
        QFETCH(int, nights);
        QFETCH(QStringList, labels);
        AverageChart chart;
        // Just the first and last point are given; the labels along x depend on the number of
        // nights. For 1190 nights the step is 200 and the last label 1000, since 1200 would lie
        // past the end.
        chart.setCurve({QPointF(2, 181), QPointF(nights, 204)}, nights);
        QStringList x;
        for (const stats::AxisTick& t : chart.xTicks())
            x << QString::fromStdString(t.label);
        QCOMPARE(x, labels);
        // 180-210: steps of 10 (5 at most wanted, 30 wide).
        QStringList y;
        for (const stats::AxisTick& t : chart.yTicks())
            y << QString::fromStdString(t.label);
        QCOMPARE(y, (QStringList{"180", "190", "200", "210"}));
    }

    // A curve of one average is drawn as a marker in the curve's colour, in
    // the window and in the PDF.
    void oneAverageIsAMarker() {
        // Must stay equal to the colour the curve is drawn in, as pixels are counted on an exact
        // match; blended edge pixels do not count.
        const QColor curve(20, 60, 160);
        const auto curvePixels = [&](const QImage& img) {
            int n = 0;
            for (int yy = 0; yy < img.height(); ++yy)
                for (int xx = 0; xx < img.width(); ++xx)
                    n += QColor(img.pixel(xx, yy)) == curve;
            return n;
        };
        AverageChart chart;
        chart.resize(400, 250);
        chart.setCurve({QPointF(2, 215)}, 2);
        QImage shown(chart.size(), QImage::Format_RGB32);
        chart.render(&shown);
        // Nine pixels are a spot of 3 x 3, more than a stray dot; a line through a single point
        // could leave nothing at all.
        QVERIFY2(curvePixels(shown) >= 9, qPrintable(QString::number(curvePixels(shown))));

        Book b;
        for (int i = 0; i < 2; ++i) {
            Night n;
            n.date = QStringLiteral("2024/01/0%1").arg(i + 1);
            n.games = 3;
            // Only the second night gets an average, so the curve in the PDF's chart has one
            // point, as in the window above.
            if (i > 0)
                n.averageBefore = 215;
            b.nights.push_back(n);
        }
        const QSize page(2480 - 354, 3508 - 354);
        QImage img(page, QImage::Format_RGB32);
        // A new QImage has undefined contents, and leftover pixels could happen to match the
        // curve's colour.
        img.fill(Qt::white);
        // 11811 dots per metre are 300 dpi. Fonts sized in points take their pixel size from this,
        // so it is set before the painter starts.
        img.setDotsPerMeterX(11811);
        img.setDotsPerMeterY(11811);
        {
            // The inner block ends the painter before the image's pixels are read.
            QPainter p(&img);
            drawBook(
                p, QRect(QPoint(0, 0), page), [] {}, League(), b);
        }
        QVERIFY2(curvePixels(img) >= 100, qPrintable(QString::number(curvePixels(img))));
    }

    // A long season goes on to further A4 pages, each with its heading.
    void bookFillsA4Pages_data() {
        QTest::addColumn<int>("nights");
        QTest::addColumn<int>("pages");
        QTest::newRow("a short season") << 10 << 1;
        // Lines of 9 pt x 1.5 (56.25 pixels at 300 dpi) on 3154 pixels: 34
        // nights under the first page's figures and chart, 53 on each further
        // page under its heading: 34 + 3 x 53 = 193 < 200.
        QTest::newRow("a long one") << 200 << 5;
        // 34 and 35 stand on either side of the first page's limit, so one line more or less on
        // that page fails one of the two rows.
        QTest::newRow("just the first page") << 34 << 1;
        QTest::newRow("one night over") << 35 << 2;
    }
    void bookFillsA4Pages() {
        QFETCH(int, nights);
        QFETCH(int, pages);
        Book b;
        for (int i = 0; i < nights; ++i) {
            Night n;
            n.date = QStringLiteral("2024/01/01");
            n.games = 3;
            n.averageBefore = 150 + i % 7;
            b.nights.push_back(n);
        }
        // A4 less 15 mm margins, at the writer's resolution.
        const QSize page(2480 - 354, 3508 - 354);
        QImage img(page, QImage::Format_RGB32);
        img.setDotsPerMeterX(11811);
        img.setDotsPerMeterY(11811);
        // The further pages are painted over one another on the same image, which does no harm
        // here because the pages are counted and the pixels are not read.
        QPainter p(&img);
        int turned = 0;
        const int drawn = drawBook(
            p, QRect(QPoint(0, 0), page), [&] { ++turned; }, League(), b);
        QCOMPARE(drawn, pages);
        // The painter already stands on the first page, so the callback runs once before each
        // further one: 4 times for 5 pages.
        QCOMPARE(turned, pages - 1);
    }

    void pdfOfTheBook() {
        League l;
        l.name = QStringLiteral("Tuesday");
        l.code = QStringLiteral("LG");
        QVERIFY(addLeague(*db_, l).empty());
        LeagueBookWindow w(*db_, *settings_, ui_);
        const QString path = dir_->filePath(QStringLiteral("book.pdf"));
        QString suggested;
        // Takes the place of the file dialog: it notes the name the window suggests, made from the
        // league's name, and answers with a path in the temporary folder.
        w.setSavePathAsker([&](QWidget*, const QString& s) {
            suggested = s;
            return path;
        });
        QVERIFY(w.savePdf());
        QCOMPARE(suggested, QStringLiteral("Tuesday.pdf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A PDF file begins with these five bytes, so this tells a real document from an empty or
        // half-made file.
        QVERIFY(f.read(5) == "%PDF-");
        // A place that cannot be written is told.
        const QString nowhere = dir_->filePath(QStringLiteral("no/such/folder/book.pdf"));
        w.setSavePathAsker([&](QWidget*, const QString&) { return nowhere; });
        QVERIFY(!w.savePdf());
        QCOMPARE(ui_.messages, QStringList{M::pdfFailed(nowhere)});
        // Cancelled: nothing.
        w.setSavePathAsker([](QWidget*, const QString&) { return QString(); });
        // An empty path is how the asker reports a cancelled dialog. savePdf() returns false for
        // this as for a failed write, so a caller cannot tell the two apart by the result.
        QVERIFY(!w.savePdf());
    }
};

// Makes a full QApplication, which the widgets and the clipboard need. The moc file is included
// below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestBookWindow)
#include "tst_bookwindow.moc"
