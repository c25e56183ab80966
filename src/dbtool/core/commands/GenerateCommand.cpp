// pinvora-db generate FILE --games N [--seed S] [--average N]: a new
// database file of made-up games of a bowler of that average.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/PlatformMessages.h"
#include "platform/core/RawScan.h"
#include "platform/core/ScoreInsert.h"
#include "records/core/GameGenerator.h"
#include "records/core/GameRecord.h"
#include "records/core/RecordsMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUuid>

#include <algorithm>
#include <array>
#include <csignal>
#include <limits>
#include <sqlite3.h>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

const QString kName = QStringLiteral("generate");

constexpr int kBatchRows = 50000; // rows per transaction

// ---- stopping on SIGTERM, SIGINT and SIGHUP

volatile std::sig_atomic_t stopAsked = 0;

extern "C" void askStop(int) {
    stopAsked = 1;
}

// A run stopped by a signal: nothing is left behind.
struct Stopped {};

// Catches the signals that end a program politely for as long as it lives,
// so that a run they stop removes its half-made file.
class StopSignals {
public:
    StopSignals() {
        stopAsked = 0;
        struct sigaction on {};
        on.sa_handler = askStop;
        sigemptyset(&on.sa_mask);
        for (size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &on, &old_[i]);
    }
    ~StopSignals() {
        for (size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &old_[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static void check() {
        if (stopAsked)
            throw Stopped{};
    }

private:
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};
    std::array<struct sigaction, 3> old_{};
};

// ---- statements on the connection's own handle, values bound directly

class Statement {
public:
    Statement(sqlite3* db, const QString& sql, const QString& context)
        : db_(db), context_(context) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt_, nullptr) !=
            SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // at: 1 for the first '?'.
    void bind(int at, int value) { check(sqlite3_bind_int(stmt_, at, value)); }
    void bind(int at, double value) { check(sqlite3_bind_double(stmt_, at, value)); }
    // Texts are bound with their terminating zero (a size of -1): bound by
    // size alone, SQLite copies each one to terminate it for the width checks.
    void bind(int at, const char* terminated) {
        check(sqlite3_bind_text(stmt_, at, terminated, -1, SQLITE_STATIC));
    }
    // A null text is stored as null; the generated texts hold no zero.
    void bind(int at, const QByteArray& utf8, bool null) {
        check(null ? sqlite3_bind_null(stmt_, at)
                   : sqlite3_bind_text(stmt_, at, utf8.constData(), -1, SQLITE_STATIC));
    }

    // Runs the insert; exactly one row must go in.
    void insertOne() {
        const int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        if (rc != SQLITE_DONE)
            fail();
        if (const int changed = sqlite3_changes(db_); changed != 1)
            throw DbError(platform::dberr::General,
                          platform::PlatformMessages::changedRows(changed));
    }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK)
            fail();
    }
    [[noreturn]] void fail() const {
        throw Database::errorFromSqlite(sqlite3_extended_errcode(db_),
                                        QString::fromUtf8(sqlite3_errmsg(db_)), context_);
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString context_;
};

// Each ball in a transaction of its own, as the tool has always written
// them: a file's bytes (its change counter among them) stay the same for a
// seed.
void insertBalls(Database& db, sqlite3* h) {
    Statement bowl(h,
                   QStringLiteral("INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, "
                                  "BowlOpt, BowlMaker) VALUES (?, ?, ?, ?, ?, ?)"),
                   QStringLiteral("Bowl"));
    for (const records::GeneratedBall& b : records::generatedBalls()) {
        const QByteArray texts[] = {b.id.toUtf8(), b.name.toUtf8(), b.shell.toUtf8(),
                                    b.opt.toUtf8(), b.maker.toUtf8()};
        bowl.bind(1, texts[0], b.id.isNull());
        bowl.bind(2, texts[1], b.name.isNull());
        bowl.bind(3, b.pound);
        bowl.bind(4, texts[2], b.shell.isNull());
        bowl.bind(5, texts[3], b.opt.isNull());
        bowl.bind(6, texts[4], b.maker.isNull());
        db.write([&] { bowl.insertOne(); });
    }
}

// Inserts the games of table Score one by one, every field of the record
// bound. The record is filled in place, so that its pin texts keep their
// buffers from game to game.
class GameInserter {
public:
    explicit GameInserter(Database& db)
        : insert_(db, QStringLiteral("Score")) {}

    void add(const records::GeneratedGame& g) {
        record_.key = {g.date, g.no};
        for (int k = 0; k < scoring::kRacks; ++k) {
            QString& text = record_.pins[size_t(k)];
            if (text.size() != scoring::kPins)
                text = QString(scoring::kPins, u'1');
            QChar* out = text.data();
            const scoring::Rack& rack = g.game.pins[size_t(k)];
            for (int p = 0; p < scoring::kPins; ++p) {
                if (rack[size_t(p)] < 1 || rack[size_t(p)] > 3)
                    throw DbError(platform::dberr::TypeMismatch,
                                  records::RecordsMessages::pinStateNotStorable(
                                      records::pinFieldName(k + 1), p + 1, rack[size_t(p)]));
                out[p] = QChar(u'0' + rack[size_t(p)]);
            }
        }
        record_.fouls = g.game.fouls;
        record_.gameScore = g.score;
        record_.handicap = g.handicap;
        record_.hdcpScore = g.total;
        record_.ball1Id = g.ball1;
        record_.ball2Id = g.ball2;
        record_.attribute = g.attribute;
        insert_.add(record_);
    }

private:
    platform::ScoreInsert insert_;
    records::GameRecord record_;
};

