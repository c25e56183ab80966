#pragma once
// The analysis' definitions as the file keeps them (table Definition, one
// row a choice; a choice without a row, or a file without the table, is
// the default), the texts the definitions dialog and "pinvora-db report"
// read them from, and the selection with the left-out games taken away.
// Every value is bound; the write runs in Database::write() and checks
// what it changed.

#include "stats/core/AnalysisDefinitions.h"
#include "stats/core/StatsCalc.h"

#include <QString>
#include <vector>

namespace pinvora::platform {
class Database;
}

namespace pinvora::stats {

// The file's definitions. A stored value that is none of its choice's is
// thrown as platform::DbError naming the choice and the value.
AnalysisDefinitions readDefinitions(platform::Database& db);

// What is wrong with the definitions, one text each: an attribute code
// longer than the attribute box holds, a code twice, a hand with no
// pocket leave, a pocket leave that is no leave or is there twice.
std::vector<QString> definitionProblems(const AnalysisDefinitions& d);

// Stores every choice of d; d's problems come back and then nothing is
// written. File failures throw platform::DbError.
std::vector<QString> saveDefinitions(platform::Database& db, const AnalysisDefinitions& d);

// "P, X": the codes joined by ", ", and back: split at commas, each
// trimmed, empty ones dropped.
QString codesText(const std::vector<std::string>& codes);
std::vector<std::string> codesFromText(const QString& text);

// "10, 7, 4-7" and back: split at commas and blanks; a word that is no
// leave ("1-11", "x") is kept as 0 for definitionProblems to name.
QString leavesText(const std::vector<PinSet>& leaves);
struct LeavesRead {
    std::vector<PinSet> leaves;
    std::vector<QString> problems; // the words that are no leave
};
LeavesRead leavesFromText(const QString& text);

// The definitions as the dialog holds them: its two choices and its three
// lists as typed. definitionsFromTexts gives the definitions, or every
// problem of the texts and of the definitions they make.
struct DefinitionTexts {
    bool babySplits = true;
    bool frames = false; // strike chances: the first ball of each frame only
    QString leftOut, pocketRight, pocketLeft;
};
DefinitionTexts definitionTexts(const AnalysisDefinitions& d);
struct DefinitionsRead {
    AnalysisDefinitions definitions;
    std::vector<QString> problems;
};
DefinitionsRead definitionsFromTexts(const DefinitionTexts& t);

// The selection without the games of the left-out attribute codes (the
// stored attribute trimmed; a game without one is never left out).
StatsQuery leavingOut(const StatsQuery& query, const AnalysisDefinitions& d);

} // namespace pinvora::stats
