/*
 * Keeps a cursor over the Score table, ordered by date, game number and row id, through which one
 * record at a time is read, added, changed or deleted. Moves and seeks run prepared one-row
 * queries through fetchInto(), which replaces the held row and position. After AddNew() or Edit(),
 * field values gather in a buffer that Update() writes; a move, a seek or CancelUpdate() discards
 * it. The list helpers read pages of keys and translate between keys and row offsets without
 * moving the cursor.
 */
#include "platform/core/Database.h"
#include "platform/core/DbInternal.h"

#include <QSqlError>
#include <cmath>
#include <limits>

namespace pinvora::platform {

namespace {

using detail::FieldDef;
using detail::FieldKind;

// Every read of a whole record: the row id first, then the table's fields.
const QString kSelect = QStringLiteral("SELECT rowid, * FROM Score INDEXED BY DateNo ");
// The row id settles the order of records whose keys do not differ, such as those with null parts,
// so that a move has one definite neighbour.
const QString kAsc = QStringLiteral(" ORDER BY gamedate, gameno, rowid LIMIT 1");
// The exact reverse of kAsc. With LIMIT 1 it yields the nearest record below a bound, where kAsc
// yields the nearest above.
const QString kDesc = QStringLiteral(" ORDER BY gamedate DESC, gameno DESC, rowid DESC LIMIT 1");

using detail::noCurrent;
using detail::notFound;

DbError notEditing() {
    return DbError(dberr::NotEditing,
                   QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
}

// Rounds half to the even neighbour, as a number assigned to an integer field.
double roundHalfEven(double x) {
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff < 0.5)
        return f;
    if (diff > 0.5)
        return f + 1;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// Checks and converts a value for a field before anything is written:
// a number too wide for its field, a text where a number belongs, a text
// longer than its field are refused here.
QVariant convertFor(const FieldDef& f, const QVariant& v) {
    // Null is accepted for any field here; whether the column may hold it is left to the table
    // when the record is written.
    if (v.isNull() || !v.isValid())
        return QVariant();
    if (f.kind == FieldKind::Text) {
        if (!v.canConvert<QString>())
            throw DbError(dberr::TypeMismatch,
                          QStringLiteral("Type mismatch: field '%1' takes a text.").arg(f.name));
        const QString s = v.toString();
        // Counts UTF-16 units, so a character outside the basic plane takes two of the field's
        // places.
        if (s.size() > f.width)
            throw DbError(
                dberr::FieldTooSmall,
                QStringLiteral(
                    "The field is too small to accept the amount of data you attempted to "
                    "add: field '%1' takes at most %2 characters, '%3' has %4.")
                    .arg(f.name)
                    .arg(f.width)
                    .arg(s)
                    .arg(s.size()));
        return s;
    }
    if (f.kind == FieldKind::Real) {
        bool ok = false;
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok)
                                                          : v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            throw DbError(dberr::TypeMismatch,
                          QStringLiteral("Type mismatch: field '%1' takes a number.").arg(f.name));
        return d;
    }

    // Both integer kinds are worked out in 64 bits and checked against these bounds, -32768 to
    // 32767 for Int16.
    const qint64 lo = f.kind == FieldKind::Int16 ? std::numeric_limits<qint16>::min()
                                                 : std::numeric_limits<qint32>::min();
    const qint64 hi = f.kind == FieldKind::Int16 ? std::numeric_limits<qint16>::max()
                                                 : std::numeric_limits<qint32>::max();
    auto overflow = [&](const QString& shown) {
        return DbError(dberr::Overflow,
                       QStringLiteral("Overflow: %1 does not fit in field '%2' (%3 to %4).")
                           .arg(shown, f.name)
                           .arg(lo)
                           .arg(hi));
    };
    auto mismatch = [&](const QString& shown) {
        return DbError(dberr::TypeMismatch,
                       QStringLiteral("Type mismatch: '%1' is not a whole number for field '%2'.")
                           .arg(shown, f.name));
    };
    // Rounding comes before the range check, so 2.5 becomes 2 and 3.5 becomes 4, while 32767.5
    // becomes 32768 and overflows an Int16 field. The check is made on the double, because casting
    // one that is out of range is undefined.
    auto fromDouble = [&](double d, const QString& shown) -> qint64 {
        if (!std::isfinite(d))
            throw mismatch(shown);
        const double r = roundHalfEven(d);
        if (r < double(lo) || r > double(hi))
            throw overflow(shown);
        return qint64(r);
    };

    qint64 n = 0;
    switch (v.typeId()) {
    case QMetaType::Bool:
        n = v.toBool() ? -1 : 0; // a ticked flag is stored as -1
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::Long:
    case QMetaType::LongLong:
        n = v.toLongLong();
        break;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        // Compared while still unsigned: a value above the signed 64-bit range would turn negative
        // in the cast and get a misleading message or slip through.
        if (u > qulonglong(hi))
            throw overflow(v.toString());
        n = qint64(u);
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        n = fromDouble(v.toDouble(), v.toString());
        break;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        bool ok = false;
        // Tried as a whole number first, which is exact. Anything else goes through a double, so
        // "2.5" is stored as 2, "1e3" as 1000, and a digit string too long for 64 bits reports an
        // overflow, not a mismatch.
        n = s.toLongLong(&ok);
        if (!ok) {
            const double d = s.toDouble(&ok);
            if (!ok)
                throw mismatch(v.toString());
            n = fromDouble(d, s);
        }
        break;
    }
    default:
        throw mismatch(v.toString());
    }
    // Catches the signed integers and whole-number texts, which have not been checked against the
    // field's range so far.
    if (n < lo || n > hi)
        throw overflow(QString::number(n));
    return n;
}

} // namespace

