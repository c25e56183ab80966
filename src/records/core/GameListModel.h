#pragma once
// The search window's list: a read-only table model over the shared game
// store itself. Rows are fetched in pages by key (or by offset for a
// jump) and only a bounded number of pages is kept. The view sees a window
// of the rows (as many as it shows, from offset()), so neither the model
// nor the view's headers grow with the number of games; row numbers called
// "absolute" count from the first record of the table.

#include "records/core/GameStore.h"

#include <QAbstractTableModel>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pinvora::records {

// A date typed into the search list, character by character: "2019",
// "2019/5", "2019/05/12", read as the sheet reads its date boxes (a missing
// month or day stands before every one of its year or month). A pause
// longer than kPauseMs starts a new date.
class TypedDate {
public:
    static constexpr qint64 kPauseMs = 1000;

    // Adds a digit or '/' typed `sinceLastMs` after the previous key; false
    // (nothing kept) for any other character and for a text that cannot
    // grow into a date: a fifth year digit, a third '/', three digits of a
    // month or day.
    bool type(QChar c, qint64 sinceLastMs);
    const QString& text() const { return text_; }
    void clear() { text_.clear(); }
    // The first key a game of the typed date can have; none before a digit.
    std::optional<GameKey> key() const;

private:
    QString text_;
};

class GameListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 128;
    static constexpr int kMaxPages = 16;

    enum Column { DateColumn = 0, NoColumn = 1, ScoreColumn = 2 };

    explicit GameListModel(QObject* parent = nullptr);

    // Binds the list to the store (or to nothing) and reads it afresh.
    // Throws DbError when the games cannot be counted.
    void setStore(GameStore* store);
    GameStore* store() const { return store_; }

    // Every record of the table.
    qint64 totalRows() const { return count_; }
    // The window the view shows: rows offset() .. offset() + rowCount() - 1.
    int offset() const { return offset_; }
    void setOffset(int offset);   // clamped to the table
    void setWindowRows(int rows); // how many rows the view shows at once
    int windowRows() const { return window_; }
    int maxOffset() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The key of an absolute row; throws DbError when its page cannot be
    // read, and gives nothing for a row the table no longer has.
    std::optional<GameKey> keyAt(int row) const;
    // The text shown for an absolute row and a column ("" when unreadable).
    QString textAt(int row, int column) const;

    // The first game on or after the key, as an absolute row; past the last
    // game (pastLast) the last one. Throws DbError. None on an empty list.
    struct Seek {
        int row = 0;
        bool pastLast = false;
    };
    std::optional<Seek> seek(const GameKey& key) const;

    // The record selector of this absolute row shows the current-record mark.
    void setCurrentRow(int row);
    int currentRow() const { return currentRow_; }

    int cachedPages() const { return static_cast<int>(pages_.size()); }

signals:
    // A page could not be read while the list was drawn; the text is the
    // error box's text. Sent once per binding.
    void fetchFailed(const QString& text) const;

private:
    using Page = std::vector<GameListRow>;
    const Page& page(int index) const;        // throws DbError
    Page readPage(int index, int rows) const; // throws DbError
    const GameListRow* rowAt(int row) const;  // throws DbError
    void touch(int index) const;

    GameStore* store_ = nullptr;
    QVariant display(const GameListRow* r, int column) const;
    const GameListRow* readRow(int row) const; // reports, never throws

    qint64 count_ = 0;
    int offset_ = 0;
    int window_ = 0;
    int currentRow_ = -1;
    mutable std::unordered_map<int, Page> pages_;
    mutable std::list<int> recent_; // most recently used first
    mutable bool failureReported_ = false;
};

} // namespace pinvora::records
