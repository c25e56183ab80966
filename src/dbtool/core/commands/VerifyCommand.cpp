// pinvora-db verify FILE: the file checked for damage, then every stored
// game, its scores against the scoring's, and every text of the file.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "league/core/LeagueStore.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/RawScan.h"
#include "platform/core/StoredValue.h"
#include "records/core/GameRecord.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <memory>
#include <string>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;
using platform::RawScan;

namespace {

const QString kName = QStringLiteral("verify");

// ---- damage

// SQLite's integrity check, without the column constraints: a value that
// breaks one is a problem of its game, reported with it, not damage.
void checkIntact(Database& db) {
    RawScan(db, QStringLiteral("PRAGMA ignore_check_constraints = ON")).next();
    QStringList found;
    {
        RawScan check(db, QStringLiteral("PRAGMA integrity_check(3)"));
        while (check.next()) {
            const QString line = QString::fromUtf8(check.text(0));
            if (line != QLatin1String("ok") && !line.startsWith(QLatin1String("NULL value in ")))
                found << line;
        }
    }
    RawScan(db, QStringLiteral("PRAGMA ignore_check_constraints = OFF")).next();
    // Pages that could not be read for want of memory are no damage.
    checkMemory();
    if (!found.isEmpty())
        throw DbError(platform::dberr::Corrupt,
                      DbToolMessages::damaged(found.join(QStringLiteral("; "))));
}

// ---- texts

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong
// form, no surrogate, nothing past U+10FFFF.
bool validUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char c = *p++;
        if (c < 0x80)
            continue;
        int more = 0;
        unsigned lo = 0x80, hi = 0xBF; // the range of the first continuation byte
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (end - p < more || *p < lo || *p > hi)
            return false;
        for (int i = 1; i < more; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += more;
    }
    return true;
}

