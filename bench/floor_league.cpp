// The C API floor of the league book, as a whole process: the book's rows
// (date, number, score, handicap of the league's games in date and number
// order) read through SQLite's C API and summed night by night, one line
// printed. Links SQLite alone (no Qt). Opened without SQLite's mutex, as
// the program's own connection is.
//
//   floor_league FILE CODE

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: floor_league FILE CODE\n");
        return 2;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "SELECT gamedate, gameno, GameScore, gameHDCP FROM Score "
                           "WHERE trim(OptFlag2, char(32, 9, 10, 11, 12, 13)) = ? "
                           "ORDER BY gamedate, gameno",
                           -1, &st, nullptr) != SQLITE_OK ||
        sqlite3_bind_text(st, 1, argv[2], -1, SQLITE_TRANSIENT) != SQLITE_OK) {
        std::fprintf(stderr, "floor_league: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    long long games = 0, pins = 0, nights = 0, handicaps = 0;
    std::string night;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* date = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (date && night != date) {
            night = date;
            ++nights;
        }
        games += sqlite3_column_int(st, 1) > 0;
        pins += sqlite3_column_int(st, 2);
        handicaps += sqlite3_column_int(st, 3);
    }
    if (rc != SQLITE_DONE)
        return 1;
    std::printf("%lld nights, %lld games, %lld pins, %lld handicap\n", nights, games, pins,
                handicaps);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return 0;
}
