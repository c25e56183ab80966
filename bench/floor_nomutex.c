/* The floors of pinvora-db's steps, as one whole process each: the least
 * work each step must do, written straight on SQLite's C API, with the
 * connection opened SQLITE_OPEN_NOMUTEX as the program's own handle is (Qt's
 * SQLite driver opens it so): no mutex is taken on any call. Links SQLite
 * and the C library alone.
 *
 *   floor_nomutex [--mutex] STEP ARGS...
 *
 * --mutex opens the connection with SQLite's default (serialised) mutex
 * instead, for a comparison with the floors of earlier tables.
 *
 *   stats FILE SQL [t:TEXT|r:REAL...]
 *       the statistics' query, every row's twelve pin texts counted into a
 *       bare pin tally, the scores summed; the fifteen figures printed.
 *   read FILE SQL [t:TEXT|r:REAL...]
 *       every column of every row read once, each as the step reads it
 *       (a text as its bytes, anything else as an integer); the row count
 *       printed. report --json (the analysis' 28 columns in key order) and
 *       the analysis pass of 集計 are on it.
 *   racks FILE SQL RACKSQL [t:TEXT|r:REAL...]
 *       "read" of SQL (the games, in key order, with columns gamedate and
 *       gameno) and beside it of RACKSQL (the rack rows in key
 *       order from the first game's date, bound to its '?'), the two joined
 *       by key as they go, every column of both read once; report --json
 *       of a file with rack rows is on it.
 *   verify FILE SQL
 *       PRAGMA integrity_check(3), then "read" of SQL.
 *   export FILE SQL TEXTCOLS OUT
 *       the rows as CSV, byte for byte as pinvora-db export writes them
 *       (the header, CRLF, RFC 4180 quoting, a "'" before a text column's
 *       value that a spreadsheet would take for a formula), written
 *       through one buffer to OUT.part, synced, renamed to OUT and the
 *       folder synced. TEXTCOLS: "1" or "0" per column, text or not.
 *   generate EMPTY OUT GAMES
 *       EMPTY's bytes (a file made by "pinvora-db create") copied to
 *       OUT.part; journal and syncs off; GAMES rows of Score inserted with
 *       bound values through one prepared INSERT, 50,000 to a transaction,
 *       keys in order; synced, renamed to OUT, the folder synced.
 *   book FILE CODE
 *       the league book's rows (date, number, score, handicap of the
 *       league's games in key order) summed night by night.
 *   import FILE CSV KINDS
 *       the CSV (after its header) read with one buffer, quotes undone;
 *       every number parsed in place and range-checked for its field,
 *       texts bound by length; one prepared INSERT in one transaction.
 *       KINDS: one letter per column, t (text), s (16-bit), i (32-bit),
 *       r (real).
 */

#include <sqlite3.h>

#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int g_mutex = 0;

static int fail(sqlite3 *db, const char *what) {
    fprintf(stderr, "floor_nomutex: %s: %s\n", what, db ? sqlite3_errmsg(db) : strerror(errno));
    return 1;
}

static int openDb(const char *path, int flags, sqlite3 **db) {
    flags |= g_mutex ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX;
    return sqlite3_open_v2(path, db, flags, NULL);
}

/* A prepared statement with its values ("t:TEXT" or "r:REAL") bound. */
static int prepare(sqlite3 *db, const char *sql, int argc, char **argv, sqlite3_stmt **st) {
    if (sqlite3_prepare_v2(db, sql, -1, st, NULL) != SQLITE_OK)
        return fail(db, "prepare");
    for (int i = 0; i < argc; ++i) {
        const char *v = argv[i];
        const int rc = strncmp(v, "r:", 2) == 0
                           ? sqlite3_bind_double(*st, i + 1, atof(v + 2))
                           : sqlite3_bind_text(*st, i + 1, v + 2, -1, SQLITE_STATIC);
        if (rc != SQLITE_OK)
            return fail(db, "bind");
    }
    return 0;
}

/* ------------------------------------------------------------- stats */

/* The least pin tally the statistics need (as bench/BareTally.h). */
struct Tally {
    int64_t firstRacks, secondRacks;
    int64_t firstDown[10], secondDown[10];
};