QString quoted(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QStringList columnsOf(Database& db, const QString& table) {
    QStringList cols;
    RawScan info(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
    while (info.next())
        cols << QString::fromUtf8(info.text(1));
    return cols;
}

// ---- the games

// Places in the select list: rowid, then the fields of scoreFieldNames(),
// then any further columns of the file's table.
constexpr int kRowId = 0;
constexpr int kDate = 1;
constexpr int kNo = 2;
constexpr int kPin1 = 3;
constexpr int kFoul1 = kPin1 + scoring::kRacks;
constexpr int kGameScore = kFoul1 + scoring::kRacks;
constexpr int kHandicap = kGameScore + 1;
constexpr int kHdcpScore = kGameScore + 2;
constexpr int kFirstText = kGameScore + 3; // BowlOption1, BowlOption2, OptFlag2, extras

struct Count {
    qint64 games = 0;
    qint64 bad = 0;
    qint64 problems = 0;
    qint64 elsewhere = 0; // problems outside the games (other tables)
};

bool dateText(std::string_view t) {
    if (t.size() != 10 || t[4] != '/' || t[7] != '/')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[size_t(i)] < '0' || t[size_t(i)] > '9')
            return false;
    return true;
}

bool inRange(const RawScan& s, int column, qint64 lo, qint64 hi, qint64& value) {
    bool ok = false;
    value = s.integer(column, &ok);
    return ok && value >= lo && value <= hi;
}

// A game whose every value is what the program writes, read straight from
// the row: its scores as stored and as computed. Nothing for any other game,
// which the full check reads and names field by field.
struct Clean {
    int storedScore, storedTotal, score, total;
};
std::optional<Clean> cleanGame(const RawScan& s) {
    qint64 v = 0;
    if (!dateText(s.text(kDate)) ||
        !inRange(s, kNo, platform::kInt32Range.lo, platform::kInt32Range.hi, v))
        return std::nullopt;
    scoring::Game g;
    for (int k = 0; k < scoring::kRacks; ++k) {
        const std::string_view pins = s.text(kPin1 + k);
        if (pins.size() != size_t(scoring::kPins))
            return std::nullopt;
        for (int p = 0; p < scoring::kPins; ++p) {
            if (pins[size_t(p)] < '1' || pins[size_t(p)] > '3')
                return std::nullopt;
            g.pins[size_t(k)][size_t(p)] = std::int16_t(pins[size_t(p)] - '0');
        }
        if (!inRange(s, kFoul1 + k, -1, 0, v))
            return std::nullopt;
        g.fouls[size_t(k)] = v != 0;
    }
    const qint64 lo = platform::kInt16Range.lo;
    const qint64 hi = platform::kInt16Range.hi;
    qint64 score = 0, handicap = 0, total = 0;
    if (!inRange(s, kGameScore, lo, hi, score) || !inRange(s, kHandicap, lo, hi, handicap) ||
        !inRange(s, kHdcpScore, lo, hi, total))
        return std::nullopt;
    g.handicap = std::to_string(handicap);
    const scoring::ScoreResult r = scoring::CalcScore(g);
    return Clean{int(score), int(total), r.score, r.total};
}

// Checks the games of table Score in key order, one row at a time.
class GameCheck {
public:
    GameCheck(Database& db, QTextStream& out) : db_(db), out_(out) {
        const QStringList& names = platform::scoreFieldNames();
        for (const QString& c : columnsOf(db, QStringLiteral("Score")))
            if (!names.contains(c, Qt::CaseInsensitive))
                extras_ << c;
        fields_ = names + extras_;
        QStringList select{QStringLiteral("rowid")};
        for (const QString& f : fields_)
            select << quoted(f);
        sql_ = QStringLiteral("SELECT ") + select.join(QLatin1Char(',')) +
               QStringLiteral(" FROM Score ORDER BY gamedate, gameno");
    }

    Count run() {
        RawScan scan(db_, sql_);
        while (scan.next())
            checkGame(scan);
        return n_;
    }

private:
    void checkGame(const RawScan& s) {
        checkMemory();
        ++n_.games;
        label_.clear();
        qint64 here = 0;
        if (const std::optional<Clean> c = cleanGame(s)) {
            if (c->storedScore != c->score)
                here += say(s, DbToolMessages::gameScoreDiffers(c->storedScore, c->score));
            if (c->storedTotal != c->total)
                here += say(s, DbToolMessages::hdcpScoreDiffers(c->storedTotal, c->total));
            here += checkTexts(s, kFirstText);
        } else {
            here += fullCheck(s);
            here += checkTexts(s, kDate);
        }
        if (here > 0) {
            ++n_.bad;
            n_.problems += here;
        }
    }

    // Every text of the row from column `from` on that is not valid UTF-8.
    qint64 checkTexts(const RawScan& s, int from) {
        qint64 here = 0;
        for (int c = from; c < s.columnCount(); ++c)
            if (!validUtf8(s.text(c)))
                here += say(s, DbToolMessages::invalidText(fields_[c - 1]));
        return here;
    }

    // The game read again as the program reads a stored game, every fault
    // named by the record format's own checks.
    qint64 fullCheck(const RawScan& s) {
        if (!row_) {
            row_ = std::make_unique<QSqlQuery>(db_.connection());
            row_->setForwardOnly(true);
            QStringList select;
            for (const QString& f : platform::scoreFieldNames())
                select << quoted(f);
            if (!row_->prepare(QStringLiteral("SELECT ") + select.join(QLatin1Char(',')) +
                               QStringLiteral(" FROM Score WHERE rowid = ?")))
                throw Database::errorFrom(row_->lastError(), QStringLiteral("Score"));
            for (int i = 0; i < platform::scoreFieldNames().size(); ++i)
                column_.insert(platform::scoreFieldNames()[i], i);
        }
        row_->bindValue(0, qlonglong(s.integer(kRowId)));
        if (!row_->exec() || !row_->next())
            throw Database::errorFrom(row_->lastError(), QStringLiteral("Score"));
        const records::FieldGetter field = [&](const QString& name) {
            return row_->value(column_.value(name, -1));
        };
        const records::CheckedRecord c = records::checkRecord(field);
        qint64 here = 0;
        for (const DbError& e : c.problems)
            here += say(s, errorLine(e));
        if (c.scorable) {
            const scoring::ScoreResult r = scoring::CalcScore(records::toEngineGame(c.game));
            if (c.gameScore && *c.gameScore != r.score)
                here += say(s, DbToolMessages::gameScoreDiffers(*c.gameScore, r.score));
            if (c.hdcpScore && *c.hdcpScore != r.total)
                here += say(s, DbToolMessages::hdcpScoreDiffers(*c.hdcpScore, r.total));
        }
        row_->finish();
        return here;
    }

    // One line about the game; the label is made for a game that has
    // something to say. A game without its date or number is named by its row.
    int say(const RawScan& s, const QString& what) {
        if (label_.isEmpty()) {
            const auto shown = [&](int c) {
                return s.isNull(c) ? DbToolMessages::nullValue() : QString::fromUtf8(s.text(c));
            };
            label_ = s.isNull(kDate) || s.isNull(kNo)
                         ? DbToolMessages::rowLabel(s.integer(kRowId), shown(kDate), shown(kNo))
                         : DbToolMessages::gameLabel(shown(kDate), shown(kNo));
        }
        out_ << label_ << what << '\n';
        return 1;
    }

    Database& db_;
    QTextStream& out_;
    QStringList extras_, fields_;
    QString sql_;
    QString label_;
    std::unique_ptr<QSqlQuery> row_;
    QHash<QString, int> column_;
    Count n_;
};

// ---- the other tables

QStringList otherTables(Database& db) {
    QStringList tables;
    RawScan scan(db,
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name <> ? "
                                "COLLATE NOCASE ORDER BY name"),
                 {QStringLiteral("Score")});
    while (scan.next())
        tables << QString::fromUtf8(scan.text(0));
    return tables;
}

