/*
 * Lays the rates of two selections side by side in a dialog and lets the user change the second
 * one. The constructor builds the fields and the empty table, fills the fields through
 * setRequest() and calls draw() once with A's figures. A click then runs compare(), which collects
 * the fields with request(), hands them to the analyse_ callback and, on success, stores the
 * figures in b_ and draws again. Whether b_ is set decides what draw() shows, so it has to be
 * assigned before the call.
 */
#include "stats/widgets/AnalysisCompare.h"

#include "platform/core/DbError.h"
#include "platform/core/Ui.h"
#include "stats/core/StatsMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pinvora::stats {

namespace {

const QColor kLittleEvidence(128, 128, 128);

// Boxes side by side, each as long as its characters.
QHBoxLayout* boxRow(std::initializer_list<QLineEdit*> boxes) {
    // Made without a parent: the form the row is added to takes it over.
    auto* row = new QHBoxLayout;
    for (QLineEdit* b : boxes)
        row->addWidget(b);
    // The stretch takes up the spare width, so the boxes stay together at the left.
    row->addStretch(1);
    return row;
}

} // namespace

// a must not be null, as it is dereferenced here and in each draw(). ui is kept as a reference and
// has to outlive the window; analyse may be empty, and compare() then does nothing.
AnalysisCompare::AnalysisCompare(std::shared_ptr<const AnalysisFigures> a,
                                 const StatsRequest& start, const QStringList& ballItems,
                                 Analyse analyse, platform::Ui& ui, QWidget* parent)
    : QDialog(parent), a_(std::move(a)), analyse_(std::move(analyse)), ui_(ui) {
    using M = StatsMessages;
    setWindowTitle(M::compareTitle());
    for (std::size_t i = 0; i < kDateBoxes; ++i) {
        dates_[i] = new QLineEdit(this);
        dates_[i]->setMaxLength(kDateBoxLength);
        // Room for six digits and 8 pixels more: with digits 7 pixels wide the box gets 6 * 7 + 8
        // = 50.
        dates_[i]->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 6 + 8);
    }
    for (std::size_t i = 0; i < kOptionBoxes; ++i) {
        options_[i] = new QLineEdit(this);
        // setText() obeys this limit too, so a longer text coming from the start request is cut.
        options_[i]->setMaxLength(optionBoxLength(static_cast<OptionBox>(i)));
        options_[i]->setMaximumWidth(200);
    }
    useOptions_ = new QCheckBox(M::useOptions(), this);
    // A reference to the pointer, so that the new list lands in balls_ and not in a copy.
    for (QComboBox*& list : balls_) {
        list = new QComboBox(this);
        list->setMaximumWidth(200);
    }

    auto* form = new QFormLayout;
    form->addRow(M::compareDateFrom(),
                 boxRow({dates_[kStartYearBox], dates_[kStartMonthBox], dates_[kStartDayBox]}));
    form->addRow(M::compareDateTo(),
                 boxRow({dates_[kEndYearBox], dates_[kEndMonthBox], dates_[kEndDayBox]}));
    form->addRow(useOptions_);
    form->addRow(M::gameAttribute(), options_[kGameAttributeBox]);
    form->addRow(M::firstBall(), balls_[0]);
    form->addRow(M::secondBall(), balls_[1]);
    form->addRow(M::shell(), options_[kShellBox]);
    form->addRow(M::ballAttribute(), options_[kBallAttributeBox]);
    form->addRow(M::maker(), options_[kMakerBox]);
    for (OptionBox box : {kLowWeightBox, kHighWeightBox})
        options_[box]->setMaximumWidth(80);
    auto* weights = boxRow({options_[kLowWeightBox]});
    // boxRow() left the low box at 0 and the stretch at 1. Inserting at 1 and then 2 gives low
    // box, label, high box, stretch; appending would put them behind the stretch.
    weights->insertWidget(1, new QLabel(M::weightTo(), this));
    weights->insertWidget(2, options_[kHighWeightBox]);
    form->addRow(M::weight(), weights);

    compareButton_ = new QPushButton(M::compareRun(), this);
    // Push buttons in a dialog are auto-default otherwise, and Enter in a field would press one of
    // them.
    compareButton_->setAutoDefault(false);
    connect(compareButton_, &QPushButton::clicked, this, [this] { compare(); });
    auto* hint = new QLabel(M::compareHint(), this);
    hint->setWordWrap(true);
    sideA_ = new QLabel(compareSideText(QStringLiteral("A"), *a_), this);
    sideB_ = new QLabel(M::compareNotYet(), this);

    table_ = new QTableWidget(0, kCompareColumns, this);
    table_->setHorizontalHeaderLabels(compareHeader());
    table_->verticalHeader()->hide();
    table_->setWordWrap(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* close = new QPushButton(M::closeAnalysis(), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* fields = new QVBoxLayout;
    fields->addLayout(form);
    fields->addWidget(compareButton_, 0, Qt::AlignRight);
    fields->addStretch(1);
    auto* result = new QVBoxLayout;
    result->addWidget(hint);
    result->addWidget(sideA_);
    result->addWidget(sideB_);
    result->addWidget(table_, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(fields);
    top->addLayout(result, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(1080, 560);

    // Both need the widgets made above; draw() fills the table and the label of side B.
    setRequest(start, ballItems);
    draw();
}

// Adds to the ball lists without clearing them, so a second call would list the balls twice.
void AnalysisCompare::setRequest(const StatsRequest& r, const QStringList& ballItems) {
    for (std::size_t i = 0; i < kDateBoxes; ++i)
        dates_[i]->setText(r.dateBoxes[i]);
    for (std::size_t i = 0; i < kOptionBoxes; ++i)
        options_[i]->setText(r.optionBoxes[i]);
    useOptions_->setChecked(r.useOptions);
    const QString chosen[2] = {r.ball1Text, r.ball2Text};
    for (std::size_t i = 0; i < balls_.size(); ++i) {
        balls_[i]->addItems(ballItems);
        // a selection's ball the list no longer holds stays as it was chosen
        if (!chosen[i].isEmpty() && !ballItems.contains(chosen[i]))
            balls_[i]->addItem(chosen[i]);
        // findText() gives -1 for a text the list lacks; the first item is selected then.
        balls_[i]->setCurrentIndex(std::max(0, balls_[i]->findText(chosen[i])));
    }
}

StatsRequest AnalysisCompare::request() const {
    // Members not set below keep their defaults.
    StatsRequest r;
    for (std::size_t i = 0; i < kDateBoxes; ++i)
        r.dateBoxes[i] = dates_[i]->text();
    for (std::size_t i = 0; i < kOptionBoxes; ++i)
        r.optionBoxes[i] = options_[i]->text();
    r.useOptions = useOptions_->isChecked();
    r.ball1Text = balls_[0]->currentText();
    r.ball2Text = balls_[1]->currentText();
    return r;
}

bool AnalysisCompare::compare() {
    if (!analyse_)
        return false;
    AnalysisOutcome out;
    try {
        out = analyse_(request());
    } catch (const platform::DbError& e) {
        ui_.message(e.text());
        return false;
    }
    // Done without figures counts as a failure too, since draw() needs something to read.
    if (out.status != AnalysisOutcome::Status::Done || !out.figures) {
        if (out.message.beep)
            ui_.beep();
        ui_.message(out.message.text.isEmpty() ? StatsMessages::noData() : out.message.text);
        return false;
    }
    // Reached on success alone, so after a failure b_ and the table still belong together.
    b_ = out.figures;
    draw();
    return true;
}

// A's rates alone until B is there; then both, their difference and its
// interval, a row of little evidence on either side in grey.
void AnalysisCompare::draw() {
    // Stands in for B so that compareRows() has two sides; the cells that depend on it are blanked
    // below.
    const AnalysisFigures none;
    const std::vector<CompareRow> rows = compareRows(*a_, b_ ? *b_ : none);
    sideB_->setText(b_ ? compareSideText(QStringLiteral("B"), *b_) : StatsMessages::compareNotYet());
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QStringList cells = compareCells(rows[r]);
        if (!b_)
            for (int c = 2; c < kCompareColumns; ++c)
                cells[c] = QString();
        for (int c = 0; c < kCompareColumns; ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            item->setToolTip(cells.at(c));
            // Without B the row was computed against empty figures, so little() says nothing about
            // A and the grey is left out.
            if (b_ && rows[r].little())
                item->setForeground(kLittleEvidence);
            // The table owns the item and deletes the one it replaces, so drawing again leaks
            // nothing.
            table_->setItem(static_cast<int>(r), c, item);
        }
    }
}

} // namespace pinvora::stats
