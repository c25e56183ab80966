#pragma once
// The team's book window, opened from the league book: the teams with a
// form to add, save or remove one (name, league, bowlers in bowling
// order), the league put into each bowler's file, and for the chosen team
// the nights, the season's figures and its PDF. It draws TeamBookModel and
// forwards clicks to it.

#include "team/core/TeamBookModel.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace pinvora::team {

class TeamBookWindow : public QDialog {
    Q_OBJECT
public:
    using SavePathAsker = std::function<QString(QWidget* parent, const QString& suggested)>;

    // bowlers: the list of bowlers the form picks from; compare opens the
    // comparison of the chosen team's bowlers.
    TeamBookWindow(platform::Settings& settings, platform::Ui& ui, const QStringList& bowlers,
                   std::function<void(QWidget*, const QStringList&)> compare,
                   QWidget* parent = nullptr);
    ~TeamBookWindow() override;

    TeamBookModel& model() { return model_; }
    QListWidget* teamList() const { return teams_; }
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* leagueBox() const { return league_; }
    QListWidget* orderList() const { return order_; }
    QComboBox* bowlerChoice() const { return choice_; }
    QPushButton* addBowlerButton() const { return addBowler_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* spreadButton() const { return spread_; }
    QPushButton* pdfButton() const { return pdf_; }
    QTableView* nightsView() const { return table_; }
    QLabel* figuresLabel() const { return figures_; }
    QLabel* problemsLabel() const { return problems_; }

    void setSavePathAsker(SavePathAsker asker) { askPath_ = std::move(asker); }
    bool savePdf();

private:
    void build();
    void redraw();
    void drawForm();

    platform::Ui& ui_;
    TeamBookModel model_;
    std::function<void(QWidget*, const QStringList&)> compare_;
    SavePathAsker askPath_;

    QListWidget* teams_ = nullptr;
    QLineEdit *name_ = nullptr, *league_ = nullptr;
    QListWidget* order_ = nullptr;
    QComboBox* choice_ = nullptr;
    QPushButton *addBowler_ = nullptr, *up_ = nullptr, *down_ = nullptr, *drop_ = nullptr;
    QPushButton *add_ = nullptr, *save_ = nullptr, *remove_ = nullptr, *spread_ = nullptr;
    QPushButton *pdf_ = nullptr, *compareButton_ = nullptr;
    QTableView* table_ = nullptr;
    QStandardItemModel* nights_ = nullptr;
    QLabel *figures_ = nullptr, *problems_ = nullptr;
};

// Opens the window modally over parent.
void openTeamBook(QWidget* parent, platform::Settings& settings, platform::Ui& ui,
                  const QStringList& bowlers,
                  std::function<void(QWidget*, const QStringList&)> compare);

} // namespace pinvora::team
