#include "sheet/widgets/SheetControls.h"

#include "platform/widgets/Fonts.h"
#include "platform/widgets/FrameBox.h"
#include "platform/widgets/TextBoxes.h"
#include "resources/Bitmaps.h"
#include "scoring/core/Engine.h"
#include "sheet/core/SheetLayout.h"
#include "sheet/core/SheetMessages.h"
#include "sheet/widgets/GameScore.h"
#include "sheet/widgets/RackPins.h"
#include "sheet/widgets/SheetWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace pinvora::sheet {

using platform::BoxValidator;
using platform::FrameBox;
using Msg = SheetMessages;

namespace {

// The foul boxes are narrow: the "F" keeps close to the tick mark (two
// pixels between the tick box and the caption's box). One style for all
// twelve.
class FoulBoxStyle : public QProxyStyle {
public:
    // QWidget::setStyle() takes no ownership, so the owner given here frees the style.
    explicit FoulBoxStyle(QObject* owner) { setParent(owner); }
    int pixelMetric(PixelMetric m, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (m == PM_CheckBoxLabelSpacing)
            return 3;
        return QProxyStyle::pixelMetric(m, option, widget);
    }
    // The tick box is drawn in the application's colours, not in the white
    // of the pin box it sits in.
    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        QPalette pal = widget->palette();
        pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
        widget->setPalette(pal);
    }
};

QFont sheetFont(double points, bool bold = false) {
    return platform::gothicFont(points, bold);
}

// Gives a box of the score strip its font when it first shows a text or
// takes the focus. Until then it is an empty white box, drawn the same in
// any font, and the sheet opens without loading one more size of the Gothic.
class FontAtFirstText : public QObject {
public:
    FontAtFirstText(QLineEdit* box, const QFont& font) : QObject(box), box_(box), font_(font) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this] { apply(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            apply(); // before the box draws its cursor
        return false;
    }

private:
    void apply() {
        if (done_)
            return;
        done_ = true;
        box_->removeEventFilter(this);
        box_->setFont(font_);
        deleteLater();
    }

    QLineEdit* box_;
    QFont font_;
    bool done_ = false;
};

// A child widget paints no background of its own unless auto-fill is on; the palette colour alone
// would not show.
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
// Indexed by the rack number less kLastFrameRack. All lefts count from the one shared box, so the
// second rack's pin 7 is at 1020, where the first rack's pin 10 ends (750 + 270).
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
// Larger than the spacing of the places, so neighbours overlap: pin 7 covers 30 to 300 and pin 8
// starts at 270; pin 2 reaches down to 1605 and pin 1 starts at 1560.
constexpr int kPinWidth = 270;
constexpr int kPinHeight = 480;

// Foul box, spare and strike buttons under each rack's pins: left of "F", of "／" and "×".
struct RackButtons {
    // Spare and strike share commandLeft and differ in their tops: the spare button ends at 1534 +
    // 247 = 1781, just above the strike button at 1794, which stands level with the foul box.
    int foulLeft, commandLeft;
};
constexpr std::array<RackButtons, 3> kFrame10Buttons{{{26, 676}, {988, 1690}, {2002, 2678}}};
constexpr RackButtons kFrameButtons{26, 676};
constexpr int kFoulTop = 1794;
constexpr int kSpareTop = 1534;
constexpr int kStrikeTop = 1794;
constexpr int kCommandWidth = 300;
constexpr int kRowHeight = 247;

// Two rows: the first ends at 1800 + 2080 = 3880, above the second at 4020. Frame 10 starts in the
// fourth column and spans three, ending at 3240 + 3133 = 6373 against 5340 + 1065 = 6405 for frame
// 6.
constexpr int kBoxTops[2] = {1800, 4020};
constexpr int kBoxLefts[6] = {45, 1125, 2190, 3240, 4290, 5340};
constexpr int kBoxWidth = 1065;
constexpr int kBoxHeight = 2080;
constexpr int kFrame10BoxWidth = 3133;
constexpr int kFramesInFirstRow = 6;

// A button's place in the command array: its command number.
constexpr int number(SheetButton b) {
    return static_cast<int>(b);
}

} // namespace

void SheetControls::build(QWidget* window, const std::function<QLineEdit*(int)>& numberBox) {
    buildTopRow(window, numberBox);
    buildStrip(window, numberBox);
    buildBallRow(window);
    buildFrames(window);
    buildLegend(window);
    buildCommandColumn(window);
    setTabOrder();
}

