/*
 * Opens, checks, creates and writes a SQLite game file through Qt SQL, turning engine failures
 * into DbError. Opening goes from tests on the path and the raw header bytes, through a private
 * named connection, to tests on the schema and the file's length; creating builds a temporary file
 * and renames it into place. Writes funnel into write(), whose inWrite_ flag lets nested calls
 * join the transaction under way, so helpers can be combined freely. Reads go through
 * openRecordset(), which hands out a Recordset holding its own query on the shared connection. The
 * CHECK constraint names made in columnSql() are read back by constraintError(), so the two must
 * change together.
 */
#include "platform/core/Database.h"
#include "platform/core/DbInternal.h"
#include "platform/core/PlatformMessages.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

namespace pinvora::platform {

namespace {

// SQLite's primary result codes that this layer tells apart.
constexpr int kSqliteError = 1;
// The codes from here to 26 are compared with the low byte of what SQLite reports, see describe().
constexpr int kSqlitePerm = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteNoMem = 7;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteConstraint = 19;
constexpr int kSqliteMismatch = 20;
constexpr int kSqliteNotADb = 26;
// Extended constraint codes.
constexpr int kConstraintCheck = 275;
// An extended code carries its primary code in the low byte: 1555 is 6 * 256 + 19, and 19 is
// kSqliteConstraint.
constexpr int kConstraintPrimaryKey = 1555;
constexpr int kConstraintNotNull = 1299;
constexpr int kConstraintUnique = 2067;

// How long SQLite keeps retrying a locked file before it gives up with the busy code, which
// describe() reports as InUse.
constexpr int kBusyTimeoutMs = 2000;

// Appends the engine's own message in brackets, so a translated text still shows the exact cause;
// with no engine message the text stays as it is.
QString withEngineText(const QString& text, const QString& engine) {
    if (engine.isEmpty())
        return text;
    return text + QStringLiteral(" (") + engine + QLatin1Char(')');
}

// The file's first 100 bytes, or what there is of them.
QByteArray readHeader(const QString& path, QString* why) {
    // An open failure is told apart from an empty file by why, which is set only in that case;
    // both give back an empty array.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = f.errorString();
        return {};
    }
    return f.read(100);
}

// The caller must make sure that at + 3 lies inside b. The casts to quint8 come first because char
// may be signed, and a byte such as 0x80 would otherwise spread its sign over the upper bits.
// Bytes 00 00 01 02 give 258.
quint32 bigEndian32(const QByteArray& b, int at) {
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) |
           (quint32(quint8(b[at + 2])) << 8) | quint32(quint8(b[at + 3]));
}

