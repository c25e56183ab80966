#pragma once
// The ball pick lists of the score sheet and the statistics window, filled
// from table Bowl.

#include "balls/core/BallList.h"

class QComboBox;

namespace pinvora::balls {

// Fills both lists with ballListItems(): both stay empty when the table is.
// No item is selected afterwards. Throws DbError when the query fails; the
// lists are then empty.
void LoadBowlList(pinvora::platform::Database& db, QComboBox* list1, QComboBox* list2,
                  const QString& noBallItem);

} // namespace pinvora::balls