static int strike(const unsigned char *r, int n) {
    return n == 10 && memcmp(r, "2222222222", 10) == 0;
}

static void allDown(struct Tally *t) {
    ++t->firstRacks;
    for (int p = 0; p < 10; ++p)
        ++t->firstDown[p];
}

static void balls(struct Tally *t, const unsigned char *r, int n, int second) {
    ++t->firstRacks;
    t->secondRacks += second;
    for (int p = 0; p < n && p < 10; ++p) {
        t->firstDown[p] += r[p] == '2';
        if (second)
            t->secondDown[p] += r[p] == '3';
    }
}

static void tallyGame(struct Tally *t, const unsigned char *const *r, const int *n) {
    for (int i = 0; i < 9; ++i) {
        if (strike(r[i], n[i]))
            allDown(t);
        else
            balls(t, r[i], n[i], 1);
    }
    if (!strike(r[9], n[9])) {
        int standing = 0;
        for (int p = 0; p < n[9] && p < 10; ++p)
            standing += r[9][p] == '1';
        balls(t, r[9], n[9], 1);
        if (standing == 0)
            balls(t, r[10], n[10], 0);
        return;
    }
    allDown(t);
    if (!strike(r[10], n[10])) {
        balls(t, r[10], n[10], 1);
        return;
    }
    allDown(t);
    balls(t, r[11], n[11], 0);
}

static int stats(int argc, char **argv) {
    if (argc < 2)
        return 2;
    sqlite3 *db = NULL;
    sqlite3_stmt *st = NULL;
    if (openDb(argv[0], SQLITE_OPEN_READONLY, &db) != SQLITE_OK)
        return fail(db, "open");
    if (prepare(db, argv[1], argc - 2, argv + 2, &st))
        return 1;
    struct Tally t;
    memset(&t, 0, sizeof t);
    const unsigned char *racks[12];
    int sizes[12];
    long long games = 0, pins = 0, hdcp = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        int null = 0;
        for (int c = 0; c < 14 && !null; ++c)
            null = sqlite3_column_type(st, c) == SQLITE_NULL;
        if (null)
            continue;
        for (int c = 0; c < 12; ++c) {
            racks[c] = sqlite3_column_text(st, c);
            sizes[c] = sqlite3_column_bytes(st, c);
        }
        tallyGame(&t, racks, sizes);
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
    printf("%lld\n%lld\n%.2f\n%lld\n%.2f\n", games, pins, (double)pins / (double)games, hdcp,
           (double)hdcp / (double)games);
    for (int p = 0; p < 10; ++p) {
        const double first = t.firstRacks ? (double)t.firstDown[p] / (double)t.firstRacks : 0;
        const int64_t stood = t.firstRacks - t.firstDown[p];
        const double second =
            stood ? (double)t.secondDown[p] / (double)stood * (1.0 - first) : 0.0;
        printf("%6.2f%%%6.2f%% %6.2f%% \n", 100 * first, 100 * second, 100 * (first + second));
    }
    return 0;
}

/* ------------------------------------------------------------- read, verify */

/* Every column of every row once: a text as its bytes, else an integer. */
static int scanRows(sqlite3 *db, sqlite3_stmt *st, long long *rows, long long *touched) {
    const int columns = sqlite3_column_count(st);
    int64_t sink = 0;
    int rc;
    *rows = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
                const unsigned char *p = sqlite3_column_text(st, c);
                const int n = sqlite3_column_bytes(st, c);
                sink += n ? p[n - 1] : 0;
            } else {
                sink += sqlite3_column_int64(st, c);
            }
        ++*rows;
    }
    if (rc != SQLITE_DONE)
        return fail(db, "step");
    *touched = (long long)sink;
    return 0;
}

