// The file's make-up: what a file must hold to be opened, how a new one is
// built, and the steps that bring an older file up to this program's version.
#include "platform/core/Database.h"
#include "platform/core/DbInternal.h"
#include "platform/core/FileVersion.h"
#include "platform/core/PlatformMessages.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QUuid>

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
    case 3:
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

namespace {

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

// Each step in a transaction of its own, the version read again inside it:
// another program may have taken the file further meanwhile.
void Database::bringUpToDate() {
    for (const Migration& m : migrations()) {
        if (m.version <= fileVersion_)
            continue;
        transaction([&] {
            const int now = versionOf(db_);
            if (now > kFileVersion)
                throw DbError(dberr::NewerFile,
                              PlatformMessages::newerFile(path_, now, kFileVersion));
            if (now >= m.version)
                return;
            QSqlQuery q(db_);
            for (const QString& sql : m.statements)
                if (!q.exec(sql))
                    throw errorFrom(q.lastError(), PlatformMessages::bringingUp(path_, m.version));
            if (!q.exec(detail::setVersionSql(m.version)))
                throw errorFrom(q.lastError(), PlatformMessages::bringingUp(path_, m.version));
            if (versionOf(db_) != m.version)
                throw DbError(dberr::General, PlatformMessages::bringingUp(path_, m.version));
        });
        fileVersion_ = std::max(fileVersion_, m.version);
    }
}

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

// What the file says about tables Score and Bowl and index DateNo, read in
// one statement: the schema's own rows, then the columns of both tables,
// the columns of the index, how both tables are kept (a view, a virtual
// table, without row ids) and whether the index is unique and whole.
// Reading it is also the cheap query that makes a garbage file fail here
// and not at the first read.
const QString kSchemaSql = QStringLiteral(
    "SELECT 'schema', type, name, tbl_name, sql FROM sqlite_schema "
    "UNION ALL SELECT 'column', 'Score', name, NULL, NULL FROM pragma_table_info('Score') "
    "UNION ALL SELECT 'column', 'Bowl', name, NULL, NULL FROM pragma_table_info('Bowl') "
    "UNION ALL SELECT 'indexcol', seqno, name, NULL, NULL FROM pragma_index_info('DateNo') "
    "UNION ALL SELECT 'kind', type, name, wr, NULL FROM pragma_table_list "
    "  WHERE schema = 'main' AND name IN ('Score', 'Bowl') COLLATE NOCASE "
    "UNION ALL SELECT 'indexkind', \"unique\", name, partial, NULL FROM pragma_index_list('Score') "
    "  WHERE name = 'DateNo' COLLATE NOCASE");

struct TableFacts {
    QString name;        // as the file spells it; empty when there is no table
    QString viewOrOther; // the name of a view or virtual table of that name
    bool withoutRowid = false;
    bool conflictClause = false;
    QStringList columns;
    QStringList triggers;
};

struct SchemaFacts {
    TableFacts score, bowl;
    QStringList tables;       // every table of the file, as spelled
    QString index;            // index DateNo on table Score, as spelled
    QStringList indexColumns; // in the index's order
    bool indexWhole = false;  // unique and not partial
    TableFacts* table(const QString& name) {
        if (named(name, "Score"))
            return &score;
        if (named(name, "Bowl"))
            return &bowl;
        return nullptr;
    }
};

void noteSchemaRow(SchemaFacts& f, const QSqlQuery& q) {
    static const QRegularExpression conflict(QStringLiteral("\\bON\\s+CONFLICT\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString type = q.value(1).toString();
    const QString name = q.value(2).toString();
    const QString table = q.value(3).toString();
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
        t->conflictClause = q.value(4).toString().contains(conflict);
    } else if (type == QLatin1String("view")) {
        t->viewOrOther = name;
    }
}

void noteRow(SchemaFacts& f, const QSqlQuery& q) {
    const QString what = q.value(0).toString();
    if (what == QLatin1String("schema")) {
        if (q.value(1).toString() == QLatin1String("table"))
            f.tables << q.value(2).toString();
        noteSchemaRow(f, q);
    } else if (what == QLatin1String("column")) {
        f.table(q.value(1).toString())->columns << q.value(2).toString();
    } else if (what == QLatin1String("indexcol")) {
        const int at = q.value(1).toInt();
        if (f.indexColumns.size() <= at)
            f.indexColumns.resize(at + 1);
        f.indexColumns[at] = q.value(2).toString();
    } else if (what == QLatin1String("kind")) {
        TableFacts* t = f.table(q.value(2).toString());
        if (q.value(1).toString() != QLatin1String("table"))
            t->viewOrOther = q.value(2).toString();
        t->withoutRowid = q.value(3).toInt() != 0;
    } else if (what == QLatin1String("indexkind")) {
        f.indexWhole = q.value(1).toInt() == 1 && q.value(3).toInt() == 0;
    }
}

SchemaFacts readSchema(const QSqlDatabase& db) {
    SchemaFacts f;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(kSchemaSql))
        throw Database::errorFrom(q.lastError());
    while (q.next())
        noteRow(f, q);
    if (q.lastError().isValid())
        throw Database::errorFrom(q.lastError());
    return f;
}

// Refuses a table whose make-up would change what the program's writes
// do: a view or virtual table in its place, no row ids, a column that
// hides the row id, a trigger, or a conflict clause that would replace or
// skip rows without a word.
template <class Field>
void checkTable(const TableFacts& t, const char* table, const std::vector<Field>& defs,
                const QString& path, int fileVersion) {
    using namespace dberr;
    using M = PlatformMessages;
    const QString name = QLatin1String(table);
    if (!t.viewOrOther.isEmpty())
        throw DbError(NotADatabase, M::notATable(path, t.viewOrOther));
    if (t.name.isEmpty())
        throw DbError(TableNotFound, M::noTable(path, name));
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
    for (const Field& f : defs)
        if (records::heldIn(f, fileVersion) && !t.columns.contains(f.name, Qt::CaseInsensitive))
            throw DbError(ItemNotFound, M::noField(name, path, f.name));
}

} // namespace

void Database::checkSchema() {
    using namespace dberr;
    using M = PlatformMessages;
    const SchemaFacts f = readSchema(db_);
    const int held = std::min(fileVersion_, kFileVersion);
    checkTable(f.score, "Score", records::scoreFields(), path_, held);
    checkTable(f.bowl, "Bowl", records::bowlFields(), path_, held);
    // The later tables that the file's version holds.
    for (const records::TableDef& t : records::tables())
        if (t.since > 0 && t.since <= held && !f.tables.contains(t.name, Qt::CaseInsensitive))
            throw DbError(TableNotFound, M::noTable(path_, t.name));
    for (const records::ChildTable& t : records::childTables())
        if (records::heldIn(t, held) && !f.tables.contains(t.name, Qt::CaseInsensitive))
            throw DbError(TableNotFound, M::noTable(path_, t.name));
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
    const QString tmp = fi.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(fi.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces)));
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
