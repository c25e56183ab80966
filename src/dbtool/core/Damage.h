#pragma once
// The check for damage that verify runs first and restore runs on a backup:
// SQLite's integrity check, the index against its table included.

namespace pinvora::platform {
class Database;
}

namespace pinvora::dbtool {

// Throws DbError (Corrupt, the problems found) when db is damaged. A value
// that breaks a column's rule is a problem of its game, not damage.
void checkIntact(platform::Database& db);

} // namespace pinvora::dbtool
