#pragma once
// What the in-process benchmarks share: their folder of made-up files
// (PINVORA_BENCH_DIR, else a temporary one), a number from the environment,
// and the generated file of N games (seed 1), made once and shared with
// bench_scale. For the benchmarks alone.

#include "dbtool/core/DbTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace bench {

inline QString benchDir() {
    static std::unique_ptr<QTemporaryDir> own;
    const QByteArray dir = qgetenv("PINVORA_BENCH_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        return QString::fromLocal8Bit(dir);
    }
    if (!own)
        own = std::make_unique<QTemporaryDir>();
    return own->path();
}

inline int envInt(const char* name, int fallback) {
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

// pinvora-db in this process; its exit code, its output thrown away.
inline int runTool(const QStringList& args) {
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    return pinvora::dbtool::runDbTool(args, out, err);
}

// The generated file of that many games; "" when it cannot be made.
inline QString gameFile(qint64 games) {
    const QString path = QDir(benchDir()).filePath(QStringLiteral("games-%1-seed1.mdb").arg(games));
    if (QFileInfo::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    if (runTool({QStringLiteral("generate"), part, QStringLiteral("--games"), QString::number(games),
                 QStringLiteral("--seed"), QStringLiteral("1")}) != 0 ||
        !QFile::rename(part, path)) {
        QFile::remove(part);
        return {};
    }
    return path;
}

} // namespace bench
