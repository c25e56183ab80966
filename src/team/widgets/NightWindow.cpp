/*
 * Runs a team's evening of bowling from the keyboard: NightEntry holds the bowlers and the rules,
 * and the window passes keys and clicks to it and redraws. Keys go through windowKey(), clicks on
 * a name or strip through eventFilter(), and both end in refresh() after changing the night.
 * refresh() compares each bowler's row with what was last drawn and repaints the strip only on a
 * difference; the racks show the current bowler. openTeamNight() chooses team and date, opens the
 * night and keeps it alive while the window runs.
 */
#include "team/widgets/NightWindow.h"

#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "resources/Bitmaps.h"
#include "scoring/core/ScoreText.h"
#include "sheet/widgets/EntryKeys.h"
#include "sheet/widgets/KeyList.h"
#include "sheet/widgets/RackPins.h"
#include "sheet/widgets/SheetControls.h"
#include "sheet/widgets/SheetWidgets.h"
#include "team/core/NightEntry.h"
#include "team/core/Team.h"
#include "team/core/TeamMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolTip>
#include <QVBoxLayout>

namespace pinvora::team {

namespace {

using M = TeamMessages;

// The widths hang together: a frame is two mark cells (2 x 17 = 34) and the tenth is three (3 x 17
// = 51). Change kMarkSize and both must follow, or the cells no longer fill their frame.
constexpr int kFrameWidth = 34, kTenthWidth = 51, kTotalWidth = 64, kStripHeight = 44;
constexpr int kMarkSize = 17;
constexpr int kRackWidth = 68, kRackHeight = 140;

int frameLeft(int f) {
    return f * kFrameWidth;
}

// The glyph of a ball's mark drawn in its cell, as the sheet's pictures are.
void drawMark(QPainter& p, const QRect& cell, int glyph) {
    const QPixmap pm = resources::markGlyph(glyph);
    if (pm.isNull())
        return;
    // Scaled to fit the cell less two pixels, so the glyph stays inside the cell's border, with
    // its proportions kept.
    const QSize s = pm.size().scaled(cell.size() - QSize(2, 2), Qt::KeepAspectRatio);
    p.drawPixmap(QRect(cell.center() - QPoint(s.width() / 2, s.height() / 2), s), pm);
}

} // namespace

// ---------------------------------------------------------------- the strip

NightStrip::NightStrip(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
}

QSize NightStrip::sizeHint() const {
    // Nine frames, the tenth and the total: 306 + 51 + 64 = 421 pixels. One more is added each way
    // because drawRect() puts its right and bottom lines just outside the rectangle's size.
    return {frameLeft(9) + kTenthWidth + kTotalWidth + 1, kStripHeight + 1};
}

// Keeps the pointer, not a copy, and paintEvent() reads through it later, so the bowler must
// outlive the strip's last paint. Null leaves the strip blank.
void NightStrip::show(const NightBowler* bowler, bool current) {
    bowler_ = bowler;
    current_ = current;
    update();
}

void NightStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!bowler_)
        return;
    const auto& result = bowler_->sheet.result();
    // The ball to highlight; it stays empty for bowlers whose turn it is not, so one strip at most
    // shows it.
    const std::optional<sheet::StripBall> now =
        current_ ? sheet::stripBall(bowler_->sheet, bowler_->entry.position()) : std::nullopt;
    const int framesDone = bowler_->frame();
    const int half = kStripHeight / 2;
    p.setFont(platform::gothicFont(9));
    for (int f = 0; f < scoring::kFrames; ++f) {
        const int w = f == scoring::kFrames - 1 ? kTenthWidth : kFrameWidth;
        const QRect box(frameLeft(f), 0, w, kStripHeight);
        const int balls = f == scoring::kFrames - 1 ? 3 : 2;
        for (int b = 0; b < balls; ++b) {
            // Cells are counted back from the frame's right edge; QRect::right() is left + width -
            // 1, hence the + 1. In the tenth, 306 + 51 = 357, so its cells start at 306, 323 and
            // 340.
            const QRect cell(box.right() + 1 - (balls - b) * kMarkSize, 0, kMarkSize, half);
            if (now && *now == sheet::StripBall{f, b})
                p.fillRect(cell, sheet::kCurrentBallColour);
            p.drawRect(cell);
            // The background and border are drawn for unbowled balls too; just the mark is held
            // back.
            if (!result || !bowler_->bowled({f, b}))
                continue;
            const int glyph = b == 0   ? result->firstBallMark[f]
                              : b == 1 ? result->secondBallMark[f]
                                       : result->thirdBallMark;
            drawMark(p, cell, glyph);
        }
        p.drawRect(box);
        // Points appear for frames before the one the bowler has reached: with frame() at 3,
        // indexes 0 to 2 get a figure.
        if (result && f < framesDone)
            p.drawText(box.adjusted(0, half, 0, 0), Qt::AlignCenter,
                       QString::fromStdString(scoring::framePointsText(result->framePoints[f])));
    }
    const QRect total(frameLeft(9) + kTenthWidth, 0, kTotalWidth, kStripHeight);
    p.drawRect(total);
    if (result) {
        const scoring::StripTexts t = scoring::stripTexts(*result);
        p.drawText(total.adjusted(0, 0, 0, -half), Qt::AlignCenter,
                   QString::fromStdString(t.handicap));
        // The handicap shows from the start, but the total stays blank until the game is complete,
        // so a running sum is not taken for a result.
        p.drawText(total.adjusted(0, half, 0, 0), Qt::AlignCenter,
                   QString::fromStdString(bowler_->complete() ? t.total : std::string()));
    }
}

