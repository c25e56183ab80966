/*
 * Lets the user tick bowlers and type a range, and fills a table with the figures runCompare()
 * returns. The tick list is built in the order of files_, and compare() turns ticked rows back
 * into file names by that order. Each run empties the table's model first, then either tells the
 * problems or writes new headings and rows. openCompare() runs the window modally.
 */
#include "team/widgets/CompareWindow.h"

#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "team/core/Bowlers.h"
#include "team/core/Compare.h"
#include "team/core/TeamMessages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace pinvora::team {

namespace {
using M = TeamMessages;
}

CompareWindow::CompareWindow(platform::Ui& ui, const QStringList& bowlers,
                             const QStringList& ticked, QWidget* parent)
    : QDialog(parent), ui_(ui), files_(bowlers), list_(new QListWidget(this)),
      from_(new QLineEdit(this)), to_(new QLineEdit(this)),
      run_(new QPushButton(M::compareRunButton(), this)), table_(new QTableView(this)),
      figures_(new QStandardItemModel(this)) {
    setWindowTitle(M::compareTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(platform::gothicFont(9));
    setFixedSize(1000, 620);
    for (const QString& f : bowlers) {
        auto* item = new QListWidgetItem(bowlerName(f), list_);
        item->setToolTip(f);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        bool on = false;
        // Ticked names are matched with sameFile() and not as plain text, the same test the
        // bowlers' window uses to find the file in use.
        for (const QString& t : ticked)
            on = on || sameFile(f, t);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    run_->setAutoDefault(false);
    connect(run_, &QPushButton::clicked, this, [this] { compare(); });
    auto* close = new QPushButton(M::closeButton(), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    table_->setModel(figures_);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(20);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);

    auto* range = new QFormLayout;
    range->addRow(M::compareFromCaption(), from_);
    range->addRow(M::compareToCaption(), to_);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(M::bowlersCaption(), this));
    left->addWidget(list_, 1);
    left->addLayout(range);
    left->addWidget(run_);
    left->addWidget(close);
    auto* row = new QHBoxLayout(this);
    row->addLayout(left, 1);
    row->addWidget(table_, 4);
    // Comes last because compare() needs the boxes and the ticks in place. With too few names
    // given, the window opens with an empty table and waits for the button.
    if (ticked.size() >= kCompareMin)
        compare();
}

// Collects the ticked files from top to bottom, so the list's order, not the order of ticking, is
// what runCompare() receives. The range goes over as typed, blank boxes included.
void CompareWindow::compare() {
    QStringList chosen;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            chosen << files_.at(i);
    const CompareRun run = runCompare(chosen, from_->text(), to_->text());
    // Cleared before the problems are looked at, so a failed run leaves no old figures beside
    // ticks they don't belong to. This drops the headings too, which is why they are set again for
    // each good run.
    figures_->clear();
    if (!run.problems.isEmpty()) {
        if (run.beep)
            ui_.beep();
        ui_.message(run.problems.join(u'\n'));
        return;
    }
    figures_->setHorizontalHeaderLabels(QStringList{M::figureColumn()} + run.names);
    for (const CompareRow& r : run.rows) {
        // The caption fills the first column, under figureColumn(), so the values line up with
        // run.names: three bowlers make four columns.
        QList<QStandardItem*> items{new QStandardItem(r.caption)};
        for (const QString& v : r.values) {
            auto* item = new QStandardItem(v);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        // The model takes ownership of the items and deletes them at the next clear().
        figures_->appendRow(items);
    }
}

void openCompare(QWidget* parent, platform::Ui& ui, const QStringList& bowlers,
                 const QStringList& ticked) {
    // Lives on the stack for the length of exec(), so ticks and range are gone once it closes.
    CompareWindow w(ui, bowlers, ticked, parent);
    w.exec();
}

} // namespace pinvora::team
