/*
 * Lets the user pick a stored game from a scrolling list and loads it on the sheet. The grid keeps
 * its current row as an absolute number while the model shows a window of rows at an offset, so
 * view rows are converted by adding or subtracting that offset. Keys, clicks and typed dates
 * change the current row, and the grid then signals the dialog, which moves the shared store to
 * that game. A pick copies the date and number into FindValues, which outlive the dialog, and the
 * game is looked up again from them. The store must be bound before moveLast, which otherwise does
 * nothing.
 */
#include "records/widgets/GameFind.h"

#include "platform/core/DbError.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/WindowPlacement.h"
#include "records/core/GameCommands.h"
#include "records/core/GameListModel.h"
#include "records/core/GameRecord.h"
#include "records/core/GameStore.h"
#include "records/core/RecordsMessages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace pinvora::records {

using platform::DbError;
using platform::px;

namespace {
const QString kPlacementKey = QStringLiteral("GameFind");
// The three columns take 2835 of the window's 3390 twips; the other 555 are left for the
// selectors, the frame and the scroll bar.
constexpr int kDateWidthTwips = 1065;
constexpr int kNoWidthTwips = 555;
constexpr int kScoreWidthTwips = 1215;
constexpr int kSelectorWidthPx = 18;
} // namespace

// Built on the first call and the same object on every later one, so a reference to it stays valid
// after a search window is gone.
FindValues& findValues() {
    static FindValues values;
    return values;
}

GameFindGrid::GameFindGrid(QWidget* parent)
    : QTableView(parent), bar_(new QScrollBar(Qt::Vertical, this)) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setAcceptDrops(false);
    setSortingEnabled(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    // The window of rows never scrolls itself; bar_ moves the window.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    QHeaderView* h = horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setSectionsMovable(false);
    h->setSectionsClickable(false);
    h->setStretchLastSection(false);
    h->setHighlightSections(false);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Record selectors: the current row carries the mark.
    QHeaderView* v = verticalHeader();
    // Fixed row heights let visibleRows divide by the default section size instead of measuring
    // rows.
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setSectionsMovable(false);
    v->setHighlightSections(false);
    v->setDefaultAlignment(Qt::AlignCenter);
    v->setDefaultSectionSize(fontMetrics().height() + 4);
    v->setFixedWidth(kSelectorWidthPx);

    bar_->setRange(0, 0);
    bar_->setSingleStep(1);
    bar_->hide(); // until the list is longer than the window
    // Dragging the bar and turning the wheel both reach the list through this one connection.
    connect(bar_, &QScrollBar::valueChanged, this, &GameFindGrid::scrollToOffset);
}

void GameFindGrid::setListModel(GameListModel* model) {
    list_ = model;
    setModel(model);
    // Made after setModel, because that call gives the view a new selection model and a connection
    // to an earlier one would hear nothing.
    connect(
        selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current, const QModelIndex&) { viewCurrentChanged(current); });
    // A model reset makes the view drop its current index and selection; current_ survives it and
    // is shown again.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { showCurrent(); });
}

// Divides the height left for rows by the row height and drops the remainder: 310 pixels at 20 a
// row give 15 rows. The result is at least 1, even while the grid is too small for a row.
int GameFindGrid::visibleRows() const {
    // Whole rows only, so that the last row of the list is seen in full.
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    int space = height() - 2 * frameWidth() - header;
    const int contentWidth =
        verticalHeader()->width() + horizontalHeader()->length() + 2 * frameWidth();
    if (contentWidth > width()) // the horizontal scroll bar takes its share
        space -= horizontalScrollBar()->sizeHint().height();
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    return std::max(1, space / rowHeight);
}

// Run after the store is bound and on each resize. A current row beyond the end of a shortened
// list is forgotten; one outside the window is brought to its bottom: with row 20 current, 12 rows
// shown and offset 0, the new offset is 20 - 12 + 1 = 9, showing rows 9 to 20.
void GameFindGrid::refresh() {
    if (!list_)
        return;
    if (current_ >= list_->totalRows())
        current_ = -1;
    list_->setWindowRows(visibleRows());
    syncing_ = true;
    bar_->setRange(0, list_->maxOffset());
    bar_->setPageStep(list_->windowRows());
    syncing_ = false;
    // Scroll bar only when the list is longer than the window shows.
    const bool needed = list_->maxOffset() > 0;
    // Acts only when the bar's state has to change. Showing or hiding it can resize the grid,
    // which calls refresh again, and the test ends that round. isHidden is asked because isVisible
    // is also false while the dialog itself is not yet shown.
    if (bar_->isHidden() == needed)
        bar_->setVisible(needed);
    // Keep the current row in view.
    if (current_ >= 0 &&
        (current_ < list_->offset() || current_ >= list_->offset() + list_->windowRows()))
        scrollToOffset(current_ - list_->windowRows() + 1);
    else
        scrollToOffset(list_->offset());
}

