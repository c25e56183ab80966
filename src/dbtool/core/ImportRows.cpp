/*
 * Turns one row of field values into a checked game or ball record and writes it with duplicate
 * handling. The row is read through a getter built by mapFields and rowFields; checkGame or
 * checkBall then gathers its problems as texts and yields a record only if there are none.
 * ImportWriter tries a plain insert first and looks closer only when the key already exists. It
 * then tells keys stored earlier from keys this import added by comparing rowids with the highest
 * ones read at its construction, so it must be built before the import writes its first row.
 */
#include "dbtool/core/ImportRows.h"

#include "balls/core/BowlModel.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/StoredValue.h"
#include "records/core/GameStore.h"
#include "scoring/core/Engine.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

// The texts that the record format takes as they come (only trimmed): they
// must fit their field before trimming, so that nothing is cut off.
void checkWidths(const records::FieldGetter& field, const QStringList& names,
                 const std::vector<platform::FieldDef>& defs, QStringList& problems) {
    for (const QString& name : names) {
        const QVariant v = field(name);
        if (v.isNull())
            continue;
        for (const platform::FieldDef& f : defs) {
            if (f.name != name)
                continue;
            // The conversion is run only for its exception and the result is dropped. A refusal
            // becomes one text in problems and the loop goes on, so several fields can be reported
            // for one row.
            try {
                platform::textToStored(f, v.toString());
            } catch (const DbError& e) {
                problems << e.description();
            }
        }
    }
}

QString shownValue(const QVariant& v) {
    return v.isNull() ? DbToolMessages::nullValue() : v.toString();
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

} // namespace

QStringList bowlFieldNames() {
    QStringList names;
    for (const platform::FieldDef& f : platform::bowlFields())
        names << f.name;
    return names;
}

// The first given name that matches an expected field takes it; a later match goes to extra. With
// expected {A, B} and given {b, X, B}, column becomes {-1, 0}, missing {A}, extra {X, B} and
// byName {B: 0}.
FieldMap mapFields(const QStringList& expected, const QStringList& given) {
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
        if (m.column[size_t(i)] < 0)
            m.missing << expected[i];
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

// Problems are collected in stages: the record checks and text widths first, then the scores, then
// building the row. Row stays empty as soon as one stage has found something.
CheckedGame checkGame(const records::FieldGetter& field) {
    CheckedGame out;
    const records::CheckedRecord c = records::checkRecord(field);
    for (const DbError& e : c.problems)
        out.problems << e.description();
    checkWidths(
        field,
        {QStringLiteral("BowlOption1"), QStringLiteral("BowlOption2"), QStringLiteral("OptFlag2")},
        platform::scoreFields(), out.problems);
    // Scoring needs a record that can be turned into an engine game, so the score comparisons are
    // left out for one that can't.
    if (!c.scorable)
        return out;
    const scoring::Game game = records::toEngineGame(c.game);
    const scoring::ScoreResult r = scoring::CalcScore(game);
    // A score the row doesn't give is not compared. The row to write takes the calculated score
    // and total, which at that point equal the given ones where there are any.
    if (c.gameScore && *c.gameScore != r.score)
        out.problems << DbToolMessages::gameScoreDiffers(*c.gameScore, r.score);
    if (c.hdcpScore && *c.hdcpScore != r.total)
        out.problems << DbToolMessages::hdcpScoreDiffers(*c.hdcpScore, r.total);
    // Problems from the earlier checks don't stop the scoring, so a row with a too long text still
    // gets its score differences reported before it is given up here.
    if (!out.problems.isEmpty())
        return out;
    records::SheetValues v;
    v.year = c.game.year;
    v.month = c.game.month;
    v.day = c.game.day;
    v.gameNo = c.game.gameNo;
    v.game = game;
    v.score = r.score;
    v.total = r.total;
    v.ball1Id = c.game.ball1Id;
    v.ball2Id = c.game.ball2Id;
    v.attribute = c.game.attribute;
    // Building the row can still refuse a value; the exception is turned into a problem so that
    // one bad row doesn't end the caller's loop.
    try {
        out.row = records::gameRow(v);
    } catch (const DbError& e) {
        out.problems << e.description();
    }
    return out;
}

CheckedBall checkBall(const records::FieldGetter& field) {
    CheckedBall out;
    const auto text = [&](const char* name) {
        return records::NullToStr(field(QLatin1String(name)));
    };
    // The values are in the order in which BallRow declares its members; the weight is filled in
    // after it has been parsed.
    BallRow b{text("BowlID"),  text("BowlName"),  text("BowlShell"),
              text("BowlOpt"), text("BowlMaker"), std::nullopt};
    if (b.id.isEmpty())
        out.problems << DbToolMessages::noValue(QStringLiteral("BowlID"));
    else if (const QString why = balls::idRefusal(b.id); !why.isEmpty())
        out.problems << DbToolMessages::fieldSays(QStringLiteral("BowlID"), why);
    // The text fields come from the table definition, so a text field added there is checked for
    // width without a change here.
    QStringList texts;
    for (const platform::FieldDef& f : platform::bowlFields())
        if (f.kind == platform::FieldKind::Text)
            texts << f.name;
    checkWidths(field, texts, platform::bowlFields(), out.problems);
    const QVariant pound = field(QStringLiteral("BowlPound"));
    const balls::WeightInput w = balls::parseWeight(records::NullToStr(pound));
    if (!w.valid)
        out.problems << DbToolMessages::notAWeight(QStringLiteral("BowlPound"), pound.toString());
    b.pound = w.value;
    // The weight is set even when parsing failed, but b is handed out only if no check has added a
    // problem.
    if (out.problems.isEmpty())
        out.row = b;
    return out;
}

// ---------------------------------------------------------------- writing

struct ImportWriter::Impl {
    // INDEXED BY makes SQLite refuse the query if the index DateNo can't be used, instead of
    // scanning the table for each duplicate. Both rowid limits are read here, before this writer
    // has added anything.
    Impl(Database& db, bool replace)
        : db(db), replace(replace), store(db),
          gameRowid(db.prepare(QStringLiteral(
              "SELECT rowid FROM Score INDEXED BY DateNo WHERE gamedate = ? AND gameno = ?"))),
          ballInsert(db.prepare(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName, BowlShell, "
                                               "BowlOpt, BowlMaker, BowlPound) "
                                               "VALUES (?, ?, ?, ?, ?, ?)"))),
          ballUpdate(db.prepare(QStringLiteral("UPDATE Bowl SET BowlName = ?, BowlShell = ?, "
                                               "BowlOpt = ?, BowlMaker = ?, BowlPound = ? "
                                               "WHERE BowlID = ?"))),
          ballRowid(db.prepare(QStringLiteral("SELECT rowid FROM Bowl WHERE BowlID = ?"))),
          gamesBefore(maxRowid(db, QStringLiteral("Score"))),
          ballsBefore(maxRowid(db, QStringLiteral("Bowl"))) {}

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

    // Binds the five fields after the id, starting at place from: 1 in the insert, where the id
    // comes first, and 0 in the update, where the id comes last. Empty texts and a missing weight
    // are bound as typed nulls.
    void bindBall(QSqlQuery& q, const BallRow& b, int from) {
        const auto text = [](const QString& s) {
            return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
        };
        q.bindValue(from, text(b.name));
        q.bindValue(from + 1, text(b.shell));
        q.bindValue(from + 2, text(b.opt));
        q.bindValue(from + 3, text(b.maker));
        q.bindValue(from + 4,
                    b.pound ? QVariant(*b.pound) : QVariant(QMetaType::fromType<double>()));
    }

    Database& db;
    bool replace;
    records::GameStore store;
    QSqlQuery gameRowid, ballInsert, ballUpdate, ballRowid;
    qint64 gamesBefore, ballsBefore;
    QSet<QString> replaced; // keys replaced so far: a second row with one of them is a repeat
    Counts counts;
};

