#pragma once
// The handicap a rule fills in (a league's, for the night of the sheet's
// date), and when it may: not over a handicap the user typed for this game.
// The sheet asks the rule when its attribute is typed or a game is shown,
// and marks the handicap box while it holds the rule's number.

#include <QString>
#include <optional>
#include <string>

namespace pinvora::sheet {

struct RuleHandicap {
    int handicap = 0;
    QString source; // what the mark says the number came from
};

class HandicapFill {
public:
    // The user typed into the handicap box: the rule keeps off this game.
    void typedByHand() {
        byHand_ = true;
        source_.reset();
    }
    // Another game is on the sheet (shown, or a new number typed).
    void newGame() { byHand_ = false; }

    // The rule's answer for the sheet as it is now: the text the handicap box
    // gets, or nothing when it stays as it is (no rule for this game, or a
    // handicap typed by hand). Without a rule the mark goes.
    std::optional<std::string> apply(const std::optional<RuleHandicap>& rule) {
        if (!rule) {
            source_.reset();
            return std::nullopt;
        }
        if (byHand_)
            return std::nullopt;
        source_ = rule->source;
        return std::to_string(rule->handicap);
    }

    // Where the number in the box came from while the rule's is there.
    const std::optional<QString>& source() const { return source_; }

private:
    bool byHand_ = false;
    std::optional<QString> source_;
};

} // namespace pinvora::sheet
