/*
 * Refills two combo boxes from one ballListItems() call, so both offer the same items.
 */
#include "balls/widgets/BallCombos.h"

#include <QComboBox>

namespace pinvora::balls {

void LoadBowlList(platform::Database& db, QComboBox* list1, QComboBox* list2,
                  const QString& noBallItem) {
    list1->clear();
    list2->clear();
    const QStringList items = ballListItems(db, noBallItem);
    if (items.isEmpty())
        return;
    list1->addItems(items);
    list2->addItems(items);
    // Adding items to an empty QComboBox selects the first one, so clear that.
    list1->setCurrentIndex(-1);
    list2->setCurrentIndex(-1);
}

} // namespace pinvora::balls
