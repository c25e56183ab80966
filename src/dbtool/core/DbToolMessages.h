/*
 * Builds finished texts and prints nothing: a member passes its literal through tr(), fills the
 * numbered places with arg() and returns the QString. Help texts go through commandHelp(), which
 * fetches the usage line and the option list from the declarations; usage errors of stats and
 * report go through tryHelp(); counted nouns come from the small count helpers and are put into
 * longer sentences. The class has no data, so its members can be called in any order. usage() and
 * the help texts end in a newline; the messages do not and leave it to the caller.
 */
#pragma once
// The texts of pinvora-db: its usage, the help of every command, its usage
// errors and what its commands print. The usage lines and the lists of
// options are made from the commands' declarations (DbToolCommand.h); the
// prose around them is here.

#include "dbtool/core/DbToolCommand.h"

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace pinvora::dbtool {

// Every text pinvora-db shows, through tr() so that a translation can replace it.
class DbToolMessages {
    // Gives the class a static tr() with the class name as its context, without making it a
    // QObject. The macro ends in a private section, so the "public:" after it is needed for the
    // members that follow.
    Q_DECLARE_TR_FUNCTIONS(DbToolMessages)
public:
    // --- the tool ----------------------------------------------------------
    static QString usage() {
        // The command lines come in as one block, so a command added to the list shows here
        // without a change to this text. The status 2 promised at the end is the FileUnusable that
        // runDbTool() returns for std::bad_alloc.
        return tr("usage: pinvora-db COMMAND [ARGUMENTS]\n"
                  "\n"
                  "Commands:\n"
                  "%1"
                  "\n"
                  "\"pinvora-db COMMAND --help\" describes a command. Every command exits 2\n"
                  "when memory runs out.\n")
            .arg(commandLines());
    }
    // A command's help: its usage line, what it does, its list of options
    // when it lists any, and its exit statuses.
    static QString commandHelp(const QString& command, const QString& about, const QString& exit) {
        // Kept in a variable because it is used twice: to see whether the command lists any
        // option, and then as the text itself. When it is empty the blank line after it is dropped
        // too, so the help has no double gap.
        const QString options = optionList(command);
        // about and exit bring their own final newline, so the single '\n' after about makes a
        // blank line. arg() works on the usage line alone; the other parts are joined afterwards,
        // and a percent sign in them, for instance in the folder that backupHelp() puts in, is not
        // taken for a place to fill.
        return tr("usage: pinvora-db %1\n").arg(usageOf(command)) + u'\n' + about + u'\n' +
               (options.isEmpty() ? QString() : options + u'\n') + exit;
    }
    // A usage error of a command that reads its help in order (stats,
    // report), two lines.
    static QString tryHelp(const QString& command, const QString& what) {
        // One arg() call fills both places of %1. tryHelp("stats", "--from needs a value") gives
        // "pinvora-db stats: --from needs a value" and, on the next line, "Try 'pinvora-db stats
        // --help'."
        return tr("pinvora-db %1: %2\nTry 'pinvora-db %1 --help'.").arg(command, what);
    }
    static QString helpHelp() { return tr("this text"); }

    // --- each command's line in the tool's usage ----------------------------
    static QString createSummary() { return tr("make a new, empty database file"); }
    static QString verifySummary() { return tr("check every stored game and its scores"); }
    static QString generateSummary() {
        return tr("make a new database file holding N made-up games");
    }
    static QString statsSummary() { return tr("statistics of a range of games"); }
    static QString reportSummary() { return tr("strike, spare, leave and split figures"); }
    static QString exportSummary() { return tr("every game (and ball, league) as CSV"); }
    static QString importSummary() { return tr("games (and balls, leagues) from CSV"); }
    static QString importMdbSummary() { return tr("a new database file from an older .mdb"); }
    static QString cardSummary() { return tr("a game (or every game) as a score card"); }
    static QString historySummary() {
        return tr("the games kept before they were replaced or deleted; bring one back");
    }
    static QString leagueSummary() { return tr("add, list or remove the leagues of a file"); }
    static QString bookSummary() { return tr("a league's nights, series and handicaps"); }
    static QString teamBookSummary() {
        return tr("a team's league nights across its bowlers' files");
    }
    static QString compareSummary() { return tr("the analysis' figures of 2 to 6 bowlers"); }
    static QString backupSummary() { return tr("copy a database file to today's backup"); }
    static QString restoreSummary() { return tr("put a backup back in place of FILE"); }

    // Has no newline of its own: dispatch() writes two after it, then usage(), all to the error
    // stream. unknownCommand() is used the same way.
    static QString commandMissing() { return tr("pinvora-db: a command is missing"); }
    static QString unknownCommand(const QString& command) {
        return tr("pinvora-db: unknown command \"%1\"").arg(command);
    }
    // A failure no command caught.
    static QString toolError(const QString& what) { return tr("pinvora-db: %1").arg(what); }
    // A database error: its description and its number.
    static QString errorLine(const QString& description, int number) {
        // Both values go in with one arg() call, so a "%2" that happens to stand in the
        // description stays as it is; with two chained calls it would be filled with the number.
        // The call takes texts, hence QString::number(). A description "file is locked" with
        // number 5 gives "file is locked (5)".
        return tr("%1 (%2)").arg(description, QString::number(number));
    }

    // --- what create, verify and generate share -----------------------------
    // A message of a command: "pinvora-db create: ...".
    static QString commandProblem(const QString& command, const QString& what) {
        // what is a phrase without a prefix, such as the one onlyFile() returns: with
        // fileMissing() for create the line reads "pinvora-db create: FILE is missing". A message
        // that already begins with "pinvora-db" must not be passed through here, or the prefix
        // appears twice.
        return tr("pinvora-db %1: %2").arg(command, what);
    }
    // The same about a file.
    static QString fileProblem(const QString& command, const QString& path, const QString& what) {
        // Path and reason are free text, so the three values are filled in at once; a percent sign
        // in a file name cannot then take the place of the reason.
        return tr("pinvora-db %1: %2: %3").arg(command, path, what);
    }
    // onlyFile() passes the argument as typed, so a value after "=" is shown too: "--games=5"
    // gives unknown option "--games=5".
    static QString unknownOption(const QString& option) {
        return tr("unknown option \"%1\"").arg(option);
    }
    // onlyFile() returns this when the line names no file, and oneFileExpected() when it names two
    // or more.
    static QString fileMissing() { return tr("FILE is missing"); }
    static QString oneFileExpected() { return tr("exactly one FILE is expected"); }
    // Carries its own "pinvora-db" prefix, so it is printed as it is and not through
    // commandProblem(). Both names are shown because one file can be reached by two spellings.
    static QString sameOutput(const QString& command, const QString& a, const QString& b) {
        return tr("pinvora-db %1: %2 and %3 are one file; give each output a file of its own")
            .arg(command, a, b);
    }
    // --- a web page written by report and book ------------------------------------
    static QString htmlOrJson() { return tr("give --html OUT or --json, not both"); }
    // writePage() returns this when the page's path names one of the command's inputs. The path
    // shown is the one given for the page, so the user sees which argument to change.
    static QString pageNamesInput(const QString& command, const QString& path) {
        return tr("pinvora-db %1: %2 is the file read; give the web page a file of its own")
            .arg(command, path);
    }
    // The reason comes from the result of writePageFile() and is shown after the path; writePage()
    // returns this when that result is Failed.
    static QString pageNotWritten(const QString& command, const QString& path,
                                  const QString& why) {
        return tr("pinvora-db %1: %2 could not be written: %3").arg(command, path, why);
    }
    // The text promises that the file was not touched, so it fits only where the command stops
    // before its first write to path.
    static QString alreadyExists(const QString& command, const QString& path) {
        return tr("pinvora-db %1: %2 already exists; it is left as it is").arg(command, path);
    }
    // The singular is chosen by hand between two whole literals, which gives correct English with
    // no translation loaded; Qt's own "%n" plural needs a translation file even for that. 0 gives
    // "0 games" and 1 gives "1 game". The other count helpers work the same way.
    static QString gameCount(qint64 games) {
        return games == 1 ? tr("%1 game").arg(games) : tr("%1 games").arg(games);
    }

    // --- create --------------------------------------------------------------
    static QString createHelp() {
        // The name is what commandHelp() looks the declaration up by, so it must be spelled as the
        // command's declared name. The exit statuses are written out by hand here and in the other
        // help texts; a change to ExitCode has to be carried into each of them.
        return commandHelp(
            QStringLiteral("create"),
            tr("Makes a new database file with empty tables Score and Bowl and index DateNo.\n"
               "An existing file is never overwritten.\n"),
            tr("Exit status: 0 made, 1 not made (the reason is printed).\n"));
    }
    static QString created(const QString& path) { return tr("created %1").arg(path); }

    // --- verify --------------------------------------------------------------
    static QString verifyHelp() {
        // The split between statuses 1 and 2 rests on checkIntact(): it throws for damage but
        // leaves out broken column rules, so a game with a null where none may be is reported as a
        // problem of that game and the file still counts as usable.
        return commandHelp(
            QStringLiteral("verify"),
            tr("Checks the file for damage (SQLite's integrity check, index DateNo against the\n"
               "table included), then every game of table Score: the pin strings (ten digits\n"
               "1-3), the foul flags (-1 or 0), the date (ten characters, \"/\" at places 5 and\n"
               "8), the values that must not be empty, and that the stored GameScore and\n"
               "hdcpScore equal what the scoring computes from the stored pins, fouls and\n"
               "gameHDCP; that every text of the file is valid UTF-8 and holds no NUL; and that\n"
               "every ball of table Bowl is one import takes back as it is (an id without\n"
               "blanks around it, texts within their fields, a weight that is a number), so\n"
               "that a file verify accepts goes through export and import byte for byte. A game\n"
               "without its date or number is named by its row. Prints one line per problem\n"
               "and a summary.\n"),
            tr("Exit status: 0 every game agrees, 1 some game or text has a problem, 2 the file\n"
               "cannot be used (missing, damaged, not a database of this program, an Access/Jet\n"
               "file, without table Score, table Bowl or index DateNo, or with a table the\n"
               "program writes in a make-up that would change its writes).\n"));
    }
    // The start of a line about one game.
    static QString gameLabel(const QString& date, const QString& no) {
        // Ends in a colon and a blank, so the problem can be appended on the same line:
        // gameLabel("2024/05/03", "2") gives "2024/05/03 No 2: ". The parts are texts, so that
        // nullValue() can stand for a missing one.
        return tr("%1 No %2: ").arg(date, no);
    }
    // A stored value that is null, in a game label.
    static QString nullValue() { return tr("(null)"); }
    // verify's first line.
    static QString fileVersion(int version) { return tr("file version: %1").arg(version); }
    // A file without games also fits this line: allAgree(0) gives "0 games checked: all agree".
    static QString allAgree(qint64 games) {
        return tr("%1 checked: all agree").arg(gameCount(games));
    }
    // bad counts the games and problems counts the findings. They are separate because one game
    // can have several, for example a bad pin string and a wrong score.
    static QString someDisagree(qint64 games, qint64 bad, qint64 problems) {
        const QString badGames =
            bad == 1 ? tr("%1 game has").arg(bad) : tr("%1 games have").arg(bad);
        const QString problemCount =
            problems == 1 ? tr("%1 problem").arg(problems) : tr("%1 problems").arg(problems);
        // Here two counted phrases meet: with 12 games, 1 of them bad, and 3 problems the line is
        // "12 games checked: 1 game has 3 problems". The verb is part of the second phrase, so
        // "has" and "have" follow the number of bad games and not the number of problems.
        return tr("%1 checked: %2 %3").arg(gameCount(games), badGames, problemCount);
    }

    // --- generate ------------------------------------------------------------
    static QString generateHelp() {
        // The range 100 to 250 stands here and again in averageOutOfRange(), and the defaults 155
        // and 1 are plain prose; each has to be kept equal to what the command really uses.
        return commandHelp(
            QStringLiteral("generate"),
            tr("Makes a new database file holding N made-up games (strikes, spares, splits,\n"
               "fouls, every shape of the 10th frame, handicaps, balls of table Bowl and game\n"
               "attributes, dated over several years, numbered 1.. within each day), each\n"
               "scored by the program's own scoring. The games are a right-handed league\n"
               "bowler's: the 10 pin and the 7 pin left most, splits, conversions and strikes\n"
               "as at the bowler's average, --average N (a whole number from 100 to 250;\n"
               "155 without it), which a file of a few hundred games or more keeps within\n"
               "10 pins. The same seed (default 1) and average always give the same games.\n"
               "An existing file is never overwritten.\n"),
            tr("Exit status: 0 made, 1 not made (the reason is printed).\n"));
    }
    // Fits CommandLine's MissingValue step, an option that takes a value but is the last word on
    // the line. An option followed by another word takes that word as its value, whatever it is.
    static QString needsValue(const QString& option) { return tr("%1 needs a value").arg(option); }
    // The value is quoted so that an empty one or one with blanks can be seen: an empty value
    // shows as "". By this text 0 is accepted, which makes a file without games.
    static QString gamesNotACount(const QString& value) {
        return tr("--games needs a whole number from 0 up, not \"%1\"").arg(value);
    }
    // The seed is carried as quint64 in generated(), a type with no room for a minus sign.
    static QString seedNotACount(const QString& value) {
        return tr("--seed needs a whole number from 0 up, not \"%1\"").arg(value);
    }
    // The number of games has no default, unlike the seed and the average, so leaving it out is a
    // mistake with a message of its own.
    static QString gamesMissing() { return tr("--games N is missing"); }
    // Worded to fit both a value that is no number and a number outside the limits: "abc" and "99"
    // can share it.
    static QString averageOutOfRange(const QString& value) {
        return tr("--average needs a whole number from 100 to 250, not \"%1\"").arg(value);
    }
    // The seed is shown because the same seed and average give the same games again, also when the
    // user gave no seed. generated(1, "a.mdb", 7) gives "generated 1 game in a.mdb (seed 7)".
    static QString generated(qint64 games, const QString& path, quint64 seed) {
        return tr("generated %1 in %2 (seed %3)")
            .arg(gameCount(games), path, QString::number(seed));
    }

    // --- stats ---------------------------------------------------------------
    static QString statsHelp() {
        // A DbError that reaches runDbTool() ends with status 1, so for the 2 promised here the
        // command has to deal with its database errors itself. Statuses 3 and 4 are NoData and
        // Overflow of ExitCode.
        return commandHelp(
            QStringLiteral("stats"),
            tr("Totals the games of FILE as the statistics window does and prints its\n"
               "fifteen result lines (five totals, then the rate line of each pin).\n"),
            tr("Exit status: 0 results printed; 1 bad input; 2 the file cannot be used\n"
               "or a database error; 3 no game in the range; 4 a total too large.\n"));
    }
    // The lines of its options.
    static QString fromHelp() {
        return tr("start date, its year required (without --from: from the first game on)");
    }
    // Both dates have the form that notADate() names, Y[/M[/D]]. Parts left out are allowed here,
    // while the start date must have its year.
    static QString toHelp() { return tr("end date (empty parts reach to the end)"); }
    // Prose for an option's note, which the help's list prints on the lines before that option. It
    // belongs with the first of the options it speaks of; moved to another one it would describe
    // the wrong group.
    static QString optionsNote() { return tr("Any of the following turns the options on:"); }
    // The line breaks are set by hand and the later lines carry no indent of their own. The exact
    // comparison matters when figures are compared: a game stored with " A" is missed by stats for
    // "A", while a league with code A trims the stored text and counts it, so the two totals can
    // differ.
    static QString attrHelp() {
        return tr("game attribute (at most 5 characters), trimmed and\n"
                  "compared with the stored text exactly: a game stored\n"
                  "with blanks around its attribute is not counted (a\n"
                  "league's book counts it)");
    }
    // The value is cut first and trimmed second. "  B12 heavy" is cut to its first five
    // characters, "  B12", and then trimmed to "B12".
    static QString ball1Help() {
        return tr("first ball: read like a list item, its first five\n"
                  "characters trimmed");
    }
    static QString ball2Help() { return tr("second ball, the same way"); }
    // The limits in these option lines (20, 20, 30 and 5 characters) are prose, while tooLong() is
    // handed its limit as a number. Help and error message agree only as long as both places are
    // changed together.
    static QString shellHelp() { return tr("shell material, exact text (at most 20 characters)"); }
    static QString ballAttrHelp() {
        return tr("ball attribute, exact text (at most 20 characters)");
    }
    static QString makerHelp() { return tr("maker, exact text (at most 30 characters)"); }
    // The 5 counts the characters typed, not an amount: "15.25" just fits and "15.250" is too
    // long.
    static QString minWeightHelp() { return tr("lowest ball weight (at most 5 characters)"); }
    static QString maxWeightHelp() { return tr("highest ball weight (at most 5 characters)"); }
    // Ball data takes the place of --ball1 instead of narrowing it. With --ball1 B01 and a maker
    // given together, a game whose first ball is B02 of that maker is counted. The two conditions
    // that stay, --attr and --ball2, must still be met.
    static QString ballDataNote() {
        return tr("When ball data (shell, ball attribute, maker, weights) is given, it\n"
                  "applies to each game's first ball and --ball1 takes no part; --attr and\n"
                  "--ball2 stay conditions.");
    }
    // A usage error of stats, two lines.
    static QString statsProblem(const QString& what) {
        // stats takes its arguments in the order typed, so a mistake before "--help" is reported
        // first; tryHelp() then adds the line that leads to the help.
        return tryHelp(QStringLiteral("stats"), what);
    }
    // Names the argument, where oneFileExpected() only says that the count is wrong.
    static QString moreThanOneFile(const QString& file) {
        return tr("more than one FILE given: %1").arg(file);
    }
    // Shows the option without the quotes of unknownOption(). The two are separate literals, so a
    // translator meets both.
    static QString statsUnknownOption(const QString& option) {
        return tr("unknown option %1").arg(option);
    }
    // For options that may stand once: a second one is refused and does not override the first.
    // The attribute codes to leave out, which leaveOutHelp() calls repeatable, are a different
    // case.
    static QString givenTwice(const QString& option) { return tr("%1 given twice").arg(option); }
    // The brackets nest, so a day needs a month before it: 2024, 2024/5 and 2024/5/3 fit the form.
    static QString notADate(const QString& option, const QString& value) {
        return tr("%1 takes Y[/M[/D]]: %2").arg(option, value);
    }
    // The limit holds for each part by itself and counts characters, not the value: in
    // 2024/05/00012 the day is too long, though it reads as 12.
    static QString datePartTooLong(const QString& option, const QString& value) {
        return tr("%1: a year, month or day takes at most 4 characters: %2").arg(option, value);
    }
    // length is the limit and not the length of the value. tooLong("--attr", 5, "LEAGUE") gives
    // "--attr takes at most 5 characters: LEAGUE".
    static QString tooLong(const QString& option, int length, const QString& value) {
        return tr("%1 takes at most %2 characters: %3").arg(option, QString::number(length), value);
    }
    static QString noFile() { return tr("no FILE given"); }

    // --- backup and restore --------------------------------------------------
    static QString backupHelp(const QString& defaultFolder) {
        // The folder is known only at run time, so the caller passes it in and it is filled into
        // the description before commandHelp() joins the parts. A backup of games.mdb might be
        // named games-1a2b3c4d-2024-05-03-181500.mdb; the time at its end keeps it apart from the
        // daily copy, games-1a2b3c4d-2024-05-03.mdb.
        return commandHelp(
            QStringLiteral("backup"),
            tr("Copies the database file FILE, while it may be in use, to a backup file of\n"
               "its own in folder DIR: NAME-KEY-YYYY-MM-DD-HHMMSS.mdb for FILE NAME.mdb,\n"
               "where KEY (eight hex digits) stands for FILE's full path, so that two files\n"
               "of one name in two folders never share a backup. A backup never replaces\n"
               "another one: neither an earlier one of this command nor the copy Pinvora\n"
               "makes itself, NAME-KEY-YYYY-MM-DD.mdb, before the first change of each day.\n"
               "Every backup of FILE from the ten newest days that have one is kept, older\n"
               "ones of FILE removed; no other file in DIR is touched. A backup dated after\n"
               "today (made while the clock was ahead, or is it behind now?) is kept and\n"
               "named on a line of its own. DIR is by default\n"
               "Pinvora's backup folder:\n"
               "  %1\n")
                .arg(defaultFolder),
            tr("Exit status: 0 backed up, 1 bad input or the backup could not be written,\n"
               "2 FILE cannot be used.\n"));
    }
    // DIR may be left out, since the default folder then takes its place; the same sentence serves
    // for no argument and for more than two.
    static QString backupArguments() { return tr("FILE and at most one DIR are expected"); }
    static QString backedUp(const QString& path, const QString& target) {
        return tr("backed up %1 to %2").arg(path, target);
    }
    // A backup the rotation keeps because its day is still to come.
    static QString futureBackupKept(const QString& command, const QString& path) {
        // On 2024-05-03 a backup named for 2024-05-09 is such a file. The question is put to the
        // user because the name alone cannot tell whether the clock was ahead then or is behind
        // now.
        return tr("pinvora-db %1: kept %2, dated after today (is the clock right?)")
            .arg(command, path);
    }
    static QString restoreHelp() {
        // The help can promise that a backup with bad games is still restored because
        // checkIntact() does not count broken column rules as damage. The statuses separate the
        // two files: trouble with FILE is 1, a BACKUP that cannot be used is 2.
        return commandHelp(
            QStringLiteral("restore"),
            tr("Puts the backup BACKUP in place of the database file FILE. BACKUP must open\n"
               "as a database of Pinvora and pass verify's check for damage (a backup whose\n"
               "games have problems can still be restored). An existing FILE is replaced\n"
               "only with --force, and only while no Pinvora window or writing pinvora-db\n"
               "command has it open. The backup is written into FILE through SQLite, so a\n"
               "journal left by a program that died mid-write is rolled back first and\n"
               "FILE is either the old file or the whole backup. A new FILE is written under\n"
               "a temporary name and then renamed.\n"),
            tr("Exit status: 0 restored, 1 bad input, FILE exists without --force, FILE is\n"
               "in use, or the copy could not be written, 2 BACKUP cannot be used or is\n"
               "damaged.\n"));
    }
    // The order matters, since the second name is the file that gets replaced.
    static QString restoreArguments() { return tr("BACKUP and FILE are expected"); }
    // Both names are printed because they can be two spellings of one file. The two adjacent
    // literals are one string to the compiler and one entry for the translator.
    static QString restoreOntoItself(const QString& backup, const QString& path) {
        return tr("pinvora-db restore: %1 and %2 are one file; a file is never restored onto "
                  "itself")
            .arg(backup, path);
    }
    // A name that does not exist yet is allowed, so this is for a path that exists but is no
    // regular file.
    static QString restoreNotAFile(const QString& path) {
        return tr("pinvora-db restore: %1 is not a regular file (a folder, a pipe or a device); "
                  "a backup is restored only onto a database file or a new name")
            .arg(path);
    }
    // For an existing FILE when --force was not given. It comes with status 1, as input the user
    // can correct.
    static QString wouldOverwrite(const QString& path) {
        return tr("pinvora-db restore: %1 exists; give --force to replace it").arg(path);
    }
    // By the help text --force does not lift this refusal: an existing file is replaced only while
    // no other program has it open.
    static QString targetInUse(const QString& path) {
        return tr("pinvora-db restore: %1 is open in Pinvora or another pinvora-db; close it "
                  "first, nothing was restored")
            .arg(path);
    }
    // Names the backup and not the target, which has not been touched at this point. By the help
    // text this ends with status 2, while a target in use ends with 1.
    static QString backupDamaged(const QString& backup, const QString& what) {
        return tr("pinvora-db restore: %1 is damaged and is not restored: %2").arg(backup, what);
    }
    // The parameters come as backup, then path, but the sentence names the path first, so the
    // arguments of arg() are swapped: restored("b.mdb", "a.mdb") gives "restored a.mdb from
    // b.mdb".
    static QString restored(const QString& backup, const QString& path) {
        return tr("restored %1 from %2").arg(path, backup);
    }

    // --- the language option -------------------------------------------------
    static QString badLanguage(const QString& value) {
        // The prefix has no command name because the option belongs to the tool as a whole.
        return tr("pinvora-db: --lang takes ja or en, not \"%1\"").arg(value);
    }

    // --- report --------------------------------------------------------------
    static QString reportHelp() {
        // The options that select games are described in statsHelp() alone, so a change to the
        // selection has to be made there. Status 4 is missing from this list because a total too
        // large is an outcome of stats.
        return commandHelp(
            QStringLiteral("report"),
            tr("Analyses the games that \"pinvora-db stats\" selects with the same options\n"
               "(see \"pinvora-db stats --help\") as the analysis window does: strike and\n"
               "spare rates, open frames, clean games, first-ball average, fouls, high and\n"
               "low game, high series, leaves, splits, single-pin conversion and what\n"
               "converting every single pin would have added, and per-pin rates.\n"),
            tr("Exit status: 0 figures printed; 1 bad input; 2 the file cannot be used,\n"
               "a database error or a stored value that cannot be read; 3 no game in the\n"
               "range.\n"));
    }
    static QString jsonHelp() { return tr("one JSON object with the counts behind every rate"); }
    // The choice holds for one run and leaves the definition stored in the file as it is, so the
    // next run without the option uses the file's again.
    static QString babySplitsHelp() {
        return tr("yes: 2-7 and 3-10 count as splits; no: as other multi-pin\n"
                  "leaves (for this run, in place of the file's definition)");
    }
    // The two words differ in the 10th frame, where a strike brings a fresh rack. A perfect game
    // has 12 strike chances by fresh_racks and 10 by frames, one for each frame.
    static QString strikeChancesHelp() {
        return tr("fresh_racks: every first ball at a fresh rack is a strike\n"
                  "chance; frames: only the first ball of each of frames 1-10\n"
                  "(for this run, in place of the file's definition)");
    }
    // Codes given here replace the file's list and are not added to it. If the file leaves out
    // code P and the run names Q, the games of P count again.
    static QString leaveOutHelp() {
        return tr("leave out the games of this attribute code from every\n"
                  "figure; repeatable; in place of the file's left-out codes");
    }
    // A value of an option that takes one of a few words.
    static QString notOneOf(const QString& option, const QString& value, const QString& words) {
        // The parameters are option, value, words, but the sentence puts the words before the
        // value, hence the order in arg(): notOneOf("--lang", "fr", "ja or en") gives: --lang
        // takes ja or en, not "fr".
        return tr("%1 takes %2, not \"%3\"").arg(option, words, value);
    }
    static QString reportHtmlHelp() {
        // The last sentence is the rule that writePage() enforces; a page that names FILE is
        // answered with pageNamesInput().
        return tr("write the analysis to OUT as one web page that any browser opens\n"
                  "offline: the figures, the lists and every chart, in Japanese\n"
                  "or English as the locale or the tool's language option says; OUT may\n"
                  "not be FILE");
    }
    // A usage error of report, two lines.
    static QString reportProblem(const QString& what) {
        return tryHelp(QStringLiteral("report"), what);
    }

    // --- export, import, import-mdb, card ------------------------------------
    static QString ballCount(qint64 balls) {
        return balls == 1 ? tr("%1 ball").arg(balls) : tr("%1 balls").arg(balls);
    }
    // The message for a line that lacks FILE or names no CSV file at all; which CSV options exist
    // is left to the usage line.
    static QString fileAndCsvExpected() { return tr("FILE and one CSV file are expected"); }
    // This word and importing() go into progress() as what, so they must read well before a colon.
    static QString exporting() { return tr("exporting"); }
    static QString importing() { return tr("importing"); }
    // The progress line of a long pass; total 0 when it is not known.
    static QString progress(const QString& what, qint64 done, qint64 total) {
        // With 500 of 2000 done the line is "exporting: 500 of 2000 rows"; with total 0 it is
        // "exporting: 500 rows". The test is for more than 0, so a negative total also gives the
        // short form. The numbers are chained because the arg() that takes several values at once
        // wants texts.
        return total > 0 ? tr("%1: %2 of %3 rows").arg(what).arg(done).arg(total)
                         : tr("%1: %2 rows").arg(what).arg(done);
    }
    static QString exportHelp() {
        // The field lists for racks and nights are repeated in importHelp(), since import reads
        // what export writes; a new field has to be added to both. A file without leagues still
        // gets its header line, which import needs: an empty CSV file is answered with
        // csvNoHeader().
        return commandHelp(
            QStringLiteral("export"),
            tr("Writes every game of table Score to OUT.csv, one row per game in index\n"
               "order (gamedate, gameno) after a header line of the field names; with\n"
               "--balls, every ball of table Bowl to OUT2.csv the same way, and with\n"
               "--leagues every league of table League to OUT3.csv (the header line alone\n"
               "for a file without leagues); with --racks each rack that records a ball, a\n"
               "lane or a tag to RACKS.csv (gamedate,gameno,rack,ball1,ball2,lane,tag), with\n"
               "--nights each night to NIGHTS.csv (gamedate,attribute,venue,lanes,pattern,\n"
               "pattern_length,pinsetter,notes), and with --history every game of the history\n"
               "(replaced_at, replaced_by, the game's fields, Children; oldest first) to\n"
               "OUT4.csv. CSV as RFC 4180 has it, in UTF-8; every value\n"
               "exactly as stored, pin strings as text, an empty field for a null. An\n"
               "existing file is never overwritten.\n"),
            tr("Exit status: 0 written, 1 not written (the reason is printed), 2 FILE\n"
               "cannot be used.\n"));
    }
    // what is a counted phrase such as the count helpers give, so one sentence serves all kinds of
    // rows: "exported 12 games to a.csv".
    static QString exported(const QString& what, const QString& path) {
        return tr("exported %1 to %2").arg(what, path);
    }
    static QString importHelp() {
        // One bad row stops the whole import, which is why problems are reported with their lines
        // and nothingImported() states the outcome. The note on racks matters to a user of
        // --replace: a game replaced loses its racks, so an import of games without their
        // RACKS.csv leaves such a game with none.
        return commandHelp(
            QStringLiteral("import"),
            tr("Adds the games of IN.csv (and the balls of IN2.csv) to FILE. The files are\n"
               "read as export writes them: a header line of field names (any order, any\n"
               "case), then one row per game or ball. Every row is checked first: the\n"
               "number of fields, the date, the pin strings, the foul flags, the numbers\n"
               "and their ranges, the lengths of texts, and GameScore and hdcpScore against\n"
               "what the scoring computes. A game (ball) whose key is already stored is\n"
               "refused unless --replace is given, which replaces it. The leagues of\n"
               "IN3.csv are checked as \"league add\" checks them, their values held to\n"
               "the forms export writes as a game's are; a league whose name is already\n"
               "stored is refused, or replaced with --replace, and a league given twice is\n"
               "refused. The racks of RACKS.csv (gamedate,gameno,rack,ball1,ball2,lane,tag)\n"
               "each belong to a game of FILE or of IN.csv; the nights of NIGHTS.csv\n"
               "(gamedate,attribute,venue,lanes,pattern,pattern_length,pinsetter,notes) are\n"
               "checked as the sheet checks them. A rack or night already stored is refused,\n"
               "or replaced with --replace (a game replaced loses its racks). The kept games\n"
               "of IN4.csv (as export --history writes them) are added to FILE's history as\n"
               "they are, each game checked as a row of IN.csv is, with its replaced_at\n"
               "(YYYY-MM-DDTHH:MM:SS), its replaced_by and its child rows. One bad row and\n"
               "nothing is imported: every problem is printed with its line.\n"),
            tr("Exit status: 0 imported, 1 nothing imported (the reasons are printed),\n"
               "2 FILE cannot be used.\n"));
    }
    // An input such as "abc with no second quote. These phrases name neither file nor line;
    // csvLineProblem() puts both before them.
    static QString csvUnclosedQuote() { return tr("a quoted field is not closed"); }
    // After a closing quote only a comma or the end of the record can follow, so "ab"c is refused.
    static QString csvTextAfterQuote() { return tr("text after the closing quote of a field"); }
    // A field a"b is refused. To hold a quote the field must be quoted as a whole and the inner
    // quote doubled: "a""b".
    static QString csvStrayQuote() { return tr("a quote inside a field that is not quoted"); }
    static QString csvNotUtf8() { return tr("the text is not UTF-8"); }
    // A bare line feed is accepted as the end of a record, a bare carriage return is not.
    static QString csvBareCarriageReturn() { return tr("a carriage return without a line feed"); }
    // A file with a header line and no rows is a different case; export writes one for a file
    // without leagues. The byte-order mark is mentioned because such a file is not empty on disk,
    // yet nothing is left once the reader has skipped the mark.
    static QString csvNoHeader() {
        return tr("the file holds no header line (it is empty, or holds only a byte-order mark)");
    }
    // With CsvReader::kMaxRecordBytes, 64 * 1024, the text shows 65536 bytes. A file without line
    // ends is the likely cause, as it looks like one endless record. The reader stops there, so
    // the rows after it are not checked in the same run.
    static QString csvRecordTooLong(qint64 limit) {
        return tr("the record is longer than any the program writes (%1 bytes); nothing more is "
                  "read")
            .arg(limit);
    }
    // Stricter than a usual number conversion: "-5" passes, while "+5", " 5" and "5.0" do not fit
    // the form. The quotes make a blank around the digits visible.
    static QString csvNotAWholeNumber(const QString& field, const QString& value) {
        return tr("%1 \"%2\" is not a whole number as the program writes one (digits, a minus "
                  "sign first at most, nothing around them)")
            .arg(field, value);
    }
    // firstLine is where the name stood before; the line of the row being refused comes from
    // csvLineProblem(), so the full message holds two line numbers. --replace is no way out, since
    // it concerns leagues already stored in the file.
    static QString csvLeagueTwice(const QString& name, qint64 firstLine) {
        return tr("league %1 is given on line %2 already; a file names each league once")
            .arg(name)
            .arg(firstLine);
    }
    // A NUL is valid UTF-8, so the check for UTF-8 lets it through and it needs a test and a
    // message of its own.
    static QString csvNulInText(const QString& field) {
        return tr("%1 holds a NUL character, which no text of the program holds").arg(field);
    }
    // expected is the first parameter but the second number in the sentence: csvFieldCount(26, 25)
    // gives "25 fields, the header has 26".
    static QString csvFieldCount(qsizetype expected, qsizetype got) {
        return tr("%1 fields, the header has %2").arg(got).arg(expected);
    }
    // Lists the missing fields together, so that one run is enough to correct the header.
    static QString csvMissingFields(const QStringList& names) {
        return tr("the header lacks field(s) %1").arg(names.join(QStringLiteral(", ")));
    }
    // Unknown and repeated names share a message. Field names match in any case, so a header with
    // both gameno and GameNo names one field twice.
    static QString csvUnknownFields(const QStringList& names) {
        return tr("the header has unknown or repeated field(s) %1")
            .arg(names.join(QStringLiteral(", ")));
    }
    // A problem of a CSV row: "games.csv line 12: F3pin ...".
    static QString csvLineProblem(const QString& path, qint64 line, const QString& what) {
        // CsvReader::line() gives the line on which a record began, so a record with a line break
        // inside a quoted field is named by its first line.
        return tr("pinvora-db import: %1 line %2: %3").arg(path).arg(line).arg(what);
    }
    // n is the number of problems left off the list, not the total.
    static QString moreProblems(qint64 n) {
        return tr("pinvora-db import: %1 more problem(s) not listed").arg(n);
    }
    // States as a fact that the file is unchanged, so it may be printed only when nothing was
    // written or the writing was undone.
    static QString nothingImported(const QString& command, const QString& path) {
        return tr("pinvora-db %1: nothing imported; %2 is as it was").arg(command, path);
    }
    // added and replaced are two separate groups and their sum is shown first: 10 added and 2
    // replaced give "imported 12 games into a.mdb (2 replaced)". A replaced game must not be
    // counted in added as well. The messages for balls, racks, nights and leagues are built the
    // same way.
    static QString importedGames(qint64 added, qint64 replaced, const QString& path) {
        return tr("imported %1 into %2 (%3 replaced)")
            .arg(gameCount(added + replaced), path)
            .arg(replaced);
    }
    static QString importedBalls(qint64 added, qint64 replaced, const QString& path) {
        return tr("imported %1 into %2 (%3 replaced)")
            .arg(ballCount(added + replaced), path)
            .arg(replaced);
    }
    // The wording of gameLabel() without the colon, for use inside another sentence; as the key of
    // jetRowProblem() it gives "Score 1997/01/02 No 5: ...".
    static QString gameKey(const QString& date, const QString& no) {
        return tr("%1 No %2").arg(date, no);
    }
    static QString noValue(const QString& field) { return tr("%1 has no value").arg(field); }
    // Joins a field's name to a phrase that does not name the field itself. Phrases such as
    // noValue() already contain it and need no such prefix.
    static QString fieldSays(const QString& field, const QString& what) {
        return tr("%1: %2").arg(field, what);
    }
    static QString notAWeight(const QString& field, const QString& value) {
        return tr("%1 \"%2\" is not a weight").arg(field, value);
    }
    // About two rows of the input that have the same key. The messages after it are about a row
    // against what the file already stores, and there --replace helps.
    static QString keyRepeated() { return tr("its key appears more than once in the input"); }
    static QString gameStored() {
        return tr("a game with this date and number is already stored (--replace replaces it)");
    }
    static QString ballStored() {
        return tr("a ball with this BowlID is already stored (--replace replaces it)");
    }
    // --skip-bad forgives single rows only. A table that is damaged as a whole stops the import
    // with or without it, as the messages below that end in "nothing is imported" say.
    static QString importMdbHelp() {
        return commandHelp(
            QStringLiteral("import-mdb"),
            tr("Makes the new database file OUT from tables Score and Bowl of IN.mdb, a Jet 3\n"
               "or Jet 4 file of the program's older engine. Field names match without\n"
               "regard to case. Every row is checked as import checks it; a bad row is\n"
               "named with its key and the reason. Without --skip-bad one bad row and\n"
               "nothing is written; with it the good rows go in and the bad ones are\n"
               "listed. An existing OUT is never overwritten.\n"),
            tr("Exit status: 0 made, 1 not made (the reasons are printed).\n"));
    }
    static QString mdbAndFileExpected() { return tr("IN.mdb and OUT are expected"); }
    // A bare phrase without the file's name; fileProblem() can put the command and the path before
    // it. The two phrases after it are of the same kind.
    static QString jetMissing() { return tr("no such file"); }
    static QString jetNotReadable() { return tr("not a Jet (.mdb) file that can be read"); }
    static QString jetNoTable(const QString& table) {
        return tr("the file has no table %1").arg(table);
    }
    static QString jetTableNotReadable(const QString& table) {
        return tr("table %1 cannot be read").arg(table);
    }
    // A damaged Jet file: refused whole, never read in part.
    static QString jetRowsMissing(const QString& table, qint64 read, qint64 declared) {
        // Compares the rows actually read with the count in the table's definition. 180 read of
        // 200 declared means that 20 rows would be lost unnoticed, so a shortfall is treated as
        // damage.
        return tr("table %1 is damaged: %2 row(s) could be read of the %3 its definition "
                  "declares; nothing is imported")
            .arg(table)
            .arg(read)
            .arg(declared);
    }
    // One warning is enough to refuse the file, since rows read after it cannot be relied on. The
    // warning is quoted as it came and is not translated.
    static QString jetReadWarning(const QString& table, const QString& warning) {
        return tr("table %1 is damaged: reading it gave the warning \"%2\"; nothing is imported")
            .arg(table, warning);
    }
    // The file is read in a process of its own; what ended that process.
    static QString jetReaderCrashed(int signal, const QString& name) {
        // Because the reading runs in a process of its own, a crash there leaves the tool alive to
        // print this line.
        return tr("reading it stopped the Jet reader (signal %1, %2): the file is damaged; "
                  "nothing is imported")
            .arg(signal)
            .arg(name);
    }
    // The seconds are a time without progress, not the time for the whole file, so by this text a
    // large file that is still being read is not called damaged.
    static QString jetReaderHung(int seconds) {
        return tr("the Jet reader got no further with it in %1 seconds: the file is damaged; "
                  "nothing is imported")
            .arg(seconds);
    }
    // Here the reader's process ended by itself with an exit status, where jetReaderCrashed() is
    // for one ended by a signal. In both cases the end of the data was not reached.
    static QString jetReaderEnded(int status) {
        return tr("the Jet reader ended before the end of the file (status %1): the file is "
                  "damaged; nothing is imported")
            .arg(status);
    }
    // A column definition that places the field where no row can hold it:
    // outside the row, on another column's place, or of the wrong kind.
    static QString jetColumnDamaged(const QString& table, const QString& column) {
        return tr("table %1 is damaged: the definition of field %2 does not say where a row "
                  "holds it; nothing is imported")
            .arg(table, column);
    }
    // Type and length are shown as the bare numbers from the definition. The text leaves open
    // whether the file is damaged or simply belongs to another program, since the definition looks
    // the same in both cases.
    static QString jetColumnType(const QString& table, const QString& column, int type,
                                 int length) {
        return tr("table %1 is damaged or not the program's: field %2 has Jet type %3 of length "
                  "%4, which the field cannot hold; nothing is imported")
            .arg(table, column)
            .arg(type)
            .arg(length);
    }
    static QString jetMissingFields(const QString& table, const QStringList& names) {
        return tr("table %1 lacks field(s) %2").arg(table, names.join(QStringLiteral(", ")));
    }
    // A bad row of the older file: "Score 1997/01/02 No 5: ...".
    static QString jetRowProblem(const QString& table, const QString& key, const QString& what) {
        // The table name and the key make up the label, because a row of this file has no line
        // number to go by.
        return tr("pinvora-db import-mdb: %1 %2: %3").arg(table, key, what);
    }
    // Names --skip-bad because that option is the way to get a file in spite of the bad rows;
    // jetSkipped() is the matching line when it was given.
    static QString jetNothingWritten(const QString& command, qint64 bad, const QString& out) {
        return tr("pinvora-db %1: %2 bad row(s); %3 not made (--skip-bad leaves them out)")
            .arg(command)
            .arg(bad)
            .arg(out);
    }
    static QString jetSkipped(qint64 bad) { return tr("left out %1 bad row(s)").arg(bad); }
    // Two places for each of the first nine frames and three in the 10th make 21 places in the
    // line of marks. Status 3, no such game, is the same number as NoData in ExitCode.
    static QString cardHelp() {
        return commandHelp(
            QStringLiteral("card"),
            tr("Prints a game, or with --all every game in index order, as a score card: a\n"
               "line with the date, number, balls and attribute; a line of marks per frame\n"
               "as the score sheet draws them (digits, G gutter, F foul, - a later ball that\n"
               "took nothing, / spare, X strike, a blank for no mark; two places per frame,\n"
               "three in the 10th); a line of frame totals; the handicap and the total.\n"),
            tr("Exit status: 0 printed, 1 bad input or a game that cannot be read, 2 FILE\n"
               "cannot be used, 3 no such game.\n"));
    }
    static QString cardWhichGames() { return tr("give --date and --no, or --all"); }
    // --no is the option for the game's number and does not negate anything.
    static QString cardNotANumber(const QString& value) {
        return tr("--no needs a whole number, not \"%1\"").arg(value);
    }
    static QString noSuchGame(const QString& date, const QString& no) {
        return tr("no game %1 No %2").arg(date, no);
    }
    static QString cardHeading(const QString& date, const QString& no, const QString& ball1,
                               const QString& ball2, const QString& attribute) {
        // One dash for each of the three values that may be empty. With first ball B01, no second
        // ball and no attribute, the heading ends in "balls B01 / -  attribute -".
        const QString none = tr("-");
        return tr("%1  No %2  balls %3 / %4  attribute %5")
            .arg(date, no, ball1.isEmpty() ? none : ball1, ball2.isEmpty() ? none : ball2,
                 attribute.isEmpty() ? none : attribute);
    }
    // Takes texts and not numbers, so the caller decides how a missing value looks.
    static QString cardTotals(const QString& handicap, const QString& total) {
        return tr("handicap %1  total %2").arg(handicap, total);
    }

    // --- added later -----------------------------------------------------------
    // A sync of a file or of its folder that failed.
    static QString notSynced(const QString& path, const QString& why) {
        // The path can be a folder: syncFolderOf() passes the folder that holds the file. The
        // sentence becomes the description of a DbError with the IoError number, and the reason is
        // the system's own text for errno.
        return tr("%1 could not be synced to the disk: %2").arg(path, why);
    }
    // generate stopped by SIGTERM, SIGINT or SIGHUP.
    static QString stopped() { return tr("stopped by a signal; no file was made"); }

    // verify: damage found by SQLite's integrity check (the index against the table included).
    static QString damaged(const QString& what) { return tr("the file is damaged: %1").arg(what); }
    // The start of a line about a game without its date or number: its row.
    static QString rowLabel(qint64 rowid, const QString& date, const QString& no) {
        // The row number makes the line unambiguous when date or number is missing. With row 17, a
        // null date and number 3 it reads "row 17 ((null) No 3): ", ending ready for the problem
        // to follow as in gameLabel().
        return tr("row %1 (%2 No %3): ").arg(QString::number(rowid), date, no);
    }
    static QString invalidText(const QString& field) {
        return tr("%1 holds text that is not valid UTF-8").arg(field);
    }
    // The start of a line about a row of another table, counted from 1.
    static QString tableRowLabel(const QString& table, qint64 row) {
        // This is a position in the table, not the rowid that rowLabel() shows.
        return tr("table %1, row %2: ").arg(table, QString::number(row));
    }
    // For a row that belongs to a game by its date and number when no such game is stored.
    static QString noGameForRow(const QString& date, const QString& no) {
        return tr("no game %1 No %2 for this row").arg(date, no);
    }
    // A command that ran out of memory; command may be empty.
    static QString outOfMemory(const QString& command) {
        // runDbTool() makes this text before the command runs and passes the first word typed,
        // which need not be a known command. With no arguments args.value(0) is an empty string,
        // and the short form is used.
        return command.isEmpty() ? tr("pinvora-db: out of memory")
                                 : tr("pinvora-db %1: out of memory").arg(command);
    }
    // Counted apart from someDisagree(), whose problems belong to games.
    static QString problemsElsewhere(qint64 problems) {
        return problems == 1 ? tr("%1 problem in other tables").arg(problems)
                             : tr("%1 problems in other tables").arg(problems);
    }

    // --- league and book -----------------------------------------------------
    // ---- bowler
    static QString bowlerSummary() { return tr("print or set the bowler of a file"); }
    // Two fallbacks are described here: without a name the file's name is shown, and without a
    // hand right is assumed.
    static QString bowlerHelp() {
        return commandHelp(
            QStringLiteral("bowler"),
            tr("\"bowler FILE\" prints the file's bowler: the name (the file's name until one\n"
               "is set) and the hand. --name and --hand set them (the hand is right until\n"
               "set; the carry of the analysis reads the pocket leaves of that hand).\n"
               "A bad value changes nothing.\n"),
            tr("Exit status: 0 done, 1 bad input (nothing is changed), 2 FILE cannot be used.\n"));
    }
    static QString bowlerNameOption() { return tr("the bowler's name, at most 50 characters"); }
    static QString handOption() { return tr("the hand the bowler bowls with"); }
    // set tells whether a bowler was stored. When it is false, name holds the file's name, and a
    // third column says so; otherwise the reader could take it for a name someone entered. Tabs
    // separate the columns.
    static QString bowlerLine(const QString& name, const QString& hand, bool set) {
        return set ? tr("%1\thand %2").arg(name, hand)
                   : tr("%1\thand %2\t(no bowler set: the file's name)").arg(name, hand);
    }
    // An empty name is replaced by a visible text, so the line does not read "bowler: , hand
    // right".
    static QString bowlerSet(const QString& name, const QString& hand) {
        return tr("bowler: %1, hand %2").arg(name.isEmpty() ? tr("(no name)") : name, hand);
    }

    // A bring-back is itself recorded, so it can be undone by another one. The words listed for by
    // are data in the JSON output and stay in English in a translation of this help. The odd break
    // after "newest" lies in the source alone; the printed line runs on.
    static QString historyHelp() {
        return commandHelp(
            QStringLiteral("history"),
            tr("Lists the games FILE kept as they were just before an update (from the\n"
               "sheet, an import that replaces or a bring-back) or a delete replaced them,\n"
               "newest "
               "first: when (local time), by what, the key and the score. With --json, a\n"
               "list of objects {gamedate, gameno, replaced_at, by, GameScore, ...every\n"
               "field of the record}: values as stored, texts as strings, numbers as\n"
               "numbers, an empty text as null; replaced_at in ISO 8601 to the second; by\n"
               "one of update, delete, import, bring-back.\n"
               "With --bring-back --date YYYY/MM/DD --no N, the newest kept version of that\n"
               "game (or the one kept at --at TIME) is put back without asking; the game it\n"
               "replaces is kept in the history in turn.\n"),
            tr("Exit status: 0 done, 1 bad input or no such kept game (nothing is changed),\n"
               "2 FILE cannot be used.\n"));
    }
    static QString historyJsonOption() { return tr("the list as JSON"); }
    static QString bringBackOption() { return tr("put a kept game back (needs --date and --no)"); }
    static QString historyDateOption() { return tr("the kept game's date"); }
    static QString historyNoOption() { return tr("the kept game's number"); }
    // One game can be kept several times, once for each change, so date and number alone may match
    // more than one version.
    static QString historyAtOption() {
        return tr("the time it was kept, as listed (default: the newest)");
    }
    // Wants the full date, unlike notADate(), because here the date is half of a game's key and
    // not the edge of a range.
    static QString notAGameDate(const QString& option, const QString& value) {
        return tr("%1 takes a date YYYY/MM/DD: %2").arg(option, value);
    }
    // The form is the ISO 8601 time that the list gives as replaced_at in its JSON.
    static QString notATime(const QString& option, const QString& value) {
        return tr("%1 takes a time YYYY-MM-DDTHH:MM:SS: %2").arg(option, value);
    }
    // This message and the two after it guard one rule: history either lists or brings back. Date
    // and number are needed for the one and refused for the other, and --json shapes the list
    // alone.
    static QString bringBackNeedsKey() { return tr("--bring-back needs --date and --no"); }
    static QString onlyWithBringBack() { return tr("--date, --no and --at go with --bring-back"); }
    static QString jsonNotWithBringBack() { return tr("--json does not go with --bring-back"); }
    static QString historyLine(const QString& at, const QString& by, const QString& date,
                               const QString& no, const QString& score) {
        return tr("%1  %2  %3 No %4  score %5").arg(at, by, date, no, score);
    }
    static QString historyEmpty() { return tr("no game is kept in the history"); }
    static QString notInHistory(const QString& date, qint32 no, const QString& at) {
        // An empty time means that the newest version was asked for, so no version of the game is
        // kept at all. With a time given, other versions of the game may still exist, and the
        // longer sentence names the time to show that.
        if (at.isEmpty())
            return tr("no kept game %1 No %2").arg(date).arg(no);
        return tr("no kept game %1 No %2 kept at %3").arg(date).arg(no).arg(at);
    }
    // replaced is false when no game was stored under that key, for instance after a delete; then
    // there is nothing to keep in turn. Each branch has its own chain of arg() calls because the
    // choice is made between finished texts.
    static QString broughtBack(const QString& date, qint32 no, const QString& at, bool replaced) {
        return replaced ? tr("brought back %1 No %2 as kept at %3; the game it replaced is kept")
                              .arg(date)
                              .arg(no)
                              .arg(at)
                        : tr("brought back %1 No %2 as kept at %3").arg(date).arg(no).arg(at);
    }
    // The rule in numbers, with basis 220 and percentage 90: an average of 155 gives 65 x 90 / 100
    // = 58.5, truncated to 58. An average of 230 would give a negative value and counts as 0. With
    // a maximum of 50 the 58 becomes 50.
    static QString leagueHelp() {
        return commandHelp(
            QStringLiteral("league"),
            tr("\"league add FILE --name NAME --code CODE [options]\" stores a league, \"league\n"
               "list FILE\" prints one line per league (name, code, season and rule), \"league\n"
               "remove FILE --name NAME\" removes one (its games are kept).\n"
               "A league is the games whose attribute code (trimmed) is CODE and whose date\n"
               "lies in its season. NAME is unique; two leagues share a code only when\n"
               "their seasons do not overlap. The handicap of a night, per game:\n"
               "(basis - average) x percent / 100, truncated, never below 0, at most the\n"
               "maximum when one is set. A bad value changes nothing.\n"),
            tr("Exit status: 0 done, 1 bad input (nothing is changed) or, for list, a row of\n"
               "table League that cannot be read (each such row is named), 2 FILE cannot be\n"
               "used.\n"));
    }
    static QString nameOption() {
        return tr("the league (add, remove): unique, at most 30 characters");
    }
    static QString codeOption() {
        return tr("the attribute code of its games (add): at most 5 characters");
    }
    static QString venueOption() { return tr("where it bowls (add)"); }
    // Not the same as fromHelp() of stats: a season's day is a whole date Y/M/D, as notADay()
    // says, and leaving it out opens the season on that side.
    static QString fromOption() { return tr("the season's first day (add); open when not given"); }
    static QString toOption() { return tr("the season's last day (add); open when not given"); }
    // The range and the default in this line and in the ones for basis, percentage and maximum are
    // prose, and must be kept equal to the values the options are read with.
    static QString seriesOption() { return tr("games of a night's series, 1-99 (default 3)"); }
    static QString basisOption() { return tr("the handicap's basis, 0-300 (default 220)"); }
    static QString percentOption() { return tr("the handicap's percentage, 0-100 (default 90)"); }
    // A maximum of 0 is a real limit that makes each handicap 0; having none is a different state,
    // which leagueRule() receives as an empty optional.
    static QString maxHandicapOption() {
        return tr("the largest handicap, 0-999 (none by default)");
    }
    // This text runs on into bookGamesOption(): together they read "... that stands until
    // --book-games league games (1-999) have been bowled". The two options must stay next to each
    // other in the list, and a translation has to be split at the same point.
    static QString bookAverageOption() {
        return tr("the average, 0-300, that stands until --book-games");
    }
    static QString bookGamesOption() {
        return tr("league games (1-999) have been bowled; both or neither");
    }
    static QString leagueWhich() { return tr("give add, list or remove, then FILE"); }
    // add and remove both need the name; the code, whose message follows, is needed by add alone.
    static QString leagueNameMissing() { return tr("--name NAME is missing"); }
    static QString leagueCodeMissing() { return tr("--code CODE is missing"); }
    static QString notAWholeNumber(const QString& option, const QString& value) {
        return tr("%1 takes a whole number, not \"%2\"").arg(option, value);
    }
    static QString notADay(const QString& option, const QString& value) {
        return tr("%1 takes a day as Y/M/D, not \"%2\"").arg(option, value);
    }
    // The subcommands share the one declaration of "league", so the command line accepts an option
    // that the chosen subcommand has no use for. This message refuses it: onlyFor("--code",
    // "list") gives: --code is not an option of "league list".
    static QString onlyFor(const QString& option, const QString& sub) {
        return tr("%1 is not an option of \"league %2\"").arg(option, sub);
    }
    static QString leagueAdded(const QString& name) { return tr("added league %1").arg(name); }
    static QString leagueRemoved(const QString& name) {
        return tr("removed league %1 (its games are kept)").arg(name);
    }
    // Stands in for a season's missing first or last day, as in "season open - 2024/12/31".
    static QString openEnd() { return tr("open"); }
    // One line of "league list".
    static QString leagueLine(const QString& name, const QString& code, const QString& from,
                              const QString& to, const QString& rule) {
        // Tabs separate name, code, season and rule, so a name with blanks in it stays one column.
        // rule is the text that leagueRule() makes.
        return tr("%1\tcode %2\tseason %3 - %4\t%5").arg(name, code, from, to, rule);
    }
    // book is either empty or the text of bookAverageRule(), which begins with its own comma and
    // is therefore added without a separator.
    static QString leagueRule(int series, int basis, int percent, std::optional<int> max,
                              const QString& book) {
        // The "%" after "%3" is printed, since arg() replaces only a percent sign that a digit
        // follows. 3 games, basis 220 and percentage 90 give "3 games a series, handicap (220 -
        // average) x 90%, no maximum".
        if (!max)
            return tr("%1 games a series, handicap (%2 - average) x %3%, no maximum%4")
                .arg(QString::number(series), QString::number(basis), QString::number(percent),
                     book);
        // With a maximum of 50 and a book average of 160 for 9 games, the end reads "max 50, book
        // average 160 for 9 games".
        return tr("%1 games a series, handicap (%2 - average) x %3%, max %4%5")
            .arg(QString::number(series), QString::number(basis), QString::number(percent),
                 QString::number(*max), book);
    }
    static QString bookAverageRule(int average, int games) {
        return tr(", book average %1 for %2 games").arg(average).arg(games);
    }
    // For a file that has no leagues. When there are rows but none can be read,
    // noReadableLeagues() says so, because "no leagues" would hide the trouble.
    static QString noLeagues() { return tr("no leagues"); }
    // The single row has a sentence of its own, since "none of the 1 rows" would read badly.
    static QString noReadableLeagues(qint64 rows) {
        return rows == 1 ? tr("no league can be read: the one row of table League cannot be read")
                         : tr("no league can be read: none of the %1 rows of table League can be "
                              "read")
                               .arg(rows);
    }
    static QString keptCount(qint64 kept) {
        return kept == 1 ? tr("%1 kept game").arg(kept) : tr("%1 kept games").arg(kept);
    }
    static QString leagueCount(qint64 leagues) {
        return leagues == 1 ? tr("%1 league").arg(leagues) : tr("%1 leagues").arg(leagues);
    }
    static QString cardFirstBalls() { return tr("first-throw balls"); }
    static QString cardSecondBalls() { return tr("second-throw balls"); }
    static QString cardLanes() { return tr("lanes"); }
    static QString rackCount(qint64 racks) {
        return racks == 1 ? tr("%1 rack").arg(racks) : tr("%1 racks").arg(racks);
    }
    static QString nightCount(qint64 nights) {
        return nights == 1 ? tr("%1 night").arg(nights) : tr("%1 nights").arg(nights);
    }
    static QString importedRacks(qint64 added, qint64 replaced, const QString& path) {
        return tr("imported %1 into %2 (%3 replaced)")
            .arg(rackCount(added + replaced), path)
            .arg(replaced);
    }
    // Gives no number of replaced games, unlike the other import messages: kept games are added to
    // the history and replace nothing there.
    static QString importedKept(qint64 added, const QString& path) {
        return tr("imported %1 into the history of %2").arg(keptCount(added), path);
    }
    static QString importedNights(qint64 added, qint64 replaced, const QString& path) {
        return tr("imported %1 into %2 (%3 replaced)")
            .arg(nightCount(added + replaced), path)
            .arg(replaced);
    }
    // A rack may belong to a game that arrives in the same import, so both places are named; a
    // search in the file alone would refuse such racks.
    static QString noGameForRack(const QString& date, const QString& no) {
        return tr("no game %1 number %2, in the file or the games' CSV, for this rack")
            .arg(date, no);
    }
    // A rack's key is the game's date and number together with the rack, so one game has a row for
    // each rack.
    static QString rackStored() {
        return tr("a row of this game and rack is already stored (--replace replaces it)");
    }
    // A night is known by its date and attribute together, so two leagues on one evening have a
    // night each.
    static QString nightStored() {
        return tr("a night of this date and attribute is already stored (--replace replaces it)");
    }
    static QString importedLeagues(qint64 added, qint64 replaced, const QString& path) {
        return tr("imported %1 into %2 (%3 replaced)")
            .arg(leagueCount(added + replaced), path)
            .arg(replaced);
    }

    // An example with a book average of 160 for 9 games and three games a night: before nights 1
    // to 3 there were 0, 3 and 6 games, so 160 stands. Before night 4 there were 9, and the real
    // average counts: 1400 pins / 9 gives 155. With a handicap of 58 and a scratch series of 480
    // the handicap series is 480 + 58 x 3 = 654.
    static QString bookHelp() {
        return commandHelp(
            QStringLiteral("book"),
            tr("Prints the league's book: one line per night (a date) with its games, scratch\n"
               "series, the average before it, the handicap by the league's rule, the\n"
               "handicap series (scratch + handicap x games) and the pins over average; then\n"
               "the season's games, pins, average, high game, high series and high handicap\n"
               "series. The average before a night is the book average while fewer than the\n"
               "book's games were bowled in earlier nights, otherwise the earlier nights'\n"
               "pins / games, truncated; none before the first night without a book average\n"
               "(handicap 0). \"*\" marks a night of more or fewer games than a series, \"!\"\n"
               "one whose stored handicaps differ from the rule.\n"),
            tr("Exit status: 0 done, 1 bad input or no such league, 2 FILE cannot be used.\n"));
    }
    static QString leagueOption() { return tr("the league, by its name"); }
    // A missing average is null here, while the printed book shows bookNoneValue(), so a program
    // reading the JSON need not know the dash.
    static QString bookJsonOption() {
        return tr("one JSON object: {league, nights: [{date, games, scratch,\n"
                  "average_before, handicap, handicap_series}], games, pins,\n"
                  "average, high_game, high_series, high_handicap_series};\n"
                  "average_before and average null where there is none");
    }
    static QString bookHtmlOption() {
        return tr("write the book to OUT as one web page that any browser opens\n"
                  "offline: the rule, the season's figures, the chart and the nights,\n"
                  "in Japanese or English as the locale or the tool's language option\n"
                  "says; OUT may not be FILE");
    }
    static QString bookLeagueMissing() { return tr("--league NAME is missing"); }
    static QString bookHeading(const QString& name, const QString& code, const QString& from,
                               const QString& to) {
        return tr("League %1 (code %2, season %3 - %4)").arg(name, code, from, to);
    }
    // The blanks set the column widths: "Date" and its gap take 12 places, a date of ten
    // characters and two blanks. The lines of the nights have to be laid out to the same widths,
    // and a translation has to keep them.
    static QString bookColumns() {
        return tr("Date        Games  Scratch  Avg before  Handicap  Hdcp series  Over avg");
    }
    static QString bookNoneValue() { return tr("-"); }
    // The average is a text so that a dash can stand for it when no game was bowled; the other
    // figures are plain numbers.
    static QString bookSeason(qint64 games, qint64 pins, const QString& average, int highGame,
                              qint64 highSeries, qint64 highHandicapSeries) {
        return tr("Season: %1 games, %2 pins, average %3, high game %4, high series %5, "
                  "high handicap series %6")
            .arg(QString::number(games), QString::number(pins), average, QString::number(highGame),
                 QString::number(highSeries), QString::number(highHandicapSeries));
    }
    // Explains the two signs in the lines of the nights. In a league with series of three, both 2
    // and 4 games earn the "*".
    static QString bookMarks() {
        return tr("* more or fewer games than a series   ! stored handicap differs from the rule");
    }

    // Team games follow each bowler's own order of games. When one bowler has three games and
    // another two, team games 1 and 2 add both and team game 3 is the first bowler's alone.
    static QString teamBookHelp() {
        return commandHelp(
            QStringLiteral("team-book"),
            tr("Prints a team's book: each FILE is one bowler's database, in bowling order,\n"
               "and each holds a league of the name with one rule. For every night (a date\n"
               "on which any of them bowled in the league) each bowler's games, scratch\n"
               "series, average before and handicap by the league's rule from that bowler's\n"
               "own book; the team's scratch series, handicap series (scratch + each\n"
               "bowler's handicap x games) and team games (team game k: the k-th game of\n"
               "every bowler who bowled at least k). A bowler who did not bowl counts\n"
               "nothing (no blind score). \"*\" marks a bowler of more or fewer games than\n"
               "a series, \"absent\" one who did not bowl. No FILE is written to.\n"),
            tr("Exit status: 0 done, 1 bad input, a FILE without the league or with another\n"
               "rule, or one FILE twice, 2 a FILE cannot be used.\n"));
    }
    // The words in marks are fixed names for programs to read; the printed book shows the same two
    // states through gamesMark() and absentMark(), which can be translated.
    static QString teamBookJsonOption() {
        return tr("one JSON object: {league, bowlers: [{file, name, games, pins,\n"
                  "average, high_game, high_series}], nights: [{date, bowlers:\n"
                  "[{games, scratch, average_before, handicap, marks}], scratch,\n"
                  "handicap_series, team_games}], high_team_game,\n"
                  "high_team_handicap_game, high_team_series,\n"
                  "high_team_handicap_series}; marks lists \"games\" and \"absent\"");
    }
    static QString teamBookColumns() { return tr("Date        Scratch  Hdcp series  Team games"); }
    // mark is added directly after the handicap, and the two marks begin with their own blank, so
    // an empty mark leaves no blank at the end of the line. average is a text because there may be
    // none before a first night.
    static QString teamBookBowlerLine(const QString& name, int games, qint64 scratch,
                                      const QString& average, int handicap, const QString& mark) {
        return tr("  %1: %2 games, scratch %3, avg before %4, handicap %5%6")
            .arg(name, QString::number(games), QString::number(scratch), average,
                 QString::number(handicap), mark);
    }
    static QString absentMark() { return tr(" absent"); }
    static QString gamesMark() { return tr(" *"); }
    // The figures in brackets are highs of their own with handicap counted in, which the JSON
    // calls high_team_handicap_game and high_team_handicap_series. They are not the handicap to be
    // added to the figure before them.
    static QString teamBookSeason(qint64 nights, const QString& average, qint64 highGame,
                                  qint64 highHandicapGame, qint64 highSeries,
                                  qint64 highHandicapSeries) {
        return tr("Season: %1 nights, team average game %2, high team game %3 (handicap %4), "
                  "high team series %5 (handicap %6)")
            .arg(QString::number(nights), average, QString::number(highGame),
                 QString::number(highHandicapGame), QString::number(highSeries),
                 QString::number(highHandicapSeries));
    }
    static QString teamBookBowlerSeason(const QString& name, qint64 games, const QString& average,
                                        int highGame, qint64 highSeries) {
        return tr("  %1: %2 games, average %3, high game %4, high series %5")
            .arg(name, QString::number(games), average, QString::number(highGame),
                 QString::number(highSeries));
    }
    // The same source text as noFile(), so in this one context the two share a single translation.
    static QString filesMissing() { return tr("no FILE given"); }
    // One FILE without a game in the range is enough for status 3. The limits of 2 and 6 files
    // stand here and in compareSummary() and have to be changed together.
    static QString compareHelp() {
        return commandHelp(
            QStringLiteral("compare"),
            tr("Analyses the games of each FILE (one bowler's database each, 2 to 6 of them)\n"
               "in one date range, as \"pinvora-db report\" does, and prints the figures side\n"
               "by side. No FILE is written to.\n"),
            tr("Exit status: 0 done, 1 bad input (fewer than two or more than six FILEs, or\n"
               "one FILE twice), 2 a FILE cannot be used, 3 a FILE has no game in the range.\n"));
    }
    // figures is defined by reference to the report's JSON, so a field added there appears here as
    // well, and this text needs no change for it.
    static QString compareJsonOption() {
        return tr("one JSON object {bowlers: [{file, name, figures}]}, each\n"
                  "figures what \"report --json\" prints for that FILE");
    }
};


} // namespace pinvora::dbtool
