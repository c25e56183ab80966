/*
 * Shows the analysis of bowling games as tabs of tables and charts, and saves it as PNG, PDF or
 * HTML. showAnalysisWindow polls the pass and gives its outcome to setFigures, which builds the
 * tabs from figures_; applyDefinitions later swaps in a new analysis through replaceFigures.
 * Charts are drawn late: chartPage keeps a maker for each, and drawChart runs it once, when the
 * tab shows or a save needs it. A leave picked in a table fills the frames, a frame fills the
 * card, and a picked game returns through chosen_. Pages and files are made from figures_, so it
 * must be set first.
 */
#include "stats/widgets/GameAnalysis.h"

#include "platform/core/DbError.h"
#include "platform/core/HtmlPage.h"
#include "platform/core/SaveFolder.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/PdfPages.h"
#include "platform/widgets/SaveDialog.h"
#include "platform/widgets/WindowPlacement.h"
#include "stats/core/AnalysisContext.h"
#include "stats/core/AnalysisPage.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/AnalysisCharts.h"
#include "stats/widgets/AnalysisCompare.h"
#include "stats/widgets/DefinitionsDialog.h"

#include <QChart>
#include <algorithm>
#include <QChartView>
#include <QDir>
#include <QGraphicsScene>
#include <QPainter>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pinvora::stats {

