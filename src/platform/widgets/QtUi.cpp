#include "platform/widgets/QtUi.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/Settings.h"
#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <cstdio>
#include <unistd.h>

namespace pinvora::platform {

namespace {
const QString kTitle = QStringLiteral("Pinvora");

// The boxes write in the windows' Gothic, whatever font the application has.
void useWindowFont(QMessageBox& box) {
    box.setFont(gothicFont(kWindowPoints));
}

QWidget* boxParent() {
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}
} // namespace

void QtUi::message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, boxParent());
    box.setTextFormat(Qt::PlainText); // shown as given, never as markup
    useWindowFont(box);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

bool QtUi::ask(const QString& text, Icon icon) {
    return askWith(text, icon, true);
}

bool QtUi::askDefaultNo(const QString& text, Icon icon) {
    return askWith(text, icon, false);
}

bool QtUi::askWith(const QString& text, Icon icon, bool yesDefault) {
    QMessageBox box(icon == Icon::Question ? QMessageBox::Question : QMessageBox::NoIcon, kTitle,
                    text, QMessageBox::Yes | QMessageBox::No, boxParent());
    box.setTextFormat(Qt::PlainText);
    useWindowFont(box);
    box.setDefaultButton(yesDefault ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtUi::beep() {
    QApplication::beep();
}

QDateTime QtUi::now() const {
    return QDateTime::currentDateTime();
}

void QtUi::endProgram() {
    // Ends here and now: no window's close handler runs. Every database
    // write is already committed when it returns, so only the settings and
    // the standard streams need flushing.
    if (settings_)
        settings_->sync();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(0);
}

void QtUi::restartProgram() {
    if (settings_)
        settings_->sync();
    // The new run starts before this one is gone; it waits for nothing of
    // it (a shared lock on the file is shared).
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                 QCoreApplication::arguments().mid(1)))
        message(PlatformMessages::notRestarted(QCoreApplication::applicationFilePath()));
    endProgram();
}

} // namespace pinvora::platform
