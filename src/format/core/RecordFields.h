#pragma once
// The stored records, described once: every table of the file, every field
// of tables Score and Bowl, the file version each came with, its kind and
// width, whether a record may leave it without a value, and where it lives
// in the record struct. The tables' make-up, the steps that bring an older
// file up, the check at open, every column list and bind, the CSV columns
// and the columns the long passes read are built from these lists, by name.
//
// A new field of a game that may be null is one entry in scoreFields()
// (with the version it comes with) and its member in GameRecord; a field
// with a rule of its own also gets that rule in the game check
// (records/core/GameRecord.cpp). A new table of rows that belong to a game
// is one entry in childTables(). kFileVersion goes up with either.

#include "scoring/core/Engine.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace pinvora::records {

// The version that brought the history of replaced and removed games
// (table ScoreHistory).
inline constexpr int kHistoryVersion = 3;

// The version that brought the recorded context of each throw: the game's
// lanes (Score field Lanes), the rows of its racks (table Rack), the file's
// bowler (table Bowler) and the nights (table Night).
inline constexpr int kContextVersion = 4;

// The version of the file's make-up this program makes and brings older
// files up to (PRAGMA user_version): the newest step. Files made before
// files had a version say 0.
// Version 5: the figures' definitions of the analysis (table Definition).
inline constexpr int kDefinitionVersion = 5;
inline constexpr int kFileVersion = kDefinitionVersion;

enum class FieldKind { Text, Int16, Int32, Real };

// The key of a game: gamedate (ten characters, "1997/09/30") and gameno.
struct GameKey {
    QString date;
    qint32 no = 0;
    bool operator==(const GameKey&) const = default;
};

// One game: every field of its record, as stored.
struct GameRecord {
    GameKey key;                                // gamedate, gameno
    std::array<QString, scoring::kRacks> pins;  // F1pin ... F12pin, ten digits 1-3 each
    std::array<bool, scoring::kRacks> fouls{};  // F1Foul ... F12Foul (-1 / 0 stored)
    qint16 gameScore = 0;                       // GameScore
    qint16 handicap = 0;                        // gameHDCP
    qint16 hdcpScore = 0;                       // hdcpScore
    QString ball1Id, ball2Id;                   // BowlOption1, BowlOption2 ("" = no ball)
    QString attribute;                          // OptFlag2
    QString lanes;                              // Lanes: "13-14", "13" or "" (none recorded)
    // The rows of each table of childTables() that belong to the game, in
    // that list's order; each row its own fields' values in their order.
    // Empty when no table holds a row of the game.
    std::vector<std::vector<QVariantList>> children;
    bool operator==(const GameRecord&) const = default;
};

// One ball of table Bowl; an empty text is stored as null.
struct BallRecord {
    QString id, name, shell, opt, maker; // BowlID, BowlName, BowlShell, BowlOpt, BowlMaker
    std::optional<double> pound;         // BowlPound
    bool operator==(const BallRecord&) const = default;
};

struct FieldDef {
    QString name;
    FieldKind kind;
    int width = 0;         // characters, for Text
    bool nullable = false; // a record may hold no value (read as "" or as no number)
    bool key = false;      // part of the record's key: never null in the file
    int since = 0;         // the file version the field came with
};

// A field of Score and where its value lives in GameRecord.
struct ScoreField : FieldDef {
    // What the game check reads the field as. The key, the pins, the fouls
    // and the three numbers have rules of their own; every other field is a
    // value of its kind, kept in a member of GameRecord.
    enum class Role { Date, Number, Pins, Foul, GameScore, Handicap, HdcpScore, Value };
    using Member = std::variant<std::monostate, QString GameRecord::*,
                                std::optional<qint16> GameRecord::*,
                                std::optional<qint32> GameRecord::*,
                                std::optional<double> GameRecord::*>;
    Role role = Role::Value;
    int rack = 0;          // 1-12 for Pins and Foul
    Member member;         // for Value: a text (null = ""), or a number that may be missing
    bool trimmed = false;  // read back without the blanks around it
    bool onSheet = true;   // the sheet has a box for it; an update from the sheet keeps any other
};

// The key, the pins and fouls and the three numbers of Score, each looked
// up once; `values` are the other fields, in the table's order.
struct CoreFields {
    const ScoreField *date = nullptr, *no = nullptr, *gameScore = nullptr, *handicap = nullptr,
                     *hdcpScore = nullptr;
    std::array<const ScoreField*, scoring::kRacks> pins{}, fouls{};
    std::vector<const ScoreField*> values;
};
const CoreFields& coreFields();

