#pragma once
// The score sheet, the program's main window. The game being edited lives in
// a SheetModel, which holds every rule of entering it; the window draws the
// model and forwards clicks and keys to it. The date, game number, balls and
// attribute are the window's own boxes.

#include "records/core/SheetPort.h"
#include "sheet/core/BallEntry.h"
#include "sheet/core/HandicapFill.h"
#include "sheet/core/SheetModel.h"
#include "sheet/core/ThrowContext.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pinvora::platform {
class Database;
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::sheet {

class FileBowlerDialog;
class KeyList;
class LanesDialog;
class NightDialog;
class MarkPicture;
class RackPins;
struct SheetControls;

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
    std::function<void()> nextGame{}; // N on the racks, Ctrl+N anywhere on the sheet
    std::function<void()> leagueBook{};   // リーグ
    std::function<void()> bowler{};       // ボウラー, Ctrl+B anywhere on the sheet
    std::function<void()> teamNight{};    // チーム戦, Ctrl+T anywhere on the sheet
    std::function<void()> history{};      // 履歴, Ctrl+H anywhere on the sheet
    std::function<void()> undo{};         // Ctrl+Z outside the text boxes
    // Whether the sheet may close now (asked when a game on it is not
    // registered); empty: it may.
    std::function<bool()> mayClose{};
};

// The sheet's buttons (the values are their numbers in the sheet's design).
enum class SheetButton {
    Calculate = 1, // 計算
    Delete = 4,    // 削除
    Register = 5,  // 登録
    Previous = 6,  // <<
    Next = 7,      // >>
    Search = 8,    // 検索
    Stats = 9,     // 集計
    DbSet = 10,    // DB Set
    Clear = 11,    // クリア
    About = 12,    // ?
    BallRegister = 13,
    LeagueBook = 14, // not of the design: below 検索
    Bowler = 15,     // not of the design: in the row under the racks
    TeamNight = 16,  // not of the design: beside the bowler's button
    History = 17,    // not of the design: in the row under the racks
};

// The boxes one types into, and the total.
enum class SheetBox { Year, Month, Day, GameNumber, Attribute, Handicap, Total };

class GameScore : public QWidget, public records::SheetPort {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 530; // wide enough for the whole total box
    // One row below the command column holds the league book's button, and
    // a row under the racks whose book it is and the bowler's button.
    static constexpr int kClientHeight = 468;

    // Restores the window's position, fills both ball lists (throws
    // platform::DbError when table Bowl cannot be read) and lays out the
    // score strip. Nothing is calculated.
    GameScore(platform::Database& db, platform::Settings& settings, platform::Ui& ui,
              QWidget* parent = nullptr);
    ~GameScore() override;

    void setCommands(SheetCommands commands);
    // Shows under the racks whose book the sheet writes in.
    void setBookOwner(const QString& name);
    QLabel* bookOwner() const;

    // The handicap by a rule for a game of this attribute on this day
    // ("YYYY/MM/DD"); nothing for a game of no rule. The sheet asks when the
    // attribute is typed or a game is shown and fills the handicap box with
    // it, marked, unless the user typed a handicap for this game. It may
    // throw platform::DbError, which the user is told.
    using HandicapRule =
        std::function<std::optional<RuleHandicap>(const QString& attribute, const QString& day)>;
    void setHandicapRule(HandicapRule rule);
    // Where the handicap box's number came from while a rule's is there.
    const std::optional<QString>& handicapSource() const { return fill_.source(); }

    // Refills both ball lists from table Bowl; no item is selected afterwards.
    // Throws platform::DbError.
    void LoadBowlList();

    // SheetPort
    records::SheetValues sheetValues() const override;
    void CalcScore() override;
    void showStoredGame(const records::StoredGame& game) override;
    void startNextGame(const QString& gameNo) override;

    // The keys' window (F1), opened beside the sheet; with the hint that F1
    // opens it when asked (the first start). Created on first use.
    void showKeyList(bool withHint = false);
    KeyList* keyList() const { return keyList_; }

