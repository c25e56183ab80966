#pragma once
// What the league book window shows and does, without the window: the
// leagues of the file, the one chosen, its form's texts, its book as a
// table of nights, and adding, saving and removing leagues. The window
// draws this and forwards clicks; tests drive it the same way.

#include "stats/core/ChartScale.h"
#include "league/core/League.h"
#include "league/core/LeagueBook.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace pinvora::platform {
class Database;
class Ui;
} // namespace pinvora::platform

namespace pinvora::league {

// The form's boxes, in the order shown.
enum class LeagueBox {
    Name,
    Code,
    Venue,
    From,
    To,
    Series,
    Basis,
    Percent,
    MaxHandicap,
    BookAverage,
    BookGames
};
inline constexpr int kLeagueBoxes = 11;
using LeagueTexts = std::array<QString, kLeagueBoxes>;

QString boxCaption(LeagueBox box);
// The league's values as the form shows them (a new league's defaults for none).
LeagueTexts textsOf(const League& l);
// The form read back: the league, or the first box that is no number or no day.
struct FormRead {
    std::optional<League> league;
    QString problem;
};
FormRead leagueFromTexts(const LeagueTexts& texts);

// The nights of a book, one row each: date, games, scratch series, average
// before, handicap, handicap series, pins over average. A marked night's
// cells carry the reason as their tool tip and Qt::UserRole true.
class NightsTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Games, Scratch, AverageBefore, Handicap, HandicapSeries, OverAverage };
    static constexpr int kColumns = 7;

    void setBook(const League& l, const Book* book);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // The text of a cell (the table, the PDF).
    static QString cellText(const Night& n, int column);
    static QString columnTitle(int column);

private:
    League league_;
    const Book* book_ = nullptr;
};

// The chart's curve: (night number from 1, average before it) for every
// night with an average, at most maxPoints of them, evenly taken, the last
// night always among them.
QList<QPointF> averageCurve(const Book& book, int maxPoints);
// About one point per pixel of the window's chart.
inline constexpr int kChartPoints = 600;

// The chart's value range: whole tens around the curve, 0-300 without one.
struct CurveRange {
    double low = 0, high = 300;
};
CurveRange curveRange(const QList<QPointF>& points);

// The ticks of the chart of the average, by the axis rule of every chart:
// the nights 1 to nights along, the range's averages up.
std::vector<stats::AxisTick> nightTicks(int nights);
std::vector<stats::AxisTick> averageTicks(const CurveRange& range);

// The season and the rule as one line; the season's figures as one line
// (or that there are no games yet).
QString ruleLineOf(const League& l);
QString figuresLineOf(const Book& b);

class LeagueBookModel {
public:
    // Reads the file's leagues and chooses the first. Throws platform::DbError.
    LeagueBookModel(platform::Database& db, platform::Ui& ui);

    const std::vector<League>& leagues() const { return leagues_; }
    // The chosen league (-1: none, the form holds a new league's defaults).
    int chosen() const { return chosen_; }
    void choose(int index);

    const LeagueTexts& texts() const { return texts_; }
    void setText(LeagueBox box, const QString& text) { texts_[size_t(box)] = text; }

    // The form stored as a new league, as the chosen one, or the chosen one
    // removed (after the user says yes). A refusal is shown through Ui and
    // nothing changes; false then. File failures are shown the same way.
    bool add();
    bool save();
    bool remove();

    const Book& book() const { return book_; }
    qint64 skipped() const { return skipped_; }
    NightsTable& nights() { return nights_; }
    // The season's figures and the rule as one line each.
    QString figuresLine() const;
    QString ruleLine() const;

private:
    void reload(const QString& choose);
    bool refused(const std::vector<QString>& problems);

    platform::Database& db_;
    platform::Ui& ui_;
    std::vector<League> leagues_;
    int chosen_ = -1;
    LeagueTexts texts_;
    Book book_;
    qint64 skipped_ = 0;
    NightsTable nights_;
};

} // namespace pinvora::league
