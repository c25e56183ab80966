#include "platform/core/Database.h"
#include "platform/core/DbInternal.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

namespace pinvora::platform {

namespace {

// SQLite's primary result codes that this layer tells apart.
constexpr int kSqliteError = 1;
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
constexpr int kConstraintPrimaryKey = 1555;
constexpr int kConstraintNotNull = 1299;
constexpr int kConstraintUnique = 2067;

constexpr int kBusyTimeoutMs = 2000;

QString quoted(const QString& path) {
    return QLatin1Char('\'') + path + QLatin1Char('\'');
}

QString withEngineText(const QString& text, const QString& engine) {
    if (engine.isEmpty())
        return text;
    return text + QStringLiteral(" (") + engine + QLatin1Char(')');
}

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

QString nextConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("pinvora-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// Opens a Qt connection on an existing SQLite file without ever creating one
// (mode=rw in the file URI).
QSqlDatabase connect(const QString& name, const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    db.setDatabaseName(url.toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    return db;
}

QString checkName(const QString& constraintText) {
    // "CHECK constraint failed: BowlPound_number" -> "BowlPound_number"
    int colon = constraintText.indexOf(QLatin1String("constraint failed:"));
    if (colon < 0)
        return {};
    return constraintText.mid(colon + 18).trimmed();
}

} // namespace

// ---------------------------------------------------------------- schema

namespace detail {

const std::vector<FieldDef>& scoreFields() {
    static const std::vector<FieldDef> defs = [] {
        std::vector<FieldDef> v;
        v.push_back({QStringLiteral("gamedate"), FieldKind::Text, 10});
        v.push_back({QStringLiteral("gameno"), FieldKind::Int32, 0});
        for (int r = 1; r <= 12; ++r)
            v.push_back({QStringLiteral("F%1pin").arg(r), FieldKind::Text, 10});
        for (int r = 1; r <= 12; ++r)
            v.push_back({QStringLiteral("F%1Foul").arg(r), FieldKind::Int16, 0});
        v.push_back({QStringLiteral("GameScore"), FieldKind::Int16, 0});
        v.push_back({QStringLiteral("gameHDCP"), FieldKind::Int16, 0});
        v.push_back({QStringLiteral("hdcpScore"), FieldKind::Int16, 0});
        v.push_back({QStringLiteral("BowlOption1"), FieldKind::Text, 5});
        v.push_back({QStringLiteral("BowlOption2"), FieldKind::Text, 5});
        v.push_back({QStringLiteral("OptFlag2"), FieldKind::Text, 5});
        return v;
    }();
    return defs;
}

const std::vector<FieldDef>& bowlFields() {
    static const std::vector<FieldDef> defs = {
        {QStringLiteral("BowlID"), FieldKind::Text, 10},
        {QStringLiteral("BowlName"), FieldKind::Text, 50},
        {QStringLiteral("BowlShell"), FieldKind::Text, 20},
        {QStringLiteral("BowlOpt"), FieldKind::Text, 10},
        {QStringLiteral("BowlMaker"), FieldKind::Text, 30},
        {QStringLiteral("BowlPound"), FieldKind::Real, 0},
    };
    return defs;
}

// Column definition with checks named after the field, so that a refused
// value is reported with the right number (see Database::errorFrom).
static QString columnSql(const FieldDef& f, bool notNull) {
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
    for (const FieldDef& f : scoreFields())
        cols << columnSql(f,
                          f.name == QLatin1String("gamedate") || f.name == QLatin1String("gameno"));
    QStringList bowl;
    for (const FieldDef& f : bowlFields()) {
        QString c = columnSql(f, f.name == QLatin1String("BowlID"));
        if (f.name == QLatin1String("BowlID"))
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

} // namespace detail

const QStringList& scoreFieldNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const detail::FieldDef& f : detail::scoreFields())
            n << f.name;
        return n;
    }();
    return names;
}

// ---------------------------------------------------------------- errors

DbError Database::errorFrom(const QSqlError& e, const QString& context) {
    using namespace dberr;
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    const int primary = ok ? (code & 0xff) : -1;
    QString engine = e.databaseText().trimmed();
    if (engine.isEmpty())
        engine = e.driverText().trimmed();
    auto make = [&](int number, const QString& text) {
        QString t = text;
        if (!context.isEmpty() && number == General)
            t = context + QStringLiteral(": ") + t;
        return DbError(number, withEngineText(t, engine));
    };

    switch (primary) {
    case kSqliteBusy:
    case kSqliteLocked:
        return make(InUse,
                    QStringLiteral("Could not use the database file: it is in use by another "
                                   "program, and the wait for it ran out."));
    case kSqliteReadOnly:
        return make(ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    case kSqliteFull:
        return make(DiskFull, QStringLiteral("Not enough space on disk."));
    case kSqliteCorrupt:
        return make(Corrupt, QStringLiteral("The database file is damaged."));
    case kSqliteNotADb:
        return make(NotADatabase, QStringLiteral("The file is not a database file."));
    case kSqliteCantOpen:
    case kSqlitePerm:
        return make(CannotOpenFile, QStringLiteral("Cannot open the database file."));
    case kSqliteIoErr:
        return make(IoError, QStringLiteral("Disk or network error."));
    case kSqliteNoMem:
        return make(General, QStringLiteral("Out of memory"));
    case kSqliteMismatch:
        return make(TypeMismatch, QStringLiteral("Type mismatch."));
    case kSqliteConstraint: {
        const bool unique = code == kConstraintUnique || code == kConstraintPrimaryKey ||
                            engine.contains(QLatin1String("UNIQUE constraint failed"));
        if (unique)
            return make(
                DuplicateKey,
                QStringLiteral("The changes you requested were not successful because they would "
                               "create duplicate values in the index or primary key."));
        if (code == kConstraintNotNull ||
            engine.contains(QLatin1String("NOT NULL constraint failed")))
            return make(NullNotAllowed,
                        QStringLiteral("A required field cannot contain a Null value."));
        if (code == kConstraintCheck || engine.contains(QLatin1String("CHECK constraint failed"))) {
            const QString name = checkName(engine);
            if (name.endsWith(QLatin1String("_width")))
                return make(FieldTooSmall,
                            QStringLiteral("The field is too small to accept the amount of "
                                           "data you attempted to add."));
            if (name.endsWith(QLatin1String("_type")) || name.endsWith(QLatin1String("_number")))
                return make(TypeMismatch,
                            QStringLiteral("Type mismatch: the field takes a number."));
            if (name.endsWith(QLatin1String("_range")))
                return make(Overflow,
                            QStringLiteral("Overflow: the number does not fit in its field."));
            if (name.endsWith(QLatin1String("_not_empty")))
                return make(ZeroLength,
                            QStringLiteral("The field cannot be a zero-length string."));
        }
        return make(ValidationRule,
                    QStringLiteral("One or more values are prohibited by the rules of the table."));
    }
    case kSqliteError:
    default:
        if (engine.startsWith(QLatin1String("no such table")))
            return make(TableNotFound,
                        QStringLiteral("The table was not found in the database file."));
        if (engine.startsWith(QLatin1String("no such column")))
            return make(ItemNotFound, QStringLiteral("Item not found in this collection."));
        if (engine.startsWith(QLatin1String("no such index")))
            return make(IndexNotFound, QStringLiteral("The index was not found."));
        return make(General, context.isEmpty() ? QStringLiteral("The database operation failed")
                                               : QStringLiteral("failed"));
    }
}

// ---------------------------------------------------------------- Database

Database::Database(QString path, QString connectionName)
    : path_(std::move(path)), connectionName_(std::move(connectionName)) {}

Database::~Database() {
    if (db_.isValid())
        db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase Database::connection() const {
    return db_;
}

QSqlQuery Database::prepare(const QString& sql) const {
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw errorFrom(q.lastError());
    return q;
}

std::unique_ptr<Database> Database::open(const QString& path) {
    using namespace dberr;
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists())
        throw DbError(FileNotFound, QStringLiteral("Could not find file %1.").arg(quoted(path)));
    if (fi.isDir())
        throw DbError(CannotOpenFile,
                      QStringLiteral("Cannot open %1: it is a folder, not a database file.")
                          .arg(quoted(path)));

    std::unique_ptr<Database> db(new Database(path, nextConnectionName()));
    db->checkFile();
    db->db_ = connect(db->connectionName_, db->path_);
    if (!db->db_.open())
        throw errorFrom(db->db_.lastError(), QStringLiteral("Opening %1").arg(quoted(path)));

    auto pragma = [&](const QString& sql) {
        QSqlQuery q(db->db_);
        if (!q.exec(sql))
            throw errorFrom(q.lastError());
    };
    // Each commit reaches the disk before it returns.
    pragma(QStringLiteral("PRAGMA synchronous = FULL"));

    // The schema, read case-insensitively. Reading it is also the cheap
    // query that makes a garbage file fail here and not at the first read.
    QString scoreName, bowlName, indexName;
    {
        QSqlQuery q(db->db_);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master")))
            throw errorFrom(q.lastError());
        while (q.next()) {
            const QString type = q.value(0).toString();
            const QString name = q.value(1).toString();
            if (type == QLatin1String("table") &&
                name.compare(QLatin1String("Score"), Qt::CaseInsensitive) == 0)
                scoreName = name;
            else if (type == QLatin1String("table") &&
                     name.compare(QLatin1String("Bowl"), Qt::CaseInsensitive) == 0)
                bowlName = name;
            else if (type == QLatin1String("index") &&
                     name.compare(QLatin1String("DateNo"), Qt::CaseInsensitive) == 0 &&
                     q.value(2).toString().compare(QLatin1String("Score"), Qt::CaseInsensitive) ==
                         0)
                indexName = name;
        }
        if (q.lastError().isValid())
            throw errorFrom(q.lastError());
    }
    if (scoreName.isEmpty())
        throw DbError(
            TableNotFound,
            QStringLiteral("The database file %1 has no table 'Score'.").arg(quoted(path)));
    if (bowlName.isEmpty())
        throw DbError(
            TableNotFound,
            QStringLiteral("The database file %1 has no table 'Bowl'.").arg(quoted(path)));
    if (indexName.isEmpty())
        throw DbError(IndexNotFound,
                      QStringLiteral("Table 'Score' of the database file %1 has no index 'DateNo'.")
                          .arg(quoted(path)));

    auto columnsOf = [&](const QString& pragmaSql, int nameColumn) {
        QStringList cols;
        QSqlQuery q(db->db_);
        q.setForwardOnly(true);
        if (!q.exec(pragmaSql))
            throw errorFrom(q.lastError());
        while (q.next())
            cols << q.value(nameColumn).toString();
        return cols;
    };
    const QStringList indexCols =
        columnsOf(QStringLiteral("PRAGMA index_info(\"%1\")").arg(indexName), 2);
    if (indexCols.size() != 2 ||
        indexCols[0].compare(QLatin1String("gamedate"), Qt::CaseInsensitive) != 0 ||
        indexCols[1].compare(QLatin1String("gameno"), Qt::CaseInsensitive) != 0)
        throw DbError(
            IndexNotFound,
            QStringLiteral("Index 'DateNo' of table 'Score' in %1 is not on (gamedate, gameno).")
                .arg(quoted(path)));
    auto requireFields = [&](const QString& table, const std::vector<detail::FieldDef>& defs) {
        const QStringList cols =
            columnsOf(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table), 1);
        for (const detail::FieldDef& f : defs)
            if (!cols.contains(f.name, Qt::CaseInsensitive))
                throw DbError(
                    ItemNotFound,
                    QStringLiteral("Table '%1' of the database file %2 has no field '%3'.")
                        .arg(table, quoted(path), f.name));
    };
    requireFields(QStringLiteral("Score"), detail::scoreFields());
    requireFields(QStringLiteral("Bowl"), detail::bowlFields());

    // Touch the root pages of both tables and of the index, so that a file
    // cut short fails now.
    pragma(QStringLiteral(
        "SELECT rowid, * FROM Score INDEXED BY DateNo ORDER BY gamedate, gameno LIMIT 1"));
    pragma(QStringLiteral("SELECT * FROM Bowl LIMIT 1"));

    // A file shorter than its header says has lost pages at its end.
    QString why;
    const QByteArray h = readHeader(db->path_, &why);
    if (h.size() >= 100) {
        quint32 pageSize = (quint32(quint8(h[16])) << 8) | quint32(quint8(h[17]));
        if (pageSize == 1)
            pageSize = 65536;
        const quint32 pages = bigEndian32(h, 28);
        const bool sizeValid = pages != 0 && bigEndian32(h, 24) == bigEndian32(h, 92);
        if (sizeValid && qint64(pages) * pageSize > QFileInfo(db->path_).size())
            throw DbError(Corrupt,
                          QStringLiteral("The database file %1 is damaged: it is shorter than its "
                                         "header says (cut off).")
                              .arg(quoted(path)));
    }
    return db;
}

// Checks what can be told from the file itself before SQLite sees it.
void Database::checkFile() {
    using namespace dberr;
    QString why;
    const QByteArray h = readHeader(path_, &why);
    if (!why.isEmpty())
        throw DbError(CannotOpenFile,
                      QStringLiteral("Cannot open %1 (%2).").arg(quoted(path_), why));
    if (h.isEmpty())
        throw DbError(
            NotADatabase,
            QStringLiteral("The file %1 is empty; it is not a database file.").arg(quoted(path_)));
    if (h.size() >= 19) {
        const QByteArray kind = h.mid(4, 15);
        if (kind == "Standard Jet DB" || kind == "Standard ACE DB")
            throw DbError(
                NotADatabase,
                QStringLiteral(
                    "The file %1 is a Microsoft Access (Jet) database; Pinvora uses SQLite "
                    "database files and cannot open it.")
                    .arg(quoted(path_)));
    }
    if (h.size() < 16 || h.left(16) != QByteArray("SQLite format 3\0", 16))
        throw DbError(
            NotADatabase,
            QStringLiteral("The file %1 is not a database file (not a SQLite 3 database).")
                .arg(quoted(path_)));
    if (h.size() < 100)
        throw DbError(Corrupt,
                      QStringLiteral("The database file %1 is damaged: its header is cut off.")
                          .arg(quoted(path_)));
}

void Database::create(const QString& path) {
    using namespace dberr;
    const QFileInfo fi(path);
    if (path.isEmpty())
        throw DbError(CannotOpenFile, QStringLiteral("No file name given."));
    if (fi.exists() || fi.isSymLink())
        throw DbError(
            AlreadyExists,
            QStringLiteral("The file %1 already exists; it is left as it is.").arg(quoted(path)));
    const QDir dir = fi.absoluteDir();
    if (!dir.exists())
        throw DbError(
            CannotOpenFile,
            QStringLiteral("Cannot create %1: the folder does not exist.").arg(quoted(path)));

    // Built under a temporary name and renamed at the end, so that a failure
    // never leaves a half-made file under the real name.
    const QString tmp =
        dir.filePath(QStringLiteral(".%1.%2.tmp")
                         .arg(fi.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces)));
    const QString name = nextConnectionName();
    auto cleanup = [&] {
        QSqlDatabase::removeDatabase(name);
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
    };
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(tmp);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open()) {
            DbError e = errorFrom(db.lastError(), QStringLiteral("Creating %1").arg(quoted(path)));
            db = QSqlDatabase();
            cleanup();
            throw e;
        }
        std::optional<DbError> failure;
        {
            QSqlQuery q(db);
            QStringList steps{QStringLiteral("PRAGMA synchronous = FULL"),
                              QStringLiteral("BEGIN IMMEDIATE")};
            steps += detail::createStatements();
            steps << QStringLiteral("COMMIT");
            for (const QString& sql : steps) {
                if (!q.exec(sql)) {
                    failure =
                        errorFrom(q.lastError(), QStringLiteral("Creating %1").arg(quoted(path)));
                    break;
                }
            }
        }
        db.close();
        db = QSqlDatabase();
        if (failure) {
            cleanup();
            throw *failure;
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!QFile::rename(tmp, path)) {
        const bool exists = QFileInfo::exists(path);
        QFile::remove(tmp);
        if (exists)
            throw DbError(AlreadyExists,
                          QStringLiteral("The file %1 already exists; it is left as it is.")
                              .arg(quoted(path)));
        throw DbError(CannotOpenFile, QStringLiteral("Cannot create %1.").arg(quoted(path)));
    }
}

