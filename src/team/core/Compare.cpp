/*
 * Runs one statistics query over several bowlers' files and lays the figures side by side.
 * runCompare() checks the files, turns the typed range into a query, analyses each file and builds
 * the rows, stopping early when the files or the range are refused. From then on a bowler is known
 * by position: the order of the files is the order of the names and of the values in each row, so
 * a bowler without figures keeps an empty column.
 */
#include "team/core/Compare.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "stats/core/StatsBoxes.h"
#include "team/core/Bowlers.h"
#include "team/core/TeamMessages.h"

namespace pinvora::team {

std::optional<QString> compareProblem(const QStringList& files) {
    if (files.size() < kCompareMin || files.size() > kCompareMax)
        return TeamMessages::compareCount(kCompareMin, kCompareMax, int(files.size()));
    // Each file is compared with those before it, so the message names the later of the two.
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
        // Named before the file is opened, so the catch below has a name to show even when open()
        // throws.
        b.name = bowlerName(file);
        try {
            const std::unique_ptr<platform::Database> db = platform::Database::open(file);
            b.name = bowlerName(file, db.get());
            b.outcome = stats::runAnalysis(*db, query);
        } catch (const platform::DbError& e) {
            // The failed bowler is still pushed, with no figures, so the result has one entry for
            // each file in the files' order.
            b.problem = TeamMessages::fileUnusable(b.name, file, e.text());
        }
        out.push_back(std::move(b));
    }
    return out;
}

stats::StatsRequest compareRequest(const QString& from, const QString& to) {
    stats::StatsRequest r;
    const stats::DateBox start[3] = {stats::kStartYearBox, stats::kStartMonthBox,
                                     stats::kStartDayBox};
    const stats::DateBox end[3] = {stats::kEndYearBox, stats::kEndMonthBox, stats::kEndDayBox};
    // Fills only the boxes that were typed: "2024/5" sets year and month and leaves the day's box
    // out. "2024/5/6/7" puts "6/7" in the day's box, where prepareStats() gets to see it instead
    // of the extra part being dropped.
    const auto fill = [&r](const QString& typed, const stats::DateBox(&boxes)[3]) {
        const QStringList parts = typed.trimmed().split(u'/');
        // Anything after the day stays in the day's box, which then is no number.
        for (qsizetype k = 0; k < parts.size() && k < 3; ++k)
            r.dateBoxes[boxes[k]] =
                k < 2 ? parts.at(k).trimmed() : parts.mid(2).join(u'/').trimmed();
    };
    // An empty start becomes year 0, while an empty end sets no box at all.
    if (from.trimmed().isEmpty())
        r.dateBoxes[stats::kStartYearBox] = QStringLiteral("0");
    else
        fill(from, start);
    if (!to.trimmed().isEmpty())
        fill(to, end);
    return r;
}

std::vector<CompareRow> compareRows(const std::vector<ComparedBowler>& bowlers) {
    std::vector<CompareRow> rows;
    for (std::size_t i = 0; i < bowlers.size(); ++i) {
        const ComparedBowler& b = bowlers[i];
        if (b.problem || !b.outcome.figures)
            continue;
        const std::vector<stats::AnalysisLine> lines = stats::analysisLines(*b.outcome.figures);
        // The first bowler with figures gives the captions and the number of rows. Each row starts
        // with one blank per bowler, so if the first of three has no figures, its values read "",
        // second, third.
        if (rows.empty())
            for (const stats::AnalysisLine& l : lines)
                rows.push_back({l.caption, QStringList(qsizetype(bowlers.size()), QString())});
        // Values are matched to rows by position, not by caption, so analysisLines() must give the
        // same order for every bowler. The second bound keeps a longer list from writing past the
        // rows.
        for (std::size_t k = 0; k < lines.size() && k < rows.size(); ++k)
            rows[k].values[qsizetype(i)] = lines[k].value;
    }
    return rows;
}

CompareRun runCompare(const QStringList& files, const QString& from, const QString& to) {
    CompareRun run;
    if (const auto problem = compareProblem(files)) {
        run.problems << *problem;
        return run;
    }
    const stats::PreparedStats prepared = stats::prepareStats(compareRequest(from, to));
    // A refused range ends the run before compareBowlers() opens the files, and its beep is passed
    // on to the caller.
    if (!prepared.query) {
        run.problems << prepared.message.text;
        run.beep = prepared.message.beep;
        return run;
    }
    const std::vector<ComparedBowler> bowlers = compareBowlers(files, *prepared.query);
    for (const ComparedBowler& b : bowlers) {
        // Bowlers with a problem are named too; leaving them out would shift the names against the
        // columns of compareRows().
        run.names << b.name;
        if (b.problem)
            run.problems << *b.problem;
        else if (b.outcome.status != stats::AnalysisOutcome::Status::Done)
            run.problems << TeamMessages::ofBowler(b.name, b.outcome.message.text);
    }
    run.rows = compareRows(bowlers);
    return run;
}

} // namespace pinvora::team
