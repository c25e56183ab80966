#include "records/core/GameStore.h"

#include "platform/core/Database.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/StoredValue.h"
#include "records/core/RecordsMessages.h"

#include <QHash>
#include <QSqlError>

namespace pinvora::records {

using platform::Database;
using platform::DbError;
namespace dberr = platform::dberr;

namespace {

// The known fields, quoted and in the table's order, as a select list.
QString fieldList() {
    QStringList names;
    for (const QString& n : platform::scoreFieldNames())
        names << QLatin1Char('"') + n + QLatin1Char('"');
    return names.join(QStringLiteral(", "));
}

// Every read of a whole game: the row id first, then the known fields.
QString selectFrom(const QString& rest) {
    return QStringLiteral("SELECT rowid, ") + fieldList() + QStringLiteral(" FROM Score ") + rest;
}
const QString kIndexed = QStringLiteral("INDEXED BY DateNo ");
const QString kAsc = QStringLiteral(" ORDER BY gamedate, gameno, rowid LIMIT 1");
const QString kDesc = QStringLiteral(" ORDER BY gamedate DESC, gameno DESC, rowid DESC LIMIT 1");

QString insertSql() {
    QStringList marks;
    for (qsizetype i = 0; i < platform::scoreFieldNames().size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO Score (%1) VALUES (%2)")
        .arg(fieldList(), marks.join(QStringLiteral(", ")));
}

// Every field but the key.
QString updateSql() {
    QStringList sets;
    const QStringList& names = platform::scoreFieldNames();
    for (qsizetype i = 2; i < names.size(); ++i)
        sets << QLatin1Char('"') + names[i] + QLatin1Char('"') + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE Score SET %1 WHERE rowid = ?")
        .arg(sets.join(QStringLiteral(", ")));
}

// Position of a known field in a read row.
int fieldIndex(const QString& name) {
    static const QHash<QString, int> exact = [] {
        QHash<QString, int> h;
        const QStringList& names = platform::scoreFieldNames();
        for (int i = 0; i < names.size(); ++i)
            h.insert(names[i], i);
        return h;
    }();
    if (const auto it = exact.constFind(name); it != exact.constEnd())
        return *it;
    const QStringList& names = platform::scoreFieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

DbError noCurrent() {
    return DbError(dberr::NoCurrentRecord, platform::PlatformMessages::noCurrentRecord());
}

// The row's values as bound, in the table's order; the key only for a new
// game. Texts longer than their field are refused here, before anything
// is written.
QVariantList storedValues(const GameRow& r, bool withKey) {
    const std::vector<platform::FieldDef>& defs = platform::scoreFields();
    QVariantList v;
    v.reserve(int(defs.size()) + 1);
    if (withKey)
        v << platform::textToStored(defs[0], r.key.date) << QVariant(int(r.key.no));
    for (int i = 0; i < scoring::kRacks; ++i)
        v << platform::textToStored(defs[size_t(2 + i)], r.pins[size_t(i)]);
    for (int i = 0; i < scoring::kRacks; ++i)
        v << platform::foulToStored(r.fouls[size_t(i)]);
    v << QVariant(int(r.gameScore)) << QVariant(int(r.handicap)) << QVariant(int(r.hdcpScore));
    const size_t texts = 2 + 2 * scoring::kRacks + 3;
    v << platform::textToStored(defs[texts], r.ball1Id)
      << platform::textToStored(defs[texts + 1], r.ball2Id)
      << platform::textToStored(defs[texts + 2], r.attribute);
    return v;
}

void bindAll(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
}

} // namespace

struct GameStore::Impl {
    enum class Place { None, OnRecord, AfterDelete, BeforeFirst, AfterLast };

    Database& db;
    Place place = Place::None;
    // The current (or just removed) game's place in the index.
    QVariant date, no;
    qint64 rowid = 0;
    QVariantList row; // the current game's fields, in the table's order
    bool bof = false, eof = false;

    // Prepared once, run many times.
    QSqlQuery qFirst, qLast, qNext, qPrev, qFind, qByRowid, qInsert, qUpdate, qDelete;
    QSqlQuery qCount, qDataVersion, qChanges;
    struct CountCache {
        bool valid = false;
        qint64 dataVersion = 0, changes = 0, count = 0;
    } countCache;

    explicit Impl(Database& d);

    bool fetch(QSqlQuery& q, const QVariantList& params);
    void readRow(QSqlQuery& q);
    void leave(Place p) {
        place = p;
        row.clear();
    }
    bool hasPlace() const { return place == Place::OnRecord || place == Place::AfterDelete; }
    QVariantList placeParams() const { return {date, no, rowid}; }
    qint64 scalar(QSqlQuery& q);
    std::vector<GameListRow> listRows(const QString& sql, const QVariantList& params, int limit);
    qint64 countWhere(const QString& where, const QVariantList& params);
};

GameStore::Impl::Impl(Database& d) : db(d) {
    const QString indexed = selectFrom(kIndexed);
    qFirst = db.prepare(indexed + kAsc);
    qLast = db.prepare(indexed + kDesc);
    qNext =
        db.prepare(indexed + QStringLiteral("WHERE (gamedate, gameno, rowid) > (?, ?, ?)") + kAsc);
    qPrev =
        db.prepare(indexed + QStringLiteral("WHERE (gamedate, gameno, rowid) < (?, ?, ?)") + kDesc);
    qFind = db.prepare(indexed + QStringLiteral("WHERE gamedate = ? AND gameno = ?") + kAsc);
    qByRowid = db.prepare(selectFrom(QStringLiteral("WHERE rowid = ?")));
    qInsert = db.prepare(insertSql());
    qUpdate = db.prepare(updateSql());
    qDelete = db.prepare(QStringLiteral("DELETE FROM Score WHERE rowid = ?"));
    qCount = db.prepare(QStringLiteral("SELECT count(*) FROM Score"));
    qDataVersion = db.prepare(QStringLiteral("PRAGMA data_version"));
    qChanges = db.prepare(QStringLiteral("SELECT total_changes()"));
}

// Runs a prepared whole-game query; true when it found a game, which then
// becomes current.
bool GameStore::Impl::fetch(QSqlQuery& q, const QVariantList& params) {
    bindAll(q, params);
    if (!q.exec()) {
        QSqlError e = q.lastError();
        q.finish();
        throw Database::errorFrom(e);
    }
    if (!q.next()) {
        QSqlError e = q.lastError();
        q.finish();
        if (e.isValid())
            throw Database::errorFrom(e);
        return false;
    }
    readRow(q);
    q.finish(); // no statement stays open between calls: no lock is held
    place = Place::OnRecord;
    bof = eof = false;
    return true;
}

void GameStore::Impl::readRow(QSqlQuery& q) {
    const int fields = int(platform::scoreFieldNames().size());
    QVariantList values;
    values.reserve(fields);
    for (int i = 1; i <= fields; ++i)
        values.push_back(q.isNull(i) ? QVariant() : q.value(i));
    rowid = q.value(0).toLongLong();
    date = values[0];
    no = values[1];
    row = std::move(values);
}

qint64 GameStore::Impl::scalar(QSqlQuery& q) {
    if (!q.exec() || !q.next()) {
        QSqlError e = q.lastError();
        q.finish();
        throw Database::errorFrom(e);
    }
    const qint64 v = q.value(0).toLongLong();
    q.finish();
    return v;
}

GameStore::GameStore(Database& db) : d(std::make_unique<Impl>(db)) {
    first();
}

GameStore::~GameStore() = default;

// ---------------------------------------------------------------- the place

bool GameStore::find(const GameKey& key) {
    if (d->fetch(d->qFind, {key.date, key.no}))
        return true;
    d->leave(Impl::Place::None);
    d->bof = d->eof = false;
    return false;
}

void GameStore::first() {
    if (!d->fetch(d->qFirst, {})) {
        d->leave(Impl::Place::None);
        d->bof = d->eof = true;
    }
}

void GameStore::last() {
    if (!d->fetch(d->qLast, {})) {
        d->leave(Impl::Place::None);
        d->bof = d->eof = true;
    }
}

void GameStore::next() {
    if (!d->hasPlace())
        throw noCurrent();
    // From a removed game's place, the next is the first after its key.
    if (!d->fetch(d->qNext, d->placeParams())) {
        d->leave(Impl::Place::AfterLast);
        d->eof = true;
        d->bof = false;
    }
}

void GameStore::previous() {
    if (!d->hasPlace())
        throw noCurrent();
    if (!d->fetch(d->qPrev, d->placeParams())) {
        d->leave(Impl::Place::BeforeFirst);
        d->bof = true;
        d->eof = false;
    }
}

bool GameStore::atStart() const {
    return d->bof;
}

bool GameStore::atEnd() const {
    return d->eof;
}

bool GameStore::hasCurrent() const {
    return d->place == Impl::Place::OnRecord;
}

std::optional<GameKey> GameStore::currentKey() const {
    if (!hasCurrent())
        return std::nullopt;
    return GameKey{d->date.toString(), d->no.toInt()};
}

void GameStore::moveTo(const GameKey& key) {
    if (!d->fetch(d->qFind, {key.date, key.no})) {
        d->leave(Impl::Place::None);
        throw DbError(dberr::NoCurrentRecord,
                      platform::PlatformMessages::noGameWithKey(key.date, key.no));
    }
}

StoredGame GameStore::currentGame() const {
    if (!hasCurrent())
        throw noCurrent();
    const QVariantList& row = d->row;
    return readStoredGame([&row](const QString& name) {
        const int i = fieldIndex(name);
        if (i < 0)
            throw DbError(dberr::ItemNotFound, platform::PlatformMessages::noSuchField(name));
        return row[i];
    });
}

// ---------------------------------------------------------------- writes

void GameStore::add(const GameRow& row) {
    bindAll(d->qInsert, storedValues(row, true));
    d->db.runOnRow(d->qInsert, RecordsMessages::addingGame());
    // The place stays where it was.
    d->countCache.valid = false;
}

void GameStore::update(const GameRow& row) {
    if (!hasCurrent())
        throw noCurrent();
    bindAll(d->qUpdate, storedValues(row, false) << d->rowid);
    d->db.runOnRow(d->qUpdate, RecordsMessages::updatingGame());
    // The game stays current, as stored now.
    if (!d->fetch(d->qByRowid, {d->rowid}))
        d->leave(Impl::Place::None);
}

void GameStore::remove() {
    if (!hasCurrent())
        throw noCurrent();
    d->qDelete.bindValue(0, d->rowid);
    d->db.runOnRow(d->qDelete, RecordsMessages::removingGame());
    // The removed game's key stays as the place later moves start from.
    d->leave(Impl::Place::AfterDelete);
    d->bof = d->eof = false;
    d->countCache.valid = false;
}

// ---------------------------------------------------------------- the search list

qint64 GameStore::count() const {
    // Counting a million index entries takes a while; the count is kept
    // until this connection or another one changes the file.
    const qint64 version = d->scalar(d->qDataVersion);
    const qint64 changes = d->scalar(d->qChanges);
    auto& c = d->countCache;
    if (c.valid && c.dataVersion == version && c.changes == changes)
        return c.count;
    c.count = d->scalar(d->qCount);
    c.dataVersion = version;
    c.changes = changes;
    c.valid = true;
    return c.count;
}

namespace {
const QString kListSelect =
    QStringLiteral("SELECT gamedate, gameno, GameScore FROM Score INDEXED BY DateNo ");
} // namespace

std::vector<GameListRow> GameStore::Impl::listRows(const QString& sql, const QVariantList& params,
                                                   int limit) {
    std::vector<GameListRow> rows;
    if (limit <= 0)
        return rows;
    platform::Recordset rs = db.openRecordset(sql, params + QVariantList{limit});
    while (!rs.Eof()) {
        GameListRow r;
        r.key.date = rs.field(0).toString();
        r.key.no = rs.field(1).toInt();
        r.gameScore = rs.field(2);
        rows.push_back(std::move(r));
        rs.MoveNext();
    }
    return rows;
}

std::vector<GameListRow> GameStore::rowsAfter(const std::optional<GameKey>& after,
                                              int limit) const {
    if (!after)
        return d->listRows(kListSelect + QStringLiteral("ORDER BY gamedate, gameno LIMIT ?"), {},
                           limit);
    return d->listRows(
        kListSelect +
            QStringLiteral("WHERE (gamedate, gameno) > (?, ?) ORDER BY gamedate, gameno LIMIT ?"),
        {after->date, after->no}, limit);
}

std::vector<GameListRow> GameStore::rowsBefore(const std::optional<GameKey>& before,
                                               int limit) const {
    if (!before)
        return d->listRows(
            kListSelect + QStringLiteral("ORDER BY gamedate DESC, gameno DESC LIMIT ?"), {}, limit);
    return d->listRows(
        kListSelect +
            QStringLiteral(
                "WHERE (gamedate, gameno) < (?, ?) ORDER BY gamedate DESC, gameno DESC LIMIT ?"),
        {before->date, before->no}, limit);
}

std::vector<GameListRow> GameStore::rowsAt(qint64 offset, int limit) const {
    if (limit <= 0 || offset < 0)
        return {};
    const qint64 total = count();
    if (offset >= total)
        return {};
    // Find the key at the offset on the index alone, skipping from the
    // nearer end, then read from it.
    const bool fromEnd = offset > total / 2;
    platform::Recordset at = d->db.openRecordset(
        fromEnd ? QStringLiteral("SELECT gamedate, gameno FROM Score INDEXED BY DateNo "
                                 "ORDER BY gamedate DESC, gameno DESC LIMIT 1 OFFSET ?")
                : QStringLiteral("SELECT gamedate, gameno FROM Score INDEXED BY DateNo "
                                 "ORDER BY gamedate, gameno LIMIT 1 OFFSET ?"),
        {fromEnd ? total - 1 - offset : offset});
    if (at.Eof())
        return {};
    const QVariant date = at.field(0), no = at.field(1);
    at.Close();
    return d->listRows(
        kListSelect +
            QStringLiteral("WHERE (gamedate, gameno) >= (?, ?) ORDER BY gamedate, gameno LIMIT ?"),
        {date, no}, limit);
}

namespace {

// A date text as a number that orders like the text for well-formed
// dates; nullopt for anything else.
std::optional<double> dateNumber(const QString& date) {
    if (date.size() != 10 || date[4] != QLatin1Char('/') || date[7] != QLatin1Char('/'))
        return std::nullopt;
    bool y = false, m = false, dd = false;
    const int year = date.left(4).toInt(&y), month = date.mid(5, 2).toInt(&m),
              day = date.mid(8, 2).toInt(&dd);
    if (!y || !m || !dd)
        return std::nullopt;
    return year * 10000.0 + month * 100.0 + day;
}

} // namespace

qint64 GameStore::Impl::countWhere(const QString& where, const QVariantList& params) {
    platform::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT count(*) FROM Score INDEXED BY DateNo WHERE ") + where, params);
    return rs.field(0).toLongLong();
}

qint64 GameStore::offsetOf(const GameKey& key) const {
    // A range count walks index entries one by one, so count the side of
    // the key that is likely the shorter one, guessed from the first and
    // last dates; single-column ranges keep the walk cheap.
    const qint64 total = count();
    if (total == 0)
        return 0;
    bool countTail = false;
    const auto first = rowsAfter(std::nullopt, 1);
    const auto last = rowsBefore(std::nullopt, 1);
    const auto lo = dateNumber(first.front().key.date), hi = dateNumber(last.front().key.date),
               at = dateNumber(key.date);
    if (lo && hi && at && *hi > *lo)
        countTail = (*at - *lo) / (*hi - *lo) > 0.5;
    if (countTail) {
        const qint64 tail =
            d->countWhere(QStringLiteral("gamedate > ?"), {key.date}) +
            d->countWhere(QStringLiteral("gamedate = ? AND gameno >= ?"), {key.date, key.no});
        return total - tail;
    }
    // (Separate counts: an OR would collect row ids instead of counting.)
    return d->countWhere(QStringLiteral("gamedate IS NULL"), {}) +
           d->countWhere(QStringLiteral("gamedate < ?"), {key.date}) +
           d->countWhere(QStringLiteral("gamedate = ? AND (gameno < ? OR gameno IS NULL)"),
                         {key.date, key.no});
}

} // namespace pinvora::records
