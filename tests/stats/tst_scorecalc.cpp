// The statistics window on real database files, driven by clicks and keys.
#include "StatsFixture.h"

#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "stats/widgets/ScoreCalc.h"
#include "stats/core/StatsCommand.h"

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

void selectItemStarting(QComboBox* c, const QString& prefix) {
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).startsWith(prefix)) {
            c->setCurrentIndex(i);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no item %1").arg(prefix)));
}

void start(ScoreCalc& w) {
    QTest::mouseClick(w.command1(), Qt::LeftButton);
}

// Racks that differ from game to game, so that every rate has a value.
std::vector<Game> variedGames(int count, const QString& date) {
    const QStringList shapes{QStringLiteral("2222222222"), QStringLiteral("2222222213"),
                             QStringLiteral("2233222211"), QStringLiteral("1222222223"),
                             QStringLiteral("2222223331"), QStringLiteral("3111111111")};
    std::vector<Game> games;
    for (int g = 0; g < count; ++g) {
        Game game{date, g + 1, 100 + g % 150, 130 + g % 150};
        for (int r = 0; r < 12; ++r)
            game.racks[r] = shapes.at((g * 7 + r * 3) % shapes.size());
        games.push_back(game);
    }
    return games;
}

} // namespace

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
    QTemporaryDir dir_;
    QString shapesFile_;
    QString totalsFile_;
    QString variedFile_;
    std::unique_ptr<platform::Settings> settings_;
    platform::ScriptedUi ui_;
};

void TestScoreCalc::initTestCase() {
    QVERIFY(dir_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       dir_.filePath(QStringLiteral("settings")));
    settings_ = std::make_unique<platform::Settings>(QStringLiteral("test_score_calc"));

    shapesFile_ = newFile(dir_, QStringLiteral("shapes.mdb"));
    {
        auto db = Database::open(shapesFile_);
        addBall(*db, QStringLiteral("B01"), QStringLiteral("Storm"), QStringLiteral("Urethane"),
                QStringLiteral("Hook"), QStringLiteral("Brunswick"), 14.0);
        addBall(*db, QStringLiteral("B02"), QStringLiteral("Cross"), QStringLiteral("Urethane "),
                QStringLiteral("Hook"), QStringLiteral("Ebonite"), 15.0);
        addGames(*db, {
                          {QStringLiteral("1997/09/29"), 1, 1, 1, QStringLiteral("B01"),
                           QStringLiteral("B02"), QStringLiteral("A")},
                          {QStringLiteral("1997/09/30"), 1, 2, 2, QStringLiteral("B01"), QString(),
                           QStringLiteral("A")},
                          {QStringLiteral("1997/09/30"), 2, 4, 4, QStringLiteral("B02"),
                           QStringLiteral("B01"), QStringLiteral("B")},
                          {QStringLiteral("1997/10/01"), 1, 8, 8, QString(), QStringLiteral("B01"),
                           QString()},
                      });
    }
    totalsFile_ = newFile(dir_, QStringLiteral("totals.mdb"));
    {
        auto db = Database::open(totalsFile_);
        addTotalsExample(*db);
        addGames(*db, variedGames(3000, QStringLiteral("2004/04/04")));
    }
    variedFile_ = newFile(dir_, QStringLiteral("varied.mdb"));
    {
        auto db = Database::open(variedFile_);
        addBall(*db, QStringLiteral("B01"), QStringLiteral("Storm"), QStringLiteral("Urethane"),
                QStringLiteral("Hook"), QStringLiteral("Brunswick"), 14.0);
        auto games = variedGames(60, QStringLiteral("2005/05/05"));
        for (std::size_t i = 0; i < games.size(); ++i)
            games[i].ball1 = i % 3 ? QStringLiteral("B01") : QString();
        addGames(*db, games);
    }
}

void TestScoreCalc::init() {
    ui_ = platform::ScriptedUi();
}

