#include "sheet/widgets/GameScore.h"

#include "balls/widgets/BallCombos.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/TextBoxes.h"
#include "platform/widgets/WindowPlacement.h"
#include "resources/Bitmaps.h"
#include "scoring/core/Engine.h"
#include "sheet/core/SheetLayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace pinvora::sheet {

using platform::BoxValidator;
using platform::NumberBox;

namespace {

QFont sheetFont(double points, bool bold = false) {
    return platform::gothicFont(points, bold);
}

void setBackground(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

struct TwipsPoint {
    int left, top;
};

// Pin places inside a pin box, pin 1 first; the racks of frame 10 stand side by side.
constexpr std::array<TwipsPoint, 10> kPinsFrames1to9{{{390, 1560},
                                                      {270, 1125},
                                                      {510, 1125},
                                                      {150, 675},
                                                      {390, 675},
                                                      {630, 675},
                                                      {30, 210},
                                                      {270, 210},
                                                      {510, 210},
                                                      {750, 210}}};
constexpr std::array<std::array<TwipsPoint, 10>, 3> kPinsFrame10{{
    {{{390, 1560},
      {270, 1125},
      {510, 1125},
      {135, 675},
      {360, 675},
      {600, 675},
      {30, 210},
      {270, 210},
      {510, 210},
      {750, 210}}},
    {{{1365, 1560},
      {1245, 1125},
      {1485, 1125},
      {1110, 675},
      {1350, 675},
      {1575, 675},
      {1020, 210},
      {1245, 210},
      {1485, 210},
      {1710, 210}}},
    {{{2340, 1560},
      {2220, 1125},
      {2460, 1125},
      {2070, 675},
      {2310, 675},
      {2550, 675},
      {1995, 210},
      {2220, 210},
      {2460, 210},
      {2685, 210}}},
}};
constexpr int kPinWidth = 270;
constexpr int kPinHeight = 480;

// Foul box, spare and strike buttons under each rack's pins: left of "F", of "／" and "×".
struct RackButtons {
    int foulLeft, commandLeft;
};
constexpr std::array<RackButtons, 3> kFrame10Buttons{{{26, 676}, {988, 1690}, {2002, 2678}}};
constexpr RackButtons kFrameButtons{26, 676};
constexpr int kFoulTop = 1794;
constexpr int kSpareTop = 1534;
constexpr int kStrikeTop = 1794;
constexpr int kCommandWidth = 300;
constexpr int kRowHeight = 247;

constexpr int kBoxTops[2] = {1800, 4020};
constexpr int kBoxLefts[6] = {45, 1125, 2190, 3240, 4290, 5340};
constexpr int kBoxWidth = 1065;
constexpr int kBoxHeight = 2080;
constexpr int kFrame10BoxWidth = 3133;

} // namespace

GameScore::GameScore(platform::Database& db, platform::Settings& settings, platform::Ui& ui,
                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      db_(db), settings_(settings), ui_(ui) {
    createControls();

    // Load: position first, then the ball lists, then the score strip.
    platform::LoadFormPos(settings_, QStringLiteral("GameScore"), this);
    LoadBowlList();
    layoutStrip();
}

GameScore::~GameScore() = default;

void GameScore::createControls() {
    setWindowTitle(QStringLiteral("GameScore"));
    setWindowIcon(resources::programIcon());
    setFont(sheetFont(9));
    setFixedSize(kClientWidth, kClientHeight);

    createTopRow();
    createStrip();
    createBallRow();
    createFrames();
    createLegend();
    createCommandColumn();

    // The window's key rule sees every key first, whichever control has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void GameScore::createTopRow() {
    // maxLength 0: no limit. The limits are kept by the edit check, which
    // never cuts what a stored game writes into a box.
    auto box = [this](int l, int t, int w, int h, int maxLength, bool digits) {
        QLineEdit* e = digits ? numberBox(maxLength) : new QLineEdit(this);
        e->setGeometry(twipsRect(l, t, w, h));
        if (!digits)
            e->setValidator(new BoxValidator(BoxValidator::AnyText, maxLength, e));
        return e;
    };
    auto label = [this](int l, int t, int w, int h, const QString& text) {
        auto* lb = new QLabel(text, this);
        lb->setGeometry(twipsRect(l, t, w, h));
        lb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return lb;
    };

    text2_ = box(78, 52, 611, 286, 4, true);
    label1_[0] = label(702, 52, 403, 299, QStringLiteral("年"));
    text3_ = box(1040, 52, 403, 286, 2, true);
    label1_[1] = label(1482, 52, 429, 299, QStringLiteral("月"));
    text4_ = box(1768, 52, 403, 286, 2, true);
    label1_[2] = label(2184, 52, 377, 299, QStringLiteral("日"));
    text5_ = box(2496, 52, 767, 286, 0, true);
    label1_[3] = label(3328, 52, 975, 273, QStringLiteral("ゲーム"));
    for (QLabel* l : label1_)
        l->setFont(sheetFont(12));
    label3_[2] = label(4140, 90, 1365, 285, QStringLiteral("ゲーム属性"));
    text6_ = box(5130, 45, 915, 285, 5, false);

    auto* dbSet = new QPushButton(QStringLiteral("DB Set"), this);
    dbSet->setGeometry(twipsRect(6120, 45, 735, 330));
    buttons_[10] = dbSet;
    auto* stats = new QPushButton(QStringLiteral("集計"), this);
    stats->setGeometry(twipsRect(6885, 45, 756, 324));
    buttons_[9] = stats;
}

void GameScore::createStrip() {
    // Created before the pictures and point boxes so that they lie beneath them.
    for (auto& shape : shape1_) {
        shape = new QFrame(this);
        shape->setFrameStyle(QFrame::Box | QFrame::Plain);
        shape->setLineWidth(1);
        setBackground(shape, Qt::white);
    }
    for (int i = 0; i < 10; ++i)
        image1_[i] = new MarkPicture(this);
    for (auto& image : image2_) {
        image = new MarkPicture(this);
        image->setFrameStyle(QFrame::Box | QFrame::Plain);
        image->setLineWidth(1);
    }
    for (int i = 0; i < 12; ++i) {
        QLineEdit* e = i == 10 ? numberBox(3) : new QLineEdit(this);
        e->setFrame(false);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFont(sheetFont(10.5, true));
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, Qt::white);
        e->setPalette(pal);
        e->setTextMargins(0, 0, 0, 0);
        if (i != 10) {
            // Points and the total are the calculation's: no typing, pasting or dropping.
            e->setReadOnly(true);
        }
        text1_[i] = e;
    }
}

void GameScore::createBallRow() {
    // Top-aligned: the lists below overlap the lower part of their captions.
    label3_[0] = new QLabel(QStringLiteral("使用ボール１"), this);
    label3_[0]->setGeometry(twipsRect(90, 1215, 2670, 285));
    label3_[1] = new QLabel(QStringLiteral("使用ボール２"), this);
    label3_[1]->setGeometry(twipsRect(3375, 1215, 2670, 285));
    for (int i = 0; i < 2; ++i)
        label3_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ballRegister = new WrapButton(QStringLiteral(" ボール     登録"), this);
    ballRegister->setGeometry(twipsRect(6705, 1215, 825, 465));
    buttons_[13] = ballRegister;

    combo1_[0] = new QComboBox(this);
    combo1_[0]->setGeometry(twipsRect(45, 1395, 3255, 300));
    combo1_[1] = new QComboBox(this);
    combo1_[1]->setGeometry(twipsRect(3330, 1395, 3255, 300));
}

void GameScore::createFrames() {
    for (int f = 0; f < 10; ++f) {
        auto* box = new FrameBox(
            f < 9 ? QStringLiteral("%1Frame").arg(f + 1) : QStringLiteral("10Frame"), this);
        if (f < 6)
            box->setGeometry(twipsRect(kBoxLefts[f], kBoxTops[0], kBoxWidth, kBoxHeight));
        else if (f < 9)
            box->setGeometry(twipsRect(kBoxLefts[f - 6], kBoxTops[1], kBoxWidth, kBoxHeight));
        else
            box->setGeometry(twipsRect(kBoxLefts[3], kBoxTops[1], kFrame10BoxWidth, kBoxHeight));
        frame1_[f] = box;
    }

    for (int j = 0; j < scoring::kRacks; ++j) {
        QGroupBox* box = frame1_[std::min(j, 9)];
        const auto& places = j < 9 ? kPinsFrames1to9 : kPinsFrame10[j - 9];
        for (int p = 0; p < scoring::kPins; ++p) {
            const int k = 10 * j + p;
            auto* pinButton = new PinButton(box);
            pinButton->setGeometry(twipsRect(places[p].left, places[p].top, kPinWidth, kPinHeight));
            connect(pinButton, &PinButton::notified, this, [this, k] { pinClicked(k); });
            pins_[k] = pinButton;
        }

        const RackButtons& b = j < 9 ? kFrameButtons : kFrame10Buttons[j - 9];
        auto* foul = new QCheckBox(QStringLiteral("F"), box);
        foul->setGeometry(twipsRect(b.foulLeft, kFoulTop, j == 0 ? 351 : 377, kRowHeight));
        // The box is narrow: keep the "F" beside the tick mark in view.
        foul->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));
        connect(foul, &QCheckBox::toggled, this, [this, j](bool on) { foulCommand(j, on); });
        check1_[j] = foul;

