#pragma once
// Small real database files for the statistics tests.

#include "platform/core/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

namespace statsfixture {

using pinvora::platform::Database;

inline const QString kOpen = QStringLiteral("1111111111");

struct Game {
    Game(QString d, int n, int s, int h, QString b1 = {}, QString b2 = {}, QString a = {})
        : date(std::move(d)), no(n), score(s), hdcpScore(h), ball1(std::move(b1)),
          ball2(std::move(b2)), attr(std::move(a)) {}
    QString date;
    int no = 1;
    int score = 0;
    int hdcpScore = 0;
    QString ball1;
    QString ball2;
    QString attr;
    QStringList racks = QStringList(12, kOpen);
};

inline QString newFile(const QTemporaryDir& dir,
                       const QString& name = QStringLiteral("games.mdb")) {
    const QString path = dir.filePath(name);
    Database::create(path);
    return path;
}

inline void addBall(Database& db, const QString& id, const QString& name, const QString& shell,
                    const QString& opt, const QString& maker, double pound) {
    db.execute(QStringLiteral(
                   "INSERT INTO Bowl (BowlID, BowlName, BowlShell, BowlOpt, BowlMaker, BowlPound)"
                   " VALUES (?, ?, ?, ?, ?, ?)"),
               {id, name, shell, opt, maker, pound});
}

inline void addGames(Database& db, const std::vector<Game>& games) {
    QStringList cols{QStringLiteral("gamedate"), QStringLiteral("gameno")};
    for (int r = 1; r <= 12; ++r)
        cols << QStringLiteral("F%1pin").arg(r);
    for (int r = 1; r <= 12; ++r)
        cols << QStringLiteral("F%1Foul").arg(r);
    cols << QStringLiteral("GameScore") << QStringLiteral("gameHDCP") << QStringLiteral("hdcpScore")
         << QStringLiteral("BowlOption1") << QStringLiteral("BowlOption2")
         << QStringLiteral("OptFlag2");
    QStringList marks(cols.size(), QStringLiteral("?"));
    const QString sql =
        QStringLiteral("INSERT INTO Score (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u','));
    std::vector<QVariantList> rows;
    rows.reserve(games.size());
    for (const Game& g : games) {
        QVariantList v{g.date, g.no};
        for (const QString& r : g.racks)
            v << r;
        for (int r = 0; r < 12; ++r)
            v << 0;
        v << g.score << (g.hdcpScore - g.score) << g.hdcpScore << g.ball1 << g.ball2 << g.attr;
        rows.push_back(v);
    }
    db.executeBatch(sql, rows);
}

// A statement the database layer has no call for (dropping a table,
// writing a null), straight on the connection.
inline void rawSql(Database& db, const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q(db.connection());
    QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
    for (const QVariant& p : params)
        q.addBindValue(p);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// Three games of 150, 160 and 191 pins with handicap totals 180, 190, 221.
inline void addTotalsExample(Database& db) {
    addGames(db, {{QStringLiteral("1997/09/30"), 1, 150, 180},
                  {QStringLiteral("1997/09/30"), 2, 160, 190},
                  {QStringLiteral("1997/10/02"), 1, 191, 221}});
}

} // namespace statsfixture
