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
    void write(const QString& section, const QString& key, const QString& value);
    void sync(); // to disk now (before the program ends at once)

    QString fileName() const;

    // The application name of this executable.
    static QString executableName();

private:
    std::unique_ptr<QSettings> s_;
};

} // namespace pinvora::platform
