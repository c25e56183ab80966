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
} // namespace

Settings::Settings(const QString& appName)
    : s_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("Pinvora"), appName)) {}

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

void Settings::write(const QString& section, const QString& key, const QString& value) {
    s_->setValue(settingsKey(section, key), value);
    // Written through at once: the program may end without unwinding.
    s_->sync();
}

void Settings::sync() {
    s_->sync();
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
