#include "records/core/GameStore.h"
#include "records/core/Context.h"

#include "platform/core/Database.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/StoredValue.h"
#include "records/core/GameHistory.h"
#include "records/core/RecordsMessages.h"

#include <QHash>
#include <QSqlError>
#include <array>
#include <optional>

namespace pinvora::records {

using platform::Database;
using platform::DbError;
namespace dberr = platform::dberr;

namespace {

// The known fields, quoted and in the table's order, as a select list; a
// field that a file of the version does not hold reads as null.
QString fieldList(int fileVersion = kFileVersion) {
    return ScoreColumns(scoreFieldNames()).selectList(fileVersion);
}

// Every read of a whole game: the row id first, then the known fields.
QString selectFrom(const QString& rest, int fileVersion) {
    return QStringLiteral("SELECT rowid, ") + fieldList(fileVersion) +
           QStringLiteral(" FROM Score ") + rest;
}
const QString kIndexed = QStringLiteral("INDEXED BY DateNo ");
const QString kAsc = QStringLiteral(" ORDER BY gamedate, gameno, rowid LIMIT 1");
const QString kDesc = QStringLiteral(" ORDER BY gamedate DESC, gameno DESC, rowid DESC LIMIT 1");

QString insertSql() {
    QStringList marks;
    for (qsizetype i = 0; i < scoreFieldNames().size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO Score (%1) VALUES (%2)")
        .arg(fieldList(), marks.join(QStringLiteral(", ")));
}

// The row looked up, and only while it still holds every known field as
// it was read (its key included): a game that another program changed,
// removed or replaced under the same row id is not this one.
QString sameGame() {
    QStringList same{QStringLiteral("rowid = ?")};
    for (const QString& n : scoreFieldNames())
        same << QLatin1Char('"') + n + QLatin1Char('"') + QStringLiteral(" IS ?");
    return same.join(QStringLiteral(" AND "));
}

// Every field but the key.
QString updateSql() {
    QStringList sets;
    for (const ScoreField& f : scoreFields())
        if (!f.key)
            sets << QLatin1Char('"') + f.name + QLatin1Char('"') + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE Score SET %1 WHERE ").arg(sets.join(QStringLiteral(", "))) +
           sameGame();
}

// The game as looked up copied into the history, values as stored, with
// the time, the cause and the child rows (bound first, in that order).
QString keepInHistorySql() {
    const HistoryTable& h = historyTable();
    return QStringLiteral("INSERT INTO \"%1\" (\"%2\", \"%3\", \"%4\", %5) SELECT ?, ?, ?, %5 FROM "
                          "Score WHERE ")
        .arg(h.name, h.replacedAt, h.by, h.children, fieldList());
}

DbError noCurrent() {
    return DbError(dberr::NoCurrentRecord, platform::PlatformMessages::noCurrentRecord());
}

// The record's values as bound, in the table's order; the key only for a
// new game. Texts longer than their field are refused here, before
// anything is written.
QVariantList storedValues(const GameRecord& r, bool withKey) {
    QVariantList v;
    v.reserve(int(scoreFields().size()));
    for (const ScoreField& f : scoreFields()) {
        if (f.key && !withKey)
            continue;
        const QVariant value = storedValue(r, f);
        v << (f.kind == FieldKind::Text ? platform::textToStored(f, value.toString()) : value);
    }
    return v;
}

// A read row (the table's fields in order) as a stored row of the check.
VariantRow rowOf(const QVariantList& row) {
    return VariantRow([&row](const QString& name) {
        const ScoreField* f = findScoreField(name);
        return f ? row[qsizetype(f - scoreFields().data())] : QVariant();
    });
}

void bindAll(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
}

} // namespace

// The store's statements, each prepared the first time it is used.
enum class Stmt {
    First,
    Last,
    Next,         // after a key without nulls
    Prev,         // before a key without nulls
    SameKeyAfter, // the steps around keys with nulls (files made elsewhere)
    SameKeyBefore,
    NoAfter,
    NoBefore,
    NoSet,
    NoNull,
    DateAfter,
    DateBefore,
    DateSet,
    DateNull,
    Find,
    ByRowid,
    KeyExists,
    Insert,
    KeepInHistory,
    LastKept,
    Update,
    Delete,
    Count,
    DataVersion,
    Changes,
    Size
};

// A statement for a file of the given version. Writes only ever run on a
// file brought up to this program's version.
QString sqlOf(Stmt s, int fileVersion) {
    const QString indexed = selectFrom(kIndexed, fileVersion);
    auto asc = [&](const char* where) {
        return indexed + QStringLiteral("WHERE ") + QLatin1String(where) + kAsc;
    };
    auto desc = [&](const char* where) {
        return indexed + QStringLiteral("WHERE ") + QLatin1String(where) + kDesc;
    };
    switch (s) {
    case Stmt::First:
        return indexed + kAsc;
    case Stmt::Last:
        return indexed + kDesc;
    case Stmt::Next:
        return asc("(gamedate, gameno, rowid) > (?, ?, ?)");
    case Stmt::Prev:
        return desc("(gamedate, gameno, rowid) < (?, ?, ?)");
    case Stmt::SameKeyAfter:
        return asc("gamedate IS ? AND gameno IS ? AND rowid > ?");
    case Stmt::SameKeyBefore:
        return desc("gamedate IS ? AND gameno IS ? AND rowid < ?");
    case Stmt::NoAfter:
        return asc("gamedate IS ? AND gameno > ?");
    case Stmt::NoBefore:
        return desc("gamedate IS ? AND gameno < ?");
    case Stmt::NoSet:
        return asc("gamedate IS ? AND gameno IS NOT NULL");
    case Stmt::NoNull:
        return desc("gamedate IS ? AND gameno IS NULL");
    case Stmt::DateAfter:
        return asc("gamedate > ?");
    case Stmt::DateBefore:
        return desc("gamedate < ?");
    case Stmt::DateSet:
        return asc("gamedate IS NOT NULL");
    case Stmt::DateNull:
        return desc("gamedate IS NULL");
    case Stmt::Find:
        return asc("gamedate = ? AND gameno = ?");
    case Stmt::ByRowid:
        return selectFrom(QStringLiteral("WHERE rowid = ?"), fileVersion);
    case Stmt::KeyExists:
        return QStringLiteral("SELECT count(*) FROM Score WHERE gamedate IS ? AND gameno IS ?");
    case Stmt::Insert:
        return insertSql();
    case Stmt::KeepInHistory:
        return keepInHistorySql() + sameGame();
    case Stmt::LastKept:
        return QStringLiteral("SELECT last_insert_rowid()");
    case Stmt::Update:
        return updateSql();
    case Stmt::Delete:
        return QStringLiteral("DELETE FROM Score WHERE ") + sameGame();
    case Stmt::Count:
        return QStringLiteral("SELECT count(*) FROM Score");
    case Stmt::DataVersion:
        return QStringLiteral("PRAGMA data_version");
    case Stmt::Changes:
        return QStringLiteral("SELECT total_changes()");
    case Stmt::Size:
        break;
    }
    return {};
}

struct GameStore::Impl {
    enum class Place { None, OnRecord, AfterDelete, BeforeFirst, AfterLast };

