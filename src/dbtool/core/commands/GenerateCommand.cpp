// pinvora-db generate FILE --games N [--seed S]: a new database file of
// made-up games.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "records/core/GameGenerator.h"
#include "records/core/GameRecord.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

const QString kName = QStringLiteral("generate");

constexpr int kBatchRows = 50000; // rows per transaction

void check(bool ok, const QSqlQuery& q, const QString& context) {
    if (!ok)
        throw Database::errorFrom(q.lastError(), context);
}

void insertBalls(const QSqlDatabase& conn) {
    QSqlQuery bowl(conn);
    check(bowl.prepare(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, "
                                      "BowlOpt, BowlMaker) VALUES (?, ?, ?, ?, ?, ?)")),
          bowl, QStringLiteral("Bowl"));
    for (const records::GeneratedBall& b : records::generatedBalls()) {
        bowl.bindValue(0, b.id);
        bowl.bindValue(1, b.name);
        bowl.bindValue(2, b.pound);
        bowl.bindValue(3, b.shell);
        bowl.bindValue(4, b.opt);
        bowl.bindValue(5, b.maker);
        check(bowl.exec(), bowl, QStringLiteral("Bowl"));
    }
}

// The driver's cost per bound value far exceeds what the engine needs to
// store it, so a row goes in as ten values: the twelve pin strings as one
// text and the twelve foul flags as the bits of one number, taken apart by
// the statement itself.
void prepareGameInsert(QSqlQuery& q) {
    QStringList picks{QStringLiteral("d"), QStringLiteral("n")};
    for (int k = 0; k < scoring::kRacks; ++k)
        picks << QStringLiteral("substr(p, %1, 10)").arg(k * scoring::kPins + 1);
    for (int k = 0; k < scoring::kRacks; ++k)
        picks << QStringLiteral("-((f >> %1) & 1)").arg(k);
    picks << QStringLiteral("s") << QStringLiteral("h") << QStringLiteral("t")
          << QStringLiteral("b1") << QStringLiteral("b2") << QStringLiteral("a");
    check(q.prepare(QStringLiteral("INSERT INTO Score (") +
                    platform::scoreFieldNames().join(QLatin1Char(',')) +
                    QStringLiteral(") SELECT ") + picks.join(QLatin1Char(',')) +
                    QStringLiteral(" FROM (SELECT ? AS d, ? AS n, ? AS p, ? AS f, ? AS s, ? AS h, "
                                   "? AS t, ? AS b1, ? AS b2, ? AS a)")),
          q, QStringLiteral("Score"));
}

// pins: scratch text for the pin strings, kept from game to game.
void insertGame(QSqlQuery& q, const records::GeneratedGame& g, QString& pins) {
    pins.clear();
    int fouls = 0;
    for (int k = 0; k < scoring::kRacks; ++k) {
        pins += records::pinString(g.game.pins[static_cast<size_t>(k)], k + 1);
        if (g.game.fouls[static_cast<size_t>(k)])
            fouls |= 1 << k;
    }
    q.bindValue(0, g.date);
    q.bindValue(1, g.no);
    q.bindValue(2, pins);
    q.bindValue(3, fouls);
    q.bindValue(4, int(g.score));
    q.bindValue(5, int(g.handicap));
    q.bindValue(6, int(g.total));
    q.bindValue(7, g.ball1);
    q.bindValue(8, g.ball2);
    q.bindValue(9, g.attribute);
    check(q.exec(), q, QStringLiteral("Score"));
}

void fillDatabase(Database& db, qint64 games, std::uint64_t seed) {
    QSqlDatabase conn = db.connection();
    insertBalls(conn);
    QSqlQuery q(conn);
    prepareGameInsert(q);

    records::GameGenerator gen(seed, games);
    qint64 made = 0;
    QString pins;
    while (made < games) {
        if (!conn.transaction())
            throw Database::errorFrom(conn.lastError(), QStringLiteral("Score"));
        try {
            const qint64 batchEnd = std::min<qint64>(games, made + kBatchRows);
            for (; made < batchEnd; ++made)
                insertGame(q, gen.next(), pins);
        } catch (...) {
            conn.rollback();
            throw;
        }
        if (!conn.commit())
            throw Database::errorFrom(conn.lastError(), QStringLiteral("Score"));
    }
}

bool parseCount(const QString& text, qint64& value) {
    bool ok = false;
    value = text.toLongLong(&ok, 10);
    return ok && value >= 0 && !text.startsWith(QLatin1Char('+'));
}

struct Request {
    QString path;
    std::optional<qint64> games;
    std::uint64_t seed = 1;
};

// The command line in the order typed; the first problem is returned.
std::optional<QString> readRequest(const QStringList& args, Request& r) {
    using Kind = CommandLine::Step::Kind;
    CommandLine line(args,
                     {CommandLine::helpOption(),
                      {QStringLiteral("games"), {}, QStringLiteral("N")},
                      {QStringLiteral("seed"), {}, QStringLiteral("S")}},
                     CommandLine::dashWord);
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

ExitCode generate(const QStringList& args, Console& io) {
    if (wantsHelp(args)) {
        io.out << DbToolMessages::generateHelp();
        return ExitCode::Ok;
    }
    Request r;
    if (const auto problem = readRequest(args, r))
        return usageError(io, kName, *problem, DbToolMessages::generateHelp());
    if (QFileInfo::exists(r.path)) {
        io.err << DbToolMessages::alreadyExists(kName, r.path) << '\n';
        return ExitCode::Failed;
    }
    try {
        Database::create(r.path);
    } catch (const DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, r.path, errorLine(e)) << '\n';
        return ExitCode::Failed;
    }
    try {
        auto db = Database::open(r.path);
        fillDatabase(*db, *r.games, r.seed);
    } catch (const DbError& e) {
        // A half-filled file is no use to anyone: the file is ours, remove it.
        QFile::remove(r.path);
        io.err << DbToolMessages::fileProblem(kName, r.path, errorLine(e)) << '\n';
        return ExitCode::Failed;
    }
    io.out << DbToolMessages::generated(*r.games, r.path, r.seed) << '\n';
    return ExitCode::Ok;
}

} // namespace

Command generateCommand() {
    return {kName, generate};
}

} // namespace pinvora::dbtool
