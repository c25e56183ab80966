/*
 * Runs the pinvora-db command line: the first argument picks a command, the rest go to it, and its
 * exit status comes back to the caller. One command makes an empty database file, one scores the
 * stored games again and compares the results with what is stored, and one fills a new file with
 * games drawn from GameGenerator. Results go to out and complaints to err. Database failures
 * travel as DbError; the commands catch those they expect, so that they can name the file and
 * choose the status, and runDbTool catches what they let through.
 */
#include "records/core/DbTool.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "records/core/GameGenerator.h"
#include "records/core/GameRecord.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <optional>

namespace pinvora::records {

using platform::Database;
using platform::DbError;

namespace {

const char* const kUsage =
    "usage: pinvora-db COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  create FILE                          make a new, empty database file\n"
    "  verify FILE                          check every stored game and its scores\n"
    "  generate FILE --games N [--seed S]   make a new database file holding N made-up games\n"
    "  stats FILE [OPTIONS]                 statistics of a range of games\n"
    "\n"
    "\"pinvora-db COMMAND --help\" describes a command.\n";

const char* const kCreateHelp =
    "usage: pinvora-db create FILE\n"
    "\n"
    "Makes a new database file with empty tables Score and Bowl and index DateNo.\n"
    "An existing file is never overwritten.\n"
    "\n"
    "Exit status: 0 made, 1 not made (the reason is printed).\n";

const char* const kVerifyHelp =
    "usage: pinvora-db verify FILE\n"
    "\n"
    "Checks every game of table Score: the pin strings (ten digits 1-3), the foul\n"
    "flags (-1 or 0), the date (ten characters, \"/\" at places 5 and 8), the values\n"
    "that must not be empty, and that the stored GameScore and hdcpScore equal what\n"
    "the scoring computes from the stored pins, fouls and gameHDCP. Prints one line\n"
    "per problem and a summary.\n"
    "\n"
    "Exit status: 0 every game agrees, 1 some game has a problem, 2 the file cannot\n"
    "be used (missing, not a database of this program, an Access/Jet file, or\n"
    "without table Score, table Bowl or index DateNo).\n";

const char* const kGenerateHelp =
    "usage: pinvora-db generate FILE --games N [--seed S]\n"
    "\n"
    "Makes a new database file holding N made-up games (strikes, spares, splits,\n"
    "fouls, every shape of the 10th frame, handicaps, balls of table Bowl and game\n"
    "attributes, dated over several years, numbered 1.. within each day), each\n"
    "scored by the program's own scoring. The same seed (default 1) always gives\n"
    "the same games. An existing file is never overwritten.\n"
    "\n"
    "Exit status: 0 made, 1 not made (the reason is printed).\n";

// Help is looked for anywhere among the arguments and before they are parsed, so "generate --games
// x --help" prints the help and ends with 0 instead of complaining about x.
bool wantsHelp(const QStringList& args) {
    return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

QString errorLine(const DbError& e) {
    return e.description() + QStringLiteral(" (") + QString::number(e.number()) + QLatin1Char(')');
}

// Returns the status as well as writing the message, so a caller can report and leave in one
// statement.
int usageError(QTextStream& err, const QString& command, const QString& what, const char* help) {
    err << "pinvora-db " << command << ": " << what << "\n\n" << help;
    return 1;
}

// Positional arguments only; anything that looks like an option is refused.
bool onePath(const QStringList& args, QString& path, QString& problem) {
    // Options are refused before the count is looked at, so "-x a b" is reported as an unknown
    // option and not as too many files. The size test lets a lone "-" through as an ordinary file
    // name. On false only problem is set, on true only path.
    for (const QString& a : args)
        if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            problem = QStringLiteral("unknown option \"%1\"").arg(a);
            return false;
        }
    if (args.size() != 1) {
        problem = args.isEmpty() ? QStringLiteral("FILE is missing")
                                 : QStringLiteral("exactly one FILE is expected");
        return false;
    }
    path = args.first();
    return true;
}

int createCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (wantsHelp(args)) {
        out << kCreateHelp;
        return 0;
    }
    QString path, problem;
    if (!onePath(args, path, problem))
        return usageError(err, QStringLiteral("create"), problem, kCreateHelp);
    if (QFileInfo::exists(path)) {
        err << "pinvora-db create: " << path << " already exists; it is left as it is\n";
        return 1;
    }
    try {
        Database::create(path);
    } catch (const DbError& e) {
        err << "pinvora-db create: " << path << ": " << errorLine(e) << '\n';
        return 1;
    }
    out << "created " << path << '\n';
    return 0;
}

// --- verify ---------------------------------------------------------------

QString shownValue(const QVariant& v) {
    return v.isNull() ? QStringLiteral("(null)") : v.toString();
}

// Once the arguments are accepted, the result is 2 when the file cannot be opened or read, 1 when
// some game has a problem and 0 otherwise. A faulty game does not stop the pass. A failing query
// does, and the lines already written to out stay there.
int verifyCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (wantsHelp(args)) {
        out << kVerifyHelp;
        return 0;
    }
    QString path, problem;
    if (!onePath(args, path, problem))
        return usageError(err, QStringLiteral("verify"), problem, kVerifyHelp);