static int readStep(int argc, char **argv, int check) {
    if (argc < 2)
        return 2;
    sqlite3 *db = NULL;
    sqlite3_stmt *st = NULL;
    if (openDb(argv[0], SQLITE_OPEN_READONLY, &db) != SQLITE_OK)
        return fail(db, "open");
    if (check) {
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(3)", -1, &st, NULL) != SQLITE_OK)
            return fail(db, "prepare");
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (strcmp((const char *)sqlite3_column_text(st, 0), "ok") != 0)
                return fail(db, "integrity_check");
        if (rc != SQLITE_DONE)
            return fail(db, "integrity_check");
        sqlite3_finalize(st);
    }
    if (prepare(db, argv[1], argc - 2, argv + 2, &st))
        return 1;
    long long rows = 0, touched = 0;
    if (scanRows(db, st, &rows, &touched))
        return 1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    printf("%lld rows (%lld)\n", rows, touched);
    return rows ? 0 : 3;
}

/* One row's every column read once, into *sink. */
static void touchRow(sqlite3_stmt *st, int columns, int64_t *sink) {
    for (int c = 0; c < columns; ++c)
        if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
            const unsigned char *p = sqlite3_column_text(st, c);
            const int n = sqlite3_column_bytes(st, c);
            *sink += n ? p[n - 1] : 0;
        } else {
            *sink += sqlite3_column_int64(st, c);
        }
}

/* The games and their rack rows, both in key order, joined as they go. */
static int racksStep(int argc, char **argv) {
    if (argc < 3)
        return 2;
    sqlite3 *db = NULL;
    sqlite3_stmt *games = NULL, *racks = NULL;
    if (openDb(argv[0], SQLITE_OPEN_READONLY, &db) != SQLITE_OK)
        return fail(db, "open");
    if (prepare(db, argv[1], argc - 3, argv + 3, &games))
        return 1;
    const int gameColumns = sqlite3_column_count(games);
    int dateColumn = -1, noColumn = -1;
    for (int c = 0; c < gameColumns; ++c) {
        if (strcmp(sqlite3_column_name(games, c), "gamedate") == 0)
            dateColumn = c;
        if (strcmp(sqlite3_column_name(games, c), "gameno") == 0)
            noColumn = c;
    }
    if (dateColumn < 0 || noColumn < 0)
        return 2;
    int64_t sink = 0;
    long long rows = 0, rackRows = 0;
    int rc, rackRc = SQLITE_DONE;
    while ((rc = sqlite3_step(games)) == SQLITE_ROW) {
        touchRow(games, gameColumns, &sink);
        ++rows;
        const char *date = (const char *)sqlite3_column_text(games, dateColumn);
        const int dateBytes = sqlite3_column_bytes(games, dateColumn);
        const int64_t no = sqlite3_column_int64(games, noColumn);
        if (!racks) {
            if (sqlite3_prepare_v2(db, argv[2], -1, &racks, NULL) != SQLITE_OK ||
                sqlite3_bind_text(racks, 1, date, dateBytes, SQLITE_TRANSIENT) != SQLITE_OK)
                return fail(db, "prepare");
            rackRc = sqlite3_step(racks);
        }
        while (rackRc == SQLITE_ROW) {
            const char *rackDate = (const char *)sqlite3_column_text(racks, 0);
            const int rackBytes = sqlite3_column_bytes(racks, 0);
            const int common = rackBytes < dateBytes ? rackBytes : dateBytes;
            int order = memcmp(rackDate, date, (size_t)common);
            if (order == 0)
                order = rackBytes - dateBytes;
            const int64_t rackNo = sqlite3_column_int64(racks, 1);
            if (order > 0 || (order == 0 && rackNo > no))
                break;
            if (order == 0 && rackNo == no) {
                touchRow(racks, sqlite3_column_count(racks), &sink);
                ++rackRows;
            }
            rackRc = sqlite3_step(racks);
        }
        if (rackRc != SQLITE_ROW && rackRc != SQLITE_DONE)
            return fail(db, "step");
    }
    if (rc != SQLITE_DONE)
        return fail(db, "step");
    sqlite3_finalize(racks);
    sqlite3_finalize(games);
    sqlite3_close(db);
    printf("%lld rows, %lld rack rows (%lld)\n", rows, rackRows, (long long)sink);
    return rows ? 0 : 3;
}

/* ------------------------------------------------------------- files */