void Database::rollbackQuietly() {
    QSqlQuery q(db_);
    // Fails harmlessly when SQLite has already rolled the transaction back.
    q.exec(QStringLiteral("ROLLBACK"));
}

void Database::inTransaction(const std::function<void()>& work) {
    if (inWrite_) {
        work();
        return;
    }
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw errorFrom(q.lastError());
    inWrite_ = true;
    try {
        work();
    } catch (...) {
        inWrite_ = false;
        rollbackQuietly();
        throw;
    }
    inWrite_ = false;
    if (!q.exec(QStringLiteral("COMMIT"))) {
        DbError e = errorFrom(q.lastError());
        rollbackQuietly();
        throw e;
    }
}

void Database::runWrite(QSqlQuery& q, const QString& context) {
    if (!q.exec()) {
        QSqlError e = q.lastError();
        q.finish();
        throw errorFrom(e, context);
    }
    q.finish();
}

void Database::execute(const QString& sql, const QVariantList& params) {
    inTransaction([&] {
        QSqlQuery q = prepare(sql);
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params[i]);
        runWrite(q, {});
    });
}

void Database::executeBatch(const QString& sql, const std::vector<QVariantList>& rows) {
    inTransaction([&] {
        QSqlQuery q = prepare(sql);
        for (const QVariantList& params : rows) {
            for (int i = 0; i < params.size(); ++i)
                q.bindValue(i, params[i]);
            runWrite(q, {});
        }
    });
}