QString nextConnectionName() {
    // Qt keeps connections in a process-wide table by name, so two open files need different
    // names. The first call gives pinvora-1; relaxed order is enough because only uniqueness
    // counts.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("pinvora-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// Opens a Qt connection on an existing SQLite file without ever creating one
// (mode=rw in the file URI).
QSqlDatabase connect(const QString& name, const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // The path is percent-encoded because a raw '?' or '#' in a file name would end the path part
    // of the URI: a?b.db has to become a%3Fb.db before ?mode=rw is added.
    db.setDatabaseName(url.toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    // Without QSQLITE_OPEN_URI the whole string, mode=rw included, would be taken for a plain file
    // name.
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    return db;
}

QString checkName(const QString& constraintText) {
    // "CHECK constraint failed: BowlPound_number" -> "BowlPound_number"
    int colon = constraintText.indexOf(QLatin1String("constraint failed:"));
    if (colon < 0)
        return {};
    // 18 is the length of "constraint failed:", colon included; the blank after it goes with
    // trimmed().
    return constraintText.mid(colon + 18).trimmed();
}

} // namespace

// ---------------------------------------------------------------- schema

namespace detail {

// Column definition with checks named after the field, so that a refused
// value is reported with the right number (see Database::errorFrom).
static QString columnSql(const FieldDef& f, bool notNull) {
    const QString n = f.name;
    QString sql = QLatin1Char('"') + n + QLatin1Char('"');
    switch (f.kind) {
    // SQLite does not enforce the width in TEXT(n), so the CHECK does. A null passes, since
    // length(NULL) <= n is null and a CHECK refuses only a false result.
    case FieldKind::Text:
        sql += QStringLiteral(" TEXT(%1) COLLATE BINARY").arg(f.width);
        if (notNull)
            sql += QStringLiteral(" NOT NULL");
        sql +=
            QStringLiteral(" CONSTRAINT %1_width CHECK (length(\"%1\") <= %2)").arg(n).arg(f.width);
        break;
    case FieldKind::Int16:
    case FieldKind::Int32: {
        // Both integer kinds are stored alike in SQLite; the declared type name does not limit the
        // value, so the range check below is what keeps an Int16 column within 16 bits.
        const bool small = f.kind == FieldKind::Int16;
        sql += small ? QStringLiteral(" SMALLINT") : QStringLiteral(" INTEGER");
        if (notNull)
            sql += QStringLiteral(" NOT NULL");
        // INTEGER affinity turns the text '12' into a number but leaves 'abc' as text and 1.5 as a
        // real, and this check refuses both.
        sql += QStringLiteral(
                   " CONSTRAINT %1_type CHECK (\"%1\" IS NULL OR typeof(\"%1\") = 'integer')")
                   .arg(n);
        // The lower 32-bit bound is written as -2147483647LL - 1 so that both arms of the choice
        // are plain 64-bit arithmetic. A null passes, as BETWEEN gives null for it.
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
    for (const FieldDef& f : scoreFields())
        cols << columnSql(f,
                          f.name == QLatin1String("gamedate") || f.name == QLatin1String("gameno"));
    QStringList bowl;
    for (const FieldDef& f : bowlFields()) {
        // NOT NULL is asked for explicitly because SQLite lets nulls into a primary key that is
        // not an INTEGER one.
        QString c = columnSql(f, f.name == QLatin1String("BowlID"));
        if (f.name == QLatin1String("BowlID"))
            c += QStringLiteral(" CONSTRAINT BowlID_key PRIMARY KEY CONSTRAINT BowlID_not_empty "
                                "CHECK (BowlID <> '')");
        bowl << c;
    }
    // The order matters: the index can be made only once Score exists. buildSchema() runs the list
    // inside one transaction.
    return {
        QStringLiteral("CREATE TABLE Score (\n  ") + cols.join(QStringLiteral(",\n  ")) +
            QStringLiteral("\n)"),
        QStringLiteral("CREATE UNIQUE INDEX DateNo ON Score (gamedate, gameno)"),
        QStringLiteral("CREATE TABLE Bowl (\n  ") + bowl.join(QStringLiteral(",\n  ")) +
            QStringLiteral("\n)"),
    };
}

} // namespace detail

const QStringList& scoreFieldNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const FieldDef& f : scoreFields())
            n << f.name;
        return n;
    }();
    return names;
}

// ---------------------------------------------------------------- errors

