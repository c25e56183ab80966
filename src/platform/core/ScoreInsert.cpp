/*
 * Writes whole games into a score table and runs small repeated statements, both through prepared
 * SQLite statements on the Database's own handle. A game goes field by field through bindGame,
 * which picks a binding by the kind of value, and then through step, which runs and resets the
 * statement and demands one changed row. Inserts and rewrites share the per-field text buffers, so
 * a statement's bindings hold good only until the next game is bound. Failed SQLite calls become
 * exceptions carrying the caller's context. The handle is borrowed, so the Database must outlive
 * these objects.
 */
#include "platform/core/ScoreInsert.h"

#include "platform/core/Database.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/RawScan.h"

#include <sqlite3.h>

namespace pinvora::platform {

ScoreInsert::ScoreInsert(Database& db, QString context, const QString& table)
    : db_(sqliteHandle(db)), table_(table), context_(std::move(context)),
      ascii_(records::scoreFields().size()), utf8_(records::scoreFields().size()) {
    const records::ScoreColumns columns(records::scoreFieldNames());
    QString marks;
    for (qsizetype i = 0; i < columns.count(); ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    // Three fields a, b, c would end in VALUES (?,?,?), the nth mark taking the nth field. Column
    // list and bindGame must therefore keep the same field order.
    const QByteArray sql = (QStringLiteral("INSERT INTO %1 (").arg(table) + columns.selectList() +
                            QStringLiteral(") VALUES (") + marks + u')')
                               .toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        fail();
}

ScoreInsert::~ScoreInsert() {
    sqlite3_finalize(stmt_);
    // Still null if no game was rewritten; sqlite3_finalize then does nothing.
    sqlite3_finalize(rewrite_);
}

void ScoreInsert::add(const records::GameRecord& g) {
    bindGame(stmt_, g);
    step(stmt_);
}

void ScoreInsert::rewrite(qint64 rowid, const records::GameRecord& g) {
    if (!rewrite_) {
        // Each field's marker is its place in scoreFields(), as bindGame
        // binds them; the key is matched, never written.
        const std::vector<records::ScoreField>& fields = records::scoreFields();
        // With fields k (the key), a and b this gives SET "a" = ?2, "b" = ?3 WHERE rowid = ?4 AND
        // "k" = ?1. The numbered markers let the key stand last in the SQL yet be bound first.
        QStringList sets, key;
        for (size_t i = 0; i < fields.size(); ++i)
            (fields[i].key ? key : sets)
                << QStringLiteral("\"%1\" = ?%2").arg(fields[i].name).arg(i + 1);
        const QByteArray sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3 AND %4")
                                   .arg(table_, sets.join(QStringLiteral(", ")))
                                   .arg(fields.size() + 1)
                                   .arg(key.join(QStringLiteral(" AND ")))
                                   .toUtf8();
        if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &rewrite_, nullptr) !=
            SQLITE_OK)
            fail();
    }
    bindGame(rewrite_, g);
    // The row id takes the marker after the last field, which bindGame leaves unbound.
    check(sqlite3_bind_int64(rewrite_, int(records::scoreFields().size()) + 1, rowid));
    step(rewrite_);
}

void ScoreInsert::bindGame(sqlite3_stmt* stmt, const records::GameRecord& g) {
    using Kind = records::BoundValue::Kind;
    int at = 1;
    for (const records::ScoreField& f : records::scoreFields()) {
        const records::BoundValue v = records::boundValue(g, f);
        switch (v.kind) {
        case Kind::Null:
            // A reset keeps old bindings, so without this the previous game's value would be
            // written again.
            check(sqlite3_bind_null(stmt, at));
            break;
        case Kind::Integer:
            check(sqlite3_bind_int64(stmt, at, v.integer));
            break;
        case Kind::Real:
            check(sqlite3_bind_double(stmt, at, v.real));
            break;
        case Kind::Text:
            if (v.latin1)
                bindAscii(stmt, at, *v.text);
            else
                bindText(stmt, at, *v.text);
            break;
        }
        ++at;
    }
}

