#pragma once
// What every command of pinvora-db is made of: its exit statuses, where it
// writes, its command line, and the helpers the commands share. A command is
// a file of its own under commands/ that defines `Command <name>Command()`,
// declared and put in the list in CommandList.cpp; its texts go in
// DbToolMessages.h.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QTextStream;

namespace pinvora::platform {
class DbError;
}

namespace pinvora::dbtool {

// The exit status of every command; "Exit status:" of each help text says
// which of them the command gives.
enum class ExitCode {
    Ok = 0,           // done; verify: every game agrees
    Failed = 1,       // bad input, nothing made, or verify found a problem
    FileUnusable = 2, // the file cannot be used (verify, stats), a database error (stats), or
                      // out of memory (any command)
    NoData = 3,       // stats: no game in the range
    Overflow = 4,     // stats: a total too large
};

// Where a command writes.
struct Console {
    QTextStream& out;
    QTextStream& err;
};

struct Command {
    QString name; // as typed after "pinvora-db"
    // args: what follows the name on the command line.
    std::function<ExitCode(const QStringList& args, Console& io)> run;
};

// Every command, in the order of the usage text (CommandList.cpp).
const std::vector<Command>& commands();

// A command line read with QCommandLineParser one argument at a time, so
// that a command meets its arguments in the order typed and names the first
// one that is wrong, as the tool always has.
class CommandLine {
public:
    struct Step {
        enum class Kind {
            Plain,        // an argument that is no option (a FILE)
            Option,       // one of the command's options, with its value if it takes one
            Unknown,      // looks like an option but is none of the command's
            MissingValue, // an option that takes a value, last on the line
        };
        Kind kind = Kind::Plain;
        QString text;   // the argument as typed
        QString name;   // the option as typed before any "=": "--games", "-h"
        QString option; // Option: the option's last declared name, "games", "help"
        QString value;  // Option: its value if it takes one

        bool is(const char* longName) const {
            return kind == Kind::Option && option == QLatin1String(longName);
        }
    };

    // isOptionWord: which arguments are options rather than plain arguments.
    CommandLine(const QStringList& args, const QList<QCommandLineOption>& options,
                std::function<bool(const QString&)> isOptionWord);

    bool atEnd() const { return next_ >= args_.size(); }
    Step next();

    // Options of create, verify and generate: "-x" and "--x" alike.
    static bool dashWord(const QString& arg);
    // The help option every command takes.
    static QCommandLineOption helpOption();

private:
    bool parseAlone(const QStringList& words);
    bool spelledAsDeclared(const QString& word, const QString& name) const;

    QStringList args_;
    QList<QCommandLineOption> options_;
    qsizetype next_ = 0;
    QCommandLineParser parser_;
    std::function<bool(const QString&)> isOptionWord_;
};

// "--help" or "-h" anywhere on the line: create, verify and generate then
// print their help whatever else is given.
bool wantsHelp(const QStringList& args);

// The one FILE of a command line that takes no option (create, verify);
// nothing when the line holds an option or not exactly one FILE, problem
// then says which.
std::optional<QString> onlyFile(const QStringList& args, QString& problem);

// "description (number)".
QString errorLine(const platform::DbError& e);

// Out of memory. Every command answers it the same way: the front catches
// std::bad_alloc and says so. SQLite's allocations draw on a reserve kept
// back for the purpose (from keepMemoryReserve() on, in a process where
// SQLite has not started yet): when one fails, the reserve is given back so
// that the statement under way ends normally, and the command stops at its
// next checkMemory().
void keepMemoryReserve();
// Throws std::bad_alloc once memory has run out.
void checkMemory();
// A database error that is SQLite out of memory is thrown on as
// std::bad_alloc.
void throwIfOutOfMemory(const platform::DbError& e);

// Syncs the folder that holds path, so that a file just renamed into place
// is still there after a power cut. Throws DbError (IoError) when it cannot.
void syncFolderOf(const QString& path);

// Syncs the file itself to the disk. Throws DbError (IoError) when it cannot.
void syncFile(const QString& path);

// The usage error of create, verify and generate: the problem, then the
// command's help.
ExitCode usageError(Console& io, const QString& command, const QString& what, const QString& help);

} // namespace pinvora::dbtool