void SheetControls::setTabOrder() {
    // Reading order: the date, game number, attribute and handicap, the ball
    // lists, the racks (each one's ／, F and ×), then the buttons.
    std::vector<QWidget*> order{text2,     text3,    text4, text5, text6, text1[kHandicapBox],
                                combo1[0], combo1[1]};
    for (int j = 0; j < scoring::kRacks; ++j)
        order.insert(order.end(), {command3[j], check1[j], command2[j]});
    for (SheetButton b :
         {SheetButton::DbSet, SheetButton::Stats, SheetButton::BallRegister, SheetButton::Clear,
          SheetButton::About, SheetButton::Previous, SheetButton::Next, SheetButton::Register,
          SheetButton::Delete, SheetButton::Calculate, SheetButton::Search,
          SheetButton::LeagueBook})
        order.push_back(command[number(b)]);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void SheetControls::setEntryKeysTip(const QString& tip) {
    // A child without a tip of its own passes the tooltip event to its parent, so the tip on the
    // box also shows over the pins and buttons inside it.
    for (QGroupBox* box : frame1)
        box->setToolTip(tip);
}

// The result is in the coordinates of the frame's box, not of the window. Racks from
// kLastFrameRack on share the last box, hence the min(). Pin places are read from the racks, so
// build() must have run.
QRect SheetControls::rackArea(int rack) const {
    const int last = scoring::kLastFrameRack;
    QGroupBox* box = frame1[std::min(rack, last)];
    // Inside the border line, below the caption's half.
    const int lineTop = QFontMetrics(box->font()).height() / 2;
    // The row at lineTop and the last row belong to the border, as do the outer columns. With a
    // box height of 139 and a font height of 16, lineTop is 8 and the area runs from row 9 to row
    // 137.
    QRect inside(1, lineTop + 1, box->width() - 2, box->height() - lineTop - 2);
    if (rack < last)
        return inside;
    // Frame 10's racks stand side by side: the columns of their pins.
    int left = rack == last ? inside.left() : racks[rack]->place(7).left();
    // Pin 7 is a rack's leftmost pin and pin 10 its rightmost; the first rack's left edge and the
    // last rack's right edge reach the border instead.
    int right = rack == last + 2 ? inside.right() : racks[rack]->place(10).right();
    return QRect(QPoint(left, inside.top()), QPoint(right, inside.bottom()));
}

void SheetControls::buildTopRow(QWidget* window, const std::function<QLineEdit*(int)>& numberBox) {
    // maxLength 0: no limit. The limits are kept by the edit check, which
    // never cuts what a stored game writes into a box.
    auto box = [&](int l, int t, int w, int h, int maxLength, bool digits) {
        QLineEdit* e = digits ? numberBox(maxLength) : new QLineEdit(window);
        e->setGeometry(twipsRect(l, t, w, h));
        if (!digits)
            e->setValidator(new BoxValidator(BoxValidator::AnyText, maxLength, e));
        return e;
    };
    auto label = [window](int l, int t, int w, int h, const QString& text) {
        auto* lb = new QLabel(text, window);
        lb->setGeometry(twipsRect(l, t, w, h));
        lb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return lb;
    };

    // A caption that reaches under the box to its right is made before that box: the year caption
    // ends at 702 + 403 = 1105, while the month box starts at 1040.
    text2 = box(78, 52, 611, 286, 4, true);
    label1[0] = label(702, 52, 403, 299, Msg::year());
    text3 = box(1040, 52, 403, 286, 2, true);
    label1[1] = label(1482, 52, 429, 299, Msg::month());
    text4 = box(1768, 52, 403, 286, 2, true);
    label1[2] = label(2184, 52, 377, 299, Msg::day());
    text5 = box(2496, 52, 767, 286, 0, true);
    label1[3] = label(3328, 52, 975, 273, Msg::game());
    for (QLabel* l : label1)
        l->setFont(sheetFont(12));
    label3[2] = label(4140, 90, 1365, 285, Msg::attribute());
    text6 = box(5130, 45, 915, 285, 5, false);

    auto* dbSet = new QPushButton(Msg::dbSet(), window);
    dbSet->setGeometry(twipsRect(6120, 45, 735, 330));
    command[number(SheetButton::DbSet)] = dbSet;
    auto* stats = new QPushButton(Msg::stats(), window);
    stats->setGeometry(twipsRect(6885, 45, 756, 324));
    command[number(SheetButton::Stats)] = stats;
}

void SheetControls::buildStrip(QWidget* window, const std::function<QLineEdit*(int)>& numberBox) {
    // Created before the pictures and point boxes so that they lie beneath them.
    for (auto& shape : shape1) {
        shape = new QFrame(window);
        shape->setFrameStyle(QFrame::Box | QFrame::Plain);
        shape->setLineWidth(1);
        setBackground(shape, Qt::white);
    }
    for (int i = 0; i < scoring::kFrames; ++i)
        image1[i] = new MarkPicture(window);
    for (auto& image : image2) {
        image = new MarkPicture(window);
        image->setFrameStyle(QFrame::Box | QFrame::Plain);
        image->setLineWidth(1);
    }
    for (int i = 0; i < kPointBoxes; ++i) {
        QLineEdit* e = i == kHandicapBox ? numberBox(3) : new QLineEdit(window);
        e->setFrame(false);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        new FontAtFirstText(e, sheetFont(10.5, true));
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, Qt::white);
        e->setPalette(pal);
        e->setTextMargins(0, 0, 0, 0);
        if (i != kHandicapBox) {
            // Points and the total are the calculation's: no typing, pasting
            // or dropping, and no stop for Tab.
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::ClickFocus);
        }
        text1[i] = e;
    }
}

