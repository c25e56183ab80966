// The file's make-up: what a file must hold to be opened, how a new one is
// built, and the steps that bring an older file up to this program's version.
#include "platform/core/Database.h"
#include "platform/core/DbInternal.h"
#include "platform/core/FileVersion.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/RawScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QUuid>
#include <algorithm>
#include <stdexcept>
#include <string_view>

#include <unistd.h>

namespace pinvora::platform {

namespace {

// The file's first 100 bytes, or what there is of them.
QByteArray readHeader(const QString& path, QString* why) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = f.errorString();
        return {};
    }
    return f.read(100);
}

quint32 bigEndian32(const QByteArray& b, int at) {
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) |
           (quint32(quint8(b[at + 2])) << 8) | quint32(quint8(b[at + 3]));
}

} // namespace

// ---------------------------------------------------------------- versions

namespace {

// A plain column of the history for a field of Score: its kind's type and
// nothing more, so that any game the file holds can be kept as it is.
QString historyColumnSql(const FieldDef& f) {
    QString type = QStringLiteral("TEXT");
    switch (f.kind) {
    case FieldKind::Text: break;
    case FieldKind::Int16: type = QStringLiteral("SMALLINT"); break;
    case FieldKind::Int32: type = QStringLiteral("INTEGER"); break;
    case FieldKind::Real: type = QStringLiteral("REAL"); break;
    }
    return QLatin1Char('"') + f.name + QStringLiteral("\" ") + type;
}

// The history of replaced and removed games, with every field of Score that
// a file of the version holds; later fields are added by their own steps.
QStringList historyStatements(int version) {
    const records::HistoryTable& h = records::historyTable();
    QStringList cols{
        QStringLiteral("\"%1\" INTEGER PRIMARY KEY").arg(h.id),
        QStringLiteral("\"%1\" TEXT NOT NULL CHECK (length(\"%1\") = 19)").arg(h.replacedAt),
        QStringLiteral("\"%1\" TEXT NOT NULL CHECK (\"%1\" IN ('%2'))")
            .arg(h.by, records::historyCauses().join(QStringLiteral("', '")))};
    for (const records::ScoreField& f : records::scoreFields())
        if (f.since <= version)
            cols << historyColumnSql(f);
    cols << QStringLiteral("\"%1\" TEXT").arg(h.children);
    return {QStringLiteral("CREATE TABLE \"%1\" (\n  ").arg(h.name) +
                cols.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)"),
            QStringLiteral("CREATE INDEX \"%1_key\" ON \"%1\" (gamedate, gameno, \"%2\")")
                .arg(h.name, h.replacedAt),
            QStringLiteral("CREATE INDEX \"%1_time\" ON \"%1\" (\"%2\")")
                .arg(h.name, h.replacedAt)};
}

