/*
 * Reads, checks and writes the rows of table League, and reads a league's games out of table
 * Score. Both readers, from the table and from named values, build a League, gather every
 * unreadable number, and run problemsOf() only once the values read cleanly. Each writer does its
 * lookups and its change inside one Database::write() and hands refusals back as texts, while
 * failures of the store are thrown. The game scan feeds a BookBuilder, and the book's next average
 * gives the handicap for the sheet. The column order is shared by the select list, the reading by
 * index and the binding, so these must change together.
 */
#include "league/core/LeagueStore.h"

#include "league/core/LeagueMessages.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/RawScan.h"
#include "format/core/RecordFields.h"

#include <QSqlQuery>
#include <algorithm>
#include <string>

namespace pinvora::league {

using platform::Database;
using platform::DbError;
using platform::RawScan;

namespace {

// The columns as the record format declares them, in the table's order.
const QString kColumns = records::table(u"League").fieldNames().join(QStringLiteral(", "));

} // namespace

// The schema is asked for the name without regard to case, and one row found is enough.
// readStoredLeagues() relies on this before it names the table in a query.
bool hasLeagueTable(Database& db) {
    RawScan s(db,
              QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ? "
                             "COLLATE NOCASE"),
              {QStringLiteral("League")});
    return s.next();
}