void TestScoreCalc::opensAsDesigned() {
    auto db = Database::open(shapesFile_);
    ScoreCalc w(*db, *settings_, ui_);
    QCOMPARE(w.windowTitle(), QStringLiteral("集計"));
    QCOMPARE(w.minimumSize(), QSize(399, 486));
    QCOMPARE(w.maximumSize(), QSize(399, 486));
    QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);

    const QStringList dateCaptions{"年", "月 ", "月", "年", "日  ～", "日  "};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(w.text2(i)->maxLength(), 4);
        QVERIFY(w.text2(i)->text().isEmpty());
        QCOMPARE(w.label1(i)->text(), dateCaptions.at(i));
        QCOMPARE(w.label1(i)->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(w.label1(i)->font().pointSize(), 12);
        QCOMPARE(w.label1(i)->palette().color(QPalette::Window), QColor(255, 255, 192));
    }
    QCOMPARE(w.text2(0)->geometry(), QRect(7, 6, 41, 20));
    QCOMPARE(w.text2(5)->geometry(), QRect(312, 6, 29, 20));
    QCOMPARE(w.frame1()->title(), QStringLiteral("倒ピン率"));
    QCOMPARE(w.frame1()->geometry(), QRect(5, 31, 245, 254));
    QCOMPARE(w.label3()->text(), QStringLiteral("  1投め        2投め         計"));
    QCOMPARE(w.label3()->palette().color(QPalette::Window), QColor(255, 192, 192));
    for (int p = 0; p < 10; ++p) {
        QCOMPARE(w.label2(p)->text(), kPinCaptions[static_cast<std::size_t>(p)]);
        QCOMPARE(w.label2(p)->palette().color(QPalette::Window), QColor(255, 192, 192));
        QCOMPARE(w.label2(10 + p)->geometry().top(), (520 + 312 * p + 7) / 15);
        QCOMPARE(w.label2(10 + p)->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(w.label2(10 + p)->font().pointSizeF(), 8.25);
        QVERIFY(w.label2(10 + p)->text().isEmpty());
    }
    QCOMPARE(w.frame2()->title(), QStringLiteral("スコア"));
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(w.label4(k)->text(), kTotalCaptions[static_cast<std::size_t>(k)]);
        QCOMPARE(w.label4(k)->palette().color(QPalette::Window), QColor(255, 224, 192));
        QLabel* value = w.label2(24 - k);
        QVERIFY(value->text().isEmpty());
        QVERIFY(value->alignment() & Qt::AlignRight);
        QCOMPARE(value->geometry().top(), w.label4(k)->geometry().top());
    }
    QCOMPARE(w.command1()->text(), QStringLiteral("集計開始"));
    QCOMPARE(w.command3()->text(), QStringLiteral("閉じる"));
    QCOMPARE(w.frame3()->title(), QStringLiteral("集計オプション"));
    QCOMPARE(w.check1()->text(), QStringLiteral("集計オプションを使用する"));
    QVERIFY(!w.check1()->isChecked());
    const int limits[6] = {5, 20, 20, 30, 5, 5};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(w.text6(i)->maxLength(), limits[i]);
        QVERIFY(w.text6(i)->text().isEmpty());
    }
    QCOMPARE(w.label6()->text(), QStringLiteral("使用ボール１"));
    QCOMPARE(w.label5()->text(), QStringLiteral("使用ボール２"));
    const QStringList optionCaptions{"シェル材質", "ボール属性", "ゲーム属性",
                                     "メーカ名",   "ボール重量", "～"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(w.label7(i)->text(), optionCaptions.at(i));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(w.combo1(i)->count(), 3);
        QCOMPARE(w.combo1(i)->itemText(0), QStringLiteral("      :NoUse"));
        QCOMPARE(w.combo1(i)->itemText(1), QStringLiteral("B01   : Storm"));
        QCOMPARE(w.combo1(i)->currentIndex(), -1);
        QVERIFY(!w.combo1(i)->isEditable());
    }
    QCOMPARE(
        w.label8()->text(),
        QStringLiteral(
            "ボールのデータ（材質、重量など）はゲームデータの使用ボール１に付いて\n適用されます。\n"
            "ボールのデータを検索対象にした場合、使用ボール１の検索は無視されます\n"));
    QCOMPARE(w.label8()->geometry(), QRect(6, 429, 385, 52));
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
    QRect box = l->contentsRect().translated(l->pos());
    if (cover && cover->geometry().intersects(box)) {
        if (cover->y() > box.top())
            box.setBottom(cover->y() - 1);
        else
            box.setRight(cover->x() - 1);
    }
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