        auto* spare = new QPushButton(QStringLiteral("／"), box);
        spare->setGeometry(twipsRect(b.commandLeft, kSpareTop, kCommandWidth, kRowHeight));
        connect(spare, &QPushButton::clicked, this, [this, j] { spareCommand(j); });
        command3_[j] = spare;

        auto* strike = new QPushButton(QStringLiteral("×"), box);
        strike->setGeometry(twipsRect(b.commandLeft, kStrikeTop, kCommandWidth, kRowHeight));
        connect(strike, &QPushButton::clicked, this, [this, j] { strikeCommand(j); });
        command2_[j] = strike;
    }
}

void GameScore::createLegend() {
    frame2_ = new FrameBox(QStringLiteral("凡例"), this);
    frame2_->setGeometry(twipsRect(6450, 1800, 1209, 2080));

    struct Entry {
        int image, state, top;
        int labelLeft, labelTop, labelBottom;
        std::array<const char16_t*, 3> phrases; // the caption breaks only between these
    };
    // Each text wraps in the room beside its picture, down to the next one.
    const Entry entries[3] = {
        {12, PinButton::Standing, 210, 312, 208, 690, {u"はずした", u"ピン", nullptr}},
        {10, PinButton::FirstBall, 735, 300, 690, 1378, {u"一投めで", u"取った", u"ピン"}},
        {11, PinButton::SecondBall, 1485, 286, 1378, 2050, {u"二投めで", u"取った", u"ピン"}},
    };
    // Inside the box's right border line.
    const int textRight = frame2_->width() - 1;
    for (int i = 0; i < 3; ++i) {
        const Entry& e = entries[i];
        auto* picture = new MarkPicture(frame2_);
        picture->setGeometry(twipsRect(45, e.top, kPinWidth, kPinHeight));
        picture->setPixmap(resources::pinPicture(e.state));
        image1_[e.image] = picture;

        QStringList phrases;
        for (const char16_t* phrase : e.phrases) {
            if (phrase)
                phrases << QString::fromUtf16(phrase);
        }
        auto* text = new PhraseLabel(phrases, frame2_);
        text->setFont(sheetFont(10.5));
        const int left = px(e.labelLeft);
        text->setGeometry(left, px(e.labelTop), textRight - left,
                          px(e.labelBottom) - px(e.labelTop));
        label2_[i] = text;
    }
}

