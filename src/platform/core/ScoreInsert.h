#pragma once
// New games of table Score, every field of the record format bound through
// the connection's own SQLite handle: numbers as integers, texts as UTF-8,
// a missing value as null. For the long writers (import, made-up files),
// which add many games in one transaction of their caller.

#include "format/core/RecordFields.h"

#include <QByteArray>
#include <QString>
#include <array>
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

private:
    void bindAscii(int at, const QString& text);
    void bindText(int at, const QString& text);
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
    QString context_;
    std::vector<std::array<char, 16>> ascii_;
    std::vector<Utf8> utf8_;
};

} // namespace pinvora::platform