// The cursor's whole state. A current record exists exactly when place is OnRecord; row is then
// filled, and pos holds its key and row id.
struct ScoreTable::Impl {
    // MoveNext() and MovePrevious() start from OnRecord or AfterDelete and refuse the other
    // places. None means there is no position at all, after a failed Seek or on an empty table.
    enum class Place { None, OnRecord, AfterDelete, BeforeFirst, AfterLast };
    enum class Mode { None, Add, Edit };

    // The key stays in the variants as read, so a null part remains null when it is bound again.
    // The row id makes the position unique.
    struct Pos {
        QVariant date;
        QVariant no;
        qint64 rowid = 0;
    };

    // Held by reference, so the Database must outlive the table.
    Database& db;
    QStringList columns;                // the table's own field names
    QHash<QString, int> columnByFolded; // lower-case name -> position in columns
    // A null entry makes setField() pass the value on without conversion.
    std::vector<const FieldDef*> defs;  // per column; null for fields this program does not know

    Place place = Place::None;
    Pos pos;
    QVariantList row; // current record's values, in column order
    // noMatch belongs to Seek() alone; the moves leave it as it was.
    bool bof = false, eof = false, noMatch = false;

    Mode mode = Mode::None;
    // A column occurs at most once, since setField() overwrites an earlier value.
    std::vector<std::pair<int, QVariant>> buffer; // column, value, in order of writing

    // Prepared once, run many times.
    QSqlQuery qFirst, qLast, qNext, qPrev, qSeekEq, qSeekGe, qSeekGt, qSeekLe, qSeekLt, qByRowid,
        qDelete;
    QSqlQuery qCount, qDataVersion, qChanges;
    struct CountCache {
        bool valid = false;
        qint64 dataVersion = 0, changes = 0, count = 0;
    } countCache;

    explicit Impl(Database& d) : db(d) {}

