#pragma once
// DBFileSet: the database file chooser. Shown modally by start-up (a file
// accepted here is opened next) and by the sheet's "DB Set" (a file accepted
// here is stored and the program ends; it is opened at the next start).

#include "app/AppState.h"

#include <QDialog>
#include <QString>

class QPushButton;

namespace pinvora::platform {
class Settings;
class Ui;
} // namespace pinvora::platform

namespace pinvora::app {

class DriveList;
class FolderList;
class FileList;

// folder and file joined with "/"; a root ("/") already ends with it.
QString joinPath(const QString& folder, const QString& file);

// The folder the chooser shows for a database path: the text before its
// last "/", or the root for a file in the root.
QString folderOfDbPath(const QString& dbFilePath);

class DBFileSet : public QDialog {
    Q_OBJECT
public:
    // The load handler: centres the window and shows the folder of
    // state.DbFilePath, or fallbackFolder when that fails.
    DBFileSet(AppState& state, platform::Settings& settings, platform::Ui& ui,
              const QString& fallbackFolder, QWidget* parent = nullptr);

    DriveList* driveList() const { return drive1_; }
    FolderList* folderList() const { return dir1_; }
    FileList* fileList() const { return file1_; }
    QPushButton* okButton() const { return command1_; }
    QPushButton* cancelButton() const { return command2_; }
    QPushButton* quitButton() const { return command3_; }
    const QString& lastDrive() const { return lastDrive_; }

    // Escape and the window manager's close do nothing: the chooser is left
    // only through OK, Cancel or 終了.
    void reject() override;
    // Leaves as the program's closing on a signal does: back to the running
    // sheet from DB Set (as Cancel), or the end of a start (as 終了).
    void leave();

private:
    enum class AcceptedBy { OkButton, FileList };

    bool showPath(const QString& dbFilePath);
    void onDriveChange();
    void onDirChange();
    void onFileClick();
    void acceptFile(AcceptedBy by);
    void onCancel();
    void endProgram();

    AppState& state_;
    platform::Settings& settings_;
    platform::Ui& ui_;
    QString fallbackFolder_;
    QString lastDrive_;

    DriveList* drive1_;
    FolderList* dir1_;
    FileList* file1_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* command3_;
};

} // namespace pinvora::app
