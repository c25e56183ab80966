#pragma once
// Work run in a child process of its own (fork), so that whatever befalls
// it there (a crash, a hang, an exit of a library's own) reaches the caller
// as an outcome, never as the end of the caller. The child writes nothing
// but what it sends; the caller reads it as it comes.

#include <QByteArray>

#include <functional>

namespace pinvora::dbtool {

struct ChildOutcome {
    enum class End {
        Finished, // work returned
        Crashed,  // ended by a signal (detail)
        Hung,     // sent nothing for too long, and was stopped
        Exited,   // left before work returned, with status detail
    };
    End end = End::Exited;
    int detail = 0;
    QByteArray sent; // all it sent, in order
};

using ChildSend = std::function<void(const QByteArray& bytes)>;

// Runs work in a child process. work sends its results through send; when
// quietMs pass without anything sent the child is taken as hung and killed.
ChildOutcome runInChild(const std::function<void(const ChildSend& send)>& work, int quietMs);

} // namespace pinvora::dbtool