// The file is private until it is complete (it is removed on any failure),
// so it is built without a journal and without syncs, and synced once at
// the end.
void fillDatabase(Database& db, qint64 games, std::uint64_t seed,
                  records::GeneratorOptions options) {
    sqlite3* h = platform::sqliteHandle(db);
    if (sqlite3_exec(h, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        throw Database::errorFromSqlite(sqlite3_extended_errcode(h),
                                        QString::fromUtf8(sqlite3_errmsg(h)));
    insertBalls(db, h);
    GameInserter inserter(db);
    records::GameFeed gen(seed, games, options); // drawn on a thread beside the inserts
    qint64 made = 0;
    while (made < games) {
        db.write([&] {
            const qint64 batchEnd = std::min<qint64>(games, made + kBatchRows);
            for (; made < batchEnd; ++made) {
                StopSignals::check();
                checkMemory();
                inserter.add(gen.next());
            }
        });
    }
}

bool parseCount(const QString& text, qint64& value) {
    bool ok = false;
    value = text.toLongLong(&ok, 10);
    return ok && value >= 0 && !text.startsWith(QLatin1Char('+'));
}

// A whole number of pins within the averages the generator makes.
bool parseAverage(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok && !text.startsWith(QLatin1Char('+')) && value >= records::kMinAverage &&
           value <= records::kMaxAverage;
}

struct Request {
    QString path;
    std::optional<qint64> games;
    std::uint64_t seed = 1;
    records::GeneratorOptions options;
};

// The command line in the order typed; the first problem is returned.
std::optional<QString> readRequest(CommandLine& line, Request& r) {
    using Kind = CommandLine::Step::Kind;
    while (!line.atEnd()) {
        const CommandLine::Step s = line.next();
        if (s.kind == Kind::MissingValue)
            return DbToolMessages::needsValue(s.name);
        if (s.is("games")) {
            qint64 n = 0;
            if (!parseCount(s.value, n) || n > std::numeric_limits<qint32>::max())
                return DbToolMessages::gamesNotACount(s.value);
            r.games = n;
        } else if (s.is("seed")) {
            bool ok = false;
            r.seed = s.value.toULongLong(&ok, 10);
            if (!ok)
                return DbToolMessages::seedNotACount(s.value);
        } else if (s.is("average")) {
            int average = 0;
            if (!parseAverage(s.value, average))
                return DbToolMessages::averageOutOfRange(s.value);
            r.options.average = average;
        } else if (s.kind != Kind::Plain) {
            return DbToolMessages::unknownOption(s.text);
        } else if (r.path.isEmpty()) {
            r.path = s.text;
        } else {
            return DbToolMessages::oneFileExpected();
        }
    }
    if (r.path.isEmpty())
        return DbToolMessages::fileMissing();
    if (!r.games)
        return DbToolMessages::gamesMissing();
    return std::nullopt;
}

// A hidden name beside the file for building it.
QString buildingName(const QString& path) {
    const QFileInfo fi(path);
    return fi.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(fi.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces)));
}

// The finished file under its name, for good: synced, renamed (never over
// another file), and the folder synced.
void publish(const QString& tmp, const QString& path) {
    syncFile(tmp);
    if (!QFile::rename(tmp, path)) {
        if (QFileInfo::exists(path))
            throw DbError(platform::dberr::AlreadyExists,
                          platform::PlatformMessages::alreadyExists(path));
        throw DbError(platform::dberr::CannotOpenFile,
                      platform::PlatformMessages::cannotCreate(path));
    }
    syncFolderOf(path);
}

void build(const QString& tmp, const Request& r) {
    Database::create(tmp);
    {
        auto db = Database::open(tmp);
        fillDatabase(*db, *r.games, r.seed, r.options);
    }
    StopSignals::check();
    publish(tmp, r.path);
}

void removeBuilding(const QString& tmp) {
    QFile::remove(tmp);
    QFile::remove(tmp + QStringLiteral("-journal"));
}

ExitCode generate(const Request& r, Console& io) {
    if (QFileInfo::exists(r.path)) {
        io.err << DbToolMessages::alreadyExists(kName, r.path) << '\n';
        return ExitCode::Failed;
    }
    // Built under another name, so that a failure or a stop never leaves a
    // half-filled file under the name asked for.
    const QString tmp = buildingName(r.path);
    const StopSignals stopSignals;
    try {
        build(tmp, r);
    } catch (const DbError& e) {
        removeBuilding(tmp);
        throwIfOutOfMemory(e);
        io.err << DbToolMessages::fileProblem(kName, r.path, errorLine(e)) << '\n';
        return ExitCode::Failed;
    } catch (const Stopped&) {
        removeBuilding(tmp);
        io.err << DbToolMessages::fileProblem(kName, r.path, DbToolMessages::stopped()) << '\n';
        return ExitCode::Failed;
    } catch (...) {
        removeBuilding(tmp);
        throw;
    }
    io.out << DbToolMessages::generated(*r.games, r.path, r.seed) << '\n';
    return ExitCode::Ok;
}

} // namespace

Command generateCommand() {
    return {.name = kName,
            .usage = QStringLiteral("FILE {games} [{seed}] [{average}]"),
            .summary = DbToolMessages::generateSummary(),
            .options = {{.name = QStringLiteral("games"), .value = QStringLiteral("N")},
                        {.name = QStringLiteral("seed"), .value = QStringLiteral("S")},
                        {.name = QStringLiteral("average"), .value = QStringLiteral("N")}},
            .help = DbToolMessages::generateHelp,
            .read = reader(readRequest, generate)};
}

} // namespace pinvora::dbtool
