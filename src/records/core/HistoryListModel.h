#pragma once
// The history window's list: the kept games, newest first, each with when
// it was kept, by what, its key and its score. Rows are read a page at a
// time as the view scrolls, so that a long history opens at once.

#include "records/core/GameHistory.h"

#include <QAbstractTableModel>
#include <vector>

namespace pinvora::records {

class HistoryListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { When, By, Date, Number, Score, ColumnCount };
    static constexpr int kPage = 200;

    explicit HistoryListModel(GameHistory& history, QObject* parent = nullptr);

    // Reads the list afresh from the newest. Throws DbError.
    void reload();
    const HistoryEntry* entryAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    GameHistory& history_;
    std::vector<HistoryEntry> rows_;
    bool more_ = false;
};

// What replaced a kept game, as the window shows it.
QString causeText(const QString& stored);

} // namespace pinvora::records
