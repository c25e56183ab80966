#pragma once
// Helpers of the database tests: a second program on the same file, and a
// file that nothing may change.

#include <QDebug>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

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

private:
    QString name_;
    static inline int counter_ = 0;
};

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

} // namespace pinvora::test
