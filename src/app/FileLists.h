#pragma once
// The three lists of the database file chooser: the drives (the mounted
// filesystems' roots), the folders of the current folder's path and its
// subfolders, and the files of a folder that match "*.mdb".

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace pinvora::app {

// Roots of the mounted filesystems that are folders, "/" first.
QStringList mountedDriveRoots();

// The root in roots that holds path (the longest one that is a prefix of
// it); "/" when none does.
QString driveOf(const QString& path, const QStringList& roots);

// A drive the program can look into: its root is a readable folder.
bool driveReady(const QString& root);

// The drive list: one item per root; the item's text is the root.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    // Puts the roots in the list (the first one current), signals blocked.
    void setRoots(const QStringList& roots);
    QStringList roots() const;
    QString drive() const { return currentText(); }
    // Makes the drive of path current without raising a change.
    void showDriveOf(const QString& path);
};

// The folder list: the folders from the root down to the current folder,
// each a line deeper, then the current folder's subfolders. A double-click
// or Enter on a line makes that folder current.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    const QString& path() const { return path_; }
    // Shows folder (made absolute and clean). False, and nothing changes,
    // when it is not an existing folder. pathChanged follows every change.
    bool setPath(const QString& folder);
    // The folder a line stands for.
    QString folderAt(int row) const;
    // The line of a folder, -1 when it is not listed.
    int rowOf(const QString& folder) const;

signals:
    void pathChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void enterRow(int row);
    void fill();
    QString path_;
};

// The file list: the files of one folder that match its pattern, sorted
// by name. Its "second event" (fileChosen) is a double-click or Enter on a
// file; a click or a keyboard move selects (fileClicked).
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    const QString& folder() const { return folder_; }
    void setFolder(const QString& folder);
    const QString& pattern() const { return pattern_; }
    // The chosen file's name, empty when none is chosen.
    QString fileName() const;
    // Chooses the file by name; false when it is not listed.
    bool chooseFile(const QString& name);

signals:
    void fileClicked();
    void fileChosen();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString folder_;
    QString pattern_ = QStringLiteral("*.mdb");
};

} // namespace pinvora::app
