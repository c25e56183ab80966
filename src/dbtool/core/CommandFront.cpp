// The opening every command shares, and the texts made from the commands'
// declarations: usage lines, the help's lists of options, the tool's usage.
#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"

#include <QTextStream>

namespace pinvora::dbtool {

namespace {

// Both widths are minimums: leftJustified() pads a shorter text but never cuts a longer one, which
// pushes its summary to the right.
constexpr int kUsageColumn = 35;  // the tool's usage: where a command's summary starts, less 2
constexpr int kOptionColumn = 17; // a help's list: where an option's line starts, less 4

const QString kHelp = QStringLiteral("help");

// The name must be one of commands(): the assertion is gone from a release build, and the null
// pointer would then be dereferenced.
const Command& commandNamed(const QString& name) {
    const Command* c = findCommand(name);
    Q_ASSERT(c);
    return *c;
}

// "--games N", "--all".
QString shown(const Option& o) {
    return o.value.isEmpty() ? QStringLiteral("--") + o.name
                             : QStringLiteral("--%1 %2").arg(o.name, o.value);
}

// The parser's own help option goes in first, so a command that declares "help" for its option
// list does not register the name twice. An empty value name makes a plain switch, any other an
// option that takes a value.
QList<QCommandLineOption> parserOptions(const Command& c) {
    QList<QCommandLineOption> list{CommandLine::helpOption()};
    for (const Option& o : c.options) {
        if (o.name == kHelp)
            continue;
        if (o.value.isEmpty())
            list << QCommandLineOption(o.name);
        else
            list << QCommandLineOption(o.name, {}, o.value);
    }
    return list;
}

ExitCode usageError(const Command& c, Console& io, const QString& what) {
    if (c.helpRule == HelpRule::InOrder)
        io.err << DbToolMessages::tryHelp(c.name, what) << "\n";
    else
        io.err << DbToolMessages::commandProblem(c.name, what) << "\n\n" << c.help();
    return ExitCode::Failed;
}

} // namespace

// The pointer leads into the static list of commands(), so it stays valid until the program ends.
// Names are compared with case.
const Command* findCommand(const QString& name) {
    for (const Command& c : commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

// With HelpRule::Anywhere help wins before the line is parsed, so it is printed even when the
// other arguments are wrong. Otherwise c.read() decides: a problem comes before a request for
// help, and the body runs only when there is neither.
ExitCode runCommand(const Command& c, const QStringList& args, Console& io) {
    if (c.helpRule == HelpRule::Anywhere && wantsHelp(args)) {
        io.out << c.help();
        return ExitCode::Ok;
    }
    CommandLine line(args, parserOptions(c), c.optionWord);
    const Reading r = c.read(line);
    if (r.problem)
        return usageError(c, io, *r.problem);
    if (r.help) {
        io.out << c.help();
        return ExitCode::Ok;
    }
    return r.body(io);
}

// Each "{name}" in the declared usage gives way to the option as typed: "{games}" with value N
// becomes "--games N". A brace left over means a placeholder that matches no declared option.
QString usageOf(const QString& command) {
    const Command& c = commandNamed(command);
    QString usage = c.usage;
    for (const Option& o : c.options)
        usage.replace(u'{' + o.name + u'}', shown(o));
    Q_ASSERT(!usage.contains(u'{'));
    return c.name + u' ' + usage;
}

QString optionList(const QString& command) {
    // 21 blanks: the two before the option, its 17 and the two after it, so further lines of a
    // help text start under its first.
    const QString indent(kOptionColumn + 4, u' ');
    QString list;
    for (const Option& o : commandNamed(command).options) {
        if (!o.note.isEmpty())
            list += o.note + u'\n';
        // An option without help still gets its note printed.
        if (o.help.isEmpty())
            continue;
        QString help = o.help;
        help.replace(u'\n', u'\n' + indent);
        list += QStringLiteral("  ") + shown(o).leftJustified(kOptionColumn) +
                QStringLiteral("  ") + help + u'\n';
    }
    return list;
}

QString commandLines() {
    QString lines;
    for (const Command& c : commands())
        lines += QStringLiteral("  ") + usageOf(c.name).leftJustified(kUsageColumn) +
                 QStringLiteral("  ") + c.summary + u'\n';
    return lines;
}

} // namespace pinvora::dbtool