    // Declared ahead of the query, so that the query is destroyed first and never outlives its
    // database.
    std::unique_ptr<Database> db;
    try {
        db = Database::open(path);
    } catch (const DbError& e) {
        err << "pinvora-db verify: " << path << ": " << errorLine(e) << '\n';
        return 2;
    }

    // The SELECT below lists its columns from the same names in the same order, so position i here
    // is also column i of the result. The hash finds that position by name.
    const QStringList& names = platform::scoreFieldNames();
    QHash<QString, int> column;
    for (int i = 0; i < names.size(); ++i)
        column.insert(names[i], i);

    // One pass in key order; only the current row is held.
    QSqlQuery q(db->connection());
    // Has to be set before the query is executed. After it the rows can be read only once, from
    // first to last.
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) +
                        QStringLiteral(" FROM Score ORDER BY gamedate, gameno");
    qint64 games = 0, bad = 0, problems = 0;
    try {
        if (!q.prepare(sql) || !q.exec())
            throw Database::errorFrom(q.lastError(), QStringLiteral("Score"));
        // Reads from whatever row q stands on, so one getter serves the whole loop. An unknown
        // name gives position -1, for which QSqlQuery returns an invalid QVariant.
        const FieldGetter field = [&](const QString& name) {
            return q.value(column.value(name, -1));
        };
        while (q.next()) {
            ++games;
            const CheckedRecord c = checkRecord(field);
            // Columns 0 and 1 are shown as date and game number, which relies on scoreFieldNames()
            // beginning with those two.
            const QString label = shownValue(q.value(0)) + QStringLiteral(" No ") +
                                  shownValue(q.value(1)) + QStringLiteral(": ");
            qint64 here = 0;
            for (const DbError& e : c.problems) {
                out << label << errorLine(e) << '\n';
                ++here;
            }
            // A record that checkRecord does not call scorable is kept from the engine; whatever
            // was found in it is already printed.
            if (c.scorable) {
                const scoring::ScoreResult r = scoring::CalcScore(toEngineGame(c.game));
                const int score = r.score;
                const int total = r.total;
                // A stored score that is not there is skipped, since there is nothing to compare.
                // The two scores are compared separately, so a single game can add two problems
                // here.
                if (c.gameScore && *c.gameScore != score) {
                    out << label << "GameScore stored " << *c.gameScore << ", computed " << score
                        << '\n';
                    ++here;
                }
                if (c.hdcpScore && *c.hdcpScore != total) {
                    out << label << "hdcpScore stored " << *c.hdcpScore << ", computed " << total
                        << '\n';
                    ++here;
                }
            }
            // bad counts games while problems counts printed lines: ten games, one of them with
            // both scores wrong, end in "10 games checked: 1 game has 2 problems".
            if (here > 0) {
                ++bad;
                problems += here;
            }
        }
        // next() returns false after the last row and also on a read error, so the error has to be
        // asked for. Without this, a read that broke off would pass for a shorter table.
        if (q.lastError().isValid())
            throw Database::errorFrom(q.lastError(), QStringLiteral("Score"));
    } catch (const DbError& e) {
        err << "pinvora-db verify: " << path << ": " << errorLine(e) << '\n';
        return 2;
    }
    if (bad == 0) {
        out << games << (games == 1 ? " game" : " games") << " checked: all agree\n";
        return 0;
    }
    out << games << (games == 1 ? " game" : " games") << " checked: " << bad
        << (bad == 1 ? " game has " : " games have ") << problems
        << (problems == 1 ? " problem\n" : " problems\n");
    return 1;
}

// --- generate -------------------------------------------------------------

constexpr int kBatchRows = 50000; // rows per transaction

// The prepare or exec runs while the arguments of the call are evaluated, so lastError() in the
// body already tells the outcome of that very step.
void check(bool ok, const QSqlQuery& q, const QString& context) {
    if (!ok)
        throw Database::errorFrom(q.lastError(), context);
}