namespace {

// Both LoadFormPos and SaveFormPos use this key; with two different keys the window would not come
// back to its last place.
const QString kPlaceKey = QStringLiteral("GameAnalysis");
constexpr int kWidth = 960;
constexpr int kHeight = 640;
static_assert(kTrendPoints == kWidth); // at most one point per pixel
constexpr int kPollMs = 50;          // between two looks at the pass while it runs

// The kind of file is told by the end of the suggested name alone: .html and .pdf get their own
// title and filter, and another ending is treated as PNG. The comparison is case-sensitive, which
// suits the lower-case names the save methods suggest.
QString askWithDialog(QWidget* parent, const QString& suggested) {
    using M = StatsMessages;
    if (suggested.endsWith(QLatin1String(".html")))
        return platform::askSavePath(parent, M::saveHtmlTitle(), suggested, M::htmlFilter());
    const bool pdf = suggested.endsWith(QLatin1String(".pdf"));
    return platform::askSavePath(parent, pdf ? M::savePdfTitle() : M::saveTitle(), suggested,
                                 pdf ? M::pdfFilter() : M::pngFilter());
}

// Keeps the caption and the value of a line and drops its evidence and its grey mark. That is why
// savePdf writes the evidence lines under a heading of their own.
std::vector<std::pair<QString, QString>> pdfRows(const std::vector<AnalysisLine>& lines) {
    std::vector<std::pair<QString, QString>> rows;
    rows.reserve(lines.size());
    for (const AnalysisLine& l : lines)
        rows.emplace_back(l.caption, l.value);
    return rows;
}

QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press one of
    // them, for example while a table has the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the waiting window first and then goes through setFigures, so both constructors share one
// path. links_ is still empty here, so the definitions and compare buttons stay disabled until
// setLinks.
GameAnalysis::GameAnalysis(std::shared_ptr<const AnalysisFigures> figures,
                           platform::Settings& settings, platform::Ui& ui, QWidget* parent)
    : GameAnalysis(settings, ui, parent) {
    setFigures(std::move(figures));
}

GameAnalysis::GameAnalysis(platform::Settings& settings, platform::Ui& ui, QWidget* parent)
    : QDialog(parent), settings_(settings), ui_(ui), askPath_(askWithDialog) {
    // The flags and the fixed size are set in build, so the stored place is applied to a window
    // that already has its final shape.
    build();
    platform::LoadFormPos(settings_, kPlaceKey, this);
}

void GameAnalysis::showProgress(std::int64_t rows) {
    waitingLabel_->setText(StatsMessages::analysingGames(rows));
}

void GameAnalysis::setFigures(std::shared_ptr<const AnalysisFigures> figures) {
    // Figures are taken once. A second call, or a null pointer, changes nothing; a later analysis
    // has to come through replaceFigures, which clears the old pages first.
    if (figures_ || !figures)
        return;
    figures_ = std::move(figures);
    // The pages read *figures_ while they are built, so the member is set before this call.
    buildTabs();
    waiting_->hide();
    tabs_->show();
    pdfButton_->setEnabled(true);
    htmlButton_->setEnabled(true);
    // The same conditions stand in setLinks, so the links may arrive before or after the figures
    // and the buttons end up in the same state.
    definitionsButton_->setEnabled(static_cast<bool>(links_.analyse));
    compareButton_->setEnabled(static_cast<bool>(links_.analyseSelection));
}

// The tabs made again of the new figures, on the tab that showed.
void GameAnalysis::replaceFigures(std::shared_ptr<const AnalysisFigures> figures) {
    // Expects non-null figures, since the pages built below dereference them; applyDefinitions
    // checks this before it calls.
    figures_ = std::move(figures);
    const int shown = tabs_->currentIndex();
    {
        // Taking out tabs changes the current one. Without the blocker currentChanged would call
        // drawChartsOf, which walks views_ while some of its views are already deleted.
        const QSignalBlocker quiet(tabs_);
        while (tabs_->count() > 0) {
            QWidget* page = tabs_->widget(0);
            tabs_->removeTab(0);
            // removeTab only takes the page out of the tab widget and leaves it alive, so it is
            // deleted here, along with its tables, views and buttons.
            delete page;
        }
    }
    // These lists point into the deleted pages or belong to them. They must be empty before
    // buildTabs, because chartPage numbers a chart by views_.size(): with six old entries left,
    // the new trend chart would get index 6 instead of 0.
    views_.clear();
    makers_.clear();
    chartNames_.clear();
    saveButtons_.clear();
    frames_.clear();
    chosen_.reset();
    buildTabs();
    tabs_->setCurrentIndex(shown);
    // setCurrentIndex emits nothing if the index does not change, so the charts are asked for here
    // as well. Where the signal has already drawn them, their makers are empty and this call does
    // nothing.
    drawChartsOf(shown);
}

void GameAnalysis::editDefinitions() {
    if (!figures_)
        return;
    // A closed dialog is only hidden, so the one of the last call goes first. The new one starts
    // from the definitions of the figures now shown, not from texts typed earlier and cancelled.
    delete definitionsDialog_;
    definitionsDialog_ = new DefinitionsDialog(figures_->definitions, ui_, this);
    connect(definitionsDialog_, &QDialog::accepted, this,
            [this] { applyDefinitions(definitionsDialog_->chosen()); });
    // open returns at once and does not wait for the user; the result comes later through the
    // accepted signal connected above.
    definitionsDialog_->open();
}

// Analyses, then saves, then shows, and returns true only when all three are done. With this order
// a failed analysis leaves both the stored definitions and the tabs as they were.
bool GameAnalysis::applyDefinitions(const AnalysisDefinitions& d) {
    if (!links_.analyse || !links_.saveDefinitions)
        return false;
    try {
        const AnalysisOutcome out = links_.analyse(d);
        if (out.status != AnalysisOutcome::Status::Done || !out.figures) {
            // An outcome without a text of its own is told as having no data, so the user does not
            // get an empty message.
            ui_.message(out.message.text.isEmpty() ? StatsMessages::noData() : out.message.text);
            return false;
        }
        // Problems in saving also stop here: the new figures are dropped and the window goes on
        // showing the old ones.
        if (const std::vector<QString> problems = links_.saveDefinitions(d); !problems.empty()) {
            QStringList all;
            for (const QString& p : problems)
                all << p;
            ui_.message(all.join(u'\n'));
            return false;
        }
        replaceFigures(out.figures);
    } catch (const platform::DbError& e) {
        // Catches a database error from either link, the analysis or the saving, since both run
        // inside the same try.
        ui_.message(e.text());
        return false;
    }
    return true;
}

GameAnalysis::~GameAnalysis() = default;

// Makes the frame of the window without needing figures: the save, definitions and compare buttons
// start disabled, and setFigures and setLinks enable them.
void GameAnalysis::build() {
    setWindowTitle(StatsMessages::analysisTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(platform::gothicFont(9));
    setFixedSize(kWidth, kHeight);

    // Until the figures are there: the pass's progress in place of the tabs.
    waiting_ = new QWidget(this);
    waitingLabel_ = new QLabel(StatsMessages::analysing(), waiting_);
    auto* busy = new QProgressBar(waiting_);
    // A range of 0 to 0 turns the bar into a moving busy sign. The label tells the rows read, but
    // no total is known to measure them against.
    busy->setRange(0, 0);
    auto* waitingLayout = new QVBoxLayout(waiting_);
    waitingLayout->addStretch(1);
    waitingLayout->addWidget(waitingLabel_, 0, Qt::AlignHCenter);
    waitingLayout->addWidget(busy);
    waitingLayout->addStretch(1);

    tabs_ = new QTabWidget(this);
    tabs_->hide();
    // The usual way a chart gets drawn: opening a tab draws the charts on it, so tabs that are not
    // opened cost nothing.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) { drawChartsOf(tab); });

    closeButton_ = button(StatsMessages::closeAnalysis(), this);
    connect(closeButton_, &QPushButton::clicked, this, [this] { close(); });
    pdfButton_ = button(StatsMessages::savePdf(), this);
    pdfButton_->setEnabled(false);
    connect(pdfButton_, &QPushButton::clicked, this, [this] { savePdf(); });
    htmlButton_ = button(StatsMessages::saveHtml(), this);
    htmlButton_->setEnabled(false);
    connect(htmlButton_, &QPushButton::clicked, this, [this] { saveHtml(); });
    definitionsButton_ = button(StatsMessages::definitionsButton(), this);
    definitionsButton_->setEnabled(false);
    connect(definitionsButton_, &QPushButton::clicked, this, [this] { editDefinitions(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pdfButton_);
    bottom->addWidget(htmlButton_);
    bottom->addWidget(definitionsButton_);
    compareButton_ = button(StatsMessages::compareButton(), this);
    compareButton_->setEnabled(false);
    connect(compareButton_, &QPushButton::clicked, this, [this] { openCompare(); });
    bottom->addWidget(compareButton_);
    bottom->addStretch();
    bottom->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    // waiting_ and tabs_ both get the stretch, but one of them is hidden while the other shows,
    // and a hidden widget takes no room in the layout.
    layout->addWidget(waiting_, 1);
    layout->addWidget(tabs_, 1);
    layout->addLayout(bottom);
}

void GameAnalysis::buildTabs() {
    const QSignalBlocker quiet(tabs_); // the charts are drawn as their tab shows
    // The first tab added becomes the current one. It holds only tables, so nothing is missing on
    // it although the blocked signal drew no chart.
    tabs_->addTab(figuresPage(), StatsMessages::figuresTab());
    // The second list runs parallel to the charts and gives the file names for saving: "trend" is
    // suggested as trend.png.
    tabs_->addTab(chartPage({[](const AnalysisFigures& f) { return trendChart(f, kTrendPoints); }},
                            {QStringLiteral("trend")}),
                  StatsMessages::trendTab());
    tabs_->addTab(
        chartPage(
            {[](const AnalysisFigures& f) { return pinMapChart(f, PinMap::LeftAfterFirst); },
             [](const AnalysisFigures& f) { return pinMapChart(f, PinMap::SecondConverted); }},
            {QStringLiteral("pins-first"), QStringLiteral("pins-second")}),
        StatsMessages::pinMapTab());
    tabs_->addTab(chartPage({histogramChart}, {QStringLiteral("histogram")}),
                  StatsMessages::histogramTab());
    tabs_->addTab(chartPage({gameNumberChart, monthChart},
                            {QStringLiteral("game-number"), QStringLiteral("month")}),
                  StatsMessages::byGameNumberTab());
    tabs_->addTab(leavesPage(), StatsMessages::leavesTab());
    tabs_->addTab(contextPage(), StatsMessages::contextTab());
}

// A table of lines; lines with an interval get a third column for it, and
// a rate of little evidence is drawn in grey.
QTableWidget* GameAnalysis::lineTable(const std::vector<AnalysisLine>& lines,
                                      const QString& header) {
    // One line with evidence is enough to give the whole table three columns; the lines without it
    // then show an empty third cell.
    const bool evidence = std::any_of(lines.begin(), lines.end(),
                                      [](const AnalysisLine& l) { return !l.evidence.isEmpty(); });
    auto* t = new QTableWidget(static_cast<int>(lines.size()), evidence ? 3 : 2);
    t->setHorizontalHeaderLabels(evidence
                                     ? QStringList{header, QString(), StatsMessages::intervalHeader()}
                                     : QStringList{header, QString()});
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Plain tables cannot be selected from; connectLeaves turns selection on again for those whose
    // rows lead to frames.
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->verticalHeader()->setDefaultSectionSize(20);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = static_cast<int>(i);
        QStringList cells{lines[i].caption, lines[i].value};
        if (evidence)
            cells << lines[i].evidence;
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            item->setToolTip(cells.at(c)); // the whole text where the column cuts it
            if (lines[i].little)
                item->setForeground(QColor(128, 128, 128));
            t->setItem(row, c, item);
        }
    }
    t->resizeColumnToContents(0);
    // The last column stretches to the edge, so the values need a fitted width only when the
    // intervals come after them.
    if (evidence)
        t->resizeColumnToContents(1);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

namespace {

// A table as tall as its rows and header, so that no row is cut and no
// scroll bar shows.
void fitRows(QTableWidget* t) {
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // The height is the header, the frame at top and bottom, and the rows: ten rows of 20 pixels
    // give 200 plus header and frame. It is fixed from the rows present now, so call this after
    // filling the table; rows added later would be cut off.
    int h = t->horizontalHeader()->sizeHint().height() + 2 * t->frameWidth();
    for (int r = 0; r < t->rowCount(); ++r)
        h += t->rowHeight(r);
    t->setFixedHeight(h);
}

} // namespace

QWidget* GameAnalysis::figuresPage() {
    // Made without a parent, as the other pages are: addTab takes the page over, and
    // replaceFigures deletes it. The table members point into it and are set anew with each build.
    auto* page = new QWidget;
    figuresTable_ = lineTable(analysisLines(*figures_), StatsMessages::analysisTitle());
    pinsTable_ = lineTable(pinLines(*figures_), StatsMessages::pinsHeader());
    definitionsTable_ =
        lineTable(definitionLines(figures_->definitions, figures_->hand),
                  StatsMessages::definitionsInUse());
    fitRows(figuresTable_);
    fitRows(pinsTable_);
    fitRows(definitionsTable_);
    auto* rule = new QLabel(
        StatsMessages::ruleLine(StatsMessages::singlePinGain(), StatsMessages::singlePinGainRule()));
    rule->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addWidget(figuresTable_);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(pinsTable_);
    right->addWidget(definitionsTable_);
    right->addWidget(rule);
    right->addStretch(1);
    auto* row = new QHBoxLayout(page);
    row->addLayout(left, 1);
    row->addLayout(right, 1);
    return page;
}

// The throws in their context: a table each by ball, lane, pattern, venue
// and pinsetter, every rate with its chances and its interval in the column
// after it, grey where its evidence is little; then the carry and its rules.
QWidget* GameAnalysis::contextPage() {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    // After replaceFigures these pointers lead to tables already deleted with their page, so the
    // list is emptied before the new ones are added.
    contextTables_.clear();
    for (const ContextTable& c : stats::contextTables(*figures_)) {
        auto* title = new QLabel(c.title);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        auto* t = new QTableWidget(static_cast<int>(c.rows.size()), static_cast<int>(c.headers.size()));
        t->setHorizontalHeaderLabels(c.headers);
        t->verticalHeader()->hide();
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionMode(QAbstractItemView::NoSelection);
        t->verticalHeader()->setDefaultSectionSize(20);
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            for (std::size_t col = 0; col < c.rows[r].size(); ++col) {
                const ContextCell& cell = c.rows[r][col];
                auto* item = new QTableWidgetItem(cell.text);
                item->setToolTip(cell.text);
                if (cell.little)
                    item->setForeground(QColor(128, 128, 128));
                t->setItem(static_cast<int>(r), static_cast<int>(col), item);
            }
        t->resizeColumnsToContents();
        // Comes before the width is taken: fitRows sets AdjustToContents, and it is this policy
        // that makes sizeHint cover the columns.
        fitRows(t);
        // never narrower than its columns: the page scrolls sideways instead
        t->setMinimumWidth(t->sizeHint().width());
        column->addWidget(title);
        column->addWidget(t);
        contextTables_.push_back(t);
    }
    carryTable_ = lineTable(carryLines(*figures_), StatsMessages::carrySectionHeader());
    fitRows(carryTable_);
    column->addWidget(carryTable_);
    for (const QString& rule : carryRules()) {
        auto* label = new QLabel(rule);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    // Lets the inner widget grow with the scroll area, but not shrink below the minimum widths set
    // on the tables, which is when the sideways scroll bar appears.
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    return scroll;
}

QWidget* GameAnalysis::leavesPage() {
    auto* page = new QWidget;
    leavesTable_ = lineTable(leaveLines(*figures_, kPinSets), StatsMessages::leavesHeader());
    pinsLostTable_ = lineTable(pinsLostLines(*figures_), StatsMessages::pinsLostHeader());
    practiceTable_ = lineTable(practiceLines(*figures_), StatsMessages::practiceHeader());
    splitPracticeTable_ =
        lineTable(splitPracticeLines(*figures_), StatsMessages::splitPracticeHeader());
    // Only the two practice tables are fixed to their rows. The lists of leaves and of pins lost
    // may be long, so they share the remaining height and scroll.
    fitRows(practiceTable_);
    fitRows(splitPracticeTable_);
    auto* rule = new QLabel(
        StatsMessages::ruleLine(StatsMessages::pinsLostHeader(), StatsMessages::pinsLostRule()));
    rule->setWordWrap(true);

    // A row number is the only tie between a table and its leaves, so each list must keep the
    // order of the lines in its table: picking row 2 of the practice table shows practice[2].
    // Change a limit, filter or order in the lines and the same change is needed here.
    std::vector<PinSet> practice, splitPractice, leaves, lost;
    for (const PracticeEntry& e : figures_->practiceList(5, PracticeLeaves::NonSplits))
        practice.push_back(e.pins);
    for (const PracticeEntry& e : figures_->practiceList(5, PracticeLeaves::Splits))
        splitPractice.push_back(e.pins);
    for (const LeaveEntry& e : figures_->leavesByCount())
        leaves.push_back(e.pins);
    for (const LeaveLossEntry& e : figures_->pinsLostByLeave())
        lost.push_back(e.pins);
    connectLeaves(practiceTable_, std::move(practice));
    connectLeaves(splitPracticeTable_, std::move(splitPractice));
    connectLeaves(leavesTable_, std::move(leaves));
    connectLeaves(pinsLostTable_, std::move(lost));

    auto* lists = new QHBoxLayout;
    lists->addWidget(leavesTable_, 1);
    lists->addWidget(pinsLostTable_, 1);
    auto* practiceLists = new QHBoxLayout;
    practiceLists->addWidget(practiceTable_, 1);
    practiceLists->addWidget(splitPracticeTable_, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(practiceLists);
    layout->addLayout(lists, 1);
    layout->addWidget(framesPanel(), 1);
    layout->addWidget(rule);
    return page;
}

// The panel starts with no frames, a hint as title and a blank card. showLeave fills the left
// table, and the choice of a row there fills the card through showFrame.
QWidget* GameAnalysis::framesPanel() {
    auto* panel = new QWidget;
    framesTitle_ = new QLabel(StatsMessages::framesHint());
    framesTitle_->setWordWrap(true);
    framesTable_ = new QTableWidget(0, 4);
    framesTable_->setHorizontalHeaderLabels({StatsMessages::dateAxis(),
                                             StatsMessages::gameNumberAxis(),
                                             StatsMessages::frameHeader(),
                                             StatsMessages::convertedHeader()});
    framesTable_->verticalHeader()->hide();
    framesTable_->verticalHeader()->setDefaultSectionSize(20);
    framesTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    framesTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    framesTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    framesTable_->horizontalHeader()->setStretchLastSection(true);
    // The signal also comes with row -1 when the table is emptied, so showFrame has to accept a
    // row that does not exist.
    connect(framesTable_, &QTableWidget::currentCellChanged, this,
            [this](int row) { showFrame(row); });

    // Row 0 holds the marks and row 1 the points, with one column for each frame; showFrame writes
    // the items in the same layout.
    cardTable_ = new QTableWidget(2, scoring::kFrames);
    QStringList frames;
    for (int f = 1; f <= scoring::kFrames; ++f)
        frames << QString::number(f);
    cardTable_->setHorizontalHeaderLabels(frames);
    cardTable_->verticalHeader()->hide();
    cardTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cardTable_->setSelectionMode(QAbstractItemView::NoSelection);
    cardTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    cardTable_->verticalHeader()->setDefaultSectionSize(20);
    fitRows(cardTable_);

    showOnSheet_ = button(StatsMessages::showOnSheet(), panel);
    showOnSheet_->setEnabled(false);
    connect(showOnSheet_, &QPushButton::clicked, this, [this] {
        const int row = framesTable_->currentRow();
        // currentRow is -1 when no frame is chosen; the cast to an index below needs a row inside
        // frames_.
        if (row < 0 || row >= static_cast<int>(frames_.size()))
            return;
        // The game is remembered by date and number, then accept ends the window.
        // showAnalysisWindow hands chosen_ on only after an accepted close.
        chosen_ = ChosenGame{frames_[static_cast<std::size_t>(row)].date,
                             frames_[static_cast<std::size_t>(row)].gameNo};
        accept();
    });
    // the frames on the left; the chosen game's card and the button right
    auto* card = new QVBoxLayout;
    card->addWidget(framesTitle_);
    card->addWidget(cardTable_);
    card->addStretch(1);
    card->addWidget(showOnSheet_, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(framesTable_, 1);
    layout->addLayout(card, 1);
    return panel;
}

// The slot owns its list of pins, so nothing has to outlive this call, and both go when the table
// is deleted. A row of -1, sent when no cell is current, is passed over.
void GameAnalysis::connectLeaves(QTableWidget* t, std::vector<PinSet> pins) {
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(t, &QTableWidget::currentCellChanged, this, [this, pins = std::move(pins)](int row) {
        if (row >= 0 && row < static_cast<int>(pins.size()))
            showLeave(pins[static_cast<std::size_t>(row)]);
    });
}

void GameAnalysis::setLinks(AnalysisLinks links) {
    links_ = std::move(links);
    // Tests the figures as well as the link, since links usually arrive while the pass is still
    // running and there is nothing to analyse again or compare yet.
    definitionsButton_->setEnabled(figures_ && links_.analyse);
    compareButton_->setEnabled(figures_ && links_.analyseSelection);
}

// Returns null when there are no figures or no link to analyse a selection. The dialog deletes
// itself on closing, so the pointer must not be used after that.
AnalysisCompare* GameAnalysis::openCompare() {
    if (!figures_ || !links_.analyseSelection)
        return nullptr;
    QStringList balls;
    try {
        // The link for the balls is optional; without it the comparison opens with an empty list
        // of balls.
        balls = links_.ballItems ? links_.ballItems() : QStringList();
    } catch (const platform::DbError& e) {
        ui_.message(e.text()); // the lists stay empty; the rest can still be compared
    }
    auto* compare = new AnalysisCompare(figures_, links_.selection, balls, links_.analyseSelection,
                                        ui_, this);
    compare->setAttribute(Qt::WA_DeleteOnClose);
    compare->open();
    return compare;
}

void GameAnalysis::showLeave(PinSet leave) {
    // frames_ is replaced before the table is touched, because changing the table's current cell
    // calls showFrame, which reads frames_. A missing link counts as no frames.
    frames_ = links_.leaveFrames ? links_.leaveFrames(leave) : std::vector<LeaveFrame>{};
    framesTitle_->setText(StatsMessages::framesOf(QString::fromStdString(leaveText(leave)),
                                                  static_cast<qint64>(frames_.size())));
    // Going through zero rows drops the old current cell. If two leaves had three frames each, row
    // 2 would otherwise stay current, no change would be signalled and the card would not be
    // filled again.
    framesTable_->setRowCount(0);
    framesTable_->setRowCount(static_cast<int>(frames_.size()));
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const LeaveFrame& f = frames_[i];
        const QStringList cells{f.date, QString::number(f.gameNo), QString::number(f.frame),
                                f.converted ? StatsMessages::convertedYes()
                                            : StatsMessages::convertedNo()};
        for (int c = 0; c < cells.size(); ++c)
            framesTable_->setItem(static_cast<int>(i), c, new QTableWidgetItem(cells.at(c)));
    }
    // Fresh empty items replace the old ones, so a leave without frames leaves a blank card and
    // not the last game's.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < scoring::kFrames; ++c)
            cardTable_->setItem(r, c, new QTableWidgetItem);
    showOnSheet_->setEnabled(false);
    if (!frames_.empty()) { // the latest
        // This sets off currentCellChanged, and showFrame then fills the card and settles the
        // button; with 12 frames, row 11 is picked.
        framesTable_->setCurrentCell(static_cast<int>(frames_.size()) - 1, 0);
        framesTable_->scrollToBottom();
    }
}

void GameAnalysis::showFrame(int row) {
    const bool valid = row >= 0 && row < static_cast<int>(frames_.size());
    // Set before the return below, so that an invalid row also turns the button off.
    showOnSheet_->setEnabled(valid && links_.canShowGame);
    if (!valid)
        return;
    const LeaveFrame& f = frames_[static_cast<std::size_t>(row)];
    const CardTexts card = cardTexts(f.game);
    for (int c = 0; c < scoring::kFrames; ++c) {
        auto* marks = new QTableWidgetItem(card.marks[static_cast<std::size_t>(c)]);
        auto* points = new QTableWidgetItem(card.points[static_cast<std::size_t>(c)]);
        for (QTableWidgetItem* item : {marks, points}) {
            item->setTextAlignment(Qt::AlignCenter);
            // Frames count from 1 and columns from 0: a leave in frame 7 colours column 6.
            if (c + 1 == f.frame)
                item->setBackground(QColor(255, 230, 150)); // the frame of the leave
        }
        cardTable_->setItem(0, c, marks);
        cardTable_->setItem(1, c, points);
    }
}

// Adds one entry per chart to views_, makers_, chartNames_ and saveButtons_, so one index means
// the same chart in all four. names must have an entry for each chart.
QWidget* GameAnalysis::chartPage(const std::vector<ChartMaker>& charts,
                                 const std::vector<QString>& names) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    for (std::size_t k = 0; k < charts.size(); ++k) {
        auto* view = new QChartView;
        view->setRenderHint(QPainter::Antialiasing);
        QPushButton* save = button(StatsMessages::savePng(), page);
        // Taken before the push, so it is the index this chart is about to get. In the order of
        // buildTabs, trend is 0, the pin maps 1 and 2, the histogram 3, game number 4 and month 5.
        // The button's slot keeps the number by value.
        const std::size_t index = views_.size();
        connect(save, &QPushButton::clicked, this, [this, index] { saveChart(index); });
        views_.push_back(view);
        makers_.push_back(charts[k]);
        chartNames_.push_back(names[k]);
        saveButtons_.push_back(save);

        auto* column = new QVBoxLayout;
        column->addWidget(view, 1);
        column->addWidget(save, 0, Qt::AlignRight);
        row->addLayout(column, 1);
    }
    return page;
}

void GameAnalysis::drawChartsOf(int tab) {
    // widget gives null for an index without a page, such as -1, and then nothing is drawn. Charts
    // are found by their place in the page, so tab numbers and chart indices need not agree.
    const QWidget* page = tabs_->widget(tab);
    for (std::size_t i = 0; i < views_.size(); ++i)
        if (page && page->isAncestorOf(views_[i]))
            drawChart(i);
}

void GameAnalysis::drawChart(std::size_t i) {
    // A maker that is still set means the chart has not been drawn; an empty one makes a further
    // call do nothing. Callers can therefore ask freely before each use.
    if (!makers_.at(i))
        return;
    QChartView* view = views_[i];
    // The view starts with an empty chart of its own, which it lets go of.
    QChart* empty = view->chart();
    view->setChart(makers_[i](*figures_));
    delete empty;
    makers_[i] = nullptr;
}

QString GameAnalysis::suggestedPath(const QString& name) {
    return platform::suggestedSavePath(name);
}

// Returns false both when the user cancels and when saving fails, but only a failure brings a
// message; an empty path means cancelled. savePdf and saveHtml keep the same rule.
bool GameAnalysis::saveChart(std::size_t i) {
    const QString path = askPath_(this, suggestedPath(chartNames_.at(i) + QStringLiteral(".png")));
    if (path.isEmpty())
        return false;
    // The chart may still wait for its tab to be opened, and grabbing the view then would save an
    // empty picture.
    drawChart(i);
    QChartView* view = views_.at(i);
    // A chart on a tab not yet shown has no size of its own: it is drawn
    // at the size of the visible page.
    if (!view->isVisible())
        view->resize(tabs_->currentWidget()->size());
    if (!view->grab().save(path, "PNG")) {
        ui_.message(StatsMessages::saveFailed(path));
        return false;
    }
    return true;
}

// The figures, the lists and every chart, in the window's language; the
// charts drawn at a size of their own, a page wide.
bool GameAnalysis::savePdf() {
    const QString path = askPath_(this, suggestedPath(QStringLiteral("analysis.pdf")));
    if (path.isEmpty())
        return false;
    using M = StatsMessages;
    platform::PdfPages pdf(path, M::analysisTitle());
    if (!pdf.isOpen()) {
        ui_.message(M::saveFailed(path));
        return false;
    }
    // The texts come from the same line functions as the tabs, so the PDF and the window tell the
    // same figures.
    pdf.rows(pdfRows(analysisLines(*figures_)));
    pdf.paragraph(M::ruleLine(M::singlePinGain(), M::singlePinGainRule()));
    pdf.heading(M::definitionsInUse());
    pdf.rows(pdfRows(definitionLines(figures_->definitions, figures_->hand)));
    pdf.heading(M::evidenceHeader());
    pdf.rows(pdfRows(evidenceLines(*figures_)));
    pdf.heading(M::practiceHeader());
    const auto practice = practiceLines(*figures_);
    // A heading with nothing below it would look like a fault in the PDF, so an empty practice
    // list gets a sentence instead.
    if (practice.empty())
        pdf.paragraph(M::noPractice());
    pdf.rows(pdfRows(practice));
    pdf.heading(M::splitPracticeHeader());
    pdf.rows(pdfRows(splitPracticeLines(*figures_)));
    pdf.heading(M::pinsHeader());
    pdf.rows(pdfRows(pinLines(*figures_)));
    pdf.heading(M::byGameNumberHeader());
    pdf.rows(pdfRows(gameNumberLines(*figures_)));
    pdf.heading(M::byMonthHeader());
    pdf.rows(pdfRows(monthLines(*figures_)));
    pdf.heading(M::pinsLostHeader());
    pdf.paragraph(M::pinsLostRule());
    pdf.rows(pdfRows(pinsLostLines(*figures_)));
    pdf.heading(M::leavesHeader());
    pdf.rows(pdfRows(leaveLines(*figures_, kPinSets)));
    for (const ContextTable& t : stats::contextTables(*figures_)) {
        pdf.heading(t.title);
        pdf.rows(pdfRows(contextLines(t)));
    }
    pdf.heading(M::carrySectionHeader());
    pdf.rows(pdfRows(carryLines(*figures_)));
    for (const QString& rule : carryRules())
        pdf.paragraph(rule);
    pdf.newPage();
    for (std::size_t i = 0; i < views_.size(); ++i) {
        // Tabs that were not opened have no charts yet; each is drawn here and then stays ready
        // for its tab.
        drawChart(i);
        QChart* chart = views_[i]->chart();
        // The height follows the shape of the box: one of 500 by 250 lays the chart out at 960 by
        // 480, so it is scaled alike both ways and the text is not stretched.
        pdf.picture(115, [chart](QPainter& p, const QRectF& box) {
            // laid out at a screen size, then scaled to the box
            const QSizeF size(960, 960 * box.height() / box.width());
            // The chart belongs to a view in the window, so its size is kept and put back after
            // rendering; otherwise the tab would show it at the size of the PDF layout.
            const QSizeF was = chart->size();
            chart->resize(size);
            chart->scene()->render(&p, box, QRectF(chart->pos(), size));
            chart->resize(was);
        });
    }
    // Writing can still fail at the end, so success is told only after finish.
    if (!pdf.finish()) {
        ui_.message(M::saveFailed(path));
        return false;
    }
    return true;
}

// The page of the figures (AnalysisPage.h), as "pinvora-db report --html"
// writes it for the same games.
bool GameAnalysis::saveHtml() {
    const QString path = askPath_(this, suggestedPath(QStringLiteral("analysis.html")));
    if (path.isEmpty())
        return false;
    QStringList inputs;
    // The database file is named as an input so that a page path pointing at it comes back as
    // NamesInput, with a message of its own.
    if (!links_.databaseFile.isEmpty())
        inputs << links_.databaseFile;
    const platform::PageWrite w = platform::writePageFile(path, analysisPage(*figures_), inputs);
    if (w.result == platform::PageWrite::Result::NamesInput) {
        ui_.message(StatsMessages::pageNamesInput(path));
        return false;
    }
    if (w.result != platform::PageWrite::Result::Written) {
        ui_.message(StatsMessages::saveFailed(path));
        return false;
    }
    return true;
}

// Accepting, rejecting and closing the window all end here. The place is stored before
// QDialog::done hides the window, and closed_ keeps a further call from storing it again.
void GameAnalysis::done(int r) {
    if (!closed_) {
        closed_ = true;
        platform::SaveFormPos(settings_, kPlaceKey, this);
    }
    QDialog::done(r);
}

// Returns false when the pass ended in an error, without data or cancelled. Closing the window
// while the pass still runs counts as useful and gives true.
bool showAnalysisWindow(QWidget* parent, AnalysisAhead& analysis, platform::Settings& settings,
                        platform::Ui& ui, const AnalysisLinks& links,
                        std::optional<ChosenGame>* chosen) {
    // The window opens at once; while the pass runs it shows its progress,
    // and its tabs when the pass ends. An error or an empty selection closes
    // it with the message; closing it before leaves the pass running.
    GameAnalysis w(settings, ui, parent);
    AnalysisLinks shown = links;
    // Without a place to put the chosen game the caller could not show it, so the button stays
    // disabled then. The links are copied because the argument is const.
    shown.canShowGame = links.canShowGame && chosen;
    w.setLinks(std::move(shown));
    bool useful = true;
    // One look at the pass: false while it runs, after updating the progress, and true once its
    // outcome has been dealt with. True does not mean success; callers ask hasFigures for that.
    const auto take = [&]() {
        if (!analysis.ended()) {
            w.showProgress(analysis.rowsRead());
            return false;
        }
        AnalysisOutcome out;
        try {
            // Reached only once ended() is true. An error of the pass comes out of this call as a
            // DbError and is told like any other.
            out = analysis.wait();
        } catch (const platform::DbError& e) {
            ui.message(e.text());
            useful = false;
            return true;
        }
        if (out.status == AnalysisOutcome::Status::NoData) {
            ui.message(out.message.text);
            useful = false;
        } else if (out.status == AnalysisOutcome::Status::Cancelled) {
            // A cancelled pass gives no message; the window just closes or does not open.
            useful = false;
        } else {
            w.setFigures(out.figures);
        }
        return true;
    };
    // The first look comes before the window is shown. A pass that has already ended well goes on
    // to exec with its tabs in place and needs no timer.
    if (take() && !w.hasFigures())
        return useful; // told at once: nothing opens
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, &w, [&] {
        if (!take())
            return;
        poll.stop();
        // The pass ended without figures, so there is nothing to show; reject ends the exec below.
        if (!w.hasFigures())
            w.reject();
    });
    if (!w.hasFigures())
        poll.start();
    // Only the button for the sheet accepts the window. After any other close *chosen is left as
    // the caller set it.
    if (w.exec() == QDialog::Accepted && chosen)
        *chosen = w.chosenGame();
    return useful;
}

} // namespace pinvora::stats
