/*
 * Keeps games that were changed or deleted as rows of a history table, lists them newest first,
 * and puts one back into the game store. Rows get in two ways: keepStored copies them inside the
 * database straight from Score, and add writes an entry the caller already holds. The reads of
 * entries share one column list and one reader that goes by position, so those two must change
 * together. A game's child rows travel as a single JSON text, built in C++ or in SQL and parsed in
 * one place. On the way back an entry is checked and turned into a GameRecord before the store is
 * touched.
 */
#include "records/core/GameHistory.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/ScoreInsert.h"
#include "records/core/Context.h"
#include "records/core/GameStore.h"
#include "records/core/RecordsMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include <algorithm>

namespace pinvora::records {

using platform::Database;
using platform::DbError;
namespace dberr = platform::dberr;

namespace {

// The double quotes make the name an SQL identifier, so a name that is also a keyword still
// parses. The name goes in unchanged, so it has to come from the table definitions and not from
// input.
QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Every read of kept games: the three columns of the history, Score's
// fields (those the file lacks read as null), the child rows.
QString selectSql(int fileVersion, const QString& rest) {
    const HistoryTable& h = historyTable();
    return QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 ")
               .arg(quoted(h.id), quoted(h.replacedAt), quoted(h.by),
                    ScoreColumns(scoreFieldNames()).selectList(fileVersion), quoted(h.children),
                    quoted(h.name)) +
           rest;
}

// Columns are read by position as selectSql lists them: 0 the id, 1 the time, 2 the cause, from 3
// on the Score fields, and the child rows last, at 3 + fields.
std::vector<HistoryEntry> readEntries(platform::Recordset rs) {
    std::vector<HistoryEntry> out;
    const int fields = int(scoreFields().size());
    while (!rs.Eof()) {
        HistoryEntry e;
        e.id = rs.field(0).toLongLong();
        e.replacedAt = rs.field(1).toString();
        e.by = rs.field(2).toString();
        e.values.reserve(fields);
        // One value for each field, in the order of scoreFields(), because HistoryEntry::value
        // finds a value by that index.
        for (int i = 0; i < fields; ++i)
            e.values << rs.field(3 + i);
        e.children = rs.field(3 + fields);
        out.push_back(std::move(e));
        rs.MoveNext();
    }
    return out;
}

// Rows kept in the same second tie on replaced_at, and HistoryId settles their order, which the
// paging in newest needs. The limit is the last place in the statement, so it must be the last
// parameter bound.
const QString kNewestFirst =
    QStringLiteral("ORDER BY replaced_at DESC, HistoryId DESC LIMIT ?");

} // namespace

// The distance of the found field from the start of scoreFields() is its index in values. An
// unknown name, or an entry with fewer values than that, gives a null value instead of a read past
// the end.
QVariant HistoryEntry::value(QStringView field) const {
    const ScoreField* f = findScoreField(field);
    if (!f)
        return {};
    const qsizetype at = f - scoreFields().data();
    return at < values.size() ? values[at] : QVariant();
}

GameKey HistoryEntry::key() const {
    return GameKey{value(u"gamedate").toString(), value(u"gameno").toInt()};
}

// Each table becomes a member holding an array of rows, and each row an array of bare values
// without field names. Two rows 1, 2 and 3, 4 of a table T give {"T":[[1,2],[3,4]]}, so the order
// of a table's fields is part of the stored form.
QString childrenJson(const std::vector<std::vector<QVariantList>>& children) {
    QJsonObject all;
    const std::vector<ChildTable>& tables = childTables();
    for (size_t i = 0; i < tables.size() && i < children.size(); ++i) {
        QJsonArray rows;
        for (const QVariantList& row : children[i])
            rows.append(QJsonArray::fromVariantList(row));
        all.insert(tables[i].name, rows);
    }
    return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact));
}

