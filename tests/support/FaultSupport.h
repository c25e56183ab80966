#pragma once
// Shared pieces of the fault tests: a small score sheet scored by the real
// engine, made-up games, and the contents of a database file read back
// through a connection of the test's own, so that what the program wrote is
// compared field by field with what the test expects.

#include "TestSheet.h"
#include "records/core/SheetPort.h"
#include "scoring/core/Engine.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace faults {

using pinvora::records::SheetValues;
using pinvora::records::StoredGame;

// The sheet as the record commands see it: the records tests' own small sheet.
using FaultSheet = pinvora::records::test::TestSheet;

inline bool sameSheet(const SheetValues& a, const SheetValues& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.gameNo == b.gameNo &&
           a.game.pins == b.game.pins && a.game.fouls == b.game.fouls &&
           a.game.handicap == b.game.handicap && a.score == b.score && a.total == b.total &&
           a.ball1Id == b.ball1Id && a.ball2Id == b.ball2Id && a.attribute == b.attribute;
}

// Every field of table Score, in the order a new record is filled.
inline QStringList scoreFields() {
    QStringList f{QStringLiteral("gamedate"), QStringLiteral("gameno")};
    for (int r = 1; r <= 12; ++r)
        f << QStringLiteral("F%1pin").arg(r);
    for (int r = 1; r <= 12; ++r)
        f << QStringLiteral("F%1Foul").arg(r);
    f << QStringLiteral("GameScore") << QStringLiteral("gameHDCP") << QStringLiteral("hdcpScore")
      << QStringLiteral("BowlOption1") << QStringLiteral("BowlOption2")
      << QStringLiteral("OptFlag2");
    return f;
}

// A made-up game on the sheet: any pin states, some fouls, a handicap, balls
// and an attribute, under the given key. The sheet is scored afterwards, so
// that its totals are what a register writes.
inline void fillSheet(FaultSheet& sheet, QRandomGenerator& rng, int day, int no) {
    static const QStringList balls{QString(), QStringLiteral("B01"), QStringLiteral("B02"),
                                   QStringLiteral("x'y")};
    static const QStringList attributes{QString(), QStringLiteral("L"), QStringLiteral("週末"),
                                        QStringLiteral("50%")};
    SheetValues& v = sheet.v;
    v = SheetValues{};
    v.year = QStringLiteral("2024");
    v.month = QStringLiteral("3");
    v.day = QString::number(day);
    v.gameNo = QString::number(no);
    for (auto& rack : v.game.pins)
        for (auto& pin : rack)
            pin = static_cast<std::int16_t>(1 + rng.bounded(3));
    if (rng.bounded(3) == 0)
        v.game.pins[0].fill(pinvora::scoring::FirstBall); // a strike now and then
    for (auto& foul : v.game.fouls)
        foul = rng.bounded(10) == 0;
    v.game.handicap = std::to_string(rng.bounded(120));
    v.ball1Id = balls[int(rng.bounded(qsizetype(balls.size())))];
    v.ball2Id = balls[int(rng.bounded(qsizetype(balls.size())))];
    v.attribute = attributes[int(rng.bounded(qsizetype(attributes.size())))];
    sheet.CalcScore();
}

inline QString dateKeyOf(int day) {
    return QStringLiteral("2024/03/%1").arg(day, 2, 10, QLatin1Char('0'));
}

inline QString keyOf(const QString& date, const QString& no) {
    return date + QLatin1Char('#') + no;
}