void GameScore::createCommandColumn() {
    struct Button {
        int number, left, top, width, height;
        const char16_t* caption;
    };
    const Button buttons[] = {
        {11, 6480, 3960, 750, 240, u"クリア"}, {12, 7245, 3960, 300, 240, u"?"},
        {6, 6480, 4290, 520, 240, u"<<"},      {7, 7020, 4290, 520, 240, u">>"},
        {5, 6480, 4560, 1079, 364, u"登録"},   {4, 6480, 4950, 1079, 364, u"削除"},
        {1, 6480, 5340, 1079, 364, u"計算"},   {8, 6480, 5730, 1079, 364, u"検索"},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf16(b.caption), this);
        button->setGeometry(twipsRect(b.left, b.top, b.width, b.height));
        buttons_[b.number] = button;
    }

    connect(buttons_[1], &QPushButton::clicked, this, [this] { CalcScore(); });
    connect(buttons_[11], &QPushButton::clicked, this, [this] { clearCommand(); });

    const std::pair<int, std::function<void()> SheetCommands::*> routed[] = {
        {5, &SheetCommands::registerGame},  {4, &SheetCommands::deleteGame},
        {7, &SheetCommands::next},          {6, &SheetCommands::previous},
        {8, &SheetCommands::search},        {9, &SheetCommands::stats},
        {12, &SheetCommands::about},        {10, &SheetCommands::dbSet},
        {13, &SheetCommands::ballRegister},
    };
    for (const auto& entry : routed) {
        const auto member = entry.second;
        connect(buttons_[entry.first], &QPushButton::clicked, this,
                [this, member] { runCommand(commands_.*member); });
    }
}

