/*
 * Keeps edits to table Bowl in a grid until save() writes them in one transaction. Rows below
 * loadedRows_ are the records last read, rows from there on are balls typed since, and a blank
 * last line waits for the next one. Typed text goes through setData(), which turns it into a
 * number, text or null. When a save fails, the transaction is rolled back, the table is read
 * again, and the snapshot taken by pending() is laid over it by reapply(), so the user's changes
 * are still waiting.
 */
#include "balls/BowlModel.h"

#include "platform/Database.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace pinvora::balls {

using platform::Database;

// The order matters: the constructor fills shown_ in parallel with this list and takes entry 2 as
// the weight column.
const std::array<BowlColumn, 6>& bowlColumns() {
    static const std::array<BowlColumn, 6> columns = {{
        {QStringLiteral("BowlID"), QStringLiteral("ボールID"), 945, false},
        {QStringLiteral("BowlName"), QStringLiteral("ボール名"), 2175, false},
        {QStringLiteral("BowlPound"), QStringLiteral("重量"), 945, true},
        {QStringLiteral("BowlShell"), QStringLiteral("シェル材質"), 1005, false},
        {QStringLiteral("BowlOpt"), QStringLiteral("属性"), 885, false},
        {QStringLiteral("BowlMaker"), QStringLiteral("メーカ名"), 2085, false},
    }};
    return columns;
}

// Tells three outcomes apart: refused, valid without a value (the cell becomes null), and valid
// with a number. "１２．５" is normalised to "12.5" and gives 12.5, while "12,5" is refused.
WeightInput parseWeight(const QString& typed) {
    // Full-width digits and point (typed with the input method on) count as
    // the plain ones; a comma is never a decimal point here.
    const QString t = typed.normalized(QString::NormalizationForm_KC).trimmed();
    if (t.isEmpty())
        return {true, std::nullopt};
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!number.match(t).hasMatch())
        return {};
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return {};
    if (v == 0)
        v = 0; // no "-0.00"
    return {true, v};
}

// A stored 15 shows as "15.00". Text that is no number is shown as it stands, so the user can see
// what the file holds.
QString weightText(const QVariant& stored) {
    if (stored.isNull())
        return {};
    bool ok = false;
    const double v = stored.toDouble(&ok);
    return ok ? QString::number(v, 'f', 2) : stored.toString();
}

// With manual submit, edits stay in the model until submitAll(). fieldIndex() gives -1 for a
// column the table lacks, so entries of shown_ may be negative.
BowlModel::BowlModel(const QSqlDatabase& db, QObject* parent) : QSqlTableModel(parent, db) {
    setEditStrategy(OnManualSubmit);
    setTable(QStringLiteral("Bowl"));
    for (size_t i = 0; i < shown_.size(); ++i)
        shown_[i] = fieldIndex(bowlColumns()[i].field);
    poundColumn_ = shown_[2];
}

// setTable() leaves the record empty when it finds no such table, which lets a missing table be
// reported apart from a failed read.
void BowlModel::load() {
    if (record().isEmpty())
        throw platform::DbError(platform::dberr::TableNotFound,
                                QStringLiteral("The table 'Bowl' was not found in the database file."));
    if (!select())
        throw Database::errorFrom(lastError(), QStringLiteral("Reading table Bowl"));
}

bool BowlModel::select() {
    // Also runs at the end of every successful submitAll().
    deleting_.clear();
    if (!QSqlTableModel::select())
        return false;
    // All of it: new balls are appended after the last row read, which only
    // works once there is nothing left to fetch.
    while (canFetchMore())
        fetchMore();
    if (lastError().isValid())
        return false;
    // Must be set before the new line is added: isNewLine() accepts only rows at or past this
    // count.
    loadedRows_ = rowCount();
    ensureNewLine();
    return true;
}

// Reads like select() but throws on failure and adds no blank line. reapply() appends the unsaved
// balls first and the blank line after them, so that it stays last.
void BowlModel::reload() {
    deleting_.clear();
    if (!QSqlTableModel::select())
        throw Database::errorFrom(lastError(), QStringLiteral("Reading table Bowl"));
    while (canFetchMore())
        fetchMore();
    if (lastError().isValid())
        throw Database::errorFrom(lastError(), QStringLiteral("Reading table Bowl"));
    loadedRows_ = rowCount();
}

