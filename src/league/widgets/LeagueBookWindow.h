#pragma once
// The league book window: the leagues of the file with a form to add, save
// or remove one; for the chosen league the table of its nights, the
// season's figures, the chart of the average and the PDF of the book. It
// draws LeagueBookModel and forwards clicks to it.

#include "league/core/LeagueBookModel.h"

#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace pinvora::platform {
class Database;
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::league {

class AverageChart;

class LeagueBookWindow : public QDialog {
    Q_OBJECT
public:
    // Asks where to save the PDF; "" when the user cancelled.
    using SavePathAsker = std::function<QString(QWidget* parent, const QString& suggested)>;

    // Reads the leagues (throws platform::DbError); place restored under "LeagueBook".
    LeagueBookWindow(platform::Database& db, platform::Settings& settings, platform::Ui& ui,
                     QWidget* parent = nullptr);
    ~LeagueBookWindow() override;

    LeagueBookModel& model() { return model_; }

    // Controls, for tests that act as a user does.
    QListWidget* leagueList() const { return list_; }
    QLineEdit* box(LeagueBox b) const { return boxes_[size_t(b)]; }
    QPushButton* addButton() const { return add_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* pdfButton() const { return pdf_; }
    QPushButton* htmlButton() const { return html_; }
    QTableView* nightsView() const { return table_; }
    QLabel* figuresLabel() const { return figures_; }
    AverageChart* chartView() const { return chart_; }

    void setSavePathAsker(SavePathAsker asker) { askPath_ = std::move(asker); }
    // What the チーム button opens (the team's book); no button without it.
    void setTeamsCommand(std::function<void(QWidget*)> teams);
    QPushButton* teamsButton() const { return teams_; }
    // Writes the chosen league's book as PDF where the asker says; a
    // failure is told to the user. True when a file was written.
    bool savePdf();
    // Writes the chosen league's book as one web page (BookPage.h) where
    // the asker says; a failure, or the database file named, is told to
    // the user. True when a file was written.
    bool saveHtml();

protected:
    void done(int r) override;

private:
    void build();
    void redraw();
    void drawChart();

    platform::Settings& settings_;
    platform::Ui& ui_;
    LeagueBookModel model_;
    SavePathAsker askPath_;
    QString databaseFile_; // which a saved page may not replace
    bool closed_ = false;

    QListWidget* list_ = nullptr;
    std::array<QLineEdit*, kLeagueBoxes> boxes_{};
    QPushButton *add_ = nullptr, *save_ = nullptr, *remove_ = nullptr, *pdf_ = nullptr,
                *html_ = nullptr;
    QPushButton* teams_ = nullptr;
    std::function<void(QWidget*)> teamsCommand_;
    QTableView* table_ = nullptr;
    QLabel* figures_ = nullptr;
    QLabel* rule_ = nullptr;
    AverageChart* chart_ = nullptr;
};

// Opens the window modally over parent; a file failure is told to the user.
// teams: what its チーム button opens, when given.
void openLeagueBook(QWidget* parent, platform::Database& db, platform::Settings& settings,
                    platform::Ui& ui, std::function<void(QWidget*)> teams = {});

} // namespace pinvora::league
