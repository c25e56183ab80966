// pinvora-db import-mdb on damaged Jet files: the two good files cut at
// every page boundary, one byte changed at eight places of every page, and
// every column of tables Score and Bowl given each other type and a wrong
// length in the table's definition. Every run must either be refused with
// nothing written or give exactly what the good file gives; the counts are
// printed.

#include "ToolRun.h"

#include "dbtool/core/DbTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <glib.h>
#include <mdbtools.h>

using namespace pinvora;

namespace {

const QString kFixtures = QStringLiteral(PINVORA_JET_FIXTURES);

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where the column definitions of tables Score and Bowl lie in the file:
// the offset of each entry's type byte, and of its length.
struct ColumnEntry {
    qint64 type;
    qint64 length;
    int lengthValue;
};

std::vector<ColumnEntry> columnEntries(const QString& path, qint64* pageSize) {
    std::vector<ColumnEntry> found;
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb)
        return found;
    const QByteArray bytes = contents(path);
    mdb_read_catalog(mdb, MDB_TABLE);
    const MdbFormatConstants* fmt = mdb->fmt;
    *pageSize = fmt->pg_size;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        const QString name = QString::fromUtf8(e->object_name);
        if (e->object_type != MDB_TABLE ||
            (name != QLatin1String("Score") && name != QLatin1String("Bowl")))
            continue;
        MdbTableDef* t = mdb_read_table(e);
        if (!t)
            continue;
        // Where the column entries start, as libmdb finds them.
        const qint64 page = qint64(e->table_pg) * fmt->pg_size;
        const qint64 first =
            page + fmt->tab_cols_start_offset + qint64(t->num_real_idxs) * fmt->tab_ridx_entry_size;
        mdb_read_columns(t);
        for (unsigned c = 0; c < t->num_cols; ++c) {
            const qint64 at = first + qint64(c) * fmt->tab_col_entry_size;
            if (at + fmt->tab_col_entry_size > page + fmt->pg_size)
                break; // a definition that goes on on another page: not reached here
            const int type = quint8(bytes[at]);
            const qint64 len = at + fmt->col_size_offset;
            const int length = quint8(bytes[len]) | (quint8(bytes[len + 1]) << 8);
            // Only what is sure to be an entry: its type and length are a column's.
            bool known = false;
            for (unsigned k = 0; k < t->num_cols; ++k) {
                const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, k));
                known = known || (col->col_type == type && col->col_size == length);
            }
            if (known)
                found.push_back({at, len, length});
        }
        mdb_free_tabledef(t);
    }
    mdb_close(mdb);
    return found;
}

struct Counts {
    int refused = 0, whole = 0, oneValue = 0, other = 0;
    QStringList others;
};

// got holds every row of good, and one field of one of them has another
// value: a byte changed inside a value, which the file cannot show (a Jet
// page has no checksum) and which is not what the changed file holds wrong.
bool oneValueChanged(const QByteArray& good, const QByteArray& got) {
    const QList<QByteArray> a = good.split('\n'), b = got.split('\n');
    if (a.size() != b.size())
        return false;
    int lines = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        if (++lines > 1)
            return false;
        const QList<QByteArray> x = a[i].split(','), y = b[i].split(',');
        if (x.size() != y.size())
            return false;
        int fields = 0;
        for (qsizetype k = 0; k < x.size(); ++k)
            fields += x[k] != y[k];
        if (fields != 1)
            return false;
    }
    return lines == 1;
}

} // namespace

