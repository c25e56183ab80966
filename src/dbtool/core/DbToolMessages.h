#pragma once
// The texts of pinvora-db: its usage, the help of every command, its usage
// errors and what its commands print. The usage lines and the lists of
// options are made from the commands' declarations (DbToolCommand.h); the
// prose around them is here.

#include "dbtool/core/DbToolCommand.h"

#include <QCoreApplication>
#include <QString>

namespace pinvora::dbtool {

// Every text pinvora-db shows, through tr() so that a translation can replace it.
class DbToolMessages {
    Q_DECLARE_TR_FUNCTIONS(DbToolMessages)
public:
    // --- the tool ----------------------------------------------------------
    static QString usage() {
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
        const QString options = optionList(command);
        return tr("usage: pinvora-db %1\n").arg(usageOf(command)) + u'\n' + about + u'\n' +
               (options.isEmpty() ? QString() : options + u'\n') + exit;
    }
    // A usage error of a command that reads its help in order (stats,
    // report), two lines.
    static QString tryHelp(const QString& command, const QString& what) {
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
    static QString exportSummary() { return tr("every game (and ball) as CSV"); }
    static QString importSummary() { return tr("games (and balls) from CSV"); }
    static QString importMdbSummary() { return tr("a new database file from an older .mdb"); }
    static QString cardSummary() { return tr("a game (or every game) as a score card"); }
    static QString backupSummary() { return tr("copy a database file to today's backup"); }
    static QString restoreSummary() { return tr("put a backup back in place of FILE"); }

    static QString commandMissing() { return tr("pinvora-db: a command is missing"); }
    static QString unknownCommand(const QString& command) {
        return tr("pinvora-db: unknown command \"%1\"").arg(command);
    }
    // A failure no command caught.
    static QString toolError(const QString& what) { return tr("pinvora-db: %1").arg(what); }
    // A database error: its description and its number.
    static QString errorLine(const QString& description, int number) {
        return tr("%1 (%2)").arg(description, QString::number(number));
    }

    // --- what create, verify and generate share -----------------------------
    // A message of a command: "pinvora-db create: ...".
    static QString commandProblem(const QString& command, const QString& what) {
        return tr("pinvora-db %1: %2").arg(command, what);
    }
    // The same about a file.
    static QString fileProblem(const QString& command, const QString& path, const QString& what) {
        return tr("pinvora-db %1: %2: %3").arg(command, path, what);
    }
    static QString unknownOption(const QString& option) {
        return tr("unknown option \"%1\"").arg(option);
    }
    static QString fileMissing() { return tr("FILE is missing"); }
    static QString oneFileExpected() { return tr("exactly one FILE is expected"); }
    static QString alreadyExists(const QString& command, const QString& path) {
        return tr("pinvora-db %1: %2 already exists; it is left as it is").arg(command, path);
    }
    static QString gameCount(qint64 games) {
        return games == 1 ? tr("%1 game").arg(games) : tr("%1 games").arg(games);
    }

    // --- create --------------------------------------------------------------
    static QString createHelp() {
        return commandHelp(
            QStringLiteral("create"),
            tr("Makes a new database file with empty tables Score and Bowl and index DateNo.\n"
               "An existing file is never overwritten.\n"),
            tr("Exit status: 0 made, 1 not made (the reason is printed).\n"));
    }
    static QString created(const QString& path) { return tr("created %1").arg(path); }

    // --- verify --------------------------------------------------------------
    static QString verifyHelp() {
        return commandHelp(
            QStringLiteral("verify"),
            tr("Checks the file for damage (SQLite's integrity check, index DateNo against the\n"
               "table included), then every game of table Score: the pin strings (ten digits\n"
               "1-3), the foul flags (-1 or 0), the date (ten characters, \"/\" at places 5 and\n"
               "8), the values that must not be empty, and that the stored GameScore and\n"
               "hdcpScore equal what the scoring computes from the stored pins, fouls and\n"
               "gameHDCP; and that every text of the file is valid UTF-8. A game without its\n"
               "date or number is named by its row. Prints one line per problem and a summary.\n"),
            tr("Exit status: 0 every game agrees, 1 some game or text has a problem, 2 the file\n"
               "cannot be used (missing, damaged, not a database of this program, an Access/Jet\n"
               "file, or without table Score, table Bowl or index DateNo).\n"));
    }
    // The start of a line about one game.
    static QString gameLabel(const QString& date, const QString& no) {
        return tr("%1 No %2: ").arg(date, no);
    }
    // A stored value that is null, in a game label.
    static QString nullValue() { return tr("(null)"); }
    // verify's first line.
    static QString fileVersion(int version) { return tr("file version: %1").arg(version); }
    static QString allAgree(qint64 games) {
        return tr("%1 checked: all agree").arg(gameCount(games));
    }
    static QString someDisagree(qint64 games, qint64 bad, qint64 problems) {
        const QString badGames =
            bad == 1 ? tr("%1 game has").arg(bad) : tr("%1 games have").arg(bad);
        const QString problemCount =
            problems == 1 ? tr("%1 problem").arg(problems) : tr("%1 problems").arg(problems);
        return tr("%1 checked: %2 %3").arg(gameCount(games), badGames, problemCount);
    }

    // --- generate ------------------------------------------------------------
    static QString generateHelp() {
        return commandHelp(
            QStringLiteral("generate"),
            tr("Makes a new database file holding N made-up games (strikes, spares, splits,\n"
               "fouls, every shape of the 10th frame, handicaps, balls of table Bowl and game\n"
               "attributes, dated over several years, numbered 1.. within each day), each\n"
               "scored by the program's own scoring. The same seed (default 1) always gives\n"
               "the same games. An existing file is never overwritten.\n"),
            tr("Exit status: 0 made, 1 not made (the reason is printed).\n"));
    }
    static QString needsValue(const QString& option) { return tr("%1 needs a value").arg(option); }
    static QString gamesNotACount(const QString& value) {
        return tr("--games needs a whole number from 0 up, not \"%1\"").arg(value);
    }
    static QString seedNotACount(const QString& value) {
        return tr("--seed needs a whole number from 0 up, not \"%1\"").arg(value);
    }
    static QString gamesMissing() { return tr("--games N is missing"); }
    static QString generated(qint64 games, const QString& path, quint64 seed) {
        return tr("generated %1 in %2 (seed %3)")
            .arg(gameCount(games), path, QString::number(seed));
    }

    // --- stats ---------------------------------------------------------------
    static QString statsHelp() {
        return commandHelp(
            QStringLiteral("stats"),
            tr("Totals the games of FILE as the statistics window does and prints its\n"
               "fifteen result lines (five totals, then the rate line of each pin).\n"),
            tr("Exit status: 0 results printed; 1 bad input; 2 the file cannot be used\n"
               "or a database error; 3 no game in the range; 4 a total too large.\n"));
    }
    // The lines of its options.
    static QString fromHelp() { return tr("start date (the year is required)"); }
    static QString toHelp() { return tr("end date (empty parts reach to the end)"); }
    static QString optionsNote() { return tr("Any of the following turns the options on:"); }
    static QString attrHelp() { return tr("game attribute (at most 5 characters)"); }
    static QString ball1Help() {
        return tr("first ball: read like a list item, its first five\n"
                  "characters trimmed");
    }
    static QString ball2Help() { return tr("second ball, the same way"); }
    static QString shellHelp() { return tr("shell material, exact text (at most 20 characters)"); }
    static QString ballAttrHelp() {
        return tr("ball attribute, exact text (at most 20 characters)");
    }
    static QString makerHelp() { return tr("maker, exact text (at most 30 characters)"); }
    static QString minWeightHelp() { return tr("lowest ball weight (at most 5 characters)"); }
    static QString maxWeightHelp() { return tr("highest ball weight (at most 5 characters)"); }
    static QString ballDataNote() {
        return tr("When ball data (shell, ball attribute, maker, weights) is given, the\n"
                  "game attribute and both balls take no part.");
    }
    // A usage error of stats, two lines.
    static QString statsProblem(const QString& what) {
        return tryHelp(QStringLiteral("stats"), what);
    }
    static QString moreThanOneFile(const QString& file) {
        return tr("more than one FILE given: %1").arg(file);
    }
    static QString statsUnknownOption(const QString& option) {
        return tr("unknown option %1").arg(option);
    }
    static QString givenTwice(const QString& option) { return tr("%1 given twice").arg(option); }
    static QString notADate(const QString& option, const QString& value) {
        return tr("%1 takes Y[/M[/D]]: %2").arg(option, value);
    }
    static QString datePartTooLong(const QString& option, const QString& value) {
        return tr("%1: a year, month or day takes at most 4 characters: %2").arg(option, value);
    }
    static QString tooLong(const QString& option, int length, const QString& value) {
        return tr("%1 takes at most %2 characters: %3").arg(option, QString::number(length), value);
    }
    static QString noFile() { return tr("no FILE given"); }

    // --- backup and restore --------------------------------------------------
    static QString backupHelp(const QString& defaultFolder) {
        return commandHelp(
            QStringLiteral("backup"),
            tr("Copies the database file FILE, while it may be in use, to today's backup\n"
               "file in folder DIR: NAME-YYYY-MM-DD.mdb for FILE NAME.mdb, replacing one\n"
               "made earlier today. The ten newest backups of FILE in DIR are kept, older\n"
               "ones removed. Pinvora itself makes one the same way before the first change\n"
               "of each day. DIR is by default Pinvora's backup folder:\n"
               "  %1\n")
                .arg(defaultFolder),
            tr("Exit status: 0 backed up, 1 bad input or the backup could not be written,\n"
               "2 FILE cannot be used.\n"));
    }
    static QString backupArguments() { return tr("FILE and at most one DIR are expected"); }
    static QString backedUp(const QString& path, const QString& target) {
        return tr("backed up %1 to %2").arg(path, target);
    }
    static QString restoreHelp() {
        return commandHelp(
            QStringLiteral("restore"),
            tr("Puts the backup BACKUP in place of the database file FILE. BACKUP must open\n"
               "as a database of Pinvora. An existing FILE is replaced only with --force;\n"
               "close Pinvora first. The copy is written beside FILE under a temporary name\n"
               "and then renamed, so FILE is either the old file or the whole backup.\n"),
            tr("Exit status: 0 restored, 1 bad input, FILE exists without --force, or the\n"
               "copy could not be written, 2 BACKUP cannot be used.\n"));
    }
    static QString restoreArguments() { return tr("BACKUP and FILE are expected"); }
    static QString wouldOverwrite(const QString& path) {
        return tr("pinvora-db restore: %1 exists; give --force to replace it").arg(path);
    }
    static QString restored(const QString& backup, const QString& path) {
        return tr("restored %1 from %2").arg(path, backup);
    }

    // --- the language option -------------------------------------------------
    static QString badLanguage(const QString& value) {
        return tr("pinvora-db: --lang takes ja or en, not \"%1\"").arg(value);
    }

    // --- report --------------------------------------------------------------
    static QString reportHelp() {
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
    // A usage error of report, two lines.
    static QString reportProblem(const QString& what) {
        return tryHelp(QStringLiteral("report"), what);
    }

    // --- export, import, import-mdb, card ------------------------------------
    static QString ballCount(qint64 balls) {
        return balls == 1 ? tr("%1 ball").arg(balls) : tr("%1 balls").arg(balls);
    }
    static QString fileAndCsvExpected() { return tr("FILE and one CSV file are expected"); }
    static QString exporting() { return tr("exporting"); }
    static QString importing() { return tr("importing"); }
    // The progress line of a long pass; total 0 when it is not known.
    static QString progress(const QString& what, qint64 done, qint64 total) {
        return total > 0 ? tr("%1: %2 of %3 rows").arg(what).arg(done).arg(total)
                         : tr("%1: %2 rows").arg(what).arg(done);
    }
    static QString exportHelp() {
        return commandHelp(
            QStringLiteral("export"),
            tr("Writes every game of table Score to OUT.csv, one row per game in index\n"
               "order (gamedate, gameno) after a header line of the field names; with\n"
               "--balls, every ball of table Bowl to OUT2.csv the same way. CSV as RFC 4180\n"
               "has it, in UTF-8; every value exactly as stored, pin strings as text, an\n"
               "empty field for a null. An existing file is never overwritten.\n"),
            tr("Exit status: 0 written, 1 not written (the reason is printed), 2 FILE\n"
               "cannot be used.\n"));
    }
    static QString exported(const QString& what, const QString& path) {
        return tr("exported %1 to %2").arg(what, path);
    }
    static QString importHelp() {
        return commandHelp(
            QStringLiteral("import"),
            tr("Adds the games of IN.csv (and the balls of IN2.csv) to FILE. The files are\n"
               "read as export writes them: a header line of field names (any order, any\n"
               "case), then one row per game or ball. Every row is checked first: the\n"
               "number of fields, the date, the pin strings, the foul flags, the numbers\n"
               "and their ranges, the lengths of texts, and GameScore and hdcpScore against\n"
               "what the scoring computes. A game (ball) whose key is already stored is\n"
               "refused unless --replace is given, which replaces it. One bad row and\n"
               "nothing is imported: every problem is printed with its line.\n"),
            tr("Exit status: 0 imported, 1 nothing imported (the reasons are printed),\n"
               "2 FILE cannot be used.\n"));
    }
    static QString csvUnclosedQuote() { return tr("a quoted field is not closed"); }
    static QString csvTextAfterQuote() { return tr("text after the closing quote of a field"); }
    static QString csvStrayQuote() { return tr("a quote inside a field that is not quoted"); }
    static QString csvNotUtf8() { return tr("the text is not UTF-8"); }
    static QString csvBareCarriageReturn() { return tr("a carriage return without a line feed"); }
    static QString csvFieldCount(qsizetype expected, qsizetype got) {
        return tr("%1 fields, the header has %2").arg(got).arg(expected);
    }
    static QString csvMissingFields(const QStringList& names) {
        return tr("the header lacks field(s) %1").arg(names.join(QStringLiteral(", ")));
    }
    static QString csvUnknownFields(const QStringList& names) {
        return tr("the header has unknown or repeated field(s) %1")
            .arg(names.join(QStringLiteral(", ")));
    }
    // A problem of a CSV row: "games.csv line 12: F3pin ...".
    static QString csvLineProblem(const QString& path, qint64 line, const QString& what) {
        return tr("pinvora-db import: %1 line %2: %3").arg(path).arg(line).arg(what);
    }
    static QString moreProblems(qint64 n) {
        return tr("pinvora-db import: %1 more problem(s) not listed").arg(n);
    }
    static QString nothingImported(const QString& command, const QString& path) {
        return tr("pinvora-db %1: nothing imported; %2 is as it was").arg(command, path);
    }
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
    static QString gameKey(const QString& date, const QString& no) {
        return tr("%1 No %2").arg(date, no);
    }
    static QString noValue(const QString& field) { return tr("%1 has no value").arg(field); }
    static QString fieldSays(const QString& field, const QString& what) {
        return tr("%1: %2").arg(field, what);
    }
    static QString notAWeight(const QString& field, const QString& value) {
        return tr("%1 \"%2\" is not a weight").arg(field, value);
    }
    static QString keyRepeated() { return tr("its key appears more than once in the input"); }
    static QString gameStored() {
        return tr("a game with this date and number is already stored (--replace replaces it)");
    }
    static QString ballStored() {
        return tr("a ball with this BowlID is already stored (--replace replaces it)");
    }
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
    static QString jetMissing() { return tr("no such file"); }
    static QString jetNotReadable() { return tr("not a Jet (.mdb) file that can be read"); }
    static QString jetNoTable(const QString& table) {
        return tr("the file has no table %1").arg(table);
    }
    static QString jetTableNotReadable(const QString& table) {
        return tr("table %1 cannot be read").arg(table);
    }
    static QString jetMissingFields(const QString& table, const QStringList& names) {
        return tr("table %1 lacks field(s) %2").arg(table, names.join(QStringLiteral(", ")));
    }
    // A bad row of the older file: "Score 1997/01/02 No 5: ...".
    static QString jetRowProblem(const QString& table, const QString& key, const QString& what) {
        return tr("pinvora-db import-mdb: %1 %2: %3").arg(table, key, what);
    }
    static QString jetNothingWritten(const QString& command, qint64 bad, const QString& out) {
        return tr("pinvora-db %1: %2 bad row(s); %3 not made (--skip-bad leaves them out)")
            .arg(command)
            .arg(bad)
            .arg(out);
    }
    static QString jetSkipped(qint64 bad) { return tr("left out %1 bad row(s)").arg(bad); }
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
    static QString cardNotANumber(const QString& value) {
        return tr("--no needs a whole number, not \"%1\"").arg(value);
    }
    static QString noSuchGame(const QString& date, const QString& no) {
        return tr("no game %1 No %2").arg(date, no);
    }
    static QString cardHeading(const QString& date, const QString& no, const QString& ball1,
                               const QString& ball2, const QString& attribute) {
        const QString none = tr("-");
        return tr("%1  No %2  balls %3 / %4  attribute %5")
            .arg(date, no, ball1.isEmpty() ? none : ball1, ball2.isEmpty() ? none : ball2,
                 attribute.isEmpty() ? none : attribute);
    }
    static QString cardTotals(const QString& handicap, const QString& total) {
        return tr("handicap %1  total %2").arg(handicap, total);
    }

    // --- added later -----------------------------------------------------------
    // A sync of a file or of its folder that failed.
    static QString notSynced(const QString& path, const QString& why) {
        return tr("%1 could not be synced to the disk: %2").arg(path, why);
    }
    // generate stopped by SIGTERM, SIGINT or SIGHUP.
    static QString stopped() { return tr("stopped by a signal; no file was made"); }

    // verify: damage found by SQLite's integrity check (the index against the table included).
    static QString damaged(const QString& what) { return tr("the file is damaged: %1").arg(what); }
    // The start of a line about a game without its date or number: its row.
    static QString rowLabel(qint64 rowid, const QString& date, const QString& no) {
        return tr("row %1 (%2 No %3): ").arg(QString::number(rowid), date, no);
    }
    static QString invalidText(const QString& field) {
        return tr("%1 holds text that is not valid UTF-8").arg(field);
    }
    // The start of a line about a row of another table, counted from 1.
    static QString tableRowLabel(const QString& table, qint64 row) {
        return tr("table %1, row %2: ").arg(table, QString::number(row));
    }
    // A command that ran out of memory; command may be empty.
    static QString outOfMemory(const QString& command) {
        return command.isEmpty() ? tr("pinvora-db: out of memory")
                                 : tr("pinvora-db %1: out of memory").arg(command);
    }
    static QString problemsElsewhere(qint64 problems) {
        return problems == 1 ? tr("%1 problem in other tables").arg(problems)
                             : tr("%1 problems in other tables").arg(problems);
    }
};

} // namespace pinvora::dbtool