// A value of a field of a record, as it is bound: nothing (null), a whole
// number, a real, or a text. latin1: the text is known to be ASCII (the
// date and the pins, which the check reads as digits and slashes).
struct BoundValue {
    enum class Kind : quint8 { Null, Integer, Real, Text };
    Kind kind = Kind::Null;
    bool latin1 = false;
    qint64 integer = 0;
    double real = 0;
    const QString* text = nullptr;
};
BoundValue boundValue(const GameRecord& record, const ScoreField& field);

// The sheet's game with every field the sheet has no box for, and every
// child row, as the stored one holds them.
GameRecord keepingStored(const GameRecord& fromSheet, const GameRecord& stored);
// Whether the sheet's game is the stored one as the sheet shows it: the
// same in every field, the two scores (which the sheet works out again and
// a stored game's reading leaves out) aside.
bool showsStored(const GameRecord& fromSheet, const GameRecord& stored);

// A table of the file and the version it came with.
struct TableDef {
    QString name;
    int since = 0;
    // Its columns in the table's order, for a table without a list of its
    // own (Score and Bowl have scoreFields() and bowlFields()); each came
    // with the table.
    std::vector<FieldDef> fields;
    QStringList fieldNames() const;
};
// Score, Bowl, then every table made by a later version, oldest first.
const std::vector<TableDef>& tables();
// A table of that list by name, without regard to case; a name that is
// none of them is a fault of the program (std::logic_error).
const TableDef& table(QStringView name);

// A table of rows that belong to a game: each row keyed by its game's key
// (gamedate, gameno) and its own key fields. Its rows are written, replaced
// and removed with their game, in the game's transaction; a row whose game
// is not there is a fault that verify reports.
struct ChildTable {
    QString name;
    int since = 0;
    std::vector<FieldDef> fields; // its own fields, after gamedate and gameno
    QStringList ownKey;           // of those, the ones that tell a game's rows apart
    bool onSheet = false;         // the sheet shows and edits its rows; an update from it keeps
                                  // the stored rows of every other
};
const std::vector<ChildTable>& childTables();

// The context of each rack (table Rack): the ball of its first and of its
// second throw, the lane and where its first ball hit the pins. A rack row
// is stored only when it records something.
struct RackContext {
    QString ball1, ball2;    // Ball1, Ball2 ("" = the game's ball as BowlOption1/2 say)
    std::optional<int> lane; // Lane, 1-999
    QString tag;             // Tag: "pocket", "high", "light", "brooklyn" or ""
    bool empty() const { return ball1.isEmpty() && ball2.isEmpty() && !lane && tag.isEmpty(); }
    bool operator==(const RackContext&) const = default;
};
using RackContexts = std::array<RackContext, scoring::kRacks>;
// The place of table Rack in childTables().
size_t rackTableIndex();
// A game's rack rows as racks 1-12 (a row of a rack number outside 1-12 is
// left out: the check names it), and back as the rows to store, one per
// rack that records something, in rack order.
RackContexts rackContexts(const GameRecord& record);
void setRackContexts(GameRecord& record, const RackContexts& racks);
// A game's lanes: a pair ("13-14": two lanes of 1-999) or one lane ("13").
struct Lanes {
    int left = 0;
    std::optional<int> right;
    bool operator==(const Lanes&) const = default;
};
// Nothing for a text of neither form; "" is no lanes.
std::optional<Lanes> parseLanes(const QString& text);
QString lanesText(const Lanes& lanes);
inline constexpr int kLaneMin = 1, kLaneMax = 999;

// The lane of each frame of a game on these lanes whose first frame is on
// `first`: on a pair every frame the other lane of the pair, frame 10's racks
// on frame 10's lane.
std::optional<int> frameLane(const Lanes& lanes, int first, int rackIndex);

// The tags a first ball may carry, in this order.
const QStringList& rackTags();

