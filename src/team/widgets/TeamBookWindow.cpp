/*
 * Builds the widgets once and from then on fills them from the model, which holds the teams, the
 * form and the chosen team's book. Typing in the name or league goes straight into the model's
 * form with no redraw. The buttons change the model first and then read it back: drawForm after a
 * change to the order of bowlers, redraw after a change to the teams or the choice. List rows
 * serve as indexes into the model's lists, so both must keep the same order.
 */
#include "team/widgets/TeamBookWindow.h"

#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/SaveDialog.h"
#include "team/core/Bowlers.h"
#include "team/core/TeamBookTable.h"
#include "team/core/TeamMessages.h"
#include "team/widgets/TeamBookPdf.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace pinvora::team {

namespace {

using M = TeamMessages;

constexpr int kWidth = 1060;
constexpr int kHeight = 640;

// The asker a window starts with; setSavePathAsker puts another in its place, so that a path can
// be given without a dialog.
QString askWithDialog(QWidget* parent, const QString& suggested) {
    return platform::askSavePath(parent, M::pdfSaveTitle(), suggested, M::pdfFilter());
}

QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the name or
    // league box would then click one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TeamBookWindow::TeamBookWindow(platform::Settings& settings, platform::Ui& ui,
                               const QStringList& bowlers,
                               std::function<void(QWidget*, const QStringList&)> compare,
                               QWidget* parent)
    : QDialog(parent), ui_(ui), model_(settings, ui, bowlers), compare_(std::move(compare)),
      askPath_(askWithDialog) {
    // The widgets must exist before the first redraw, which writes to them without a check.
    build();
    redraw();
}

TeamBookWindow::~TeamBookWindow() = default;

