#pragma once
// What every command of pinvora-db is made of: its exit statuses, where it
// writes, its command line, and the helpers the commands share. A command is
// a file of its own under commands/ that defines `Command <name>Command()`,
// declared and put in the list in CommandList.cpp: its name, its usage line,
// its options (each once: the command line, the usage and the help are made
// from them), its help and its reader. Its texts go in DbToolMessages.h.

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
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

// One option of a command, declared once: the command line takes it as
// declared, the usage line and the help's list of options show it.
struct Option {
    QString name{};  // as typed after "--"; "help" is also "-h"
    QString value{}; // what its value is called in the texts, "N"; empty: it takes none
    QString help{};  // its line(s) in the help's list of options; empty: not listed
    QString note{};  // prose on the lines before its own in that list
};

// Where a command reads "--help": anywhere on the line, before anything
// else is looked at; or in the order typed, after the mistakes before it.
enum class HelpRule { Anywhere, InOrder };

// A command line read: its problem, whether it asks for the help (in
// order), or else the command's work, ready to run.
struct Reading {
    std::optional<QString> problem{};
    bool help = false;
    std::function<ExitCode(Console&)> body{};
};

struct Command {
    QString name{};    // as typed after "pinvora-db"
    QString usage{};   // what its usage line shows after the name; "{games}" stands for that option
    QString summary{}; // its line in the tool's usage
    std::vector<Option> options{}; // "help" is implied unless listed here
    std::function<QString()> help{};
    std::function<Reading(CommandLine&)> read{};
    HelpRule helpRule = HelpRule::Anywhere;
    std::function<bool(const QString&)> optionWord = CommandLine::dashWord;
};

// A command's reading made of its two halves: read fills a Request from the
// command line (the problem when there is one) and body does the work. A
// Request with a member `help` is read in order and says so there.
template <typename Request>
std::function<Reading(CommandLine&)> reader(std::optional<QString> (*read)(CommandLine&, Request&),
                                            ExitCode (*body)(const Request&, Console&)) {
    return [read, body](CommandLine& line) {
        auto r = std::make_shared<Request>();
        Reading out;
        out.problem = read(line, *r);
        if constexpr (requires { r->help; })
            out.help = r->help;
        out.body = [r, body](Console& io) { return body(*r, io); };
        return out;
    };
}

// Every command, in the order of the usage text (CommandList.cpp).
const std::vector<Command>& commands();
const Command* findCommand(const QString& name);

// The opening every command shares: its help, its command line read, a
// usage error, and then its work.
ExitCode runCommand(const Command& c, const QStringList& args, Console& io);

// The texts made from the declarations, for DbToolMessages: a command's
// usage line, without the "usage: " before it; its help's list of options,
// each line ending in '\n', empty when none is listed; and the tool's
// lines of commands.
QString usageOf(const QString& command);
QString optionList(const QString& command);
QString commandLines();

// "--help" or "-h" anywhere on the line.
bool wantsHelp(const QStringList& args);

// The one FILE of a command line that takes no option (create, verify);
// the problem when the line holds an option or not exactly one FILE, path
// set otherwise.
std::optional<QString> onlyFile(CommandLine& line, std::optional<QString>& path);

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

// A web page written whole to path (platform::writePageFile); the message
// when it names one of inputs or cannot be written.
std::optional<QString> writePage(const QString& command, const QString& path,
                                 const QByteArray& page, const QStringList& inputs);

// Syncs the file itself to the disk. Throws DbError (IoError) when it cannot.
void syncFile(const QString& path);

} // namespace pinvora::dbtool
