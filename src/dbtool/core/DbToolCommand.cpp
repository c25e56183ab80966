#include "dbtool/core/DbToolCommand.h"

#include "dbtool/core/DbToolMessages.h"
#include "platform/core/DbError.h"
#include "platform/core/HtmlPage.h"
#include "platform/core/PlatformMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sqlite3.h>
#include <unistd.h>

namespace pinvora::dbtool {

namespace {

// QCommandLineParser reads its list from the program's name on.
const QString kProgram = QStringLiteral("pinvora-db");

// The option as typed, before any "=value".
QString optionName(const QString& word) {
    const qsizetype eq = word.indexOf(u'=');
    return word.startsWith(QLatin1String("--")) && eq > 0 ? word.left(eq) : word;
}

} // namespace

CommandLine::CommandLine(const QStringList& args, const QList<QCommandLineOption>& options,
                         std::function<bool(const QString&)> isOptionWord)
    : args_(args), options_(options), isOptionWord_(std::move(isOptionWord)) {
    // "-abc" is the one option "abc" (none such), never "-a -b -c".
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser_.addOptions(options);
}

bool CommandLine::parseAlone(const QStringList& words) {
    return parser_.parse(QStringList{kProgram} + words);
}

// QCommandLineParser also takes "--h" for "-h" and "-hh" for "-h -h"; the
// tool takes each option only as it is declared.
bool CommandLine::spelledAsDeclared(const QString& word, const QString& name) const {
    if (name.size() == 1)
        return word == u'-' + name;
    const QString longForm = QStringLiteral("--") + name;
    return word == longForm || word.startsWith(longForm + u'=');
}

CommandLine::Step CommandLine::next() {
    Step s;
    s.text = args_.at(next_++);
    if (!isOptionWord_(s.text))
        return s;
    s.name = optionName(s.text);
    s.kind = Step::Kind::Unknown;
    // QCommandLineParser would end the options at a bare "--"; the tool
    // never did, and names it as an unknown option.
    if (s.text == QLatin1String("--"))
        return s;
    if (!parseAlone({s.text})) {
        // Unknown, or "--flag=value" for an option without value: both are
        // an unknown option. Otherwise the option's value is the next word.
        if (!parser_.unknownOptionNames().isEmpty() || s.text.contains(u'='))
            return s;
        if (atEnd()) {
            s.kind = Step::Kind::MissingValue;
            return s;
        }
        if (!parseAlone({s.text, args_.at(next_++)}))
            return s;
    }
    const QStringList found = parser_.optionNames();
    if (found.size() != 1 || !spelledAsDeclared(s.text, found.first()))
        return s;
    s.kind = Step::Kind::Option;
    s.value = parser_.value(found.first());
    for (const QCommandLineOption& o : options_)
        if (o.names().contains(found.first()))
            s.option = o.names().last();
    return s;
}

bool CommandLine::dashWord(const QString& arg) {
    return arg.startsWith(u'-') && arg.size() > 1;
}

QCommandLineOption CommandLine::helpOption() {
    return QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
}

bool wantsHelp(const QStringList& args) {
    return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

std::optional<QString> onlyFile(CommandLine& line, std::optional<QString>& path) {
    QStringList files;
    while (!line.atEnd()) {
        const CommandLine::Step s = line.next();
        if (s.kind != CommandLine::Step::Kind::Plain)
            return DbToolMessages::unknownOption(s.text);
        files << s.text;
    }
    if (files.size() != 1)
        return files.isEmpty() ? DbToolMessages::fileMissing() : DbToolMessages::oneFileExpected();
    path = files.first();
    return std::nullopt;
}

QString errorLine(const platform::DbError& e) {
    return DbToolMessages::errorLine(e.description(), e.number());
}

namespace {

[[noreturn]] void notSynced(const QString& path, int error) {
    throw platform::DbError(
        platform::dberr::IoError,
        DbToolMessages::notSynced(path, QString::fromLocal8Bit(std::strerror(error))));
}

// fsync() on what the path names, a file or a folder.
void syncPath(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        notSynced(path, errno);
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        notSynced(path, error);
    }
    ::close(fd);
}

} // namespace

namespace {

constexpr int kReserveBytes = 4 << 20;
void* reserve = nullptr;
std::atomic<bool> ranOut{false};
sqlite3_mem_methods engine{}; // SQLite's own allocator

// An allocation of SQLite that failed: the reserve goes back, and the
// allocation is tried once more.
template <typename Alloc> void* withReserve(Alloc alloc) {
    void* p = alloc();
    if (p)
        return p;
    ranOut = true;
    if (!reserve)
        return nullptr;
    std::free(reserve);
    reserve = nullptr;
    return alloc();
}

void* reservingMalloc(int n) {
    return withReserve([&] { return engine.xMalloc(n); });
}

void* reservingRealloc(void* old, int n) {
    return withReserve([&] { return engine.xRealloc(old, n); });
}

} // namespace

void keepMemoryReserve() {
    static bool tried = false;
    if (tried)
        return;
    tried = true;
    static sqlite3_mem_methods reserving{};
    // Both fail harmlessly once SQLite has started (a test running the tool
    // in its own process).
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &engine) != SQLITE_OK)
        return;
    reserving = engine;
    reserving.xMalloc = reservingMalloc;
    reserving.xRealloc = reservingRealloc;
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &reserving) == SQLITE_OK)
        reserve = std::malloc(kReserveBytes);
}

void checkMemory() {
    if (ranOut)
        throw std::bad_alloc();
}

void throwIfOutOfMemory(const platform::DbError& e) {
    if (ranOut || e.description().contains(platform::PlatformMessages::outOfMemory()))
        throw std::bad_alloc();
}

void syncFolderOf(const QString& path) {
    syncPath(QFileInfo(path).absolutePath());
}

void syncFile(const QString& path) {
    syncPath(path);
}

std::optional<QString> writePage(const QString& command, const QString& path,
                                 const QByteArray& page, const QStringList& inputs) {
    using R = platform::PageWrite::Result;
    const platform::PageWrite w = platform::writePageFile(path, page, inputs);
    if (w.result == R::NamesInput)
        return DbToolMessages::pageNamesInput(command, path);
    if (w.result == R::Failed)
        return DbToolMessages::pageNotWritten(command, path, w.reason);
    return std::nullopt;
}

} // namespace pinvora::dbtool