// The result has one list for each child table, in the order of childTables(), even when the text
// is null or empty, so callers can index it by table. Text that does not parse, or is not an
// object, throws DbError.
std::vector<std::vector<QVariantList>> childrenFromJson(const QVariant& text) {
    const std::vector<ChildTable>& tables = childTables();
    std::vector<std::vector<QVariantList>> out(tables.size());
    if (text.isNull() || text.toString().isEmpty())
        return out;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw DbError(dberr::TypeMismatch,
                      RecordsMessages::historyChildrenUnreadable(historyTable().children));
    const QJsonObject all = doc.object();
    for (size_t i = 0; i < tables.size(); ++i) {
        // Tables are looked up by name: one the text does not mention reads as having no rows, and
        // a member that names no known table is ignored.
        for (const QJsonValue& row : all.value(tables[i].name).toArray()) {
            QVariantList values = row.toArray().toVariantList();
            // The values carry no names, so their number is the one sign here that the row fits
            // the table's fields.
            if (values.size() != qsizetype(tables[i].fields.size()))
                throw DbError(dberr::TypeMismatch,
                              RecordsMessages::childRowNotStorable(tables[i].name));
            // JSON numbers read back as reals; a whole one is a whole number
            // again. A null is a missing value, as the store reads one.
            for (QVariant& v : values)
                if (v.typeId() == QMetaType::Double && v.toDouble() == double(v.toLongLong()))
                    v = QVariant(v.toLongLong());
                else if (v.typeId() == QMetaType::Nullptr)
                    v = QVariant();
            out[i].push_back(std::move(values));
        }
    }
    return out;
}

// Ten characters of date, a T at index 10 and eight of time make 19. The length is tested first,
// so text[10] is within the text. A 30th of February has the right shape but fails as a date.
bool isKeptTime(const QString& text) {
    // Read as a date and a time of day: a local time that a change of the
    // clocks skipped is still a time the history may hold.
    return text.size() == 19 && text[10] == QLatin1Char('T') &&
           QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")).isValid() &&
           QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss")).isValid();
}

// Gathers the problems instead of stopping at the first, so a row with both a bad time and an
// unknown cause reports both.
std::vector<QString> keptRowProblems(const QString& replacedAt, const QString& by,
                                     const QVariant& children, const scoring::Game* game) {
    std::vector<QString> problems;
    const HistoryTable& h = historyTable();
    if (!isKeptTime(replacedAt))
        problems.push_back(RecordsMessages::keptTimeNotOfForm(h.replacedAt, replacedAt));
    if (!causeOf(by))
        problems.push_back(RecordsMessages::keptCauseUnknown(
            h.by, by, historyCauses().join(QStringLiteral(", "))));
    try {
        const std::vector<std::vector<QVariantList>> rows = childrenFromJson(children);
        if (rows.size() > rackTableIndex())
            for (const QVariantList& row : rows[rackTableIndex()])
                for (QString& p : rackRowProblems(row, game))
                    problems.push_back(std::move(p));
    } catch (const DbError& e) {
        // Child rows that cannot be read become one more problem in the list; the rack rows are
        // then not looked at, as there are none to check.
        problems.push_back(e.description());
    }
    return problems;
}

GameHistory::GameHistory(Database& db) : db_(db) {}

GameHistory::~GameHistory() = default;

// A file of an earlier version has no history table. The reading methods and prune ask this first
// and answer as for an empty history.
bool GameHistory::held() const {
    return db_.fileVersion() >= historyTable().since;
}

qint64 GameHistory::count() const {
    if (!held())
        return 0;
    platform::Recordset rs =
        db_.openRecordset(QStringLiteral("SELECT count(*) FROM ") + quoted(historyTable().name));
    return rs.field(0).toLongLong();
}

// Pages by position in the order, not by offset: after is the last entry of the page before, or
// null for the first page. Games kept between two calls therefore do not shift the pages that
// follow.
std::vector<HistoryEntry> GameHistory::newest(int limit, const HistoryEntry* after) const {
    if (!held() || limit <= 0)
        return {};
    if (!after)
        return readEntries(
            db_.openRecordset(selectSql(db_.fileVersion(), kNewestFirst), {limit}));
    // The pair compares by time first and by id on equal times, matching kNewestFirst. After the
    // entry with id 7, id 6 of the same second still comes and id 8 does not.
    return readEntries(db_.openRecordset(
        selectSql(db_.fileVersion(),
                  QStringLiteral("WHERE (replaced_at, HistoryId) < (?, ?) ") + kNewestFirst),
        {after->replacedAt, after->id, limit}));
}