    // The game as the sheet holds it.
    const SheetModel& model() const { return model_; }
    // What each rack was bowled with and on, and the game's lanes: those of
    // the game shown, none after クリア; the next game of a series keeps the
    // lanes and starts on the other lane of the pair. A second-throw ball of
    // a rack that has no second throw is not part of the game the sheet gives.
    records::RackContexts rackContexts() const;
    const ThrowContext& context() const { return context_; }
    const QString& lanes() const { return context_.lanes(); }
    // The game's lanes and its first frame's lane; on a problem the user is
    // told and nothing changes (false).
    bool setLanes(const QString& lanes, std::optional<int> first = std::nullopt);
    // The ball of the current throw, the next (1) or previous (-1) of the
    // registered ones; the tag of the last first ball, set or cleared
    // ("pocket", "high", "light", "brooklyn"). A beep and the reason when
    // there is no such throw.
    void stepBall(int by);
    void tagFirstBall(const QString& tag);
    // The sheet's menu of a rack's ball and tag (none: the current throw's
    // rack), the lanes, the night and the file's bowler; the caller owns it.
    QMenu* contextMenu(std::optional<int> rack = std::nullopt);
    // The dialogs, opened (non-blocking) over the sheet; the one open, if any.
    void openLanes();
    void openNight();
    void openFileBowler();
    LanesDialog* lanesDialog() const { return lanesDialog_; }
    NightDialog* nightDialog() const { return nightDialog_; }
    FileBowlerDialog* fileBowlerDialog() const { return fileBowlerDialog_; }
    // The venue the night dialog offers for a night of this attribute on
    // this day ("YYYY/MM/DD"): the league's. Empty: none.
    using VenueRule = std::function<QString(const QString& attribute, const QString& day)>;
    void setVenueRule(VenueRule rule) { venueRule_ = std::move(rule); }
    // What the sheet shows of the context: a frame's small text (empty and
    // hidden for a frame without any) and the line under the racks.
    QLabel* frameContext(int frame) const;
    QLabel* contextLine() const;
    // The ball being typed and the pins marked for it.
    const BallEntry& entry() const { return entry_; }

    // Controls, for the application and for tests that act as a user does.
    // Racks are 0..11 (9, 10, 11 in frame 10), pins 1..10, frames 0..9.
    QLineEdit* box(SheetBox which) const;
    QLineEdit* pointsBox(int frame) const; // the frame's points
    QPushButton* button(SheetButton which) const;
    QComboBox* ballList(int which) const; // 0: 使用ボール１, 1: 使用ボール２
    RackPins* rackPins(int rack) const;
    QCheckBox* foulBox(int rack) const;
    QPushButton* strikeButton(int rack) const;
    QPushButton* spareButton(int rack) const;
    // Drawing and layout: the mark of ball 0, 1 (or, in frame 10, 2) of a
    // frame; the strip's box of a frame, or of the handicap and total
    // (frame 10); the pin box of a frame; the legend and its three texts.
    MarkPicture* ballMark(int frame, int ball) const;
    QFrame* stripBox(int frame) const;
    QGroupBox* pinBox(int frame) const;
    QGroupBox* legend() const;
    QLabel* legendText(int i) const;

protected:
    void closeEvent(QCloseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectRacks();
    void connectButtons();
    void connectHandicapRule();
    std::optional<RuleHandicap> ruleFor(const QString& attribute, const QString& year,
                                        const QString& month, const QString& day);
    void fillHandicap();
    void markHandicap();
    void runCommand(const std::function<void()>& command);

    // Pin entry: the model's rules, then the changed controls drawn again.
    void pinClicked(int rack, int pin);
    void strikeCommand(int rack);
    void spareCommand(int rack);
    void foulCommand(int rack, bool ticked);
    void clearCommand();

    void showRack(int rack);
    void showRacks();
    void showResult();
    // The current ball: its rack, its mark box and the marked pins highlighted.
    void showEntry();
    void restartEntry();
    void selectBall(QComboBox* list, const QString& id);

    // A number box of the sheet: digits only, a refused key beeps.
    QLineEdit* numberBox(int maxLength);
    bool isPointBox(const QObject* o) const;
    // The window's key rules, whichever control has the focus; true when
    // the key was used.
    bool windowKey(QObject* target, QKeyEvent* key);
    void typeBall(EntryKey key);
    // The keys go to the racks: typing enters balls at once.
    void focusRacks();
    // Why the ball refused the key, shown at its rack.
    void showRefusal(const EntryRefusal& refusal);
    // The context's keys on the racks; true when the key was one.
    bool contextKey(QKeyEvent* key);
    GameBalls lists() const;
    QStringList registeredBalls() const;
    // The frames' small texts and the line under the racks, drawn again.
    void showContext();
    void refuseContext(const QString& why);

    platform::Database& db_;
    platform::Settings& settings_;
    platform::Ui& ui_;
    SheetCommands commands_;
    SheetModel model_;
    BallEntry entry_;
    HandicapRule handicapRule_;
    HandicapFill fill_;
    std::unique_ptr<SheetControls> c_;
    KeyList* keyList_ = nullptr;
    ThrowContext context_;
    // What the context's texts were last drawn from.
    struct Shown {
        unsigned revision;
        QString ball1, ball2;
        std::uint32_t shape;
        int rack;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown_;
    VenueRule venueRule_;
    std::array<QLabel*, scoring::kFrames> frameContext_{};
    LanesDialog* lanesDialog_ = nullptr;
    NightDialog* nightDialog_ = nullptr;
    FileBowlerDialog* fileBowlerDialog_ = nullptr;
};

} // namespace pinvora::sheet
