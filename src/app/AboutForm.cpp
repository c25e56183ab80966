/*
 * Builds a fixed-size dialog with an icon, three lines of text and an OK button, all in the
 * constructor. Positions are given in twips and converted by twipsRect and twipsSize; the child
 * widgets belong to the dialog. The version line comes from programVersionText, which hands the
 * build's three numbers to versionText.
 */
#include "app/AboutForm.h"

#include "app/AppMessages.h"
#include "platform/core/Settings.h"
#include "platform/widgets/WindowPlacement.h"
#include "resources/Bitmaps.h"

#include <QLabel>
#include <QPushButton>

namespace pinvora::app {

using platform::twipsRect;
using platform::twipsSize;

// The narrowing wraps large numbers: 40000 would be written as -25536.
QString versionText(int major, int minor, int revision) {
    // Each number is a 16-bit integer before it is written.
    const auto part = [](int n) { return platform::displayNumber(static_cast<qint16>(n)); };
    return AppMessages::versionLabel() + part(major) + QLatin1Char('.') + part(minor) +
           QLatin1Char('.') + part(revision);
}

QString programVersionText() {
    return versionText(PINVORA_VERSION_MAJOR, PINVORA_VERSION_MINOR, PINVORA_VERSION_PATCH);
}

AboutForm::AboutForm(QWidget* parent, const QString& exeName) : QDialog(parent) {
    // Fixed, no control box: OK is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(AppMessages::aboutTitle());
    setFixedSize(twipsSize(4200, 1560));

    image1_ = new QLabel(this);
    image1_->setGeometry(twipsRect(225, 135, 705, 705));
    image1_->setScaledContents(true);
    // The pixmap is requested at the label's size, so the geometry has to be set first.
    image1_->setPixmap(resources::programIcon().pixmap(image1_->size()));

    label1_[kProductLine] = new QLabel(this);
    label1_[kProductLine]->setGeometry(twipsRect(1170, 135, 2580, 285));
    label1_[kExecutableLine] = new QLabel(this);
    label1_[kExecutableLine]->setGeometry(twipsRect(1395, 450, 2355, 285));
    label1_[kVersionLine] = new QLabel(this);
    label1_[kVersionLine]->setGeometry(twipsRect(1395, 765, 2355, 285));

    command1_ = new QPushButton(AppMessages::okButton(), this);
    command1_->setGeometry(twipsRect(2925, 1125, 1140, 375));
    // The default button also answers the Enter key.
    command1_->setDefault(true);
    connect(command1_, &QPushButton::clicked, this, &QDialog::accept);

    // Load handler: centre, then the three texts.
    platform::CentreOnDesktop(this);
    label1_[kProductLine]->setText(kProductName);
    // An empty exeName, the parameter's default, selects the running executable's name.
    label1_[kExecutableLine]->setText(exeName.isEmpty() ? platform::Settings::executableName()
                                                        : exeName);
    label1_[kVersionLine]->setText(programVersionText());
}

} // namespace pinvora::app