std::optional<HistoryEntry> GameHistory::entry(qint64 id) const {
    if (!held())
        return std::nullopt;
    auto rows = readEntries(db_.openRecordset(
        selectSql(db_.fileVersion(), QStringLiteral("WHERE HistoryId = ?")), {id}));
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

// With a time given, only a row kept at exactly that time counts; if several share it, the highest
// HistoryId wins.
std::optional<HistoryEntry> GameHistory::newestOf(const GameKey& key, const QString& at) const {
    if (!held())
        return std::nullopt;
    QString where = QStringLiteral("WHERE gamedate = ? AND gameno = ? ");
    QVariantList params{key.date, key.no};
    if (!at.isEmpty()) {
        where += QStringLiteral("AND replaced_at = ? ");
        params << at;
    }
    // Bound last, since the LIMIT place comes after the WHERE places, whether there are two of
    // them or three.
    params << 1;
    auto rows = readEntries(db_.openRecordset(selectSql(db_.fileVersion(), where + kNewestFirst),
                                              params));
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

GameRecord GameHistory::gameOf(const HistoryEntry& e) {
    const VariantRow row([&e](const QString& name) { return e.value(name); });
    const GameCheck check = checkGame(row);
    // A problem with number 0 does not stop the game from being read; the first one with another
    // number is thrown as the error.
    for (const GameProblem& p : check.problems)
        if (p.number != 0)
            throw DbError(p.number, p.text);
    GameRecord g = check.record;
    g.children = childrenFromJson(e.children);
    // A game kept without child rows reads as the store reads one.
    detail::dropEmptyChildren(g);
    return g;
}

// Returns whether a stored game had the key and was replaced, as opposed to the game being added.
bool GameHistory::bringBack(GameStore& store, const HistoryEntry& e) {
    // Every value is read and checked before anything is written.
    const GameRecord game = gameOf(e);
    bool replaced = false;
    db_.write([&] {
        // Looked up inside the same write that acts on the answer, so the choice between update
        // and add rests on what the file holds then.
        replaced = store.find(game.key);
        if (replaced)
            store.update(game, ReplacedBy::BringBack);
        else
            store.add(game);
    });
    store.find(game.key);
    return replaced;
}

namespace {

// The child rows of game s as the history keeps them (childrenJson), in
// SQL: for each table (in the order of their names, as a JSON object orders
// them) its rows in the store's order, each an array of its fields; "{}"
// for a game without any.
QString childrenJsonSql(int fileVersion) {
    std::vector<const ChildTable*> tables;
    for (const ChildTable& t : childTables())
        tables.push_back(&t);
    // childrenFromJson reads NULL as no child rows.
    if (tables.empty())
        return QStringLiteral("NULL");
    std::sort(tables.begin(), tables.end(),
              [](const ChildTable* a, const ChildTable* b) { return a->name < b->name; });
    QStringList parts, any;
    for (const ChildTable* t : tables) {
        // A table this file does not hold still gets its member, with an empty array.
        QString rows = QStringLiteral("'[]'");
        if (heldIn(*t, fileVersion)) {
            QStringList fields, order;
            for (const FieldDef& f : t->fields)
                fields << QStringLiteral("c.") + quoted(f.name);
            for (const QString& k : t->ownKey)
                order << QStringLiteral("c.") + quoted(k);
            // The inner query sorts the rows before json_group_array collects them. A table
            // without a key of its own falls back to the order of its row ids.
            rows = QStringLiteral("(SELECT json_group_array(json_array(%1)) FROM (SELECT * FROM "
                                  "%2 c WHERE c.gamedate = s.gamedate AND c.gameno = s.gameno "
                                  "ORDER BY %3) c)")
                       .arg(fields.join(QStringLiteral(", ")), quoted(t->name),
                            order.isEmpty() ? QStringLiteral("c.rowid")
                                            : order.join(QStringLiteral(", ")));
            any << QStringLiteral("EXISTS (SELECT 1 FROM %1 c WHERE c.gamedate = s.gamedate AND "
                                  "c.gameno = s.gameno)")
                       .arg(quoted(t->name));
        }
        // json() puts the rows in as an array; as plain text they would end up as a quoted string
        // inside the object.
        parts << QStringLiteral("'%1', json(%2)").arg(t->name, rows);
    }
    if (any.isEmpty())
        return QStringLiteral("'{}'");
    // Once one table has a row, all tables are written: a game with rows in A and none in B gives
    // A its rows and B an empty array.
    return QStringLiteral("CASE WHEN %1 THEN json_object(%2) ELSE '{}' END")
        .arg(any.join(QStringLiteral(" OR ")), parts.join(QStringLiteral(", ")));
}

} // namespace

struct GameHistory::Keeper {
    platform::RawStatement insert;
    QDateTime when;
    QByteArray at, by; // bound as they are, for every game kept
};

// Copies the rows as Score holds them at this moment, so it has to run before the change that
// replaces them. An id without a Score row falls out of the join, so the count returned can be
// lower than the number of ids.
qint64 GameHistory::keepStored(const std::vector<qint64>& scoreRowids, ReplacedBy by,
                               const QDateTime& at) {
    if (scoreRowids.empty())
        return 0;
    if (!keeper_) {
        const HistoryTable& h = historyTable();
        QStringList fields, fromScore;
        // Both lists grow in the same loop, so each history column receives the Score field of the
        // same name.
        for (const ScoreField& f : scoreFields()) {
            fields << quoted(f.name);
            fromScore << QStringLiteral("s.") + quoted(f.name);
        }
        // One statement for many games: a row of the history checked by the
        // table costs several times as much when each is a statement of its
        // own. The row ids are the outer loop (CROSS JOIN), read in their
        // order, so that the games are kept in the order given without a sort.
        keeper_.reset(new Keeper{
            platform::RawStatement(
                db_,
                QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) SELECT ?1, ?2, %6, %7 FROM "
                               "json_each(?3) k CROSS JOIN Score s ON s.rowid = k.value")
                    .arg(quoted(h.name), quoted(h.replacedAt), quoted(h.by), quoted(h.children),
                         fields.join(QStringLiteral(", ")), childrenJsonSql(db_.fileVersion()),
                         fromScore.join(QStringLiteral(", "))),
                RecordsMessages::keepingInHistory()),
            {}, {}, {}});
    }
    Keeper& k = *keeper_;
    // The time is turned into text again only when it differs from the last call's.
    if (k.at.isEmpty() || k.when != at) {
        k.when = at;
        k.at = at.toString(QLatin1String(kHistoryTimeFormat)).toUtf8();
    }
    k.by = causeName(by).toUtf8();
    // The ids go in as one JSON array, so one parameter serves for any number of games: 4 and 9
    // give [4,9]. The reserved size is only an estimate.
    QByteArray ids;
    ids.reserve(qsizetype(scoreRowids.size()) * 8 + 2);
    ids += '[';
    for (qint64 id : scoreRowids) {
        if (ids.size() > 1)
            ids += ',';
        ids += QByteArray::number(id);
    }
    ids += ']';
    qint64 kept = 0;
    db_.write([&] {
        kept = k.insert.staticText(1, k.at).staticText(2, k.by).staticText(3, ids).run();
    });
    return kept;
}

