/*
 * Feeds a table view from the game history, one page of entries at a time. A reload replaces the
 * held rows with the first page; as the view asks for more, further pages are appended, each
 * continuing from the last row held. Both paths set the flag that tells the view whether to ask
 * again. Display text is worked out from the held entries on each request, without another query.
 */
#include "records/core/HistoryListModel.h"

#include "records/core/RecordsMessages.h"

namespace pinvora::records {

QString causeText(const QString& stored) {
    switch (causeOf(stored).value_or(ReplacedBy::Update)) {
    case ReplacedBy::Update: return RecordsMessages::byUpdate();
    case ReplacedBy::Delete: return RecordsMessages::byDelete();
    case ReplacedBy::Import: return RecordsMessages::byImport();
    case ReplacedBy::BringBack: return RecordsMessages::byBringBack();
    }
    return stored;
}

HistoryListModel::HistoryListModel(GameHistory& history, QObject* parent)
    : QAbstractTableModel(parent), history_(history) {}

// The query runs before the reset begins, so if it throws, the old rows and the flag stay as they
// were.
void HistoryListModel::reload() {
    std::vector<HistoryEntry> first = history_.newest(kPage);
    beginResetModel();
    // A full page only suggests more: with exactly 200 entries this is true, and the next fetch
    // comes back empty and clears it.
    more_ = int(first.size()) == kPage;
    rows_ = std::move(first);
    endResetModel();
}

// The pointer leads into rows_, so do not keep it across reload() or fetchMore(), which may move
// or replace the entries.
const HistoryEntry* HistoryListModel::entryAt(int row) const {
    return row >= 0 && row < int(rows_.size()) ? &rows_[size_t(row)] : nullptr;
}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int HistoryListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    const HistoryEntry* e = entryAt(index.row());
    if (!e || role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case When: return QString(e->replacedAt).replace(QLatin1Char('T'), QLatin1Char(' '));
    case By: return causeText(e->by);
    case Date: return e->value(u"gamedate");
    case Number: return e->value(u"gameno");
    case Score: return e->gameScore();
    default: return {};
    }
}

QVariant HistoryListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case When: return RecordsMessages::historyWhen();
    case By: return RecordsMessages::historyBy();
    case Date: return RecordsMessages::historyDate();
    case Number: return RecordsMessages::historyNumber();
    case Score: return RecordsMessages::historyScore();
    default: return {};
    }
}

bool HistoryListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && more_;
}

void HistoryListModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !more_ || rows_.empty())
        return;
    const HistoryEntry last = rows_.back();
    std::vector<HistoryEntry> page = history_.newest(kPage, &last);
    more_ = int(page.size()) == kPage;
    if (page.empty())
        return;
    // Qt wants the last row inclusive: 200 held rows and 50 new ones announce 200 to 249. An empty
    // page has no such range, hence the return above.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + page.size()) - 1);
    for (HistoryEntry& e : page)
        rows_.push_back(std::move(e));
    endInsertRows();
}

} // namespace pinvora::records