// The record that registering the (scored) sheet must leave in the file, as
// texts in the order of scoreFields().
inline QStringList expectedRow(const SheetValues& v) {
    QStringList row;
    row << QStringLiteral("%1/%2/%3")
               .arg(v.year.toInt(), 4, 10, QLatin1Char('0'))
               .arg(v.month.toInt(), 2, 10, QLatin1Char('0'))
               .arg(v.day.toInt(), 2, 10, QLatin1Char('0'))
        << QString::number(v.gameNo.trimmed().toInt());
    for (const auto& rack : v.game.pins) {
        QString s;
        for (auto pin : rack)
            s += QChar(u'0' + pin);
        row << s;
    }
    for (bool foul : v.game.fouls)
        row << (foul ? QStringLiteral("-1") : QStringLiteral("0"));
    row << QString::number(v.score) << QString::fromStdString(v.game.handicap).trimmed()
        << QString::number(v.total) << v.ball1Id.left(5).trimmed() << v.ball2Id.left(5).trimmed()
        << v.attribute.trimmed();
    return row;
}

using ScoreState = QMap<QString, QStringList>; // key -> row

// A connection of the test's own, closed and removed when it goes.
class RawConnection {
public:
    explicit RawConnection(const QString& path, bool readOnly = false)
        : name_(QStringLiteral("faults-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(readOnly
                                 ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                                 : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        ok_ = db.open();
        if (!ok_)
            error_ = db.lastError().text();
    }
    ~RawConnection() {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool ok() const { return ok_; }
    const QString& error() const { return error_; }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
    bool ok_ = false;
    QString error_;
};

// One query's rows as texts ("<null>" for a null); a failure is returned in
// *error.
inline QList<QStringList> queryRows(const QSqlDatabase& db, const QString& sql,
                                    QString* error = nullptr) {
    QList<QStringList> rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().text();
        return rows;
    }
    const int n = q.record().count();
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < n; ++i)
            row << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        rows << row;
    }
    if (q.lastError().isValid() && error)
        *error = q.lastError().text();
    return rows;
}

// "ok", or what PRAGMA integrity_check found.
inline QString integrity(const QSqlDatabase& db) {
    QString error;
    const QList<QStringList> rows = queryRows(db, QStringLiteral("PRAGMA integrity_check"), &error);
    if (!error.isEmpty())
        return QStringLiteral("integrity_check failed: ") + error;
    QStringList lines;
    for (const QStringList& r : rows)
        lines << r.join(QLatin1Char(' '));
    return lines.join(QLatin1Char('\n'));
}

inline ScoreState scoreState(const QSqlDatabase& db, QString* error = nullptr) {
    ScoreState state;
    const QList<QStringList> rows =
        queryRows(db,
                  QStringLiteral("SELECT ") + scoreFields().join(QLatin1Char(',')) +
                      QStringLiteral(" FROM Score"),
                  error);
    for (QStringList r : rows) {
        // An empty text and a null mean the same in the three optional
        // fields; the program may store either.
        for (int i = r.size() - 3; i < r.size(); ++i)
            if (r[i] == QLatin1String("<null>"))
                r[i].clear();
        state.insert(keyOf(r[0], r[1]), r);
    }
    return state;
}

inline QList<QStringList> bowlState(const QSqlDatabase& db, QString* error = nullptr) {
    return queryRows(
        db,
        QStringLiteral(
            "SELECT BowlID, BowlName, BowlPound, BowlShell, BowlOpt, BowlMaker FROM Bowl "
            "ORDER BY BowlID"),
        error);
}

// What differs between two states, for a failure message.
inline QString describeDifference(const ScoreState& got, const ScoreState& want) {
    QStringList out;
    for (auto it = want.begin(); it != want.end(); ++it) {
        if (!got.contains(it.key()))
            out << QStringLiteral("missing %1").arg(it.key());
        else if (got.value(it.key()) != it.value())
            out << QStringLiteral("%1 differs: got %2, want %3")
                       .arg(it.key(), got.value(it.key()).join(QLatin1Char(',')),
                            it.value().join(QLatin1Char(',')));
    }
    for (auto it = got.begin(); it != got.end(); ++it)
        if (!want.contains(it.key()))
            out << QStringLiteral("unexpected %1").arg(it.key());
    return out.join(QLatin1Char('\n'));
}

inline QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

} // namespace faults