// The model has the last word on the offset: it is read back after setOffset, and the bar is set
// to what the model holds, not to what was asked for.
void GameFindGrid::scrollToOffset(int offset) {
    if (!list_)
        return;
    list_->setOffset(offset);
    if (bar_->value() != list_->offset()) {
        // Without the blocker, setValue would emit valueChanged and enter this method again.
        const QSignalBlocker block(bar_);
        bar_->setValue(list_->offset());
    }
    showCurrent();
}

// Mirrors current_ in the view: the row is current and selected while it is
// in the window; scrolled out of it, nothing in the window is.
void GameFindGrid::showCurrent() {
    if (!list_ || !selectionModel())
        return;
    // Marks the selection changes below as the grid's own, so that viewCurrentChanged does not
    // take them for a move by the user.
    syncing_ = true;
    // Absolute to window row: current row 25 at offset 20 is row 5 of the view. A negative result
    // lies above the window.
    const int row = current_ - list_->offset();
    if (current_ >= 0 && row >= 0 && row < list_->rowCount()) {
        // Keeps the column the view was on; with no current index the column is -1 and becomes 0.
        const int column = std::max(0, currentIndex().column());
        selectionModel()->setCurrentIndex(list_->index(row, column),
                                          QItemSelectionModel::ClearAndSelect |
                                              QItemSelectionModel::Rows);
    } else {
        selectionModel()->clear();
    }
    list_->setCurrentRow(current_);
    syncing_ = false;
}

// Takes over a row the view itself made current, as on a click. The view's row becomes absolute by
// adding the offset, and a row that is already current raises no second signal.
void GameFindGrid::viewCurrentChanged(const QModelIndex& current) {
    if (syncing_ || !list_ || !current.isValid())
        return;
    const int row = list_->offset() + current.row();
    if (row == current_)
        return;
    current_ = row;
    list_->setCurrentRow(current_);
    emit currentRowMoved(current_);
}

// Every key and typed date moves through here. With 10 rows shown at offset 5, an edge step to row
// 15 gives offset 6; a jump to row 100 with 11 rows shown asks for offset 95, five rows above it.
// The signal goes out last, when grid and model already agree on the row.
void GameFindGrid::moveTo(int row, Step step) {
    if (!list_ || list_->totalRows() == 0)
        return;
    // Callers may pass rows outside the list: -1 from Up on the first row, or the largest int from
    // End.
    row = static_cast<int>(std::clamp<qint64>(row, 0, list_->totalRows() - 1));
    const bool moved = row != current_;
    current_ = row;
    int offset = list_->offset();
    if (step == Step::Jump)
        offset = row - (list_->windowRows() - 1) / 2; // clamped to the table
    else if (row < offset)
        offset = row;
    else if (row >= offset + list_->windowRows())
        offset = row - list_->windowRows() + 1;
    scrollToOffset(offset);
    showCurrent();
    if (moved)
        emit currentRowMoved(current_);
}