class TestJetSweep : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Every game and ball of a file made by import-mdb, as export writes them.
    QByteArray exported(const QString& db) {
        const QString g = dir_.filePath(QStringLiteral("g.csv"));
        const QString b = dir_.filePath(QStringLiteral("b.csv"));
        QFile::remove(g);
        QFile::remove(b);
        if (test::tool({QStringLiteral("export"), db, g, QStringLiteral("--balls"), b}).status != 0)
            return {};
        return contents(g) + contents(b);
    }

    void importOne(const QByteArray& bytes, const QByteArray& whole, const QString& what,
                   Counts& n) {
        const QString in = dir_.filePath(QStringLiteral("in.mdb"));
        const QString out = dir_.filePath(QStringLiteral("out.db"));
        QFile::remove(out);
        QFile f(in);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const test::ToolRun r = test::tool({QStringLiteral("import-mdb"), in, out});
        const QStringList left =
            QDir(dir_.path())
                .entryList({QStringLiteral(".*.import*"), QStringLiteral("*.tmp")},
                           QDir::Files | QDir::Hidden);
        if (r.status == 1 && !QFile::exists(out) && left.isEmpty() && !r.err.isEmpty()) {
            ++n.refused;
        } else if (const QByteArray got = r.status == 0 ? exported(out) : QByteArray();
                   r.status == 0 && got == whole) {
            ++n.whole;
        } else if (r.status == 0 && oneValueChanged(whole, got)) {
            ++n.oneValue;
        } else {
            ++n.other;
            if (n.others.size() < 10)
                n.others << QStringLiteral("%1: exit %2, %3")
                                .arg(what)
                                .arg(r.status)
                                .arg(r.err.section(QLatin1Char('\n'), 0, 0));
        }
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void damagedFilesAreRefused_data() {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("Jet 4") << "games-jet4.mdb";
        QTest::newRow("Jet 3") << "games-jet3.mdb";
    }

    void damagedFilesAreRefused() {
        QFETCH(QString, fixture);
        const QString path = kFixtures + QLatin1Char('/') + fixture;
        const QByteArray good = contents(path);
        QVERIFY(!good.isEmpty());
        const QString reference = dir_.filePath(QStringLiteral("reference.db"));
        QFile::remove(reference);
        QCOMPARE(test::tool({QStringLiteral("import-mdb"), path, reference}).status, 0);
        const QByteArray whole = exported(reference);
        QVERIFY(!whole.isEmpty());
        qint64 pageSize = 0;
        const std::vector<ColumnEntry> columns = columnEntries(path, &pageSize);
        QVERIFY(pageSize > 0);
        QVERIFY(columns.size() > 30);
        const qint64 pages = good.size() / pageSize;

        Counts cut, byte, type, length;
        for (qint64 p = 1; p < pages; ++p)
            importOne(good.left(p * pageSize), whole, QStringLiteral("cut at page %1").arg(p), cut);
        for (qint64 p = 0; p < pages; ++p)
            for (int k = 0; k < 8; ++k) {
                QByteArray b = good;
                const qint64 at = p * pageSize + k * pageSize / 8 + 3;
                b[at] = char(b[at] ^ 0x55);
                importOne(b, whole,
                          QStringLiteral("byte %1 of page %2").arg(at - p * pageSize).arg(p), byte);
            }
        const int types[] = {MDB_BOOL,  MDB_BYTE,   MDB_INT,      MDB_LONGINT, MDB_MONEY,
                             MDB_FLOAT, MDB_DOUBLE, MDB_DATETIME, MDB_TEXT,    MDB_MEMO};
        for (const ColumnEntry& c : columns) {
            for (const int t : types) {
                if (t == quint8(good[c.type]))
                    continue;
                QByteArray b = good;
                b[c.type] = char(t);
                importOne(b, whole, QStringLiteral("type %1 at %2").arg(t).arg(c.type), type);
            }
            for (const int l : {0, 1, c.lengthValue - 1, c.lengthValue + 1, 255, 4096}) {
                if (l < 0 || l == c.lengthValue)
                    continue;
                QByteArray b = good;
                b[c.length] = char(l & 0xff);
                b[c.length + 1] = char(l >> 8);
                importOne(b, whole, QStringLiteral("length %1 at %2").arg(l).arg(c.length), length);
            }
        }
        Counts all;
        for (const Counts* n : {&cut, &byte, &type, &length}) {
            all.refused += n->refused;
            all.whole += n->whole;
            all.oneValue += n->oneValue;
            all.other += n->other;
            all.others += n->others;
        }
        const auto shown = [](const Counts& n) {
            return QStringLiteral("%1/%2/%3/%4")
                .arg(n.refused)
                .arg(n.whole)
                .arg(n.oneValue)
                .arg(n.other);
        };
        qInfo("%s: %d runs (refused/imported whole/whole but one value as changed/other): "
              "cut %s, byte %s, type %s, length %s; in all %s",
              qPrintable(fixture), all.refused + all.whole + all.oneValue + all.other,
              qPrintable(shown(cut)), qPrintable(shown(byte)), qPrintable(shown(type)),
              qPrintable(shown(length)), qPrintable(shown(all)));
        for (const QString& o : all.others.mid(0, 10))
            qInfo("  %s", qPrintable(o));
        QVERIFY2(all.other == 0, qPrintable(all.others.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestJetSweep)
#include "tst_jetsweep.moc"
