// pinvora-db verify FILE: the file checked for damage, then every stored
// game, its scores against the scoring's, and every text of the file.
#include "dbtool/core/Damage.h"
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "dbtool/core/ImportRows.h"
#include "league/core/LeagueStore.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/RawScan.h"
#include "platform/core/StoredValue.h"
#include "records/core/Context.h"
#include "records/core/GameHistory.h"
#include "records/core/GameRecord.h"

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

// ---- texts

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

struct Count {
    qint64 games = 0;
    qint64 bad = 0;
    qint64 problems = 0;
    qint64 elsewhere = 0; // problems outside the games (other tables)
};

// A row of the scan as the game check reads it: each field's column,
// looked up by name once.
class ScanRow : public records::StoredRow {
public:
    ScanRow(const RawScan& scan, const records::ScoreColumns& columns)
        : scan_(scan), first_(records::scoreFields().data()) {
        for (const records::ScoreField& f : records::scoreFields()) {
            column_.push_back(columns.at(f.name));
            // A text field's value as text at once (a number there reads as
            // its digits, as the check would show it anyway).
            textual_.push_back(f.kind == records::FieldKind::Text);
        }
    }
    void cells(records::StoredCell* out) const override {
        scan_.cells(column_.data(), textual_.data(), int(column_.size()), out);
    }
    records::StoredCell cell(const records::ScoreField& f) const override {
        const size_t i = size_t(&f - first_);
        records::StoredCell c;
        scan_.cells(&column_[i], &textual_[i], 1, &c);
        return c;
    }

private:
    const RawScan& scan_;
    const records::ScoreField* first_;
    std::vector<int> column_;
    std::vector<unsigned char> textual_;
};

// Checks the games of table Score in key order, one row at a time, each by
// the one game check; the file's further columns of Score for their texts.
class GameCheck {
public:
    GameCheck(Database& db, QTextStream& out)
        : db_(db), out_(out), known_(records::scoreFieldNames(), 1) {
        const QStringList& names = records::scoreFieldNames();
        for (const QString& c : columnsOf(db, QStringLiteral("Score")))
            if (!names.contains(c, Qt::CaseInsensitive))
                extras_ << c;
        QStringList select{QStringLiteral("rowid"), known_.selectList(db.fileVersion())};
        for (const QString& f : extras_)
            select << quoted(f);
        sql_ = QStringLiteral("SELECT ") + select.join(QLatin1Char(',')) +
               QStringLiteral(" FROM Score ORDER BY gamedate, gameno");
        for (const records::ScoreField* f : records::coreFields().values)
            if (f->kind == records::FieldKind::Text)
                texts_.push_back(f);
        date_ = known_.at(u"gamedate");
        no_ = known_.at(u"gameno");
        firstExtra_ = 1 + known_.count();
    }

    Count run() {
        RawScan scan(db_, sql_);
        const ScanRow row(scan, known_);
        while (scan.next())
            checkGame(scan, row);
        return n_;
    }

private:
    void checkGame(const RawScan& s, const ScanRow& row) {
        checkMemory();
        ++n_.games;
        label_.clear();
        qint64 here = 0;
        const records::GameCheck c = records::checkGame(row, false);
        for (const records::GameProblem& p : c.problems)
            here += say(s, p.number ? errorLine(DbError(p.number, p.text)) : p.text);
        // A NUL, which import refuses, in a text of no rule of its own.
        for (const records::ScoreField* f : texts_) {
            const records::StoredCell cell = row.cell(*f);
            if (cell.kind == records::StoredCell::Kind::Text &&
                cell.utf8.find('\0') != std::string_view::npos)
                here += say(s, DbToolMessages::csvNulInText(f->name));
        }
        for (int col = firstExtra_; col < s.columnCount(); ++col)
            if (!records::isValidUtf8(s.text(col)))
                here += say(s, DbToolMessages::invalidText(extras_[col - firstExtra_]));
        if (here > 0) {
            ++n_.bad;
            n_.problems += here;
        }
    }

