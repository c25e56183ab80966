/*
 * Picks the command named by the first argument, runs it and turns what it returns or throws into
 * the process's exit status. Output passes through filtering streams wrapped round the caller's,
 * which are flushed on the way out. The memory reserve is set up before a command can start
 * SQLite.
 */
#include "dbtool/core/DbTool.h"

#include "dbtool/core/ConsoleText.h"
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/DbError.h"

#include <QTextStream>

#include <cstdio>
#include <exception>
#include <new>

namespace pinvora::dbtool {

namespace {

ExitCode dispatch(const QStringList& args, Console& io) {
    if (args.isEmpty()) {
        io.err << DbToolMessages::commandMissing() << "\n\n" << DbToolMessages::usage();
        return ExitCode::Failed;
    }
    const QString& name = args.first();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        io.out << DbToolMessages::usage();
        return ExitCode::Ok;
    }
    if (const Command* c = findCommand(name))
        return runCommand(*c, args.mid(1), io);
    io.err << DbToolMessages::unknownCommand(name) << "\n\n" << DbToolMessages::usage();
    return ExitCode::Failed;
}

} // namespace

int runDbTool(const QStringList& args, QTextStream& rawOut, QTextStream& rawErr) {
    // Every line goes out with its control characters shown.
    ConsoleText outText(rawOut), errText(rawErr);
    QTextStream out(&outText), err(&errText);
    // Its destructor runs on each return path, before the two streams and the devices under them
    // are destroyed.
    const struct Flush {
        QTextStream &out, &err;
        ~Flush() {
            out.flush();
            err.flush();
        }
    } flushAtEnd{out, err};
    Console io{out, err};
    // Keeps this value when dispatch() throws, so a DbError that a command lets through exits 1.
    ExitCode status = ExitCode::Failed;
    // Made before the command runs: when memory runs out, saying so must not
    // need much more of it.
    const QString noMemory = DbToolMessages::outOfMemory(args.value(0));
    // Ready-made bytes, so that the fputs() below has nothing left to convert.
    const QByteArray noMemoryText = noMemory.toUtf8() + '\n';
    try {
        keepMemoryReserve();
        status = dispatch(args, io);
    } catch (const std::bad_alloc&) {
        // By now the command's own memory has been given back.
        try {
            err << noMemory << '\n';
            // Flushed inside the try, so that an allocation failing during the write still reaches
            // the fallback.
            err.flush();
        } catch (const std::bad_alloc&) {
            std::fputs(noMemoryText.constData(), stderr);
        }
        return static_cast<int>(ExitCode::FileUnusable);
    } catch (const platform::DbError& e) {
        err << DbToolMessages::toolError(errorLine(e)) << '\n';
    } catch (const std::exception& e) {
        err << DbToolMessages::toolError(QString::fromUtf8(e.what())) << '\n';
    }
    return static_cast<int>(status);
}

} // namespace pinvora::dbtool
