#pragma once
// The score sheet, the program's main window. It holds the game being
// edited in its controls and nowhere else: pin buttons and foul boxes are the
// racks, the mark pictures and point boxes show the calculation.

#include "records/core/SheetPort.h"
#include "sheet/widgets/PinButton.h"
#include "sheet/widgets/SheetWidgets.h"

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pinvora::platform {
class Database;
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::sheet {

// The buttons that open other windows or act on stored games; the
// application fills these in. An empty command does nothing.
struct SheetCommands {
    std::function<void()> registerGame{}; // 登録
    std::function<void()> deleteGame{};   // 削除
    std::function<void()> next{};         // >>
    std::function<void()> previous{};     // <<
    std::function<void()> search{};       // 検索
    std::function<void()> stats{};        // 集計
    std::function<void()> about{};        // ?
    std::function<void()> dbSet{};        // DB Set
    std::function<void()> ballRegister{}; // ボール 登録 (the command refills the ball lists itself)
};

class GameScore : public QWidget, public records::SheetPort {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 530; // wide enough for the whole total box
    static constexpr int kClientHeight = 416;

    // Restores the window's position, fills both ball lists (throws
    // platform::DbError when table Bowl cannot be read) and lays out the
    // score strip. Nothing is calculated.
    GameScore(platform::Database& db, platform::Settings& settings, platform::Ui& ui,
              QWidget* parent = nullptr);
    ~GameScore() override;

    void setCommands(SheetCommands commands);

    // Refills both ball lists from table Bowl; no item is selected afterwards.
    // Throws platform::DbError.
    void LoadBowlList();

    // SheetPort
    records::SheetValues sheetValues() const override;
    void CalcScore() override;
    void showStoredGame(const records::StoredGame& game) override;

    // Controls, by the numbers of the sheet's control arrays.
    QLineEdit* text1(int i);      // 0..11: points of frames 1-10, handicap, total
    QLineEdit* text2();           // year
    QLineEdit* text3();           // month
    QLineEdit* text4();           // day
    QLineEdit* text5();           // game number
    QLineEdit* text6();           // game attribute
    QCheckBox* check1(int j);     // foul box of rack index j, 0..11
    PinButton* pin(int k);        // 0..119: pin k % 10 + 1 of rack index k / 10
    QPushButton* command2(int j); // strike "×" of rack index j
    QPushButton* command3(int j); // spare "／" of rack index j
    QPushButton* command(int n);  // Command1, Command4 .. Command13
    QComboBox* combo1(int i);     // 0, 1: balls used
    MarkPicture* image1(int i);   // 0..9 first-ball marks; 10..12 the legend's pin pictures
    MarkPicture* image2(int i);   // 0..10 later-ball marks
    QFrame* shape1(int i);        // 0..10 boxes of the score strip
    QGroupBox* frame1(int i);     // 0..9 pin boxes of frames 1-10
    QGroupBox* frame2();          // legend
    QLabel* label1(int i);        // 0..3 年 月 日 ゲーム
    QLabel* label2(int i);        // 0..2 legend texts
    QLabel* label3(int i);        // 0..2 ball and attribute captions

protected:
    void closeEvent(QCloseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createTopRow();
    void createStrip();
    void createBallRow();
    void createFrames();
    void createLegend();
    void createCommandColumn();
    void layoutStrip();

    void pinClicked(int k);
    void strikeCommand(int j);
    void spareCommand(int j);
    void foulCommand(int j, bool ticked);
    void clearCommand();
    void runCommand(const std::function<void()>& command);

    scoring::Game readGame() const;
    // A number box of the sheet: digits only, a refused key beeps.
    QLineEdit* numberBox(int maxLength);
    bool isPointBox(const QObject* o) const;

    platform::Database& db_;
    platform::Settings& settings_;
    platform::Ui& ui_;
    SheetCommands commands_;

    std::array<QLineEdit*, 12> text1_{};
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QLineEdit* text4_ = nullptr;
    QLineEdit* text5_ = nullptr;
    QLineEdit* text6_ = nullptr;
    std::array<QLabel*, 4> label1_{};
    std::array<QLabel*, 3> label2_{};
    std::array<QLabel*, 3> label3_{};
    std::array<QCheckBox*, scoring::kRacks> check1_{};
    std::array<PinButton*, scoring::kRacks * scoring::kPins> pins_{};
    std::array<QPushButton*, scoring::kRacks> command2_{};
    std::array<QPushButton*, scoring::kRacks> command3_{};
    std::array<QPushButton*, 14>
        buttons_{}; // Command1, Command4..Command13 by number; 0, 2 and 3 unused
    std::array<QComboBox*, 2> combo1_{};
    std::array<MarkPicture*, 13> image1_{};
    std::array<MarkPicture*, 11> image2_{};
    std::array<QFrame*, 11> shape1_{};
    std::array<QGroupBox*, 10> frame1_{};
    QGroupBox* frame2_ = nullptr;
};

} // namespace pinvora::sheet