namespace {

struct Described {
    int number;
    QString text;
};

// Sorts a refused constraint by its extended code or, where only the primary code 19 arrived, by
// the message text. A failed CHECK is then told apart by the suffix of its name: BowlPound_number
// ends in _number and becomes TypeMismatch. A CHECK with another name, as a file made elsewhere
// may have, falls through to ValidationRule.
Described constraintError(int code, const QString& engine) {
    using namespace dberr;
    using M = PlatformMessages;
    const bool unique = code == kConstraintUnique || code == kConstraintPrimaryKey ||
                        engine.contains(QLatin1String("UNIQUE constraint failed"));
    if (unique)
        return {DuplicateKey, M::duplicateKey()};
    if (code == kConstraintNotNull || engine.contains(QLatin1String("NOT NULL constraint failed")))
        return {NullNotAllowed, M::nullNotAllowed()};
    if (code == kConstraintCheck || engine.contains(QLatin1String("CHECK constraint failed"))) {
        const QString name = checkName(engine);
        if (name.endsWith(QLatin1String("_width")))
            return {FieldTooSmall, M::fieldTooSmall()};
        if (name.endsWith(QLatin1String("_type")) || name.endsWith(QLatin1String("_number")))
            return {TypeMismatch, M::takesANumber()};
        if (name.endsWith(QLatin1String("_range")))
            return {Overflow, M::overflow()};
        if (name.endsWith(QLatin1String("_not_empty")))
            return {ZeroLength, M::zeroLength()};
    }
    return {ValidationRule, M::validationRule()};
}

// SQLITE_ERROR and anything this layer does not tell apart by its code.
Described otherError(const QString& engine, bool hasContext) {
    using namespace dberr;
    using M = PlatformMessages;
    if (engine.startsWith(QLatin1String("no such table")))
        return {TableNotFound, M::tableNotFound()};
    if (engine.startsWith(QLatin1String("no such column")))
        return {ItemNotFound, M::itemNotFound()};
    if (engine.startsWith(QLatin1String("no such index")))
        return {IndexNotFound, M::indexNotFound()};
    // With a context the short text is chosen, because the caller puts the context and a colon in
    // front of it.
    return {General, hasContext ? M::failed() : M::operationFailed()};
}

// Chooses number and text from the primary code; code, the full extended one, matters only for
// constraints. A primary of -1, meaning no readable code, lands in default and is judged by the
// message text.
Described describe(int primary, int code, const QString& engine, bool hasContext) {
    using namespace dberr;
    using M = PlatformMessages;
    switch (primary) {
    case kSqliteBusy:
    case kSqliteLocked:
        return {InUse, M::inUse()};
    case kSqliteReadOnly:
        return {ReadOnly, M::readOnly()};
    case kSqliteFull:
        return {DiskFull, M::diskFull()};
    case kSqliteCorrupt:
        return {Corrupt, M::corrupt()};
    case kSqliteNotADb:
        return {NotADatabase, M::notADatabase()};
    case kSqliteCantOpen:
    case kSqlitePerm:
        return {CannotOpenFile, M::cannotOpen()};
    case kSqliteIoErr:
        return {IoError, M::ioError()};
    case kSqliteNoMem:
        return {General, M::outOfMemory()};
    case kSqliteMismatch:
        return {TypeMismatch, M::typeMismatch()};
    case kSqliteConstraint:
        return constraintError(code, engine);
    case kSqliteError:
    default:
        return otherError(engine, hasContext);
    }
}

} // namespace

DbError Database::errorFrom(const QSqlError& e, const QString& context) {
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    // The low byte is the primary code: 2067 & 0xff is 19, a constraint failure. A code that is no
    // number gives -1, which matches no case in describe().
    const int primary = ok ? (code & 0xff) : -1;
    // Errors raised by Qt's driver rather than by SQLite may carry no database text, so the
    // driver's text stands in.
    QString engine = e.databaseText().trimmed();
    if (engine.isEmpty())
        engine = e.driverText().trimmed();
    Described d = describe(primary, code, engine, !context.isEmpty());
    // Only General errors get the context in front; the other numbers have texts that stand alone,
    // so the context is dropped for them.
    if (!context.isEmpty() && d.number == dberr::General)
        d.text = context + QStringLiteral(": ") + d.text;
    return DbError(d.number, withEngineText(d.text, engine));
}

// Takes the same path as errorFrom() but starts from an integer code, so nothing has to be parsed.
// A bare primary code works too: a plain 19 is then sorted by the words of engineText.
DbError Database::errorFromSqlite(int extendedCode, const QString& engineText,
                                  const QString& context) {
    const QString engine = engineText.trimmed();
    Described d = describe(extendedCode & 0xff, extendedCode, engine, !context.isEmpty());
    if (!context.isEmpty() && d.number == dberr::General)
        d.text = context + QStringLiteral(": ") + d.text;
    return DbError(d.number, withEngineText(d.text, engine));
}

// ---------------------------------------------------------------- Database

Database::Database(QString path, QString connectionName)
    : path_(std::move(path)), connectionName_(std::move(connectionName)) {}

Database::~Database() {
    if (db_.isValid())
        db_.close();
    // removeDatabase() expects no QSqlDatabase to refer to the connection any more, so the member
    // is emptied first. For the same reason copies from connection() and queries made on it must
    // be gone before this object is.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase Database::connection() const {
    return db_;
}