std::unique_ptr<ScoreTable> Database::openScoreTable() {
    return std::make_unique<ScoreTable>(*this);
}

// ---------------------------------------------------------------- Recordset

struct Recordset::Impl {
    QSqlQuery q;
    detail::ColumnIndex columns;
    bool hasRow = false;
    bool closed = false;
    int count = 0;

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
    if (d->q.isNull(i))
        return {};
    return d->q.value(i);
}

QVariant Recordset::field(int index) const {
    if (!d)
        throw detail::noCurrent();
    d->requireRow();
    if (index < 0 || index >= d->columns.count())
        throw DbError(dberr::ItemNotFound,
                      QStringLiteral("Item %1 not found in this collection.").arg(index));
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
    d->hasRow = false;
    d->closed = true;
}

Recordset Database::openRecordset(const QString& sql, const QVariantList& params) {
    auto impl = std::make_unique<Recordset::Impl>();
    // query_only while the statement starts: a record set never writes.
    QSqlQuery guard(db_);
    if (!guard.exec(QStringLiteral("PRAGMA query_only = 1")))
        throw errorFrom(guard.lastError());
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
    if (!impl->q.exec()) {
        QSqlError e = impl->q.lastError();
        impl->q.finish();
        throw errorFrom(e);
    }
    impl->columns = detail::ColumnIndex(impl->q.record());
    impl->fetch();
    impl->count = impl->hasRow ? 1 : 0;
    return Recordset(std::move(impl));
}

} // namespace pinvora::platform
