/*
 * Keeps an analysis under way ahead of the click. calculationStarting begins a pass in beside_;
 * calculated makes it ahead_ if the calculation found games for the same selection, and
 * calculationFailed drops both. A click opens the window over selection_ with ahead_, starting a
 * new pass when none is kept. Each calculation must therefore report its start first and then its
 * end.
 */
#include "stats/widgets/AnalysisButton.h"

#include "balls/core/BallList.h"
#include "platform/core/Database.h"
#include "stats/core/AnalysisCompare.h"
#include "stats/core/AnalysisAhead.h"
#include "stats/core/DefinitionStore.h"
#include "stats/core/StatsMessages.h"
#include "stats/core/LeaveFrames.h"
#include "stats/widgets/AnalysisOpen.h"

namespace pinvora::stats {

AnalysisButton::AnalysisButton(QWidget* window, const QRect& place, platform::Database& db,
                               platform::Settings& settings, platform::Ui& ui)
    : QPushButton(StatsMessages::analysisButton(), window), db_(db), settings_(settings), ui_(ui) {
    setGeometry(place);
    setAutoDefault(false);
    setDefault(false);
    setEnabled(false);
    connect(this, &QPushButton::clicked, this, [this] { open(); });
}

// Defined here because destroying the unique_ptr members needs the complete AnalysisAhead, which
// the header only declares.
AnalysisButton::~AnalysisButton() = default;

void AnalysisButton::calculationStarting(const StatsRequest& request) {
    if (ahead_)
        ahead_->cancel(); // a finished one keeps its figures
    beside_.reset();
    if (const std::optional<StatsQuery> query = prepareStats(request).query)
        beside_ = std::make_unique<AnalysisAhead>(db_.path(), *query);
}

namespace {

bool sameSelection(const StatsQuery& a, const StatsQuery& b) {
    return a.shape == b.shape && a.sql == b.sql && a.params == b.params;
}

} // namespace

void AnalysisButton::calculated(const StatsOutcome& outcome, const StatsRequest& request) {
    std::unique_ptr<AnalysisAhead> begun = std::move(beside_);
    if (outcome.status == StatsOutcome::Status::Cancelled) {
        // The new pass goes before the old one restarts, so two never run together. selection_
        // still holds the previous selection, and only a pass that calculationStarting really
        // stopped has to run again.
        begun.reset();
        if (ahead_ && ahead_->cancelled())
            startAnalysis();
        return;
    }
    // Clears beside_ too, so the pass had to be moved into begun beforehand.
    stopAnalysis();
    selection_.reset();
    if (outcome.status == StatsOutcome::Status::Done) {
        selection_ = prepareStats(request).query;
        request_ = request;
        if (begun && selection_ && sameSelection(begun->query(), *selection_))
            ahead_ = std::move(begun);
        else
            startAnalysis();
    }
    setEnabled(selection_.has_value());
}

void AnalysisButton::calculationFailed() {
    beside_.reset();
    stopAnalysis();
    selection_.reset();
    setEnabled(false);
}

void AnalysisButton::stopAnalysis() {
    beside_.reset();
    ahead_.reset();
}

void AnalysisButton::startAnalysis() {
    ahead_.reset();
    if (selection_)
        ahead_ = std::make_unique<AnalysisAhead>(db_.path(), *selection_);
}

void AnalysisButton::open() {
    if (!selection_)
        return;
    if (!ahead_)
        startAnalysis();
    // A copy, so the links keep to this selection even if selection_ changes while the window is
    // open.
    const StatsQuery query = *selection_;
    AnalysisLinks links;
    links.leaveFrames = [this, query](PinSet leave) { return stats::leaveFrames(db_, query, leave); };
    links.databaseFile = db_.path();
    links.canShowGame = static_cast<bool>(showGame_);
    links.analyse = [this, query](const AnalysisDefinitions& d) {
        return stats::runAnalysis(db_, query, d);
    };
    links.selection = request_;
    links.ballItems = [this] {
        return balls::ballListItems(db_, balls::BallsMessages::statsNoBall());
    };
    links.analyseSelection = [this](const StatsRequest& r) { return analyseRequest(db_, r); };
    bool redefined = false;
    // redefined is a local held by reference, so this link must not be called after open()
    // returns.
    links.saveDefinitions = [this, &redefined](const AnalysisDefinitions& d) {
        std::vector<QString> problems = stats::saveDefinitions(db_, d);
        redefined = redefined || problems.empty();
        return problems;
    };
    std::optional<ChosenGame> chosen;
    // Once definitions were saved, the kept figures were counted by the old ones and are dropped.
    if (!openAnalysis(window(), *ahead_, settings_, ui_, links, &chosen) || redefined)
        ahead_.reset(); // the next click runs it again
    if (chosen && showGame_)
        showGame_(chosen->date, chosen->no);
}

} // namespace pinvora::stats