QSqlQuery Database::prepare(const QString& sql) const {
    QSqlQuery q(db_);
    // Rows are not cached for stepping back, so a large result does not pile up in memory.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw errorFrom(q.lastError());
    return q;
}

// Runs a statement for its effect or its error and drops any row it gives; connectAndCheck() sends
// a plain SELECT through it as well. The query ends with the call, so no read lock is left behind.
void Database::pragma(const QString& sql) {
    QSqlQuery q(db_);
    if (!q.exec(sql))
        throw errorFrom(q.lastError());
}

std::unique_ptr<Database> Database::open(const QString& path) {
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists())
        throw DbError(dberr::FileNotFound, PlatformMessages::fileNotFound(path));
    if (fi.isDir())
        throw DbError(dberr::CannotOpenFile, PlatformMessages::isAFolder(path));
    // A pipe or a device would block the first read (before any window).
    if (!fi.isFile())
        throw DbError(dberr::CannotOpenFile, PlatformMessages::notARegularFile(path));

    // Owned from the start, so a check that throws below also closes the connection and removes
    // its name through the destructor.
    std::unique_ptr<Database> db(new Database(path, nextConnectionName()));
    // Goes before the connection is opened, so that a Jet file or an empty one gets its own
    // message. SQLite itself would accept an empty file as a database without tables.
    db->checkFile();
    db->connectAndCheck();
    return db;
}

void Database::connectAndCheck() {
    db_ = connect(connectionName_, path_);
    if (!db_.open())
        throw errorFrom(db_.lastError(), PlatformMessages::opening(path_));
    // Each commit reaches the disk before it returns, the journal's removal included.
    pragma(QStringLiteral("PRAGMA synchronous = EXTRA"));
    // Must come before the query below, which names F1pin and DateNo outright: a file lacking them
    // gets the specific error from here instead of the engine's message.
    checkSchema();
    // Touch the root pages of both tables and of the index, so that a file
    // cut short fails now.
    pragma(QStringLiteral("SELECT (SELECT F1pin FROM Score INDEXED BY DateNo ORDER BY gamedate, "
                          "gameno LIMIT 1), (SELECT BowlID FROM Bowl LIMIT 1)"));
    // Comes after the first reads, in which SQLite rolls back a journal left by a crash; that can
    // change both the header and the length compared here.
    checkLength();
}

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

// Filled row by row in noteRow() and judged in checkTable(), so the order in which the rows arrive
// does not decide what is refused.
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
    QString index;            // index DateNo on table Score, as spelled
    QStringList indexColumns; // in the index's order
    bool indexWhole = false;  // unique and not partial
    // Gives a pointer into this object, valid as long as it lives, or null for a name that is
    // neither table.
    TableFacts* table(const QString& name) {
        if (named(name, "Score"))
            return &score;
        if (named(name, "Bowl"))
            return &bowl;
        return nullptr;
    }
};

// Sorts one row of the schema table. An index called DateNo on some other table is passed over, so
// checkSchema() reports the index as missing.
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
    // A trigger has a name of its own and is filed under the table it acts on; the other kinds are
    // filed under their own name.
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
        noteSchemaRow(f, q);
    } else if (what == QLatin1String("column")) {
        // The pointer cannot be null here, as the query writes 'Score' or 'Bowl' itself into this
        // field.
        f.table(q.value(1).toString())->columns << q.value(2).toString();
    } else if (what == QLatin1String("indexcol")) {
        // The position is used instead of the arrival order, so the list grows with empty names
        // until each is filled. A part of the index that is an expression has a null name, reads
        // as empty and fails the name test in checkSchema().
        const int at = q.value(1).toInt();
        if (f.indexColumns.size() <= at)
            f.indexColumns.resize(at + 1);
        f.indexColumns[at] = q.value(2).toString();
    } else if (what == QLatin1String("kind")) {
        TableFacts* t = f.table(q.value(2).toString());
        // A virtual table also has a row of type table in the schema, so this is where it is told
        // apart from an ordinary one.
        if (q.value(1).toString() != QLatin1String("table"))
            t->viewOrOther = q.value(2).toString();
        t->withoutRowid = q.value(3).toInt() != 0;
    } else if (what == QLatin1String("indexkind")) {
        // The fields follow the last SELECT of kSchemaSql: value 1 is the unique flag and value 3
        // the partial flag.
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
    // next() gives false at the end and on an error alike. Without this test a failed read would
    // look like a short schema and be reported as a missing table.
    if (q.lastError().isValid())
        throw Database::errorFrom(q.lastError());
    return f;
}

