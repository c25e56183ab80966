#pragma once
// The small dialogs the sheet opens for the context of its games: the
// game's lanes, the night of the game's day and attribute, and the bowler
// of the file. They only hold the values typed; the sheet checks and
// stores them when OK is pressed, and a dialog stays open on a problem.

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace pinvora::sheet {

class ContextDialog : public QDialog {
    Q_OBJECT
public:
    // OK runs `accepted`; the dialog closes when it returns true.
    void setAccepted(std::function<bool()> accepted) { accepted_ = std::move(accepted); }
    QPushButton* okButton() const { return ok_; }

protected:
    ContextDialog(QWidget* sheet, const QString& title);
    QLineEdit* addLine(const QString& caption, int maxLength);
    QComboBox* addChoice(const QString& caption, const QStringList& items);
    // The OK and cancel row, after every field.
    void finish();

private:
    QGridLayout* grid_;
    QPushButton* ok_ = nullptr;
    std::function<bool()> accepted_;
};

// The game's lanes and the lane of its first frame.
class LanesDialog : public ContextDialog {
    Q_OBJECT
public:
    LanesDialog(QWidget* sheet, const QString& lanes, std::optional<int> first);
    QLineEdit* lanes;
    QLineEdit* firstLane;
};

// The night: venue, lanes, pattern, its length, the pinsetter and notes.
class NightDialog : public ContextDialog {
    Q_OBJECT
public:
    NightDialog(QWidget* sheet, const QString& title);
    QLineEdit* venue;
    QLineEdit* lanes;
    QLineEdit* pattern;
    QLineEdit* patternLength;
    QComboBox* pinsetter; // item data: "", "free-fall", "string"
    QLineEdit* notes;
};

// The bowler of the file: name and hand.
class FileBowlerDialog : public ContextDialog {
    Q_OBJECT
public:
    explicit FileBowlerDialog(QWidget* sheet);
    QLineEdit* name;
    QComboBox* hand; // item data: "right", "left"
};

} // namespace pinvora::sheet