// What each version does beyond what the record format declares for it.
QStringList stepWrittenByHand(int version) {
    switch (version) {
    case 1:
        // Files begin to say which shape they have; nothing else changes.
        return {};
    case 2:
        // The leagues: each a name, the attribute code of its games, its
        // season and its handicap rule. Games stay as they are.
        return {QStringLiteral(
            "CREATE TABLE League (\n"
            "  Name TEXT NOT NULL CONSTRAINT League_name UNIQUE"
            " CHECK (length(Name) BETWEEN 1 AND 30),\n"
            "  Code TEXT NOT NULL CHECK (length(Code) BETWEEN 1 AND 5),\n"
            "  Venue TEXT NOT NULL DEFAULT '',\n"
            "  SeasonFrom TEXT CHECK (SeasonFrom IS NULL OR length(SeasonFrom) = 10),\n"
            "  SeasonTo TEXT CHECK (SeasonTo IS NULL OR length(SeasonTo) = 10),\n"
            "  SeriesGames INTEGER NOT NULL DEFAULT 3 CHECK (SeriesGames BETWEEN 1 AND 99),\n"
            "  Basis INTEGER NOT NULL DEFAULT 220 CHECK (Basis BETWEEN 0 AND 300),\n"
            "  Percent INTEGER NOT NULL DEFAULT 90 CHECK (Percent BETWEEN 0 AND 100),\n"
            "  MaxHandicap INTEGER CHECK (MaxHandicap IS NULL OR MaxHandicap BETWEEN 0 AND 999),\n"
            "  BookAverage INTEGER CHECK (BookAverage IS NULL OR BookAverage BETWEEN 0 AND 300),\n"
            "  BookGames INTEGER CHECK (BookGames IS NULL OR BookGames BETWEEN 1 AND 999),\n"
            "  CHECK ((BookAverage IS NULL) = (BookGames IS NULL)),\n"
            "  CHECK (SeasonFrom IS NULL OR SeasonTo IS NULL OR SeasonFrom <= SeasonTo)\n"
            ")")};
    case records::kHistoryVersion:
        // Every game as it was before an update or a removal replaced it.
        return historyStatements(version);
    case records::kContextVersion:
        // The bowler of the file (one row) and the nights: where, on which
        // lanes and on what a date's games of one attribute were bowled.
        // The games gain their lanes and the rows of their racks from the
        // record format.
        return {QStringLiteral(
                    "CREATE TABLE Bowler (\n"
                    "  Id INTEGER PRIMARY KEY CHECK (Id = 1),\n"
                    "  Name TEXT NOT NULL DEFAULT '' CHECK (length(Name) <= 50),\n"
                    "  Hand TEXT NOT NULL DEFAULT 'right' CHECK (Hand IN ('right', 'left'))\n"
                    ")"),
                QStringLiteral(
                    "CREATE TABLE Night (\n"
                    "  gamedate TEXT NOT NULL CHECK (length(gamedate) = 10),\n"
                    "  Attribute TEXT NOT NULL DEFAULT '' CHECK (length(Attribute) <= 5),\n"
                    "  Venue TEXT NOT NULL DEFAULT '' CHECK (length(Venue) <= 30),\n"
                    "  Lanes TEXT NOT NULL DEFAULT '' CHECK (length(Lanes) <= 7),\n"
                    "  Pattern TEXT NOT NULL DEFAULT '' CHECK (length(Pattern) <= 30),\n"
                    "  PatternLength INTEGER CHECK (PatternLength IS NULL OR"
                    " (typeof(PatternLength) = 'integer' AND PatternLength BETWEEN 20 AND 60)),\n"
                    "  Pinsetter TEXT CHECK (Pinsetter IS NULL OR Pinsetter IN ('free-fall', "
                    "'string')),\n"
                    "  Notes TEXT NOT NULL DEFAULT '' CHECK (length(Notes) <= 200)\n"
                    ")"),
                QStringLiteral("CREATE UNIQUE INDEX Night_key ON Night (gamedate, Attribute)")};
    case kDefinitionVersion:
        // The analysis' definitions: one row a choice, its value a word or a
        // JSON list of texts. Games stay as they are.
        return {QStringLiteral(
            "CREATE TABLE Definition (\n"
            "  Name TEXT NOT NULL CONSTRAINT Definition_name UNIQUE CHECK (Name IN"
            " ('baby_splits', 'strike_chances', 'left_out', 'pocket_right', 'pocket_left')),\n"
            "  Value TEXT NOT NULL,\n"
            "  CHECK (Name <> 'baby_splits' OR Value IN ('yes', 'no')),\n"
            "  CHECK (Name <> 'strike_chances' OR Value IN ('fresh_racks', 'frames'))\n"
            ")")};
    default:
        return {};
    }
}

} // namespace

std::vector<Migration> migrations() {
    std::vector<Migration> steps;
    for (int v = 1; v <= kFileVersion; ++v)
        steps.push_back({v, stepWrittenByHand(v) + detail::declaredStatements(v)});
    return steps;
}

QStringList fileStatements(int version) {
    QStringList all = detail::createStatements();
    for (const Migration& m : migrations())
        if (m.version <= version)
            all += m.statements;
    all << detail::setVersionSql(version);
    return all;
}

namespace detail {

// The version is a number of this program's, never a value from outside.
QString setVersionSql(int version) {
    return QStringLiteral("PRAGMA user_version = %1").arg(version);
}

} // namespace detail

// ---------------------------------------------------------------- schema

