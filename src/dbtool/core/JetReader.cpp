#include "dbtool/core/JetReader.h"

#include "dbtool/core/DbToolMessages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

// mdbtools.h includes glib inside its extern "C" block; glib's C++ parts
// must be seen first.
#include <glib.h>
#include <mdbtools.h>

namespace pinvora::dbtool {

namespace {

// libmdb reads Jet 3 texts as code page 1252 whatever the file says, and
// gives texts in the charset of the environment; both are set here to what
// the file and the program need.
void setTextDecoding(MdbHandle* mdb) {
    // The converters made on opening are released first, since their handles are overwritten
    // below.
    mdb_iconv_close(mdb);
    if (IS_JET3(mdb)) {
        // A file that names no code page is taken as 1252; one that names 1251 gives the charset
        // CP1251.
        const unsigned page = mdb->f->code_page ? mdb->f->code_page : 1252;
        const QByteArray charset = "CP" + QByteArray::number(page);
        mdb->iconv_in = iconv_open("UTF-8", charset.constData());
        mdb->iconv_out = iconv_open(charset.constData(), "UTF-8");
        // If iconv lacks the charset in either direction, the one that did open is closed and both
        // fall back to CP1252, so that reading and writing use the same charset.
        if (mdb->iconv_in == iconv_t(-1) || mdb->iconv_out == iconv_t(-1)) {
            if (mdb->iconv_in != iconv_t(-1))
                iconv_close(mdb->iconv_in);
            if (mdb->iconv_out != iconv_t(-1))
                iconv_close(mdb->iconv_out);
            mdb->iconv_in = iconv_open("UTF-8", "CP1252");
            mdb->iconv_out = iconv_open("CP1252", "UTF-8");
        }
    } else {
        mdb->iconv_in = iconv_open("UTF-8", "UCS-2LE");
        mdb->iconv_out = iconv_open("UCS-2LE", "UTF-8");
    }
}

bool isWholeType(int type) {
    return type == MDB_BOOL || type == MDB_BYTE || type == MDB_INT || type == MDB_LONGINT;
}

bool isNumberType(int type) {
    return isWholeType(type) || type == MDB_FLOAT || type == MDB_DOUBLE || type == MDB_MONEY ||
           type == MDB_NUMERIC;
}

// The bytes of a column of a fixed-size type; 0 for a type of any length.
int fixedSize(int type) {
    switch (type) {
    case MDB_BOOL:
        return 0; // kept in the null mask; its length says nothing
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_FLOAT:
        return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME:
        return 8;
    default:
        return 0;
    }
}

// A column of that type and length can hold the field's values.
bool columnFits(const records::FieldDef& f, int type, int length, bool jet3) {
    if (const int size = fixedSize(type); size > 0 && length != size)
        return false;
    switch (f.kind) {
    case records::FieldKind::Text:
        // The older engine kept every text as TEXT, never as a memo; a
        // length counts bytes: one a character in Jet 3, two in Jet 4.
        return type == MDB_TEXT && length > 0 && length <= (jet3 ? 255 : 510);
    // Whole numbers in whole-number columns that hold them (never a yes/no
    // column, which holds only a bit), weights in floating-point ones.
    case records::FieldKind::Int16:
        return type == MDB_BYTE || type == MDB_INT;
    case records::FieldKind::Int32:
        return type == MDB_BYTE || type == MDB_INT || type == MDB_LONGINT;
    case records::FieldKind::Real:
        return type == MDB_FLOAT || type == MDB_DOUBLE;
    }
    return false;
}

// The first column of t whose definition libmdb would read a field's
// values by wrongly, without a warning: its place in the null mask, among
// the variable-length values or in the fixed part of a row is outside the
// row or another column's, or it is kept as variable-length and fixed
// the other way round. Of two columns on one place the one that names a
// field of the program's is given. -1 when every definition is sound.
int damagedColumn(const MdbTableDef* t, const std::vector<const records::FieldDef*>& fields) {
    const unsigned n = t->num_cols;
    const auto column = [t](unsigned c) {
        return static_cast<const MdbColumn*>(g_ptr_array_index(t->columns, c));
    };
    int fixedBytes = 0;
    for (unsigned c = 0; c < n; ++c)
        if (column(c)->is_fixed)
            fixedBytes += std::max(column(c)->col_size, 0);
    const auto clash = [&](unsigned a, unsigned b) {
        return int(fields[b] && !fields[a] ? b : a);
    };
    for (unsigned c = 0; c < n; ++c) {
        const MdbColumn* col = column(c);
        if (const records::FieldDef* f = fields[c]) {
            const bool text = f->kind == records::FieldKind::Text;
            if (bool(col->is_fixed) == text)
                return int(c);
        }
        if (col->col_num < 0 || unsigned(col->col_num) >= n)
            return int(c);
        if (col->is_fixed ? col->fixed_offset < 0 ||
                                col->fixed_offset + std::max(col->col_size, 0) > fixedBytes
                          : col->var_col_num >= unsigned(t->num_var_cols))
            return int(c);
        for (unsigned k = 0; k < c; ++k) {
            const MdbColumn* other = column(k);
            if (other->col_num == col->col_num || other->row_col_num == col->row_col_num)
                return clash(c, k);
            if (other->is_fixed != col->is_fixed)
                continue;
            if (!col->is_fixed && other->var_col_num == col->var_col_num)
                return clash(c, k);
            if (col->is_fixed && col->col_size > 0 && other->col_size > 0 &&
                col->fixed_offset < other->fixed_offset + other->col_size &&
                other->fixed_offset < col->fixed_offset + col->col_size)
                return clash(c, k);
        }
    }
    return -1;
}

// What libmdb writes to standard error while it lasts (its warnings about
// pages it cannot read), kept instead of shown.
class ErrorCapture {
public:
    ErrorCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? ::dup(STDERR_FILENO) : -1;
        if (saved_ >= 0)
            ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~ErrorCapture() { restore(); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // The first line written, or nothing; standard error is back after it.
    QString firstLine() {
        restore();
        if (!file_)
            return {};
        std::rewind(file_);
        char line[512] = {};
        const bool got = std::fgets(line, sizeof line, file_) != nullptr;
        std::fclose(file_);
        file_ = nullptr;
        return got ? QString::fromLocal8Bit(line).trimmed() : QString();
    }

private:
    void restore() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// The bound data is text even for numbers: "12" in a whole-number column becomes the integer 12,
// "12.5" in a money column the double 12.5. A number text that can't be parsed is kept as a
// string, and a length of zero gives null, so an empty text reads as null too.
QVariant valueOf(int type, const char* data, int length) {
    if (length <= 0)
        return {};
    const QByteArray bytes(data, length);
    if (isWholeType(type)) {
        bool ok = false;
        const qint64 n = bytes.toLongLong(&ok);
        if (ok)
            return n;
    } else if (isNumberType(type)) {
        bool ok = false;
        const double x = bytes.toDouble(&ok);
        if (ok)
            return x;
    }
    return QString::fromUtf8(bytes);
}

} // namespace

struct JetReader::Impl {
    MdbHandle* mdb = nullptr;
    QString path;
};

JetReader::JetReader(const QString& path) : d(std::make_unique<Impl>()) {
    d->path = path;
    if (!QFileInfo(path).isFile())
        throw JetError(DbToolMessages::jetMissing());
    d->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!d->mdb)
        throw JetError(DbToolMessages::jetNotReadable());
    setTextDecoding(d->mdb);
    if (!mdb_read_catalog(d->mdb, MDB_TABLE))
        throw JetError(DbToolMessages::jetNotReadable());
}

JetReader::~JetReader() {
    if (d->mdb)
        mdb_close(d->mdb);
}

int JetReader::jetVersion() const {
    return IS_JET3(d->mdb) ? 3 : 4;
}

// Returns the name as the file spells it, or a null string if no table matches.
QString JetReader::tableName(const QString& name) const {
    for (unsigned i = 0; i < d->mdb->num_catalog; ++i) {
        const auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(d->mdb->catalog, i));
        const QString found = QString::fromUtf8(e->object_name);
        if (e->object_type == MDB_TABLE && found.compare(name, Qt::CaseInsensitive) == 0)
            return found;
    }
    return {};
}

QStringList JetReader::readTable(const QString& table, const FieldOf& fieldOf,
                                 const RowHandler& row) {
    ErrorCapture warnings;
    QByteArray name = table.toUtf8();
    MdbTableDef* t = mdb_read_table_by_name(d->mdb, name.data(), MDB_TABLE);
    if (!t)
        throw JetError(DbToolMessages::jetNoTable(table));
    struct Free {
        MdbTableDef* t;
        ~Free() { mdb_free_tabledef(t); }
    } owner{t};
    if (!mdb_read_columns(t) || mdb_rewind_table(t) != 0)
        throw JetError(DbToolMessages::jetTableNotReadable(table));

    const unsigned n = t->num_cols;
    QStringList names;
    std::vector<int> types(n);
    std::vector<std::vector<char>> buffers(n, std::vector<char>(MDB_BIND_SIZE + 1));
    std::vector<int> lengths(n, 0);
    std::vector<const records::FieldDef*> fields(n);
    for (unsigned c = 0; c < n; ++c) {
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
        names << QString::fromUtf8(col->name);
        types[c] = col->col_type;
        fields[c] = fieldOf(names.back());
        if (fields[c] && !columnFits(*fields[c], col->col_type, col->col_size, IS_JET3(d->mdb)))
            throw JetError(
                DbToolMessages::jetColumnType(table, names.back(), col->col_type, col->col_size));
    }
    if (const int c = damagedColumn(t, fields); c >= 0)
        throw JetError(DbToolMessages::jetColumnDamaged(table, names[c]));
    for (unsigned c = 0; c < n; ++c)
        if (mdb_bind_column(t, int(c) + 1, buffers[c].data(), &lengths[c]) < 0)
            throw JetError(DbToolMessages::jetTableNotReadable(table));
    QVariantList values;
    qint64 read = 0;
    while (mdb_fetch_row(t)) {
        values.clear();
        for (unsigned c = 0; c < n; ++c)
            values << valueOf(types[c], buffers[c].data(), lengths[c]);
        row(values);
        ++read;
    }
    if (const QString warning = warnings.firstLine(); !warning.isEmpty())
        throw JetError(DbToolMessages::jetReadWarning(table, warning));
    if (read != qint64(t->num_rows))
        throw JetError(DbToolMessages::jetRowsMissing(table, read, qint64(t->num_rows)));
    return names;
}

} // namespace pinvora::dbtool
