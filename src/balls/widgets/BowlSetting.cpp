#include "balls/widgets/BowlSetting.h"

#include "balls/core/BallsMessages.h"
#include "balls/core/BowlModel.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/WindowPlacement.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <algorithm>

namespace pinvora::balls {

namespace {

const QString kPlaceKey = QStringLiteral("BowlMaster");

constexpr int kMinWidth = 4000;
constexpr int kSnapWidth = 4500;
constexpr int kMinHeight = 3000;
constexpr int kBelowGrid = 530;
constexpr int kButtonGap = 150;

using platform::px;
using platform::twips;

// Every cell is edited as text; the model converts and checks it.
class BowlDelegate : public QStyledItemDelegate {
public:
    BowlDelegate(BowlModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAlignment(index.column() == model_->shownColumn(kWeightColumn) ? Qt::AlignRight
                                                                                  : Qt::AlignLeft);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(model_->editText(index));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

private:
    BowlModel* model_;
};

} // namespace

RegisterLayout registerLayout(bool minimised, int width, int height, int innerWidth,
                              int innerHeight) {
    RegisterLayout l;
    l.width = width;
    l.height = height;
    if (minimised)
        return l;
    l.apply = true;
    if (l.width < kMinWidth)
        l.width = kSnapWidth;
    if (l.height < kMinHeight)
        l.height = kMinHeight;
    // The client area grows with the outer size; the border stays as it is.
    const int inW = innerWidth + (l.width - width);
    const int inH = innerHeight + (l.height - height);
    l.gridWidth = std::max(0, inW);
    l.gridHeight = std::max(0, inH - kBelowGrid);
    l.buttonTop = l.gridHeight + kButtonGap;
    return l;
}

// ---------------------------------------------------------------- grid

QLineEdit* BowlGrid::openEditor() const {
    if (state() != EditingState)
        return nullptr;
    return qobject_cast<QLineEdit*>(indexWidget(currentIndex()));
}

void BowlGrid::commitOpenEditor() {
    if (state() != EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void BowlGrid::keyPressEvent(QKeyEvent* event) {
    if (state() != EditingState && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (event->key() == Qt::Key_Delete) {
            emit deleteRequested();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Insert) {
            emit insertRequested();
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

bool BowlGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger == SelectedClicked && (editTriggers() & SelectedClicked) && state() != EditingState)
        return QTableView::edit(index, EditKeyPressed, nullptr);
    return QTableView::edit(index, trigger, event);
}

// ---------------------------------------------------------------- window

BowlSetting::BowlSetting(platform::Database& db, platform::Settings& settings, platform::Ui& ui,
                         QWidget* parent)
    : QDialog(parent), db_(db), settings_(settings), ui_(ui) {
    setWindowTitle(BallsMessages::registerTitle());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(px(8580), px(3165));

    grid_ = new BowlGrid(this);
    grid_->setGeometry(0, 0, px(8475), px(2580));

    closeButton_ = new QPushButton(BallsMessages::closeButton(), this);
    closeButton_->setGeometry(px(45), px(2700), px(1455), px(330));
    // Enter belongs to the grid's cells, never to this button.
    closeButton_->setAutoDefault(false);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    platform::LoadFormPos(settings_, kPlaceKey, this);
    platform::LoadFormSize(settings_, kPlaceKey, this);

    bind();
}

BowlSetting::~BowlSetting() {
    // An editor still open on the grid commits its text while the children
    // are destroyed; by then this window can no longer answer the model.
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
}

void BowlSetting::bind() {
    model_ = new BowlModel(db_, this);
    model_->load();
    grid_->setModel(model_);
    grid_->setItemDelegate(new BowlDelegate(model_, grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid_->setWordWrap(false);

    QHeaderView* columns = grid_->horizontalHeader();
    QHeaderView* rows = grid_->verticalHeader();
    columns->setVisible(true);
    rows->setVisible(true);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    rows->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    rows->setDefaultSectionSize(grid_->fontMetrics().height() + 6);

    // The six fields in their order, whatever order the file keeps them in;
    // anything else the table holds stays out of sight.
    for (int c = 0; c < model_->columnCount(); ++c)
        grid_->setColumnHidden(c, true);
    int visual = 0;
    for (size_t i = 0; i < bowlColumns().size(); ++i) {
        const int c = model_->shownColumn(int(i));
        if (c < 0)
            continue;
        grid_->setColumnHidden(c, false);
        columns->moveSection(columns->visualIndex(c), visual++);
        grid_->setColumnWidth(c, px(bowlColumns()[i].widthTwips));
    }

    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &BowlSetting::onCurrentRowChanged);
    connect(model_, &BowlModel::inputRefused, this, &BowlSetting::onInputRefused);
    connect(grid_, &BowlGrid::deleteRequested, this, &BowlSetting::deleteSelectedRows);
    connect(grid_, &BowlGrid::insertRequested, this, &BowlSetting::goToNewLine);

    placeCurrent(0, firstColumn());
}

int BowlSetting::firstColumn() const {
    return grid_->horizontalHeader()->logicalIndex(0);
}

void BowlSetting::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    applyLayout();
}

void BowlSetting::applyLayout() {
    const QSize outer = frameGeometry().size();
    const RegisterLayout l = registerLayout(isMinimized(), twips(outer.width()),
                                            twips(outer.height()), twips(width()), twips(height()));
    if (!l.apply)
        return;
    grid_->setGeometry(0, 0, px(l.gridWidth), px(l.gridHeight));
    closeButton_->move(closeButton_->x(), px(l.buttonTop));
    if (l.width != twips(outer.width()) || l.height != twips(outer.height()))
        resize(width() + px(l.width) - outer.width(), height() + px(l.height) - outer.height());
}

void BowlSetting::placeCurrent(int row, int column) {
    if (model_->rowCount() == 0)
        return;
    const QModelIndex i = model_->index(std::clamp(row, 0, model_->rowCount() - 1), column);
    grid_->setCurrentIndex(i);
    grid_->scrollTo(i);
}

bool BowlSetting::saveChanges(std::optional<int> keepRow) {
    if (!model_->hasPendingChanges())
        return true;
    const QModelIndex current = grid_->currentIndex();
    const int column = current.isValid() ? current.column() : firstColumn();
    const int row = keepRow.value_or(current.isValid() ? current.row() : 0);

    QScopedValueRollback<bool> guard(busy_, true);
    // Saving refills the model, which would take an open editor (and what is
    // typed in it) away: hand it over first and open it again afterwards.
    const bool editing = grid_->openEditor() != nullptr;
    grid_->commitOpenEditor();
    try {
        model_->save();
    } catch (const platform::DbError& e) {
        // Back on the row the file refused, so the user sees what to mend.
        const QList<int> waiting = model_->pendingRows();
        const int at = model_->refusedRow() >= 0 ? model_->refusedRow()
                       : waiting.isEmpty()       ? row
                                                 : waiting.first();
        placeCurrent(at, column);
        ui_.message(BallsMessages::saveFailed(e.text()));
        return false;
    }
    placeCurrent(row, column);
    if (editing && !refusal_)
        grid_->edit(grid_->currentIndex());
    return true;
}

void BowlSetting::onCurrentRowChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (busy_ || !previous.isValid() || current.row() == previous.row())
        return;
    // Later, once the grid has finished moving: saving refills the model.
    QMetaObject::invokeMethod(this, &BowlSetting::saveAfterRowChange, Qt::QueuedConnection);
}

void BowlSetting::saveAfterRowChange() {
    if (busy_ || refusal_)
        return;
    const QList<int> waiting = model_->pendingRows();
    // Still (or again) on a changed row: it is written when the user leaves it.
    if (waiting.isEmpty() || waiting.contains(grid_->currentIndex().row()))
        return;
    saveChanges();
}

void BowlSetting::onInputRefused(const QModelIndex& index, const QString& typed,
                                 const QString& reason) {
    ++refusals_;
    refusal_ = Refusal{QPersistentModelIndex(index), typed, reason};
    // The grid is in the middle of closing its editor; tell the user after.
    QMetaObject::invokeMethod(this, &BowlSetting::showRefusal, Qt::QueuedConnection);
}

void BowlSetting::showRefusal() {
    if (!refusal_)
        return;
    const Refusal r = *refusal_;
    refusal_.reset();
    ui_.message(r.reason);
    if (!r.index.isValid())
        return;
    // The editor comes back with what was typed, to be corrected.
    const QModelIndex i = r.index;
    grid_->setCurrentIndex(i);
    grid_->edit(i);
    if (QLineEdit* editor = grid_->openEditor())
        editor->setText(r.typed);
}

void BowlSetting::deleteSelectedRows() {
    QList<int> rows;
    const QItemSelectionModel* sel = grid_->selectionModel();
    for (const QModelIndex& i : sel->selectedIndexes()) {
        const int r = i.row();
        if (rows.contains(r) || model_->isNewLine(r))
            continue;
        // Only rows picked whole (at the record selector): Delete on a single
        // cell must not throw away a ball.
        bool whole = true;
        for (size_t c = 0; c < bowlColumns().size() && whole; ++c) {
            const int col = model_->shownColumn(int(c));
            whole = col < 0 || sel->isSelected(model_->index(r, col));
        }
        if (whole)
            rows << r;
    }
    if (rows.isEmpty())
        return;

    // Changes waiting on other rows are written first, on their own.
    const QList<int> waiting = model_->pendingRows();
    const bool others =
        std::any_of(waiting.begin(), waiting.end(), [&](int r) { return !rows.contains(r); });
    if (others && !saveChanges())
        return;

    const int keep = *std::min_element(rows.begin(), rows.end());
    model_->removeBalls(rows);
    if (!model_->hasPendingChanges()) {
        placeCurrent(keep, firstColumn()); // only new balls not yet written went
        return;
    }
    saveChanges(keep);
}

void BowlSetting::goToNewLine() {
    const QModelIndex i = model_->index(model_->newLine(), firstColumn());
    grid_->setCurrentIndex(i);
    grid_->edit(i);
}

bool BowlSetting::finishEditing() {
    // A refused value waiting to be shown again keeps the window open.
    if (refusal_)
        return false;
    const int before = refusals_;
    grid_->commitOpenEditor();
    if (refusals_ != before)
        return false;
    if (saveChanges())
        return true;
    if (!ui_.askDefaultNo(BallsMessages::discardQuestion(), platform::Ui::Icon::Question))
        return false;
    model_->discardChanges();
    return true;
}

void BowlSetting::done(int result) {
    if (!finishEditing())
        return;
    platform::SaveFormPos(settings_, kPlaceKey, this);
    platform::SaveFormSize(settings_, kPlaceKey, this);
    QDialog::done(result);
}

void openBallRegister(QWidget* parent, platform::Database& db, platform::Settings& settings,
                      platform::Ui& ui) {
    BowlSetting window(db, settings, ui, parent);
    // The register has no OK or Cancel: it always ends by being closed, after
    // every change was written or deliberately discarded, so the result of
    // exec() carries nothing to act on.
    window.exec();
}

} // namespace pinvora::balls
