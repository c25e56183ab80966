#pragma once
// Every failure of the database layer is a DbError: a number and a
// description. Numbers follow the well-known engine numbers that the windows
// rely on; the description keeps SQLite's own message where there is one.

#include <QString>
#include <exception>

namespace pinvora::platform {

namespace dberr {
constexpr int InvalidUseOfNull = 94;  // a required field holds no value
constexpr int TypeMismatch = 13;      // a stored text cannot be read as the number it must be
constexpr int Overflow = 6;           // a number outside its 16/32-bit range
constexpr int FileNotFound = 3024;    // the database file does not exist
constexpr int NoCurrentRecord = 3021; // a move, read or edit with no current record
constexpr int DuplicateKey = 3022;    // the write would duplicate a unique key
constexpr int CannotOpenFile = 3051;  // the file exists but cannot be opened (a folder, no access)
constexpr int ReadOnly = 3027;        // the database or the file is read-only
constexpr int DiskFull = 3026;        // not enough space on the disk
constexpr int InUse = 3218;           // another program holds the file (lock wait ran out)
constexpr int TableNotFound = 3078;   // table Score or Bowl missing
constexpr int IndexNotFound = 3800;   // index DateNo missing (or another name given)
constexpr int NotADatabase = 3343;    // not a database file this program can use (also a Jet file)
constexpr int Corrupt = 3049;         // the database file is damaged
constexpr int General = 3146;         // any other engine failure; the description says what
constexpr int InvalidArgument = 3001; // e.g. a Seek comparison other than = < <= > >=
constexpr int NotEditing = 3020;      // Update or a field write without AddNew or Edit
constexpr int FieldTooSmall = 3163;   // a text longer than its field
constexpr int RecordDeleted = 3167;   // the current record was removed by another program
constexpr int AlreadyExists = 3204;   // create: the file is already there
constexpr int ItemNotFound = 3265;    // no field (column) of that name
constexpr int NullNotAllowed = 3314;  // a required field left without a value
constexpr int ZeroLength = 3315;      // a field that may not hold an empty text
constexpr int ValidationRule = 3317;  // a value the table's rules refuse
constexpr int IoError = 3043;         // disk or network error while reading or writing
constexpr int ChangedByOther = 3197;  // another program changed the record since it was read
constexpr int NewerFile = 3041;       // the file is of a newer version than this program knows
} // namespace dberr

class DbError : public std::exception {
public:
    DbError(int number, QString description);
    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    // How an error box shows it: the description, a blank and the number.
    QString text() const;
    const char* what() const noexcept override { return what_.constData(); }

private:
    int number_;
    QString description_;
    QByteArray what_;
};

} // namespace pinvora::platform
