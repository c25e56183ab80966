/*
 * Lets the user edit table Bowl in a grid and writes the waiting changes itself, one SQL statement
 * per changed row, inside a single transaction. select() keeps a copy of the values in read_;
 * updates and deletions name their row by comparing every field with that copy, so a ball changed
 * by another program is refused instead of overwritten. pending() works out the changes from the
 * grid, and save() reads the table again once they are committed. Rows from loadedRows_ on have no
 * entry in read_: they are new balls and the blank line at the end.
 */
#include "balls/core/BowlModel.h"

#include "balls/core/BallsMessages.h"
#include "balls/core/DecimalText.h"
#include "platform/core/Database.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/StoredValue.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace pinvora::balls {

using platform::Database;

// Captions are held as functions and called when a header is drawn, so they follow the language in
// force then. Entry 2 has to stay the weight, as the constructor relies on it.
const std::array<BowlColumn, 6>& bowlColumns() {
    static const std::array<BowlColumn, 6> columns = {{
        {QStringLiteral("BowlID"), &BallsMessages::idCaption, 945, false},
        {QStringLiteral("BowlName"), &BallsMessages::nameCaption, 2175, false},
        {QStringLiteral("BowlPound"), &BallsMessages::weightCaption, 945, true},
        {QStringLiteral("BowlShell"), &BallsMessages::shellCaption, 1005, false},
        {QStringLiteral("BowlOpt"), &BallsMessages::attributeCaption, 885, false},
        {QStringLiteral("BowlMaker"), &BallsMessages::makerCaption, 2085, false},
    }};
    return columns;
}

// An empty cell is valid and means no weight, which differs from 0. "１４" gives 14, "-0" gives
// plain 0, and "14 lb" is refused.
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
    // A run of digits too long for a double passes the pattern but is caught here.
    if (!ok || !std::isfinite(v))
        return {};
    if (v == 0)
        v = 0; // no "-0.00"
    return {true, v};
}

// Returns the reason for a refusal, or an empty string when the id may be stored. Blanks around an
// id would be lost in the pick lists: " B1" becomes an item from which ballIdFromItem() gets "B1",
// which is another id.
QString idRefusal(const QString& typed) {
    if (typed.isEmpty())
        return {};
    const QLatin1Char blank(' ');
    // Tested first, because an id made of blanks alone would also match the test for blanks around
    // it.
    if (typed.count(blank) == typed.size())
        return BallsMessages::idBlanksOnly();
    if (typed.startsWith(blank) || typed.endsWith(blank))
        return BallsMessages::idBlanksAround();
    return {};
}

// A value that cannot be taken as a number is shown as stored rather than hidden.
QString weightText(const QVariant& stored) {
    if (stored.isNull())
        return {};
    const std::optional<double> v = platform::realFromStored(stored);
    return v ? QString::fromStdString(decimalText(*v, 2)) : stored.toString();
}

// The database is kept by reference and used for every save, so it must outlive the model.
BowlModel::BowlModel(platform::Database& db, QObject* parent)
    : QSqlTableModel(parent, db.connection()), db_(db) {
    setEditStrategy(OnManualSubmit);
    setTable(QStringLiteral("Bowl"));
    for (size_t i = 0; i < shown_.size(); ++i)
        shown_[i] = fieldIndex(bowlColumns()[i].field);
    poundColumn_ = shown_[2];
}

void BowlModel::load() {
    // No fields at all means setTable() did not find the table, which gets its own error instead
    // of that of a failed query.
    if (record().isEmpty())
        throw platform::DbError(platform::dberr::TableNotFound, BallsMessages::noBowlTable());
    if (!select())
        throw Database::errorFrom(lastError(), BallsMessages::readingBowl());
}

bool BowlModel::select() {
    deleting_.clear();
    if (!QSqlTableModel::select())
        return false;
    // All of it: new balls are appended after the last row read, which only
    // works once there is nothing left to fetch.
    while (canFetchMore())
        fetchMore();
    if (lastError().isValid())
        return false;
    // Counted before the blank line is added, so that read_ covers exactly the rows that came from
    // the file.
    loadedRows_ = rowCount();
    // These values are the base for asRead(). They must be taken now, while no cell has been
    // edited.
    read_.assign(size_t(loadedRows_), {});
    for (int r = 0; r < loadedRows_; ++r)
        for (int c = 0; c < columnCount(); ++c)
            read_[size_t(r)].push_back(QSqlTableModel::data(index(r, c), Qt::EditRole));
    ensureNewLine();
    return true;
}