ImportWriter::ImportWriter(Database& db, bool replace) : d(std::make_unique<Impl>(db, replace)) {}

ImportWriter::~ImportWriter() = default;

const ImportWriter::Counts& ImportWriter::counts() const {
    return d->counts;
}

// Only a duplicate key leads past the insert; other database errors go on to the caller. The
// counts are not taken back if the caller's transaction is rolled back.
std::optional<QString> ImportWriter::addGame(const records::GameRow& row) {
    try {
        d->store.add(row);
        ++d->counts.gamesAdded;
        return std::nullopt;
    } catch (const DbError& e) {
        if (e.number() != platform::dberr::DuplicateKey)
            throw;
    }
    // The prefixes S and B keep game and ball keys apart in the one set of replaced keys.
    const QString key = QStringLiteral("S%1|%2").arg(row.key.date).arg(row.key.no);
    // The set is needed besides the rowid test: a replaced row can keep its old rowid and would
    // otherwise pass as stored earlier, letting a second row of the import overwrite the first.
    if (d->replaced.contains(key) ||
        !d->storedBefore(d->gameRowid, d->gamesBefore, {row.key.date, row.key.no}))
        return DbToolMessages::keyRepeated();
    if (!d->replace)
        return DbToolMessages::gameStored();
    // The store is moved to the stored game before the update. The key is noted only after the
    // update has succeeded.
    d->store.moveTo(row.key);
    d->store.update(row);
    d->replaced.insert(key);
    ++d->counts.gamesReplaced;
    return std::nullopt;
}

// Follows the same steps as addGame, but with this writer's own statements in place of the game
// store.
std::optional<QString> ImportWriter::addBall(const BallRow& b) {
    try {
        d->ballInsert.bindValue(0, b.id);
        d->bindBall(d->ballInsert, b, 1);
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
    // The id is the sixth placeholder of the update, after the five fields bound from 0.
    d->bindBall(d->ballUpdate, b, 0);
    d->ballUpdate.bindValue(5, b.id);
    d->db.runOnRow(d->ballUpdate, QStringLiteral("Bowl"));
    d->replaced.insert(key);
    ++d->counts.ballsReplaced;
    return std::nullopt;
}

} // namespace pinvora::dbtool
