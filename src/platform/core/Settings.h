#pragma once
// Per-user store of text values under application name, section and key.
// Kept as an INI file in the user's configuration folder; a value reads back
// exactly as written (leading blanks, commas and quotes included).

#include <QString>
#include <memory>

class QSettings;

namespace pinvora::platform {

class Settings {
public:
    // appName: the executable's file name without extension.
    explicit Settings(const QString& appName);
    ~Settings();

    QString read(const QString& section, const QString& key, const QString& def = {}) const;
    // Writes the value through to the disk at once. False when it did not
    // get there (an unwritable or full home folder): then the store reads
    // as it did before, and failed() is true from now on.
    bool write(const QString& section, const QString& key, const QString& value);
    // To disk now (before the program ends at once); false as for write().
    bool sync();
    // A write or sync of this run failed.
    bool failed() const { return failed_; }

    QString fileName() const;

    // The application name of this executable.
    static QString executableName();

private:
    bool checkSynced();
    void reopenAfterFailure();

    QString appName_;
    std::unique_ptr<QSettings> s_;
    bool failed_ = false;
    bool reopen_ = false;
};

} // namespace pinvora::platform