void TestScoreCalc::captionsFitTheirControls_data() {
    QTest::addColumn<QString>("controls");
    for (const char* c : {"Label1", "Label3", "pin captions", "rate lines", "Label4", "totals",
                          "Label7", "Label5 Label6", "Check1", "Label8"})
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
    w.text2(0)->setText(QStringLiteral("1997"));
    w.text2(2)->setText(QStringLiteral("2004"));
    start(w);
    QVERIFY(ui_.messages.isEmpty());

    // Each label with the control that lies over part of it, if any.
    std::vector<std::pair<QLabel*, QWidget*>> labels;
    if (controls == QLatin1String("Label1"))
        labels = {{w.label1(0), w.text2(1)}, {w.label1(1), w.text2(4)}, {w.label1(4), w.text2(2)},
                  {w.label1(3), w.text2(3)}, {w.label1(2), w.text2(5)}, {w.label1(5), nullptr}};
    else if (controls == QLatin1String("Label3"))
        labels = {{w.label3(), w.label2(10)}}; // the first rate line covers its foot
    else if (controls == QLatin1String("pin captions"))
        for (int p = 0; p < 10; ++p)
            labels.push_back({w.label2(p), nullptr});
    else if (controls == QLatin1String("rate lines"))
        for (int p = 10; p < 20; ++p)
            labels.push_back({w.label2(p), nullptr});
    else if (controls == QLatin1String("Label4"))
        for (int k = 0; k < 5; ++k)
            labels.push_back({w.label4(k), w.label2(24 - k)}); // the value lies over its right part
    else if (controls == QLatin1String("totals"))
        for (int k = 20; k < 25; ++k)
            labels.push_back({w.label2(k), nullptr});
    else if (controls == QLatin1String("Label7"))
        for (int i = 0; i < 6; ++i)
            labels.push_back({w.label7(i), nullptr});
    else if (controls == QLatin1String("Label5 Label6"))
        labels = {{w.label5(), nullptr}, {w.label6(), nullptr}};

    for (const auto& [l, cover] : labels) {
        QVERIFY(!l->text().isEmpty());
        const QString clip = clipOf(l, cover);
        QVERIFY2(clip.isEmpty(), qPrintable(clip));
    }

    if (controls == QLatin1String("rate lines")) {
        for (const auto& [l, cover] : labels) {
            QCOMPARE(l->text().size(), 23);
            QVERIFY(QFontInfo(l->font()).fixedPitch());
            QCOMPARE(l->width(), 160); // 2400 twips
        }
    } else if (controls == QLatin1String("Check1")) {
        QCheckBox* c = w.check1();
        QCOMPARE(c->geometry(), QRect(9, 15, 160, 12));
        QVERIFY2(c->sizeHint().width() <= c->width(),
                 qPrintable(QStringLiteral("needs %1 px").arg(c->sizeHint().width())));
        QVERIFY(c->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, c) <= c->height());
    } else if (controls == QLatin1String("Label8")) {
        // A label wraps its caption at its width: the three lines of the
        // note stay inside it and inside the window.
        QLabel* note = w.label8();
        QVERIFY(note->wordWrap());
        QVERIFY2(
            note->heightForWidth(note->width()) <= note->height(),
            qPrintable(QStringLiteral("needs %1 px").arg(note->heightForWidth(note->width()))));
        QVERIFY(w.rect().contains(note->geometry()));
    }
}