void ScoreInsert::step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // Done before any throw, since SQLite refuses new bindings on a statement that has been
    // stepped but not reset.
    sqlite3_reset(stmt); // every field is bound again for the next game
    if (rc != SQLITE_DONE)
        fail();
    // A rewrite whose row id is absent, or whose stored key differs, succeeds in SQLite with 0
    // rows changed; only this count reveals it.
    if (const int changed = sqlite3_changes(db_); changed != 1)
        throw DbError(dberr::General, PlatformMessages::changedRows(changed));
}

// The date and the pins: digits and slashes, checked before. Bound with
// their terminating zero, so that the table's width checks read them where
// they are instead of copying each one.
void ScoreInsert::bindAscii(sqlite3_stmt* stmt, int at, const QString& text) {
    std::array<char, 16>& buf = ascii_[size_t(at - 1)];
    // The buffer holds 15 characters and the zero; a text of 16 or more takes the general path.
    if (text.size() >= qsizetype(buf.size()))
        return bindText(stmt, at, text);
    for (qsizetype i = 0; i < text.size(); ++i)
        buf[size_t(i)] = char(text[i].unicode());
    buf[size_t(text.size())] = '\0';
    // SQLite keeps only the pointer, and -1 makes it measure up to the zero. The buffer stays put
    // because ascii_ is never resized after construction.
    check(sqlite3_bind_text(stmt, at, buf.data(), -1, SQLITE_STATIC));
}

void ScoreInsert::bindText(sqlite3_stmt* stmt, int at, const QString& text) {
    Utf8& u = utf8_[size_t(at - 1)];
    // The same characters in the same place: u.last keeps them alive, so
    // the place cannot have been reused for another text.
    if (text.constData() != u.last.constData() || text.size() != u.last.size()) {
        // Sharing the characters also means that a caller who edits its string gets a new copy, so
        // the changed text shows up as a different address.
        u.last = text;
        u.bytes = text.toUtf8();
    }
    // An empty text is bound as an empty string, not null, as constData() never returns a null
    // pointer.
    check(sqlite3_bind_text(stmt, at, u.bytes.constData(), int(u.bytes.size()), SQLITE_STATIC));
}

void ScoreInsert::check(int rc) const {
    if (rc != SQLITE_OK)
        fail();
}

void ScoreInsert::fail() const {
    // The extended code tells apart kinds of constraint failure, such as a unique key and a check.
    throw Database::errorFromSqlite(sqlite3_extended_errcode(db_),
                                    QString::fromUtf8(sqlite3_errmsg(db_)), context_);
}

// ---------------------------------------------------------------- RawStatement

RawStatement::RawStatement(Database& db, const QString& sql, QString context)
    : db_(sqliteHandle(db)), context_(std::move(context)) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK)
        fail();
}

RawStatement::~RawStatement() {
    sqlite3_finalize(stmt_);
}

RawStatement& RawStatement::text(int at, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLite must copy here, as utf8 is gone when this method returns.
    check(sqlite3_bind_text(stmt_, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

RawStatement& RawStatement::staticText(int at, const QByteArray& utf8) {
    check(sqlite3_bind_text(stmt_, at, utf8.constData(), int(utf8.size()), SQLITE_STATIC));
    return *this;
}

RawStatement& RawStatement::integer(int at, qint64 value) {
    check(sqlite3_bind_int64(stmt_, at, value));
    return *this;
}

std::optional<qint64> RawStatement::first() {
    const int rc = sqlite3_step(stmt_);
    std::optional<qint64> value;
    // The column has to be read before the reset, which ends the row. A stored null comes back as
    // 0, unlike the empty result for no row.
    if (rc == SQLITE_ROW)
        value = sqlite3_column_int64(stmt_, 0);
    sqlite3_reset(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail();
    return value;
}

int RawStatement::run() {
    const int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    // A statement that yields a row also ends up here, so queries belong in first().
    if (rc != SQLITE_DONE)
        fail();
    return sqlite3_changes(db_);
}

void RawStatement::check(int rc) const {
    if (rc != SQLITE_OK)
        fail();
}

void RawStatement::fail() const {
    throw Database::errorFromSqlite(sqlite3_extended_errcode(db_),
                                    QString::fromUtf8(sqlite3_errmsg(db_)), context_);
}

} // namespace pinvora::platform
