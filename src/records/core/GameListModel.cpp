/*
 * Serves a table view a sliding window over the games of a store, and turns a typed date into a
 * key to search for. A window row becomes an absolute row by adding the offset, then a page number
 * and a place in that page, and the page comes from a small cache or from the store. The row count
 * is taken when the store is bound, and rows and pages are reckoned from it until the next
 * binding. Reads made for drawing turn a DbError into one signal, while key lookups and searches
 * let it through.
 */
#include "records/core/GameListModel.h"

#include "platform/core/DbError.h"
#include "records/core/RecordsMessages.h"

#include <algorithm>
#include <limits>

namespace pinvora::records {

using platform::DbError;

GameListModel::GameListModel(QObject* parent) : QAbstractTableModel(parent) {}

void GameListModel::setStore(GameStore* store) {
    beginResetModel();
    store_ = store;
    pages_.clear();
    recent_.clear();
    failureReported_ = false;
    currentRow_ = -1;
    offset_ = 0;
    count_ = 0;
    // The binding and all cached state are cleared before counting, so a count that throws leaves
    // an empty list and not rows of the former store.
    try {
        if (store_)
            count_ = store_->count();
    } catch (...) {
        // A reset once begun must be ended on this path too, or attached views would stay in the
        // middle of it.
        endResetModel();
        throw;
    }
    endResetModel();
}

// The highest offset that still fills the window: 300 games in a window of 20 give 280, while 5
// games give -15, raised to 0. The count is capped first so that the result fits an int.
int GameListModel::maxOffset() const {
    const qint64 top = std::min<qint64>(count_, std::numeric_limits<int>::max()) - window_;
    return static_cast<int>(std::max<qint64>(0, top));
}

void GameListModel::setOffset(int offset) {
    offset = std::clamp(offset, 0, maxOffset());
    if (offset == offset_)
        return;
    offset_ = offset;
    // An offset within maxOffset() leaves the row count as it was, so cells and row headers are
    // reported as changed and no reset is needed.
    const int n = rowCount();
    if (n > 0) {
        emit dataChanged(index(0, 0), index(n - 1, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, 0, n - 1);
    }
}

void GameListModel::setWindowRows(int rows) {
    rows = std::max(rows, 0);
    if (rows == window_)
        return;
    beginResetModel();
    window_ = rows;
    // A taller window lowers the highest offset: with 300 games at offset 280, growing from 20 to
    // 50 rows moves the offset to 250.
    offset_ = std::clamp(offset_, 0, maxOffset());
    endResetModel();
}

int GameListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(std::clamp<qint64>(count_ - offset_, 0, window_));
}

int GameListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

void GameListModel::touch(int index) const {
    recent_.remove(index);
    recent_.push_front(index);
}

// The reference stays good until a later call evicts that page; adding other pages to the map does
// not move it.
const GameListModel::Page& GameListModel::page(int index) const {
    if (auto it = pages_.find(index); it != pages_.end()) {
        touch(index);
        return it->second;
    }
    const qint64 start = static_cast<qint64>(index) * kPageRows;
    const int n = static_cast<int>(std::min<qint64>(kPageRows, count_ - start));
    // Read before anything is evicted: the neighbours readPage() continues from are still cached,
    // and a read that throws leaves the cache as it was.
    Page rows = n > 0 ? readPage(index, n) : Page();
    while (static_cast<int>(pages_.size()) >= kMaxPages && !recent_.empty()) {
        pages_.erase(recent_.back());
        recent_.pop_back();
    }
    recent_.push_front(index);
    return pages_.emplace(index, std::move(rows)).first->second;
}

GameListModel::Page GameListModel::readPage(int index, int n) const {
    // Neighbouring pages give a key to continue from, which the index finds
    // at once; only a jump into the middle goes by offset.
    const qint64 start = static_cast<qint64>(index) * kPageRows;
    const auto before = pages_.find(index - 1);
    const auto after = pages_.find(index + 1);
    Page rows;
    // Only a full page ends right where this one starts; the last key of a short one would
    // continue from the wrong place.
    if (before != pages_.end() && before->second.size() == size_t(kPageRows))
        return store_->rowsAfter(before->second.back().key, n);
    if (after != pages_.end() && !after->second.empty())
        rows = store_->rowsBefore(after->second.front().key, n);
    else if (index == 0)
        return store_->rowsAfter(std::nullopt, n);
    else if (start + n == count_)
        rows = store_->rowsBefore(std::nullopt, n);
    else
        return store_->rowsAt(start, n);
    // Rows read backwards from a key or from the end come nearest first, so they are turned into
    // list order before being cached.
    std::reverse(rows.begin(), rows.end());
    return rows;
}

const GameListRow* GameListModel::rowAt(int row) const {
    if (!store_ || row < 0 || row >= count_)
        return nullptr;
    // With 128 rows to a page, row 300 is place 44 of page 2. A page that came back shorter than
    // the count promised gives no row.
    const Page& p = page(row / kPageRows);
    const size_t offset = static_cast<size_t>(row % kPageRows);
    return offset < p.size() ? &p[offset] : nullptr;
}

std::optional<GameKey> GameListModel::keyAt(int row) const {
    const GameListRow* r = rowAt(row);
    if (!r)
        return std::nullopt;
    return r->key;
}

const GameListRow* GameListModel::readRow(int row) const {
    try {
        return rowAt(row);
    } catch (const DbError& e) {
        // Drawing cannot stop for an error box; the window shows it later.
        if (!failureReported_) {
            // Set before the signal goes out, so a repaint caused by its receiver does not send it
            // again.
            failureReported_ = true;
            emit fetchFailed(e.text());
        }
        return nullptr;
    }
}

QVariant GameListModel::display(const GameListRow* r, int column) const {
    if (!r)
        return {};
    switch (column) {
    case DateColumn:
        return r->key.date;
    case NoColumn:
        return QString::number(r->key.no);
    case ScoreColumn:
        return r->gameScore.isNull() ? QVariant() : QVariant(r->gameScore.toString());
    }
    return {};
}

QString GameListModel::textAt(int row, int column) const {
    return display(readRow(row), column).toString();
}

QVariant GameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(
            (index.column() == DateColumn ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    // The view's row counts from the top of the window, the store's from the first game.
    return display(readRow(offset_ + index.row()), index.column());
}

QVariant GameListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return offset_ + section == currentRow_ ? RecordsMessages::currentRowMark() : QString();
    switch (section) {
    case DateColumn:
        return RecordsMessages::dateHeader();
    case NoColumn:
        return RecordsMessages::noHeader();
    case ScoreColumn:
        return RecordsMessages::scoreHeader();
    }
    return {};
}

Qt::ItemFlags GameListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void GameListModel::setCurrentRow(int row) {
    const int old = currentRow_;
    currentRow_ = row;
    // The old and the new row both need their header redrawn, and a row outside the window is
    // skipped. At offset 100 with 20 rows, a move from 105 to 150 refreshes section 5 alone.
    for (const int r : {old - offset_, row - offset_})
        if (r >= 0 && r < rowCount())
            emit headerDataChanged(Qt::Vertical, r, r);
}

bool TypedDate::type(QChar c, qint64 sinceLastMs) {
    if (sinceLastMs > kPauseMs)
        text_.clear();
    if (!c.isDigit() && c != u'/')
        return false;
    // Tried on a copy, so a refused character leaves the text as it was. "2019" takes '/' but not
    // a fifth digit, and a leading '/' is refused for its empty year.
    const QString grown = text_ + c;
    const QStringList parts = grown.split(u'/');
    if (parts.size() > 3 || parts[0].isEmpty() || parts[0].size() > 4)
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].size() > 2)
            return false;
    }
    text_ = grown;
    return true;
}

std::optional<GameKey> TypedDate::key() const {
    const QStringList parts = text_.split(u'/');
    const auto part = [&](qsizetype i) {
        return i < parts.size() && !parts[i].isEmpty() ? parts[i] : QStringLiteral("0");
    };
    const auto date = dateKey(parts[0], part(1), part(2));
    if (parts[0].isEmpty() || !date)
        return std::nullopt;
    // The lowest number puts the key before the games of that date: "2019/5" becomes 2019/05/00,
    // ahead of all of May.
    return GameKey{*date, std::numeric_limits<qint32>::min()};
}

std::optional<GameListModel::Seek> GameListModel::seek(const GameKey& key) const {
    if (!store_ || count_ == 0)
        return std::nullopt;
    const qint64 before = store_->offsetOf(key);
    // The count of games before the key is also the row of the first one on or after it; when it
    // reaches the total there is none, and the last row is given.
    if (before >= count_)
        return Seek{static_cast<int>(count_ - 1), true};
    return Seek{static_cast<int>(before), false};
}

} // namespace pinvora::records
