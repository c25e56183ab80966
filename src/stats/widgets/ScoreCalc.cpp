#include "stats/widgets/ScoreCalc.h"

#include "balls/widgets/BallCombos.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/TextBoxes.h"
#include "platform/widgets/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QProxyStyle>
#include <QPushButton>
#include <QValidator>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace pinvora::stats {

using platform::NumberBox;

namespace {

const QString kPlaceKey = QStringLiteral("ScoreCalc");

using platform::px;
constexpr QRect place(int left, int top, int width, int height) {
    return platform::twipsRect(left, top, width, height);
}

// The window's own font, used by every control without a font of its own,
// and the date labels' font.
using platform::gothicFont;

// The rate lines line up under the column header only in a fixed-pitch font.
QFont rateFont() {
    return platform::fixedPitchFont(8.25);
}

const QColor kYellow(255, 255, 192); // &H00C0FFFF&
const QColor kPink(255, 192, 192);   // &H00C0C0FF&
const QColor kPeach(255, 224, 192);  // &H00C0E0FF&
const QColor kWhite(255, 255, 255);

// The application's style with the tick box of a check box no larger than
// the given size.
class SmallIndicatorStyle : public QProxyStyle {
public:
    SmallIndicatorStyle(int size, QObject* owner) : size_(size) { setParent(owner); }
    int pixelMetric(PixelMetric m, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int base = QProxyStyle::pixelMetric(m, option, widget);
        if (m == PM_IndicatorWidth || m == PM_IndicatorHeight)
            return std::min(base, size_);
        return base;
    }

private:
    int size_;
};

QLabel* makeLabel(QWidget* parent, const QRect& r, const QString& text, const QColor* bg,
                  bool border) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bg) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, *bg);
        l->setPalette(pal);
        l->setAutoFillBackground(true);
    }
    if (border) {
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        // The text starts right inside the border. Qt would otherwise indent
        // it by half an "x" from the top, and the column header, half covered
        // by the first rate line, would lose the foot of its text.
        l->setIndent(0);
    }
    return l;
}

// A text box; with chars, a number box whose refused keys are dropped
// without a sound.
QLineEdit* makeEdit(QWidget* parent, const QRect& r, int maxLength,
                    std::optional<NumberBox::Chars> chars = std::nullopt) {
    QLineEdit* e = chars ? new NumberBox(*chars, NumberBox::Limit::BoxLength, maxLength, {}, parent)
                         : new QLineEdit(parent);
    e->setGeometry(r);
    e->setMaxLength(maxLength);
    return e;
}

