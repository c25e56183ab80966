#pragma once
// The CSV files of the racks (--racks), of the nights (--nights) and of the
// history (--history) of export and import: their columns, each with the
// table's column it holds and the kind export and import read it as.
#include "format/core/RecordFields.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pinvora::dbtool {

struct CsvColumn {
    records::FieldDef field; // named as the CSV's header names it
    QString column;          // of the table
};
// gamedate,gameno,rack,ball1,ball2,lane,tag
const std::vector<CsvColumn>& rackCsvColumns();
// gamedate,attribute,venue,lanes,pattern,pattern_length,pinsetter,notes
const std::vector<CsvColumn>& nightCsvColumns();
// The history's own columns: replaced_at, replaced_by, Children.
const std::vector<CsvColumn>& historyOwnCsvColumns();
// The history's CSV as export writes it: when, by what, every field of the
// game, its child rows.
QStringList historyCsvNames();
QStringList csvNames(const std::vector<CsvColumn>& columns);
const records::FieldDef* csvField(const std::vector<CsvColumn>& columns, QStringView name);

} // namespace pinvora::dbtool
