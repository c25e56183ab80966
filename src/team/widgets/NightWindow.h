#pragma once
// The team night window: the team's bowlers one under another, each with
// their score strip (marks, frame points, handicap and total) and what
// became of their game, and one set of racks for the bowler whose ball it
// is. Every rule is the night's (team/core/NightEntry.h); the window draws
// it and forwards the keys and clicks.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pinvora::platform {
class Settings;
class Ui;
} // namespace pinvora::platform
namespace pinvora::sheet {
class KeyList;
class RackPins;
} // namespace pinvora::sheet

namespace pinvora::team {

class NightEntry;
struct NightBowler;

// One bowler's score strip, painted: ten frames of marks and points, then
// the handicap and the total.
class NightStrip : public QWidget {
    Q_OBJECT
public:
    explicit NightStrip(QWidget* parent = nullptr);
    void show(const NightBowler* bowler, bool current);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const NightBowler* bowler_ = nullptr;
    bool current_ = false;
};

class NightWindow : public QDialog {
    Q_OBJECT
public:
    NightWindow(NightEntry& night, platform::Ui& ui, QWidget* parent = nullptr);
    ~NightWindow() override;

    // For tests that act as a user does.
    QLabel* caption(int bowler) const { return rows_.at(std::size_t(bowler)).caption; }
    QLabel* status(int bowler) const { return rows_.at(std::size_t(bowler)).status; }
    NightStrip* strip(int bowler) const { return rows_.at(std::size_t(bowler)).strip; }
    sheet::RackPins* rack(int j) const { return racks_.at(std::size_t(j)); }
    QPushButton* registerButton() const { return register_; }
    QPushButton* nextGameButton() const { return nextGame_; }
    QCheckBox* wholeGameBox() const { return wholeGame_; }
    sheet::KeyList* keyList() const { return keyList_; }
    void showKeyList();

public slots:
    void reject() override; // Esc and the close box: asked first while a game is unstored

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool windowKey(QKeyEvent* key);
    void refresh();
    void registerGames();
    void nextGame();

    // What a row last drew of its bowler: a key redraws only the rows it
    // changed (one strip, and the captions when the ball goes on).
    struct Drawn {
        int rack = -1, ball = -1;
        bool current = false;
        std::optional<qint32> registeredAs;
        QString problem;
        int game = 0;
        bool operator==(const Drawn&) const = default;
    };
    struct Row {
        QLabel* caption = nullptr;
        NightStrip* strip = nullptr;
        QLabel* status = nullptr;
        std::optional<Drawn> drawn;
    };
    void refreshRow(int i);
    NightEntry& night_;
    platform::Ui& ui_;
    std::vector<Row> rows_;
    std::vector<sheet::RackPins*> racks_;
    QLabel* racksCaption_;
    QPushButton* register_;
    QPushButton* nextGame_;
    QCheckBox* wholeGame_;
    QPushButton* keys_;
    QPushButton* close_;
    sheet::KeyList* keyList_ = nullptr;
};

// The team and date of a night, asked from the sheet: the teams of the
// store, the date as the sheet shows it. Accepted with both chosen.
class NightChooser : public QDialog {
    Q_OBJECT
public:
    NightChooser(const QStringList& teams, const QString& date, platform::Ui& ui,
                 QWidget* parent = nullptr);
    QString team() const;
    QString date() const { return date_; } // "YYYY/MM/DD" once accepted
    QComboBox* teamList() const { return teams_; }
    QLineEdit* dateBox() const { return dateBox_; }

public slots:
    void accept() override;

private:
    platform::Ui& ui_;
    QComboBox* teams_;
    QLineEdit* dateBox_;
    QString date_;
};

// From the sheet: the chooser, then the night and its window (modal). The
// sheet's own file is lent when it is one of the team's.
struct LentFile;
void openTeamNight(QWidget* parent, platform::Settings& settings, platform::Ui& ui,
                   const QString& sheetDate, const LentFile& sheetFile,
                   const QString& backupFolder);

} // namespace pinvora::team
