/*
 * Lays out a fixed-size dialog, hands the texts of its boxes and lists to calculateStats as one
 * StatsRequest, and writes the outcome back into labels. Control runs from startCalculation
 * through calculate to showOutcome, which fills the result labels or reports a message. The
 * analysis button is told of the start and then of the outcome or of a DbError. The flag
 * calculating_ is shared by startCalculation, which it keeps from running twice, and by done,
 * which it keeps from closing the window. Some controls overlap, so the order in which they are
 * made and raised matters.
 */
#include "stats/widgets/ScoreCalc.h"

#include "balls/widgets/BallCombos.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/FrameBox.h"
#include "platform/widgets/TextBoxes.h"
#include "platform/widgets/WindowPlacement.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/AnalysisButton.h"
#include "stats/widgets/CalcProgress.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace pinvora::stats {

using platform::NumberBox;

namespace {

const QString kPlaceKey = QStringLiteral("ScoreCalc");

using platform::px;
// Left, top, width and height in twips (1440 to the inch), relative to the parent widget: a child
// of a frame counts from the frame's corner, not from the window's.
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

// The hex notes hold blue, green and red in that order after the leading 00, the reverse of
// QColor's arguments: C0 E0 FF for kPeach is blue 192, green 224, red 255.
const QColor kYellow(255, 255, 192); // &H00C0FFFF&
const QColor kPink(255, 192, 192);   // &H00C0C0FF&
const QColor kPeach(255, 224, 192);  // &H00C0E0FF&
const QColor kWhite(255, 255, 255);

// The application's style with the tick box of a check box no larger than
// the given size.
class SmallIndicatorStyle : public QProxyStyle {
public:
    // QWidget::setStyle does not take ownership of a style, so the style makes itself a child of
    // owner and is deleted with it.
    SmallIndicatorStyle(int size, QObject* owner) : size_(size) { setParent(owner); }
    int pixelMetric(PixelMetric m, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int base = QProxyStyle::pixelMetric(m, option, widget);
        // Only the indicator's two measures are capped: with size 10, a base of 13 becomes 10 and
        // a base of 8 stays 8.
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
    // A label does not fill its background by itself; the Window colour shows only with auto-fill
    // on, so the palette and the flag go together. With a null bg, what lies beneath shows
    // through.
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

// Captions in a column, each with the box that follows it on its line.
// Where a caption (in another language) needs more than the space before
// its box, every box of the column starts further right by what the widest
// caption lacks, each keeping at least `keep` pixels; a caption that still
// does not fit is drawn in a smaller size of its font. Captions that fit
// leave everything where it was.
void makeRoom(const std::vector<std::pair<QLabel*, QWidget*>>& rows, int keep) {
    // Pixels the caption takes on one line: its text, the frame on both sides and 2 to spare.
    const auto need = [](const QLabel* c) {
        return c->fontMetrics().horizontalAdvance(c->text()) + 2 * c->frameWidth() + 2;
    };
    // The largest shortfall in the column, measured up to the box's left edge and not by the
    // label's own width, because a box may lie over the end of its caption. A caption that needs
    // 80 with 60 before its box lacks 20.
    int lack = 0;
    for (const auto& [caption, box] : rows)
        lack = std::max(lack, need(caption) - (box->x() - caption->x()));
    if (lack <= 0)
        return;
    // One shift serves the whole column, so the box with the least to give sets the limit: with a
    // lack of 20 and a box 70 wide that keeps 55, the shift is 15. A box already narrower than
    // keep makes it 0.
    int shift = lack;
    for (const auto& [caption, box] : rows)
        shift = std::min(shift, std::max(0, box->width() - keep));
    for (const auto& [caption, box] : rows) {
        // The right edge stays where it was: what the box moves by, it loses in width.
        box->setGeometry(box->x() + shift, box->y(), box->width() - shift, box->height());
        const int room = box->x() - caption->x();
        if (need(caption) > room) {
            // Smaller down to 85 % of the size, then narrower: the height
            // of the line stays readable.
            const double scale = double(room - 2 * caption->frameWidth() - 2) /
                                 (need(caption) - 2 * caption->frameWidth() - 2);
            // The scale compares the text alone, without frame and spare pixels. At 0.95 the font
            // size does it all; at 0.6 the size stops at 0.85 and the stretch becomes int(100 *
            // 0.6 / 0.85) = 70, with 50 as the floor.
            const double size = std::max(0.85, scale);
            // A font set in pixels reports a point size of -1; its pixel size is scaled instead,
            // down to 1 at the lowest.
            QFont f = caption->font();
            if (f.pointSizeF() > 0)
                f.setPointSizeF(f.pointSizeF() * size);
            else
                f.setPixelSize(std::max(1, int(f.pixelSize() * size)));
            if (scale < size)
                f.setStretch(std::max(50, int(100 * scale / size)));
            caption->setFont(f);
        }
    }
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
    // The widgets must exist before the steps below place the window and fill the lists. A DbError
    // from LoadBowlList leaves the constructor, so no window comes to be, and openStatistics
    // reports it.
    build();

    // load
    printButton_->setEnabled(false);
    platform::LoadFormPos(settings_, kPlaceKey, this);
    balls::LoadBowlList(db_, ballLists_[0], ballLists_[1], balls::BallsMessages::statsNoBall());
    note_->setText(StatsMessages::ballDataNote());
}

ScoreCalc::~ScoreCalc() = default;

void ScoreCalc::build() {
    setWindowTitle(StatsMessages::windowTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(5985), px(7290));
    // Set before the controls are made: makeRoom measures captions with the font they have at that
    // moment.
    setFont(gothicFont(9));

    buildDates();
    buildRates();
    buildTotals();
    buildButtons();
    buildOptions();

    note_ = makeLabel(this, place(90, 6435, 5775, 780), {}, nullptr, false);
    note_->setWordWrap(true);
}

// Each row of the table names its box, so the arrays are filled by enum value whatever the row
// order; that order is also the Tab order. Each caption starts a little before its box ends (675
// against 104 + 611 = 715 for the start year) and, made later, would cover the box's edge if the
// boxes were not raised at the end.
void ScoreCalc::buildDates() {
    struct DatePart {
        DateBox box;
        int boxLeft, boxWidth, captionLeft, captionWidth;
    };
    // left to right: start year, month, day ～ end year, month, day
    const DatePart parts[kDateBoxes] = {
        {kStartYearBox, 104, 611, 675, 405},   {kStartMonthBox, 1035, 429, 1440, 525},
        {kStartDayBox, 1800, 429, 2205, 1290}, {kEndYearBox, 2985, 611, 3555, 405},
        {kEndMonthBox, 3915, 429, 4320, 435},  {kEndDayBox, 4680, 429, 5085, 435},
    };
    const QFont gothic = gothicFont(12);
    for (const DatePart& d : parts) {
        dateBoxes_[d.box] = makeEdit(this, place(d.boxLeft, 90, d.boxWidth, 300), kDateBoxLength,
                                     NumberBox::Chars::Digits);
        QLabel* l = makeLabel(this, place(d.captionLeft, 90, d.captionWidth, 300),
                              StatsMessages::dateCaption(d.box), &kYellow, true);
        l->setFont(gothic);
        dateCaptions_[d.box] = l;
    }
    // Captions lie beneath the boxes they touch.
    for (QLineEdit* e : dateBoxes_)
        e->raise();
}

void ScoreCalc::buildRates() {
    ratesFrame_ = new platform::FrameBox(StatsMessages::ratesFrame(), this);
    ratesFrame_->setGeometry(place(78, 468, 3679, 3809));
    ratesHeader_ = makeLabel(ratesFrame_, place(945, 315, 2400, 330), StatsMessages::ratesHeader(),
                             &kPink, true);
    const QFont courier = rateFont();
    for (std::size_t p = 0; p < kPinRows; ++p) {
        // Rows are 325 twips high but only 312 apart, so neighbours overlap by 13. Row 0 starts at
        // 520, above the header's foot at 315 + 330 = 645, and row 1 at 832.
        const int top = 520 + 312 * static_cast<int>(p);
        pinCaptions_[p] = makeLabel(ratesFrame_, place(78, top, 871, 325),
                                    StatsMessages::pinCaption(p), &kPink, true);
        rateLines_[p] = makeLabel(ratesFrame_, place(949, top, 2400, 325), {}, &kWhite, true);
        rateLines_[p]->setFont(courier);
    }
}

void ScoreCalc::buildTotals() {
    totalsFrame_ = new platform::FrameBox(StatsMessages::totalsFrame(), this);
    totalsFrame_->setGeometry(place(3825, 495, 2055, 2010));
    for (std::size_t k = 0; k < kTotalRows; ++k) {
        const auto row = static_cast<TotalRow>(k);
        const int top = 312 + 312 * static_cast<int>(k);
        // The caption reaches 80 + 1313 = 1393, but the value starts at 910 and, made later, lies
        // on top. The caption can therefore use only 830 twips, which is the space makeRoom
        // checks.
        totalCaptions_[row] = makeLabel(totalsFrame_, place(80, top, 1313, 325),
                                        StatsMessages::totalCaption(row), &kPeach, true);
        QLabel* value = makeLabel(totalsFrame_, place(910, top, 1050, 325), {}, &kWhite, true);
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        totalValues_[row] = value;
    }
    std::vector<std::pair<QLabel*, QWidget*>> rows;
    for (std::size_t k = 0; k < kTotalRows; ++k)
        rows.emplace_back(totalCaptions_[k], totalValues_[k]);
    // A value keeps room for seven digits: the pins of 30,000 perfect games.
    makeRoom(rows, totalValues_[0]->fontMetrics().horizontalAdvance(QStringLiteral("9999999")) + 6);
}

void ScoreCalc::buildButtons() {
    startButton_ = makeButton(this, place(3825, 2565, 2010, 375), StatsMessages::startButton());
    printButton_ = makeButton(this, place(3960, 3240, 1005, 375), StatsMessages::printButton());
    printButton_->setVisible(false);
    closeButton_ = makeButton(this, place(4860, 3870, 1005, 375), StatsMessages::closeButton());
    connect(startButton_, &QPushButton::clicked, this, [this] { startCalculation(); });
    connect(printButton_, &QPushButton::clicked, this, [this] { askToPrint(); });
    // This goes through done, so the button closes nothing while a calculation runs.
    connect(closeButton_, &QPushButton::clicked, this, [this] { close(); });
    analysisButton_ = new AnalysisButton(this, place(3825, 3870, 1005, 375), db_, settings_, ui_);
}

void ScoreCalc::buildOptions() {
    optionsFrame_ = new platform::FrameBox(StatsMessages::optionsFrame(), this);
    optionsFrame_->setGeometry(place(90, 4320, 5775, 2040));
    useOptions_ = new QCheckBox(StatsMessages::useOptions(), optionsFrame_);
    useOptions_->setGeometry(place(135, 225, 2400, 180));
    // The box is only 12 pixels high: a smaller tick box keeps all of it.
    useOptions_->setStyle(new SmallIndicatorStyle(useOptions_->height() - 2, useOptions_));

    struct OptionRow {
        OptionBox box;
        int captionLeft, captionTop, boxLeft, boxTop, boxWidth;
        QString caption;
    };
    // Puts caption and box at the box's enum value in their arrays. The two weight boxes take
    // digits and a point; the others take free text up to optionBoxLength. The order of the calls
    // and of the lists between them sets the Tab order.
    const auto addRow = [this](const OptionRow& o) {
        optionCaptions_[o.box] =
            makeLabel(optionsFrame_, place(o.captionLeft, o.captionTop, 1365, 285), o.caption,
                      nullptr, false);
        const bool weight = o.box == kLowWeightBox || o.box == kHighWeightBox;
        optionBoxes_[o.box] = makeEdit(
            optionsFrame_, place(o.boxLeft, o.boxTop, o.boxWidth, 285), optionBoxLength(o.box),
            weight ? std::optional(NumberBox::Chars::DigitsAndPoint) : std::nullopt);
    };
    addRow({kGameAttributeBox, 135, 495, 1170, 450, 915, StatsMessages::gameAttribute()});
    firstBallCaption_ = makeLabel(optionsFrame_, place(135, 945, 2670, 285),
                                  StatsMessages::firstBall(), nullptr, false);
    ballLists_[0] = new QComboBox(optionsFrame_);
    ballLists_[0]->setGeometry(place(90, 1125, 2895, 300));
    secondBallCaption_ = makeLabel(optionsFrame_, place(135, 1440, 2670, 285),
                                   StatsMessages::secondBall(), nullptr, false);
    ballLists_[1] = new QComboBox(optionsFrame_);
    ballLists_[1]->setGeometry(place(90, 1620, 2895, 300));
    addRow({kShellBox, 2520, 180, 3465, 135, 1860, StatsMessages::shell()});
    addRow({kBallAttributeBox, 2520, 495, 3465, 450, 1860, StatsMessages::ballAttribute()});
    addRow({kMakerBox, 2520, 810, 3465, 765, 2220, StatsMessages::maker()});
    addRow({kLowWeightBox, 3240, 1170, 3375, 1440, 915, StatsMessages::weight()});
    addRow({kHighWeightBox, 4365, 1485, 4635, 1440, 915, StatsMessages::weightTo()});
    // These three boxes share a left edge at 3465, so they must move together. The shell box gives
    // up at most a quarter of its width: at 15 twips to the pixel it is 124 wide and keeps 93,
    // which limits the shift to 31.
    std::vector<std::pair<QLabel*, QWidget*>> right;
    for (OptionBox b : {kShellBox, kBallAttributeBox, kMakerBox})
        right.emplace_back(optionCaptions_[b], optionBoxes_[b]);
    makeRoom(right, optionBoxes_[kShellBox]->width() * 3 / 4);
}

// Copies the texts as they stand, without checking or converting them. The option texts go along
// even when useOptions is false, and the balls are passed by their shown text, not by list index.
StatsRequest ScoreCalc::request(bool useOptions) const {
    StatsRequest r;
    for (std::size_t i = 0; i < kDateBoxes; ++i)
        r.dateBoxes[i] = dateBoxes_[i]->text();
    for (std::size_t i = 0; i < kOptionBoxes; ++i)
        r.optionBoxes[i] = optionBoxes_[i]->text();
    r.useOptions = useOptions;
    r.ball1Text = ballLists_[0]->currentText();
    r.ball2Text = ballLists_[1]->currentText();
    return r;
}

// A start that arrives while a calculation runs is dropped, not queued.
void ScoreCalc::startCalculation() {
    if (calculating_)
        return;
    calculate(useOptions_->isChecked());
}

void ScoreCalc::calculate(bool useOptions) {
    printButton_->setEnabled(false);
    dateBoxes_[kStartYearBox]->setFocus();
    // Read once before the run, so that the calculation and the analysis button work from the same
    // texts even if a box changes meanwhile.
    const StatsRequest req = request(useOptions);

    analysisButton_->calculationStarting(req);
    CalcProgress progress(this, progressDelayMs_);
    StatsOutcome out;
    // While this is set, done refuses to close the window, so it has to be cleared before anything
    // further down can ask for that.
    calculating_ = true;
    try {
        out = calculateStats(db_, req, [&progress](std::int64_t rows) { return progress(rows); });
    } catch (const platform::DbError& e) {
        // The flag is cleared and the progress dialog closed here too, before the user is told, so
        // that the message does not compete with the dialog. The labels keep the results of the
        // last run that succeeded.
        calculating_ = false;
        progress.close();
        progressShown_ = progress.shown();
        analysisButton_->calculationFailed();
        ui_.message(e.text());
        dateBoxes_[kStartYearBox]->setFocus();
        return;
    }
    calculating_ = false;
    progress.close();
    // Copied now because progress ends with this call, while progressShown() may be asked later.
    progressShown_ = progress.shown();
    analysisButton_->calculated(out, req);
    showOutcome(out);
}

// The result is read for Done alone. A refusal, no data or an overflow also leaves the labels and
// tallies of the last successful run in place.
void ScoreCalc::showOutcome(const StatsOutcome& out) {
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
    // This comes after the main answer and without a beep, also when that answer was a refusal:
    // with skipped = 3, a good run first fills in its figures and then shows the message. A
    // cancelled run says nothing.
    if (out.status != StatsOutcome::Status::Cancelled && out.skipped > 0)
        tell({out.skippedMessage(), false});
}

// The tallies and the result labels are written together and nowhere else, so counters() and
// pinRate() match the figures on display.
void ScoreCalc::showResult(const StatsResult& r) {
    counters_ = r.counters;
    pinRate_ = r.rates;
    for (std::size_t p = 0; p < kPinRows; ++p)
        rateLines_[p]->setText(r.rateLines[p]);
    for (std::size_t k = 0; k < kTotalRows; ++k)
        totalValues_[k]->setText(r.totalText(static_cast<TotalRow>(k)));
}

// The focus is set last, after the message, so that typing continues at the start year.
void ScoreCalc::tell(const StatsMessage& m) {
    if (m.beep)
        ui_.beep();
    ui_.message(m.text);
    dateBoxes_[kStartYearBox]->setFocus();
}

void ScoreCalc::askToPrint() {
    if (!ui_.ask(StatsMessages::printQuestion(), platform::Ui::Icon::Question))
        return;
    // Printing was never built: the pointer shows the wait state and returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
}

// QDialog leads close(), the title bar's close button and reject() through here, so one check
// covers them all. A close refused during a calculation is forgotten, not carried out later.
void ScoreCalc::done(int r) {
    if (calculating_)
        return; // a calculation finishes before the window goes
    // Done once even if this method is called again, and before QDialog::done hides the window
    // whose place is being saved.
    if (!closed_) {
        closed_ = true;
        analysisButton_->stopAnalysis();
        platform::SaveFormPos(settings_, kPlaceKey, this);
    }
    QDialog::done(r);
}

// QDialog would take Escape as a rejection and Enter as a click on a default button; both are
// replaced. Enter clicks the push button that has the focus, if enabled; from a text box the cast
// gives null and the key is merely swallowed.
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

void ScoreCalc::setShowGame(ShowGame showGame) {
    // An empty showGame is passed on as empty: wrapped in the lambda below, it would look like one
    // that can be called.
    if (!showGame) {
        analysisButton_->setShowGame({});
        return;
    }
    analysisButton_->setShowGame([this, showGame](const QString& date, qint64 no) {
        // Closing hides the window and lets exec end, but openStatistics destroys the object only
        // after exec has returned, so the captured showGame is still alive for the next call.
        close();
        showGame(date, no);
    });
}

void openStatistics(QWidget* parent, platform::Database& db, platform::Settings& settings,
                    platform::Ui& ui, ShowGame showGame) {
    // Held by a unique_ptr although it has a parent: the window is destroyed when this function
    // returns instead of lingering as a child until the parent goes.
    std::unique_ptr<ScoreCalc> w;
    try {
        w = std::make_unique<ScoreCalc>(db, settings, ui, parent);
    } catch (const platform::DbError& e) {
        ui.message(e.text());
        return;
    }
    // Has to come before exec, which returns only once the window has closed.
    w->setShowGame(std::move(showGame));
    // Closing is the only way out of the window; there is nothing to accept.
    const int closedBy = w->exec();
    Q_UNUSED(closedBy);
}

} // namespace pinvora::stats
