// The commands of pinvora-db. A new command: its file under commands/
// defining `Command <name>Command()`, declared and listed here.
#include "dbtool/core/DbToolCommand.h"

namespace pinvora::dbtool {

Command createCommand();
Command verifyCommand();
Command generateCommand();
Command statsCommand();
Command backupCommand();
Command restoreCommand();
Command reportCommand();
Command exportCommand();
Command importCommand();
Command importMdbCommand();
Command cardCommand();
Command leagueCommand();
Command bowlerCommand();
Command bookCommand();
Command teamBookCommand();
Command compareCommand();
Command historyCommand();

const std::vector<Command>& commands() {
    // in the order of the usage text
    static const std::vector<Command> all{createCommand(), verifyCommand(),    generateCommand(),
                                          statsCommand(),  reportCommand(),    exportCommand(),
                                          importCommand(), importMdbCommand(), cardCommand(),
                                          leagueCommand(), bowlerCommand(), bookCommand(),    teamBookCommand(), compareCommand(),
                                          historyCommand(),
                                          backupCommand(), restoreCommand()};
    return all;
}

} // namespace pinvora::dbtool
