#pragma once
// The bowlers of this desktop, opened from the sheet (its ボウラー button
// and Ctrl+B): the list of bowlers' files, the one in use marked; switch to
// another (the program starts again on it), put an existing file on the
// list or make a new one, or take one off the list (its file stays).

#include "team/core/BowlerSwitch.h"
#include "team/core/Bowlers.h"

#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;

namespace pinvora::platform {
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::team {

class BowlerWindow : public QDialog {
    Q_OBJECT
public:
    // Asks for a file: an existing one, or where a new one goes; "" when
    // the user cancelled.
    using FileAsker = std::function<QString(QWidget* parent, bool newFile)>;

    BowlerWindow(platform::Settings& settings, platform::Ui& ui, const QString& fileInUse,
                 QString exeFolder, SwitchSteps steps, QWidget* parent = nullptr);

    const BowlerList& list() const { return list_; }
    QListWidget* bowlerList() const { return view_; }
    QPushButton* switchButton() const { return switch_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* newButton() const { return new_; }
    QPushButton* removeButton() const { return remove_; }
    void setFileAsker(FileAsker asker) { ask_ = std::move(asker); }
    // What the comparison button opens, with the list of bowlers.
    void setCompareCommand(std::function<void(QWidget*, const QStringList&)> compare) {
        compare_ = std::move(compare);
    }

    // The buttons' work, on the chosen row.
    void switchToChosen();
    void addExisting();
    void addNew();
    void removeChosen();

private:
    void redraw(int row);
    QString chosenFile() const;

    platform::Ui& ui_;
    BowlerList list_;
    QString exeFolder_;
    SwitchSteps steps_;
    FileAsker ask_;
    std::function<void(QWidget*, const QStringList&)> compare_;
    QListWidget* view_;
    QPushButton *switch_, *add_, *new_, *remove_;
};

} // namespace pinvora::team