/* out: the file synced, renamed from its .part, the folder synced. */
static int publish(int fd, const char *part, const char *out) {
    if (fsync(fd) != 0 || close(fd) != 0 || rename(part, out) != 0)
        return fail(NULL, out);
    char folder[4096];
    snprintf(folder, sizeof folder, "%s", out);
    const int dir = open(dirname(folder), O_RDONLY | O_DIRECTORY);
    if (dir < 0 || fsync(dir) != 0)
        return fail(NULL, "folder");
    close(dir);
    return 0;
}

struct Out {
    int fd;
    char *buf;
    size_t used, size;
};

static int flushOut(struct Out *o) {
    size_t at = 0;
    while (at < o->used) {
        const ssize_t n = write(o->fd, o->buf + at, o->used - at);
        if (n <= 0)
            return fail(NULL, "write");
        at += (size_t)n;
    }
    o->used = 0;
    return 0;
}

static void put(struct Out *o, const void *p, size_t n) {
    memcpy(o->buf + o->used, p, n);
    o->used += n;
}

/* One CSV field, quoted when it holds a comma, a quote or a line break;
 * mark: a "'" before it. */
static void putField(struct Out *o, const unsigned char *p, size_t n, int first, int mark) {
    if (!first)
        o->buf[o->used++] = ',';
    int quote = 0;
    for (size_t i = 0; i < n && !quote; ++i)
        quote = p[i] == ',' || p[i] == '"' || p[i] == '\r' || p[i] == '\n';
    if (!quote && !mark) {
        put(o, p, n);
        return;
    }
    if (quote)
        o->buf[o->used++] = '"';
    if (mark)
        o->buf[o->used++] = '\'';
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == '"')
            o->buf[o->used++] = '"';
        o->buf[o->used++] = (char)p[i];
    }
    if (quote)
        o->buf[o->used++] = '"';
}

static int formula(unsigned char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r' || c == '\'';
}

static int exportStep(int argc, char **argv) {
    if (argc != 4)
        return 2;
    const char *textCols = argv[2], *out = argv[3];
    sqlite3 *db = NULL;
    sqlite3_stmt *st = NULL;
    if (openDb(argv[0], SQLITE_OPEN_READONLY, &db) != SQLITE_OK)
        return fail(db, "open");
    if (prepare(db, argv[1], 0, NULL, &st))
        return 1;
    const int columns = sqlite3_column_count(st);
    if ((int)strlen(textCols) != columns)
        return 2;
    char part[4096];
    snprintf(part, sizeof part, "%s.part", out);
    struct Out o = {open(part, O_WRONLY | O_CREAT | O_EXCL, 0644), NULL, 0, 1 << 20};
    if (o.fd < 0)
        return fail(NULL, part);
    o.buf = malloc(o.size + 65536 * 2);
    for (int c = 0; c < columns; ++c) {
        const char *name = sqlite3_column_name(st, c);
        putField(&o, (const unsigned char *)name, strlen(name), c == 0, 0);
    }
    put(&o, "\r\n", 2);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const unsigned char *p = sqlite3_column_text(st, c);
            const size_t n = (size_t)sqlite3_column_bytes(st, c);
            putField(&o, p, n, c == 0, textCols[c] == '1' && n && formula(p[0]));
        }
        put(&o, "\r\n", 2);
        if (o.used >= o.size && flushOut(&o))
            return 1;
    }
    if (rc != SQLITE_DONE)
        return fail(db, "step");
    if (flushOut(&o) || publish(o.fd, part, out))
        return 1;
    free(o.buf);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return 0;
}

/* ------------------------------------------------------------- generate */

static int copyFile(const char *from, int to) {
    const int in = open(from, O_RDONLY);
    if (in < 0)
        return fail(NULL, from);
    char buf[65536];
    ssize_t n;
    while ((n = read(in, buf, sizeof buf)) > 0)
        if (write(to, buf, (size_t)n) != n)
            return fail(NULL, "write");
    close(in);
    return n < 0 ? fail(NULL, from) : 0;
}

static uint64_t g_rng = 88172645463325252ull;

static uint64_t nextRandom(void) {
    g_rng ^= g_rng << 13;
    g_rng ^= g_rng >> 7;
    g_rng ^= g_rng << 17;
    return g_rng;
}