// Blank means null in every column. setData() stores emptied cells as null, so a typed row whose
// cells are all cleared counts as blank again.
bool BowlModel::rowBlank(int row) const {
    for (int c = 0; c < columnCount(); ++c)
        if (!QSqlTableModel::data(index(row, c), Qt::EditRole).isNull())
            return false;
    return true;
}

// A record from the file that is null throughout is not the new line, because it lies below
// loadedRows_.
bool BowlModel::isNewLine(int row) const {
    return row >= 0 && row == rowCount() - 1 && row >= loadedRows_ && rowBlank(row);
}

// Can be called at any time without piling up blank lines. In an empty table the row asked about
// is -1, which is no new line, so one is inserted.
void BowlModel::ensureNewLine() {
    if (isNewLine(rowCount() - 1))
        return;
    insertRows(rowCount(), 1);
}

QVariant BowlModel::typedNull(int column) const { return QVariant(record().field(column).metaType()); }

// Takes a snapshot of the waiting changes in row order. All values of a row are kept, but columns
// lists just those to write: the non-null ones of a new ball, the edited ones of a loaded one.
// With three loaded rows, a new weight in row 1 gives an Update with one column, and a ball typed
// in row 3 gives an Insert.
std::vector<BowlModel::Pending> BowlModel::pending() const {
    std::vector<Pending> out;
    const int columns = columnCount();
    for (int r = 0; r < rowCount(); ++r) {
        Pending p{Pending::Update, r, {}, {}};
        if (r >= loadedRows_) {
            if (rowBlank(r))
                continue;
            p.kind = Pending::Insert;
        } else if (deleting_.contains(r)) {
            p.kind = Pending::Delete;
        }
        for (int c = 0; c < columns; ++c) {
            const QModelIndex i = index(r, c);
            const QVariant v = QSqlTableModel::data(i, Qt::EditRole);
            p.values << v;
            if ((p.kind == Pending::Insert && !v.isNull()) || (p.kind == Pending::Update && isDirty(i)))
                p.columns << c;
        }
        // A loaded row without edits ends up as an Update with no columns and is dropped.
        if (p.kind != Pending::Update || !p.columns.isEmpty())
            out.push_back(std::move(p));
    }
    return out;
}

QList<int> BowlModel::pendingRows() const {
    QList<int> rows;
    for (const Pending& p : pending())
        rows << p.row;
    return rows;
}

// Returns where each change went, from old row to new. New balls are appended one after another
// and blank rows are not in the snapshot, so they can move up: with three loaded rows, a ball
// typed in row 4 below an emptied row 3 comes back as row 3.
QHash<int, int> BowlModel::reapply(const std::vector<Pending>& changes) {
    QHash<int, int> moved;
    for (const Pending& p : changes) {
        switch (p.kind) {
        case Pending::Update:
            // The table may come back shorter than it was; a change whose row is beyond its end
            // gets no entry in the map.
            if (p.row < loadedRows_) {
                for (int c : p.columns)
                    QSqlTableModel::setData(index(p.row, c), p.values[c], Qt::EditRole);
                moved.insert(p.row, p.row);
            }
            break;
        case Pending::Delete:
            if (p.row < loadedRows_ && QSqlTableModel::removeRows(p.row, 1)) {
                deleting_.insert(p.row);
                moved.insert(p.row, p.row);
            }
            break;
        case Pending::Insert: {
            const int r = rowCount();
            if (insertRows(r, 1)) {
                for (int c : p.columns)
                    QSqlTableModel::setData(index(r, c), p.values[c], Qt::EditRole);
                moved.insert(p.row, r);
            }
            break;
        }
        }
    }
    ensureNewLine();
    return moved;
}

