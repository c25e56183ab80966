/*
 * Runs SQLite's integrity check on an open database and throws one Corrupt error that joins the
 * problems found, leaving out rows that report broken column rules.
 */
#include "dbtool/core/Damage.h"

#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/RawScan.h"

#include <QStringList>

namespace pinvora::dbtool {

using platform::RawScan;

void checkIntact(platform::Database& db) {
    // integrity_check would otherwise report rows that fail a CHECK rule as well.
    RawScan(db, QStringLiteral("PRAGMA ignore_check_constraints = ON")).next();
    QStringList found;
    {
        RawScan check(db, QStringLiteral("PRAGMA integrity_check(3)"));
        while (check.next()) {
            const QString line = QString::fromUtf8(check.text(0));
            // A sound file gives the one row "ok"; a null in a NOT NULL column is reported even
            // while CHECK rules are ignored.
            if (line != QLatin1String("ok") && !line.startsWith(QLatin1String("NULL value in ")))
                found << line;
        }
    }
    RawScan(db, QStringLiteral("PRAGMA ignore_check_constraints = OFF")).next();
    // Pages that could not be read for want of memory are no damage.
    checkMemory();
    if (!found.isEmpty())
        throw platform::DbError(platform::dberr::Corrupt,
                                DbToolMessages::damaged(found.join(QStringLiteral("; "))));
}

} // namespace pinvora::dbtool
