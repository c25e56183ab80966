/*
 * Collects the last spare chances of one leave by walking the selected games through a bounded
 * queue, and separately turns a game into the texts of its score card. Each kept entry carries its
 * own copy of the game, so a card can be made from it later without the database.
 */
#include "stats/core/LeaveFrames.h"

#include "scoring/core/ScoreText.h"
#include "stats/core/AnalysisRun.h"

#include <deque>

namespace pinvora::stats {

std::vector<LeaveFrame> leaveFrames(platform::Database& db, const StatsQuery& query, PinSet leave,
                                    std::size_t limit) {
    std::deque<LeaveFrame> latest;
    forEachAnalysisGame(db, query, [&](const AnalysisGame& g) {
        for (const SpareChance& c : spareChances(g.game)) {
            if (c.leave != leave)
                continue;
            // Racks 10 and 11 are frame 10's bonus racks: rack 11 gives min(12, 10) = 10.
            latest.push_back({QString::fromUtf8(g.date.data(), static_cast<qsizetype>(g.date.size())),
                              g.gameNo, std::min(c.rack + 1, scoring::kFrames), c.converted,
                              g.game});
            // Dropping the oldest after each push keeps at most limit + 1 entries in memory; a
            // limit of 0 yields an empty list.
            if (latest.size() > limit)
                latest.pop_front();
        }
    });
    return {latest.begin(), latest.end()};
}

namespace {

QString markText(scoring::Glyph g) {
    // Relies on the nine digit glyphs being consecutive: Digit1 + 6 gives "7".
    if (g >= scoring::Digit1 && g < scoring::Digit1 + 9)
        return QString(QChar(u'1' + (g - scoring::Digit1)));
    switch (g) {
    case scoring::Gutter:
        return QStringLiteral("G");
    case scoring::Foul:
        return QStringLiteral("F");
    case scoring::Spare:
        return QStringLiteral("/");
    case scoring::Strike:
        return QStringLiteral("X");
    case scoring::Dash:
        return QStringLiteral("-");
    default:
        return QString();
    }
}

} // namespace

CardTexts cardTexts(const scoring::Game& game) {
    const scoring::ScoreResult r = scoring::CalcScore(game);
    const scoring::StripTexts t = scoring::stripTexts(r);
    CardTexts c;
    for (int f = 0; f < scoring::kFrames; ++f) {
        QStringList marks{markText(r.firstBallMark[static_cast<std::size_t>(f)]),
                          markText(r.secondBallMark[static_cast<std::size_t>(f)])};
        if (f == scoring::kFrames - 1)
            marks << markText(r.thirdBallMark);
        // Glyphs without a text came back empty; left in, they would add stray blanks to the join.
        marks.removeAll(QString());
        c.marks[static_cast<std::size_t>(f)] = marks.join(u' ');
        c.points[static_cast<std::size_t>(f)] =
            QString::fromStdString(t.framePoints[static_cast<std::size_t>(f)]).trimmed();
    }
    c.score = r.score;
    return c;
}

} // namespace pinvora::stats
