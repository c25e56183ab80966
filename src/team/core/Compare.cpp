#include "team/core/Compare.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "team/core/Bowlers.h"
#include "team/core/TeamMessages.h"

namespace pinvora::team {

std::optional<QString> compareProblem(const QStringList& files) {
    if (files.size() < kCompareMin || files.size() > kCompareMax)
        return TeamMessages::compareCount(kCompareMin, kCompareMax, int(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            if (sameFile(files.at(i), files.at(j)))
                return TeamMessages::bowlerTwice(bowlerName(files.at(i)), files.at(i));
    return std::nullopt;
}

std::vector<ComparedBowler> compareBowlers(const QStringList& files,
                                           const stats::StatsQuery& query) {
    std::vector<ComparedBowler> out;
    for (const QString& file : files) {
        ComparedBowler b;
        b.file = file;
        b.name = bowlerName(file);
        try {
            const std::unique_ptr<platform::Database> db = platform::Database::open(file);
            b.name = bowlerName(file, db.get());
            b.outcome = stats::runAnalysis(*db, query);
        } catch (const platform::DbError& e) {
            b.problem = TeamMessages::fileUnusable(b.name, file, e.text());
        }
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<CompareRow> compareRows(const std::vector<ComparedBowler>& bowlers) {
    std::vector<CompareRow> rows;
    for (std::size_t i = 0; i < bowlers.size(); ++i) {
        const ComparedBowler& b = bowlers[i];
        if (b.problem || !b.outcome.figures)
            continue;
        const std::vector<stats::AnalysisLine> lines = stats::analysisLines(*b.outcome.figures);
        if (rows.empty())
            for (const stats::AnalysisLine& l : lines)
                rows.push_back({l.caption, QStringList(qsizetype(bowlers.size()), QString())});
        for (std::size_t k = 0; k < lines.size() && k < rows.size(); ++k)
            rows[k].values[qsizetype(i)] = lines[k].value;
    }
    return rows;
}

} // namespace pinvora::team
