/*
 * Lists the games kept in the history and lets the user show one on the sheet, put one back, empty
 * the list or set how long games are kept. The buttons, Enter and a double click act on the
 * selected row, whose entry comes from the model and goes to GameCommands. Whatever may change the
 * history is followed by a reload, which selects the first row again. The constructor may throw
 * DbError, which openGameHistory tells the user; the later handlers catch it themselves around
 * their history calls and reloads.
 */
#include "records/widgets/GameHistoryWindow.h"

#include "platform/core/DbError.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "records/core/GameCommands.h"
#include "records/core/GameHistory.h"
#include "records/core/HistoryListModel.h"
#include "records/core/RecordsMessages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace pinvora::records {

using M = RecordsMessages;
using platform::DbError;

namespace {
const QString kSection = QStringLiteral("PNVR-History");
const QString kKeepDaysKey = QStringLiteral("KeepDays");
// Limits both the stored setting and the spin box, so a value that keepDaysSetting accepts also
// fits the box.
constexpr int kMaxKeepDays = 36500;
} // namespace

// A missing, non-numeric or out-of-range setting gives the default and is not clamped: 40000
// becomes kDefaultKeepDays, not 36500.
int GameHistoryWindow::keepDaysSetting(platform::Settings& settings) {
    bool ok = false;
    const int days = settings.read(kSection, kKeepDaysKey).toInt(&ok);
    return ok && days >= 1 && days <= kMaxKeepDays ? days : GameHistory::kDefaultKeepDays;
}

GameHistoryWindow::GameHistoryWindow(platform::Database& db, platform::Settings& settings,
                                     platform::Ui& ui, GameCommands& commands, QWidget* parent)
    : QDialog(parent), settings_(settings), ui_(ui), commands_(commands),
      history_(std::make_unique<GameHistory>(db)) {
    setWindowTitle(M::historyTitle());
    model_ = new HistoryListModel(*history_, this);
    list_ = new QTableView(this);
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    show_ = new QPushButton(M::showKept(), this);
    bringBack_ = new QPushButton(M::bringBackKept(), this);
    empty_ = new QPushButton(M::emptyHistory(), this);
    close_ = new QPushButton(M::close(), this);
    keepDays_ = new QSpinBox(this);
    // The range comes before the value: a new spin box ends at 99 and would cut a setting of 365
    // down to that.
    keepDays_->setRange(1, kMaxKeepDays);
    keepDays_->setValue(keepDaysSetting(settings));
    auto* keepLabel = new QLabel(M::keepDays(), this);
    keepLabel->setBuddy(keepDays_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(show_);
    buttons->addWidget(bringBack_);
    buttons->addStretch();
    buttons->addWidget(keepLabel);
    buttons->addWidget(keepDays_);
    buttons->addWidget(empty_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(list_, &QTableView::doubleClicked, this, [this] { showChosen(); });
    connect(show_, &QPushButton::clicked, this, [this] { showChosen(); });
    connect(bringBack_, &QPushButton::clicked, this, [this] { bringBackChosen(); });
    connect(empty_, &QPushButton::clicked, this, [this] { emptyAll(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after setValue, so that showing the stored limit neither writes it back nor
    // prunes.
    connect(keepDays_, &QSpinBox::valueChanged, this, [this](int d) { keepDaysChanged(d); });

    // Only a file that already holds a history has anything to prune.
    if (history_->held() && history_->count() > GameHistory::kKeepNewest)
        history_->prune(ui_.now(), keepDays_->value());
    reload();
}

GameHistoryWindow::~GameHistoryWindow() = default;

// Reads the list afresh and selects its first row, so that Enter and the buttons have an entry to
// act on. An empty list leaves no selection.
void GameHistoryWindow::reload() {
    model_->reload();
    if (model_->rowCount() > 0)
        list_->selectRow(0);
    list_->setFocus();
}

// Gives -1 when nothing is selected; callers pass it to entryAt and test the entry for null.
int GameHistoryWindow::chosenRow() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Gets the Enter presses the focused control has not used up. The base class would press the
// dialog's default button instead.
void GameHistoryWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        showChosen();
        return;
    }
    QDialog::keyPressEvent(event);
}

void GameHistoryWindow::showChosen() {
    const HistoryEntry* e = model_->entryAt(chosenRow());
    if (!e) {
        ui_.message(M::nothingChosen());
        return;
    }
    // Copied, so that the entry no longer depends on the model's rows while the sheet is filled.
    const HistoryEntry chosen = *e;
    // Closes the window first, so that the sheet is in front when the game appears. The window
    // object still exists here, as exec returns only after this handler.
    accept();
    commands_.ShowKept(chosen);
}

void GameHistoryWindow::bringBackChosen() {
    const HistoryEntry* e = model_->entryAt(chosenRow());
    if (!e) {
        ui_.message(M::nothingChosen());
        return;
    }
    // The entry still belongs to the model here, so it must not be used after the reload below.
    commands_.BringBack(*e);
    try {
        reload();
    } catch (const DbError& err) {
        ui_.message(err.text());
    }
}

void GameHistoryWindow::emptyAll() {
    try {
        // Counted before asking, because the question names the number; an empty history asks
        // nothing.
        const qint64 rows = history_->count();
        if (rows == 0 || !ui_.askDefaultNo(M::askEmptyHistory(rows)))
            return;
        history_->empty();
        reload();
    } catch (const DbError& err) {
        ui_.message(err.text());
    }
}

// Saves the new limit first, so it is kept even when pruning fails. A history of no more than
// kKeepNewest entries is left alone.
void GameHistoryWindow::keepDaysChanged(int days) {
    settings_.write(kSection, kKeepDaysKey, QString::number(days));
    try {
        if (history_->held() && history_->count() > GameHistory::kKeepNewest) {
            history_->prune(ui_.now(), days);
            reload();
        }
    } catch (const DbError& err) {
        ui_.message(err.text());
    }
}

void openGameHistory(QWidget* parent, platform::Database& db, platform::Settings& settings,
                     platform::Ui& ui, GameCommands& commands) {
    // The window is built inside the try because its constructor already prunes and reads the
    // history; on an error there it is never opened.
    try {
        GameHistoryWindow w(db, settings, ui, commands, parent);
        w.exec();
    } catch (const DbError& e) {
        ui.message(e.text());
    }
}

} // namespace pinvora::records
