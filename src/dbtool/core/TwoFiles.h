#pragma once
// The command line of export, import and import-mdb: two plain arguments
// (the files, in order) and options.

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

} // namespace pinvora::dbtool