void TestScoreCalc::keyFilters() {
    auto db = Database::open(shapesFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    for (int i = 0; i < 6; ++i) {
        QTest::keyClicks(w.text2(i), QStringLiteral("1a9.7 -x"));
        QCOMPARE(w.text2(i)->text(), QStringLiteral("197"));
    }
    QTest::keyClick(w.text2(0), Qt::Key_Backspace);
    QCOMPARE(w.text2(0)->text(), QStringLiteral("19"));
    QTest::keyClicks(w.text2(0), QStringLiteral("999"));
    QCOMPARE(w.text2(0)->text(), QStringLiteral("1999"));
    for (int i : {4, 5}) {
        QTest::keyClicks(w.text6(i), QStringLiteral("1x4.5a"));
        QCOMPARE(w.text6(i)->text(), QStringLiteral("14.5"));
    }
    QTest::keyClicks(w.text6(0), QStringLiteral("a.b-cdef"));
    QCOMPARE(w.text6(0)->text(), QStringLiteral("a.b-c"));
    QTest::keyClicks(w.text6(3), QStringLiteral("Brunswick & Co. 'x' "));
    QCOMPARE(w.text6(3)->text(), QStringLiteral("Brunswick & Co. 'x' "));
    QCOMPARE(ui_.beeps, 0);
    QVERIFY(ui_.messages.isEmpty());
}

void TestScoreCalc::pasteKeepsTheFilters() {
    auto db = Database::open(shapesFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    QClipboard* clip = QGuiApplication::clipboard();
    clip->setText(QStringLiteral("12ab"));
    w.text2(1)->paste();
    QCOMPARE(w.text2(1)->text(), QString());
    clip->setText(QStringLiteral("1997"));
    w.text2(0)->paste();
    QCOMPARE(w.text2(0)->text(), QStringLiteral("1997"));
    clip->setText(QStringLiteral("1.5"));
    w.text2(2)->paste();
    QCOMPARE(w.text2(2)->text(), QString());
    w.text6(4)->paste();
    QCOMPARE(w.text6(4)->text(), QStringLiteral("1.5"));
    clip->setText(QStringLiteral("1,5"));
    w.text6(5)->paste();
    QCOMPARE(w.text6(5)->text(), QString());
    QCOMPARE(ui_.beeps, 0);
}

void TestScoreCalc::enterAndEscapeDoNothing() {
    auto db = Database::open(shapesFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // no button is the default: Enter starts no calculation (which would
    // complain about the empty start year)
    w.text6(0)->setFocus();
    QTest::keyClick(w.text6(0), Qt::Key_Return);
    QTest::keyClick(w.text2(0), Qt::Key_Return);
    QTest::keyClick(w.text2(0), Qt::Key_Escape);
    QVERIFY(ui_.messages.isEmpty());
    QVERIFY(w.isVisible());
}

void TestScoreCalc::inputMessagesBeepAndKeepResults() {
    auto db = Database::open(totalsFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();

    start(w);
    QCOMPARE(ui_.messages, QStringList{kMsgNoStartYear});
    QCOMPARE(ui_.beeps, 1);
    QCOMPARE(w.focusWidget(), w.text2(0));

    w.text2(0)->setText(QStringLiteral("1997"));
    w.text2(2)->setText(QStringLiteral("1997"));
    start(w);
    QCOMPARE(w.label2(24)->text(), QStringLiteral("3"));

    w.text2(0)->setText(QStringLiteral("1998"));
    w.text6(0)->setFocus();
    start(w);
    QCOMPARE(ui_.messages.last(), kMsgWrongOrder);
    QCOMPARE(ui_.beeps, 2);
    QCOMPARE(w.focusWidget(), w.text2(0));
    QCOMPARE(w.label2(24)->text(), QStringLiteral("3"));

    // a text only a program could put there: refused before any query
    w.text2(0)->setText(QStringLiteral("1997"));
    w.check1()->setChecked(true);
    w.text6(4)->setText(QStringLiteral("."));
    start(w);
    QCOMPARE(ui_.messages.last(), QStringLiteral("ボール重量（下限）には数値を入力してください。"));
    QCOMPARE(ui_.beeps, 3);
    w.text6(4)->clear();
    w.text6(5)->setText(QStringLiteral("1.2.3"));
    start(w);
    QCOMPARE(ui_.messages.last(), QStringLiteral("ボール重量（上限）には数値を入力してください。"));
    QCOMPARE(ui_.beeps, 4);
    QCOMPARE(w.label2(24)->text(), QStringLiteral("3"));
    QCOMPARE(w.label2(22)->text(), QStringLiteral("167.00"));
    QCOMPARE(w.focusWidget(), w.text2(0));
}

void TestScoreCalc::resultsAndNoData() {
    auto db = Database::open(totalsFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    w.text2(0)->setText(QStringLiteral("1997"));
    w.text2(2)->setText(QStringLiteral("1997"));
    start(w);
    QVERIFY(ui_.messages.isEmpty());
    QCOMPARE(w.label2(24)->text(), QStringLiteral("3"));
    QCOMPARE(w.label2(23)->text(), QStringLiteral("501"));
    QCOMPARE(w.label2(22)->text(), QStringLiteral("167.00"));
    QCOMPARE(w.label2(21)->text(), QStringLiteral("591"));
    QCOMPARE(w.label2(20)->text(), QStringLiteral("197.00"));
    for (int p = 10; p < 20; ++p)
        QCOMPARE(w.label2(p)->text(), QStringLiteral("  0.00%  0.00%   0.00% "));
    QCOMPARE(w.counters().firstBallRacks, qint64(30));
    const PinRates before = w.pinRate();

    w.text2(0)->setText(QStringLiteral("2010"));
    w.text2(2)->clear();
    start(w);
    QCOMPARE(ui_.messages, QStringList{kMsgNoData});
    QCOMPARE(ui_.beeps, 0);
    QCOMPARE(w.focusWidget(), w.text2(0));
    QCOMPARE(w.label2(24)->text(), QStringLiteral("3"));
    QCOMPARE(w.label2(20)->text(), QStringLiteral("197.00"));
    QCOMPARE(w.label2(15)->text(), QStringLiteral("  0.00%  0.00%   0.00% "));
    QCOMPARE(w.counters().firstBallRacks, qint64(30));
    QVERIFY(w.pinRate() == before);
}

void TestScoreCalc::optionsReachTheQuery() {
    auto db = Database::open(shapesFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    w.text2(0)->setText(QStringLiteral("1997"));
    selectItemStarting(w.combo1(1), QStringLiteral("B01"));
    start(w); // not ticked: every game
    QCOMPARE(w.label2(23)->text(), QStringLiteral("15"));

    QTest::mouseClick(w.check1(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(w.check1()->isChecked());
    start(w);
    QCOMPARE(w.label2(23)->text(), QStringLiteral("12"));

    w.text6(0)->setText(QStringLiteral("B"));
    start(w);
    QCOMPARE(w.label2(23)->text(), QStringLiteral("4"));

    // ball data: the lists and the game attribute take no part
    selectItemStarting(w.combo1(0), QStringLiteral("B02"));
    w.text6(1)->setText(QStringLiteral("Urethane"));
    start(w);
    QCOMPARE(w.label2(23)->text(), QStringLiteral("3"));
    w.text6(1)->clear();
    w.text6(4)->setText(QStringLiteral("15"));
    start(w);
    QCOMPARE(w.label2(23)->text(), QStringLiteral("4"));
    QVERIFY(ui_.messages.isEmpty());
}

void TestScoreCalc::skippedRowsAreTold() {
    const QString path = newFile(dir_, QStringLiteral("nulls.mdb"));
    auto db = Database::open(path);
    addTotalsExample(*db);
    rawSql(*db, QStringLiteral("UPDATE Score SET F12pin = NULL WHERE GameScore = 150"));
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    w.text2(0)->setText(QStringLiteral("1997"));
    start(w);
    QCOMPARE(w.label2(24)->text(), QStringLiteral("2"));
    QCOMPARE(w.label2(23)->text(), QStringLiteral("351"));
    QCOMPARE(ui_.messages,
             QStringList{QStringLiteral("値の欠けたゲーム 1 件を集計から除きました。")});
    QCOMPARE(ui_.beeps, 0);
}

void TestScoreCalc::freshWindowOnReopen() {
    auto db = Database::open(shapesFile_);
    {
        ScoreCalc w(*db, *settings_, ui_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.move(123, 77);
        w.text2(0)->setText(QStringLiteral("1997"));
        w.text6(1)->setText(QStringLiteral("Urethane"));
        w.check1()->setChecked(true);
        selectItemStarting(w.combo1(0), QStringLiteral("B01"));
        start(w);
        QCOMPARE(w.label2(24)->text(), QStringLiteral("2"));
        QTest::mouseClick(w.command3(), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
    const QString stored = settings_->read(QStringLiteral("FRMSet"), QStringLiteral("ScoreCalc"));
    QVERIFY(!stored.isEmpty());

    ScoreCalc w(*db, *settings_, ui_);
    for (int i = 0; i < 6; ++i) {
        QVERIFY(w.text2(i)->text().isEmpty());
        QVERIFY(w.text6(i)->text().isEmpty());
    }
    QVERIFY(!w.check1()->isChecked());
    QCOMPARE(w.combo1(0)->count(), 3);
    QCOMPARE(w.combo1(0)->currentIndex(), -1);
    for (int i = 10; i < 25; ++i)
        QVERIFY(w.label2(i)->text().isEmpty());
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
        w.text2(0)->setText(QStringLiteral("1997"));
        w.check1()->setChecked(true);
        start(w);
        QTest::mouseClick(w.command3(), Qt::LeftButton);
    });
    openStatistics(nullptr, *db, *settings_, ui_);
    QVERIFY(first.isNull()); // gone with its state
    QVERIFY(ui_.messages.isEmpty());

    bool fresh = false;
    onModalWindow([&](ScoreCalc& w) {
        fresh = w.text2(0)->text().isEmpty() && !w.check1()->isChecked() &&
                w.label2(24)->text().isEmpty() && w.isModal();
    });
    openStatistics(nullptr, *db, *settings_, ui_);
    QVERIFY(fresh);
}

void TestScoreCalc::openStatisticsReportsABrokenFile() {
    const QString path = newFile(dir_, QStringLiteral("nobowl.mdb"));
    auto db = Database::open(path);
    rawSql(*db, QStringLiteral("DROP TABLE Bowl"));
    bool opened = false;
    onModalWindow([&](ScoreCalc&) { opened = true; });
    openStatistics(nullptr, *db, *settings_, ui_);
    QVERIFY(!opened);
    QCOMPARE(ui_.messages.size(), 1);
    QVERIFY(!ui_.messages.first().isEmpty());
    QCoreApplication::processEvents(); // the guard timer
}

void TestScoreCalc::printButtonStaysHidden() {
    auto db = Database::open(totalsFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    QCOMPARE(w.command2()->text(), QStringLiteral("印刷"));
    QVERIFY(!w.command2()->isVisible());
    QVERIFY(!w.command2()->isEnabled());
    w.text2(0)->setText(QStringLiteral("1997"));
    start(w);
    QVERIFY(!w.command2()->isVisible());
    QVERIFY(!w.command2()->isEnabled());

    ui_.answers = {false, true};
    w.Command2_Click();
    w.Command2_Click();
    const QString question =
        QStringLiteral("通常印刷するプリンターに出力します。\n"
                       "用紙の横が180mm以上縦が100mm以上になるように設定されていますか？");
    QCOMPARE(ui_.questions, (QStringList{question, question}));
    QCOMPARE(ui_.questionIcons, (QList<platform::Ui::Icon>{platform::Ui::Icon::Question,
                                                           platform::Ui::Icon::Question}));
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestScoreCalc::progressShownAndCancelKeepsResults() {
    auto db = Database::open(totalsFile_);
    ScoreCalc w(*db, *settings_, ui_);
    w.show();
    w.text2(0)->setText(QStringLiteral("1997"));
    w.text2(2)->setText(QStringLiteral("1997"));
    start(w);
    QVERIFY(!w.progressShown()); // a short calculation shows none
    QCOMPARE(w.label2(24)->text(), QStringLiteral("3"));

    w.text2(0)->setText(QStringLiteral("2004"));
    w.text2(2)->clear();
    w.setProgressDelay(0);
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
            d->cancel();
    });
    start(w);
    QVERIFY(w.progressShown());
    QCOMPARE(w.label2(24)->text(), QStringLiteral("3"));
    QVERIFY(ui_.messages.isEmpty());
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    start(w);
    QVERIFY(w.progressShown());
    QCOMPARE(w.label2(24)->text(), QStringLiteral("3000"));
    QVERIFY(ui_.messages.isEmpty());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestScoreCalc::commandLineMatchesTheWindow_data() {
    QTest::addColumn<QStringList>("boxes"); // Text2(0..5), then Text6(0..5)
    QTest::addColumn<QString>("ball1");     // list item prefix, or ""
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("dates") << QStringList{"2005", "5", "2005", "", "1", ""} << "" << false
                           << QStringList{"--from", "2005/5/1", "--to", "2005"};
    QTest::newRow("first ball") << QStringList{"2005"} << "B01" << true
                                << QStringList{"--from", "2005", "--ball1", "B01"};
    QTest::newRow("weights") << QStringList{"2005", "", "", "", "",   "",
                                            "",     "", "", "", "13", "14.5"}
                             << "" << true << QStringList{"--from", "2005",         "--min-weight",
                                                          "13",     "--max-weight", "14.5"};
}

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
        for (int i = 0; i < boxes.size(); ++i)
            (i < 6 ? w.text2(i) : w.text6(i - 6))->setText(boxes.at(i));
        if (!ball1.isEmpty())
            selectItemStarting(w.combo1(0), ball1);
        w.check1()->setChecked(ticked);
        start(w);
        QVERIFY(ui_.messages.isEmpty());
        for (int k = 0; k < 5; ++k)
            expected << w.label4(k)->text() + u' ' + w.label2(24 - k)->text();
        for (int p = 0; p < 10; ++p)
            expected << w.label2(p)->text() + u' ' + w.label2(10 + p)->text();
        QVERIFY(w.label2(10)->text() != QStringLiteral("  0.00%  0.00%   0.00% "));
    }
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = runStatsCommand(QStringList{variedFile_} + args, o, e);
    o.flush();
    e.flush();
    QCOMPARE(err, QString());
    QCOMPARE(status, 0);
    QCOMPARE(out, expected.join(u'\n') + u'\n');
}

QTEST_MAIN(TestScoreCalc)
#include "tst_scorecalc.moc"
