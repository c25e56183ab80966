#include "dbtool/core/Progress.h"

#include "dbtool/core/ConsoleText.h"
#include "dbtool/core/DbToolMessages.h"

#include <QFile>
#include <QTextStream>

#include <unistd.h>

namespace pinvora::dbtool {

namespace {

constexpr qint64 kQuietMs = 1000; // nothing shown for a pass shorter than this
constexpr qint64 kEveryMs = 250;  // the line is rewritten at most this often

// The stream beneath what shows control characters: the line's carriage
// return is the tool's own and goes out as it is.
QTextStream& lineStream(QTextStream& err) {
    if (const auto* shown = dynamic_cast<const ConsoleText*>(err.device()))
        return shown->target();
    return err;
}

bool onTerminal(QTextStream& err) {
    const auto* file = qobject_cast<QFile*>(err.device());
    return file && file->handle() >= 0 && isatty(file->handle()) == 1;
}

} // namespace

Progress::Progress(QTextStream& err, QString what, qint64 total)
    : err_(err), line_(lineStream(err)), what_(std::move(what)), total_(total),
      on_(onTerminal(line_)) {
    clock_.start();
}

Progress::~Progress() {
    finish(done_);
}

void Progress::show(qint64 done, bool last) {
    done_ = done;
    const qint64 now = clock_.elapsed();
    if (now < kQuietMs || (!last && now - lastShown_ < kEveryMs))
        return;
    lastShown_ = now;
    shown_ = true;
    err_.flush();
    line_ << '\r' << DbToolMessages::progress(what_, done, total_);
    if (last)
        line_ << '\n';
    line_.flush();
}

void Progress::finish(qint64 done) {
    // The closing line feed is owed only if a line was drawn. Clearing on_ afterwards makes the
    // destructor's call do nothing.
    if (on_ && shown_)
        show(done, true);
    on_ = false;
}

} // namespace pinvora::dbtool