// Writes the entry with its own time and cause and does not look at Score. Its id is not written,
// so the row gets a new one.
void GameHistory::add(const HistoryEntry& e) {
    const HistoryTable& h = historyTable();
    QStringList cols{quoted(h.replacedAt), quoted(h.by)}, marks{QStringLiteral("?"),
                                                                 QStringLiteral("?")};
    QVariantList params{e.replacedAt, e.by};
    // Columns, marks and parameters must grow in step, because the values are bound by index.
    for (const ScoreField& f : scoreFields()) {
        cols << quoted(f.name);
        marks << QStringLiteral("?");
        params << e.value(f.name);
    }
    cols << quoted(h.children);
    marks << QStringLiteral("?");
    params << e.children;
    db_.write([&] {
        if (!insert_)
            insert_ = db_.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quoted(h.name), cols.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", "))));
        QSqlQuery& q = *insert_;
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params[i]);
        const int changed = db_.run(q, RecordsMessages::keepingInHistory());
        if (changed != 1)
            throw DbError(dberr::General, platform::PlatformMessages::changedRows(changed));
    });
}

qint64 GameHistory::empty() {
    qint64 removed = 0;
    db_.write([&] {
        QSqlQuery q = db_.prepare(QStringLiteral("DELETE FROM ") + quoted(historyTable().name));
        removed = db_.run(q, RecordsMessages::emptyingHistory());
    });
    return removed;
}

// A row goes only when it is both older than keepDays and outside the kKeepNewest newest ones, so
// a file left alone for years keeps its latest entries.
qint64 GameHistory::prune(const QDateTime& now, int keepDays) {
    if (!held())
        return 0;
    // Times compare correctly as text because the form has fixed width and runs from year to
    // second. A row kept exactly keepDays ago is not before the limit and stays.
    const QString before = now.addDays(-keepDays).toString(QLatin1String(kHistoryTimeFormat));
    qint64 removed = 0;
    db_.write([&] {
        QSqlQuery q = db_.prepare(
            QStringLiteral("DELETE FROM %1 WHERE replaced_at < ? AND HistoryId NOT IN (SELECT "
                           "HistoryId FROM %1 ORDER BY replaced_at DESC, HistoryId DESC LIMIT ?)")
                .arg(quoted(historyTable().name)));
        q.bindValue(0, before);
        q.bindValue(1, kKeepNewest);
        removed = db_.run(q, RecordsMessages::emptyingHistory());
    });
    return removed;
}

} // namespace pinvora::records