#define SCORE_COLUMNS                                                                       \
    "gamedate,gameno,F1pin,F2pin,F3pin,F4pin,F5pin,F6pin,F7pin,F8pin,F9pin,F10pin,F11pin,"  \
    "F12pin,F1Foul,F2Foul,F3Foul,F4Foul,F5Foul,F6Foul,F7Foul,F8Foul,F9Foul,F10Foul,"        \
    "F11Foul,F12Foul,GameScore,gameHDCP,hdcpScore,BowlOption1,BowlOption2,OptFlag2"

static int generate(int argc, char **argv) {
    if (argc != 3)
        return 2;
    const char *out = argv[1];
    const long long games = atoll(argv[2]);
    char part[4096];
    snprintf(part, sizeof part, "%s.part", out);
    const int fd = open(part, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 || copyFile(argv[0], fd) || close(fd) != 0)
        return 1;
    sqlite3 *db = NULL;
    sqlite3_stmt *st = NULL;
    if (openDb(part, SQLITE_OPEN_READWRITE, &db) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", NULL, NULL,
                     NULL) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "INSERT INTO Score (" SCORE_COLUMNS
                           ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                           "?,?,?)",
                           -1, &st, NULL) != SQLITE_OK)
        return fail(db, "prepare");
    /* Days in order, the same number of games each, as many days as the
     * generator makes at most (about 4,000). */
    const long long perDay = games / 4000 > 0 ? games / 4000 : 1;
    char date[11] = "", pins[12][11] = {""};
    int y = 1995, m = 1, d = 1, no = 0;
    long long made = 0;
    while (made < games) {
        if (sqlite3_exec(db, "BEGIN", NULL, NULL, NULL) != SQLITE_OK)
            return fail(db, "begin");
        const long long end = made + 50000 < games ? made + 50000 : games;
        for (; made < end; ++made) {
            if (no == perDay) {
                no = 0;
                if (++d > 28) {
                    d = 1;
                    if (++m > 12) {
                        m = 1;
                        ++y;
                    }
                }
            }
            date[0] = (char)('0' + y / 1000);
            date[1] = (char)('0' + y / 100 % 10);
            date[2] = (char)('0' + y / 10 % 10);
            date[3] = (char)('0' + y % 10);
            date[4] = date[7] = '/';
            date[5] = (char)('0' + m / 10);
            date[6] = (char)('0' + m % 10);
            date[8] = (char)('0' + d / 10);
            date[9] = (char)('0' + d % 10);
            sqlite3_bind_text(st, 1, date, -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 2, ++no);
            const uint64_t bits = nextRandom();
            for (int k = 0; k < 12; ++k) {
                for (int p = 0; p < 10; ++p)
                    pins[k][p] = (char)('1' + ((bits >> ((k * 10 + p) % 60)) % 3));
                sqlite3_bind_text(st, 3 + k, pins[k], -1, SQLITE_STATIC);
                sqlite3_bind_int(st, 15 + k, 0);
            }
            const int score = (int)(bits % 301);
            sqlite3_bind_int(st, 27, score);
            sqlite3_bind_int(st, 28, 0);
            sqlite3_bind_int(st, 29, score);
            sqlite3_bind_text(st, 30, "B01", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 31, "B02", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 32, "LEAG", -1, SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE || sqlite3_changes(db) != 1)
                return fail(db, "insert");
            sqlite3_reset(st);
        }
        if (sqlite3_exec(db, "COMMIT", NULL, NULL, NULL) != SQLITE_OK)
            return fail(db, "commit");
    }
    sqlite3_finalize(st);
    if (sqlite3_close(db) != SQLITE_OK)
        return fail(db, "close");
    const int sync = open(part, O_RDONLY);
    return sync < 0 ? fail(NULL, part) : publish(sync, part, out);
}

/* ------------------------------------------------------------- book */