// ---------------------------------------------------------------- the window

NightWindow::NightWindow(NightEntry& night, platform::Ui& ui, QWidget* parent)
    : QDialog(parent), night_(night), ui_(ui), racksCaption_(new QLabel(this)),
      register_(new QPushButton(M::registerButton(), this)),
      nextGame_(new QPushButton(M::nextGameButton(), this)),
      wholeGame_(new QCheckBox(M::wholeGameBox(), this)),
      keys_(new QPushButton(M::keysButton(), this)),
      close_(new QPushButton(M::closeButton(), this)) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(platform::gothicFont(9));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < night_.count(); ++i) {
        // The empty last field means nothing is drawn yet, which makes the first refreshRow() fill
        // in the whole row.
        Row r{new QLabel(this), new NightStrip(this), new QLabel(this), std::nullopt};
        r.caption->setMinimumWidth(170);
        r.status->setMinimumWidth(220);
        r.status->setWordWrap(true);
        // Labels and strips have no click handling of their own here; the filter hands their mouse
        // presses to eventFilter().
        r.caption->installEventFilter(this);
        r.strip->installEventFilter(this);
        grid->addWidget(r.caption, i, 0);
        grid->addWidget(r.strip, i, 1);
        grid->addWidget(r.status, i, 2);
        rows_.push_back(r);
    }
    layout->addLayout(grid);
    layout->addWidget(racksCaption_);

    auto* racks = new QWidget(this);
    racks->setFixedSize(kRackWidth * scoring::kRacks, kRackHeight);
    const std::array<QRect, scoring::kPins> places = sheet::rackPinPlaces();
    for (int j = 0; j < scoring::kRacks; ++j) {
        auto* rack = new sheet::RackPins(racks);
        std::array<QRect, scoring::kPins> at;
        // The racks share one parent widget, so the pin places of a single rack are shifted along
        // it: rack 2 moves 2 x 68 + 2 = 138 pixels right and 4 down.
        for (int p = 0; p < scoring::kPins; ++p)
            at[p] = places[p].translated(j * kRackWidth + 2, 4);
        rack->setPlaces(at);
        rack->setAttribute(Qt::WA_TransparentForMouseEvents); // the keys type the balls
        racks_.push_back(rack);
    }
    layout->addWidget(racks);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {register_, nextGame_, keys_})
        buttons->addWidget(b);
    buttons->addWidget(wholeGame_);
    buttons->addStretch();
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    // Ties the window to the layout's size hint, so it follows the content and can't be resized by
    // hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The keys stay with the window: no control takes the focus.
    for (QWidget* w : {static_cast<QWidget*>(register_), static_cast<QWidget*>(nextGame_),
                       static_cast<QWidget*>(keys_), static_cast<QWidget*>(close_),
                       static_cast<QWidget*>(wholeGame_)})
        w->setFocusPolicy(Qt::NoFocus);
    // An Enter that windowKey() does not take goes on to QDialog, which would click a default
    // button.
    for (QPushButton* b : {register_, nextGame_, keys_, close_})
        b->setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(register_, &QPushButton::clicked, this, [this] { registerGames(); });
    connect(nextGame_, &QPushButton::clicked, this, [this] { nextGame(); });
    connect(keys_, &QPushButton::clicked, this, [this] { showKeyList(); });
    connect(close_, &QPushButton::clicked, this, &NightWindow::reject);
    connect(wholeGame_, &QCheckBox::toggled, this, [this](bool on) {
        night_.setWholeGame(on);
        refresh();
    });
    refresh();
}