void SheetControls::buildBallRow(QWidget* window) {
    // Top-aligned: the lists below overlap the lower part of their captions.
    label3[0] = new QLabel(Msg::ball1(), window);
    label3[0]->setGeometry(twipsRect(90, 1215, 2670, 285));
    label3[1] = new QLabel(Msg::ball2(), window);
    label3[1]->setGeometry(twipsRect(3375, 1215, 2670, 285));
    for (int i = 0; i < 2; ++i)
        label3[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ballRegister = new WrapButton(Msg::ballRegister(), window);
    ballRegister->setGeometry(twipsRect(6705, 1215, 825, 465));
    command[number(SheetButton::BallRegister)] = ballRegister;

    // Made after the captions, which reach down to 1215 + 285 = 1500 while the lists start at
    // 1395, so the lists lie on top.
    combo1[0] = new QComboBox(window);
    combo1[0]->setGeometry(twipsRect(45, 1395, 3255, 300));
    combo1[1] = new QComboBox(window);
    combo1[1]->setGeometry(twipsRect(3330, 1395, 3255, 300));
}

void SheetControls::buildFrames(QWidget* window) {
    for (int f = 0; f < scoring::kFrames; ++f) {
        auto* box = new FrameBox(Msg::frame(f + 1), window);
        setBackground(box, Qt::white);
        // Frames 1 to 6 fill the first row and 7 to 9 the first three columns of the second: f =
        // 7, frame 8, gets column 7 - 6 = 1, at 1125 from the left. Frame 10 takes the remaining
        // width.
        if (f < kFramesInFirstRow)
            box->setGeometry(twipsRect(kBoxLefts[f], kBoxTops[0], kBoxWidth, kBoxHeight));
        else if (f < scoring::kFrames - 1)
            box->setGeometry(
                twipsRect(kBoxLefts[f - kFramesInFirstRow], kBoxTops[1], kBoxWidth, kBoxHeight));
        else
            box->setGeometry(twipsRect(kBoxLefts[3], kBoxTops[1], kFrame10BoxWidth, kBoxHeight));
        frame1[f] = box;
    }
    foulStyle = new FoulBoxStyle(window);
    for (int j = 0; j < scoring::kRacks; ++j)
        buildRackButtons(j);
}

std::array<QRect, 10> rackPinPlaces() {
    std::array<QRect, scoring::kPins> rects;
    for (int p = 0; p < scoring::kPins; ++p)
        rects[p] = twipsRect(kPinsFrames1to9[p].left, kPinsFrames1to9[p].top, kPinWidth,
                             kPinHeight);
    return rects;
}

// Makes one rack, counted from 0, inside its frame's box, which must already be in frame1. Racks
// up to kLastFrameRack each have a box of their own; the two after it share that last box and take
// their own columns: rack 10 goes into frame1[9] with kPinsFrame10[1].
void SheetControls::buildRackButtons(int j) {
    const int last = scoring::kLastFrameRack;
    QGroupBox* box = frame1[std::min(j, last)];
    const auto& places = j < last ? kPinsFrames1to9 : kPinsFrame10[j - last];
    std::array<QRect, scoring::kPins> rects;
    for (int p = 0; p < scoring::kPins; ++p)
        rects[p] = twipsRect(places[p].left, places[p].top, kPinWidth, kPinHeight);
    // Made before the buttons because its rectangle spans the whole rack, down to 1560 + 480 =
    // 2040, and so covers the row at 1794. Made after them, it would take their clicks: a press
    // that hits no pin goes on to the parent box, not to a sibling beneath.
    racks[j] = new RackPins(box);
    racks[j]->setPlaces(rects);

    const RackButtons& b = j < last ? kFrameButtons : kFrame10Buttons[j - last];
    auto* foul = new QCheckBox(Msg::foul(), box);
    foul->setGeometry(twipsRect(b.foulLeft, kFoulTop, j == 0 ? 351 : 377, kRowHeight));
    foul->setStyle(foulStyle);
    check1[j] = foul;

    auto* spare = new QPushButton(Msg::spare(), box);
    spare->setGeometry(twipsRect(b.commandLeft, kSpareTop, kCommandWidth, kRowHeight));
    command3[j] = spare;

    auto* strike = new QPushButton(Msg::strike(), box);
    strike->setGeometry(twipsRect(b.commandLeft, kStrikeTop, kCommandWidth, kRowHeight));
    command2[j] = strike;
}

void SheetControls::buildLegend(QWidget* window) {
    frame2 = new FrameBox(Msg::legend(), window);
    setBackground(frame2, Qt::white);
    frame2->setGeometry(twipsRect(6450, 1800, 1209, 2080));

    struct Entry {
        int image, state, top;
        int labelLeft, labelTop, labelBottom;
        QStringList phrases; // the caption breaks only between these
    };
    // Each text wraps in the room beside its picture, down to the next one.
    const Entry entries[3] = {
        {kLegendPictures + 2, RackPins::Standing, 210, 312, 208, 690, Msg::legendMissedPins()},
        {kLegendPictures, RackPins::FirstBall, 735, 300, 690, 1378, Msg::legendFirstBallPins()},
        {kLegendPictures + 1, RackPins::SecondBall, 1485, 286, 1378, 2050,
         Msg::legendSecondBallPins()},
    };
    // Inside the box's right border line.
    const int textRight = frame2->width() - 1;
    // The picture at the top goes into image1[12], the two below it into image1[10] and
    // image1[11], so the index does not follow the order on the sheet.
    for (int i = 0; i < 3; ++i) {
        const Entry& e = entries[i];
        auto* picture = new MarkPicture(frame2);
        picture->setGeometry(twipsRect(45, e.top, kPinWidth, kPinHeight));
        picture->setPixmap(resources::pinPicture(e.state));
        image1[e.image] = picture;

        auto* text = new PhraseLabel(e.phrases, frame2);
        text->setFont(sheetFont(10.5));
        // Clear of the picture, which its designed place overlaps by a pixel or two.
        const int left = std::max(px(e.labelLeft), picture->geometry().right() + 1);
        // The height is the difference of two converted edges, not a converted height, so rounding
        // leaves no gap or overlap: the first text ends and the second begins at px(690).
        text->setGeometry(left, px(e.labelTop), textRight - left,
                          px(e.labelBottom) - px(e.labelTop));
        label2[i] = text;
    }
}

void SheetControls::buildCommandColumn(QWidget* window) {
    struct Button {
        int number, left, top, width, height;
        QString caption;
    };
    const Button buttons[] = {
        {number(SheetButton::Clear), 6480, 3960, 750, 240, Msg::clear()},
        {number(SheetButton::About), 7245, 3960, 300, 240, Msg::about()},
        {number(SheetButton::Previous), 6480, 4290, 520, 240, Msg::previous()},
        {number(SheetButton::Next), 7020, 4290, 520, 240, Msg::next()},
        {number(SheetButton::Register), 6480, 4560, 1079, 364, Msg::registerGame()},
        {number(SheetButton::Delete), 6480, 4950, 1079, 364, Msg::deleteGame()},
        {number(SheetButton::Calculate), 6480, 5340, 1079, 364, Msg::calculate()},
        {number(SheetButton::Search), 6480, 5730, 1079, 364, Msg::search()},
        // Not of the design: one row below it, where no designed control moves.
        {number(SheetButton::LeagueBook), 6480, 6120, 1079, 364, Msg::leagueBook()},
        // The row under the racks, below everything of the design.
        {number(SheetButton::Bowler), 6480, 6570, 1079, 364, Msg::bowler()},
        {number(SheetButton::TeamNight), 5340, 6570, 1079, 364, Msg::teamNight()},
        {number(SheetButton::History), 4200, 6570, 1079, 364, Msg::history()},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(b.caption, window);
        button->setGeometry(twipsRect(b.left, b.top, b.width, b.height));
        command[b.number] = button;
    }
    bookOwner = new QLabel(window);
    bookOwner->setGeometry(twipsRect(60, 6600, 4080, 300));
    // Between the racks and the row below, left of the league's button;
    // shown only while the game has a context.
    contextLine = new QLabel(window);
    contextLine->setGeometry(twipsRect(60, 6150, 6360, 300));
    contextLine->hide();
}

// Needs the controls made by build(), and may run again, since it only sets geometry. The loop
// over image1 stops at the frames, so the legend's pictures keep their places.
void SheetControls::layoutStrip() {
    const StripLayout s = stripLayout();
    for (int i = 0; i < int(shape1.size()); ++i)
        shape1[i]->setGeometry(s.boxes[i]);
    for (int i = 0; i < scoring::kFrames; ++i)
        image1[i]->setGeometry(s.firstMarks[i]);
    for (int i = 0; i < int(image2.size()); ++i)
        image2[i]->setGeometry(s.laterMarks[i]);
    for (int i = 0; i < kPointBoxes; ++i)
        text1[i]->setGeometry(s.numberBoxes[i]);
}

} // namespace pinvora::sheet