namespace detail {

// Column definition with checks named after the field, so that a refused
// value is reported with the right number (see Database::errorFrom).
QString columnSql(const FieldDef& f, bool notNull) {
    const QString n = f.name;
    QString sql = QLatin1Char('"') + n + QLatin1Char('"');
    switch (f.kind) {
    case FieldKind::Text:
        sql += QStringLiteral(" TEXT(%1) COLLATE BINARY").arg(f.width);
        if (notNull)
            sql += QStringLiteral(" NOT NULL");
        sql +=
            QStringLiteral(" CONSTRAINT %1_width CHECK (length(\"%1\") <= %2)").arg(n).arg(f.width);
        break;
    case FieldKind::Int16:
    case FieldKind::Int32: {
        const bool small = f.kind == FieldKind::Int16;
        sql += small ? QStringLiteral(" SMALLINT") : QStringLiteral(" INTEGER");
        if (notNull)
            sql += QStringLiteral(" NOT NULL");
        sql += QStringLiteral(
                   " CONSTRAINT %1_type CHECK (\"%1\" IS NULL OR typeof(\"%1\") = 'integer')")
                   .arg(n);
        sql += QStringLiteral(" CONSTRAINT %1_range CHECK (\"%1\" BETWEEN %2 AND %3)")
                   .arg(n)
                   .arg(small ? -32768 : -2147483647LL - 1)
                   .arg(small ? 32767 : 2147483647LL);
        break;
    }
    case FieldKind::Real:
        sql += QStringLiteral(" REAL");
        // A weight typed as letters stays text under REAL affinity; refuse it
        // instead of keeping a value that reads as 0.
        sql += QStringLiteral(" CONSTRAINT %1_number CHECK (\"%1\" IS NULL OR typeof(\"%1\") IN "
                              "('real', 'integer'))")
                   .arg(n);
        break;
    }
    return sql;
}

QStringList createStatements() {
    QStringList cols;
    for (const records::ScoreField& f : records::scoreFields())
        if (f.since == 0)
            cols << columnSql(f, f.key);
    QStringList bowl;
    for (const records::BowlField& f : records::bowlFields()) {
        if (f.since != 0)
            continue;
        QString c = columnSql(f, f.key);
        if (f.key)
            c += QStringLiteral(" CONSTRAINT BowlID_key PRIMARY KEY CONSTRAINT BowlID_not_empty "
                                "CHECK (BowlID <> '')");
        bowl << c;
    }
    return {
        QStringLiteral("CREATE TABLE Score (\n  ") + cols.join(QStringLiteral(",\n  ")) +
            QStringLiteral("\n)"),
        QStringLiteral("CREATE UNIQUE INDEX DateNo ON Score (gamedate, gameno)"),
        QStringLiteral("CREATE TABLE Bowl (\n  ") + bowl.join(QStringLiteral(",\n  ")) +
            QStringLiteral("\n)"),
    };
}

// What the record format declares for a version: a column added for each
// field that came with it (every such field may be null), a table and its
// key index for each child table.
QStringList declaredStatements(int version) {
    QStringList sql;
    const auto addColumns = [&](const QString& table, const auto& fields) {
        for (const FieldDef& f : fields)
            if (f.since == version && version > 0)
                sql << QStringLiteral("ALTER TABLE %1 ADD COLUMN ").arg(table) +
                           columnSql(f, false);
    };
    addColumns(QStringLiteral("Score"), records::scoreFields());
    addColumns(QStringLiteral("Bowl"), records::bowlFields());
    // The history keeps every field of Score that came after it.
    const records::HistoryTable& h = records::historyTable();
    if (version > h.since)
        for (const records::ScoreField& f : records::scoreFields())
            if (f.since == version)
                sql << QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN ").arg(h.name) +
                           historyColumnSql(f);
    for (const records::ChildTable& t : records::childTables()) {
        if (t.since != version)
            continue;
        QStringList cols{columnSql(records::scoreField(u"gamedate"), true),
                         columnSql(records::scoreField(u"gameno"), true)};
        for (const FieldDef& f : t.fields)
            cols << columnSql(f, f.key || !f.nullable);
        QStringList key{QStringLiteral("gamedate"), QStringLiteral("gameno")};
        for (const QString& k : t.ownKey)
            key << QLatin1Char('"') + k + QLatin1Char('"');
        sql << QStringLiteral("CREATE TABLE \"%1\" (\n  ").arg(t.name) +
                   cols.join(QStringLiteral(",\n  ")) + QStringLiteral("\n)");
        sql << QStringLiteral("CREATE UNIQUE INDEX \"%1_key\" ON \"%1\" (%2)")
                   .arg(t.name, key.join(QStringLiteral(", ")));
    }
    return sql;
}

} // namespace detail