// Stores the fixed balls, then draws and inserts the games batch by batch. A failing insert undoes
// only its own batch; batches committed before it stay, so after an exception the caller has to
// get rid of the file.
void fillDatabase(Database& db, qint64 games, std::uint64_t seed) {
    QSqlDatabase conn = db.connection();

    QSqlQuery bowl(conn);
    check(bowl.prepare(QStringLiteral("INSERT INTO Bowl (BowlID, BowlName, BowlPound, BowlShell, "
                                      "BowlOpt, BowlMaker) VALUES (?, ?, ?, ?, ?, ?)")),
          bowl, QStringLiteral("Bowl"));
    for (const GeneratedBall& b : generatedBalls()) {
        bowl.bindValue(0, b.id);
        bowl.bindValue(1, b.name);
        bowl.bindValue(2, b.pound);
        bowl.bindValue(3, b.shell);
        bowl.bindValue(4, b.opt);
        bowl.bindValue(5, b.maker);
        check(bowl.exec(), bowl, QStringLiteral("Bowl"));
    }

    // The driver's cost per bound value far exceeds what the engine needs to
    // store it, so a row goes in as ten values: the twelve pin strings as
    // one text and the twelve foul flags as the bits of one number, taken
    // apart by the statement itself.
    QStringList picks{QStringLiteral("d"), QStringLiteral("n")};
    // substr counts from 1, so with ten pins to a rack the first rack begins at 1, the second at
    // 11 and the third at 21.
    for (int k = 0; k < scoring::kRacks; ++k)
        picks << QStringLiteral("substr(p, %1, 10)").arg(k * scoring::kPins + 1);
    // Bit k becomes the stored flag, -1 for a foul and 0 for none. Fouls in the first and third
    // rack give f = 5, from which k = 0, 1, 2 yield -1, 0, -1.
    for (int k = 0; k < scoring::kRacks; ++k)
        picks << QStringLiteral("-((f >> %1) & 1)").arg(k);
    picks << QStringLiteral("s") << QStringLiteral("h") << QStringLiteral("t")
          << QStringLiteral("b1") << QStringLiteral("b2") << QStringLiteral("a");
    QSqlQuery q(conn);
    // INSERT pairs columns with picks by position alone, so picks has to keep the order of
    // scoreFieldNames(). The inner SELECT gives the ten bound values names, which lets p and f be
    // bound once and used for every rack; its placeholders are in the order of the bindValue
    // numbers below.
    check(q.prepare(QStringLiteral("INSERT INTO Score (") +
                    platform::scoreFieldNames().join(QLatin1Char(',')) +
                    QStringLiteral(") SELECT ") + picks.join(QLatin1Char(',')) +
                    QStringLiteral(" FROM (SELECT ? AS d, ? AS n, ? AS p, ? AS f, ? AS s, ? AS h, "
                                   "? AS t, ? AS b1, ? AS b2, ? AS a)")),
          q, QStringLiteral("Score"));

    GameGenerator gen(seed, games);
    qint64 made = 0;
    QString pins;
    // 120,000 games go in as batches of 50,000, 50,000 and 20,000. With 0 games the loop is not
    // entered and only the balls are stored.
    while (made < games) {
        if (!conn.transaction())
            throw Database::errorFrom(conn.lastError(), QStringLiteral("Score"));
        try {
            const qint64 batchEnd = std::min<qint64>(games, made + kBatchRows);
            for (; made < batchEnd; ++made) {
                const GeneratedGame g = gen.next();
                pins.clear();
                int fouls = 0;
                for (int k = 0; k < scoring::kRacks; ++k) {
                    // Each rack has to add exactly ten characters, or the substr picks would cut
                    // every later rack at the wrong place. pinString gets the rack number counted
                    // from 1, while k counts from 0.
                    pins += pinString(g.game.pins[static_cast<size_t>(k)], k + 1);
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
        } catch (...) {
            // Reached for exceptions of every type, not just DbError, so that none leaves this
            // block with the batch's transaction still open.
            conn.rollback();
            throw;
        }
        if (!conn.commit())
            throw Database::errorFrom(conn.lastError(), QStringLiteral("Score"));
    }
}

// toLongLong accepts a leading plus sign, so that is refused separately. Text that is no number
// sets value to 0, so only the returned flag tells whether it counts.
bool parseCount(const QString& text, qint64& value) {
    bool ok = false;
    value = text.toLongLong(&ok, 10);
    return ok && value >= 0 && !text.startsWith(QLatin1Char('+'));
}

// Options and FILE may come in any order, and a repeated option replaces its earlier value. The
// arguments are all checked before the file system is touched, so a usage error leaves no file
// behind.
int generateCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (wantsHelp(args)) {
        out << kGenerateHelp;
        return 0;
    }
    const QString cmd = QStringLiteral("generate");
    QString path;
    // Optional because 0 is a valid count and has to differ from an option that was not given.
    std::optional<qint64> games;
    std::uint64_t seed = 1;
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i];
        QString value;
        bool hasValue = false;
        if (a.startsWith(QLatin1String("--")) && a.contains(QLatin1Char('='))) {
            // The value has to be cut out before a is shortened to the option's name.
            // "--games=500" becomes a = "--games" and value = "500"; "--games=" leaves an empty
            // value, which parseCount refuses.
            value = a.mid(a.indexOf(QLatin1Char('=')) + 1);
            a = a.left(a.indexOf(QLatin1Char('=')));
            hasValue = true;
        }
        if (a == QLatin1String("--games") || a == QLatin1String("--seed")) {
            if (!hasValue) {
                if (i + 1 >= args.size())
                    return usageError(err, cmd, QStringLiteral("%1 needs a value").arg(a),
                                      kGenerateHelp);
                // Takes the next argument whatever it looks like and steps past it, so that the
                // loop does not take it for FILE. "--games --seed 5" therefore fails with "--seed"
                // quoted as the bad number.
                value = args[++i];
            }
            if (a == QLatin1String("--games")) {
                qint64 n = 0;
                if (!parseCount(value, n) || n > std::numeric_limits<qint32>::max())
                    return usageError(
                        err, cmd,
                        QStringLiteral("--games needs a whole number from 0 up, not \"%1\"")
                            .arg(value),
                        kGenerateHelp);
                games = n;
            } else {
                bool ok = false;
                seed = value.toULongLong(&ok, 10);
                if (!ok)
                    return usageError(
                        err, cmd,
                        QStringLiteral("--seed needs a whole number from 0 up, not \"%1\"")
                            .arg(value),
                        kGenerateHelp);
            }
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // Quotes the argument as it was typed, since a may have lost its "=value" part.
            return usageError(err, cmd, QStringLiteral("unknown option \"%1\"").arg(args[i]),
                              kGenerateHelp);
        } else if (path.isEmpty() && !hasValue) {
            path = a;
        } else {
            return usageError(err, cmd, QStringLiteral("exactly one FILE is expected"),
                              kGenerateHelp);
        }
    }
    if (path.isEmpty())
        return usageError(err, cmd, QStringLiteral("FILE is missing"), kGenerateHelp);
    if (!games)
        return usageError(err, cmd, QStringLiteral("--games N is missing"), kGenerateHelp);
    if (QFileInfo::exists(path)) {
        err << "pinvora-db generate: " << path << " already exists; it is left as it is\n";
        return 1;
    }

    try {
        // Kept apart from the filling below: when this step fails nothing is deleted, because a
        // file found at path then need not be one made here.
        Database::create(path);
    } catch (const DbError& e) {
        err << "pinvora-db generate: " << path << ": " << errorLine(e) << '\n';
        return 1;
    }
    try {
        // db belongs to this block, so when the filling throws it is destroyed before the handler
        // removes the file.
        auto db = Database::open(path);
        fillDatabase(*db, *games, seed);
    } catch (const DbError& e) {
        // A half-filled file is no use to anyone: the file is ours, remove it.
        QFile::remove(path);
        err << "pinvora-db generate: " << path << ": " << errorLine(e) << '\n';
        return 1;
    }
    out << "generated " << *games << (*games == 1 ? " game" : " games") << " in " << path
        << " (seed " << seed << ")\n";
    return 0;
}

} // namespace

// Turns each DbError and std::exception into a message and status 1, so callers need no handler
// for these. That includes exceptions the commands do not expect, such as std::bad_alloc.
int runDbTool(const QStringList& args, QTextStream& out, QTextStream& err) {
    try {
        if (args.isEmpty()) {
            err << "pinvora-db: a command is missing\n\n" << kUsage;
            return 1;
        }
        const QString command = args.first();
        const QStringList rest = args.mid(1);
        // Matches the first word only; "create --help" is answered by the command itself.
        if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
            command == QLatin1String("help")) {
            out << kUsage;
            return 0;
        }
        if (command == QLatin1String("create"))
            return createCommand(rest, out, err);
        if (command == QLatin1String("verify"))
            return verifyCommand(rest, out, err);
        if (command == QLatin1String("generate"))
            return generateCommand(rest, out, err);
        err << "pinvora-db: unknown command \"" << command << "\"\n\n" << kUsage;
        return 1;
    } catch (const DbError& e) {
        err << "pinvora-db: " << errorLine(e) << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "pinvora-db: " << e.what() << '\n';
        return 1;
    }
}

} // namespace pinvora::records
