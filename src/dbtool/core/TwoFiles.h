#pragma once
// The command lines of one file and options (bowler, history) and of two
// plain arguments (the files of export, import and import-mdb, in order)
// and options.

#include "dbtool/core/DbToolCommand.h"

#include <QString>

#include <functional>
#include <optional>

namespace pinvora::dbtool {

// Each option of the command found goes to onOption in the order typed. Returns
// the first problem: an unknown option, an option without its value, or
// not exactly two files (notTwo).
std::optional<QString> readTwoFiles(CommandLine& line,
                                    const std::function<void(const CommandLine::Step&)>& onOption,
                                    const QString& notTwo, QString& first, QString& second);

// One file and options: each option found goes to onOption in the order
// typed, which may refuse it. Returns the first problem: an option without
// its value, an unknown one, one onOption refuses, a second file, or none.
std::optional<QString> readOneFile(
    CommandLine& line,
    const std::function<std::optional<QString>(const CommandLine::Step&)>& onOption,
    QString& file);

} // namespace pinvora::dbtool