void BowlModel::save() {
    const std::vector<Pending> before = pending();
    if (before.empty())
        return;
    QSqlDatabase db = database();
    if (!db.transaction())
        throw Database::errorFrom(db.lastError(), QStringLiteral("Starting to save the balls"));

    refusedRow_ = -1;
    QSqlError failure;
    int refused = -1;
    bool ok = submitAll();
    if (!ok) {
        // Taken at once, because the rollback and the new read can replace the model's error.
        failure = lastError();
        // submitAll() goes in row order and stops at the refused row: the
        // rows before it no longer count as changed.
        for (const Pending& p : before) {
            for (int c = 0; c < columnCount() && refused < 0; ++c)
                if (isDirty(index(p.row, c)))
                    refused = p.row;
            if (refused >= 0)
                break;
        }
    } else if (!db.commit()) {
        ok = false;
        failure = db.lastError();
    }
    if (ok)
        return;

    // Has to come before reload(), so that the read shows the table without the half-done save.
    db.rollback();
    // submitAll() counts the rows it got through as written, and a failed
    // commit comes after the model has been refilled: show the file as it
    // is now and put the changes back on top, still waiting.
    reload();
    // After a failed commit refused is still -1, which the map does not contain, so no row is
    // named.
    refusedRow_ = reapply(before).value(refused, -1);
    throw Database::errorFrom(failure, QStringLiteral("Saving the balls"));
}

// Goes from the bottom up because an unsaved row vanishes at once and shifts those below it:
// removing 6 and then 4 leaves 4 in place. Duplicates are dropped, or the second pass would take
// the row that moved up.
void BowlModel::removeBalls(const QList<int>& rows) {
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int r : sorted) {
        if (r < 0 || r >= rowCount() || isNewLine(r))
            continue;
        if (!QSqlTableModel::removeRows(r, 1))
            continue;
        // Loaded rows stay in the grid, marked until the save; unsaved ones are gone already and
        // need no mark.
        if (r < loadedRows_)
            deleting_.insert(r);
    }
    ensureNewLine();
}

// revertAll() also takes away the inserted rows, the blank line among them, so a new one is
// needed.
void BowlModel::discardChanges() {
    revertAll();
    deleting_.clear();
    ensureNewLine();
}

// The text an editor compares against. A weight keeps all its digits here: 14.256 shows as "14.26"
// but is edited as "14.256", so leaving the cell untouched does not round it.
QString BowlModel::editText(const QModelIndex& index) const {
    const QVariant v = QSqlTableModel::data(index, Qt::EditRole);
    if (v.isNull())
        return {};
    if (index.column() == poundColumn_) {
        const int type = v.typeId();
        if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::LongLong ||
            type == QMetaType::Int || type == QMetaType::ULongLong || type == QMetaType::UInt)
            return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    return v.toString();
}

QVariant BowlModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment side = index.column() == poundColumn_ ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(int(side | Qt::AlignVCenter));
    }
    if (role == Qt::DisplayRole && index.column() == poundColumn_)
        return weightText(QSqlTableModel::data(index, Qt::EditRole));
    return QSqlTableModel::data(index, role);
}

QVariant BowlModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The check on section keeps a missing column, held as -1 in shown_, from matching.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        for (size_t i = 0; i < shown_.size(); ++i)
            if (shown_[i] == section && section >= 0)
                return bowlColumns()[i].caption;
    return QSqlTableModel::headerData(section, orientation, role);
}

bool BowlModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only strings count as typed input; other values and roles go to the base model unchecked.
    if (role != Qt::EditRole || !index.isValid() || value.typeId() != QMetaType::QString)
        return QSqlTableModel::setData(index, value, role);

    const QString typed = value.toString();
    // Leaving a cell as it was changes nothing, even where the file holds
    // something this register would not accept as typed.
    if (typed == editText(index))
        return true;

    QVariant v;
    if (index.column() == poundColumn_) {
        const WeightInput w = parseWeight(typed);
        if (!w.valid) {
            emit inputRefused(index, typed, kWeightNotNumber);
            return false;
        }
        v = w.value ? QVariant(*w.value) : typedNull(index.column());
    } else {
        v = typed.isEmpty() ? typedNull(index.column()) : QVariant(typed);
    }

    // Asked before the value is stored, since afterwards the row is no longer blank.
    const bool startsBall = isNewLine(index.row());
    if (!QSqlTableModel::setData(index, v, role))
        return false;
    if (startsBall)
        ensureNewLine();
    return true;
}

// submitAll() also offers the blank line for insertion. Reporting success without an INSERT keeps
// it out of the table and lets the save go on.
bool BowlModel::insertRowIntoTable(const QSqlRecord& values) {
    for (int i = 0; i < values.count(); ++i)
        if (!values.isNull(i))
            return QSqlTableModel::insertRowIntoTable(values);
    return true;
}

} // namespace pinvora::balls