    // An exact match wins; the lower-case lookup serves names written in another case. -1 means no
    // such column.
    int columnOf(const QString& name) const {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i] == name)
                return i;
        return columnByFolded.value(name.toLower(), -1);
    }

    // Runs a prepared whole-record query; true when it found a record, which
    // then becomes current.
    bool fetchInto(QSqlQuery& q, const QVariantList& params) {
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params[i]);
        if (!q.exec()) {
            // The error is copied first because finish() resets it.
            QSqlError e = q.lastError();
            q.finish();
            throw Database::errorFrom(e);
        }
        if (!q.next()) {
            QSqlError e = q.lastError();
            q.finish();
            // next() returns false both at the end and on a failure, so the error has to be looked
            // at before reporting that nothing was found.
            if (e.isValid())
                throw Database::errorFrom(e);
            return false;
        }
        QVariantList values;
        values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            values.push_back(q.isNull(i + 1) ? QVariant() : q.value(i + 1));
        Pos p;
        p.rowid = q.value(0).toLongLong();
        p.date = q.value(1 + dateCol);
        p.no = q.value(1 + noCol);
        q.finish(); // no statement stays open between calls: no lock is held
        // State changes only from here on, after the whole record has been read, so an exception
        // above leaves the old position and row intact.
        row = std::move(values);
        pos = std::move(p);
        place = Place::OnRecord;
        bof = eof = false;
        return true;
    }

    // Leaves pos alone on purpose: after Delete() the moves still need the key of the removed
    // record.
    void clearRecord(Place p) {
        place = p;
        row.clear();
    }

    void dropBuffer() {
        mode = Mode::None;
        buffer.clear();
    }

    // The order matches the three markers of qNext and qPrev.
    QVariantList posParams() const { return {pos.date, pos.no, pos.rowid}; }

    int dateCol = -1, noCol = -1;

    qint64 scalar(QSqlQuery& q, const QVariantList& params = {}) const {
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params[i]);
        // A missing row counts as a failure too, since the statements run here yield one value.
        if (!q.exec() || !q.next()) {
            QSqlError e = q.lastError();
            q.finish();
            throw Database::errorFrom(e);
        }
        const qint64 v = q.value(0).toLongLong();
        q.finish();
        return v;
    }
};

ScoreTable::ScoreTable(Database& db) : d(std::make_unique<Impl>(db)) {
    {
        QSqlQuery q(db.db_);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("PRAGMA table_info(\"Score\")")))
            throw Database::errorFrom(q.lastError());
        while (q.next())
            d->columns << q.value(1).toString();
    }
    for (int i = 0; i < d->columns.size(); ++i) {
        d->columnByFolded.insert(d->columns[i].toLower(), i);
        const FieldDef* def = nullptr;
        for (const FieldDef& f : detail::scoreFields())
            if (f.name.compare(d->columns[i], Qt::CaseInsensitive) == 0)
                def = &f;
        // Pushed for unknown columns as well, so that defs and columns share their positions.
        d->defs.push_back(def);
    }
    d->dateCol = d->columnOf(QStringLiteral("gamedate"));
    d->noCol = d->columnOf(QStringLiteral("gameno"));
    if (d->dateCol < 0 || d->noCol < 0)
        throw DbError(dberr::ItemNotFound,
                      QStringLiteral("Table 'Score' has no fields gamedate and gameno."));

    d->qFirst = db.prepare(kSelect + kAsc);
    d->qLast = db.prepare(kSelect + kDesc);
    // A row value compares part by part from the left: after ("2024/03/09", 2) comes number 3 of
    // that day, and then the first game of a later date.
    d->qNext =
        db.prepare(kSelect + QStringLiteral("WHERE (gamedate, gameno, rowid) > (?, ?, ?)") + kAsc);
    d->qPrev =
        db.prepare(kSelect + QStringLiteral("WHERE (gamedate, gameno, rowid) < (?, ?, ?)") + kDesc);
    // The descending order of the two "less" seeks matters. With games 1, 3 and 5 on a day, "<=" 4
    // finds 3 and ">=" 4 finds 5; ascending order would give "<=" the table's first record.
    d->qSeekEq = db.prepare(kSelect + QStringLiteral("WHERE gamedate = ? AND gameno = ?") + kAsc);
    d->qSeekGe = db.prepare(kSelect + QStringLiteral("WHERE (gamedate, gameno) >= (?, ?)") + kAsc);
    d->qSeekGt = db.prepare(kSelect + QStringLiteral("WHERE (gamedate, gameno) > (?, ?)") + kAsc);
    d->qSeekLe = db.prepare(kSelect + QStringLiteral("WHERE (gamedate, gameno) <= (?, ?)") + kDesc);
    d->qSeekLt = db.prepare(kSelect + QStringLiteral("WHERE (gamedate, gameno) < (?, ?)") + kDesc);
    // Goes without INDEXED BY, because a lookup by row id does not use DateNo and SQLite refuses a
    // named index it cannot use.
    d->qByRowid = db.prepare(QStringLiteral("SELECT rowid, * FROM Score WHERE rowid = ?"));
    d->qDelete = db.prepare(QStringLiteral("DELETE FROM Score WHERE rowid = ?"));
    d->qCount = db.prepare(QStringLiteral("SELECT count(*) FROM Score"));
    // data_version moves when another connection commits, total_changes() when this one writes;
    // count() needs both to notice a change.
    d->qDataVersion = db.prepare(QStringLiteral("PRAGMA data_version"));
    d->qChanges = db.prepare(QStringLiteral("SELECT total_changes()"));

    // As a table cursor opens: on its first record.
    MoveFirst();
}

