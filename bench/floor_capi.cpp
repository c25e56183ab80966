// The C API floor of the statistics, as a whole process: the calculation's
// query through SQLite's C API and a bare pin tally (BareTally.h, none of the
// program's code), the fifteen lines printed. Links SQLite alone (no Qt).
// Opened without SQLite's mutex, as the program's own connection is.
//
//   floor_capi FILE SQL [VALUE...]   each VALUE "t:TEXT" or "r:REAL"

#include "BareTally.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Returns the exit code for main to pass on: 1 for a SQLite error, beside 2 for wrong usage and 3
// for no games. The handle can be null when opening fails for lack of memory.
int fail(sqlite3* db, const char* what) {
    std::fprintf(stderr, "floor_capi: %s: %s\n", what, db ? sqlite3_errmsg(db) : "?");
    return 1;
}

// The text is fetched before its length, so that the length is that of the UTF-8 form. The view
// points into SQLite's memory and must be used before the next step.
std::string_view textOf(sqlite3_stmt* st, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(st, column)))
             : std::string_view();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: floor_capi FILE SQL [t:TEXT|r:REAL...]\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        return fail(db, "open");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, argv[2], -1, &st, nullptr) != SQLITE_OK)
        return fail(db, "prepare");
    for (int i = 3; i < argc; ++i) {
        const std::string v = argv[i];
        const int rc = v.rfind("r:", 0) == 0
                           ? sqlite3_bind_double(st, i - 2, std::atof(v.c_str() + 2))
                           : sqlite3_bind_text(st, i - 2, v.c_str() + 2, -1, SQLITE_TRANSIENT);
        if (rc != SQLITE_OK)
            return fail(db, "bind");
    }
    bench::BareTally tally;
    std::array<std::string_view, 12> racks;
    long long games = 0, pins = 0, hdcp = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        bool null = false;
        for (int c = 0; c < 14 && !null; ++c)
            null = sqlite3_column_type(st, c) == SQLITE_NULL;
        if (null)
            continue;
        for (int c = 0; c < 12; ++c)
            racks[std::size_t(c)] = textOf(st, c);
        tally.game(racks);
        pins += sqlite3_column_int64(st, 12);
        hdcp += sqlite3_column_int64(st, 13);
        ++games;
    }
    if (rc != SQLITE_DONE)
        return fail(db, "step");
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (games == 0)
        return 3;
    std::printf("%lld\n%lld\n%.2f\n%lld\n%.2f\n", games, pins, double(pins) / double(games),
                hdcp, double(hdcp) / double(games));
    for (std::size_t p = 0; p < 10; ++p) {
        const double first = tally.firstRate(p), second = tally.secondRate(p);
        std::printf("%6.2f%%%6.2f%% %6.2f%% \n", 100 * first, 100 * second,
                    100 * (first + second));
    }
    return 0;
}