    Database& db;
    Place place = Place::None;
    // The current (or just removed) game's place in the index.
    QVariant date, no;
    qint64 rowid = 0;
    QVariantList row; // the current game's fields, in the table's order, as read
    bool bof = false, eof = false;

    std::array<std::optional<QSqlQuery>, size_t(Stmt::Size)> stmts;
    int builtFor = -1; // the file version the statements were made for
    struct CountCache {
        bool valid = false;
        qint64 dataVersion = 0, changes = 0, count = 0;
    } countCache;

    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    explicit Impl(Database& d) : db(d) {}

    // The statements of each child table: its rows of a game read, removed,
    // one added.
    enum class ChildStmt { Select, Delete, Insert, Size };
    std::vector<std::array<std::optional<QSqlQuery>, size_t(ChildStmt::Size)>> childStmts;

    // A file brought up since holds fields and tables the statements read
    // as null or left out: they are made again.
    void followVersion() {
        if (builtFor == db.fileVersion())
            return;
        for (std::optional<QSqlQuery>& q : stmts)
            q.reset();
        childStmts.clear();
        builtFor = db.fileVersion();
    }
    QSqlQuery& childStmt(size_t table, ChildStmt kind);

    QSqlQuery& stmt(Stmt s) {
        followVersion();
        std::optional<QSqlQuery>& q = stmts[size_t(s)];
        if (!q)
            q = db.prepare(sqlOf(s, builtFor));
        return *q;
    }
    // The rows of every child table the file holds that belong to a key.
    std::vector<std::vector<QVariantList>> childRows(const QVariant& d, const QVariant& n);
    void removeChildren(const QVariant& d, const QVariant& n);
    void addChildren(const GameRecord& g);
    bool fetch(Stmt s, const QVariantList& params) { return fetch(stmt(s), params); }
    bool fetch(QSqlQuery& q, const QVariantList& params);
    void readRow(QSqlQuery& q);
    void leave(Place p) {
        place = p;
        row.clear();
    }
    bool hasPlace() const { return place == Place::OnRecord || place == Place::AfterDelete; }
    bool stepForward();
    bool stepBack();
    QVariantList sameGameParams() const { return QVariantList{rowid} + row; }
    qint64 runOnGame(Stmt s, const QVariantList& params, const QString& context, ReplacedBy by,
                     const GameRecord* children = nullptr);
    qint64 scalar(QSqlQuery& q);
    std::vector<GameListRow> listRows(const QString& sql, const QVariantList& params, int limit);
    qint64 countWhere(const QString& where, const QVariantList& params);
};

// The game after the place in the index's order, where a null key sorts
// before every other; false when there is none. Keys without nulls (every
// key this program writes) take one seek.
bool GameStore::Impl::stepForward() {
    const QVariant d = date, n = no, r = rowid;
    if (!d.isNull() && !n.isNull())
        return fetch(Stmt::Next, {d, n, r});
    if (fetch(Stmt::SameKeyAfter, {d, n, r}))
        return true;
    if (n.isNull() ? fetch(Stmt::NoSet, {d}) : fetch(Stmt::NoAfter, {d, n}))
        return true;
    return d.isNull() ? fetch(Stmt::DateSet, {}) : fetch(Stmt::DateAfter, {d});
}

// The game before the place, in the same order.
bool GameStore::Impl::stepBack() {
    const QVariant d = date, n = no, r = rowid;
    if (!d.isNull() && !n.isNull()) {
        // The seek skips games of the same date without a number, which
        // come before every numbered one of that date.
        const bool found = fetch(Stmt::Prev, {d, n, r});
        if (found && date == d)
            return true;
        if (fetch(Stmt::NoNull, {d}))
            return true;
        return found || fetch(Stmt::DateNull, {});
    }
    if (fetch(Stmt::SameKeyBefore, {d, n, r}))
        return true;
    if (!n.isNull() && (fetch(Stmt::NoBefore, {d, n}) || fetch(Stmt::NoNull, {d})))
        return true;
    return !d.isNull() && (fetch(Stmt::DateBefore, {d}) || fetch(Stmt::DateNull, {}));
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
    const int fields = int(scoreFields().size());
    QVariantList values;
    values.reserve(fields);
    for (int i = 1; i <= fields; ++i)
        values.push_back(q.isNull(i) ? QVariant() : q.value(i));
    rowid = q.value(0).toLongLong();
    date = values[qsizetype(&scoreField(u"gamedate") - scoreFields().data())];
    no = values[qsizetype(&scoreField(u"gameno") - scoreFields().data())];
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

namespace {

QString quotedList(const std::vector<FieldDef>& fields, const QString& sep, const QString& after) {
    QStringList l;
    for (const FieldDef& f : fields)
        l << QLatin1Char('"') + f.name + QLatin1Char('"') + after;
    return l.join(sep);
}

} // namespace

std::vector<std::vector<QVariantList>> GameStore::Impl::childRows(const QVariant& d,
                                                                  const QVariant& n) {
    std::vector<std::vector<QVariantList>> all;
    for (const ChildTable& t : childTables()) {
        all.emplace_back();
        if (!heldIn(t, db.fileVersion()))
            continue;
        QSqlQuery& q = childStmt(all.size() - 1, ChildStmt::Select);
        bindAll(q, {d, n});
        if (!q.exec()) {
            const QSqlError e = q.lastError();
            q.finish();
            throw Database::errorFrom(e, t.name);
        }
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < int(t.fields.size()); ++i)
                row << (q.isNull(i) ? QVariant() : q.value(i));
            all.back().push_back(std::move(row));
        }
        const QSqlError e = q.lastError();
        q.finish(); // no statement stays open between calls
        if (e.isValid())
            throw Database::errorFrom(e, t.name);
    }
    GameRecord g;
    g.children = std::move(all);
    detail::dropEmptyChildren(g);
    return std::move(g.children);
}

QSqlQuery& GameStore::Impl::childStmt(size_t table, ChildStmt kind) {
    followVersion();
    childStmts.resize(childTables().size());
    std::optional<QSqlQuery>& q = childStmts[table][size_t(kind)];
    if (q)
        return *q;
    const ChildTable& t = childTables()[table];
    const QString fields = quotedList(t.fields, QStringLiteral(", "), {});
    switch (kind) {
    case ChildStmt::Select: {
        QStringList order;
        for (const QString& k : t.ownKey)
            order << QLatin1Char('"') + k + QLatin1Char('"');
        q = db.prepare(QStringLiteral("SELECT %1 FROM \"%2\" WHERE gamedate IS ? AND gameno IS ? "
                                      "ORDER BY %3")
                           .arg(fields, t.name,
                                order.isEmpty() ? QStringLiteral("rowid")
                                                : order.join(QStringLiteral(", "))));
        break;
    }
    case ChildStmt::Delete:
        q = db.prepare(
            QStringLiteral("DELETE FROM \"%1\" WHERE gamedate IS ? AND gameno IS ?").arg(t.name));
        break;
    case ChildStmt::Insert:
    case ChildStmt::Size: {
        QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
        for (size_t k = 0; k < t.fields.size(); ++k)
            marks << QStringLiteral("?");
        q = db.prepare(QStringLiteral("INSERT INTO \"%1\" (gamedate, gameno, %2) VALUES (%3)")
                           .arg(t.name, fields, marks.join(QStringLiteral(", "))));
        break;
    }
    }
    return *q;
}

void GameStore::Impl::removeChildren(const QVariant& d, const QVariant& n) {
    const std::vector<ChildTable>& tables = childTables();
    for (size_t i = 0; i < tables.size(); ++i) {
        QSqlQuery& q = childStmt(i, ChildStmt::Delete);
        bindAll(q, {d, n});
        db.run(q, tables[i].name);
    }
}

void GameStore::Impl::addChildren(const GameRecord& g) {
    const std::vector<ChildTable>& tables = childTables();
    for (size_t i = 0; i < tables.size() && i < g.children.size(); ++i) {
        const ChildTable& t = tables[i];
        for (const QVariantList& row : g.children[i]) {
            QSqlQuery& q = childStmt(i, ChildStmt::Insert);
            if (row.size() != qsizetype(t.fields.size()))
                throw DbError(dberr::TypeMismatch, RecordsMessages::childRowNotStorable(t.name));
            bindAll(q, QVariantList{g.key.date, g.key.no} + row);
            const int changed = db.run(q, t.name);
            if (changed != 1)
                throw DbError(dberr::General, platform::PlatformMessages::changedRows(changed));
        }
    }
}

GameStore::GameStore(Database& db) : d(std::make_unique<Impl>(db)) {
    first();
}

GameStore::~GameStore() = default;

// ---------------------------------------------------------------- the place

bool GameStore::find(const GameKey& key) {
    if (d->fetch(Stmt::Find, {key.date, key.no}))
        return true;
    d->leave(Impl::Place::None);
    d->bof = d->eof = false;
    return false;
}

void GameStore::first() {
    if (!d->fetch(Stmt::First, {})) {
        d->leave(Impl::Place::None);
        d->bof = d->eof = true;
    }
}

void GameStore::last() {
    if (!d->fetch(Stmt::Last, {})) {
        d->leave(Impl::Place::None);
        d->bof = d->eof = true;
    }
}

void GameStore::next() {
    if (!d->hasPlace())
        throw noCurrent();
    // From a removed game's place, the next is the first after its key.
    if (!d->stepForward()) {
        d->leave(Impl::Place::AfterLast);
        d->eof = true;
        d->bof = false;
    }
}

void GameStore::previous() {
    if (!d->hasPlace())
        throw noCurrent();
    if (!d->stepBack()) {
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
    if (!d->fetch(Stmt::Find, {key.date, key.no})) {
        d->leave(Impl::Place::None);
        throw DbError(dberr::NoCurrentRecord,
                      platform::PlatformMessages::noGameWithKey(key.date, key.no));
    }
}

GameRecord GameStore::currentGame() const {
    if (!hasCurrent())
        throw noCurrent();
    GameRecord g = readGame(rowOf(d->row));
    if (!childTables().empty())
        g.children = d->childRows(d->date, d->no);
    return g;
}

QVariant GameStore::currentGameScore() const {
    if (!hasCurrent())
        return {};
    return d->row[qsizetype(coreFields().gameScore - scoreFields().data())];
}

platform::Database& GameStore::database() const {
    return d->db;
}

GameRecord GameStore::keepingStored(const GameRecord& fromSheet) const {
    if (!hasCurrent())
        throw noCurrent();
    GameRecord stored = checkGame(rowOf(d->row)).record;
    if (!childTables().empty())
        stored.children = d->childRows(d->date, d->no);
    return records::keepingStored(fromSheet, stored);
}

// ---------------------------------------------------------------- writes

namespace {

// A game's lanes and rack rows that cannot be stored refuse the game with
// their first problem, before anything is written.
void checkContext(const GameRecord& row) {
    const std::vector<QString> problems = contextProblems(row);
    if (!problems.empty())
        throw DbError(dberr::TypeMismatch, problems.front());
}

} // namespace

void GameStore::add(const GameRecord& row) {
    checkContext(row);
    // Every value is converted before anything is written.
    const QVariantList values = storedValues(row, true);
    d->db.write([&] {
        QSqlQuery& q = d->stmt(Stmt::Insert);
        bindAll(q, values);
        const int changed = d->db.run(q, RecordsMessages::addingGame());
        if (changed != 1)
            throw DbError(dberr::General, platform::PlatformMessages::changedRows(changed));
        // Rows left by a game removed elsewhere are not this game's.
        d->removeChildren(row.key.date, row.key.no);
        d->addChildren(row);
    });
    // The place stays where it was.
    d->countCache.valid = false;
}

// Runs an update or delete of the game as looked up, in a transaction of
// its own: exactly that game changes, or nothing does and the error says
// whether another program removed or changed it meanwhile. The game as it
// was goes into the history first; the history row's id is returned.
qint64 GameStore::Impl::runOnGame(Stmt s, const QVariantList& params, const QString& context,
                                  ReplacedBy by, const GameRecord* children) {
    const QString shownDate = date.toString();
    const qint32 shownNo = no.toInt();
    const QString at = clock().toString(QLatin1String(kHistoryTimeFormat));
    qint64 kept = 0;
    db.write([&] {
        const QVariant childText =
            childTables().empty() ? QVariant() : childrenJson(childRows(date, no));
        QSqlQuery& keep = stmt(Stmt::KeepInHistory);
        bindAll(keep, QVariantList{at, causeName(by), childText} + sameGameParams());
        const int copied = db.run(keep, RecordsMessages::keepingInHistory());
        kept = scalar(stmt(Stmt::LastKept));
        QSqlQuery& q = stmt(s);
        bindAll(q, params);
        const int changed = db.run(q, context);
        if (changed == 1) {
            if (copied != 1)
                throw DbError(dberr::General, platform::PlatformMessages::changedRows(copied));
            // The game's rows of every child table go, or are replaced, with it.
            removeChildren(date, no);
            if (children)
                addChildren(*children);
            return;
        }
        if (changed != 0)
            throw DbError(dberr::General, platform::PlatformMessages::changedRows(changed));
        QSqlQuery& exists = stmt(Stmt::KeyExists);
        bindAll(exists, {date, no});
        if (scalar(exists) == 0)
            throw DbError(dberr::RecordDeleted,
                          RecordsMessages::gameRemovedElsewhere(shownDate, shownNo));
        throw DbError(dberr::ChangedByOther,
                      RecordsMessages::gameChangedElsewhere(shownDate, shownNo));
    });
    return kept;
}

qint64 GameStore::update(const GameRecord& row, ReplacedBy by) {
    if (!hasCurrent())
        throw noCurrent();
    checkContext(row);
    const qint64 kept = d->runOnGame(Stmt::Update, storedValues(row, false) + d->sameGameParams(),
                                     RecordsMessages::updatingGame(), by, &row);
    // The game stays current, as stored now.
    if (!d->fetch(Stmt::ByRowid, {d->rowid}))
        d->leave(Impl::Place::None);
    return kept;
}

qint64 GameStore::remove(ReplacedBy by) {
    if (!hasCurrent())
        throw noCurrent();
    const qint64 kept =
        d->runOnGame(Stmt::Delete, d->sameGameParams(), RecordsMessages::removingGame(), by);
    // The removed game's key stays as the place later moves start from.
    d->leave(Impl::Place::AfterDelete);
    d->bof = d->eof = false;
    d->countCache.valid = false;
    return kept;
}

void GameStore::setClock(std::function<QDateTime()> now) {
    d->clock = std::move(now);
}

bool GameStore::contains(const GameKey& key) const {
    QSqlQuery& q = d->stmt(Stmt::KeyExists);
    bindAll(q, {key.date, key.no});
    return d->scalar(q) > 0;
}

// ---------------------------------------------------------------- the search list

qint64 GameStore::count() const {
    // Counting a million index entries takes a while; the count is kept
    // until this connection or another one changes the file.
    const qint64 version = d->scalar(d->stmt(Stmt::DataVersion));
    const qint64 changes = d->scalar(d->stmt(Stmt::Changes));
    auto& c = d->countCache;
    if (c.valid && c.dataVersion == version && c.changes == changes)
        return c.count;
    c.count = d->scalar(d->stmt(Stmt::Count));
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

std::optional<qint32> GameStore::highestNumber(const QString& date) const {
    // max() over one date is a single seek to the end of its range in DateNo.
    platform::Recordset rs = d->db.openRecordset(
        QStringLiteral("SELECT max(gameno) FROM Score INDEXED BY DateNo WHERE gamedate = ?"),
        {date});
    const QVariant highest = rs.field(0);
    if (highest.isNull())
        return std::nullopt;
    return static_cast<qint32>(highest.toLongLong());
}

} // namespace pinvora::records
