// The web pages of "report --html" and "book --html" opened in a real
// browser (Debian's chromium, headless): the page loads with no message on
// the browser's console (its policy turns any load from elsewhere into
// one), every chart is drawn as SVG with marks in it, and the figures the
// browser reads are those of "report --json" and "book --json" of the same
// run, in Japanese and in English; printed, the page is A4. Then what is
// refused (an output naming the input, --html with --json) and that the
// windows' "save web page" writes the command's page byte for byte.
//
// The browser comes from "scripts/setup --tests". Without it the browser
// cases skip, except on CI (CI=true), where they fail.
#include "DbTestSupport.h"
#include "ToolRun.h"

#include "dbtool/core/DbToolMessages.h"
#include "league/core/BookPage.h"
#include "league/core/LeagueMessages.h"
#include "league/widgets/LeagueBookWindow.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "stats/core/AnalysisPage.h"
#include "stats/core/AnalysisRun.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/GameAnalysis.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

using namespace pinvora;
using dbtool::DbToolMessages;

namespace {

// Holds every character that markup treats specially, &, <, > and double quotes, so the book's
// heading reads back as typed just when the page escaped it.
const QString kLeague = QStringLiteral("Tue & <Night> \"A\"");

// pinvora-db as its own process, as a user runs it.
struct Run {
    // Stays -1 when the process could not start, ran out of time or crashed, so a comparison with
    // 0 or another expected exit code fails.
    int status = -1;
    QByteArray out, err;
};

// Blocks until the tool ends, at most 120 seconds. On a timeout or a failed start the default Run
// comes back, with status -1 and both streams empty; otherwise output and errors are kept apart,
// so a test can demand that one of them is empty.
Run db(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(PINVORA_DB_EXE), args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A file that is missing or cannot be opened reads as empty, which lets the checks of how a page
// or PDF starts fail without a separate test that the file exists.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ------------------------------------------------------------ the browser

QString browser() {
    // Looked up on the PATH; an empty string means not found, and NEED_BROWSER decides on that
    // whether the case fails or skips.
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

// The console list is also empty when the browser did not finish, so `ran` has to be checked
// before an empty console means anything.
struct Opened {
    bool ran = false;
    QString dom;
    QStringList console; // what the page said on the browser's console
};

// The page loaded by headless chromium: the document as the browser built
// it, and its console.
Opened openInBrowser(const QString& page, const QTemporaryDir& dir) {
    // --dump-dom prints the document to standard output once it has loaded, and
    // --enable-logging=stderr sends console messages to standard error, so the two can be told
    // apart. The profile lies in the test's own directory, which keeps the user's browser profile
    // out of the run.
    QProcess p;
    p.start(browser(), {"--headless", "--disable-gpu", "--no-sandbox", "--no-first-run",
                        "--user-data-dir=" + dir.filePath("profile"), "--enable-logging=stderr",
                        "--v=0", "--dump-dom", QUrl::fromLocalFile(page).toString()});
    Opened o;
    // The second wait lets the killed browser really end before the next case starts one on the
    // same profile directory. `ran` stays false, so the caller stops at its first check.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return o;
    }
    o.ran = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    o.dom = QString::fromUtf8(p.readAllStandardOutput());
    // Headless chromium logs its own notices to standard error too; only lines with the console
    // mark are kept, so those notices do not fail a page.
    for (const QString& line : QString::fromUtf8(p.readAllStandardError()).split(u'\n'))
        if (line.contains(QLatin1String(":CONSOLE")))
            o.console << line;
    return o;
}

// ------------------------------------------------------- reading the DOM

QString decoded(QString s) {
    // Undoes the escaping of the browser's serialized document. &amp; has to come last: "&amp;lt;"
    // stands for the text "&lt;", and turning &amp; into & first would let the &lt; step make it
    // "<".
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&nbsp;"), QString(QChar(0xa0)));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

// An element's start tag: its name, attributes and where its content lies.
struct Element {
    QString name;
    QMap<QString, QString> attributes;
    // For nested elements of one name this stops at the inner one's end tag: in <g><g></g></g> the
    // outer g has only "<g>" as its content.
    QString inner; // up to the matching end tag of the same name (not nested)
    // A missing attribute gives an empty string, the same as one that is present but empty; where
    // the difference matters, the tests ask `attributes.contains`.
    QString attr(const char* key) const { return attributes.value(QLatin1String(key)); }
    // Reads 0 when the attribute is missing or is no whole number. Many comparisons therefore read
    // the JSON with toInteger(-1), so a figure absent on both sides gives 0 against -1 and fails.
    qint64 number(const char* key) const { return attr(key).toLongLong(); }
};

// Every element `name` of dom, in order.
QList<Element> elements(const QString& dom, const QString& name) {
    // Takes the pairs written as name="value", the form in which the browser serializes
    // attributes, whatever the quoting in the page's source.
    static const QRegularExpression attr(QStringLiteral("([\\w:-]+)=\"([^\"]*)\""));
    QList<Element> list;
    // The name must be followed by white space or by >, so a search for "g" does not pick up
    // longer names that begin with g.
    const QRegularExpression start(QStringLiteral("<%1(\\s[^>]*)?>").arg(name));
    const QString end = QStringLiteral("</%1>").arg(name);
    // A match covers the start tag alone, so the search goes on inside the element, and nested
    // elements of the same name are listed too, after their parent.
    auto it = start.globalMatch(dom);
    while (it.hasNext()) {
        const auto m = it.next();
        Element e{name, {}, {}};
        auto a = attr.globalMatch(m.captured(1));
        while (a.hasNext()) {
            const auto am = a.next();
            e.attributes.insert(am.captured(1), decoded(am.captured(2)));
        }
        // The content runs from the end of the start tag to the next end tag of that name. Without
        // one, the length -1 makes mid() take the rest of the document.
        const qsizetype from = m.capturedEnd();
        const qsizetype to = dom.indexOf(end, from);
        e.inner = dom.mid(from, to < 0 ? -1 : to - from);
        list << e;
    }
    return list;
}

// The rows of the table of class `css`, those with attribute `key`.
QList<Element> rows(const QString& dom, const char* css, const char* key = nullptr) {
    // The class attribute must equal `css` as a whole, and the first such table wins. A table that
    // is absent gives an empty list just as one without matching rows does, so callers check the
    // number of rows before trusting a loop over them. Without `key` the header rows come along.
    for (const Element& t : elements(dom, QStringLiteral("table")))
        if (t.attr("class") == QLatin1String(css)) {
            QList<Element> out;
            for (const Element& r : elements(t.inner, QStringLiteral("tr")))
                if (!key || r.attributes.contains(QLatin1String(key)))
                    out << r;
            return out;
        }
    return {};
}

// The text of a row's cells, tags taken out.
QStringList cells(const Element& row) {
    // Header and data cells are both taken, in the row's order, so a label in a th is cell 0 and
    // its value cell 1. The lazy match ends each cell at its own end tag instead of the row's
    // last.
    static const QRegularExpression cell(QStringLiteral("<t[hd][^>]*>(.*?)</t[hd]>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Tags are removed before the entities are decoded; the other way round, text such as
    // &lt;Night&gt; would become a tag and be lost.
    QStringList out;
    auto it = cell.globalMatch(row.inner);
    while (it.hasNext())
        out << decoded(it.next().captured(1).remove(tag));
    return out;
}

QString text(const Element& e) {
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Works on a copy because remove() changes the string in place. As in cells(), tags go first
    // and entities are decoded after, so the league's "<Night>" survives in the heading.
    return decoded(QString(e.inner).remove(tag));
}

// The tolerance is relative to b above 1 and absolute below it: for b = 200 it is 2e-7, for b =
// 0.5 it is 1e-9. That absorbs the last digits of a double written as text in both the page and
// the JSON.
bool near(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

// Each chart's SVG: there, sized, and with marks drawn in its plot.
void checkCharts(const QString& dom, const QStringList& names) {
    // A failed check returns from this helper only; the test is then marked failed, but the
    // calling case goes on with its next statement.
    const QList<Element> svgs = elements(dom, QStringLiteral("svg"));
    QStringList found;
    for (const Element& s : svgs) {
        const QString name = s.attr("data-chart");
        found << name;
        // A size that is missing or not a plain number reads as 0 and fails here too.
        QVERIFY2(s.number("width") > 0 && s.number("height") > 0, qPrintable(name));
        const QList<Element> plots = elements(s.inner, QStringLiteral("g"));
        int marks = 0;
        // Every circle and rect counts as a mark, a polyline only when it has points. The shape
        // has to be asked for as well, since circles and rects have no points attribute and would
        // otherwise count as nothing.
        for (const char* shape : {"circle", "rect", "polyline"})
            for (const Element& m : elements(s.inner, QString::fromLatin1(shape)))
                marks += m.attr("points").isEmpty() && QLatin1String(shape) == "polyline" ? 0 : 1;
        QVERIFY2(marks > 0, qPrintable(name + QStringLiteral(": nothing drawn")));
        // Marks elsewhere in the SVG are not enough: one group of class "plot" must hold a shape
        // itself. Its content is read up to the first </g>, so the shape has to come before the
        // end of any group nested in it.
        bool plotted = false;
        for (const Element& g : plots)
            plotted = plotted || (g.attr("class") == QLatin1String("plot") &&
                                  g.inner.contains(QRegularExpression("<(circle|rect|polyline)")));
        QVERIFY2(plotted, qPrintable(name + QStringLiteral(": an empty plot")));
    }
    // Compares the whole list, so a chart that is missing, doubled or out of order fails, as does
    // a document with no SVG at all.
    QCOMPARE(found, names);
}

// What a page loads from elsewhere: nothing at all.
void checkStandsAlone(const QByteArray& page) {
    // Searches the raw bytes of the file, its visible text included, and matches case. A new page
    // text that contains one of these words would fail here even if it loads nothing.
    for (const char* word : {"<script", "<link", "<img", "<iframe", "src=", "href=", "url(",
                             "@import", "@font-face"})
        QVERIFY2(!page.contains(word), word);
}

} // namespace

// A case that opens the page in the browser: without one it fails on CI
// and skips elsewhere.
#define NEED_BROWSER()                                                                             \
    do {                                                                                           \
        if (browser().isEmpty()) {                                                                 \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                               \
                QFAIL("chromium is missing; scripts/setup --tests installs it");                   \
            QSKIP("chromium is not installed; scripts/setup --tests installs it");                 \
        }                                                                                          \
    } while (false)

// The cases share one games file, made in initTestCase and meant to stay as it is: a case that
// changes the database, or asks for output on top of it, mostly works on a copy, and the windows'
// case compares the bytes afterwards. Outputs go to the temporary directory, which is removed with
// this object. Slots ending in _data supply the rows for the slot of the same name.
class TestWebPage : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString games_; // generated games, a league on one of their codes

private slots:
    void initTestCase() {
        // A failure in this slot makes Qt Test skip the other cases, so they may take the
        // directory, the games and the league for granted.
        QVERIFY(dir_.isValid());
        games_ = dir_.filePath(QStringLiteral("games.mdb"));
        // The number of games and the seed are fixed because later checks lean on them: more than
        // 1000 games from 1990 on, more than 10 league nights, and leaves enough that no practice
        // list is empty.
        QCOMPARE(test::tool({"generate", games_, "--games", "1500", "--seed", "3"}).status, 0);
        QCOMPARE(test::tool({"league", "add", games_, "--name", kLeague, "--code", "L",
                             "--max-handicap", "80", "--book-average", "150", "--book-games",
                             "6"})
                     .status,
                 0);
    }

    void analysisInBrowser_data() {
        QTest::addColumn<QString>("language");
        // Extra options for the report. They go to all three runs of a row alike, so the page, the
        // JSON and the text are made under the same definitions.
        QTest::addColumn<QStringList>("definitions");
        QTest::addColumn<bool>("leftHanded");
        QTest::newRow("ja") << QStringLiteral("ja") << QStringList() << false;
        QTest::newRow("en") << QStringLiteral("en") << QStringList() << false;
        // other definitions than the file's, for the run
        QTest::newRow("en redefined")
            << QStringLiteral("en")
            << QStringList{"--baby-splits", "no", "--strike-chances", "frames", "--leave-out", "L"}
            << false;
        // the pocket leaves in use are the file's bowler's hand's
        QTest::newRow("en left-handed") << QStringLiteral("en") << QStringList() << true;
    }

    void analysisInBrowser() {
        QFETCH(QString, language);
        QFETCH(QStringList, definitions);
        QFETCH(bool, leftHanded);
        NEED_BROWSER();
        // Each row needs its own file name. The option count tells the two English right-handed
        // rows apart: "analysis-en0.html" against "analysis-en6.html", while the left-handed row
        // gives "analysis-en0-left.html".
        const QString page = dir_.filePath("analysis-" + language +
                                           QString::number(definitions.size()) +
                                           (leftHanded ? "-left" : "") + ".html");
        QString games = games_;
        // The hand is stored in the database file, so it is set on a copy and the other cases keep
        // the file as generated. An earlier copy is removed first because QFile::copy does not
        // overwrite.
        if (leftHanded) {
            games = dir_.filePath(QStringLiteral("left.mdb"));
            QFile::remove(games);
            QVERIFY(QFile::copy(games_, games));
            QCOMPARE(test::tool({"bowler", games, "--hand", "left"}).status, 0);
        }
        // One selection for all three runs; with a different range or language in any of them the
        // figures or lines below could not agree.
        const QStringList selection =
            QStringList{games, "--from", "1990/1/1", "--lang", language} + definitions;
        const Run html = db(QStringList{"report"} + selection + QStringList{"--html", page});
        QCOMPARE(html.status, 0);
        // With --html the page goes to the file and nothing to standard output; whatever was
        // printed is shown as the failure message.
        QVERIFY2(html.out.isEmpty(), html.out.constData());
        const Run json = db(QStringList{"report"} + selection + QStringList{"--json"});
        QCOMPARE(json.status, 0);
        // The plain report, whose lines serve as the expected text for the page's rows.
        const Run lines = db(QStringList{"report"} + selection);
        QCOMPARE(lines.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(json.out).object();
        // Also catches output that is not JSON: a failed parse gives an empty object, whose
        // "games" reads as 0.
        QVERIFY(o.value("games").toInteger() > 1000);
        checkStandsAlone(contents(page));

        const Opened b = openInBrowser(page, dir_);
        // Checked before the console, which is empty as well when the browser timed out.
        QVERIFY(b.ran);
        QVERIFY2(b.console.isEmpty(), qPrintable(b.console.join(u'\n')));
        QVERIFY(b.dom.contains(QStringLiteral("<html lang=\"%1\">").arg(language)));
        checkCharts(b.dom, {"trend", "pins-first", "pins-second", "histogram", "game-number",
                            "month"});

        // The figures: each line's counts are the JSON's, its text the report's line.
        const QString report = QString::fromUtf8(lines.out);
        // Rows with a key and rows with a part are looked up separately, so a row with both is in
        // this list twice. The floor of 20 keeps the loop below from passing on an empty table.
        const QList<Element> figures = rows(b.dom, "figures", "data-key") +
                                       rows(b.dom, "figures", "data-part");
        QVERIFY(figures.size() >= 20);
        // No key is given, so every row is visited and its text checked, also those that carry no
        // figures as attributes.
        for (const Element& r : rows(b.dom, "figures")) {
            const QStringList c = cells(r);
            if (c.size() < 2 || c[1].isEmpty())
                continue; // the header
            // Label, one space, value and line end must stand together in the report, so a value
            // that is only the beginning of the report's value does not pass.
            QVERIFY2(report.contains(c[0] + u' ' + c[1] + u'\n'), qPrintable(c.join(u' ')));
            // The attribute data-part holds the name of a JSON field and data-part-value the count
            // shown for it; data-whole works the same way. The -1 makes a name the JSON does not
            // have fail even when the page says 0.
            for (const auto& [name, value] : {std::pair{"data-part", "data-part-value"},
                                              std::pair{"data-whole", "data-whole-value"}})
                if (r.attributes.contains(QLatin1String(name)))
                    QCOMPARE(r.number(value), o.value(r.attr(name)).toInteger(-1));
            // Here data-key names the JSON field and data-value holds the number, compared with a
            // tolerance because it may be a fraction.
            if (r.attributes.contains(QStringLiteral("data-key")))
                QVERIFY2(near(r.attr("data-value").toDouble(), o.value(r.attr("data-key")).toDouble()),
                         qPrintable(r.attr("data-key")));
        }
        // Each rate's evidence: its counts, interval and tier those of the
        // JSON's `rates`, its text the report's evidence line, grey when little.
        const QJsonObject rates = o.value("rates").toObject();
        // Collects the rates met in the figures table and in the carry table, so that the JSON's
        // rates can be checked for one that neither shows.
        QStringList shownRates;
        int tiers = 0;
        for (const Element& r : rows(b.dom, "figures", "data-tier")) {
            const QStringList c = cells(r);
            // Label, value and evidence; the evidence is the third cell and must end a line of the
            // report.
            QCOMPARE(c.size(), 3);
            QVERIFY2(report.contains(c[2] + u'\n'), qPrintable(c.join(u' ')));
            // Holds both ways: a row of tier "little" must have the class, and a row of any other
            // tier must not.
            QCOMPARE(r.attr("class") == QLatin1String("little"),
                     r.attr("data-tier") == QLatin1String("little"));
            // The evidence must rest on the same two counts as the figure beside it.
            QCOMPARE(r.number("data-hits"), r.number("data-part-value"));
            QCOMPARE(r.number("data-chances"), r.number("data-whole-value"));
            // Counted before the rows without data-rate are passed over, so the floor of 8 below
            // takes in every row with a tier, not just those in the JSON's `rates`.
            ++tiers;
            if (!r.attributes.contains(QStringLiteral("data-rate")))
                continue;
            const QJsonObject rate = rates.value(r.attr("data-rate")).toObject();
            shownRates << r.attr("data-rate");
            QCOMPARE(r.number("data-hits"), rate.value("hits").toInteger(-1));
            QCOMPARE(r.number("data-chances"), rate.value("chances").toInteger(-1));
            QCOMPARE(r.attr("data-tier"), rate.value("tier").toString());
            for (const char* bound : {"low", "high"}) {
                const QByteArray name = QByteArray("data-") + bound;
                // A bound that is null in the JSON must be left off the row altogether; an
                // attribute holding 0 or an empty text would claim a bound where there is none.
                if (rate.value(QLatin1String(bound)).isNull())
                    QVERIFY(!r.attributes.contains(QLatin1String(name)));
                else
                    QVERIFY2(near(r.attr(name.constData()).toDouble(),
                                  rate.value(QLatin1String(bound)).toDouble()),
                             qPrintable(r.attr("data-rate") + u' ' + QLatin1String(bound)));
            }
        }
        // Keeps the loop above from passing because no row had a tier.
        QVERIFY(tiers >= 8);
        // the estimated carry, in the carry table, is the report's rates.carry
        for (const Element& r : rows(b.dom, "carry", "data-rate")) {
            const QJsonObject rate = rates.value(r.attr("data-rate")).toObject();
            shownRates << r.attr("data-rate");
            QCOMPARE(r.number("data-hits"), rate.value("hits").toInteger(-1));
            QCOMPARE(r.number("data-chances"), rate.value("chances").toInteger(-1));
            QCOMPARE(r.attr("data-tier"), rate.value("tier").toString());
            // The carry's hits are its strikes and its chances the pocket hits, so the evidence
            // must repeat the counts in the same row.
            QCOMPARE(r.number("data-hits"), r.number("data-strikes"));
            QCOMPARE(r.number("data-chances"), r.number("data-pocket-hits"));
        }
        // The reverse direction: the loops above check what the page shows against the JSON, this
        // one that no rate of the JSON is left off the page.
        for (const QString& key : rates.keys())
            QVERIFY2(shownRates.contains(key), qPrintable(key + QStringLiteral(" not on the page")));
        // The definitions in use: the report's lines, the JSON's choices.
        const QList<Element> defined = rows(b.dom, "definitions", "data-definition");
        // A definition that is added or dropped changes this number; it also keeps the loop below
        // from running over nothing.
        QCOMPARE(defined.size(), 4);
        const QJsonObject choices = o.value("definitions").toObject();
        for (const Element& r : defined) {
            const QStringList c = cells(r);
            QCOMPARE(c.size(), 2);
            QVERIFY2(report.contains(c[0] + u' ' + c[1] + u'\n'), qPrintable(c.join(u' ')));
            const QJsonValue v = choices.value(r.attr("data-definition"));
            // Puts the JSON's choice into the form the page's attribute has: a boolean as "true"
            // or "false", a string as it is, and an array of strings joined by commas, so "a" and
            // "b" become "a,b".
            QString expected = v.isBool() ? QString::fromLatin1(v.toBool() ? "true" : "false")
                                          : v.toString();
            if (v.isArray()) {
                QStringList entries;
                for (const QJsonValue& e : v.toArray())
                    entries << e.toString();
                expected = entries.join(u',');
            }
            // Without this, a definition unknown to the JSON would give an empty expected text and
            // could match an empty attribute.
            QVERIFY2(!v.isUndefined(), qPrintable(r.attr("data-definition")));
            QCOMPARE(r.attr("data-value"), expected);
        }
        // The first pocket leaf depends on the bowler's hand in the file: pin 10 for the file as
        // generated, pin 7 for the copy set to left.
        QCOMPARE(choices.value("pocket_leaves").toArray().first().toString(),
                 leftHanded ? QStringLiteral("7") : QStringLiteral("10"));
        // Agreement between page and JSON would not show that the options were ignored by both, so
        // the chosen values are checked themselves. toBool(true) makes a missing entry fail.
        if (!definitions.isEmpty()) {
            QCOMPARE(choices.value("strike_chances").toString(), QStringLiteral("frames"));
            QCOMPARE(choices.value("baby_splits").toBool(true), false);
        }
        // The lists' rates: each row's interval and tier those of the JSON's leave.
        QMap<QString, QJsonObject> leaveOf;
        // Indexed by the text of the pins left, since the practice rows are looked up here as
        // well: their interval and tier are those of the same leave in the full list.
        for (const QJsonValue& l : o.value("leaves").toArray())
            leaveOf.insert(l.toObject().value("pins").toString(), l.toObject());
        for (const char* list : {"leaves", "practice", "practice-splits"}) {
            const QList<Element> entries = rows(b.dom, list, "data-pins");
            QVERIFY2(!entries.isEmpty(), list);
            for (const Element& r : entries) {
                const QJsonObject l = leaveOf.value(r.attr("data-pins"));
                // An empty object means the page shows a leave that the JSON's `leaves` does not
                // have.
                QVERIFY2(!l.isEmpty(), qPrintable(r.attr("data-pins")));
                QCOMPARE(r.attr("data-tier"), l.value("tier").toString());
                QVERIFY(near(r.attr("data-low").toDouble(), l.value("low").toDouble()));
                QVERIFY(near(r.attr("data-high").toDouble(), l.value("high").toDouble()));
                QCOMPARE(cells(r).size(), 3);
                QCOMPARE(r.attr("class") == QLatin1String("little"),
                         l.value("tier").toString() == QLatin1String("little"));
            }
        }
        // The lists, entry for entry.
        const auto same = [](const QList<Element>& shown, const QJsonArray& expected,
                             const std::vector<std::pair<const char*, const char*>>& keys) {
            // A different length leaves the lambda here, before expected[i] could be read past its
            // end. The rows are then compared by position, so the order counts as well as the
            // content.
            QCOMPARE(shown.size(), expected.size());
            for (qsizetype i = 0; i < shown.size(); ++i)
                for (const auto& [attribute, key] : keys) {
                    // Attributes are compared as text: a JSON string as it stands, a number in
                    // plain decimal digits. A JSON count of 12 needs the attribute "12"; "12.0" or
                    // "012" would fail.
                    const QJsonValue v = expected[i].toObject().value(QLatin1String(key));
                    QCOMPARE(shown[i].attr(attribute),
                             v.isString() ? v.toString() : QString::number(v.toInteger()));
                }
        };
        same(rows(b.dom, "leaves", "data-pins"), o.value("leaves").toArray(),
             {{"data-pins", "pins"}, {"data-count", "count"}, {"data-converted", "converted"}});
        // The table's class is spelled "practice" and the JSON's key "practise"; each name has to
        // stay as its own output writes it.
        same(rows(b.dom, "practice", "data-pins"), o.value("practise").toArray(),
             {{"data-pins", "pins"}, {"data-missed", "missed"}, {"data-pins-lost", "pins_lost"}});
        same(rows(b.dom, "practice-splits", "data-pins"), o.value("practise_splits").toArray(),
             {{"data-pins", "pins"}, {"data-missed", "missed"}, {"data-pins-lost", "pins_lost"}});
        same(rows(b.dom, "pins-lost", "data-pins"), o.value("pins_lost").toArray(),
             {{"data-pins", "pins"}, {"data-missed", "missed"}, {"data-pins-lost", "pins_lost"}});
        same(rows(b.dom, "by-game-number", "data-gameno"), o.value("by_game_number").toArray(),
             {{"data-gameno", "gameno"}, {"data-games", "games"}, {"data-pins", "pins"}});
        same(rows(b.dom, "by-month", "data-month"), o.value("by_month").toArray(),
             {{"data-month", "month"}, {"data-games", "games"}, {"data-pins", "pins"}});
        same(rows(b.dom, "per-pin", "data-pin"), o.value("per_pin").toArray(),
             {{"data-pin", "pin"},
              {"data-left_after_first", "left_after_first"},
              {"data-first_chances", "first_chances"},
              {"data-left_after_second", "left_after_second"},
              {"data-second_chances", "second_chances"},
              {"data-single_left", "single_left"},
              {"data-single_converted", "single_converted"}});
        // The histogram's bars are the JSON's bins.
        QList<Element> bars;
        // Other rects may be drawn on the page; only those with data-bin are bars of the
        // histogram.
        for (const Element& r : elements(b.dom, QStringLiteral("rect")))
            if (r.attributes.contains(QStringLiteral("data-bin")))
                bars << r;
        const QJsonArray bins = o.value("histogram").toArray();
        // Has to hold before the loop, which uses one index for both lists.
        QCOMPARE(bars.size(), bins.size());
        for (qsizetype i = 0; i < bars.size(); ++i)
            QCOMPARE(bars[i].number("data-count"), bins[i].toInteger());
        // The pin maps' pins are the per-pin rates.
        int pins = 0;
        for (const Element& c : elements(b.dom, QStringLiteral("circle")))
            pins += c.attributes.contains(QStringLiteral("data-pin")) ? 1 : 0;
        // Ten pins in each of the two maps, pins-first and pins-second.
        QCOMPARE(pins, 20);
        // The page's language is the command's.
        const QString title =
            language == QLatin1String("en") ? QStringLiteral("Analysis") : QStringLiteral("分析");
        // Read from the first h1 of the page, so the title must be its first heading.
        QCOMPARE(text(elements(b.dom, QStringLiteral("h1")).first()), title);
    }

    void bookInBrowser_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("ja") << QStringLiteral("ja");
        QTest::newRow("en") << QStringLiteral("en");
    }

    void bookInBrowser() {
        QFETCH(QString, language);
        NEED_BROWSER();
        const QString page = dir_.filePath("book-" + language + ".html");
        // The file, the league and the language are shared by the page and the JSON run, so both
        // describe the same season.
        const QStringList league{games_, "--league", kLeague, "--lang", language};
        QCOMPARE(db(QStringList{"book"} + league + QStringList{"--html", page}).status, 0);
        const Run json = db(QStringList{"book"} + league + QStringList{"--json"});
        QCOMPARE(json.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(json.out).object();
        // Makes sure that the comparison of nights below has something to compare, and that the
        // JSON could be parsed.
        QVERIFY(o.value("nights").toArray().size() > 10);
        checkStandsAlone(contents(page));

        const Opened b = openInBrowser(page, dir_);
        QVERIFY(b.ran);
        QVERIFY2(b.console.isEmpty(), qPrintable(b.console.join(u'\n')));
        checkCharts(b.dom, {"average"});
        // the league's name as typed, markup and all, as text
        QVERIFY(text(elements(b.dom, QStringLiteral("h1")).first()).endsWith(kLeague));
        // Compared as text, with "-1" expected for a key that the JSON lacks, so a row with an
        // unknown key fails.
        for (const Element& r : rows(b.dom, "season", "data-key"))
            QCOMPARE(r.attr("data-value"),
                     QString::number(o.value(r.attr("data-key")).toInteger(-1)));
        // The exact number of rows shows that the loop above saw the whole season table.
        QCOMPARE(rows(b.dom, "season", "data-key").size(), 6);
        const QList<Element> nights = rows(b.dom, "nights", "data-date");
        const QJsonArray expected = o.value("nights").toArray();
        // Checked first because night i of the page is compared with entry i of the JSON; the
        // nights must be in the same order too.
        QCOMPARE(nights.size(), expected.size());
        for (qsizetype i = 0; i < nights.size(); ++i) {
            const QJsonObject n = expected[i].toObject();
            QCOMPARE(nights[i].attr("data-date"), n.value("date").toString());
            for (const auto& [attribute, key] :
                 {std::pair{"data-games", "games"}, std::pair{"data-scratch", "scratch"},
                  std::pair{"data-handicap", "handicap"},
                  std::pair{"data-handicap-series", "handicap_series"}})
                QCOMPARE(nights[i].number(attribute), n.value(QLatin1String(key)).toInteger(-1));
            // A night with no average before it is null in the JSON and has an empty or absent
            // attribute on the page, so it cannot be taken for an average of 0.
            const QJsonValue before = n.value("average_before");
            QCOMPARE(nights[i].attr("data-average-before"),
                     before.isNull() ? QString() : QString::number(before.toInteger()));
            // The date is shown as the JSON writes it, in both languages.
            QCOMPARE(cells(nights[i]).first(), n.value("date").toString());
        }
        // the chart's curve: one point per night with an average (fewer than 600 nights)
        qint64 withAverage = 0;
        for (const QJsonValue& n : expected)
            withAverage += n.toObject().value("average_before").isNull() ? 0 : 1;
        const QList<Element> lines = elements(b.dom, QStringLiteral("polyline"));
        // The curve is the only polyline allowed in the whole document, so first() below is surely
        // the average's.
        QCOMPARE(lines.size(), 1);
        // The declared number of points and the coordinates really drawn are checked apart. Pairs
        // are separated by one space: "0,5 10,7 20,6" splits into 3.
        QCOMPARE(lines.first().number("data-points"), withAverage);
        QCOMPARE(lines.first().attr("points").split(u' ').size(), withAverage);
    }

    // Printed by the browser, the page is on A4 sheets.
    void printsOnA4() {
        NEED_BROWSER();
        const QString page = dir_.filePath("print.html");
        QCOMPARE(db({"book", games_, "--league", kLeague, "--html", page}).status, 0);
        const QString pdf = dir_.filePath("print.pdf");
        QProcess p;
        // The switch --no-pdf-header-footer leaves out the lines the browser would print around
        // the page by itself. The profile is the one the other browser cases use; each waits for
        // its browser to end, so no two use it at once.
        p.start(browser(), {"--headless", "--disable-gpu", "--no-sandbox", "--no-first-run",
                            "--user-data-dir=" + dir_.filePath("profile"),
                            "--no-pdf-header-footer", "--print-to-pdf=" + pdf,
                            QUrl::fromLocalFile(page).toString()});
        QVERIFY(p.waitForFinished(120000));
        const QByteArray bytes = contents(pdf);
        // Also fails when the browser wrote no file, since contents() then gives nothing.
        QVERIFY(bytes.startsWith("%PDF"));
        // A4 is 595.28 x 841.89 points; the browser rounds to its own units.
        static const QRegularExpression box(
            QStringLiteral("MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"));
        // Latin-1 turns each byte into one character, so the PDF's binary parts do no harm to the
        // search through its text.
        auto it = box.globalMatch(QString::fromLatin1(bytes));
        int pages = 0;
        while (it.hasNext()) {
            const auto m = it.next();
            // Two points leave room for rounding but not for another paper: US Letter is 612 x 792
            // points, off by 16.72 in width and 49.89 in height.
            QVERIFY(std::abs(m.captured(1).toDouble() - 595.28) < 2);
            QVERIFY(std::abs(m.captured(2).toDouble() - 841.89) < 2);
            ++pages;
        }
        // The book needs more than one sheet; the count also fails when no MediaBox was found and
        // the loop checked nothing.
        QVERIFY(pages >= 2);
    }

    // An output that names the file read is refused and the file kept;
    // --html with --json, or without its value, is bad input.
    void refused_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("how");
        // Six ways for each of two commands give twelve rows. The second column is a keyword that
        // refused() turns into the output path or the options.
        for (const char* command : {"report", "book"}) {
            QTest::addRow("%s same path", command) << command << "same";
            QTest::addRow("%s other spelling", command) << command << "spelling";
            QTest::addRow("%s link", command) << command << "link";
            QTest::addRow("%s hard link", command) << command << "hard";
            QTest::addRow("%s with json", command) << command << "json";
            QTest::addRow("%s no value", command) << command << "novalue";
        }
    }

    void refused() {
        QFETCH(QString, command);
        QFETCH(QString, how);
        // Each row has a database of its own, such as "reportsame.mdb", so if an output were
        // written over it after all, the shared games would stay whole for the other cases.
        const QString file = dir_.filePath(command + how + ".mdb");
        QVERIFY(QFile::copy(games_, file));
        const QByteArray before = test::bytesOf(file);
        QString out = file;
        // The path "./profile/../bookspelling.mdb" reduces to "bookspelling.mdb" in the same
        // directory, so comparing the two texts would not show that they name one file.
        if (how == QLatin1String("spelling"))
            out = dir_.filePath(QStringLiteral("./profile/../") + command + how + ".mdb");
        // A symbolic link with an .html name: the output looks like a page, and only following the
        // link leads to the database.
        if (how == QLatin1String("link")) {
            out = dir_.filePath(command + how + "-link.html");
            QVERIFY(QFile::link(file, out));
        }
        // A hard link has no target to follow; both names are equal entries for one file, which
        // only the file's identity gives away. Qt has no call for making one, hence the POSIX
        // link() with the names encoded for the file system.
        if (how == QLatin1String("hard")) {
            out = dir_.filePath(command + how + "-hard.html");
            QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(out).constData()),
                     0);
        }
        QStringList args{command, file};
        if (command == QLatin1String("book"))
            args << "--league" << kLeague;
        // In the first two branches `out` is not used: the json row names a fresh page, which must
        // not appear, and in the novalue row --html comes last, so nothing follows it as its
        // value.
        if (how == QLatin1String("json"))
            args << "--json" << "--html" << dir_.filePath(command + "-json.html");
        else if (how == QLatin1String("novalue"))
            args << "--html";
        else
            args << "--html" << out;
        const test::ToolRun r = test::tool(args);
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
        // The rows for a path naming the input compare the whole message, which must give the path
        // as it was typed, not as it was resolved.
        if (how == QLatin1String("json"))
            QVERIFY2(r.err.contains(DbToolMessages::htmlOrJson()), qPrintable(r.err));
        else if (how == QLatin1String("novalue"))
            QVERIFY2(r.err.contains(DbToolMessages::needsValue("--html")), qPrintable(r.err));
        else
            QCOMPARE(r.err.trimmed(), DbToolMessages::pageNamesInput(command, out));
        // The refusal has to come before anything is opened for writing: the database must be the
        // same to the byte.
        QCOMPARE(test::bytesOf(file), before);
        QVERIFY(!QFile::exists(dir_.filePath(command + "-json.html")));
    }

    // A page that cannot be written is told and leaves what was there; no
    // games in the selection writes no page.
    void notWritten() {
        const QString missing = dir_.filePath("no-such-folder/page.html");
        test::ToolRun r = test::tool({"report", games_, "--html", missing});
        QCOMPARE(r.status, 1);
        // The message is built with its last argument empty and only the beginning is compared, so
        // what the tool adds after it is left open.
        QVERIFY2(r.err.startsWith(DbToolMessages::pageNotWritten("report", missing, QString())),
                 qPrintable(r.err));
        const QString kept = dir_.filePath("kept.html");
        {
            // The file is closed at the end of this block, so its six bytes are on disk before the
            // tool is given the same path.
            QFile f(kept);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("before") == 6);
        }
        // No game is that late. An empty selection has its own status, 3, apart from the 1 for bad
        // input, and the old page must survive it.
        r = test::tool({"report", games_, "--from", "2999/1/1", "--html", kept});
        QCOMPARE(r.status, 3);
        QCOMPARE(contents(kept), QByteArray("before"));
        // An unknown league is bad input, again without touching the file.
        r = test::tool({"book", games_, "--league", "nobody", "--html", kept});
        QCOMPARE(r.status, 1);
        QCOMPARE(contents(kept), QByteArray("before"));
        // an existing page is replaced whole
        r = test::tool({"book", games_, "--league", kLeague, "--html", kept});
        QCOMPARE(r.status, 0);
        // The old bytes "before" must be gone from the start of the file, with the new page in
        // their place.
        QVERIFY(contents(kept).startsWith("<!DOCTYPE html>"));
    }

    // The windows' "save web page" writes the command's page for the same
    // games, byte for byte, and refuses the database file.
    void windowsWriteTheCommandsPage() {
        // The command writes both reference pages before the windows are built; they are the
        // expected bytes for the two saves below.
        const QString fromTool = dir_.filePath("tool-analysis.html");
        QCOMPARE(test::tool({"report", games_, "--html", fromTool}).status, 0);
        const QString fromBook = dir_.filePath("tool-book.html");
        QCOMPARE(test::tool({"book", games_, "--league", kLeague, "--html", fromBook}).status, 0);

        auto database = platform::Database::open(games_);
        platform::Settings settings(QStringLiteral("test_page"));
        platform::ScriptedUi ui;
        stats::StatsRequest all;
        // The command ran without --from, so the request's start year is set to 0 to take in the
        // same games; a narrower choice would change the page's bytes.
        all.dateBoxes[stats::kStartYearBox] = QStringLiteral("0");
        const stats::PreparedStats prepared = stats::prepareStats(all);
        // Both results are checked before they are used: the query is dereferenced on the next
        // line, and the figures go into the window.
        QVERIFY(prepared.query);
        const stats::AnalysisOutcome outcome = stats::runAnalysis(*database, *prepared.query);
        QVERIFY(outcome.figures);
        stats::GameAnalysis analysis(outcome.figures, settings, ui);
        stats::AnalysisLinks links;
        // Tells the window which file its figures came from, the path whose refusal is tested
        // below.
        links.databaseFile = games_;
        analysis.setLinks(links);
        QString asked = dir_.filePath("window-analysis.html");
        // Stands in for the file dialog. The lambda holds `asked` by reference, so giving it a new
        // value redirects the next save without setting the asker again.
        analysis.setSavePathAsker([&](QWidget*, const QString&) { return asked; });
        // The first save goes through the button, as a user's would; the refused one below calls
        // saveHtml() for its return value.
        QTest::mouseClick(analysis.htmlButton(), Qt::LeftButton);
        QCOMPARE(test::bytesOf(asked), test::bytesOf(fromTool));
        const QByteArray before = test::bytesOf(games_);
        asked = games_;
        QVERIFY(!analysis.saveHtml());
        // Just one message after two saves: the refusal was told, and the successful save before
        // it said nothing.
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.first(), stats::StatsMessages::pageNamesInput(games_));
        QCOMPARE(test::bytesOf(games_), before);

        // Uses the same ScriptedUi as the analysis, whose message is still in the list, so the
        // refusal below is read with last().
        league::LeagueBookWindow book(*database, settings, ui);
        asked = dir_.filePath("window-book.html");
        book.setSavePathAsker([&](QWidget*, const QString&) { return asked; });
        // A click on a disabled button does nothing, so this check tells that apart from a page
        // that was written wrongly.
        QVERIFY(book.htmlButton()->isEnabled());
        QTest::mouseClick(book.htmlButton(), Qt::LeftButton);
        QCOMPARE(test::bytesOf(asked), test::bytesOf(fromBook));
        asked = games_;
        QVERIFY(!book.saveHtml());
        QCOMPARE(ui.messages.last(), league::LeagueMessages::pageNamesInput(games_));
        // The bytes taken before the first refusal serve here too: neither window may have changed
        // the database.
        QCOMPARE(test::bytesOf(games_), before);
    }
};

// Supplies main() with a QApplication, which the windows need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWebPage)
#include "tst_page.moc"