    // One line about the game; the label is made for a game that has
    // something to say. A game without its date or number is named by its row.
    int say(const RawScan& s, const QString& what) {
        if (label_.isEmpty()) {
            const auto shown = [&](int c) {
                return s.isNull(c) ? DbToolMessages::nullValue() : QString::fromUtf8(s.text(c));
            };
            label_ = s.isNull(date_) || s.isNull(no_)
                         ? DbToolMessages::rowLabel(s.integer(0), shown(date_), shown(no_))
                         : DbToolMessages::gameLabel(shown(date_), shown(no_));
        }
        out_ << label_ << what << '\n';
        return 1;
    }

    Database& db_;
    QTextStream& out_;
    const records::ScoreColumns known_; // from column 1 on, after the row id
    QStringList extras_;
    std::vector<const records::ScoreField*> texts_; // the texts of no rule of their own
    QString sql_;
    QString label_;
    int date_ = 0, no_ = 0, firstExtra_ = 0;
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
                if (!records::isValidUtf8(scan.text(c))) {
                    out << DbToolMessages::tableRowLabel(table, row)
                        << DbToolMessages::invalidText(cols[c]) << '\n';
                    ++found;
                }
    }
    return found;
}

// Every ball that import would refuse, with each reason (an id with blanks
// around it, a text wider than its field, a weight that is no number, a
// NUL), so that a file verify accepts goes out and back in as it is. A
// text that is no UTF-8 is named by checkOtherTables.
qint64 checkBalls(Database& db, QTextStream& out) {
    const QStringList& names = records::bowlFieldNames();
    QStringList select{QStringLiteral("rowid")};
    for (const QString& n : names)
        select << quoted(n);
    RawScan scan(
        db,
        QStringLiteral("SELECT %1 FROM Bowl ORDER BY rowid").arg(select.join(QLatin1Char(','))));
    const FieldMap map = mapFields(names, names);
    qint64 found = 0;
    QVariantList values;
    while (scan.next()) {
        values.clear();
        QStringList problems;
        bool readable = true;
        for (int c = 0; c < names.size(); ++c) {
            if (scan.isNull(c + 1)) {
                values << QVariant();
                continue;
            }
            const std::string_view t = scan.text(c + 1);
            readable = readable && records::isValidUtf8(t);
            if (t.find('\0') != std::string_view::npos)
                problems << DbToolMessages::csvNulInText(names[c]);
            values << QString::fromUtf8(t.data(), qsizetype(t.size()));
        }
        if (!readable)
            continue;
        problems += checkBall(rowFields(map, values)).problems;
        for (const QString& p : problems) {
            out << DbToolMessages::tableRowLabel(QStringLiteral("Bowl"), scan.integer(0)) << p
                << '\n';
            ++found;
        }
    }
    return found;
}

// Every row of a child table whose game is not there: one line each.
qint64 checkChildRows(Database& db, QTextStream& out) {
    qint64 found = 0;
    for (const records::ChildTable& t : records::childTables()) {
        if (!records::heldIn(t, db.fileVersion()))
            continue;
        RawScan scan(db, QStringLiteral("SELECT c.rowid, c.gamedate, c.gameno FROM %1 c WHERE NOT "
                                        "EXISTS (SELECT 1 FROM Score s WHERE s.gamedate = "
                                        "c.gamedate AND s.gameno = c.gameno) ORDER BY c.rowid")
                             .arg(quoted(t.name)));
        while (scan.next()) {
            out << DbToolMessages::tableRowLabel(t.name, scan.integer(0))
                << DbToolMessages::noGameForRow(QString::fromUtf8(scan.text(1)),
                                                QString::fromUtf8(scan.text(2)))
                << '\n';
            ++found;
        }
    }
    return found;
}