static int book(int argc, char **argv) {
    if (argc != 2)
        return 2;
    sqlite3 *db = NULL;
    sqlite3_stmt *st = NULL;
    if (openDb(argv[0], SQLITE_OPEN_READONLY, &db) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "SELECT gamedate, gameno, GameScore, gameHDCP FROM Score "
                           "WHERE trim(OptFlag2, char(32, 9, 10, 11, 12, 13)) = ? "
                           "ORDER BY gamedate, gameno",
                           -1, &st, NULL) != SQLITE_OK ||
        sqlite3_bind_text(st, 1, argv[1], -1, SQLITE_STATIC) != SQLITE_OK)
        return fail(db, "prepare");
    long long games = 0, pins = 0, nights = 0, handicaps = 0;
    char night[64] = "";
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char *date = (const char *)sqlite3_column_text(st, 0);
        if (date && strcmp(night, date) != 0) {
            snprintf(night, sizeof night, "%s", date);
            ++nights;
        }
        games += sqlite3_column_int(st, 1) > 0;
        pins += sqlite3_column_int(st, 2);
        handicaps += sqlite3_column_int(st, 3);
    }
    if (rc != SQLITE_DONE)
        return fail(db, "step");
    printf("%lld nights, %lld games, %lld pins, %lld handicap\n", nights, games, pins, handicaps);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return 0;
}

/* ------------------------------------------------------------- import */

/* The CSV read through one buffer: a record's fields unquoted in place. */
struct Csv {
    int fd;
    char *buf;
    size_t at, end, size;
    int eof;
};

static int fillCsv(struct Csv *c) {
    memmove(c->buf, c->buf + c->at, c->end - c->at);
    c->end -= c->at;
    c->at = 0;
    while (!c->eof && c->end < c->size) {
        const ssize_t n = read(c->fd, c->buf + c->end, c->size - c->end);
        if (n < 0)
            return -1;
        if (n == 0)
            c->eof = 1;
        c->end += (size_t)n;
    }
    return 0;
}

/* The next record: its fields' starts and lengths; 0 at the end, -1 on a
 * malformed record. */
static int nextRecord(struct Csv *c, char **field, int *len, int max, int *count) {
    if (c->end - c->at < 65536 && fillCsv(c) < 0)
        return -1;
    if (c->at >= c->end)
        return 0;
    char *p = c->buf + c->at, *const stop = c->buf + c->end;
    int n = 0;
    for (;;) {
        if (n == max)
            return -1;
        char *w = p;
        field[n] = p;
        if (p < stop && *p == '"') {
            for (++p;; ++p) {
                if (p >= stop)
                    return -1;
                if (*p == '"') {
                    if (p + 1 < stop && p[1] == '"') {
                        *w++ = '"';
                        ++p;
                        continue;
                    }
                    ++p;
                    break;
                }
                *w++ = *p;
            }
        } else {
            while (p < stop && *p != ',' && *p != '\r' && *p != '\n')
                ++p;
            w = p;
        }
        len[n] = (int)(w - field[n]);
        ++n;
        if (p < stop && *p == ',') {
            ++p;
            continue;
        }
        if (p < stop && *p == '\r')
            ++p;
        if (p < stop && *p == '\n')
            ++p;
        break;
    }
    c->at = (size_t)(p - c->buf);
    *count = n;
    return 1;
}

/* A whole number in [lo, hi], parsed in place. */
static int parseWhole(const char *p, int n, long long lo, long long hi, long long *v) {
    int i = 0, minus = 0;
    if (n > 0 && (p[0] == '-' || p[0] == '+')) {
        minus = p[0] == '-';
        i = 1;
    }
    if (i == n || n - i > 18)
        return 0;
    long long x = 0;
    for (; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return 0;
        x = x * 10 + (p[i] - '0');
    }
    x = minus ? -x : x;
    *v = x;
    return x >= lo && x <= hi;
}

