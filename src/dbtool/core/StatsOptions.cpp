/*
 * Turns the words typed after a statistics command into the texts of the request's boxes. One
 * table holds the name, help and destination of each box-filling option, and both the option list
 * and the code that stores a value work from it. The reader takes one step at a time, deals with
 * the file names, "--help", "--json" and "--html" itself, and hands the rest to setOption, which
 * passes the two dates on to setDate. Values stay text as typed: for the boxes only lengths and
 * the number of date parts are checked here.
 */
#include "dbtool/core/StatsOptions.h"

#include "dbtool/core/DbToolCommand.h"
#include "dbtool/core/DbToolMessages.h"
#include "platform/core/StoredValue.h"
#include "stats/core/StatsBoxes.h"

namespace pinvora::dbtool {

namespace {

using M = DbToolMessages;

// Where an option's value goes, and how the help shows it.
struct StatsOption {
    enum class Target { From, To, Ball1, Ball2, Box };
    const char* name;
    const char* value;
    // A function and not a text, so the wording is fetched when statsOptions is asked for it, not
    // while the static table is being set up.
    QString (*help)();
    Target target;
    stats::OptionBox box = stats::kGameAttributeBox; // for Target::Box
    QString (*note)() = nullptr;                     // the prose before its help line
};

// Names stand without their dashes, as Step::is compares them. The prose of optionsNote hangs on
// the first row after the dates, so moving that row moves the prose in the help too.
const StatsOption kOptions[] = {
    {"from", "Y[/M[/D]]", M::fromHelp, StatsOption::Target::From},
    {"to", "Y[/M[/D]]", M::toHelp, StatsOption::Target::To},
    {"attr", "TEXT", M::attrHelp, StatsOption::Target::Box, stats::kGameAttributeBox,
     M::optionsNote},
    {"ball1", "ID", M::ball1Help, StatsOption::Target::Ball1},
    {"ball2", "ID", M::ball2Help, StatsOption::Target::Ball2},
    {"shell", "TEXT", M::shellHelp, StatsOption::Target::Box, stats::kShellBox},
    {"ball-attr", "TEXT", M::ballAttrHelp, StatsOption::Target::Box, stats::kBallAttributeBox},
    {"maker", "TEXT", M::makerHelp, StatsOption::Target::Box, stats::kMakerBox},
    {"min-weight", "N", M::minWeightHelp, StatsOption::Target::Box, stats::kLowWeightBox},
    {"max-weight", "N", M::maxWeightHelp, StatsOption::Target::Box, stats::kHighWeightBox},
};

// The step must name a row of the table, since running off the end is undefined behaviour. An
// option a command takes beyond these rows has to be handled in readStatsCommandLine before
// setOption is called.
const StatsOption& optionOf(const CommandLine::Step& s) {
    for (const StatsOption& o : kOptions)
        if (s.is(o.name))
            return o;
    Q_UNREACHABLE();
}

// "Y[/M[/D]]" into the year, month and day boxes of one end of the range.
std::optional<QString> setDate(const CommandLine::Step& s, bool from, stats::StatsRequest& r) {
    // Empty parts are kept: "2024/" gives two parts, the second empty, and an empty value gives
    // one empty part.
    const QStringList parts = s.value.split(u'/');
    if (parts.size() > 3)
        return DbToolMessages::notADate(s.name, s.value);
    // Every part is measured before the first is stored, so a refused date leaves the boxes as
    // they were.
    for (const QString& p : parts)
        if (p.size() > stats::kDateBoxLength)
            return DbToolMessages::datePartTooLong(s.name, s.value);
    const stats::DateBox start[3] = {stats::kStartYearBox, stats::kStartMonthBox,
                                     stats::kStartDayBox};
    const stats::DateBox end[3] = {stats::kEndYearBox, stats::kEndMonthBox, stats::kEndDayBox};
    // Only the parts given are written. "2024/5" fills the year and month boxes and leaves the day
    // box with what the request already held.
    for (qsizetype k = 0; k < parts.size(); ++k)
        r.dateBoxes[(from ? start : end)[k]] = parts.at(k);
    return std::nullopt;
}

// Any option but the dates turns the options on, as ticking the window's box.
std::optional<QString> setOption(const CommandLine::Step& s, stats::StatsRequest& r) {
    using Target = StatsOption::Target;
    const StatsOption& o = optionOf(s);
    if (o.target == Target::From || o.target == Target::To)
        return setDate(s, o.target == Target::From, r);
    if (o.target == Target::Box && platform::charCount(s.value) > stats::optionBoxLength(o.box))
        return DbToolMessages::tooLong(s.name, stats::optionBoxLength(o.box), s.value);
    // Reached only after the length check, and not by the dates, which returned above: a date
    // range alone does not switch the options on.
    r.useOptions = true;
    if (o.target == Target::Ball1)
        r.ball1Text = s.value;
    else if (o.target == Target::Ball2)
        r.ball2Text = s.value;
    else
        r.optionBoxes[o.box] = s.value;
    return std::nullopt;
}

} // namespace

std::vector<Option> statsOptions(bool listed) {
    std::vector<Option> list;
    for (const StatsOption& o : kOptions) {
        list.push_back({QString::fromLatin1(o.name), QString::fromLatin1(o.value)});
        if (listed) {
            list.back().help = o.help();
            list.back().note = o.note ? o.note() : QString();
        }
    }
    return list;
}

bool statsOptionWord(const QString& arg) {
    return arg.startsWith(QLatin1String("--")) || arg == QLatin1String("-h");
}

// The command line in the order typed, up to the first problem or "--help".
std::optional<QString> readStatsCommandLine(CommandLine& line, StatsCommandLine& r) {
    using Kind = CommandLine::Step::Kind;
    QStringList given;
    while (!line.atEnd()) {
        const CommandLine::Step s = line.next();
        // Tested first, so help needs no FILE and wins over whatever follows it, though not over a
        // problem found earlier on the line. Callers must look at help before file, which may
        // still be empty.
        if (s.is("help")) {
            r.help = true;
            return std::nullopt;
        }
        if (s.kind == Kind::Plain && r.severalFiles) {
            r.files << s.text;
            continue;
        }
        if (s.kind == Kind::Plain) {
            if (!r.file.isEmpty())
                return DbToolMessages::moreThanOneFile(s.text);
            r.file = s.text;
            continue;
        }
        if (s.kind == Kind::Unknown)
            return DbToolMessages::statsUnknownOption(s.name);
        if (s.kind == Kind::MissingValue)
            return DbToolMessages::needsValue(s.name);
        if (given.contains(s.name))
            return DbToolMessages::givenTwice(s.name);
        // The name is kept with its dashes, and the test for "--from" after the loop relies on
        // that.
        given << s.name;
        if (s.is("json")) {
            r.json = true;
            continue;
        }
        if (s.is("html")) {
            if (s.value.isEmpty())
                return DbToolMessages::needsValue(s.name);
            r.html = s.value;
            continue;
        }
        if (const auto problem = setOption(s, r.boxes))
            return problem;
    }
    // Which of the two is filled depends on severalFiles, so both have to be empty before the file
    // counts as missing.
    if (r.file.isEmpty() && r.files.isEmpty())
        return DbToolMessages::noFile();
    if (r.json && !r.html.isEmpty())
        return DbToolMessages::htmlOrJson();
    // No start date: from before the first game, so every game is taken.
    if (!given.contains(QStringLiteral("--from")))
        r.boxes.dateBoxes[stats::kStartYearBox] = QStringLiteral("0");
    return std::nullopt;
}

} // namespace pinvora::dbtool
