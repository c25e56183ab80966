#pragma once
// New games of table Score, every field of the record format bound through
// the connection's own SQLite handle: numbers as integers, texts as UTF-8,
// a missing value as null. For the long writers (import, made-up files),
// which add many games in one transaction of their caller; and a stored
// game rewritten in place by its row id (import --replace).

#include "format/core/RecordFields.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pinvora::platform {

class Database;

class ScoreInsert {
public:
    // context names the work in an error's message; table is Score or a
    // table of the same columns (a temporary one of the caller's).
    ScoreInsert(Database& db, QString context, const QString& table = QStringLiteral("Score"));
    ~ScoreInsert();
    ScoreInsert(const ScoreInsert&) = delete;
    ScoreInsert& operator=(const ScoreInsert&) = delete;

    // Exactly one row goes in, or DbError (DuplicateKey for a key stored
    // already). The game's child rows are the caller's.
    void add(const records::GameRecord& game);
    // The stored game of that row id, whose key must be game's, gets every
    // other field of game, checked by the table as an added one is; its row
    // id, its place in the key index and its child rows stay. Exactly one
    // row changes, or DbError. Only on Score itself.
    void rewrite(qint64 rowid, const records::GameRecord& game);

private:
    // Every field of the game bound to stmt, in the order of scoreFields()
    // from ?1 on.
    void bindGame(sqlite3_stmt* stmt, const records::GameRecord& game);
    void bindAscii(sqlite3_stmt* stmt, int at, const QString& text);
    void bindText(sqlite3_stmt* stmt, int at, const QString& text);
    void step(sqlite3_stmt* stmt);
    void check(int rc) const;
    [[noreturn]] void fail() const;

    // A text's UTF-8 form, made again only when the text changes (a day's
    // date, a ball id, an attribute are shared from game to game).
    struct Utf8 {
        QString last;
        QByteArray bytes;
    };

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    sqlite3_stmt* rewrite_ = nullptr; // prepared at the first rewrite
    QString table_;
    QString context_;
    std::vector<std::array<char, 16>> ascii_;
    std::vector<Utf8> utf8_;
};

// One statement on a Database's own connection, prepared once and run for
// row after row with values bound anew each time: the long writers' small
// statements (a key looked up, a game kept in the history), which a
// binding through Qt SQL would slow down several times over.
class RawStatement {
public:
    // context names the work in an error's message. Throws DbError.
    RawStatement(Database& db, const QString& sql, QString context);
    ~RawStatement();
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    RawStatement& text(int at, const QString& value);
    // Bytes that stay as they are until the statement has run.
    RawStatement& staticText(int at, const QByteArray& utf8);
    RawStatement& integer(int at, qint64 value);
    // The first column of the first row; nothing when there is none.
    std::optional<qint64> first();
    // Runs the statement to its end; the number of rows it changed.
    int run();

private:
    void check(int rc) const;
    [[noreturn]] void fail() const;

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString context_;
};

} // namespace pinvora::platform