ScoreTable::~ScoreTable() = default;

void ScoreTable::setIndex(const QString& name) {
    if (name.compare(QLatin1String("DateNo"), Qt::CaseInsensitive) != 0)
        throw DbError(dberr::IndexNotFound,
                      QStringLiteral("'%1' is not an index of table 'Score'.").arg(name));
    // The only index: the order and the position stay as they are.
}

QString ScoreTable::index() const {
    return QStringLiteral("DateNo");
}

// Finds the record nearest to the key in the direction of the comparison and makes it current. The
// operator is checked before anything is touched, so an unknown one leaves the position and a
// pending edit as they were.
void ScoreTable::Seek(const QString& op, const QString& date, qint32 no) {
    const QString o = op.trimmed();
    QSqlQuery* q = nullptr;
    if (o == QLatin1String("="))
        q = &d->qSeekEq;
    else if (o == QLatin1String(">="))
        q = &d->qSeekGe;
    else if (o == QLatin1String(">"))
        q = &d->qSeekGt;
    else if (o == QLatin1String("<="))
        q = &d->qSeekLe;
    else if (o == QLatin1String("<"))
        q = &d->qSeekLt;
    else
        throw DbError(
            dberr::InvalidArgument,
            QStringLiteral("Invalid argument: Seek takes =, <, <=, > or >=, not '%1'.").arg(op));
    d->dropBuffer();
    const bool found = d->fetchInto(*q, {date, no});
    d->noMatch = !found;
    if (!found) {
        // After a failed search there is no position to move from: MoveNext() and MovePrevious()
        // throw until a MoveFirst(), MoveLast() or new search succeeds.
        d->clearRecord(Impl::Place::None);
        d->bof = d->eof = false;
    }
}

bool ScoreTable::NoMatch() const {
    return d->noMatch;
}

void ScoreTable::MoveFirst() {
    d->dropBuffer();
    if (!d->fetchInto(d->qFirst, {})) {
        d->clearRecord(Impl::Place::None);
        // Bof and Eof both true is the sign of an empty table.
        d->bof = d->eof = true;
    }
}

void ScoreTable::MoveLast() {
    d->dropBuffer();
    if (!d->fetchInto(d->qLast, {})) {
        d->clearRecord(Impl::Place::None);
        d->bof = d->eof = true;
    }
}

// Reads the neighbour afresh from the stored key, so records that other programs add or remove in
// the meantime are taken into account. Stepping off the end is no error, but a further MoveNext()
// is.
void ScoreTable::MoveNext() {
    using Place = Impl::Place;
    // Checked before the buffer is dropped, so a refused move does not lose a pending edit.
    if (d->place != Place::OnRecord && d->place != Place::AfterDelete)
        throw noCurrent();
    d->dropBuffer();
    // From a deleted record's place, the next is the first after its key.
    if (!d->fetchInto(d->qNext, d->posParams())) {
        // Once past the end the position is gone, so MovePrevious() does not return to the last
        // record; MoveLast() does.
        d->clearRecord(Place::AfterLast);
        d->eof = true;
        d->bof = false;
    }
}

void ScoreTable::MovePrevious() {
    using Place = Impl::Place;
    if (d->place != Place::OnRecord && d->place != Place::AfterDelete)
        throw noCurrent();
    d->dropBuffer();
    if (!d->fetchInto(d->qPrev, d->posParams())) {
        d->clearRecord(Place::BeforeFirst);
        d->bof = true;
        d->eof = false;
    }
}

bool ScoreTable::Bof() const {
    return d->bof;
}
bool ScoreTable::Eof() const {
    return d->eof;
}
bool ScoreTable::hasCurrent() const {
    return d->place == Impl::Place::OnRecord;
}

