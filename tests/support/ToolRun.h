#pragma once
// pinvora-db called as its main calls it, with what it printed and its status.

#include "dbtool/core/DbTool.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace pinvora::test {

struct ToolRun {
    int status = -1;
    QString out, err;
};

inline ToolRun tool(const QStringList& args) {
    ToolRun r;
    QTextStream out(&r.out), err(&r.err);
    r.status = dbtool::runDbTool(args, out, err);
    out.flush();
    err.flush();
    return r;
}

} // namespace pinvora::test
