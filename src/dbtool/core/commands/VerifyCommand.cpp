// pinvora-db verify FILE: every stored game checked, its scores against the
// scoring's.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "records/core/GameRecord.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <memory>

namespace pinvora::dbtool {

using platform::Database;
using platform::DbError;

namespace {

const QString kName = QStringLiteral("verify");

QString shownValue(const QVariant& v) {
    return v.isNull() ? DbToolMessages::nullValue() : v.toString();
}

struct Count {
    qint64 games = 0;
    qint64 bad = 0;
    qint64 problems = 0;
};

// The problems of the current row of q, one line each; returns how many.
qint64 checkRow(const QSqlQuery& q, const records::FieldGetter& field, QTextStream& out) {
    const records::CheckedRecord c = records::checkRecord(field);
    // The label is made only for a game that has something to say.
    QString label;
    const auto line = [&]() -> QTextStream& {
        if (label.isEmpty())
            label = DbToolMessages::gameLabel(shownValue(q.value(0)), shownValue(q.value(1)));
        return out << label;
    };
    qint64 here = 0;
    for (const DbError& e : c.problems) {
        line() << errorLine(e) << '\n';
        ++here;
    }
    if (c.scorable) {
        const scoring::ScoreResult r = scoring::CalcScore(records::toEngineGame(c.game));
        const int score = r.score;
        const int total = r.total;
        if (c.gameScore && *c.gameScore != score) {
            line() << DbToolMessages::gameScoreDiffers(*c.gameScore, score) << '\n';
            ++here;
        }
        if (c.hdcpScore && *c.hdcpScore != total) {
            line() << DbToolMessages::hdcpScoreDiffers(*c.hdcpScore, total) << '\n';
            ++here;
        }
    }
    return here;
}

// One pass over table Score in key order; only the current row is held.
// Database errors are thrown.
Count checkGames(Database& db, QTextStream& out) {
    const QStringList& names = platform::scoreFieldNames();
    QHash<QString, int> column;
    for (int i = 0; i < names.size(); ++i)
        column.insert(names[i], i);

    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) +
                        QStringLiteral(" FROM Score ORDER BY gamedate, gameno");
    if (!q.prepare(sql) || !q.exec())
        throw Database::errorFrom(q.lastError(), QStringLiteral("Score"));
    const records::FieldGetter field = [&](const QString& name) {
        return q.value(column.value(name, -1));
    };
    Count n;
    while (q.next()) {
        ++n.games;
        if (const qint64 here = checkRow(q, field, out); here > 0) {
            ++n.bad;
            n.problems += here;
        }
    }
    if (q.lastError().isValid())
        throw Database::errorFrom(q.lastError(), QStringLiteral("Score"));
    return n;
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
        n = checkGames(*db, io.out);
    } catch (const DbError& e) {
        io.err << DbToolMessages::fileProblem(kName, *path, errorLine(e)) << '\n';
        return ExitCode::FileUnusable;
    }
    if (n.bad == 0) {
        io.out << DbToolMessages::allAgree(n.games) << '\n';
        return ExitCode::Ok;
    }
    io.out << DbToolMessages::someDisagree(n.games, n.bad, n.problems) << '\n';
    return ExitCode::Failed;
}

} // namespace

Command verifyCommand() {
    return {kName, verify};
}

} // namespace pinvora::dbtool
