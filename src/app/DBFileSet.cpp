/*
 * Walks the user from a drive to a folder to a file and turns the result into a stored database
 * path. Changes flow one way: a new drive sets the folder list's path, and that list's pathChanged
 * signal refills the file list and disables OK until a file is selected. acceptFile() then writes
 * the joined path to the settings and, depending on state_.DbResetMode, either accepts the dialog
 * or ends the program. lastDrive_ is where the drive list returns when a chosen drive cannot be
 * read.
 */
#include "app/DBFileSet.h"

#include "app/AppMessages.h"
#include "app/FileLists.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/WindowPlacement.h"
#include "resources/Bitmaps.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalBlocker>

namespace pinvora::app {

using platform::twipsRect;
using platform::twipsSize;

QString joinPath(const QString& folder, const QString& file) {
    if (folder.endsWith(QLatin1Char('/')))
        return folder + file;
    return folder + QLatin1Char('/') + file;
}

QString folderOfDbPath(const QString& dbFilePath) {
    const QString folder = platform::StrBeforeLast(QLatin1Char('/'), dbFilePath);
    // "/pinvora.mdb" leaves the bare root, which is shown as "/".
    if (folder.isEmpty() && dbFilePath.startsWith(QLatin1Char('/')))
        return QStringLiteral("/");
    return folder;
}

DBFileSet::DBFileSet(AppState& state, platform::Settings& settings, platform::Ui& ui,
                     const QString& fallbackFolder, QWidget* parent)
    : QDialog(parent), state_(state), settings_(settings), ui_(ui),
      fallbackFolder_(fallbackFolder) {
    // No close button: the user leaves only through OK, Cancel or 終了.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(AppMessages::chooserTitle());
    setWindowIcon(resources::dbFileIcon());
    // At 15 twips to a pixel this is 263 by 266 pixels.
    setFixedSize(twipsSize(3945, 3990));

    drive1_ = new DriveList(this);
    drive1_->setGeometry(twipsRect(0, 120, 2895, 300));
    dir1_ = new FolderList(this);
    dir1_->setGeometry(twipsRect(0, 600, 2895, 2130));
    file1_ = new FileList(this);
    file1_->setGeometry(twipsRect(0, 2760, 2895, 240));
    command1_ = new QPushButton(AppMessages::okButton(), this);
    command1_->setGeometry(twipsRect(2938, 130, 975, 495));
    command2_ = new QPushButton(AppMessages::cancelButton(), this);
    command2_->setGeometry(twipsRect(2938, 676, 975, 495));
    command3_ = new QPushButton(AppMessages::quitButton(), this);
    command3_->setGeometry(twipsRect(2938, 3432, 975, 495));
    // Enter belongs to the lists (the file list's second event), not to OK.
    for (QPushButton* button : {command1_, command2_, command3_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    drive1_->setRoots(mountedDriveRoots());

    connect(drive1_, &QComboBox::currentIndexChanged, this, &DBFileSet::onDriveChange);
    connect(dir1_, &FolderList::pathChanged, this, &DBFileSet::onDirChange);
    connect(file1_, &FileList::fileClicked, this, &DBFileSet::onFileClick);
    connect(file1_, &FileList::fileChosen, this, [this] { acceptFile(AcceptedBy::FileList); });
    connect(command1_, &QPushButton::clicked, this, [this] { acceptFile(AcceptedBy::OkButton); });
    connect(command2_, &QPushButton::clicked, this, &DBFileSet::onCancel);
    connect(command3_, &QPushButton::clicked, this, &DBFileSet::endProgram);

    // Load handler: centre, then show the database file's folder.
    platform::CentreOnDesktop(this);
    if (!showPath(state_.DbFilePath)) {
        // Nothing here fills the file list directly: setPath() emits pathChanged and onDirChange()
        // does it, so the connections above must already be made.
        drive1_->showDriveOf(fallbackFolder_);
        dir1_->setPath(fallbackFolder_);
        lastDrive_ = dir1_->path();
    }
}

// A missing folder is refused before any list changes, which lets the constructor turn to
// fallbackFolder_.
bool DBFileSet::showPath(const QString& dbFilePath) {
    const QString folder = folderOfDbPath(dbFilePath);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    drive1_->showDriveOf(folder);
    command1_->setEnabled(false);
    if (!dir1_->setPath(folder))
        return false;
    // Needed even with pathChanged connected: setPath() returns true without a signal when the
    // folder is already current.
    file1_->setFolder(dir1_->path());
    lastDrive_ = dir1_->path();
    return true;
}

void DBFileSet::onDriveChange() {
    const QString drive = drive1_->drive();
    if (!driveReady(drive)) {
        ui_.message(AppMessages::driveNotReady());
        // lastDrive_ may hold a folder such as "/srv/db" as well as a root; showDriveOf() maps
        // either to its drive, with signals blocked so that this handler does not run again.
        drive1_->showDriveOf(lastDrive_);
        return;
    }
    if (!dir1_->setPath(drive))
        return; // any other failure of the drive change is ignored
    command1_->setEnabled(false);
    lastDrive_ = drive;
}

// setFolder() blocks the file list's signals, so onFileClick() does not hear that the selection is
// gone and OK has to be disabled here.
void DBFileSet::onDirChange() {
    file1_->setFolder(dir1_->path());
    command1_->setEnabled(false);
}

void DBFileSet::onFileClick() {
    command1_->setEnabled(!file1_->fileName().isEmpty());
}

void DBFileSet::acceptFile(AcceptedBy by) {
    if (state_.DbResetMode && !ui_.ask(AppMessages::resetQuestion(), platform::Ui::Icon::Question))
        return;
    const QString file = file1_->fileName();
    // Enter in the file list arrives here even when no file is selected.
    if (file.isEmpty())
        return;
    const QString path = joinPath(dir1_->path(), file);
    if (!settings_.write(kSetSection, kDbPathKey, path)) {
        if (state_.DbResetMode) {
            // Nothing is stored, so there is nothing to restart for.
            ui_.message(AppMessages::newPathNotStored(settings_.fileName()));
            return;
        }
        ui_.message(AppMessages::pathNotStoredAskAgain(settings_.fileName()));
    }
    // Main() opens DbFilePath after an accepted dialog, and only if DbPathSet is true, so both are
    // set before accept(). At start-up this also holds after a failed write: the path then serves
    // this run only.
    state_.DbFilePath = path;
    state_.DbPathSet = true;
    if (!state_.DbResetMode) {
        accept();
        return;
    }
    if (by == AcceptedBy::OkButton)
        ui_.message(AppMessages::restartMessage());
    endProgram();
}

void DBFileSet::onCancel() {
    if (settings_.read(kSetSection, kDbPathKey).isEmpty()) {
        ui_.message(AppMessages::noFileMessage());
        endProgram();
        return;
    }
    // Qualified, because this class's own reject() does nothing and would leave the dialog open.
    QDialog::reject();
}

// QDialog sends Escape and the close event through here; as the window stays visible, the close is
// ignored.
void DBFileSet::reject() {}

void DBFileSet::leave() {
    if (state_.DbResetMode)
        QDialog::reject();
    else
        endProgram();
}

// Cancel gives Rejected as well, so a caller must test ui.ended() before the result, as Main()
// does.
void DBFileSet::endProgram() {
    // DBPath, when just written, must reach the disk before the end.
    settings_.sync();
    ui_.endProgram();
    // Only a scripted Ui comes back here; the modal loop ends so that its
    // caller can see ui.ended() and stop.
    done(QDialog::Rejected);
}

} // namespace pinvora::app