// Refuses a table whose make-up would change what the program's writes
// do: a view or virtual table in its place, no row ids, a column that
// hides the row id, a trigger, or a conflict clause that would replace or
// skip rows without a word.
void checkTable(const TableFacts& t, const char* table, const std::vector<FieldDef>& defs,
                const QString& path) {
    using namespace dberr;
    using M = PlatformMessages;
    const QString name = QLatin1String(table);
    // Tested first because a view leaves t.name empty and would otherwise be reported as a missing
    // table.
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
    // Field names match in any case, and columns beyond those in defs are ignored.
    for (const FieldDef& f : defs)
        if (!t.columns.contains(f.name, Qt::CaseInsensitive))
            throw DbError(ItemNotFound, M::noField(name, path, f.name));
}

} // namespace

void Database::checkSchema() {
    using namespace dberr;
    using M = PlatformMessages;
    const SchemaFacts f = readSchema(db_);
    checkTable(f.score, "Score", scoreFields(), path_);
    checkTable(f.bowl, "Bowl", bowlFields(), path_);
    if (f.index.isEmpty())
        throw DbError(IndexNotFound, M::noIndex(path_));
    const QStringList& cols = f.indexColumns;
    // The size test guards the two accesses after it. The order of the columns counts too: an
    // index on (gameno, gamedate) is refused.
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
    // The page size is a two-byte big-endian number: 10 00 gives 4096. 65536 does not fit in two
    // bytes, so the format stores it as 1.
    quint32 pageSize = (quint32(quint8(h[16])) << 8) | quint32(quint8(h[17]));
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = bigEndian32(h, 28);
    // The page count is believed only when it is not zero and the counters at 24 and 92 agree,
    // since a writer that does not maintain the count leaves them different.
    const bool sizeValid = pages != 0 && bigEndian32(h, 24) == bigEndian32(h, 92);
    // Widened to 64 bits before multiplying, because 1048576 pages of 4096 bytes already overflow
    // 32 bits. With 3 such pages the file needs 12288 bytes, so one of 8192 is refused; a longer
    // file passes.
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
    // The marker takes bytes 4 to 18, hence at least 19 bytes. This goes before the SQLite test,
    // which would report such a file as merely not SQLite.
    if (h.size() >= 19) {
        const QByteArray kind = h.mid(4, 15);
        if (kind == "Standard Jet DB" || kind == "Standard ACE DB")
            throw DbError(NotADatabase, M::jetFile(path_));
    }
    // The length 16 is passed explicitly because the magic string ends in a zero byte that belongs
    // to it.
    if (h.size() < 16 || h.left(16) != QByteArray("SQLite format 3\0", 16))
        throw DbError(NotADatabase, M::notSqlite(path_));
    // Reached only with the right magic string, so a short file here is a damaged SQLite file and
    // not a foreign one.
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
    // exists() follows a symbolic link and gives false when its target is missing, so the link
    // itself needs the second test.
    if (fi.exists() || fi.isSymLink())
        throw DbError(AlreadyExists, PlatformMessages::alreadyExists(path));
    if (!fi.absoluteDir().exists())
        throw DbError(CannotOpenFile, PlatformMessages::noSuchFolder(path));
}