void GameFindGrid::keyPressEvent(QKeyEvent* event) {
    // Keypad keys carry a modifier of their own; taking it off lets the keypad's Enter and digits
    // work like the main ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int page = list_ ? std::max(1, list_->windowRows()) : 1;
    // With no current row, movement starts at the top row of the window. Up and Down then make
    // that row current instead of stepping away from it.
    const int from = current_ >= 0 ? current_ : (list_ ? list_->offset() : 0);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::NoModifier) {
            // Enter with no current row picks nothing, but the key is still accepted, so it does
            // not go on to the dialog.
            if (current_ >= 0)
                emit rowPicked();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
        moveTo(current_ >= 0 ? from - 1 : from);
        event->accept();
        return;
    case Qt::Key_Down:
        moveTo(current_ >= 0 ? from + 1 : from);
        event->accept();
        return;
    case Qt::Key_PageUp:
        moveTo(from - page);
        event->accept();
        return;
    case Qt::Key_PageDown:
        moveTo(from + page);
        event->accept();
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        if ((mods & ~Qt::ControlModifier) == Qt::NoModifier) {
            moveTo(event->key() == Qt::Key_Home ? 0 : std::numeric_limits<int>::max());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    const QString text = event->text();
    // Shift is let through because some keyboard layouts need it for the slash. Control characters
    // such as Escape's are not printable and go on to the base class.
    if ((mods & ~Qt::ShiftModifier) == Qt::NoModifier && text.size() == 1 && text[0].isPrint()) {
        if (!typeDate(text[0]))
            emit refused();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Adds a character to the typed date and jumps to the game it leads to. False makes the caller
// raise refused: for a character the date cannot take, when seek finds nothing, or when the date
// lies past the last game, though the list has then still moved.
bool GameFindGrid::typeDate(QChar c) {
    // Before the first character the timer is not running; a time just over the pause limit stands
    // in for it.
    const qint64 since = sinceTyped_.isValid() ? sinceTyped_.elapsed() : TypedDate::kPauseMs + 1;
    sinceTyped_.start();
    if (!typed_.type(c, since))
        return false;
    const std::optional<GameKey> key = typed_.key();
    if (!key || !list_)
        return true; // a '/' alone waits for its digits
    try {
        const auto found = list_->seek(*key);
        if (!found)
            return false;
        moveTo(found->row, Step::Jump);
        return !found->pastLast;
    } catch (const platform::DbError& e) {
        // Reported by its own signal; returning true keeps refused from being raised as well.
        emit seekFailed(e.text());
        return true;
    }
}

void GameFindGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the pick: no editing, no second signal.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        // rowPicked carries no row, and pickRow reads the current one, so the clicked row must be
        // made current first.
        if (list_ && list_->offset() + index.row() != current_)
            setCurrentIndex(index);
        emit rowPicked();
    }
    event->accept();
}

void GameFindGrid::wheelEvent(QWheelEvent* event) {
    // A standard wheel notch is 120 units, positive when turned away from the user. At 3 lines a
    // notch, -120 raises the bar's value by 3, and setValue keeps it within the range. The current
    // row does not change.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        bar_->setValue(bar_->value() - notches * QApplication::wheelScrollLines());
    event->accept();
}

void GameFindGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    refresh();
}

void GameFindGrid::focusInEvent(QFocusEvent* event) {
    // With the current row out of view the view has no current index, and
    // on taking the focus it would make the top row of the window current.
    // That is no move of the user's: the current row stays where it is.
    syncing_ = true;
    QTableView::focusInEvent(event);
    syncing_ = false;
    showCurrent();
}

