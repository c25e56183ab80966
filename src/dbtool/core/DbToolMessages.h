#pragma once
// The texts of pinvora-db: its usage, the help of every command, its usage
// errors and what its commands print.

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
                  "  create FILE                          make a new, empty database file\n"
                  "  verify FILE                          check every stored game and its scores\n"
                  "  generate FILE --games N [--seed S]   make a new database file holding N "
                  "made-up games\n"
                  "  stats FILE [OPTIONS]                 statistics of a range of games\n"
                  "\n"
                  "\"pinvora-db COMMAND --help\" describes a command. Every command exits 2\n"
                  "when memory runs out.\n");
    }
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
        return tr("usage: pinvora-db create FILE\n"
                  "\n"
                  "Makes a new database file with empty tables Score and Bowl and index DateNo.\n"
                  "An existing file is never overwritten.\n"
                  "\n"
                  "Exit status: 0 made, 1 not made (the reason is printed).\n");
    }
    static QString created(const QString& path) { return tr("created %1").arg(path); }

    // --- verify --------------------------------------------------------------
    static QString verifyHelp() {
        return tr(
            "usage: pinvora-db verify FILE\n"
            "\n"
            "Checks the file for damage (SQLite's integrity check, index DateNo against the\n"
            "table included), then every game of table Score: the pin strings (ten digits\n"
            "1-3), the foul flags (-1 or 0), the date (ten characters, \"/\" at places 5 and\n"
            "8), the values that must not be empty, and that the stored GameScore and\n"
            "hdcpScore equal what the scoring computes from the stored pins, fouls and\n"
            "gameHDCP; and that every text of the file is valid UTF-8. A game without its\n"
            "date or number is named by its row. Prints one line per problem and a summary.\n"
            "\n"
            "Exit status: 0 every game agrees, 1 some game or text has a problem, 2 the file\n"
            "cannot be used (missing, damaged, not a database of this program, an Access/Jet\n"
            "file, or without table Score, table Bowl or index DateNo).\n");
    }
    // The start of a line about one game.
    static QString gameLabel(const QString& date, const QString& no) {
        return tr("%1 No %2: ").arg(date, no);
    }
    // A stored value that is null, in a game label.
    static QString nullValue() { return tr("(null)"); }
    static QString gameScoreDiffers(int stored, int computed) {
        return tr("GameScore stored %1, computed %2").arg(stored).arg(computed);
    }
    static QString hdcpScoreDiffers(int stored, int computed) {
        return tr("hdcpScore stored %1, computed %2").arg(stored).arg(computed);
    }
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
        return tr("usage: pinvora-db generate FILE --games N [--seed S]\n"
                  "\n"
                  "Makes a new database file holding N made-up games (strikes, spares, splits,\n"
                  "fouls, every shape of the 10th frame, handicaps, balls of table Bowl and game\n"
                  "attributes, dated over several years, numbered 1.. within each day), each\n"
                  "scored by the program's own scoring. The same seed (default 1) always gives\n"
                  "the same games. An existing file is never overwritten.\n"
                  "\n"
                  "Exit status: 0 made, 1 not made (the reason is printed).\n");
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
        return tr("usage: pinvora-db stats FILE [options]\n"
                  "\n"
                  "Totals the games of FILE as the statistics window does and prints its\n"
                  "fifteen result lines (five totals, then the rate line of each pin).\n"
                  "\n"
                  "  --from Y[/M[/D]]   start date (the year is required)\n"
                  "  --to Y[/M[/D]]     end date (empty parts reach to the end)\n"
                  "Any of the following turns the options on:\n"
                  "  --attr TEXT        game attribute (at most 5 characters)\n"
                  "  --ball1 ID         first ball: read like a list item, its first five\n"
                  "                     characters trimmed\n"
                  "  --ball2 ID         second ball, the same way\n"
                  "  --shell TEXT       shell material, exact text (at most 20 characters)\n"
                  "  --ball-attr TEXT   ball attribute, exact text (at most 20 characters)\n"
                  "  --maker TEXT       maker, exact text (at most 30 characters)\n"
                  "  --min-weight N     lowest ball weight (at most 5 characters)\n"
                  "  --max-weight N     highest ball weight (at most 5 characters)\n"
                  "When ball data (shell, ball attribute, maker, weights) is given, the\n"
                  "game attribute and both balls take no part.\n"
                  "  --help             this text\n"
                  "\n"
                  "Exit status: 0 results printed; 1 bad input; 2 the file cannot be used\n"
                  "or a database error; 3 no game in the range; 4 a total too large.\n");
    }
    // A usage error of stats, two lines.
    static QString statsProblem(const QString& what) {
        return tr("pinvora-db stats: %1\nTry 'pinvora-db stats --help'.").arg(what);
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