std::optional<ScoreKey> ScoreTable::currentKey() const {
    if (!hasCurrent())
        return std::nullopt;
    // A null date or number comes out as an empty text or 0, so field() is the way to tell null
    // apart.
    return ScoreKey{d->pos.date.toString(), d->pos.no.toInt()};
}

QVariant ScoreTable::field(const QString& name) const {
    const int c = d->columnOf(name);
    if (c < 0)
        throw notFound(name);
    // Pending values come first, so a caller reads back what it has just set, as converted for the
    // field. In Add mode a field not yet set is null, even if another record is current.
    if (d->mode != Impl::Mode::None) {
        for (auto it = d->buffer.rbegin(); it != d->buffer.rend(); ++it)
            if (it->first == c)
                return it->second;
        if (d->mode == Impl::Mode::Add)
            return QVariant();
    }
    if (!hasCurrent())
        throw noCurrent();
    return d->row[c];
}

// Needs no current record, so it works on an empty table. A pending edit is discarded without a
// warning.
void ScoreTable::AddNew() {
    d->dropBuffer();
    d->mode = Impl::Mode::Add;
}

void ScoreTable::Edit() {
    if (!hasCurrent())
        throw noCurrent();
    d->dropBuffer();
    d->mode = Impl::Mode::Edit;
}

void ScoreTable::setField(const QString& name, const QVariant& value) {
    if (d->mode == Impl::Mode::None)
        throw notEditing();
    const int c = d->columnOf(name);
    if (c < 0)
        throw notFound(name);
    // Converted at once, so a bad value fails at the assignment and not in Update(); the field's
    // earlier pending value then stays.
    const QVariant v = d->defs[c] ? convertFor(*d->defs[c], value) : value;
    for (auto& entry : d->buffer)
        if (entry.first == c) {
            entry.second = v;
            return;
        }
    d->buffer.emplace_back(c, v);
}