bool BowlModel::rowBlank(int row) const {
    for (int c = 0; c < columnCount(); ++c)
        if (!QSqlTableModel::data(index(row, c), Qt::EditRole).isNull())
            return false;
    return true;
}

// All conditions are needed: a ball just typed is last but not blank, and an empty record from the
// file is blank but was loaded.
bool BowlModel::isNewLine(int row) const {
    return row >= 0 && row == rowCount() - 1 && row >= loadedRows_ && rowBlank(row);
}

void BowlModel::ensureNewLine() {
    if (isNewLine(rowCount() - 1))
        return;
    insertRows(rowCount(), 1);
}

// Gives the null the type of its column instead of an untyped one.
QVariant BowlModel::typedNull(int column) const {
    return QVariant(record().field(column).metaType());
}

// Compares the grid with what was read and lists the changes by ascending row. An Insert has at
// least one column, since blank rows are skipped, and so has an Update, since untouched rows are
// dropped; statementFor() needs this to build valid SQL. A Delete has none.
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
            if ((p.kind == Pending::Insert && !v.isNull()) ||
                (p.kind == Pending::Update && isDirty(i)))
                p.columns << c;
        }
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

namespace {

// Writes a name as an SQL identifier, doubling quotes inside it: a"b becomes "a""b".
QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

// Every field of the row as it was read: a ball that another program has
// changed or removed since matches no row and is left alone.
QString BowlModel::asRead(int row, QVariantList& params) const {
    // IS is used rather than = because it also matches null with null; with =, a ball lacking a
    // maker could not be found again. The values are appended in the order of the question marks.
    QStringList same;
    const QSqlRecord fields = record();
    for (int c = 0; c < fields.count(); ++c) {
        same << quoted(fields.fieldName(c)) + QStringLiteral(" IS ?");
        params << read_[size_t(row)][size_t(c)];
    }
    return same.join(QStringLiteral(" AND "));
}

// Builds the statement and fills params in step with its placeholders: new values first, then
// those of the WHERE part. A changed weight gives UPDATE Bowl SET "BowlPound" = ? WHERE "BowlID"
// IS ? AND so on through all fields. For a Delete the loop adds nothing, so params holds the old
// values alone.
QString BowlModel::statementFor(const Pending& p, QVariantList& params) const {
    const QSqlRecord fields = record();
    QStringList names;
    for (int c : p.columns) {
        const QVariant& v = p.values[c];
        // Text that fails the check stops the save before its statement is prepared.
        if (v.typeId() == QMetaType::QString && !platform::isValidText(v.toString()))
            throw platform::DbError(platform::dberr::TypeMismatch,
                                    platform::PlatformMessages::invalidText(fields.fieldName(c)));
        names << quoted(fields.fieldName(c));
        params << v;
    }
    switch (p.kind) {
    case Pending::Insert:
        return QStringLiteral("INSERT INTO Bowl (%1) VALUES (%2)")
            .arg(names.join(QStringLiteral(", ")),
                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    case Pending::Update:
        // The separator carries the " = ?" of every name but the last, which gets its own before
        // WHERE.
        return QStringLiteral("UPDATE Bowl SET ") + names.join(QStringLiteral(" = ?, ")) +
               QStringLiteral(" = ? WHERE ") + asRead(p.row, params);
    case Pending::Delete:
        break;
    }
    return QStringLiteral("DELETE FROM Bowl WHERE ") + asRead(p.row, params);
}

// Each statement has to change exactly one row. None means the ball is no longer as it was read;
// two can happen when the table holds identical records, and then the error undoes both.
void BowlModel::write(const Pending& p) {
    QVariantList params;
    QSqlQuery q = db_.prepare(statementFor(p, params));
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    const int changed = db_.run(q, BallsMessages::savingBalls());
    if (changed == 1)
        return;
    if (changed == 0 && p.kind != Pending::Insert) {
        // The id as read, because the one in the grid may be the very edit being saved.
        const QVariant id = read_[size_t(p.row)][size_t(shown_[kIdColumn])];
        throw platform::DbError(platform::dberr::ChangedByOther,
                                BallsMessages::changedElsewhere(id.toString()));
    }
    throw platform::DbError(platform::dberr::General,
                            platform::PlatformMessages::changedRows(changed));
}

void BowlModel::save() {
    // The row numbers in this list stay right during the writing, as nothing touches the model
    // until all of it is committed.
    const std::vector<Pending> changes = pending();
    if (changes.empty())
        return;
    // Each change is written straight from what the grid holds; the model's
    // own bookkeeping is left alone until the commit went through, so that
    // a failure anywhere (a row, or the commit) rolls every change back and
    // leaves it waiting exactly as it was, without reading the file again
    // (which may be what fails).
    refusedRow_ = -1;
    db_.write([&] {
        for (const Pending& p : changes) {
            try {
                write(p);
            } catch (const platform::DbError&) {
                // Notes the row for the caller and passes the error on, so that the transaction
                // fails too. After a failed commit the value stays -1, as no single row is to
                // blame.
                refusedRow_ = p.row;
                throw;
            }
        }
    });
    // Show the file as it now is.
    if (!select())
        throw Database::errorFrom(lastError(), BallsMessages::readingBowl());
}

// Works downwards from the highest row, since dropping an unsaved ball renumbers those below it.
// With rows 5 and 7 unsaved, taking 7 first leaves 5 where it was.
void BowlModel::removeBalls(const QList<int>& rows) {
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int r : sorted) {
        if (r < 0 || r >= rowCount() || isNewLine(r))
            continue;
        if (!QSqlTableModel::removeRows(r, 1))
            continue;
        // A loaded row remains in place until the save; the mark makes pending() report a Delete
        // for it.
        if (r < loadedRows_)
            deleting_.insert(r);
    }
    ensureNewLine();
}

// The marks must go along with the edits, or pending() would still list rows that have been
// restored.
void BowlModel::discardChanges() {
    revertAll();
    deleting_.clear();
    ensureNewLine();
}

// Gives weights in their shortest exact form, "15" where the grid shows "15.00". setData()
// compares typed text with this, so the rounded display does not count as an edit.
QString BowlModel::editText(const QModelIndex& index) const {
    const QVariant v = QSqlTableModel::data(index, Qt::EditRole);
    if (v.isNull())
        return {};
    if (index.column() == poundColumn_ && platform::storedAsNumber(v))
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    return v.toString();
}

QVariant BowlModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment side = index.column() == poundColumn_ ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(int(side | Qt::AlignVCenter));
    }
    // Rounding is for display alone; the edit role passes on the stored value, which saving
    // depends on.
    if (role == Qt::DisplayRole && index.column() == poundColumn_)
        return weightText(QSqlTableModel::data(index, Qt::EditRole));
    return QSqlTableModel::data(index, role);
}

