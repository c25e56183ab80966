#pragma once
// AboutForm: names the program, its executable and its version. Centred on
// the desktop every time it is opened; OK closes it.

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QPushButton;

namespace pinvora::app {

inline const QString kProductName = QStringLiteral("Pinvora");

// AppMessages::versionLabel() ("Version:") and the three numbers, each in display form:
// "Version: 1. 0. 0".
QString versionText(int major, int minor, int revision);
// The version this program was built as.
QString programVersionText();

class AboutForm : public QDialog {
    Q_OBJECT
public:
    // exeName: the executable's name; empty for the running one's.
    explicit AboutForm(QWidget* parent = nullptr, const QString& exeName = {});

    QLabel* icon() const { return image1_; }
    // The three lines of text, by their place.
    enum Line : int { kProductLine = 0, kExecutableLine, kVersionLine };
    QLabel* line(int i) const { return label1_.at(i); } // a Line
    QPushButton* okButton() const { return command1_; }

private:
    QLabel* image1_;
    std::array<QLabel*, 3> label1_{};
    QPushButton* command1_;
};

} // namespace pinvora::app
