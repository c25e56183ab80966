#pragma once
// The ball pick lists built from table Bowl, shared by the score sheet and
// the statistics window.

#include <QString>

class QComboBox;

namespace pinvora::platform {
class Database;
}

namespace pinvora::balls {

inline const QString kSheetNoBall = QStringLiteral("      :NoData");
inline const QString kStatsNoBall = QStringLiteral("      :NoUse");

// "B01" + "Storm" -> "B01   : Storm": the id padded with five blanks, cut
// to six characters, then ": " and the name.
QString ballItemText(const QString& id, const QString& name);

// The id an item stands for: its first five characters, trimmed.
QString ballIdFromItem(const QString& itemText);

// Fills both lists from "SELECT BowlID,BowlName FROM Bowl": the no-ball item
// first, then one item per ball; both stay empty when the table is. No item
// is selected afterwards. Throws DbError when the query fails.
void LoadBowlList(pinvora::platform::Database& db, QComboBox* list1, QComboBox* list2,
                  const QString& noBallItem);

} // namespace pinvora::balls