// Every text of the other tables that is not valid UTF-8, one line each.
qint64 checkOtherTables(Database& db, QTextStream& out) {
    qint64 found = 0;
    for (const QString& table : otherTables(db)) {
        const QStringList cols = columnsOf(db, table);
        QStringList select;
        for (const QString& c : cols)
            select << quoted(c);
        if (select.isEmpty())
            continue;
        RawScan scan(db, QStringLiteral("SELECT %1 FROM %2").arg(select.join(u','), quoted(table)));
        for (qint64 row = 1; scan.next(); ++row)
            for (int c = 0; c < scan.columnCount() && c < cols.size(); ++c)
                if (!validUtf8(scan.text(c))) {
                    out << DbToolMessages::tableRowLabel(table, row)
                        << DbToolMessages::invalidText(cols[c]) << '\n';
                    ++found;
                }
    }
    return found;
}

// Every league row whose values no league may hold, a name twice, a code on
// overlapping seasons: one line each.
qint64 checkLeagues(Database& db, QTextStream& out) {
    qint64 found = 0;
    const std::vector<league::StoredLeague> rows = league::readStoredLeagues(db);
    std::vector<league::League> earlier;
    const QString table = QStringLiteral("League");
    for (const league::StoredLeague& r : rows) {
        std::vector<QString> problems = r.problems;
        if (r.league) {
            problems = league::conflictsOf(*r.league, earlier);
            earlier.push_back(*r.league);
        }
        for (const QString& p : problems) {
            out << DbToolMessages::tableRowLabel(table, r.row) << p << '\n';
            ++found;
        }
    }
    return found;
}

ExitCode verify(const QStringList& args, Console& io) {
    if (wantsHelp(args)) {
        io.out << DbToolMessages::verifyHelp();
        return ExitCode::Ok;
    }
    QString problem;
    const std::optional<QString> path = onlyFile(args, problem);
    if (!path)
        return usageError(io, kName, problem, DbToolMessages::verifyHelp());

    Count n;
    try {
        const std::unique_ptr<Database> db = Database::open(*path);
        io.out << DbToolMessages::fileVersion(db->fileVersion()) << '\n';
        checkIntact(*db);
        n = GameCheck(*db, io.out).run();
        n.elsewhere = checkOtherTables(*db, io.out);
        n.elsewhere += checkLeagues(*db, io.out);
    } catch (const DbError& e) {
        throwIfOutOfMemory(e);
        io.err << DbToolMessages::fileProblem(kName, *path, errorLine(e)) << '\n';
        return ExitCode::FileUnusable;
    }
    if (n.bad == 0)
        io.out << DbToolMessages::allAgree(n.games) << '\n';
    else
        io.out << DbToolMessages::someDisagree(n.games, n.bad, n.problems) << '\n';
    if (n.elsewhere > 0)
        io.out << DbToolMessages::problemsElsewhere(n.elsewhere) << '\n';
    return n.bad == 0 && n.elsewhere == 0 ? ExitCode::Ok : ExitCode::Failed;
}

} // namespace

Command verifyCommand() {
    return {kName, verify};
}

} // namespace pinvora::dbtool
