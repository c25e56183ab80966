#pragma once
// The ball pick lists built from table Bowl, shared by the score sheet and
// the statistics window.

#include "balls/core/BallsMessages.h"

#include <QString>
#include <QStringList>

namespace pinvora::platform {
class Database;
}

namespace pinvora::balls {

// "B01" + "Storm" -> "B01   : Storm": the id padded with five blanks, cut
// to six characters, then ": " and the name.
QString ballItemText(const QString& id, const QString& name);

// The id an item stands for: its first five characters, trimmed.
QString ballIdFromItem(const QString& itemText);

// The items of a ball pick list from "SELECT BowlID,BowlName FROM Bowl": the
// no-ball item first (BallsMessages::sheetNoBall() or statsNoBall()), then one item per ball; none
// at all when the table is empty. Throws DbError when the query fails (nothing is half-read).
QStringList ballListItems(pinvora::platform::Database& db, const QString& noBallItem);

} // namespace pinvora::balls