// The history of the games: a copy of every game as it was just before an
// update or a removal replaced it, with when and by what. Its columns are
// its own three, every field of Score the file holds (plain columns without
// the checks of Score, so that a damaged game can still be kept), and the
// game's child rows as one JSON text. Rows are only ever added, and go
// only when the history is emptied or pruned.
struct HistoryTable {
    QString name;       // ScoreHistory
    int since = 0;      // kHistoryVersion
    QString id;         // HistoryId, the row id: the order rows were kept in
    QString replacedAt; // local time, "2024-03-07T20:15:03"
    QString by;         // one of historyCauses()
    QString children;   // {"table": [[value, ...], ...], ...}; null when the game had none
};
const HistoryTable& historyTable();
// What replaced a kept game, as the history stores it.
enum class ReplacedBy { Update, Delete, Import, BringBack };
// "update", "delete", "import", "bring-back", in the enum's order.
const QStringList& historyCauses();
inline const QString& causeName(ReplacedBy by) { return historyCauses()[qsizetype(by)]; }
// The cause of a stored name; nothing for another text.
std::optional<ReplacedBy> causeOf(QStringView name);
// The format of replaced_at: local time to the second, ISO 8601.
inline constexpr const char* kHistoryTimeFormat = "yyyy-MM-ddTHH:mm:ss";

// Whether a file of the given version holds the field or the table.
inline bool heldIn(const FieldDef& f, int fileVersion) { return f.since <= fileVersion; }
inline bool heldIn(const ChildTable& t, int fileVersion) { return t.since <= fileVersion; }

namespace detail {
// Adds a child table for the rest of the process, for tests of the rules
// every child table follows (before any file is opened).
void declareChildTable(ChildTable table);
// A game whose child tables hold no row has none at all (`children` empty),
// so that a game without rows compares as it did before child tables.
void dropEmptyChildren(GameRecord& record);
} // namespace detail

// A field of Bowl and where its value lives in BallRecord.
struct BowlField : FieldDef {
    QString BallRecord::*text = nullptr; // every field but BowlPound
};

// Table Score in the order in which a new record is filled: gamedate,
// gameno, F1pin ... F12pin, F1Foul ... F12Foul, GameScore, gameHDCP,
// hdcpScore, BowlOption1, BowlOption2, OptFlag2, then the fields of later
// versions.
const std::vector<ScoreField>& scoreFields();
// Table Bowl: BowlID, BowlName, BowlShell, BowlOpt, BowlMaker, BowlPound.
const std::vector<BowlField>& bowlFields();

// The names alone, in the same order. Made once.
const QStringList& scoreFieldNames();
const QStringList& bowlFieldNames();

// A field by name, without regard to case; nothing for a name that is
// none of the table's.
const ScoreField* findScoreField(QStringView name);
const BowlField* findBowlField(QStringView name);
// The field of a name the program itself uses; a name that is not in the
// table is a fault of the program (std::logic_error).
const ScoreField& scoreField(QStringView name);

// "F3pin", "F3Foul" for rack number 3 (1-12).
const QString& pinFieldName(int rackNumber);
const QString& foulFieldName(int rackNumber);

// The value of a field as it is bound: a text, a number, -1 / 0 for a
// foul, a null for a missing number or an empty optional text of Bowl.
QVariant storedValue(const GameRecord& record, const ScoreField& field);
QVariant storedValue(const BallRecord& ball, const BowlField& field);

// The pins, fouls and handicap of a record as the engine's game. Throws
// nothing: a pin character outside 1-3 counts as standing.
scoring::Game engineGame(const GameRecord& record);

// One stored value as a reader found it. A text is a view of its UTF-8
// bytes, valid while the reader's row is.
struct StoredCell {
    enum class Kind : quint8 { Null, Integer, Real, Text };
    Kind kind = Kind::Null;
    union {
        qint64 integer = 0;
        double real;
    };
    std::string_view utf8;
};

// A select list of some of Score's fields and where each sits in it (from
// `first` on, for lists that begin with other columns).
class ScoreColumns {
public:
    // Every name must be one of Score's fields (std::logic_error otherwise).
    explicit ScoreColumns(const QStringList& names, int first = 0);
    // The fields, quoted, joined with ", "; a field that a file of the
    // given version does not hold is read as a null under its name.
    QString selectList(int fileVersion = std::numeric_limits<int>::max()) const;
    // The place of a field of the list (std::logic_error for any other).
    int at(QStringView name) const;
    int pin(int rackNumber) const { return pins_[size_t(rackNumber - 1)]; }   // -1 if not listed
    int foul(int rackNumber) const { return fouls_[size_t(rackNumber - 1)]; } // -1 if not listed
    const QStringList& names() const { return names_; }
    int count() const { return int(names_.size()); }

private:
    QStringList names_;
    std::vector<int> since_;
    int first_;
    std::array<int, scoring::kRacks> pins_{}, fouls_{};
};

// The twelve pin fields, then the twelve foul fields.
QStringList pinAndFoulFieldNames();

} // namespace pinvora::records
