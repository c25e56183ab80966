#pragma once
// pinvora-db lives in its own module now (src/dbtool); this name of its
// entry point stays for the callers written against it.

#include "dbtool/core/DbTool.h"

namespace pinvora::records {

using dbtool::runDbTool;

} // namespace pinvora::records