// Every rack row and night row whose values the program would not store,
// and a bowler row of an unknown hand: one line each.
qint64 checkContextRows(Database& db, QTextStream& out) {
    qint64 found = 0;
    if (db.fileVersion() < records::kContextVersion)
        return found;
    const auto report = [&](const QString& table, qint64 row, const std::vector<QString>& ps) {
        for (const QString& p : ps) {
            out << DbToolMessages::tableRowLabel(table, row) << p << '\n';
            ++found;
        }
    };
    const auto cell = [](const RawScan& s, int c) -> QVariant {
        if (s.isNull(c))
            return {};
        if (s.kind(c) == RawScan::Kind::Integer)
            return QVariant(qlonglong(s.integer(c)));
        const std::string_view t = s.text(c);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    };
    const QString rack = records::childTables()[records::rackTableIndex()].name;
    RawScan racks(db, QStringLiteral("SELECT rowid, Rack, Ball1, Ball2, Lane, Tag FROM %1 "
                                     "ORDER BY rowid")
                          .arg(quoted(rack)));
    while (racks.next()) {
        QVariantList row;
        for (int c = 1; c <= 5; ++c)
            row << cell(racks, c);
        report(rack, racks.integer(0), records::rackRowProblems(row, nullptr));
    }
    for (const records::StoredNight& n : records::readStoredNights(db))
        report(QStringLiteral("Night"), n.row, records::nightProblems(n.night));
    if (const std::optional<records::Bowler> b = records::readBowler(db))
        report(QStringLiteral("Bowler"), 1, records::bowlerProblems(*b));
    return found;
}

// Every kept game of the history checked as a stored game is (its scores,
// pins and fields by the one game check, a NUL in a text of no rule of its
// own), with its time, its cause and its rack rows: one line each, naming
// the history's row.
qint64 checkHistory(Database& db, QTextStream& out) {
    const records::HistoryTable& h = records::historyTable();
    if (db.fileVersion() < h.since)
        return 0;
    const records::ScoreColumns columns(records::scoreFieldNames(), 4);
    RawScan scan(db, QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 ORDER BY %1")
                         .arg(quoted(h.id), quoted(h.replacedAt), quoted(h.by), quoted(h.children),
                              columns.selectList(db.fileVersion()), quoted(h.name)));
    const ScanRow row(scan, columns);
    std::vector<const records::ScoreField*> texts;
    for (const records::ScoreField* f : records::coreFields().values)
        if (f->kind == records::FieldKind::Text)
            texts.push_back(f);
    const auto textOf = [&](int c) {
        const std::string_view t = scan.text(c);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    };
    const int date = columns.at(u"gamedate"), no = columns.at(u"gameno");
    qint64 found = 0;
    while (scan.next()) {
        checkMemory();
        QStringList problems;
        // With the record: the rack rows are read against its pins.
        const records::GameCheck c = records::checkGame(row);
        for (const records::GameProblem& p : c.problems)
            problems << (p.number ? errorLine(DbError(p.number, p.text)) : p.text);
        for (const records::ScoreField* f : texts) {
            const records::StoredCell cell = row.cell(*f);
            if (cell.kind == records::StoredCell::Kind::Text &&
                cell.utf8.find('\0') != std::string_view::npos)
                problems << DbToolMessages::csvNulInText(f->name);
        }
        const scoring::Game game = records::engineGame(c.record);
        for (const QString& p :
             records::keptRowProblems(textOf(1), textOf(2),
                                      scan.isNull(3) ? QVariant() : QVariant(textOf(3)),
                                      c.scorable ? &game : nullptr))
            problems << p;
        if (problems.isEmpty())
            continue;
        const auto shown = [&](int col) {
            return scan.isNull(col) ? DbToolMessages::nullValue() : textOf(col);
        };
        const QString label = DbToolMessages::tableRowLabel(h.name, scan.integer(0)) +
                              DbToolMessages::gameLabel(shown(date), shown(no));
        for (const QString& p : problems)
            out << label << p << '\n';
        found += problems.size();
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

ExitCode verify(const std::optional<QString>& path, Console& io) {
    Count n;
    try {
        const std::unique_ptr<Database> db = Database::open(*path);
        io.out << DbToolMessages::fileVersion(db->fileVersion()) << '\n';
        checkIntact(*db);
        n = GameCheck(*db, io.out).run();
        n.elsewhere = checkOtherTables(*db, io.out);
        n.elsewhere += checkBalls(*db, io.out);
        n.elsewhere += checkLeagues(*db, io.out);
        n.elsewhere += checkChildRows(*db, io.out);
        n.elsewhere += checkContextRows(*db, io.out);
        n.elsewhere += checkHistory(*db, io.out);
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
    return {.name = kName,
            .usage = QStringLiteral("FILE"),
            .summary = DbToolMessages::verifySummary(),
            .help = DbToolMessages::verifyHelp,
            .read = reader(onlyFile, verify)};
}

} // namespace pinvora::dbtool
