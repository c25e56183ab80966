#pragma once
// Bowlers compared: tick two to six bowlers of the list, type a date range
// and the analysis' figures come side by side, one column per bowler.
// It draws runCompare() (team/core/Compare.h).

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace pinvora::platform {
class Ui;
}

namespace pinvora::team {

class CompareWindow : public QDialog {
    Q_OBJECT
public:
    // bowlers: the list to tick from; ticked: those ticked at the start.
    CompareWindow(platform::Ui& ui, const QStringList& bowlers, const QStringList& ticked,
                  QWidget* parent = nullptr);

    QListWidget* bowlerList() const { return list_; }
    QLineEdit* fromBox() const { return from_; }
    QLineEdit* toBox() const { return to_; }
    QPushButton* compareButton() const { return run_; }
    QTableView* figuresView() const { return table_; }

    // The figures of the ticked bowlers; a problem is told.
    void compare();

private:
    platform::Ui& ui_;
    QStringList files_;
    QListWidget* list_;
    QLineEdit *from_, *to_;
    QPushButton* run_;
    QTableView* table_;
    QStandardItemModel* figures_;
};

void openCompare(QWidget* parent, platform::Ui& ui, const QStringList& bowlers,
                 const QStringList& ticked);

} // namespace pinvora::team
