#pragma once
// What the imports share: finding the program's fields among a file's
// field names, checking a game or a ball row with the record format's own
// checks and the scoring, and writing checked rows into a database.

#include "dbtool/core/Csv.h"
#include "records/core/GameRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pinvora::platform {
class Database;
}

namespace pinvora::dbtool {

// Where each of the program's fields is among a file's field names (the
// names match without regard to case).
struct FieldMap {
    std::vector<int> column;    // per expected field: its place among the given ones, -1 if none
    QStringList missing;        // expected fields the file lacks
    QStringList extra;          // given names that are none of the expected fields, or repeated
    QHash<QString, int> byName; // expected name -> its place among the given ones
};
// mayLack: whether an expected field may be missing from the file (its
// values are then null); without it every expected field must be there.
FieldMap mapFields(const QStringList& expected, const QStringList& given,
                   const std::function<bool(const QString&)>& mayLack = {});
// The fields a CSV file may leave out: those that may be null (not a key).
bool csvMayLack(const records::FieldDef* field);

// A field getter over one row of values in a file's order, by the
// program's field names; a null value (or an empty text, from texts
// where nothing marks a null) reads as null.
// The getter refers to map and values, which must outlive it.
records::FieldGetter rowFields(const FieldMap& map, const QVariantList& values);
records::FieldGetter rowFields(const FieldMap& map, const QStringList& texts);

// A game row checked in full by the one game check: the record to write
// (as the sheet would store it), or every problem found, each naming its
// field.
struct CheckedGame {
    std::optional<records::GameRecord> row;
    QStringList problems;
};
// How the texts of a checked game are kept: as the sheet stores them (the
// attribute and the ball ids without blanks around them), or byte for byte
// as the row holds them (a CSV file of export's, taken back as it was).
enum class GivenTexts { AsTheSheetStores, AsGiven };
CheckedGame checkGame(const records::FieldGetter& field);
CheckedGame checkGameRow(const records::StoredRow& row,
                         GivenTexts texts = GivenTexts::AsTheSheetStores);

// A CSV record as a row of Score for the game check (map made from
// scoreFieldNames()): each field's bytes where the file's header put it,
// an empty one as null. Refers to map and record, which must outlive it.
class CsvGameRow : public records::StoredRow {
public:
    CsvGameRow(const FieldMap& map, const CsvRecord& record) : map_(map), record_(record) {}
    records::StoredCell cell(const records::ScoreField& field) const override;

private:
    const FieldMap& map_;
    const CsvRecord& record_;
};

// "1997/01/02 No 102" of a row, as far as it can be read.
QString gameKeyText(const records::FieldGetter& field);

// A ball of table Bowl as it is written; an empty text is stored as null.
struct CheckedBall {
    std::optional<records::BallRecord> row;
    QStringList problems;
};
CheckedBall checkBall(const records::FieldGetter& field);

// Writes checked rows into a database; every call belongs inside one
// Database::write of the caller, which rolls everything back on failure.
// A row whose key is already stored is refused unless replace is set; a
// key that appears twice in what is imported is always refused. New games
// go in through the connection's own handle, their texts bound as UTF-8;
// once a game comes out of key order, or one replaces a stored game, the
// page cache grows for the rest of the import, since the key index, or the
// stored games and the history, are then written all over.
class ImportWriter {
public:
    ImportWriter(platform::Database& db, bool replace);
    ~ImportWriter();
    // Nothing when written; otherwise why not. Database errors are thrown.
    // A game that replaces a stored one waits with others (a few thousand
    // at most): together they copy the games they replace into the history
    // (as by import, one time for every game of the import), lose their
    // child rows, and are rewritten in the stored games' places.
    std::optional<QString> addGame(const records::GameRecord& row);
    std::optional<QString> addGame(records::GameRecord&& row);
    // The games still waiting to replace stored ones, after the last game.
    // Inside the same write as the games; before the rows that belong to them.
    void finishGames();
    std::optional<QString> addBall(const records::BallRecord& ball);

    struct Counts {
        qint64 gamesAdded = 0, gamesReplaced = 0, ballsAdded = 0, ballsReplaced = 0;
    };
    const Counts& counts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace pinvora::dbtool
