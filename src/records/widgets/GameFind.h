#pragma once
// The game search window 検索: every stored game in the order of index
// DateNo, listed straight from the shared game store. Moving in the list
// moves the store's current game; a double click or Enter picks the row and
// closes.

#include "records/core/GameListModel.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTableView>

class QScrollBar;

namespace pinvora::platform {
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::records {

class GameCommands;
struct GameKey;
class GameListModel;
class GameStore;

// What the last opening of the search window chose; kept for the program's
// life.
struct FindValues {
    bool FindPicked = false;
    QString FindDate;
    qint32 FindGameNo = 0;
};

// The program's one set of search values.
FindValues& findValues();

// The grid: read-only, no sizing; its one choosing event is rowPicked,
// raised by a double click on a row or by Enter. It shows a window of the
// list and moves that window with its own scroll bar (there only while the
// list is longer than the window), the arrow and page keys, Home / End
// (with or without Ctrl) and the wheel; a date typed while it has the focus
// ("2019", "2019/5", "2019/05/12") goes to the first game on or after it.
// Rows are counted from the first record of the table ("absolute").
class GameFindGrid : public QTableView {
    Q_OBJECT
public:
    explicit GameFindGrid(QWidget* parent = nullptr);

    void setListModel(GameListModel* model);
    GameListModel* listModel() const { return list_; }
    QScrollBar* scrollBar() const { return bar_; }

    // The current row, -1 when there is none.
    int currentRow() const { return current_; }
    // Makes the row current and brings it into view: a step at the edge of
    // the window (at the bottom when it was below it); a jump (a typed
    // date's game) in the middle of the window, with the games around it.
    enum class Step { Edge, Jump };
    void moveTo(int row, Step step = Step::Edge);
    // Reads the size of the list and of the window afresh.
    void refresh();

signals:
    void rowPicked();
    void currentRowMoved(int row);
    // A typed date past the last game (which is then current), or a
    // character that cannot be part of a date.
    void refused();
    // The typed date could not be looked up.
    void seekFailed(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Typing goes to the date, never to a search of the rows shown.
    void keyboardSearch(const QString&) override {}

private:
    void scrollToOffset(int offset);
    void showCurrent();
    void viewCurrentChanged(const QModelIndex& current);
    int visibleRows() const;
    bool typeDate(QChar c);

    GameListModel* list_ = nullptr;
    QScrollBar* bar_;
    int current_ = -1;
    bool syncing_ = false;
    TypedDate typed_;
    QElapsedTimer sinceTyped_;
};

class GameFind : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 3390;
    static constexpr int kHeightTwips = 4350;

    // Loading: clears FindPicked and restores the window's position.
    GameFind(platform::Settings& settings, platform::Ui& ui, FindValues& values,
             QWidget* parent = nullptr);
    ~GameFind() override;

    // Hands the list the store itself and reads it afresh. Throws DbError.
    void bindStore(GameStore& store);
    // Makes the last game current, in the store and in the list; an empty
    // table leaves the list empty. Throws DbError.
    void moveLast();

    GameFindGrid* grid() const { return grid_; }
    int currentRow() const;
    GameListModel* model() const { return model_; }

    // Every way of closing ends here: the position is stored once.
    void done(int result) override;

private:
    void pickRow();
    void currentRowChanged(int row);
    void reportLater(const QString& text);

    platform::Settings& settings_;
    platform::Ui& ui_;
    FindValues& values_;
    GameStore* store_ = nullptr;
    GameListModel* model_;
    GameFindGrid* grid_;
    bool saved_ = false;
    bool reported_ = false;
};

// The 検索 button: loads the window over the store, opens it on the last
// game, waits until it closes, and loads the chosen game into the sheet
// ("データはありません。" when the chosen key is gone).
void openGameSearch(QWidget* parent, GameStore& store, platform::Settings& settings,
                    platform::Ui& ui, GameCommands& commands);

// Loads the game of key into the sheet, as the search list's choice does
// ("データはありません。" when it is gone; a database error told).
void showGameOnSheet(const GameKey& key, GameStore& store, platform::Ui& ui,
                     GameCommands& commands);

} // namespace pinvora::records