void TeamBookWindow::build() {
    setWindowTitle(M::teamBookTitle());
    // CustomizeWindowHint drops the default title bar hints, so that just the title and the close
    // button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(platform::gothicFont(9));
    setFixedSize(kWidth, kHeight);

    teams_ = new QListWidget(this);
    connect(teams_, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row the model already has needs no work. For another row, redraw refills this same
        // list while its signal is still being handled, which is why it blocks the list's signals.
        if (row == model_.chosen())
            return;
        model_.choose(row);
        redraw();
    });
    name_ = new QLineEdit(this);
    name_->setMaxLength(kTeamNameMax);
    // textEdited comes from the user's typing and not from setText, so drawForm can fill the box
    // without writing back into the model.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) { model_.setName(t); });
    league_ = new QLineEdit(this);
    connect(league_, &QLineEdit::textEdited, this,
            [this](const QString& t) { model_.setLeague(t); });
    auto* form = new QFormLayout;
    form->addRow(M::teamNameCaption(), name_);
    form->addRow(M::teamLeagueCaption(), league_);

    order_ = new QListWidget(this);
    choice_ = new QComboBox(this);
    // Filled once and never again by redraw. The Add button passes on the row, not the file, so
    // the rows must stay in the order of bowlerChoices().
    for (const QString& f : model_.bowlerChoices())
        choice_->addItem(bowlerName(f), f);
    addBowler_ = button(M::addBowlerButton(), this);
    up_ = button(M::upButton(), this);
    down_ = button(M::downButton(), this);
    drop_ = button(M::dropBowlerButton(), this);
    // drawForm empties the list and with it the current row, so the row to stand on is set again
    // afterwards. The handlers below take a copy of this lambda, since the local one is gone when
    // build returns.
    const auto edited = [this](int row) {
        drawForm();
        order_->setCurrentRow(row);
    };
    connect(addBowler_, &QPushButton::clicked, this, [this, edited] {
        model_.addBowler(choice_->currentIndex());
        edited(int(model_.form().bowlers.size()) - 1);
    });
    connect(up_, &QPushButton::clicked, this, [this, edited] {
        const int at = order_->currentRow();
        model_.moveBowler(at, -1);
        // The selection follows the bowler up, so repeated clicks keep moving the same one; at the
        // top it stays on row 0.
        edited(std::max(0, at - 1));
    });
    connect(down_, &QPushButton::clicked, this, [this, edited] {
        const int at = order_->currentRow();
        model_.moveBowler(at, 1);
        edited(std::min(at + 1, int(model_.form().bowlers.size()) - 1));
    });
    connect(drop_, &QPushButton::clicked, this, [this, edited] {
        const int at = order_->currentRow();
        model_.removeBowler(at);
        // The next bowler moves into the freed row. Dropping row 2 of three leaves two, and min(2,
        // 1) selects the new last one; dropping the only bowler gives -1, no selection.
        edited(std::min(at, int(model_.form().bowlers.size()) - 1));
    });
    auto* pick = new QHBoxLayout;
    pick->addWidget(choice_, 1);
    pick->addWidget(addBowler_);
    auto* move = new QHBoxLayout;
    move->addWidget(up_);
    move->addWidget(down_);
    move->addWidget(drop_);

    add_ = button(M::addTeamButton(), this);
    save_ = button(M::saveTeamButton(), this);
    remove_ = button(M::removeTeamButton(), this);
    spread_ = button(M::addLeagueButton(), this);
    // When the model returns false nothing is redrawn, and the form stays as the user typed it.
    // Save and remove work the same way.
    connect(add_, &QPushButton::clicked, this, [this] {
        if (model_.add())
            redraw();
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        if (model_.save())
            redraw();
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (model_.remove())
            redraw();
    });
    // Redrawn whatever came of it, as there is no result to test here.
    connect(spread_, &QPushButton::clicked, this, [this] {
        model_.spreadLeague();
        redraw();
    });
    auto* edit = new QHBoxLayout;
    edit->addWidget(add_);
    edit->addWidget(save_);
    edit->addWidget(remove_);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(M::teamListCaption(), this));
    left->addWidget(teams_, 1);
    left->addLayout(form);
    left->addWidget(new QLabel(M::teamBowlersCaption(), this));
    left->addWidget(order_, 1);
    left->addLayout(move);
    left->addLayout(pick);
    left->addLayout(edit);
    left->addWidget(spread_);

    problems_ = new QLabel(this);
    problems_->setWordWrap(true);
    problems_->setStyleSheet(QStringLiteral("color: #b00000"));
    figures_ = new QLabel(this);
    figures_->setWordWrap(true);
    nights_ = new QStandardItemModel(this);
    table_ = new QTableView(this);
    table_->setModel(nights_);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(20);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* note = new QLabel(M::marksNote(), this);
    note->setWordWrap(true);
    pdf_ = button(M::pdfButton(), this);
    connect(pdf_, &QPushButton::clicked, this, [this] { savePdf(); });
    compareButton_ = button(M::compareButton(), this);
    // Hands over the bowlers of the form as they now stand, in their order. The callback may be
    // empty, and the click then does nothing.
    connect(compareButton_, &QPushButton::clicked, this, [this] {
        if (compare_)
            compare_(this, model_.form().bowlers);
    });
    QPushButton* close = button(M::closeButton(), this);
    // The class name is needed: the local button called close hides the member function.
    connect(close, &QPushButton::clicked, this, [this] { QDialog::close(); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(compareButton_);
    bottom->addWidget(pdf_);
    bottom->addWidget(close);
    auto* right = new QVBoxLayout;
    right->addWidget(problems_);
    right->addWidget(figures_);
    right->addWidget(table_, 1);
    right->addWidget(note);
    right->addLayout(bottom);

    auto* row = new QHBoxLayout(this);
    row->addLayout(left, 1);
    row->addLayout(right, 3);
}

void TeamBookWindow::drawForm() {
    name_->setText(model_.form().name);
    league_->setText(model_.form().league);
    order_->clear();
    int place = 0;
    for (const QString& f : model_.form().bowlers) {
        // Giving order_ as the parent appends the item to the list. The name is put in last, so a
        // percent sign with a digit in it is not taken for a place to fill.
        auto* item =
            new QListWidgetItem(QStringLiteral("%1. %2").arg(++place).arg(bowlerName(f)), order_);
        item->setToolTip(f);
    }
    // A comparison takes at least two bowlers. This is set here rather than in redraw because
    // adding or dropping a bowler calls drawForm alone.
    compareButton_->setEnabled(model_.form().bowlers.size() >= 2);
}

void TeamBookWindow::redraw() {
    {
        // Clearing the list reports row -1 as the current one. Unblocked, that would reach the
        // handler in build, choose no team in the model and start a second redraw inside this one.
        const QSignalBlocker quiet(teams_);
        teams_->clear();
        for (const Team& t : model_.teams())
            teams_->addItem(t.name);
        teams_->setCurrentRow(model_.chosen());
    }
    drawForm();
    // A negative index means that no team is chosen; there is then nothing to save over or remove,
    // while adding stays possible.
    const bool chosen = model_.chosen() >= 0;
    save_->setEnabled(chosen);
    remove_->setEnabled(chosen);
    pdf_->setEnabled(bool(model_.book()));
    problems_->setText(model_.problems().join(u'\n'));
    problems_->setVisible(!model_.problems().isEmpty());
    // Cleared before the early return, so that the last team's nights do not stay under a choice
    // without a book. It takes the column headers away too, and they are set again for each book.
    nights_->clear();
    if (!model_.book()) {
        figures_->clear();
        return;
    }
    const TeamBook& book = *model_.book();
    nights_->setHorizontalHeaderLabels(teamBookHeaders(book));
    const std::vector<QStringList> rows = teamBookRows(book);
    // The row number also picks the night for the colour, so teamBookRows must give one row for
    // each night, in the order of book.nights.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QList<QStandardItem*> items;
        for (const QString& cell : rows[r]) {
            auto* item = new QStandardItem(cell);
            // A marked night is drawn on a pale red.
            if (book.nights[r].marked())
                item->setBackground(QColor(255, 220, 210));
            items << item;
        }
        nights_->appendRow(items);
    }
    figures_->setText(teamBookFigures(book).join(u'\n'));
}

// True only when the file was written. A cancelled dialog gives false without a message; a missing
// book or a failed write is told to the user. The button is disabled without a book, but the
// method is public and checks for itself.
bool TeamBookWindow::savePdf() {
    if (!model_.book()) {
        ui_.message(M::pdfNoTeam());
        return false;
    }
    const QString path = askPath_(this, model_.form().name + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return false;
    if (!writeTeamBookPdf(path, model_.form().name, *model_.book())) {
        ui_.message(M::pdfFailed(path));
        return false;
    }
    return true;
}

void openTeamBook(QWidget* parent, platform::Settings& settings, platform::Ui& ui,
                  const QStringList& bowlers,
                  std::function<void(QWidget*, const QStringList&)> compare) {
    // exec returns once the window is closed, so the window can live on the stack and settings and
    // ui need to outlast just this call.
    TeamBookWindow w(settings, ui, bowlers, std::move(compare), parent);
    w.exec();
}

} // namespace pinvora::team