NightWindow::~NightWindow() = default;

// Called after each action, refused ones included, so the screen follows night_ and no caller has
// to know what changed.
void NightWindow::refresh() {
    setWindowTitle(M::teamNightTitle(night_.teamName(), night_.date(), night_.gameOfNight()));
    for (int i = 0; i < night_.count(); ++i)
        refreshRow(i);
    const NightBowler& b = night_.bowler(night_.current());
    racksCaption_->setText(b.name);
    const sheet::BallPosition at = b.entry.position();
    for (int j = 0; j < scoring::kRacks; ++j) {
        for (int pin = 1; pin <= scoring::kPins; ++pin) {
            racks_[std::size_t(j)]->setState(pin, b.sheet.pinState(j, pin));
            // Left invalid, meaning no wash, for pins outside the rack being bowled. Within it,
            // marked pins get their own colour and the others the current ball's.
            QColor wash;
            if (j == at.rack)
                wash = b.entry.marked(pin) ? sheet::kMarkedPinColour : sheet::kCurrentBallColour;
            racks_[std::size_t(j)]->setWash(pin, wash);
        }
    }
    // setChecked() would emit toggled when Ctrl+G has changed the setting, and that handler calls
    // refresh() again.
    const QSignalBlocker block(wholeGame_);
    wholeGame_->setChecked(night_.wholeGame());
}

// Skips the row when its snapshot equals the last one drawn. Whatever the strip or status shows
// must therefore come with a change in Drawn, or it stays stale. The game number is part of it
// because a new game can find a bowler at the same ball as before. A skipped row also keeps its
// old bowler pointer, so night_ must not move its bowlers.
void NightWindow::refreshRow(int i) {
    const NightBowler& b = night_.bowler(i);
    const sheet::BallPosition at = b.entry.position();
    const Drawn now{at.rack,        at.ball,   i == night_.current(),
                    b.registeredAs, b.problem, night_.gameOfNight()};
    Row& r = rows_[std::size_t(i)];
    if (r.drawn == now)
        return;
    // The caption is touched on the first draw and when the turn comes or goes; ball by ball it
    // stays as it is.
    if (!r.drawn || r.drawn->current != now.current) {
        r.caption->setText(M::bowlerCaption(i + 1, b.name, b.handicap));
        QFont f = r.caption->font();
        f.setBold(now.current);
        r.caption->setFont(f);
        // A label paints its palette's Window colour only with this on, so switching it off is
        // enough to remove the highlight.
        r.caption->setAutoFillBackground(now.current);
        QPalette pal = r.caption->palette();
        pal.setColor(QPalette::Window, sheet::kCurrentBallColour);
        r.caption->setPalette(pal);
    }
    r.strip->show(&b, now.current);
    // A registered game wins over a problem text; with neither, the status is blank.
    r.status->setText(b.registeredAs         ? M::registeredAs(*b.registeredAs)
                      : !b.problem.isEmpty() ? M::notRegistered(b.problem)
                                             : QString());
    r.drawn = now;
}

void NightWindow::showKeyList() {
    // Made at the first request and kept, so later calls just move it back beside the window and
    // show it.
    if (!keyList_)
        keyList_ = new sheet::KeyList(this, M::teamNightKeysTitle(), M::teamNightKeys());
    keyList_->move(frameGeometry().topRight() + QPoint(8, 0));
    keyList_->show();
}

void NightWindow::registerGames() {
    night_.registerGames(ui_);
    refresh();
}

void NightWindow::nextGame() {
    night_.nextGame(ui_);
    refresh();
}

// The Close button calls this, and QDialog sends Escape and the title bar's close button here too,
// so mayClose() can stop any of them and the window stays open.
void NightWindow::reject() {
    if (night_.mayClose(ui_))
        QDialog::reject();
}