QVariant BowlModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        for (size_t i = 0; i < shown_.size(); ++i)
            if (shown_[i] == section && section >= 0)
                return bowlColumns()[i].caption();
    return QSqlTableModel::headerData(section, orientation, role);
}

// A refused entry leaves the cell as it was and is reported through inputRefused() along with the
// typed text.
bool BowlModel::setData(const QModelIndex& index, const QVariant& value, int role) {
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
            emit inputRefused(index, typed, BallsMessages::weightNotNumber());
            return false;
        }
        v = w.value ? QVariant(*w.value) : typedNull(index.column());
    } else {
        if (index.column() == shown_[kIdColumn]) {
            const QString refusal = idRefusal(typed);
            if (!refusal.isEmpty()) {
                emit inputRefused(index, typed, refusal);
                return false;
            }
        }
        // Cleared text is stored as null, not as an empty string; rowBlank() would not see the row
        // as blank otherwise.
        v = typed.isEmpty() ? typedNull(index.column()) : QVariant(typed);
    }

    // Has to be known before the write fills the row. The first value typed into the blank line
    // makes it a ball, and a fresh line is then added below.
    const bool startsBall = isNewLine(index.row());
    if (!QSqlTableModel::setData(index, v, role))
        return false;
    if (startsBall)
        ensureNewLine();
    return true;
}

// A record without any value counts as done with no INSERT, so a blank line does not become an
// empty ball when the base class submits inserted rows.
bool BowlModel::insertRowIntoTable(const QSqlRecord& values) {
    for (int i = 0; i < values.count(); ++i)
        if (!values.isNull(i))
            return QSqlTableModel::insertRowIntoTable(values);
    return true;
}

} // namespace pinvora::balls
