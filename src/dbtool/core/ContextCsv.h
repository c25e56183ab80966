#pragma once
// The CSV files of the racks (--racks) and of the nights (--nights) of
// export and import: their columns, each with the table's column it holds
// and the kind export and import read it as.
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
QStringList csvNames(const std::vector<CsvColumn>& columns);
const records::FieldDef* csvField(const std::vector<CsvColumn>& columns, QStringView name);

} // namespace pinvora::dbtool
