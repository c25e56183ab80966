/*
 * Fills the chooser's three lists from the filesystem and signals what the user picks in them. The
 * folder list keeps its current folder in path_ and rebuilds all its rows on a change, then emits
 * pathChanged; the file list is given a folder and rereads the matching names. Refills block the
 * list's own signals, so that clearing and adding rows is not taken for a choice by the user.
 */
#include "app/FileLists.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>

namespace pinvora::app {

namespace {
// Holds a row's full path, since its text is only an indented name.
constexpr int kFolderRole = Qt::UserRole;

bool isEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
} // namespace

// "/" is put in without asking the system, so the list is never empty; the others follow sorted,
// each once.
QStringList mountedDriveRoots() {
    QStringList roots{QStringLiteral("/")};
    QStringList others;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Files mounted on their own (a container's /etc/hosts) are no drives.
        if (!volume.isValid() || root == QLatin1String("/") || !QFileInfo(root).isDir())
            continue;
        if (!others.contains(root))
            others.append(root);
    }
    others.sort();
    roots.append(others);
    return roots;
}

// With roots "/", "/mnt" and "/mnt/usb", the path "/mnt/usb/a" gives "/mnt/usb". The slash added
// before comparing keeps "/mnt/usbdisk" out of "/mnt/usb"; it gives "/mnt".
QString driveOf(const QString& path, const QStringList& roots) {
    const QString clean = QDir::cleanPath(path);
    QString best = QStringLiteral("/");
    for (const QString& root : roots) {
        const bool holds =
            root == QLatin1String("/") || clean == root ||
            clean.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        if (holds && root.size() > best.size())
            best = root;
    }
    return best;
}

bool driveReady(const QString& root) {
    const QFileInfo info(root);
    // Listing a folder takes read permission, and reaching what is in it takes execute permission.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {}

void DriveList::setRoots(const QStringList& roots) {
    // The first item added to an empty combo box becomes current, which would otherwise signal a
    // drive change.
    const QSignalBlocker block(this);
    clear();
    addItems(roots);
}

QStringList DriveList::roots() const {
    QStringList all;
    for (int i = 0; i < count(); ++i)
        all.append(itemText(i));
    return all;
}

void DriveList::showDriveOf(const QString& path) {
    const QSignalBlocker block(this);
    const int row = findText(driveOf(path, roots()));
    // The row is -1 when the list lacks the root, as before setRoots(); the current item then
    // stays.
    if (row >= 0)
        setCurrentIndex(row);
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { enterRow(row(item)); });
}

bool FolderList::setPath(const QString& folder) {
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    // No signal when the folder is already current, so a caller that needs a refill must do it
    // itself.
    if (clean == path_)
        return true;
    // Path and rows are both renewed before the signal, because its handlers read path().
    path_ = clean;
    fill();
    emit pathChanged();
    return true;
}

QString FolderList::folderAt(int row) const {
    const QListWidgetItem* line = item(row);
    return line ? line->data(kFolderRole).toString() : QString();
}

// Cleaning lets "/data/" find the row of "/data", but a relative folder is not made absolute as in
// setPath().
int FolderList::rowOf(const QString& folder) const {
    const QString clean = QDir::cleanPath(folder);
    for (int i = 0; i < count(); ++i)
        if (folderAt(i) == clean)
            return i;
    return -1;
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if (isEnterKey(event) && currentRow() >= 0) {
        enterRow(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FolderList::enterRow(int row) {
    // Copied out first, since fill() deletes the items while setPath() runs.
    const QString folder = folderAt(row);
    if (!folder.isEmpty())
        setPath(folder);
}

// For "/srv/db" with a subfolder "old" the rows are "/", "srv", "db" and "old", indented by 0, 2,
// 4 and 6 spaces.
void FolderList::fill() {
    const QSignalBlocker block(this);
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The path from the root down, one level deeper per line.
    QStringList chain;
    for (QDir dir(path_);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        // The top row shows its whole path, as fileName() of "/" is empty.
        const QString name = depth == 0 ? folder : QFileInfo(folder).fileName();
        auto* line = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, this);
        line->setData(kFolderRole, folder);
        ++depth;
    }
    // Taken before the subfolders are added, so it is the row of path_ itself: 2 for "/srv/db".
    const int current = count() - 1;

    const QDir here(path_);
    const QStringList subfolders =
        here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) {
        auto* line = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + name, this);
        line->setData(kFolderRole, here.absoluteFilePath(name));
    }
    setCurrentRow(current);
    scrollToItem(item(current));
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A mouse click that changes the selection emits fileClicked twice, so a handler must bear
    // repeats.
    connect(this, &QListWidget::itemClicked, this, &FileList::fileClicked);
    connect(this, &QListWidget::itemSelectionChanged, this, &FileList::fileClicked);
    connect(this, &QListWidget::itemDoubleClicked, this, &FileList::fileChosen);
}

void FileList::setFolder(const QString& folder) {
    const QSignalBlocker block(this);
    folder_ = folder;
    clear();
    const QDir dir(folder);
    // QDir's name filters ignore case by default, so "GAMES.MDB" is listed too. A folder that does
    // not exist gives an empty list.
    addItems(dir.entryList(QStringList{pattern_}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString FileList::fileName() const {
    const QList<QListWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

bool FileList::chooseFile(const QString& name) {
    const QList<QListWidgetItem*> found = findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // Signals are not blocked here: a changed selection emits fileClicked, just as a click does.
    setCurrentItem(found.first());
    found.first()->setSelected(true);
    return true;
}

// Unlike the folder list, this does not check for a row, so receivers of fileChosen must test
// fileName() for empty.
void FileList::keyPressEvent(QKeyEvent* event) {
    if (isEnterKey(event)) {
        emit fileChosen();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace pinvora::app