namespace {

bool named(const QString& name, const char* wanted) {
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// A table the program writes and its columns, each with the version it
// came with: Score, Bowl, every later table, every child table.
struct WrittenTable {
    QString name;
    int since = 0;
    std::vector<std::pair<QString, int>> columns;
};

std::vector<WrittenTable> writtenTables() {
    std::vector<WrittenTable> all;
    const auto add = [&](const QString& name, int since, const auto& fields) {
        WrittenTable w{name, since, {}};
        for (const FieldDef& f : fields)
            w.columns.emplace_back(f.name, std::max(since, f.since));
        all.push_back(std::move(w));
    };
    add(QStringLiteral("Score"), 0, records::scoreFields());
    add(QStringLiteral("Bowl"), 0, records::bowlFields());
    for (const records::TableDef& t : records::tables())
        if (t.since > 0)
            add(t.name, t.since, t.fields);
    for (const records::ChildTable& t : records::childTables()) {
        std::vector<FieldDef> fields{records::scoreField(u"gamedate"),
                                     records::scoreField(u"gameno")};
        fields.insert(fields.end(), t.fields.begin(), t.fields.end());
        add(t.name, t.since, fields);
    }
    return all;
}

QString literal(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + n + QLatin1Char('\'');
}

// What the file says about the tables the program writes and index DateNo,
// read in one statement: the schema's own rows, then the columns of each
// such table, the columns of the index, how each table is kept (a view, a
// virtual table, without row ids) and whether the index is unique and
// whole. Reading it is also the cheap query that makes a garbage file fail
// here and not at the first read. The names are the program's own.
QString schemaSql(const std::vector<WrittenTable>& written) {
    QString sql = QStringLiteral("SELECT 'schema', type, name, tbl_name, sql FROM sqlite_schema");
    QStringList names, each;
    for (const WrittenTable& w : written) {
        names << literal(w.name);
        each << QStringLiteral("SELECT ") + literal(w.name) + QStringLiteral(" AS name");
    }
    // One table-valued pragma for the columns of them all, table by table
    // in the program's order: SQLite sets up a pragma's table once for
    // each time it is named in a statement.
    sql += QStringLiteral(" UNION ALL SELECT 'column', t.name, p.name, NULL, NULL FROM (%1) AS t, "
                          "pragma_table_info(t.name) AS p")
               .arg(each.join(QStringLiteral(" UNION ALL ")));
    sql += QStringLiteral(" UNION ALL SELECT 'indexcol', seqno, name, NULL, NULL FROM "
                          "pragma_index_info('DateNo')"
                          " UNION ALL SELECT 'kind', type, name, wr, NULL FROM pragma_table_list"
                          "  WHERE schema = 'main' AND name IN (%1) COLLATE NOCASE"
                          " UNION ALL SELECT 'indexkind', \"unique\", name, partial, NULL FROM "
                          "pragma_index_list('Score') WHERE name = 'DateNo' COLLATE NOCASE")
               .arg(names.join(QStringLiteral(", ")));
    return sql;
}

struct TableFacts {
    QString name;        // as the file spells it; empty when there is no table
    QString viewOrOther; // the name of a view or virtual table of that name
    bool withoutRowid = false;
    bool conflictClause = false;
    QString sql; // the statement that made it, as the file keeps it
    QStringList columns;
    QStringList triggers;
};

// A table, index or view of the file as sqlite_schema lists it.
struct SchemaObject {
    QString type, name, sql;
};

struct SchemaFacts {
    std::vector<WrittenTable> written;
    std::vector<TableFacts> facts;        // one for each of written, in its order
    QHash<QString, SchemaObject> objects; // by name in lower case; triggers aside
    QString index;            // index DateNo on table Score, as spelled
    QStringList indexColumns; // in the index's order
    bool indexWhole = false;  // unique and not partial
    TableFacts* table(const QString& name) {
        for (size_t i = 0; i < written.size(); ++i)
            if (name.compare(written[i].name, Qt::CaseInsensitive) == 0)
                return &facts[i];
        return nullptr;
    }
    const TableFacts* table(const QString& name) const {
        return const_cast<SchemaFacts*>(this)->table(name);
    }
};

// A row of the statement above, read as UTF-8 straight from SQLite: no
// QVariant or UTF-16 copy of each value (the tables' statements are long).
struct SchemaRow {
    const RawScan& scan;
    bool is(int column, std::string_view what) const { return scan.text(column) == what; }
    QString text(int column) const {
        const std::string_view t = scan.text(column);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    // As QVariant::toInt() reads the value: a number's digits, else 0.
    int number(int column) const {
        const std::string_view t = scan.text(column);
        return QByteArrayView(t.data(), qsizetype(t.size())).toInt();
    }
};

void noteSchemaRow(SchemaFacts& f, const SchemaRow& q) {
    static const QRegularExpression conflict(QStringLiteral("\\bON\\s+CONFLICT\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString type = q.text(1);
    const QString name = q.text(2);
    const QString table = q.text(3);
    if (type != QLatin1String("trigger") && !name.startsWith(QLatin1String("sqlite_")))
        f.objects.insert(name.toLower(), {type, name, q.text(4)});
    if (type == QLatin1String("index") && named(name, "DateNo") && named(table, "Score")) {
        f.index = name;
        return;
    }
    TableFacts* t = f.table(type == QLatin1String("trigger") ? table : name);
    if (!t)
        return;
    if (type == QLatin1String("trigger")) {
        t->triggers << name;
    } else if (type == QLatin1String("table")) {
        t->name = name;
        t->sql = q.text(4);
        // The expression only where the word is there at all.
        t->conflictClause = t->sql.contains(QLatin1String("CONFLICT"), Qt::CaseInsensitive) &&
                            t->sql.contains(conflict);
    } else if (type == QLatin1String("view")) {
        t->viewOrOther = name;
    }
}

void noteRow(SchemaFacts& f, const SchemaRow& q) {
    if (q.is(0, "schema")) {
        noteSchemaRow(f, q);
    } else if (q.is(0, "column")) {
        f.table(q.text(1))->columns << q.text(2);
    } else if (q.is(0, "indexcol")) {
        const int at = q.number(1);
        if (f.indexColumns.size() <= at)
            f.indexColumns.resize(at + 1);
        f.indexColumns[at] = q.text(2);
    } else if (q.is(0, "kind")) {
        TableFacts* t = f.table(q.text(2));
        if (!q.is(1, "table"))
            t->viewOrOther = q.text(2);
        t->withoutRowid = q.number(3) != 0;
    } else if (q.is(0, "indexkind")) {
        f.indexWhole = q.number(1) == 1 && q.number(3) == 0;
    }
}

SchemaFacts readSchema(Database& db) {
    SchemaFacts f;
    f.written = writtenTables();
    f.facts.resize(f.written.size());
    RawScan scan(db, schemaSql(f.written));
    const SchemaRow row{scan};
    while (scan.next())
        noteRow(f, row);
    return f;
}

// Refuses a table whose make-up would change what the program's writes
// do: a view or virtual table in its place, no row ids, a column that
// hides the row id, a trigger, or a conflict clause that would replace or
// skip rows without a word; and one that lacks a column the file's
// version holds. A table that the file's version does not hold yet may be
// missing.
void checkTable(const TableFacts& t, const WrittenTable& w, const QString& path, int fileVersion) {
    using namespace dberr;
    using M = PlatformMessages;
    if (!t.viewOrOther.isEmpty())
        throw DbError(NotADatabase, M::notATable(path, t.viewOrOther));
    if (t.name.isEmpty()) {
        if (w.since <= fileVersion)
            throw DbError(TableNotFound, M::noTable(path, w.name));
        return;
    }
    if (t.withoutRowid)
        throw DbError(NotADatabase, M::withoutRowid(path, t.name));
    for (const char* hidden : {"rowid", "oid", "_rowid_"})
        for (const QString& c : t.columns)
            if (named(c, hidden))
                throw DbError(NotADatabase, M::rowidColumn(path, t.name, c));
    if (!t.triggers.isEmpty())
        throw DbError(NotADatabase, M::hasTrigger(path, t.name, t.triggers.first()));
    if (t.conflictClause)
        throw DbError(NotADatabase, M::conflictClause(path, t.name));
    // A file is asked only for what its own version holds.
    for (const auto& [column, since] : w.columns)
        if (since <= fileVersion && !t.columns.contains(column, Qt::CaseInsensitive))
            throw DbError(ItemNotFound, M::noField(w.name, path, column));
}

// What a statement of a version step makes: a table, an index, or a
// column added to a table. The statements are the program's own.
struct Made {
    enum class Kind { Table, Index, Column };
    Kind kind = Kind::Table;
    QString name;  // the table's, the index's, the column's
    QString table; // for a column, its table
    QString sql;   // for a column its definition, else the statement
};

Made madeBy(const QString& sql) {
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE \"?([^\"\\s(]+)"));
    static const QRegularExpression index(
        QStringLiteral("^CREATE (?:UNIQUE )?INDEX \"?([^\"\\s]+)\"? ON"));
    static const QRegularExpression column(
        QStringLiteral("^ALTER TABLE \"?([^\"\\s]+)\"? ADD COLUMN (\"?([^\"\\s]+)\"?.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = table.match(sql); m.hasMatch())
        return {Made::Kind::Table, m.captured(1), {}, sql};
    if (const auto m = index.match(sql); m.hasMatch())
        return {Made::Kind::Index, m.captured(1), {}, sql};
    if (const auto m = column.match(sql); m.hasMatch())
        return {Made::Kind::Column, m.captured(3), m.captured(1), m.captured(2)};
    throw std::logic_error("a version step of no known form: " + sql.toStdString());
}

// In words, how a table of a step's name differs from the one the step
// makes.
QString tableDifference(const SchemaFacts& f, const QString& name) {
    using M = PlatformMessages;
    const TableFacts* t = f.table(name);
    if (!t)
        return M::shapeOtherChecks();
    QStringList wanted;
    for (const WrittenTable& w : f.written)
        if (name.compare(w.name, Qt::CaseInsensitive) == 0)
            for (const auto& c : w.columns)
                wanted << c.first;
    for (const QString& c : wanted)
        if (!t->columns.contains(c, Qt::CaseInsensitive))
            return M::shapeLacksField(c);
    for (const QString& c : t->columns)
        if (!wanted.contains(c, Qt::CaseInsensitive))
            return M::shapeOwnField(c);
    for (qsizetype i = 0; i < wanted.size() && i < t->columns.size(); ++i)
        if (wanted[i].compare(t->columns[i], Qt::CaseInsensitive) != 0)
            return M::shapeOtherFieldOrder();
    return M::shapeOtherChecks();
}

// A table's statement as the file keeps it once later steps have added
// their columns to it, one for each such column in the steps' order:
// SQLite writes an added column's definition, after ", ", before the
// statement's last parenthesis.
QStringList grownBy(const Made& table, int version) {
    QStringList grown;
    QString sql = table.sql;
    for (const Migration& m : migrations()) {
        if (m.version <= version)
            continue;
        for (const QString& later : m.statements) {
            const Made c = madeBy(later);
            if (c.kind != Made::Kind::Column ||
                c.table.compare(table.name, Qt::CaseInsensitive) != 0)
                continue;
            sql = sql.left(sql.lastIndexOf(QLatin1Char(')'))) + QStringLiteral(", ") + c.sql +
                  QLatin1Char(')');
            grown << sql.simplified();
        }
    }
    return grown;
}

// Whether the file already holds what a statement of step `version`
// makes, in exactly the statement's shape (a table perhaps with the
// columns later steps add to it): then the step takes it as made.
// Anything else under that name is refused with the reason.
bool alreadyMade(const SchemaFacts& f, const QString& sql, const QString& path, int version) {
    using M = PlatformMessages;
    const Made made = madeBy(sql);
    const auto refuse = [&](const QString& name, const QString& reason) {
        return DbError(dberr::NotADatabase, M::otherShape(path, name, version, reason));
    };
    if (made.kind == Made::Kind::Column) {
        const TableFacts* t = f.table(made.table);
        if (!t || !t->columns.contains(made.name, Qt::CaseInsensitive))
            return false;
        // The column's definition as the step words it, in the table's statement.
        if (t->sql.simplified().contains(made.sql.simplified()))
            return true;
        throw refuse(t->name, M::shapeOtherColumn(t->name, made.name));
    }
    const auto it = f.objects.constFind(made.name.toLower());
    if (it == f.objects.constEnd())
        return false;
    const bool isTable = made.kind == Made::Kind::Table;
    if (it->type != (isTable ? QLatin1String("table") : QLatin1String("index")))
        throw refuse(it->name,
                     isTable ? M::shapeNotATable(it->type) : M::shapeNotAnIndex(it->type));
    const QString held = it->sql.simplified();
    if (held == made.sql.simplified() || (isTable && grownBy(made, version).contains(held)))
        return true;
    throw refuse(it->name, isTable ? tableDifference(f, made.name) : M::shapeOtherIndex());
}

int versionOf(const QSqlDatabase& db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        throw Database::errorFrom(q.lastError());
    return q.value(0).toInt();
}

} // namespace

void Database::readVersion(Versions versions) {
    fileVersion_ = versionOf(db_);
    if (fileVersion_ > kFileVersion && versions == Versions::Known)
        throw DbError(dberr::NewerFile,
                      PlatformMessages::newerFile(path_, fileVersion_, kFileVersion));
}

// Inside the first write's transaction, so that a failure of any step or
// of the write leaves the file as it was, its version too. The version is
// read again here: another program may have taken the file further
// meanwhile. What a step makes that the file already holds in exactly its
// shape (a file copied without its version) is taken as made.
void Database::bringUpToDate() {
    const int now = versionOf(db_);
    if (now > kFileVersion)
        throw DbError(dberr::NewerFile, PlatformMessages::newerFile(path_, now, kFileVersion));
    if (now < kFileVersion) {
        const SchemaFacts facts = readSchema(*this);
        QSqlQuery q(db_);
        for (const Migration& m : migrations()) {
            if (m.version <= now)
                continue;
            for (const QString& sql : m.statements)
                if (!alreadyMade(facts, sql, path_, m.version) && !q.exec(sql))
                    throw errorFrom(q.lastError(), PlatformMessages::bringingUp(path_, m.version));
        }
        if (!q.exec(detail::setVersionSql(kFileVersion)))
            throw errorFrom(q.lastError(), PlatformMessages::bringingUp(path_, kFileVersion));
        if (versionOf(db_) != kFileVersion)
            throw DbError(dberr::General, PlatformMessages::bringingUp(path_, kFileVersion));
    }
    fileVersion_ = kFileVersion;
}

void Database::checkSchema() {
    using namespace dberr;
    using M = PlatformMessages;
    const SchemaFacts f = readSchema(*this);
    const int held = std::min(fileVersion_, kFileVersion);
    for (size_t i = 0; i < f.written.size(); ++i)
        checkTable(f.facts[i], f.written[i], path_, held);
    // What the steps still to come would make must be missing or of their
    // very shape, or the file could never be written.
    if (fileVersion_ < kFileVersion)
        for (const Migration& m : migrations())
            if (m.version > held)
                for (const QString& sql : m.statements)
                    alreadyMade(f, sql, path_, m.version);
    if (f.index.isEmpty())
        throw DbError(IndexNotFound, M::noIndex(path_));
    const QStringList& cols = f.indexColumns;
    if (cols.size() != 2 || !named(cols[0], "gamedate") || !named(cols[1], "gameno"))
        throw DbError(IndexNotFound, M::indexOnOtherFields(path_));
    if (!f.indexWhole)
        throw DbError(NotADatabase, M::indexNotUnique(path_));
}

// A file shorter than its header says has lost pages at its end.
void Database::checkLength() {
    QString why;
    const QByteArray h = readHeader(path_, &why);
    if (h.size() < 100)
        return;
    quint32 pageSize = (quint32(quint8(h[16])) << 8) | quint32(quint8(h[17]));
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = bigEndian32(h, 28);
    const bool sizeValid = pages != 0 && bigEndian32(h, 24) == bigEndian32(h, 92);
    if (sizeValid && qint64(pages) * pageSize > QFileInfo(path_).size())
        throw DbError(dberr::Corrupt, PlatformMessages::cutOff(path_));
}

// Checks what can be told from the file itself before SQLite sees it.
void Database::checkFile() {
    using namespace dberr;
    using M = PlatformMessages;
    QString why;
    const QByteArray h = readHeader(path_, &why);
    if (!why.isEmpty())
        throw DbError(CannotOpenFile, M::cannotOpenFile(path_, why));
    if (h.isEmpty())
        throw DbError(NotADatabase, M::emptyFile(path_));
    if (h.size() >= 19) {
        const QByteArray kind = h.mid(4, 15);
        if (kind == "Standard Jet DB" || kind == "Standard ACE DB")
            throw DbError(NotADatabase, M::jetFile(path_));
    }
    if (h.size() < 16 || h.left(16) != QByteArray("SQLite format 3\0", 16))
        throw DbError(NotADatabase, M::notSqlite(path_));
    if (h.size() < 100)
        throw DbError(Corrupt, M::headerCutOff(path_));
}

namespace {

// Where a new file may go: a name, nothing there yet, an existing folder.
void checkNewFile(const QString& path) {
    using namespace dberr;
    const QFileInfo fi(path);
    if (path.isEmpty())
        throw DbError(CannotOpenFile, PlatformMessages::noFileName());
    if (fi.exists() || fi.isSymLink())
        throw DbError(AlreadyExists, PlatformMessages::alreadyExists(path));
    if (!fi.absoluteDir().exists())
        throw DbError(CannotOpenFile, PlatformMessages::noSuchFolder(path));
    // SQLite keeps its journal beside the file under the name and
    // "-journal": a name too long for that could be made but never written.
    const QByteArray name = QFile::encodeName(fi.fileName());
    const long folderMax =
        ::pathconf(QFile::encodeName(fi.absolutePath()).constData(), _PC_NAME_MAX);
    const qsizetype max = (folderMax > 0 ? folderMax : 255) - qsizetype(sizeof "-journal" - 1);
    if (name.size() > max)
        throw DbError(CannotOpenFile,
                      PlatformMessages::nameTooLong(path, name.size(), max, max + 8));
}

// Runs the schema statements on a new file; the error, or nothing.
std::optional<DbError> buildSchema(QSqlDatabase& db, const QString& path) {
    QSqlQuery q(db);
    QStringList steps{QStringLiteral("PRAGMA synchronous = FULL"),
                      QStringLiteral("BEGIN IMMEDIATE")};
    steps += fileStatements(kFileVersion);
    steps << QStringLiteral("COMMIT");
    for (const QString& sql : steps)
        if (!q.exec(sql))
            return Database::errorFrom(q.lastError(), PlatformMessages::creating(path));
    return std::nullopt;
}

// Makes the file under the name tmp with its own connection name; the
// error, or nothing. The connection is closed either way.
std::optional<DbError> buildFile(const QString& tmp, const QString& name, const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(tmp);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(detail::kBusyTimeoutMs));
    if (!db.open())
        return Database::errorFrom(db.lastError(), PlatformMessages::creating(path));
    std::optional<DbError> failure = buildSchema(db, path);
    db.close();
    return failure;
}

} // namespace

void Database::create(const QString& path) {
    checkNewFile(path);
    // Built under a temporary name and renamed at the end, so that a failure
    // never leaves a half-made file under the real name.
    const QFileInfo fi(path);
    // A name of its own length, so that any name the file may have fits.
    const QString tmp = fi.absoluteDir().filePath(
        QStringLiteral(".pinvora-%1.tmp").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    const QString name = detail::nextConnectionName();
    const std::optional<DbError> failure = buildFile(tmp, name, path);
    QSqlDatabase::removeDatabase(name);
    if (failure) {
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
        throw *failure;
    }
    if (!QFile::rename(tmp, path)) {
        const bool exists = QFileInfo::exists(path);
        QFile::remove(tmp);
        if (exists)
            throw DbError(dberr::AlreadyExists, PlatformMessages::alreadyExists(path));
        throw DbError(dberr::CannotOpenFile, PlatformMessages::cannotCreate(path));
    }
}

} // namespace pinvora::platform
