#pragma once
// The stored records, described once. For every field of table Score and
// of table Bowl: its name, its kind, its width, whether a record may leave
// it without a value, and where it lives in the record struct. The tables'
// make-up, every column list and bind, the CSV columns and the columns the
// long passes read are built from these lists, by name.
//
// A field of a game is added here (its entry and its member), in the step
// that brings older files up to it (platform/core/Schema.cpp), and in the
// game check where it needs a rule of its own.

#include "scoring/core/Engine.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace pinvora::records {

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
    bool nullable = false; // a record may hold no value (read as "")
    bool key = false;      // part of the record's key: never null in the file
};

// A field of Score and where its value lives in GameRecord.
struct ScoreField : FieldDef {
    enum class Slot { Date, Number, Pins, Foul, GameScore, Handicap, HdcpScore, Ball1, Ball2,
                      Attribute };
    Slot slot;
    int rack = 0; // 1-12 for Pins and Foul
};

// A field of Bowl and where its value lives in BallRecord.
struct BowlField : FieldDef {
    QString BallRecord::*text = nullptr; // every field but BowlPound
};

// Table Score in the order in which a new record is filled: gamedate,
// gameno, F1pin ... F12pin, F1Foul ... F12Foul, GameScore, gameHDCP,
// hdcpScore, BowlOption1, BowlOption2, OptFlag2.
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
// foul, a null for an empty optional text of Bowl.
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
    // The fields, quoted, joined with ", ".
    QString selectList() const;
    // The place of a field of the list (std::logic_error for any other).
    int at(QStringView name) const;
    int pin(int rackNumber) const { return pins_[size_t(rackNumber - 1)]; }   // -1 if not listed
    int foul(int rackNumber) const { return fouls_[size_t(rackNumber - 1)]; } // -1 if not listed
    const QStringList& names() const { return names_; }
    int count() const { return int(names_.size()); }

private:
    QStringList names_;
    int first_;
    std::array<int, scoring::kRacks> pins_{}, fouls_{};
};

// The twelve pin fields, then the twelve foul fields.
QStringList pinAndFoulFieldNames();

} // namespace pinvora::records
