#pragma once
// The score sheet's controls, named as in the sheet's design so that the
// window can be matched to it (Text1, Check1, Command2, Image1, Shape1, ...),
// and the building of them in their designed places. Only the window's own
// files use these names.

#include <QRect>
#include <QString>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStyle;
class QWidget;

namespace pinvora::platform {
class FrameBox;
}

namespace pinvora::sheet {

class MarkPicture;
class RackPins;

// Places in the control arrays that carry a meaning of their own.
constexpr int kHandicapBox = 10;    // Text1(10): the handicap box
constexpr int kTotalBox = 11;       // Text1(11): the handicap total
constexpr int kPointBoxes = 12;     // Text1(0..9) frame points, then the two above
constexpr int kTotalsShape = 10;    // Shape1(10): the box of the handicap and total
constexpr int kThirdBallMark = 10;  // Image2(10): frame 10's third ball
constexpr int kLegendPictures = 10; // Image1(10..12): the legend's pin pictures
constexpr int kCommandNumbers = 18; // Command1, Command4 .. Command13 by number, league, bowler, team night, history

// The places of a rack's ten pins in frames 1-9, in pixels from the
// rack's top left corner: what every window that draws a rack uses.
std::array<QRect, 10> rackPinPlaces();

struct SheetControls {
    std::array<QLineEdit*, kPointBoxes> text1{};         // frame points, handicap, total
    QLineEdit* text2 = nullptr;                          // year
    QLineEdit* text3 = nullptr;                          // month
    QLineEdit* text4 = nullptr;                          // day
    QLineEdit* text5 = nullptr;                          // game number
    QLineEdit* text6 = nullptr;                          // game attribute
    std::array<QLabel*, 4> label1{};                     // 年 月 日 ゲーム
    std::array<QLabel*, 3> label2{};                     // the legend's texts
    std::array<QLabel*, 3> label3{};                     // ball and attribute captions
    std::array<QCheckBox*, 12> check1{};                 // foul box of each rack
    std::array<RackPins*, 12> racks{};                   // the pins of each rack
    std::array<QPushButton*, 12> command2{};             // strike "×" of each rack
    std::array<QPushButton*, 12> command3{};             // spare "／" of each rack
    std::array<QPushButton*, kCommandNumbers> command{}; // 0, 2 and 3 unused
    std::array<QComboBox*, 2> combo1{};                  // balls used
    std::array<MarkPicture*, 13> image1{};        // first-ball marks, then the legend's pictures
    std::array<MarkPicture*, 11> image2{};        // second-ball marks, then frame 10's third ball
    std::array<QFrame*, 11> shape1{};             // boxes of the score strip
    std::array<platform::FrameBox*, 10> frame1{}; // pin boxes of frames 1-10
    QGroupBox* frame2 = nullptr;                  // legend
    QLabel* bookOwner = nullptr;                  // whose book, under the racks
    QLabel* contextLine = nullptr; // the current throw's ball and the lanes, left of the league's button
    QStyle* foulStyle = nullptr;                  // the one style of the foul boxes

    // Makes every control on the window in its designed place; the number
    // boxes (digits only) come from numberBox(maxLength). The score strip is
    // placed by layoutStrip.
    void build(QWidget* window, const std::function<QLineEdit*(int)>& numberBox);
    // Places the score strip as computed when the sheet loads.
    void layoutStrip();

    // The part of its frame's box that a rack's pins and buttons take.
    QRect rackArea(int rack) const;
    // The key list, shown over the racks.
    void setEntryKeysTip(const QString& tip);

private:
    void setTabOrder();
    void buildTopRow(QWidget* window, const std::function<QLineEdit*(int)>& numberBox);
    void buildStrip(QWidget* window, const std::function<QLineEdit*(int)>& numberBox);
    void buildBallRow(QWidget* window);
    void buildFrames(QWidget* window);
    void buildRackButtons(int rack);
    void buildLegend(QWidget* window);
    void buildCommandColumn(QWidget* window);
};

} // namespace pinvora::sheet