static int import(int argc, char **argv) {
    if (argc != 3)
        return 2;
    const char *kinds = argv[2];
    const int columns = (int)strlen(kinds);
    sqlite3 *db = NULL;
    sqlite3_stmt *st = NULL;
    char sql[4096];
    int at = snprintf(sql, sizeof sql, "INSERT INTO Score (" SCORE_COLUMNS ") VALUES (");
    for (int c = 0; c < columns; ++c)
        at += snprintf(sql + at, sizeof sql - (size_t)at, c ? ",?" : "?");
    snprintf(sql + at, sizeof sql - (size_t)at, ")");
    if (openDb(argv[0], SQLITE_OPEN_READWRITE, &db) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN", NULL, NULL, NULL) != SQLITE_OK ||
        sqlite3_prepare_v2(db, sql, -1, &st, NULL) != SQLITE_OK)
        return fail(db, "prepare");
    struct Csv csv = {open(argv[1], O_RDONLY), NULL, 0, 0, 1 << 20, 0};
    if (csv.fd < 0)
        return fail(NULL, argv[1]);
    csv.buf = malloc(csv.size);
    char *field[64];
    int len[64], count = 0, r;
    long long rows = 0;
    r = nextRecord(&csv, field, len, 64, &count); /* the header */
    while (r > 0 && (r = nextRecord(&csv, field, len, 64, &count)) > 0) {
        if (count != columns) {
            fprintf(stderr, "floor_nomutex: record %lld: %d fields\n", rows + 2, count);
            return 1;
        }
        for (int c = 0; c < columns; ++c) {
            const char *p = field[c];
            const int n = len[c];
            int rc;
            long long v = 0;
            if (n == 0) {
                rc = sqlite3_bind_null(st, c + 1);
            } else if (kinds[c] == 't') {
                /* export's "'" before a formula-like text comes off */
                const int skip = p[0] == '\'';
                rc = sqlite3_bind_text(st, c + 1, p + skip, n - skip, SQLITE_STATIC);
            } else if (kinds[c] == 'r') {
                char tmp[64];
                if (n >= (int)sizeof tmp)
                    return 1;
                memcpy(tmp, p, (size_t)n);
                tmp[n] = 0;
                char *e;
                const double x = strtod(tmp, &e);
                if (*e)
                    return fprintf(stderr, "floor_nomutex: not a number\n"), 1;
                rc = sqlite3_bind_double(st, c + 1, x);
            } else {
                const long long lo = kinds[c] == 's' ? -32768 : -2147483647LL - 1;
                const long long hi = kinds[c] == 's' ? 32767 : 2147483647LL;
                if (!parseWhole(p, n, lo, hi, &v)) {
                    fprintf(stderr, "floor_nomutex: record %lld column %d out of range\n",
                            rows + 2, c + 1);
                    return 1;
                }
                rc = sqlite3_bind_int64(st, c + 1, v);
            }
            if (rc != SQLITE_OK)
                return fail(db, "bind");
        }
        if (sqlite3_step(st) != SQLITE_DONE || sqlite3_changes(db) != 1)
            return fail(db, "insert");
        sqlite3_reset(st);
        ++rows;
    }
    if (r < 0)
        return fprintf(stderr, "floor_nomutex: malformed CSV\n"), 1;
    sqlite3_finalize(st);
    if (sqlite3_exec(db, "COMMIT", NULL, NULL, NULL) != SQLITE_OK)
        return fail(db, "commit");
    sqlite3_close(db);
    free(csv.buf);
    close(csv.fd);
    printf("%lld\n", rows);
    return 0;
}

int main(int argc, char **argv) {
    int a = 1;
    if (a < argc && strcmp(argv[a], "--mutex") == 0) {
        g_mutex = 1;
        ++a;
    }
    if (a >= argc) {
        fprintf(stderr, "usage: floor_nomutex [--mutex] stats|read|racks|verify|export|generate|book|"
                        "import ARGS...\n");
        return 2;
    }
    const char *step = argv[a];
    char **rest = argv + a + 1;
    const int n = argc - a - 1;
    if (strcmp(step, "stats") == 0)
        return stats(n, rest);
    if (strcmp(step, "racks") == 0)
        return racksStep(n, rest);
    if (strcmp(step, "read") == 0)
        return readStep(n, rest, 0);
    if (strcmp(step, "verify") == 0)
        return readStep(n, rest, 1);
    if (strcmp(step, "export") == 0)
        return exportStep(n, rest);
    if (strcmp(step, "generate") == 0)
        return generate(n, rest);
    if (strcmp(step, "book") == 0)
        return book(n, rest);
    if (strcmp(step, "import") == 0)
        return import(n, rest);
    fprintf(stderr, "floor_nomutex: no step %s\n", step);
    return 2;
}
