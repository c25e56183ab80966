/*
 * Reads the command lines of commands that take one or two file names and options of their own.
 * Both readers walk the line step by step, keep plain words as file names and pass recognised
 * options to the caller's callback. Options may therefore stand before, between or after the
 * names.
 */
#include "dbtool/core/TwoFiles.h"

#include "dbtool/core/DbToolMessages.h"

namespace pinvora::dbtool {

std::optional<QString> readTwoFiles(CommandLine& line,
                                    const std::function<void(const CommandLine::Step&)>& onOption,
                                    const QString& notTwo, QString& first, QString& second) {
    using Kind = CommandLine::Step::Kind;
    QStringList plain;
    while (!line.atEnd()) {
        const CommandLine::Step s = line.next();
        if (s.kind == Kind::MissingValue)
            return DbToolMessages::needsValue(s.name);
        if (s.kind == Kind::Plain)
            plain << s.text;
        else if (s.kind == Kind::Option && !s.is("help"))
            onOption(s);
        else
            return DbToolMessages::unknownOption(s.text);
    }
    // The count is judged only at the end, and first and second are written only when it is right.
    if (plain.size() != 2)
        return notTwo;
    first = plain[0];
    second = plain[1];
    return std::nullopt;
}

std::optional<QString> readOneFile(
    CommandLine& line,
    const std::function<std::optional<QString>(const CommandLine::Step&)>& onOption,
    QString& file) {
    using Kind = CommandLine::Step::Kind;
    while (!line.atEnd()) {
        const CommandLine::Step s = line.next();
        if (s.kind == Kind::MissingValue)
            return DbToolMessages::needsValue(s.name);
        if (s.kind == Kind::Unknown)
            return DbToolMessages::unknownOption(s.text);
        if (s.kind == Kind::Plain) {
            // The text itself marks that a name was seen, so the caller must pass in an empty
            // file.
            if (!file.isEmpty())
                return DbToolMessages::oneFileExpected();
            file = s.text;
        } else if (auto problem = onOption(s)) {
            return problem;
        }
    }
    if (file.isEmpty())
        return DbToolMessages::fileMissing();
    return std::nullopt;
}

} // namespace pinvora::dbtool
