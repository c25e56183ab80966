#pragma once
// The bowlers of this desktop: a bowler is a database file (their games,
// balls, leagues and backups), and the list of bowlers is the paths of
// those files in the settings store. The list begins with the file in use;
// taking a bowler off the list never touches their file.

#include <QString>
#include <QStringList>
#include <optional>

namespace pinvora::platform {
class Database;
class Settings;
} // namespace pinvora::platform

namespace pinvora::team {

// The name a bowler is shown by: the name the file keeps (pinvora-db
// bowler, the sheet's bowler dialog) once one is set, else the file's name
// without its folder and ".mdb". Every window and command asks here; `open`
// is the file when it is already open (otherwise it is opened to read it).
QString bowlerName(const QString& file, platform::Database* open = nullptr);

// Whether two paths name one file (the same file reached by two spellings
// counts once); a missing file by its absolute, clean path.
bool sameFile(const QString& a, const QString& b);

class BowlerList {
public:
    // The list as stored, with the file in use first when it is not on it.
    BowlerList(platform::Settings& settings, const QString& fileInUse);

    const QStringList& files() const { return files_; }
    const QString& fileInUse() const { return inUse_; }

    // Puts an existing file on the list (it is not opened here). The
    // problem's text, and nothing changes, when it is on the list already
    // or the store cannot be written.
    std::optional<QString> add(const QString& file);
    // Makes a new bowler's file at `file` as the data folder's first file
    // is made (a copy of the empty database beside the program, never over
    // a file that is there) and puts it on the list.
    std::optional<QString> addNew(const QString& file, const QString& exeFolder);
    // Takes the file off the list; the file itself stays as it is. The
    // file in use stays on the list.
    std::optional<QString> remove(const QString& file);

private:
    std::optional<QString> store(const QStringList& files);

    platform::Settings& settings_;
    QString inUse_;
    QStringList files_;
};

} // namespace pinvora::team
