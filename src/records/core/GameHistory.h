#pragma once
// The history of the games (table ScoreHistory): every game as it was just
// before an update or a removal replaced it, kept by GameStore in the same
// transaction as the change. The history is listed newest first, one game
// of it can be brought back (keeping the one it replaces), and it is
// emptied or pruned only on the user's word. A file of a version before
// the history has none: it lists nothing until its first write brings it up.

#include "format/core/RecordFields.h"
#include "records/core/GameRecord.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace pinvora::platform {
class Database;
}

namespace pinvora::records {

class GameStore;

// One kept game: its row id, when and by what it was replaced, and every
// field of Score as stored (in the order of scoreFields(); a null for a
// value the row lacks), its child rows as the JSON text they were kept as.
struct HistoryEntry {
    qint64 id = 0;
    QString replacedAt; // "2024-03-07T20:15:03"
    QString by;         // one of historyCauses()
    QVariantList values;
    QVariant children;

    QVariant value(QStringView field) const;
    // The key as stored; an empty date or 0 when the row lacks it.
    GameKey key() const;
    QVariant gameScore() const { return value(u"GameScore"); }
};

// The child rows of a game as the history keeps them, and back. A text that
// is no such JSON is a TypeMismatch (DbError).
QString childrenJson(const std::vector<std::vector<QVariantList>>& children);
std::vector<std::vector<QVariantList>> childrenFromJson(const QVariant& text);

// Whether a text is a time as the history keeps one ("2024-03-07T20:15:03").
bool isKeptTime(const QString& text);

// The problems of a kept row's own columns, one text each: a time that is
// not of the history's form, a cause that is none of historyCauses(),
// child rows that are not the JSON the history keeps them as, a rack row
// that the program would not store (the second-throw rule only when the
// game's pins are given). None for a row the history may hold.
std::vector<QString> keptRowProblems(const QString& replacedAt, const QString& by,
                                     const QVariant& children, const scoring::Game* game);

class GameHistory {
public:
    // How much is kept: rows older than keepDays go when the history is
    // pruned, but never the newest keepNewest.
    static constexpr int kDefaultKeepDays = 365;
    static constexpr int kKeepNewest = 100;

    explicit GameHistory(platform::Database& db);
    ~GameHistory();

    // Whether the file holds a history (its version has one).
    bool held() const;
    qint64 count() const;
    // Newest first (by replaced_at, then the order they were kept in),
    // strictly after the given row of that order; from the newest without.
    std::vector<HistoryEntry> newest(int limit, const HistoryEntry* after = nullptr) const;
    std::optional<HistoryEntry> entry(qint64 id) const;
    // The newest kept version of a key; with at, the one kept at that time
    // ("2024-03-07T20:15:03").
    std::optional<HistoryEntry> newestOf(const GameKey& key, const QString& at = {}) const;

    // The kept game as a record, checked as a stored game is: DbError for a
    // value that cannot be what its field holds. A stored score that is not
    // the pins' stays as it was kept.
    static GameRecord gameOf(const HistoryEntry& e);

    // Puts the kept game back as it was, in one transaction: it replaces the
    // game of its key, which goes into the history (as brought back), or is
    // added when no game has the key. The store's place is on it after.
    // True when it replaced a game.
    bool bringBack(GameStore& store, const HistoryEntry& e);

    // Copies the stored games of those row ids of Score into the history as
    // they are stored, with their child rows, at the time given, in one
    // statement and in the order given; inside the caller's write. For the
    // long writers (import --replace): the statement is prepared once, on
    // SQLite's own handle, for the games that follow. The number kept.
    qint64 keepStored(const std::vector<qint64>& scoreRowids, ReplacedBy by,
                      const QDateTime& at);

    // Adds a row as it is (import --history); its id is the file's own.
    // The statement is prepared once for the rows that follow.
    void add(const HistoryEntry& e);
    // Every row gone; the number removed.
    qint64 empty();
    // The rows kept before now - keepDays go, but never the newest
    // kKeepNewest; the number removed.
    qint64 prune(const QDateTime& now, int keepDays);

private:
    struct Keeper;

    platform::Database& db_;
    std::optional<QSqlQuery> insert_;
    std::unique_ptr<Keeper> keeper_; // keepStored's statement
};

} // namespace pinvora::records
