#pragma once
// The ball register window: table Bowl of the open file edited in a grid.
// Every change is written when the user leaves its row, when rows are
// deleted and when the window closes, each time in a transaction of its own;
// a change the file refuses is reported and stays on screen to be mended or
// discarded.

#include <QDialog>
#include <QPersistentModelIndex>
#include <QTableView>
#include <optional>

class QLineEdit;
class QPushButton;

namespace pinvora::platform {
class Database;
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::balls {

class BowlModel;

// Where things go after the register was resized; all in twips. Width and
// height are the window's outer size, inner width and height its client area.
struct RegisterLayout {
    bool apply = false; // false while minimised: nothing changes
    int width = 0;      // outer size the window must have (a size below the
    int height = 0;     //   minimum snaps up: width to 4500, height to 3000)
    int gridWidth = 0;
    int gridHeight = 0;
    int buttonTop = 0;
};
RegisterLayout registerLayout(bool minimised, int width, int height, int innerWidth,
                              int innerHeight);

// The register's grid. Delete removes the selected rows (whole rows picked at
// their record selectors), Insert goes to the blank line for a new ball.
class BowlGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    using QTableView::edit;

    // The editor open on the current cell, or nullptr.
    QLineEdit* openEditor() const;
    // Hands what the open editor holds to the model and closes it.
    void commitOpenEditor();

signals:
    void deleteRequested();
    void insertRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A click on the already selected cell opens its editor at once: the
    // view's own delay (waiting for a double-click) dropped every key typed
    // meanwhile.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

class BowlSetting : public QDialog {
    Q_OBJECT
public:
    // Restores the window's place and size ("BowlMaster") and binds the grid
    // to table Bowl. Throws DbError when the table cannot be read.
    BowlSetting(platform::Database& db, platform::Settings& settings, platform::Ui& ui,
                QWidget* parent = nullptr);
    ~BowlSetting() override;

    BowlGrid* grid() const { return grid_; }                  // DBGrid1
    QPushButton* closeButton() const { return closeButton_; } // Command1 "閉じる"
    BowlModel* model() const { return model_; }

    // Closing (閉じる, the close box, Esc) first writes what is still waiting;
    // when the file refuses it the window stays open unless the user chooses
    // to discard the change. Then the place and size are stored.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void bind();
    void applyLayout();
    bool finishEditing();
    bool saveChanges(std::optional<int> keepRow = std::nullopt);
    void placeCurrent(int row, int column);
    void onCurrentRowChanged(const QModelIndex& current, const QModelIndex& previous);
    void saveAfterRowChange();
    void onInputRefused(const QModelIndex& index, const QString& typed, const QString& reason);
    void showRefusal();
    void deleteSelectedRows();
    void goToNewLine();
    int firstColumn() const;

    platform::Database& db_;
    platform::Settings& settings_;
    platform::Ui& ui_;
    BowlGrid* grid_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    BowlModel* model_ = nullptr;
    bool busy_ = false; // saving: the grid's moves are the program's own
    int refusals_ = 0;
    struct Refusal {
        QPersistentModelIndex index;
        QString typed;
        QString reason;
    };
    std::optional<Refusal> refusal_; // shown (and the editor reopened) once the grid is settled
};

// The score sheet's ball register button: loads the window, binds it to table
// Bowl of db, shows it modally and returns once it has closed, every change
// written or discarded by then. Throws DbError when table Bowl cannot be
// read (the window is not shown then).
void openBallRegister(QWidget* parent, platform::Database& db, platform::Settings& settings,
                      platform::Ui& ui);

} // namespace pinvora::balls
