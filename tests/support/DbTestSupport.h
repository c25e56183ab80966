#pragma once
// Helpers of the database tests: a second program on the same file, a file
// that nothing may change, a file with damaged pages, and a file made
// elsewhere whose keys may be null.

#include "platform/core/Database.h"
#include "platform/core/DbInternal.h"
#include "platform/core/FileVersion.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pinvora::test {

// A second program on the same file, through a connection of its own.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path) : name_(QStringLiteral("other-%1").arg(++counter_)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (!db.open())
            qFatal("cannot open the second connection");
    }
    ~OtherProgram() {
        QSqlDatabase::database(name_).close();
        QSqlDatabase::removeDatabase(name_);
    }
    bool exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_));
        const bool ok = q.exec(sql);
        if (!ok)
            qWarning() << q.lastError().text();
        return ok;
    }
    QString connectionName() const { return name_; }
    // The first value of the first row; null when the statement fails.
    QVariant scalar(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_));
        if (!q.exec(sql) || !q.next()) {
            qWarning() << q.lastError().text();
            return {};
        }
        return q.value(0);
    }

private:
    QString name_;
    static inline int counter_ = 0;
};

// A hash of the file's bytes, to tell that nothing changed it; empty when
// it cannot be read.
inline QByteArray bytesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Keeps a file immutable for as long as it lives (root ignores chmod).
class Immutable {
public:
    explicit Immutable(QString path) : path_(std::move(path)) {
        QProcess p;
        p.start(QStringLiteral("chattr"), {QStringLiteral("+i"), path_});
        on_ =
            p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    ~Immutable() {
        if (on_)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
    }
    bool on() const { return on_; }

private:
    QString path_;
    bool on_ = false;
};

// Makes the file at path read-only for this process. As root, where the
// permission bits do not stop writes, the immutable flag does it, held by
// lock. False (with the file writable again) when neither works here.
inline bool makeReadOnly(const QString& path, std::unique_ptr<Immutable>& lock) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (!QFile(path).open(QIODevice::ReadWrite))
        return true;
    lock = std::make_unique<Immutable>(path);
    if (lock->on() && !QFile(path).open(QIODevice::ReadWrite))
        return true;
    lock.reset();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return false;
}

// Makes a database file of 3,000 games at path and scribbles over the
// pages in its middle. False when the file came out too small to damage.
inline bool makeDamagedFile(const QString& path) {
    platform::Database::create(path);
    {
        auto db = platform::Database::open(path);
        std::vector<QVariantList> rows;
        for (int i = 0; i < 3000; ++i)
            rows.push_back({QStringLiteral("2003/03/03"), i, QStringLiteral("1231231231")});
        db->executeBatch(
            QStringLiteral("INSERT INTO Score (gamedate, gameno, F1pin) VALUES (?, ?, ?)"), rows);
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = f.size();
    if (size <= 20 * 4096)
        return false;
    for (qint64 at = 4 * 4096; at < size - 4096; at += 4096) {
        f.seek(at);
        f.write(QByteArray(4096, '\x5A'));
    }
    return true;
}

// Makes a file at path with the program's tables, but without the rule
// that a game has a date and a number (as a file made by hand may be).
inline void makeFileAllowingNullKeys(const QString& path) {
    const QString name = QStringLiteral("null-keys");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot make the file");
        QSqlQuery q(db);
        for (QString sql : platform::detail::createStatements())
            if (!q.exec(sql.replace(QLatin1String(" NOT NULL"), QString())))
                qFatal("cannot make the tables: %s", qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Makes a file at path as this program's own steps make a file of the
// given version: the version-0 tables, then every step up to it, and the
// version (0 as every Pinvora before versions made it).
inline void makeFileOfVersion(const QString& path, int version) {
    const QString name = QStringLiteral("version-%1").arg(version);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot make the file");
        QSqlQuery q(db);
        for (const QString& sql : platform::fileStatements(version))
            if (!q.exec(sql))
                qFatal("cannot make the tables: %s", qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The statement of the step that makes table League.
inline QString leagueStatement() {
    for (const platform::Migration& m : platform::migrations())
        for (const QString& sql : m.statements)
            if (sql.startsWith(QLatin1String("CREATE TABLE League ")))
                return sql;
    qFatal("no step makes table League");
}

inline void makeVersion0File(const QString& path) {
    makeFileOfVersion(path, 0);
}

// The columns of a table as the file has them, in order; none when there
// is no such table.
inline QStringList columnsOf(const QString& path, const QString& table) {
    OtherProgram other(path);
    QStringList names;
    QSqlQuery q(QSqlDatabase::database(other.connectionName()));
    q.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Copies the games and balls of one file into another, each field that
// both hold (the other file may be of an older version).
inline void copyRecords(const QString& from, const QString& to) {
    OtherProgram other(to);
    QSqlDatabase db = QSqlDatabase::database(other.connectionName());
    QSqlQuery q(db);
    const QString attach = QStringLiteral("ATTACH DATABASE ? AS src");
    q.prepare(attach);
    q.addBindValue(from);
    if (!q.exec())
        qFatal("cannot attach: %s", qPrintable(q.lastError().text()));
    for (const QString& table : {QStringLiteral("Score"), QStringLiteral("Bowl")}) {
        const QStringList mine = columnsOf(to, table);
        QStringList both;
        for (const QString& c : columnsOf(from, table))
            if (mine.contains(c, Qt::CaseInsensitive))
                both << QLatin1Char('"') + c + QLatin1Char('"');
        const QString cols = both.join(QLatin1Char(','));
        if (!q.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM src.%1 ORDER BY rowid")
                        .arg(table, cols)))
            qFatal("cannot copy: %s", qPrintable(q.lastError().text()));
    }
    q.finish();
    q.exec(QStringLiteral("DETACH DATABASE src"));
}

} // namespace pinvora::test
