#pragma once
// Table Bowl as the ball register's grid edits it: the rows of the file plus
// changes not yet written, a blank line at the end that takes a new ball,
// the weight shown with two decimals, and saving in a transaction that
// either writes every waiting change or none.

#include <QSet>
#include <QSqlTableModel>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace pinvora::platform {
class Database;
}

namespace pinvora::balls {

// One column of the register, in the order the grid shows them.
struct BowlColumn {
    QString field;
    QString (*caption)(); // from BallsMessages
    int widthTwips;
    bool alignRight;
};
const std::array<BowlColumn, 6>& bowlColumns();

// The register's columns by their place in bowlColumns().
enum BowlColumnIndex : int {
    kIdColumn = 0,
    kNameColumn,
    kWeightColumn,
    kShellColumn,
    kAttributeColumn,
    kMakerColumn,
};

// Why a typed ball id is refused (BallsMessages), or an empty text when it is
// taken (an empty box included: the file decides whether a ball may lack an
// id). Lists and games know a ball by its id trimmed of blanks, so an id of
// blanks alone would read as "no ball", and blanks around an id would keep
// the games' ball from matching it.
QString idRefusal(const QString& typed);

// A weight as typed: blanks around it and full-width digits are fine; an
// empty box is no weight (null); anything else that is not a plain decimal
// number ("1,5", "abc", "12kg") is refused.
struct WeightInput {
    bool valid = false;
    std::optional<double> value; // empty: no weight
};
WeightInput parseWeight(const QString& typed);

// "15.00": a stored weight with two decimals, rounded as every fixed-point
// text of the program (DecimalText.h: 14.995 gives "15.00"); null gives "";
// a value that is not a number (a file from elsewhere) is shown as it is.
QString weightText(const QVariant& stored);

class BowlModel : public QSqlTableModel {
    Q_OBJECT
public:
    // Works on the file's own connection; saving goes through its write().
    explicit BowlModel(platform::Database& db, QObject* parent = nullptr);

    // Reads table Bowl. Throws DbError when it cannot.
    void load();

    // Model column of the register's column i (a BowlColumnIndex), or -1
    // when the file's table lacks that field.
    int shownColumn(int i) const { return shown_[size_t(i)]; }

    // The blank line after the last ball: typing into it starts a new ball.
    int newLine() const { return rowCount() - 1; }
    bool isNewLine(int row) const;

    // Rows whose changes are not written yet (a changed, new or deleted ball),
    // in row order. The blank line is never one of them.
    QList<int> pendingRows() const;
    bool hasPendingChanges() const { return !pendingRows().isEmpty(); }

    // Writes every waiting change in one transaction. When the file refuses
    // any of it, nothing is written, the changes stay waiting as they were,
    // and a DbError says why. A changed or deleted ball is written only
    // while the file still holds it as it was read: when another program
    // has changed or removed it since, the save is refused (ChangedByOther)
    // and neither program's edit is lost.
    void save();
    // The row whose change the file refused at the last failed save(), or -1
    // when it cannot be told (the commit itself failed).
    int refusedRow() const { return refusedRow_; }

    // Marks balls for deletion (written by the next save); a new ball not yet
    // written just goes. The blank line stays.
    void removeBalls(const QList<int>& rows);

    // Drops every waiting change.
    void discardChanges();

    // What an editor on the cell starts with: the weight as a plain number
    // ("15", "15.125"), other fields as text.
    QString editText(const QModelIndex& index) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Takes text as typed: an empty box becomes null, the weight must be a
    // number and the id free of surrounding blanks (otherwise inputRefused
    // and false).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

public slots:
    bool select() override;

signals:
    void inputRefused(const QModelIndex& index, const QString& typed, const QString& reason);

protected:
    // A new line left blank writes nothing.
    bool insertRowIntoTable(const QSqlRecord& values) override;

private:
    struct Pending {
        enum Kind { Update, Insert, Delete } kind;
        int row;
        QVariantList values;
        QList<int> columns; // changed (Update) or filled (Insert)
    };
    std::vector<Pending> pending() const;
    // Writes one change to the table: exactly one row, or a DbError.
    void write(const Pending& p);
    QString statementFor(const Pending& p, QVariantList& params) const;
    QString asRead(int row, QVariantList& params) const;
    void ensureNewLine();
    bool rowBlank(int row) const;
    QVariant typedNull(int column) const;

    platform::Database& db_;
    std::array<int, 6> shown_{};
    int poundColumn_ = -1;
    int loadedRows_ = 0;             // rows read from the file; new balls follow them
    std::vector<QVariantList> read_; // those rows' fields as read
    QSet<int> deleting_;             // rows marked for deletion
    int refusedRow_ = -1;
};

} // namespace pinvora::balls
