#include "sheet/widgets/GameScore.h"

#include "records/core/Context.h"

#include "balls/widgets/BallCombos.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/FrameBox.h"
#include "platform/widgets/WindowPlacement.h"
#include "records/core/GameRecord.h"
#include "resources/Bitmaps.h"
#include "scoring/core/ScoreText.h"
#include "sheet/core/SheetLayout.h"
#include "sheet/core/SheetMessages.h"
#include "sheet/widgets/KeyList.h"
#include "sheet/widgets/RackPins.h"
#include "sheet/widgets/SheetControls.h"
#include "sheet/widgets/SheetWidgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

namespace pinvora::sheet {

using scoring::kPins;
using scoring::kRacks;

namespace {
const QString kPlacementKey = QStringLiteral("GameScore"); // the window's settings key
} // namespace

GameScore::GameScore(platform::Database& db, platform::Settings& settings, platform::Ui& ui,
                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      db_(db), settings_(settings), ui_(ui), c_(std::make_unique<SheetControls>()) {
    setWindowTitle(SheetMessages::windowTitle());
    setWindowIcon(resources::programIcon());
    setFont(platform::gothicFont(9));
    setFixedSize(kClientWidth, kClientHeight);

    c_->build(this, [this](int maxLength) { return numberBox(maxLength); });
    c_->setEntryKeysTip(SheetMessages::entryKeys());
    connectRacks();
    connectButtons();
    connectHandicapRule();
    // The frames show a throw's ball where it differs from the lists.
    for (QComboBox* list : c_->combo1)
        connect(list, &QComboBox::currentIndexChanged, this, [this] { showContext(); });
    // The window's key rule sees every key first, whichever control has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // A click on the racks takes the focus from a text box: keys then type balls.
    setFocusPolicy(Qt::ClickFocus);

    // Load: position first, then the ball lists, then the score strip.
    platform::LoadFormPos(settings_, kPlacementKey, this);
    LoadBowlList();
    c_->layoutStrip();
    showEntry();
    // Rack 1 is drawn as the current ball, so typing goes there first; the
    // date stays a click or a Tab away.
    focusRacks();
}

// Defined here because the header only declares SheetControls, and unique_ptr needs the complete
// type to delete it.
GameScore::~GameScore() = default;

void GameScore::connectRacks() {
    for (int j = 0; j < kRacks; ++j) {
        connect(c_->racks[j], &RackPins::pinClicked, this,
                [this, j](int pin) { pinClicked(j, pin); });
        // toggled also fires when code changes the box, not just on a click; showRack therefore
        // blocks the box's signals while it draws.
        connect(c_->check1[j], &QCheckBox::toggled, this,
                [this, j](bool on) { foulCommand(j, on); });
        connect(c_->command3[j], &QPushButton::clicked, this, [this, j] { spareCommand(j); });
        connect(c_->command2[j], &QPushButton::clicked, this, [this, j] { strikeCommand(j); });
    }
    // Whatever the handicap box shows is what the next calculation reads.
    connect(c_->text1[kHandicapBox], &QLineEdit::textChanged, this,
            [this](const QString& text) { model_.setHandicap(text.toStdString()); });
}

void GameScore::connectButtons() {
    connect(button(SheetButton::Calculate), &QPushButton::clicked, this, [this] { CalcScore(); });
    connect(button(SheetButton::Clear), &QPushButton::clicked, this, [this] { clearCommand(); });

    const std::pair<SheetButton, std::function<void()> SheetCommands::*> routed[] = {
        {SheetButton::Register, &SheetCommands::registerGame},
        {SheetButton::Delete, &SheetCommands::deleteGame},
        {SheetButton::Next, &SheetCommands::next},
        {SheetButton::Previous, &SheetCommands::previous},
        {SheetButton::Search, &SheetCommands::search},
        {SheetButton::Stats, &SheetCommands::stats},
        {SheetButton::About, &SheetCommands::about},
        {SheetButton::DbSet, &SheetCommands::dbSet},
        {SheetButton::BallRegister, &SheetCommands::ballRegister},
        {SheetButton::LeagueBook, &SheetCommands::leagueBook},
        {SheetButton::Bowler, &SheetCommands::bowler},
        {SheetButton::TeamNight, &SheetCommands::teamNight},
        {SheetButton::History, &SheetCommands::history},
    };
    // (The next game has no button: its keys run commands_.nextGame.)
    for (const auto& [which, member] : routed) {
        connect(button(which), &QPushButton::clicked, this,
                [this, member] { runCommand(commands_.*member); });
    }
}

void GameScore::setCommands(SheetCommands commands) {
    commands_ = std::move(commands);
}

void GameScore::setBookOwner(const QString& name) {
    c_->bookOwner->setText(SheetMessages::whoseBook(name));
}

QLabel* GameScore::bookOwner() const {
    return c_->bookOwner;
}

void GameScore::setHandicapRule(HandicapRule rule) {
    handicapRule_ = std::move(rule);
}

void GameScore::connectHandicapRule() {
    connect(c_->text6, &QLineEdit::textEdited, this, [this] { fillHandicap(); });
    connect(c_->text5, &QLineEdit::textEdited, this, [this] { fill_.newGame(); });
    connect(c_->text1[kHandicapBox], &QLineEdit::textEdited, this, [this] {
        fill_.typedByHand();
        markHandicap();
    });
}

std::optional<RuleHandicap> GameScore::ruleFor(const QString& attribute, const QString& year,
                                               const QString& month, const QString& day) {
    const std::optional<QString> date = records::dateKey(year, month, day);
    if (!handicapRule_ || !date)
        return std::nullopt;
    try {
        return handicapRule_(attribute, *date);
    } catch (const platform::DbError& e) {
        ui_.message(e.text());
        return std::nullopt;
    }
}

// The attribute typed: the rule's handicap goes into the box as typed.
void GameScore::fillHandicap() {
    const auto rule =
        ruleFor(c_->text6->text(), c_->text2->text(), c_->text3->text(), c_->text4->text());
    if (const auto text = fill_.apply(rule))
        c_->text1[kHandicapBox]->setText(QString::fromStdString(*text));
    markHandicap();
}

void GameScore::markHandicap() {
    QLineEdit* box = c_->text1[kHandicapBox];
    QPalette pal = box->palette();
    pal.setColor(QPalette::Text,
                 fill_.source() ? QColor(0, 90, 200) : palette().color(QPalette::Text));
    box->setPalette(pal);
    box->setToolTip(fill_.source().value_or(QString()));
}

void GameScore::runCommand(const std::function<void()>& command) {
    if (!command)
        return;
    // An exception must not leave a slot; the user learns what failed.
    try {
        command();
    } catch (const platform::DbError& e) {
        ui_.message(e.text());
    } catch (const std::exception& e) {
        ui_.message(QString::fromLocal8Bit(e.what()));
    }
}

void GameScore::LoadBowlList() {
    balls::LoadBowlList(db_, c_->combo1[0], c_->combo1[1], balls::BallsMessages::sheetNoBall());
}

// ---------------------------------------------------------------------------
// Pin entry

void GameScore::pinClicked(int rack, int pin) {
    // The button has advanced itself; the model's rule decides what it shows.
    model_.clickPin(rack, pin);
    // Under a ticked foul box a standing pin goes straight to the second ball, so the button is
    // set from the model and not left at its own next state.
    c_->racks[rack]->setState(pin, model_.pinState(rack, pin));
    showEntry();
}

void GameScore::strikeCommand(int rack) {
    model_.strike(rack);
    showRack(rack);
    showEntry();
}

void GameScore::spareCommand(int rack) {
    model_.spare(rack);
    showRack(rack);
    showEntry();
}

// Ticking stands the whole rack again, so the pins are redrawn along with the box. The marks and
// totals keep showing the last calculation.
void GameScore::foulCommand(int rack, bool ticked) {
    model_.setFoul(rack, ticked);
    showRack(rack);
    showEntry();
}

void GameScore::clearCommand() {
    model_.clear();
    showRacks();
    showResult();
    const QDate today = ui_.now().date();
    c_->text2->setText(today.toString(QStringLiteral("yyyy")));
    c_->text3->setText(today.toString(QStringLiteral("MM")));
    c_->text4->setText(today.toString(QStringLiteral("dd")));
    c_->text5->clear();
    context_.clear();
    restartEntry();
    focusRacks();
}

void GameScore::startNextGame(const QString& gameNo) {
    // As クリア, but the date stays and the number is the next one.
    model_.clear();
    context_.nextGame();
    showRacks();
    showResult();
    c_->text5->setText(gameNo);
    restartEntry();
    focusRacks();
}

void GameScore::focusRacks() {
    setFocus(Qt::OtherFocusReason);
}

void GameScore::showKeyList(bool withHint) {
    const bool first = !keyList_;
    if (first)
        keyList_ = new KeyList(this);
    keyList_->setHintShown(withHint);
    if (first) {
        // Beside the sheet, where the racks stay in sight.
        keyList_->adjustSize();
        const QScreen* on = screen();
        keyList_->move(keyListPlace(frameGeometry(), keyList_->frameGeometry().size(),
                                    on ? on->availableGeometry() : QRect()));
    }
    keyList_->show();
    keyList_->raise();
}

// ---------------------------------------------------------------------------
// Drawing the model

void GameScore::showRack(int rack) {
    for (int pin = 1; pin <= kPins; ++pin)
        c_->racks[rack]->setState(pin, model_.pinState(rack, pin));
    // Drawn, not clicked: the box's rule has run in the model already.
    const QSignalBlocker quiet(c_->check1[rack]);
    c_->check1[rack]->setChecked(model_.foul(rack));
}

void GameScore::showRacks() {
    for (int j = 0; j < kRacks; ++j)
        showRack(j);
}

void GameScore::showResult() {
    const auto& r = model_.result();
    // Before the first calculation there is nothing to draw, and the controls keep what they show.
    if (!r)
        return;
    for (int f = 0; f < scoring::kFrames; ++f) {
        c_->image1[f]->setGlyph(r->firstBallMark[f]);
        c_->image2[f]->setGlyph(r->secondBallMark[f]);
        c_->text1[f]->setText(QString::fromStdString(scoring::framePointsText(r->framePoints[f])));
    }
    // Frame 10's third mark has its own slot in image2, after the loop has filled one second-ball
    // mark for each frame.
    c_->image2[kThirdBallMark]->setGlyph(r->thirdBallMark);
    // Shows the number as the engine read it. If the text differs, textChanged writes it back to
    // the model, which already holds the same text, so nothing further changes.
    c_->text1[kHandicapBox]->setText(QString::fromStdString(model_.handicap()));
    c_->text1[kTotalBox]->setText(QString::fromStdString(scoring::totalText(r->total)));
}

// ---------------------------------------------------------------------------
// Calculation and the game's values

void GameScore::CalcScore() {
    // One pass from the model to the controls. No events are processed in
    // between, so a click cannot start a second calculation inside this one.
    model_.calculate();
    showResult();
}

records::SheetValues GameScore::sheetValues() const {
    records::SheetValues v;
    v.year = c_->text2->text();
    v.month = c_->text3->text();
    v.day = c_->text4->text();
    v.gameNo = c_->text5->text();
    v.game = model_.game();
    if (const auto& r = model_.result()) {
        v.score = r->score;
        v.total = r->total;
    }
    v.ball1Id = balls::ballIdFromItem(c_->combo1[0]->currentText());
    v.ball2Id = balls::ballIdFromItem(c_->combo1[1]->currentText());
    v.attribute = c_->text6->text();
    v.lanes = context_.lanes();
    v.racks = context_.racks(v.game, {v.ball1Id, v.ball2Id});
    return v;
}

void GameScore::selectBall(QComboBox* list, const QString& id) {
    // The no-ball item first; then the last item whose id matches. An empty
    // list (no balls registered) stays empty.
    if (list->count() == 0)
        return;
    // An id that no item carries leaves the no-ball item chosen. If items 2 and 5 both match, 5
    // wins because the loop does not stop at the first match.
    int chosen = 0;
    for (int i = 1; i < list->count(); ++i) {
        if (balls::ballIdFromItem(list->itemText(i)) == id)
            chosen = i;
    }
    list->setCurrentIndex(chosen);
}

void GameScore::showStoredGame(const records::StoredGame& game) {
    // Foul boxes, handicap, pins in the loading order; then calculated. A
    // game of a rule's is shown with the rule's handicap.
    scoring::Game shown = records::toEngineGame(game);
    fill_.newGame();
    if (const auto text = fill_.apply(ruleFor(game.attribute, game.year, game.month, game.day)))
        shown.handicap = *text;
    model_.load(shown);

    c_->text2->setText(game.year);
    c_->text3->setText(game.month);
    c_->text4->setText(game.day);
    c_->text5->setText(game.gameNo);
    selectBall(c_->combo1[0], game.ball1Id.trimmed());
    selectBall(c_->combo1[1], game.ball2Id.trimmed());
    c_->text6->setText(game.attribute);
    context_.load(game.racks, game.lanes, model_.game());
    showRacks();
    showResult();
    markHandicap();
    restartEntry();
    focusRacks();
}

void GameScore::closeEvent(QCloseEvent* event) {
    // A game on the sheet that is not registered is not lost without a word.
    if (commands_.mayClose && !commands_.mayClose()) {
        event->ignore();
        return;
    }
    platform::SaveFormPos(settings_, kPlacementKey, this);
    event->accept();
}

// ---------------------------------------------------------------------------
// Controls

QLineEdit* GameScore::box(SheetBox which) const {
    switch (which) {
    case SheetBox::Year:
        return c_->text2;
    case SheetBox::Month:
        return c_->text3;
    case SheetBox::Day:
        return c_->text4;
    case SheetBox::GameNumber:
        return c_->text5;
    case SheetBox::Attribute:
        return c_->text6;
    case SheetBox::Handicap:
        return c_->text1[kHandicapBox];
    case SheetBox::Total:
        return c_->text1[kTotalBox];
    }
    // Reached only by a value that is not one of the enumerators.
    return nullptr;
}

QLineEdit* GameScore::pointsBox(int frame) const {
    // text1 also holds the handicap and total boxes, so the limit is the number of frames and not
    // the array's size. Out of range gives null, unlike the accessors below that use at() and
    // throw.
    return frame >= 0 && frame < scoring::kFrames ? c_->text1[frame] : nullptr;
}

QPushButton* GameScore::button(SheetButton which) const {
    // The enumerator's value is the index, so SheetButton and the places in command must change
    // together.
    return c_->command.at(static_cast<int>(which));
}

QComboBox* GameScore::ballList(int which) const {
    return c_->combo1.at(which);
}

RackPins* GameScore::rackPins(int rack) const {
    return c_->racks.at(rack);
}

QCheckBox* GameScore::foulBox(int rack) const {
    return c_->check1.at(rack);
}

QPushButton* GameScore::strikeButton(int rack) const {
    return c_->command2.at(rack);
}

QPushButton* GameScore::spareButton(int rack) const {
    return c_->command3.at(rack);
}

MarkPicture* GameScore::ballMark(int frame, int ball) const {
    // Ball 2 exists in frame 10 alone: frame 9 with ball 2 gives the third mark, frame 8 with ball
    // 2 gives null.
    if (frame < 0 || frame >= scoring::kFrames || ball < 0 || ball > 2 ||
        (ball == 2 && frame != scoring::kFrames - 1))
        return nullptr;
    if (ball == 0)
        return c_->image1[frame];
    return c_->image2[ball == 2 ? kThirdBallMark : frame];
}

QFrame* GameScore::stripBox(int frame) const {
    return c_->shape1.at(frame);
}

QGroupBox* GameScore::pinBox(int frame) const {
    return c_->frame1.at(frame);
}

QGroupBox* GameScore::legend() const {
    return c_->frame2;
}

QLabel* GameScore::legendText(int i) const {
    return c_->label2.at(i);
}

} // namespace pinvora::sheet