void GameScore::layoutStrip() {
    const StripLayout s = stripLayout();
    for (int i = 0; i < 11; ++i)
        shape1_[i]->setGeometry(s.shape1[i]);
    for (int i = 0; i < 10; ++i)
        image1_[i]->setGeometry(s.image1[i]);
    for (int i = 0; i < 11; ++i)
        image2_[i]->setGeometry(s.image2[i]);
    for (int i = 0; i < 12; ++i)
        text1_[i]->setGeometry(s.text1[i]);
}

void GameScore::setCommands(SheetCommands commands) {
    commands_ = std::move(commands);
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
    balls::LoadBowlList(db_, combo1_[0], combo1_[1], balls::BallsMessages::sheetNoBall());
}

// ---------------------------------------------------------------------------
// Pin entry

void GameScore::pinClicked(int k) {
    // Under a foul the first ball took nothing: a pin clicked down fell to the second ball.
    PinButton* p = pins_[k];
    if (check1_[k / 10]->isChecked() && p->state() == PinButton::FirstBall)
        p->setState(PinButton::SecondBall);
}

void GameScore::strikeCommand(int j) {
    if (check1_[j]->isChecked())
        return;
    for (int p = 0; p < scoring::kPins; ++p)
        pins_[10 * j + p]->setState(PinButton::FirstBall);
}

void GameScore::spareCommand(int j) {
    for (int p = 0; p < scoring::kPins; ++p) {
        PinButton* pinButton = pins_[10 * j + p];
        if (pinButton->state() == PinButton::Standing)
            pinButton->setState(PinButton::SecondBall);
    }
}

void GameScore::foulCommand(int j, bool ticked) {
    // A foul resets the rack: every pin stands again for the second ball.
    if (!ticked)
        return;
    for (int p = 0; p < scoring::kPins; ++p)
        pins_[10 * j + p]->setState(PinButton::Standing);
}

void GameScore::clearCommand() {
    for (PinButton* p : pins_)
        p->setState(PinButton::Standing);
    for (QCheckBox* c : check1_)
        c->setChecked(false);
    CalcScore();
    const QDate today = ui_.now().date();
    text2_->setText(today.toString(QStringLiteral("yyyy")));
    text3_->setText(today.toString(QStringLiteral("MM")));
    text4_->setText(today.toString(QStringLiteral("dd")));
    text5_->clear();
}

// ---------------------------------------------------------------------------
// Calculation and the game's values

scoring::Game GameScore::readGame() const {
    scoring::Game g;
    for (int j = 0; j < scoring::kRacks; ++j) {
        for (int p = 0; p < scoring::kPins; ++p)
            g.pins[j][p] = static_cast<std::int16_t>(pins_[10 * j + p]->state());
        g.fouls[j] = check1_[j]->isChecked();
    }
    g.handicap = text1_[10]->text().toStdString();
    return g;
}

void GameScore::CalcScore() {
    // One pass from the controls to the controls. No events are processed in
    // between, so a click cannot start a second calculation inside this one.
    const scoring::ScoreResult r = scoring::CalcScore(readGame());
    for (int i = 0; i < 10; ++i)
        image1_[i]->setGlyph(r.Image1[i]);
    for (int i = 0; i < 11; ++i)
        image2_[i]->setGlyph(r.Image2[i]);
    for (int i = 0; i < 12; ++i)
        text1_[i]->setText(QString::fromStdString(r.Text1[i]));
}

records::SheetValues GameScore::sheetValues() const {
    records::SheetValues v;
    v.year = text2_->text();
    v.month = text3_->text();
    v.day = text4_->text();
    v.gameNo = text5_->text();
    v.game = readGame();
    v.score = text1_[9]->text();
    v.total = text1_[11]->text();
    v.ball1Id = balls::ballIdFromItem(combo1_[0]->currentText());
    v.ball2Id = balls::ballIdFromItem(combo1_[1]->currentText());
    v.attribute = text6_->text();
    return v;
}

