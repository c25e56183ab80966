#pragma once
// The history window 履歴: the games the file kept before they were
// replaced or deleted, newest first. Enter or a double click shows the
// chosen one on the sheet as it was, to be registered again; 戻す puts it
// back into the file at once (asking first when its key is taken). The
// keeping limit is set here, and the history emptied after a question.

#include <QDialog>

class QPushButton;
class QSpinBox;
class QTableView;

namespace pinvora::platform {
class Database;
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::records {

class GameCommands;
class GameHistory;
class HistoryListModel;

class GameHistoryWindow : public QDialog {
    Q_OBJECT
public:
    // Prunes the history by the keeping limit and lists it. Throws DbError.
    GameHistoryWindow(platform::Database& db, platform::Settings& settings, platform::Ui& ui,
                      GameCommands& commands, QWidget* parent = nullptr);
    ~GameHistoryWindow() override;

    QTableView* list() const { return list_; }
    HistoryListModel* model() const { return model_; }
    QPushButton* showButton() const { return show_; }
    QPushButton* bringBackButton() const { return bringBack_; }
    QPushButton* emptyButton() const { return empty_; }
    QSpinBox* keepDays() const { return keepDays_; }

    // The keeping limit in days as the settings hold it.
    static int keepDaysSetting(platform::Settings& settings);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showChosen();
    void bringBackChosen();
    void emptyAll();
    void keepDaysChanged(int days);
    void reload();
    int chosenRow() const;

    platform::Settings& settings_;
    platform::Ui& ui_;
    GameCommands& commands_;
    std::unique_ptr<GameHistory> history_;
    HistoryListModel* model_;
    QTableView* list_;
    QPushButton *show_, *bringBack_, *empty_, *close_;
    QSpinBox* keepDays_;
};

// The 履歴 button and Ctrl+H: opens the window over the sheet and waits.
void openGameHistory(QWidget* parent, platform::Database& db, platform::Settings& settings,
                     platform::Ui& ui, GameCommands& commands);

} // namespace pinvora::records