// Returns true when the key was dealt with, even if the night refused it with a beep. The order
// matters: window commands are tried first, then entry keys, and isNextGame() sees just what those
// left over.
bool NightWindow::windowKey(QKeyEvent* key) {
    // The keypad flag is dropped so that keypad digits with Ctrl match the plain comparison below.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
        showKeyList();
        return true;
    }
    if (mods == Qt::ControlModifier) {
        if (key->key() == Qt::Key_S) {
            registerGames();
            return true;
        }
        if (key->key() == Qt::Key_N) {
            nextGame();
            return true;
        }
        if (key->key() == Qt::Key_G) {
            night_.setWholeGame(!night_.wholeGame());
            refresh();
            return true;
        }
        if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_6) {
            // The digit keys have consecutive codes, so Ctrl+1 gives bowler 0 and Ctrl+6 gives
            // bowler 5. A number that select() turns down, beeps.
            if (!night_.select(key->key() - Qt::Key_1))
                ui_.beep();
            refresh();
            return true;
        }
    }
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Shift+Tab arrives as Backtab and steps backwards. QWidget passes Tab to keyPressEvent()
        // only when the focus has nowhere to go, so this relies on the controls' NoFocus policy.
        night_.selectNext(key->key() == Qt::Key_Tab ? 1 : -1);
        refresh();
        return true;
    }
    if (const std::optional<sheet::EntryKey> entry = sheet::entryKeyOf(key)) {
        // A refused key explains itself in a tooltip just below the current bowler's strip; the
        // next accepted key hides it.
        if (!night_.press(*entry)) {
            ui_.beep();
            const QString why = night_.refusalText();
            NightStrip* strip = rows_[std::size_t(night_.current())].strip;
            QToolTip::showText(strip->mapToGlobal(QPoint(0, strip->height())), why, strip);
        } else {
            QToolTip::hideText();
        }
        refresh();
        return true;
    }
    if (sheet::isNextGame(key)) {
        nextGame();
        return true;
    }
    return false;
}

void NightWindow::keyPressEvent(QKeyEvent* event) {
    if (windowKey(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool NightWindow::eventFilter(QObject* watched, QEvent* event) {
    // A click on a bowler's name or strip gives them the ball.
    if (event->type() == QEvent::MouseButtonPress) {
        // Rows were added in the night's order, so the row index is the bowler's number for
        // select().
        for (int i = 0; i < int(rows_.size()); ++i) {
            if (watched == rows_[std::size_t(i)].caption ||
                watched == rows_[std::size_t(i)].strip) {
                if (!night_.select(i))
                    ui_.beep();
                refresh();
                // Ends the press here, so the label or strip never handles it.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- choosing

NightChooser::NightChooser(const QStringList& teams, const QString& date, platform::Ui& ui,
                           QWidget* parent)
    : QDialog(parent), ui_(ui), teams_(new QComboBox(this)), dateBox_(new QLineEdit(date, this)) {
    setWindowTitle(M::chooserTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(platform::gothicFont(9));
    teams_->addItems(teams);
    auto* form = new QFormLayout(this);
    form->addRow(M::chooserTeamCaption(), teams_);
    form->addRow(M::chooserDateCaption(), dateBox_);
    auto* start = new QPushButton(M::startButton(), this);
    auto* cancel = new QPushButton(M::cancelButton(), this);
    // Enter in the date box starts the night.
    start->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(start, &QPushButton::clicked, this, &NightChooser::accept);
    connect(cancel, &QPushButton::clicked, this, &NightChooser::reject);
}

QString NightChooser::team() const {
    return teams_->currentText();
}

// An unreadable date is told and the chooser stays open with the text as typed. date_ is set only
// on success, so it is to be read after exec() has returned Accepted.
void NightChooser::accept() {
    const std::optional<QString> d = nightDate(dateBox_->text());
    if (!d) {
        ui_.message(M::badNightDate(dateBox_->text()));
        return;
    }
    date_ = *d;
    QDialog::accept();
}

void openTeamNight(QWidget* parent, platform::Settings& settings, platform::Ui& ui,
                   const QString& sheetDate, const LentFile& sheetFile,
                   const QString& backupFolder) {
    const TeamStore store(settings);
    QStringList names;
    for (const Team& t : store.teams())
        names << t.name;
    // Told before the chooser opens, since it would have nothing to offer.
    if (names.isEmpty()) {
        ui.message(M::noTeams());
        return;
    }
    NightChooser chooser(names, sheetDate, ui, parent);
    if (chooser.exec() != QDialog::Accepted)
        return;
    // The chooser gives back a name, so the team is looked up again; if it isn't found, nothing
    // opens.
    const Team* team = store.find(chooser.team());
    if (!team)
        return;
    const std::unique_ptr<NightEntry> night =
        NightEntry::open(*team, chooser.date(), sheetFile, backupFolder, ui);
    if (!night)
        return;
    // Declared after night and so destroyed before it: the window holds a reference to the night
    // and its strips point at the bowlers.
    NightWindow w(*night, ui, parent);
    w.exec();
}

} // namespace pinvora::team
