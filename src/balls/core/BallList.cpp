#include "balls/core/BallList.h"

#include "platform/core/Database.h"
#include "platform/core/StoredValue.h"

#include <QStringList>

namespace pinvora::balls {

using platform::leftChars;

namespace {

// Blanks only: an id never starts or ends with anything else that could be
// mistaken for padding.
QString trimBlanks(const QString& s) {
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && s.at(to - 1) == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QString ballItemText(const QString& id, const QString& name) {
    return leftChars(id + QStringLiteral("     "), 6) + QStringLiteral(": ") + name;
}

QString ballIdFromItem(const QString& itemText) {
    return trimBlanks(leftChars(itemText, 5));
}

QStringList ballListItems(platform::Database& db, const QString& noBallItem) {
    platform::Recordset rs = db.openRecordset(QStringLiteral("SELECT BowlID,BowlName FROM Bowl"));
    if (rs.RecordCount() == 0) {
        rs.Close();
        return {};
    }
    // Read everything first: a read that fails half-way leaves both lists
    // empty rather than holding part of the table.
    QStringList items{noBallItem};
    while (!rs.Eof()) {
        items << ballItemText(textOf(rs.field(QStringLiteral("BowlID"))),
                              textOf(rs.field(QStringLiteral("BowlName"))));
        rs.MoveNext();
    }
    rs.Close();
    return items;
}

} // namespace pinvora::balls