QPushButton* makeButton(QWidget* parent, const QRect& r, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setGeometry(r);
    // No button is the default: Enter in a box starts nothing.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

ScoreCalc::ScoreCalc(platform::Database& db, platform::Settings& settings, platform::Ui& ui,
                     QWidget* parent)
    : QDialog(parent), db_(db), settings_(settings), ui_(ui) {
    build();

    // load
    command2_->setEnabled(false);
    platform::LoadFormPos(settings_, kPlaceKey, this);
    balls::LoadBowlList(db_, combo1_[0], combo1_[1], balls::BallsMessages::statsNoBall());
    label8_->setText(QStringLiteral("ボールのデータ（材質、重量など）はゲームデータの") +
                     QStringLiteral("使用ボール１に付いて") + QChar(10) +
                     QStringLiteral("適用されます。") + QChar(10) +
                     QStringLiteral("ボールのデータを検索対象にした場合、使用ボール１") +
                     QStringLiteral("の検索は無視されます") + QChar(10));
}

ScoreCalc::~ScoreCalc() = default;

void ScoreCalc::build() {
    setWindowTitle(QStringLiteral("集計"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(5985), px(7290));
    setFont(gothicFont(9));

    // date range
    const QFont gothic = gothicFont(12);
    const auto dateRule = NumberBox::Chars::Digits;
    const auto weightRule = NumberBox::Chars::DigitsAndPoint;

    struct DatePart {
        int box, boxLeft, boxWidth, label, labelLeft, labelWidth;
        const char16_t* caption;
    };
    const DatePart parts[6] = {
        {0, 104, 611, 0, 675, 405, u"年"},        {1, 1035, 429, 1, 1440, 525, u"月 "},
        {4, 1800, 429, 4, 2205, 1290, u"日  ～"}, {2, 2985, 611, 3, 3555, 405, u"年"},
        {3, 3915, 429, 2, 4320, 435, u"月"},      {5, 4680, 429, 5, 5085, 435, u"日  "},
    };
    for (const DatePart& d : parts) {
        text2_[static_cast<std::size_t>(d.box)] =
            makeEdit(this, place(d.boxLeft, 90, d.boxWidth, 300), 4, dateRule);
        QLabel* l = makeLabel(this, place(d.labelLeft, 90, d.labelWidth, 300),
                              QString::fromUtf16(d.caption), &kYellow, true);
        l->setFont(gothic);
        label1_[static_cast<std::size_t>(d.label)] = l;
    }
    // Labels lie beneath the boxes they touch.
    for (QLineEdit* e : text2_)
        e->raise();

    // pin rates
    frame1_ = new QGroupBox(QStringLiteral("倒ピン率"), this);
    frame1_->setGeometry(place(78, 468, 3679, 3809));
    label3_ = makeLabel(frame1_, place(945, 315, 2400, 330),
                        QStringLiteral("  1投め        2投め         計"), &kPink, true);
    const QFont courier = rateFont();
    for (int p = 0; p < 10; ++p) {
        const int top = 520 + 312 * p;
        label2_[static_cast<std::size_t>(p)] =
            makeLabel(frame1_, place(78, top, 871, 325), kPinCaptions[static_cast<std::size_t>(p)],
                      &kPink, true);
        QLabel* rate = makeLabel(frame1_, place(949, top, 2400, 325), {}, &kWhite, true);
        rate->setFont(courier);
        label2_[static_cast<std::size_t>(10 + p)] = rate;
    }

    // totals
    frame2_ = new QGroupBox(QStringLiteral("スコア"), this);
    frame2_->setGeometry(place(3825, 495, 2055, 2010));
    for (int k = 0; k < 5; ++k) {
        const int top = 312 + 312 * k;
        label4_[static_cast<std::size_t>(k)] =
            makeLabel(frame2_, place(80, top, 1313, 325),
                      kTotalCaptions[static_cast<std::size_t>(k)], &kPeach, true);
        QLabel* value = makeLabel(frame2_, place(910, top, 1050, 325), {}, &kWhite, true);
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label2_[static_cast<std::size_t>(24 - k)] = value;
    }

    // buttons
    command1_ = makeButton(this, place(3825, 2565, 2010, 375), QStringLiteral("集計開始"));
    command2_ = makeButton(this, place(3960, 3240, 1005, 375), QStringLiteral("印刷"));
    command2_->setVisible(false);
    command3_ = makeButton(this, place(4860, 3870, 1005, 375), QStringLiteral("閉じる"));
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(command3_, &QPushButton::clicked, this, [this] { close(); });

    // options
    frame3_ = new QGroupBox(QStringLiteral("集計オプション"), this);
    frame3_->setGeometry(place(90, 4320, 5775, 2040));
    check1_ = new QCheckBox(QStringLiteral("集計オプションを使用する"), frame3_);
    check1_->setGeometry(place(135, 225, 2400, 180));
    // The box is only 12 pixels high: a smaller tick box keeps all of it.
    check1_->setStyle(new SmallIndicatorStyle(check1_->height() - 2, check1_));

    auto label7 = [this](int i, int left, int top, const QString& caption) {
        label7_[static_cast<std::size_t>(i)] =
            makeLabel(frame3_, place(left, top, 1365, 285), caption, nullptr, false);
    };
    label7(2, 135, 495, QStringLiteral("ゲーム属性"));
    text6_[0] = makeEdit(frame3_, place(1170, 450, 915, 285), 5, {});
    label6_ = makeLabel(frame3_, place(135, 945, 2670, 285), QStringLiteral("使用ボール１"),
                        nullptr, false);
    combo1_[0] = new QComboBox(frame3_);
    combo1_[0]->setGeometry(place(90, 1125, 2895, 300));
    label5_ = makeLabel(frame3_, place(135, 1440, 2670, 285), QStringLiteral("使用ボール２"),
                        nullptr, false);
    combo1_[1] = new QComboBox(frame3_);
    combo1_[1]->setGeometry(place(90, 1620, 2895, 300));
    label7(0, 2520, 180, QStringLiteral("シェル材質"));
    text6_[1] = makeEdit(frame3_, place(3465, 135, 1860, 285), 20, {});
    label7(1, 2520, 495, QStringLiteral("ボール属性"));
    text6_[2] = makeEdit(frame3_, place(3465, 450, 1860, 285), 20, {});
    label7(3, 2520, 810, QStringLiteral("メーカ名"));
    text6_[3] = makeEdit(frame3_, place(3465, 765, 2220, 285), 30, {});
    label7(4, 3240, 1170, QStringLiteral("ボール重量"));
    text6_[4] = makeEdit(frame3_, place(3375, 1440, 915, 285), 5, weightRule);
    label7(5, 4365, 1485, QStringLiteral("～"));
    text6_[5] = makeEdit(frame3_, place(4635, 1440, 915, 285), 5, weightRule);

    // note
    label8_ = makeLabel(this, place(90, 6435, 5775, 780), {}, nullptr, false);
    label8_->setWordWrap(true);
}

StatsRequest ScoreCalc::request(bool useOptions) const {
    StatsRequest r;
    for (std::size_t i = 0; i < 6; ++i) {
        r.dateBoxes[i] = text2_[i]->text();
        r.optionBoxes[i] = text6_[i]->text();
    }
    r.useOptions = useOptions;
    r.ball1Text = combo1_[0]->currentText();
    r.ball2Text = combo1_[1]->currentText();
    return r;
}

void ScoreCalc::Command1_Click() {
    if (calculating_)
        return;
    if (check1_->isChecked())
        CalcByOption();
    else
        CalcByDate();
}

void ScoreCalc::CalcByDate() {
    calculate(false);
}

void ScoreCalc::CalcByOption() {
    calculate(true);
}

void ScoreCalc::calculate(bool useOptions) {
    command2_->setEnabled(false);
    text2_[0]->setFocus();
    const StatsRequest req = request(useOptions);

    // The progress dialog is modal: while it shows, events are processed for
    // painting and for its cancel button, and nothing else takes input.
    std::unique_ptr<QProgressDialog> progress;
    QElapsedTimer running;
    running.start();
    QElapsedTimer sincePump;
    progressShown_ = false;
    const StatsProgress onProgress = [&](std::int64_t rows) {
        if (!progress) {
            if (running.elapsed() < progressDelayMs_)
                return true;
            progress = std::make_unique<QProgressDialog>(QStringLiteral("集計しています…"),
                                                         QStringLiteral("中止"), 0, 0, this);
            progress->setWindowTitle(windowTitle());
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(progressDelayMs_);
            progress->setAutoClose(false);
            progress->setAutoReset(false);
            progress->show();
            progressShown_ = true;
        }
        if (!sincePump.isValid() || sincePump.elapsed() >= 40) {
            progress->setLabelText(QStringLiteral("集計しています… %1 ゲーム").arg(rows));
            QCoreApplication::processEvents();
            sincePump.start();
        }
        return !progress->wasCanceled();
    };

    StatsOutcome out;
    calculating_ = true;
    try {
        out = calculateStats(db_, req, onProgress);
    } catch (const platform::DbError& e) {
        calculating_ = false;
        progress.reset();
        ui_.message(e.text());
        text2_[0]->setFocus();
        return;
    }
    calculating_ = false;
    progress.reset();

    switch (out.status) {
    case StatsOutcome::Status::Done:
        showResult(*out.result);
        break;
    case StatsOutcome::Status::Refused:
    case StatsOutcome::Status::NoData:
    case StatsOutcome::Status::Overflow:
        tell(out.message);
        break;
    case StatsOutcome::Status::Cancelled:
        break; // the earlier results stay
    }
    if (out.status != StatsOutcome::Status::Cancelled && out.skipped > 0)
        tell({out.skippedMessage(), false});
}

void ScoreCalc::showResult(const StatsResult& r) {
    counters_ = r.counters;
    pinRate_ = r.rates;
    for (std::size_t p = 0; p < 10; ++p)
        label2_[10 + p]->setText(r.rateLines[p]);
    for (int k = 0; k < 5; ++k)
        label2_[static_cast<std::size_t>(24 - k)]->setText(r.totalText(k));
}

void ScoreCalc::tell(const StatsMessage& m) {
    if (m.beep)
        ui_.beep();
    ui_.message(m.text);
    text2_[0]->setFocus();
}

void ScoreCalc::Command2_Click() {
    const QString q =
        QStringLiteral("通常印刷するプリンターに出力します。") + QChar(10) +
        QStringLiteral("用紙の横が180mm以上縦が100mm以上になるように設定されていますか？");
    if (!ui_.ask(q, platform::Ui::Icon::Question))
        return;
    // Printing was never built: the pointer shows the wait state and returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
}

void ScoreCalc::done(int r) {
    if (calculating_)
        return; // a calculation finishes before the window goes
    if (!closed_) {
        closed_ = true;
        platform::SaveFormPos(settings_, kPlaceKey, this);
    }
    QDialog::done(r);
}

void ScoreCalc::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        e->accept(); // the window has no cancel button
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isEnabled())
            b->click();
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void openStatistics(QWidget* parent, platform::Database& db, platform::Settings& settings,
                    platform::Ui& ui) {
    std::unique_ptr<ScoreCalc> w;
    try {
        w = std::make_unique<ScoreCalc>(db, settings, ui, parent);
    } catch (const platform::DbError& e) {
        ui.message(e.text());
        return;
    }
    // Closing is the only way out of the window; there is nothing to accept.
    const int closedBy = w->exec();
    Q_UNUSED(closedBy);
}

} // namespace pinvora::stats
