#pragma once
// Shared between the database sources: the schema statements, the errors
// of a missing row or field, and a case-insensitive name lookup for result
// columns.

#include "platform/core/DbError.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/StoredValue.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <vector>

namespace pinvora::platform::detail {

// The version-0 tables (the fields that came with version 0).
QStringList createStatements();
// What the record format declares for a version (1 and on).
QStringList declaredStatements(int version);
// A column of a table made from its field's declaration.
QString columnSql(const FieldDef& f, bool notNull);
QString setVersionSql(int version);

// How long an operation waits for another program's lock before InUse.
constexpr int kBusyTimeoutMs = 2000;
// A connection name no other connection of this process has.
QString nextConnectionName();

// The errors of a record set without a current row, and of a field name
// that the result does not have.
inline DbError noCurrent() {
    return DbError(dberr::NoCurrentRecord, PlatformMessages::noCurrentRecord());
}

inline DbError notFound(const QString& name) {
    return DbError(dberr::ItemNotFound, PlatformMessages::noSuchField(name));
}

// Column positions of a result by name, case-insensitive.
class ColumnIndex {
public:
    ColumnIndex() = default;
    explicit ColumnIndex(const QSqlRecord& r) {
        for (int i = 0; i < r.count(); ++i) {
            names_ << r.fieldName(i);
            exact_.insert(r.fieldName(i), i);
            folded_.insert(r.fieldName(i).toLower(), i);
        }
    }
    int indexOf(const QString& name) const {
        auto it = exact_.constFind(name);
        if (it != exact_.constEnd())
            return *it;
        return folded_.value(name.toLower(), -1);
    }
    int count() const { return int(names_.size()); }
    const QString& name(int i) const { return names_[i]; }

private:
    QStringList names_;
    QHash<QString, int> exact_;
    QHash<QString, int> folded_;
};

} // namespace pinvora::platform::detail
