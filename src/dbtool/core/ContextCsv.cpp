/*
 * Describes the columns of three kinds of CSV and answers questions about them. Each list is built
 * on the first call and shared by reference from then on. The history's list holds only the
 * columns added to a game's own, and historyCsvNames() sets the score fields between them.
 * csvNames() turns a list into header names, and csvField() goes the other way, from a name to its
 * field.
 */
#include "dbtool/core/ContextCsv.h"

namespace pinvora::dbtool {

using records::FieldKind;

namespace {

// The first name is the CSV's, the last the table's; they can differ, as "pattern_length" and
// "PatternLength" do. The width stays at FieldDef's default.
CsvColumn column(const char* name, FieldKind kind, bool nullable, const char* column) {
    records::FieldDef f{QLatin1String(name), kind};
    f.nullable = nullable;
    return {f, QLatin1String(column)};
}

} // namespace

// The three columns that may not be null come first; the balls, lane and tag may be missing.
const std::vector<CsvColumn>& rackCsvColumns() {
    static const std::vector<CsvColumn> columns{
        column("gamedate", FieldKind::Text, false, "gamedate"),
        column("gameno", FieldKind::Int32, false, "gameno"),
        column("rack", FieldKind::Int16, false, "Rack"),
        column("ball1", FieldKind::Text, true, "Ball1"),
        column("ball2", FieldKind::Text, true, "Ball2"),
        column("lane", FieldKind::Int16, true, "Lane"),
        column("tag", FieldKind::Text, true, "Tag"),
    };
    return columns;
}

const std::vector<CsvColumn>& nightCsvColumns() {
    static const std::vector<CsvColumn> columns{
        column("gamedate", FieldKind::Text, false, "gamedate"),
        column("attribute", FieldKind::Text, true, "Attribute"),
        column("venue", FieldKind::Text, true, "Venue"),
        column("lanes", FieldKind::Text, true, "Lanes"),
        column("pattern", FieldKind::Text, true, "Pattern"),
        column("pattern_length", FieldKind::Int16, true, "PatternLength"),
        column("pinsetter", FieldKind::Text, true, "Pinsetter"),
        column("notes", FieldKind::Text, true, "Notes"),
    };
    return columns;
}

const std::vector<CsvColumn>& historyOwnCsvColumns() {
    const records::HistoryTable& h = records::historyTable();
    // Here one name serves both the CSV and the table.
    const auto own = [](const QString& name, int width, bool nullable) {
        records::FieldDef f{name, FieldKind::Text, width, nullable};
        return CsvColumn{f, name};
    };
    // The order matters: historyCsvNames() picks these by index.
    static const std::vector<CsvColumn> columns{own(h.replacedAt, 19, false),
                                                own(h.by, 0, false), own(h.children, 0, true)};
    return columns;
}

// Columns 0 and 1 go before the score fields and column 2 after them, so a column added to the
// history's list does not appear here by itself.
QStringList historyCsvNames() {
    const std::vector<CsvColumn>& own = historyOwnCsvColumns();
    return QStringList{own[0].field.name, own[1].field.name} + records::scoreFieldNames() +
           QStringList{own[2].field.name};
}

QStringList csvNames(const std::vector<CsvColumn>& columns) {
    QStringList names;
    for (const CsvColumn& c : columns)
        names << c.field.name;
    return names;
}

// Case is ignored, so "GameNo" finds gameno. The pointer leads into columns and lives no longer
// than that vector; an unknown name gives nullptr.
const records::FieldDef* csvField(const std::vector<CsvColumn>& columns, QStringView name) {
    for (const CsvColumn& c : columns)
        if (name.compare(c.field.name, Qt::CaseInsensitive) == 0)
            return &c.field;
    return nullptr;
}

} // namespace pinvora::dbtool