// Builds the window without a store; until bindStore runs, currentRowChanged and moveLast return
// at once.
GameFind::GameFind(platform::Settings& settings, platform::Ui& ui, FindValues& values,
                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      settings_(settings), ui_(ui), values_(values), model_(new GameListModel(this)),
      grid_(new GameFindGrid(this)) {
    setWindowTitle(RecordsMessages::searchTitle());
    setFixedSize(px(kWidthTwips), px(kHeightTwips));
    setSizeGripEnabled(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid_);
    // The layout takes the bar over from the grid and puts it beside it, which is why visibleRows
    // subtracts nothing for it.
    layout->addWidget(grid_->scrollBar());

    grid_->setListModel(model_);
    // A date must be read whole: where the font is wider than the widths
    // were made for, the Date column takes what it lacks from the roomy
    // Score column, so the three columns still fill the same width.
    const int margin =
        grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1;
    auto need = [&](const QString& text) {
        return grid_->fontMetrics().horizontalAdvance(text) + 2 * margin + 4; // grid line, rounding
    };
    // At 15 twips a pixel the columns start from 71 and 81 pixels. If a date needs 80, Score gives
    // up 9 and gets 72, but never less than its header or the longest 16-bit number needs.
    const int dateWidth = std::max(px(kDateWidthTwips), need(QStringLiteral("0000/00/00")));
    const int scoreWidth =
        std::max(px(kScoreWidthTwips) - (dateWidth - px(kDateWidthTwips)),
                 std::max(need(RecordsMessages::scoreHeader()), need(QStringLiteral("-32768"))));
    grid_->setColumnWidth(GameListModel::DateColumn, dateWidth);
    grid_->setColumnWidth(GameListModel::NoColumn, px(kNoWidthTwips));
    grid_->setColumnWidth(GameListModel::ScoreColumn, scoreWidth);

    connect(grid_, &GameFindGrid::rowPicked, this, &GameFind::pickRow);
    connect(grid_, &GameFindGrid::currentRowMoved, this, &GameFind::currentRowChanged);
    connect(grid_, &GameFindGrid::refused, this, [this] { ui_.beep(); });
    connect(grid_, &GameFindGrid::seekFailed, this, &GameFind::reportLater);
    // What a click does not say: how to choose, and how to get there.
    grid_->setToolTip(RecordsMessages::searchHint());
    // Drawing cannot show a box; the failure is shown once drawing is done.
    connect(model_, &GameListModel::fetchFailed, this, &GameFind::reportLater,
            Qt::QueuedConnection);

    layout->activate(); // the grid knows its size, and so its window of rows
    // Only the flag is cleared, so closing without a pick cannot pass for one; the date and number
    // of the last pick stay.
    values_.FindPicked = false;
    platform::LoadFormPos(settings_, kPlacementKey, this);
}

GameFind::~GameFind() = default;

void GameFind::bindStore(GameStore& store) {
    store_ = &store;
    // The model needs the store before refresh asks it for the number of rows.
    model_->setStore(&store);
    grid_->refresh();
}

int GameFind::currentRow() const {
    return grid_->currentRow();
}

void GameFind::moveLast() {
    if (!store_)
        return;
    // The store goes first. When moveTo then signals the new row, currentRowChanged compares keys
    // and moves the store only if it stands elsewhere.
    store_->last();
    if (model_->totalRows() == 0 || !store_->hasCurrent())
        return;
    grid_->moveTo(static_cast<int>(model_->totalRows() - 1));
}

// Keeps the store on the game of the list's current row. A row without a key leaves the store
// where it was.
void GameFind::currentRowChanged(int row) {
    if (!store_ || row < 0)
        return;
    try {
        const auto key = model_->keyAt(row);
        if (!key)
            return;
        if (store_->currentKey() != key)
            store_->moveTo(*key);
    } catch (const DbError& e) {
        reportLater(e.text());
    }
}

// Shows only the first failure of this window's life, since one broken read can fail again for
// each row drawn. The zero timer lets the running event finish first, and with this as its context
// it does not fire once the window is destroyed.
void GameFind::reportLater(const QString& text) {
    if (reported_)
        return;
    reported_ = true;
    QTimer::singleShot(0, this, [this, text] { ui_.message(text); });
}

void GameFind::pickRow() {
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    const QString date = model_->textAt(row, GameListModel::DateColumn);
    const auto no = numberKey(model_->textAt(row, GameListModel::NoColumn));
    if (date.isEmpty() || !no)
        return; // the row could not be read; its error is shown already
    // Stored before accept, because the caller reads these values after the window is gone.
    values_.FindDate = date;
    values_.FindGameNo = *no;
    values_.FindPicked = true;
    accept();
}

void GameFind::done(int result) {
    if (!saved_) {
        saved_ = true;
        platform::SaveFormPos(settings_, kPlacementKey, this);
    }
    QDialog::done(result);
}

void openGameSearch(QWidget* parent, GameStore& store, platform::Settings& settings,
                    platform::Ui& ui, GameCommands& commands) {
    FindValues& values = findValues();
    {
        // The inner block destroys the window before the sheet is loaded; the values it leaves
        // live outside it.
        GameFind window(settings, ui, values, parent);
        try {
            window.bindStore(store);
            window.moveLast();
        } catch (const DbError& e) {
            ui.message(e.text());
            return;
        }
        if (window.exec() != QDialog::Accepted || !values.FindPicked)
            return; // the store stays on the row last current in the list
    }
    showGameOnSheet(GameKey{values.FindDate, values.FindGameNo}, store, ui, commands);
}

// Looks the key up first, as the game may have gone since it was listed. ShowGameRecord is given
// no key, so a failed or empty find must return before it.
void showGameOnSheet(const GameKey& key, GameStore& store, platform::Ui& ui,
                     GameCommands& commands) {
    try {
        if (!store.find(key)) {
            ui.message(RecordsMessages::noData());
            return;
        }
    } catch (const DbError& e) {
        ui.message(e.text());
        return;
    }
    commands.ShowGameRecord();
}

} // namespace pinvora::records
