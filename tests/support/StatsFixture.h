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

// Ball B01 "Storm": Urethane, Hook, Brunswick, 14.
inline void addStormBall(Database& db) {
    addBall(db, QStringLiteral("B01"), QStringLiteral("Storm"), QStringLiteral("Urethane"),
            QStringLiteral("Hook"), QStringLiteral("Brunswick"), 14.0);
}

// The "shapes" file: games numbered by bit, so that the pin total of a
// selection names its games. Plain: balls B01 and B02 (whose shell ends in
// a blank) and four games of 1997 (pins 1, 2, 4, 8; the last with the first
// ball ABCDE, which table Bowl does not hold). WithOddBalls adds ball ABCDEF
// and ball Q'1 with quotes in its texts, and two games of 1998 (16, 32).
enum class Shapes { Plain, WithOddBalls };

inline QString shapesFile(const QTemporaryDir& dir, Shapes shapes) {
    const QString path = newFile(dir, QStringLiteral("shapes.mdb"));
    auto db = Database::open(path);
    addStormBall(*db);
    addBall(*db, QStringLiteral("B02"), QStringLiteral("Cross"), QStringLiteral("Urethane "),
            QStringLiteral("Hook"), QStringLiteral("Ebonite"), 15.0);
    const QString b01 = QStringLiteral("B01");
    const QString b02 = QStringLiteral("B02");
    addGames(*db, {
                      {QStringLiteral("1997/09/29"), 1, 1, 1, b01, b02, QStringLiteral("A")},
                      {QStringLiteral("1997/09/30"), 1, 2, 2, b01, QString(), QStringLiteral("A")},
                      {QStringLiteral("1997/09/30"), 2, 4, 4, b02, b01, QStringLiteral("B")},
                      {QStringLiteral("1997/10/01"), 1, 8, 8, QStringLiteral("ABCDE"), b01},
                  });
    if (shapes == Shapes::Plain)
        return path;
    addBall(*db, QStringLiteral("ABCDEF"), QStringLiteral("Long"), QStringLiteral("Resin"),
            QStringLiteral("Arc"), QStringLiteral("Storm"), 16.0);
    addBall(*db, QStringLiteral("Q'1"), QStringLiteral("Quote"), QStringLiteral("O'Brien \"x\""),
            QStringLiteral("x"), QStringLiteral("'; DROP TABLE Score; --"), 13.5);
    addGames(*db,
             {
                 {QStringLiteral("1998/01/01"), 1, 16, 16, QStringLiteral("Q'1"), QString(),
                  QStringLiteral("x'y")},
                 {QStringLiteral("1998/02/01"), 1, 32, 32, QString(), b02, QStringLiteral("A")},
             });
    return path;
}

// Three games of 150, 160 and 191 pins with handicap totals 180, 190, 221.
inline void addTotalsExample(Database& db) {
    addGames(db, {{QStringLiteral("1997/09/30"), 1, 150, 180},
                  {QStringLiteral("1997/09/30"), 2, 160, 190},
                  {QStringLiteral("1997/10/02"), 1, 191, 221}});
}

} // namespace statsfixture
