#include "platform/core/ScoreInsert.h"

#include "platform/core/Database.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/RawScan.h"

#include <sqlite3.h>

namespace pinvora::platform {

ScoreInsert::ScoreInsert(Database& db, QString context, const QString& table)
    : db_(sqliteHandle(db)), context_(std::move(context)),
      ascii_(records::scoreFields().size()), utf8_(records::scoreFields().size()) {
    const records::ScoreColumns columns(records::scoreFieldNames());
    QString marks;
    for (qsizetype i = 0; i < columns.count(); ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    const QByteArray sql = (QStringLiteral("INSERT INTO %1 (").arg(table) + columns.selectList() +
                            QStringLiteral(") VALUES (") + marks + u')')
                               .toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        fail();
}

ScoreInsert::~ScoreInsert() {
    sqlite3_finalize(stmt_);
}

void ScoreInsert::add(const records::GameRecord& g) {
    using Kind = records::BoundValue::Kind;
    int at = 1;
    for (const records::ScoreField& f : records::scoreFields()) {
        const records::BoundValue v = records::boundValue(g, f);
        switch (v.kind) {
        case Kind::Null:
            check(sqlite3_bind_null(stmt_, at));
            break;
        case Kind::Integer:
            check(sqlite3_bind_int64(stmt_, at, v.integer));
            break;
        case Kind::Real:
            check(sqlite3_bind_double(stmt_, at, v.real));
            break;
        case Kind::Text:
            if (v.latin1)
                bindAscii(at, *v.text);
            else
                bindText(at, *v.text);
            break;
        }
        ++at;
    }
    const int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_); // every field is bound again for the next game
    if (rc != SQLITE_DONE)
        fail();
    if (const int changed = sqlite3_changes(db_); changed != 1)
        throw DbError(dberr::General, PlatformMessages::changedRows(changed));
}

// The date and the pins: digits and slashes, checked before. Bound with
// their terminating zero, so that the table's width checks read them where
// they are instead of copying each one.
void ScoreInsert::bindAscii(int at, const QString& text) {
    std::array<char, 16>& buf = ascii_[size_t(at - 1)];
    if (text.size() >= qsizetype(buf.size()))
        return bindText(at, text);
    for (qsizetype i = 0; i < text.size(); ++i)
        buf[size_t(i)] = char(text[i].unicode());
    buf[size_t(text.size())] = '\0';
    check(sqlite3_bind_text(stmt_, at, buf.data(), -1, SQLITE_STATIC));
}

void ScoreInsert::bindText(int at, const QString& text) {
    Utf8& u = utf8_[size_t(at - 1)];
    // The same characters in the same place: u.last keeps them alive, so
    // the place cannot have been reused for another text.
    if (text.constData() != u.last.constData() || text.size() != u.last.size()) {
        u.last = text;
        u.bytes = text.toUtf8();
    }
    check(sqlite3_bind_text(stmt_, at, u.bytes.constData(), int(u.bytes.size()), SQLITE_STATIC));
}

void ScoreInsert::check(int rc) const {
    if (rc != SQLITE_OK)
        fail();
}

void ScoreInsert::fail() const {
    throw Database::errorFromSqlite(sqlite3_extended_errcode(db_),
                                    QString::fromUtf8(sqlite3_errmsg(db_)), context_);
}

} // namespace pinvora::platform
