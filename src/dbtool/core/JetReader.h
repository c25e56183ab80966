#pragma once
// Reading the tables of a Microsoft Jet (.mdb) file, Jet 3 or Jet 4, the
// format of the program's older engine, through Debian's libmdb. Only this
// unit sees libmdb; texts arrive as Qt strings (Jet 3 texts decoded with
// the file's code page), numbers as numbers.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "format/core/RecordFields.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace pinvora::dbtool {

// A Jet file that cannot be read; the text says why (for the user).
class JetError : public std::runtime_error {
public:
    explicit JetError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

class JetReader {
public:
    // Opens the file read-only and reads its catalog. Throws JetError.
    explicit JetReader(const QString& path);
    ~JetReader();
    JetReader(const JetReader&) = delete;
    JetReader& operator=(const JetReader&) = delete;

    int jetVersion() const; // 3 or 4 (later Access formats read as 4)

    // The table's name as the file spells it; empty when there is none
    // (names match without regard to case).
    QString tableName(const QString& name) const;

    // Every row of a table, in the file's order: the field names first, then
    // each row's values in the same order (a text as QString, a whole number
    // as qint64, any other number as double; an empty text and a null alike
    // as null). Throws JetError.
    //
    // A damaged table is refused, before or after its rows reach row: a
    // column that fieldOf names a field of the program's and whose type (or
    // length) cannot hold it, fewer or more rows read than the table's definition declares,
    // or any warning libmdb gives while it reads (it would skip or misread
    // what it warns about). The caller then keeps nothing it was given.
    using RowHandler = std::function<void(const QVariantList& values)>;
    using FieldOf = std::function<const records::FieldDef*(QStringView columnName)>;
    QStringList readTable(const QString& table, const FieldOf& fieldOf, const RowHandler& row);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace pinvora::dbtool
