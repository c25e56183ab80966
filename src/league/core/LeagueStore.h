#pragma once
// The leagues of a file (table League) and the games of each. A file
// brought up before leagues existed has no table League until its first
// write: it reads as a file without leagues. Every value is bound, every
// write runs in Database::write() and checks what it changed.

#include "league/core/League.h"
#include "league/core/LeagueBook.h"
#include "format/core/RecordFields.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace pinvora::platform {
class Database;
}

namespace pinvora::league {

// The columns of table League, in the table's order (export and import).
const QStringList& leagueFieldNames();
// The same with the kind of each (the texts and the whole numbers), so that
// the CSV files hold a league's values by the rules of a game's; a name
// that is none of the table's gives nothing (case is not regarded).
const std::vector<records::FieldDef>& leagueFields();
const records::FieldDef* findLeagueField(QStringView name);

// Whether the file has table League yet (a file of an older version gets
// it at its first write).
bool hasLeagueTable(platform::Database& db);

// A league from the values of a CSV row read by column name (an empty or
// null value an open end or no value): the league, or every problem.
struct LeagueFields {
    std::optional<League> league;
    std::vector<QString> problems;
};
LeagueFields leagueFromFields(const std::function<QVariant(const QString&)>& field);

// Every league of the file, by name; none without table League. Throws
// platform::DbError.
std::vector<League> readLeagues(platform::Database& db);
std::optional<League> findLeague(platform::Database& db, const QString& name);

// Stores a new league, or replaces the one named `oldName`, or removes one.
// The league's problems (its own values, a name taken, its code on an
// overlapping season) come back, one text each, and then nothing is
// written; empty when done. File failures throw platform::DbError.
std::vector<QString> addLeague(platform::Database& db, const League& l);
std::vector<QString> updateLeague(platform::Database& db, const QString& oldName, const League& l);
// addLeague(), or with replace updateLeague() of the league of that name
// when there is one; `replaced` says which.
std::vector<QString> putLeague(platform::Database& db, const League& l, bool replace,
                               bool* replaced = nullptr);
std::vector<QString> removeLeague(platform::Database& db, const QString& name);

// Every league row as the file holds it, in row order, each column read as
// stored, for verify: the league when every value is one a league may hold
// (its own values; conflictsOf() tells the rest), what is wrong otherwise.
struct StoredLeague {
    qint64 row = 0;
    std::optional<League> league;
    std::vector<QString> problems;
};
std::vector<StoredLeague> readStoredLeagues(platform::Database& db);

// The league's book from the file: its games in date and game number
// order, those before `before` alone when it is given. A game whose
// GameScore is no score (null, not a whole number, outside 0-300) is left
// out and counted.
struct BookRead {
    Book book;
    qint64 skipped = 0;
};
BookRead readBook(platform::Database& db, const League& l, const QString& before = {});
// The same games one by one, in that order, to `take`; returns how many
// were left out.
qint64 scanLeagueGames(platform::Database& db, const League& l, const QString& before,
                       const std::function<void(const LeagueGame&)>& take);

// Whether a game's attribute marks it as a game of the league of `code`:
// the attribute trimmed as the record trims a text (every blank at both
// ends, the ideographic space among them) is the code. The book, the sheet
// and every other comparison of a league's code go through it; the
// statistics compare an attribute exactly, as they always have.
bool isGameOfCode(const QString& attribute, const QString& code);

// The handicap the sheet fills in: the league whose code the attribute box
// holds (trimmed) and whose season holds the day, with that night's
// handicap by its rule. Nothing for a game of no league.
struct SheetHandicap {
    QString league;
    int handicap = 0;
};
std::optional<SheetHandicap> sheetHandicap(platform::Database& db, const QString& attribute,
                                           const QString& day);

} // namespace pinvora::league
