#include "dbtool/core/ImportRows.h"

#include "balls/core/BowlModel.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/RawScan.h"
#include "platform/core/ScoreInsert.h"
#include "platform/core/StoredValue.h"
#include "records/core/GameHistory.h"
#include "records/core/RecordsMessages.h"
#include "scoring/core/Engine.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <limits>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

// The texts of a ball must fit their fields as they come (only trimmed),
// so that nothing is cut off.
void checkWidths(const records::FieldGetter& field, QStringList& problems) {
    for (const records::BowlField& f : records::bowlFields()) {
        if (f.kind != records::FieldKind::Text)
            continue;
        const QVariant v = field(f.name);
        if (v.isNull())
            continue;
        try {
            platform::textToStored(f, v.toString());
        } catch (const DbError& e) {
            problems << e.description();
        }
    }
}

QString shownValue(const QVariant& v) {
    return v.isNull() ? DbToolMessages::nullValue() : v.toString();
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString ballInsertSql() {
    QStringList names, marks;
    for (const records::BowlField& f : records::bowlFields()) {
        names << quoted(f.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO Bowl (%1) VALUES (%2)")
        .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString ballUpdateSql() {
    QStringList sets, key;
    for (const records::BowlField& f : records::bowlFields())
        (f.key ? key : sets) << quoted(f.name) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE Bowl SET %1 WHERE %2")
        .arg(sets.join(QStringLiteral(", ")), key.join(QStringLiteral(" AND ")));
}

qint64 maxRowid(Database& db, const QString& table) {
    QSqlQuery q = db.prepare(QStringLiteral("SELECT max(rowid) FROM ") + table);
    if (!q.exec() || !q.next())
        throw Database::errorFrom(q.lastError(), table);
    return q.value(0).isNull() ? 0 : q.value(0).toLongLong();
}

// One statement on the connection's own handle, prepared once and run for
// row after row: the replacing import's look-up of each key, which a
// binding through Qt SQL would slow down several times over.
class RawStatement {
public:
    RawStatement(Database& db, const QString& sql, QString context)
        : db_(platform::sqliteHandle(db)), context_(std::move(context)) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt_, nullptr) !=
            SQLITE_OK)
            fail();
    }
    ~RawStatement() { sqlite3_finalize(stmt_); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    RawStatement& text(int at, const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        check(sqlite3_bind_text(stmt_, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
        return *this;
    }
    RawStatement& integer(int at, qint64 value) {
        check(sqlite3_bind_int64(stmt_, at, value));
        return *this;
    }
    // The first column of the first row; nothing when there is none.
    std::optional<qint64> first() {
        const int rc = sqlite3_step(stmt_);
        std::optional<qint64> value;
        if (rc == SQLITE_ROW)
            value = sqlite3_column_int64(stmt_, 0);
        sqlite3_reset(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail();
        return value;
    }
private:
    void check(int rc) const {
        if (rc != SQLITE_OK)
            fail();
    }
    [[noreturn]] void fail() const {
        throw Database::errorFromSqlite(sqlite3_extended_errcode(db_),
                                        QString::fromUtf8(sqlite3_errmsg(db_)), context_);
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString context_;
};

// The games that replace stored ones wait in this table of the
// connection's own until the last game has been read.
const QString kReplacing = QStringLiteral("temp.ImportReplacing");

// The pages SQLite keeps in memory (KiB) once the games come in no order:
// each one then lands in another part of the key index.
constexpr int kUnsortedCacheKiB = 64 * 1024;

} // namespace

bool csvMayLack(const records::FieldDef* field) {
    return field && field->nullable && !field->key;
}

FieldMap mapFields(const QStringList& expected, const QStringList& given,
                   const std::function<bool(const QString&)>& mayLack) {
    FieldMap m;
    m.column.assign(size_t(expected.size()), -1);
    for (int g = 0; g < given.size(); ++g) {
        const qsizetype e = [&] {
            for (qsizetype i = 0; i < expected.size(); ++i)
                if (expected[i].compare(given[g], Qt::CaseInsensitive) == 0)
                    return i;
            return qsizetype(-1);
        }();
        if (e < 0 || m.column[size_t(e)] >= 0)
            m.extra << given[g];
        else
            m.column[size_t(e)] = g;
    }
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (m.column[size_t(i)] < 0) {
            if (!mayLack || !mayLack(expected[i]))
                m.missing << expected[i];
        }
        else
            m.byName.insert(expected[i], m.column[size_t(i)]);
    }
    return m;
}

records::FieldGetter rowFields(const FieldMap& map, const QVariantList& values) {
    return [&map, &values](const QString& name) -> QVariant {
        const int at = map.byName.value(name, -1);
        if (at < 0 || at >= values.size())
            return {};
        const QVariant& v = values[at];
        if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
            return {};
        return v;
    };
}

records::FieldGetter rowFields(const FieldMap& map, const QStringList& texts) {
    return [&map, &texts](const QString& name) -> QVariant {
        const int at = map.byName.value(name, -1);
        if (at < 0 || at >= texts.size() || texts[at].isEmpty())
            return {};
        return texts[at];
    };
}

QString gameKeyText(const records::FieldGetter& field) {
    return DbToolMessages::gameKey(shownValue(field(QStringLiteral("gamedate"))),
                                   shownValue(field(QStringLiteral("gameno"))));
}

records::StoredCell CsvGameRow::cell(const records::ScoreField& field) const {
    records::StoredCell c;
    const int at = map_.column[std::size_t(&field - records::scoreFields().data())];
    if (at < 0 || at >= record_.size())
        return c;
    const std::string_view text = record_.field(at);
    if (text.empty())
        return c;
    c.kind = records::StoredCell::Kind::Text;
    c.utf8 = text;
    return c;
}

CheckedGame checkGame(const records::FieldGetter& field) {
    return checkGameRow(records::VariantRow(field));
}

CheckedGame checkGameRow(const records::StoredRow& row, GivenTexts texts) {
    CheckedGame out;
    records::GameCheck c = records::checkGame(row);
    for (const records::GameProblem& p : c.problems)
        out.problems << p.text;
    if (!out.problems.isEmpty())
        return out;
    if (texts == GivenTexts::AsGiven) {
        // Every text of no rule of its own as the row holds it, blanks and all
        // (the check reads the ball ids trimmed).
        for (const records::ScoreField* f : records::coreFields().values)
            if (const auto* m = std::get_if<QString records::GameRecord::*>(&f->member)) {
                const records::StoredCell cell = row.cell(*f);
                if (cell.kind == records::StoredCell::Kind::Text)
                    c.record.*(*m) =
                        QString::fromUtf8(cell.utf8.data(), qsizetype(cell.utf8.size()));
            }
    } else {
        // Stored as the sheet stores it: the attribute without blanks around it.
        c.record.attribute = c.record.attribute.trimmed();
    }
    out.row = std::move(c.record);
    return out;
}

CheckedBall checkBall(const records::FieldGetter& field) {
    CheckedBall out;
    const auto text = [&](const char* name) {
        return records::NullToStr(field(QLatin1String(name)));
    };
    records::BallRecord b{text("BowlID"),  text("BowlName"),  text("BowlShell"),
                          text("BowlOpt"), text("BowlMaker"), std::nullopt};
    if (b.id.isEmpty())
        out.problems << DbToolMessages::noValue(QStringLiteral("BowlID"));
    else if (const QString why = balls::idRefusal(b.id); !why.isEmpty())
        out.problems << DbToolMessages::fieldSays(QStringLiteral("BowlID"), why);
    checkWidths(field, out.problems);
    const QVariant pound = field(QStringLiteral("BowlPound"));
    const balls::WeightInput w = balls::parseWeight(records::NullToStr(pound));
    if (!w.valid)
        out.problems << DbToolMessages::notAWeight(QStringLiteral("BowlPound"), pound.toString());
    b.pound = w.value;
    if (out.problems.isEmpty())
        out.row = b;
    return out;
}

// ---------------------------------------------------------------- writing

struct ImportWriter::Impl {
    Impl(Database& db, bool replace)
        : db(db), replace(replace),
          gameRowid(db.prepare(QStringLiteral(
              "SELECT rowid FROM Score INDEXED BY DateNo WHERE gamedate = ? AND gameno = ?"))),
          ballInsert(db.prepare(ballInsertSql())), ballUpdate(db.prepare(ballUpdateSql())),
          ballRowid(db.prepare(QStringLiteral("SELECT rowid FROM Bowl WHERE BowlID = ?"))),
          gamesBefore(maxRowid(db, QStringLiteral("Score"))),
          ballsBefore(maxRowid(db, QStringLiteral("Bowl"))),
          insert(db, records::RecordsMessages::addingGame()) {}

    // The page cache as it was; the connection is only slower if that fails.
    ~Impl() {
        if (!oldCache)
            return;
        try {
            pragmaCacheSize(*oldCache);
        } catch (const DbError&) {
        }
    }

    void exec(const QString& sql) {
        QSqlQuery q = db.prepare(sql);
        if (!q.exec())
            throw Database::errorFrom(q.lastError());
    }

    void pragmaCacheSize(qint64 size) {
        QSqlQuery q = db.prepare(QStringLiteral("PRAGMA cache_size = %1").arg(size));
        if (!q.exec())
            throw Database::errorFrom(q.lastError());
    }

    // A game before the last one in key order: the page cache grows, for
    // the rest of the import.
    void noteOrder(const records::GameKey& key) {
        const bool before = lastKey && (key.date < lastKey->date ||
                                        (key.date == lastKey->date && key.no < lastKey->no));
        lastKey = key;
        if (!before || oldCache)
            return;
        QSqlQuery q = db.prepare(QStringLiteral("PRAGMA cache_size"));
        if (!q.exec() || !q.next())
            throw Database::errorFrom(q.lastError());
        const qint64 old = q.value(0).toLongLong();
        q.finish();
        // A negative size is in KiB, a positive one in pages; only ever grown.
        if (old >= 0 || -old < kUnsortedCacheKiB) {
            pragmaCacheSize(-kUnsortedCacheKiB);
            oldCache = old;
        }
    }

    // Whether the key was stored before this import began (and not yet replaced).
    bool storedBefore(QSqlQuery& q, qint64 before, const QVariantList& key) {
        for (int i = 0; i < key.size(); ++i)
            q.bindValue(i, key[i]);
        if (!q.exec())
            throw Database::errorFrom(q.lastError());
        const bool old = q.next() && q.value(0).toLongLong() <= before;
        q.finish();
        return old;
    }

    // Every field in the table's order, or the others and then the key.
    void bindBall(QSqlQuery& q, const records::BallRecord& b, bool keyLast) {
        int at = 0;
        for (const records::BowlField& f : records::bowlFields())
            if (!keyLast || !f.key)
                q.bindValue(at++, records::storedValue(b, f));
        if (keyLast)
            for (const records::BowlField& f : records::bowlFields())
                if (f.key)
                    q.bindValue(at++, records::storedValue(b, f));
    }

    Database& db;
    bool replace;
    std::unique_ptr<platform::ScoreInsert> replacing; // into kReplacing, made at the first
    std::unique_ptr<RawStatement> keyRowid;           // with replace, made at the first game
    QSqlQuery gameRowid, ballInsert, ballUpdate, ballRowid;
    qint64 gamesBefore, ballsBefore;
    QSet<QString> replaced; // keys replaced so far: a second row with one of them is a repeat
    Counts counts;
    platform::ScoreInsert insert;
    std::optional<records::GameKey> lastKey;
    std::optional<qint64> oldCache; // the page cache before it grew
};

ImportWriter::ImportWriter(Database& db, bool replace) : d(std::make_unique<Impl>(db, replace)) {}

ImportWriter::~ImportWriter() = default;

const ImportWriter::Counts& ImportWriter::counts() const {
    return d->counts;
}

std::optional<QString> ImportWriter::addGame(const records::GameRecord& row) {
    d->noteOrder(row.key);
    // With replace, the key is looked up first: an insert refused for its
    // key costs as much as one that goes in, and its error more.
    std::optional<qint64> stored;
    if (d->replace) {
        if (!d->keyRowid)
            d->keyRowid = std::make_unique<RawStatement>(
                d->db,
                QStringLiteral(
                    "SELECT rowid FROM Score INDEXED BY DateNo WHERE gamedate = ?1 AND gameno = ?2"),
                records::RecordsMessages::addingGame());
        stored = d->keyRowid->text(1, row.key.date).integer(2, row.key.no).first();
    }
    if (!stored) {
        try {
            d->insert.add(row);
            ++d->counts.gamesAdded;
            return std::nullopt;
        } catch (const DbError& e) {
            if (e.number() != platform::dberr::DuplicateKey)
                throw;
        }
        if (!d->storedBefore(d->gameRowid, d->gamesBefore, {row.key.date, row.key.no}))
            return DbToolMessages::keyRepeated();
        return DbToolMessages::gameStored();
    }
    QString key = row.key.date;
    key += u'|';
    key += QString::number(row.key.no);
    if (*stored > d->gamesBefore || d->replaced.contains(key))
        return DbToolMessages::keyRepeated();
    if (!d->replacing) {
        d->exec(QStringLiteral("DROP TABLE IF EXISTS ") + kReplacing);
        d->exec(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM Score WHERE 0").arg(kReplacing));
        d->replacing = std::make_unique<platform::ScoreInsert>(
            d->db, records::RecordsMessages::updatingGame(), kReplacing);
    }
    d->replacing->add(row);
    d->replaced.insert(key);
    ++d->counts.gamesReplaced;
    return std::nullopt;
}

void ImportWriter::finishGames() {
    if (!d->replacing)
        return;
    d->replacing.reset();
    const qint64 replacing = d->counts.gamesReplaced;
    const auto expect = [](qint64 changed, qint64 wanted) {
        if (changed != wanted)
            throw DbError(platform::dberr::General,
                          platform::PlatformMessages::changedRows(int(changed)));
    };
    records::GameHistory history(d->db);
    expect(history.keepEvery(kReplacing, records::ReplacedBy::Import,
                             QDateTime::currentDateTime()),
           replacing);
    QStringList fields, values;
    for (const records::ScoreField& f : records::scoreFields())
        if (!f.key) {
            fields << quoted(f.name);
            values << QStringLiteral("r.") + quoted(f.name);
        }
    QSqlQuery update = d->db.prepare(
        QStringLiteral("UPDATE Score SET (%1) = (%2) FROM %3 r WHERE Score.gamedate = r.gamedate "
                       "AND Score.gameno = r.gameno")
            .arg(fields.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                 kReplacing));
    expect(d->db.run(update, records::RecordsMessages::updatingGame()), replacing);
    // A game replaced loses the rows that belonged to it.
    for (const records::ChildTable& t : records::childTables()) {
        if (!records::heldIn(t, d->db.fileVersion()))
            continue;
        QSqlQuery del = d->db.prepare(
            QStringLiteral("DELETE FROM %1 WHERE (gamedate, gameno) IN (SELECT gamedate, gameno "
                           "FROM %2)")
                .arg(quoted(t.name), kReplacing));
        d->db.run(del, t.name);
    }
    d->exec(QStringLiteral("DROP TABLE ") + kReplacing);
}

std::optional<QString> ImportWriter::addBall(const records::BallRecord& b) {
    try {
        d->bindBall(d->ballInsert, b, false);
        d->db.runOnRow(d->ballInsert, QStringLiteral("Bowl"));
        ++d->counts.ballsAdded;
        return std::nullopt;
    } catch (const DbError& e) {
        if (e.number() != platform::dberr::DuplicateKey)
            throw;
    }
    const QString key = QStringLiteral("B") + b.id;
    if (d->replaced.contains(key) || !d->storedBefore(d->ballRowid, d->ballsBefore, {b.id}))
        return DbToolMessages::keyRepeated();
    if (!d->replace)
        return DbToolMessages::ballStored();
    d->bindBall(d->ballUpdate, b, true);
    d->db.runOnRow(d->ballUpdate, QStringLiteral("Bowl"));
    d->replaced.insert(key);
    ++d->counts.ballsReplaced;
    return std::nullopt;
}

} // namespace pinvora::dbtool