// Writes the buffered values as one INSERT or UPDATE inside a transaction. The buffer is dropped
// after the transaction, so if that throws, the pending values and the mode are kept and can be
// corrected and written again.
void ScoreTable::Update() {
    using Mode = Impl::Mode;
    if (d->mode == Mode::None)
        throw notEditing();
    auto col = [&](int c) { return QLatin1Char('"') + d->columns[c] + QLatin1Char('"'); };

    if (d->mode == Mode::Add) {
        QString sql;
        if (d->buffer.empty()) {
            // SQLite has no INSERT with an empty column list; this form stores a record made up of
            // defaults.
            sql = QStringLiteral("INSERT INTO Score DEFAULT VALUES");
        } else {
            QStringList names, marks;
            for (const auto& entry : d->buffer) {
                names << col(entry.first);
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO Score (%1) VALUES (%2)")
                      .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        d->db.inTransaction([&] {
            QSqlQuery q = d->db.prepare(sql);
            for (int i = 0; i < int(d->buffer.size()); ++i)
                q.bindValue(i, d->buffer[i].second);
            d->db.runWrite(q, QStringLiteral("Adding a record"));
        });
        // The position stays where it was before AddNew.
        d->dropBuffer();
        d->countCache.valid = false;
        return;
    }

    // Edit of the current record.
    if (d->place != Impl::Place::OnRecord) {
        throw noCurrent();
    }
    // An edit without assignments writes nothing, but the record is still read again below.
    if (!d->buffer.empty()) {
        QStringList sets;
        for (const auto& entry : d->buffer)
            sets << col(entry.first) + QStringLiteral(" = ?");
        const QString sql = QStringLiteral("UPDATE Score SET %1 WHERE rowid = ?")
                                .arg(sets.join(QStringLiteral(", ")));
        d->db.inTransaction([&] {
            QSqlQuery q = d->db.prepare(sql);
            int i = 0;
            for (const auto& entry : d->buffer)
                q.bindValue(i++, entry.second);
            // i has moved past the values, so with two fields set they take markers 0 and 1 and
            // the row id takes 2.
            q.bindValue(i, d->pos.rowid);
            if (!q.exec()) {
                QSqlError e = q.lastError();
                q.finish();
                throw Database::errorFrom(e, QStringLiteral("Updating a record"));
            }
            // Read before finish(), while the result of the statement is still there.
            const int changed = q.numRowsAffected();
            q.finish();
            // The statement itself succeeds when no row has that id, so the count is the one sign
            // that the record is gone.
            if (changed == 0)
                throw DbError(dberr::RecordDeleted,
                              QStringLiteral("Record is deleted: another program removed it."));
        });
    }
    // Read by row id, not by key, because the edit may have changed the key; pos then takes the
    // new one and later moves start from there. If the record has vanished meanwhile, none is
    // current.
    d->dropBuffer();
    // The edited record stays current; read it back as stored.
    if (!d->fetchInto(d->qByRowid, {d->pos.rowid}))
        d->clearRecord(Impl::Place::None);
}

void ScoreTable::CancelUpdate() {
    d->dropBuffer();
}

bool ScoreTable::editing() const {
    return d->mode != Impl::Mode::None;
}

// Removes the current record by its row id. Afterwards field() throws until a move, while
// MoveNext() and MovePrevious() go to the neighbours of the removed key.
void ScoreTable::Delete() {
    if (!hasCurrent())
        throw noCurrent();
    d->dropBuffer();
    d->db.inTransaction([&] {
        d->qDelete.bindValue(0, d->pos.rowid);
        d->db.runWrite(d->qDelete, QStringLiteral("Deleting a record"));
    });
    // The deleted record's key stays as the place later moves start from.
    d->clearRecord(Impl::Place::AfterDelete);
    // The place lies between two records, at neither end, even if the table is now empty; the next
    // move finds out.
    d->bof = d->eof = false;
    d->countCache.valid = false;
}

// ---------------------------------------------------------------- list helpers

qint64 ScoreTable::count() const {
    // Counting a million index entries takes a while; the count is kept
    // until this connection or another one changes the file.
    const qint64 version = d->scalar(d->qDataVersion);
    // Both numbers are read before counting. If another program writes in between, the older
    // version is stored with the count and the next call counts again, where the reverse order
    // could keep a stale count.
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

// Appends limit as the last parameter, so the SQL passed in must end in "LIMIT ?" after its other
// markers.
std::vector<ScoreListRow> listRows(Database& db, const QString& sql, const QVariantList& params,
                                   int limit) {
    std::vector<ScoreListRow> rows;
    // Needed because SQLite takes a negative LIMIT as no limit at all.
    if (limit <= 0)
        return rows;
    Recordset rs = db.openRecordset(sql, params + QVariantList{limit});
    while (!rs.Eof()) {
        ScoreListRow r;
        r.key.date = rs.field(0).toString();
        r.key.no = rs.field(1).toInt();
        r.gameScore = rs.field(2);
        rows.push_back(std::move(r));
        rs.MoveNext();
    }
    return rows;
}

const QString kListSelect =
    QStringLiteral("SELECT gamedate, gameno, GameScore FROM Score INDEXED BY DateNo ");

} // namespace

// The key itself is excluded, so passing the last key of one page gives the next page without a
// repeat. The key need not exist any more.
std::vector<ScoreListRow> ScoreTable::rowsFrom(const std::optional<ScoreKey>& after,
                                               int limit) const {
    if (!after)
        return listRows(d->db, kListSelect + QStringLiteral("ORDER BY gamedate, gameno LIMIT ?"),
                        {}, limit);
    return listRows(
        d->db,
        kListSelect +
            QStringLiteral("WHERE (gamedate, gameno) > (?, ?) ORDER BY gamedate, gameno LIMIT ?"),
        {after->date, after->no}, limit);
}

// Rows come back in descending order, nearest to the key first; a caller that shows them ascending
// has to reverse them.
std::vector<ScoreListRow> ScoreTable::rowsBefore(const std::optional<ScoreKey>& before,
                                                 int limit) const {
    if (!before)
        return listRows(d->db,
                        kListSelect + QStringLiteral("ORDER BY gamedate DESC, gameno DESC LIMIT ?"),
                        {}, limit);
    return listRows(
        d->db,
        kListSelect +
            QStringLiteral(
                "WHERE (gamedate, gameno) < (?, ?) ORDER BY gamedate DESC, gameno DESC LIMIT ?"),
        {before->date, before->no}, limit);
}

std::vector<ScoreListRow> ScoreTable::rowsAtOffset(qint64 offset, int limit) const {
    if (limit <= 0 || offset < 0)
        return {};
    const qint64 total = count();
    if (offset >= total)
        return {};
    // Find the key at the offset on the index alone, skipping from the
    // nearer end, then read from it.
    const bool fromEnd = offset > total / 2;
    // With 10 rows, offset 7 lies in the second half, so 10 - 1 - 7 = 2 entries are skipped from
    // the end, which lands on the same row as skipping 7 from the start.
    Recordset at = d->db.openRecordset(
        fromEnd ? QStringLiteral("SELECT gamedate, gameno FROM Score INDEXED BY DateNo "
                                 "ORDER BY gamedate DESC, gameno DESC LIMIT 1 OFFSET ?")
                : QStringLiteral("SELECT gamedate, gameno FROM Score INDEXED BY DateNo "
                                 "ORDER BY gamedate, gameno LIMIT 1 OFFSET ?"),
        {fromEnd ? total - 1 - offset : offset});
    // Rows may have been removed by another program since the count.
    if (at.Eof())
        return {};
    const QVariant date = at.field(0), no = at.field(1);
    at.Close();
    return listRows(
        d->db,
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
    // "2024/03/09" gives 20240309. The gaps between months are uneven, which is good enough for a
    // guess but not for counting days.
    return year * 10000.0 + month * 100.0 + day;
}

// The condition goes into the SQL as it stands, so it must be fixed text, with the values passed
// as parameters.
qint64 countOf(Database& db, const QString& where, const QVariantList& params) {
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT count(*) FROM Score INDEXED BY DateNo WHERE ") + where, params);
    return rs.field(0).toLongLong();
}

} // namespace

// Returns how many records sort before the key, which is also its offset in the list; a key that
// does not exist gets the offset it would have. This is the counterpart of rowsAtOffset().
qint64 ScoreTable::offsetOf(const ScoreKey& key) const {
    // A range count walks index entries one by one, so count the side of
    // the key that is likely the shorter one, guessed from the first and
    // last dates; single-column ranges keep the walk cheap.
    const qint64 total = count();
    // Also keeps front() below from being called on an empty list.
    if (total == 0)
        return 0;
    bool countTail = false;
    const auto first = rowsFrom(std::nullopt, 1);
    const auto last = rowsBefore(std::nullopt, 1);
    const auto lo = dateNumber(first.front().key.date), hi = dateNumber(last.front().key.date),
               at = dateNumber(key.date);
    // From 2020/01/01 to 2024/01/01, the key date 2023/06/01 gives 30500 / 40000 = 0.76, so the
    // tail is counted. A wrong guess costs time but not correctness, and a date that cannot be
    // read falls back to counting from the start.
    if (lo && hi && at && *hi > *lo)
        countTail = (*at - *lo) / (*hi - *lo) > 0.5;
    if (countTail) {
        const qint64 tail =
            countOf(d->db, QStringLiteral("gamedate > ?"), {key.date}) +
            countOf(d->db, QStringLiteral("gamedate = ? AND gameno >= ?"), {key.date, key.no});
        // The tail holds the key and all that follows, so 10 records with a tail of 3 give offset
        // 7. Records with a null date or number are not in it and so count as before the key,
        // which matches SQLite's order of nulls first.
        return total - tail;
    }
    // (Separate counts: an OR would collect row ids instead of counting.)
    return countOf(d->db, QStringLiteral("gamedate IS NULL"), {}) +
           countOf(d->db, QStringLiteral("gamedate < ?"), {key.date}) +
           countOf(d->db, QStringLiteral("gamedate = ? AND (gameno < ? OR gameno IS NULL)"),
                   {key.date, key.no});
}

// Moves to exactly this key, unlike Seek() throwing when it is missing, and leaves NoMatch() as
// the last Seek() set it. A pending edit is dropped either way.
void ScoreTable::setCurrent(const ScoreKey& key) {
    d->dropBuffer();
    if (!d->fetchInto(d->qSeekEq, {key.date, key.no})) {
        // The former record is given up before the throw, so a caller that catches the error
        // cannot go on to edit or delete the wrong game.
        d->clearRecord(Impl::Place::None);
        throw DbError(dberr::NoCurrentRecord,
                      QStringLiteral("No current record: no game has the key %1, %2.")
                          .arg(key.date)
                          .arg(key.no));
    }
}

} // namespace pinvora::platform
