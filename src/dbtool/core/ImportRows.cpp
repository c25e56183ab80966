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

// On an empty table max() gives one row holding NULL, which becomes 0, so rows added later with
// positive rowids all count as new. The table name is joined into the SQL text, so pass fixed
// names only.
qint64 maxRowid(Database& db, const QString& table) {
    QSqlQuery q = db.prepare(QStringLiteral("SELECT max(rowid) FROM ") + table);
    if (!q.exec() || !q.next())
        throw Database::errorFrom(q.lastError(), table);
    return q.value(0).isNull() ? 0 : q.value(0).toLongLong();
}

// The pages SQLite keeps in memory (KiB) once the games come in no order:
// each one then lands in another part of the key index.
constexpr int kUnsortedCacheKiB = 64 * 1024;

// Games that replace stored ones, replaced together.
constexpr size_t kReplacedAtOnce = 2048;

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
        // A field the file lacks and a row shorter than its field list both read as null, so the
        // checks see them as a missing value and not as an error here.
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
        if (before)
            growCache();
    }

    void growCache() {
        if (cacheGrown)
            return;
        cacheGrown = true;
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
        // If the highest rowid was 120 at the start, a key found at 57 was there before, while one
        // found at 121 was added by this import.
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

    // A stored game replaced: it waits with the others of its batch, which
    // are kept in the history as they were in one statement, lose the rows
    // that belonged to them in one statement a table, and are then rewritten
    // in their places one by one.
    std::optional<QString> addGame(const records::GameRecord& row, records::GameRecord* movable);

    void replaceGame(qint64 rowid, records::GameRecord&& row) {
        // The stored pages are rewritten and the history's written beside
        // them: kept in memory rather than spilled and read again.
        growCache();
        waiting.emplace_back(rowid, std::move(row));
        if (waiting.size() >= kReplacedAtOnce)
            replaceWaiting();
    }

    void replaceWaiting() {
        if (waiting.empty())
            return;
        if (!replacedAt) {
            replacedAt = QDateTime::currentDateTime();
            for (const records::ChildTable& t : records::childTables())
                if (records::heldIn(t, db.fileVersion()))
                    childDeletes.push_back(std::make_unique<platform::RawStatement>(
                        db,
                        QStringLiteral("DELETE FROM %1 WHERE (gamedate, gameno) IN (SELECT "
                                       "s.gamedate, s.gameno FROM json_each(?1) k JOIN Score s "
                                       "ON s.rowid = k.value)")
                            .arg(quoted(t.name)),
                        t.name));
        }
        std::vector<qint64> rowids;
        rowids.reserve(waiting.size());
        QByteArray ids = "[";
        for (const auto& [rowid, game] : waiting) {
            rowids.push_back(rowid);
            if (ids.size() > 1)
                ids += ',';
            ids += QByteArray::number(rowid);
        }
        ids += ']';
        const qint64 kept = history.keepStored(rowids, records::ReplacedBy::Import, *replacedAt);
        if (kept != qint64(rowids.size()))
            throw DbError(platform::dberr::General,
                          platform::PlatformMessages::changedRows(int(kept)));
        for (const auto& del : childDeletes)
            del->staticText(1, ids).run();
        for (const auto& [rowid, game] : waiting)
            insert.rewrite(rowid, game);
        waiting.clear();
    }

    Database& db;
    bool replace;
    std::unique_ptr<platform::RawStatement> keyRowid; // with replace, made at the first game
    QSqlQuery gameRowid, ballInsert, ballUpdate, ballRowid;
    qint64 gamesBefore, ballsBefore;
    QSet<qint64> replacedGames; // row ids replaced so far: a second row of one is a repeat
    QSet<QString> replaced;     // balls replaced so far, likewise
    records::GameHistory history{db};
    std::optional<QDateTime> replacedAt; // one time for every game this import replaces
    std::vector<std::pair<qint64, records::GameRecord>> waiting; // replacing, by stored row id
    std::vector<std::unique_ptr<platform::RawStatement>> childDeletes;
    Counts counts;
    platform::ScoreInsert insert;
    std::optional<records::GameKey> lastKey;
    std::optional<qint64> oldCache; // the page cache before it grew
    bool cacheGrown = false;        // grown, or found large enough
};

ImportWriter::ImportWriter(Database& db, bool replace) : d(std::make_unique<Impl>(db, replace)) {}

ImportWriter::~ImportWriter() = default;

const ImportWriter::Counts& ImportWriter::counts() const {
    return d->counts;
}

std::optional<QString> ImportWriter::addGame(const records::GameRecord& row) {
    return d->addGame(row, nullptr);
}

std::optional<QString> ImportWriter::addGame(records::GameRecord&& row) {
    return d->addGame(row, &row);
}

// movable: the same game, when the caller has given it up.
std::optional<QString> ImportWriter::Impl::addGame(const records::GameRecord& row,
                                                   records::GameRecord* movable) {
    noteOrder(row.key);
    // With replace, the key is looked up first: an insert refused for its
    // key costs as much as one that goes in, and its error more.
    std::optional<qint64> stored;
    if (replace) {
        if (!keyRowid)
            keyRowid = std::make_unique<platform::RawStatement>(
                db,
                QStringLiteral(
                    "SELECT rowid FROM Score INDEXED BY DateNo WHERE gamedate = ?1 AND gameno = ?2"),
                records::RecordsMessages::addingGame());
        stored = keyRowid->text(1, row.key.date).integer(2, row.key.no).first();
    }
    if (!stored) {
        try {
            insert.add(row);
            ++counts.gamesAdded;
            return std::nullopt;
        } catch (const DbError& e) {
            if (e.number() != platform::dberr::DuplicateKey)
                throw;
        }
        if (!storedBefore(gameRowid, gamesBefore, {row.key.date, row.key.no}))
            return DbToolMessages::keyRepeated();
        return DbToolMessages::gameStored();
    }
    // A game added by this import, or one it has replaced already.
    if (*stored > gamesBefore || replacedGames.contains(*stored))
        return DbToolMessages::keyRepeated();
    if (movable)
        replaceGame(*stored, std::move(*movable));
    else
        replaceGame(*stored, records::GameRecord(row));
    replacedGames.insert(*stored);
    ++counts.gamesReplaced;
    return std::nullopt;
}

void ImportWriter::finishGames() {
    d->replaceWaiting();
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