// Runs the schema statements on a new file; the error, or nothing.
std::optional<DbError> buildSchema(QSqlDatabase& db, const QString& path) {
    QSqlQuery q(db);
    // The synchronous setting comes before BEGIN because SQLite does not let it change inside a
    // transaction.
    QStringList steps{QStringLiteral("PRAGMA synchronous = FULL"),
                      QStringLiteral("BEGIN IMMEDIATE")};
    steps += detail::createStatements();
    steps << QStringLiteral("COMMIT");
    // Stops at the first failure and leaves the transaction open; the close in buildFile() then
    // discards it.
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
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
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
    // Placed in the target's own folder so that the final rename stays on one file system; the
    // UUID keeps two runs for the same name apart.
    const QString tmp = fi.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(fi.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces)));
    const QString name = nextConnectionName();
    const std::optional<DbError> failure = buildFile(tmp, name, path);
    // Done out here, after buildFile() has returned and its local handle on the connection is
    // gone.
    QSqlDatabase::removeDatabase(name);
    if (failure) {
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
        throw *failure;
    }
    // QFile::rename() does not replace an existing file, so one that appeared since checkNewFile()
    // is kept and the call fails.
    if (!QFile::rename(tmp, path)) {
        // Looked up to choose the error: a target that now exists means AlreadyExists, anything
        // else that the file could not be put there.
        const bool exists = QFileInfo::exists(path);
        QFile::remove(tmp);
        if (exists)
            throw DbError(dberr::AlreadyExists, PlatformMessages::alreadyExists(path));
        throw DbError(dberr::CannotOpenFile, PlatformMessages::cannotCreate(path));
    }
}

void Database::rollbackQuietly() {
    QSqlQuery q(db_);
    // Fails harmlessly when SQLite has already rolled the transaction back.
    q.exec(QStringLiteral("ROLLBACK"));
}

void Database::write(const std::function<void()>& work) {
    // A nested call neither commits nor rolls back. Its error must be let through to the outermost
    // write(), since the rollback happens there; work that catches it commits whatever was written
    // so far.
    if (inWrite_) {
        work();
        return;
    }
    if (beforeFirstWrite_) {
        auto hook = std::move(beforeFirstWrite_);
        // Cleared before the hook runs, so a write() made by the hook does not call it again. It
        // stays cleared even when the hook throws.
        beforeFirstWrite_ = nullptr;
        try {
            hook();
        } catch (...) {
        }
    }
    QSqlQuery q(db_);
    // IMMEDIATE takes the write lock now, so a file held by another program fails before work has
    // run. inWrite_ is still false then, and the next write() starts afresh.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw errorFrom(q.lastError());
    inWrite_ = true;
    try {
        work();
    } catch (...) {
        // Reset on this path too, or later writes would take themselves for nested ones and run
        // without a transaction.
        inWrite_ = false;
        rollbackQuietly();
        throw;
    }
    inWrite_ = false;
    if (!q.exec(QStringLiteral("COMMIT"))) {
        // The error is taken before the rollback. A failed COMMIT can leave the transaction open,
        // and without the rollback the next BEGIN would fail.
        DbError e = errorFrom(q.lastError());
        rollbackQuietly();
        throw e;
    }
}

void Database::setBeforeFirstWrite(std::function<void()> hook) {
    beforeFirstWrite_ = std::move(hook);
}

int Database::run(QSqlQuery& q, const QString& context) {
    int changed = 0;
    write([&] {
        if (!q.exec()) {
            // Copied first, because finish() can clear the query's last error.
            QSqlError e = q.lastError();
            q.finish();
            throw errorFrom(e, context);
        }
        // Read before finish(), after which the query is inactive and no longer gives a count.
        changed = q.numRowsAffected();
        // Resets the statement before write() commits, and leaves q ready for new values and
        // another run.
        q.finish();
    });
    return changed;
}

void Database::runOnRow(QSqlQuery& q, const QString& context) {
    // The outer write() keeps the transaction open while the count is tested. Were run() called
    // alone, it would have committed before the count could be refused.
    write([&] {
        const int changed = run(q, context);
        if (changed == 0)
            throw DbError(dberr::RecordDeleted, PlatformMessages::recordDeleted());
        if (changed != 1)
            throw DbError(dberr::General, PlatformMessages::changedRows(changed));
    });
}

void Database::execute(const QString& sql, const QVariantList& params) {
    write([&] {
        QSqlQuery q = prepare(sql);
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params[i]);
        run(q);
    });
}

void Database::executeBatch(const QString& sql, const std::vector<QVariantList>& rows) {
    write([&] {
        QSqlQuery q = prepare(sql);
        for (const QVariantList& params : rows) {
            for (int i = 0; i < params.size(); ++i)
                q.bindValue(i, params[i]);
            // Joins the transaction opened above, so a row that fails here also undoes the rows
            // before it.
            run(q);
        }
    });
}

