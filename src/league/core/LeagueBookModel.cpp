/*
 * Ties the stored leagues to an editable form, a table of nights and the figures of a chart.
 * LeagueBookModel::choose() is the hub: it fills the form's texts from a league, reads its book
 * and resets the table, and reload() ends in it after a change is stored. On the way back, add()
 * and save() turn the texts into a League through leagueFromTexts() and show refusals through Ui.
 * The table reads the model's own book through a pointer, so setBook() must follow whenever that
 * book is replaced.
 */
#include "league/core/LeagueBookModel.h"

#include "league/core/LeagueMessages.h"
#include "league/core/LeagueStore.h"
#include "platform/core/DbError.h"
#include "platform/core/Ui.h"

#include <algorithm>
#include <cmath>

namespace pinvora::league {

using M = LeagueMessages;

QString boxCaption(LeagueBox box) {
    switch (box) {
    case LeagueBox::Name:
        return M::nameCaption();
    case LeagueBox::Code:
        return M::codeCaption();
    case LeagueBox::Venue:
        return M::venueCaption();
    case LeagueBox::From:
        return M::seasonFromCaption();
    case LeagueBox::To:
        return M::seasonToCaption();
    case LeagueBox::Series:
        return M::seriesCaption();
    case LeagueBox::Basis:
        return M::basisCaption();
    case LeagueBox::Percent:
        return M::percentCaption();
    case LeagueBox::MaxHandicap:
        return M::maxHandicapCaption();
    case LeagueBox::BookAverage:
        return M::bookAverageCaption();
    // The last box leaves the switch and gets its caption below, so the function returns a text on
    // every path.
    case LeagueBox::BookGames:
        break;
    }
    return M::bookGamesCaption();
}

LeagueTexts textsOf(const League& l) {
    const auto opt = [](std::optional<int> v) { return v ? QString::number(*v) : QString(); };
    // The values fill the array by position, so their order must be that of LeagueBox. A swap
    // would still compile, as all of them are strings.
    return {l.name,
            l.code,
            l.venue,
            l.from,
            l.to,
            QString::number(l.gamesPerSeries),
            QString::number(l.basis),
            QString::number(l.percent),
            opt(l.maxHandicap),
            opt(l.bookAverage),
            opt(l.bookGames)};
}

// Stops at the first box that cannot be read and returns its problem with no league set, so a
// caller need only test `league`. Ranges and clashes with other leagues are not checked here.
FormRead leagueFromTexts(const LeagueTexts& t) {
    FormRead r;
    League l;
    const auto text = [&](LeagueBox b) { return t[size_t(b)].trimmed(); };
    l.name = text(LeagueBox::Name);
    l.code = text(LeagueBox::Code);
    // Venue is free text and stays as typed, outer spaces included, unlike the name and the code.
    l.venue = t[size_t(LeagueBox::Venue)];
    for (LeagueBox b : {LeagueBox::From, LeagueBox::To}) {
        const std::optional<QString> day = seasonDay(text(b));
        if (!day) {
            r.problem = M::badDay(boxCaption(b), text(b));
            return r;
        }
        (b == LeagueBox::From ? l.from : l.to) = *day;
    }
    // The rows match v[0] to v[5] by position. Adding or moving one means changing the loop's
    // bound and the assignments after it as well.
    const struct {
        LeagueBox box;
        bool optional;
    } numbers[] = {{LeagueBox::Series, false},     {LeagueBox::Basis, false},
                   {LeagueBox::Percent, false},    {LeagueBox::MaxHandicap, true},
                   {LeagueBox::BookAverage, true}, {LeagueBox::BookGames, true}};
    std::optional<int> v[6];
    for (int i = 0; i < 6; ++i) {
        const QString t = text(numbers[i].box);
        // An empty optional box leaves its value unset. An empty required box goes on to toInt(),
        // which fails and reports it, so v[0] to v[2] are sure to be set after the loop.
        if (numbers[i].optional && t.isEmpty())
            continue;
        bool ok = false;
        const int n = t.toInt(&ok);
        if (!ok) {
            r.problem = M::notANumberBox(boxCaption(numbers[i].box));
            return r;
        }
        v[i] = n;
    }
    l.gamesPerSeries = *v[0];
    l.basis = *v[1];
    l.percent = *v[2];
    l.maxHandicap = v[3];
    l.bookAverage = v[4];
    l.bookGames = v[5];
    r.league = l;
    return r;
}

// ---------------------------------------------------------------- the table

void NightsTable::setBook(const League& l, const Book* book) {
    // The table keeps the pointer and no copy, so the book must stay alive until another one is
    // set. The reset makes attached views drop their old rows and read again.
    beginResetModel();
    league_ = l;
    book_ = book;
    endResetModel();
}

int NightsTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !book_ ? 0 : int(book_->nights.size());
}

int NightsTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QString NightsTable::columnTitle(int column) {
    switch (column) {
    case Date:
        return M::dateColumn();
    case Games:
        return M::gamesColumn();
    case Scratch:
        return M::scratchColumn();
    case AverageBefore:
        return M::averageColumn();
    case Handicap:
        return M::handicapColumn();
    case HandicapSeries:
        return M::handicapSeriesColumn();
    default:
        return M::overAverageColumn();
    }
}

QString NightsTable::cellText(const Night& n, int column) {
    // Generic because the two averages' columns differ in type: averageBefore holds an int,
    // overAverage a 64-bit integer.
    const auto opt = [](const auto& v) { return v ? QString::number(*v) : M::none(); };
    switch (column) {
    case Date:
        return n.date;
    case Games:
        return QString::number(n.games);
    case Scratch:
        return QString::number(n.scratch);
    case AverageBefore:
        return opt(n.averageBefore);
    case Handicap:
        return QString::number(n.handicap);
    case HandicapSeries:
        return QString::number(n.handicapSeries);
    default:
        return opt(n.overAverage);
    }
}

QVariant NightsTable::data(const QModelIndex& index, int role) const {
    // The row is tested against the present book, since an index from before a reset may lie past
    // its end.
    if (!book_ || !index.isValid() || index.row() >= rowCount())
        return {};
    const Night& n = book_->nights[size_t(index.row())];
    // Each mark belongs to one column: a night of two games in a league of three marks its Games
    // cell and leaves the rest of the row plain.
    const bool countMark = n.otherGameCount && index.column() == Games;
    const bool handicapMark = n.handicapDiffers && index.column() == Handicap;
    switch (role) {
    case Qt::DisplayRole:
        return cellText(n, index.column());
    case Qt::TextAlignmentRole:
        return int(index.column() == Date ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        if (countMark)
            return M::otherGameCountTip(n.games, league_.gamesPerSeries);
        if (handicapMark)
            return M::handicapDiffersTip(n.handicap);
        return {};
    case Qt::UserRole:
        return countMark || handicapMark;
    default:
        return {};
    }
}

QVariant NightsTable::headerData(int section, Qt::Orientation o, int role) const {
    // Row headers and the other roles keep Qt's default answers.
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    return columnTitle(section);
}

// A night without an average gives no point but still counts in the numbering: when only the first
// night has none, the curve starts at x = 2.
QList<QPointF> averageCurve(const Book& book, int maxPoints) {
    QList<QPointF> all;
    for (size_t i = 0; i < book.nights.size(); ++i)
        if (const auto& a = book.nights[i].averageBefore)
            all.append(QPointF(double(i + 1), double(*a)));
    if (maxPoints < 2 || all.size() <= maxPoints)
        return all;
    QList<QPointF> some;
    // With 10 points and maxPoints 3 the step is 9 / 2 = 4.5, which takes the indexes 0, 5 and 9.
    // There are more points than maxPoints here, so the step is above 1 and no point is taken
    // twice. The test above also keeps the divisor from being 0.
    const double step = double(all.size() - 1) / double(maxPoints - 1);
    for (int k = 0; k < maxPoints; ++k)
        some.append(all[qsizetype(k * step + 0.5)]);
    // Fixes the end of the curve on the last point, whatever rounding the steps brought.
    some.last() = all.last();
    return some;
}

CurveRange curveRange(const QList<QPointF>& points) {
    CurveRange r;
    if (points.isEmpty())
        return r;
    double lo = points.first().y(), hi = lo;
    for (const QPointF& p : points) {
        lo = std::min(lo, p.y());
        hi = std::max(hi, p.y());
    }
    // Averages from 183 to 197 give the range 180 to 200. A flat curve at 180 would give 180 to
    // 180, so the top is held at least 10 above the bottom and the axis has a height.
    r.low = std::floor(lo / 10) * 10;
    r.high = std::max(r.low + 10, std::ceil(hi / 10) * 10);
    return r;
}

std::vector<stats::AxisTick> nightTicks(int nights) {
    // At least 2, so that a book of one night or none still has an axis of nonzero length.
    const double last = std::max(2, nights);
    return stats::ticksWithin(1, last, stats::axisStep(last - 1, 8, true));
}

std::vector<stats::AxisTick> averageTicks(const CurveRange& range) {
    return stats::ticksWithin(range.low, range.high,
                              stats::axisStep(range.high - range.low, 5, true));
}

// ---------------------------------------------------------------- the model

LeagueBookModel::LeagueBookModel(platform::Database& db, platform::Ui& ui) : db_(db), ui_(ui) {
    reload(QString());
}

void LeagueBookModel::reload(const QString& name) {
    leagues_ = readLeagues(db_);
    // The first league is the fallback when no league bears the name, and -1 when there are no
    // leagues.
    int at = leagues_.empty() ? -1 : 0;
    for (size_t i = 0; i < leagues_.size(); ++i)
        if (leagues_[i].name == name)
            at = int(i);
    choose(at);
}

void LeagueBookModel::choose(int index) {
    // Any index outside the list means no league: the form then shows a new league's defaults and
    // the book is empty. Texts edited but not saved are replaced in either case.
    chosen_ = index >= 0 && index < int(leagues_.size()) ? index : -1;
    const League l = chosen_ >= 0 ? leagues_[size_t(chosen_)] : League();
    texts_ = textsOf(l);
    book_ = Book();
    skipped_ = 0;
    if (chosen_ >= 0) {
        try {
            BookRead r = readBook(db_, l);
            book_ = std::move(r.book);
            skipped_ = r.skipped;
        } catch (const platform::DbError& e) {
            // The league stays chosen when its games cannot be read, with an empty book and its
            // form still usable.
            ui_.message(e.text());
        }
    }
    nights_.setBook(l, &book_);
}

// Shows all the problems in one message, one per line. True means there was something to show, so
// callers stop on it.
bool LeagueBookModel::refused(const std::vector<QString>& problems) {
    if (problems.empty())
        return false;
    QStringList all(problems.begin(), problems.end());
    ui_.message(all.join(u'\n'));
    return true;
}

bool LeagueBookModel::add() {
    const FormRead f = leagueFromTexts(texts_);
    // The list holds one problem, so refused() shows it and returns true, and add() returns false.
    if (!f.league)
        return !refused({f.problem});
    try {
        if (refused(addLeague(db_, *f.league)))
            return false;
    } catch (const platform::DbError& e) {
        ui_.message(e.text());
        return false;
    }
    // Chosen by name, because the new league's position in the list read again is not known here.
    reload(f.league->name);
    return true;
}

bool LeagueBookModel::save() {
    if (chosen_ < 0)
        return add();
    const FormRead f = leagueFromTexts(texts_);
    if (!f.league)
        return !refused({f.problem});
    try {
        // The league is looked up by the name it was stored under, not the one in the form, which
        // is what lets save() rename it.
        if (refused(updateLeague(db_, leagues_[size_t(chosen_)].name, *f.league)))
            return false;
    } catch (const platform::DbError& e) {
        ui_.message(e.text());
        return false;
    }
    reload(f.league->name);
    return true;
}

bool LeagueBookModel::remove() {
    if (chosen_ < 0)
        return false;
    const QString name = leagues_[size_t(chosen_)].name;
    if (!ui_.ask(M::confirmRemove(name), platform::Ui::Icon::Question))
        return false;
    try {
        if (refused(removeLeague(db_, name)))
            return false;
    } catch (const platform::DbError& e) {
        ui_.message(e.text());
        return false;
    }
    // The removed league cannot be chosen again, so the choice goes back to the first one left, or
    // to none.
    reload(QString());
    return true;
}

QString figuresLineOf(const Book& b) {
    if (b.games == 0)
        return M::noGames();
    return M::figures(b.games, b.pins, b.average ? QString::number(*b.average) : M::none(),
                      b.highGame, b.highSeries, b.highHandicapSeries);
}

QString ruleLineOf(const League& l) {
    QString line =
        M::season(l.from, l.to) + QStringLiteral("  ") + M::rule(l.basis, l.percent, l.maxHandicap);
    // Shown only when both halves are set, the same condition under which averageBefore() uses the
    // book average.
    if (l.bookAverage && l.bookGames)
        line += QStringLiteral("  ") + M::bookRule(*l.bookAverage, *l.bookGames);
    return line;
}

QString LeagueBookModel::figuresLine() const {
    // Without a chosen league the line is blank, rather than saying that the league has no games
    // yet.
    return chosen_ < 0 ? QString() : figuresLineOf(book_);
}

QString LeagueBookModel::ruleLine() const {
    return chosen_ < 0 ? QString() : ruleLineOf(leagues_[size_t(chosen_)]);
}

} // namespace pinvora::league