namespace {

// The length is passed along because a string_view need not end in a null character.
QString textOf(const RawScan& s, int c) {
    const std::string_view t = s.text(c);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// A whole number as stored, or the problem of the column.
std::optional<int> whole(const RawScan& s, int c, const QString& caption,
                         std::vector<QString>& problems) {
    bool ok = false;
    const std::int64_t v = s.integer(c, &ok);
    // The limits lie well inside int, so the cast below loses nothing. A stored 1000001 is
    // reported with its text just as a word in the column would be.
    if (!ok || v < -1000000 || v > 1000000) {
        problems.push_back(LeagueMessages::notANumber(caption, textOf(s, c)));
        return std::nullopt;
    }
    return int(v);
}

// The row as stored: every column checked for its kind, then the league's
// own checks.
StoredLeague readRow(const RawScan& s) {
    using M = LeagueMessages;
    StoredLeague r;
    // Column 0 is the rowid, put in front by readStoredLeagues(), so the league's own columns
    // start at 1: texts in 1 to 5, numbers in 6 to 11.
    r.row = s.integer(0);
    League l;
    l.name = textOf(s, 1);
    l.code = textOf(s, 2);
    l.venue = textOf(s, 3);
    l.from = textOf(s, 4);
    l.to = textOf(s, 5);
    // The captions stand in the order of columns 6 to 11, so that a problem names the column it
    // came from.
    const QString captions[] = {M::seriesCaption(),      M::basisCaption(),
                                M::percentCaption(),     M::maxHandicapCaption(),
                                M::bookAverageCaption(), M::bookGamesCaption()};
    std::optional<int> v[6];
    // The first three numbers are read even when null, which leaves the judgement to whole(). The
    // last three may be null and then stay without a value.
    for (int i = 0; i < 6; ++i)
        if (!s.isNull(6 + i) || i < 3)
            v[i] = whole(s, 6 + i, captions[i], r.problems);
    // Name and code must be stored as text. The venue may also be null, which reads as no venue.
    for (int c = 1; c <= 3; ++c)
        if (s.kind(c) != RawScan::Kind::Text && !(c == 3 && s.isNull(c)))
            r.problems.push_back(M::notAText(c == 1   ? M::nameCaption()
                                             : c == 2 ? M::codeCaption()
                                                      : M::venueCaption()));
    // The zeros are fillers: whole() has recorded a problem whenever one of these three is
    // missing, so a league holding a filler is not handed out.
    l.gamesPerSeries = v[0].value_or(0);
    l.basis = v[1].value_or(0);
    l.percent = v[2].value_or(0);
    l.maxHandicap = v[3];
    l.bookAverage = v[4];
    l.bookGames = v[5];
    // The league's own checks wait until every column has been read cleanly, otherwise the fillers
    // could raise further messages about values the row does not hold.
    if (r.problems.empty()) {
        r.problems = problemsOf(l);
        if (r.problems.empty())
            r.league = l;
    }
    return r;
}

// An open end of the season is an empty text in a League and NULL in the table. The null carries
// its type, as does the one for numbers below.
QVariant orNull(const QString& t) {
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

QVariant orNull(std::optional<int> v) {
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}

// Fills placeholders 0 to 10 in the table's column order. Both the INSERT and the UPDATE list
// their placeholders in this order, and the UPDATE's WHERE takes the next one, 11.
void bindLeague(QSqlQuery& q, const League& l) {
    const QVariantList values{l.name,
                              l.code,
                              l.venue,
                              orNull(l.from),
                              orNull(l.to),
                              l.gamesPerSeries,
                              l.basis,
                              l.percent,
                              orNull(l.maxHandicap),
                              orNull(l.bookAverage),
                              orNull(l.bookGames)};
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
}

// The league's checks among every other league of the file, read inside
// the write so that no other program's league slips in between.
std::vector<QString> refusal(Database& db, const League& l, const QString& replacing) {
    // The league's own problems come first and end the check, so conflicts are sought only for a
    // league that is valid in itself.
    std::vector<QString> p = problemsOf(l);
    if (!p.empty())
        return p;
    std::vector<League> others;
    // The league being replaced is left out, or an update would conflict with its own old name and
    // code. The list belongs to this loop, so its elements can be moved from.
    for (League& o : readLeagues(db))
        if (o.name != replacing)
            others.push_back(std::move(o));
    return conflictsOf(l, others);
}

} // namespace

const QStringList& leagueFieldNames() {
    static const QStringList names = records::table(u"League").fieldNames();
    return names;
}

const std::vector<records::FieldDef>& leagueFields() {
    using records::FieldKind;
    static const std::vector<records::FieldDef> fields = [] {
        std::vector<records::FieldDef> all;
        const QStringList& names = leagueFieldNames();
        // These are the five leading text columns; each later one is a whole number. So index 1,
        // the code, is text of kCodeMax and not nullable, while index 5 is Int32 with width 0 and
        // nullable.
        const int widths[] = {kNameMax, kCodeMax, 0, 10, 10};
        for (qsizetype i = 0; i < names.size(); ++i) {
            const bool text = i < qsizetype(std::size(widths));
            all.push_back({.name = names[i],
                           .kind = text ? FieldKind::Text : FieldKind::Int32,
                           .width = text ? widths[i] : 0,
                           .nullable = i >= 2});
        }
        return all;
    }();
    return fields;
}

// The pointer leads into the static list of leagueFields(), so it stays valid and the caller does
// not own it.
const records::FieldDef* findLeagueField(QStringView name) {
    for (const records::FieldDef& f : leagueFields())
        if (name.compare(f.name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Unlike a stored row, a missing number is no problem here: the first three take a new League's
// defaults and the last three stay without a value.
LeagueFields leagueFromFields(const std::function<QVariant(const QString&)>& field) {
    using M = LeagueMessages;
    LeagueFields r;
    League l;
    const QStringList& n = leagueFieldNames();
    l.name = field(n[0]).toString();
    l.code = field(n[1]).toString();
    l.venue = field(n[2]).toString();
    l.from = field(n[3]).toString();
    l.to = field(n[4]).toString();
    const QString captions[] = {M::seriesCaption(),      M::basisCaption(),
                                M::percentCaption(),     M::maxHandicapCaption(),
                                M::bookAverageCaption(), M::bookGamesCaption()};
    std::optional<int> v[6];
    for (int i = 0; i < 6; ++i) {
        const QVariant value = field(n[5 + i]);
        // Only a null or truly empty value counts as missing. " 180 " reads as 180, but a value of
        // blanks alone trims to nothing, fails as a number and is reported.
        if (value.isNull() || value.toString().isEmpty())
            continue;
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        if (ok)
            v[i] = number;
        else
            r.problems.push_back(M::notANumber(captions[i], value.toString()));
    }
    const League defaults;
    l.gamesPerSeries = v[0].value_or(defaults.gamesPerSeries);
    l.basis = v[1].value_or(defaults.basis);
    l.percent = v[2].value_or(defaults.percent);
    l.maxHandicap = v[3];
    l.bookAverage = v[4];
    l.bookGames = v[5];
    // As in readRow(), the league's checks run only when every number could be read, and a league
    // is returned only without problems.
    if (r.problems.empty())
        r.problems = problemsOf(l);
    if (r.problems.empty())
        r.league = l;
    return r;
}

// Rows with problems are dropped, so callers see valid leagues alone; readStoredLeagues() shows
// the others. Names are ordered by their character codes, not by the rules of a locale.
std::vector<League> readLeagues(Database& db) {
    std::vector<League> all;
    for (StoredLeague& s : readStoredLeagues(db))
        if (s.league)
            all.push_back(std::move(*s.league));
    std::sort(all.begin(), all.end(),
              [](const League& a, const League& b) { return a.name < b.name; });
    return all;
}

std::vector<StoredLeague> readStoredLeagues(Database& db) {
    std::vector<StoredLeague> rows;
    // Without the table the query below would fail, so a file that lacks it gives an empty list
    // instead.
    if (!hasLeagueTable(db))
        return rows;
    RawScan s(db, QStringLiteral("SELECT rowid, %1 FROM League ORDER BY rowid").arg(kColumns));
    while (s.next())
        rows.push_back(readRow(s));
    return rows;
}

// The name must match exactly, case included. A row with problems is not found either, so updating
// or removing it comes back as noSuchLeague().
std::optional<League> findLeague(Database& db, const QString& name) {
    for (League& l : readLeagues(db))
        if (l.name == name)
            return std::move(l);
    return std::nullopt;
}

std::vector<QString> addLeague(Database& db, const League& l) {
    std::vector<QString> refused;
    db.write([&] {
        refused = refusal(db, l, QString());
        if (!refused.empty())
            return;
        // A null venue is bound as NULL, and coalesce turns it into an empty text before it is
        // stored.
        QSqlQuery q = db.prepare(QStringLiteral("INSERT INTO League (%1) VALUES "
                                                "(?, ?, coalesce(?, ''), ?, ?, ?, ?, ?, ?, ?, ?)")
                                     .arg(kColumns));
        bindLeague(q, l);
        // Exactly one row must have been added; any other count is thrown as an error, not
        // returned as a refusal.
        if (db.run(q, LeagueMessages::storing(l.name)) != 1)
            throw DbError(platform::dberr::General, LeagueMessages::storing(l.name));
    });
    return refused;
}

std::vector<QString> updateLeague(Database& db, const QString& oldName, const League& l) {
    std::vector<QString> refused;
    db.write([&] {
        // The old league is looked up inside the write, so the row checked is the row changed.
        if (!findLeague(db, oldName)) {
            refused.push_back(LeagueMessages::noSuchLeague(oldName));
            return;
        }
        refused = refusal(db, l, oldName);
        if (!refused.empty())
            return;
        QSqlQuery q = db.prepare(QStringLiteral(
            "UPDATE League SET Name = ?, Code = ?, Venue = coalesce(?, ''), SeasonFrom = ?, "
            "SeasonTo = ?, SeriesGames = ?, Basis = ?, Percent = ?, "
            "MaxHandicap = ?, BookAverage = ?, BookGames = ? WHERE Name = ?"));
        bindLeague(q, l);
        // Placeholder 11 follows the eleven bound by bindLeague(). The row is found by its old
        // name because l may carry a new one.
        q.bindValue(11, oldName);
        db.runOnRow(q, LeagueMessages::storing(l.name));
    });
    return refused;
}

std::vector<QString> putLeague(Database& db, const League& l, bool replace, bool* replaced) {
    std::vector<QString> refused;
    // The lookup and the store share one outer write, so the choice between adding and replacing
    // still holds when the row is written. addLeague() and updateLeague() call write() again
    // inside it, so write() has to allow nesting.
    db.write([&] {
        // Without replace the lookup is skipped and a name already taken is left to the checks of
        // addLeague(). `replaced` tells the path chosen, even if the store is then refused.
        const bool there = replace && findLeague(db, l.name).has_value();
        if (replaced)
            *replaced = there;
        refused = there ? updateLeague(db, l.name, l) : addLeague(db, l);
    });
    return refused;
}

// Takes away the league's row alone; the games in table Score keep their attribute.
std::vector<QString> removeLeague(Database& db, const QString& name) {
    std::vector<QString> refused;
    db.write([&] {
        if (!findLeague(db, name)) {
            refused.push_back(LeagueMessages::noSuchLeague(name));
            return;
        }
        QSqlQuery q = db.prepare(QStringLiteral("DELETE FROM League WHERE Name = ?"));
        q.bindValue(0, name);
        db.runOnRow(q, LeagueMessages::removing(name));
    });
    return refused;
}

qint64 scanLeagueGames(Database& db, const League& l, const QString& before,
                       const std::function<void(const LeagueGame&)>& take) {
    static const records::ScoreColumns columns(
        {QStringLiteral("gamedate"), QStringLiteral("gameno"), QStringLiteral("GameScore"),
         QStringLiteral("gameHDCP"), QStringLiteral("OptFlag2")});
    static const int kDate = columns.at(u"gamedate"), kNo = columns.at(u"gameno"),
                     kScore = columns.at(u"GameScore"), kHandicap = columns.at(u"gameHDCP"),
                     kCode = columns.at(u"OptFlag2");
    // A game is the league's when its attribute, trimmed as the record trims
    // it (isGameOfCode), is the code. The file picks the rows that hold the
    // code at all; the trim is the program's own, so that the book, the
    // sheet and the league's checks agree on every blank.
    QString sql = QStringLiteral("SELECT ") + columns.selectList() +
                  QStringLiteral(" FROM Score WHERE instr(\"%1\", ?) > 0")
                      .arg(records::scoreField(u"OptFlag2").name);
    // The values are appended in the same order as their placeholders. The season includes both
    // its ends, while `before` excludes its own day.
    QVariantList params{l.code};
    if (!l.from.isEmpty()) {
        sql += QStringLiteral(" AND gamedate >= ?");
        params << l.from;
    }
    if (!l.to.isEmpty()) {
        sql += QStringLiteral(" AND gamedate <= ?");
        params << l.to;
    }
    if (!before.isEmpty()) {
        sql += QStringLiteral(" AND gamedate < ?");
        params << before;
    }
    sql += QStringLiteral(" ORDER BY gamedate, gameno");

    qint64 skipped = 0;
    RawScan s(db, sql, params);
    // Games arrive sorted by date, so the date is converted once per day and reused for the games
    // that follow.
    std::string lastDate;
    LeagueGame g;
    while (s.next()) {
        const std::string_view code = s.text(kCode);
        // With code "A1" the query also lets "A12" through, which is dropped here, while " A1 "
        // stays. The test comes before the score check, so bad scores of other codes are not
        // counted as skipped.
        if (!isGameOfCode(QString::fromUtf8(code.data(), qsizetype(code.size())), l.code))
            continue;
        bool ok = false;
        const std::int64_t score = s.integer(kScore, &ok);
        if (!ok || score < 0 || score > 300) {
            ++skipped;
            continue;
        }
        const std::string_view date = s.text(kDate);
        if (date != lastDate) {
            lastDate.assign(date);
            g.date = QString::fromUtf8(date.data(), qsizetype(date.size()));
        }
        g.no = qint32(s.integer(kNo));
        g.score = int(score);
        // A handicap that is unreadable or outside 16 bits leaves the value empty, but the game
        // still counts.
        const std::int64_t h = s.integer(kHandicap, &ok);
        g.storedHandicap =
            ok && h >= -32768 && h <= 32767 ? std::optional<int>(int(h)) : std::nullopt;
        // The same object is refilled for each game, so `take` must copy whatever it wants to
        // keep.
        take(g);
    }
    return skipped;
}

BookRead readBook(Database& db, const League& l, const QString& before) {
    BookRead r;
    BookBuilder b(l);
    // The builder receives the games in date and number order, and finish() is called once the
    // scan is through.
    r.skipped = scanLeagueGames(db, l, before, [&b](const LeagueGame& g) { b.add(g); });
    r.book = b.finish();
    return r;
}

// An empty code matches nothing, so games without an attribute do not fall to a league without a
// code. Only the attribute is trimmed: " A1" matches "A1", not the other way round.
bool isGameOfCode(const QString& attribute, const QString& code) {
    return !code.isEmpty() && attribute.trimmed() == code;
}

std::optional<SheetHandicap> sheetHandicap(Database& db, const QString& attribute,
                                           const QString& day) {
    for (const League& l : readLeagues(db)) {
        if (!isGameOfCode(attribute, l.code) || !l.inSeason(day))
            continue;
        // The day is passed as the limit, so the games of that night do not affect their own
        // handicap. The first league by name that fits decides, and no book is read for the
        // others.
        const BookRead earlier = readBook(db, l, day);
        return SheetHandicap{l.name, handicapFor(l, earlier.book.averageNext)};
    }
    return std::nullopt;
}

} // namespace pinvora::league