// ---------------------------------------------------------------- Recordset

struct Recordset::Impl {
    QSqlQuery q;
    // Finds a column's position from its name; taken once, when the set is opened.
    detail::ColumnIndex columns;
    bool hasRow = false;
    bool closed = false;
    // Set once by openRecordset(), so it keeps its value as rows are stepped through and after
    // Close().
    int count = 0;

    // Steps to the next row. An engine error throws, while the normal end clears hasRow, which
    // makes Eof() true and later field reads throw.
    void fetch() {
        hasRow = q.next();
        if (!hasRow && q.lastError().isValid()) {
            QSqlError e = q.lastError();
            q.finish();
            throw Database::errorFrom(e);
        }
        if (!hasRow)
            q.finish(); // releases the read lock at once
    }
    void requireRow() const {
        if (!hasRow)
            throw detail::noCurrent();
    }
};

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() {
    // A moved-from set has no d and nothing to finish.
    if (d && !d->closed)
        d->q.finish();
}

int Recordset::RecordCount() const {
    return d ? d->count : 0;
}
bool Recordset::Eof() const {
    return !d || !d->hasRow;
}

void Recordset::MoveNext() {
    if (!d)
        throw detail::noCurrent();
    // Stepping past the end throws here, so a loop has to test Eof() before each MoveNext().
    d->requireRow();
    d->fetch();
}

QVariant Recordset::field(const QString& name) const {
    if (!d)
        throw detail::noCurrent();
    d->requireRow();
    const int i = d->columns.indexOf(name);
    if (i < 0)
        throw detail::notFound(name);
    // Tested first so that a null comes back as an empty QVariant, whatever the driver would give
    // for it.
    if (d->q.isNull(i))
        return {};
    return d->q.value(i);
}

QVariant Recordset::field(int index) const {
    if (!d)
        throw detail::noCurrent();
    d->requireRow();
    if (index < 0 || index >= d->columns.count())
        throw DbError(dberr::ItemNotFound, PlatformMessages::noSuchColumn(index));
    if (d->q.isNull(index))
        return {};
    return d->q.value(index);
}

int Recordset::fieldCount() const {
    return d ? d->columns.count() : 0;
}

void Recordset::Close() {
    if (!d || d->closed)
        return;
    d->q.finish();
    // Makes later reads and MoveNext() throw NoCurrentRecord instead of touching the finished
    // query.
    d->hasRow = false;
    d->closed = true;
}

Recordset Database::openRecordset(const QString& sql, const QVariantList& params) {
    auto impl = std::make_unique<Recordset::Impl>();
    // query_only while the statement starts: a record set never writes.
    QSqlQuery guard(db_);
    if (!guard.exec(QStringLiteral("PRAGMA query_only = 1")))
        throw errorFrom(guard.lastError());
    // Switches writing on again however the function is left, by return or by throw. Without it
    // the whole connection would go on refusing writes, as the setting is not tied to one query.
    struct Restore {
        QSqlQuery& g;
        ~Restore() { g.exec(QStringLiteral("PRAGMA query_only = 0")); }
    } restore{guard};

    impl->q = QSqlQuery(db_);
    impl->q.setForwardOnly(true);
    if (!impl->q.prepare(sql))
        throw errorFrom(impl->q.lastError());
    for (int i = 0; i < params.size(); ++i)
        impl->q.bindValue(i, params[i]);
    // The statement takes its first step here, while query_only is still on, so an INSERT passed
    // as sql is refused by SQLite.
    if (!impl->q.exec()) {
        QSqlError e = impl->q.lastError();
        impl->q.finish();
        throw errorFrom(e);
    }
    // Must come before fetch(), which finishes an empty result; an inactive query no longer
    // describes its columns, and fieldCount() would then be 0.
    impl->columns = detail::ColumnIndex(impl->q.record());
    impl->fetch();
    // Tells only whether there are rows: a result of 50 rows gives 1.
    impl->count = impl->hasRow ? 1 : 0;
    return Recordset(std::move(impl));
}

} // namespace pinvora::platform