void GameScore::showStoredGame(const records::StoredGame& game) {
    // Foul boxes before pins: ticking a box stands its rack, the stored pins then win.
    for (int j = 0; j < scoring::kRacks; ++j)
        check1_[j]->setChecked(game.fouls[j]);
    text1_[10]->setText(game.handicap);
    text2_->setText(game.year);
    text3_->setText(game.month);
    text4_->setText(game.day);
    text5_->setText(game.gameNo);

    // The no-ball item first; then the last item whose id matches. An empty
    // list (no balls registered) stays empty.
    const QString wanted[2] = {game.ball1Id.trimmed(), game.ball2Id.trimmed()};
    for (int c = 0; c < 2; ++c) {
        QComboBox* list = combo1_[c];
        if (list->count() == 0)
            continue;
        int chosen = 0;
        for (int i = 1; i < list->count(); ++i) {
            if (balls::ballIdFromItem(list->itemText(i)) == wanted[c])
                chosen = i;
        }
        list->setCurrentIndex(chosen);
    }

    text6_->setText(game.attribute);
    for (int j = 0; j < scoring::kRacks; ++j) {
        for (int p = 0; p < scoring::kPins; ++p)
            pins_[10 * j + p]->setState(game.pins[j][p]);
    }
    CalcScore();
}

// ---------------------------------------------------------------------------
// Keys

QLineEdit* GameScore::numberBox(int maxLength) {
    return new NumberBox(
        NumberBox::Chars::Digits, NumberBox::Limit::EditCheck, maxLength, [this] { ui_.beep(); },
        this);
}

bool GameScore::isPointBox(const QObject* o) const {
    for (int i = 0; i < 12; ++i) {
        if (i != 10 && o == text1_[i])
            return true;
    }
    return false;
}

namespace {
bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}
} // namespace

bool GameScore::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (isEnter(key)) {
        CalcScore();
        return true;
    }
    if (isPointBox(watched)) {
        // Typed characters vanish without a beep; Tab still moves on.
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        return !tab && !key->text().isEmpty();
    }
    return QWidget::eventFilter(watched, event);
}

void GameScore::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        CalcScore();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GameScore::closeEvent(QCloseEvent* event) {
    platform::SaveFormPos(settings_, QStringLiteral("GameScore"), this);
    event->accept();
}

// ---------------------------------------------------------------------------
// Controls

QLineEdit* GameScore::text1(int i) {
    return text1_.at(i);
}
QLineEdit* GameScore::text2() {
    return text2_;
}
QLineEdit* GameScore::text3() {
    return text3_;
}
QLineEdit* GameScore::text4() {
    return text4_;
}
QLineEdit* GameScore::text5() {
    return text5_;
}
QLineEdit* GameScore::text6() {
    return text6_;
}
QCheckBox* GameScore::check1(int j) {
    return check1_.at(j);
}
PinButton* GameScore::pin(int k) {
    return pins_.at(k);
}
QPushButton* GameScore::command2(int j) {
    return command2_.at(j);
}
QPushButton* GameScore::command3(int j) {
    return command3_.at(j);
}
QComboBox* GameScore::combo1(int i) {
    return combo1_.at(i);
}
MarkPicture* GameScore::image1(int i) {
    return image1_.at(i);
}
MarkPicture* GameScore::image2(int i) {
    return image2_.at(i);
}
QFrame* GameScore::shape1(int i) {
    return shape1_.at(i);
}
QGroupBox* GameScore::frame1(int i) {
    return frame1_.at(i);
}
QGroupBox* GameScore::frame2() {
    return frame2_;
}
QLabel* GameScore::label1(int i) {
    return label1_.at(i);
}
QLabel* GameScore::label2(int i) {
    return label2_.at(i);
}
QLabel* GameScore::label3(int i) {
    return label3_.at(i);
}

QPushButton* GameScore::command(int n) {
    // nullptr for a number the sheet has no button of (0, 2, 3).
    return (n >= 0 && n < int(buttons_.size())) ? buttons_[n] : nullptr;
}

} // namespace pinvora::sheet
