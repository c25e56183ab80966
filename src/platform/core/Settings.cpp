#include "platform/core/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace pinvora::platform {

namespace {
QString settingsKey(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

std::unique_ptr<QSettings> openStore(const QString& appName) {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Pinvora"), appName);
}
} // namespace

Settings::Settings(const QString& appName) : appName_(appName), s_(openStore(appName)) {}

Settings::~Settings() = default;

QString Settings::read(const QString& section, const QString& key, const QString& def) const {
    const QVariant v = s_->value(settingsKey(section, key));
    if (!v.isValid())
        return def;
    // A line edited by hand with an unquoted comma reads as a list; give it
    // back as one text rather than losing it.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    if (!v.canConvert<QString>())
        return def;
    return v.toString();
}

bool Settings::write(const QString& section, const QString& key, const QString& value) {
    reopenAfterFailure();
    const QString k = settingsKey(section, key);
    const QVariant before = s_->value(k);
    s_->setValue(k, value);
    // Written through at once: the program may end without unwinding.
    s_->sync();
    if (s_->status() != QSettings::AccessError)
        return true;
    // What is on the disk stays what the store reads, so that a later
    // write does not carry this value along unasked.
    if (before.isValid())
        s_->setValue(k, before);
    else
        s_->remove(k);
    return checkSynced();
}

bool Settings::sync() {
    reopenAfterFailure();
    s_->sync();
    return checkSynced();
}

bool Settings::checkSynced() {
    if (s_->status() != QSettings::AccessError)
        return true;
    failed_ = true;
    reopen_ = true;
    return false;
}

void Settings::reopenAfterFailure() {
    // A QSettings keeps its first error for good: a fresh one tells whether
    // the next write gets through (what is still waiting goes along with it).
    if (!reopen_)
        return;
    reopen_ = false;
    s_ = openStore(appName_);
}

QString Settings::fileName() const {
    return s_->fileName();
}

QString Settings::executableName() {
    QString file;
    if (QCoreApplication::instance())
        file = QCoreApplication::applicationFilePath();
    if (file.isEmpty())
        file = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(file).completeBaseName();
}

} // namespace pinvora::platform
