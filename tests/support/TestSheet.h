#pragma once
// A small score sheet for the record commands: it holds the sheet's values
// and scores them with the real engine, as the window does.

#include "records/core/SheetPort.h"
#include "scoring/core/Engine.h"
#include "scoring/core/ScoreText.h"

#include <QString>

namespace pinvora::records::test {

class TestSheet : public SheetPort {
public:
    SheetValues v;
    int calcRuns = 0;
    int shows = 0;

    SheetValues sheetValues() const override { return v; }

    void CalcScore() override {
        ++calcRuns;
        const scoring::ScoreResult r = scoring::CalcScore(v.game);
        v.score = r.score;
        v.game.handicap = scoring::handicapText(r.handicap);
        v.total = r.total;
    }

    void showStoredGame(const StoredGame& g) override {
        ++shows;
        for (int j = 0; j < scoring::kRacks; ++j) {
            v.game.fouls[j] = g.fouls[j];
            if (g.fouls[j]) // ticking a foul box stands its rack
                v.game.pins[j].fill(scoring::Standing);
        }
        v.game.handicap = g.handicap.toStdString();
        v.year = g.year;
        v.month = g.month;
        v.day = g.day;
        v.gameNo = g.gameNo;
        v.ball1Id = g.ball1Id;
        v.ball2Id = g.ball2Id;
        v.attribute = g.attribute;
        v.lanes = g.lanes;
        v.racks = g.racks;
        v.game.pins = g.pins;
        CalcScore();
    }

    int nextGames = 0;
    void startNextGame(const QString& gameNo) override {
        ++nextGames;
        for (auto& rack : v.game.pins)
            rack.fill(scoring::Standing);
        v.game.fouls.fill(false);
        v.gameNo = gameNo;
        CalcScore();
    }
};

// A rack from its pin string, "2222222322".
inline scoring::Rack rackOf(const char* pins) {
    scoring::Rack r{};
    for (int p = 0; p < scoring::kPins; ++p)
        r[p] = static_cast<std::int16_t>(pins[p] - '0');
    return r;
}

// A game: every rack given by its pin string (missing racks all standing).
inline scoring::Game gameOf(std::initializer_list<const char*> racks, const char* handicap = "") {
    scoring::Game g;
    int j = 0;
    for (const char* r : racks)
        g.pins[j++] = rackOf(r);
    g.handicap = handicap;
    return g;
}

inline bool sameSheet(const SheetValues& a, const SheetValues& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.gameNo == b.gameNo &&
           a.game.pins == b.game.pins && a.game.fouls == b.game.fouls &&
           a.game.handicap == b.game.handicap && a.score == b.score && a.total == b.total &&
           a.ball1Id == b.ball1Id && a.ball2Id == b.ball2Id && a.attribute == b.attribute;
}

} // namespace pinvora::records::test
